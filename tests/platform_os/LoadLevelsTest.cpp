/*
 * Table tests for the pure load-level functions: CPU busy share from two time samples, memory
 * share from total and available, counter deltas with 32-bit wrap, and network use against link
 * speed. Each function turns a percentage into a level from 0 to 4. The expected levels throughout
 * agree with percent / 20 clamped to that range, so 39% gives 1, 40% gives 2 and 100% gives 4.
 */
#include <gtest/gtest.h>

#include "platform/os/LoadLevels.h"

#include <cstdint>
#include <vector>

namespace {

constexpr uint64_t kMax = UINT64_MAX;

TEST(CpuLoadLevel, Table)
{
    // Rows list idle, kernel, user, and kernel already includes idle, so the busy share is (kernel
    // + user - idle) / (kernel + user) over the deltas. For the 39% row the deltas 61, 80, 20 give
    // a total of 100 and a busy count of 39.
    struct {
        const char* m_szName;
        SCpuTimes m_prev;
        SCpuTimes m_cur;
        int m_iLevel;
    } const cases[] = {
        {"equal samples", {100, 500, 300}, {100, 500, 300}, 0},
        {"all idle", {0, 0, 0}, {100, 100, 0}, 0},
        {"fully busy (100% is clamped to 4)", {0, 0, 0}, {0, 50, 50}, 4},
        {"39% busy", {0, 0, 0}, {61, 80, 20}, 1},
        {"40% busy", {0, 0, 0}, {60, 80, 20}, 2},
        {"99% busy", {0, 0, 0}, {1, 50, 50}, 4},
        {"idle went backwards", {100, 500, 300}, {90, 600, 400}, 0},
        {"kernel went backwards", {100, 500, 300}, {150, 400, 400}, 0},
        {"idle above kernel + user", {0, 0, 0}, {500, 100, 100}, 0},
        {"counters near the top", {kMax - 1000, kMax - 1000, 0}, {kMax - 900, kMax - 500, 500}, 4},
        {"sum of deltas overflows", {0, 0, 0}, {0, kMax, kMax}, 0},
    };
    // Rows that go backwards, have idle above the busy total, or whose deltas sum past UINT64_MAX
    // must give 0. Near the top of the range, deltas 100, 500, 500 give a total of 1000 and a busy
    // count of 900, so 90% and level 4.
    for (const auto& c : cases) {
        EXPECT_EQ(CpuLoadLevel(c.m_prev, c.m_cur), c.m_iLevel) << c.m_szName;
    }
}

TEST(MemoryLoad, PercentAndLevel)
{
    // Expected percents are the used share rounded up: 199 used of 1000 gives 20 and 190 gives 19.
    // UINT64_MAX minus half of it, just over 50%, gives 51, and available above total gives 0.
    struct {
        uint64_t m_u64Total;
        uint64_t m_u64Avail;
        int m_iPercent;
        int m_iLevel;
    } const cases[] = {
        {0, 0, 0, 0},          {1000, 1000, 0, 0},   {1000, 2000, 0, 0},        {1000, 0, 100, 4},
        {1000, 500, 50, 2},    {1000, 801, 20, 1},   {1000, 810, 19, 0},        {16000000, 3200000, 80, 4},
        {kMax, kMax / 2, 51, 2},
    };
    for (const auto& c : cases) {
        const int percent = MemoryLoadPercent(c.m_u64Total, c.m_u64Avail);
        EXPECT_EQ(percent, c.m_iPercent) << c.m_u64Total << " " << c.m_u64Avail;
        EXPECT_EQ(LoadLevelFromPercent(percent), c.m_iLevel) << c.m_u64Total << " " << c.m_u64Avail;
    }
    // Percents outside 0..100 are clamped to the nearest level rather than refused.
    EXPECT_EQ(LoadLevelFromPercent(-5), 0);
    EXPECT_EQ(LoadLevelFromPercent(1000000), 4);
}

TEST(CounterDelta, GrowthWrapAndReset)
{
    // A smaller current value counts as a 32-bit wrap only when the previous value fits in 32
    // bits. From 1 << 40 the drop is taken as a reset and yields 0, while 0x100 after 0xFFFFFF00
    // is 0x200 modulo 2^32.
    EXPECT_EQ(CounterDelta(10, 10), 0u);
    EXPECT_EQ(CounterDelta(10, 25), 15u);
    EXPECT_EQ(CounterDelta(0xFFFFFF00u, 0x100u), 0x200u);  // 32-bit counter wrapped
    EXPECT_EQ(CounterDelta(1ull << 40, 10), 0u);           // 64-bit counter reset
    EXPECT_EQ(CounterDelta(0, kMax), kMax);
}

// Builds one interface sample from its index, in and out octet counters and link speed in Mbit.
SNetIfSample If(int index, uint64_t in, uint64_t out, uint64_t speedMbit)
{
    SNetIfSample s;
    s.m_iIndex = index;
    s.m_u64InOctets = in;
    s.m_u64OutOctets = out;
    s.m_u64SpeedMbit = speedMbit;
    return s;
}

TEST(NetworkLoadLevel, Table)
{
    using V = std::vector<SNetIfSample>;
    // The table reads the in plus out octet delta times 8 as megabits against the interface speed.
    // 6250000 octets is 50 Mbit, half of 100, so level 2; 124999 octets is just under 1 Mbit on a
    // 1 Mbit link and rounds to 0.
    struct {
        const char* m_szName;
        V m_prev;
        V m_cur;
        int m_iLevel;
    } const cases[] = {
        {"no previous sample", {}, {If(2, 1000000000, 0, 100)}, 0},
        {"equal samples", {If(2, 5000, 7000, 100)}, {If(2, 5000, 7000, 100)}, 0},
        {"50 Mbit on 100 Mbit", {If(2, 0, 0, 100)}, {If(2, 3125000, 3125000, 100)}, 2},
        {"saturated gigabit link", {If(2, 0, 0, 1000)}, {If(2, 125000000, 0, 1000)}, 4},
        {"10 Gbit on a gigabit link clamps to 4", {If(2, 0, 0, 1000)}, {If(2, 1250000000, 0, 1000)}, 4},
        {"zero speed skipped", {If(2, 0, 0, 0)}, {If(2, 0, 900000000, 0)}, 0},
        {"interface only in the new sample", {If(2, 0, 0, 100)}, {If(3, 0, 100000000, 100)}, 0},
        {"largest of several", {If(1, 0, 0, 1000), If(2, 0, 0, 100)},
         {If(1, 12500000, 0, 1000), If(2, 0, 10000000, 100)}, 4},
        {"wrapped counter, little traffic", {If(2, 0xFFFFFF00u, 0, 100)}, {If(2, 0x100, 0, 100)}, 0},
        {"wrapped counter, 800 Mbit on gigabit", {If(2, 0xFFFFFF00u, 0, 1000)}, {If(2, 100000000, 0, 1000)}, 4},
        {"64-bit counter reset", {If(2, 1ull << 40, 1ull << 40, 100)}, {If(2, 10, 10, 100)}, 0},
        {"absurd counters", {If(2, 0, 0, 1)}, {If(2, kMax, kMax, 1)}, 4},
        {"below one megabit rounds to 0", {If(2, 0, 0, 1)}, {If(2, 124999, 0, 1)}, 0},
    };
    // Interfaces are paired by m_iIndex, and one absent from the previous sample or with speed 0
    // adds nothing. The level is the largest over all pairs, so 80 Mbit on the 100 Mbit link beats
    // 100 Mbit on gigabit.
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkLoadLevel(c.m_prev, c.m_cur), c.m_iLevel) << c.m_szName;
    }
}

}  // namespace
