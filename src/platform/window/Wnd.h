#pragma once
// CWnd: a window of the layer over one QWidget. The C++ object and the on-screen window have
// separate lives, as in the classic window system: construct, Create(...), use, DestroyWindow()
// (or let the parent's destruction take the window along); the object may be created again.
// OnDestroy runs once per window, while the window and its children still exist, parent before
// children. End windows while their object is whole: a destructor only cleans up and can no
// longer reach a derived class's OnDestroy.
//
// Threads: the window is used on the user-interface thread. From other threads only these are
// safe: GetSafeHwnd, GetClientRect (a cached copy), PostMessage/SendMessage (see MessageQueue.h),
// SetTimer/KillTimer (posted to the UI thread), and the void state changes MoveWindow, ShowWindow,
// EnableWindow, Invalidate, SetWindowText, DestroyWindow, which are then posted to the UI thread.

#include "platform/window/WinDefs.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QMetaObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CDc;
class CWndHost;
class CWndTimers;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creation. With WS_CHILD the window is a child of pParent (which must exist) at rc in the
    // parent's client coordinates; otherwise it is a top-level window at rc in screen coordinates
    // (WS_POPUP frameless, owned by pParent when given; WS_CAPTION decorated). WS_VISIBLE shows it.
    bool Create(CWnd* pParent, unsigned nID, const QRect& rc, unsigned dwStyle = WS_CHILD | WS_VISIBLE,
                const QString& strText = {});
    bool DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromWidget(const QWidget* pWidget);   // the window a widget carries, or null
    QWidget* GetWidget() const { return m_pWidget.data(); }
    unsigned GetDlgCtrlID() const { return m_nID; }
    void SetDlgCtrlID(unsigned nID) { m_nID = nID; }
    CWnd* GetParent() const;
    CWnd* GetDlgItem(unsigned nID) const;   // direct child windows only, as each window scopes its ids
    unsigned GetStyle() const { return m_dwStyle; }
    void ModifyStyle(unsigned dwRemove, unsigned dwAdd);

    // Geometry: client coordinates of the parent for children, screen coordinates for top-levels.
    void MoveWindow(int x, int y, int cx, int cy, bool bRepaint = true);
    void MoveWindow(const QRect& rc, bool bRepaint = true) { MoveWindow(rc.x(), rc.y(), rc.width(), rc.height(), bRepaint); }
    QRect GetClientRect() const;   // (0, 0, width, height)
    QRect GetWindowRect() const;   // screen coordinates
    QPoint ClientToScreen(const QPoint& pt) const;
    QRect ClientToScreen(const QRect& rc) const;
    QPoint ScreenToClient(const QPoint& pt) const;
    QRect ScreenToClient(const QRect& rc) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // State.
    bool ShowWindow(int nCmdShow);   // returns whether it was visible before
    bool IsWindowVisible() const;
    bool EnableWindow(bool bEnable = true);   // returns whether it was disabled before
    bool IsWindowEnabled() const;
    void Invalidate(bool bErase = true);
    void UpdateWindow();
    void SetWindowText(const QString& strText);
    QString GetWindowText() const;
    void SetFont(const QFont& font, bool bRedraw = true);
    QFont GetFont() const;
    void SetToolTip(const QString& strTip);
    void SetFocus();
    void SetCapture();
    static void ReleaseCapture();
    static HWND GetCapture();

    // Window background: the image is painted 1:1 at (0, 0) and the window is moved to (0, 0) of
    // its parent (of the screen for a top-level window) with the image's size. An empty image
    // removes the background and leaves size and position as they are.
    void SetBackground(const QImage& image);
    const QImage& GetBackground() const { return m_imgBackground; }

    // A left press in the top iPixels rows of the client area drags the (top-level) window;
    // 0 switches it off. Presses on child windows are theirs.
    void SetDragStrip(int iPixels) { m_iDragStrip = iPixels; }
    int GetDragStrip() const { return m_iDragStrip; }
    bool IsInDragStrip(const QPoint& ptClient) const { return ptClient.y() >= 0 && ptClient.y() < m_iDragStrip; }

    // Full-screen cover: showing the window makes it cover the whole screen.
    void SetFullScreenCover(bool bCover) { m_bFullScreenCover = bCover; }

    // Messages to this window (see MessageQueue.h for the free functions).
    bool PostMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendMessage(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Numbered timers of this window. A second SetTimer with a running id re-arms it. From
    // another thread the request is posted to the UI thread. False when there is no window.
    bool SetTimer(unsigned nID, unsigned nElapseMs);
    bool KillTimer(unsigned nID);

    // Pre-dispatch hook: mouse and key messages aimed at pTarget reach this window's
    // PreTranslateMessage first; returning true there swallows them.
    void AddPreTranslateFilter(CWnd* pTarget);
    void RemovePreTranslateFilter(CWnd* pTarget);

    // Runs one message through the pre-dispatch filters and WindowProc (UI thread).
    LRESULT Dispatch(unsigned msg, WPARAM wParam, LPARAM lParam);

protected:
    // Built-in dispatch: WM_COMMAND → OnCommand, WM_NOTIFY → OnNotify, WM_TIMER → OnTimer, mouse,
    // key, size, close, show and focus messages to their handlers; everything else (and commands or
    // notifications left unhandled) → OnMessage.
    virtual LRESULT WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) { return 0; }
    virtual bool PreTranslateMessage(const MSG& msg) { return false; }

    virtual void OnCreate() {}   // the window exists (geometry set), before it is first shown
    virtual bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) { return false; }
    virtual bool OnNotify(unsigned nID, NMHDR* pHdr, LRESULT* pResult) { return false; }
    virtual bool OnSysCommand(unsigned nID) { return false; }
    virtual void OnTimer(unsigned nIDEvent) {}
    virtual void OnPaint(CDc& dc) {}
    virtual void OnSize(unsigned nType, int cx, int cy) {}
    virtual void OnMove(int x, int y) {}
    virtual void OnShowWindow(bool bShow) {}
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnDestroy() {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnMouseMove(unsigned nFlags, QPoint pt) {}
    virtual void OnLButtonDown(unsigned nFlags, QPoint pt) {}
    virtual void OnLButtonUp(unsigned nFlags, QPoint pt) {}
    virtual void OnLButtonDblClk(unsigned nFlags, QPoint pt) {}
    virtual void OnRButtonDown(unsigned nFlags, QPoint pt) {}
    virtual void OnRButtonUp(unsigned nFlags, QPoint pt) {}
    virtual void OnRButtonDblClk(unsigned nFlags, QPoint pt) {}
    virtual bool OnMouseWheel(unsigned nFlags, int iDelta, QPoint ptScreen) { return false; }
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual bool OnKeyDown(unsigned nChar) { return false; }   // true: handled, not passed to the parent
    virtual bool OnKeyUp(unsigned nChar) { return false; }

    // Paints what the window shows under OnPaint: the background image, else the palette colour.
    virtual void OnEraseBackground(CDc& dc);

    // The widget that carries the window. The default is a plain painted host; a control over a
    // ready-made Qt widget returns its own (it then paints itself and gets no OnPaint).
    virtual QWidget* CreateWidget(QWidget* pParent);

private:
    friend class CWndHost;
    void _attach(QWidget* pWidget);
    void _handle_destroy();
    void _detach_widget();
    static void _destroy_subtree(QWidget* pWidget);
    void _on_widget_gone();
    void _set_geometry(const QRect& rc);
    void _cache_geometry();
    void _apply_window_flags();
    bool _marshal(std::function<void(CWnd*)> fn);   // true: not on the UI thread, posted there
    bool _run_filters(const MSG& msg);
    void _drag_press(const QPoint& ptClient, const QPoint& ptGlobal);
    bool _drag_move(const QPoint& ptGlobal);
    void _drag_release() { m_bDragging = false; }

    HWND m_hWnd = nullptr;
    QPointer<QWidget> m_pWidget;
    CWndHost* m_pHost = nullptr;   // set while the widget is our own host
    QMetaObject::Connection m_connDestroyed;
    unsigned m_nID = 0;
    unsigned m_dwStyle = 0;
    bool m_bDestroyDone = true;
    bool m_bPlacedByCode = false;
    QString m_strText;
    QImage m_imgBackground;
    int m_iDragStrip = 0;
    bool m_bDragging = false;
    QPoint m_ptDragStartGlobal;
    QPoint m_ptDragStartWindow;
    bool m_bFullScreenCover = false;
    std::unique_ptr<CWndTimers, void (*)(CWndTimers*)> m_pTimers;
    std::vector<HWND> m_vecFilters;   // windows whose PreTranslateMessage sees our input first
    mutable std::mutex m_mtxGeom;
    QRect m_rcClientCache;

protected:
    // Whether code placed the window (MoveWindow / CenterWindow) since it was created.
    bool IsPlacedByCode() const { return m_bPlacedByCode; }
    // Called once the window is gone (after OnDestroy, handle released).
    virtual void _after_destroy() {}
};
