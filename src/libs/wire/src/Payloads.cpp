/*
 * Encodes each message payload into a byte vector and decodes it back with range checks, and adds
 * the record value checks and the whole-frame check built on them. Decoders run through _decode,
 * which reads into a scratch value with a CByteReader and lets Finish give the final verdict. Only
 * after that does it overwrite the caller's value, so a failed decode leaves that value as it was.
 * Encoders that can fail either test their limits before writing, or build into a local vector and
 * append it only on success, so a refused encode appends nothing to vecOut. CheckFramePayload
 * connects frames to these decoders through the message table's check functions.
 */
#include "wire/Payloads.h"

#include <cstring>

#include "wire/ByteIO.h"
#include "wire/Messages.h"

namespace wire {

namespace {

// Reads a u32 length and that many text bytes, all of them inside the reader.
int _read_text(CByteReader& r, size_t nMaxBytes, std::string& strOut)
{
    uint32_t uLen = 0;
    if (!r.U32(uLen)) {
        return WIRE_ERR_SHORT;
    }
    // The byte limit is tested before the bytes left, and both give WIRE_ERR_COUNT. With a limit
    // of 32, a prefix of 40 fails even if 40 bytes follow, and a prefix of 5 with 3 bytes left
    // fails too.
    if (uLen > nMaxBytes) {
        return WIRE_ERR_COUNT;
    }
    if (uLen > r.Remaining()) {
        return WIRE_ERR_COUNT;
    }
    const uint8_t* p = nullptr;
    r.View(p, uLen);
    // A zero byte anywhere in the text is refused, so a decoded string never holds an embedded
    // NUL; _write_text refuses the same on encoding.
    if (std::memchr(p, 0, uLen) != nullptr) {
        return WIRE_ERR_TEXT;
    }
    strOut.assign(reinterpret_cast<const char*>(p), uLen);
    return WIRE_OK;
}

int _write_text(CByteWriter& w, std::string_view text, size_t nMaxBytes)
{
    // Both tests run before any write, so a refused text leaves no lone length prefix in the
    // writer. Too long and embedded NUL both give WIRE_ERR_TEXT here, unlike the WIRE_ERR_COUNT
    // used for a long text on reading.
    if (text.size() > nMaxBytes || text.find('\0') != std::string_view::npos) {
        return WIRE_ERR_TEXT;
    }
    w.U32(static_cast<uint32_t>(text.size()));
    w.Bytes(text.data(), text.size());
    return WIRE_OK;
}

int _read_accepted(CByteReader& r, LoginAccepted& m)
{
    // Shared by the plain accepted payload and both identity variants. Keep-alive must be nonzero
    // and loss at least as long: 1000 and 3000 pass, 1000 and 1000 pass, 1000 and 500 give
    // WIRE_ERR_VALUE.
    if (!r.U32(m.uKeepAliveMs) || !r.U32(m.uLossMs)) {
        return WIRE_ERR_SHORT;
    }
    return (m.uKeepAliveMs == 0 || m.uLossMs < m.uKeepAliveMs) ? WIRE_ERR_VALUE : WIRE_OK;
}

int _write_identity(CByteWriter& w, const LoginIdentity& identity)
{
    // Writes fields in the order _read_accepted_identity reads them: camera id, type code, then
    // strSerial, strModel, strFirmware and strIsp. A refused text returns with the earlier fields
    // already in w, which is why both callers write into a scratch vector.
    w.I32(identity.iCameraId);
    w.I32(identity.iTypeCode);
    for (const std::string* pText : {&identity.strSerial, &identity.strModel, &identity.strFirmware, &identity.strIsp}) {
        if (int r = _write_text(w, *pText, kMaxIdentityBytes)) {
            return r;
        }
    }
    return WIRE_OK;
}

// The LOGIN_PROOF answer and the fixed identity behind it.
int _read_accepted_identity(CByteReader& r, LoginAccepted& accepted, LoginIdentity& identity)
{
    // The timing pair comes first on the wire and is checked before any identity field is read.
    if (int e = _read_accepted(r, accepted)) {
        return e;
    }
    if (!r.I32(identity.iCameraId) || !r.I32(identity.iTypeCode)) {
        return WIRE_ERR_SHORT;
    }
    for (std::string* pText : {&identity.strSerial, &identity.strModel, &identity.strFirmware, &identity.strIsp}) {
        if (int e = _read_text(r, kMaxIdentityBytes, *pText)) {
            return e;
        }
    }
    return WIRE_OK;
}

bool _etc_lengths_fit(int32_t iFirst, int32_t iSecond)
{
    // Each length must lie between zero and its maximum, both ends included, so a negative length
    // from a peer fails here.
    return iFirst >= 0 && iFirst <= WIRE_ETC_FIRST_MAX && iSecond >= 0 && iSecond <= WIRE_ETC_SECOND_MAX;
}

// Decodes into a scratch value and assigns only when the whole payload was right.
template <class T, class F>
int _decode(const uint8_t* pData, size_t nSize, T& out, F&& read)
{
    // A null pointer is accepted only with a size of zero, which then decodes as empty input.
    if (pData == nullptr && nSize != 0) {
        return WIRE_ERR_ARGUMENT;
    }
    CByteReader r(pData, nSize);
    T tmp{};
    // read fills tmp, not out, so a failure part way through never leaves out half updated.
    int iResult = read(r, tmp);
    if (iResult == WIRE_OK) {
        // Finish runs only after read succeeded and its code becomes the result, so a payload that
        // read accepted can still be refused here.
        iResult = r.Finish();
    }
    if (iResult == WIRE_OK) {
        // Moving only on success keeps the caller's value unchanged on every error.
        out = std::move(tmp);
    }
    return iResult;
}

}  // namespace

// ---- Record value checks

int ValidateRecord(const EtcParamRequest& rec)
{
    return _etc_lengths_fit(rec.iFirstLength, rec.iSecondLength) ? WIRE_OK : WIRE_ERR_COUNT;
}

int ValidateRecord(const EtcParamResponse& rec)
{
    return _etc_lengths_fit(rec.iFirstLength, rec.iSecondLength) ? WIRE_OK : WIRE_ERR_COUNT;
}

int ValidateRecord(const EtcControlRequest& rec)
{
    // Commands from WIRE_ETC_START to WIRE_ETC_OTHER_CTRL inclusive pass; the nested request
    // lengths are checked only once the command is in range.
    if (rec.iCommand < WIRE_ETC_START || rec.iCommand > WIRE_ETC_OTHER_CTRL) {
        return WIRE_ERR_VALUE;
    }
    return ValidateRecord(rec.stRequest);
}

int ValidateRecord(const FirmwareImageHeader& rec)
{
    // The magic constant and the field must have the same size, so the memcmp covers each exactly
    // and a size mismatch stops the build.
    static_assert(sizeof(WIRE_IMAGE_MAGIC) == sizeof(rec.szMagic));
    if (std::memcmp(rec.szMagic, WIRE_IMAGE_MAGIC, sizeof(rec.szMagic)) != 0) {
        return WIRE_ERR_BAD_MAGIC;
    }
    // The header size must match exactly, while the body size is only capped, so a body size of
    // zero passes.
    if (rec.dwHeaderSize != WIRE_IMAGE_HEAD_SIZE || rec.dwBodySize > kMaxImageBody) {
        return WIRE_ERR_VALUE;
    }
    return WIRE_OK;
}

// ---- Scalars and texts

void EncodeI32(int32_t iValue, std::vector<uint8_t>& vecOut)
{
    CByteWriter(vecOut).I32(iValue);
}

int DecodeI32(const uint8_t* pData, size_t nSize, int32_t& iValue)
{
    return _decode(pData, nSize, iValue, [](CByteReader& r, int32_t& v) -> int { return r.I32(v) ? WIRE_OK : WIRE_ERR_SHORT; });
}

void EncodeU8(uint8_t uValue, std::vector<uint8_t>& vecOut)
{
    vecOut.push_back(uValue);
}

int DecodeU8(const uint8_t* pData, size_t nSize, uint8_t& uValue)
{
    return _decode(pData, nSize, uValue, [](CByteReader& r, uint8_t& v) -> int { return r.U8(v) ? WIRE_OK : WIRE_ERR_SHORT; });
}

int EncodeText(std::string_view text, size_t nMaxBytes, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    return _write_text(w, text, nMaxBytes);
}

int DecodeText(const uint8_t* pData, size_t nSize, size_t nMaxBytes, std::string& strOut)
{
    return _decode(pData, nSize, strOut, [nMaxBytes](CByteReader& r, std::string& s) -> int { return _read_text(r, nMaxBytes, s); });
}

// ---- Login

int EncodePayload(const LoginHello& msg, std::vector<uint8_t>& vecOut)
{
    // The channel is checked before anything is built, and the text goes into a local vector, so
    // on any refusal vecOut is left as it was.
    if (msg.iChannel < 0 || msg.iChannel > kMaxChannel) {
        return WIRE_ERR_VALUE;
    }
    std::vector<uint8_t> vec;
    CByteWriter w(vec);
    if (int r = _write_text(w, msg.strUser, kMaxUserBytes)) {
        return r;
    }
    w.I32(msg.iChannel);
    vecOut.insert(vecOut.end(), vec.begin(), vec.end());
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, LoginHello& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, LoginHello& m) -> int {
        if (int e = _read_text(r, kMaxUserBytes, m.strUser)) {
            return e;
        }
        if (!r.I32(m.iChannel)) {
            return WIRE_ERR_SHORT;
        }
        // Decoding applies the same channel range as encoding: 0 to kMaxChannel inclusive.
        return (m.iChannel < 0 || m.iChannel > kMaxChannel) ? WIRE_ERR_VALUE : WIRE_OK;
    });
}

