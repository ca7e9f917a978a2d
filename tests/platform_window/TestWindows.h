#pragma once
// Windows that record what reaches them, and small helpers to drive Qt events.

#include "platform/window/Dc.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>

#include <thread>
#include <vector>

struct SRecord {
    unsigned msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::thread::id thread;
};

class CProbeWnd : public CWnd {
public:
    std::vector<SRecord> messages;            // OnMessage and OnCommand
    std::vector<unsigned> timers;             // OnTimer ids
    std::vector<qint64> timerTimesMs;         // clock() at each tick
    std::vector<QSize> sizes;                 // OnSize
    std::vector<std::thread::id> timerThreads;
    int iDestroyCount = 0;
    LRESULT lAnswer = 0;
    QElapsedTimer clock;
    std::function<void(unsigned)> onTimer;    // extra work inside OnTimer

    CProbeWnd() { clock.start(); }

    // A hidden top-level window (messages and timers need no display).
    bool CreateTop(QRect rc = QRect(0, 0, 200, 100)) { return Create(nullptr, 0, rc, WS_POPUP); }

protected:
    LRESULT OnMessage(unsigned msg, WPARAM wp, LPARAM lp) override
    {
        messages.push_back({msg, wp, lp, std::this_thread::get_id()});
        return lAnswer;
    }
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override
    {
        messages.push_back({WM_COMMAND, MAKEWPARAM(nID, nCode), HwndToLParam(hCtl), std::this_thread::get_id()});
        return true;
    }
    void OnTimer(unsigned nID) override
    {
        timers.push_back(nID);
        timerTimesMs.push_back(clock.elapsed());
        timerThreads.push_back(std::this_thread::get_id());
        if (onTimer)
            onTimer(nID);
    }
    void OnSize(unsigned, int cx, int cy) override { sizes.emplace_back(cx, cy); }
    void OnDestroy() override { ++iDestroyCount; }
};

// Handles events until pred holds; the time-out only guards against a hang.
template <typename Pred>
bool PumpUntil(Pred pred, int iTimeoutMs = 60000)
{
    return WaitPumping([&] { return pred(); }, 2, iTimeoutMs);
}

inline void PumpFor(int iMs)
{
    WaitPumping([] { return false; }, 2, iMs);
}

// Press/release: button is the one that changes. Move: button is the one held (NoButton to hover).
inline void SendMouseGlobal(QWidget* w, QEvent::Type type, QPoint ptGlobal, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint pt = w->mapFromGlobal(ptGlobal);
    const bool bMove = type == QEvent::MouseMove;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pt), QPointF(ptGlobal), bMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pt, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouseGlobal(w, type, w->mapToGlobal(pt), button);
}
