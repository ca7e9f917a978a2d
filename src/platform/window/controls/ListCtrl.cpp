/*
 * Builds a report-style list control on a QTreeWidget that holds only top-level rows, with its own
 * header view and item delegate painting the control's colours and pictures. CListCtrl keeps every
 * look setting in its own fields, and each setter pushes all of them to the delegate, palette and
 * header through _apply_look. Row and column calls check that the widget exists and, for changes,
 * that they run on the UI thread, then work by row index. Clicks, double clicks, key releases,
 * header clicks and selection changes reach the parent as WM_NOTIFY carrying an NMLISTVIEW, built
 * in _notify. m_uRowsGeneration rises on each insert, delete, reorder or first-data change of
 * rows.
 */
#include "platform/window/controls/ListCtrl.h"

#include "platform/window/MessageQueue.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

namespace {

// Each row's two data values are stored on its column-0 cell under two user roles, so they stay
// with the row when it moves.
constexpr int kData1Role = Qt::UserRole;
constexpr int kData2Role = Qt::UserRole + 1;
// The same 4 px gap is left on each side of the text in header sections and in cells.
constexpr int kTextPaddingX = 4;

// Only the red, green and blue channels are used, so the result is always opaque; 0x0019649A and
// 0xFF19649A paint alike.
QColor _color(QRgb clr) { return QColor(qRed(clr), qGreen(clr), qBlue(clr)); }

// The header: pictures stretched across each section, the separator at its right edge, the
// heading text left-aligned in the header text colour.
class CListHeaderView : public QHeaderView {
public:
    explicit CListHeaderView(CListCtrl* pOwner, QWidget* pParent)
        : QHeaderView(Qt::Horizontal, pParent), m_pOwner(pOwner)
    {
        // Clickable sections let column clicks be reported, fixed order keeps column indexes
        // stable, and a minimum size of 0 lets a column be narrowed to nothing.
        setSectionsClickable(true);
        setSectionsMovable(false);
        setHighlightSections(false);
        setStretchLastSection(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setMinimumSectionSize(0);
    }

    void SetLook(const QImage& imgBack, const QImage& imgSplit, QRgb clrText, int iHeight, QRgb clrPlain)
    {
        m_imgBack = imgBack;
        m_imgSplit = imgSplit;
        m_clrText = clrText;
        m_iHeight = iHeight;
        m_clrPlain = clrPlain;
        // A fixed height pins the header to the given height whatever its font would ask for.
        setFixedHeight(iHeight);
        viewport()->update();
    }

    QSize sizeHint() const override
    {
        QSize sz = QHeaderView::sizeHint();
        // The hint reports the same height so layouts agree with the fixed height.
        sz.setHeight(m_iHeight);
        return sz;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // The strip right of the last column looks like the header too.
        {
            QPainter painter(viewport());
            // iEnd is where the last section ends in viewport coordinates after horizontal
            // scrolling; with sections 300 px long scrolled by 40 in a 400 px viewport, the strip
            // from 260 to 400 is filled.
            const int iEnd = length() - offset();
            const QRect rcRest(iEnd, 0, viewport()->width() - iEnd, viewport()->height());
            // The painter lives in its own block so it is finished before the base paint opens
            // another painter on the same viewport.
            if (rcRest.width() > 0)
                _paint_back(painter, rcRest);
        }
        QHeaderView::paintEvent(e);
    }

    void paintSection(QPainter* pPainter, const QRect& rc, int iSection) const override
    {
        // An invalid section rectangle gets no paint at all.
        if (!rc.isValid())
            return;
        pPainter->save();
        _paint_back(*pPainter, rc);
        // The separator picture keeps its own width, sits flush with the section's right edge and
        // is stretched to its height; without one a 1 px grey line is drawn there.
        if (!m_imgSplit.isNull()) {
            const int iW = m_imgSplit.width();
            pPainter->drawImage(QRect(rc.right() - iW + 1, rc.top(), iW, rc.height()), m_imgSplit);
        } else {
            pPainter->setPen(QColor(0x50, 0x55, 0x5E));
            pPainter->drawLine(rc.topRight(), rc.bottomRight());
        }
        const QString strText = model() ? model()->headerData(iSection, Qt::Horizontal).toString() : QString();
        pPainter->setPen(_color(m_clrText));
        pPainter->setFont(font());
        const QRect rcText = rc.adjusted(kTextPaddingX, 0, -kTextPaddingX, 0);
        // Long headings are cut with an ellipsis to fit the padded width rather than running into
        // the next section.
        pPainter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           fontMetrics().elidedText(strText, Qt::ElideRight, rcText.width()));
        pPainter->restore();
    }

private:
    void _paint_back(QPainter& painter, const QRect& rc) const
    {
        // The background picture is stretched over the whole rectangle; with no picture the plain
        // colour fills it.
        if (!m_imgBack.isNull())
            painter.drawImage(rc, m_imgBack);
        else
            painter.fillRect(rc, _color(m_clrPlain));
    }

