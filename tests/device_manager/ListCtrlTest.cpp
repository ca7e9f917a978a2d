// The report list: columns, rows at an index, two values per row, colours, selection, sorting with
// the shared direction switch, the notifications its parent gets and the skinned header.
#include "DmFixture.h"

#include "skin/SkinListCtrl.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// A parent that records the list notifications it gets, with the selection seen at that moment.
class CListParent : public CWnd {
public:
    struct SNote {
        unsigned nID;
        int iCode;
        int iItem;
        int iSubItem;
        int iSelected;
    };
    std::vector<SNote> m_vecNotes;
    CListCtrl* m_pList = nullptr;

protected:
    bool OnNotify(unsigned nID, NMHDR* pHdr, LRESULT*) override
    {
        const auto* pNm = reinterpret_cast<NMLISTVIEW*>(pHdr);
        m_vecNotes.push_back({nID, pHdr->code, pNm->iItem, pNm->iSubItem, m_pList ? m_pList->GetSelectedCount() : -1});
        return true;
    }
};

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.Create(nullptr, 0, QRect(0, 0, 600, 400), WS_POPUP | WS_VISIBLE);
        m_list.Create(&m_parent, 77, QRect(0, 0, 600, 400));
        m_parent.m_pList = &m_list;
        m_list.SetItemHeight(25);
        m_list.SetMultiSelect(true);
        m_list.InsertColumn(0, QStringLiteral("No."), 50);
        m_list.InsertColumn(1, QStringLiteral("Name"), 150);
        m_list.InsertColumn(2, QStringLiteral("IP"), 120);
        SharedListSortToggle().Reset();
    }
    void TearDown() override { SharedListSortToggle().Reset(); }

    void AddRow(const QString& strName, const QString& strIp, std::uintptr_t uData)
    {
        const int i = m_list.InsertItem(m_list.GetItemCount(), QString());
        m_list.SetItemText(i, 1, strName);
        m_list.SetItemText(i, 2, strIp);
        m_list.SetItemData(i, uData);
        m_list.SetItemData2(i, uData * 10);
    }
    std::vector<QString> Names()
    {
        std::vector<QString> v;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            v.push_back(m_list.GetItemText(i, 1));
        return v;
    }
    QTreeWidget* Tree() { return dynamic_cast<QTreeWidget*>(m_list.GetWidget()); }

    CListParent m_parent;
    CSkinListCtrl m_list;
};

}  // namespace

