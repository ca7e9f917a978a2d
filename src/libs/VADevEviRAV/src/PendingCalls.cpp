/*
 * Pairs a caller thread with the reader that receives its answer. The caller registers a CWaiter
 * with Add, which also gives it the request id, and then blocks in WaitUntil. The reader finds the
 * waiter with Take using the answer's id and calls Complete. Each waiter has its own lock and
 * condition variable, apart from the table's lock, so it can be completed after it has left the
 * table. FailAll closes the table and completes every waiter that is left.
 */
#include "PendingCalls.h"

#include <utility>
#include <vector>

namespace vadev {

void CWaiter::Complete(int iResult, wire::CFrame&& frame)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A waiter can be reached by the reader, by FailAll or by both; only the first result is
        // kept.
        if (m_bDone) {
            return;
        }
        m_bDone = true;
        m_iResult = iResult;
        m_frame = std::move(frame);
    }
    // The notify comes after the lock is released, so woken threads do not block on it at once.
    m_cvDone.notify_all();
}

bool CWaiter::WaitUntil(Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // The predicate ignores spurious wake-ups and also returns at once when completion came before
    // the wait began.
    return m_cvDone.wait_until(lock, deadline, [this] { return m_bDone; });
}

int CWaiter::Result() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_iResult;
}

wire::CFrame CWaiter::TakeFrame()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The frame is moved out; it is read after WaitUntil has returned true.
    return std::move(m_frame);
}

uint32_t CPendingCalls::_next_id_locked()
{
    // Ids run on and wrap past 0; an id still waited for after a full turn is skipped.
    do {
        // For example, after 0xFFFFFFFF the counter wraps to 0, which is skipped, so the next id
        // is 1.
        ++m_uLastId;
    } while (m_uLastId == 0 || m_mapWaiters.count(m_uLastId) != 0);
    return m_uLastId;
}

uint32_t CPendingCalls::Add(const std::shared_ptr<CWaiter>& pWaiter)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_bClosed) {
        // The caller takes 0 to mean that the connection is gone, since no real id is 0.
        return 0;
    }
    const uint32_t uId = _next_id_locked();
    m_mapWaiters.emplace(uId, pWaiter);
    return uId;
}

std::shared_ptr<CWaiter> CPendingCalls::Take(uint32_t uRequestId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_mapWaiters.find(uRequestId);
    if (it == m_mapWaiters.end()) {
        return nullptr;
    }
    std::shared_ptr<CWaiter> p = std::move(it->second);
    m_mapWaiters.erase(it);
    return p;
}

void CPendingCalls::Remove(uint32_t uRequestId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mapWaiters.erase(uRequestId);
}

void CPendingCalls::FailAll(int iResult)
{
    std::vector<std::shared_ptr<CWaiter>> vecWaiters;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The closed flag is set in the same lock as the table is emptied, so a racing Add either
        // registers first and is failed here, or gets 0.
        m_bClosed = true;
        for (auto& entry : m_mapWaiters) {
            vecWaiters.push_back(std::move(entry.second));
        }
        m_mapWaiters.clear();
    }
    // The waiters are completed after the table lock is released.
    for (auto& p : vecWaiters) {
        p->Complete(iResult, wire::CFrame{});
    }
}

uint32_t CPendingCalls::NextId()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // This draws from the same sequence as Add, so an id that is not waited for never equals one
    // that is.
    return _next_id_locked();
}

size_t CPendingCalls::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mapWaiters.size();
}

}  // namespace vadev
