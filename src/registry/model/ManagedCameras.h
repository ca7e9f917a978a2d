#pragma once
// CManagedCameras: the managed cameras of the device manager — app camera id → {CameraInfo,
// Device, row status byte} — with the app camera id counter, the rows the managed list shows (in
// list order) and the lock m_cs_devices_unconn that the connection monitor shares.
//
// Ownership: records and devices belong to this table until Take / TakeAll hands them out; the
// caller then destroys them outside every lock (destroying a Device logs its sessions out).
//
// Threads: the user-interface thread adds, marks, takes and sets shown rows; the connection
// monitor's threads and the camera library's disconnect callback read under m_cs_devices_unconn.
// Every operation locks m_cs_devices_unconn itself (it is re-entrant, so the monitor may call them
// while holding it). Pointers handed out stay valid until the camera is taken, which only the
// user-interface thread does (the monitor's removal runs there too).

#include "platform/os/CriticalSection.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/ConnectStatus.h"
#include "registry/model/Device.h"

#include <map>
#include <memory>
#include <vector>

class CCameraListFile;

struct SManagedCamera {
    int m_iAppCamId = 0;
    std::unique_ptr<CameraInfo> m_pCamera;
    std::unique_ptr<Device> m_pDevice;
    int m_iStatus = NOT_CONNECTED;   // the row's status byte
};

class CManagedCameras {
public:
    CManagedCameras();
    // Destroys what is left, without notifications.
    ~CManagedCameras();
    CManagedCameras(const CManagedCameras&) = delete;
    CManagedCameras& operator=(const CManagedCameras&) = delete;

    // Guards the delete marks, the row status bytes, the shown rows, the map and the monitor's
    // check queue. Never hold it while waiting for another thread or calling into a session.
    CCriticalSection m_cs_devices_unconn;

    // ---- app camera id counter (starts at 1001) ----
    int GetCounter() const;
    // counter + 1, and the counter advanced to it: the id of a camera being added.
    int NextAppCamId();
    // Raises the counter to iId when iId is a valid id above it; never lowers it.
    void RaiseCounter(int iId);

    // ---- cameras ----
    // Takes the record (its lAppCamID is the key), creates its Device and links them, with the
    // given row status. 0 added; 1 null record or invalid id; 2 id already managed; 3 the device
    // could not create its sessions (nothing added).
    int Add(std::unique_ptr<CameraInfo> pCamera, int iStatus = NOT_CONNECTED);
    bool Contains(int iAppCamId) const;
    CameraInfo* FindCamera(int iAppCamId) const;
    Device* FindDevice(int iAppCamId) const;
    std::vector<int> AppCamIds() const;   // ascending
    int Count() const;

    // ---- row status bytes ----
    // 0 set; 1 not managed.
    int SetStatus(int iAppCamId, int iStatus);
    // The status byte, or -1 when not managed.
    int GetStatus(int iAppCamId) const;

    // ---- the managed list's rows ----
    // The app camera ids of the rows the managed list shows, in list order. The device manager sets
    // it after every change of its rows (add, delete, filter, sort); the monitor queues, shows
    // results for and reports losses of shown cameras only. Added cameras are shown at the end.
    void SetShownRows(std::vector<int> vecAppCamIds);
    std::vector<int> ShownRows() const;
    bool IsShown(int iAppCamId) const;

    // ---- deletion ----
    // Sets the device's delete mark and removes the camera from the shown rows. 0; 1 not managed.
    int MarkDeleted(int iAppCamId);
    bool AnyMarkedDeleted() const;

    // ---- removal (user-interface thread) ----
    // Hands the camera out of the table. false when not managed.
    bool Take(int iAppCamId, SManagedCamera& camera);
    // Every camera, ascending.
    std::vector<SManagedCamera> TakeAll();

    // ---- files ----
    // Consistent copies of the records, ascending; bSkipDeleted leaves out marked cameras.
    std::vector<CameraInfo> SnapshotRecords(bool bSkipDeleted) const;
    // Rewrites CameraList.dat from the records of the cameras not marked for deletion.
    int RewriteList(CCameraListFile& file) const;
    // At shutdown: when a deletion was not carried out yet, rewrites the file without it so the
    // camera is not loaded again. 0 nothing to do or written; otherwise the rewrite's result.
    int RewriteIfDeletionsPending(CCameraListFile& file) const;

    // Loads CameraList.dat (user-interface thread): each record becomes a managed camera with
    // status NOT_CONNECTED; notification 2 is sent for each and the load is logged. Cameras whose
    // app camera id had to be renewed make the file be rewritten once. vecLoaded receives the new
    // app camera ids in file order. Returns the read result (0, or 2 when the file could not be
    // opened).
    int LoadCameraList(CCameraListFile& file, std::vector<int>& vecLoaded);

private:
    int m_iCounter = kAppCamIdCounterStart;   // under m_cs_devices_unconn
    std::map<int, SManagedCamera> m_mapCameras;
    std::vector<int> m_vecShown;
};

// Destroys a camera handed out by Take/TakeAll (its device first, then the record). Call it
// without holding any lock.
void DestroyManagedCamera(SManagedCamera& camera);

// When the camera has an SD card: sends N__PLAYBACK_CAMERA_ADD (400) with the record and returns
// 0; otherwise logs and returns 101 (null record: 100).
int CameraNewOnlinePlayback(CameraInfo* pCamera);
