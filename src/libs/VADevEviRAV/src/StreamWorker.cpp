#include "StreamWorker.h"

#include "LibLog.h"

namespace vadev {

CStreamWorker::CStreamWorker(int iLoginId, std::shared_ptr<CFlowControl> pFlow)
    : m_iLoginId(iLoginId), m_queue(std::move(pFlow))
{
}

CStreamWorker::~CStreamWorker()
{
    // The thread holds a reference to this object while it runs, so it has ended by now, or this
    // runs on it (the last reference was its own).
    if (m_thread.joinable()) {
        m_thread.detach();
    }
}

void CStreamWorker::Start(Deliver fnDeliver, std::shared_ptr<void> pKeepAlive)
{
    m_fnDeliver = std::move(fnDeliver);
    auto self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_threadLock);
    m_thread = std::thread([self, pKeepAlive = std::move(pKeepAlive)]() mutable {
        self->m_idThread.store(std::this_thread::get_id());
        self->_run();
        pKeepAlive.reset();
    });
}

void CStreamWorker::Stop()
{
    m_bStop.store(true);
    m_queue.Close();
    if (m_idThread.load() == std::this_thread::get_id()) {
        // Inside this stream's own callback: the thread ends when the callback returns.
        return;
    }
    // Several threads may stop the stream at once (a replacing start, a stop, a failed start): each
    // returns only once the thread has ended.
    std::lock_guard<std::mutex> lock(m_threadLock);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool CStreamWorker::_deliver(const unsigned char* pData, int nSize, const SDK_FrameInfo& info)
{
    if (m_bStop.load()) {
        return false;
    }
    if (m_fnDeliver) {
        m_fnDeliver(pData, nSize, info);
    }
    return true;
}

void CStreamWorker::_run()
{
    CMediaItem item;
    while (!m_bStop.load() && !m_bEnded.load()) {
        const CFrameQueue::PopResult eResult = m_queue.Pop(item, kIdlePeriod);
        if (eResult == CFrameQueue::kClosed) {
            break;
        }
        if (eResult == CFrameQueue::kWoken) {
            _idle();
            continue;
        }
        _handle(item);
        item = CMediaItem{};
    }
    _finish();
}

}  // namespace vadev
