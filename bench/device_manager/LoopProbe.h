#pragma once
// How late the user-interface thread's event loop comes round: a precise timer fires every few
// milliseconds on the thread that creates the probe, and each firing records how much longer than
// the interval the gap since the one before was. The longest of those is the longest stall.
#include "BenchClock.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace devbench {

class CLoopProbe : public QObject {
public:
    explicit CLoopProbe(int iIntervalMs);

    void Start();
    void Stop();
    // Milliseconds late: the largest and the value at fraction dP (0..1) of all firings.
    double MaxLateMs() const;
    double LateMs(double dP) const;
    size_t Samples() const { return m_vecLateMs.size(); }

private:
    void _fire();

    int m_iIntervalMs;
    QTimer m_timer;
    int64_t m_iLastNs = 0;
    std::vector<double> m_vecLateMs;
};

// The benchmarks' clock and percentile (bench/support).
using bench::NowNs;
using bench::Percentile;

}  // namespace devbench
