/*
 * Implements CWnd, which binds a window object to a QWidget. Create builds the widget (a CWndHost
 * by default), _attach registers a handle and stores it on the widget as a property, and
 * FromWidget maps widgets back to windows. Messages enter through Dispatch, which first offers
 * input messages to pre-translate filters; WindowProc then decodes the parameters into On*
 * handlers. Destruction runs _handle_destroy once for this window and then for its descendants,
 * then detaches the widget and deletes it, deferring the delete while a host event is on the
 * stack. Calls from other threads are re-posted by handle to the UI thread through _marshal.
 */
#include "platform/window/Wnd.h"

#include "platform/window/Dc.h"
#include "platform/window/Handle.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WndHost.h"
#include "platform/window/WndTimers.h"
#include "platform/window/shell/Screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Property name under which _attach stores the handle on a widget, so FromWidget can find the CWnd
// of a widget that is not a CWndHost.
const char* const kHwndProperty = "vantrelHwnd";

// Deleter for m_pTimers: it detaches the timer object and stops all its timers first. If the
// object is inside its own timer event, deletion is deferred so that event can return.
void _free_timers(CWndTimers* p)
{
    if (!p)
        return;
    p->Detach();
    p->KillAll();
    if (p->InEvent())
        p->deleteLater();   // we are inside its timer event: let that return first
    else
        delete p;
}

// Holds a handle rather than a pointer, so GetCapture can tell when the capturing window is gone.
HWND g_hCapture = nullptr;   // UI thread only

// Covers the mouse messages WM_MOUSEMOVE through WM_MOUSEWHEEL (0x200 to 0x20A) plus key down and
// key up; Dispatch offers only these to filters, so WM_MOUSELEAVE is not filtered.
bool _is_input_message(unsigned msg)
{
    return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || msg == WM_KEYDOWN || msg == WM_KEYUP;
}

} // namespace

// m_pTimers starts empty; SetTimer creates it on first use and _free_timers releases it.
CWnd::CWnd() : m_pTimers(nullptr, &_free_timers) {}

// Follows the same order as DestroyWindow, without marshalling: this window's destroy handling,
// then its children's, then detaching, freeing timers, and deleting the widget now or deferring
// the delete.
CWnd::~CWnd()
{
    QWidget* pWidget = m_pWidget.data();
    _handle_destroy();
    if (pWidget)
        _destroy_subtree(pWidget);
    _detach_widget();
    m_pTimers.reset();
    if (pWidget) {
        pWidget->hide();
        if (CWndHost::EventDepth() > 0)
            pWidget->deleteLater();
        else
            delete pWidget;
    }
}

// A CWndHost knows its CWnd directly. Other widgets go through the stored handle property, so a
// widget whose window was destroyed, with its handle unregistered, yields null.
CWnd* CWnd::FromWidget(const QWidget* pWidget)
{
    if (!pWidget)
        return nullptr;
    if (auto* pHost = dynamic_cast<const CWndHost*>(pWidget))
        return pHost->Wnd();
    const QVariant v = pWidget->property(kHwndProperty);
    if (!v.isValid())
        return nullptr;
    return FromHandle(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(v.toULongLong())));
}

QWidget* CWnd::CreateWidget(QWidget* pParent) { return new CWndHost(this, pParent); }

