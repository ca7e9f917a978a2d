// Posted and sent messages across threads, waits that keep the queue moving, and a stress run.
#include "TestWindows.h"

#include "platform/window/Handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// WM_USER + 1 and WM_PROBE + 1 give two distinct private message numbers for the checks below.
constexpr unsigned WM_PROBE = WM_USER + 1;

TEST(Posting, FromWorkerArrivesOnUiThreadInOrderWithSameParameters)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    const HWND h = wnd.GetSafeHwnd();
    // The worker is joined before any pumping, so all three posts sit in the queue before the
    // first is delivered.
    std::thread worker([h] {
        PostMessage(h, WM_PROBE, 1, 10);
        PostMessage(h, WM_PROBE, 2, -20);
        // An all-ones wParam and an lParam wider than 32 bits check that parameters travel
        // unchanged.
        PostMessage(h, WM_PROBE + 1, ~WPARAM(0), LPARAM(0x7FFFFFFF12345678));
    });
    worker.join();
    // Waiting for at least three and then asserting exactly three also catches duplicated
    // deliveries.
    ASSERT_TRUE(PumpUntil([&] { return wnd.messages.size() >= 3; }));
    ASSERT_EQ(wnd.messages.size(), 3u);
    EXPECT_EQ(wnd.messages[0].msg, WM_PROBE);
    EXPECT_EQ(wnd.messages[0].wParam, 1u);
    EXPECT_EQ(wnd.messages[0].lParam, 10);
    EXPECT_EQ(wnd.messages[1].wParam, 2u);
    EXPECT_EQ(wnd.messages[1].lParam, -20);
    EXPECT_EQ(wnd.messages[2].msg, WM_PROBE + 1);
    EXPECT_EQ(wnd.messages[2].wParam, ~WPARAM(0));
    EXPECT_EQ(wnd.messages[2].lParam, LPARAM(0x7FFFFFFF12345678));
    // Every handler call ran on the test's thread, although every post came from the worker.
    for (const SRecord& r : wnd.messages)
        EXPECT_EQ(r.thread, std::this_thread::get_id());
}

TEST(Posting, PostsRunOnUiAndTimerRequestsFromOneThreadKeepTheirOrder)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    const HWND h = wnd.GetSafeHwnd();
    std::vector<int> order;
    std::thread worker([&] {
        PostMessage(h, WM_PROBE, 1, 0);
        // The function records how many messages had been handled when it ran: 1 means after the
        // first post and before the second.
        RunOnUi([&] { order.push_back(int(wnd.messages.size())); });
        PostMessage(h, WM_PROBE, 3, 0);
    });
    worker.join();
    // RunOnUi adds no record, so two records are the full set.
    ASSERT_TRUE(PumpUntil([&] { return wnd.messages.size() == 2; }));
    // The function ran between the two messages.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(wnd.messages[0].wParam, 1u);
    EXPECT_EQ(wnd.messages[1].wParam, 3u);
}

TEST(Posting, ToAWindowGoneBeforeDeliveryIsDropped)
{
    auto pWnd = std::make_unique<CProbeWnd>();
    ASSERT_TRUE(pWnd->CreateTop());
    const HWND h = pWnd->GetSafeHwnd();
    std::thread worker([h] {
        for (int i = 0; i < 50; ++i)
            PostMessage(h, WM_PROBE, WPARAM(i), 0);
    });
    worker.join();
    // Destroying object and window with posts still queued checks that no queued message reaches
    // the freed object.
    pWnd.reset();   // object and window gone with 50 messages queued for it
    PumpFor(50);
    EXPECT_FALSE(IsWindow(h));
    // A handle whose window is gone refuses new posts as well.
    EXPECT_FALSE(PostMessage(h, WM_PROBE, 0, 0));

    // Destroyed window, object still alive: dropped as well, nothing reaches the object.
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    const HWND h2 = wnd.GetSafeHwnd();
    PostMessage(h2, WM_PROBE, 1, 0);
    // The window goes before any pumping, so the queued message must be dropped although the
    // object still exists.
    wnd.DestroyWindow();
    PumpFor(30);
    EXPECT_TRUE(wnd.messages.empty());
}

TEST(Sending, OnUiThreadRunsHandlerBeforeReturningItsResult)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    // OnMessage returns lAnswer, which SendMessage passes back to its caller.
    wnd.lAnswer = 4242;
    // On the UI thread the handler runs at once, so the record exists as soon as SendMessage
    // returns.
    EXPECT_EQ(SendMessage(wnd.GetSafeHwnd(), WM_PROBE, 7, 8), 4242);
    ASSERT_EQ(wnd.messages.size(), 1u);
    EXPECT_EQ(wnd.messages[0].wParam, 7u);
    // A null handle gives 0.
    EXPECT_EQ(SendMessage(nullptr, WM_PROBE, 0, 0), 0);
}

