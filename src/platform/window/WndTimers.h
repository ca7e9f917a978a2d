#pragma once
// The numbered timers of one window: id → Qt timer, delivered as WM_TIMER through the window's
// Dispatch. Lives and runs on the user-interface thread.

#include <QObject>

#include <map>

class CWnd;

class CWndTimers : public QObject {
public:
    explicit CWndTimers(CWnd* pWnd) : m_pWnd(pWnd) {}
    ~CWndTimers() override;

    void Set(unsigned nID, unsigned nElapseMs);   // starts or re-arms
    bool Kill(unsigned nID);
    void KillAll();
    bool IsRunning(unsigned nID) const { return m_mapTimers.count(nID) != 0; }
    void Detach() { m_pWnd = nullptr; }
    bool InEvent() const { return m_iInEvent > 0; }

protected:
    void timerEvent(QTimerEvent* e) override;

private:
    CWnd* m_pWnd = nullptr;
    std::map<unsigned, int> m_mapTimers;   // window timer id → Qt timer id
    int m_iInEvent = 0;
};
