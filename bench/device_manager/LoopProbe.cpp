/*
 * Each timer firing records how much the gap since the previous firing exceeded the interval.
 * Start resets the samples and the baseline time. For example, a 2 ms interval with a 2.7 ms gap
 * records 0.7 ms, and an early firing records 0.
 */
#include "LoopProbe.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace devbench {

CLoopProbe::CLoopProbe(int iIntervalMs) : m_iIntervalMs(iIntervalMs)
{
    // A precise timer keeps millisecond accuracy, so lateness is not hidden by coarse timer slack.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(iIntervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { _fire(); });
}

void CLoopProbe::Start()
{
    m_vecLateMs.clear();
    m_vecLateMs.reserve(1 << 16);
    m_iLastNs = NowNs();
    m_timer.start();
}

void CLoopProbe::Stop() { m_timer.stop(); }

void CLoopProbe::_fire()
{
    const int64_t iNow = NowNs();
    const double dGapMs = static_cast<double>(iNow - m_iLastNs) / 1e6;
    m_iLastNs = iNow;
    m_vecLateMs.push_back(std::max(0.0, dGapMs - m_iIntervalMs));
}

double CLoopProbe::MaxLateMs() const
{
    return m_vecLateMs.empty() ? 0 : *std::max_element(m_vecLateMs.begin(), m_vecLateMs.end());
}

double CLoopProbe::LateMs(double dP) const { return Percentile(m_vecLateMs, dP); }

}  // namespace devbench
