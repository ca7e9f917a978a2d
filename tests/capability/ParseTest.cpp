// Whole documents: every step of the reader, its results, what the record holds afterwards, and the
// documents a broken or hostile camera may send.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CapDocs.h"
#include "LogTail.h"
#include "camera/capability/CapabilityParser.h"

namespace {

using namespace capability;
using capdocs::CDoc;
using capdocs::Channel;
using capdocs::Item;
using capdocs::List;
using capdocs::MainLists;
using capdocs::Parse;
using capdocs::SubLists;
using CRecordPtr = std::shared_ptr<const CCapabilityRecord>;

// Collects each entry's m_iValue in list order, so a whole list can be compared as one vector; the
// default encode list {H264=1, H265=2} gives {1, 2}.
std::vector<int32_t> Values(const std::vector<CItemCapability>& vec)
{
    std::vector<int32_t> out;
    for (const CItemCapability& e : vec) {
        out.push_back(e.m_iValue);
    }
    return out;
}

// Same as Values, but collects each entry's m_strName in list order.
std::vector<std::string> Names(const std::vector<CItemCapability>& vec)
{
    std::vector<std::string> out;
    for (const CItemCapability& e : vec) {
        out.push_back(e.m_strName);
    }
    return out;
}

// Parses the default CDoc document, which has every part, and checks each list against the values
// that document declares.
TEST(CapabilityParse, CompleteDocumentFillsEveryList)
{
    CRecordPtr pRec;
    // The mark is taken before Parse, so Contains sees only lines from this parse and not those of
    // earlier tests writing to the same log file.
    const CLogTail log;
    ASSERT_EQ(Parse(CDoc{}.Build(), pRec), CAP_PARSE_OK);
    ASSERT_NE(pRec, nullptr);
    EXPECT_TRUE(log.Contains("CameraSession._parse_capability. return TRUE")) << log.Text();
    const CCapabilityRecord& rec = *pRec;
    EXPECT_EQ(rec.m_iRtmpNumber, 4);
    EXPECT_EQ(Values(rec.m_vecEncode), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Names(rec.m_vecEncode), (std::vector<std::string>{"H264", "H265"}));
    EXPECT_EQ(Values(rec.m_vecProfile), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Names(rec.m_vecRateCtrl), (std::vector<std::string>{"CBR", "VBR"}));
    EXPECT_EQ(Names(rec.m_vecAudioInput), (std::vector<std::string>{"MicIn", "LineIn"}));
    EXPECT_EQ(Values(rec.m_vecSoundType), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Names(rec.m_vecAudioEncode), (std::vector<std::string>{"AAC"}));
    EXPECT_EQ(Values(rec.m_vecBitrate), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(Values(rec.m_vecSampleRate), (std::vector<int32_t>{1, 2}));
    // Each list carries its kind in every entry, and List() finds it by kind.
    const int32_t aiKinds[] = {3, 5, 6, 100, 101, 102, 103, 104};
    for (int32_t iKind : aiKinds) {
        const std::vector<CItemCapability>* pList = rec.List(iKind);
        ASSERT_NE(pList, nullptr) << iKind;
        ASSERT_FALSE(pList->empty()) << iKind;
        // Entries keep the order in which they were read, so the entry at position i carries index
        // i.
        for (size_t i = 0; i < pList->size(); ++i) {
            EXPECT_EQ((*pList)[i].m_iKind, iKind);
            EXPECT_EQ((*pList)[i].m_iIndex, static_cast<int32_t>(i));
        }
    }
    // List returns null for a kind that has no list; 0 and 7 are not among the kinds above.
    EXPECT_EQ(rec.List(0), nullptr);
    EXPECT_EQ(rec.List(7), nullptr);

    // m_iChannelNum takes the declared ChannelNum, and the channel vector is sized to it.
    ASSERT_EQ(rec.m_iChannelNum, 2);
    ASSERT_EQ(rec.m_vecChannel.size(), 2u);
    const CChannelCapability& main = rec.m_vecChannel[0];
    EXPECT_EQ(main.m_iIndex, 0);
    EXPECT_EQ(main.m_strName, "Main Stream");
    ASSERT_EQ(main.m_vecResolution.size(), 2u);
    EXPECT_EQ(main.m_vecResolution[1].m_iIndex, 1);
    EXPECT_EQ(main.m_vecResolution[1].m_iValue, 2);
    EXPECT_EQ(main.m_vecResolution[1].m_strName, "HD720P(1280*720)");
    ASSERT_EQ(main.m_vecFrameRate.size(), 3u);
    EXPECT_EQ(main.m_vecFrameRate[2].m_iValue, 16);
    EXPECT_EQ(main.m_vecFrameRate[2].m_strName, "60fps");
    ASSERT_EQ(main.m_vecVideoSource.size(), 2u);
    // Video source entries carry kind 0, not one of the list kinds checked above.
    EXPECT_EQ(main.m_vecVideoSource[1].m_iKind, 0);
    EXPECT_EQ(main.m_vecVideoSource[1].m_strName, "Middle");
    const CChannelCapability& sub = rec.m_vecChannel[1];
    EXPECT_EQ(sub.m_iIndex, 1);
    EXPECT_EQ(sub.m_strName, "Sub Stream");
    EXPECT_EQ(sub.m_vecResolution.size(), 1u);
    EXPECT_EQ(sub.m_vecFrameRate.size(), 1u);
    EXPECT_TRUE(sub.m_vecVideoSource.empty());
}

// Opens iDepth elements, then closes them all; Deep(3) gives "<d><d><d></d></d></d>", three levels
// below wherever it is appended.
std::string Deep(int iDepth)
{
    std::string str;
    for (int i = 0; i < iDepth; ++i) {
        str += "<d>";
    }
    for (int i = 0; i < iDepth; ++i) {
        str += "</d>";
    }
    return str;
}

// One table row: a label for SCOPED_TRACE, the document text, the expected result, and an optional
// check that runs only when a record was produced.
struct CCase {
    const char* pszWhat;
    std::string strText;
    int iResult;
    std::function<void(const CCapabilityRecord&)> fnCheck = nullptr;
};

// Starts from the complete default document and applies one change, so each case differs from a
// passing document only in what it names.
CDoc With(const std::function<void(CDoc&)>& fnChange)
{
    CDoc doc;
    fnChange(doc);
    return doc;
}

std::vector<CCase> Cases()
{
    std::vector<CCase> v;
    // Step 2: the text itself.
    v.push_back({"empty text", "", CAP_PARSE_TEXT});
    // A declaration and a comment give no root element, so the text is refused.
    v.push_back({"only a declaration and a comment", "<?xml version=\"1.0\"?><!-- nothing -->", CAP_PARSE_TEXT});
    // The first 400 characters of a good document plus a half-closed tag: the text ends inside
    // open elements.
    v.push_back({"not well-formed", CDoc{}.Build().substr(0, 400) + "<Channel><Index>0</Ind", CAP_PARSE_TEXT});
    v.push_back({"mismatched tags", "<Capability><VideoEncoder></Capability></VideoEncoder>", CAP_PARSE_TEXT});
    // Far past the 64-level limit; refused at the text step, so no record is made.
    v.push_back({"50,000 nested elements", "<Capability>" + Deep(50000) + "</Capability>", CAP_PARSE_TEXT});
    // Root and one branch of 63 levels: 64 is accepted, one more is refused.
    v.push_back({"nesting of 64 levels", With([](CDoc& d) { d.strModel += Deep(63); }).Build(), CAP_PARSE_OK});
    v.push_back({"nesting of 65 levels", With([](CDoc& d) { d.strModel += Deep(64); }).Build(), CAP_PARSE_TEXT});
    // A different root element name still parses as a full document.
    v.push_back({"the root's name is not checked", With([](CDoc& d) { d.strRoot = "Anything"; }).Build(),
                 CAP_PARSE_OK});
    // Steps 4 to 6: optional parts.
    v.push_back({"no RTMP", With([](CDoc& d) { d.strRtmp.clear(); }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_iRtmpNumber, -1); }});
    // A numeric Num is stored as the RTMP count.
    v.push_back({"RTMP Num 2", With([](CDoc& d) { d.strRtmp = "<RTMP><Num>2</Num></RTMP>"; }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_iRtmpNumber, 2); }});
    // A missing or empty Num leaves the count at -1.
    v.push_back({"RTMP without Num", With([](CDoc& d) { d.strRtmp = "<RTMP/>"; }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_iRtmpNumber, -1); }});
    v.push_back({"RTMP Num empty", With([](CDoc& d) { d.strRtmp = "<RTMP><Num></Num></RTMP>"; }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_iRtmpNumber, -1); }});
    // Non-numeric text reads as 0, unlike empty text, which keeps -1.
    v.push_back({"RTMP Num not a number", With([](CDoc& d) { d.strRtmp = "<RTMP><Num>four</Num></RTMP>"; }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_iRtmpNumber, 0); }});
    // A number past 32 bits keeps -1 rather than storing a cut-down value.
    v.push_back({"RTMP Num past 32 bits",
                 With([](CDoc& d) { d.strRtmp = "<RTMP><Num>99999999999</Num></RTMP>"; }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_iRtmpNumber, -1); }});
    v.push_back({"no Model", With([](CDoc& d) { d.strModel.clear(); }).Build(), CAP_PARSE_OK});
    // The audio part is optional: all five audio lists stay empty and the result is still OK.
    v.push_back({"no AudioEncoder", With([](CDoc& d) { d.strAudio.clear(); }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) {
                     EXPECT_TRUE(r.m_vecAudioInput.empty());
                     EXPECT_TRUE(r.m_vecSoundType.empty());
                     EXPECT_TRUE(r.m_vecAudioEncode.empty());
                     EXPECT_TRUE(r.m_vecBitrate.empty());
                     EXPECT_TRUE(r.m_vecSampleRate.empty());
                 }});
    // AudioInput declares 0 items, so nothing is kept. SoundType declares 1 but holds 2, so only
    // the first is kept. The encode and sample-rate lists are absent. Failures in the audio part
    // never change the result.
    v.push_back({"failing audio lists leave only themselves empty",
                 With([](CDoc& d) {
                     d.strAudio = "<AudioEncoder>" + List("AudioInput", {{"MicIn", "1"}}, "0") +
                                  List("SoundType", {{"Mono", "1"}, {"Stereo", "2"}}, "1") +
                                  List("BitrateList", {{"16kbps", "1"}}) + "</AudioEncoder>";
                 }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) {
                     EXPECT_TRUE(r.m_vecAudioInput.empty());
                     EXPECT_EQ(Names(r.m_vecSoundType), (std::vector<std::string>{"Mono"}));  // 31 after one
                     EXPECT_TRUE(r.m_vecAudioEncode.empty());
                     EXPECT_EQ(Values(r.m_vecBitrate), (std::vector<int32_t>{1}));
                     EXPECT_TRUE(r.m_vecSampleRate.empty());
                 }});
    // Step 7: the video part.
    v.push_back({"no VideoEncoder", With([](CDoc& d) { d.bVideo = false; }).Build(), CAP_PARSE_VIDEO,
                 [](const CCapabilityRecord& r) {
                     EXPECT_EQ(r.m_iRtmpNumber, 4);  // read before the failure
                     EXPECT_EQ(r.m_vecAudioInput.size(), 2u);
                     EXPECT_EQ(r.m_iChannelNum, 0);
                 }});
    // Reading the video part stops at its first failing list, so the profile list after it stays
    // empty.
    v.push_back({"no video EncTypeSupported", With([](CDoc& d) { d.strEncode.clear(); }).Build(), CAP_PARSE_VIDEO,
                 [](const CCapabilityRecord& r) { EXPECT_TRUE(r.m_vecProfile.empty()); }});
    // Reading stops after ItemNum entries; the extra Item fails the step, but the entry already
    // read stays.
    v.push_back({"video EncTypeSupported with more Items than ItemNum",
                 With([](CDoc& d) { d.strEncode = List("EncTypeSupported", {{"H264", "1"}, {"H265", "2"}}, "1"); })
                     .Build(),
                 CAP_PARSE_VIDEO, [](const CCapabilityRecord& r) { EXPECT_EQ(Values(r.m_vecEncode), (std::vector<int32_t>{1})); }});
    v.push_back({"video EncTypeSupported Value past 32 bits",
                 With([](CDoc& d) { d.strEncode = List("EncTypeSupported", {{"H264", "99999999999"}}); }).Build(),
                 CAP_PARSE_VIDEO});
    // An ItemNum of 101 is refused (100 is accepted, see ManyElementsStayWithinTheDeclaredCounts),
    // and the encode list read before it stays.
    v.push_back({"H264ProfileSupported ItemNum 101",
                 With([](CDoc& d) { d.strProfile = List("H264ProfileSupported", {{"Main", "1"}}, "101"); }).Build(),
                 CAP_PARSE_VIDEO, [](const CCapabilityRecord& r) {
                     EXPECT_EQ(r.m_vecEncode.size(), 2u);
                     EXPECT_TRUE(r.m_vecProfile.empty());
                 }});
    v.push_back({"no RateControl", With([](CDoc& d) { d.strRate.clear(); }).Build(), CAP_PARSE_VIDEO});
    // RateType must sit inside RateControl; an empty RateControl fails, and so does a RateType
    // placed directly under VideoEncoder.
    v.push_back({"RateControl without RateType", With([](CDoc& d) { d.strRate = "<RateControl/>"; }).Build(),
                 CAP_PARSE_VIDEO});
    v.push_back({"RateType directly under VideoEncoder",
                 With([](CDoc& d) { d.strRate = List("RateType", {{"CBR", "0"}}); }).Build(), CAP_PARSE_VIDEO});
    // Fewer Items than declared still passes: the list is sized to ItemNum, and the missing slot
    // stays default, with index -1 and kind 0.
    v.push_back({"profile list with fewer Items than ItemNum",
                 With([](CDoc& d) { d.strProfile = List("H264ProfileSupported", {{"Main", "1"}}, "2"); }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) {
                     ASSERT_EQ(r.m_vecProfile.size(), 2u);
                     EXPECT_EQ(r.m_vecProfile[1].m_iIndex, -1);
                     EXPECT_EQ(r.m_vecProfile[1].m_iKind, 0);
                 }});
    // Step 8: channel count.
    for (const char* psz : {"0", "11", "-1", "", "ten", "99999999999"}) {
        v.push_back({"bad ChannelNum",
                     With([psz](CDoc& d) { d.strChannelNum = std::string("<ChannelNum>") + psz + "</ChannelNum>"; })
                         .Build(),
                     CAP_PARSE_CHANNEL_NUM, [](const CCapabilityRecord& r) {
                         EXPECT_EQ(r.m_iChannelNum, 0);
                         EXPECT_TRUE(r.m_vecChannel.empty());
                         EXPECT_EQ(r.m_vecRateCtrl.size(), 2u);  // lists read before stay
                     }});
    }
    v.push_back({"no ChannelNum", With([](CDoc& d) { d.strChannelNum.clear(); }).Build(), CAP_PARSE_CHANNEL_NUM});
    // The count itself was read, so the vector is already sized 2, but a document with no Channel
    // element still fails this step.
    v.push_back({"no Channel", With([](CDoc& d) { d.strChannels.clear(); }).Build(), CAP_PARSE_CHANNEL_NUM,
                 [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_vecChannel.size(), 2u); }});
    // A declared count larger than the Channels present passes; slots 2 to 9 stay default.
    v.push_back({"ChannelNum 10 with two channels",
                 With([](CDoc& d) { d.strChannelNum = "<ChannelNum>10</ChannelNum>"; }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) {
                     ASSERT_EQ(r.m_vecChannel.size(), 10u);
                     EXPECT_EQ(r.m_vecChannel[1].m_iIndex, 1);
                     EXPECT_EQ(r.m_vecChannel[2].m_iIndex, -1);  // fewer Channels than declared
                     EXPECT_TRUE(r.m_vecChannel[9].m_vecResolution.empty());
                 }});
    // Step 9: channel elements.
    v.push_back({"ChannelNum 2, Index 0, 1, 3",
                 With([](CDoc& d) { d.strChannels += Channel("3", "Extra", MainLists()); }).Build(),
                 CAP_PARSE_CHANNEL, [](const CCapabilityRecord& r) {
                     ASSERT_EQ(r.m_vecChannel.size(), 2u);
                     EXPECT_EQ(r.m_vecChannel[0].m_strName, "Main Stream");
                     EXPECT_EQ(r.m_vecChannel[1].m_strName, "Sub Stream");
                 }});
    // Index 9 against a count of 1 is refused, so slot 0 keeps its default index and empty name.
    v.push_back({"ChannelNum 1, Index 9",
                 With([](CDoc& d) {
                     d.strChannelNum = "<ChannelNum>1</ChannelNum>";
                     d.strChannels = Channel("9", "Nine", SubLists());
                 }).Build(),
                 CAP_PARSE_CHANNEL, [](const CCapabilityRecord& r) {
                     ASSERT_EQ(r.m_vecChannel.size(), 1u);
                     EXPECT_EQ(r.m_vecChannel[0].m_iIndex, -1);
                     EXPECT_TRUE(r.m_vecChannel[0].m_strName.empty());
                 }});
    // A repeated Index replaces the slot as a whole, so fields the later Channel lacks come out
    // empty.
    v.push_back({"ChannelNum 2, Index 0, 1, 1: the last one wins",
                 With([](CDoc& d) {
                     d.strChannels += "<Channel><Index>1</Index>" + List("FrameRate", {{"1fps", "1"}}) + "</Channel>";
                 }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) {
                     const CChannelCapability& ch = r.m_vecChannel[1];
                     EXPECT_EQ(ch.m_iIndex, 1);
                     EXPECT_TRUE(ch.m_strName.empty());  // replaced as a whole
                     EXPECT_TRUE(ch.m_vecResolution.empty());
                     ASSERT_EQ(ch.m_vecFrameRate.size(), 1u);
                     EXPECT_EQ(ch.m_vecFrameRate[0].m_strName, "1fps");
                 }});
    // 4294967296 is 2^32, which would be 0 if cut to 32 bits; channel 0 keeping "Main Stream"
    // shows it is refused rather than wrapped.
    for (const char* psz : {"10", "-1", "99999999999", "4294967296"}) {
        v.push_back({"Index outside 0..9",
                     With([psz](CDoc& d) { d.strChannels += Channel(psz, "Bad", SubLists()); }).Build(),
                     CAP_PARSE_CHANNEL, [](const CCapabilityRecord& r) {
                         EXPECT_EQ(r.m_vecChannel[0].m_strName, "Main Stream");
                         EXPECT_EQ(r.m_vecChannel[1].m_strName, "Sub Stream");
                     }});
    }
    // With a count of 1, the second Channel (Index 1) is out of range; slot 0 keeps its data.
    v.push_back({"more Channels than ChannelNum",
                 With([](CDoc& d) { d.strChannelNum = "<ChannelNum>1</ChannelNum>"; }).Build(), CAP_PARSE_CHANNEL,
                 [](const CCapabilityRecord& r) {
                     ASSERT_EQ(r.m_vecChannel.size(), 1u);
                     EXPECT_EQ(r.m_vecChannel[0].m_strName, "Main Stream");
                 }});
    v.push_back({"Channel without Index is passed over",
                 With([](CDoc& d) { d.strChannels += "<Channel><Name>x</Name></Channel>"; }).Build(), CAP_PARSE_OK});
    // A Channel with an empty Index placed first is skipped, and the valid Channels after it are
    // still read.
    v.push_back({"Channel with empty Index is passed over",
                 With([](CDoc& d) { d.strChannels = "<Channel><Index/></Channel>" + d.strChannels; }).Build(),
                 CAP_PARSE_OK});
    // From the first Channel on, every following sibling is read as a channel whatever its name,
    // so Index 5 against a count of 2 fails.
    v.push_back({"an element after the channels is read as a channel",
                 With([](CDoc& d) { d.strChannels += "<Trailer><Index>5</Index></Trailer>"; }).Build(),
                 CAP_PARSE_CHANNEL});
    // Siblings before the first Channel are not examined, so this Index 7 has no effect.
    v.push_back({"elements before the first Channel are not channels",
                 With([](CDoc& d) { d.strChannelNum += "<Other><Index>7</Index></Other>"; }).Build(), CAP_PARSE_OK});
    // The text "main" reads as index 0, so this Channel fills slot 0.
    v.push_back({"Index not a number reads as 0",
                 With([](CDoc& d) {
                     d.strChannelNum = "<ChannelNum>1</ChannelNum>";
                     d.strChannels = Channel("main", "M", SubLists());
                 }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_vecChannel[0].m_strName, "M"); }});
    // Index alone is enough for a channel: its name and lists stay empty, and the result is OK.
    v.push_back({"channel without Name or lists",
                 With([](CDoc& d) { d.strChannels = "<Channel><Index>1</Index></Channel>"; }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) {
                     EXPECT_EQ(r.m_vecChannel[1].m_iIndex, 1);
                     EXPECT_TRUE(r.m_vecChannel[1].m_strName.empty());
                     EXPECT_TRUE(r.m_vecChannel[1].m_vecResolution.empty());
                 }});
    // An ItemNum of 21 fails the Resolution list and the step, yet the name and the FrameRate list
    // of the same Channel are still stored.
    v.push_back({"Resolution ItemNum 21 fails the channel, the other lists are still read",
                 With([](CDoc& d) {
                     d.strChannels = Channel("0", "Main", List("Resolution", {{"D1", "1"}}, "21") +
                                                              List("FrameRate", {{"25fps", "13"}}));
                 }).Build(),
                 CAP_PARSE_CHANNEL, [](const CCapabilityRecord& r) {
                     EXPECT_EQ(r.m_vecChannel[0].m_strName, "Main");
                     EXPECT_TRUE(r.m_vecChannel[0].m_vecResolution.empty());
                     EXPECT_EQ(r.m_vecChannel[0].m_vecFrameRate.size(), 1u);
                 }});
    // A Resolution without ItemNum yields an empty list and does not fail the step.
    v.push_back({"Resolution without ItemNum",
                 With([](CDoc& d) { d.strChannels = Channel("0", "Main", "<Resolution>" + Item("D1", "1") + "</Resolution>"); })
                     .Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) { EXPECT_TRUE(r.m_vecChannel[0].m_vecResolution.empty()); }});
    // An empty Value fails channel 0, but reading goes on, and channel 1 is filled in full.
    v.push_back({"a failing channel does not stop the next one",
                 With([](CDoc& d) {
                     d.strChannels = Channel("0", "Main", List("FrameRate", {{"25fps", ""}})) +
                                     Channel("1", "Sub", SubLists());
                 }).Build(),
                 CAP_PARSE_CHANNEL, [](const CCapabilityRecord& r) {
                     EXPECT_EQ(r.m_vecChannel[1].m_strName, "Sub");
                     EXPECT_EQ(r.m_vecChannel[1].m_vecResolution.size(), 1u);
                 }});
    v.push_back({"channel without FrameRate",
                 With([](CDoc& d) { d.strChannels = Channel("0", "Main", List("Resolution", {{"D1", "1"}})); }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) { EXPECT_TRUE(r.m_vecChannel[0].m_vecFrameRate.empty()); }});
    // Names.
    v.push_back({"UTF-8 names",
                 With([](CDoc& d) {
                     d.strRate = "<RateControl>" + List("RateType", {{"定码率", "0"}, {"变码率变码率变码率", "1"}}) +
                                 "</RateControl>";
                     d.strChannels = Channel("0", "主码流", SubLists()) +
                                     Channel("1", "码码码码码码码码码码码码码a", SubLists());
                 }).Build(),
                 CAP_PARSE_OK, [](const CCapabilityRecord& r) {
                     EXPECT_EQ(Names(r.m_vecRateCtrl), (std::vector<std::string>{"定码率", "变码率变码"}));
                     EXPECT_EQ(r.m_vecChannel[0].m_strName, "主码流");
                     EXPECT_EQ(r.m_vecChannel[1].m_strName, "码码码码码");
                 }});
    v.push_back({"names that are not UTF-8",
                 With([](CDoc& d) { d.strChannels = Channel("0", "Cam\xFF\xFE", SubLists()); }).Build(), CAP_PARSE_OK,
                 [](const CCapabilityRecord& r) { EXPECT_EQ(r.m_vecChannel[0].m_strName, "Cam??"); }});
    // Entities: a document type with nested entity definitions is not expanded.
    {
        // Each level lolN holds ten references to the level below, so &lol9; would grow to 10^9
        // copies of "lol"; the name must stay the literal reference.
        std::string strDtd = "<!DOCTYPE Capability [<!ENTITY lol \"lol\">";
        for (int i = 1; i <= 9; ++i) {
            strDtd += "<!ENTITY lol" + std::to_string(i) + " \"";
            for (int j = 0; j < 10; ++j) {
                strDtd += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
            }
            strDtd += "\">";
        }
        strDtd += "]>";
        CDoc doc;
        // Character references and the predefined &amp; are still decoded, giving "主&".
        doc.strChannels = Channel("0", "&lol9;", SubLists()) + Channel("1", "&#x4E3B;&amp;", SubLists());
        std::string strText = doc.Build();
        // The document type goes just before the root element, after any declaration.
        strText.insert(strText.find("<Capability>"), strDtd);
        v.push_back({"entities are not expanded", strText, CAP_PARSE_OK, [](const CCapabilityRecord& r) {
                         EXPECT_EQ(r.m_vecChannel[0].m_strName, "&lol9;");
                         EXPECT_EQ(r.m_vecChannel[1].m_strName, "主&");
                     }});
    }
    return v;
}

