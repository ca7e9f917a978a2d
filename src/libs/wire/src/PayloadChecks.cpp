/*
 * Turns each payload decoder into a yes-or-no check that takes a byte pointer and a size and
 * returns the decoder's result code. The scalar and text checks call the scalar decoders directly,
 * each text check with its own byte limit. Every message check goes through _check, which decodes
 * into a fresh value and throws it away. No check keeps state between calls, so they can run in
 * any order.
 */
#include "PayloadChecks.h"

namespace wire {

namespace {
// Value-initialises T so every decode starts from a blank value. Only the returned code leaves the
// function; the decoded T is dropped at return.
template <class T>
int _check(const uint8_t* pData, size_t nSize)
{
    T value{};
    return DecodePayload(pData, nSize, value);
}
}  // namespace

// The bytes are never read. A size of zero gives WIRE_OK and any other size, e.g. 1, gives
// WIRE_ERR_LONG.
int CheckEmpty(const uint8_t* /*pData*/, size_t nSize)
{
    return nSize == 0 ? WIRE_OK : WIRE_ERR_LONG;
}

int CheckI32(const uint8_t* pData, size_t nSize)
{
    int32_t v = 0;
    return DecodeI32(pData, nSize, v);
}

int CheckU8(const uint8_t* pData, size_t nSize)
{
    uint8_t v = 0;
    return DecodeU8(pData, nSize, v);
}

// The three text checks differ only in the byte limit they pass on, so a text of one length can
// pass one of them and fail another.
int CheckNameText(const uint8_t* pData, size_t nSize)
{
    std::string s;
    return DecodeText(pData, nSize, kMaxNameBytes, s);
}

int CheckIdentityText(const uint8_t* pData, size_t nSize)
{
    std::string s;
    return DecodeText(pData, nSize, kMaxIdentityBytes, s);
}

int CheckCapabilityText(const uint8_t* pData, size_t nSize)
{
    std::string s;
    return DecodeText(pData, nSize, kMaxCapabilityBytes, s);
}

int CheckLoginHello(const uint8_t* pData, size_t nSize) { return _check<LoginHello>(pData, nSize); }
int CheckLoginChallenge(const uint8_t* pData, size_t nSize) { return _check<LoginChallenge>(pData, nSize); }
int CheckLoginProof(const uint8_t* pData, size_t nSize) { return _check<LoginProof>(pData, nSize); }
int CheckLoginAccepted(const uint8_t* pData, size_t nSize) { return _check<LoginAccepted>(pData, nSize); }
int CheckLoginAcceptedIdentity(const uint8_t* pData, size_t nSize)
{
    return _check<LoginAcceptedIdentity>(pData, nSize);
}
int CheckLoginAcceptedWatch(const uint8_t* pData, size_t nSize) { return _check<LoginAcceptedWatch>(pData, nSize); }
int CheckValuesChanged(const uint8_t* pData, size_t nSize) { return _check<ValuesChanged>(pData, nSize); }
int CheckPasswordChange(const uint8_t* pData, size_t nSize) { return _check<PasswordChange>(pData, nSize); }
int CheckRecordDaysRequest(const uint8_t* pData, size_t nSize) { return _check<RecordDaysRequest>(pData, nSize); }
int CheckRecordDays(const uint8_t* pData, size_t nSize) { return _check<RecordDays>(pData, nSize); }
int CheckRecordHours(const uint8_t* pData, size_t nSize) { return _check<RecordHours>(pData, nSize); }
int CheckRecordMinutesRequest(const uint8_t* pData, size_t nSize) { return _check<RecordMinutesRequest>(pData, nSize); }
int CheckRecordMinutes(const uint8_t* pData, size_t nSize) { return _check<RecordMinutes>(pData, nSize); }
int CheckRecordTime(const uint8_t* pData, size_t nSize) { return _check<RecordTime>(pData, nSize); }
int CheckStreamStarted(const uint8_t* pData, size_t nSize) { return _check<StreamStarted>(pData, nSize); }
// Decodes into a MediaFrameView whose data pointer is set by the decoder; the view is discarded
// here, so nothing refers to it after return.
int CheckMediaFrame(const uint8_t* pData, size_t nSize) { return _check<MediaFrameView>(pData, nSize); }
int CheckPlaybackEnd(const uint8_t* pData, size_t nSize) { return _check<PlaybackEnd>(pData, nSize); }
int CheckEtcControl(const uint8_t* pData, size_t nSize) { return _check<EtcControlRequest>(pData, nSize); }
int CheckEtcResponse(const uint8_t* pData, size_t nSize) { return _check<EtcParamResponse>(pData, nSize); }
int CheckOsdSet(const uint8_t* pData, size_t nSize) { return _check<OsdSet>(pData, nSize); }
int CheckUpgradeAccepted(const uint8_t* pData, size_t nSize) { return _check<UpgradeAccepted>(pData, nSize); }
int CheckUpgradeData(const uint8_t* pData, size_t nSize) { return _check<UpgradeDataView>(pData, nSize); }
int CheckWifiReply(const uint8_t* pData, size_t nSize) { return _check<WifiReply>(pData, nSize); }

}  // namespace wire
