#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "StreamWorker.h"
#include "media/AudioDecoder.h"
#include "media/Mp4Writer.h"
#include "media/VideoPresenter.h"

// One login's live stream (SDK_RealPlay .. SDK_StopRealPlay). On its thread, for every frame in
// order: the caller's frame callback with the raw frame, then the local MP4 recording (when one
// runs), then decoding and presenting on the window's surface; sound frames go to the speaker when
// the login's sound is open and the speaker plays this login.
//
// Newest picture only: a decoded picture is scaled and presented unless newer video frames were
// already waiting behind it when it started decoding (or when the last present is older than
// kPresentGap, so a decoder that barely keeps up still shows a moving picture). A thread that falls
// more than kMaxBacklog frames behind stops decoding until the next key frame.
namespace vadev {

class CLiveStream : public CStreamWorker {
public:
    static constexpr size_t kMaxBacklog = 50;
    static constexpr auto kPresentGap = std::chrono::milliseconds(100);
    // How long a snapshot waits for the stream's first picture.
    static constexpr int kSnapshotWaitMs = 2000;

    // pSoundOpen: the login's "sound open" flag (SDK_OpenSound).
    CLiveStream(int iLoginId, std::shared_ptr<CFlowControl> pFlow, std::shared_ptr<std::atomic<bool>> pSoundOpen);
    ~CLiveStream() override;

    void SetTarget(void* hWnd, int iWidth, int iHeight) { m_presenter.SetWindow(hWnd, iWidth, iHeight); }
    void MoveRect(int x, int y, int iWidth, int iHeight);
    void SetPlayHandle(int iHandle) { m_iPlayHandle.store(iHandle); }
    int PlayHandle() const { return m_iPlayHandle.load(); }

    // The connection broke: nothing more arrives; the recording is finished now.
    void OnConnectionLost();

    // Any thread. SDK results.
    int StartRecording(const char* pszPath);
    int StopRecording();
    bool IsRecording() const;
    int Snapshot(const char* pszPath);

    const media::CVideoPresenter& Presenter() const { return m_presenter; }

protected:
    void _handle(CMediaItem& item) override;
    void _idle() override;
    void _finish() override;

private:
    bool _on_video(CMediaItem& item);  // true when it presented a picture
    void _on_audio(CMediaItem& item);
    void _record(const CMediaItem& item);
    // Ends the recording, if one runs: SDK_OK, SDK_ERR_FILE when it did not close cleanly,
    // SDK_ERR_NO_STREAM when none runs.
    int _close_recording(const char* pszWhy);

    media::CVideoPresenter m_presenter;
    media::CAudioDecoder m_audio;
    std::shared_ptr<std::atomic<bool>> m_pSoundOpen;
    std::atomic<int> m_iPlayHandle{0};
    std::atomic<bool> m_bLost{false};

    mutable std::mutex m_recordLock;
    std::unique_ptr<media::CMp4Writer> m_pRecorder;

    std::chrono::steady_clock::time_point m_tLastPresent{};
    long long m_llBacklogDrops = 0;
};

}  // namespace vadev
