// The list rules: the video and audio lists (ItemNum, Items in order, 21/22/23/31/32/201/205) and the
// per-channel lists (ItemNum bounds, every sibling after the first Item, Name and Value required).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml2.h>

#include "CapDocs.h"
#include "LogTail.h"
#include "camera/capability/CapabilityLists.h"

namespace {

using namespace capability;
using capdocs::Item;
using capdocs::List;

// One list entry reduced to the fields the cases compare, so whole lists can be checked in one
// EXPECT_EQ.
struct CEntry {
    int32_t iKind;
    int32_t iIndex;
    int32_t iValue;
    std::string strName;
};

// Copies each parsed entry into a CEntry and also checks that both reserved words were left at 0,
// because CEntry does not carry them.
std::vector<CEntry> Entries(const std::vector<CItemCapability>& vec)
{
    std::vector<CEntry> out;
    for (const CItemCapability& e : vec) {
        out.push_back({e.m_iKind, e.m_iIndex, e.m_iValue, e.m_strName});
        EXPECT_EQ(e.m_aiReserved[0], 0);
        EXPECT_EQ(e.m_aiReserved[1], 0);
    }
    return out;
}

// Field-by-field equality, which EXPECT_EQ needs in order to compare vectors of entries.
bool operator==(const CEntry& a, const CEntry& b)
{
    return a.iKind == b.iKind && a.iIndex == b.iIndex && a.iValue == b.iValue && a.strName == b.strName;
}

// Lets gtest print an entry as {kind,index,value,"name"} when a comparison fails.
void PrintTo(const CEntry& e, std::ostream* os)
{
    *os << "{" << e.iKind << "," << e.iIndex << "," << e.iValue << ",\"" << e.strName << "\"}";
}

// The shape of an entry counted by ItemNum but never filled: kind 0, index -1, value 0, empty
// name. For example, ItemNum 3 with two Items gives two filled entries and then this one.
const CEntry kUnfilled{0, -1, 0, ""};

// Builds n filled entries with indexes 0..n-1 that share one kind, value and name, as produced by
// a list of n identical Items.
std::vector<CEntry> Filled(int n, int32_t iKind, int32_t iValue, const std::string& strName)
{
    std::vector<CEntry> vec;
    for (int i = 0; i < n; ++i) {
        vec.push_back({iKind, i, iValue, strName});
    }
    return vec;
}

// Per the case names: 21 means no list element, 22 no ItemNum, 23 an ItemNum outside 1..100 or
// unreadable, 31 more Items than ItemNum, 32 a Value past 32 bits, and 205 an unknown list name or
// a name that does not match the kind.
TEST(CapabilityList, VideoAndAudioListRules)
{
    struct CCase {
        const char* pszWhat;
        std::string strBody;  // children of the parent element
        const char* pszList;
        int32_t iKind;
        int iResult;
        std::vector<CEntry> vecExpected;
    };
    // Where a list fails part-way (31, 32), the entries read before the failure are kept; for 32
    // the remaining slot stays unfilled.
    const CCase aCases[] = {
        {"two items", List("EncTypeSupported", {{"H264", "1"}, {"H265", "2"}}), "EncTypeSupported", 3, 0,
         {{3, 0, 1, "H264"}, {3, 1, 2, "H265"}}},
        {"kind follows the caller", List("EncTypeSupported", {{"AAC", "1"}}), "EncTypeSupported", 101, 0,
         {{101, 0, 1, "AAC"}}},
        {"no list element", List("Other", {{"a", "1"}}), "SoundType", 100, 21, {}},
        {"no ItemNum", "<SoundType>" + Item("Mono", "1") + "</SoundType>", "SoundType", 100, 22, {}},
        {"ItemNum 0", List("SoundType", {{"Mono", "1"}}, "0"), "SoundType", 100, 23, {}},
        {"ItemNum 101", List("SoundType", {{"Mono", "1"}}, "101"), "SoundType", 100, 23, {}},
        {"ItemNum -1", List("SoundType", {{"Mono", "1"}}, "-1"), "SoundType", 100, 23, {}},
        {"ItemNum empty", "<SoundType><ItemNum></ItemNum>" + Item("Mono", "1") + "</SoundType>", "SoundType", 100,
         23, {}},
        {"ItemNum not a number", List("SoundType", {{"Mono", "1"}}, "two"), "SoundType", 100, 23, {}},
        {"ItemNum past 32 bits", List("SoundType", {{"Mono", "1"}}, "4294967297"), "SoundType", 100, 23, {}},
        {"ItemNum 3 with two Items", List("RateType", {{"CBR", "0"}, {"VBR", "1"}}, "3"), "RateType", 6, 0,
         {{6, 0, 0, "CBR"}, {6, 1, 1, "VBR"}, kUnfilled}},
        {"ItemNum 2 with three Items", List("RateType", {{"CBR", "0"}, {"VBR", "1"}, {"ARB", "2"}}, "2"),
         "RateType", 6, 31, {{6, 0, 0, "CBR"}, {6, 1, 1, "VBR"}}},
        {"ItemNum 100", List("BitrateList", std::vector<capdocs::CItem>(100, {"x", "7"})), "BitrateList", 103, 0,
         Filled(100, 103, 7, "x")},
        {"other elements between Items are passed over",
         "<AudioInput><ItemNum>2</ItemNum><Note/>" + Item("MicIn", "1") + "<Note>x</Note>" + Item("LineIn", "2") +
             "</AudioInput>",
         "AudioInput", 104, 0, {{104, 0, 1, "MicIn"}, {104, 1, 2, "LineIn"}}},
        {"Item without Name or Value",
         "<SampleRateList><ItemNum>3</ItemNum><Item><Value>5</Value></Item><Item><Name>8kHz</Name></Item>"
         "<Item/></SampleRateList>",
         "SampleRateList", 102, 0, {{102, 0, 5, ""}, {102, 1, 0, "8kHz"}, {102, 2, 0, ""}}},
        {"empty Name and Value", List("SoundType", {{"", ""}}), "SoundType", 100, 0, {{100, 0, 0, ""}}},
        {"Value not a number reads as 0", List("SoundType", {{"Mono", "one"}, {"Stereo", "2ch"}}), "SoundType",
         100, 0, {{100, 0, 0, "Mono"}, {100, 1, 2, "Stereo"}}},
        {"Value past 32 bits stops the list", List("SoundType", {{"Mono", "1"}, {"Big", "99999999999"}}),
         "SoundType", 100, 32, {{100, 0, 1, "Mono"}, kUnfilled}},
        {"negative Value", List("SoundType", {{"Low", "-2147483648"}}), "SoundType", 100, 0,
         {{100, 0, INT32_MIN, "Low"}}},
        {"long names cut to 15 bytes", List("SoundType", {{"A very long sound type name", "1"}, {"立体声立体声立体声", "2"}}),
         "SoundType", 100, 0, {{100, 0, 1, "A very long sou"}, {100, 1, 2, "立体声立体"}}},
        {"markup in names is read as text", List("SoundType", {{"a&amp;b&lt;c", "1"}}), "SoundType", 100, 0,
         {{100, 0, 1, "a&b<c"}}},
        {"unknown list name", List("Foo", {{"a", "1"}}), "Foo", 3, 205, {}},
        {"known name, other kind", List("RateType", {{"a", "1"}}), "RateType", 3, 205, {}},
    };
    // Each case wraps its body in a <P> parent and parses it into a fresh, empty vector, so no
    // case sees entries left over from another.
    for (const CCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(("<P>" + c.strBody + "</P>").c_str()), tinyxml2::XML_SUCCESS);
        std::vector<CItemCapability> vec;
        // The caller's kind is copied into every entry (3, 101, 103 and so on), and indexes count
        // Items in document order from 0.
        EXPECT_EQ(_parse_capability_list(doc.RootElement(), c.pszList, c.iKind, vec), c.iResult);
        EXPECT_EQ(Entries(vec), c.vecExpected);
    }
}

