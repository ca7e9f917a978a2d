/*
 * Moves media items from a producer to a consumer through a mutex-guarded deque. Each item's bytes
 * are charged to the shared flow control on push and released on pop or close. Push, Wake and
 * Close signal one condition variable, whose wait in Pop watches all three. A count of queued
 * video items is kept beside the deque, so PendingVideo answers without walking it.
 */
#include "FrameQueue.h"

namespace vadev {

bool CFrameQueue::Push(CMediaItem&& item)
{
    const size_t nBytes = item.Bytes();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_bClosed) {
            return false;
        }
        if (item.iKind == CMediaItem::kVideo) {
            ++m_nVideo;
        }
        m_dqItems.push_back(std::move(item));
        // Added under the lock together with the push. Otherwise a concurrent Pop could Release
        // these bytes before they were added and briefly wrap the unsigned counter below zero.
        m_pFlow->Add(nBytes);
    }
    m_cv.notify_one();
    return true;
}

CFrameQueue::PopResult CFrameQueue::Pop(CMediaItem& out, std::chrono::milliseconds tWait)
{
    size_t nBytes = 0;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_cv.wait_for(lock, tWait, [this] { return m_bClosed || m_bWoken || !m_dqItems.empty(); });
        if (m_bClosed) {
            return kClosed;
        }
        if (m_dqItems.empty()) {
            // The flag is consumed here, so one Wake ends one empty wait. A Wake made while items
            // are queued stays set until a later Pop finds the deque empty.
            m_bWoken = false;
            return kWoken;
        }
        out = std::move(m_dqItems.front());
        m_dqItems.pop_front();
        if (out.iKind == CMediaItem::kVideo) {
            --m_nVideo;
        }
        nBytes = out.Bytes();
    }
    // Released outside the lock because Release may call the resume callback, which then never
    // runs with this queue locked.
    m_pFlow->Release(nBytes);
    return kItem;
}

void CFrameQueue::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bWoken = true;
    }
    m_cv.notify_all();
}

void CFrameQueue::Close()
{
    std::deque<CMediaItem> dqDropped;
    size_t nBytes = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_bClosed) {
            return;
        }
        m_bClosed = true;
        // Swapped out so the dropped bytes are summed and released without holding the lock. The
        // items are destroyed when dqDropped leaves scope.
        dqDropped.swap(m_dqItems);
        m_nVideo = 0;
        for (const CMediaItem& item : dqDropped) {
            nBytes += item.Bytes();
        }
    }
    m_cv.notify_all();
    if (nBytes != 0) {
        m_pFlow->Release(nBytes);
    }
}

size_t CFrameQueue::PendingVideo() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nVideo;
}

}  // namespace vadev
