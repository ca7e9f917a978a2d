// The preview tab's children: where the device list, the PTZ panel, the grid and the toolbar go for
// the tab's size (recomputed on every resize), which toolbar buttons show at first, and the grid
// wired to the tab's play-session map.
#include "GridFixture.h"

#include "platform/window/Dialog.h"
#include "preview/DialogMainPreview.h"

namespace {

QRect Geometry(CWnd* pWnd)
{
    return pWnd && pWnd->GetWidget() ? pWnd->GetWidget()->geometry() : QRect();
}

TEST(PreviewTab, ChildrenFollowTheTabSize)
{
    CDialog top(0, nullptr, QSize(1200, 1000));
    ASSERT_TRUE(top.Create(nullptr));
    CDialogMainPreview tab;
    ASSERT_TRUE(tab.Create(&top));
    tab.ShowWindow(SW_SHOW);
    top.ShowWindow(SW_SHOW);

    for (const QSize sz : {QSize(1014, 659), QSize(1910, 965)}) {
        const int W = sz.width();
        const int H = sz.height();
        tab.MoveWindow(0, 0, W, H);
        SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H));
        EXPECT_EQ(Geometry(tab.GetDeviceListPanel()), QRect(0, 0, 214, H - 298));
        EXPECT_EQ(Geometry(tab.GetPtzPanel()), QRect(0, H - 298, 214, 298));
        ASSERT_NE(tab.GetVideoWnds(), nullptr);
        EXPECT_EQ(Geometry(tab.GetVideoWnds()), QRect(214, 0, W - 214, H - 35));
        EXPECT_EQ(Geometry(&tab.GetStatusLine()), QRect(230, H - 28, 150, 25));
        const std::pair<unsigned, int> buttons[] = {
            {CDialogMainPreview::kIdSnapshot, W - 370},     {CDialogMainPreview::kIdNotRecording, W - 330},
            {CDialogMainPreview::kIdRecording, W - 330},    {CDialogMainPreview::kIdSoundOn, W - 290},
            {CDialogMainPreview::kIdSoundOff, W - 290},     {CDialogMainPreview::kIdCloseAll, W - 210},
            {CDialogMainPreview::kIdSingle, W - 170},       {CDialogMainPreview::kIdQuarter, W - 130},
            {CDialogMainPreview::kIdMaximize, W - 90}};
        for (const auto& [nID, x] : buttons)
            EXPECT_EQ(Geometry(tab.GetToolbarButton(nID)).topLeft(), QPoint(x, H - 30)) << nID;
        // The grid's cells follow the grid.
        const SGridLayout grid = ArrangeGrid(W - 214, H - 35, false);
        EXPECT_EQ(Geometry(tab.GetVideoWnds()->GetCell(3)), grid.arcCells[3]);
    }

    // At first: layout, maximise and close all; no sound, recording or snapshot without a stream.
    for (unsigned nID : {CDialogMainPreview::kIdSingle, CDialogMainPreview::kIdQuarter, CDialogMainPreview::kIdMaximize,
                         CDialogMainPreview::kIdCloseAll})
        EXPECT_TRUE(tab.GetToolbarButton(nID)->IsWindowVisible()) << nID;
    for (unsigned nID : {CDialogMainPreview::kIdSoundOn, CDialogMainPreview::kIdSoundOff,
                         CDialogMainPreview::kIdNotRecording, CDialogMainPreview::kIdRecording,
                         CDialogMainPreview::kIdSnapshot})
        EXPECT_FALSE(tab.GetToolbarButton(nID)->IsWindowVisible()) << nID;
    EXPECT_TRUE(tab.GetStatusLine().IsWindowVisible());

    // The grid works on the tab's map.
    EXPECT_EQ(tab.GetVideoWnds()->GetPlaySessionMap(), &tab.m_map_view_session_wnd);
    EXPECT_EQ(tab.GetVideoWnds()->GetLayout(), 2);
    EXPECT_EQ(tab.GetVideoWnds()->GetFocusIndex(), 0);

    top.DestroyWindow();
    EXPECT_EQ(tab.GetVideoWnds(), nullptr);   // the grid went with the tab's window
}

}  // namespace