void EncodePayload(const LoginChallenge& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter(vecOut).Bytes(msg.abyNonce.data(), msg.abyNonce.size());
}

int DecodePayload(const uint8_t* pData, size_t nSize, LoginChallenge& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, LoginChallenge& m) -> int {
        // The nonce length is the array's fixed size and no length prefix is sent, so bytes past
        // the nonce are left for Finish to judge.
        return r.Bytes(m.abyNonce.data(), m.abyNonce.size()) ? WIRE_OK : WIRE_ERR_SHORT;
    });
}

void EncodePayload(const LoginProof& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter(vecOut).Bytes(msg.abyProof.data(), msg.abyProof.size());
}

int DecodePayload(const uint8_t* pData, size_t nSize, LoginProof& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, LoginProof& m) -> int {
        return r.Bytes(m.abyProof.data(), m.abyProof.size()) ? WIRE_OK : WIRE_ERR_SHORT;
    });
}

void EncodePayload(const LoginAccepted& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    w.U32(msg.uKeepAliveMs);
    w.U32(msg.uLossMs);
}

int DecodePayload(const uint8_t* pData, size_t nSize, LoginAccepted& msg)
{
    return _decode(pData, nSize, msg, _read_accepted);
}

int EncodePayload(const LoginAcceptedIdentity& msg, std::vector<uint8_t>& vecOut)
{
    std::vector<uint8_t> vec;
    // The accepted pair is written unchecked. Only the identity can refuse, and in that case
    // vecOut is untouched.
    EncodePayload(msg.accepted, vec);
    CByteWriter w(vec);
    if (int r = _write_identity(w, msg.identity)) {
        return r;
    }
    vecOut.insert(vecOut.end(), vec.begin(), vec.end());
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, LoginAcceptedIdentity& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, LoginAcceptedIdentity& m) -> int {
        return _read_accepted_identity(r, m.accepted, m.identity);
    });
}