// Fails when the window already exists or when called off the UI thread, and a WS_CHILD window
// needs a parent that has a widget.
bool CWnd::Create(CWnd* pParent, unsigned nID, const QRect& rc, unsigned dwStyle, const QString& strText)
{
    if (m_pWidget || !IsUiThread())
        return false;
    const bool bChild = (dwStyle & WS_CHILD) != 0;
    QWidget* pParentWidget = pParent ? pParent->GetWidget() : nullptr;
    if (bChild && !pParentWidget)
        return false;
    m_dwStyle = dwStyle;
    m_nID = nID;
    m_strText = strText;
    m_bPlacedByCode = false;
    // A top-level window's widget is parented to the parent's top-level window, which keeps it
    // owned by that window; without a parent it has no owner.
    QWidget* pWidget = CreateWidget(bChild ? pParentWidget : (pParentWidget ? pParentWidget->window() : nullptr));
    if (!pWidget)
        return false;
    _attach(pWidget);
    _apply_window_flags();
    if (!bChild && !strText.isEmpty())
        pWidget->setWindowTitle(strText);
    // Negative widths and heights are clamped to 0.
    pWidget->setGeometry(rc.x(), rc.y(), std::max(rc.width(), 0), std::max(rc.height(), 0));
    if (m_pHost) {
        // Size messages follow changes made after creation, as MoveWindow reports them.
        pWidget->setAttribute(Qt::WA_PendingResizeEvent, false);
        pWidget->setAttribute(Qt::WA_PendingMoveEvent, false);
    }
    // Caches the client rect for GetClientRect calls from other threads.
    _cache_geometry();
    if (dwStyle & WS_DISABLED)
        pWidget->setEnabled(false);
    // OnCreate may destroy the window, hence the m_pWidget checks below.
    OnCreate();
    if (m_pWidget && (dwStyle & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    else if (m_pWidget)
        m_pWidget->hide();   // a child without WS_VISIBLE stays hidden when its parent is shown
    return true;
}

void CWnd::_attach(QWidget* pWidget)
{
    m_pWidget = pWidget;
    // Null for a ready-made widget, which then relies on the destroyed signal to report its end.
    m_pHost = dynamic_cast<CWndHost*>(pWidget);
    // Each attach gets a fresh handle that is never reused.
    m_hWnd = RegisterWindowHandle(this);
    m_bDestroyDone = false;
    pWidget->setProperty(kHwndProperty, QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(m_hWnd)));
    if (!m_pHost) {
        // A ready-made widget: learn of its end through the signal.
        m_connDestroyed = QObject::connect(pWidget, &QObject::destroyed, [this] { _on_widget_gone(); });
    }
}

// Only top-level windows get frame flags. Captioned windows get title, system-menu and close
// hints; all others are frameless.
void CWnd::_apply_window_flags()
{
    QWidget* w = m_pWidget.data();
    if (!w || (m_dwStyle & WS_CHILD))
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (m_dwStyle & WS_CAPTION)
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (m_dwStyle & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    // setWindowFlags hides a visible widget, so it is shown again afterwards.
    const bool bVisible = w->isVisible();
    w->setWindowFlags(flags);
    if (bVisible)
        w->show();
}

void CWnd::ModifyStyle(unsigned dwRemove, unsigned dwAdd)
{
    const unsigned dwOld = m_dwStyle;
    // Frame flags are reapplied only when WS_CAPTION, WS_MINIMIZEBOX or WS_POPUP actually changes.
    // Toggling only WS_DISABLED just enables or disables the widget.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    if (!m_pWidget)
        return;
    const unsigned dwFrameBits = WS_CAPTION | WS_MINIMIZEBOX | WS_POPUP;
    if ((dwOld ^ m_dwStyle) & dwFrameBits)
        _apply_window_flags();
    if ((dwOld ^ m_dwStyle) & WS_DISABLED)
        m_pWidget->setEnabled(!(m_dwStyle & WS_DISABLED));
}

bool CWnd::DestroyWindow()
{
    // Off the UI thread the call is queued by handle and returns true at once, whether or not
    // anything was queued.
    if (_marshal([](CWnd* p) { p->DestroyWindow(); }))
        return true;
    QWidget* pWidget = m_pWidget.data();
    // A second call after a completed destroy, with no widget left, returns false.
    if (!pWidget && m_bDestroyDone)
        return false;
    _handle_destroy();   // this window first, then its children, as the classic order has it
    if (pWidget)
        _destroy_subtree(pWidget);
    _detach_widget();
    if (pWidget) {
        pWidget->hide();
        if (CWndHost::EventDepth() > 0)
            pWidget->deleteLater();   // an event of this tree may still be on the stack
        else
            delete pWidget;
    }
    return true;
}

// Walks depth-first. Each child's destroy handling runs before its own children's, and the child
// is detached only after its whole subtree, so it stays attached while its descendants are
// handled. Plain widgets without a CWnd are still descended into.
void CWnd::_destroy_subtree(QWidget* pWidget)
{
    // The list is copied so handlers that delete or reparent widgets do not change the list being
    // walked.
    const QObjectList children = pWidget->children();
    for (QObject* pObj : children) {
        auto* pChild = qobject_cast<QWidget*>(pObj);
        if (!pChild)
            continue;
        CWnd* pWnd = FromWidget(pChild);
        if (pWnd)
            pWnd->_handle_destroy();
        _destroy_subtree(pChild);
        if (pWnd)
            pWnd->_detach_widget();
    }
}

// Runs at most once per attach. It releases capture held by this window, calls OnDestroy, stops
// timers, clears dragging and unregisters the handle, so later lookups and queued messages find
// nothing. _after_destroy runs last, after the handle is gone.
void CWnd::_handle_destroy()
{
    if (m_bDestroyDone)
        return;
    m_bDestroyDone = true;
    if (g_hCapture && g_hCapture == m_hWnd)
        ReleaseCapture();
    OnDestroy();
    if (m_pTimers)
        m_pTimers->KillAll();
    m_bDragging = false;
    UnregisterWindowHandle(m_hWnd);
    m_hWnd = nullptr;
    _after_destroy();
}

void CWnd::_detach_widget()
{
    // Breaks the host link, the destroyed-signal connection and the stored property, but leaves
    // the widget itself alive.
    if (m_pHost) {
        m_pHost->Detach();
        m_pHost = nullptr;
    }
    if (m_connDestroyed)
        QObject::disconnect(m_connDestroyed);
    if (m_pWidget)
        m_pWidget->setProperty(kHwndProperty, QVariant());
    m_pWidget = nullptr;
}

// Reached when a ready-made widget is deleted by its own owner.
void CWnd::_on_widget_gone()
{
    _handle_destroy();
    _detach_widget();
}

// Returns false on the UI thread so the caller carries on directly. On any other thread it queues
// fn with the handle and returns true. The handle is looked up again on the UI thread, so a window
// destroyed in the meantime is skipped.
bool CWnd::_marshal(std::function<void(CWnd*)> fn)
{
    if (IsUiThread())
        return false;
    HWND h = m_hWnd;
    if (h) {
        RunOnUi([h, fn = std::move(fn)] {
            if (CWnd* p = FromHandle(h))
                fn(p);
        });
    }
    return true;
}

CWnd* CWnd::GetParent() const
{
    // Null when the widget has no parent widget or that parent maps to no CWnd.
    return m_pWidget ? FromWidget(m_pWidget->parentWidget()) : nullptr;
}

// Searches only direct child widgets that are not top-level windows; the first with a matching id
// wins.
CWnd* CWnd::GetDlgItem(unsigned nID) const
{
    if (!m_pWidget)
        return nullptr;
    for (QObject* pObj : m_pWidget->children()) {
        auto* pChild = qobject_cast<QWidget*>(pObj);
        if (!pChild || pChild->isWindow())
            continue;
        CWnd* pWnd = FromWidget(pChild);
        if (pWnd && pWnd->m_nID == nID)
            return pWnd;
    }
    return nullptr;
}

// ---- geometry ----

void CWnd::_set_geometry(const QRect& rcIn)
{
    QWidget* w = m_pWidget.data();
    if (!w)
        return;
    // Negative sizes are clamped to 0 before applying.
    const QRect rc(rcIn.x(), rcIn.y(), std::max(rcIn.width(), 0), std::max(rcIn.height(), 0));
    const QSize szOld = w->size();
    const QPoint ptOld = w->pos();
    w->setGeometry(rc);
    _cache_geometry();
    if (m_pHost && !w->isVisible()) {
        // Qt holds size and move events of hidden widgets until they are shown; the window
        // system this layer models reports them at once.
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        w->setAttribute(Qt::WA_PendingMoveEvent, false);
        // WM_MOVE and WM_SIZE are dispatched only for real changes in position or size.
        if (ptOld != rc.topLeft())
            Dispatch(WM_MOVE, 0, MAKELPARAM(rc.x(), rc.y()));
        // m_pWidget is checked again because a WM_MOVE handler may destroy the window.
        if (m_pWidget && szOld != rc.size())
            Dispatch(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.width(), rc.height()));
    }
}

// The client rect always starts at the origin. It is kept under m_mtxGeom for readers on other
// threads.
void CWnd::_cache_geometry()
{
    QRect rc;
    if (m_pWidget)
        rc = QRect(QPoint(0, 0), m_pWidget->size());
    std::lock_guard lock(m_mtxGeom);
    m_rcClientCache = rc;
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, bool bRepaint)
{
    if (_marshal([=](CWnd* p) { p->MoveWindow(x, y, cx, cy, bRepaint); }))
        return;
    if (!m_pWidget)
        return;
    // Marks explicit placement, so IsPlacedByCode reports it and a modal dialog is then not
    // centred.
    m_bPlacedByCode = true;
    _set_geometry(QRect(x, y, cx, cy));
    if (bRepaint && m_pWidget)
        m_pWidget->update();
}

QRect CWnd::GetClientRect() const
{
    // The UI thread reads the widget directly; other threads get the last cached value, which can
    // lag behind.
    if (IsUiThread())
        return m_pWidget ? QRect(QPoint(0, 0), m_pWidget->size()) : QRect();
    std::lock_guard lock(m_mtxGeom);
    return m_rcClientCache;
}

QRect CWnd::GetWindowRect() const
{
    if (!m_pWidget)
        return {};
    // Top-level windows include their frame; child windows report their client area in screen
    // coordinates.
    if (m_pWidget->isWindow())
        return m_pWidget->frameGeometry();
    return QRect(m_pWidget->mapToGlobal(QPoint(0, 0)), m_pWidget->size());
}

QPoint CWnd::ClientToScreen(const QPoint& pt) const { return m_pWidget ? m_pWidget->mapToGlobal(pt) : pt; }
QRect CWnd::ClientToScreen(const QRect& rc) const { return QRect(ClientToScreen(rc.topLeft()), rc.size()); }
QPoint CWnd::ScreenToClient(const QPoint& pt) const { return m_pWidget ? m_pWidget->mapFromGlobal(pt) : pt; }
QRect CWnd::ScreenToClient(const QRect& rc) const { return QRect(ScreenToClient(rc.topLeft()), rc.size()); }

// A child centres in its parent's client area. A top-level window centres over its owner's frame,
// or the alternate owner's window when one is given, or over the work area when the owner is
// missing, hidden or minimised. Example: area (100,100,800,600) and a 400x300 window give the
// top-left corner (300,250).
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    QWidget* w = m_pWidget.data();
    if (!w)
        return;
    QRect rcArea;
    if (!w->isWindow()) {
        if (QWidget* pParent = w->parentWidget())
            rcArea = QRect(QPoint(0, 0), pParent->size());
    } else {
        QWidget* pOwner = pAlternateOwner && pAlternateOwner->GetWidget() ? pAlternateOwner->GetWidget()->window()
                                                                          : w->parentWidget();
        if (pOwner)
            pOwner = pOwner->window();
        if (pOwner && pOwner->isVisible() && !pOwner->isMinimized())
            rcArea = pOwner->frameGeometry();
        else
            rcArea = GetWorkArea();
    }
    // An invalid area, such as a child with no parent, leaves the window where it is.
    if (!rcArea.isValid())
        return;
    const QSize sz = w->size();
    const int x = rcArea.x() + (rcArea.width() - sz.width()) / 2;
    const int y = rcArea.y() + (rcArea.height() - sz.height()) / 2;
    m_bPlacedByCode = true;
    _set_geometry(QRect(QPoint(x, y), sz));
}

