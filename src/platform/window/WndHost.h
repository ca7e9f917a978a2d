#pragma once
// CWndHost: the plain QWidget behind a CWnd. It turns Qt events into the window's messages and
// handlers (mouse and keys through Dispatch so pre-dispatch filters see them) and paints the
// window through CDc. It never outlives its link safely: CWnd clears m_pWnd when they part.

#include <QWidget>

class CWnd;

class CWndHost : public QWidget {
public:
    CWndHost(CWnd* pWnd, QWidget* pParent);
    ~CWndHost() override;

    CWnd* Wnd() const { return m_pWnd; }
    void Detach() { m_pWnd = nullptr; }

    // Number of host events being handled right now (UI thread). A window destroyed while this is
    // not zero has its widget deleted later, from the event loop, instead of at once.
    static int EventDepth();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void _mouse(unsigned msg, QMouseEvent* e);

    CWnd* m_pWnd = nullptr;
};

// Mouse key-state flags (MK_*) of a Qt mouse event.
unsigned MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
// Virtual key code of a Qt key (0 when it has none).
unsigned VirtualKeyOf(int iQtKey);
