/*
 * Wraps the monotonic clock, process and thread CPU clocks, and computes a percentile over a copy
 * of the samples.
 */
#include "BenchClock.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace bench {

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ProcessCpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Seconds and microseconds are summed separately; user plus system microseconds may exceed one
    // million, and the division by 1e6 still gives the right total.
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// vec is taken by value, so sorting leaves the caller's samples untouched.
double Percentile(std::vector<double> vec, double dP)
{
    if (vec.empty()) {
        return 0;
    }
    std::sort(vec.begin(), vec.end());
    const double dClamped = std::min(1.0, std::max(0.0, dP));
    // Rounds to the nearest index: for 5 values, dP 0.9 gives 0.9*4+0.5 = 4.1, index 4; dP 0.5
    // gives 2.5, index 2.
    const size_t i = std::min(vec.size() - 1, static_cast<size_t>(dClamped * static_cast<double>(vec.size() - 1) + 0.5));
    return vec[i];
}

}  // namespace bench