// ---- state ----

bool CWnd::ShowWindow(int nCmdShow)
{
    // Off the UI thread the command is queued and the call returns false, not the previous
    // visibility.
    if (_marshal([nCmdShow](CWnd* p) { p->ShowWindow(nCmdShow); }))
        return false;
    QWidget* w = m_pWidget.data();
    if (!w)
        return false;
    const bool bWasVisible = w->isVisible();
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // Minimising applies only to top-level windows; a child is left as it is.
        if (w->isWindow())
            w->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow())
            w->showMaximized();
        else
            w->show();
        break;
    case SW_RESTORE:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        // Every other command shows the window, and only SW_SHOWNA and SW_SHOWNOACTIVATE suppress
        // activation.
        w->setAttribute(Qt::WA_ShowWithoutActivating, nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE);
        // A full-screen cover window is first sized to the whole screen.
        if (m_bFullScreenCover && w->isWindow()) {
            _set_geometry(QRect(QPoint(0, 0), GetScreenSize()));
            w->showFullScreen();
        } else if (w->isWindow() && w->isMinimized()) {
            w->showNormal();
        } else {
            w->show();
        }
        break;
    }
    if (m_pWidget && m_pWidget->isWindow())
        _cache_geometry();
    // Returns the visibility from before the call.
    return bWasVisible;
}

