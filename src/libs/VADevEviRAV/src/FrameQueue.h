#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "FlowControl.h"
#include "MediaItem.h"

// The frames of one stream between the connection's strand and the stream's thread. Unbounded by
// itself; the login's flow control keeps it in check by pausing the socket. Closing drops what is
// queued and refuses further frames.
namespace vadev {

class CFrameQueue {
public:
    enum PopResult : int { kItem, kWoken, kClosed };

    explicit CFrameQueue(std::shared_ptr<CFlowControl> pFlow) : m_pFlow(std::move(pFlow)) {}
    ~CFrameQueue() { Close(); }
    CFrameQueue(const CFrameQueue&) = delete;
    CFrameQueue& operator=(const CFrameQueue&) = delete;

    // False when the queue is closed (the item is dropped).
    bool Push(CMediaItem&& item);
    // Waits up to tWait for an item. kWoken: Wake was called or the time ran out.
    PopResult Pop(CMediaItem& out, std::chrono::milliseconds tWait);
    // Lets a waiting Pop return kWoken.
    void Wake();
    void Close();
    // Video frames still waiting.
    size_t PendingVideo() const;

private:
    std::shared_ptr<CFlowControl> m_pFlow;
    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<CMediaItem> m_dqItems;
    size_t m_nVideo = 0;
    bool m_bClosed = false;
    bool m_bWoken = false;
};

}  // namespace vadev
