/*
 * Caches one parsed capability record behind a mutex. The first Parse or Get builds a request,
 * passes its buffer to the caller's fetch function, and parses the returned text into a shared
 * record. Once a parse succeeds, later calls return success without fetching. Record and IsParsed
 * read that state under the same lock. A failed fetch or parse leaves it unparsed, so the next
 * call tries again.
 */
#include "camera/capability/CapabilityHolder.h"

#include <exception>

#include "ZOVezovAza.h"
#include "camera/capability/CapabilityParser.h"
#include "camera/capability/CapabilityRequest.h"

int CCapabilityHolder::Parse(int iLanguageSetting, const FetchFn& fnFetch)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return _parse_locked(iLanguageSetting, fnFetch);
}

int CCapabilityHolder::Get(std::shared_ptr<const CCapabilityRecord>& pRecord, int iLanguageSetting,
                           const FetchFn& fnFetch)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    const int iRet = _parse_locked(iLanguageSetting, fnFetch);
    pRecord = m_pRecord;
    // Any parse result but CAP_PARSE_OK gives 0; pRecord is set even on failure, to whatever
    // record is held.
    return iRet == capability::CAP_PARSE_OK ? 1 : 0;
}

std::shared_ptr<const CCapabilityRecord> CCapabilityHolder::Record() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_pRecord;
}

bool CCapabilityHolder::IsParsed() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_bParsed;
}

int CCapabilityHolder::_parse_locked(int iLanguageSetting, const FetchFn& fnFetch)
{
    if (m_bParsed) {
        return capability::CAP_PARSE_OK;
    }
    CCapabilityRequest request(iLanguageSetting);
    if (!request.IsValid() || !fnFetch) {
        PrintLog(1, "CameraSession::_parse_capability err  1 no buffer or no camera");
        return capability::CAP_PARSE_FETCH;
    }
    int iFetch = 0;
    // An exception from the fetch is reported as CAP_PARSE_FETCH instead of reaching the caller.
    try {
        iFetch = fnFetch(request.Data(), request.Size());
    } catch (const std::exception& e) {
        PrintLog(1, "CameraSession::_parse_capability err  1 {%s}", e.what());
        return capability::CAP_PARSE_FETCH;
    }
    // As with SDK_* results, only values above 0 count as a successful fetch.
    if (iFetch < 1) {
        PrintLog(1, "CameraSession::_parse_capability err  1 ");
        return capability::CAP_PARSE_FETCH;
    }
    const int iRet = capability::_parse_capability(request.Text(), request.TextSize(), m_pRecord);
    if (iRet == capability::CAP_PARSE_OK) {
        m_bParsed = true;
    }
    return iRet;
}
