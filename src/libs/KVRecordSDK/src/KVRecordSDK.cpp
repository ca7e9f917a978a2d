// The record library: every record id is one CMp4Writer (H.264 into MP4, no re-encoding).
#include "KVRecordSDK.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ZOVezovAza.h"
#include "media/Mp4Writer.h"
#include "media/NalUnits.h"

namespace {

constexpr int kErrNoRecord = -1;   // unknown or released record id
constexpr int kErrArgument = -2;   // null path or data, bad size
constexpr int kErrFile = -3;       // the file could not be created, or writing it failed
constexpr int kErrEmpty = -4;      // released without a single frame written (the file is removed)
constexpr int kErrInternal = -5;
// Frames larger than 8 MiB, like empty ones, are refused with -2 before the record is looked up.
constexpr int kMaxFrameBytes = 8 * 1024 * 1024;

// One open record: lock serialises every writer call on it, and llSkipped counts frames the writer
// skipped so the skip warning is logged once.
struct CRecord {
    std::mutex lock;
    media::CMp4Writer writer;
    long long llSkipped = 0;
};

class CRecordTable {
public:
    static CRecordTable& Get()
    {
        // The table is allocated and never destroyed, so it is still there for calls made while
        // static objects are torn down.
        static CRecordTable* s_pTable = new CRecordTable();  // kept for the whole process
        return *s_pTable;
    }
    int Add(std::shared_ptr<CRecord> pRecord)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The first id is 1 and each Add takes the next one, so ids handed out start at 1 and rise
        // by one.
        const int iId = ++m_iLastId;
        m_mapRecords.emplace(iId, std::move(pRecord));
        return iId;
    }
    std::shared_ptr<CRecord> Find(int iId) const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapRecords.find(iId);
        return it == m_mapRecords.end() ? nullptr : it->second;
    }
    std::shared_ptr<CRecord> Remove(int iId)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_mapRecords.find(iId);
        if (it == m_mapRecords.end()) {
            return nullptr;
        }
        // Removal hands back the shared pointer, so the record lives on until the last caller
        // holding it lets go.
        std::shared_ptr<CRecord> p = std::move(it->second);
        m_mapRecords.erase(it);
        return p;
    }

private:
    mutable std::mutex m_lock;
    int m_iLastId = 0;
    std::unordered_map<int, std::shared_ptr<CRecord>> m_mapRecords;
};

template <class F>
int _guarded(const char* pszCall, F&& body) noexcept
{
    // Any exception is logged and turned into -5, so none crosses the C boundary of the exported
    // functions.
    try {
        return body();
    } catch (const std::exception& e) {
        PrintLog(1, "[KVRecord] %s: %s", pszCall, e.what());
    } catch (...) {
        PrintLog(1, "[KVRecord] %s: unexpected failure", pszCall);
    }
    return kErrInternal;
}

}  // namespace

extern "C" int CreateKVRecord(const char* pszPath)
{
    return _guarded("CreateKVRecord", [&] {
        if (pszPath == nullptr || pszPath[0] == '\0') {
            return kErrArgument;
        }
        // The record joins the table only after Open succeeds; on failure it is freed when pRecord
        // goes out of scope and no id is used up.
        auto pRecord = std::make_shared<CRecord>();
        const int iOpen = pRecord->writer.Open(pszPath);
        if (iOpen != media::CMp4Writer::kOk) {
            PrintLog(1, "[KVRecord] CreateKVRecord: '%s' can not be created (%d)", pszPath, iOpen);
            return kErrFile;
        }
        const int iId = CRecordTable::Get().Add(std::move(pRecord));
        PrintLog(3, "[KVRecord] record %d: '%s'", iId, pszPath);
        return iId;
    });
}

extern "C" int WriteKVH264Record(int nRecordId, const unsigned char* pData, int nSize, int nSeconds, int nSubSecond)
{
    return _guarded("WriteKVH264Record", [&] {
        if (pData == nullptr || nSize <= 0 || nSize > kMaxFrameBytes) {
            return kErrArgument;
        }
        const auto pRecord = CRecordTable::Get().Find(nRecordId);
        if (!pRecord) {
            return kErrNoRecord;
        }
        // The value is widened to 64 bits before the multiply so large second counts do not
        // overflow int; the sub-second is clamped, so 100 s with 1200 gives 100999 ms.
        const int64_t llMs = static_cast<int64_t>(nSeconds) * 1000 + std::clamp(nSubSecond, 0, 999);
        std::lock_guard<std::mutex> lock(pRecord->lock);
        const int iResult = pRecord->writer.Write(pData, static_cast<size_t>(nSize), llMs, media::kCodecH264);
        if (iResult == media::CMp4Writer::kOk) {
            return 0;
        }
        if (iResult == media::CMp4Writer::kSkipped) {
            // Post-increment compares the old count, so only the first skipped frame of a record
            // is logged.
            if (pRecord->llSkipped++ == 0) {
                PrintLog(2, "[KVRecord] record %d: frames before the first key frame with SPS/PPS are skipped",
                         nRecordId);
            }
            return 1;
        }
        PrintLog(1, "[KVRecord] record %d: writing failed (%d)", nRecordId, iResult);
        return kErrFile;
    });
}

extern "C" int ReleaseKVRecord(int nRecordId)
{
    return _guarded("ReleaseKVRecord", [&] {
        // Removing first makes later calls with this id fail with -1; the record lock then waits
        // for a write already in progress on it.
        const auto pRecord = CRecordTable::Get().Remove(nRecordId);
        if (!pRecord) {
            return kErrNoRecord;
        }
        std::lock_guard<std::mutex> lock(pRecord->lock);
        // The frame count is taken before Close for the log line.
        const long long llFrames = pRecord->writer.FramesWritten();
        const int iClose = pRecord->writer.Close();
        PrintLog(3, "[KVRecord] record %d: finished, %lld frames (%d)", nRecordId, llFrames, iClose);
        if (iClose == media::CMp4Writer::kOk) {
            return 0;
        }
        return iClose == media::CMp4Writer::kNothingWritten ? kErrEmpty : kErrFile;
    });
}