TEST_F(ListCtrlTest, RowsColumnsValuesAndColours)
{
    AddRow(QStringLiteral("b"), QStringLiteral("10.0.0.2"), 2);
    AddRow(QStringLiteral("c"), QStringLiteral("10.0.0.3"), 3);
    // Inserted at the top.
    EXPECT_EQ(m_list.InsertItem(0, QStringLiteral("x")), 0);
    m_list.SetItemText(0, 1, QStringLiteral("a"));
    m_list.SetItemData(0, 1);
    EXPECT_EQ(Names(), (std::vector<QString>{"a", "b", "c"}));
    EXPECT_EQ(m_list.InsertItem(99, QStringLiteral("y")), 3);   // past the end: appended
    EXPECT_TRUE(m_list.DeleteItem(3));
    EXPECT_FALSE(m_list.DeleteItem(3));
    EXPECT_FALSE(m_list.SetItemText(0, 3, QStringLiteral("no such column")));
    EXPECT_EQ(m_list.GetItemText(7, 1), QString());

    EXPECT_EQ(m_list.GetItemData(1), 2u);
    EXPECT_EQ(m_list.GetItemData2(2), 30u);
    EXPECT_EQ(m_list.FindItemByData(3), 2);
    EXPECT_EQ(m_list.FindItemByData(9), -1);

    // A column inserted in the middle moves the cells right of it.
    EXPECT_EQ(m_list.InsertColumn(1, QStringLiteral("Serial"), 80), 1);
    EXPECT_EQ(m_list.GetColumnCount(), 4);
    EXPECT_EQ(m_list.GetColumnText(2), QStringLiteral("Name"));
    EXPECT_EQ(m_list.GetItemText(1, 2), QStringLiteral("b"));
    EXPECT_EQ(m_list.GetItemText(1, 3), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(m_list.GetItemText(1, 1), QString());
    EXPECT_EQ(m_list.GetColumnWidth(2), 150);
    EXPECT_EQ(m_list.GetColumnWidth(1), 80);

    // Cell colours, the list colour where none is set.
    m_list.SetItemTextColor(1, 3, 0xFF0000);
    EXPECT_EQ(m_list.GetItemTextColor(1, 3), 0xFF0000u);
    EXPECT_EQ(m_list.GetItemTextColor(1, 2), CSkinListCtrl::kTextColor);
    m_list.SetItemTextColor(2, -1, 0x00FF00);
    EXPECT_EQ(m_list.GetItemTextColor(2, 0), 0x00FF00u);
    EXPECT_EQ(m_list.GetItemTextColor(2, 3), 0x00FF00u);

    // Rows are as high as asked.
    Tree()->doItemsLayout();
    EXPECT_EQ(m_list.GetSubItemRect(1, 2).height(), 25);
}

TEST_F(ListCtrlTest, SelectionSortingAndTheSharedSwitch)
{
    for (const char* psz : {"b", "B", "a", "A", "b2"})
        AddRow(QString::fromLatin1(psz), QString(), 0);
    m_list.SetItemSelected(1, true);   // "B"
    m_list.SetItemSelected(4, true);   // "b2"
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{1, 4}));

    // Code unit by code unit, case-sensitive; selection moves with the rows.
    m_list.SortItemsByText(1, true);
    EXPECT_EQ(Names(), (std::vector<QString>{"A", "B", "a", "b", "b2"}));
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{1, 4}));
    m_list.SortItemsByText(1, false);
    EXPECT_EQ(Names(), (std::vector<QString>{"b2", "b", "a", "B", "A"}));
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{0, 3}));

    // A comparator of row indexes; equal rows keep their order.
    m_list.SortItems([&](int, int) { return 0; });
    EXPECT_EQ(Names(), (std::vector<QString>{"b2", "b", "a", "B", "A"}));

    // One switch for all lists: every flip turns it over, whichever list flips it.
    EXPECT_TRUE(SharedListSortToggle().Flip());    // list A: ascending
    EXPECT_FALSE(SharedListSortToggle().Flip());   // list B: descending
    EXPECT_TRUE(SharedListSortToggle().Flip());

    // Single selection: choosing one row drops the other.
    m_list.SetMultiSelect(false);
    m_list.SelectNone();
    m_list.SetItemSelected(0, true);
    m_list.SetItemSelected(2, true);
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{2}));
}

TEST_F(ListCtrlTest, BlockInsertPutsWholeRowsInOneStep)
{
    AddRow(QStringLiteral("a"), QStringLiteral("10.0.0.1"), 1);
    AddRow(QStringLiteral("d"), QStringLiteral("10.0.0.4"), 4);
    m_list.SetItemSelected(1, true);
    // Missing texts stay empty, texts beyond the last column are dropped.
    const std::vector<SListItem> vecRows = {
        {{"n2", "b", "10.0.0.2"}, 2, 20},
        {{"n3", "c"}, 3, 0},
        {{"n9", "z", "10.0.0.9", "extra"}, 9, 90},
    };
    EXPECT_EQ(m_list.InsertItems(1, vecRows), 1);
    EXPECT_EQ(Names(), (std::vector<QString>{"a", "b", "c", "z", "d"}));
    EXPECT_EQ(m_list.GetItemText(3, 0), QStringLiteral("n9"));
    EXPECT_EQ(m_list.GetItemText(2, 2), QString());
    EXPECT_EQ(m_list.GetItemText(3, 2), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(m_list.GetItemData(1), 2u);
    EXPECT_EQ(m_list.GetItemData2(1), 20u);
    EXPECT_EQ(m_list.GetItemData2(2), 0u);
    EXPECT_EQ(m_list.GetItemData(4), 4u);
    EXPECT_EQ(m_list.GetItemTextColor(2, 1), CSkinListCtrl::kTextColor);
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{4}));   // the selection moved with its row
    // Past the end appends; nothing to insert is a failure.
    EXPECT_EQ(m_list.InsertItems(99, {{{"n5", "e"}, 5, 0}}), 5);
    EXPECT_EQ(m_list.InsertItems(0, {}), -1);
    EXPECT_EQ(m_list.GetItemCount(), 6);
    // The rows can be sorted, selected and deleted like rows inserted one by one.
    m_list.SortItemsByText(1, false);
    EXPECT_EQ(Names(), (std::vector<QString>{"z", "e", "d", "c", "b", "a"}));
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{2}));
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.FindItemByData(5), 0);
}

