/*
 * CWndHost is the QWidget that carries a CWnd: it turns Qt events into window messages (button
 * flags, virtual keys, packed coordinates) and sends them through CWnd::Dispatch, or calls a
 * handler directly for painting and mouse entry. Each handler first checks m_pWnd, which the
 * destructor clears before telling the window its widget is gone. A file-level counter records how
 * deeply the UI thread is nested in event delivery, read through EventDepth.
 */
#include "platform/window/WndHost.h"

#include "platform/window/Dc.h"
#include "platform/window/Wnd.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Nonzero while at least one CWndHost::event call is on the stack.
int g_iEventDepth = 0;   // UI thread only

// The destructor decrements on every way out of event, including a thrown exception, so the count
// cannot drift.
struct SDepthGuard {
    SDepthGuard() { ++g_iEventDepth; }
    ~SDepthGuard() { --g_iEventDepth; }
    SDepthGuard(const SDepthGuard&) = delete;
    SDepthGuard& operator=(const SDepthGuard&) = delete;
};

} // namespace

// Keeps only left, right and middle buttons plus Shift and Control; Alt is dropped. Left held with
// Shift gives MK_LBUTTON | MK_SHIFT.
unsigned MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    unsigned n = 0;
    if (buttons & Qt::LeftButton)
        n |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        n |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        n |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        n |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        n |= MK_CONTROL;
    return n;
}

