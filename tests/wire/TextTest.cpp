/*
 * Tests the helpers for fixed-size char fields. Reading stops at the first NUL or at the field's
 * end. Writing refuses text that does not fit and then leaves the field unchanged. Truncation
 * never splits a UTF-8 character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wire/Records.h"
#include "wire/Text.h"

namespace {

using namespace wire;

TEST(TextFields, FullFieldWithoutNulIsReadToItsEndOnly)
{
    // The 16-byte user field of a login is followed by more text; a reader that looked for the NUL past
    // the field would return both.
    struct {
        char szUser[16];
        char szNext[16];
    } rec;
    std::memcpy(rec.szUser, "ABCDEFGHIJKLMNOP", 16);
    std::memcpy(rec.szNext, "qrstuvwxyz01234", 16);
    EXPECT_EQ(ReadText(rec.szUser), "ABCDEFGHIJKLMNOP");
    // The copy has all 16 bytes and nothing from szNext.
    EXPECT_EQ(ReadTextCopy(rec.szUser).size(), 16u);

    LanSearchResult found{};
    std::memset(found.szSerial, 'S', sizeof(found.szSerial));
    // The reserved bytes get a different letter, so a read that ran past the 20-byte serial would
    // show them in the result.
    std::memset(found.abyReserved24, 'x', sizeof(found.abyReserved24));
    EXPECT_EQ(ReadText(found.szSerial), std::string(20, 'S'));
}

TEST(TextFields, ReadStopsAtTheFirstNulAndHandlesEmptyFields)
{
    char szName[8] = {'a', 'b', 0, 'c', 'd', 0, 0, 0};
    EXPECT_EQ(ReadText(szName), "ab");
    // A null pointer or a zero length gives an empty string instead of a read.
    EXPECT_EQ(ReadText(nullptr, 8), "");
    EXPECT_EQ(ReadText(szName, 0), "");
}

TEST(TextFields, WriteRefusesWhatDoesNotFitAndLeavesTheFieldAlone)
{
    struct Case {
        const char* pszText;
        TextFit fit;
        int iExpected;
    };
    // kTerminated keeps one byte for the NUL, so 15 characters fit a 16-byte field and 16 do not;
    // kFullWidth lets 16 fill it with no NUL, and refuses 17.
    const Case cases[] = {
        {"", TextFit::kTerminated, WIRE_OK},
        {"123456789012345", TextFit::kTerminated, WIRE_OK},
        {"1234567890123456", TextFit::kTerminated, WIRE_ERR_TEXT},
        {"1234567890123456", TextFit::kFullWidth, WIRE_OK},
        {"12345678901234567", TextFit::kFullWidth, WIRE_ERR_TEXT},
    };
    for (const Case& c : cases) {
        char szField[16];
        std::memset(szField, '#', sizeof(szField));
        EXPECT_EQ(WriteText(szField, c.pszText, c.fit), c.iExpected) << c.pszText;
        if (c.iExpected == WIRE_OK) {
            EXPECT_EQ(ReadText(szField), c.pszText);
            for (size_t i = std::strlen(c.pszText); i < sizeof(szField); ++i) {
                EXPECT_EQ(szField[i], 0) << "zero fill after " << c.pszText;
            }
        } else {
            EXPECT_EQ(std::string(szField, 16), std::string(16, '#'));
        }
    }
    char szField[8];
    // Text with an embedded NUL is refused, since reading it back would stop at that NUL.
    EXPECT_EQ(WriteText(szField, std::string_view("a\0b", 3)), WIRE_ERR_TEXT);
}

TEST(TextFields, TruncationKeepsWholeUtf8Characters)
{
    const std::string strCjk = "\xE6\x95\x99\xE5\xAE\xA4\xE4\xB8\x80";  // three 3-byte characters
    EXPECT_EQ(TruncateUtf8(strCjk, 9), strCjk);
    EXPECT_EQ(TruncateUtf8(strCjk, 8), strCjk.substr(0, 6));
    EXPECT_EQ(TruncateUtf8(strCjk, 5), strCjk.substr(0, 3));
    EXPECT_EQ(TruncateUtf8(strCjk, 2), "");
    EXPECT_EQ(TruncateUtf8("abc", 2), "ab");

    char szName[8];
    // An 8-byte field has 7 bytes before its NUL, and 7 would cut the third 3-byte character, so 6
    // bytes are written and byte 7 stays zero.
    EXPECT_EQ(WriteTextTruncated(szName, strCjk), 6u);
    EXPECT_EQ(ReadText(szName), strCjk.substr(0, 6));
    EXPECT_EQ(szName[7], 0);
}

}  // namespace