bool CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }

bool CWnd::EnableWindow(bool bEnable)
{
    if (_marshal([bEnable](CWnd* p) { p->EnableWindow(bEnable); }))
        return false;
    if (!m_pWidget)
        return false;
    // Returns the previous disabled state and keeps WS_DISABLED in step with the widget.
    const bool bWasDisabled = !IsWindowEnabled();
    m_pWidget->setEnabled(bEnable);
    if (bEnable)
        m_dwStyle &= ~WS_DISABLED;
    else
        m_dwStyle |= WS_DISABLED;
    m_pWidget->update();
    return bWasDisabled;
}

bool CWnd::IsWindowEnabled() const
{
    // The window's own state, as its parent's does not change it.
    return m_pWidget && !m_pWidget->testAttribute(Qt::WA_ForceDisabled);
}

void CWnd::Invalidate(bool bErase)
{
    if (_marshal([bErase](CWnd* p) { p->Invalidate(bErase); }))
        return;
    if (m_pWidget)
        m_pWidget->update();
}

void CWnd::UpdateWindow()
{
    // Paints at once, and only when the window is visible.
    if (m_pWidget && m_pWidget->isVisible())
        m_pWidget->repaint();
}

void CWnd::SetWindowText(const QString& strText)
{
    if (_marshal([strText](CWnd* p) { p->SetWindowText(strText); }))
        return;
    // The text is stored even without a widget; only top-level windows show it as a title.
    m_strText = strText;
    if (m_pWidget) {
        if (m_pWidget->isWindow())
            m_pWidget->setWindowTitle(strText);
        m_pWidget->update();
    }
}

