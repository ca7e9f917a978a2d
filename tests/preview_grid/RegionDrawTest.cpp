// Drawing a region on a cell's picture for the tracking pages: a draw request (100..126) puts the
// occupied cells in drawing mode; press, move and release give N__ETC_DRAW_PROGRESS records in video
// pixels and one N__ETC_DRAW_DONE; points are kept to the picture (or its narrowed part); a right
// release cancels; every FreeWnd / ResetWnd reports the last drawing again; bad sizes stay in range.
#include "GridFixture.h"

#include "platform/window/shell/Screen.h"

#include <optional>
#include <string>

namespace {

class RegionDraw : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        MakeGrid(802, 602);
        Grid().SetLayout(1);   // cell 0: 800 x 600
        ASSERT_EQ(Open(m_vecCams[0]->Session(STREAM_1)), 0);
        m_pCell = Grid().GetCell(0);
        SetPicture(1920, 1080);   // fitted to (0, 75) 800 x 450
        m_pRec->Clear();
    }

    void SetPicture(int w, int h)
    {
        m_pCell->SetVideoSize(w, h);
        m_pCell->FitVideoRect();
    }
    void Mouse(unsigned msg, QPoint pt, CVideoWnd* pCell = nullptr)
    {
        (pCell ? pCell : m_pCell)->Dispatch(msg, msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE ? MK_LBUTTON : 0,
                                            MAKELPARAM(pt.x(), pt.y()));
    }
    // Screen position of a point of cell 0.
    QPoint Screen(int x, int y) const { return m_pCell->ClientToScreen(QPoint(x, y)); }

    CVideoWnd* m_pCell = nullptr;
};

struct SDrawCase {
    const char* pszName;
    int iRequest;
    int iFlag;
    QPoint ptPress;
    QPoint ptRelease;
    SEtcDrawEntry entry;   // of the last progress record
    SEdgeRect rcDone;
};

const SDrawCase kDrawCases[] = {
    {"TrackArea", N__ETC_DRAW_TRACK_AREA, 0, {100, 100}, {500, 400}, {1, 2, 1, 3, {240, 1200, 60, 780}}, {240, 60, 1200, 780}},
    {"ShieldArea", NotifyShieldArea(3), 0, {100, 100}, {500, 400}, {1, 2, 0, 3, {240, 1200, 60, 780}}, {240, 60, 1200, 780}},
    {"Blackboard", N__ETC_DRAW_BLACKBOARD_AREA, 0, {500, 400}, {100, 100}, {1, 2, 2, 3, {240, 1200, 60, 780}}, {240, 60, 1200, 780}},
    // Point marks: the end point, and the thickness (16 for 1920) in byte 12.
    {"PointEndUpLeft", NotifyDrawPoint(2), 0, {500, 400}, {100, 100}, {1, 0, 2, 3, {240, 60, 16, 0}}, {240, 60, 1200, 780}},
    {"PointEndDownRight", NotifyDrawPoint(1), 0, {100, 100}, {500, 400}, {1, 0, 2, 3, {1200, 780, 16, 0}}, {240, 60, 1200, 780}},
    // Outside the picture: kept to its edges (x 0, last row 524 of the cell).
    {"ClampedToThePicture", N__ETC_DRAW_TRACK_AREA, 0, {100, 100}, {-50, 700}, {1, 2, 1, 3, {0, 240, 60, 1077}}, {0, 60, 240, 1077}},
    // Narrowed: right half, middle half vertically (x >= 400, rows 187..412 of the cell).
    {"NarrowedArea", N__ETC_DRAW_TRACK_AREA, 1, {100, 100}, {700, 600}, {1, 2, 1, 3, {960, 1680, 268, 808}}, {960, 268, 1680, 808}},
};

class RegionDrawTable : public RegionDraw, public ::testing::WithParamInterface<SDrawCase> {};

