/*
 * Runs one media thread per hub. _run waits for viewers, and each pass of _tick snapshots the
 * camera, encodes due audio, then either sends the next replay-clip unit or draws each needed view
 * once onto a shared 16:9 canvas, scales or copies it per stream, burns in captions and overlays,
 * encodes and delivers to every viewer of that stream. m_mtx guards viewers and flags, the encoder
 * state belongs to the thread alone, and statistics sit behind their own mutex. Each pass returns
 * when something is next due, and the loop sleeps until then unless kicked.
 */
#include "media/LiveHub.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "media/AudioEncoder.h"
#include "media/MediaFrame.h"
#include "media/Overlay.h"
#include "media/ReplayClip.h"
#include "media/Scaler.h"
#include "media/VideoEncoder.h"
#include "model/StreamCaps.h"
#include "server/Log.h"
#include "server/Session.h"
#include "wire/Messages.h"

namespace camsim {

namespace {

// CPU seconds of the calling thread only, so the render and encode statistics leave out time spent
// waiting.
double _thread_cpu()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Head a stream looks through: the dual-head model shows its second head on the third stream.
size_t _head_of_stream(int32_t iStream, size_t nHeads)
{
    // With two heads, stream 2 shows head 1 and streams 0, 1 and 3 show head 0; with one head
    // every stream shows head 0.
    return (nHeads > 1 && iStream == 2) ? 1 : 0;
}

// Key of the picture a stream shows: the head's view, or -1 for the fixed wide view.
int _view_key(const StreamSettings& st, size_t nHeads)
{
    // Streams with the same key share one drawn canvas per pass.
    return st.iVideoSource == 1 ? -1 : static_cast<int>(_head_of_stream(st.iStream, nHeads));
}

void _set_stream_id(std::vector<uint8_t>& vec, uint32_t uId)
{
    // MakeMediaFrame is called with id 0, so each viewer's copy gets its own id patched in here,
    // least significant byte first; a shorter buffer gets only the bytes it has.
    for (size_t i = 0; i < 4 && i < vec.size(); ++i) {
        vec[i] = static_cast<uint8_t>(uId >> (8 * i));
    }
}

}  // namespace

struct CLiveHub::CStreamRun {
    CVideoParams params;
    bool bFailed = false;  // the encoder refused these parameters (logged once)
    CVideoEncoder encoder;
    CScaler scaler;
    CPicture picture;
    CEncodedFrame frame;  // kept: its buffer is reused frame after frame
    // Second on the hub's clock when this stream's next frame is due.
    double dDue = 0;
    // Starts far in the past so the first wait-for-key request is granted at once.
    double dLastForced = -10;
};

struct CLiveHub::CAudioRun {
    CAudioEncoder encoder;
    bool bFailed = false;
    int64_t llSamples = 0;  // encoded so far
    // Hub time and camera wall-clock milliseconds when the encoder opened; sample positions and
    // audio timestamps count from them.
    double dStart = 0;
    int64_t llWallStartMs = 0;
};

CLiveHub::CLiveHub(std::string strTag, SnapshotFn fnSnapshot, std::shared_ptr<const CReplayClip> pReplay)
    : m_strTag(std::move(strTag)),
      m_fnSnapshot(std::move(fnSnapshot)),
      m_pReplay(std::move(pReplay)),
      m_tBorn(std::chrono::steady_clock::now())
{
}

CLiveHub::~CLiveHub()
{
    Shutdown();
}

// m_tBorn is the zero of the hub's clock, which the due times and the wait deadlines in _run
// share.
double CLiveHub::_now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tBorn).count();
}

uint32_t CLiveHub::NewStreamId()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    const uint32_t u = m_uNextStreamId++;
    // Id 0 is skipped on wrap-around: after 0xFFFFFFFF comes 1.
    if (m_uNextStreamId == 0) {
        m_uNextStreamId = 1;
    }
    return u;
}

