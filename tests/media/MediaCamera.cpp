/*
 * Emulates a camera on top of camtest::CFakeCamera: _install registers a handler per control
 * message, and the live and playback start handlers reply with a StreamStarted payload whose
 * fnAfter callback starts a pusher thread. Each pusher thread copies its configuration under
 * m_lock, then encodes frames through _push and sends them to every client until its CPusher's
 * stop flag is set. Pause, speed and seek handlers write atomics or m_llSeekMs and wake m_cvPlay,
 * which the playback loop waits on between frames. m_pusherLock serializes starting and stopping
 * threads. Setters take effect at the next stream start because the loops copy at start.
 */
#include "MediaCamera.h"

#include <chrono>
#include <ctime>

#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

namespace mediatest {

namespace {

using Clock = std::chrono::steady_clock;

// Back-pressure limit: while the fake camera holds more than this many queued bytes, an unpaced
// live loop and every playback frame wait in 1 ms steps.
constexpr size_t kMaxQueued = 4u * 1024u * 1024u;

// The playback start handler passes -1 for iStream and the live start handler passes 0; iResult
// keeps its default.
camtest::CReply _started(uint32_t uId, int32_t iStream)
{
    camtest::CReply reply;
    wire::StreamStarted started;
    started.uStreamId = uId;
    started.iStream = iStream;
    wire::EncodePayload(started, reply.vecPayload);
    return reply;
}

// Reply with a result code and no payload, for handlers that only acknowledge or refuse.
camtest::CReply _result(int32_t iResult)
{
    camtest::CReply reply;
    reply.iResult = iResult;
    return reply;
}

}  // namespace

CMediaCamera::CMediaCamera()
{
    _install();
}

// Holding m_pusherLock keeps a pending fnAfter from starting a new thread between the two joins.
CMediaCamera::~CMediaCamera()
{
    std::lock_guard<std::mutex> lock(m_pusherLock);
    _stop(m_live);
    _stop(m_playback);
}

// Reads the fields as UTC through timegm, with a 1-based month and a full year, so 1970-01-01
// 00:00:10 gives 10.
int64_t CMediaCamera::SecondsOf(const PlaybackTime& t)
{
    std::tm tm{};
    tm.tm_year = t.iYear - 1900;
    tm.tm_mon = t.iMonth - 1;
    tm.tm_mday = t.iDay;
    tm.tm_hour = t.iHour;
    tm.tm_min = t.iMinute;
    tm.tm_sec = t.iSecond;
    return static_cast<int64_t>(timegm(&tm));
}

// Inverse of SecondsOf through gmtime_r: TimeOf(10) gives {1970, 1, 1, 0, 0, 10}.
PlaybackTime CMediaCamera::TimeOf(int64_t llSeconds)
{
    const std::time_t t = static_cast<std::time_t>(llSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return PlaybackTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// A running live thread keeps its own copy, so new frames apply from the next LIVE_START.
void CMediaCamera::SetLiveFrames(std::vector<CEncodedFrame> vecFrames, int iFps, bool bLoop)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_vecLive = std::move(vecFrames);
    m_iLiveFps = iFps;
    m_bLiveLoop = bLoop;
}

void CMediaCamera::SetSound(int iCodec, int iSampleRate, int iChannels, std::vector<uint8_t> vecFrame)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_iSoundCodec = iCodec;
    m_iSoundRate = iSampleRate;
    m_iSoundChannels = iChannels;
    m_vecSoundFrame = std::move(vecFrame);
}

void CMediaCamera::SetSendObserver(std::function<void(int)> fn)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_fnSendObserver = std::move(fn);
}

// Stored in milliseconds, so llFirstSeconds 100 becomes 100000; PLAYBACK_START checks requested
// ranges against this.
void CMediaCamera::SetRecording(std::vector<CEncodedFrame> vecFrames, int iFps, int64_t llFirstSeconds)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_vecRecording = std::move(vecFrames);
    m_iRecordingFps = iFps;
    m_llRecordingFirstMs = llFirstSeconds * 1000;
}

// Stops the live pusher like LIVE_STOP but leaves m_nLiveStops unchanged.
void CMediaCamera::StopLive()
{
    std::lock_guard<std::mutex> lock(m_pusherLock);
    _stop(m_live);
}

