#pragma once
// Polls a condition from a test thread (no event loop served) until it holds or the time is up.

#include <chrono>
#include <functional>
#include <thread>

// True once pred() holds, false when it still does not after iMs; pred is asked every iStepMs.
inline bool PollUntil(const std::function<bool()>& pred, int iMs, int iStepMs = 5)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(iMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(iStepMs));
    }
    return true;
}
