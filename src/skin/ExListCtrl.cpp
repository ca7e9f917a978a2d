/*
 * Extends the plain report list so that, once its widget exists, it can hide its header, swap its
 * vertical scroll bar for a picture-painted one, and report row clicks and wheel turns to its
 * parent window. An event filter on the list's viewport feeds each mouse event to
 * _on_viewport_event, which posts row messages or sends the wheel to the parent. Header and
 * scroll-bar settings are stored first and applied by _apply_extras, which runs again from
 * OnCreate, so setters called before creation still take effect.
 */
#include "skin/ExListCtrl.h"

#include "platform/window/MessageQueue.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// A vertical scroll bar painted from the three pictures; the behaviour stays the bar's own.
class CSkinScrollBar : public QScrollBar {
public:
    CSkinScrollBar(const QImage& imgThumb, const QImage& imgUp, const QImage& imgDown)
        : QScrollBar(Qt::Vertical), m_imgThumb(imgThumb), m_imgUp(imgUp), m_imgDown(imgDown)
    {
    }

protected:
    // Only the background, both arrows and the thumb are painted; grooves and pressed states are
    // not drawn, while the hit-testing stays QScrollBar's.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        painter.fillRect(rect(), QColor(0x1B, 0x1D, 0x21));
        auto draw = [&](QStyle::SubControl sc, const QImage& img) {
            // The rectangles come from the current style, so the pictures are stretched over
            // wherever that style puts each part.
            const QRect rc = style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, this);
            // A style without arrow buttons gives an invalid rectangle, and that picture is then
            // skipped.
            if (rc.isValid())
                painter.drawImage(rc, img);
        };
        draw(QStyle::SC_ScrollBarSubLine, m_imgUp);
        draw(QStyle::SC_ScrollBarAddLine, m_imgDown);
        // When every row fits, the range is 0..0 and no thumb is drawn, so only the arrows show.
        if (maximum() > minimum())
            draw(QStyle::SC_ScrollBarSlider, m_imgThumb);
    }

private:
    QImage m_imgThumb;
    QImage m_imgUp;
    QImage m_imgDown;
};

}  // namespace

// Routes every viewport event to the owning list while it is alive, and to QObject's default
// handling afterwards.
class CExListCtrl::CRowEventFilter : public QObject {
public:
    explicit CRowEventFilter(CExListCtrl* pOwner) : m_pOwner(pOwner) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Returning true from here swallows the event, so the list view never sees it.
        return m_pOwner ? m_pOwner->_on_viewport_event(pEvent) : QObject::eventFilter(pWatched, pEvent);
    }

    CExListCtrl* m_pOwner;
};

// The filter exists from construction so OnCreate can install it as soon as the widget is made.
CExListCtrl::CExListCtrl() : m_pFilter(std::make_unique<CRowEventFilter>(this)) {}

CExListCtrl::~CExListCtrl()
{
    // The filter outlives this body until the member is destroyed, so events arriving during the
    // rest of destruction take the default path instead of calling into a half-destroyed list.
    m_pFilter->m_pOwner = nullptr;
}

void CExListCtrl::OnCreate()
{
    CListCtrl::OnCreate();
    // Mouse and wheel events of an item view land on its viewport rather than on the view itself,
    // so the filter goes there; a widget that is not an item view gets no row reports.
    if (auto* pView = dynamic_cast<QAbstractItemView*>(GetWidget()))
        pView->viewport()->installEventFilter(m_pFilter.get());
    // Applies header and scroll-bar settings made before the widget existed.
    _apply_extras();
}

void CExListCtrl::SetHeaderVisible(bool bVisible)
{
    m_bHeaderVisible = bVisible;
    _apply_extras();
}

void CExListCtrl::SetScrollBarImages(const QImage& imgThumb, const QImage& imgUp, const QImage& imgDown)
{
    m_imgThumb = imgThumb;
    m_imgUp = imgUp;
    m_imgDown = imgDown;
    _apply_extras();
}