    CListCtrl* m_pOwner = nullptr;
    QImage m_imgBack;
    QImage m_imgSplit;
    QRgb m_clrText = 0xC6C6C6;
    QRgb m_clrPlain = 0x2C3038;
    int m_iHeight = 24;
};

// Cells: item height, cell colours, selection colours, grid lines.
class CListItemDelegate : public QStyledItemDelegate {
public:
    explicit CListItemDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}

    // These fields are copied from the control by _apply_look; the values here hold only until
    // that first runs.
    int m_iItemHeight = 20;
    bool m_bGrid = false;
    bool m_bFullRow = true;
    QRgb m_clrText = 0xF2F2F2;
    QRgb m_clrGrid = 0x707070;
    QRgb m_clrSelBack = 0x19649A;
    QRgb m_clrSelText = 0xFFFFFF;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize sz = QStyledItemDelegate::sizeHint(option, index);
        // Every row takes the same height, which matches the uniform row heights the tree is set
        // to use.
        sz.setHeight(m_iItemHeight);
        return sz;
    }

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        pPainter->save();
        const QRect rc = option.rect;
        // With full-row selection each cell of a selected row is shaded; otherwise only column 0
        // is.
        const bool bSelected = (option.state & QStyle::State_Selected) && (m_bFullRow || index.column() == 0);
        const QVariant vBack = index.data(Qt::BackgroundRole);
        // Selection colour wins over a cell's own background; a cell with neither paints no
        // background, so the viewport's fill shows.
        if (bSelected)
            pPainter->fillRect(rc, _color(m_clrSelBack));
        else if (vBack.canConvert<QBrush>() && vBack.value<QBrush>().style() != Qt::NoBrush)
            pPainter->fillRect(rc, vBack.value<QBrush>());
        QColor clrText = _color(m_clrText);
        const QVariant vFore = index.data(Qt::ForegroundRole);
        if (vFore.canConvert<QBrush>() && vFore.value<QBrush>().style() != Qt::NoBrush)
            clrText = vFore.value<QBrush>().color();
        // The selected text colour also overrides a cell's own text colour.
        if (bSelected)
            clrText = _color(m_clrSelText);
        pPainter->setPen(clrText);
        pPainter->setFont(option.font);
        const QRect rcText = rc.adjusted(kTextPaddingX, 0, -kTextPaddingX, 0);
        const QString strText = index.data(Qt::DisplayRole).toString();
        pPainter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                           option.fontMetrics.elidedText(strText, Qt::ElideRight, rcText.width()));
        // Each cell draws only its right and bottom edge, so neighbouring cells together make a
        // single grid line.
        if (m_bGrid) {
            pPainter->setPen(_color(m_clrGrid));
            pPainter->drawLine(rc.topRight(), rc.bottomRight());
            pPainter->drawLine(rc.bottomLeft(), rc.bottomRight());
        }
        pPainter->restore();
    }
};

}  // namespace

// The Qt widget behind the list: reports presses, double clicks and key releases after Qt has
// applied them to the selection.
class CListWidget : public QTreeWidget {
public:
    CListWidget(CListCtrl* pOwner, QWidget* pParent) : QTreeWidget(pParent), m_pOwner(pOwner)
    {
        // Header and delegate are parented to the tree, which owns and deletes them.
        m_pHeader = new CListHeaderView(pOwner, this);
        setHeader(m_pHeader);
        m_pDelegate = new CListItemDelegate(this);
        setItemDelegate(m_pDelegate);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        // Hover tracking is off because the cells paint no hover look.
        viewport()->setAttribute(Qt::WA_Hover, false);
        setSortingEnabled(false);
        // Sorting is the owner's business, but the header still reports its clicks.
        header()->setSectionsClickable(true);
        setIndentation(0);
        setFrameShape(QFrame::NoFrame);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The list starts with no columns; InsertColumn adds them.
        setColumnCount(0);
    }

