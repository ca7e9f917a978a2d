/*
 * Drives the payload encoders and decoders in wire/Payloads.h, both with round trips and with
 * hand-built byte strings. Encoded wraps EncodePayload for encoders that return a status and those
 * that do not. Bytes appends 32-bit words through CByteWriter plus filler, so each malformed case
 * states its count word and its real byte length separately. The tests pin the caps on counts and
 * text lengths, and require that counts are checked against the remaining bytes before any
 * allocation. Trailing bytes must be refused, and a failed decode must leave its output untouched.
 * Each encoder must refuse what the decoder would refuse, writing nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "wire/ByteIO.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace {

using namespace wire;

// Some EncodePayload overloads return a status and some return nothing. The if constexpr checks
// the status only where one exists, so one helper serves both kinds.
template <class T>
std::vector<uint8_t> Encoded(const T& msg)
{
    std::vector<uint8_t> vec;
    if constexpr (std::is_same_v<decltype(EncodePayload(msg, vec)), int>) {
        EXPECT_EQ(EncodePayload(msg, vec), WIRE_OK);
    } else {
        EncodePayload(msg, vec);
    }
    return vec;
}

// Hand-built payload: u32 words and raw bytes.
struct Bytes {
    std::vector<uint8_t> vec;
    // Writes the word through CByteWriter, the same writer the encoders use, so hand-built words
    // come out in the byte order the decoders expect.
    Bytes& U32(uint32_t v)
    {
        CByteWriter(vec).U32(v);
        return *this;
    }
    // Appends n copies of by (zero by default), standing for data that the decoder only measures
    // or copies.
    Bytes& Fill(size_t n, uint8_t by = 0)
    {
        vec.insert(vec.end(), n, by);
        return *this;
    }
};

TEST(Payloads, VariablePayloadsRoundTrip)
{
    LoginHello hello{"admin", 5};
    LoginHello helloBack;
    std::vector<uint8_t> vec = Encoded(hello);
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), helloBack), WIRE_OK);
    EXPECT_EQ(helloBack.strUser, "admin");
    EXPECT_EQ(helloBack.iChannel, 5);

    // Day lists come back in order with every value, -1 included.
    RecordDays days{{20210315, 20210316, -1}};
    RecordDays daysBack;
    vec = Encoded(days);
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), daysBack), WIRE_OK);
    EXPECT_EQ(daysBack.vecDays, days.vecDays);

    RecordMinutes minutes;
    // Only the first and last of the 60 minute flags are set, so an off-by-one at either end of
    // the array would show.
    minutes.abyFlags[0] = 1;
    minutes.abyFlags[59] = 1;
    RecordMinutes minutesBack;
    vec = Encoded(minutes);
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), minutesBack), WIRE_OK);
    EXPECT_EQ(minutesBack.abyFlags, minutes.abyFlags);

    RecordTime times{1615766400, 1615852799};
    RecordTime timesBack;
    vec = Encoded(times);
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), timesBack), WIRE_OK);
    // Only llLast is compared after the round trip.
    EXPECT_EQ(timesBack.llLast, 1615852799);

    // The media frame is a view: pData points at the caller's bytes, and the encoded size is
    // exactly kMediaFrameHead plus the six data bytes.
    const uint8_t abyNal[] = {0, 0, 0, 1, 0x65, 0x88};
    MediaFrameView frame;
    frame.uStreamId = 7;
    frame.stInfo.iWidth = 1920;
    frame.stInfo.iHeight = 1080;
    frame.pData = abyNal;
    frame.nSize = sizeof(abyNal);
    vec = Encoded(frame);
    EXPECT_EQ(vec.size(), kMediaFrameHead + sizeof(abyNal));
    MediaFrameView frameBack;
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), frameBack), WIRE_OK);
    EXPECT_EQ(frameBack.uStreamId, 7u);
    EXPECT_EQ(frameBack.stInfo.iHeight, 1080);
    ASSERT_EQ(frameBack.nSize, sizeof(abyNal));
    // Decoding points pData into vec itself, so frameBack is valid only as long as vec stays
    // unchanged.
    EXPECT_EQ(frameBack.pData, vec.data() + kMediaFrameHead);  // a view, no copy
    EXPECT_EQ(std::memcmp(frameBack.pData, abyNal, sizeof(abyNal)), 0);

    OsdSet osd;
    osd.vecEntries.resize(11);
    osd.vecEntries[10].byShape = WIRE_OSD_SHAPE_CENTRE;
    OsdSet osdBack;
    vec = Encoded(osd);
    // Eleven overlay entries take 132 bytes, 12 per entry, after a 4-byte count.
    EXPECT_EQ(vec.size(), 4u + 132u);
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), osdBack), WIRE_OK);
    EXPECT_EQ(osdBack.vecEntries.size(), 11u);
    EXPECT_EQ(osdBack.vecEntries[10].byShape, WIRE_OSD_SHAPE_CENTRE);

    std::string strText;
    vec.clear();
    // EncodeText and DecodeText take the same cap; identity texts use kMaxIdentityBytes.
    ASSERT_EQ(EncodeText("QRA-100", kMaxIdentityBytes, vec), WIRE_OK);
    ASSERT_EQ(DecodeText(vec.data(), vec.size(), kMaxIdentityBytes, strText), WIRE_OK);
    EXPECT_EQ(strText, "QRA-100");
}

TEST(Payloads, LoginAnswerWithIdentity)
{
    LoginAcceptedIdentity answer;
    answer.accepted = LoginAccepted{500, 1500};
    // A 32-byte model sits exactly at the text cap, and an empty ISP text is allowed; a 33-byte
    // text is refused below.
    answer.identity = LoginIdentity{4711, 28, "SN-0001", std::string(32, 'm'), "1.2.3", ""};
    const std::vector<uint8_t> vec = Encoded(answer);
    LoginAcceptedIdentity back;
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_OK);
    EXPECT_EQ(back.accepted.uKeepAliveMs, 500u);
    EXPECT_EQ(back.accepted.uLossMs, 1500u);
    EXPECT_EQ(back.identity.iCameraId, 4711);
    EXPECT_EQ(back.identity.iTypeCode, 28);
    EXPECT_EQ(back.identity.strSerial, "SN-0001");
    EXPECT_EQ(back.identity.strModel, std::string(32, 'm'));
    EXPECT_EQ(back.identity.strFirmware, "1.2.3");
    EXPECT_EQ(back.identity.strIsp, "");

    // What the encoder would have to cut, it refuses.
    LoginAcceptedIdentity overlong = answer;
    overlong.identity.strFirmware = std::string(33, 'v');
    std::vector<uint8_t> vecRefused;
    // The encoder refuses rather than cutting the text, and it leaves the output vector empty.
    EXPECT_EQ(EncodePayload(overlong, vecRefused), WIRE_ERR_TEXT);
    EXPECT_TRUE(vecRefused.empty());

    // Appends each text as a length word followed by that many 'x' bytes, after whatever head b
    // already holds.
    const auto texts = [](Bytes b, std::initializer_list<uint32_t> lengths) {
        for (uint32_t u : lengths) {
            b.U32(u).Fill(u, 'x');
        }
        return b.vec;
    };
    // The head is four words: 2000 and 6000 for the two periods, camera id 7 and type code 28; the
    // last case sets the first word to 0, which is refused as a value.
    const Bytes head = Bytes().U32(2000).U32(6000).U32(7).U32(28);
    struct Case {
        const char* pszName;
        std::vector<uint8_t> vec;
        int iExpected;
    };
    // A plain login answer, or a head with no texts or only three, gives WIRE_ERR_SHORT. A 33-byte
    // text over the 32 cap gives WIRE_ERR_COUNT. One byte after the fourth text gives
    // WIRE_ERR_LONG.
    const Case cases[] = {
        {"four texts", texts(head, {1, 2, 3, 4}), WIRE_OK},
        {"plain login answer", Encoded(LoginAccepted{}), WIRE_ERR_SHORT},
        {"no texts", head.vec, WIRE_ERR_SHORT},
        {"three texts", texts(head, {1, 2, 3}), WIRE_ERR_SHORT},
        {"text of 33", texts(head, {1, 33, 3, 4}), WIRE_ERR_COUNT},
        {"trailing byte", Bytes{texts(head, {1, 2, 3, 4})}.Fill(1).vec, WIRE_ERR_LONG},
        {"keep-alive 0", texts(Bytes().U32(0).U32(6000).U32(7).U32(28), {1, 2, 3, 4}), WIRE_ERR_VALUE},
    };
    for (const Case& c : cases) {
        // out starts as a copy of answer, so any write by a refused decode would show in
        // strSerial.
        LoginAcceptedIdentity out = answer;
        EXPECT_EQ(DecodePayload(c.vec.data(), c.vec.size(), out), c.iExpected) << c.pszName;
        if (c.iExpected != WIRE_OK) {
            EXPECT_EQ(out.identity.strSerial, "SN-0001") << c.pszName << ": a refused answer changed the output";
        }
    }
}

TEST(Payloads, LoginAnswerWithWatchedValues)
{
    LoginAcceptedWatch answer;
    answer.accepted = LoginAccepted{500, 1500};
    answer.identity = LoginIdentity{4711, 28, "SN-0001", "QRA-200", "1.2.3", "ISP 7"};
    answer.values.strName = "Room 101";
    answer.values.sdFlags = SdCardFlags{0, 1};
    answer.values.network.iKind = 1;
    std::strcpy(answer.values.network.stAddress.szIp, "127.0.0.9");
    const std::vector<uint8_t> vec = Encoded(answer);
    LoginAcceptedWatch back;
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_OK);
    EXPECT_EQ(back.identity.strIsp, "ISP 7");
    EXPECT_EQ(back.values.strName, "Room 101");
    EXPECT_EQ(back.values.sdFlags.byHasCard, 1);
    EXPECT_EQ(back.values.sdFlags.byRecording, 0);
    EXPECT_STREQ(back.values.network.stAddress.szIp, "127.0.0.9");
    // WatchedDifference returns one bit per watched value that differs; zero after the round trip
    // means every value came back equal.
    EXPECT_EQ(WatchedDifference(answer.values, back.values), 0u);

    // The identity answer alone, a cut record, a name past its cap and a byte too many are refused,
    // and the output stays as it was.
    std::vector<uint8_t> vecCut(vec.begin(), vec.end() - 1);
    std::vector<uint8_t> vecLong = vec;
    vecLong.push_back(0);
    LoginAcceptedWatch longName = answer;
    longName.values.strName = std::string(kMaxNameBytes + 1, 'n');
    std::vector<uint8_t> vecRefused;
    EXPECT_EQ(EncodePayload(longName, vecRefused), WIRE_ERR_TEXT);
    EXPECT_TRUE(vecRefused.empty());
    // An identity-only answer stops where the watched values would begin, so the watch decoder
    // must refuse it.
    LoginAcceptedIdentity identityOnly;
    identityOnly.accepted = answer.accepted;
    identityOnly.identity = answer.identity;
    const std::pair<const char*, std::vector<uint8_t>> bad[] = {
        {"identity answer", Encoded(identityOnly)}, {"network cut", vecCut}, {"trailing byte", vecLong}};
    for (const auto& [pszName, vecBad] : bad) {
        LoginAcceptedWatch out;
        // The "kept" marker shows that a refused decode did not partly write the values.
        out.values.strName = "kept";
        EXPECT_NE(DecodePayload(vecBad.data(), vecBad.size(), out), WIRE_OK) << pszName;
        EXPECT_EQ(out.values.strName, "kept") << pszName;
    }

    // Each value's change shows as its own bit.
    WatchedValues changed = answer.values;
    EXPECT_EQ(WatchedDifference(answer.values, changed), 0u);
    changed.strName = "Room 102";
    // A change deep inside the network record, the first character of the second DNS text, still
    // sets WATCHED_NETWORK, so the whole record is compared.
    changed.network.stAddress.szDns2[0] = '8';
    EXPECT_EQ(WatchedDifference(answer.values, changed), uint32_t{WATCHED_NAME | WATCHED_NETWORK});
    changed = answer.values;
    changed.sdFlags.byRecording = 1;
    EXPECT_EQ(WatchedDifference(answer.values, changed), uint32_t{WATCHED_SD_FLAGS});

    // An unknown bit such as 0x80 survives the round trip unfiltered.
    ValuesChanged push{WATCHED_SD_FLAGS | 0x80u};
    const std::vector<uint8_t> vecPush = Encoded(push);
    ValuesChanged pushBack;
    ASSERT_EQ(DecodePayload(vecPush.data(), vecPush.size(), pushBack), WIRE_OK);
    EXPECT_EQ(pushBack.uMask, WATCHED_SD_FLAGS | 0x80u);
    // Three bytes are one short of the 4-byte mask.
    EXPECT_EQ(DecodePayload(vecPush.data(), 3, pushBack), WIRE_ERR_SHORT);
}

TEST(Payloads, RecordDayListsWithHostileCountsAreRefusedBeforeAllocation)
{
    struct Case {
        const char* pszName;
        std::vector<uint8_t> vec;
        int iExpected;
    };
    // A count of 365 is accepted and 366 is not. The count must also match the remaining bytes
    // divided by four, in both directions. 0x40000001 is refused even though 0x40000001 * 4 wraps
    // to 4 in 32 bits and would match the four bytes given.
    const Case cases[] = {
        {"none", Bytes().U32(0).vec, WIRE_OK},
        {"365", Bytes().U32(365).Fill(365 * 4).vec, WIRE_OK},
        {"366", Bytes().U32(366).Fill(366 * 4).vec, WIRE_ERR_COUNT},
        {"count 4 G, 8 bytes", Bytes().U32(0xFFFFFFFF).Fill(8).vec, WIRE_ERR_COUNT},
        {"count 0x40000001 wraps to 4 bytes", Bytes().U32(0x40000001).Fill(4).vec, WIRE_ERR_COUNT},
        {"count 3, 2 days", Bytes().U32(3).Fill(8).vec, WIRE_ERR_COUNT},
        {"count 1, 2 days", Bytes().U32(1).Fill(8).vec, WIRE_ERR_COUNT},
        {"count cut", {1, 0}, WIRE_ERR_SHORT},
    };
    for (const Case& c : cases) {
        // Each decode starts from a single known day, so a refused decode that cleared or resized
        // the list would show.
        RecordDays days{{42}};
        EXPECT_EQ(DecodePayload(c.vec.data(), c.vec.size(), days), c.iExpected) << c.pszName;
        if (c.iExpected != WIRE_OK) {
            EXPECT_EQ(days.vecDays, std::vector<int32_t>{42}) << c.pszName;
        }
    }
    RecordDays tooMany;
    // Encoding 366 days fails with WIRE_ERR_COUNT and writes nothing.
    tooMany.vecDays.resize(366);
    std::vector<uint8_t> vec;
    EXPECT_EQ(EncodePayload(tooMany, vec), WIRE_ERR_COUNT);
    EXPECT_TRUE(vec.empty());

    RecordDaysRequest req;
    // A day-list request whose only word is 0, 366 or 0xFFFFFFFF is refused as a value.
    for (uint32_t u : {0u, 366u, 0xFFFFFFFFu}) {
        vec = Bytes().U32(u).vec;
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), req), WIRE_ERR_VALUE) << u;
    }
}

TEST(Payloads, HourAndMinuteFlagsNeedTheirExactCount)
{
    struct Case {
        uint32_t uCount;
        size_t nBytes;
        int iHours;
        int iMinutes;
    };
    // Hours need both the count word and the flag bytes to be 24, and minutes need both to be 60.
    // Each other row has a mismatch that both decoders refuse.
    const Case cases[] = {
        {24, 24, WIRE_OK, WIRE_ERR_COUNT},
        {60, 60, WIRE_ERR_COUNT, WIRE_OK},
        {23, 23, WIRE_ERR_COUNT, WIRE_ERR_COUNT},
        {25, 24, WIRE_ERR_COUNT, WIRE_ERR_COUNT},
        {24, 60, WIRE_ERR_COUNT, WIRE_ERR_COUNT},
        {0xFFFFFFFF, 60, WIRE_ERR_COUNT, WIRE_ERR_COUNT},
        {60, 59, WIRE_ERR_COUNT, WIRE_ERR_COUNT},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> vec = Bytes().U32(c.uCount).Fill(c.nBytes, 1).vec;
        RecordHours hours;
        RecordMinutes minutes;
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), hours), c.iHours) << c.uCount << "/" << c.nBytes;
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), minutes), c.iMinutes) << c.uCount << "/" << c.nBytes;
    }
    RecordMinutesRequest req;
    // The second word of the minute request is the hour, and -1 and 24 are both refused, bounding
    // it to 0 through 23.
    for (int32_t iHour : {-1, 24}) {
        std::vector<uint8_t> vec = Bytes().U32(20210315).U32(static_cast<uint32_t>(iHour)).vec;
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), req), WIRE_ERR_VALUE) << iHour;
    }
}

TEST(Payloads, LengthsAndCountsFromThePeerAreChecked)
{
    struct Case {
        const char* pszName;
        std::function<int(const std::vector<uint8_t>&)> decode;
        std::vector<uint8_t> vec;
        int iExpected;
    };
    // text(nMax) builds a decoder for a bare text with the given cap. as(msg) builds one that
    // decodes into its own copy of msg, which is why that lambda is mutable.
    auto text = [](size_t nMax) {
        return [nMax](const std::vector<uint8_t>& v) {
            std::string s;
            return DecodeText(v.data(), v.size(), nMax, s);
        };
    };
    auto as = [](auto msg) {
        return [msg](const std::vector<uint8_t>& v) mutable { return DecodePayload(v.data(), v.size(), msg); };
    };
    // A text length must equal the bytes after it: more bytes gives WIRE_ERR_LONG, fewer gives
    // WIRE_ERR_COUNT. The media rows give a 4-byte id, 44 head bytes, then a length word that must
    // equal the 99 bytes left. An overlay allows at most 20 entries of 12 bytes each. An upgrade
    // chunk length must be nonzero, at most kMaxUpgradeChunk, and covered by the bytes present.
    // Stream id 0 is refused, and so is a password length of 17 between two 32-byte blocks.
    const Case cases[] = {
        {"text at cap", text(32), Bytes().U32(32).Fill(32, 'a').vec, WIRE_OK},
        {"text over cap", text(32), Bytes().U32(33).Fill(33, 'a').vec, WIRE_ERR_COUNT},
        {"text longer than bytes", text(32), Bytes().U32(10).Fill(4, 'a').vec, WIRE_ERR_COUNT},
        {"text with trailing bytes", text(32), Bytes().U32(2).Fill(4, 'a').vec, WIRE_ERR_LONG},
        {"text with NUL", text(32), Bytes().U32(3).Fill(1, 'a').Fill(1, 0).Fill(1, 'b').vec, WIRE_ERR_TEXT},
        {"capability 4 GiB", text(kMaxCapabilityBytes), Bytes().U32(0xFFFFFFFF).Fill(16, 'a').vec, WIRE_ERR_COUNT},
        {"user 17 bytes", as(LoginHello{}), Bytes().U32(17).Fill(17, 'u').U32(0).vec, WIRE_ERR_COUNT},
        {"channel 6", as(LoginHello{}), Bytes().U32(1).Fill(1, 'u').U32(6).vec, WIRE_ERR_VALUE},
        {"channel missing", as(LoginHello{}), Bytes().U32(1).Fill(1, 'u').vec, WIRE_ERR_SHORT},
        {"media length beyond bytes", as(MediaFrameView{}), Bytes().U32(1).Fill(44).U32(100).Fill(99).vec,
         WIRE_ERR_COUNT},
        {"media length short of bytes", as(MediaFrameView{}), Bytes().U32(1).Fill(44).U32(98).Fill(99).vec,
         WIRE_ERR_COUNT},
        {"media length 4 GiB", as(MediaFrameView{}), Bytes().U32(1).Fill(44).U32(0xFFFFFFFF).vec, WIRE_ERR_COUNT},
        {"media head cut", as(MediaFrameView{}), Bytes().U32(1).Fill(40).vec, WIRE_ERR_SHORT},
        {"overlay 20 entries", as(OsdSet{}), Bytes().U32(20).Fill(240).vec, WIRE_OK},
        {"overlay 21 entries", as(OsdSet{}), Bytes().U32(21).Fill(252).vec, WIRE_ERR_COUNT},
        {"overlay odd bytes", as(OsdSet{}), Bytes().U32(1).Fill(13).vec, WIRE_ERR_COUNT},
        {"upgrade chunk 0", as(UpgradeDataView{}), Bytes().U32(0).U32(0).vec, WIRE_ERR_COUNT},
        {"upgrade chunk beyond bytes", as(UpgradeDataView{}), Bytes().U32(0).U32(5).Fill(4).vec, WIRE_ERR_COUNT},
        {"upgrade chunk too big", as(UpgradeDataView{}), Bytes().U32(0).U32(kMaxUpgradeChunk + 1).vec,
         WIRE_ERR_COUNT},
        {"stream id 0", as(StreamStarted{}), Bytes().U32(0).U32(0).vec, WIRE_ERR_VALUE},
        {"password length 17", as(PasswordChange{}), Bytes().Fill(32).U32(17).Fill(32).vec, WIRE_ERR_VALUE},
        {"keep-alive 0", as(LoginAccepted{}), Bytes().U32(0).U32(6000).vec, WIRE_ERR_VALUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.decode(c.vec), c.iExpected) << c.pszName;
    }
}

TEST(Payloads, TrackingFrameLengthsStayInsideTheirAreas)
{
    // The first tracking length is accepted only from 0 to 248. The list probes both sides of each
    // end, plus the largest int.
    for (int32_t iFirst : {-1, 0, 4, 5, 248, 249, 0x7FFFFFFF}) {
        EtcParamResponse resp{};
        resp.iFirstLength = iFirst;
        resp.iSecondLength = 24;
        const std::vector<uint8_t> vec = EncodeRecord(resp);
        EtcParamResponse back{};
        const bool bFits = iFirst >= 0 && iFirst <= 248;
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), back), bFits ? WIRE_OK : WIRE_ERR_COUNT) << iFirst;
    }
    // With the first length at its 248 cap, the second length accepts 1056, while -5 and 1057 are
    // refused.
    for (int32_t iSecond : {-5, 1056, 1057}) {
        EtcControlRequest req{};
        req.iCommand = WIRE_ETC_SET;
        req.stRequest.iFirstLength = 248;
        req.stRequest.iSecondLength = iSecond;
        const std::vector<uint8_t> vec = EncodeRecord(req);
        // Decodes back into req itself, since only the status is checked.
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), req), iSecond == 1056 ? WIRE_OK : WIRE_ERR_COUNT) << iSecond;
    }
    // Commands -1 and 5 fall outside the accepted command range and give WIRE_ERR_VALUE.
    for (int32_t iCommand : {-1, 5}) {
        EtcControlRequest req{};
        req.iCommand = iCommand;
        const std::vector<uint8_t> vec = EncodeRecord(req);
        EXPECT_EQ(DecodePayload(vec.data(), vec.size(), req), WIRE_ERR_VALUE) << iCommand;
    }
}

TEST(Payloads, WifiReplySendsOnlyTheEntriesInUse)
{
    // A Wi-Fi reply is a 396-byte head followed by 48-byte access-point entries, and only the
    // first dwApCount entries are sent.
    WifiReply reply{};
    std::memcpy(reply.szSerial, "SN0001", 6);
    reply.stWifi.byEnable = 1;
    reply.byLinkSpeed = 27;
    reply.dwApCount = 2;
    reply.astAp[1].byQuality = 31;
    reply.astAp[5].byQuality = 99;  // beyond the count: not sent
    std::vector<uint8_t> vec = Encoded(reply);
    // Two entries give 396 + 2 * 48 = 492 bytes.
    ASSERT_EQ(vec.size(), 396u + 2 * 48u);
    WifiReply back{};
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_OK);
    // The decoded length word equals the encoded size, which the decoder requires, as the "length
    // word disagrees" case shows.
    EXPECT_EQ(back.dwLength, vec.size());
    EXPECT_EQ(back.astAp[1].byQuality, 31);
    // Entry 5 was beyond the count of 2, so it was not sent and comes back zero.
    EXPECT_EQ(back.astAp[5].byQuality, 0);
    EXPECT_EQ(back.byLinkSpeed, 27);

    reply.dwApCount = 60;
    vec = Encoded(reply);
    // Sixty entries give 396 + 60 * 48 = 3276 bytes, the largest reply.
    EXPECT_EQ(vec.size(), 3276u);
    EXPECT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_OK);

    reply.dwApCount = 61;
    vec.clear();
    // A count of 61 is refused on encode.
    EXPECT_EQ(EncodePayload(reply, vec), WIRE_ERR_COUNT);

    struct Case {
        const char* pszName;
        size_t nSize;
        uint32_t uCount;
        uint32_t uLength;
        int iExpected;
    };
    // The length word must equal the buffer size. The count must not exceed 60 or the entries
    // present: 972 bytes hold only 12. The bytes after the head must be whole 48-byte entries.
    // Under 396 bytes is short and over 3276 is long.
    const Case cases[] = {
        {"count 61 in a full reply", 3276, 61, 3276, WIRE_ERR_COUNT},
        {"count 255", 3276, 255, 3276, WIRE_ERR_COUNT},
        {"count 60 in a 1000-byte reply", 396 + 12 * 48, 60, 396 + 12 * 48, WIRE_ERR_COUNT},
        {"length word disagrees", 396 + 48, 1, 3276, WIRE_ERR_COUNT},
        {"partial entry", 396 + 47, 0, 396 + 47, WIRE_ERR_COUNT},
        {"head cut", 395, 0, 395, WIRE_ERR_SHORT},
        {"beyond the buffer", 3276 + 48, 61, 3276 + 48, WIRE_ERR_LONG},
        {"head only", 396, 0, 396, WIRE_OK},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> vecIn(c.nSize, 0);
        // Buffers shorter than the head stay all zero, because patching the words at offsets 0 and
        // 392 would write past them.
        if (c.nSize >= 396) {
            CByteWriter w(vecIn);
            w.PatchU32(0, c.uLength);
            w.PatchU32(392, c.uCount);
        }
        WifiReply out{};
        // 77 marks whether a refused decode wrote into out.
        out.byLinkQuality = 77;
        EXPECT_EQ(DecodePayload(vecIn.data(), vecIn.size(), out), c.iExpected) << c.pszName;
        if (c.iExpected != WIRE_OK) {
            EXPECT_EQ(out.byLinkQuality, 77) << c.pszName;
        }
    }
}

TEST(Payloads, FirmwareImageHeadIsChecked)
{
    FirmwareImageHeader head{};
    std::memcpy(head.szMagic, WIRE_IMAGE_MAGIC, sizeof(head.szMagic));
    head.dwHeaderSize = WIRE_IMAGE_HEAD_SIZE;
    head.dwBodySize = 1000;
    std::vector<uint8_t> vec = EncodeRecord(head);
    FirmwareImageHeader back{};
    EXPECT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_OK);

    FirmwareImageHeader bad = head;
    // Changing the first magic byte gives WIRE_ERR_BAD_MAGIC, and a body one byte past
    // kMaxImageBody gives WIRE_ERR_VALUE.
    bad.szMagic[0] = 'X';
    vec = EncodeRecord(bad);
    EXPECT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_ERR_BAD_MAGIC);
    bad = head;
    bad.dwBodySize = kMaxImageBody + 1;
    vec = EncodeRecord(bad);
    EXPECT_EQ(DecodePayload(vec.data(), vec.size(), back), WIRE_ERR_VALUE);
}

TEST(Payloads, EncodersRefuseWhatTheDecoderWouldRefuse)
{
    std::vector<uint8_t> vec;
    // Each encoder applies the decoder's limit: a 17-byte user, channel 6, a 65-byte name over
    // kMaxNameBytes, 21 overlay entries, and media data one byte past kMaxMediaData.
    EXPECT_EQ(EncodePayload(LoginHello{std::string(17, 'u'), 0}, vec), WIRE_ERR_TEXT);
    EXPECT_EQ(EncodePayload(LoginHello{"u", 6}, vec), WIRE_ERR_VALUE);
    EXPECT_EQ(EncodeText(std::string(65, 'n'), kMaxNameBytes, vec), WIRE_ERR_TEXT);
    OsdSet osd;
    osd.vecEntries.resize(21);
    EXPECT_EQ(EncodePayload(osd, vec), WIRE_ERR_COUNT);
    MediaFrameView frame;
    frame.nSize = static_cast<uint32_t>(kMaxMediaData + 1);
    static const uint8_t byDummy = 0;
    // pData points at a single byte while nSize claims far more, so the encoder must refuse on the
    // size alone, before reading any data.
    frame.pData = &byDummy;
    EXPECT_EQ(EncodePayload(frame, vec), WIRE_ERR_OVERSIZE);
    // vec is shared by all five calls, so an empty vec means none of them wrote a byte.
    EXPECT_TRUE(vec.empty());
}

}  // namespace
