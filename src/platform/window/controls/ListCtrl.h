#pragma once
// CListCtrl: a report list (rows of text cells under a header) with the classic list-control calls:
// columns with widths, rows inserted at an index, cell texts, two integer values per row, per-cell
// text and back colours, single or multiple selection, deletion, sorting by a comparator, a fixed
// item height, optional grid lines and a header that can be painted from two pictures (background
// and column separator).
//
// It reports to its parent with WM_NOTIFY (lParam points at an NMLISTVIEW during the call):
//   NM_CLICK / NM_RCLICK   after a left / right mouse press in the rows (selection already updated)
//   NM_DBLCLK              double click on a row
//   NM_KEYUP               after a key was released in the list
//   LVN_COLUMNCLICK        header click; iSubItem is the column
//   LVN_ITEMCHANGED        the selection changed
// iItem is the row under the mouse (-1 for none or for key and header notifications).
//
// Threads: user-interface thread only; calls from other threads do nothing and report failure.

#include "platform/window/Wnd.h"

#include <QImage>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CListWidget;

// Notification after a key release in the list (the classic list has only a key-down code).
constexpr int NM_KEYUP = -1201;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = -1;
};

// Extended style bits.
constexpr unsigned LVS_EX_GRIDLINES = 0x00000001u;
constexpr unsigned LVS_EX_FULLROWSELECT = 0x00000020u;

// One ascending/descending switch that several lists share: every header click flips it and the
// list sorts in the direction it then shows. The first flip gives ascending.
class CListSortToggle {
public:
    // Flips the switch and returns true for ascending.
    bool Flip()
    {
        m_bAscending = !m_bAscending;
        return m_bAscending;
    }
    bool IsAscending() const { return m_bAscending; }
    void Reset() { m_bAscending = false; }

private:
    bool m_bAscending = false;
};

// One row for CListCtrl::InsertItems: cell texts from column 0 on (missing ones stay empty, ones
// beyond the last column are dropped) and the row's two values.
struct SListItem {
    std::vector<QString> m_vecTexts;
    std::uintptr_t m_uData = 0;
    std::uintptr_t m_uData2 = 0;
};

// The switch the device lists share (user-interface thread).
CListSortToggle& SharedListSortToggle();

class CListCtrl : public CWnd {
public:
    CListCtrl();
    ~CListCtrl() override;

    // ---- look ----
    void SetExtendedStyle(unsigned dwExStyle);
    unsigned GetExtendedStyle() const { return m_dwExStyle; }
    void SetMultiSelect(bool bMulti);
    bool IsMultiSelect() const { return m_bMultiSelect; }
    void SetItemHeight(int iHeight);      // pixels, at least 8
    int GetItemHeight() const { return m_iItemHeight; }
    void SetTextColor(QRgb clr);          // default cell text colour
    void SetBkColor(QRgb clr);            // list background
    void SetGridColor(QRgb clr);
    void SetSelectionColors(QRgb clrBack, QRgb clrText);
    // Header pictures: the background is stretched across each column, the separator is drawn at
    // each column's right edge. Null pictures give a plain header. The header is as high as the
    // background picture (else iHeight).
    void SetHeaderImages(const QImage& imgBack, const QImage& imgSplit);
    void SetHeaderTextColor(QRgb clr);
    void SetHeaderHeight(int iHeight);
    int GetHeaderHeight() const;

    // ---- columns ----
    // Inserts a column before iCol (clamped to the end). Returns its index, -1 on failure.
    int InsertColumn(int iCol, const QString& strHeading, int iWidth);
    int GetColumnCount() const;
    bool SetColumnWidth(int iCol, int iWidth);
    int GetColumnWidth(int iCol) const;
    QString GetColumnText(int iCol) const;
    bool SetColumnText(int iCol, const QString& strHeading);

