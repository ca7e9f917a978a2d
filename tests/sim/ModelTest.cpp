// The camera model without the network: calendar, clock, stream checks, capability document,
// tracking messages and the state file.
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "model/Capability.h"
#include "model/CameraState.h"
#include "model/RecordCalendar.h"
#include "model/StateFile.h"
#include "model/StreamCaps.h"
#include "model/Tracking.h"
#include "model/WallClock.h"
#include "wire/ResultCodes.h"

namespace {

using namespace camsim;

// Parses the text with ParseWallTime and returns the composed seconds value the calendar and clock
// functions take. A string that fails to parse records a test failure naming it, but the function
// still returns Compose of the default CWallTime, so the test carries on.
int64_t At(const char* psz)
{
    CWallTime t;
    EXPECT_TRUE(ParseWallTime(psz, t)) << psz;
    return Compose(t);
}

// ---- Recording calendar

TEST(RecordCalendar, PatternHasGapsInsideHoursAndBetweenDays)
{
    CRecordCalendar cal;
    const int64_t llNow = At("2024-03-15 10:00");
    cal.GeneratePattern(4, llNow);

    // Four pattern days land on 11, 12 and 14 March, and 13 March stays empty (its hours are
    // checked all zero below). Days lists only days with recording, in ascending order.
    EXPECT_EQ(cal.Days(llNow, 365), (std::vector<int32_t>{20240311, 20240312, 20240314}));

    const auto hours = cal.Hours(20240314, llNow);
    // Recorded hours on a pattern day are 8 to 11 and 13 to 16, so hour 12 is a gap inside the
    // day.
    for (int h = 0; h < 24; ++h) {
        const bool bExpected = (h >= 8 && h <= 11) || (h >= 13 && h <= 16);
        EXPECT_EQ(hours[static_cast<size_t>(h)] != 0, bExpected) << "hour " << h;
    }
    // The minute bitmaps pin the span edges inside their hours. Hour 11 ends after minute 46, hour
    // 13 starts at minute 30, and hour 16 ends partway through minute 12.
    const auto minutes11 = cal.Minutes(20240314, 11, llNow);
    EXPECT_TRUE(minutes11[46]);
    EXPECT_FALSE(minutes11[47]);
    const auto minutes13 = cal.Minutes(20240314, 13, llNow);
    EXPECT_FALSE(minutes13[29]);
    EXPECT_TRUE(minutes13[30]);
    const auto minutes16 = cal.Minutes(20240314, 16, llNow);
    EXPECT_TRUE(minutes16[12]);  // 16:12:00 .. 16:12:29 recorded
    EXPECT_FALSE(minutes16[13]);
    EXPECT_EQ(cal.Hours(20240313, llNow), (std::array<uint8_t, 24>{}));

    // Range gives the first and last recorded second over all spans. These are 08:00 on the first
    // pattern day and 16:12:29 on the last, which agrees with the minute edges above.
    int64_t llFirst = 0, llLast = 0;
    ASSERT_TRUE(cal.Range(llNow, llFirst, llLast));
    EXPECT_EQ(llFirst, At("2024-03-11 08:00"));
    EXPECT_EQ(llLast, At("2024-03-14 16:12:29"));
}

TEST(RecordCalendar, OpenSpanRunsUntilNowAndMergesWithTouchingSpans)
{
    CRecordCalendar cal;
    // Spans whose end and start touch are merged, so 08:00–09:00 and 09:00–09:30 leave a single
    // span. A zero-length Add returns false.
    EXPECT_TRUE(cal.Add(At("2024-03-15 08:00"), At("2024-03-15 09:00")));
    EXPECT_TRUE(cal.Add(At("2024-03-15 09:00"), At("2024-03-15 09:30")));
    EXPECT_EQ(cal.Spans().size(), 1u);
    EXPECT_FALSE(cal.Add(At("2024-03-15 09:30"), At("2024-03-15 09:30")));

    // An open span has no end yet and is counted up to now. Started at 23:59:30 with now at
    // 00:00:40 the next day, it puts both days into Days. Range then ends at now − 1, so the end
    // is exclusive.
    cal.Open(At("2024-03-15 23:59:30"));
    const int64_t llNow = At("2024-03-16 00:00:40");
    EXPECT_EQ(cal.Days(llNow, 365), (std::vector<int32_t>{20240315, 20240316}));
    int64_t llFirst = 0, llLast = 0;
    ASSERT_TRUE(cal.Range(llNow, llFirst, llLast));
    EXPECT_EQ(llLast, llNow - 1);
    // 90 minutes of closed recording plus 70 open seconds (30 before midnight, 40 after).
    EXPECT_EQ(cal.TotalSeconds(llNow), 90 * 60 + 70);
    // Close turns the open span into a stored one. It does not touch the 09:30 end, so two spans
    // remain.
    cal.Close(llNow);
    EXPECT_FALSE(cal.IsOpen());
    EXPECT_EQ(cal.Spans().size(), 2u);
}

TEST(RecordCalendar, MoreDaysThanTheRoomGivesTheNewest)
{
    CRecordCalendar cal;
    const int64_t llNow = At("2024-03-15 10:00");
    // 400 generated days exceed the 365 that Days may return, so only the newest 365 come back,
    // sorted, with yesterday last. Asking for 10 gives the tail of the same list, starting at
    // index 355.
    cal.GeneratePattern(400, llNow);
    const std::vector<int32_t> vec = cal.Days(llNow, 365);
    ASSERT_EQ(vec.size(), 365u);
    EXPECT_EQ(vec.back(), 20240314);
    EXPECT_TRUE(std::is_sorted(vec.begin(), vec.end()));
    EXPECT_EQ(cal.Days(llNow, 10).front(), vec[355]);
}

// ---- Clock

TEST(WallClock, BcdRoundTripAndRefusals)
{
    CWallTime t;
    // The date is packed as YYMMDD and the time as HHMMSS, one decimal digit per nibble, as the
    // round trip through FormatWallTime shows.
    ASSERT_TRUE(FromBcd(0x240229, 0x235958, t));
    EXPECT_EQ(FormatWallTime(Compose(t)), "2024-02-29T23:59:58");
    EXPECT_EQ(ToBcdDate(t), 0x240229);
    EXPECT_EQ(ToBcdTime(t), 0x235958);
    EXPECT_FALSE(FromBcd(0x230229, 0, t));   // no 29 February in 2023
    EXPECT_FALSE(FromBcd(0x24011A, 0, t));   // a nibble above 9
    // Hour 24 is refused, as are the invalid day, the non-decimal nibble and bits above the six
    // date digits in the other lines.
    EXPECT_FALSE(FromBcd(0x240101, 0x240000, t));
    EXPECT_FALSE(FromBcd(0x01240101, 0, t)); // bits above the date
}

// ---- Stream settings

TEST(StreamCaps, WritesAreCheckedAgainstTheOfferedListsAndClamped)
{
    const CModelInfo& model = *FindModel("QRA");
    const StreamSettings base = DefaultStream(model, 0);
    // Each case changes one field of the model's default main stream. ApplyStreamWrite's result
    // must equal bAccepted, and the case name is printed on a mismatch.
    struct Case {
        const char* pszWhat;
        std::function<void(StreamSettings&)> fnChange;
        bool bAccepted;
    };
    const Case cases[] = {
        {"defaults", [](StreamSettings&) {}, true},
        {"4K on a model without it", [](StreamSettings& s) { s.iResolution = 4; }, false},
        {"frame rate not offered", [](StreamSettings& s) { s.iFrameRate = 2; }, false},
        {"rate control 3", [](StreamSettings& s) { s.iRateControl = 3; }, false},
        {"coding 3", [](StreamSettings& s) { s.iCodingType = 3; }, false},
        {"profile 7", [](StreamSettings& s) { s.iEncodeProfile = 7; }, false},
        {"video source 2", [](StreamSettings& s) { s.iVideoSource = 2; }, false},
        {"bit rate 0", [](StreamSettings& s) { s.iMaxBitrate = 0; }, false},
        {"stream 3 of 3", [](StreamSettings& s) { s.iStream = 3; }, false},
    };
    for (const Case& c : cases) {
        StreamSettings in = base;
        c.fnChange(in);
        StreamSettings out{};
        EXPECT_EQ(ApplyStreamWrite(model, in, out), c.bAccepted) << c.pszWhat;
    }
    // Values that are in range in kind but out of bounds are clamped rather than refused. Bit rate
    // 99999 becomes 16384, and key interval 0 and coding type 0 both become 1.
    StreamSettings in = base;
    in.iMaxBitrate = 99999;
    in.iKeyInterval = 0;
    in.iCodingType = 0;
    StreamSettings out{};
    ASSERT_TRUE(ApplyStreamWrite(model, in, out));
    EXPECT_EQ(out.iMaxBitrate, 16384);
    EXPECT_EQ(out.iKeyInterval, 1);
    EXPECT_EQ(out.iCodingType, 1);

    StreamSettings sub = DefaultStream(model, 1);
    sub.iVideoSource = 1;  // only the main stream has a choice of source
    EXPECT_FALSE(ApplyStreamWrite(model, sub, out));
    // QRN accepts resolution 4 in the same main-stream settings that QRA refused above, so the
    // check follows each model's offered list.
    EXPECT_TRUE(ApplyStreamWrite(*FindModel("QRN"), [] {
        StreamSettings s = DefaultStream(*FindModel("QRN"), 0);
        s.iResolution = 4;
        return s;
    }(), out));
}

// ---- Capability document

// Checks a list the way the client reads it: ItemNum first, only Items after it, as many as it says.
// Item names go into 16-byte buffers, except resolution names, which are read as plain ASCII text.
void ExpectList(const tinyxml2::XMLElement* pList, const char* pszWhere, bool bResolution = false)
{
    ASSERT_NE(pList, nullptr) << pszWhere;
    const tinyxml2::XMLElement* pFirst = pList->FirstChildElement();
    ASSERT_NE(pFirst, nullptr) << pszWhere;
    ASSERT_STREQ(pFirst->Name(), "ItemNum") << pszWhere;
    int iCount = 0;
    // Every sibling after ItemNum must be an Item with both a Name and a Value child, and each one
    // is counted.
    for (const auto* p = pFirst->NextSiblingElement(); p; p = p->NextSiblingElement()) {
        ASSERT_STREQ(p->Name(), "Item") << pszWhere;
        ASSERT_NE(p->FirstChildElement("Name"), nullptr) << pszWhere;
        ASSERT_NE(p->FirstChildElement("Value"), nullptr) << pszWhere;
        const char* pszName = p->FirstChildElement("Name")->GetText();
        if (bResolution) {
            EXPECT_TRUE(std::all_of(pszName, pszName + std::strlen(pszName), [](char c) { return c > 0x20 && c < 0x7F; }))
                << pszName;
        } else {
            // 15 characters leave room for the terminator in a 16-byte buffer.
            EXPECT_LE(std::strlen(pszName), 15u) << pszWhere;
        }
        ++iCount;
    }
    // ItemNum's text must equal the counted Items, and an empty list also fails.
    EXPECT_EQ(std::atoi(pFirst->GetText()), iCount) << pszWhere;
    EXPECT_GE(iCount, 1) << pszWhere;
}

TEST(Capability, EveryModelWritesADocumentTheClientReadsWhole)
{
    // Covers every catalogue model in both languages with the normal variant. SCOPED_TRACE puts
    // the model key and language into each failure message.
    for (const CModelInfo& model : ModelCatalog()) {
        for (bool bChinese : {false, true}) {
            SCOPED_TRACE(std::string(model.pszKey) + (bChinese ? " zh" : " en"));
            tinyxml2::XMLDocument doc;
            const std::string strXml = BuildCapability(model, bChinese, ECapVariant::kNormal);
            ASSERT_EQ(doc.Parse(strXml.c_str()), tinyxml2::XML_SUCCESS);
            const tinyxml2::XMLElement* pRoot = doc.RootElement();
            ASSERT_NE(pRoot, nullptr);
            // The RTMP Num element must state the model's number of RTMP targets.
            EXPECT_EQ(std::atoi(pRoot->FirstChildElement("RTMP")->FirstChildElement("Num")->GetText()),
                      model.iRtmpTargets);
            const auto* pAudio = pRoot->FirstChildElement("AudioEncoder");
            for (const char* psz : {"AudioInput", "SoundType", "EncTypeSupported", "BitrateList", "SampleRateList"}) {
                ExpectList(pAudio->FirstChildElement(psz), psz);
            }
            const auto* pVideo = pRoot->FirstChildElement("VideoEncoder");
            ASSERT_NE(pVideo, nullptr);
            ExpectList(pVideo->FirstChildElement("EncTypeSupported"), "EncTypeSupported");
            ExpectList(pVideo->FirstChildElement("H264ProfileSupported"), "H264ProfileSupported");
            ExpectList(pVideo->FirstChildElement("RateControl")->FirstChildElement("RateType"), "RateType");
            const int iChannelNum = std::atoi(pVideo->FirstChildElement("ChannelNum")->GetText());
            EXPECT_EQ(iChannelNum, model.iStreams);
            // The first Channel and every sibling after it must be channels.
            int iIndex = 0;
            // The loop steps with an unnamed NextSiblingElement, so any non-Channel element after
            // the first Channel fails the name check. Index must count up from 0.
            for (const auto* p = pVideo->FirstChildElement("Channel"); p; p = p->NextSiblingElement(), ++iIndex) {
                ASSERT_STREQ(p->Name(), "Channel");
                EXPECT_EQ(std::atoi(p->FirstChildElement("Index")->GetText()), iIndex);
                ExpectList(p->FirstChildElement("Resolution"), "Resolution", true);
                ExpectList(p->FirstChildElement("FrameRate"), "FrameRate");
                // Each offered resolution value must map to a size through ResolutionSize, and
                // each frame rate value to a positive fps.
                for (const auto* pItem = p->FirstChildElement("Resolution")->FirstChildElement("Item"); pItem;
                     pItem = pItem->NextSiblingElement()) {
                    int iW = 0, iH = 0;
                    EXPECT_TRUE(ResolutionSize(std::atoi(pItem->FirstChildElement("Value")->GetText()), iW, iH));
                }
                for (const auto* pItem = p->FirstChildElement("FrameRate")->FirstChildElement("Item"); pItem;
                     pItem = pItem->NextSiblingElement()) {
                    EXPECT_GT(FrameRateFps(std::atoi(pItem->FirstChildElement("Value")->GetText())), 0);
                }
                // Only channel 0 carries VideoSource, which matches the stream check that refuses
                // a source choice on the sub stream.
                EXPECT_EQ(p->FirstChildElement("VideoSource") != nullptr, iIndex == 0);
            }
            // The Channel elements counted must equal ChannelNum, which was already checked
            // against the model's stream count.
            EXPECT_EQ(iIndex, iChannelNum);
        }
    }
}

TEST(Capability, VariantsBreakWhatTheyName)
{
    const CModelInfo& model = *FindModel("QRA");
    // Builds the English document for variant e into doc and reports whether tinyxml2 parsed it.
    auto parse = [&](ECapVariant e, tinyxml2::XMLDocument& doc) {
        return doc.Parse(BuildCapability(model, false, e).c_str()) == tinyxml2::XML_SUCCESS;
    };
    auto video = [](tinyxml2::XMLDocument& doc) { return doc.RootElement()->FirstChildElement("VideoEncoder"); };
    {
        tinyxml2::XMLDocument doc;
        // kMalformed must not parse, and kNone yields an empty string instead of a document.
        EXPECT_FALSE(parse(ECapVariant::kMalformed, doc));
        EXPECT_TRUE(BuildCapability(model, false, ECapVariant::kNone).empty());
    }
    {
        tinyxml2::XMLDocument doc;
        ASSERT_TRUE(parse(ECapVariant::kNoVideoEncoder, doc));
        EXPECT_EQ(video(doc), nullptr);
    }
    // These variants state a channel count of 0 or 11 in ChannelNum.
    for (auto [e, iNum] : {std::pair{ECapVariant::kChannelNum0, 0}, std::pair{ECapVariant::kChannelNum11, 11}}) {
        tinyxml2::XMLDocument doc;
        ASSERT_TRUE(parse(e, doc));
        EXPECT_EQ(std::atoi(video(doc)->FirstChildElement("ChannelNum")->GetText()), iNum);
    }
    {
        tinyxml2::XMLDocument doc;
        // ItemNum claims 1 while at least two Items follow it.
        ASSERT_TRUE(parse(ECapVariant::kItemNumMore, doc));
        const auto* pList = video(doc)->FirstChildElement("EncTypeSupported");
        EXPECT_EQ(std::atoi(pList->FirstChildElement("ItemNum")->GetText()), 1);
        EXPECT_NE(pList->FirstChildElement("Item")->NextSiblingElement("Item"), nullptr);
    }
    {
        tinyxml2::XMLDocument doc;
        ASSERT_TRUE(parse(ECapVariant::kNoRtmp, doc));
        EXPECT_EQ(doc.RootElement()->FirstChildElement("RTMP"), nullptr);
        ASSERT_TRUE(parse(ECapVariant::kRtmp2, doc));
        EXPECT_STREQ(doc.RootElement()->FirstChildElement("RTMP")->FirstChildElement("Num")->GetText(), "2");
    }
    {
        tinyxml2::XMLDocument doc;
        ASSERT_TRUE(parse(ECapVariant::kNoFrameRate, doc));
        EXPECT_EQ(video(doc)->FirstChildElement("Channel")->FirstChildElement("FrameRate"), nullptr);
        // This variant writes six Channel elements, and ChannelNum agrees with that count.
        ASSERT_TRUE(parse(ECapVariant::kSixChannels, doc));
        int n = 0;
        for (const auto* p = video(doc)->FirstChildElement("Channel"); p; p = p->NextSiblingElement("Channel")) {
            ++n;
        }
        EXPECT_EQ(n, 6);
        EXPECT_STREQ(video(doc)->FirstChildElement("ChannelNum")->GetText(), "6");
    }
    ECapVariant e{};
    // ParseCapVariant maps the lower-case hyphenated name to its enum value and returns false for
    // an unknown name.
    EXPECT_TRUE(ParseCapVariant("itemnum-fewer", e));
    EXPECT_EQ(e, ECapVariant::kItemNumFewer);
    EXPECT_FALSE(ParseCapVariant("bogus", e));
}

// ---- Tracking

struct DirectCase {
    int iRole;
    std::vector<uint8_t> vecMsg;
    int32_t iResult;
    std::vector<uint8_t> vecAnswer;
};

TEST(Tracking, DirectMessagesAnswerAndChangeState)
{
    // One runtime is shared by all cases, which run in order, so answers depend on earlier
    // messages. The repeated first message answers with 0 before the second message and with 1
    // after it.
    CTrackingRuntime rt;
    rt.byState = 0;
    rt.byDirector = DIRECTOR_CONNECTED;
    const DirectCase cases[] = {
        {ROLE_LECTURER, {4, 0x11, 3, 0}, 0, {0x11, 3, 0, 0}},
        {ROLE_LECTURER, {4, 0x11, 1, 0}, 0, {0x11, 1, 1, 0}},
        {ROLE_LECTURER, {4, 0x11, 3, 0}, 0, {0x11, 3, 1, 0}},
        {ROLE_LECTURER, {4, 0x11, 2, 0}, 0, {0x11, 2, 0, 0}},
        {ROLE_LECTURER, {4, 0x16, 1, 0}, 0, {0x16, 1, 1, 0}},
        {ROLE_LECTURER, {4, 0x16, 3, 0}, 0, {0x16, 3, 1, 0}},
        {ROLE_LECTURER, {5, 0x17, 1, 0, 150}, 0, {0x17, 1, 0, 150}},
        {ROLE_LECTURER, {5, 0x17, 3, 0, 0}, 0, {0x17, 3, 0, 150}},
        {ROLE_LECTURER, {5, 0x17, 1, 0, 201}, wire::RESULT_BAD_REQUEST, {}},
        {ROLE_STUDENT, {5, 0x17, 3, 0, 0}, wire::RESULT_NOT_SUPPORTED, {}},
        {ROLE_LECTURER, {4, 0x18, 3, 0}, 0, {0x18, 3, 2, 0}},
        {ROLE_LECTURER, {5, 0x15, 4, 1, 1}, 0, {0x15, 4, 0, 0, 0}},
        {ROLE_LECTURER, {4, 0x11, 9, 0}, wire::RESULT_BAD_REQUEST, {}},
        {ROLE_LECTURER, {4, 0x42, 3, 0}, wire::RESULT_NOT_SUPPORTED, {}},
        {ROLE_LECTURER, {5, 0x11, 3, 0}, wire::RESULT_BAD_REQUEST, {}},  // length byte disagrees
    };
    for (const DirectCase& c : cases) {
        uint8_t aby[8] = {};
        size_t n = 0;
        // The second argument is the role times ten. The answer goes into an 8-byte buffer with
        // its length in n, and it is compared only when the result is 0.
        const int32_t r = HandleDirectMessage(c.iRole, c.iRole * 10, rt, c.vecMsg.data(), c.vecMsg.size(), aby, n);
        EXPECT_EQ(r, c.iResult) << "message code " << int(c.vecMsg[1]) << " sub " << int(c.vecMsg[2]);
        if (r == 0) {
            EXPECT_EQ(std::vector<uint8_t>(aby, aby + n), c.vecAnswer) << "code " << int(c.vecMsg[1]);
        }
    }
    EXPECT_EQ(rt.astCorrection[0].iY, 1080 - 8);  // the move went up
}

TEST(Tracking, DualHeadCorrectionNeedsAChannelAndPowerOnStateFollowsTheBlock)
{
    CTrackingRuntime rt;
    uint8_t aby[8] = {};
    size_t n = 0;
    const uint8_t start0[] = {5, 0x15, 1, 0, 0};
    const uint8_t start2[] = {5, 0x15, 1, 0, 2};
    // For ROLE_QRX the last byte 0 is refused while 2 is accepted and activates correction 2. The
    // same message with second argument 40 instead of 42 is refused.
    EXPECT_EQ(HandleDirectMessage(ROLE_QRX, 42, rt, start0, 5, aby, n), wire::RESULT_BAD_REQUEST);
    EXPECT_EQ(HandleDirectMessage(ROLE_QRX, 42, rt, start2, 5, aby, n), 0);
    EXPECT_TRUE(rt.astCorrection[2].bActive);
    EXPECT_EQ(HandleDirectMessage(ROLE_QRX, 40, rt, start2, 5, aby, n), wire::RESULT_BAD_REQUEST);

    // Every role's default block must pass CheckBlock and give power-on state 1.
    for (int iRole : {ROLE_LECTURER, ROLE_STUDENT, ROLE_QRX, ROLE_QRT, ROLE_QRP}) {
        EtcParamBlock b = DefaultBlock(iRole);
        EXPECT_EQ(CheckBlock(iRole, b), 0) << iRole;
        EXPECT_EQ(PowerOnState(iRole, b), 1) << iRole;
    }
    EtcParamBlock b = DefaultBlock(ROLE_STUDENT);
    // Clearing the top bit of parameter 5 turns the student's power-on state to 0.
    b.abyParams[5] &= 0x7F;
    EXPECT_EQ(PowerOnState(ROLE_STUDENT, b), 0);
    // A shield X2 of 3841 or a rule length of 11 makes CheckBlock return non-zero.
    b.astShield[3].wX2 = 3841;
    EXPECT_NE(CheckBlock(ROLE_STUDENT, b), 0);
    b = DefaultBlock(ROLE_LECTURER);
    b.astRule[7].byLength = 11;
    EXPECT_NE(CheckBlock(ROLE_LECTURER, b), 0);
}

// ---- State file

class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test runs in separate directories, and TearDown removes
        // the whole directory.
        m_strDir = "/tmp/vantrel-statefile-" + std::to_string(::getpid());
        std::filesystem::create_directories(m_strDir);
        m_strPath = m_strDir + "/camera-01.state";
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir); }
    std::string m_strDir;
    std::string m_strPath;
};

