#pragma once
// CameraList.dat (the managed cameras' 464-byte records, concatenated, no header) and
// NewCameraId.dat (one little-endian 32-bit value), both in the process's current directory
// unless a folder is given.
//
// Every change of CameraList.dat replaces the whole file: the new bytes go to
// "CameraList.dat.tmp" in the same folder, are flushed to disk and renamed over the old file, so a
// failed write, a kill or a crash leaves the old file or the new one, never a shortened one. Appends
// and rewrites of one CCameraListFile are serialised by its own mutex, so the monitor thread and the
// user-interface thread may both write.

#include "registry/model/CameraInfo.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The file layer under CCameraListFile; tests replace it to fail a chosen step.
class ICameraFileOps {
public:
    virtual ~ICameraFileOps() = default;
    // Whole file into bytes: 0 read; 1 missing; 2 could not be read.
    virtual int ReadAll(const std::string& strPath, std::string& strBytes) = 0;
    // Creates an empty file when none exists: 0 exists or created; 2 could not be created.
    virtual int Touch(const std::string& strPath) = 0;
    // Temporary file for writing (created or truncated): a handle >= 0, or -1.
    virtual int OpenForWrite(const std::string& strPath) = 0;
    // Writes all bytes: true when every byte was written.
    virtual bool Write(int iHandle, const void* pData, size_t nSize) = 0;
    virtual bool Sync(int iHandle) = 0;
    virtual bool Close(int iHandle) = 0;
    virtual bool Rename(const std::string& strFrom, const std::string& strTo) = 0;
    virtual void Remove(const std::string& strPath) = 0;
};

// The real files (POSIX calls).
ICameraFileOps& DefaultCameraFileOps();

class CCameraListFile {
public:
    static constexpr const char* kListFileName = "CameraList.dat";
    static constexpr const char* kCounterFileName = "NewCameraId.dat";
    static constexpr size_t kMaxListBytes = 64u * 1024u * 1024u;   // far beyond any real list

    // strFolder empty: the current directory. pOps null: the real files.
    explicit CCameraListFile(std::string strFolder = {}, ICameraFileOps* pOps = nullptr);

    std::string ListPath() const;
    std::string CounterPath() const;

    // Reads every whole record (a short tail is ignored), creating an empty file when there is none.
    // 0 read; 2 the file could not be opened (logged "[SYS][Open File][%s] open camera list file
    // failed ! " through the application log at level 2).
    int ReadRecords(std::vector<CameraInfo>& vecRecords);
    // Appends one record: 0 written; 3 the write failed; 2 the file could not be opened; 1 bad name.
    int Append(const CameraInfo& camera);
    // Replaces the file with the records in ascending app camera id order: 0 written; 2 could not be
    // opened or written (the old file stays as it was); 1 bad name. A failed record write logs
    // "[SYS][%s][add to dat file] fwrite return 0" with the camera name at level 1.
    int Rewrite(std::vector<CameraInfo> vecRecords);

    // NewCameraId.dat: 0 done; 1 empty file (read); 2 could not be opened (logged).
    int ReadCounter(int& iValue);
    int WriteCounter(int iValue);

private:
    int _replace_locked(const std::string& strPath, const std::vector<CameraInfo>& vecRecords,
                        const std::string& strPrefix);

    std::string m_strFolder;
    ICameraFileOps* m_pOps;
    std::mutex m_mtxFile;
};

// Loading CameraList.dat into new records.
struct SLoadedCameraList {
    std::vector<CameraInfo> m_vecRecords;   // fresh records, field by field; device link 0
    int m_iCounter = kAppCamIdCounterStart;  // the allocation counter after loading
    int m_iRenumbered = 0;                   // records that got a fresh app camera id
};

// Reads the file and builds the records as loaded: each record is copied field by field into a new
// record (device link and reserved bytes not copied); the counter is raised to every valid app
// camera id read (1..1000000, never lowered); records whose id is invalid or already loaded get
// counter + 1 after the load (logged). iCounterStart is the counter before loading.
// Returns ReadRecords' result.
int LoadCameraListFile(CCameraListFile& file, int iCounterStart, SLoadedCameraList& loaded);