TEST(CapabilityParse, EveryStepAndResult)
{
    // Every case starts with an empty pointer, so a refused text must leave it null.
    for (const CCase& c : Cases()) {
        SCOPED_TRACE(c.pszWhat);
        CRecordPtr pRec;
        const int iResult = Parse(c.strText, pRec);
        EXPECT_EQ(iResult, c.iResult);
        if (iResult == CAP_PARSE_TEXT) {
            EXPECT_EQ(pRec, nullptr);  // nothing was read: no record
            continue;
        }
        ASSERT_NE(pRec, nullptr);
        // Whatever was read, the record keeps within its bounds.
        EXPECT_LE(pRec->m_vecChannel.size(), static_cast<size_t>(kCapMaxChannels));
        EXPECT_EQ(pRec->m_vecChannel.size(), static_cast<size_t>(pRec->m_iChannelNum));
        for (size_t i = 0; i < pRec->m_vecChannel.size(); ++i) {
            const int32_t iIndex = pRec->m_vecChannel[i].m_iIndex;
            EXPECT_TRUE(iIndex == -1 || iIndex == static_cast<int32_t>(i));
        }
        if (c.fnCheck) {
            c.fnCheck(*pRec);
        }
    }
}

// An out-of-range Channel must be logged with the exact message and spacing shown, and must not
// reach the record.
TEST(CapabilityParse, ChannelPastChannelNumIsLoggedAndNotWritten)
{
    CRecordPtr pRec;
    const CLogTail log;
    CDoc doc;
    doc.strChannels += Channel("3", "Extra", MainLists());
    EXPECT_EQ(Parse(doc.Build(), pRec), CAP_PARSE_CHANNEL);
    // The message reports the refused index and the declared count.
    EXPECT_TRUE(log.Contains("CameraSession._parse_capability_res.  index=3  invaid ;; max = 2 ")) << log.Text();
    EXPECT_TRUE(log.Contains("CameraSession._parse_capability. return FALSE")) << log.Text();
    ASSERT_NE(pRec, nullptr);
    for (const CChannelCapability& ch : pRec->m_vecChannel) {
        EXPECT_NE(ch.m_strName, "Extra");
    }
}

