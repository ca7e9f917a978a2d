/*
 * Computes the header load levels from pairs of samples. Each figure becomes a percentage, which
 * LoadLevelFromPercent maps onto levels 0..4 in steps of 20. Counters are compared as differences,
 * and 128-bit intermediates keep the multiplication by 100 from overflowing on large cumulative
 * values.
 */
#include "platform/os/LoadLevels.h"

#include <algorithm>
#include <limits>

namespace {

// The span of a 32-bit counter, used to recognise and undo its wrap.
constexpr uint64_t kU32Span = 1ull << 32;

// Products of two 64-bit counters need 128 bits.
__extension__ typedef unsigned __int128 u128_t;

}  // namespace

int LoadLevelFromPercent(long long percent)
{
    if (percent <= 0) {
        return 0;
    }
    // Division truncates: 19 % is level 0, 20..39 % is level 1, and anything from 80 % up, even
    // 1000 %, is level 4.
    return static_cast<int>(std::min<long long>(percent / 20, kLoadLevelMax));
}

int CpuLoadLevel(const SCpuTimes& prev, const SCpuTimes& cur)
{
    // A counter that went backwards makes the interval meaningless, so it gives level 0 rather
    // than a huge difference.
    if (cur.m_u64Idle < prev.m_u64Idle || cur.m_u64Kernel < prev.m_u64Kernel || cur.m_u64User < prev.m_u64User) {
        return 0;
    }
    const uint64_t idle = cur.m_u64Idle - prev.m_u64Idle;
    const uint64_t kernel = cur.m_u64Kernel - prev.m_u64Kernel;
    const uint64_t user = cur.m_u64User - prev.m_u64User;
    if (kernel > std::numeric_limits<uint64_t>::max() - user) {
        return 0;  // nonsense counters
    }
    const uint64_t total = kernel + user;
    // Kernel time includes idle, so busy = total − idle. For example, Δkernel 60, Δuser 40 and
    // Δidle 50 give (100 − 50) × 100 / 100 = 50 %, level 2.
    if (total == 0 || idle >= total) {
        return 0;
    }
    // (total − idle) × 100 in 128 bits: counters are free to be huge.
    const auto usage = static_cast<uint64_t>(static_cast<u128_t>(total - idle) * 100 / total);
    return LoadLevelFromPercent(static_cast<long long>(usage));
}

int MemoryLoadPercent(uint64_t totalKb, uint64_t availableKb)
{
    if (totalKb == 0 || availableKb >= totalKb) {
        return 0;
    }
    // The free share rounds down, so the load rounds up: total 1000 and available 333 give 33 %
    // free and a load of 67 %.
    const auto freePercent = static_cast<uint64_t>(static_cast<u128_t>(availableKb) * 100 / totalKb);
    return static_cast<int>(100 - freePercent);
}

uint64_t CounterDelta(uint64_t prev, uint64_t cur)
{
    if (cur >= prev) {
        return cur - prev;
    }
    if (prev < kU32Span) {
        // Masking the wrapped difference gives the 32-bit distance: prev 0xFFFFFFF0 and cur 0x10
        // give 0x20.
        return (cur - prev) & (kU32Span - 1);
    }
    return 0;
}

int NetworkLoadLevel(const std::vector<SNetIfSample>& prev, const std::vector<SNetIfSample>& cur)
{
    long long best = 0;
    // Each current interface is looked up in prev by index with a linear search. The busiest
    // matched interface sets the level.
    for (const SNetIfSample& now : cur) {
        if (now.m_u64SpeedMbit == 0) {
            continue;
        }
        const auto before = std::find_if(prev.begin(), prev.end(),
                                         [&](const SNetIfSample& p) { return p.m_iIndex == now.m_iIndex; });
        if (before == prev.end()) {
            continue;
        }
        const u128_t bytes = static_cast<u128_t>(CounterDelta(before->m_u64OutOctets, now.m_u64OutOctets)) +
                                        CounterDelta(before->m_u64InOctets, now.m_u64InOctets);
        const u128_t megabits = bytes * 8 / 1000000;
        // Both divisions truncate. For example, 12,500,000 bytes is 100 megabits, which on a 1000
        // Mbit/s link is 10 %, level 0.
        const u128_t percent = megabits * 100 / now.m_u64SpeedMbit;
        // Capping at 1000 keeps the 128-bit value within long long. Any percent of 80 or more is
        // already level 4.
        const long long p = percent > 1000 ? 1000 : static_cast<long long>(percent);
        best = std::max(best, p);
    }
    return LoadLevelFromPercent(best);
}