TEST_F(StateFileTest, RoundTripKeepsEverySetting)
{
    const int64_t llNow = At("2024-03-15 10:00");
    CCameraState st = MakeNewCamera(3, *FindModel("QRM"), "127.0.0.4", 3478, llNow);
    // A non-ASCII name containing '=' and a 300-character RTMP URL below test that values survive
    // the line format.
    st.strName = "Hörsaal 3 = main";
    st.strPassword = "0123456789abcdef";
    st.vecStreams[1].iMaxBitrate = 777;
    st.stAudio.iVolume = 12;
    st.astRtmp[2].strUrl = std::string(300, 'u');
    st.astRtmp[2].bEnable = true;
    st.vecHeads[1].m_stPos.dPan = -1234.5;
    st.vecHeads[1].m_aPresets[17] = CPtzPosition{1, 2, 3, 4, 5};
    st.stBlock.astShield[2].wX2 = 999;
    st.stCodes.astCode[1].byLength = 3;
    st.wifi.strSsid = "Staff";
    st.wifi.vecAps.resize(3);
    st.llClockOffset = 3600;
    // After a successful save, the temporary file next to the target must be gone.
    ASSERT_EQ(SaveStateFile(m_strPath, st, llNow), STATE_OK);
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/.camera-01.state.tmp"));

    CCameraState back;
    int64_t llSavedAt = 0;
    std::vector<std::string> vecWarnings;
    ASSERT_EQ(LoadStateFile(m_strPath, back, llSavedAt, [&](const std::string& s) { vecWarnings.push_back(s); }),
              STATE_OK);
    // gtest streams the message only on failure, so front() runs only when the vector is not
    // empty.
    EXPECT_TRUE(vecWarnings.empty()) << vecWarnings.front();
    EXPECT_EQ(llSavedAt, llNow);
    EXPECT_EQ(back.uCameraId, st.uCameraId);
    EXPECT_EQ(back.strSerial, st.strSerial);
    EXPECT_EQ(back.abyMac, st.abyMac);
    EXPECT_EQ(back.strName, st.strName);
    EXPECT_EQ(back.strPassword, st.strPassword);
    EXPECT_EQ(back.vecStreams[1].iMaxBitrate, 777);
    EXPECT_EQ(back.stAudio.iVolume, 12);
    EXPECT_EQ(back.astRtmp[2].strUrl, st.astRtmp[2].strUrl);
    EXPECT_EQ(back.vecHeads[1].m_stPos.dPan, -1234.5);
    ASSERT_TRUE(back.vecHeads[1].m_aPresets[17].has_value());
    EXPECT_EQ(*back.vecHeads[1].m_aPresets[17], (CPtzPosition{1, 2, 3, 4, 5}));
    // The block is compared byte for byte with memcmp, padding included.
    EXPECT_EQ(std::memcmp(&back.stBlock, &st.stBlock, sizeof(st.stBlock)), 0);
    EXPECT_EQ(back.stCodes.astCode[1].byLength, 3);
    EXPECT_EQ(back.wifi.strSsid, "Staff");
    EXPECT_EQ(back.wifi.vecAps.size(), 3u);
    EXPECT_EQ(back.llClockOffset, 3600);
    // The open recording was closed at the time of writing.
    EXPECT_FALSE(back.calendar.IsOpen());
    EXPECT_EQ(back.calendar.TotalSeconds(llNow), st.calendar.TotalSeconds(llNow));
}