TEST_F(ListCtrlTest, BlockDeleteKeepsTheOtherRowsWhole)
{
    // A table of rows with values, colours and a selection; the block deletion must leave exactly
    // what deleting the same rows one by one leaves.
    constexpr int kRows = 40;
    for (int i = 0; i < kRows; ++i) {
        AddRow(QStringLiteral("r%1").arg(i), QStringLiteral("10.0.1.%1").arg(i), std::uintptr_t(i + 1));
        if (i % 7 == 0)
            m_list.SetItemTextColor(i, 2, QRgb(0x010000u * unsigned(i)));
    }
    const std::vector<int> vecSelect = {3, 4, 5, 17, 30, 39};
    for (int i : vecSelect)
        m_list.SetItemSelected(i, true);
    struct SCase {
        std::vector<int> m_vecGone;   // indexes at the time of the call
        int m_iExpectGone;
    };
    const SCase aCases[] = {
        {{}, 0},
        {{-1, 40, 1000}, 0},                       // none valid
        {{0, 1, 2}, 3},                            // the top, none selected
        {{36, 5, 5, 21, 8, 8, -3, 37}, 4},         // any order; repeats and invalid ones skipped
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},  // a run with selected rows
    };
    int iNotesBefore = 0;
    std::vector<int> vecModel(kRows);   // the values of the rows still listed, in order
    for (int i = 0; i < kRows; ++i)
        vecModel[size_t(i)] = i + 1;
    std::vector<bool> vecSelected(kRows, false);
    for (int i : vecSelect)
        vecSelected[size_t(i)] = true;
    for (const SCase& c : aCases) {
        iNotesBefore = int(m_parent.m_vecNotes.size());
        EXPECT_EQ(m_list.DeleteItems(c.m_vecGone), c.m_iExpectGone);
        std::vector<bool> vecGone(vecModel.size(), false);
        bool bSelectedGone = false;
        for (int i : c.m_vecGone) {
            if (i >= 0 && i < int(vecModel.size())) {
                vecGone[size_t(i)] = true;
                bSelectedGone = bSelectedGone || vecSelected[size_t(i)];
            }
        }
        std::vector<int> vecKeptModel;
        std::vector<bool> vecKeptSelected;
        for (size_t i = 0; i < vecModel.size(); ++i) {
            if (!vecGone[i]) {
                vecKeptModel.push_back(vecModel[i]);
                vecKeptSelected.push_back(vecSelected[i]);
            }
        }
        vecModel = vecKeptModel;
        vecSelected = vecKeptSelected;
        ASSERT_EQ(m_list.GetItemCount(), int(vecModel.size()));
        std::vector<int> vecWantSelected;
        for (int i = 0; i < int(vecModel.size()); ++i) {
            const int iOrig = vecModel[size_t(i)] - 1;
            EXPECT_EQ(m_list.GetItemData(i), std::uintptr_t(iOrig + 1)) << i;
            EXPECT_EQ(m_list.GetItemData2(i), std::uintptr_t((iOrig + 1) * 10)) << i;
            EXPECT_EQ(m_list.GetItemText(i, 1), QStringLiteral("r%1").arg(iOrig)) << i;
            EXPECT_EQ(m_list.GetItemTextColor(i, 2),
                      iOrig % 7 == 0 ? QRgb(0x010000u * unsigned(iOrig)) : CSkinListCtrl::kTextColor)
                << i;
            EXPECT_EQ(m_list.IsItemSelected(i), bool(vecSelected[size_t(i)])) << i;
            if (vecSelected[size_t(i)])
                vecWantSelected.push_back(i);
        }
        EXPECT_EQ(m_list.GetSelectedItems(), vecWantSelected);
        // The parent hears of a changed selection once, and only when it changed.
        int iChanged = 0;
        for (size_t k = size_t(iNotesBefore); k < m_parent.m_vecNotes.size(); ++k)
            iChanged += m_parent.m_vecNotes[k].iCode == LVN_ITEMCHANGED ? 1 : 0;
        EXPECT_EQ(iChanged, bSelectedGone ? 1 : 0);
    }
}

