/*
 * Checks the logging library's text output, with a log file of its own for each test: levels and
 * formats written as given, overlong lines cut with a marker, lines from eight threads kept whole,
 * hex dumps of memory blocks, and which file is used when the requested place fails or is left
 * empty. Before any test runs, a global environment points XDG_STATE_HOME at a scratch folder, so
 * the default place never lands in the real home. Each test reads its file back with
 * CLogFile::Lines, which flushes first. Ordinary lines are compared by the part after the thread
 * tag, through CLogFile::Message; hex rows begin with their offset and are compared whole.
 */
#include <gtest/gtest.h>

#include "LogFile.h"
#include "ZOVezovAza.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The library's default place is under $XDG_STATE_HOME; keep it inside a scratch folder so the
// tests never write into the real home.
class CScratchStateHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable
        // std::string passed by data(); if it fails, XDG_STATE_HOME is left alone and m_strDir
        // stays empty.
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel-state-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) {
            m_strDir = made;
            ::setenv("XDG_STATE_HOME", m_strDir.c_str(), 1);
        }
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, so teardown cannot abort
        // the run.
        std::filesystem::remove_all(m_strDir, ec);
    }
    std::string m_strDir;
};

::testing::Environment* const g_pStateHome = ::testing::AddGlobalTestEnvironment(new CScratchStateHome);

TEST(PrintLog, LevelsPassThroughUnchanged)
{
    CLogFile log;
    ASSERT_EQ(log.m_iOpenResult, 0);
    // 10 and -7 are outside the usual levels, yet each must appear unchanged, so the library
    // neither clamps nor rejects a level.
    for (int level : {0, 1, 5, 6, 10, -7}) {
        PrintLog(level, "CDialogDeviceManager::checkDeviceConnectionStatus > in   dev %p level %d", nullptr, level);
    }
    PrintLog(3, "[SDK][SDK_RealPlay]{main|sub(%d)} %d:%s failed {%d %d }\n", 0, -5, "127.0.0.2", 1, 2);
    const std::vector<std::string> lines = log.Lines();
    // Six lines from the loop plus the SDK line; a seventh line here also shows that the trailing
    // line break adds no empty line.
    ASSERT_EQ(lines.size(), 7u);
    const char* heads[] = {"[0] ", "[1] ", "[5] ", "[6] ", "[10] ", "[-7] "};
    for (size_t i = 0; i < 6; ++i) {
        // rfind(head, 0) looks for the head only at position 0, so the result is 0 exactly when
        // the message starts with it.
        EXPECT_EQ(CLogFile::Message(lines[i]).rfind(heads[i], 0), 0u) << lines[i];
    }
    // The trailing line break of the text does not make an empty line.
    EXPECT_EQ(CLogFile::Message(lines[6]), "[3] [SDK][SDK_RealPlay]{main|sub(0)} -5:127.0.0.2 failed {1 2 }");
    char where[4096];
    // The return is the path's length, and the path itself is copied into the buffer.
    EXPECT_EQ(PrintLogGetFile(where, sizeof(where)), static_cast<int>(log.m_strFile.size()));
    EXPECT_EQ(std::string(where), log.m_strFile);
}

TEST(PrintLog, LongLinesAreCutWithAMarker)
{
    CLogFile log;
    const std::string big(100000, 'a');
    // 100000 'a's plus "|end" go far past the cap, so the text is cut before "|end" and the marker
    // is added; the 8400 bound leaves room for the "[4] " head and the marker.
    PrintLog(4, "%s|%s", big.c_str(), "end");
    PrintLog(4, "%s", std::string(8191, 'b').c_str());  // exactly fits
    // A cut inside a three-byte character drops the whole character.
    PrintLog(4, "%s%s", std::string(8190, 'c').c_str(), "\xE4\xB8\xAD\xE6\x96\x87");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string m0 = CLogFile::Message(lines[0]);
    EXPECT_LT(m0.size(), 8400u);
    EXPECT_NE(m0.find("aaaa ...[truncated "), std::string::npos) << m0.substr(m0.size() - 60);
    EXPECT_EQ(m0.find("end"), std::string::npos);
    EXPECT_EQ(CLogFile::Message(lines[1]), "[4] " + std::string(8191, 'b'));
    const std::string m2 = CLogFile::Message(lines[2]);
    // 8190 'c's leave one byte of the 8191 that fit, so the first three-byte character cannot fit;
    // it and the character after it are dropped, and the marker counts them as 6 bytes.
    EXPECT_NE(m2.find(std::string(8190, 'c') + " ...[truncated 6 bytes]"), std::string::npos);
}

