#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Connection.h"
#include "LibLog.h"
#include "wire/Errors.h"
#include "wire/Payloads.h"

// The shape every request/answer call of the API shares: find the login, send one request, wait for
// its answer until the time-out, check and decode the answer before anything reaches the caller's
// buffer. Results are the API's: SDK_OK, or a failure (logged with the call's name).
namespace vadev {

// <= 0 gives SDK_DEFAULT_TIMEOUT_MS; very long waits are capped.
int EffectiveTimeout(int nTimeoutMs);
Clock::time_point DeadlineAfter(int nTimeoutMs);

// The login's connection, or null with iResult = SDK_ERR_NO_LOGIN (0, unknown or logged-out id).
std::shared_ptr<CConnection> FindLogin(int iLoginId, const char* pszCall, int& iResult);

// The login's connection when calls can be made on it: null with iResult = SDK_ERR_NO_LOGIN (unknown
// or logged-out id) or what a call fails with (SDK_ERR_CONN_BROKEN, SDK_ERR_NO_LOGIN); else iResult 0.
std::shared_ptr<CConnection> FindCallable(int iLoginId, const char* pszCall, int& iResult);

// The watched values of the login (uWhich: wire::WATCHED_* bits) when each of them is still as the
// login answer had it: true with values. False with iResult 0 when they are to be asked for, or with
// the failure for a login that can not be called.
bool CurrentWatched(int iLoginId, const char* pszCall, uint32_t uWhich, wire::WatchedValues& values, int& iResult);

// One request and its answer frame. A request that may change a watched value makes every login to
// the same camera ask for them again.
int Exchange(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
             int nTimeoutMs, wire::CFrame* pAnswer);

// Exchange, then the answer payload decoded into out (left unchanged on any failure).
template <class T>
int ExchangeDecode(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
                   int nTimeoutMs, T& out)
{
    wire::CFrame answer;
    const int iResult = Exchange(iLoginId, pszCall, uType, vecPayload, nTimeoutMs, &answer);
    if (iResult <= 0) {
        return iResult;
    }
    T tmp{};
    const int iWire = wire::DecodePayload(answer.vecPayload.data(), answer.vecPayload.size(), tmp);
    if (iWire != wire::WIRE_OK) {
        LibLog(LOG_WARN, "%s login %d: answer does not decode: %s", pszCall, iLoginId, wire::WireErrorText(iWire));
        return SDK_ERR_BAD_ANSWER;
    }
    out = tmp;
    return SDK_OK;
}

// A text answer of at most nMaxWire bytes, written into a caller buffer of nOutSize bytes: cut at a
// UTF-8 boundary to nOutSize - 1 bytes, NUL-terminated, the rest zero-filled.
int ExchangeText(int iLoginId, const char* pszCall, uint16_t uType, size_t nMaxWire, char* pszOut, size_t nOutSize);

// A text the library holds, written into the caller's buffer as ExchangeText writes an answer. SDK_OK.
int CopyText(int iLoginId, const char* pszCall, const std::string& strText, char* pszOut, size_t nOutSize);

// Requests without an answer payload.
int ExchangeEmpty(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
                  int nTimeoutMs);

// An i32 answer.
int ExchangeI32(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
                int nTimeoutMs, int32_t& iOut);

// Runs an API call's body; an exception (out of memory, no thread) never leaves the library: it is
// logged and the call returns iFailure.
template <class F>
int Guarded(const char* pszCall, int iFailure, F&& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& e) {
        LibLog(LOG_ERROR, "%s: %s", pszCall, e.what());
    } catch (...) {
        LibLog(LOG_ERROR, "%s: unexpected failure", pszCall);
    }
    return iFailure;
}

// Logged and returned for a null pointer or a bad value.
int ArgumentError(const char* pszCall, int iLoginId, const char* pszWhat);

// Record calls: read (empty request, record answer), write (record request, empty answer) and
// read/write (record both ways; the answer replaces the caller's record).
template <class R>
int GetRecordCall(int iLoginId, const char* pszCall, uint16_t uType, R* pRecord, int nTimeoutMs)
{
    if (pRecord == nullptr) {
        return ArgumentError(pszCall, iLoginId, "null record");
    }
    return ExchangeDecode(iLoginId, pszCall, uType, {}, nTimeoutMs, *pRecord);
}

template <class R>
int SetRecordCall(int iLoginId, const char* pszCall, uint16_t uType, const R* pRecord, int nTimeoutMs)
{
    if (pRecord == nullptr) {
        return ArgumentError(pszCall, iLoginId, "null record");
    }
    return ExchangeEmpty(iLoginId, pszCall, uType, wire::EncodeRecord(*pRecord), nTimeoutMs);
}

template <class R>
int InOutRecordCall(int iLoginId, const char* pszCall, uint16_t uType, R* pRecord, int nTimeoutMs)
{
    if (pRecord == nullptr) {
        return ArgumentError(pszCall, iLoginId, "null record");
    }
    return ExchangeDecode(iLoginId, pszCall, uType, wire::EncodeRecord(*pRecord), nTimeoutMs, *pRecord);
}

// The bytes of a caller's text field of at most nField bytes (no NUL needed when it is full).
std::string FieldText(const char* pszField, size_t nField);

}  // namespace vadev