// Replaces any earlier entry for the session, which resets its sequence numbers and sets bWaitKey.
// It forces a key frame on the stream and kicks the waiting thread. Once Shutdown has run it does
// nothing.
void CLiveHub::AddViewer(uint32_t uSessionId, std::weak_ptr<CSession> pSession, int32_t iStream, uint32_t uStreamId,
                         bool bAudio)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    if (m_bStop) {
        return;
    }
    CViewer v;
    v.pSession = std::move(pSession);
    v.iStream = iStream;
    v.uStreamId = uStreamId;
    v.bAudio = bAudio;
    m_mapViewers[uSessionId] = std::move(v);
    m_setForce.insert(iStream);
    m_bKick = true;
    if (!m_thread.joinable()) {
        // Started on first use; when viewers leave, the thread idles instead of exiting and lives
        // until Shutdown.
        m_thread = std::thread([this] { _run(); });
    }
    m_cv.notify_all();
}

// No kick: the thread sees the change on its next pass and releases everything once the map is
// empty.
void CLiveHub::RemoveViewer(uint32_t uSessionId)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    m_mapViewers.erase(uSessionId);
}

// The kick makes the sound start or stop now instead of at the next due time.
void CLiveHub::SetAudio(uint32_t uSessionId, bool bOn)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    auto it = m_mapViewers.find(uSessionId);
    if (it != m_mapViewers.end()) {
        it->second.bAudio = bOn;
        m_bKick = true;
        m_cv.notify_all();
    }
}

// No notify: without a clip the forced set is consumed by the next pass; with a clip the viewer's
// bWaitKey makes the replay jump ahead to a key unit.
void CLiveHub::ForceKeyFrame(uint32_t uSessionId)
{
    std::lock_guard<std::mutex> lock(m_mtx);
    auto it = m_mapViewers.find(uSessionId);
    if (it != m_mapViewers.end()) {
        m_setForce.insert(it->second.iStream);
        if (m_pReplay) {
            it->second.bWaitKey = true;  // a clip can not make one: it goes on from its next key frame
        }
    }
}

// The counters are copied under m_mtxStats and the viewers counted under m_mtx; the two locks are
// never held together here.
CMediaStats CLiveHub::Stats() const
{
    CMediaStats s;
    {
        std::lock_guard<std::mutex> lock(m_mtxStats);
        s = m_stats;
    }
    std::lock_guard<std::mutex> lock(m_mtx);
    s.nViewers = m_mapViewers.size();
    return s;
}

// On the media thread itself it cannot join, so it only sets the stop flag and the loop exits
// after its current pass.
void CLiveHub::Shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        m_bStop = true;
        m_cv.notify_all();
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

// Frees encoders, audio and canvases without m_mtx, since only the media thread touches them.
void CLiveHub::_release()
{
    m_vecRuns.clear();
    m_pAudio.reset();
    m_mapCanvas.clear();
    std::lock_guard<std::mutex> lock(m_mtxStats);
    m_stats.nEncoders = 0;
}

// Copies what it needs from the viewers under the lock, then runs _tick unlocked, because the
// snapshot function and deliveries take locks of their own.
void CLiveHub::_run()
{
    std::unique_lock<std::mutex> lock(m_mtx);
    while (!m_bStop) {
        // With nobody watching, it frees everything and sleeps until a viewer arrives or stop is
        // asked.
        if (m_mapViewers.empty()) {
            lock.unlock();
            _release();
            lock.lock();
            m_cv.wait(lock, [this] { return m_bStop || !m_mapViewers.empty(); });
            continue;
        }
        std::set<int32_t> setWatched;
        bool bAudio = false;
        for (const auto& [uId, v] : m_mapViewers) {
            setWatched.insert(v.iStream);
            bAudio = bAudio || v.bAudio;
        }
        std::set<int32_t> setForce;
        // The swap takes the pending forced streams and leaves m_setForce empty for requests that
        // arrive during the pass.
        setForce.swap(m_setForce);
        m_bKick = false;
        lock.unlock();
        const double dNext = _tick(setWatched, setForce, bAudio);
        lock.lock();
        // Asked-for key frames go out with the next frame anyway; a kick (new viewer, sound) acts now.
        const auto tNext = m_tBorn + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(dNext));
        // The deadline is dNext seconds on the hub's clock turned back into a steady_clock point
        // from m_tBorn.
        m_cv.wait_until(lock, tNext, [this] { return m_bStop || m_bKick; });
    }
    lock.unlock();
    _release();
}

