#pragma once
// Shared pieces of the camera library's media tests: the library's log beside the test binary and a
// login to a media camera.
#include <chrono>
#include <functional>
#include <thread>

#include "MediaCamera.h"
#include "VADevEviRAV.h"

namespace mediatest {

int LoginTo(const CMediaCamera& camera, int nChannel = 0);

// Waits up to iMs for pred (a hang guard, not a timing check).
bool WaitUntil(const std::function<bool()>& pred, int iMs = 10000);

inline void SleepMs(int iMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(iMs));
}

}  // namespace mediatest
