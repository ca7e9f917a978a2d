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

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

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

// Hand-off marker between posting threads and the UI thread. Qt's queue already orders the two
// sides; this release/acquire pair states it in a form thread checkers see too.
std::atomic<unsigned> g_uHandoff{0};

// Lives on the UI thread; every post goes to this one receiver so posting order is kept.
class CDispatcher : public QObject {
public:
    bool event(QEvent* e) override
    {
        (void)g_uHandoff.load(std::memory_order_acquire);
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

bool _post(QEvent* e)
{
    CDispatcher* pDisp = _dispatcher();
    if (!pDisp) {
        delete e;
        return false;
    }
    g_uHandoff.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(pDisp, e);
    return true;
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
    return _post(new CQueuedEvent(hWnd, msg, wParam, lParam));
}

bool RunOnUi(std::function<void()> fn)
{
    if (!fn)
        return false;
    return _post(new CQueuedEvent(std::move(fn)));
}

LRESULT SendMessage(HWND hWnd, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread()) {
        CWnd* pWnd = FromHandle(hWnd);
        return pWnd ? pWnd->Dispatch(msg, wParam, lParam) : 0;
    }
    if (!IsWindow(hWnd))
        return 0;
    // Queued behind everything this thread posted before, then waited for.
    auto pResult = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> result = pResult->get_future();
    const bool bQueued = RunOnUi([pResult, hWnd, msg, wParam, lParam] {
        CWnd* pWnd = FromHandle(hWnd);
        pResult->set_value(pWnd ? pWnd->Dispatch(msg, wParam, lParam) : 0);
    });
    if (!bQueued)
        return 0;
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;   // the application went away with the message still queued
    }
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
        if (!IsUiThread()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(iPoll));   // nothing to pump here
            continue;
        }
        QEventLoop loop;
        QTimer::singleShot(iPoll, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}