int EncodePayload(const LoginAcceptedWatch& msg, std::vector<uint8_t>& vecOut)
{
    std::vector<uint8_t> vec;
    // Reuses the identity encoder on a copy of the two parts, so this payload begins exactly like
    // an identity payload and decodes with _read_accepted_identity before the watched values.
    if (int r = EncodePayload(LoginAcceptedIdentity{msg.accepted, msg.identity}, vec)) {
        return r;
    }
    CByteWriter w(vec);
    if (int r = _write_text(w, msg.values.strName, kMaxNameBytes)) {
        return r;
    }
    // These record writes return nothing here; in this function only the name text can refuse.
    EncodeRecord(msg.values.sdFlags, w);
    EncodeRecord(msg.values.network, w);
    vecOut.insert(vecOut.end(), vec.begin(), vec.end());
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, LoginAcceptedWatch& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, LoginAcceptedWatch& m) -> int {
        // Same prefix as the identity payload, then the name text, SD flags and network records,
        // in the order the encoder writes them.
        if (int e = _read_accepted_identity(r, m.accepted, m.identity)) {
            return e;
        }
        if (int e = _read_text(r, kMaxNameBytes, m.values.strName)) {
            return e;
        }
        if (int e = ReadRecord(r, m.values.sdFlags)) {
            return e;
        }
        return ReadRecord(r, m.values.network);
    });
}

