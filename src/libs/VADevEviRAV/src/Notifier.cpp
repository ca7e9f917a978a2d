/*
 * Posts disconnect reports to the event thread and lets logout shut them off. m_lock guards each
 * connection's logged-out flag and the pointer to the connection whose report is running. _deliver
 * therefore either sees the flag and skips the report, or marks itself as running, and Forget
 * waits on m_cvIdle until that report has finished.
 */
#include "Notifier.h"

#include <asio/post.hpp>

#include "LibLog.h"

namespace vadev {

void CNotifier::Report(const std::shared_ptr<CConnection>& pConnection)
{
    // The captured shared_ptr keeps the connection alive until its queued report has run.
    asio::post(m_events.Context(), [this, pConnection] { _deliver(pConnection); });
}

void CNotifier::Forget(CConnection& connection)
{
    std::unique_lock<std::mutex> lock(m_lock);
    connection.m_bLoggedOut.store(true);
    // On the event thread, waiting for the running report would mean waiting for this very call.
    if (m_events.RunsOnThisThread()) {
        return;  // the report running now (if any) is the caller itself
    }
    // This waits only while this connection's own report runs; reports of other logins do not hold
    // it up.
    m_cvIdle.wait(lock, [this, &connection] { return m_pRunning != &connection; });
}

void CNotifier::_deliver(const std::shared_ptr<CConnection>& pConnection)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (pConnection->m_bLoggedOut.load()) {
            return;
        }
        // The pointer is set under the same lock as the flag check, so a Forget that comes later
        // sees it and waits.
        m_pRunning = pConnection.get();
    }
    const int iLoginId = pConnection->LoginId();
    // The callback runs without m_lock held, so it may log out, and so call Forget, without
    // deadlocking.
    const bool bCalled = m_slot.Invoke(iLoginId, pConnection->Ip().c_str(), static_cast<int>(pConnection->Port()));
    LibLog(bCalled ? LOG_INFO : LOG_WARN, "login %d %s:%u: disconnect %s", iLoginId, pConnection->Ip().c_str(),
           pConnection->Port(), bCalled ? "reported" : "not reported (no callback registered)");
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pRunning = nullptr;
    }
    m_cvIdle.notify_all();
}

}  // namespace vadev
