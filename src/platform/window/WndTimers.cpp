/*
 * Keeps one window's timers: each window timer id maps to a Qt timer started on this object, and
 * each Qt timer event is turned back into WM_TIMER with the window id as wParam, sent through the
 * window's Dispatch.
 */
#include "platform/window/WndTimers.h"

#include "platform/window/Wnd.h"

#include <QTimerEvent>

#include <limits>

CWndTimers::~CWndTimers() { KillAll(); }

void CWndTimers::Set(unsigned nID, unsigned nElapseMs)
{
    // Any timer already running under this id is stopped first, so calling Set again restarts the
    // count instead of adding a second timer.
    Kill(nID);
    // Qt takes an int interval, so longer intervals are capped; 3,000,000,000 ms becomes
    // 2,147,483,647.
    const int iMs = nElapseMs > unsigned(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : int(nElapseMs);
    const int iQtId = startTimer(iMs, Qt::PreciseTimer);
    // startTimer gives 0 when it cannot start a timer; the id is then left out of the map, and
    // IsRunning reports false.
    if (iQtId != 0)
        m_mapTimers[nID] = iQtId;
}

bool CWndTimers::Kill(unsigned nID)
{
    auto it = m_mapTimers.find(nID);
    if (it == m_mapTimers.end())
        return false;
    killTimer(it->second);
    m_mapTimers.erase(it);
    return true;
}

void CWndTimers::KillAll()
{
    for (const auto& [nID, iQtId] : m_mapTimers)
        killTimer(iQtId);
    m_mapTimers.clear();
}

void CWndTimers::timerEvent(QTimerEvent* e)
{
    unsigned nID = 0;
    bool bFound = false;
    // The map is keyed by window id, so finding the Qt id needs a linear search over all timers.
    for (const auto& [id, iQtId] : m_mapTimers) {
        if (iQtId == e->timerId()) {
            nID = id;
            bFound = true;
            break;
        }
    }
    if (!bFound || !m_pWnd)
        return;   // killed meanwhile
    // A counter rather than a flag, so InEvent() stays true until the outermost of any nested
    // deliveries returns.
    ++m_iInEvent;
    m_pWnd->Dispatch(WM_TIMER, nID, 0);
    --m_iInEvent;
}
