/*
 * Keeps the managed cameras in a map keyed by app camera id, each entry owning its CameraInfo and
 * Device. The shown-row ids and the id counter sit beside the map, all guarded by
 * m_cs_devices_unconn. Add creates and links a Device before inserting the record. Deletion takes
 * two steps: MarkDeleted sets the device's mark and hides the row, then Take or TakeAll move the
 * entry out so it is destroyed outside the lock. RewriteList writes the unmarked records back
 * through CCameraListFile, and LoadCameraList fills the map from that file and sends a
 * notification for each camera it adds.
 */
#include "registry/model/ManagedCameras.h"

#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "registry/model/CameraListFile.h"

#include "ZOVezovAza.h"

#include <QString>

#include <algorithm>
#include <new>

namespace {

// The record's address goes out as the notification parameter; the record stays owned by the map.
NotifyParam _param(CameraInfo* pCamera)
{
    return reinterpret_cast<NotifyParam>(pCamera);
}

}  // namespace

CManagedCameras::CManagedCameras() = default;

// Entries are moved out under the lock and destroyed after it is released.
CManagedCameras::~CManagedCameras()
{
    std::vector<SManagedCamera> vecAll = TakeAll();
    for (SManagedCamera& camera : vecAll)
        DestroyManagedCamera(camera);
}

int CManagedCameras::GetCounter() const
{
    // const_cast is needed because locking changes the critical section inside a const method;
    // every const accessor here does the same.
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    return m_iCounter;
}

int CManagedCameras::NextAppCamId()
{
    CAutoLock lock(m_cs_devices_unconn);
    // Returns 0 without changing the counter once it reaches kAppCamIdMax. Otherwise it
    // pre-increments, so a counter of 7 yields 8 and stays at 8.
    if (m_iCounter >= kAppCamIdMax)
        return 0;
    return ++m_iCounter;
}

void CManagedCameras::RaiseCounter(int iId)
{
    CAutoLock lock(m_cs_devices_unconn);
    // Only raises the counter; a lower or invalid id is ignored.
    if (IsValidAppCamId(iId) && iId > m_iCounter)
        m_iCounter = iId;
}

// Returns 0 when added, 1 for a null record or an invalid id, 2 when the id is already present,
// and 3 when the Device cannot be created.
int CManagedCameras::Add(std::unique_ptr<CameraInfo> pCamera, int iStatus)
{
    if (!pCamera || !IsValidAppCamId(pCamera->lAppCamID))
        return 1;
    const int iId = pCamera->lAppCamID;
    // This unlocked check avoids creating a Device for an id already present. The locked check
    // below still decides, since another thread may add the same id in between.
    if (Contains(iId))
        return 2;
    std::unique_ptr<Device> pDevice(new (std::nothrow) Device());
    if (!pDevice || pDevice->GetCreateResult() != 0)
        return 3;
    // The link field is cleared before the Device links itself to the record.
    pCamera->dwDeviceLink = 0;
    pDevice->setCamera(pCamera.get());

    CAutoLock lock(m_cs_devices_unconn);
    // On this return and the one above, the unique_ptrs free the record and the Device.
    if (m_mapCameras.count(iId) != 0)
        return 2;
    SManagedCamera& entry = m_mapCameras[iId];
    entry.m_iAppCamId = iId;
    entry.m_pCamera = std::move(pCamera);
    entry.m_pDevice = std::move(pDevice);
    entry.m_iStatus = iStatus;
    // A new camera is appended as a shown row, and the counter is raised to cover its id.
    m_vecShown.push_back(iId);
    if (iId > m_iCounter)
        m_iCounter = iId;
    return 0;
}

bool CManagedCameras::Contains(int iAppCamId) const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    return m_mapCameras.count(iAppCamId) != 0;
}

CameraInfo* CManagedCameras::FindCamera(int iAppCamId) const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    auto it = m_mapCameras.find(iAppCamId);
    // The pointer is returned after the lock is released; it stays valid only while the entry
    // remains in the map.
    return it == m_mapCameras.end() ? nullptr : it->second.m_pCamera.get();
}

