#pragma once
// Waiting and elapsed time for the system's worker threads.

#include <cstdint>

// Blocks the calling thread for ms milliseconds (0 yields the processor).
void Sleep(unsigned int ms);

// Milliseconds of a monotonic clock (unaffected by changes of the wall clock).
uint64_t GetTickCountMs();
