/*
 * Reads and replaces the camera list file and the id counter file through an ICameraFileOps layer,
 * using a POSIX layer when none is given. ReadRecords cuts the list bytes into fixed-size
 * CameraInfo records. Append and Rewrite both go through _replace_locked, which writes a temporary
 * file beside the target, syncs it, closes it and renames it over the old one. WriteCounter uses
 * the same temp-then-rename order for a 4-byte little-endian value, which ReadCounter decodes.
 * Every public file method holds m_mtxFile for its whole read or write. LoadCameraListFile builds
 * fresh records from those read, raises the id counter and renumbers records whose id is invalid
 * or repeated.
 */
#include "registry/model/CameraListFile.h"

#include "platform/os/AppLogRelay.h"
#include "platform/os/FileBytes.h"

#include "ZOVezovAza.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace {

// The POSIX layer behind DefaultCameraFileOps; its return codes follow the ICameraFileOps
// contract, so CCameraListFile treats it and a test layer alike.
class CPosixCameraFileOps : public ICameraFileOps {
public:
    // Maps the FileBytes result onto the 0/1/2 contract: a missing file becomes 1 so callers can
    // create it, and any other non-OK result becomes 2.
    int ReadAll(const std::string& strPath, std::string& strBytes) override
    {
        const int iRet = ReadFileBytes(strPath, CCameraListFile::kMaxListBytes, strBytes);
        if (iRet == FILEBYTES_OK)
            return 0;
        return iRet == FILEBYTES_MISSING ? 1 : 2;
    }

    int Touch(const std::string& strPath) override
    {
        // There is no O_TRUNC here, so a file that already exists keeps its content and Touch
        // never empties a list.
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return 2;
        ::close(fd);
        return 0;
    }

    int OpenForWrite(const std::string& strPath) override
    {
        // O_TRUNC makes a leftover temp file get overwritten rather than extended.
        return ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    bool Write(int iHandle, const void* pData, size_t nSize) override
    {
        const char* p = static_cast<const char*>(pData);
        // Loops because write may take fewer bytes than asked. For example, 464 bytes accepted as
        // 300 and then 164 advances p by 300 and leaves nSize at 164 for the second call. An EINTR
        // retries the same chunk.
        while (nSize > 0) {
            const ssize_t n = ::write(iHandle, p, nSize);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            p += n;
            nSize -= static_cast<size_t>(n);
        }
        return true;
    }

    bool Sync(int iHandle) override { return ::fsync(iHandle) == 0; }
    bool Close(int iHandle) override { return ::close(iHandle) == 0; }

    bool Rename(const std::string& strFrom, const std::string& strTo) override
    {
        if (::rename(strFrom.c_str(), strTo.c_str()) != 0)
            return false;
        // Make the new name itself durable.
        const size_t nSlash = strTo.rfind('/');
        // Parent folder of the target: "CameraList.dat" gives ".", "/x.dat" gives "/", and
        // "data/CameraList.dat" gives "data".
        const std::string strDir = nSlash == std::string::npos ? "." : (nSlash == 0 ? "/" : strTo.substr(0, nSlash));
        // The rename has already succeeded, so a folder that cannot be opened or synced is ignored
        // and the method still returns true.
        const int fd = ::open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        return true;
    }

    void Remove(const std::string& strPath) override { ::unlink(strPath.c_str()); }
};

// Joins folder and name with exactly one slash between them. An empty folder yields the bare name,
// which open resolves against the current directory.
std::string _join(const std::string& strFolder, const char* pszName)
{
    if (strFolder.empty())
        return pszName;
    if (strFolder.back() == '/')
        return strFolder + pszName;
    return strFolder + "/" + pszName;
}

void _log_open_failed(const std::string& strPath, const char* pszWhat)
{
    // Logs at level 2 through the application log; pszWhat names the file kind, for example
    // "camera list" or "new camera id".
    RelayAppLog(2, QString::asprintf("[SYS][Open File][%s] open %s file failed ! ", strPath.c_str(), pszWhat));
}

// Whole records of the file's bytes; a short tail is dropped.
std::vector<CameraInfo> _records_of(const std::string& strBytes)
{
    // Integer division drops a partial tail: with 464-byte records, 1000 bytes give 2 records and
    // the last 72 bytes are not used.
    std::vector<CameraInfo> vecRecords(strBytes.size() / sizeof(CameraInfo));
    for (size_t i = 0; i < vecRecords.size(); ++i)
        std::memcpy(&vecRecords[i], strBytes.data() + i * sizeof(CameraInfo), sizeof(CameraInfo));
    return vecRecords;
}

}  // namespace

