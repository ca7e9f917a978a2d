#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>

#include "CallbackSlot.h"
#include "Connection.h"
#include "IoService.h"
#include "VADevEviRAV.h"

// Delivers the disconnect callback on the library's event thread, one report at a time. A login that
// was logged out gets no report, even when its break was already queued; and logging out waits for a
// report of that login that is running right now (unless the logout is made from inside it).
namespace vadev {

class CNotifier {
public:
    explicit CNotifier(CIoService& events) : m_events(events) {}

    void SetCallback(SDK_DisConnectCallback pfn, void* pUser) { m_slot.Set(pfn, pUser); }
    // Queues the report of a broken login.
    void Report(const std::shared_ptr<CConnection>& pConnection);
    // After this returns the connection's login is never reported.
    void Forget(CConnection& connection);

private:
    void _deliver(const std::shared_ptr<CConnection>& pConnection);

    CIoService& m_events;
    CCallbackSlot<SDK_DisConnectCallback> m_slot;
    std::mutex m_lock;
    std::condition_variable m_cvIdle;
    const CConnection* m_pRunning = nullptr;
};

}  // namespace vadev