QString CWnd::GetWindowText() const { return m_strText; }

void CWnd::SetFont(const QFont& font, bool bRedraw)
{
    if (!m_pWidget)
        return;
    m_pWidget->setFont(font);
    if (bRedraw)
        m_pWidget->update();
}

QFont CWnd::GetFont() const { return m_pWidget ? m_pWidget->font() : QFont(); }

void CWnd::SetToolTip(const QString& strTip)
{
    if (m_pWidget)
        m_pWidget->setToolTip(strTip);
}

void CWnd::SetFocus()
{
    if (m_pWidget)
        m_pWidget->setFocus(Qt::OtherFocusReason);
}

void CWnd::SetCapture()
{
    if (!m_pWidget)
        return;
    // There is one capture per process: taking it releases another window's capture. The handle is
    // recorded even when the widget is hidden, but the mouse is grabbed only while it is visible.
    if (g_hCapture && g_hCapture != m_hWnd)
        ReleaseCapture();
    g_hCapture = m_hWnd;
    if (m_pWidget->isVisible())
        m_pWidget->grabMouse();
}

void CWnd::ReleaseCapture()
{
    // Capture is cleared first, then the grab is released only if that window's widget still holds
    // it.
    HWND h = g_hCapture;
    g_hCapture = nullptr;
    if (CWnd* p = FromHandle(h)) {
        if (p->m_pWidget && QWidget::mouseGrabber() == p->m_pWidget)
            p->m_pWidget->releaseMouse();
    }
}