ICameraFileOps& DefaultCameraFileOps()
{
    // A function-local static: one instance, created on the first call and shared by every
    // CCameraListFile that was given no layer.
    static CPosixCameraFileOps s_ops;
    return s_ops;
}

// A null pOps selects the shared POSIX layer. A layer that is given is not owned and must outlive
// this object.
CCameraListFile::CCameraListFile(std::string strFolder, ICameraFileOps* pOps)
    : m_strFolder(std::move(strFolder)), m_pOps(pOps ? pOps : &DefaultCameraFileOps())
{
}

std::string CCameraListFile::ListPath() const
{
    return _join(m_strFolder, kListFileName);
}

std::string CCameraListFile::CounterPath() const
{
    return _join(m_strFolder, kCounterFileName);
}

int CCameraListFile::ReadRecords(std::vector<CameraInfo>& vecRecords)
{
    // Cleared first, so a failed read leaves the caller with an empty vector.
    vecRecords.clear();
    std::lock_guard<std::mutex> lock(m_mtxFile);
    const std::string strPath = ListPath();
    std::string strBytes;
    int iRet = m_pOps->ReadAll(strPath, strBytes);
    // Only a missing file (1) is turned into an empty one. After Touch, iRet holds Touch's 0 or 2
    // and strBytes stays empty, so a created file yields no records.
    if (iRet == 1)
        iRet = m_pOps->Touch(strPath);   // created empty, as an append-open would
    if (iRet != 0) {
        _log_open_failed(strPath, "camera list");
        return 2;
    }
    // A tail shorter than one record is logged but does not fail the read.
    if (strBytes.size() % sizeof(CameraInfo) != 0)
        PrintLog(2, "CCameraListFile::ReadRecords %zu trailing bytes ignored", strBytes.size() % sizeof(CameraInfo));
    vecRecords = _records_of(strBytes);
    return 0;
}

// Writes strPrefix verbatim and then each record into strPath + ".tmp", syncs and closes it, and
// renames it over strPath; the caller must hold m_mtxFile. Returns 0 on success, 2 when the temp
// file cannot be opened or renamed, and 3 when a write, sync or close fails. Every failure removes
// the temp file, so the old list stays as it was.
int CCameraListFile::_replace_locked(const std::string& strPath, const std::vector<CameraInfo>& vecRecords,
                                     const std::string& strPrefix)
{
    const std::string strTemp = strPath + ".tmp";
    const int iHandle = m_pOps->OpenForWrite(strTemp);
    if (iHandle < 0) {
        _log_open_failed(strTemp, "camera list");
        return 2;
    }
    // Cleanup for failures while the handle is still open: close the handle, delete the partial
    // temp file, then return the given code.
    auto _fail = [&](int iCode) {
        m_pOps->Close(iHandle);
        m_pOps->Remove(strTemp);
        return iCode;
    };
    if (!strPrefix.empty() && !m_pOps->Write(iHandle, strPrefix.data(), strPrefix.size())) {
        PrintLog(1, "[SYS][%s][add to dat file] fwrite return 0", "(existing records)");
        return _fail(3);
    }
    for (const CameraInfo& record : vecRecords) {
        CameraInfo copy = record;
        // The link field is zeroed in the copy, so the stored bytes never carry the in-memory link
        // and the caller's record is unchanged.
        copy.dwDeviceLink = 0;
        if (!m_pOps->Write(iHandle, &copy, sizeof(copy))) {
            PrintLog(1, "[SYS][%s][add to dat file] fwrite return 0", CameraText(copy.szName).c_str());
            return _fail(3);
        }
    }
    // Sync comes before the rename; otherwise the rename could reach the disk before the data, and
    // a crash could leave a named but incomplete file.
    if (!m_pOps->Sync(iHandle)) {
        PrintLog(1, "[SYS][%s] flush failed", strTemp.c_str());
        return _fail(3);
    }
    // Handled apart from _fail because the handle is already closed, so Close is not called a
    // second time.
    if (!m_pOps->Close(iHandle)) {
        m_pOps->Remove(strTemp);
        PrintLog(1, "[SYS][%s] close failed", strTemp.c_str());
        return 3;
    }
    // If the rename fails, the old list is still in place and only the temp file is removed.
    if (!m_pOps->Rename(strTemp, strPath)) {
        m_pOps->Remove(strTemp);
        _log_open_failed(strPath, "camera list");
        return 2;
    }
    return 0;
}