// The caller holds m_pusherLock. notify_all wakes a playback loop blocked on m_cvPlay so it sees
// the flag. The flag is cleared only after the join, so the same CPusher can host the next thread
// without the old one seeing a false stop.
void CMediaCamera::_stop(CPusher& pusher)
{
    pusher.bStop.store(true);
    m_cvPlay.notify_all();
    if (pusher.thread.joinable()) {
        pusher.thread.join();
    }
    pusher.bStop.store(false);
}

// Returns once the queue drops to kMaxQueued or the stop flag is set, so a stop never waits for a
// slow client.
void CMediaCamera::_wait_room(const std::atomic<bool>& bStop)
{
    while (!bStop.load() && m_camera.QueuedBytes() > kMaxQueued) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Payload first, then a push header of uType around it. nSize is narrowed to 32 bits for the wire.
void CMediaCamera::_push(uint16_t uType, uint32_t uStreamId, const FrameInfo& info, const uint8_t* pData, size_t nSize)
{
    wire::MediaFrameView view;
    view.uStreamId = uStreamId;
    view.stInfo = info;
    view.pData = pData;
    view.nSize = static_cast<uint32_t>(nSize);
    std::vector<uint8_t> vecPayload;
    wire::EncodePayload(view, vecPayload);
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(wire::MakePushHeader(uType), vecPayload.data(), vecPayload.size(), vecBytes);
    m_camera.SendToAll(vecBytes);
}

void CMediaCamera::_install()
{
    using wire::CFrame;
    // Every request is counted, refused or not. A refusal returns before a stream id is taken, so
    // ids stay consecutive over accepted starts, beginning at 100.
    m_camera.SetHandler(wire::MSG_LIVE_START, [this](const CFrame&) {
        m_nLiveStarts.fetch_add(1);
        const int32_t iRefusal = m_iLiveRefusal.load();
        if (iRefusal != 0) {
            return _result(iRefusal);
        }
        const uint32_t uId = m_uNextStreamId.fetch_add(1);
        camtest::CReply reply = _started(uId, 0);
        // Stopping the previous live thread first keeps at most one live pusher on m_live.
        reply.fnAfter = [this, uId] {
            std::lock_guard<std::mutex> lock(m_pusherLock);
            _stop(m_live);
            m_live.thread = std::thread([this, uId] { _live_loop(uId, &m_live); });
        };
        return reply;
    });
    // The reply is built only after the live thread has been joined.
    m_camera.SetHandler(wire::MSG_LIVE_STOP, [this](const CFrame&) {
        m_nLiveStops.fetch_add(1);
        {
            std::lock_guard<std::mutex> lock(m_pusherLock);
            _stop(m_live);
        }
        return _result(0);
    });
    m_camera.SetHandler(wire::MSG_FORCE_KEY_FRAME, [this](const CFrame&) {
        m_nForceKey.fetch_add(1);
        return _result(0);
    });
    // Sound start and stop only toggle m_bSoundOn, which the live loop reads per frame, so sound
    // can switch on or off mid-stream.
    m_camera.SetHandler(wire::MSG_AUDIO_START, [this](const CFrame&) {
        m_nSoundStarts.fetch_add(1);
        m_bSoundOn.store(true);
        return _result(0);
    });
    m_camera.SetHandler(wire::MSG_AUDIO_STOP, [this](const CFrame&) {
        m_nSoundStops.fetch_add(1);
        m_bSoundOn.store(false);
        return _result(0);
    });
    // An undecodable range is refused with RESULT_BAD_REQUEST before any id is allocated.
    m_camera.SetHandler(wire::MSG_PLAYBACK_START, [this](const CFrame& request) {
        PlaybackRange stRange{};
        if (wire::DecodePayload(request.vecPayload.data(), request.vecPayload.size(), stRange) != wire::WIRE_OK) {
            return _result(wire::RESULT_BAD_REQUEST);
        }
        const int64_t llStartMs = SecondsOf(stRange.stStart) * 1000;
        // Adding 999 includes the whole end second: an end of 00:00:10 becomes 10999 ms.
        const int64_t llEndMs = SecondsOf(stRange.stEnd) * 1000 + 999;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // One frame period past the last frame: first 100000 ms, 50 frames at 25 fps gives
            // 100000 + 50 * 1000 / 25 = 102000. A range that misses [first, last] or an empty
            // recording gives RESULT_NOT_FOUND.
            const int64_t llLastMs =
                m_llRecordingFirstMs + static_cast<int64_t>(m_vecRecording.size()) * 1000 / m_iRecordingFps;
            if (m_vecRecording.empty() || llEndMs < m_llRecordingFirstMs || llStartMs > llLastMs) {
                return _result(wire::RESULT_NOT_FOUND);
            }
        }
        const uint32_t uId = m_uNextStreamId.fetch_add(1);
        camtest::CReply reply = _started(uId, -1);
        // Pause, speed and seek are reset after the old thread is joined and before the new one
        // starts, so a new session does not inherit the previous one's state.
        reply.fnAfter = [this, uId, llStartMs, llEndMs] {
            std::lock_guard<std::mutex> lock(m_pusherLock);
            _stop(m_playback);
            m_bPaused.store(false);
            m_iSpeed.store(0);
            {
                std::lock_guard<std::mutex> playLock(m_playLock);
                m_llSeekMs = -1;
            }
            m_playback.thread = std::thread([this, uId, llStartMs, llEndMs] {
                _playback_loop(uId, llStartMs, llEndMs, &m_playback);
            });
        };
        return reply;
    });
    // The decode result is ignored; on failure byPause stays 0, which resumes.
    m_camera.SetHandler(wire::MSG_PLAYBACK_PAUSE, [this](const CFrame& request) {
        uint8_t byPause = 0;
        wire::DecodeU8(request.vecPayload.data(), request.vecPayload.size(), byPause);
        m_nPause.fetch_add(1);
        m_bPaused.store(byPause != 0);
        m_cvPlay.notify_all();
        return _result(0);
    });
    // An undecodable payload leaves iSpeed at 0, the normal pace.
    m_camera.SetHandler(wire::MSG_PLAYBACK_SPEED, [this](const CFrame& request) {
        int32_t iSpeed = 0;
        wire::DecodeI32(request.vecPayload.data(), request.vecPayload.size(), iSpeed);
        m_iSpeed.store(iSpeed);
        m_cvPlay.notify_all();
        return _result(0);
    });
    // The seek is picked up at the loop's next wait and jumps to the first key frame at or after
    // this time.
    m_camera.SetHandler(wire::MSG_PLAYBACK_SEEK, [this](const CFrame& request) {
        PlaybackTime stTime{};
        wire::DecodePayload(request.vecPayload.data(), request.vecPayload.size(), stTime);
        {
            std::lock_guard<std::mutex> lock(m_playLock);
            m_llSeekMs = SecondsOf(stTime) * 1000;
        }
        m_cvPlay.notify_all();
        return _result(0);
    });
    // Joining here makes the loop return on its stop check, so a stopped playback sends no
    // PLAYBACK_END.
    m_camera.SetHandler(wire::MSG_PLAYBACK_STOP, [this](const CFrame&) {
        m_nPlaybackStops.fetch_add(1);
        {
            std::lock_guard<std::mutex> lock(m_pusherLock);
            _stop(m_playback);
        }
        return _result(0);
    });
}