// Letters and digits become their upper-case character, so Key_C gives 'C'; function keys count up
// from VK_F1, so Key_F3 gives VK_F1 + 2. Any other key gives 0, which the key handlers treat as
// unmapped.
unsigned VirtualKeyOf(int iQtKey)
{
    if (iQtKey >= Qt::Key_A && iQtKey <= Qt::Key_Z)
        return unsigned('A' + (iQtKey - Qt::Key_A));
    if (iQtKey >= Qt::Key_0 && iQtKey <= Qt::Key_9)
        return unsigned('0' + (iQtKey - Qt::Key_0));
    if (iQtKey >= Qt::Key_F1 && iQtKey <= Qt::Key_F24)
        return VK_F1 + unsigned(iQtKey - Qt::Key_F1);
    switch (iQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

CWndHost::CWndHost(CWnd* pWnd, QWidget* pParent) : QWidget(pParent), m_pWnd(pWnd)
{
    setMouseTracking(true);   // moves without a button reach OnMouseMove too
}

CWndHost::~CWndHost()
{
    // Still a whole widget with its children here: the window's destroy handler runs before
    // the children's, as it would on its own.
    if (CWnd* pWnd = m_pWnd) {
        // Cleared before the call, so events delivered while the window tears down find no window
        // and return at once.
        m_pWnd = nullptr;
        pWnd->_on_widget_gone();
    }
}

int CWndHost::EventDepth() { return g_iEventDepth; }

bool CWndHost::event(QEvent* e)
{
    SDepthGuard guard;
    return QWidget::event(e);
}

void CWndHost::paintEvent(QPaintEvent*)
{
    if (!m_pWnd)
        return;
    QPainter painter(this);
    CDc dc(painter);
    // The pointer is tested again after this call so OnPaint only runs while a window is still
    // attached.
    m_pWnd->OnEraseBackground(dc);
    if (m_pWnd)
        m_pWnd->OnPaint(dc);
}

void CWndHost::resizeEvent(QResizeEvent*)
{
    if (!m_pWnd)
        return;
    // The cache is refreshed before WM_SIZE, so OnSize and other threads calling GetClientRect
    // already see the new size.
    m_pWnd->_cache_geometry();
    // Minimised and maximised apply only to top-level widgets; a child always reports
    // SIZE_RESTORED.
    unsigned nType = SIZE_RESTORED;
    if (isWindow() && isMinimized())
        nType = SIZE_MINIMIZED;
    else if (isWindow() && isMaximized())
        nType = SIZE_MAXIMIZED;
    m_pWnd->Dispatch(WM_SIZE, nType, MAKELPARAM(width(), height()));
}

void CWndHost::moveEvent(QMoveEvent*)
{
    if (m_pWnd)
        m_pWnd->Dispatch(WM_MOVE, 0, MAKELPARAM(x(), y()));
}

void CWndHost::_mouse(unsigned msg, QMouseEvent* e)
{
    e->accept();   // input belongs to the window under the mouse, never to its parent
    if (!m_pWnd)
        return;
    const QPoint pt = e->position().toPoint();
    m_pWnd->Dispatch(msg, MouseFlagsOf(e->buttons(), e->modifiers()), MAKELPARAM(pt.x(), pt.y()));
}

void CWndHost::mousePressEvent(QMouseEvent* e)
{
    // Middle and extra buttons produce no message but are still accepted, so the parent never gets
    // them.
    const unsigned msg = e->button() == Qt::RightButton ? WM_RBUTTONDOWN
                         : e->button() == Qt::LeftButton ? WM_LBUTTONDOWN
                                                         : 0;
    if (!msg) {
        e->accept();
        return;
    }
    _mouse(msg, e);
    // The drag check comes after the message, so OnLButtonDown sees the press even inside the drag
    // strip.
    if (m_pWnd && msg == WM_LBUTTONDOWN)
        m_pWnd->_drag_press(e->position().toPoint(), e->globalPosition().toPoint());
}

void CWndHost::mouseReleaseEvent(QMouseEvent* e)
{
    const unsigned msg = e->button() == Qt::RightButton ? WM_RBUTTONUP
                         : e->button() == Qt::LeftButton ? WM_LBUTTONUP
                                                         : 0;
    // Any left release ends a drag, before the message is chosen, so a drag cannot outlive the
    // button.
    if (m_pWnd && e->button() == Qt::LeftButton)
        m_pWnd->_drag_release();
    if (!msg) {
        e->accept();
        return;
    }
    _mouse(msg, e);
}

void CWndHost::mouseDoubleClickEvent(QMouseEvent* e)
{
    const unsigned msg = e->button() == Qt::RightButton ? WM_RBUTTONDBLCLK
                         : e->button() == Qt::LeftButton ? WM_LBUTTONDBLCLK
                                                         : 0;
    if (!msg) {
        e->accept();
        return;
    }
    _mouse(msg, e);
}

void CWndHost::mouseMoveEvent(QMouseEvent* e)
{
    // While a drag moves the window, moves are consumed and OnMouseMove is not called.
    if (m_pWnd && m_pWnd->_drag_move(e->globalPosition().toPoint())) {
        e->accept();
        return;
    }
    _mouse(WM_MOUSEMOVE, e);
}

void CWndHost::wheelEvent(QWheelEvent* e)
{
    if (!m_pWnd) {
        e->ignore();
        return;
    }
    const QPoint ptScreen = e->globalPosition().toPoint();
    const int iDelta = e->angleDelta().y();
    // The high word carries the delta cut to 16 bits, so -120 becomes 0xFF88; the point is in
    // screen coordinates, not client ones.
    const WPARAM wp = MAKEWPARAM(MouseFlagsOf(e->buttons(), e->modifiers()), unsigned(iDelta & 0xFFFF));
    if (m_pWnd->Dispatch(WM_MOUSEWHEEL, wp, MAKELPARAM(ptScreen.x(), ptScreen.y())))
        e->accept();
    else
        e->ignore();   // unhandled wheel goes on to the parent
}

void CWndHost::enterEvent(QEnterEvent*)
{
    // Called directly rather than dispatched, so pre-translate filters never see entry.
    if (m_pWnd)
        m_pWnd->OnMouseEnter();
}

void CWndHost::leaveEvent(QEvent*)
{
    if (m_pWnd)
        m_pWnd->Dispatch(WM_MOUSELEAVE, 0, 0);
}

void CWndHost::keyPressEvent(QKeyEvent* e)
{
    const unsigned vk = VirtualKeyOf(e->key());
    // Unmapped or unhandled keys are ignored so Qt passes them on to the parent widget.
    if (!m_pWnd || !vk || !m_pWnd->Dispatch(WM_KEYDOWN, vk, 0))
        e->ignore();
}

void CWndHost::keyReleaseEvent(QKeyEvent* e)
{
    const unsigned vk = VirtualKeyOf(e->key());
    if (!m_pWnd || !vk || !m_pWnd->Dispatch(WM_KEYUP, vk, 0))
        e->ignore();
}

void CWndHost::closeEvent(QCloseEvent* e)
{
    // Closing is the window's decision (dialogs cancel, plain windows destroy themselves).
    e->ignore();
    if (m_pWnd)
        m_pWnd->Dispatch(WM_CLOSE, 0, 0);
}

void CWndHost::showEvent(QShowEvent* e)
{
    // Spontaneous shows and hides, which come from the window system, are not reported; only ones
    // made by the program are.
    if (m_pWnd && !e->spontaneous())
        m_pWnd->Dispatch(WM_SHOWWINDOW, 1, 0);
}

void CWndHost::hideEvent(QHideEvent* e)
{
    if (m_pWnd && !e->spontaneous())
        m_pWnd->Dispatch(WM_SHOWWINDOW, 0, 0);
}

void CWndHost::focusInEvent(QFocusEvent*)
{
    if (m_pWnd)
        m_pWnd->Dispatch(WM_SETFOCUS, 0, 0);
}

void CWndHost::focusOutEvent(QFocusEvent*)
{
    if (m_pWnd)
        m_pWnd->Dispatch(WM_KILLFOCUS, 0, 0);
}