TEST_P(RegionDrawTable, PressMoveReleaseGiveTheRecords)
{
    const SDrawCase& c = GetParam();
    GetNotifyManager()->Notify(c.iRequest, c.iFlag);
    ASSERT_TRUE(m_pCell->IsDrawing());
    EXPECT_EQ(m_pCell->GetDrawRequest(), c.iRequest);
    // The cursor is held to the picture (or its narrowed part) in screen coordinates.
    const std::optional<QRect> clip = GetClipCursor();
    ASSERT_TRUE(clip.has_value());
    const QRect rcPicture(Screen(0, 75), QSize(800, 450));
    if (c.iFlag)
        EXPECT_EQ(*clip, QRect(Screen(400, 187), QSize(400, 226)));
    else
        EXPECT_EQ(*clip, rcPicture);

    Mouse(WM_LBUTTONDOWN, c.ptPress);
    Mouse(WM_MOUSEMOVE, (c.ptPress + c.ptRelease) / 2);
    Mouse(WM_MOUSEMOVE, c.ptRelease);
    EXPECT_TRUE(m_pRec->Of(N__ETC_DRAW_DONE).empty());
    Mouse(WM_LBUTTONUP, c.ptRelease);

    const auto progress = m_pRec->Of(N__ETC_DRAW_PROGRESS);
    ASSERT_EQ(progress.size(), 3u);   // two moves and the release
    const SEtcDrawProgress p = ProgressOf(progress.back());
    EXPECT_EQ(p.iRequestId, c.iRequest);
    EXPECT_EQ(p.entry.byA, c.entry.byA);
    EXPECT_EQ(p.entry.byB, c.entry.byB);
    EXPECT_EQ(p.entry.byC, c.entry.byC);
    EXPECT_EQ(p.entry.byResolution, c.entry.byResolution);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.entry.aiValue[i], c.entry.aiValue[i]) << "value " << i;

    const auto done = m_pRec->Of(N__ETC_DRAW_DONE);
    ASSERT_EQ(done.size(), 1u);
    const SEtcDrawDone d = DoneOf(done.front());
    EXPECT_EQ(d.iAccepted, 1);
    EXPECT_EQ(d.iRequestId, c.iRequest);
    EXPECT_EQ((std::vector<int>{d.iLeft, d.iTop, d.iRight, d.iBottom}),
              (std::vector<int>{c.rcDone.iLeft, c.rcDone.iTop, c.rcDone.iRight, c.rcDone.iBottom}));
    EXPECT_FALSE(m_pCell->IsDrawing());
    EXPECT_FALSE(GetClipCursor().has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, RegionDrawTable, ::testing::ValuesIn(kDrawCases),
                         [](const auto& tp) { return std::string(tp.param.pszName); });

TEST_F(RegionDraw, RightReleaseCancelsAndEveryFreeReportsTheLastDrawingAgain)
{
    // Finished drawing.
    GetNotifyManager()->Notify(N__ETC_DRAW_TRACK_AREA, 0);
    Mouse(WM_LBUTTONDOWN, {100, 100});
    Mouse(WM_MOUSEMOVE, {500, 400});
    Mouse(WM_LBUTTONUP, {500, 400});
    ASSERT_EQ(m_pRec->Of(N__ETC_DRAW_DONE).size(), 1u);

    // Closing the cell reports it again, same id and rectangle.
    m_pRec->Clear();
    Grid().CloseStreamByIndex(0);
    ASSERT_EQ(m_pRec->Of(N__ETC_DRAW_DONE).size(), 1u);
    SEtcDrawDone d = DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front());
    EXPECT_EQ((std::vector<int>{d.iAccepted, d.iRequestId, d.iLeft, d.iTop, d.iRight, d.iBottom}),
              (std::vector<int>{1, 100, 240, 60, 1200, 780}));

    // A right release cancels: accepted 0, zero rectangle; no menu in drawing mode.
    ASSERT_EQ(Open(m_vecCams[1]->Session(STREAM_1)), 0);
    SetPicture(1920, 1080);
    m_pRec->Clear();
    GetNotifyManager()->Notify(NotifyShieldArea(1), 0);
    Mouse(WM_LBUTTONDOWN, {100, 100});
    Mouse(WM_MOUSEMOVE, {300, 300});
    Mouse(WM_RBUTTONUP, {300, 300});
    ASSERT_EQ(m_pRec->Of(N__ETC_DRAW_DONE).size(), 1u);
    d = DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front());
    EXPECT_EQ((std::vector<int>{d.iAccepted, d.iRequestId, d.iLeft, d.iTop, d.iRight, d.iBottom}),
              (std::vector<int>{0, NotifyShieldArea(1), 0, 0, 0, 0}));
    EXPECT_FALSE(m_pCell->IsDrawing());
    EXPECT_FALSE(GetClipCursor().has_value());
    m_pRec->Clear();
    Grid().CloseStreamByIndex(0);
    d = DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front());
    EXPECT_EQ(d.iAccepted, 0);
    EXPECT_EQ(d.iLeft | d.iTop | d.iRight | d.iBottom, 0);

    // A cell that never drew: a click on it (free, probed) reports zeros.
    Grid().SetLayout(2);
    m_pRec->Clear();
    Click(1);
    ASSERT_FALSE(m_pRec->Of(N__ETC_DRAW_DONE).empty());
    d = DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front());
    EXPECT_EQ((std::vector<int>{d.iAccepted, d.iRequestId, d.iLeft, d.iTop, d.iRight, d.iBottom}),
              (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

TEST_F(RegionDraw, OnlyOccupiedCellsDrawAndAPictureWithoutSizeGivesNothing)
{
    Grid().SetLayout(2);
    ASSERT_EQ(Open(m_vecCams[1]->Session(STREAM_1)), 1);   // no size reported yet
    GetNotifyManager()->Notify(N__ETC_DRAW_TRACK_AREA, 0);
    EXPECT_TRUE(Grid().GetCell(0)->IsDrawing());
    EXPECT_TRUE(Grid().GetCell(1)->IsDrawing());
    EXPECT_FALSE(Grid().GetCell(2)->IsDrawing());   // free cells do not listen
    CVideoWnd* pCell1 = Grid().GetCell(1);
    Mouse(WM_LBUTTONDOWN, {50, 50}, pCell1);
    Mouse(WM_MOUSEMOVE, {150, 150}, pCell1);
    Mouse(WM_LBUTTONUP, {150, 150}, pCell1);
    EXPECT_TRUE(m_pRec->Of(N__ETC_DRAW_PROGRESS).empty());
    ASSERT_EQ(m_pRec->Of(N__ETC_DRAW_DONE).size(), 1u);
    EXPECT_EQ(DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front()).iAccepted, 0);
    EXPECT_TRUE(Grid().GetCell(0)->IsDrawing());   // cell 0 still waits for its drawing
}

TEST_F(RegionDraw, HugeFramesAndEmptyCellsStayInRange)
{
    // A frame far beyond any camera: fitted to 600 x 600 at x 100; values clamp to 16 bits.
    SetPicture(100000, 100000);
    EXPECT_EQ(m_pCell->GetAppliedVideoRect(), (SEdgeRect{100, 0, 700, 600}));
    GetNotifyManager()->Notify(N__ETC_DRAW_TRACK_AREA, 0);
    Mouse(WM_LBUTTONDOWN, {100, 0});
    Mouse(WM_LBUTTONUP, {699, 599});
    ASSERT_EQ(m_pRec->Of(N__ETC_DRAW_PROGRESS).size(), 1u);
    const SEtcDrawProgress p = ProgressOf(m_pRec->Of(N__ETC_DRAW_PROGRESS).front());
    EXPECT_EQ(p.entry.aiValue[0], 0);
    EXPECT_EQ(p.entry.aiValue[1], 32767);
    EXPECT_EQ(p.entry.aiValue[2], 0);
    EXPECT_EQ(p.entry.aiValue[3], 32767);
    EXPECT_EQ(p.entry.byResolution, 5);
    const SEtcDrawDone d = DoneOf(m_pRec->Of(N__ETC_DRAW_DONE).front());
    EXPECT_EQ(d.iRight, 32767);
    EXPECT_EQ(d.iBottom, 32767);

    // A hidden cell (empty client area) in drawing mode: no confinement, nothing to report.
    m_pRec->Clear();
    CVideoWnd* pHidden = Grid().GetCell(1);
    ASSERT_TRUE(pHidden->GetClientRect().isEmpty());
    QRect rc;
    ASSERT_EQ(pHidden->OccupyWnd(rc), 1);
    pHidden->SetVideoSize(1920, 1080);
    GetNotifyManager()->Notify(N__ETC_DRAW_TRACK_AREA, 0);
    const std::optional<QRect> clip = GetClipCursor();
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, QRect(Screen(100, 0), QSize(600, 600)));   // still cell 0's
    Mouse(WM_LBUTTONDOWN, {0, 0}, pHidden);
    Mouse(WM_MOUSEMOVE, {10, 10}, pHidden);
    Mouse(WM_LBUTTONUP, {10, 10}, pHidden);
    EXPECT_TRUE(m_pRec->Of(N__ETC_DRAW_PROGRESS).empty());
    pHidden->ResetWnd();
}