void EncodePayload(const ValuesChanged& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    w.U32(msg.uMask);
}

int DecodePayload(const uint8_t* pData, size_t nSize, ValuesChanged& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, ValuesChanged& m) -> int {
        return r.U32(m.uMask) ? WIRE_OK : WIRE_ERR_SHORT;
    });
}

uint32_t WatchedDifference(const WatchedValues& a, const WatchedValues& b)
{
    // Records are compared by their encoded bytes, so two records count as different exactly when
    // their encodings differ. The mask does not depend on argument order: the same name and flags
    // with a changed network give WATCHED_NETWORK only.
    uint32_t uMask = 0;
    if (a.strName != b.strName) {
        uMask |= WATCHED_NAME;
    }
    if (EncodeRecord(a.sdFlags) != EncodeRecord(b.sdFlags)) {
        uMask |= WATCHED_SD_FLAGS;
    }
    if (EncodeRecord(a.network) != EncodeRecord(b.network)) {
        uMask |= WATCHED_NETWORK;
    }
    return uMask;
}

int EncodePayload(const PasswordChange& msg, std::vector<uint8_t>& vecOut)
{
    // The length is checked before writing, so a refused change writes nothing. It must lie in 1
    // to kMaxPasswordBytes, the same range the decoder applies.
    if (msg.uLength == 0 || msg.uLength > kMaxPasswordBytes) {
        return WIRE_ERR_VALUE;
    }
    CByteWriter w(vecOut);
    w.Bytes(msg.abySalt.data(), msg.abySalt.size());
    w.Bytes(msg.abySealed.data(), msg.abySealed.size());
    w.U32(msg.uLength);
    w.Bytes(msg.abyProof.data(), msg.abyProof.size());
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, PasswordChange& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, PasswordChange& m) -> int {
        // The four read results are not tested one by one; r.Failed() after all of them decides
        // whether the payload was short, before the length is judged.
        r.Bytes(m.abySalt.data(), m.abySalt.size());
        r.Bytes(m.abySealed.data(), m.abySealed.size());
        r.U32(m.uLength);
        r.Bytes(m.abyProof.data(), m.abyProof.size());
        if (r.Failed()) {
            return WIRE_ERR_SHORT;
        }
        return (m.uLength == 0 || m.uLength > kMaxPasswordBytes) ? WIRE_ERR_VALUE : WIRE_OK;
    });
}

// ---- Recording index

int EncodePayload(const RecordDaysRequest& msg, std::vector<uint8_t>& vecOut)
{
    // Zero days is refused as well as more than WIRE_RECORD_DAYS_MAX, on both encode and decode.
    if (msg.uMaxDays == 0 || msg.uMaxDays > WIRE_RECORD_DAYS_MAX) {
        return WIRE_ERR_VALUE;
    }
    CByteWriter(vecOut).U32(msg.uMaxDays);
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, RecordDaysRequest& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, RecordDaysRequest& m) -> int {
        if (!r.U32(m.uMaxDays)) {
            return WIRE_ERR_SHORT;
        }
        return (m.uMaxDays == 0 || m.uMaxDays > WIRE_RECORD_DAYS_MAX) ? WIRE_ERR_VALUE : WIRE_OK;
    });
}

int EncodePayload(const RecordDays& msg, std::vector<uint8_t>& vecOut)
{
    if (msg.vecDays.size() > WIRE_RECORD_DAYS_MAX) {
        return WIRE_ERR_COUNT;
    }
    CByteWriter w(vecOut);
    w.U32(static_cast<uint32_t>(msg.vecDays.size()));
    for (int32_t iDay : msg.vecDays) {
        w.I32(iDay);
    }
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, RecordDays& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, RecordDays& m) -> int {
        uint32_t uCount = 0;
        if (!r.U32(uCount)) {
            return WIRE_ERR_SHORT;
        }
        // Both checks before the list is sized: the count is the peer's word, not ours.
        if (uCount > WIRE_RECORD_DAYS_MAX || r.Remaining() != static_cast<size_t>(uCount) * 4) {
            return WIRE_ERR_COUNT;
        }
        // With a count of 3, exactly 12 bytes must remain; one trailing byte gives WIRE_ERR_COUNT
        // rather than a short last day. Because of that exact match, the reads below need no
        // result check.
        m.vecDays.resize(uCount);
        for (int32_t& iDay : m.vecDays) {
            r.I32(iDay);
        }
        return WIRE_OK;
    });
}

