/*
 * Checks CNotifyManager as a publish/subscribe bus: sinks register per notification id with
 * AddNotify, Notify calls each registered sink's NotifySink in registration order with the
 * parameter unchanged, and RemoveNotify drops a sink's first occurrence. RecordingSink writes
 * name:id:param into one journal shared by the fixture's three sinks, so the order of delivery can
 * be compared as a single vector. Its m_onNotify hook lets a sink change registrations, or notify
 * again, in the middle of a delivery. The cases pin that a removal made during a Notify takes
 * effect for later sinks in that same delivery, while an addition waits for the next Notify.
 * Further cases cover notifying from several threads and the process-wide instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bus/NotifyIds.h"
#include "bus/NotifyManager.h"

namespace {

// A sink that records what it receives into a shared journal and can run an action on delivery.
struct RecordingSink : INotifySink {
    RecordingSink(std::string name, std::vector<std::string>& journal) : m_strName(std::move(name)), m_journal(journal) {}
    void NotifySink(int id, NotifyParam param) override
    {
        // Entries read name:id:param, so sink A receiving id 70 with parameter 0 records A:70:0.
        m_journal.push_back(m_strName + ":" + std::to_string(id) + ":" + std::to_string(param));
        if (m_onNotify) {
            // The hook runs after the entry is recorded, so a sink's own delivery is journaled
            // before anything it triggers.
            m_onNotify(id);
        }
    }
    std::string m_strName;
    std::vector<std::string>& m_journal;
    std::function<void(int)> m_onNotify;
};

class BusTest : public ::testing::Test {
protected:
    CNotifyManager m_bus;
    // m_journal is declared before the sinks because members initialise in declaration order and
    // each sink binds a reference to it.
    std::vector<std::string> m_journal;
    RecordingSink m_a{"A", m_journal};
    RecordingSink m_b{"B", m_journal};
    RecordingSink m_c{"C", m_journal};
};

TEST_F(BusTest, DeliversInRegistrationOrderWithParameterUnchanged)
{
    m_bus.AddNotify(N__MAINPREVIEW_ETCPARAMS_START, &m_b);
    m_bus.AddNotify(N__MAINPREVIEW_ETCPARAMS_START, &m_a);
    m_bus.AddNotify(N__CAMERA_DELETE, &m_c);
    // A large value shaped like a pointer checks that the whole parameter arrives unchanged.
    const NotifyParam pointerLike = static_cast<NotifyParam>(0x7fff12345678);
    m_bus.Notify(N__MAINPREVIEW_ETCPARAMS_START, pointerLike);
    // B comes before A because it was registered first, and C, registered for another id, receives
    // nothing; the 70 in the entries is the id's value.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"B:70:" + std::to_string(pointerLike),
                                                   "A:70:" + std::to_string(pointerLike)}));
}

TEST_F(BusTest, IdWithoutReceiversChangesNothing)
{
    m_bus.AddNotify(N__CAMERA_NEW_ONLINE, &m_a);
    // Notifying an id nobody registered returns 0 and must not create an entry for it, as
    // HasNotify shows.
    EXPECT_EQ(m_bus.Notify(N__CAMERA_LOADED, 1), 0);
    EXPECT_FALSE(m_bus.HasNotify(N__CAMERA_LOADED));
    EXPECT_TRUE(m_journal.empty());
}

TEST_F(BusTest, SinkAddedTwiceReceivesTwiceAndRemoveTakesFirstOccurrence)
{
    m_bus.AddNotify(N__PLAYBACK__PAUSE, &m_a);
    m_bus.AddNotify(N__PLAYBACK__PAUSE, &m_b);
    m_bus.AddNotify(N__PLAYBACK__PAUSE, &m_a);
    m_bus.Notify(N__PLAYBACK__PAUSE, 1);
    // Duplicates are kept, so A is called once for each of its two registrations.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:406:1", "B:406:1", "A:406:1"}));

    m_journal.clear();
    m_bus.RemoveNotify(N__PLAYBACK__PAUSE, &m_a);
    m_bus.Notify(N__PLAYBACK__PAUSE, 0);
    // Only the first A is removed, leaving B followed by the second A.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"B:406:0", "A:406:0"}));
}

TEST_F(BusTest, ListStaysAfterLastRemovalAndUnknownRemovalsChangeNothing)
{
    m_bus.AddNotify(N__CAMERA_NETINFO_CHANGED, &m_a);
    EXPECT_EQ(m_bus.RemoveNotify(N__CAMERA_NETINFO_CHANGED, &m_a), 0);
    // Removing the last sink leaves an empty list behind, so the id still counts as known.
    EXPECT_TRUE(m_bus.HasNotify(N__CAMERA_NETINFO_CHANGED));

    // Removing from an unknown id, removing a sink that was never added and adding a null sink
    // each give a nonzero result, and the failed removal does not create the unknown id.
    EXPECT_NE(m_bus.RemoveNotify(N__PLAYBACK__SEEK, &m_a), 0);
    EXPECT_FALSE(m_bus.HasNotify(N__PLAYBACK__SEEK));
    EXPECT_NE(m_bus.RemoveNotify(N__CAMERA_NETINFO_CHANGED, &m_b), 0);
    EXPECT_NE(m_bus.AddNotify(N__CAMERA_NEW_ONLINE, nullptr), 0);
    m_bus.Notify(N__CAMERA_NETINFO_CHANGED, 0);
    EXPECT_TRUE(m_journal.empty());
}

// Registrations changed by a sink while a notification is being delivered.
TEST_F(BusTest, SinkRemovesAnotherDuringDelivery)
{
    m_bus.AddNotify(70, &m_a);
    m_bus.AddNotify(70, &m_b);
    m_bus.AddNotify(70, &m_c);
    // A removes B while the list for 70 is being walked, so B is skipped but C, after it, still
    // runs.
    m_a.m_onNotify = [this](int) { m_bus.RemoveNotify(70, &m_b); };
    m_bus.Notify(70, 0);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:70:0", "C:70:0"}));
}

TEST_F(BusTest, SinkRemovesItselfAndLaterSinksStillRun)
{
    m_bus.AddNotify(70, &m_a);
    m_bus.AddNotify(70, &m_b);
    // A removing itself must not make the walk skip B; from the second Notify on, only B is left.
    m_a.m_onNotify = [this](int) { m_bus.RemoveNotify(70, &m_a); };
    m_bus.Notify(70, 0);
    m_bus.Notify(70, 1);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:70:0", "B:70:0", "B:70:1"}));
}

TEST_F(BusTest, RemovedAndReaddedSinkWaitsForTheNextDelivery)
{
    m_bus.AddNotify(70, &m_a);
    m_bus.AddNotify(70, &m_b);
    // B is removed and appended again during the delivery; the new entry is not reached in this
    // pass, and the next pass sees A then B.
    m_a.m_onNotify = [this](int) {
        m_bus.RemoveNotify(70, &m_b);
        m_bus.AddNotify(70, &m_b);
    };
    m_bus.Notify(70, 0);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:70:0"}));
    m_a.m_onNotify = nullptr;
    m_journal.clear();
    m_bus.Notify(70, 1);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:70:1", "B:70:1"}));
}

TEST_F(BusTest, NestedNotifyThatRegistersForTheOuterId)
{
    m_bus.AddNotify(70, &m_a);
    m_bus.AddNotify(71, &m_b);
    m_a.m_onNotify = [this](int id) {
        if (id == 70) {
            // A notifies 71 from inside the delivery of 70, and B, on receiving 71, adds C to 70;
            // the outer delivery still ends without C.
            m_bus.Notify(71, 0);
        }
    };
    m_b.m_onNotify = [this](int) { m_bus.AddNotify(70, &m_c); };
    m_bus.Notify(70, 0);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:70:0", "B:71:0"}));
    m_journal.clear();
    m_a.m_onNotify = nullptr;
    m_bus.Notify(70, 2);
    // Only the next Notify for 70 reaches C, after A.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"A:70:2", "C:70:2"}));
}

// Background senders (the connection monitor) notify while the UI thread registers and removes.
TEST(BusThreads, NotifyFromWorkersWhileRegistrationsChange)
{
    CNotifyManager bus;
    struct CountingSink : INotifySink {
        std::atomic<int> m_iCount{0};
        // Relaxed atomic adds are enough, since the count is read only after every sender has
        // joined.
        void NotifySink(int, NotifyParam) override { m_iCount.fetch_add(1, std::memory_order_relaxed); }
    } stable, churn;
    bus.AddNotify(N__CAMERA_NEW_ONLINE, &stable);

    constexpr int kPerThread = 20000;
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t) {
        senders.emplace_back([&bus] {
            for (int i = 0; i < kPerThread; ++i) {
                bus.Notify(N__CAMERA_NEW_ONLINE, i);
            }
        });
    }
    // The main thread adds and removes churn 5000 times while three threads notify, so
    // registrations change during deliveries.
    for (int i = 0; i < 5000; ++i) {
        bus.AddNotify(N__CAMERA_NEW_ONLINE, &churn);
        bus.RemoveNotify(N__CAMERA_NEW_ONLINE, &churn);
    }
    for (auto& s : senders) {
        s.join();
    }
    // stable is never removed, so each of the 3 x 20000 notifications must reach it exactly once,
    // 60000 in all.
    EXPECT_EQ(stable.m_iCount.load(), 3 * kPerThread);
}

TEST(BusGlobal, OneBusPerProcess)
{
    // Two calls must give the same pointer, and it must not be null.
    EXPECT_EQ(GetNotifyManager(), GetNotifyManager());
    EXPECT_NE(GetNotifyManager(), nullptr);
}

}  // namespace