// The snapshot fills m_input, which is reused from pass to pass. The returned time is never more
// than half a second ahead, so settings changes are picked up even when idle.
double CLiveHub::_tick(const std::set<int32_t>& setWatched, const std::set<int32_t>& setForce, bool bAudio)
{
    double dNow = _now();
    m_fnSnapshot(m_input);
    const CMediaInput& in = m_input;

    _tick_audio(in, dNow, bAudio);
    double dNext = dNow + 0.5;
    if (m_pAudio && m_pAudio->encoder.IsOpen()) {
        const int iRate = m_pAudio->encoder.Params().iSampleRate;
        // The next audio block is due once elapsed time covers one more frame: at 8000 Hz with
        // 160-sample frames and 800 samples done, that is dStart + 960/8000 = dStart + 0.12 s.
        dNext = std::min(dNext, m_pAudio->dStart + double(m_pAudio->llSamples + m_pAudio->encoder.FrameSamples()) / iRate);
    }
    if (m_pReplay) {
        // A replay clip replaces all drawing and video encoding.
        return std::min(dNext, _tick_replay(in, dNow));
    }

    // Streams: open, re-open after a settings change, close when nobody watches.
    if (m_vecRuns.size() < in.vecStreams.size()) {
        // m_vecRuns only grows; runs past the current stream count, or not watched, are reset
        // below.
        m_vecRuns.resize(in.vecStreams.size());
    }
    int iCanvasW = 0;
    double dPeriod = 1;
    size_t nEncoders = 0;
    for (size_t s = 0; s < m_vecRuns.size(); ++s) {
        auto& pRun = m_vecRuns[s];
        if (!setWatched.count(static_cast<int32_t>(s)) || s >= in.vecStreams.size()) {
            pRun.reset();
            continue;
        }
        const StreamSettings& st = in.vecStreams[s];
        CVideoParams params;
        // An unknown resolution falls back to 1280x720 and an unknown frame rate to 25 fps; the
        // bitrate is at least 16 kbit/s and the key interval at least 1.
        if (!ResolutionSize(st.iResolution, params.iWidth, params.iHeight)) {
            params.iWidth = 1280;
            params.iHeight = 720;
        }
        params.iFps = FrameRateFps(st.iFrameRate) > 0 ? FrameRateFps(st.iFrameRate) : 25;
        params.iKbps = std::max(16, st.iMaxBitrate);
        params.iKeyInterval = std::max(1, st.iKeyInterval);
        params.iRateControl = st.iRateControl;
        params.iProfile = st.iEncodeProfile;
        if (!pRun) {
            pRun = std::make_unique<CStreamRun>();
            // A new run is due at once.
            pRun->dDue = dNow;
        }
        // Reopens on any parameter change, or when the encoder is closed without having failed; a
        // failed run is not retried until the parameters change, so its error is logged once per
        // setting.
        if (pRun->params != params || (!pRun->encoder.IsOpen() && !pRun->bFailed)) {
            std::string strError;
            pRun->bFailed = pRun->encoder.Open(params, strError) != 0;
            if (pRun->bFailed) {
                Logf(LOG_ERROR, "%s: stream %zu: %s", m_strTag.c_str(), s, strError.c_str());
            } else {
                Logf(LOG_DEBUG, "%s: stream %zu encodes %dx%d %d fps %d kbit/s", m_strTag.c_str(), s, params.iWidth,
                     params.iHeight, params.iFps, params.iKbps);
            }
            pRun->params = params;
            pRun->picture.Allocate(params.iWidth, params.iHeight);
            // A reopened stream sends at once instead of keeping its old schedule.
            pRun->dDue = std::min(pRun->dDue, dNow);
        }
        if (pRun->bFailed) {
            continue;
        }
        ++nEncoders;
        // The canvas is as wide as the widest stream and wide enough for 16:9 to cover the
        // tallest: 640x480 needs (480*16+8)/9 = 854 wide, 1280x720 gives 1280.
        iCanvasW = std::max({iCanvasW, params.iWidth, (params.iHeight * 16 + 8) / 9});
        // Period of the fastest stream, never more than one second.
        dPeriod = std::min(dPeriod, 1.0 / params.iFps);
    }
    {
        std::lock_guard<std::mutex> lock(m_mtxStats);
        m_stats.nEncoders = nEncoders;
    }
    if (nEncoders == 0) {
        return dNext;
    }
    // Every stream due within half a frame of the fastest one shares this frame's picture.
    std::vector<size_t> vecDue;
    for (size_t s = 0; s < m_vecRuns.size(); ++s) {
        const auto& pRun = m_vecRuns[s];
        if (pRun && !pRun->bFailed) {
            // With a 25 fps fastest stream, streams up to 20 ms early join this frame; the rest
            // only bring the wake-up time forward.
            if (pRun->dDue <= dNow + dPeriod / 2) {
                vecDue.push_back(s);
            } else {
                dNext = std::min(dNext, pRun->dDue);
            }
        }
    }
    if (vecDue.empty()) {
        return dNext;
    }

    // Draw each view the due streams need once, at the size of the largest watched stream (16:9).
    iCanvasW = (iCanvasW + 1) & ~1;
    // Both sides are rounded up to even: width 854 gives height 480, width 1281 becomes 1282 and
    // gives height 722.
    const int iCanvasH = ((iCanvasW * 9 / 16) + 1) & ~1;
    // The scene follows the camera's wall clock, not the hub's clock.
    const double dTime = static_cast<double>(in.llWallMs) / 1000.0;
    const double dRenderStart = _thread_cpu();
    uint64_t uRenders = 0;
    std::set<int> setDrawn;
    for (size_t s : vecDue) {
        const int iKey = _view_key(in.vecStreams[s], in.vecHeads.size());
        // Each view is drawn at most once per pass, however many streams show it.
        if (!setDrawn.insert(iKey).second) {
            continue;
        }
        CPicture& canvas = m_mapCanvas[iKey];
        if (canvas.Width() != iCanvasW || canvas.Height() != iCanvasH) {
            canvas.Allocate(iCanvasW, iCanvasH);
        }
        CSceneText text = in.text;
        CSceneView view = WideView();
        // A head view follows the tracking path when tracking is on, else the head's PTZ position,
        // with a default position for a head index past the list; key -1 keeps the wide view and
        // the snapshot's iris.
        if (iKey >= 0) {
            const CPtzPosition pos =
                static_cast<size_t>(iKey) < in.vecHeads.size() ? in.vecHeads[static_cast<size_t>(iKey)] : CPtzPosition{};
            view = in.bTracking ? TrackingView(dTime) : ViewFromPtz(pos);
            text.iIris = pos.iIris;
        }
        RenderScene(canvas, view, dTime, text);
        ++uRenders;
    }
    const double dRenderCpu = _thread_cpu() - dRenderStart;

    // Streams of another size first: they scale the canvas before captions are burnt into it.
    std::stable_partition(vecDue.begin(), vecDue.end(), [&](size_t s) {
        const CPicture& canvas = m_mapCanvas[_view_key(in.vecStreams[s], in.vecHeads.size())];
        return canvas.Width() != m_vecRuns[s]->params.iWidth || canvas.Height() != m_vecRuns[s]->params.iHeight;
    });
    const double dEncodeStart = _thread_cpu();
    std::array<uint64_t, kMaxMediaStreams> auEncoded{}, auKeys{};
    for (size_t s : vecDue) {
        CStreamRun& run = *m_vecRuns[s];
        CPicture& canvas = m_mapCanvas[_view_key(in.vecStreams[s], in.vecHeads.size())];
        const auto itOverlay = in.mapOverlay.find(static_cast<int32_t>(s));
        const bool bOverlay = itOverlay != in.mapOverlay.end() && !itOverlay->second.empty();
        // A stream of the canvas's size encodes the canvas itself (the captions come out the same for
        // every such stream); one with an overlay or another size gets its own picture.
        CPicture* pPic = &canvas;
        if (canvas.Width() != run.params.iWidth || canvas.Height() != run.params.iHeight) {
            run.scaler.Scale(canvas, run.picture);
            pPic = &run.picture;
        } else if (bOverlay) {
            // The copy keeps the overlay off the shared canvas, which other streams of the same
            // view may still encode.
            run.picture = canvas;
            pPic = &run.picture;
        }
        DrawCaptions(*pPic, dTime, in.text);
        if (bOverlay) {
            DrawOverlay(*pPic, itOverlay->second);
        }
        // A forced key comes first; otherwise a viewer waiting for a key is looked up under m_mtx.
        bool bKey = setForce.count(static_cast<int32_t>(s)) > 0;
        if (!bKey) {
            // A login that lost frames waits for a key frame; give it one, at most once a second.
            std::lock_guard<std::mutex> lock(m_mtx);
            for (const auto& [uId, v] : m_mapViewers) {
                if (v.iStream == static_cast<int32_t>(s) && v.bWaitKey && dNow - run.dLastForced >= 1.0) {
                    bKey = true;
                }
            }
        }
        if (bKey) {
            // Forced keys also reset the timer, so a waiting viewer gets no extra key within a
            // second of one.
            run.dLastForced = dNow;
        }
        CEncodedFrame& frame = run.frame;
        if (run.encoder.Encode(*pPic, bKey, frame) == 0) {
            // Streams at index kMaxMediaStreams or above are encoded and sent but not counted.
            if (s < kMaxMediaStreams) {
                ++auEncoded[s];
                auKeys[s] += frame.bKey ? 1 : 0;
            }
            // frame.bKey, as the encoder set it, not the request decides the count and which
            // waiting viewers get the frame.
            _deliver_video(static_cast<int32_t>(s), frame.vecData, frame.bKey, in.llWallMs, run.params.iWidth,
                           run.params.iHeight);
        }
        const double dFrame = 1.0 / run.params.iFps;
        run.dDue += dFrame;
        // At 25 fps, due 10.04 while now is 10.20 is below 10.16, so the next is due at 10.24 and
        // the missed frames are dropped.
        if (run.dDue < dNow - dFrame) {
            run.dDue = dNow + dFrame;  // could not keep up: skip rather than hurry
        }
        dNext = std::min(dNext, run.dDue);
    }
    const double dEncodeCpu = _thread_cpu() - dEncodeStart;
    {
        std::lock_guard<std::mutex> lock(m_mtxStats);
        m_stats.uRenders += uRenders;
        m_stats.dRenderCpu += dRenderCpu;
        m_stats.dEncodeCpu += dEncodeCpu;
        for (size_t s = 0; s < kMaxMediaStreams; ++s) {
            m_stats.auEncoded[s] += auEncoded[s];
            m_stats.auKeyFrames[s] += auKeys[s];
        }
    }
    return dNext;
}