TEST_F(StateFileTest, BadLinesAreSkippedAndABadIdentityRefusesTheFile)
{
    const int64_t llNow = At("2024-03-15 10:00");
    CCameraState st = MakeNewCamera(1, *FindModel("QRA"), "127.0.0.2", 3478, llNow);
    ASSERT_EQ(SaveStateFile(m_strPath, st, llNow), STATE_OK);
    {
        // Ten bad lines are appended after a valid file. Each one must cost one warning and leave
        // the saved or default value in place, not stop the load.
        std::ofstream out(m_strPath, std::ios::app);
        out << "stream.0=9,9,9\n"          // wrong count
            << "stream.7=3,0,4096,13,25,1,2,0\n"  // no such stream
            << "audio=1,1,9,4,1,50\n"      // sample rate code 9
            << "block=ZZ\n"
            << "ip=10.0.0.1\n"             // not loopback
            << "preset.0.999=0,0,0,0,0\n"
            << "name=" << std::string(100, 'n') << "\n"
            << "junk without equals\n"
            << "mystery=1\n"
            << "span=5,3\n";
    }
    CCameraState back;
    int64_t llSavedAt = 0;
    size_t nWarnings = 0;
    ASSERT_EQ(LoadStateFile(m_strPath, back, llSavedAt, [&](const std::string&) { ++nWarnings; }), STATE_OK);
    EXPECT_EQ(nWarnings, 10u);
    // The malformed stream.0 line did not override the saved bit rate of 4096.
    EXPECT_EQ(back.vecStreams[0].iMaxBitrate, 4096);
    EXPECT_EQ(back.stAudio.iSampleRate, DefaultAudio().iSampleRate);
    EXPECT_EQ(back.strIp, "127.0.0.2");
    EXPECT_EQ(back.strName, st.strName);

    // Each identity line is appended on its own, and each must refuse the whole file with
    // STATE_ERR_FORMAT. The file is saved again after each one, so only one bad line is present at
    // a time.
    for (const char* pszBad : {"camera-id=0\n", "model=NOPE\n", "serial=\n", "mac=12\n"}) {
        std::ofstream(m_strPath, std::ios::app) << pszBad;
        EXPECT_EQ(LoadStateFile(m_strPath, back, llSavedAt, {}), STATE_ERR_FORMAT) << pszBad;
        ASSERT_EQ(SaveStateFile(m_strPath, st, llNow), STATE_OK);
    }
    // Content with no valid state gives a format error, and one byte over kMaxStateFileBytes gives
    // a size error. A missing file gives an open error.
    std::ofstream(m_strPath) << "not a state file\n";
    EXPECT_EQ(LoadStateFile(m_strPath, back, llSavedAt, {}), STATE_ERR_FORMAT);
    std::ofstream(m_strPath) << std::string(kMaxStateFileBytes + 1, '#');
    EXPECT_EQ(LoadStateFile(m_strPath, back, llSavedAt, {}), STATE_ERR_SIZE);
    EXPECT_EQ(LoadStateFile(m_strDir + "/absent", back, llSavedAt, {}), STATE_ERR_OPEN);
}

}  // namespace