// A Channel with no Index gets a log line but no failure.
TEST(CapabilityParse, ChannelWithoutIndexIsLogged)
{
    CRecordPtr pRec;
    const CLogTail log;
    CDoc doc;
    doc.strChannels += "<Channel/>";
    EXPECT_EQ(Parse(doc.Build(), pRec), CAP_PARSE_OK);
    EXPECT_TRUE(log.Contains("CameraSession._parse_capability. Channel Index no Value")) << log.Text();
}

// The text area is 262,144 bytes; the text must end inside it.
TEST(CapabilityParse, TextMustEndWithANulInsideTheArea)
{
    std::string strDoc = CDoc{}.Build();
    // A document that fills the area exactly, its NUL in the last byte.
    std::vector<char> vecArea(kCapabilityTextSize, ' ');
    // The area starts out as spaces, so the bytes after the document are only trailing whitespace.
    std::memcpy(vecArea.data(), strDoc.data(), strDoc.size());
    vecArea.back() = '\0';
    CRecordPtr pRec;
    EXPECT_EQ(_parse_capability(vecArea.data(), vecArea.size(), pRec), CAP_PARSE_OK);

    // The same area without a NUL: refused, and nothing past the area is read (a separate
    // allocation of exactly the area's size lets the sanitizers see any over-read).
    auto pFull = std::make_unique<char[]>(kCapabilityTextSize);
    std::memcpy(pFull.get(), vecArea.data(), kCapabilityTextSize);
    // Overwriting the last byte leaves no NUL anywhere in the area.
    pFull[kCapabilityTextSize - 1] = ' ';
    // Keeps the earlier record so the test can check that failed calls never swap it out.
    CRecordPtr pKept = pRec;
    EXPECT_EQ(_parse_capability(pFull.get(), kCapabilityTextSize, pRec), CAP_PARSE_TEXT);
    EXPECT_EQ(pRec, pKept);  // an unreadable text leaves the record as it was

    // A NUL early in the area ends the text there, whatever follows.
    std::vector<char> vecCut(vecArea);
    // The NUL at offset 20 ends the text inside the document, so what is left is not well-formed.
    vecCut[20] = '\0';
    EXPECT_EQ(_parse_capability(vecCut.data(), vecCut.size(), pRec), CAP_PARSE_TEXT);

    // Sizes beyond the area, null and empty input are refused.
    std::string strJunk(1 << 20, 'x');
    for (size_t i = 0; i < strJunk.size(); i += 7) {
        // Mixes markup characters into the junk so it is not plain text.
        strJunk[i] = static_cast<char>('<' + (i % 5));
    }
    strJunk.back() = '\0';
    // A 1 MiB size is refused even though the buffer ends with a NUL.
    EXPECT_EQ(_parse_capability(strJunk.data(), strJunk.size(), pRec), CAP_PARSE_TEXT);
    EXPECT_EQ(_parse_capability(strJunk.data(), kCapabilityTextSize + 1, pRec), CAP_PARSE_TEXT);
    // At the area's size this buffer has no NUL, so it is refused.
    EXPECT_EQ(_parse_capability(strJunk.data(), kCapabilityTextSize, pRec), CAP_PARSE_TEXT);  // no NUL inside
    EXPECT_EQ(_parse_capability(nullptr, 100, pRec), CAP_PARSE_TEXT);
    // A size of zero is refused even though the text is valid.
    EXPECT_EQ(_parse_capability(strDoc.c_str(), 0, pRec), CAP_PARSE_TEXT);
    EXPECT_EQ(pRec, pKept);
}