// Sends one clip unit per clip period, the same unit and clip size to every watched stream;
// m_dReplayDue of 0 means the replay has not started.
double CLiveHub::_tick_replay(const CMediaInput& in, double dNow)
{
    const CReplayClip& clip = *m_pReplay;
    const double dPeriod = 1.0 / clip.Fps();
    if (m_dReplayDue == 0) {
        m_dReplayDue = dNow;
    }
    // One millisecond of slack keeps a wake-up a hair early from sleeping again.
    if (m_dReplayDue > dNow + 0.001) {
        return m_dReplayDue;
    }
    bool bWaitKey = false;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        for (const auto& [uId, v] : m_mapViewers) {
            bWaitKey = bWaitKey || v.bWaitKey;
        }
    }
    // The clip must have at least one unit: the index wraps modulo their count, so the clip loops.
    size_t nIndex = m_nReplayIndex % clip.Units().size();
    if (bWaitKey && !clip.Units()[nIndex].bKey) {
        // Somebody needs a key frame: go on from the next one (every unit after it decodes).
        nIndex = static_cast<size_t>(clip.NextKey(nIndex));
    }
    const CReplayUnit& unit = clip.Units()[nIndex];
    // The next pass goes on after the unit just sent.
    m_nReplayIndex = nIndex + 1;
    std::set<int32_t> setStreams;
    {
        std::lock_guard<std::mutex> lock(m_mtx);
        for (const auto& [uId, v] : m_mapViewers) {
            setStreams.insert(v.iStream);
        }
    }
    for (int32_t iStream : setStreams) {
        _deliver_video(iStream, unit.vecData, unit.bKey, in.llWallMs, clip.Width(), clip.Height());
    }
    {
        std::lock_guard<std::mutex> lock(m_mtxStats);
        ++m_stats.uReplayed;
    }
    m_dReplayDue += dPeriod;
    // The same catch-up rule as video: too far behind, it skips ahead rather than sending a burst.
    if (m_dReplayDue < dNow - dPeriod) {
        m_dReplayDue = dNow + dPeriod;
    }
    return m_dReplayDue;
}

