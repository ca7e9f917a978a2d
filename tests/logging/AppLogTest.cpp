/*
 * Tests the application log path, where AppLog hands each line to the registered IAppLogTarget and
 * that target applies WriteAppLogLine with its own threshold. The fixture catches every written
 * line through the debug output hook, so a test sees exactly what reached output. The tests cover
 * logging with no target, threshold filtering and labels, threshold clamping, and unregistering.
 * They also check that concurrent callers never split a line and that unregistering waits for a
 * call already inside the target.
 */
#include <gtest/gtest.h>

#include "app/log/AppLog.h"
#include "platform/os/DebugOutput.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Stands in for the main window: the log threshold and the AddLog rule.
class CTestWindow : public IAppLogTarget {
public:
    explicit CTestWindow(int threshold) : m_iThreshold(threshold) {}
    // Keeps WriteAppLogLine's result, 0 when written and 1 when dropped, because AppLog itself
    // returns 0 either way.
    int AddLog(int level, const QString& text) override
    {
        m_iLastResult = WriteAppLogLine(m_iThreshold, level, text);
        return m_iLastResult;
    }
    int m_iThreshold;
    // Starts at -1 so a result left from no call at all cannot pass for 0 or 1.
    std::atomic<int> m_iLastResult{-1};
};

// Captures the debug output channel for the duration of a test.
class AppLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDebugOutputToStderr(false);
        // The hook can run on many threads at once (ManyThreadsWholeLines), so each append takes
        // the lock.
        SetDebugOutputHook([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_lines.push_back(text);
        });
    }
    void TearDown() override
    {
        // The target is cleared first so no later AppLog reaches a window that lived on the
        // finished test's stack; then the hook goes and stderr output returns.
        SetAppLogTarget(nullptr);
        SetDebugOutputHook(nullptr);
        SetDebugOutputToStderr(true);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Hands back a copy taken under the lock, so callers compare it without racing the hook.
        return m_lines;
    }
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

