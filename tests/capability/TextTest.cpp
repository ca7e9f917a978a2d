// Numbers, names and nesting as the reader takes them from the camera's text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "camera/capability/CapabilityText.h"

namespace {

using capability::_bounded_utf8;
using capability::_nesting_depth;
using capability::_to_int;

TEST(CapabilityText, DecimalConversionReadsLeadingDigitsAndRefusesWhatDoesNotFit)
{
    struct CCase {
        const char* pszText;
        bool bOk;
        int32_t iValue;
    };
    const CCase aCases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"  \t\n 7", true, 7},
        {"+15", true, 15},
        {"-3", true, -3},
        {"12abc", true, 12},
        {"abc", true, 0},  // no digits reads as 0
        {"", true, 0},
        {"-", true, 0},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"0000000000000000000000000000005", true, 5},
        {"2147483648", false, -99},
        {"-2147483649", false, -99},
        {"99999999999", false, -99},
        {"99999999999999999999999999999999999999", false, -99},
    };
    for (const CCase& c : aCases) {
        int32_t iValue = -99;
        EXPECT_EQ(_to_int(c.pszText, iValue), c.bOk) << c.pszText;
        EXPECT_EQ(iValue, c.iValue) << c.pszText;
    }
    int32_t iValue = -1;
    EXPECT_TRUE(_to_int(nullptr, iValue));
    EXPECT_EQ(iValue, 0);
}

TEST(CapabilityText, NamesAreCutAtACharacterBoundaryAndBadBytesBecomeQuestionMarks)
{
    struct CCase {
        const char* pszText;
        size_t nMax;
        std::string strExpected;
    };
    const CCase aCases[] = {
        {"Main Stream", 15, "Main Stream"},
        {"exactly15bytes!", 15, "exactly15bytes!"},
        {"sixteen bytes!!!", 15, "sixteen bytes!!"},
        {"主码流", 15, "主码流"},
        // Seven 3-byte characters: five fit into 15 bytes.
        {"一二三四五六七", 15, "一二三四五"},
        // 2-byte characters: seven fit, the eighth would need byte 16.
        {"éééééééééé", 15, "ééééééé"},
        // A 4-byte character that would cross the limit is left out whole.
        {"abcdefghijklm😀", 15, "abcdefghijklm"},
        {"a\xFF" "b", 15, "a?b"},
        {"\x80\x80", 15, "??"},
        {"\xC0\xAF", 15, "??"},           // overlong '/'
        {"\xED\xA0\x80", 15, "???"},      // surrogate
        {"\xF4\x90\x80\x80", 15, "????"}, // above U+10FFFF
        {"ab\xE4\xB8", 15, "ab??"},        // cut sequence at the end
        {"", 15, ""},
    };
    for (const CCase& c : aCases) {
        const std::string str = _bounded_utf8(c.pszText, c.nMax);
        EXPECT_EQ(str, c.strExpected) << c.pszText;
        EXPECT_LE(str.size(), c.nMax);
    }
    EXPECT_EQ(_bounded_utf8(nullptr, 15), "");
    // A 40-byte UTF-8 name.
    const std::string str40 = "码码码码码码码码码码码码码a";
    ASSERT_EQ(str40.size(), 40u);
    EXPECT_EQ(_bounded_utf8(str40.c_str(), 15), "码码码码码");
}

TEST(CapabilityText, NestingDepthCountsElementsOnly)
{
    struct CCase {
        std::string strText;
        int iDepth;
    };
    const CCase aCases[] = {
        {"", 0},
        {"<a/>", 1},
        {"<a></a>", 1},
        {"<a><b><c/></b></a>", 3},
        {"<a><b><c>x</c></b></a>", 3},
        {"<?xml version=\"1.0\"?><a><b/></a>", 2},
        {"<a><!-- <b><c><d> --></a>", 1},
        {"<a><![CDATA[<b><c><d>]]></a>", 1},
        {"<!DOCTYPE a [<!ENTITY x \"y\">]><a/>", 1},
        {"<a x='>' y=\"/\"><b/></a>", 2},
        {"<a x='/'><b></b></a>", 2},
        {"<a><b></b><c></c></a>", 2},
        {"<a><b><c>", 3},  // unclosed still counts
    };
    for (const CCase& c : aCases) {
        EXPECT_EQ(_nesting_depth(c.strText.data(), c.strText.size(), 64), c.iDepth) << c.strText;
    }
    // Counting stops once the limit is passed.
    std::string strDeep;
    for (int i = 0; i < 50000; ++i) {
        strDeep += "<a>";
    }
    EXPECT_EQ(_nesting_depth(strDeep.data(), strDeep.size(), 64), 65);
    // Only the given length is read.
    EXPECT_EQ(_nesting_depth(strDeep.data(), 9, 64), 3);
}

}  // namespace
