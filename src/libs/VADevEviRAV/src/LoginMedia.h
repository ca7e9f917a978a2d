#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "FlowControl.h"
#include "LiveStream.h"
#include "PlaybackStream.h"
#include "wire/Frame.h"

// The media side of one login: its live stream and its playback, the flow control of their frames,
// the "sound open" flag and the local recording flag.
//
// On the connection's strand it takes the answers that start a stream (so that the stream id is
// known before the first frame behind the answer is read), routes pushed frames by stream id to the
// stream's thread, and tells the streams when the connection broke. Frames of an unknown or stopped
// stream are dropped there.
namespace vadev {

class CLoginMedia {
public:
    CLoginMedia();
    ~CLoginMedia();

    const std::shared_ptr<CFlowControl>& Flow() const { return m_pFlow; }
    const std::shared_ptr<std::atomic<bool>>& SoundOpen() const { return m_pSoundOpen; }

    // ---- Strand
    void OnStartAnswer(const wire::CFrame& answer);
    void OnPush(wire::CFrame&& frame);
    void OnConnectionLost();

    // ---- Streams. Take* removes the stream (the caller stops it, outside any lock).
    std::shared_ptr<CLiveStream> Live() const;
    std::shared_ptr<CLiveStream> TakeLive();
    // Puts pStream in place (waiting for its start answer) and returns the stream it replaced.
    std::shared_ptr<CLiveStream> SetLive(std::shared_ptr<CLiveStream> pStream);
    // Removes pStream if it is still the live stream.
    bool TakeLiveIf(const std::shared_ptr<CLiveStream>& pStream);

    std::shared_ptr<CPlaybackStream> Playback() const;
    std::shared_ptr<CPlaybackStream> TakePlayback();
    std::shared_ptr<CPlaybackStream> SetPlayback(std::shared_ptr<CPlaybackStream> pStream);
    bool TakePlaybackIf(const std::shared_ptr<CPlaybackStream>& pStream);

    // Stops both streams (logout). Waits for their threads unless called from one of them.
    void Shutdown();

    // SDK_RecordMP4 .. SDK_StopRecordMP4 on this login (the file may already be finished by the end
    // of the stream).
    std::atomic<bool> m_bRecordRequested{false};

private:
    mutable std::mutex m_lock;
    std::shared_ptr<CLiveStream> m_pLive;
    std::shared_ptr<CPlaybackStream> m_pPlayback;
    std::shared_ptr<CFlowControl> m_pFlow;
    std::shared_ptr<std::atomic<bool>> m_pSoundOpen;
    long long m_llDropped = 0;  // strand only
};

}  // namespace vadev