    void Detach() { m_pOwner = nullptr; }
    CListHeaderView* Header() const { return m_pHeader; }
    CListItemDelegate* Delegate() const { return m_pDelegate; }

protected:
    // Rows show only what the cells paint: no hover, focus or current-row panel of the style.
    void drawRow(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Each visible column is painted by calling the delegate directly with that section's
        // rectangle; the style's hover, focus and selection flags are stripped and selection is
        // set again from the selection model cell by cell.
        const QHeaderView* pHeader = header();
        for (int c = 0; c < pHeader->count(); ++c) {
            if (pHeader->isSectionHidden(c))
                continue;
            const QModelIndex idx = index.sibling(index.row(), c);
            QStyleOptionViewItem opt = option;
            // sectionViewportPosition already includes horizontal scrolling, so cells line up with
            // the header.
            opt.rect = QRect(pHeader->sectionViewportPosition(c), option.rect.y(), pHeader->sectionSize(c),
                             option.rect.height());
            opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Selected);
            if (selectionModel() && selectionModel()->isSelected(idx))
                opt.state |= QStyle::State_Selected;
            itemDelegateForIndex(idx)->paint(pPainter, opt, idx);
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // The base handler changes the selection, whose signal reaches the parent through _notify;
        // the guard shows whether this widget still exists afterwards.
        QPointer<CListWidget> guard(this);
        QTreeWidget::mousePressEvent(e);
        if (!guard || !m_pOwner)
            return;
        // A press below the last row has no index, so the item reported is -1.
        const int iItem = indexAt(e->position().toPoint()).row();
        if (e->button() == Qt::LeftButton)
            m_pOwner->_notify(NM_CLICK, iItem, -1);
        else if (e->button() == Qt::RightButton)
            m_pOwner->_notify(NM_RCLICK, iItem, -1);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QPointer<CListWidget> guard(this);
        QTreeWidget::mouseDoubleClickEvent(e);
        if (!guard || !m_pOwner || e->button() != Qt::LeftButton)
            return;
        // A double click is reported only over a cell, with its column as the sub-item.
        const QModelIndex idx = indexAt(e->position().toPoint());
        if (idx.isValid())
            m_pOwner->_notify(NM_DBLCLK, idx.row(), idx.column());
    }

    void keyReleaseEvent(QKeyEvent* e) override
    {
        QPointer<CListWidget> guard(this);
        QTreeWidget::keyReleaseEvent(e);
        // Auto-repeat releases are skipped, so holding a key down gives a single NM_KEYUP when it
        // is let go.
        if (guard && m_pOwner && !e->isAutoRepeat())
            m_pOwner->_notify(NM_KEYUP, -1, -1);
    }

private:
    // Cleared by Detach from the owner's destructor, which makes every handler above return
    // without touching the owner.
    CListCtrl* m_pOwner = nullptr;
    CListHeaderView* m_pHeader = nullptr;
    CListItemDelegate* m_pDelegate = nullptr;
};

CListSortToggle& SharedListSortToggle()
{
    // One instance, made on the first call and shared by every caller.
    static CListSortToggle s_toggle;
    return s_toggle;
}

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    // Cuts the widget's link back to this object, so any later event on the widget sends nothing
    // here.
    if (CListWidget* pTree = _tree())
        pTree->Detach();
}

QWidget* CListCtrl::CreateWidget(QWidget* pParent) { return new CListWidget(this, pParent); }

// Null before the widget is made or when it is not a CListWidget; every method checks for that.
CListWidget* CListCtrl::_tree() const { return dynamic_cast<CListWidget*>(GetWidget()); }

void CListCtrl::OnCreate()
{
    CListWidget* pTree = _tree();
    if (!pTree)
        return;
    // Header clicks become LVN_COLUMNCLICK with the column as sub-item, and every selection change
    // becomes LVN_ITEMCHANGED with no item.
    QObject::connect(pTree->header(), &QHeaderView::sectionClicked,
                     [this](int iSection) { _notify(LVN_COLUMNCLICK, -1, iSection); });
    QObject::connect(pTree, &QTreeWidget::itemSelectionChanged, [this] { _notify(LVN_ITEMCHANGED, -1, -1); });
    // Settings made before the widget existed were kept in the fields and are applied here.
    _apply_look();
}

void CListCtrl::_notify(int iCode, int iItem, int iSubItem)
{
    // Set while rows are taken out and put back, so the many selection changes along the way send
    // nothing.
    if (m_bSuppressNotify)
        return;
    CWnd* pParent = GetParent();
    // With no parent, or a parent without a handle, the notification is dropped.
    if (!pParent || !pParent->GetSafeHwnd())
        return;
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = GetDlgCtrlID();
    // The control id goes both into the header and into wParam of the message.
    nm.hdr.code = iCode;
    nm.iItem = iItem;
    nm.iSubItem = iSubItem;
    ::SendMessage(pParent->GetSafeHwnd(), WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&nm));
}

