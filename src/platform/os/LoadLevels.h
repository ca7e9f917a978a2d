#pragma once
// Arithmetic of the header load indicators: CPU, memory and network load as levels 0..4
// (one picture per level). Pure functions over two samples, so every case can be fed by hand.

#include <cstdint>
#include <vector>

constexpr int kLoadLevelMax = 4;

// Cumulative CPU times. Kernel time includes idle time, as the level rule expects.
struct SCpuTimes {
    uint64_t m_u64Idle = 0;
    uint64_t m_u64Kernel = 0;
    uint64_t m_u64User = 0;
};

// usage = (Δkernel + Δuser − Δidle) × 100 / (Δkernel + Δuser); level = usage / 20, at most 4.
// Equal samples, a counter that went backwards or idle beyond the total give 0.
int CpuLoadLevel(const SCpuTimes& prev, const SCpuTimes& cur);

// Memory load in percent: 100 − 100 × available / total (0 when total is 0).
int MemoryLoadPercent(uint64_t totalKb, uint64_t availableKb);

// level = percent / 20, clamped to 0..4.
int LoadLevelFromPercent(long long percent);

// One interface of the statistics table.
struct SNetIfSample {
    int m_iIndex = 0;             // interface index; samples are matched by it
    uint64_t m_u64InOctets = 0;   // received bytes, cumulative
    uint64_t m_u64OutOctets = 0;  // sent bytes, cumulative
    uint64_t m_u64SpeedMbit = 0;  // link speed in Mbit/s; 0 = unknown, interface skipped
};

// Growth of a cumulative counter. A counter that went down wrapped: below 2^32 it is taken as a
// 32-bit counter (difference modulo 2^32); a larger one was reset and counts as no traffic.
uint64_t CounterDelta(uint64_t prev, uint64_t cur);

// For every interface present in both samples with a known speed:
// megabits = (Δout + Δin) × 8 / 1000000, percent = megabits × 100 / speed.
// Level = largest percent / 20, at most 4; 0 when no interface matched.
int NetworkLoadLevel(const std::vector<SNetIfSample>& prev, const std::vector<SNetIfSample>& cur);