int CCameraListFile::Append(const CameraInfo& camera)
{
    std::lock_guard<std::mutex> lock(m_mtxFile);
    const std::string strPath = ListPath();
    if (strPath.empty())
        return 1;
    std::string strBytes;
    const int iRead = m_pOps->ReadAll(strPath, strBytes);
    // A missing file (1) is not an error here: strBytes stays empty and the new file holds just
    // the one record.
    if (iRead == 2) {
        _log_open_failed(strPath, "camera list");
        return 2;
    }
    // Only whole records are kept, so the new one starts on a record boundary.
    strBytes.resize(strBytes.size() - strBytes.size() % sizeof(CameraInfo));
    // The existing whole records become the prefix and the new record follows them. For example,
    // 930 bytes with 464-byte records keep 928 bytes and produce a 1392-byte file.
    return _replace_locked(strPath, {camera}, strBytes);
}

int CCameraListFile::Rewrite(std::vector<CameraInfo> vecRecords)
{
    // stable_sort keeps records with equal lAppCamID in their given order. Sorting runs before the
    // lock because vecRecords is this call's own copy.
    std::stable_sort(vecRecords.begin(), vecRecords.end(),
                     [](const CameraInfo& a, const CameraInfo& b) { return a.lAppCamID < b.lAppCamID; });
    std::lock_guard<std::mutex> lock(m_mtxFile);
    const std::string strPath = ListPath();
    if (strPath.empty())
        return 1;
    const int iRet = _replace_locked(strPath, vecRecords, {});
    // Every _replace_locked failure, including a failed write (3), is reported as 2.
    return iRet == 0 ? 0 : 2;
}

int CCameraListFile::ReadCounter(int& iValue)
{
    // Reset before locking, so every failure path leaves iValue at 0.
    iValue = 0;
    std::lock_guard<std::mutex> lock(m_mtxFile);
    const std::string strPath = CounterPath();
    std::string strBytes;
    // Unlike ReadRecords, this treats a missing counter file as an error and does not create it.
    if (m_pOps->ReadAll(strPath, strBytes) != 0) {
        _log_open_failed(strPath, "new camera id");
        return 2;
    }
    // Fewer than 4 bytes, including an empty file, returns 1 with iValue at 0. Bytes after the
    // fourth are ignored.
    if (strBytes.size() < 4)
        return 1;
    const auto* p = reinterpret_cast<const unsigned char*>(strBytes.data());
    // Little-endian decode that does not depend on the host's byte order: bytes 01 02 00 00 give
    // 0x0201, which is 513.
    iValue = static_cast<int>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    return 0;
}

int CCameraListFile::WriteCounter(int iValue)
{
    std::lock_guard<std::mutex> lock(m_mtxFile);
    const std::string strPath = CounterPath();
    const std::string strTemp = strPath + ".tmp";
    // Cast through uint32_t so the shifts are defined for negative values too. For example, 513
    // becomes 01 02 00 00, the inverse of ReadCounter.
    const auto uValue = static_cast<uint32_t>(iValue);
    const unsigned char abyBytes[4] = {static_cast<unsigned char>(uValue), static_cast<unsigned char>(uValue >> 8),
                                       static_cast<unsigned char>(uValue >> 16),
                                       static_cast<unsigned char>(uValue >> 24)};
    const int iHandle = m_pOps->OpenForWrite(strTemp);
    if (iHandle < 0) {
        _log_open_failed(strPath, "new camera id");
        return 2;
    }
    // Sync runs only after a good write. Close runs either way, so the handle is always released.
    const bool bOk = m_pOps->Write(iHandle, abyBytes, sizeof(abyBytes)) && m_pOps->Sync(iHandle);
    const bool bClosed = m_pOps->Close(iHandle);
    // The rename is tried only after the write, sync and close all succeeded. Any failure removes
    // the temp file and leaves the old counter file as it was.
    if (!bOk || !bClosed || !m_pOps->Rename(strTemp, strPath)) {
        m_pOps->Remove(strTemp);
        _log_open_failed(strPath, "new camera id");
        return 2;
    }
    return 0;
}