// Sound is encoded only while some viewer wants it; dropping the run when nobody does means the
// next request starts fresh sample counts and timestamps.
void CLiveHub::_tick_audio(const CMediaInput& in, double dNow, bool bAudio)
{
    if (!bAudio) {
        m_pAudio.reset();
        return;
    }
    const CAudioParams params = AudioParamsOf(in.stAudio);
    // New parameters make a fresh run with counters reset; a failed open stays failed until the
    // parameters change.
    if (!m_pAudio || m_pAudio->encoder.Params() != params) {
        m_pAudio = std::make_unique<CAudioRun>();
        std::string strError;
        if (m_pAudio->encoder.Open(params, strError) != 0) {
            m_pAudio->bFailed = true;
            Logf(LOG_ERROR, "%s: sound: %s", m_strTag.c_str(), strError.c_str());
        }
        m_pAudio->dStart = dNow;
        m_pAudio->llWallStartMs = in.llWallMs;
    }
    CAudioRun& a = *m_pAudio;
    if (a.bFailed) {
        return;
    }
    const double dCpu = _thread_cpu();
    const int iRate = params.iSampleRate;
    const int iFrame = a.encoder.FrameSamples();
    // At 16000 Hz, 1.5 s after the start, 24000 samples are due.
    const auto llDue = static_cast<int64_t>((dNow - a.dStart) * iRate);
    if (llDue - a.llSamples > iRate) {
        // At 8000 Hz with 160-sample frames, 40000 due and 30000 done is more than a second
        // behind, so it resumes at 39840 and encodes one frame.
        a.llSamples = llDue - iFrame;  // far behind (the machine was busy): skip ahead
    }
    uint64_t uFrames = 0;
    const int32_t iCodec = params.iEncoding == 1 ? WIRE_AUDIO_AAC : (params.iEncoding == 2 ? WIRE_AUDIO_G711A : WIRE_AUDIO_G711U);
    // Only whole frames are encoded; the remainder waits for the next pass.
    while (a.llSamples + iFrame <= llDue) {
        std::vector<std::vector<uint8_t>> vecFrames;
        a.encoder.Encode(a.llSamples, in.stAudio.iVolume, vecFrames);
        // Timestamp from sample position: sample 8000 at 8000 Hz is the start time plus 1000 ms.
        const int64_t llMs = a.llWallStartMs + a.llSamples * 1000 / iRate;
        for (const auto& vec : vecFrames) {
            _deliver_audio(vec, iCodec, llMs, iRate, params.iChannels);
            ++uFrames;
        }
        a.llSamples += iFrame;
    }
    std::lock_guard<std::mutex> lock(m_mtxStats);
    m_stats.uAudioFrames += uFrames;
    m_stats.dAudioCpu += _thread_cpu() - dCpu;
}