// The copies under m_lock decouple this stream from later setter calls. With no frames the thread
// ends at once and sends nothing.
void CMediaCamera::_live_loop(uint32_t uStreamId, CPusher* pPusher)
{
    std::vector<CEncodedFrame> vecFrames;
    int iFps = 25;
    bool bLoop = true;
    int iSoundCodec = 0;
    int iSoundRate = 0;
    int iSoundChannels = 0;
    std::vector<uint8_t> vecSound;
    std::function<void(int)> fnObserver;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        vecFrames = m_vecLive;
        iFps = m_iLiveFps;
        bLoop = m_bLiveLoop;
        iSoundCodec = m_iSoundCodec;
        iSoundRate = m_iSoundRate;
        iSoundChannels = m_iSoundChannels;
        vecSound = m_vecSoundFrame;
        fnObserver = m_fnSendObserver;
    }
    if (vecFrames.empty()) {
        return;
    }
    const auto t0 = Clock::now();
    int iVideoSeq = 0;
    int iSoundSeq = 0;
    // At the end of the frames i wraps to 0 when looping, while iVideoSeq keeps rising across
    // passes.
    for (size_t i = 0; !pPusher->bStop.load(); ++i) {
        if (i == vecFrames.size()) {
            if (!bLoop) {
                return;
            }
            i = 0;
        }
        // Absolute schedule from t0, so send time does not accumulate drift: at 25 fps, frame 50
        // is due at t0 + 2000000 µs. A rate of 0 or less skips the sleep and only waits for queue
        // room.
        if (iFps > 0) {
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000LL * iVideoSeq / iFps));
        } else {
            _wait_room(pPusher->bStop);
        }
        // The stop may arrive during the sleep or the wait.
        if (pPusher->bStop.load()) {
            return;
        }
        const CEncodedFrame& frame = vecFrames[i];
        // Live frames carry wall-clock time split into seconds and milliseconds: 12345 ms gives 12
        // and 345.
        const auto tWall = std::chrono::system_clock::now().time_since_epoch();
        const int64_t llWallMs = std::chrono::duration_cast<std::chrono::milliseconds>(tWall).count();
        FrameInfo info{};
        info.iFrameType = WIRE_FRAME_VIDEO;
        info.iCodec = WIRE_VIDEO_H264;
        info.iSequence = iVideoSeq;
        info.bySub = frame.bKey ? WIRE_SUB_KEY_FRAME : WIRE_SUB_OTHER_FRAME;
        info.iSeconds = static_cast<int32_t>(llWallMs / 1000);
        info.iMilliseconds = static_cast<int32_t>(llWallMs % 1000);
        info.iWidth = frame.iWidth;
        info.iHeight = frame.iHeight;
        // Runs on this thread with the sequence of the frame about to be pushed.
        if (fnObserver) {
            fnObserver(iVideoSeq);
        }
        _push(wire::MSG_LIVE_VIDEO_FRAME, uStreamId, info, frame.vecData.data(), frame.vecData.size());
        m_llLiveSent.fetch_add(1);
        ++iVideoSeq;
        // Sound goes out after each video frame only while sound is on, a codec is set and a frame
        // was given. It reuses the video timestamp but keeps its own sequence.
        if (m_bSoundOn.load() && iSoundCodec != 0 && !vecSound.empty()) {
            FrameInfo sound{};
            sound.iFrameType = WIRE_FRAME_AUDIO;
            sound.iCodec = iSoundCodec;
            sound.iSequence = iSoundSeq++;
            sound.iSeconds = info.iSeconds;
            sound.iMilliseconds = info.iMilliseconds;
            sound.iSampleRate = iSoundRate;
            sound.iChannels = iSoundChannels;
            _push(wire::MSG_LIVE_AUDIO_FRAME, uStreamId, sound, vecSound.data(), vecSound.size());
        }
    }
}