void CListCtrl::_apply_look()
{
    CListWidget* pTree = _tree();
    if (!pTree)
        return;
    CListItemDelegate* pDel = pTree->Delegate();
    pDel->m_iItemHeight = m_iItemHeight;
    // The extended-style bits pick grid lines and full-row selection; other bits are stored but
    // not used here.
    pDel->m_bGrid = (m_dwExStyle & LVS_EX_GRIDLINES) != 0;
    pDel->m_bFullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
    pDel->m_clrText = m_clrText;
    pDel->m_clrGrid = m_clrGrid;
    pDel->m_clrSelBack = m_clrSelBack;
    pDel->m_clrSelText = m_clrSelText;
    // Multi-select uses Qt's extended mode, where Ctrl and Shift extend the selection.
    pTree->setSelectionMode(m_bMultiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    QPalette pal = pTree->palette();
    // Base and Window both take the back colour so empty space and cells without their own
    // background look the same.
    pal.setColor(QPalette::Base, _color(m_clrBack));
    pal.setColor(QPalette::Window, _color(m_clrBack));
    pal.setColor(QPalette::Text, _color(m_clrText));
    pTree->setPalette(pal);
    pTree->viewport()->setAutoFillBackground(true);
    // A header picture sets the height by itself; a 30 px picture overrides a 24 px setting.
    const int iHeader = m_imgHeaderBack.isNull() ? m_iHeaderHeight : m_imgHeaderBack.height();
    // The plain colour for a header without a picture is fixed here.
    pTree->Header()->SetLook(m_imgHeaderBack, m_imgHeaderSplit, m_clrHeaderText, iHeader, 0x2C3038);
    // Row heights are cached by the view; make it ask the delegate again.
    pTree->doItemsLayout();
    pTree->viewport()->update();
}

bool CListCtrl::_valid_item(int iItem) const
{
    const CListWidget* pTree = _tree();
    // Reads also need the UI thread, so a getter called elsewhere returns its empty result.
    return pTree && IsUiThread() && iItem >= 0 && iItem < pTree->topLevelItemCount();
}

// ---- look ----

void CListCtrl::SetExtendedStyle(unsigned dwExStyle)
{
    m_dwExStyle = dwExStyle;
    _apply_look();
}

void CListCtrl::SetMultiSelect(bool bMulti)
{
    m_bMultiSelect = bMulti;
    _apply_look();
}

void CListCtrl::SetItemHeight(int iHeight)
{
    // Heights below 8 px are raised to 8.
    m_iItemHeight = std::max(iHeight, 8);
    _apply_look();
}

void CListCtrl::SetTextColor(QRgb clr)
{
    m_clrText = clr;
    _apply_look();
}

void CListCtrl::SetBkColor(QRgb clr)
{
    m_clrBack = clr;
    _apply_look();
}

void CListCtrl::SetGridColor(QRgb clr)
{
    m_clrGrid = clr;
    _apply_look();
}

void CListCtrl::SetSelectionColors(QRgb clrBack, QRgb clrText)
{
    m_clrSelBack = clrBack;
    m_clrSelText = clrText;
    _apply_look();
}

void CListCtrl::SetHeaderImages(const QImage& imgBack, const QImage& imgSplit)
{
    m_imgHeaderBack = imgBack;
    m_imgHeaderSplit = imgSplit;
    _apply_look();
}

void CListCtrl::SetHeaderTextColor(QRgb clr)
{
    m_clrHeaderText = clr;
    _apply_look();
}

void CListCtrl::SetHeaderHeight(int iHeight)
{
    // A negative height becomes 0.
    m_iHeaderHeight = std::max(iHeight, 0);
    _apply_look();
}

int CListCtrl::GetHeaderHeight() const
{
    const CListWidget* pTree = _tree();
    // This is the header's real height, 0 before the widget exists.
    return pTree ? pTree->header()->height() : 0;
}

// ---- columns ----

int CListCtrl::InsertColumn(int iCol, const QString& strHeading, int iWidth)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread())
        return -1;
    const int iCount = pTree->columnCount();
    // Out-of-range positions are clamped: 10 with 3 columns appends at 3, and -2 inserts at 0.
    iCol = std::clamp(iCol, 0, iCount);
    QTreeWidgetItem* pHeader = pTree->headerItem();
    QStringList texts;
    std::vector<int> widths;
    // Labels and widths are read by position because adding a column only appends a section at the
    // end, so the old widths must be moved along and set again.
    for (int i = 0; i < iCount; ++i) {
        texts << pHeader->text(i);
        widths.push_back(pTree->header()->sectionSize(i));
    }
    texts.insert(iCol, strHeading);
    widths.insert(widths.begin() + iCol, std::max(iWidth, 0));
    // Cells right of the new column move one place on.
    const int iRows = pTree->topLevelItemCount();
    pTree->setColumnCount(iCount + 1);
    for (int r = 0; r < iRows; ++r) {
        QTreeWidgetItem* pItem = pTree->topLevelItem(r);
        // Cells are copied from the right end down towards iCol, so each copy reads a cell not yet
        // overwritten; inserting at 1 of 3 copies 2 to 3, then 1 to 2.
        for (int c = iCount; c > iCol; --c) {
            pItem->setText(c, pItem->text(c - 1));
            pItem->setData(c, Qt::ForegroundRole, pItem->data(c - 1, Qt::ForegroundRole));
            pItem->setData(c, Qt::BackgroundRole, pItem->data(c - 1, Qt::BackgroundRole));
        }
        // The new column's cells start empty, with no colours of their own.
        pItem->setText(iCol, QString());
        pItem->setData(iCol, Qt::ForegroundRole, QVariant());
        pItem->setData(iCol, Qt::BackgroundRole, QVariant());
    }
    pTree->setHeaderLabels(texts);
    // iCount + 1 sections now exist, each getting its shifted width.
    for (int i = 0; i <= iCount; ++i)
        pTree->header()->resizeSection(i, widths[size_t(i)]);
    return iCol;
}

