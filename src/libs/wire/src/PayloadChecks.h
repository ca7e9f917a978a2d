/*
 * Declares the payload checks with one signature: a byte pointer and a size in, a result code out.
 * It matches the check pointers the message table holds, which CheckFramePayload calls with a
 * frame's payload bytes.
 */
#pragma once
#include <cstddef>
#include <cstdint>

#include "wire/Payloads.h"

// The payload checks of the message table: each decodes the bytes into a scratch value and reports
// the result. Internal to the library; the table (wire/Messages.h) is the public face.
namespace wire {

// Accepts only a size of zero; pData may be null since it is never read.
int CheckEmpty(const uint8_t* pData, size_t nSize);
int CheckI32(const uint8_t* pData, size_t nSize);
int CheckU8(const uint8_t* pData, size_t nSize);
int CheckNameText(const uint8_t* pData, size_t nSize);
int CheckIdentityText(const uint8_t* pData, size_t nSize);
int CheckCapabilityText(const uint8_t* pData, size_t nSize);
int CheckLoginHello(const uint8_t* pData, size_t nSize);
int CheckLoginChallenge(const uint8_t* pData, size_t nSize);
int CheckLoginProof(const uint8_t* pData, size_t nSize);
int CheckLoginAccepted(const uint8_t* pData, size_t nSize);
int CheckLoginAcceptedIdentity(const uint8_t* pData, size_t nSize);
int CheckLoginAcceptedWatch(const uint8_t* pData, size_t nSize);
int CheckValuesChanged(const uint8_t* pData, size_t nSize);
int CheckPasswordChange(const uint8_t* pData, size_t nSize);
int CheckRecordDaysRequest(const uint8_t* pData, size_t nSize);
int CheckRecordDays(const uint8_t* pData, size_t nSize);
int CheckRecordHours(const uint8_t* pData, size_t nSize);
int CheckRecordMinutesRequest(const uint8_t* pData, size_t nSize);
int CheckRecordMinutes(const uint8_t* pData, size_t nSize);
int CheckRecordTime(const uint8_t* pData, size_t nSize);
int CheckStreamStarted(const uint8_t* pData, size_t nSize);
int CheckMediaFrame(const uint8_t* pData, size_t nSize);
int CheckPlaybackEnd(const uint8_t* pData, size_t nSize);
int CheckEtcControl(const uint8_t* pData, size_t nSize);
int CheckEtcResponse(const uint8_t* pData, size_t nSize);
int CheckOsdSet(const uint8_t* pData, size_t nSize);
int CheckUpgradeAccepted(const uint8_t* pData, size_t nSize);
int CheckUpgradeData(const uint8_t* pData, size_t nSize);
int CheckWifiReply(const uint8_t* pData, size_t nSize);

// Generic form for any record type R that has a DecodePayload overload. R is value-initialised,
// decoded and dropped, so the code from DecodePayload is the whole result. A type without such an
// overload fails when the template is instantiated, at compile time.
template <class R>
int CheckRecord(const uint8_t* pData, size_t nSize)
{
    R rec{};
    return DecodePayload(pData, nSize, rec);
}

}  // namespace wire
