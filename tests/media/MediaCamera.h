#pragma once
// A fake camera for the media tests and benchmarks: the camera library's test camera
// (tests/camera_lib/FakeCamera.h) taught the live stream, sound and SD-card playback messages. It pushes
// given H.264 access units: live frames paced at a frame rate (or as fast as the client reads them),
// and a recording played back paced by the frames' camera times and the speed code, with pause, seek
// and the end signal once.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "FakeCamera.h"
#include "MediaSupport.h"
#include "wire/Records.h"

namespace mediatest {

class CMediaCamera {
public:
    CMediaCamera();
    ~CMediaCamera();
    CMediaCamera(const CMediaCamera&) = delete;
    CMediaCamera& operator=(const CMediaCamera&) = delete;

    camtest::CFakeCamera& Fake() { return m_camera; }
    uint16_t Port() const { return m_camera.Port(); }

    // ---- Live stream
    // iFps 0: as fast as the client takes them. bLoop: start again after the last frame.
    void SetLiveFrames(std::vector<CEncodedFrame> vecFrames, int iFps, bool bLoop = true);
    // Sends one sound frame of this codec after every video frame while the sound is on.
    void SetSound(int iCodec, int iSampleRate, int iChannels, std::vector<uint8_t> vecFrame);
    // LIVE_START is answered with this result (0: normally).
    void SetLiveRefusal(int32_t iResult) { m_iLiveRefusal.store(iResult); }
    // Called on the pushing thread right before each video frame goes out.
    void SetSendObserver(std::function<void(int iSequence)> fn);
    void StopLive();

    int LiveStarts() const { return m_nLiveStarts.load(); }
    int LiveStops() const { return m_nLiveStops.load(); }
    int ForceKeyRequests() const { return m_nForceKey.load(); }
    int SoundStarts() const { return m_nSoundStarts.load(); }
    int SoundStops() const { return m_nSoundStops.load(); }
    long long LiveFramesSent() const { return m_llLiveSent.load(); }

    // ---- SD-card recording
    // The recording: frames at iFps, the first at camera time llFirstSeconds (seconds since 1970).
    void SetRecording(std::vector<CEncodedFrame> vecFrames, int iFps, int64_t llFirstSeconds);
    int PauseRequests() const { return m_nPause.load(); }
    int LastSpeed() const { return m_iSpeed.load(); }
    bool Paused() const { return m_bPaused.load(); }
    int PlaybackStops() const { return m_nPlaybackStops.load(); }
    long long PlaybackFramesSent() const { return m_llPlaybackSent.load(); }
    int EndsSent() const { return m_nEndsSent.load(); }

    static int64_t SecondsOf(const PlaybackTime& t);
    static PlaybackTime TimeOf(int64_t llSeconds);

private:
    struct CPusher {
        std::thread thread;
        std::atomic<bool> bStop{false};
    };
    void _stop(CPusher& pusher);
    void _push(uint16_t uType, uint32_t uStreamId, const FrameInfo& info, const uint8_t* pData, size_t nSize);
    void _wait_room(const std::atomic<bool>& bStop);
    void _live_loop(uint32_t uStreamId, CPusher* pPusher);
    void _playback_loop(uint32_t uStreamId, int64_t llStartMs, int64_t llEndMs, CPusher* pPusher);
    void _install();

    camtest::CFakeCamera m_camera;

    std::mutex m_lock;
    std::vector<CEncodedFrame> m_vecLive;
    int m_iLiveFps = 25;
    bool m_bLiveLoop = true;
    int m_iSoundCodec = 0;
    int m_iSoundRate = 8000;
    int m_iSoundChannels = 1;
    std::vector<uint8_t> m_vecSoundFrame;
    std::function<void(int)> m_fnSendObserver;
    std::vector<CEncodedFrame> m_vecRecording;
    int m_iRecordingFps = 25;
    int64_t m_llRecordingFirstMs = 0;

    std::mutex m_pusherLock;  // starting and stopping the pushers
    CPusher m_live;
    CPusher m_playback;
    std::atomic<uint32_t> m_uNextStreamId{100};

    std::atomic<int32_t> m_iLiveRefusal{0};
    std::atomic<bool> m_bSoundOn{false};
    std::atomic<int> m_nLiveStarts{0};
    std::atomic<int> m_nLiveStops{0};
    std::atomic<int> m_nForceKey{0};
    std::atomic<int> m_nSoundStarts{0};
    std::atomic<int> m_nSoundStops{0};
    std::atomic<long long> m_llLiveSent{0};

    std::mutex m_playLock;
    std::condition_variable m_cvPlay;
    std::atomic<bool> m_bPaused{false};
    std::atomic<int> m_iSpeed{0};
    int64_t m_llSeekMs = -1;  // guarded by m_playLock
    std::atomic<int> m_nPause{0};
    std::atomic<int> m_nPlaybackStops{0};
    std::atomic<long long> m_llPlaybackSent{0};
    std::atomic<int> m_nEndsSent{0};
};

}  // namespace mediatest