// A null parent reads as a missing list element, but a null list name is reported as a bad kind
// even when the parent is also null.
TEST(CapabilityList, NullParentIsNoList)
{
    std::vector<CItemCapability> vec;
    EXPECT_EQ(_parse_capability_list(nullptr, "SoundType", 100, vec), CAP_LIST_NO_ELEMENT);
    EXPECT_EQ(_parse_capability_list(nullptr, nullptr, 100, vec), CAP_LIST_BAD_KIND);
}

// A kind mismatch is logged with the list name; the log tail is opened before the call so that it
// holds only this call's output.
TEST(CapabilityList, FailuresAreLogged)
{
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(("<P>" + List("Foo", {{"a", "1"}}) + "</P>").c_str()), tinyxml2::XML_SUCCESS);
    std::vector<CItemCapability> vec;
    const CLogTail log;
    EXPECT_EQ(_parse_capability_list(doc.RootElement(), "Foo", 6, vec), CAP_LIST_BAD_KIND);
    EXPECT_TRUE(log.Contains("invalid cs_type = Foo  ")) << log.Text();
}

// One per-channel list in a channel element: result and (index, value, name) of every entry.
struct CChannelEntry {
    // Only index, value and name are compared here, because the three per-channel entry types
    // share these fields.
    int32_t iIndex;
    int32_t iValue;
    std::string strName;
    // The defaulted comparison (C++20) is enough, since all three fields compare directly.
    bool operator==(const CChannelEntry&) const = default;
};

