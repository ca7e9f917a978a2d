/*
 * Checks the wire record codec for every record type in AllRecords and against fixed byte layouts.
 * Typed tests run once per record. They require that encoding yields exactly sizeof bytes, that
 * any bytes decode and re-encode unchanged, and that bad lengths or a null buffer are refused
 * without touching the record. Plain tests compare the sizes seen by a C11 translation unit with
 * fixed numbers, and place single fields at their offsets in little-endian order. They also read
 * two records one after another from a CByteReader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "wire/RecordCodec.h"

extern "C" size_t wire_c_record_sizes(size_t* pSizes, size_t nMax);

namespace {

using namespace wire;

// The primary template is left undefined, so only a TypeList argument compiles; the specialisation
// turns TypeList<T...> into ::testing::Types<T...> for TYPED_TEST_SUITE.
template <class L>
struct ToGTest;
template <class... T>
struct ToGTest<TypeList<T...>> {
    using Types = ::testing::Types<T...>;
};

template <class R>
class RecordTest : public ::testing::Test {};
TYPED_TEST_SUITE(RecordTest, ToGTest<AllRecords>::Types);

// The same seed always gives the same bytes, so a failure repeats; each byte keeps the low 8 bits
// of one generator output.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t uSeed)
{
    std::mt19937 rng(uSeed);
    std::vector<uint8_t> vec(n);
    for (auto& b : vec) {
        b = static_cast<uint8_t>(rng());
    }
    return vec;
}

TYPED_TEST(RecordTest, FieldListCoversEveryByteInLayoutOrder)
{
    EXPECT_TRUE(RecordLayoutIsPacked<TypeParam>()) << RecordTraits<TypeParam>::kName;
    // A default record must encode to exactly sizeof(TypeParam) bytes, so the codec's field list
    // neither skips a byte of the layout nor adds one.
    EXPECT_EQ(EncodeRecord(TypeParam{}).size(), sizeof(TypeParam));
}

TYPED_TEST(RecordTest, AnyBytesDecodeAndEncodeBackUnchanged)
{
    for (uint32_t uSeed : {1u, 2u, 3u}) {
        // Random input leaves text fields without NUL terminators and gives numbers arbitrary
        // values, so an exact round trip means the decoder changes nothing it reads.
        const std::vector<uint8_t> vecIn = RandomBytes(sizeof(TypeParam), uSeed);
        TypeParam rec{};
        ASSERT_EQ(DecodeRecord(vecIn.data(), vecIn.size(), rec), WIRE_OK);
        EXPECT_EQ(EncodeRecord(rec), vecIn) << RecordTraits<TypeParam>::kName;
    }
}

TYPED_TEST(RecordTest, WrongSizesAreRefusedAndLeaveTheRecordAlone)
{
    const size_t n = sizeof(TypeParam);
    // The extra 16 MiB checks that a very large length is refused as too long rather than read.
    const std::vector<uint8_t> vecBig(n + 16 * 1024 * 1024, 0x33);
    TypeParam rec{};
    // The 0x5A pattern marks every byte, so any partial write by a refused decode would show up in
    // the final comparison with vecBefore.
    std::memset(static_cast<void*>(&rec), 0x5A, sizeof(rec));
    const std::vector<uint8_t> vecBefore = EncodeRecord(rec);

    EXPECT_EQ(DecodeRecord(vecBig.data(), 0, rec), WIRE_ERR_SHORT);
    EXPECT_EQ(DecodeRecord(vecBig.data(), n - 1, rec), WIRE_ERR_SHORT);
    EXPECT_EQ(DecodeRecord(vecBig.data(), n + 1, rec), WIRE_ERR_LONG);
    EXPECT_EQ(DecodeRecord(vecBig.data(), vecBig.size(), rec), WIRE_ERR_LONG);
    // The length is right here, so only the null pointer can cause the refusal.
    EXPECT_EQ(DecodeRecord(static_cast<const uint8_t*>(nullptr), n, rec), WIRE_ERR_ARGUMENT);
    EXPECT_EQ(EncodeRecord(rec), vecBefore);
}

TEST(RecordBytes, CHeadersAgreeOnSizes)
{
    // Room for 16 sizes is more than the 11 the C function has, so it returns all of them without
    // cutting.
    size_t asz[16] = {};
    const size_t n = wire_c_record_sizes(asz, 16);
    // Same order as the array in wire_c_record_sizes: StreamSettings is 36 bytes, WifiReply 3276
    // and RtmpExSettings 1044.
    const std::vector<size_t> vecCpp = {36, 184, 96, 248, 1312, 1316, 172, 3276, 344, 44, 1044};
    ASSERT_EQ(n, vecCpp.size());
    EXPECT_EQ(std::vector<size_t>(asz, asz + n), vecCpp);
}

// A field set on the record must show up little-endian at its documented offset.
struct FieldCase {
    const char* pszName;
    std::function<std::vector<uint8_t>()> encode;
    size_t nOffset;
    std::vector<uint8_t> vecBytes;
};

// Returns a closure that value-initialises R, applies the setter and encodes the result; set is
// captured by value so the closure can run after this call returns.
template <class R, class F>
std::function<std::vector<uint8_t>()> With(F set)
{
    return [set] {
        R rec{};
        set(rec);
        return EncodeRecord(rec);
    };
}

TEST(RecordBytes, FieldsLandLittleEndianAtTheirOffsets)
{
    // Expected bytes are the value in little-endian order: -570 is 0xFFFFFDC6, stored C6 FD FF FF;
    // 1920 is 0x0780, stored 80 07 00 00. Array offsets are the base plus index times element
    // size, e.g. shield 7's wX2 at 40 + 84 + 6 = 130, and access point 59's quality at 3272 of
    // WifiReply's 3276 bytes.
    const FieldCase cases[] = {
        {"stream max bit rate", With<StreamSettings>([](auto& r) { r.iMaxBitrate = 0x01020304; }), 12, {4, 3, 2, 1}},
        {"stream command word", With<StreamConfigRequest>([](auto& r) { r.stSettings.iStream = 3; }), 4, {3, 0, 0, 0}},
        {"network IP text", With<NetworkSettings>([](auto& r) { std::memcpy(r.stAddress.szIp, "10.1", 4); }), 101,
         {'1', '0', '.', '1'}},
        {"network DNS 2", With<NetworkSettings>([](auto& r) { r.stAddress.szDns2[0] = '8'; }), 165, {'8'}},
        {"time zone -570", With<TimeSettings>([](auto& r) { r.iTimeZone = -570; }), 60, {0xC6, 0xFD, 0xFF, 0xFF}},
        {"NTP server", With<TimeSettings>([](auto& r) { r.szNtpServer[0] = 'n'; }), 64, {'n'}},
        {"RTMP entry 2 stream", With<RtmpSettings>([](auto& r) { r.astEntry[1].byStream = 4; }), 255, {4}},
        {"RTMP ex URL", With<RtmpExSettings>([](auto& r) { r.szUrl[0] = 'r'; }), 20, {'r'}},
        {"PTZ peer IP", With<PtzTransSettings>([](auto& r) { r.dwPeerIp = 0xC0A80164; }), 20, {0x64, 0x01, 0xA8, 0xC0}},
        {"SD used MB", With<SdCardInfo>([](auto& r) { r.iUsedMb = 0x1234; }), 12, {0x34, 0x12, 0, 0}},
        {"frame width", With<FrameInfo>([](auto& r) { r.iWidth = 1920; }), 24, {0x80, 0x07, 0, 0}},
        {"frame sub", With<FrameInfo>([](auto& r) { r.bySub = 1; }), 12, {1}},
        {"director 192.168.1.100", With<EtcParamBlock>([](auto& r) { r.stDirector.dwIp = 0xC0A80164; }), 16,
         {0x64, 0x01, 0xA8, 0xC0}},
        {"shield 7 x2", With<EtcParamBlock>([](auto& r) { r.astShield[7].wX2 = 3840; }), 40 + 7 * 12 + 6, {0x00, 0x0F}},
        {"rule 7 code", With<EtcParamBlock>([](auto& r) { r.astRule[7].abyCode[9] = 0xAB; }), 152 + 7 * 12 + 11, {0xAB}},
        {"request second payload", With<EtcParamRequest>([](auto& r) { r.abySecond[0] = 7; }), 256, {7}},
        {"response first length", With<EtcParamResponse>([](auto& r) { r.iFirstLength = 4; }), 4, {4, 0, 0, 0}},
        {"response first payload", With<EtcParamResponse>([](auto& r) { r.abyFirst[2] = 0x11; }), 14, {0x11}},
        {"response code block", With<EtcParamResponse>([](auto& r) { r.abySecond[0] = 9; }), 260, {9}},
        {"overlay x2", With<EtcOsdEntry>([](auto& r) { r.awValue[1] = 0x0102; }), 6, {0x02, 0x01}},
        {"search port", With<LanSearchResult>([](auto& r) { r.wPort = 3478; }), 94, {0x96, 0x0D}},
        {"search MAC", With<LanSearchResult>([](auto& r) { r.abyMac[5] = 0xEE; }), 171, {0xEE}},
        {"LAN net gateway", With<LanNetworkInfo>([](auto& r) { r.dwGateway = 0x0A000001; }), 128, {1, 0, 0, 0x0A}},
        {"Wi-Fi reply enabled", With<WifiReply>([](auto& r) { r.stWifi.byEnable = 1; }), 66, {1}},
        {"Wi-Fi reply AP 59 quality", With<WifiReply>([](auto& r) { r.astAp[59].byQuality = 31; }),
         396 + 59 * 48 + 44, {31}},
        {"Wi-Fi request 2347", With<WifiSettingsRequest>([](auto& r) { r.stWifi.wRadio228 = 2347; }), 56 + 228,
         {0x2B, 0x09}},
        {"Wi-Fi request key", With<WifiSettingsRequest>([](auto& r) { r.stWifi.szKey[63] = 'k'; }), 56 + 215, {'k'}},
        {"upgrade text", With<UpgradeProgress>([](auto& r) { r.szText[0] = 0x4B; }), 4, {0x4B}},
    };
    for (const FieldCase& c : cases) {
        const std::vector<uint8_t> vec = c.encode();
        // ASSERT ends the whole test at the first case whose bytes would run past the encoding,
        // before the slice below is taken.
        ASSERT_LE(c.nOffset + c.vecBytes.size(), vec.size()) << c.pszName;
        EXPECT_EQ(std::vector<uint8_t>(vec.begin() + static_cast<std::ptrdiff_t>(c.nOffset),
                                       vec.begin() + static_cast<std::ptrdiff_t>(c.nOffset + c.vecBytes.size())),
                  c.vecBytes)
            << c.pszName;
        // Nothing else is set.
        size_t nNonZero = 0;
        // Equal non-zero counts plus the matched slice mean a default record encodes to zeros and
        // the setter changed no other byte; zeros in vecBytes, such as the three after 3, are not
        // counted.
        for (uint8_t b : vec) {
            nNonZero += b != 0;
        }
        size_t nExpected = 0;
        for (uint8_t b : c.vecBytes) {
            nExpected += b != 0;
        }
        EXPECT_EQ(nNonZero, nExpected) << c.pszName;
    }
}

TEST(RecordBytes, ReaderCarriesOnWithTheNextRecordAndStopsAtTheEnd)
{
    PlaybackRange range{};
    range.stStart = {2021, 3, 15, 0, 0, 0};
    range.stEnd = {2021, 3, 15, 23, 59, 59};
    // The second EncodeRecord call appends to vec, giving two PlaybackTime records back to back.
    std::vector<uint8_t> vec = EncodeRecord(range.stStart);
    EncodeRecord(range.stEnd, vec);
    CByteReader r(vec.data(), vec.size());
    PlaybackTime a{}, b{}, c{};
    EXPECT_EQ(ReadRecord(r, a), WIRE_OK);
    EXPECT_EQ(ReadRecord(r, b), WIRE_OK);
    // Nothing is left for a third record, so the read fails as short and c keeps its zero year.
    EXPECT_EQ(ReadRecord(r, c), WIRE_ERR_SHORT);
    EXPECT_EQ(b.iSecond, 59);
    EXPECT_EQ(a.iYear, 2021);
    EXPECT_EQ(c.iYear, 0);
}

}  // namespace
