#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "FrameQueue.h"
#include "VADevEviRAV.h"

// The thread of one live or playback stream. The connection's strand only queues the stream's frames;
// this thread hands them to the caller's frame callback (and, for a live stream, records, decodes and
// presents them), so a slow callback or decoder never holds up the connection's reading, keep-alives
// and answers.
//
// Stop ends the thread: after it returns no callback of the stream runs any more. Called from the
// stream's own thread (inside its callback) it can not wait for itself; the thread then ends as soon
// as that callback returns, and no further callback runs.
namespace vadev {

class CStreamWorker : public std::enable_shared_from_this<CStreamWorker> {
public:
    // The caller's callback for one frame; pData null and nSize 0 end a playback.
    using Deliver = std::function<void(const unsigned char* pData, int nSize, const SDK_FrameInfo& info)>;

    CStreamWorker(int iLoginId, std::shared_ptr<CFlowControl> pFlow);
    virtual ~CStreamWorker();
    CStreamWorker(const CStreamWorker&) = delete;
    CStreamWorker& operator=(const CStreamWorker&) = delete;

    // Starts the thread. pKeepAlive stays referenced by the thread while it runs.
    void Start(Deliver fnDeliver, std::shared_ptr<void> pKeepAlive);
    void Stop();
    bool Stopped() const { return m_bStop.load(); }

    // The stream id the camera gave this stream (0 until its start was answered).
    void SetStreamId(uint32_t uId) { m_uStreamId.store(uId); }
    uint32_t StreamId() const { return m_uStreamId.load(); }
    int LoginId() const { return m_iLoginId; }

    // From the strand. False when the stream is stopped (the frame is dropped).
    bool Push(CMediaItem&& item) { return !m_bStop.load() && m_queue.Push(std::move(item)); }

protected:
    // On the stream's thread.
    virtual void _handle(CMediaItem& item) = 0;
    // The queue was woken or stayed empty for the idle period.
    virtual void _idle() {}
    // Last call on the thread, also after Stop.
    virtual void _finish() {}
    // Calls the frame callback unless the stream was stopped. False when stopped.
    bool _deliver(const unsigned char* pData, int nSize, const SDK_FrameInfo& info);
    void _wake() { m_queue.Wake(); }
    void _end_thread() { m_bEnded.store(true); }
    size_t _pending_video() const { return m_queue.PendingVideo(); }

    static constexpr auto kIdlePeriod = std::chrono::milliseconds(200);

private:
    void _run();

    const int m_iLoginId;
    CFrameQueue m_queue;
    Deliver m_fnDeliver;
    std::mutex m_threadLock;  // guards m_thread: Start and any number of concurrent Stops
    std::thread m_thread;
    std::atomic<std::thread::id> m_idThread{};  // set by the thread itself before its first callback
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bEnded{false};
    std::atomic<uint32_t> m_uStreamId{0};
};

}  // namespace vadev