TEST(PrintLog, OddFormatsDoNotCrash)
{
    CLogFile log;
    // A null format still gives a line, with a placeholder text in place of the message.
    PrintLog(1, nullptr);
    PrintLog(1, "%s", "");
    PrintLog(1, "100%% done, %5.1f%%", 99.5);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(CLogFile::Message(lines[0]), "[1] (null format)");
    // Message keeps the space after "[1]", so an empty message reads "[1] ".
    EXPECT_EQ(CLogFile::Message(lines[1]), "[1] ");
    // %% prints one percent sign and %5.1f pads 99.5 to five columns, hence the two spaces after
    // the comma.
    EXPECT_EQ(CLogFile::Message(lines[2]), "[1] 100% done,  99.5%");
}

TEST(PrintLog, EightThreadsEveryLineWhole)
{
    CLogFile log;
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Even workers log at 5 and odd ones at 10, so each line's level can be checked
                // against its worker number.
                PrintLog(t % 2 == 0 ? 5 : 10, "worker %d line %d payload %s end", t, i, "0123456789abcdef");
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    std::set<std::pair<int, int>> seen;
    for (const std::string& line : log.Lines()) {
        int level = 0;
        int t = 0;
        int i = 0;
        char tail[8] = {};
        const std::string msg = CLogFile::Message(line);
        // All four fields match only if the line is whole; a line spliced with another thread's
        // text fails here.
        ASSERT_EQ(std::sscanf(msg.c_str(), "[%d] worker %d line %d payload 0123456789abcdef %3s", &level, &t, &i, tail),
                  4)
            << line;
        ASSERT_STREQ(tail, "end");
        EXPECT_EQ(level, t % 2 == 0 ? 5 : 10);
        // insert returns false for a pair already seen, which catches a line written twice; the
        // size check below catches a lost one, since 8 × 500 = 4000.
        EXPECT_TRUE(seen.insert({t, i}).second) << "twice: " << line;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

TEST(PrintContent, HexDumpRows)
{
    CLogFile log;
    unsigned char block[20];
    for (int i = 0; i < 20; ++i) {
        // Bytes 0..15 are 0x00..0x0f and bytes 16..19 are the letters A to D, so the block holds
        // both control bytes and printable ones.
        block[i] = static_cast<unsigned char>(i < 16 ? i : 'A' + i - 16);
    }
    PrintLog(3, "void CDlgSenior::mem2ui_code size=%d ", 20);
    PrintContent(3, block, 20, 4);
    const std::vector<std::string> lines = log.Lines();
    // One PrintLog line, then the content header, then two rows: the first 16 bytes and the 4 that
    // remain.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(CLogFile::Message(lines[1]), "[3] content size=20 width=4");
    // Width 4 splits the row into groups of four bytes with an extra space between groups; the
    // control bytes show as dots in the text column.
    EXPECT_EQ(lines[2], "00000000  00 01 02 03  04 05 06 07  08 09 0a 0b  0c 0d 0e 0f  |................|");
    // The short last row is padded to the full hex width so its text column lines up; the offset
    // 00000010 is 16.
    EXPECT_EQ(lines[3], "00000010  41 42 43 44                                         |ABCD|");
}

TEST(PrintContent, WidthOutsideOneToFifteenMeansNoGroups)
{
    CLogFile log;
    const char text[] = "Hello, world! 0123";
    // 0, 16 and -3 are all outside 1..15, so each gives one ungrouped row; size 16 stops the dump
    // at "01", before the last two characters of the text.
    PrintContent(3, text, 16, 0);
    PrintContent(3, text, 16, 16);
    PrintContent(3, text, 16, -3);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 6u);
    // Each call writes a header and then one row, so the rows sit at 1, 3 and 5.
    for (size_t k : {1u, 3u, 5u}) {
        EXPECT_EQ(lines[k], "00000000  48 65 6c 6c 6f 2c 20 77 6f 72 6c 64 21 20 30 31  |Hello, world! 01|");
    }
}

TEST(PrintContent, NullEmptyAndOversizedBlocks)
{
    CLogFile log;
    const char one = 'x';
    // A null block with a positive size, and sizes 0 and -9, each give only a header marked (null)
    // or (empty) and no rows.
    PrintContent(3, nullptr, 5, 4);
    PrintContent(3, &one, 0, 4);
    PrintContent(3, &one, -9, 4);
    std::vector<unsigned char> big(100 * 1024, 0x5A);
    // 4096 rows of 16 bytes show 65536 of the 102400 bytes, leaving 102400 - 65536 = 36864 for the
    // closing note.
    PrintContent(6, big.data(), static_cast<int>(big.size()), 4);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u + 1 + 4096 + 1);
    EXPECT_EQ(CLogFile::Message(lines[0]), "[3] content (null) size=5 width=4");
    EXPECT_EQ(CLogFile::Message(lines[1]), "[3] content (empty) size=0 width=4");
    EXPECT_EQ(CLogFile::Message(lines[2]), "[3] content (empty) size=-9 width=4");
    EXPECT_EQ(CLogFile::Message(lines[3]), "[6] content size=102400 width=4");
    // The last row shown starts at 4095 × 16 = 65520, which is 0xfff0.
    EXPECT_EQ(lines[3 + 4096].substr(0, 10), "0000fff0  ");
    EXPECT_EQ(lines.back(), "... 36864 more bytes not shown");
}

