#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "wire/Constants.h"
#include "wire/Errors.h"
#include "wire/Frame.h"
#include "wire/RecordCodec.h"

// Payload codecs of the messages (wire/Messages.h). One overload pair per payload type:
//   void/int EncodePayload(const X&, std::vector<uint8_t>& out)   appends; int where a value can be refused
//   int DecodePayload(const uint8_t* p, size_t n, X&)              WIRE_OK or the WireResult; X unchanged on error
// Records travel as their exact bytes. Variable parts (texts, lists, media) carry a u32 count or length
// that is checked against the bytes present and a hard cap before anything is read or allocated.
// Every payload must be consumed exactly: trailing bytes are an error (WIRE_ERR_LONG).
namespace wire {

// ---- Records. A few records get value checks on top of the size check (ValidateRecord).

int ValidateRecord(const EtcParamRequest& rec);   // lengths 0..248 / 0..1056
int ValidateRecord(const EtcParamResponse& rec);  // lengths 0..248 / 0..1056
int ValidateRecord(const EtcControlRequest& rec); // command 0..4, lengths as above
int ValidateRecord(const FirmwareImageHeader& rec);  // magic, head size, body size <= kMaxImageBody
template <class R>
int ValidateRecord(const R&)
{
    return WIRE_OK;
}

template <class R, std::enable_if_t<IsRecord<R>::value, int> = 0>
void EncodePayload(const R& rec, std::vector<uint8_t>& vecOut)
{
    EncodeRecord(rec, vecOut);
}
template <class R, std::enable_if_t<IsRecord<R>::value, int> = 0>
int DecodePayload(const uint8_t* pData, size_t nSize, R& rec)
{
    R tmp{};
    int r = DecodeRecord(pData, nSize, tmp);
    if (r == WIRE_OK) {
        r = ValidateRecord(tmp);
    }
    if (r == WIRE_OK) {
        rec = tmp;
    }
    return r;
}

// ---- Scalars and texts

void EncodeI32(int32_t iValue, std::vector<uint8_t>& vecOut);
int DecodeI32(const uint8_t* pData, size_t nSize, int32_t& iValue);
void EncodeU8(uint8_t uValue, std::vector<uint8_t>& vecOut);
int DecodeU8(const uint8_t* pData, size_t nSize, uint8_t& uValue);

// u32 byte count, then the bytes (no NUL). Texts longer than nMaxBytes or holding a NUL are refused.
int EncodeText(std::string_view text, size_t nMaxBytes, std::vector<uint8_t>& vecOut);
int DecodeText(const uint8_t* pData, size_t nSize, size_t nMaxBytes, std::string& strOut);

// ---- Login

struct LoginHello {              // LOGIN_HELLO request
    std::string strUser;         // at most kMaxUserBytes
    int32_t iChannel = 0;        // 0..kMaxChannel
};
struct LoginChallenge {          // LOGIN_HELLO answer
    std::array<uint8_t, kNonceSize> abyNonce{};
};
struct LoginProof {              // LOGIN_PROOF request
    std::array<uint8_t, kProofSize> abyProof{};
};
struct LoginAccepted {           // LOGIN_PROOF answer
    uint32_t uKeepAliveMs = kKeepAlivePeriodMs;
    uint32_t uLossMs = kKeepAliveLossMs;
};
// The camera's values that stay fixed while a connection lasts: they change only across a reboot,
// which ends every connection. LOGIN_PROOF_ID answers them with the login, so reading them later
// needs no round trip.
struct LoginIdentity {
    int32_t iCameraId = 0;       // as GET_CAMERA_ID
    int32_t iTypeCode = 0;       // as GET_CAMERA_TYPE
    std::string strSerial;       // as GET_CAMERA_SN; each text at most kMaxIdentityBytes
    std::string strModel;        // as GET_CAMERA_MODEL
    std::string strFirmware;     // as GET_FIRMWARE_VERSION
    std::string strIsp;          // as GET_ISP_VERSION
};
struct LoginAcceptedIdentity {   // LOGIN_PROOF_ID answer: the LOGIN_PROOF answer, then the identity
    LoginAccepted accepted;
    LoginIdentity identity;
};
// The values every login reads that can change while a connection lasts: the name, the SD flags and
// the network record (another client, the LAN settings or the card change them). LOGIN_PROOF_WATCH
// answers them with the login, and the camera then announces every change of them on that connection
// with a VALUES_CHANGED push, so the client can keep them until a change is announced.
enum WatchedValue : uint32_t {
    WATCHED_NAME = 1u,
    WATCHED_SD_FLAGS = 2u,
    WATCHED_NETWORK = 4u,
    WATCHED_ALL = 7u,
};
struct WatchedValues {
    std::string strName;         // as GET_CAMERA_NAME, at most kMaxNameBytes
    SdCardFlags sdFlags{};       // as GET_SD_FLAGS
    NetworkSettings network{};   // as GET_NETWORK
};
struct LoginAcceptedWatch {      // LOGIN_PROOF_WATCH answer: the LOGIN_PROOF_ID answer, then the watched values
    LoginAccepted accepted;
    LoginIdentity identity;
    WatchedValues values;
};
struct ValuesChanged {           // VALUES_CHANGED push: WATCHED_* bits of what changed; unknown bits are ignored
    uint32_t uMask = 0;
};
// The WATCHED_* bits of the values that differ between a and b (records compared by their wire bytes).
uint32_t WatchedDifference(const WatchedValues& a, const WatchedValues& b);

struct PasswordChange {          // SET_PASSWORD request; made and opened by wire/Login.h
    std::array<uint8_t, 16> abySalt{};
    std::array<uint8_t, kMaxPasswordBytes> abySealed{};
    uint32_t uLength = 0;        // bytes of the new password, 1..kMaxPasswordBytes
    std::array<uint8_t, kProofSize> abyProof{};
};

int EncodePayload(const LoginHello& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, LoginHello& msg);
void EncodePayload(const LoginChallenge& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, LoginChallenge& msg);
void EncodePayload(const LoginProof& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, LoginProof& msg);
void EncodePayload(const LoginAccepted& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, LoginAccepted& msg);
int EncodePayload(const LoginAcceptedIdentity& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, LoginAcceptedIdentity& msg);
int EncodePayload(const LoginAcceptedWatch& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, LoginAcceptedWatch& msg);
void EncodePayload(const ValuesChanged& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, ValuesChanged& msg);
int EncodePayload(const PasswordChange& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, PasswordChange& msg);

// ---- Recording index

struct RecordDaysRequest {       // RECORD_DAYS request: how many days the caller has room for
    uint32_t uMaxDays = WIRE_RECORD_DAYS_MAX;  // 1..365
};
struct RecordDays {              // RECORD_DAYS answer: YYYYMMDD values, at most uMaxDays (<= 365)
    std::vector<int32_t> vecDays;
};
struct RecordHours {             // RECORD_HOURS answer (request: i32 day)
    std::array<uint8_t, WIRE_RECORD_HOURS> abyFlags{};
};
struct RecordMinutesRequest {
    int32_t iDay = 0;            // YYYYMMDD
    int32_t iHour = 0;           // 0..23
};
struct RecordMinutes {
    std::array<uint8_t, WIRE_RECORD_MINUTES> abyFlags{};
};
struct RecordTime {              // RECORD_TIME answer: camera wall-clock seconds; first < 1: no recordings
    int64_t llFirst = 0;
    int64_t llLast = 0;
};

int EncodePayload(const RecordDaysRequest& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, RecordDaysRequest& msg);
int EncodePayload(const RecordDays& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, RecordDays& msg);
void EncodePayload(const RecordHours& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, RecordHours& msg);
int EncodePayload(const RecordMinutesRequest& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, RecordMinutesRequest& msg);
void EncodePayload(const RecordMinutes& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, RecordMinutes& msg);
void EncodePayload(const RecordTime& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, RecordTime& msg);

// ---- Live and playback streams

struct StreamStarted {           // LIVE_START and PLAYBACK_START answers
    uint32_t uStreamId = 0;      // non-zero; frames and the end signal carry it
    int32_t iStream = -1;        // live: encoder stream played; playback: -1
};
// A frame of a live or playback stream; pData points into the decoded payload (no copy).
struct MediaFrameView {
    uint32_t uStreamId = 0;
    FrameInfo stInfo{};
    const uint8_t* pData = nullptr;
    uint32_t nSize = 0;
};
struct PlaybackEnd {             // PLAYBACK_END push
    uint32_t uStreamId = 0;
    int32_t iReason = 0;         // 0 end of the range reached, else a negative result code
};

inline constexpr size_t kMediaFrameHead = 4 + sizeof(FrameInfo) + 4;
inline constexpr size_t kMaxMediaData = kMaxPayload - kMediaFrameHead;

void EncodePayload(const StreamStarted& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, StreamStarted& msg);
int EncodePayload(const MediaFrameView& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, MediaFrameView& msg);
void EncodePayload(const PlaybackEnd& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, PlaybackEnd& msg);

// ---- Overlay

struct OsdSet {                  // OSD_SET request; no entries clears the overlay
    std::vector<EtcOsdEntry> vecEntries;  // at most WIRE_OSD_ENTRIES_MAX
};
int EncodePayload(const OsdSet& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, OsdSet& msg);

// ---- Upgrade

struct UpgradeAccepted {         // UPGRADE_START answer
    uint32_t uChunkSize = kUpgradeChunk;  // 1..kMaxUpgradeChunk: largest UPGRADE_DATA chunk the camera takes
};
struct UpgradeDataView {         // UPGRADE_DATA request; pData points into the decoded payload
    uint32_t uOffset = 0;        // offset of this chunk in the image body
    const uint8_t* pData = nullptr;
    uint32_t nSize = 0;          // 1..kMaxUpgradeChunk
};
int EncodePayload(const UpgradeAccepted& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, UpgradeAccepted& msg);
int EncodePayload(const UpgradeDataView& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, UpgradeDataView& msg);

// ---- Wi-Fi reply: the 396-byte head and dwApCount entries; dwLength = 396 + 48 * dwApCount.
// The encoder writes dwLength itself and refuses more than 60 entries; the decoder requires the count,
// the length word and the payload size to agree, and zeroes the entries not sent.
int EncodePayload(const WifiReply& msg, std::vector<uint8_t>& vecOut);
int DecodePayload(const uint8_t* pData, size_t nSize, WifiReply& msg);

// ---- Whole frames

// Checks a frame's payload against its message: the request (or push) payload for requests and pushes,
// the answer payload for answers with result 0. Answers with a failure result carry no payload that is
// read (WIRE_OK). Unknown message types give WIRE_ERR_VALUE.
int CheckFramePayload(const CFrame& frame);

}  // namespace wire