namespace {

// Flag arrays carry their length as a count even though it is fixed by N, and _decode_flags
// insists that the count matches.
template <size_t N>
void _encode_flags(const std::array<uint8_t, N>& aby, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    w.U32(static_cast<uint32_t>(N));
    w.Bytes(aby.data(), N);
}

template <size_t N>
int _decode_flags(const uint8_t* pData, size_t nSize, std::array<uint8_t, N>& aby)
{
    return _decode(pData, nSize, aby, [](CByteReader& r, std::array<uint8_t, N>& a) -> int {
        uint32_t uCount = 0;
        if (!r.U32(uCount)) {
            return WIRE_ERR_SHORT;
        }
        // The count and the bytes left must both equal N. For an array of 8 flags the payload is
        // exactly 12 bytes, a count of 8 and then 8 flag bytes; a count of 7 or 9 gives
        // WIRE_ERR_COUNT.
        if (uCount != N || r.Remaining() != N) {
            return WIRE_ERR_COUNT;
        }
        r.Bytes(a.data(), N);
        return WIRE_OK;
    });
}

}  // namespace

void EncodePayload(const RecordHours& msg, std::vector<uint8_t>& vecOut)
{
    _encode_flags(msg.abyFlags, vecOut);
}

int DecodePayload(const uint8_t* pData, size_t nSize, RecordHours& msg)
{
    return _decode_flags(pData, nSize, msg.abyFlags);
}

int EncodePayload(const RecordMinutesRequest& msg, std::vector<uint8_t>& vecOut)
{
    // The hour must lie in 0 to WIRE_RECORD_HOURS minus one; the day goes through unchecked on
    // both sides.
    if (msg.iHour < 0 || msg.iHour >= WIRE_RECORD_HOURS) {
        return WIRE_ERR_VALUE;
    }
    CByteWriter w(vecOut);
    w.I32(msg.iDay);
    w.I32(msg.iHour);
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, RecordMinutesRequest& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, RecordMinutesRequest& m) -> int {
        if (!r.I32(m.iDay) || !r.I32(m.iHour)) {
            return WIRE_ERR_SHORT;
        }
        return (m.iHour < 0 || m.iHour >= WIRE_RECORD_HOURS) ? WIRE_ERR_VALUE : WIRE_OK;
    });
}

void EncodePayload(const RecordMinutes& msg, std::vector<uint8_t>& vecOut)
{
    _encode_flags(msg.abyFlags, vecOut);
}

int DecodePayload(const uint8_t* pData, size_t nSize, RecordMinutes& msg)
{
    return _decode_flags(pData, nSize, msg.abyFlags);
}

void EncodePayload(const RecordTime& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    w.I64(msg.llFirst);
    w.I64(msg.llLast);
}

int DecodePayload(const uint8_t* pData, size_t nSize, RecordTime& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, RecordTime& m) -> int {
        return (r.I64(m.llFirst) && r.I64(m.llLast)) ? WIRE_OK : WIRE_ERR_SHORT;
    });
}

// ---- Streams

void EncodePayload(const StreamStarted& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    w.U32(msg.uStreamId);
    w.I32(msg.iStream);
}

int DecodePayload(const uint8_t* pData, size_t nSize, StreamStarted& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, StreamStarted& m) -> int {
        if (!r.U32(m.uStreamId) || !r.I32(m.iStream)) {
            return WIRE_ERR_SHORT;
        }
        // A stream id of 0 is refused on decode; the encoder writes whatever id it is given.
        return m.uStreamId == 0 ? WIRE_ERR_VALUE : WIRE_OK;
    });
}

