#include "IoService.h"

#include <exception>

#include "LibLog.h"

namespace vadev {

CIoService::CIoService(const char* pszName, int nThreads)
    : m_strName(pszName), m_work(asio::make_work_guard(m_io))
{
    for (int i = 0; i < nThreads; ++i) {
        m_vecThreads.emplace_back([this] { _run(); });
    }
}

bool CIoService::RunsOnThisThread()
{
    return m_io.get_executor().running_in_this_thread();
}

void CIoService::_run()
{
    // A handler that throws must not end the thread: the other logins still need it.
    for (;;) {
        try {
            m_io.run();
            return;
        } catch (const std::exception& e) {
            LibLog(LOG_ERROR, "%s thread: handler failed: %s", m_strName.c_str(), e.what());
        } catch (...) {
            LibLog(LOG_ERROR, "%s thread: handler failed", m_strName.c_str());
        }
    }
}

}  // namespace vadev