int LoadCameraListFile(CCameraListFile& file, int iCounterStart, SLoadedCameraList& loaded)
{
    // Reset first, so a read failure returns an empty list with the counter at iCounterStart.
    loaded = SLoadedCameraList{};
    loaded.m_iCounter = iCounterStart;
    std::vector<CameraInfo> vecRead;
    const int iRet = file.ReadRecords(vecRead);
    if (iRet != 0)
        return iRet;

    std::set<int> setIds;
    std::vector<size_t> vecRenew;
    for (const CameraInfo& source : vecRead) {
        // The record starts from InitCameraInfo and only the named fields are copied, so every
        // other field gets its initialised value, not the bytes from the file.
        CameraInfo record;
        InitCameraInfo(record);
        record.lAppCamID = source.lAppCamID;
        record.lCameraID = source.lCameraID;
        record.iNameEncoding = source.iNameEncoding;
        record.bySearchByte = source.bySearchByte;
        record.byHasSDCard = source.byHasSDCard;
        record.bySDRecording = source.bySDRecording;
        record.wPort = source.wPort;
        // The serial area as a login writes it: the 20-byte field and the 12 bytes after it.
        std::memcpy(record.szSerial, source.szSerial, sizeof(record.szSerial));
        std::memcpy(record.abyReserved42, source.abyReserved42, sizeof(record.abyReserved42));
        std::memcpy(record.szUser, source.szUser, sizeof(record.szUser));
        std::memcpy(record.szPassword, source.szPassword, sizeof(record.szPassword));
        std::memcpy(record.szModel, source.szModel, sizeof(record.szModel));
        std::memcpy(record.szVersion, source.szVersion, sizeof(record.szVersion));
        std::memcpy(record.szName, source.szName, sizeof(record.szName));
        std::memcpy(record.szIp, source.szIp, sizeof(record.szIp));

        const int iId = record.lAppCamID;
        // insert().second is false for a repeat, so the first record with an id keeps it and later
        // records with the same id are queued for renumbering.
        if (IsValidAppCamId(iId) && setIds.insert(iId).second) {
            if (iId > loaded.m_iCounter)
                loaded.m_iCounter = iId;
        } else {
            // The position is taken before push_back, so it is the index this record gets in
            // m_vecRecords.
            vecRenew.push_back(loaded.m_vecRecords.size());
        }
        loaded.m_vecRecords.push_back(record);
    }
    // Ids that are out of range or already taken get fresh ones once every valid id is known.
    for (size_t nIndex : vecRenew) {
        CameraInfo& record = loaded.m_vecRecords[nIndex];
        const int iOld = record.lAppCamID;
        // Example: valid ids push the counter to 5, and records with a repeated 3 and with 0 then
        // get 6 and 7, with m_iRenumbered at 2. Once the counter has reached kAppCamIdMax, the id
        // is set to 0 instead, which marks the record for removal.
        if (loaded.m_iCounter >= kAppCamIdMax) {
            PrintLog(1, "CameraList load: no app camera id left for record {old-id=%d}", iOld);
            record.lAppCamID = 0;
            continue;
        }
        record.lAppCamID = ++loaded.m_iCounter;
        ++loaded.m_iRenumbered;
        PrintLog(1, "CameraList load: invalid or duplicate app camera id %d replaced by %d", iOld, record.lAppCamID);
    }
    // Records left without an id (the id range is exhausted) are not loaded.
    loaded.m_vecRecords.erase(std::remove_if(loaded.m_vecRecords.begin(), loaded.m_vecRecords.end(),
                                             [](const CameraInfo& r) { return r.lAppCamID == 0; }),
                              loaded.m_vecRecords.end());
    return 0;
}
