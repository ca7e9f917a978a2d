#include "platform/window/MessageQueue.h"

#include "platform/window/Handle.h"
#include "platform/window/Wnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace {

const QEvent::Type kPostedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// One queued item: a window message or a function.
class CQueuedEvent : public QEvent {
public:
    CQueuedEvent(HWND h, unsigned m, WPARAM w, LPARAM l)
        : QEvent(kPostedEvent), hWnd(h), msg(m), wParam(w), lParam(l) {}
    explicit CQueuedEvent(std::function<void()> f) : QEvent(kPostedEvent), fn(std::move(f)) {}

    HWND hWnd = nullptr;
    unsigned msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<void()> fn;
};

// Lives on the UI thread; every post goes to this one receiver so posting order is kept.
class CDispatcher : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kPostedEvent)
            return QObject::event(e);
        auto* q = static_cast<CQueuedEvent*>(e);
        if (q->fn) {
            q->fn();
        } else if (CWnd* pWnd = FromHandle(q->hWnd)) {
            pWnd->Dispatch(q->msg, q->wParam, q->lParam);
        }
        return true;
    }
};

std::mutex g_mtxDispatcher;
QPointer<CDispatcher> g_pDispatcher;
QCoreApplication* g_pDispatcherApp = nullptr;

// The dispatcher of the current application, made on first use from any thread.
CDispatcher* _dispatcher()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return nullptr;
    std::lock_guard lock(g_mtxDispatcher);
    if (!g_pDispatcher || g_pDispatcherApp != pApp) {
        auto* pNew = new CDispatcher;   // deliberately never deleted: posts may race with shutdown
        if (pNew->thread() != pApp->thread())
            pNew->moveToThread(pApp->thread());
        g_pDispatcher = pNew;
        g_pDispatcherApp = pApp;
    }
    return g_pDispatcher.data();
}

} // namespace

bool IsUiThread()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    return pApp && QThread::currentThread() == pApp->thread();
}

bool PostMessage(HWND hWnd, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd))
        return false;
    CDispatcher* pDisp = _dispatcher();
    if (!pDisp)
        return false;
    QCoreApplication::postEvent(pDisp, new CQueuedEvent(hWnd, msg, wParam, lParam));
    return true;
}

bool RunOnUi(std::function<void()> fn)
{
    if (!fn)
        return false;
    CDispatcher* pDisp = _dispatcher();
    if (!pDisp)
        return false;
    QCoreApplication::postEvent(pDisp, new CQueuedEvent(std::move(fn)));
    return true;
}

LRESULT SendMessage(HWND hWnd, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread()) {
        CWnd* pWnd = FromHandle(hWnd);
        return pWnd ? pWnd->Dispatch(msg, wParam, lParam) : 0;
    }
    if (!IsWindow(hWnd))
        return 0;
    CDispatcher* pDisp = _dispatcher();
    if (!pDisp)
        return 0;
    LRESULT lResult = 0;
    QMetaObject::invokeMethod(
        pDisp,
        [&] {
            if (CWnd* pWnd = FromHandle(hWnd))
                lResult = pWnd->Dispatch(msg, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return lResult;
}

bool WaitPumping(const std::function<bool()>& fnDone, int iPollMs, int iTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const int iPoll = iPollMs > 0 ? iPollMs : 1;
    for (;;) {
        if (fnDone())
            return true;
        if (iTimeoutMs >= 0 && clock.elapsed() >= iTimeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(iPoll, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}