int CListCtrl::GetColumnCount() const
{
    const CListWidget* pTree = _tree();
    return pTree ? pTree->columnCount() : 0;
}

bool CListCtrl::SetColumnWidth(int iCol, int iWidth)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread() || iCol < 0 || iCol >= pTree->columnCount())
        return false;
    // A negative width becomes 0.
    pTree->header()->resizeSection(iCol, std::max(iWidth, 0));
    return true;
}

int CListCtrl::GetColumnWidth(int iCol) const
{
    const CListWidget* pTree = _tree();
    if (!pTree || iCol < 0 || iCol >= pTree->columnCount())
        return 0;
    return pTree->header()->sectionSize(iCol);
}

QString CListCtrl::GetColumnText(int iCol) const
{
    const CListWidget* pTree = _tree();
    if (!pTree || iCol < 0 || iCol >= pTree->columnCount())
        return {};
    return pTree->headerItem()->text(iCol);
}

bool CListCtrl::SetColumnText(int iCol, const QString& strHeading)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread() || iCol < 0 || iCol >= pTree->columnCount())
        return false;
    pTree->headerItem()->setText(iCol, strHeading);
    return true;
}

// ---- rows ----

namespace {

// A row made apart from any view, so that filling it sends no signal.
QTreeWidgetItem* _make_item(const QString& strText0, qulonglong uData = 0, qulonglong uData2 = 0)
{
    // Rows can be selected and enabled but not edited or checked.
    auto* pItem = new QTreeWidgetItem();
    pItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    pItem->setText(0, strText0);
    // Both data values are set from the start, 0 unless given.
    pItem->setData(0, kData1Role, QVariant::fromValue<qulonglong>(uData));
    pItem->setData(0, kData2Role, QVariant::fromValue<qulonglong>(uData2));
    return pItem;
}

}  // namespace


int CListCtrl::InsertItem(int iItem, const QString& strText)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread())
        return -1;
    // Any position past the end appends; the return value is where the row really went.
    iItem = std::clamp(iItem, 0, pTree->topLevelItemCount());
    pTree->insertTopLevelItem(iItem, _make_item(strText));
    ++m_uRowsGeneration;
    return iItem;
}

bool CListCtrl::DeleteItem(int iItem)
{
    if (!_valid_item(iItem))
        return false;
    // takeTopLevelItem only unlinks the row, so it is deleted here.
    delete _tree()->takeTopLevelItem(iItem);
    ++m_uRowsGeneration;
    return true;
}

void CListCtrl::DeleteAllItems()
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread())
        return;
    // clear() deletes every row.
    pTree->clear();
    ++m_uRowsGeneration;
}


int CListCtrl::InsertItems(int iItem, const std::vector<SListItem>& vecRows)
{
    CListWidget* pTree = _tree();
    // An empty batch inserts nothing and returns -1.
    if (!pTree || !IsUiThread() || vecRows.empty())
        return -1;
    iItem = std::clamp(iItem, 0, pTree->topLevelItemCount());
    // At least one column counts, so each row keeps its first text even before any column exists.
    const int iColumns = std::max(pTree->columnCount(), 1);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(vecRows.size()));
    for (const SListItem& row : vecRows) {
        QTreeWidgetItem* pItem =
            _make_item(row.m_vecTexts.empty() ? QString() : row.m_vecTexts[0], row.m_uData, row.m_uData2);
        // Texts past the last column are dropped; with 3 columns a row of 5 texts fills columns 0
        // to 2.
        const int iTexts = std::min(int(row.m_vecTexts.size()), iColumns);
        for (int c = 1; c < iTexts; ++c)
            pItem->setText(c, row.m_vecTexts[size_t(c)]);
        items.append(pItem);
    }
    // All rows are built apart from the view and inserted in a single call.
    pTree->insertTopLevelItems(iItem, items);
    ++m_uRowsGeneration;
    return iItem;
}

