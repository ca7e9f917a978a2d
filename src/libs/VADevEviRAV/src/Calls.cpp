/*
 * Shared steps of the API's request/answer calls: the login id is looked up in the library's login
 * table, and the request goes out through the connection's Call with a deadline built from the
 * caller's time-out. The answer is checked and decoded before the caller's output is touched.
 * Exchange is the core that ExchangeText, ExchangeEmpty and ExchangeI32 wrap, and each failure is
 * logged with the call name that the API function passes in.
 */
#include "Calls.h"

#include <algorithm>
#include <cstring>

#include "Library.h"
#include "wire/Messages.h"
#include "wire/Text.h"

namespace vadev {

namespace {
// Upper bound on any caller's time-out: 120000 ms, two minutes.
constexpr int kMaxTimeoutMs = 120000;
}

// Example: 0 or -5 give SDK_DEFAULT_TIMEOUT_MS, 5000 stays 5000, and 300000 is cut to 120000.
int EffectiveTimeout(int nTimeoutMs)
{
    if (nTimeoutMs <= 0) {
        return SDK_DEFAULT_TIMEOUT_MS;
    }
    return std::min(nTimeoutMs, kMaxTimeoutMs);
}

Clock::time_point DeadlineAfter(int nTimeoutMs)
{
    return Clock::now() + std::chrono::milliseconds(EffectiveTimeout(nTimeoutMs));
}

// iResult is written only on failure, so a caller that needs a value on success sets it
// beforehand, as Exchange does.
std::shared_ptr<CConnection> FindLogin(int iLoginId, const char* pszCall, int& iResult)
{
    std::shared_ptr<CConnection> p = CLibrary::Get().Logins().Find(iLoginId);
    if (!p) {
        LibLog(LOG_DETAIL, "%s: login %d is not logged in", pszCall, iLoginId);
        iResult = SDK_ERR_NO_LOGIN;
    }
    return p;
}

std::shared_ptr<CConnection> FindCallable(int iLoginId, const char* pszCall, int& iResult)
{
    std::shared_ptr<CConnection> pConnection = FindLogin(iLoginId, pszCall, iResult);
    if (!pConnection) {
        return nullptr;
    }
    // CallableResult is 0 only for an active connection, so a login that is found but broken or
    // closed is refused here with its own error.
    iResult = pConnection->CallableResult();
    return iResult == 0 ? pConnection : nullptr;
}

bool CurrentWatched(int iLoginId, const char* pszCall, uint32_t uWhich, wire::WatchedValues& values, int& iResult)
{
    const std::shared_ptr<CConnection> pConnection = FindCallable(iLoginId, pszCall, iResult);
    // CopyWatched runs only for a callable login. A false from it leaves iResult at the 0 that
    // FindCallable set, which tells callers to ask the camera instead.
    return pConnection && pConnection->CopyWatched(uWhich, values);
}

int Exchange(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
             int nTimeoutMs, wire::CFrame* pAnswer)
{
    int iResult = SDK_ERR_NO_LOGIN;
    std::shared_ptr<CConnection> pConnection = FindLogin(iLoginId, pszCall, iResult);
    if (!pConnection) {
        return iResult;
    }
    // The watched values are forgotten before the request leaves, for every login on the same
    // address and port. Even a request that later times out or fails therefore makes later reads
    // ask the camera rather than trust a value the request may have changed.
    if (wire::MayChangeWatchedValues(uType)) {
        CLibrary::Get().Logins().ForgetWatched(pConnection->Ip(), pConnection->Port(), wire::WATCHED_ALL);
    }
    wire::CFrame answer;
    iResult = pConnection->Call(uType, vecPayload, DeadlineAfter(nTimeoutMs), answer);
    if (iResult != 0) {
        LibLog(LOG_INFO, "%s login %d: failed with %d", pszCall, iLoginId, iResult);
        // A negative result from Call passes through unchanged; a positive one is reported as
        // SDK_ERR_BAD_ANSWER.
        return iResult < 0 ? iResult : SDK_ERR_BAD_ANSWER;
    }
    // pAnswer may be null when the caller has no use for the answer payload.
    if (pAnswer != nullptr) {
        *pAnswer = std::move(answer);
    }
    return SDK_OK;
}

int ExchangeText(int iLoginId, const char* pszCall, uint16_t uType, size_t nMaxWire, char* pszOut, size_t nOutSize)
{
    if (pszOut == nullptr) {
        return ArgumentError(pszCall, iLoginId, "null buffer");
    }
    wire::CFrame answer;
    const int iResult = Exchange(iLoginId, pszCall, uType, {}, SDK_DEFAULT_TIMEOUT_MS, &answer);
    if (iResult <= 0) {
        return iResult;
    }
    std::string strText;
    // nMaxWire bounds the decoded text. A payload that does not decode leaves the caller's buffer
    // untouched.
    const int iWire = wire::DecodeText(answer.vecPayload.data(), answer.vecPayload.size(), nMaxWire, strText);
    if (iWire != wire::WIRE_OK) {
        LibLog(LOG_WARN, "%s login %d: text answer does not decode: %s", pszCall, iLoginId, wire::WireErrorText(iWire));
        return SDK_ERR_BAD_ANSWER;
    }
    return CopyText(iLoginId, pszCall, strText, pszOut, nOutSize);
}

int CopyText(int iLoginId, const char* pszCall, const std::string& strText, char* pszOut, size_t nOutSize)
{
    // Cutting the text is not an error: the call still returns SDK_OK and only logs how many bytes
    // were kept.
    const size_t nKept = wire::WriteTextTruncated(pszOut, nOutSize, strText);
    if (nKept < strText.size()) {
        LibLog(LOG_DETAIL, "%s login %d: text of %zu bytes cut to %zu", pszCall, iLoginId, strText.size(), nKept);
    }
    return SDK_OK;
}

int ExchangeEmpty(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
                  int nTimeoutMs)
{
    return Exchange(iLoginId, pszCall, uType, vecPayload, nTimeoutMs, nullptr);
}

int ExchangeI32(int iLoginId, const char* pszCall, uint16_t uType, const std::vector<uint8_t>& vecPayload,
                int nTimeoutMs, int32_t& iOut)
{
    wire::CFrame answer;
    const int iResult = Exchange(iLoginId, pszCall, uType, vecPayload, nTimeoutMs, &answer);
    if (iResult <= 0) {
        return iResult;
    }
    int32_t iValue = 0;
    const int iWire = wire::DecodeI32(answer.vecPayload.data(), answer.vecPayload.size(), iValue);
    if (iWire != wire::WIRE_OK) {
        LibLog(LOG_WARN, "%s login %d: answer does not decode: %s", pszCall, iLoginId, wire::WireErrorText(iWire));
        return SDK_ERR_BAD_ANSWER;
    }
    iOut = iValue;
    return SDK_OK;
}

int ArgumentError(const char* pszCall, int iLoginId, const char* pszWhat)
{
    LibLog(LOG_WARN, "%s login %d: %s", pszCall, iLoginId, pszWhat);
    return SDK_ERR_ARGUMENT;
}

// strnlen never reads past nField bytes. A field filled to its end without a NUL yields all nField
// bytes, while "ab" followed by a NUL in an 8-byte field yields "ab". A null field yields an empty
// string.
std::string FieldText(const char* pszField, size_t nField)
{
    if (pszField == nullptr) {
        return std::string();
    }
    return std::string(pszField, strnlen(pszField, nField));
}

}  // namespace vadev
