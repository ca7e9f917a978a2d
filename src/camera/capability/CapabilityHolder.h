#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "camera/capability/CapabilityRecord.h"

// The capability of one camera login, as its main-stream session keeps it: the latest record and
// whether a document has been read completely. Once one has, the camera is not asked again; until
// then every call fetches and reads the document anew, each read making a new record. Records are
// handed out shared, so a record somebody holds stays valid when a later read replaces it.
// All calls are safe from any thread; a fetch and its parse run under the holder's lock.
class CCapabilityHolder {
public:
    // Asks the camera for its document: pBuffer holds nSize bytes with the request head already in
    // place; returns the camera library's result (greater than 0 for success).
    using FetchFn = std::function<int(char* pBuffer, int nSize)>;

    // The read after a login: fetches and parses unless a document has been read completely before.
    // Returns 0 when the capability is (or already was) complete, else the failing step (1 no
    // document, 2.. as capability::_parse_capability).
    int Parse(int iLanguageSetting, const FetchFn& fnFetch);

    // Gives the record held after reading (possibly null, possibly incomplete). Returns 1 when a
    // document has been read completely, now or before, else 0.
    int Get(std::shared_ptr<const CCapabilityRecord>& pRecord, int iLanguageSetting, const FetchFn& fnFetch);

    // The record held now, without fetching; null before the first read that got that far.
    std::shared_ptr<const CCapabilityRecord> Record() const;
    bool IsParsed() const;

private:
    int _parse_locked(int iLanguageSetting, const FetchFn& fnFetch);

    mutable std::mutex m_mtx;
    std::shared_ptr<const CCapabilityRecord> m_pRecord;
    bool m_bParsed = false;
};