TEST_F(AppLogTest, NothingBeforeTheMainWindowExists)
{
    ASSERT_EQ(GetAppLogTarget(), nullptr);
    EXPECT_EQ(AppLog(1, "dialog device manager  create failed "), 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AppLogTest, ThresholdOneWritesOnlyErrors)
{
    CTestWindow wnd(1);
    SetAppLogTarget(&wnd);
    EXPECT_EQ(AppLog(2, "warning text"), 0);
    EXPECT_EQ(wnd.m_iLastResult, 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(AppLog(1, "text"), 0);
    EXPECT_EQ(wnd.m_iLastResult, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"[ERROR]text\n"});
}

TEST_F(AppLogTest, LabelsAndDropsAtThresholdFour)
{
    // At threshold 4, levels 1 to 4 get their labels, and 0 and -5 are still written with the
    // UNDEFIND label. Levels 5, 7 and 10 exceed the threshold and return 1 with nothing written.
    struct {
        int m_iLevel;
        int m_iResult;
        const char* m_szLine;
    } const cases[] = {
        {1, 0, "[ERROR]a\n"},  {2, 0, "[WARNING]a\n"}, {3, 0, "[INFO]a\n"},     {4, 0, "[DEBUG]a\n"},
        {0, 0, "[UNDEFIND]a\n"}, {-5, 0, "[UNDEFIND]a\n"}, {5, 1, nullptr}, {7, 1, nullptr}, {10, 1, nullptr},
    };
    for (const auto& c : cases) {
        m_lines.clear();
        EXPECT_EQ(WriteAppLogLine(4, c.m_iLevel, "a"), c.m_iResult) << c.m_iLevel;
        if (c.m_szLine != nullptr) {
            EXPECT_EQ(Lines(), std::vector<std::string>{c.m_szLine}) << c.m_iLevel;
        } else {
            EXPECT_TRUE(Lines().empty()) << c.m_iLevel;
        }
    }
    // Through the registered window as well; AppLog's own result stays 0.
    CTestWindow wnd(4);
    SetAppLogTarget(&wnd);
    m_lines.clear();
    EXPECT_EQ(AppLog(7, "dropped"), 0);
    EXPECT_EQ(wnd.m_iLastResult, 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(AppLog(2, QString::fromUtf8("[SYS][Open File][相机.dat]")), 0);
    // The expected line holds the UTF-8 bytes of the same file name, so non-ASCII text survives
    // the conversion unchanged.
    EXPECT_EQ(Lines(), std::vector<std::string>{"[WARNING][SYS][Open File][\xE7\x9B\xB8\xE6\x9C\xBA.dat]\n"});
}

TEST_F(AppLogTest, ThresholdClamp)
{
    // Worked cases: -3 and 0 rise to 1, while 5, 9 and INT_MAX fall to 4, so the threshold always
    // lands in 1..4.
    const int in[] = {-3, 0, 1, 2, 3, 4, 5, 9, 2147483647};
    const int out[] = {1, 1, 1, 2, 3, 4, 4, 4, 4};
    for (size_t i = 0; i < sizeof(in) / sizeof(in[0]); ++i) {
        EXPECT_EQ(ClampAppLogThreshold(in[i]), out[i]) << in[i];
    }
    EXPECT_EQ(kAppLogDefaultThreshold, 4);
}

TEST_F(AppLogTest, NothingAfterTheWindowUnregisters)
{
    CTestWindow wnd(4);
    SetAppLogTarget(&wnd);
    SetAppLogTarget(nullptr);
    EXPECT_EQ(AppLog(1, "late"), 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AppLogTest, ManyThreadsWholeLines)
{
    CTestWindow wnd(3);
    SetAppLogTarget(&wnd);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                AppLog(3, QString("[SYS][%1][add to dat file] %2").arg(t).arg(i));
                AppLog(4, "debug is above the threshold");
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    const std::vector<std::string> lines = Lines();
    // Eight threads with 200 level-3 lines each give exactly 1600 lines, because the level-4 lines
    // are dropped at threshold 3. Each line must arrive whole, with its label first and a newline
    // last.
    ASSERT_EQ(lines.size(), 8u * 200);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("[INFO][SYS][", 0), 0u) << line;
        EXPECT_EQ(line.back(), '\n');
    }
}

// A window that unregisters while another thread is inside its AddLog: unregistering returns
// only after that call has left the window.
class CSlowWindow : public IAppLogTarget {
public:
    int AddLog(int level, const QString& text) override
    {
        m_bEntered = true;
        while (!m_bUnregisterStarted) {
            std::this_thread::yield();
        }
        // Give a wrong unregister every chance to return early.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Read only after the main thread has started unregistering and a pause has passed, so an
        // unregister that returned early would show here as true.
        m_bSawUnregistered = m_bUnregistered.load();
        return 0;
    }
    std::atomic<bool> m_bEntered{false};
    std::atomic<bool> m_bUnregisterStarted{false};
    std::atomic<bool> m_bUnregistered{false};
    // Starts true so the test fails if AddLog never reaches its check.
    std::atomic<bool> m_bSawUnregistered{true};
};

TEST_F(AppLogTest, UnregisterWaitsForRunningCalls)
{
    CSlowWindow wnd;
    SetAppLogTarget(&wnd);
    std::thread worker([] { AppLog(1, "from a worker"); });
    while (!wnd.m_bEntered) {
        std::this_thread::yield();
    }
    wnd.m_bUnregisterStarted = true;
    // Must block until the worker's AddLog returns, so m_bUnregistered becomes true only after the
    // window has been left.
    SetAppLogTarget(nullptr);
    wnd.m_bUnregistered = true;
    worker.join();
    EXPECT_FALSE(wnd.m_bSawUnregistered);
}

}  // namespace