int CListCtrl::DeleteItems(const std::vector<int>& vecItems)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread())
        return 0;
    const int iCount = pTree->topLevelItemCount();
    std::vector<bool> vecGone(size_t(iCount), false);
    int iGone = 0;
    // Out-of-range and repeated indexes are ignored; {2, 2, 7, -1} on 5 rows removes only row 2
    // and returns 1.
    for (int i : vecItems) {
        if (i >= 0 && i < iCount && !vecGone[size_t(i)]) {
            vecGone[size_t(i)] = true;
            ++iGone;
        }
    }
    if (iGone == 0)
        return 0;
    std::vector<int> vecKeep;
    vecKeep.reserve(size_t(iCount - iGone));
    for (int i = 0; i < iCount; ++i) {
        if (!vecGone[size_t(i)])
            vecKeep.push_back(i);
    }
    // Every row out in one step, the kept ones back in one step.
    const bool bSelectedGone = _rearrange_rows(vecKeep);
    // Notifications are off during the rearrangement, so a single LVN_ITEMCHANGED follows only if
    // a selected row was removed.
    if (bSelectedGone)
        _notify(LVN_ITEMCHANGED, -1, -1);
    return iGone;
}

bool CListCtrl::SetColumnTexts(int iSubItem, int iFromItem, const std::function<QString(int iItem)>& fnText)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread() || !fnText || iSubItem < 0 || iSubItem >= pTree->columnCount())
        return false;
    // Without the model's per-cell signal (each of which looks its row up); one repaint after.
    QAbstractItemModel* pModel = pTree->model();
    // The earlier blocked state is kept and restored, so a caller that had already blocked signals
    // is not unblocked.
    const bool bWasBlocked = pModel->blockSignals(true);
    const int iCount = pTree->topLevelItemCount();
    // A negative start counts as 0; fnText is called once for each row from there to the end.
    for (int i = std::max(iFromItem, 0); i < iCount; ++i) {
        QTreeWidgetItem* pItem = pTree->topLevelItem(i);
        const QString strText = fnText(i);
        // A cell whose text is already right is not written again.
        if (pItem->text(iSubItem) != strText)
            pItem->setText(iSubItem, strText);
    }
    pModel->blockSignals(bWasBlocked);
    // With the model silent the view is not told of the changes, so the viewport is repainted once
    // here.
    pTree->viewport()->update();
    return true;
}

// Selects exactly the rows marked, in one selection change (contiguous runs as one range).
void CListCtrl::_select_rows(const std::vector<bool>& vecSelected)
{
    CListWidget* pTree = _tree();
    QItemSelectionModel* pSel = pTree ? pTree->selectionModel() : nullptr;
    if (!pSel)
        return;
    QAbstractItemModel* pModel = pTree->model();
    // Marks past the last row are ignored, and rows past the end of the marks stay unselected.
    const int iCount = std::min(int(vecSelected.size()), pTree->topLevelItemCount());
    const int iLastCol = std::max(pTree->columnCount() - 1, 0);
    QItemSelection sel;
    for (int i = 0; i < iCount;) {
        if (!vecSelected[size_t(i)]) {
            ++i;
            continue;
        }
        int j = i;
        // Runs of marked rows become ranges; marks [1, 1, 0, 1] give rows 0–1 and 3–3, each from
        // column 0 to the last.
        while (j + 1 < iCount && vecSelected[size_t(j + 1)])
            ++j;
        sel.select(pModel->index(i, 0), pModel->index(j, iLastCol));
        i = j + 1;
    }
    // ClearAndSelect replaces the whole selection in one change, so only one selection signal is
    // sent.
    pSel->select(sel, QItemSelectionModel::ClearAndSelect);
}

int CListCtrl::GetItemCount() const
{
    const CListWidget* pTree = _tree();
    return pTree ? pTree->topLevelItemCount() : 0;
}

bool CListCtrl::SetItemText(int iItem, int iSubItem, const QString& strText)
{
    if (!_valid_item(iItem) || iSubItem < 0 || iSubItem >= GetColumnCount())
        return false;
    QTreeWidgetItem* pItem = _tree()->topLevelItem(iItem);
    // Text equal to the current one is not written again.
    if (pItem->text(iSubItem) != strText)
        pItem->setText(iSubItem, strText);
    return true;
}

QString CListCtrl::GetItemText(int iItem, int iSubItem) const
{
    if (!_valid_item(iItem) || iSubItem < 0 || iSubItem >= GetColumnCount())
        return {};
    return _tree()->topLevelItem(iItem)->text(iSubItem);
}

bool CListCtrl::SetItemData(int iItem, std::uintptr_t uData)
{
    if (!_valid_item(iItem))
        return false;
    _tree()->topLevelItem(iItem)->setData(0, kData1Role, QVariant::fromValue<qulonglong>(uData));
    // Changing the first data value counts as a row change, while the second value below does not.
    ++m_uRowsGeneration;
    return true;
}

std::uintptr_t CListCtrl::GetItemData(int iItem) const
{
    if (!_valid_item(iItem))
        return 0;
    // Stored as a 64-bit value and cast back; a row that never had data returns 0.
    return static_cast<std::uintptr_t>(_tree()->topLevelItem(iItem)->data(0, kData1Role).toULongLong());
}

