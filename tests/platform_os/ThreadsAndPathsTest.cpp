/*
 * Exercises the platform layer's threading and process helpers: a recursive critical section and
 * its scoped lock, and the executable and current-directory paths. It also covers backslash
 * conversion, path joining, the debug-output hook under concurrent writers, and the millisecond
 * sleep and tick count.
 */
#include <gtest/gtest.h>

#include "platform/os/AppPath.h"
#include "platform/os/CriticalSection.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Sleep.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CriticalSection, ReentrantForOwnerExclusiveForOthers)
{
    CCriticalSection cs;
    // The lock counts entries by the owning thread and is free again only when every CAutoLock on
    // it has gone.
    CAutoLock outer(cs);
    {
        CAutoLock inner(cs);  // the same thread enters again
        bool otherGotIt = true;
        // TryLock from another thread must fail while this thread holds the lock, however many
        // times it has entered.
        std::thread([&] { otherGotIt = cs.TryLock(); }).join();
        EXPECT_FALSE(otherGotIt);
    }
    bool stillHeld = true;
    std::thread([&] { stillHeld = !cs.TryLock(); }).join();
    EXPECT_TRUE(stillHeld);  // released once, entered twice
}

TEST(CriticalSection, GuardsACounter)
{
    CCriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CAutoLock lock(cs);
                ++counter;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Four threads of 20000 guarded increments must total exactly 80000; a lost update would show
    // as less.
    EXPECT_EQ(counter, 80000);
}

TEST(AppPath, ExecutableFolderAndCurrentDirectory)
{
    const std::string exe = GetExePath();
    ASSERT_FALSE(exe.empty());
    // Requires the test binary to be named platform_os_test and GetExeDir to return its folder.
    EXPECT_EQ(std::filesystem::path(exe).filename().string(), "platform_os_test");
    EXPECT_EQ(GetExeDir(), std::filesystem::path(exe).parent_path().string());
    EXPECT_TRUE(std::filesystem::exists(GetExeDir() + "/platform_os_test"));
    EXPECT_EQ(GetCurrentDir(), std::filesystem::current_path().string());
}

TEST(AppPath, SlashesAndJoins)
{
    EXPECT_EQ(ToSlashPath("img3\\en\\core\\list-header.JPG"), "img3/en/core/list-header.JPG");
    EXPECT_EQ(ToSlashPath(".\\save_video\\"), "./save_video/");
    EXPECT_EQ(JoinPath("/opt/v", "img3/a.jpg"), "/opt/v/img3/a.jpg");
    // JoinPath leaves exactly one slash at the joint whether or not either side has one. An empty
    // base returns the relative part unchanged.
    EXPECT_EQ(JoinPath("/opt/v/", "/img3/a.jpg"), "/opt/v/img3/a.jpg");
    EXPECT_EQ(JoinPath("/", "a"), "/a");
    EXPECT_EQ(JoinPath("", "a"), "a");
    EXPECT_TRUE(IsAbsolutePath("/a"));
    EXPECT_FALSE(IsAbsolutePath("a/b"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

TEST(DebugOutput, HookSeesTextExactlyAndWholeFromEveryThread)
{
    std::vector<std::string> seen;
    // Stderr echo is off so the hook is the only output; both settings are restored before
    // checking.
    SetDebugOutputToStderr(false);
    // seen has no lock of its own, so the test relies on DebugOutput calling the hook for one call
    // at a time.
    SetDebugOutputHook([&](const std::string& text) { seen.push_back(text); });
    DebugOutput("no line break");
    DebugOutput("");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                DebugOutput("thread " + std::to_string(t) + " line " + std::to_string(i) + "\n");
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    SetDebugOutputHook(nullptr);
    SetDebugOutputToStderr(true);
    ASSERT_EQ(seen.size(), 2u + 8 * 200);
    EXPECT_EQ(seen[0], "no line break");
    EXPECT_EQ(seen[1], "");
    std::vector<int> next(8, 0);
    for (size_t k = 2; k < seen.size(); ++k) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(seen[k].c_str(), "thread %d line %d\n", &t, &i), 2) << seen[k];
        ASSERT_TRUE(t >= 0 && t < 8);
        // Lines from different threads may interleave, but each line must arrive whole and each
        // thread's numbers in order 0, 1, 2 and so on.
        EXPECT_EQ(i, next[static_cast<size_t>(t)]++);  // each thread's lines in its own order
    }
}

TEST(Sleep, TickCountAdvances)
{
    const uint64_t before = GetTickCountMs();
    Sleep(20);
    // At least 20 ms must pass, and Sleep(0) must simply return.
    EXPECT_GE(GetTickCountMs(), before + 20);
    Sleep(0);
}

}  // namespace