// Prints {index,value,"name"} in failure messages.
void PrintTo(const CChannelEntry& e, std::ostream* os)
{
    *os << "{" << e.iIndex << "," << e.iValue << ",\"" << e.strName << "\"}";
}

// Works for resolution, frame-rate and item entries alike, because each has m_iIndex, m_iValue and
// m_strName.
template <class TEntry>
std::vector<CChannelEntry> ChannelEntries(const std::vector<TEntry>& vec)
{
    std::vector<CChannelEntry> out;
    for (const TEntry& e : vec) {
        out.push_back({e.m_iIndex, e.m_iValue, e.m_strName});
    }
    return out;
}

// Selects which per-channel parser a case runs: resolutions, frame rates or video sources.
enum EListKind { kRes, kFps, kLens };

// pszLog, when set, is a text that must appear in the log after the parse; nullptr skips the log
// check.
struct CChannelCase {
    const char* pszWhat;
    EListKind eList;
    std::string strChannelBody;
    int iResult;
    std::vector<CChannelEntry> vecExpected;
    const char* pszLog = nullptr;
};

// Runs the chosen parser on the channel element, converts its entries, and returns the parser's
// result code.
int RunChannelList(EListKind eList, const tinyxml2::XMLElement* pChannel, std::vector<CChannelEntry>& vecOut)
{
    int iRet = 0;
    if (eList == kRes) {
        std::vector<CResolutionCapability> vec;
        iRet = _parse_capability_res(pChannel, vec);
        vecOut = ChannelEntries(vec);
    } else if (eList == kFps) {
        std::vector<CFrameRateCapability> vec;
        iRet = _parse_capability_fps(pChannel, vec);
        vecOut = ChannelEntries(vec);
    } else {
        std::vector<CItemCapability> vec;
        iRet = _parse_cap_stream_lens(pChannel, vec);
        for (const CItemCapability& e : vec) {
            // Video-source entries come from the item list type but are expected to keep kind 0.
            EXPECT_EQ(e.m_iKind, 0);  // video sources keep kind 0
        }
        vecOut = ChannelEntries(vec);
    }
    return iRet;
}

// n identical filled entries, indexed 0..n-1, for the cases that fill a list up to its limit.
std::vector<CChannelEntry> ChannelFilled(int n, int32_t iValue, const std::string& strName)
{
    std::vector<CChannelEntry> vec;
    for (int i = 0; i < n; ++i) {
        vec.push_back({i, iValue, strName});
    }
    return vec;
}

