/*
 * Tests reading and writing settings in INI-style files. IniReadString takes a section, key,
 * default and cap of characters, writes the found value or the default to its output and returns a
 * status; section and key names match without regard to case or surrounding blanks, and the first
 * match in a section wins. IniReadInt parses the leading digits of a value and falls back to its
 * default. IniWriteString replaces or inserts one key line while keeping every other byte, the
 * line break style and a byte order mark, and refuses arguments that would change the file's
 * structure. Each case writes its file into a fresh CTempFolder.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/os/Ini.h"

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

using namespace std::string_literals;

// One reading case: its name, the file contents, the section and key asked for, and the expected
// output and status.
struct SReadCase {
    const char* m_szName;
    std::string m_strFile;
    const char* m_szSection;
    const char* m_szKey;
    std::string m_strExpected;
    int m_iResult;
};

class IniRead : public ::testing::TestWithParam<SReadCase> {};

TEST_P(IniRead, ReadsWhatItCan)
{
    const SReadCase& c = GetParam();
    CTempFolder dir;
    const std::string path = dir.File("Config.ini");
    CTempFolder::Write(path, c.m_strFile);
    // out starts as "stale" so each case shows the output is overwritten, either with the value or
    // with the default "dflt".
    std::string out = "stale";
    // The cap of 15 characters applies to every case.
    EXPECT_EQ(IniReadString(path, c.m_szSection, c.m_szKey, "dflt", out, 15), c.m_iResult);
    EXPECT_EQ(out, c.m_strExpected);
}

// A one-megabyte line of 'x', showing that an overlong line neither stops later lines being read
// nor is lost when writing.
const std::string kLongLine(1024 * 1024, 'x');

// Each case is named by m_szName. A line without '=', a key before any section, commented lines
// and lines of a look-alike section are skipped; a NUL ends its line, so "langu\0age=zz" has no
// '=' and "language=e\0n" reads as "e". The cap counts characters, not bytes: one three-byte
// character and fourteen letters make 15 characters (17 bytes), and the character after them is
// dropped whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    ::testing::Values(
        SReadCase{"NamesIgnoreCaseAndBlanks", "[general]\nLanguage = cn\n", "General", "language", "cn", INI_OK},
        SReadCase{"SectionNameWithBlanks", "[  Log  ]\nLEVEL\t=\t3 \n", "Log", "level", "3", INI_OK},
        SReadCase{"MissingKey", "[General]\nlanguage=cn\n", "General", "help_info", "dflt", INI_NOT_FOUND},
        SReadCase{"MissingSection", "[Log]\nlevel=1\n", "General", "language", "dflt", INI_NOT_FOUND},
        SReadCase{"KeyOfAnotherSection", "[Other]\nlanguage=en\n[General]\nx=1\n", "General", "language", "dflt",
                  INI_NOT_FOUND},
        SReadCase{"KeyBeforeAnySection", "language=en\n[General]\n", "General", "language", "dflt", INI_NOT_FOUND},
        SReadCase{"ValueKeepsInnerBlanksAndCase", "[General]\nlanguage=  E n  \n", "General", "language", "E n",
                  INI_OK},
        SReadCase{"EmptyValue", "[General]\nlanguage=\n", "General", "language", "", INI_OK},
        SReadCase{"CrLf", "[General]\r\nlanguage=en\r\n", "General", "language", "en", INI_OK},
        SReadCase{"ByteOrderMark", "\xEF\xBB\xBF[General]\nlanguage=en\n", "General", "language", "en", INI_OK},
        SReadCase{"NoFinalLineBreak", "[General]\nlanguage=en", "General", "language", "en", INI_OK},
        SReadCase{"GarbageLinesSkipped", "junk\n=orphan\n]][[\n[Gen\nlanguage=xx\n[General]\n;language=c\n"
                                         "#language=d\nlanguage=en\n",
                  "General", "language", "en", INI_OK},
        SReadCase{"HeaderWithoutBracketNamesSection", "[General\nlanguage=en\n", "General", "language", "en", INI_OK},
        SReadCase{"FirstOfDuplicatesWins", "[General]\nlanguage=en\nlanguage=cn\n", "General", "language", "en",
                  INI_OK},
        SReadCase{"NulEndsLine", "[General]\nlangu\0age=zz\nlanguage=e\0n\n"s, "General", "language", "e", INI_OK},
        SReadCase{"MegabyteLine", "[General]\n" + kLongLine + "\nlanguage=en\n", "General", "language", "en", INI_OK},
        SReadCase{"CappedAt15Chars", "[General]\nlanguage=abcdefghijklmnopqrstuvwxyz\n", "General", "language",
                  "abcdefghijklmno", INI_OK},
        SReadCase{"MegabyteValueCapped", "[General]\nlanguage=" + kLongLine + "\n", "General", "language",
                  std::string(15, 'x'), INI_OK},
        SReadCase{"CapNeverSplitsUtf8", "[General]\nlanguage=\xE4\xB8\xAD" + std::string(14, 'a') + "\xE6\x96\x87\n",
                  "General", "language", "\xE4\xB8\xAD" + std::string(14, 'a'), INI_OK},
        SReadCase{"BinaryGarbage", "\x01\x02\xFF\xFE[\x80]\n\xC3=\n"s, "General", "language", "dflt",
                  INI_NOT_FOUND}),
    [](const ::testing::TestParamInfo<SReadCase>& p) { return std::string(p.param.m_szName); });

TEST(IniReadEdges, MissingFileFolderOrBadArgumentsGiveDefault)
{
    CTempFolder dir;
    std::string out;
    // A missing file gives INI_NO_FILE, and the empty default reaches the output.
    EXPECT_EQ(IniReadString(dir.File("none.ini"), "General", "language", "", out, 15), INI_NO_FILE);
    EXPECT_EQ(out, "");
    EXPECT_EQ(IniReadString(dir.Path(), "General", "language", "d", out, 15), INI_NO_FILE);  // a folder
    EXPECT_EQ(out, "d");
    // A null default leaves the output empty.
    EXPECT_EQ(IniReadString(dir.File("a/b/c.ini"), "General", "language", nullptr, out, 15), INI_NO_FILE);
    EXPECT_EQ(out, "");
    // A null section is refused with INI_BAD_ARGUMENT, yet the output still gets the default.
    EXPECT_EQ(IniReadString(dir.File("x.ini"), nullptr, "language", "d", out, 15), INI_BAD_ARGUMENT);
    EXPECT_EQ(out, "d");
    // The default is cut to the 15-character cap too, leaving "longer than fif".
    EXPECT_EQ(IniReadString(dir.File("x.ini"), "General", "language", "longer than fifteen", out, 15), INI_NO_FILE);
    EXPECT_EQ(out, "longer than fif");
}

TEST(IniReadInt, LeadingDigitsLikeThePlatformCall)
{
    struct {
        const char* m_szValue;
        int m_iExpected;
    } const cases[] = {
        {"4", 4},       {"  9  ", 9},         {"-3", -3},         {"+7", 7},          {"25", 25},
        {"12abc", 12},  {"0x10", 0},          {"abc", 77},        {"", 77},           {"-", 77},
        {"- 5", 77},    {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"007", 7},
    };
    CTempFolder dir;
    const std::string path = dir.File("Config.ini");
    // Each value is written under [Log] and read with section and key in other cases; parsing
    // stops at the first non-digit, so "12abc" gives 12 and "0x10" gives 0, values with no digit
    // after an optional sign give the default 77, and out-of-range numbers clamp to INT_MAX or
    // INT_MIN.
    for (const auto& c : cases) {
        CTempFolder::Write(path, std::string("[Log]\nlevel=") + c.m_szValue + "\n");
        EXPECT_EQ(IniReadInt(path, "LOG", "Level", 77), c.m_iExpected) << "value \"" << c.m_szValue << "\"";
    }
    // An absent key returns the default, here 0, and a missing file returns its default, here 4.
    EXPECT_EQ(IniReadInt(path, "Log", "sdk_level", 0), 0);
    EXPECT_EQ(IniReadInt(dir.File("missing.ini"), "Log", "level", 4), 4);
}

// One writing case: the file before, and exactly the bytes expected after help_info is set to
// "nil" in [General].
struct SWriteCase {
    const char* m_szName;
    std::string m_strBefore;
    std::string m_strAfter;
};

class IniWrite : public ::testing::TestWithParam<SWriteCase> {};

TEST_P(IniWrite, ChangesOnlyTheKeyLine)
{
    const SWriteCase& c = GetParam();
    CTempFolder dir;
    const std::string path = dir.File("Config.ini");
    CTempFolder::Write(path, c.m_strBefore);
    // After the bytes are compared, reading the key back checks that the written line is found by
    // IniReadString.
    ASSERT_EQ(IniWriteString(path, "General", "help_info", "nil"), INI_OK);
    EXPECT_EQ(CTempFolder::Read(path), c.m_strAfter);
    std::string out;
    EXPECT_EQ(IniReadString(path, "General", "help_info", "", out, 15), INI_OK);
    EXPECT_EQ(out, "nil");
}

// The matched line is replaced whole, with the key as given and no blanks around '='; a new key
// goes after the section's last entry and before any blank line; later duplicates in the section
// are removed while other sections keep theirs; if the section appears twice, the key is changed
// where it stands; line breaks follow the file's own style, and a missing final break is added
// before new text.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(
        SWriteCase{"ReplacesInPlace", "; settings\n[General]\nlanguage = cn\n  Help_Info = auto \n\n[Log]\nlevel=3\n",
                   "; settings\n[General]\nlanguage = cn\nhelp_info=nil\n\n[Log]\nlevel=3\n"},
        SWriteCase{"AddsAfterLastEntryOfSection", "[General]\nlanguage=cn\n\n[Log]\nlevel=3\n",
                   "[General]\nlanguage=cn\nhelp_info=nil\n\n[Log]\nlevel=3\n"},
        SWriteCase{"AddsToSectionAtEndWithoutBreak", "[Log]\nlevel=3\n[general]\nlanguage=cn",
                   "[Log]\nlevel=3\n[general]\nlanguage=cn\nhelp_info=nil\n"},
        SWriteCase{"AppendsMissingSection", "[Log]\nlevel=3", "[Log]\nlevel=3\n[General]\nhelp_info=nil\n"},
        SWriteCase{"EmptyFile", "", "[General]\nhelp_info=nil\n"},
        SWriteCase{"KeepsCrLf", "[General]\r\nlanguage=cn\r\n", "[General]\r\nlanguage=cn\r\nhelp_info=nil\r\n"},
        SWriteCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[General]\r\nhelp_info=auto\r\n",
                   "\xEF\xBB\xBF[General]\r\nhelp_info=nil\r\n"},
        SWriteCase{"DuplicatesBecomeOneLine", "[General]\nhelp_info=a\nx=1\nhelp_info=b\n[Log]\nhelp_info=c\n",
                   "[General]\nhelp_info=nil\nx=1\n[Log]\nhelp_info=c\n"},
        SWriteCase{"SameSectionTwice", "[General]\nx=1\n[Log]\nlevel=2\n[GENERAL]\nhelp_info=auto\n",
                   "[General]\nx=1\n[Log]\nlevel=2\n[GENERAL]\nhelp_info=nil\n"},
        SWriteCase{"CommentedKeyIsNotTheKey", "[General]\n;help_info=auto\n",
                   "[General]\n;help_info=auto\nhelp_info=nil\n"},
        SWriteCase{"GarbageAndNulKeptByteForByte", "\x01\xFFjunk\0\n[General]\nlan\0g=x\nhelp_info=auto\n"s,
                   "\x01\xFFjunk\0\n[General]\nlan\0g=x\nhelp_info=nil\n"s},
        SWriteCase{"MegabyteLineKept", "[General]\n" + kLongLine + "\nhelp_info=auto\n",
                   "[General]\n" + kLongLine + "\nhelp_info=nil\n"}),
    [](const ::testing::TestParamInfo<SWriteCase>& p) { return std::string(p.param.m_szName); });

TEST(IniWriteEdges, CreatesFileAndTogglesWithOneLine)
{
    CTempFolder dir;
    const std::string path = dir.File("Config.ini");
    CTempFolder::Write(path, "[General]\nlanguage=cn\n[Log]\nlevel=2\nsdk_level=5\n");
    // Three writes of the same key leave one help_info line, placed after the section's last entry
    // and before [Log], holding the last value.
    const char* values[] = {"auto", "nil", "auto"};
    for (const char* v : values) {
        ASSERT_EQ(IniWriteString(path, "General", "help_info", v), INI_OK);
    }
    EXPECT_EQ(CTempFolder::Read(path), "[General]\nlanguage=cn\nhelp_info=auto\n[Log]\nlevel=2\nsdk_level=5\n");
    // Nothing but the settings file is left in the folder (no temporary files).
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    const std::string fresh = dir.File("new.ini");
    // Writing to a file that does not exist creates it with just the section and key.
    ASSERT_EQ(IniWriteString(fresh, "General", "help_info", "auto"), INI_OK);
    EXPECT_EQ(CTempFolder::Read(fresh), "[General]\nhelp_info=auto\n");
}

TEST(IniWriteEdges, FailuresReportAndLeaveTheFileAlone)
{
    CTempFolder dir;
    // A missing folder is not created; the write reports INI_WRITE_FAILED.
    EXPECT_EQ(IniWriteString(dir.File("no/such/folder/Config.ini"), "General", "help_info", "auto"),
              INI_WRITE_FAILED);
    EXPECT_NE(IniWriteString(dir.Path(), "General", "help_info", "auto"), INI_OK);  // a folder
    EXPECT_NE(IniWriteString("/proc/version", "General", "help_info", "auto"), INI_OK);

    const std::string path = dir.File("Config.ini");
    const std::string before = "[General]\nhelp_info=auto\n";
    CTempFolder::Write(path, before);
    // Refused with INI_BAD_ARGUMENT: any null, a blank key, a key containing '=' or starting with
    // ';' or '[', a section containing ']', a value with a line break and an empty path; the final
    // read shows the file kept every byte.
    EXPECT_EQ(IniWriteString(path, nullptr, "help_info", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", nullptr, "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", "help_info", nullptr), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", " ", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", "a=b", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", ";help_info", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", "[Log]", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "Gen]eral", "k", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString(path, "General", "help_info", "auto\n[Evil]\nk=v"), INI_BAD_ARGUMENT);
    EXPECT_EQ(IniWriteString("", "General", "help_info", "x"), INI_BAD_ARGUMENT);
    EXPECT_EQ(CTempFolder::Read(path), before);
}

TEST(IniWriteEdges, KeepsModeAndFollowsLink)
{
    CTempFolder dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("Config.ini");
    CTempFolder::Write(real, "[General]\n");
    // Mode 0640 is set on the target so the check below can tell whether the write kept it.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, link);
    // The write goes through the link: the link stays a link, the target gets the new line, and
    // its permission bits, masked with 07777, are still 0640.
    ASSERT_EQ(IniWriteString(link, "General", "help_info", "auto"), INI_OK);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(CTempFolder::Read(real), "[General]\nhelp_info=auto\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