TEST(Sending, FromWorkerBlocksUntilUiHandledItAndReturnsTheResult)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    wnd.lAnswer = -7;
    const HWND h = wnd.GetSafeHwnd();
    std::atomic<LRESULT> lGot{0};
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        // The worker blocks here until the UI thread handles the message, so the main thread must
        // pump and not join first, or both would wait forever.
        lGot = SendMessage(h, WM_PROBE, 1, 2);
        bDone = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return bDone.load(); }));
    worker.join();
    EXPECT_EQ(lGot.load(), -7);
    ASSERT_EQ(wnd.messages.size(), 1u);
    // The handler ran on the main thread, not on the sending worker.
    EXPECT_EQ(wnd.messages[0].thread, std::this_thread::get_id());
}

TEST(Shutdown, PollingWaitKeepsWorkerUpdatesFlowingUntilItEnds)
{
    // The UI thread waits for a worker the way shutdown does (10 ms polls). The worker keeps
    // posting updates and also sends some, which only return once the UI thread handles them.
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop());
    const HWND h = wnd.GetSafeHwnd();
    // kPosts / kSends is 15, so a send follows posts 0, 15, ... 285: twenty sends in all.
    constexpr int kPosts = 300;
    constexpr int kSends = 20;
    std::atomic<bool> bFinished{false};
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            PostMessage(h, WM_PROBE, WPARAM(i), 0);
            if (i % (kPosts / kSends) == 0)
                SendMessage(h, WM_PROBE + 1, WPARAM(i), 0);
        }
        bFinished = true;
    });
    // WaitPumping checks the predicate every 10 ms while handling events, which lets the worker's
    // sends return and its posts drain.
    EXPECT_TRUE(WaitPumping([&] { return bFinished.load(); }, 10, 60000));
    worker.join();
    // The sends were all handled before the worker finished, but posts may still be queued; 300 +
    // 20 records are expected.
    PumpUntil([&] { return wnd.messages.size() >= size_t(kPosts + kSends); }, 10000);
    EXPECT_EQ(wnd.messages.size(), size_t(kPosts + kSends));
}

TEST(Posting, WidgetSettersFromWorkerAreCarriedToUiThread)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateTop(QRect(0, 0, 300, 200)));
    CProbeWnd child;
    ASSERT_TRUE(child.Create(&parent, 5, QRect(0, 0, 10, 10), WS_CHILD));
    std::thread worker([&] {
        // The setters are called off the UI thread and only take effect once the UI thread handles
        // them.
        child.MoveWindow(20, 30, 40, 50);
        child.ShowWindow(SW_SHOW);
        child.EnableWindow(false);
        child.SetWindowText(QStringLiteral("from worker"));
    });
    worker.join();
    // The text is set last, so once it shows, the earlier move, show and enable requests have been
    // applied too.
    ASSERT_TRUE(PumpUntil([&] { return child.GetWindowText() == QStringLiteral("from worker"); }));
    EXPECT_EQ(child.GetWidget()->geometry(), QRect(20, 30, 40, 50));
    EXPECT_FALSE(child.GetWidget()->isHidden());
    EXPECT_FALSE(child.IsWindowEnabled());
}

TEST(Stress, FourThreadsPostTenThousandEachWhileTimersRun)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 10000;
    // next[t] holds the lParam expected next from thread t; wp names the sending thread.
    struct CCounter : CProbeWnd {
        int iReceived = 0;
        int iOutOfOrder = 0;
        int iUnknown = 0;
        int next[kThreads] = {};
        LRESULT OnMessage(unsigned msg, WPARAM wp, LPARAM lp) override
        {
            // Any other message, or a thread index out of range, counts as unknown.
            if (msg != WM_PROBE || wp >= WPARAM(kThreads)) {
                ++iUnknown;
                return 0;
            }
            // Each thread posts 0 to kEach - 1 in order, so a gap or repeat counts once, and next
            // resynchronises to lp + 1.
            if (lp != next[wp])
                ++iOutOfOrder;
            next[wp] = int(lp) + 1;
            ++iReceived;
            return 0;
        }
    } wnd;
    ASSERT_TRUE(wnd.CreateTop());
    CProbeWnd ticker;
    ASSERT_TRUE(ticker.CreateTop());
    // Timers on both windows run during the flood so timer events mix with the posts.
    wnd.SetTimer(1, 1);
    ticker.SetTimer(1, 3);
    ticker.SetTimer(2, 7);

    const HWND h = wnd.GetSafeHwnd();
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([h, t] {
            for (int i = 0; i < kEach; ++i)
                PostMessage(h, WM_PROBE, WPARAM(t), LPARAM(i));
        });
    }
    // 4 threads times 10000 posts make 40000 messages; the two-minute limit only guards against a
    // hang.
    const bool bAll = PumpUntil([&] { return wnd.iReceived >= kThreads * kEach; }, 120000);
    for (auto& w : workers)
        w.join();
    // Pumping after the joins gives extra or duplicated deliveries a chance to appear in the
    // counts.
    PumpFor(20);   // anything extra would show up now
    EXPECT_TRUE(bAll);
    EXPECT_EQ(wnd.iReceived, kThreads * kEach);
    EXPECT_EQ(wnd.iOutOfOrder, 0);
    EXPECT_EQ(wnd.iUnknown, 0);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(wnd.next[t], kEach) << "thread " << t;
}

} // namespace
