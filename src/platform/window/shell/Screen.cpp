/*
 * Reports primary-screen geometry and emulates cursor confinement. ClipCursor stores the rectangle
 * under a mutex. On the X11 platform it also installs, once, an application-wide event filter that
 * puts the cursor back inside after each mouse move, and it snaps the current position at once. On
 * other platforms the rectangle is only stored, and callers apply it through ClampToClip.
 */
#include "platform/window/shell/Screen.h"

#include "platform/window/MessageQueue.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QScreen>

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_mtxClip;
// An empty optional means the cursor is free; it is read and written only under g_mtxClip.
std::optional<QRect> g_rcClip;

// Puts the cursor back inside the clip rectangle after each move, where the platform allows it.
class CClipEnforcer : public QObject {
public:
    bool eventFilter(QObject* pObj, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            const QPoint pt = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // The rectangle is read fresh on every move, so a later ClipCursor(std::nullopt) stops
            // the correction without removing the filter.
            const QPoint ptIn = ClampToClip(pt);
            if (ptIn != pt)
                QCursor::setPos(ptIn);
        }
        // The event is always passed on; the filter never consumes it.
        return QObject::eventFilter(pObj, e);
    }
};

void _install_enforcer()
{
    static CClipEnforcer* s_pEnforcer = nullptr;
    // The filter is installed once, and only from the UI thread under xcb; a call from another
    // thread installs nothing, so a later call from the UI thread still can.
    if (s_pEnforcer || !IsUiThread() || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    s_pEnforcer = new CClipEnforcer;
    // It is parented to the application object, which deletes it with itself.
    s_pEnforcer->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s_pEnforcer);
}

} // namespace

QRect GetWorkArea()
{
    QScreen* pScreen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 × 768 at the origin is assumed; GetScreenSize uses the same
    // size.
    return pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize GetScreenSize()
{
    QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? pScreen->geometry().size() : QSize(1024, 768);
}

QPoint GetCursorPos() { return QCursor::pos(); }

QPoint ClampToRect(const QPoint& pt, const QRect& rc)
{
    // An invalid rectangle leaves the point as it is. right() and bottom() are inclusive, so
    // QRect(0, 0, 100, 50) clamps (150, 80) to (99, 49).
    if (!rc.isValid())
        return pt;
    return QPoint(std::clamp(pt.x(), rc.left(), rc.right()), std::clamp(pt.y(), rc.top(), rc.bottom()));
}

void ClipCursor(std::optional<QRect> rc)
{
    {
        std::lock_guard lock(g_mtxClip);
        // An invalid rectangle is stored as nullopt, which frees the cursor just as nullopt does.
        g_rcClip = rc && rc->isValid() ? rc : std::nullopt;
    }
    if (!rc || !rc->isValid())
        return;
    _install_enforcer();
    if (IsUiThread() && QGuiApplication::platformName() == QStringLiteral("xcb")) {
        const QPoint pt = QCursor::pos();
        const QPoint ptIn = ClampToRect(pt, *rc);
        if (ptIn != pt)
            QCursor::setPos(ptIn);
    }
}

std::optional<QRect> GetClipCursor()
{
    std::lock_guard lock(g_mtxClip);
    return g_rcClip;
}

QPoint ClampToClip(const QPoint& pt)
{
    const std::optional<QRect> rc = GetClipCursor();
    return rc ? ClampToRect(pt, *rc) : pt;
}
