#pragma once
// CExListCtrl: the report list of the device lists. Over the plain list it reports row events to its
// parent as posted messages, hands the mouse wheel to its parent first, can hide its header, and
// paints its vertical scroll bar from three pictures (thumb, up arrow, down arrow).
//
// Row events (posted to the parent, row index in wParam; only for a point on a row):
//   WM_EXLIST_LBUTTONUP  left button released
//   WM_EXLIST_DBLCLK     left double click
//   WM_EXLIST_RBUTTONUP  right button released; lParam the point in the list's client coordinates
//                        (x low word, y high word, MAKELPARAM)
// The list's own WM_NOTIFY reports (NM_CLICK ...) go on as before.
//
// Wheel: a wheel turn over the rows is first dispatched to the parent as WM_MOUSEWHEEL; when the
// parent handles it (non-zero), the list does not scroll.
//
// Threads: user-interface thread only.

#include "platform/window/controls/ListCtrl.h"

#include <QImage>

#include <memory>

constexpr unsigned WM_EXLIST_DBLCLK = 0x800F;
constexpr unsigned WM_EXLIST_RBUTTONUP = 0x8010;
constexpr unsigned WM_EXLIST_LBUTTONUP = 0x8012;

class QEvent;
class QObject;

class CExListCtrl : public CListCtrl {
public:
    CExListCtrl();
    ~CExListCtrl() override;

    // Shows or hides the column header (shown by default).
    void SetHeaderVisible(bool bVisible);
    bool IsHeaderVisible() const { return m_bHeaderVisible; }
    // Pictures of the vertical scroll bar: thumb (stretched over the slider), up and down arrows.
    // With any of them empty the bar is drawn plain.
    void SetScrollBarImages(const QImage& imgThumb, const QImage& imgUp, const QImage& imgDown);
    bool HasSkinnedScrollBar() const;

protected:
    void OnCreate() override;

private:
    class CRowEventFilter;
    friend class CRowEventFilter;
    bool _on_viewport_event(QEvent* pEvent);
    void _apply_extras();

    std::unique_ptr<CRowEventFilter> m_pFilter;
    bool m_bHeaderVisible = true;
    QImage m_imgThumb;
    QImage m_imgUp;
    QImage m_imgDown;
};