TEST(DrawPackets, KindsResolutionClassesAndThickness)
{
    EXPECT_EQ(DrawKindOf(100), EDrawKind::TrackArea);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(DrawKindOf(NotifyShieldArea(k)), EDrawKind::ShieldArea) << k;
    EXPECT_EQ(DrawKindOf(118), EDrawKind::BlackboardArea);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(DrawKindOf(NotifyDrawPoint(k)), EDrawKind::Point) << k;
    for (int id : {99, 101, 103, 117, 119, 121, 127, 128, 200, 0, -100})
        EXPECT_EQ(DrawKindOf(id), EDrawKind::None) << id;

    const std::pair<int, int> classes[] = {{0, 1}, {720, 1}, {721, 2}, {1280, 2}, {1281, 3}, {1920, 3}, {1921, 5}, {3840, 5}};
    for (const auto& [w, cls] : classes)
        EXPECT_EQ(DrawResolutionClass(w), cls) << w;
    const std::pair<int, int> thick[] = {{720, 8}, {1280, 8}, {1281, 16}, {1920, 16}, {1921, 24}, {3840, 24}, {3841, 48}};
    for (const auto& [w, t] : thick)
        EXPECT_EQ(DrawLineThickness(w), t) << w;

    // Byte layout of the records.
    const SEtcDrawProgress p = MakeDrawProgress(122, SEdgeRect{1, 2, 3, 4}, false, false, 4096);
    const auto* b = reinterpret_cast<const unsigned char*>(&p);
    EXPECT_EQ(b[0], 122);
    EXPECT_EQ((std::vector<int>{b[4], b[5], b[6], b[7]}), (std::vector<int>{1, 0, 2, 5}));
    EXPECT_EQ((std::vector<int>{b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]}),
              (std::vector<int>{3, 0, 4, 0, 48, 0, 0, 0}));
    const SEtcDrawDone d = MakeDrawDone(false, 100, SEdgeRect{5, 6, 7, 8});
    EXPECT_EQ((std::vector<int>{d.iAccepted, d.iRequestId, d.iLeft, d.iTop, d.iRight, d.iBottom}),
              (std::vector<int>{0, 100, 0, 0, 0, 0}));
}

}  // namespace
