/*
 * Pausing and elapsed time built on the standard thread and clock facilities.
 */
#include "platform/os/Sleep.h"

#include <chrono>
#include <thread>

void Sleep(unsigned int ms)
{
    // Zero gives other ready threads a turn without a timed wait.
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint64_t GetTickCountMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