bool CListCtrl::SetItemData2(int iItem, std::uintptr_t uData)
{
    if (!_valid_item(iItem))
        return false;
    _tree()->topLevelItem(iItem)->setData(0, kData2Role, QVariant::fromValue<qulonglong>(uData));
    return true;
}

std::uintptr_t CListCtrl::GetItemData2(int iItem) const
{
    if (!_valid_item(iItem))
        return 0;
    return static_cast<std::uintptr_t>(_tree()->topLevelItem(iItem)->data(0, kData2Role).toULongLong());
}

// The first row in display order whose first data value matches wins; -1 when none does.
int CListCtrl::FindItemByData(std::uintptr_t uData) const
{
    const CListWidget* pTree = _tree();
    if (!pTree)
        return -1;
    const int iCount = pTree->topLevelItemCount();
    for (int i = 0; i < iCount; ++i) {
        if (static_cast<std::uintptr_t>(pTree->topLevelItem(i)->data(0, kData1Role).toULongLong()) == uData)
            return i;
    }
    return -1;
}

bool CListCtrl::SetItemTextColor(int iItem, int iSubItem, QRgb clr)
{
    // Sub-item -1 means the whole row; other negative values are rejected.
    if (!_valid_item(iItem) || iSubItem < -1 || iSubItem >= GetColumnCount())
        return false;
    QTreeWidgetItem* pItem = _tree()->topLevelItem(iItem);
    const int iFirst = iSubItem < 0 ? 0 : iSubItem;
    // For a whole row of 4 columns, columns 0 to 3 are coloured.
    const int iLast = iSubItem < 0 ? GetColumnCount() - 1 : iSubItem;
    for (int c = iFirst; c <= iLast; ++c)
        pItem->setForeground(c, QBrush(_color(clr)));
    return true;
}

bool CListCtrl::SetItemBkColor(int iItem, int iSubItem, QRgb clr)
{
    if (!_valid_item(iItem) || iSubItem < -1 || iSubItem >= GetColumnCount())
        return false;
    QTreeWidgetItem* pItem = _tree()->topLevelItem(iItem);
    const int iFirst = iSubItem < 0 ? 0 : iSubItem;
    const int iLast = iSubItem < 0 ? GetColumnCount() - 1 : iSubItem;
    for (int c = iFirst; c <= iLast; ++c)
        pItem->setBackground(c, QBrush(_color(clr)));
    return true;
}

QRgb CListCtrl::GetItemTextColor(int iItem, int iSubItem) const
{
    // Bad input, or a cell without its own colour, gives the control's text colour.
    if (!_valid_item(iItem) || iSubItem < 0 || iSubItem >= GetColumnCount())
        return m_clrText;
    const QVariant v = _tree()->topLevelItem(iItem)->data(iSubItem, Qt::ForegroundRole);
    if (!v.canConvert<QBrush>() || v.value<QBrush>().style() == Qt::NoBrush)
        return m_clrText;
    // The alpha byte is masked off, so the result is 0xRRGGBB like the stored colours.
    return v.value<QBrush>().color().rgb() & 0xFFFFFFu;
}

// ---- selection ----

bool CListCtrl::SetItemSelected(int iItem, bool bSelected)
{
    if (!_valid_item(iItem))
        return false;
    CListWidget* pTree = _tree();
    // In single-select mode the other rows are cleared first, so at most one stays selected;
    // deselecting touches only this row.
    if (bSelected && !m_bMultiSelect)
        pTree->clearSelection();
    // This change raises the selection signal and so an LVN_ITEMCHANGED to the parent.
    pTree->topLevelItem(iItem)->setSelected(bSelected);
    return true;
}

bool CListCtrl::IsItemSelected(int iItem) const
{
    if (!_valid_item(iItem))
        return false;
    // By row through the selection model: an item's own isSelected() looks its row up first.
    const CListWidget* pTree = _tree();
    return pTree->selectionModel() && pTree->selectionModel()->isSelected(pTree->model()->index(iItem, 0));
}

void CListCtrl::SelectNone()
{
    if (CListWidget* pTree = _tree())
        pTree->clearSelection();
}

// The count comes from the same range scan, so each row counts once.
int CListCtrl::GetSelectedCount() const { return int(GetSelectedItems().size()); }

std::vector<int> CListCtrl::GetSelectedItems() const
{
    std::vector<int> vec;
    const CListWidget* pTree = _tree();
    if (!pTree)
        return vec;
    const QItemSelectionModel* pSel = pTree->selectionModel();
    if (!pSel)
        return vec;
    // The selected ranges, not every row's own lookup.
    for (const QItemSelectionRange& range : pSel->selection()) {
        // Ranges under a parent would belong to child rows, which this list never has.
        if (range.parent().isValid())
            continue;
        for (int r = range.top(); r <= range.bottom(); ++r)
            vec.push_back(r);
    }
    // A row covered by more than one range is listed once, and the result is in ascending order.
    std::sort(vec.begin(), vec.end());
    vec.erase(std::unique(vec.begin(), vec.end()), vec.end());
    return vec;
}

