// Numbered window timers: re-arming, killing from the handler, ids per window, requests from
// other threads.
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

TEST(Timers, SecondSetTimerWithSameIdRearmsIt)
{
    // One-shot use as the screens make it: the handler kills the timer.
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.onTimer = [&](unsigned nID) { wnd.KillTimer(nID); };
    ASSERT_TRUE(wnd.SetTimer(1, 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));   // no events handled meanwhile
    const qint64 tSecond = wnd.clock.elapsed();
    ASSERT_TRUE(wnd.SetTimer(1, 60));
    ASSERT_TRUE(PumpUntil([&] { return !wnd.timers.empty(); }));
    PumpFor(150);
    ASSERT_EQ(wnd.timers.size(), 1u);
    // Not the first arming's tick (due about 20 ms after the second call): the period counts
    // again from the second call.
    EXPECT_GE(wnd.timerTimesMs[0] - tSecond, 50);
}

TEST(Timers, KillInsideHandlerStopsItAndLeavesOtherWindowsSameIdRunning)
{
    CProbeWnd a;
    CProbeWnd b;
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop());
    a.onTimer = [&](unsigned nID) { a.KillTimer(nID); };
    ASSERT_TRUE(a.SetTimer(11, 5));
    ASSERT_TRUE(b.SetTimer(11, 5));
    ASSERT_TRUE(PumpUntil([&] { return b.timers.size() >= 8; }));
    EXPECT_EQ(a.timers, std::vector<unsigned>{11});
    for (unsigned id : b.timers)
        EXPECT_EQ(id, 11u);
    EXPECT_TRUE(b.KillTimer(11));
    EXPECT_FALSE(b.KillTimer(11));
    const size_t nB = b.timers.size();
    PumpFor(40);
    EXPECT_EQ(b.timers.size(), nB);
}

TEST(Timers, SeveralIdsInOneWindowTickIndependently)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.SetTimer(0, 3);
    wnd.SetTimer(101, 3);
    ASSERT_TRUE(PumpUntil([&] {
        const auto n0 = std::count(wnd.timers.begin(), wnd.timers.end(), 0u);
        const auto n101 = std::count(wnd.timers.begin(), wnd.timers.end(), 101u);
        return n0 >= 3 && n101 >= 3;
    }));
    wnd.KillTimer(0);
    const auto n101Before = std::count(wnd.timers.begin(), wnd.timers.end(), 101u);
    const size_t nAll = wnd.timers.size();
    ASSERT_TRUE(PumpUntil([&] { return std::count(wnd.timers.begin(), wnd.timers.end(), 101u) >= n101Before + 3; }));
    // After the kill only 101 ticked.
    for (size_t i = nAll; i < wnd.timers.size(); ++i)
        EXPECT_EQ(wnd.timers[i], 101u);
}

TEST(Timers, RequestedFromWorkerTickOnUiThreadAndCanBeKilledFromThere)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    std::thread([&] { EXPECT_TRUE(wnd.SetTimer(7, 5)); }).join();
    ASSERT_TRUE(PumpUntil([&] { return wnd.timers.size() >= 2; }));
    for (const auto& id : wnd.timerThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
    std::thread([&] { EXPECT_TRUE(wnd.KillTimer(7)); }).join();
    PumpFor(30);   // the kill request is handled first
    const size_t n = wnd.timers.size();
    PumpFor(50);
    EXPECT_EQ(wnd.timers.size(), n);
}

TEST(Timers, DestroyedWindowStopsItsTimers)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.SetTimer(1, 2);
    ASSERT_TRUE(PumpUntil([&] { return !wnd.timers.empty(); }));
    wnd.onTimer = [&](unsigned) { wnd.DestroyWindow(); };
    ASSERT_TRUE(PumpUntil([&] { return wnd.GetSafeHwnd() == nullptr; }));
    const size_t n = wnd.timers.size();
    PumpFor(30);
    EXPECT_EQ(wnd.timers.size(), n);
    EXPECT_FALSE(wnd.SetTimer(1, 2));   // no window, no timer
}

} // namespace
