/*
 * Turns queued playback items into calls of the playback callback on the stream's thread. PushEnd
 * queues a kEnd item at most once. When _handle reaches that item, it ends the thread's loop and
 * delivers null data of size 0 with a zeroed frame info.
 */
#include "PlaybackStream.h"

#include <chrono>

#include "LibLog.h"

namespace vadev {

CPlaybackStream::CPlaybackStream(int iLoginId, std::shared_ptr<CFlowControl> pFlow)
    : CStreamWorker(iLoginId, std::move(pFlow))
{
}

void CPlaybackStream::PushEnd(int32_t iReason)
{
    // The exchange lets only the first caller through, even when several threads signal the end at
    // once.
    if (m_bEndQueued.exchange(true)) {
        return;
    }
    CMediaItem item;
    item.iKind = CMediaItem::kEnd;
    item.iEndReason = iReason;
    item.llArrivalNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    Push(std::move(item));
}

void CPlaybackStream::_handle(CMediaItem& item)
{
    SDK_FrameInfo stInfo{};
    if (item.iKind == CMediaItem::kEnd) {
        LibLog(LOG_INFO, "login %d: playback %u ended (%d) after %lld frames", LoginId(), StreamId(), item.iEndReason,
               m_llDelivered.load());
        _end_thread();
        // _deliver returns early once the stream is stopped, so a stopped playback never gets this
        // end signal.
        _deliver(nullptr, 0, stInfo);
        return;
    }
    stInfo.stFrame = item.stInfo;
    stInfo.pData = item.Data();
    stInfo.nLength = static_cast<int32_t>(item.nSize);
    if (_deliver(item.Data(), static_cast<int>(item.nSize), stInfo)) {
        // Only frames actually passed to the callback are counted, not those dropped while
        // stopping.
        m_llDelivered.fetch_add(1);
    }
}

}  // namespace vadev
