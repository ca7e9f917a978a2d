#pragma once
#include <atomic>

#include "StreamWorker.h"

// One SD-card playback (or download) of the command login: its frames go to the playback callback in
// order, with their recorded times; the end of the playback (the camera's end signal, or the
// connection breaking) reaches the callback exactly once as null data and size 0 (with a zeroed frame
// info), after the last frame. A stopped or replaced playback ends without that signal.
namespace vadev {

class CPlaybackStream : public CStreamWorker {
public:
    CPlaybackStream(int iLoginId, std::shared_ptr<CFlowControl> pFlow);

    // From the strand: the end signal (0 range done, else a result code). Only the first counts.
    void PushEnd(int32_t iReason);
    long long Delivered() const { return m_llDelivered.load(); }

protected:
    void _handle(CMediaItem& item) override;

private:
    std::atomic<bool> m_bEndQueued{false};
    std::atomic<long long> m_llDelivered{0};
};

}  // namespace vadev
