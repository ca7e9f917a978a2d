#pragma once
// Clocks for the benchmarks: monotonic wall time, the CPU time of the whole process (every thread,
// user and system; child processes not included) and of the calling thread.
#include <cstdint>
#include <vector>

namespace bench {

// steady_clock in nanoseconds (CLOCK_MONOTONIC, so comparable across processes on one machine).
int64_t NowNs();
// getrusage(RUSAGE_SELF): user + system seconds of this process.
double ProcessCpuSeconds();
// CLOCK_THREAD_CPUTIME_ID of the calling thread.
double ThreadCpuSeconds();
// The value at fraction dP (0..1) of the sorted values; 0 for none.
double Percentile(std::vector<double> vec, double dP);

}  // namespace bench