// Starts at the first key frame at or after llStartMs. If there is none, the loop body never runs
// and PLAYBACK_END goes out at once.
void CMediaCamera::_playback_loop(uint32_t uStreamId, int64_t llStartMs, int64_t llEndMs, CPusher* pPusher)
{
    std::vector<CEncodedFrame> vecFrames;
    int iFps = 25;
    int64_t llFirstMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        vecFrames = m_vecRecording;
        iFps = m_iRecordingFps;
        llFirstMs = m_llRecordingFirstMs;
    }
    // Camera time of frame i: first 100000 ms at 25 fps gives timeOf(3) = 100120.
    auto timeOf = [&](size_t i) { return llFirstMs + static_cast<int64_t>(i) * 1000 / iFps; };
    // The first key frame at or after a camera time.
    auto keyAt = [&](int64_t llMs) {
        // Linear scan. vecFrames.size() means no such frame and ends the main loop.
        for (size_t i = 0; i < vecFrames.size(); ++i) {
            if (vecFrames[i].bKey && timeOf(i) >= llMs) {
                return i;
            }
        }
        return vecFrames.size();
    };
    size_t i = keyAt(llStartMs);
    auto tLastWall = Clock::now();
    // Starting from the first frame's own time makes its delay zero, so it is sent without
    // waiting.
    int64_t llLastMs = i < vecFrames.size() ? timeOf(i) : 0;
    int iSequence = 0;
    // Ends on stop, after the last frame, or at the first frame later than llEndMs.
    while (!pPusher->bStop.load() && i < vecFrames.size() && timeOf(i) <= llEndMs) {
        {
            std::unique_lock<std::mutex> lock(m_playLock);
            // Blocks only while paused with no pending seek; _stop's notify_all releases it on
            // stop.
            m_cvPlay.wait(lock, [&] { return pPusher->bStop.load() || !m_bPaused.load() || m_llSeekMs >= 0; });
            // A seek moves to a key frame and resets the pacing base so the new frame is not
            // delayed. The continue re-checks the loop condition, so a seek past the end finishes
            // playback with an end signal.
            if (m_llSeekMs >= 0) {
                i = keyAt(m_llSeekMs);
                m_llSeekMs = -1;
                llLastMs = i < vecFrames.size() ? timeOf(i) : 0;
                tLastWall = Clock::now();
                continue;
            }
            // Pacing by camera time and speed: 0 normal, 1 twice as fast, 4 half as fast, 2 unpaced.
            const int iSpeed = m_iSpeed.load();
            if (iSpeed != 2) {
                const int64_t llDeltaMs = timeOf(i) - llLastMs;
                // With 25 fps frames 40 ms apart, speed 0 waits 40000 µs, 1 waits 20000 µs, and 4
                // waits 80000 µs. Any other code except 2 falls back to the normal pace.
                const int64_t llWaitUs = iSpeed == 1 ? llDeltaMs * 500 : iSpeed == 4 ? llDeltaMs * 2000 : llDeltaMs * 1000;
                const auto tDue = tLastWall + std::chrono::microseconds(llWaitUs);
                // wait_until returns true when the predicate holds (pause, seek, speed change or
                // stop) and false on timeout. Only a timeout lets the frame be sent.
                if (m_cvPlay.wait_until(lock, tDue, [&] {
                        return pPusher->bStop.load() || m_bPaused.load() || m_llSeekMs >= 0 || m_iSpeed.load() != iSpeed;
                    })) {
                    continue;  // paused, seeked, sped up or stopped meanwhile: decide again
                }
            }
        }
        // Checked after m_playLock is released, since the wait may have ended on stop.
        if (pPusher->bStop.load()) {
            return;
        }
        // Queue room is awaited without m_playLock, so pause, speed and seek handlers are never
        // blocked by a slow client.
        _wait_room(pPusher->bStop);
        const CEncodedFrame& frame = vecFrames[i];
        const int64_t llMs = timeOf(i);
        FrameInfo info{};
        info.iFrameType = WIRE_FRAME_VIDEO;
        info.iCodec = WIRE_VIDEO_H264;
        info.iSequence = iSequence++;
        info.bySub = frame.bKey ? WIRE_SUB_KEY_FRAME : WIRE_SUB_OTHER_FRAME;
        // Playback frames carry camera time, not wall time: 100120 ms gives 100 s and 120 ms.
        info.iSeconds = static_cast<int32_t>(llMs / 1000);
        info.iMilliseconds = static_cast<int32_t>(llMs % 1000);
        info.iWidth = frame.iWidth;
        info.iHeight = frame.iHeight;
        _push(wire::MSG_PLAYBACK_FRAME, uStreamId, info, frame.vecData.data(), frame.vecData.size());
        m_llPlaybackSent.fetch_add(1);
        // The next delay is measured from this send, so time spent sending lengthens the interval
        // rather than being caught up.
        tLastWall = Clock::now();
        llLastMs = llMs;
        ++i;
    }
    // Each run that is not stopped sends exactly one PLAYBACK_END with reason 0.
    if (pPusher->bStop.load()) {
        return;
    }
    wire::PlaybackEnd end;
    end.uStreamId = uStreamId;
    end.iReason = 0;
    std::vector<uint8_t> vecPayload;
    wire::EncodePayload(end, vecPayload);
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(wire::MakePushHeader(wire::MSG_PLAYBACK_END), vecPayload.data(), vecPayload.size(), vecBytes);
    m_camera.SendToAll(vecBytes);
    m_nEndsSent.fetch_add(1);
}

}  // namespace mediatest