// A captured window that has since been destroyed reports no capture.
HWND CWnd::GetCapture() { return IsWindow(g_hCapture) ? g_hCapture : nullptr; }

void CWnd::SetBackground(const QImage& image)
{
    m_imgBackground = image;
    if (!m_pWidget)
        return;
    // A non-null background image resizes the window to the image's size.
    if (!image.isNull())
        _set_geometry(QRect(QPoint(0, 0), image.size()));
    if (m_pWidget)
        m_pWidget->update();
}

void CWnd::OnEraseBackground(CDc& dc)
{
    const QRect rcClient = GetClientRect();
    const QRect rcImage(QPoint(0, 0), m_imgBackground.size());
    // Falls back to the palette's window colour when there is no image or the image does not cover
    // the client area; the image is then drawn at the origin without scaling.
    if (m_imgBackground.isNull() || !rcImage.contains(rcClient)) {
        if (m_pWidget)
            dc.FillRect(rcClient, m_pWidget->palette().color(QPalette::Window).rgb());
    }
    if (!m_imgBackground.isNull())
        dc.DrawBitmap(m_imgBackground, rcImage, 0, 0);
}

// ---- dragging by the top strip ----

void CWnd::_drag_press(const QPoint& ptClient, const QPoint& ptGlobal)
{
    // A drag starts only from a press inside a positive-height drag strip of a window that is
    // neither maximised nor full screen. A system move is tried first, and start positions are
    // recorded only when it is not available.
    if (m_iDragStrip <= 0 || !IsInDragStrip(ptClient) || !m_pWidget)
        return;
    QWidget* pTop = m_pWidget->window();
    if (pTop->isMaximized() || pTop->isFullScreen())
        return;
    // Let the window manager move it where it can; otherwise follow the mouse ourselves.
    if (QWindow* pWin = pTop->windowHandle(); pWin && pWin->startSystemMove())
        return;
    m_bDragging = true;
    m_ptDragStartGlobal = ptGlobal;
    m_ptDragStartWindow = pTop->pos();
}

// Moves the top-level window by the mouse's travel since the press. Example: pressed at (500,300)
// with the window at (100,80), the mouse at (520,310) moves the window to (120,90).
bool CWnd::_drag_move(const QPoint& ptGlobal)
{
    if (!m_bDragging || !m_pWidget)
        return false;
    m_pWidget->window()->move(m_ptDragStartWindow + (ptGlobal - m_ptDragStartGlobal));
    return true;
}

// ---- messages ----

