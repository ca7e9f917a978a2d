/*
 * Runs one login's live stream on its worker thread: each queued media item goes first to the
 * caller's callback, then video goes to the recorder and the decoder and presenter, and sound goes
 * to the speaker. m_recordLock guards the MP4 writer, so caller threads can start and stop a
 * recording while the stream thread writes to it. Between frames, _idle serves a changed window
 * and closes the recording after a lost connection. _finish closes the recording and clears the
 * surface. Snapshot results from the presenter become SDK result codes.
 */
#include "LiveStream.h"

#include "LibLog.h"
#include "Speaker.h"
#include "media/SnapshotWriter.h"

namespace vadev {

namespace {

// Any snapshot result not listed here becomes SDK_ERR_INTERNAL.
int _snapshot_result(int iResult)
{
    switch (iResult) {
    case media::kSnapshotOk: return SDK_OK;
    case media::kSnapshotBadPath: return SDK_ERR_ARGUMENT;
    case media::kSnapshotNoPicture: return SDK_ERR_NO_STREAM;
    case media::kSnapshotFile: return SDK_ERR_FILE;
    default: return SDK_ERR_INTERNAL;
    }
}

}  // namespace

CLiveStream::CLiveStream(int iLoginId, std::shared_ptr<CFlowControl> pFlow,
                         std::shared_ptr<std::atomic<bool>> pSoundOpen)
    : CStreamWorker(iLoginId, std::move(pFlow)), m_pSoundOpen(std::move(pSoundOpen))
{
}

CLiveStream::~CLiveStream() = default;

void CLiveStream::MoveRect(int x, int y, int iWidth, int iHeight)
{
    m_presenter.MoveRect(x, y, iWidth, iHeight);
    _wake();
}

void CLiveStream::OnConnectionLost()
{
    // This only sets the flag. The recording is closed later on the stream thread, in _idle, after
    // the wake.
    m_bLost.store(true);
    _wake();
}

void CLiveStream::_handle(CMediaItem& item)
{
    SDK_FrameInfo stInfo{};
    stInfo.stFrame = item.stInfo;
    stInfo.pData = item.Data();
    stInfo.nLength = static_cast<int32_t>(item.nSize);
    // When _deliver returns false, the frame is not recorded, decoded or played, and a pending
    // target change waits for _idle.
    if (!_deliver(item.Data(), static_cast<int>(item.nSize), stInfo)) {
        return;
    }
    // A new target is served by this frame's own present when there is one.
    const bool bTargetChanged = m_presenter.TakeTargetChanged();
    bool bPresented = false;
    if (item.iKind == CMediaItem::kVideo) {
        // Recording comes before decoding, so a frame that the backlog check drops or the decoder
        // refuses still goes into the MP4.
        _record(item);
        bPresented = _on_video(item);
    } else if (item.iKind == CMediaItem::kAudio) {
        _on_audio(item);
    }
    if (bTargetChanged && !bPresented) {
        m_presenter.Refresh();
    }
}

bool CLiveStream::_on_video(CMediaItem& item)
{
    const size_t nPending = _pending_video();
    // Example: with 51 frames waiting (51 > 50) the decoder is reset and nothing is presented. The
    // post-increment logs on the 1st, 101st, 201st drop, and so on.
    if (nPending > kMaxBacklog) {
        // Far behind: drop the decoder's state; it picks up again at the next key frame.
        if (m_llBacklogDrops++ % 100 == 0) {
            LibLog(LOG_INFO, "login %d: live decoding %zu frames behind, going on at the next key frame", LoginId(),
                   nPending);
        }
        m_presenter.ResetDecoder();
        return false;
    }
    const int iResult =
        m_presenter.Decode(item.Data(), item.nSize, item.stInfo.iCodec, item.stInfo.iSequence, item.llArrivalNs);
    if (iResult == media::CVideoDecoder::kRefused) {
        LibLog(LOG_DETAIL, "login %d: video frame %d (%u bytes) did not decode; waiting for a key frame", LoginId(),
               item.stInfo.iSequence, item.nSize);
    }
    // Skip the picture only when the thread was already behind before it decoded: a frame that merely
    // came in during the decoding (network jitter, a large key frame) is one interval away, and its
    // predecessor is still worth showing. (Only this thread takes frames from the queue, so what waited
    // before the decoding still waits after it.)
    const bool bSuperseded = nPending > 0;
    const auto tNow = std::chrono::steady_clock::now();
    // Example: with 3 frames waiting and the last present 40 ms ago, the picture is skipped; at
    // 120 ms it is shown, since 120 >= 100. With nothing waiting it is always offered. The zero
    // default of m_tLastPresent lets the first skipped picture through.
    if (!bSuperseded || tNow - m_tLastPresent >= kPresentGap) {
        if (m_presenter.PresentNewest()) {
            m_tLastPresent = tNow;
            return true;
        }
    }
    return false;
}

void CLiveStream::_on_audio(CMediaItem& item)
{
    // The sound frame is dropped without decoding unless the login's sound is open and the speaker
    // is playing this login; both are checked for each frame.
    if (!m_pSoundOpen->load() || !CSpeaker::Get().Plays(LoginId())) {
        return;
    }
    m_audio.Decode(item.Data(), item.nSize, item.stInfo.iCodec, item.stInfo.iSampleRate, item.stInfo.iChannels,
                   [this](const int16_t* pSamples, int nFrames, int iRate, int iChannels) {
                       CSpeaker::Get().Write(LoginId(), pSamples, nFrames, iRate, iChannels);
                   });
}

void CLiveStream::_idle()
{
    if (m_presenter.TakeTargetChanged()) {
        m_presenter.Refresh();
    }
    // This is checked on every idle pass. After the first close, _close_recording finds no writer
    // and returns SDK_ERR_NO_STREAM, which is ignored here.
    if (m_bLost.load()) {
        _close_recording("the connection broke");
    }
}

void CLiveStream::_finish()
{
    _close_recording("the stream ended");
    m_presenter.ClearSurface();
}

// ---- Recording

int CLiveStream::StartRecording(const char* pszPath)
{
    if (pszPath == nullptr || pszPath[0] == '\0') {
        return SDK_ERR_ARGUMENT;
    }
    std::lock_guard<std::mutex> lock(m_recordLock);
    // Only one recording runs at a time; a second start gets SDK_ERR_BUSY before any file is
    // touched.
    if (m_pRecorder) {
        return SDK_ERR_BUSY;
    }
    if (Stopped() || m_bLost.load()) {
        return SDK_ERR_NO_STREAM;
    }
    auto pRecorder = std::make_unique<media::CMp4Writer>();
    const int iOpen = pRecorder->Open(pszPath);
    if (iOpen != media::CMp4Writer::kOk) {
        LibLog(LOG_WARN, "login %d: local recording to '%s' can not be created (%d)", LoginId(), pszPath, iOpen);
        return SDK_ERR_FILE;
    }
    // The writer is installed only after Open succeeded and under the lock, so _record never sees
    // a writer that failed to open.
    m_pRecorder = std::move(pRecorder);
    LibLog(LOG_INFO, "login %d: local recording to '%s' started", LoginId(), pszPath);
    return SDK_OK;
}

int CLiveStream::StopRecording()
{
    return _close_recording("stopped");
}

bool CLiveStream::IsRecording() const
{
    std::lock_guard<std::mutex> lock(m_recordLock);
    return m_pRecorder != nullptr;
}

void CLiveStream::_record(const CMediaItem& item)
{
    std::lock_guard<std::mutex> lock(m_recordLock);
    if (!m_pRecorder) {
        return;
    }
    // Example: 12 s and 345 ms give 12345 ms. The value is widened to 64 bits before the multiply.
    const int64_t llMs = static_cast<int64_t>(item.stInfo.iSeconds) * 1000 + item.stInfo.iMilliseconds;
    const int iResult = m_pRecorder->Write(item.Data(), item.nSize, llMs, item.stInfo.iCodec);
    // Only kMuxFailed ends the recording; any other write result leaves it running.
    if (iResult == media::CMp4Writer::kMuxFailed) {
        LibLog(LOG_WARN, "login %d: local recording '%s' failed; closing it", LoginId(), m_pRecorder->Path().c_str());
        m_pRecorder->Close();
        m_pRecorder.reset();
    }
}

int CLiveStream::_close_recording(const char* pszWhy)
{
    std::unique_ptr<media::CMp4Writer> pRecorder;
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        // The writer is taken out under the lock and closed outside it, so _record on the stream
        // thread does not wait for the file to close; a _record running meanwhile sees null and
        // skips.
        pRecorder = std::move(m_pRecorder);
    }
    if (!pRecorder) {
        return SDK_ERR_NO_STREAM;
    }
    const long long llFrames = pRecorder->FramesWritten();
    const int iClose = pRecorder->Close();
    LibLog(LOG_INFO, "login %d: local recording '%s' finished (%s), %lld frames (%d)", LoginId(),
           pRecorder->Path().c_str(), pszWhy, llFrames, iClose);
    return iClose == media::CMp4Writer::kOk ? SDK_OK : SDK_ERR_FILE;
}

int CLiveStream::Snapshot(const char* pszPath)
{
    // A null path is passed through to the presenter, which gives its own result; the wait for a
    // first picture is capped at kSnapshotWaitMs.
    const int iResult = m_presenter.Snapshot(pszPath, kSnapshotWaitMs);
    if (iResult != media::kSnapshotOk) {
        LibLog(LOG_WARN, "login %d: snapshot '%s' failed (%d)", LoginId(), pszPath != nullptr ? pszPath : "", iResult);
    }
    return _snapshot_result(iResult);
}

}  // namespace vadev
