// The context menus: a cell's "close stream" (14) and "full screen" (15), in both languages, and
// when they are not shown (free cell, tracking parameter editing, drawing); the full-screen window's
// "Restore" (10).
#include "GridFixture.h"

#include "preview/VideoFullScreen.h"
#include "skin/SkinPaths.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

struct SMenuSeen {
    bool bShown = false;
    std::vector<std::pair<unsigned, QString>> vecItems;
};

// Reads the menu about to open and chooses item iChoose (0-based; -1 closes it without a choice).
void WatchMenu(SMenuSeen& seen, int iChoose)
{
    QTimer::singleShot(0, [&seen, iChoose] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        seen.bShown = true;
        for (QAction* pAction : pMenu->actions())
            seen.vecItems.emplace_back(pAction->data().toUInt(), pAction->text());
        if (iChoose < 0) {
            QTest::keyClick(pMenu, Qt::Key_Escape);
            return;
        }
        for (int i = 0; i <= iChoose; ++i)
            QTest::keyClick(pMenu, Qt::Key_Down);
        QTest::keyClick(pMenu, Qt::Key_Return);
    });
}

class CellMenu : public GridFixture {
protected:
    void RightClick(int iCell)
    {
        CVideoWnd* pCell = Grid().GetCell(iCell);
        pCell->Dispatch(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
        pCell->Dispatch(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    }
    // A right click that must not open a menu (a menu that opens anyway is closed and reported).
    bool RightClickShowsMenu(int iCell)
    {
        SMenuSeen seen;
        WatchMenu(seen, -1);
        RightClick(iCell);
        Pump(30);
        return seen.bShown;
    }
};

TEST_F(CellMenu, ItemsAndTheirCommands)
{
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    CameraSession* pB = m_vecCams[1]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    ASSERT_EQ(Open(pB), 1);
    EXPECT_EQ(Grid().GetCell(0)->GetContextMenu().GetCount(), 2);

    // "full screen" on cell 0: the click made it the focus, and its stream goes full screen.
    SMenuSeen seen;
    WatchMenu(seen, 1);
    RightClick(0);
    ASSERT_TRUE(seen.bShown);
    ASSERT_EQ(seen.vecItems.size(), 2u);
    EXPECT_EQ(seen.vecItems[0], std::make_pair(14u, QStringLiteral("close stream")));
    EXPECT_EQ(seen.vecItems[1], std::make_pair(15u, QStringLiteral("full screen")));
    ASSERT_TRUE(PumpUntil([&] { return !m_pRec->Of(N__MAINPREVIEW_FULL_SCREEN).empty(); }));
    EXPECT_EQ(Grid().GetFullScreen()->GetSession(), pA);
    Grid().GetFullScreen()->Dispatch(WM_KEYDOWN, VK_ESCAPE, 0);

    // "close stream" on cell 1.
    m_pRec->Clear();
    SMenuSeen seen2;
    WatchMenu(seen2, 0);
    RightClick(1);
    ASSERT_TRUE(PumpUntil([&] { return !m_pRec->Of(N__MAINPREVIEW_CLOSE_FOCUS_WND).empty(); }));
    ASSERT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).size(), 1u);
    EXPECT_EQ(m_pRec->Of(N__MAINPREVIEW_WND_CLOSED).front().param, 1);
    EXPECT_TRUE(Grid().GetCell(1)->IsReady());
    EXPECT_EQ(pB->getStreamStatus(), STATUS_NO_STREAM);
    ExpectConsistent();
}

TEST_F(CellMenu, NoMenuOnAFreeCellWhileEditingOrWhileDrawing)
{
    ASSERT_EQ(Open(m_vecCams[0]->Session(STREAM_1)), 0);
    EXPECT_FALSE(RightClickShowsMenu(2));   // free

    GetNotifyManager()->Notify(N__MAINPREVIEW_ETCPARAMS_START, 0);
    EXPECT_TRUE(Grid().GetCell(0)->IsEtcLocked());
    EXPECT_FALSE(RightClickShowsMenu(0));
    // No full screen by double click either.
    Grid().GetCell(0)->Dispatch(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_FALSE(Grid().GetFullScreen()->IsWindowVisible());
    GetNotifyManager()->Notify(N__MAINPREVIEW_ETCPARAMS_END, 0);
    EXPECT_FALSE(Grid().GetCell(0)->IsEtcLocked());

    GetNotifyManager()->Notify(N__ETC_DRAW_TRACK_AREA, 0);
    EXPECT_FALSE(RightClickShowsMenu(0));   // cancels the drawing instead
    EXPECT_FALSE(Grid().GetCell(0)->IsDrawing());

    EXPECT_TRUE(RightClickShowsMenu(0));
}

TEST_F(CellMenu, ChineseTexts)
{
    const int iLanguage = GetLanguage();
    SetLanguage(kLanguageChinese);
    MakeGrid();
    SetLanguage(iLanguage);
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    SMenuSeen seen;
    WatchMenu(seen, -1);
    RightClick(0);
    ASSERT_EQ(seen.vecItems.size(), 2u);
    EXPECT_EQ(seen.vecItems[0], std::make_pair(14u, QString::fromUtf8("关闭码流")));
    EXPECT_EQ(seen.vecItems[1], std::make_pair(15u, QString::fromUtf8("全屏")));

    // The full-screen window's one item, chosen: back to the cell.
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    CVideoFullScreen* pFull = Grid().GetFullScreen();
    ASSERT_TRUE(pFull->IsWindowVisible());
    SMenuSeen seenFull;
    WatchMenu(seenFull, 0);
    pFull->Dispatch(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
    ASSERT_EQ(seenFull.vecItems.size(), 1u);
    EXPECT_EQ(seenFull.vecItems[0], std::make_pair(10u, QString::fromUtf8("还原")));
    ASSERT_TRUE(PumpUntil([&] { return !m_pRec->Of(N__MAINPREVIEW_FULL_SCREEN_RESTORE).empty(); }));
    EXPECT_FALSE(pFull->IsWindowVisible());
    EXPECT_EQ(Grid().GetCameraSessByWndIndex(0), pA);
}

}  // namespace