bool CWnd::PostMessage(unsigned msg, WPARAM wParam, LPARAM lParam) const
{
    // Goes through the handle, so after destruction m_hWnd is null and posting returns false.
    return ::PostMessage(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::SendMessage(unsigned msg, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, msg, wParam, lParam);
}

bool CWnd::SetTimer(unsigned nID, unsigned nElapseMs)
{
    // Off the UI thread the timer is set later by handle, and the return value then only says the
    // request was queued.
    if (!IsUiThread()) {
        HWND h = m_hWnd;
        return h && RunOnUi([h, nID, nElapseMs] {
                   if (CWnd* p = FromHandle(h))
                       p->SetTimer(nID, nElapseMs);
               });
    }
    if (!m_hWnd)
        return false;
    if (!m_pTimers)
        m_pTimers.reset(new CWndTimers(this));
    m_pTimers->Set(nID, nElapseMs);
    return true;
}

bool CWnd::KillTimer(unsigned nID)
{
    if (!IsUiThread()) {
        HWND h = m_hWnd;
        return h && RunOnUi([h, nID] {
                   if (CWnd* p = FromHandle(h))
                       p->KillTimer(nID);
               });
    }
    return m_pTimers && m_pTimers->Kill(nID);
}

void CWnd::AddPreTranslateFilter(CWnd* pTarget)
{
    // Registers this window by handle as a filter of pTarget, without duplicates; a filter
    // destroyed later is skipped when FromHandle finds nothing.
    if (!pTarget || !m_hWnd)
        return;
    auto& vec = pTarget->m_vecFilters;
    if (std::find(vec.begin(), vec.end(), m_hWnd) == vec.end())
        vec.push_back(m_hWnd);
}

void CWnd::RemovePreTranslateFilter(CWnd* pTarget)
{
    if (!pTarget)
        return;
    auto& vec = pTarget->m_vecFilters;
    // Removes every entry that holds this window's current handle.
    vec.erase(std::remove(vec.begin(), vec.end(), m_hWnd), vec.end());
}

// Filters run in registration order, and the first one that returns true consumes the message.
bool CWnd::_run_filters(const MSG& msg)
{
    if (m_vecFilters.empty())
        return false;
    const std::vector<HWND> vecFilters = m_vecFilters;   // a filter may change the list
    for (HWND h : vecFilters) {
        if (CWnd* pFilter = FromHandle(h); pFilter && pFilter->PreTranslateMessage(msg))
            return true;
    }
    return false;
}

LRESULT CWnd::Dispatch(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // A consumed input message is not delivered and returns 0.
    if (_is_input_message(msg) && _run_filters(MSG{m_hWnd, msg, wParam, lParam}))
        return 0;
    return WindowProc(msg, wParam, lParam);
}

LRESULT CWnd::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Coordinates are sign-extended 16-bit values, so (-5, 10) packed by MAKELPARAM decodes back
    // to -5 and 10.
    const QPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const auto nFlags = static_cast<unsigned>(wParam);
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam), LParamToHwnd(lParam)))
            return 0;
        break;
    case WM_NOTIFY: {
        LRESULT lResult = 0;
        // A null header is not passed on; an unhandled notification falls through to OnMessage
        // with the other unhandled messages.
        if (lParam && OnNotify(static_cast<unsigned>(wParam), reinterpret_cast<NMHDR*>(lParam), &lResult))
            return lResult;
        break;
    }
    case WM_SYSCOMMAND:
        if (OnSysCommand(static_cast<unsigned>(wParam)))
            return 0;
        break;
    case WM_TIMER: OnTimer(static_cast<unsigned>(wParam)); return 0;
    // Width and height are read as unsigned 16-bit values, while WM_MOVE uses the signed
    // coordinates.
    case WM_SIZE: OnSize(nFlags, int(LOWORD(lParam)), int(HIWORD(lParam))); return 0;
    case WM_MOVE: OnMove(pt.x(), pt.y()); return 0;
    case WM_SHOWWINDOW: OnShowWindow(wParam != 0); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(nFlags, pt); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(nFlags, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(nFlags, pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(nFlags, pt); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(nFlags, pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(nFlags, pt); return 0;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(nFlags, pt); return 0;
    // The low word carries the key-state flags and the high word the signed wheel delta; a handled
    // wheel or key message returns 1.
    case WM_MOUSEWHEEL: return OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt) ? 1 : 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_KEYDOWN: return OnKeyDown(nFlags) ? 1 : 0;
    case WM_KEYUP: return OnKeyUp(nFlags) ? 1 : 0;
    default: break;
    }
    // Unhandled command, notify and system-command messages, and every id not listed above, reach
    // OnMessage.
    return OnMessage(msg, wParam, lParam);
}