Device* CManagedCameras::FindDevice(int iAppCamId) const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    auto it = m_mapCameras.find(iAppCamId);
    return it == m_mapCameras.end() ? nullptr : it->second.m_pDevice.get();
}

std::vector<int> CManagedCameras::AppCamIds() const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    std::vector<int> vecIds;
    vecIds.reserve(m_mapCameras.size());
    for (const auto& [iId, camera] : m_mapCameras)
        vecIds.push_back(iId);
    return vecIds;
}

int CManagedCameras::Count() const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    return static_cast<int>(m_mapCameras.size());
}

int CManagedCameras::SetStatus(int iAppCamId, int iStatus)
{
    CAutoLock lock(m_cs_devices_unconn);
    auto it = m_mapCameras.find(iAppCamId);
    if (it == m_mapCameras.end())
        return 1;
    it->second.m_iStatus = iStatus;
    return 0;
}

int CManagedCameras::GetStatus(int iAppCamId) const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    auto it = m_mapCameras.find(iAppCamId);
    // -1 for an unknown id.
    return it == m_mapCameras.end() ? -1 : it->second.m_iStatus;
}

void CManagedCameras::SetShownRows(std::vector<int> vecAppCamIds)
{
    CAutoLock lock(m_cs_devices_unconn);
    m_vecShown = std::move(vecAppCamIds);
}

std::vector<int> CManagedCameras::ShownRows() const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    return m_vecShown;
}

bool CManagedCameras::IsShown(int iAppCamId) const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    return std::find(m_vecShown.begin(), m_vecShown.end(), iAppCamId) != m_vecShown.end();
}

int CManagedCameras::MarkDeleted(int iAppCamId)
{
    CAutoLock lock(m_cs_devices_unconn);
    auto it = m_mapCameras.find(iAppCamId);
    if (it == m_mapCameras.end())
        return 1;
    // The entry stays in the map so its Device can still be found; only the shown rows lose the
    // id.
    it->second.m_pDevice->m_iDeleted.store(1);
    m_vecShown.erase(std::remove(m_vecShown.begin(), m_vecShown.end(), iAppCamId), m_vecShown.end());
    return 0;
}

bool CManagedCameras::AnyMarkedDeleted() const
{
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    return std::any_of(m_mapCameras.begin(), m_mapCameras.end(),
                       [](const auto& entry) { return entry.second.m_pDevice->m_iDeleted.load() != 0; });
}

bool CManagedCameras::Take(int iAppCamId, SManagedCamera& camera)
{
    CAutoLock lock(m_cs_devices_unconn);
    auto it = m_mapCameras.find(iAppCamId);
    if (it == m_mapCameras.end())
        return false;
    // Moving the entry out passes ownership to the caller, who must destroy it, for example
    // through DestroyManagedCamera.
    camera = std::move(it->second);
    m_mapCameras.erase(it);
    m_vecShown.erase(std::remove(m_vecShown.begin(), m_vecShown.end(), iAppCamId), m_vecShown.end());
    return true;
}

std::vector<SManagedCamera> CManagedCameras::TakeAll()
{
    CAutoLock lock(m_cs_devices_unconn);
    std::vector<SManagedCamera> vecAll;
    vecAll.reserve(m_mapCameras.size());
    for (auto& [iId, camera] : m_mapCameras)
        vecAll.push_back(std::move(camera));
    m_mapCameras.clear();
    m_vecShown.clear();
    return vecAll;
}

std::vector<CameraInfo> CManagedCameras::SnapshotRecords(bool bSkipDeleted) const
{
    std::vector<CameraInfo> vecRecords;
    CAutoLock lock(const_cast<CCriticalSection&>(m_cs_devices_unconn));
    vecRecords.reserve(m_mapCameras.size());
    for (const auto& [iId, camera] : m_mapCameras) {
        // Skipping marked entries is how deleted cameras leave the list file when RewriteList
        // calls this.
        if (bSkipDeleted && camera.m_pDevice->m_iDeleted.load() != 0)
            continue;
        // Copies are taken under the lock, and the file write later works on these copies.
        vecRecords.push_back(CopyCameraInfo(*camera.m_pCamera));
    }
    return vecRecords;
}