int EncodePayload(const MediaFrameView& msg, std::vector<uint8_t>& vecOut)
{
    // The size is capped before the pointer is tested, so an oversize frame reports
    // WIRE_ERR_OVERSIZE even with a null pointer.
    if (msg.nSize > kMaxMediaData) {
        return WIRE_ERR_OVERSIZE;
    }
    if (msg.pData == nullptr && msg.nSize != 0) {
        return WIRE_ERR_ARGUMENT;
    }
    // Reserves room for the head and the data in one step; kMediaFrameHead is used here only to
    // size that reservation.
    vecOut.reserve(vecOut.size() + kMediaFrameHead + msg.nSize);
    CByteWriter w(vecOut);
    w.U32(msg.uStreamId);
    EncodeRecord(msg.stInfo, w);
    w.U32(msg.nSize);
    w.Bytes(msg.pData, msg.nSize);
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, MediaFrameView& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, MediaFrameView& m) -> int {
        // Any failure in the header, including a refused info record, is reported as
        // WIRE_ERR_SHORT.
        if (!r.U32(m.uStreamId) || ReadRecord(r, m.stInfo) != WIRE_OK || !r.U32(m.nSize)) {
            return WIRE_ERR_SHORT;
        }
        // The declared size must equal the bytes left, so the frame data is always the rest of the
        // payload: 100 declared with 99 left gives WIRE_ERR_COUNT.
        if (m.nSize > kMaxMediaData || m.nSize != r.Remaining()) {
            return WIRE_ERR_COUNT;
        }
        // m.pData comes from r.View and is not copied in this function.
        r.View(m.pData, m.nSize);
        return WIRE_OK;
    });
}

void EncodePayload(const PlaybackEnd& msg, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    w.U32(msg.uStreamId);
    w.I32(msg.iReason);
}

int DecodePayload(const uint8_t* pData, size_t nSize, PlaybackEnd& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, PlaybackEnd& m) -> int {
        return (r.U32(m.uStreamId) && r.I32(m.iReason)) ? WIRE_OK : WIRE_ERR_SHORT;
    });
}

// ---- Overlay

int EncodePayload(const OsdSet& msg, std::vector<uint8_t>& vecOut)
{
    if (msg.vecEntries.size() > WIRE_OSD_ENTRIES_MAX) {
        return WIRE_ERR_COUNT;
    }
    CByteWriter w(vecOut);
    w.U32(static_cast<uint32_t>(msg.vecEntries.size()));
    for (const EtcOsdEntry& entry : msg.vecEntries) {
        EncodeRecord(entry, w);
    }
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, OsdSet& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, OsdSet& m) -> int {
        uint32_t uCount = 0;
        if (!r.U32(uCount)) {
            return WIRE_ERR_SHORT;
        }
        if (uCount > WIRE_OSD_ENTRIES_MAX || r.Remaining() != static_cast<size_t>(uCount) * sizeof(EtcOsdEntry)) {
            return WIRE_ERR_COUNT;
        }
        m.vecEntries.resize(uCount);
        for (EtcOsdEntry& entry : m.vecEntries) {
            ReadRecord(r, entry);
        }
        return WIRE_OK;
    });
}

// ---- Upgrade

int EncodePayload(const UpgradeAccepted& msg, std::vector<uint8_t>& vecOut)
{
    // The chunk size must lie in 1 to kMaxUpgradeChunk; the decoder applies the same range.
    if (msg.uChunkSize == 0 || msg.uChunkSize > kMaxUpgradeChunk) {
        return WIRE_ERR_VALUE;
    }
    CByteWriter(vecOut).U32(msg.uChunkSize);
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, UpgradeAccepted& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, UpgradeAccepted& m) -> int {
        if (!r.U32(m.uChunkSize)) {
            return WIRE_ERR_SHORT;
        }
        return (m.uChunkSize == 0 || m.uChunkSize > kMaxUpgradeChunk) ? WIRE_ERR_VALUE : WIRE_OK;
    });
}

int EncodePayload(const UpgradeDataView& msg, std::vector<uint8_t>& vecOut)
{
    // An empty chunk is refused first, so the null test applies only to chunks that would carry
    // bytes. The offset is not checked.
    if (msg.nSize == 0 || msg.nSize > kMaxUpgradeChunk) {
        return WIRE_ERR_COUNT;
    }
    if (msg.pData == nullptr) {
        return WIRE_ERR_ARGUMENT;
    }
    CByteWriter w(vecOut);
    w.U32(msg.uOffset);
    w.U32(msg.nSize);
    w.Bytes(msg.pData, msg.nSize);
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, UpgradeDataView& msg)
{
    return _decode(pData, nSize, msg, [](CByteReader& r, UpgradeDataView& m) -> int {
        if (!r.U32(m.uOffset) || !r.U32(m.nSize)) {
            return WIRE_ERR_SHORT;
        }
        // As with media frames, the chunk must fill the rest of the payload exactly, and it may
        // not be empty.
        if (m.nSize == 0 || m.nSize > kMaxUpgradeChunk || m.nSize != r.Remaining()) {
            return WIRE_ERR_COUNT;
        }
        r.View(m.pData, m.nSize);
        return WIRE_OK;
    });
}