// One payload is built, then each viewer of the stream gets a copy with its own stream id and
// sequence number. Viewers waiting for a key skip other frames, and viewers whose session is gone
// are skipped.
void CLiveHub::_deliver_video(int32_t iStream, const std::vector<uint8_t>& vecData, bool bKey, int64_t llWallMs,
                              int iWidth, int iHeight)
{
    const FrameInfo info = VideoFrameInfo(WIRE_VIDEO_H264, bKey, llWallMs, iWidth, iHeight);
    const std::vector<uint8_t> vecPayload = MakeMediaFrame(0, info, vecData.data(), vecData.size());
    if (vecPayload.empty()) {
        return;
    }
    uint64_t uDropped = 0;
    std::lock_guard<std::mutex> lock(m_mtx);
    for (auto& [uId, v] : m_mapViewers) {
        if (v.iStream != iStream || (v.bWaitKey && !bKey)) {
            continue;
        }
        auto pSession = v.pSession.lock();
        if (!pSession) {
            continue;
        }
        // A dropped frame leaves the viewer waiting for a key frame, which the encode loop then
        // forces at most once a second.
        if (pSession->Backlog() > kViewerBacklog) {
            // The login does not keep up: drop, and go on with it from the next key frame.
            v.bWaitKey = true;
            ++uDropped;
            continue;
        }
        v.bWaitKey = false;
        std::vector<uint8_t> vec = vecPayload;
        _set_stream_id(vec, v.uStreamId);
        SetMediaFrameSequence(vec, v.iVideoSeq++);
        const uint32_t uStreamId = v.uStreamId;
        // The predicate checks that the login is still live on this viewer's stream id.
        pSession->PushIf(wire::MSG_LIVE_VIDEO_FRAME, std::move(vec), [uStreamId](const CLoginState& l, std::vector<uint8_t>&) {
            return l.bLive && l.uLiveStreamId == uStreamId;
        });
    }
    if (uDropped > 0) {
        std::lock_guard<std::mutex> lockStats(m_mtxStats);
        m_stats.uDropped += uDropped;
    }
}