// ---- sorting ----

void CListCtrl::SortItems(const std::function<int(int iItemA, int iItemB)>& fnCompare)
{
    CListWidget* pTree = _tree();
    if (!pTree || !IsUiThread() || !fnCompare)
        return;
    const int iCount = pTree->topLevelItemCount();
    // order[k] ends up as the old index of the row that goes to position k; the comparer always
    // sees old indexes, and negative means the first comes before the second.
    std::vector<int> order(static_cast<size_t>(iCount));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps rows that compare equal in their old order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return fnCompare(a, b) < 0; });

    // Take every row out (keeping each one's selection) and put them back in the new order.
    _rearrange_rows(order);
}

bool CListCtrl::_rearrange_rows(const std::vector<int>& vecKeep)
{
    CListWidget* pTree = _tree();
    // Callers have checked that the tree exists. vecKeep lists old indexes in their new order;
    // rows not listed are deleted.
    const int iCount = pTree->topLevelItemCount();
    std::vector<bool> vecWasSelected(size_t(iCount), false);
    // The selection is read before the rows come out, since taking them out drops it.
    for (int i : GetSelectedItems())
        vecWasSelected[size_t(i)] = true;
    m_bSuppressNotify = true;
    QTreeWidgetItem* pCurrent = pTree->currentItem();
    // takeChildren unlinks every row without deleting it.
    QList<QTreeWidgetItem*> all = pTree->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> kept;
    kept.reserve(qsizetype(vecKeep.size()));
    std::vector<bool> vecSelected;
    vecSelected.reserve(vecKeep.size());
    for (int i : vecKeep) {
        kept.append(all[i]);
        // Kept slots are nulled, so only the dropped rows remain in all.
        all[i] = nullptr;
        vecSelected.push_back(vecWasSelected[size_t(i)]);
    }
    bool bSelectedGone = false;
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[i] == nullptr)
            continue;
        bSelectedGone = bSelectedGone || vecWasSelected[size_t(i)];
        // A deleted current row is forgotten, so it is not made current again.
        if (all[i] == pCurrent)
            pCurrent = nullptr;
        delete all[i];
    }
    pTree->addTopLevelItems(kept);
    ++m_uRowsGeneration;
    // Selection marks were collected in the new order, so each kept row keeps its own selection.
    _select_rows(vecSelected);
    if (pCurrent)
        pTree->setCurrentItem(pCurrent, 0, QItemSelectionModel::NoUpdate);
    // Notifications come back only after the rows are settled; the sort itself sends none.
    m_bSuppressNotify = false;
    return bSelectedGone;
}

void CListCtrl::SortItemsByText(int iSubItem, bool bAscending)
{
    if (iSubItem < 0 || iSubItem >= GetColumnCount())
        return;
    // Texts are read once by old index because the comparer gets old indexes.
    std::vector<QString> texts(static_cast<size_t>(GetItemCount()));
    for (int i = 0; i < int(texts.size()); ++i)
        texts[size_t(i)] = GetItemText(i, iSubItem);
    SortItems([&](int a, int b) {
        // Compares code-point values with case kept, so ascending gives "Apple", "Banana",
        // "apple"; descending reverses the sign.
        const int iCmp = texts[size_t(a)].compare(texts[size_t(b)], Qt::CaseSensitive);
        return bAscending ? iCmp : -iCmp;
    });
}

int CListCtrl::HitTest(const QPoint& pt) const
{
    const CListWidget* pTree = _tree();
    if (!pTree)
        return -1;
    // pt is in the list widget's coordinates and is mapped into the viewport below the header;
    // with a 24 px header, y 30 becomes 6, the first 20 px row when unscrolled. Empty space gives
    // -1.
    const QPoint ptViewport = pTree->viewport()->mapFrom(pTree, pt);
    return pTree->indexAt(ptViewport).row();
}

QRect CListCtrl::GetSubItemRect(int iItem, int iSubItem) const
{
    if (!_valid_item(iItem) || iSubItem < 0 || iSubItem >= GetColumnCount())
        return {};
    const CListWidget* pTree = _tree();
    const QModelIndex idx = pTree->model()->index(iItem, iSubItem);
    const QRect rc = pTree->visualRect(idx);
    if (!rc.isValid())
        return {};
    // visualRect is in viewport coordinates and is mapped back to the widget; bad input or no
    // rectangle from the view gives an empty QRect.
    return QRect(pTree->viewport()->mapTo(pTree, rc.topLeft()), rc.size());
}