int CManagedCameras::RewriteList(CCameraListFile& file) const
{
    return file.Rewrite(SnapshotRecords(true));
}

int CManagedCameras::RewriteIfDeletionsPending(CCameraListFile& file) const
{
    if (!AnyMarkedDeleted())
        return 0;
    PrintLog(3, "CManagedCameras::RewriteIfDeletionsPending deleted cameras leave the list file");
    return RewriteList(file);
}

int CManagedCameras::LoadCameraList(CCameraListFile& file, std::vector<int>& vecLoaded)
{
    vecLoaded.clear();
    SLoadedCameraList loaded;
    // The load starts from the current counter, so renumbering never hands out an id already
    // allocated in this process.
    const int iRet = LoadCameraListFile(file, GetCounter(), loaded);
    if (iRet != 0)
        return iRet;
    RaiseCounter(loaded.m_iCounter);
    for (const CameraInfo& record : loaded.m_vecRecords) {
        auto pCamera = std::make_unique<CameraInfo>(record);
        CameraInfo* pRaw = pCamera.get();
        // Add failures, such as an id already present, are logged and skipped; that record gets no
        // notification and is not returned in vecLoaded.
        const int iAdd = Add(std::move(pCamera), NOT_CONNECTED);
        if (iAdd != 0) {
            PrintLog(1, "CDialogDeviceManager.LoadCameraList add failed {id=%d, err=%d}", record.lAppCamID, iAdd);
            continue;
        }
        GetNotifyManager()->Notify(N__CAMERA_LOADED, _param(pRaw));
        PrintLog(3, "CDialogDeviceManager.LoadCameraList.while.{ ");
        std::string strName = CameraText(record.szName);
        if (record.iNameEncoding == kNameEncodingUtf8)
            strName = QString::fromUtf8(strName.data(), static_cast<qsizetype>(strName.size())).toLocal8Bit().toStdString();
        PrintLog(3, "CDialogDeviceManager.LoadCameraList   item{id=%d, DVIP=%d name=%s}", record.lAppCamID,
                 record.lCameraID, strName.c_str());
        vecLoaded.push_back(record.lAppCamID);
    }
    // The file is rewritten only when some record got a new id, so the renumbering is saved; the
    // result of that write is not checked.
    if (loaded.m_iRenumbered > 0)
        RewriteList(file);
    return 0;
}

void DestroyManagedCamera(SManagedCamera& camera)
{
    // The Device is reset first, so its destructor unlinks it and frees its sessions while the
    // record it points to still exists.
    camera.m_pDevice.reset();
    camera.m_pCamera.reset();
}

int CameraNewOnlinePlayback(CameraInfo* pCamera)
{
    if (!pCamera) {
        PrintLog(1, "CDialogDeviceManager::_camera_new_online_playback pCamera ptr invalid ");
        return 100;
    }
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    // Playback is allowed only when byHasSDCard is exactly 1; otherwise this returns 101, and a
    // null record returns 100.
    if (copy.byHasSDCard != 1) {
        PrintLog(1, "CDialogDeviceManager::_camera_new_online_playback bHasSDCard=false ");
        return 101;
    }
    // The managed record's pointer is sent, not the local copy.
    GetNotifyManager()->Notify(N__PLAYBACK_CAMERA_ADD, _param(pCamera));
    PrintLog(3,
             "CDialogDeviceManager::_camera_new_online_playback  \nNotify(N__PLAYBACK_CAMERA_ADD {appid=%d, camid=%d, "
             "has-sd=%d, recording=%d} \n{camera-name=%s}",
             copy.lAppCamID, copy.lCameraID, copy.byHasSDCard, copy.bySDRecording, CameraText(copy.szName).c_str());
    return 0;
}