    // ---- rows ----
    // Inserts a row before iItem (clamped to the end) with the column 0 text; returns its index or -1.
    int InsertItem(int iItem, const QString& strText);
    bool DeleteItem(int iItem);
    void DeleteAllItems();
    // Block forms for many rows: one model change and one layout pass, no signal or repaint per
    // row. InsertItems puts the rows before iItem (clamped to the end) and returns the index of
    // the first, -1 on failure or when there are none. DeleteItems removes the rows at the given
    // indexes (any order; repeated and invalid ones are skipped); the others keep their order,
    // values, colours and selection. It returns how many went; the parent hears LVN_ITEMCHANGED
    // once when a selected row was among them. SetColumnTexts writes fnText(i) into column
    // iSubItem of every row from iFromItem on.
    int InsertItems(int iItem, const std::vector<SListItem>& vecRows);
    int DeleteItems(const std::vector<int>& vecItems);
    bool SetColumnTexts(int iSubItem, int iFromItem, const std::function<QString(int iItem)>& fnText);
    int GetItemCount() const;
    bool SetItemText(int iItem, int iSubItem, const QString& strText);
    QString GetItemText(int iItem, int iSubItem) const;
    // Two values per row.
    bool SetItemData(int iItem, std::uintptr_t uData);
    std::uintptr_t GetItemData(int iItem) const;
    bool SetItemData2(int iItem, std::uintptr_t uData);
    std::uintptr_t GetItemData2(int iItem) const;
    // Counts every change of the rows' order or their first values (insert, delete, reorder,
    // SetItemData): a cache of row numbers by first value is current while this stays the same.
    uint64_t RowsGeneration() const { return m_uRowsGeneration; }
    // First row whose (first) value is uData, -1 when none.
    int FindItemByData(std::uintptr_t uData) const;
    // Colours of one cell, or of every cell of the row with iSubItem -1.
    bool SetItemTextColor(int iItem, int iSubItem, QRgb clr);
    bool SetItemBkColor(int iItem, int iSubItem, QRgb clr);
    QRgb GetItemTextColor(int iItem, int iSubItem) const;   // the list's text colour when not set

    // ---- selection ----
    bool SetItemSelected(int iItem, bool bSelected);
    bool IsItemSelected(int iItem) const;
    void SelectNone();
    int GetSelectedCount() const;
    std::vector<int> GetSelectedItems() const;   // ascending

    // ---- sorting ----
    // Reorders the rows: fnCompare(a, b) < 0 puts the row that was at a before the row that was at
    // b (indexes before sorting). Stable; values, colours and selection move with their rows.
    void SortItems(const std::function<int(int iItemA, int iItemB)>& fnCompare);
    // By the text of a column, code unit by code unit, case-sensitive.
    void SortItemsByText(int iSubItem, bool bAscending);

    // The row at a point in the list's client coordinates, -1 when none.
    int HitTest(const QPoint& pt) const;
    // Rectangle of a cell in the list's client coordinates (empty when not shown).
    QRect GetSubItemRect(int iItem, int iSubItem) const;

protected:
    QWidget* CreateWidget(QWidget* pParent) override;
    void OnCreate() override;

private:
    friend class CListWidget;
    void _notify(int iCode, int iItem, int iSubItem);
    void _apply_look();
    bool _valid_item(int iItem) const;
    CListWidget* _tree() const;
    void _select_rows(const std::vector<bool>& vecSelected);
    // Puts the rows vecKeep names (old row numbers, each at most once) back in that order in one
    // step and deletes every other row; each kept row keeps its selection, the current row stays
    // current when kept. No notifications. True when a selected row was deleted.
    bool _rearrange_rows(const std::vector<int>& vecKeep);

    unsigned m_dwExStyle = LVS_EX_FULLROWSELECT;
    bool m_bMultiSelect = false;
    int m_iItemHeight = 20;
    QRgb m_clrText = 0xF2F2F2;
    QRgb m_clrBack = 0x1E2126;
    QRgb m_clrGrid = 0x707070;
    QRgb m_clrSelBack = 0x19649A;
    QRgb m_clrSelText = 0xFFFFFF;
    QRgb m_clrHeaderText = 0xC6C6C6;
    int m_iHeaderHeight = 24;
    QImage m_imgHeaderBack;
    QImage m_imgHeaderSplit;
    bool m_bSuppressNotify = false;
    uint64_t m_uRowsGeneration = 0;
};