// Every viewer with sound on gets each frame whatever its video stream; a backlogged login just
// misses frames, with no wait for a key and no drop count.
void CLiveHub::_deliver_audio(const std::vector<uint8_t>& vecData, int32_t iCodec, int64_t llWallMs, int iRate,
                              int iChannels)
{
    const FrameInfo info = AudioFrameInfo(iCodec, llWallMs, iRate, iChannels);
    const std::vector<uint8_t> vecPayload = MakeMediaFrame(0, info, vecData.data(), vecData.size());
    std::lock_guard<std::mutex> lock(m_mtx);
    for (auto& [uId, v] : m_mapViewers) {
        if (!v.bAudio) {
            continue;
        }
        auto pSession = v.pSession.lock();
        if (!pSession || pSession->Backlog() > kViewerBacklog) {
            continue;
        }
        std::vector<uint8_t> vec = vecPayload;
        _set_stream_id(vec, v.uStreamId);
        SetMediaFrameSequence(vec, v.iAudioSeq++);
        const uint32_t uStreamId = v.uStreamId;
        pSession->PushIf(wire::MSG_LIVE_AUDIO_FRAME, std::move(vec), [uStreamId](const CLoginState& l, std::vector<uint8_t>&) {
            return l.bLive && l.bAudio && l.uLiveStreamId == uStreamId;
        });
    }
}

}  // namespace camsim
