/*
 * Converts fixed-size records to and from little-endian bytes by walking each record's field list
 * with a visitor. Each WIRE_RECORD specialisation gives a record a Visit that calls the visitor on
 * each field in order. The encode, decode and layout visitors all dispatch the same way: byte-like
 * arrays as one block, other arrays per element, integers by width, and nested records through
 * their own Visit. DecodeRecord checks the exact length and then calls ReadRecord, which checks
 * the reader's state and the remaining bytes before decoding. RecordLayoutIsPacked reuses the same
 * field lists to confirm they match the struct layout.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "wire/ByteIO.h"
#include "wire/Errors.h"
#include "wire/Records.h"

// Little-endian encoders and decoders of the records. Each record lists its fields in layout order
// (RecordTraits<T>::Visit below); the encoder writes them one by one, the decoder checks the length
// first and reads them one by one, so the bytes on the wire are the same on any host. A record has no
// padding: its encoded size equals sizeof, and RecordLayoutIsPacked<T>() proves that every field sits
// at the offset its position in the list gives it.
namespace wire {

// Only declared, never defined, so a field type that reaches a visitor's record branch without a
// WIRE_RECORD specialisation fails to compile.
template <class T>
struct RecordTraits;  // specialised for every record below

template <class T, class = void>
struct IsRecord : std::false_type {};
// True exactly when a specialisation supplies kName, which every WIRE_RECORD does.
template <class T>
struct IsRecord<T, std::void_t<decltype(RecordTraits<T>::kName)>> : std::true_type {};

namespace detail {

// Arrays of these element types move as raw byte blocks; arrays of wider elements go element by
// element so each element gets its own byte-order conversion.
template <class F>
constexpr bool kIsByteLike = std::is_same_v<F, char> || std::is_same_v<F, uint8_t> || std::is_same_v<F, int8_t>;

// Holds a reference, so the writer must outlive the visitor.
struct CEncodeVisitor {
    CByteWriter& w;
    template <class F>
    void operator()(const F& f)
    {
        if constexpr (std::is_array_v<F>) {
            using E = std::remove_extent_t<F>;
            if constexpr (kIsByteLike<E>) {
                // sizeof(F) is the whole array, so char[16] always writes 16 bytes, terminator or
                // not.
                w.Bytes(f, sizeof(F));
            } else {
                for (const auto& e : f) {
                    (*this)(e);
                }
            }
        } else if constexpr (std::is_integral_v<F>) {
            // Dispatch is by width only, so signed values are cast to the unsigned type of the
            // same width; int32_t -1 is written as 0xFFFFFFFF.
            if constexpr (sizeof(F) == 1) {
                w.U8(static_cast<uint8_t>(f));
            } else if constexpr (sizeof(F) == 2) {
                w.U16(static_cast<uint16_t>(f));
            } else if constexpr (sizeof(F) == 4) {
                w.U32(static_cast<uint32_t>(f));
            } else {
                w.U64(static_cast<uint64_t>(f));
            }
        } else {
            // Anything neither an array nor an integer is taken as a nested record, such as
            // StreamConfigRequest::stSettings.
            RecordTraits<F>::Visit(*this, f);
        }
    }
};

struct CDecodeVisitor {
    CByteReader& r;
    template <class F>
    void operator()(F& f)
    {
        if constexpr (std::is_array_v<F>) {
            using E = std::remove_extent_t<F>;
            if constexpr (kIsByteLike<E>) {
                r.Bytes(f, sizeof(F));
            } else {
                for (auto& e : f) {
                    (*this)(e);
                }
            }
        } else if constexpr (std::is_integral_v<F>) {
            if constexpr (sizeof(F) == 1) {
                // Reads into an unsigned temporary of the same width and casts back, the mirror of
                // the encoder's cast.
                uint8_t v = 0;
                r.U8(v);
                f = static_cast<F>(v);
            } else if constexpr (sizeof(F) == 2) {
                uint16_t v = 0;
                r.U16(v);
                f = static_cast<F>(v);
            } else if constexpr (sizeof(F) == 4) {
                uint32_t v = 0;
                r.U32(v);
                f = static_cast<F>(v);
            } else {
                uint64_t v = 0;
                r.U64(v);
                f = static_cast<F>(v);
            }
        } else {
            // Recurses into nested records with the same reader, so their bytes follow on
            // directly.
            RecordTraits<F>::Visit(*this, f);
        }
    }
};

// Walks the fields of a real object and compares each field's address with the running position.
struct CLayoutVisitor {
    // Start of the object under test; every offset is measured from here, even inside nested
    // records.
    const unsigned char* pBase;
    // Expected offset of the next leaf field: the sum of the sizes of the leaves already seen.
    size_t nPos = 0;
    // Once cleared by a mismatch, it stays false.
    bool bPacked = true;
    template <class F>
    void operator()(const F& f)
    {
        // Non-byte arrays are checked per element; byte arrays and integers are checked as one
        // leaf.
        if constexpr (std::is_array_v<F> && !kIsByteLike<std::remove_extent_t<F>>) {
            for (const auto& e : f) {
                (*this)(e);
            }
        } else if constexpr (std::is_array_v<F> || std::is_integral_v<F>) {
            // For NetworkSettings::stAddress.szIp, nPos is 4 + 64 + 33 = 101, and the real offset
            // is also 101, so the record stays packed.
            const size_t nOffset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&f) - pBase);
            bPacked = bPacked && nOffset == nPos;
            nPos += sizeof(F);
        } else {
            // Keeps the same visitor, so nested fields are compared against the outer record's
            // base and running position.
            RecordTraits<F>::Visit(*this, f);
        }
    }
};

}  // namespace detail

// Appends the record's bytes.
template <class R>
void EncodeRecord(const R& rec, CByteWriter& w)
{
    detail::CEncodeVisitor v{w};
    // Fields are appended in Visit order, with no length prefix and no padding.
    RecordTraits<R>::Visit(v, rec);
}
template <class R>
void EncodeRecord(const R& rec, std::vector<uint8_t>& vecOut)
{
    CByteWriter w(vecOut);
    EncodeRecord(rec, w);
}
template <class R>
std::vector<uint8_t> EncodeRecord(const R& rec)
{
    std::vector<uint8_t> vec;
    // When the layout is packed, the encoded size equals sizeof(R), so one reservation covers the
    // whole record.
    vec.reserve(sizeof(R));
    EncodeRecord(rec, vec);
    return vec;
}

// Reads one record from the reader (sizeof(R) bytes). On failure rec is unchanged.
template <class R>
int ReadRecord(CByteReader& r, R& rec)
{
    // Once a reader has failed, every later ReadRecord on it stops here, so a chain of reads
    // reports the first error.
    if (r.Failed()) {
        return WIRE_ERR_STATE;
    }
    // Checking the full size first means the visitor's individual reads can never run out partway
    // through a record.
    if (r.Remaining() < sizeof(R)) {
        // Putting the reader in its failed state makes later calls return WIRE_ERR_STATE.
        r.Skip(r.Remaining() + 1);  // puts the reader into its failed state
        return WIRE_ERR_SHORT;
    }
    // Decoding into a zeroed temporary and assigning it only at the end leaves rec untouched until
    // the whole record has been read.
    R tmp{};
    detail::CDecodeVisitor v{r};
    RecordTraits<R>::Visit(v, tmp);
    rec = tmp;
    return WIRE_OK;
}

// Decodes a buffer that must hold exactly one record: shorter gives WIRE_ERR_SHORT, longer
// WIRE_ERR_LONG, nothing is read then and rec is unchanged.
template <class R>
int DecodeRecord(const uint8_t* pData, size_t nSize, R& rec)
{
    // A null pointer with size 0 passes this check and then returns WIRE_ERR_SHORT below, since
    // every record has a nonzero size.
    if (pData == nullptr && nSize != 0) {
        return WIRE_ERR_ARGUMENT;
    }
    // For StreamSettings (36 bytes), 35 bytes gives WIRE_ERR_SHORT and 37 bytes gives
    // WIRE_ERR_LONG.
    if (nSize < sizeof(R)) {
        return WIRE_ERR_SHORT;
    }
    if (nSize > sizeof(R)) {
        return WIRE_ERR_LONG;
    }
    // The reader spans exactly one record, so ReadRecord's remaining-bytes check always passes
    // here.
    CByteReader r(pData, nSize);
    return ReadRecord(r, rec);
}
template <class R>
int DecodeRecord(const std::vector<uint8_t>& vec, R& rec)
{
    // An empty vector may yield a null data() with size 0, which the null rule above turns into
    // WIRE_ERR_SHORT.
    return DecodeRecord(vec.data(), vec.size(), rec);
}

template <class R>
bool RecordLayoutIsPacked()
{
    // The instance exists only to supply field addresses; its values are never read.
    R rec{};
    detail::CLayoutVisitor v{reinterpret_cast<const unsigned char*>(&rec)};
    RecordTraits<R>::Visit(v, rec);
    // The second condition catches trailing padding: a struct of int32_t followed by uint8_t would
    // end with nPos 5 against a sizeof of 8.
    return v.bPacked && v.nPos == sizeof(R);
}

template <class... T>
struct TypeList {};

// Field lists. Every field of every record, in layout order.
#define WIRE_RECORD(T)                                  \
    template <>                                         \
    struct RecordTraits<T> {                            \
        static constexpr const char* kName = #T;        \
        template <class V, class R>                     \
        static void Visit(V& v, R& r);                  \
    };                                                  \
    template <class V, class R>                         \
    void RecordTraits<T>::Visit(V& v, R& r)

// Configuration
WIRE_RECORD(StreamSettings)
{
    // The order of fields here must match the declaration order, or RecordLayoutIsPacked returns
    // false and the bytes land at the wrong offsets.
    v(r.iStream); v(r.iResolution); v(r.iRateControl); v(r.iMaxBitrate); v(r.iFrameRate);
    v(r.iKeyInterval); v(r.iCodingType); v(r.iEncodeProfile); v(r.iVideoSource);
}
WIRE_RECORD(StreamConfigRequest) { v(r.iOperation); v(r.stSettings); }
WIRE_RECORD(AudioSettings)
{
    v(r.iOperation); v(r.iReserved); v(r.iChannels); v(r.iEncoding); v(r.iSampleRate);
    v(r.iBitrate); v(r.iInput); v(r.iVolume);
}
WIRE_RECORD(IpInfo) { v(r.szIp); v(r.szMask); v(r.szGateway); v(r.szDns1); v(r.szDns2); }
// The opaque byte arrays travel as they are, so bytes the client does not interpret round-trip
// unchanged.
WIRE_RECORD(NetworkSettings) { v(r.iKind); v(r.abyKindOther); v(r.abyOpaque68); v(r.stAddress); v(r.abyOpaque181); }
WIRE_RECORD(PortSettings) { v(r.iKind); v(r.iReading); v(r.iPort); }
WIRE_RECORD(TimeSettings)
{
    v(r.iItem); v(r.iReserved4); v(r.iOperation); v(r.iReserved12); v(r.iTimeBcd); v(r.iDateBcd);
    v(r.iReserved24); v(r.iDateFormat); v(r.iShowTime); v(r.aiReserved36); v(r.iNtpEnable);
    v(r.iTimeZone); v(r.szNtpServer);
}
WIRE_RECORD(DeviceName) { v(r.iOperation); v(r.szName); }
// Every field is one byte wide: 1 + 1 + 125 + 1 = 128, the size the header checks.
WIRE_RECORD(RtmpEntry) { v(r.byEnable); v(r.byUrlLength); v(r.szUrl); v(r.byStream); }
WIRE_RECORD(RtmpSettings) { v(r.astEntry); }
WIRE_RECORD(RtmpExSettings)
{
    v(r.iOperation); v(r.iTarget); v(r.iStream); v(r.iEnable); v(r.iUrlLength); v(r.szUrl);
}
WIRE_RECORD(PtzTransSettings)
{
    // dwPeerIp goes out as a little-endian 32-bit value, so for a<<24 | b<<16 | c<<8 | d the bytes
    // on the wire are d, c, b, a.
    v(r.iOperation); v(r.iReserved); v(r.iEnable); v(r.iProtocol); v(r.iRole); v(r.dwPeerIp); v(r.iPeerPort);
}
WIRE_RECORD(CapabilityRequest) { v(r.iLanguage); v(r.aiReserved); }

// SD card, recordings, playback
WIRE_RECORD(SdCardFlags) { v(r.byRecording); v(r.byHasCard); }
WIRE_RECORD(SdRecordStatus) { v(r.byRecording); v(r.byCard); v(r.abyUnused); }
WIRE_RECORD(SdCardInfo) { v(r.iReserved0); v(r.iCapacityMb); v(r.iReserved8); v(r.iUsedMb); v(r.iReserved16); }
WIRE_RECORD(PlaybackTime) { v(r.iYear); v(r.iMonth); v(r.iDay); v(r.iHour); v(r.iMinute); v(r.iSecond); }
WIRE_RECORD(PlaybackRange) { v(r.stStart); v(r.stEnd); }

// Media
WIRE_RECORD(FrameInfo)
{
    // The three reserved bytes carry the offset from 13 to 16, where iSeconds starts.
    v(r.iFrameType); v(r.iCodec); v(r.iSequence); v(r.bySub); v(r.abyReserved13); v(r.iSeconds);
    v(r.iMilliseconds); v(r.iWidth); v(r.iHeight); v(r.iSampleRate); v(r.iChannels); v(r.iReserved40);
}

// PTZ
WIRE_RECORD(PtzControlRequest) { v(r.iCommand); v(r.iSpeed); v(r.byFlag); v(r.abyReserved); v(r.iLens); }
WIRE_RECORD(PtzPresetRequest) { v(r.iCommand); v(r.iNumber); v(r.szName); v(r.iLens); }

// Tracking
WIRE_RECORD(EtcAreaRecord) { v(r.wFlag); v(r.wX1); v(r.wY1); v(r.wX2); v(r.wY2); v(r.wReserved); }
WIRE_RECORD(EtcCodeRecord) { v(r.byEnabled); v(r.byLength); v(r.abyCode); }
WIRE_RECORD(EtcDirectorLink) { v(r.byHost); v(r.byMode); v(r.byProtocol); v(r.byAs); v(r.dwIp); v(r.dwPort); }
WIRE_RECORD(EtcPoint) { v(r.wX); v(r.wY); }
WIRE_RECORD(EtcParamBlock)
{
    // Arrays of records such as astShield are visited per element, each element through its own
    // field list.
    v(r.abyParams); v(r.stDirector); v(r.awCleared); v(r.stTrackArea); v(r.astShield); v(r.astPoint); v(r.astRule);
}
WIRE_RECORD(EtcCodeBlock) { v(r.astCode); }
WIRE_RECORD(EtcParamRequest) { v(r.iFirstLength); v(r.iSecondLength); v(r.abyFirst); v(r.abySecond); }
WIRE_RECORD(EtcParamResponse) { v(r.iStatus); v(r.iFirstLength); v(r.iSecondLength); v(r.abyFirst); v(r.abySecond); }
WIRE_RECORD(EtcControlRequest) { v(r.iCommand); v(r.stRequest); }
// awValue is a non-byte array, so each element is converted on its own.
WIRE_RECORD(EtcOsdEntry) { v(r.byShow); v(r.byShape); v(r.byColour); v(r.byLineWidth); v(r.awValue); }

// LAN
WIRE_RECORD(LanSearchResult)
{
    v(r.iCameraId); v(r.szSerial); v(r.abyReserved24); v(r.iNameEncoding); v(r.szName); v(r.byFlag72);
    v(r.byFlag73); v(r.byHasWifi); v(r.szIp); v(r.byReserved91); v(r.wAltPort); v(r.wPort);
    v(r.abyReserved96); v(r.byHasSdCard); v(r.bySdRecording); v(r.abyReserved100); v(r.szModel);
    v(r.szVersion); v(r.abyMac);
}
WIRE_RECORD(LanNetworkInfo)
{
    v(r.iReserved0); v(r.abyReserved4); v(r.szSerial); v(r.iConnType); v(r.byReserved44); v(r.abyReserved45);
    v(r.byStatic); v(r.abyReserved110); v(r.dwDns1); v(r.dwDns2); v(r.dwIp); v(r.dwMask); v(r.dwGateway);
}
WIRE_RECORD(LanKey) { v(r.szSerial); }
WIRE_RECORD(WifiAddressBlock)
{
    // The four single bytes put dwIp at offset 4.
    v(r.byOne0); v(r.byOne1); v(r.byDhcp); v(r.byStatic); v(r.dwIp); v(r.dwMask); v(r.dwGateway); v(r.dwDns1); v(r.dwDns2);
}
WIRE_RECORD(WifiBlock)
{
    v(r.byChosen0); v(r.byOne); v(r.byEnable); v(r.bySsidLength); v(r.szSsid); v(r.byChosen36); v(r.abyOpaque37);
    v(r.szKey); v(r.abyRadio216); v(r.abyOpaque218); v(r.abyRadio223); v(r.abyOpaque226); v(r.wRadio228); v(r.wRadio230);
}
WIRE_RECORD(WifiAccessPoint)
{
    v(r.abyReserved0); v(r.byNameLength); v(r.szName); v(r.abyReserved40); v(r.byQuality); v(r.abyReserved45);
}
WIRE_RECORD(WifiReply)
{
    // astAp is visited in full, so these functions always encode and expect 3276 bytes whatever
    // dwApCount says; a buffer of 396 + 48 * n bytes with n below 60 gives WIRE_ERR_SHORT from
    // DecodeRecord.
    v(r.dwLength); v(r.dwReserved4); v(r.szSerial); v(r.abyReserved28); v(r.stAddress); v(r.stWifi);
    v(r.abyReserved296); v(r.byLinkQuality); v(r.byLinkSpeed); v(r.abyReserved358); v(r.szSsid);
    v(r.dwApCount); v(r.astAp);
}
WIRE_RECORD(WifiSettingsRequest)
{
    // The seven reserved bytes put byDhcp at 27 and dwIp at 28, matching the offset checks.
    v(r.szSerial); v(r.abyReserved20); v(r.byDhcp); v(r.dwIp); v(r.stAddress); v(r.stWifi); v(r.abyReserved288);
}

// Upgrade
WIRE_RECORD(UpgradeProgress) { v(r.iCode); v(r.szText); }
WIRE_RECORD(FirmwareImageHeader)
{
    v(r.szMagic); v(r.dwHeaderSize); v(r.dwBodySize); v(r.szVersion); v(r.szModel); v(r.abySha256); v(r.abyReserved);
}

#undef WIRE_RECORD

// Every record, for tests and the fuzz target.
using AllRecords = TypeList<StreamSettings, StreamConfigRequest, AudioSettings, IpInfo, NetworkSettings, PortSettings,
    TimeSettings, DeviceName, RtmpEntry, RtmpSettings, RtmpExSettings, PtzTransSettings, CapabilityRequest,
    SdCardFlags, SdRecordStatus, SdCardInfo, PlaybackTime, PlaybackRange, FrameInfo, PtzControlRequest,
    PtzPresetRequest, EtcAreaRecord, EtcCodeRecord, EtcDirectorLink, EtcPoint, EtcParamBlock, EtcCodeBlock,
    EtcParamRequest, EtcParamResponse, EtcControlRequest, EtcOsdEntry, LanSearchResult, LanNetworkInfo, LanKey,
    WifiAddressBlock, WifiBlock, WifiAccessPoint, WifiReply, WifiSettingsRequest, UpgradeProgress,
    FirmwareImageHeader>;

}  // namespace wire
