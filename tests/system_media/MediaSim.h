#pragma once
// The media system tests' world: one virtual camera process for the whole run, the cameras it
// hosts and what each is set up for, the recording day they all carry, and the frame log that the
// tests' live and playback callbacks fill.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimProcess.h"
#include "VADevEviRAV.h"

namespace systest {

// Camera 1: its main stream is 1080p at 25 fps with a key frame only every 250 frames, so that a key
// frame the tests ask for stands out.
constexpr int kLiveCamera = 1;
constexpr int kLiveKeyInterval = 250;
// Camera 2: playback and download of the recording day.
constexpr int kPlaybackCamera = 2;
// Camera 3: live streams and downloads that are stopped while their frames flood the library.
constexpr int kFloodCamera = 3;

// The recording day on every camera (camera wall-clock time): 10:00:00-10:00:05 and
// 10:00:20-10:01:00 (a gap between), and 12:00-13:00 for long downloads.
PlaybackTime At(int iHour, int iMinute, int iSecond);
// The frame time (camera seconds * 1000 + milliseconds) of that moment.
int64_t AtMs(int iHour, int iMinute, int iSecond);

// The process, started by the test environment before the first test and stopped after the last.
CSimProcess& Sim();
int LoginTo(int iCamera, int nChannel);

int64_t NowNs();
// Waits up to iMs for pred: a hang guard, not a timing check.
bool WaitUntil(const std::function<bool()>& pred, int iMs = 15000);
void SleepMs(int iMs);

// One frame as a callback saw it.
struct CFrameSeen {
    int iSequence = 0;
    bool bKey = false;
    int64_t llTimeMs = 0;      // camera time
    int iWidth = 0;
    int iHeight = 0;
    int nSize = 0;
    int64_t llDeliveredNs = 0; // steady clock when the callback ran
};

// What a live or playback callback got. Use Callback with the log as the user value. The hook runs
// inside the callback for every video frame (before it is logged); nSleepMs makes the callback a slow
// consumer.
class CFrameLog {
public:
    using Hook = std::function<void(int iLoginId, const unsigned char* pData, int nSize, const SDK_FrameInfo& info)>;

    static void Callback(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo,
                         void* pUser);

    // Set before the callback is attached.
    void SetHook(Hook fn) { m_fnHook = std::move(fn); }
    void SetSleepMs(int nMs) { m_nSleepMs.store(nMs); }

    std::vector<CFrameSeen> Video() const;
    int VideoCount() const { return m_nVideo.load(); }
    int Ends() const { return m_nEnds.load(); }
    // Callbacks (of any kind) after an end signal.
    int AfterEnd() const { return m_nAfterEnd.load(); }
    bool WaitVideo(int nFrames, int iMs = 15000) const;

    // From now on every callback that runs counts as one after the stop (also one that began before).
    void MarkStopped() { m_bStopped.store(true); }
    int AfterStop() const { return m_nAfterStop.load(); }

private:
    void _on(int lLoginID, const unsigned char* pData, int nSize, const SDK_FrameInfo* pInfo);

    Hook m_fnHook;
    mutable std::mutex m_lock;
    std::vector<CFrameSeen> m_vecVideo;
    std::atomic<int> m_nVideo{0};
    std::atomic<int> m_nEnds{0};
    std::atomic<int> m_nAfterEnd{0};
    std::atomic<int> m_nSleepMs{0};
    std::atomic<bool> m_bStopped{false};
    std::atomic<int> m_nAfterStop{0};
};

// A test with one login of a camera and a frame log for its callbacks. The login ends after the test
// (stopping its streams and detaching its callbacks) before the log goes.
class CLoginTest : public ::testing::Test {
protected:
    CLoginTest(int iCamera, int nChannel) : m_iCamera(iCamera), m_nChannel(nChannel) {}
    void SetUp() override
    {
        m_iLogin = LoginTo(m_iCamera, m_nChannel);
        ASSERT_GT(m_iLogin, 0);
    }
    void TearDown() override
    {
        if (m_iLogin > 0) {
            SDK_LogoutCamera(m_iLogin);
        }
    }

    const int m_iCamera;
    const int m_nChannel;
    int m_iLogin = 0;
    CFrameLog m_log;
};

}  // namespace systest