// Concatenates n copies of one Item, used to reach ItemNum limits such as 20, 60 and 6.
std::string Repeat(const std::string& strItem, int n)
{
    std::string str;
    for (int i = 0; i < n; ++i) {
        str += strItem;
    }
    return str;
}

// Per-channel rules shown by these cases: ItemNum runs from 1 up to 20 for resolutions, 60 for
// frame rates and 6 for video sources; a missing element or ItemNum returns 0 with no entries; 1
// means ItemNum is invalid, 2 a missing or empty Name, 3 a missing or out-of-range Value.
TEST(CapabilityList, PerChannelListRules)
{
    // When an entry fails, that slot stays unfilled {-1,0,""} and nothing after it is read, while
    // earlier entries are kept; names are cut to 63 bytes for resolutions and 15 bytes for frame
    // rates.
    const CChannelCase aCases[] = {
        {"resolutions", kRes, List("Resolution", {{"1080P(1920*1080)", "3"}, {"HD720P(1280*720)", "2"}}), 0,
         {{0, 3, "1080P(1920*1080)"}, {1, 2, "HD720P(1280*720)"}}},
        {"no Resolution element", kRes, List("FrameRate", {{"25fps", "13"}}), 0, {}},
        {"Resolution without ItemNum", kRes, "<Resolution>" + Item("D1", "1") + "</Resolution>", 0, {}},
        {"Resolution with empty ItemNum", kRes, "<Resolution><ItemNum/>" + Item("D1", "1") + "</Resolution>", 0, {}},
        {"Resolution ItemNum 21", kRes, List("Resolution", {{"D1", "1"}}, "21"), 1, {},
         "CameraSession._parse_capability_res. Resolution ItemNum invalid"},
        {"Resolution ItemNum 0", kRes, List("Resolution", {{"D1", "1"}}, "0"), 1, {}},
        {"Resolution ItemNum past 32 bits", kRes, List("Resolution", {{"D1", "1"}}, "99999999999"), 1, {}},
        {"Resolution ItemNum 20", kRes, "<Resolution><ItemNum>20</ItemNum>" + Repeat(Item("x", "0"), 20) +
                                            "</Resolution>",
         0, ChannelFilled(20, 0, "x")},
        {"fewer elements than ItemNum leave unfilled entries", kRes, List("Resolution", {{"D1", "1"}}, "3"), 0,
         {{0, 1, "D1"}, {-1, 0, ""}, {-1, 0, ""}}},
        {"elements beyond ItemNum are not read", kRes,
         List("Resolution", {{"D1", "1"}, {"QVGA", "0"}, {"bad", "x"}}, "1"), 0, {{0, 1, "D1"}}},
        {"every sibling after the first Item is an entry", kRes,
         "<Resolution><ItemNum>2</ItemNum>" + Item("D1", "1") +
             "<Other><Name>QVGA</Name><Value>0</Value></Other></Resolution>",
         0, {{0, 1, "D1"}, {1, 0, "QVGA"}}},
        {"a sibling without Name fails", kRes,
         "<Resolution><ItemNum>2</ItemNum>" + Item("D1", "1") + "<Note>x</Note></Resolution>", 2,
         {{0, 1, "D1"}, {-1, 0, ""}}, "CameraSession._parse_capability_res. Resolution Name not get "},
        {"elements before the first Item are passed over", kRes,
         "<Resolution><Note/><ItemNum>1</ItemNum>" + Item("D1", "1") + "</Resolution>", 0, {{0, 1, "D1"}}},
        {"Resolution Item without Value", kRes,
         "<Resolution><ItemNum>1</ItemNum><Item><Name>D1</Name></Item></Resolution>", 3, {{-1, 0, ""}},
         "CameraSession._parse_capability_res. Resolution Value not get "},
        {"Resolution Item with empty Name", kRes, List("Resolution", {{"", "1"}}), 2, {{-1, 0, ""}}},
        {"Resolution Value past 32 bits", kRes, List("Resolution", {{"D1", "99999999999"}}), 3, {{-1, 0, ""}}},
        {"Resolution Value not a number reads as 0", kRes, List("Resolution", {{"D1", "D1"}}), 0, {{0, 0, "D1"}}},
        {"resolution names are kept up to 63 bytes", kRes,
         List("Resolution", {{"1080P(1920*1080) progressive, full range, long text: 0123456789ABCDEF", "3"}}), 0,
         {{0, 3, "1080P(1920*1080) progressive, full range, long text: 0123456789"}}},
        {"frame rates", kFps, List("FrameRate", {{"25fps", "13"}, {"30fps", "14"}}), 0,
         {{0, 13, "25fps"}, {1, 14, "30fps"}}},
        {"FrameRate ItemNum 60", kFps, "<FrameRate><ItemNum>60</ItemNum>" + Repeat(Item("f", "1"), 60) +
                                           "</FrameRate>",
         0, ChannelFilled(60, 1, "f")},
        {"FrameRate ItemNum 61", kFps, List("FrameRate", {{"25fps", "13"}}, "61"), 1, {},
         "CameraSession._parse_capability_fps. FrameRate ItemNum invalid "},
        {"FrameRate Item without Name", kFps, "<FrameRate><ItemNum>1</ItemNum><Item><Value>1</Value></Item></FrameRate>",
         2, {{-1, 0, ""}}, "CameraSession._parse_capability_fps. FrameRate Name not get "},
        {"FrameRate Item without Value", kFps, "<FrameRate><ItemNum>1</ItemNum><Item><Name>a</Name></Item></FrameRate>",
         3, {{-1, 0, ""}}, "CameraSession._parse_capability_fps. FrameRate Value not get "},
        {"frame-rate names are cut to 15 bytes", kFps, List("FrameRate", {{"twenty-five frames", "13"}}), 0,
         {{0, 13, "twenty-five fra"}}},
        {"video sources", kLens, List("VideoSource", {{"Foreground", "0"}, {"Middle", "1"}}), 0,
         {{0, 0, "Foreground"}, {1, 1, "Middle"}}},
        {"VideoSource ItemNum 6", kLens, "<VideoSource><ItemNum>6</ItemNum>" + Repeat(Item("s", "1"), 6) +
                                             "</VideoSource>",
         0, ChannelFilled(6, 1, "s")},
        {"VideoSource ItemNum 7", kLens, List("VideoSource", {{"s", "1"}}, "7"), 1, {},
         "CameraSession._parse_cap_stream_lens. VideoSource ItemNum invalid "},
        {"VideoSource Item without Name", kLens,
         "<VideoSource><ItemNum>1</ItemNum><Item><Value>1</Value></Item></VideoSource>", 2, {{-1, 0, ""}},
         "CameraSession._parse_cap_stream_lens. VideoSource Name not get "},
        {"VideoSource Item without Value", kLens,
         "<VideoSource><ItemNum>1</ItemNum><Item><Name>a</Name></Item></VideoSource>", 3, {{-1, 0, ""}},
         "CameraSession._parse_cap_stream_lens. VideoSource Value not get "},
    };
    // Every case parses its body inside a <Channel> root, and each gets its own log tail so the
    // expected message must come from that case.
    for (const CChannelCase& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(("<Channel>" + c.strChannelBody + "</Channel>").c_str()), tinyxml2::XML_SUCCESS);
        const CLogTail log;
        std::vector<CChannelEntry> vec;
        EXPECT_EQ(RunChannelList(c.eList, doc.RootElement(), vec), c.iResult);
        EXPECT_EQ(vec, c.vecExpected);
        if (c.pszLog != nullptr) {
            EXPECT_TRUE(log.Contains(c.pszLog)) << log.Text();
        }
    }
    // A null channel element gives 0 and no resolution entries, matching the result for a channel
    // that has no Resolution element.
    std::vector<CResolutionCapability> vec;
    EXPECT_EQ(_parse_capability_res(nullptr, vec), 0);
    EXPECT_TRUE(vec.empty());
}

}  // namespace