TEST_F(ListCtrlTest, ColumnTextsFromARowOn)
{
    for (const char* psz : {"a", "b", "c", "d"})
        AddRow(QString::fromLatin1(psz), QString(), 0);
    EXPECT_TRUE(m_list.SetColumnTexts(0, 2, [](int i) { return QStringLiteral("#%1").arg(i); }));
    EXPECT_EQ(m_list.GetItemText(1, 0), QString());
    EXPECT_EQ(m_list.GetItemText(2, 0), QStringLiteral("#2"));
    EXPECT_EQ(m_list.GetItemText(3, 0), QStringLiteral("#3"));
    EXPECT_EQ(Names(), (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_FALSE(m_list.SetColumnTexts(3, 0, [](int) { return QString(); }));
    EXPECT_FALSE(m_list.SetColumnTexts(0, 0, nullptr));
    // A view that painted before sees the new texts (the model reports no single cells meanwhile).
    EXPECT_TRUE(m_list.SetColumnTexts(2, -5, [](int i) { return QStringLiteral("ip%1").arg(i); }));
    EXPECT_EQ(Tree()->model()->index(0, 2).data().toString(), QStringLiteral("ip0"));
}

TEST_F(ListCtrlTest, ParentHearsOfClicksKeysAndHeaderClicks)
{
    for (const char* psz : {"a", "b", "c"})
        AddRow(QString::fromLatin1(psz), QString(), 0);
    Tree()->doItemsLayout();
    QWidget* pViewport = Tree()->viewport();

    // A press reports after the selection changed.
    m_parent.m_vecNotes.clear();
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::NoModifier, Tree()->visualItemRect(Tree()->topLevelItem(1)).center());
    bool bClick = false;
    for (const auto& n : m_parent.m_vecNotes) {
        EXPECT_EQ(n.nID, 77u);
        if (n.iCode == NM_CLICK) {
            bClick = true;
            EXPECT_EQ(n.iItem, 1);
            EXPECT_EQ(n.iSelected, 1);
        }
    }
    EXPECT_TRUE(bClick);
    QTest::mouseClick(pViewport, Qt::LeftButton, Qt::ControlModifier,
                      Tree()->visualItemRect(Tree()->topLevelItem(2)).center());
    EXPECT_EQ(m_list.GetSelectedItems(), (std::vector<int>{1, 2}));

    m_parent.m_vecNotes.clear();
    QTest::keyClick(Tree(), Qt::Key_Up);
    ASSERT_FALSE(m_parent.m_vecNotes.empty());
    EXPECT_EQ(m_parent.m_vecNotes.back().iCode, NM_KEYUP);

    // A header click names the column.
    m_parent.m_vecNotes.clear();
    QHeaderView* pHeader = Tree()->header();
    QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(pHeader->sectionViewportPosition(2) + 10, pHeader->height() / 2));
    ASSERT_EQ(m_parent.m_vecNotes.size(), 1u);
    EXPECT_EQ(m_parent.m_vecNotes[0].iCode, LVN_COLUMNCLICK);
    EXPECT_EQ(m_parent.m_vecNotes[0].iSubItem, 2);
}

TEST(SkinHeader, PicturesComeFromTheCurrentFolderOnly)
{
#ifdef VANTREL_SKIN_ART_DIR
    {
        CSkinHeaderCtrl header;   // the working folder of the tests links img3/
        EXPECT_TRUE(header.IsSkinned());
        EXPECT_EQ(header.GetBackground().height(), 24);
        EXPECT_FALSE(header.GetSplit().isNull());
    }
#endif
    // From a folder without img3/ the pictures are missing (no fall-back to the program's folder):
    // the header is drawn plain and keeps its height.
    CTempFolder dir;
    const std::string strCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.Path());
    CSkinHeaderCtrl header;
    EXPECT_FALSE(header.IsSkinned());
    CWnd parent;
    parent.Create(nullptr, 0, QRect(0, 0, 300, 200), WS_POPUP);
    CSkinListCtrl list;
    list.Create(&parent, 5, QRect(0, 0, 300, 200));
    list.InsertColumn(0, QStringLiteral("A"), 100);
    EXPECT_EQ(list.GetHeaderHeight(), 24);
    std::filesystem::current_path(strCwd);
}