// 1 MB of junk cut to the area with a NUL: read and refused as text.
TEST(CapabilityParse, JunkFillingTheAreaIsRefused)
{
    std::vector<char> vecArea(kCapabilityTextSize);
    // A fixed seed makes the junk the same on every run; bits 16 to 23 of each step give the byte.
    uint32_t uSeed = 12345;
    for (char& c : vecArea) {
        uSeed = uSeed * 1103515245u + 12345u;
        c = static_cast<char>((uSeed >> 16) & 0xFF);
        // Zero bytes become '<', so the only NUL is the one placed in the last byte.
        if (c == '\0') {
            c = '<';
        }
    }
    vecArea.back() = '\0';
    CRecordPtr pRec;
    EXPECT_EQ(_parse_capability(vecArea.data(), vecArea.size(), pRec), CAP_PARSE_TEXT);
    // Nothing but '<': deep by the count, refused before building a tree.
    std::fill(vecArea.begin(), vecArea.end() - 1, '<');
    EXPECT_EQ(_parse_capability(vecArea.data(), vecArea.size(), pRec), CAP_PARSE_TEXT);
    // No call in this test succeeded, so the pointer is still null.
    EXPECT_EQ(pRec, nullptr);
}

// Many elements inside the size limit: counts stay bounded by the declared numbers.
TEST(CapabilityParse, ManyElementsStayWithinTheDeclaredCounts)
{
    CDoc doc;
    std::string strItems;
    // About 200,000 bytes of Items behind an ItemNum of 100: only 100 are kept, and the surplus
    // fails the video step.
    while (strItems.size() < 200000) {
        strItems += Item("x", "1");
    }
    doc.strProfile = "<H264ProfileSupported><ItemNum>100</ItemNum>" + strItems + "</H264ProfileSupported>";
    std::string strChannels;
    // Many Channels that all use Index 1 each overwrite slot 1, so the vector does not grow.
    while (strChannels.size() < 40000) {
        strChannels += "<Channel><Index>1</Index></Channel>";
    }
    doc.strChannels += strChannels;
    const std::string strText = doc.Build();
    // The document must fit the area, so the refusals here come from the counts and not from the
    // size check.
    ASSERT_LT(strText.size(), kCapabilityTextSize);
    CRecordPtr pRec;
    EXPECT_EQ(Parse(strText, pRec), CAP_PARSE_VIDEO);  // more Items than ItemNum
    ASSERT_NE(pRec, nullptr);
    EXPECT_EQ(pRec->m_vecProfile.size(), 100u);

    doc.strProfile = List("H264ProfileSupported", {{"Main", "1"}});
    // With a valid profile list the channels are reached; every repeat of Index 1 falls into slot
    // 1, leaving exactly 2 channels.
    EXPECT_EQ(Parse(doc.Build(), pRec), CAP_PARSE_OK);
    EXPECT_EQ(pRec->m_vecChannel.size(), 2u);
}

}  // namespace