bool CExListCtrl::HasSkinnedScrollBar() const
{
    auto* pView = dynamic_cast<QAbstractScrollArea*>(GetWidget());
    // Asks the widget which bar it really has, so this stays true even if the stored pictures were
    // later cleared but the bar was not yet replaced.
    return pView && dynamic_cast<CSkinScrollBar*>(pView->verticalScrollBar()) != nullptr;
}

void CExListCtrl::_apply_extras()
{
    auto* pTree = dynamic_cast<QTreeView*>(GetWidget());
    // Without a tree view, or off the user-interface thread, nothing changes; the stored values
    // wait for the next call, such as the one in OnCreate.
    if (!pTree || !IsUiThread())
        return;
    pTree->setHeaderHidden(!m_bHeaderVisible);
    // All three pictures are needed; one empty picture means the plain bar.
    const bool bSkinned = !m_imgThumb.isNull() && !m_imgUp.isNull() && !m_imgDown.isNull();
    if (bSkinned) {
        // A fresh bar is installed on every call that has pictures, so SetHeaderVisible also
        // replaces it; the scroll area takes ownership and deletes the previous bar.
        pTree->setVerticalScrollBar(new CSkinScrollBar(m_imgThumb, m_imgUp, m_imgDown));
    } else if (HasSkinnedScrollBar()) {
        // A plain bar is put back only when a skinned one is present, so an already plain bar is
        // left alone.
        pTree->setVerticalScrollBar(new QScrollBar(Qt::Vertical));
    }
}

bool CExListCtrl::_on_viewport_event(QEvent* pEvent)
{
    auto* pView = dynamic_cast<QAbstractItemView*>(GetWidget());
    CWnd* pParent = GetParent();
    if (!pView || !pParent || !pParent->GetSafeHwnd())
        return false;
    const HWND hParent = pParent->GetSafeHwnd();
    switch (pEvent->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        const QPoint ptView = pMouse->position().toPoint();
        // A point below the last row, or on empty space, gives an invalid index with row -1, and
        // nothing is reported.
        const int iRow = pView->indexAt(ptView).row();
        if (iRow < 0)
            return false;
        const WPARAM wRow = static_cast<WPARAM>(iRow);
        // Qt delivers a release after the double-click event as well, so the parent also gets
        // WM_EXLIST_LBUTTONUP for the second click.
        if (pEvent->type() == QEvent::MouseButtonDblClick) {
            if (pMouse->button() == Qt::LeftButton)
                ::PostMessage(hParent, WM_EXLIST_DBLCLK, wRow, 0);
        } else if (pMouse->button() == Qt::LeftButton) {
            ::PostMessage(hParent, WM_EXLIST_LBUTTONUP, wRow, 0);
        } else if (pMouse->button() == Qt::RightButton) {
            // The point moves from viewport to list coordinates, so y grows by the header height
            // when the header is shown.
            const QPoint ptList = pView->viewport()->mapTo(pView, ptView);
            ::PostMessage(hParent, WM_EXLIST_RBUTTONUP, wRow, MAKELPARAM(ptList.x(), ptList.y()));
        }
        return false;   // the list still sees the button (selection, its own reports)
    }
    case QEvent::Wheel: {
        auto* pWheel = static_cast<QWheelEvent*>(pEvent);
        const QPoint ptScreen = pWheel->globalPosition().toPoint();
        // The delta goes in the high word with a zero key state; masking keeps 16 bits, so a turn
        // of -120 becomes 0xFF88, which the parent reads back as a signed -120.
        const WPARAM wp = MAKEWPARAM(0, static_cast<unsigned>(pWheel->angleDelta().y() & 0xFFFF));
        // SendMessage waits for the parent's answer; a non-zero result consumes the event so the
        // list does not also scroll.
        if (::SendMessage(hParent, WM_MOUSEWHEEL, wp, MAKELPARAM(ptScreen.x(), ptScreen.y())) != 0) {
            pWheel->accept();
            return true;
        }
        return false;
    }
    default: return false;
    }
}