TEST(PrintLogFile, UnusablePlaceFallsBackWithoutThrowing)
{
    // The folder cannot be made under /proc, so the call returns 1 instead of failing, and later
    // calls must still work.
    EXPECT_EQ(PrintLogSetFile("/proc/no-such-folder/vantrel.log"), 1);
    char where[16] = "untouched";
    // With no file in use, the buffer is set to an empty string and 0 is returned.
    EXPECT_EQ(PrintLogGetFile(where, sizeof(where)), 0);
    EXPECT_STREQ(where, "");
    PrintLog(1, "to stderr %d", 1);
    PrintContent(1, "ab", 2, 4);
    EXPECT_EQ(PrintLogGetFile(nullptr, 0), 0);
    // Leaves the library as CLogFile's destructor does, so the next test starts from the same
    // state.
    PrintLogSetFile(nullptr);
}

TEST(PrintLogFile, DefaultPlaceFollowsXdgStateHome)
{
    CLogFile scratch;
    // The global environment has already set XDG_STATE_HOME, so its value is saved here and put
    // back at the end.
    const char* old = std::getenv("XDG_STATE_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_STATE_HOME", scratch.m_strDir.c_str(), 1);
    // An empty name asks for the default place, which is built from XDG_STATE_HOME as the expected
    // path below shows.
    EXPECT_EQ(PrintLogSetFile(""), 0);
    PrintLog(2, "default place");
    const std::string expected = scratch.m_strDir + "/vantrel/log/vantrel.log";
    char where[4096];
    PrintLogGetFile(where, sizeof(where));
    EXPECT_EQ(std::string(where), expected);
    std::ifstream in(expected);
    std::string line;
    ASSERT_TRUE(static_cast<bool>(std::getline(in, line)));
    EXPECT_EQ(CLogFile::Message(line), "[2] default place");
    char small[8];
    // As with snprintf, the return is the full length, while only 7 characters and the terminator
    // fit in 8 bytes.
    EXPECT_EQ(PrintLogGetFile(small, sizeof(small)), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(small), expected.substr(0, 7));
    if (old != nullptr) {
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