// ---- Wi-Fi reply

int EncodePayload(const WifiReply& msg, std::vector<uint8_t>& vecOut)
{
    if (msg.dwApCount > WIRE_WIFI_AP_MAX) {
        return WIRE_ERR_COUNT;
    }
    // Only the header and dwApCount entries go on the wire. With 2 access points, nUsed is
    // WIRE_WIFI_REPLY_HEAD plus twice sizeof(WifiAccessPoint), and dwLength is set to that value
    // in a copy, so msg is untouched.
    const size_t nUsed = WIRE_WIFI_REPLY_HEAD + static_cast<size_t>(msg.dwApCount) * sizeof(WifiAccessPoint);
    WifiReply rec = msg;
    rec.dwLength = static_cast<uint32_t>(nUsed);
    std::vector<uint8_t> vec = EncodeRecord(rec);
    // The full record is encoded, then only its first nUsed bytes are appended, dropping the
    // unused entries.
    vecOut.insert(vecOut.end(), vec.begin(), vec.begin() + static_cast<std::ptrdiff_t>(nUsed));
    return WIRE_OK;
}

int DecodePayload(const uint8_t* pData, size_t nSize, WifiReply& msg)
{
    // Does not use _decode, because a short reply is padded out to a full record before it is
    // decoded.
    if (pData == nullptr && nSize != 0) {
        return WIRE_ERR_ARGUMENT;
    }
    if (nSize < WIRE_WIFI_REPLY_HEAD) {
        return WIRE_ERR_SHORT;
    }
    if (nSize > sizeof(WifiReply)) {
        return WIRE_ERR_LONG;
    }
    // A size between the header and the full record passes only when the tail holds a whole number
    // of entries: a header plus one and a half entries gives WIRE_ERR_COUNT.
    if ((nSize - WIRE_WIFI_REPLY_HEAD) % sizeof(WifiAccessPoint) != 0) {
        return WIRE_ERR_COUNT;
    }
    // Entries not sent read as zero: decode the whole record from a zero-filled copy.
    std::vector<uint8_t> vecFull(sizeof(WifiReply), 0);
    std::memcpy(vecFull.data(), pData, nSize);
    WifiReply rec{};
    if (int r = DecodeRecord(vecFull, rec)) {
        return r;
    }
    // The record's own count and length must agree with the bytes actually sent: 2 entries sent
    // need dwApCount of 2 and dwLength equal to nSize.
    const size_t nEntries = (nSize - WIRE_WIFI_REPLY_HEAD) / sizeof(WifiAccessPoint);
    if (rec.dwApCount != nEntries || rec.dwLength != nSize) {
        return WIRE_ERR_COUNT;
    }
    msg = rec;
    return WIRE_OK;
}

// ---- Whole frames

int CheckFramePayload(const CFrame& frame)
{
    // An unknown type is refused before any payload byte is looked at.
    const MessageInfo* pInfo = FindMessage(frame.stHeader.uType);
    if (pInfo == nullptr) {
        return WIRE_ERR_VALUE;
    }
    const uint8_t* p = frame.vecPayload.data();
    const size_t n = frame.vecPayload.size();
    // Answers are judged first. A nonzero result in the header means the payload is not checked at
    // all and the frame passes.
    if (frame.stHeader.IsAnswer()) {
        if (pInfo->pfnCheckAnswer == nullptr) {
            return WIRE_ERR_VALUE;  // a push type can not be an answer
        }
        return frame.stHeader.iResult != 0 ? WIRE_OK : pInfo->pfnCheckAnswer(p, n);
    }
    // A frame that is not an answer must have its push flag match the table's direction. A push
    // type sent as a request, or a request type sent as a push, gives WIRE_ERR_VALUE.
    if ((pInfo->eDirection == Direction::kPush) != frame.stHeader.IsPush()) {
        return WIRE_ERR_VALUE;
    }
    return pInfo->pfnCheckRequest(p, n);
}

}  // namespace wire
