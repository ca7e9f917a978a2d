// The picture fitted to the stream's aspect ratio (the integer rule, as a table), the grid's cells,
// lines and focus frame for its layouts, the fit a cell applies through its session 20 ms after the
// size is known, and the grid's painting of lines and focus frame.
#include "GridFixture.h"

#include "platform/window/MessageQueue.h"
#include "preview/VideoGeometry.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace {

// ---- the integer rule ----

struct SFitCase {
    const char* pszName;
    int vw, vh, cw, ch;
    SEdgeRect expected;
};

const SFitCase kFitCases[] = {
    {"WideIntoFourThree", 1920, 1080, 800, 600, {0, 75, 800, 525}},
    {"TallIntoFourThree", 1080, 1920, 800, 600, {231, 0, 568, 600}},
    {"EqualSizeFillsTheClient", 800, 600, 800, 600, {0, 0, 800, 600}},
    {"SameAspectSmallerIsWidened", 640, 480, 800, 600, {0, 0, 800, 600}},
    {"WideSmallerIsWidenedAndCentred", 320, 180, 800, 600, {0, 75, 800, 525}},
    {"WideIntoWiderClient", 1280, 720, 1000, 400, {144, 0, 855, 400}},
    {"OddDifferenceShiftsLeft", 1920, 1080, 399, 299, {0, 37, 399, 261}},
    {"SquareIntoFourThree", 100000, 100000, 800, 600, {100, 0, 700, 600}},
    {"HugeWideFrame", 2000000000, 1000, 800, 600, {0, 300, 800, 300}},
    {"ZeroVideoWidthKeepsTheClient", 0, 1080, 800, 600, {0, 0, 800, 600}},
    {"ZeroVideoHeightKeepsTheClient", 1920, 0, 800, 600, {0, 0, 800, 600}},
    {"NegativeVideoKeepsTheClient", -1920, 1080, 800, 600, {0, 0, 800, 600}},
    {"ZeroClient", 1920, 1080, 0, 0, {0, 0, 0, 0}},
    {"ZeroClientHeight", 1920, 1080, 800, 0, {0, 0, 800, 0}},
};

class AspectFit : public ::testing::TestWithParam<SFitCase> {};

TEST_P(AspectFit, CentresThePictureByTheIntegerRule)
{
    const SFitCase& c = GetParam();
    const SEdgeRect rc = FitVideoRect(c.vw, c.vh, c.cw, c.ch);
    EXPECT_EQ(rc.iLeft, c.expected.iLeft);
    EXPECT_EQ(rc.iTop, c.expected.iTop);
    EXPECT_EQ(rc.iRight, c.expected.iRight);
    EXPECT_EQ(rc.iBottom, c.expected.iBottom);
    // Never outside the client area.
    EXPECT_GE(rc.iLeft, 0);
    EXPECT_GE(rc.iTop, 0);
    EXPECT_LE(rc.iRight, std::max(c.cw, 0));
    EXPECT_LE(rc.iBottom, std::max(c.ch, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, AspectFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& tp) { return std::string(tp.param.pszName); });

// ---- cells, lines and focus frame ----

TEST(GridGeometry, QuarterAndSingleCellsLinesAndFocusFrames)
{
    const SGridLayout quarter = ArrangeGrid(803, 603, false);
    EXPECT_EQ(quarter.arcCells[0], QRect(1, 1, 400, 300));
    EXPECT_EQ(quarter.arcCells[1], QRect(402, 1, 400, 300));
    EXPECT_EQ(quarter.arcCells[2], QRect(1, 302, 400, 300));
    EXPECT_EQ(quarter.arcCells[3], QRect(402, 302, 400, 300));
    ASSERT_EQ(quarter.iLines, 3);
    EXPECT_EQ((std::vector<int>{quarter.aiLinesX[0], quarter.aiLinesX[1], quarter.aiLinesX[2]}), (std::vector<int>{0, 401, 802}));
    EXPECT_EQ((std::vector<int>{quarter.aiLinesY[0], quarter.aiLinesY[1], quarter.aiLinesY[2]}), (std::vector<int>{0, 301, 602}));

    const SGridLayout single = ArrangeGrid(803, 603, true);
    EXPECT_EQ(single.arcCells[0], QRect(1, 1, 801, 601));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(single.arcCells[i].isEmpty()) << i;
    ASSERT_EQ(single.iLines, 2);
    EXPECT_EQ(single.aiLinesX[1], 802);
    EXPECT_EQ(single.aiLinesY[1], 602);

    struct SFrame {
        const SGridLayout* pGrid;
        bool bSingle, bMax;
        int iFocus;
        QPoint tl, br;
        bool bDrawn;
    };
    const SFrame frames[] = {
        {&quarter, false, false, 0, {0, 0}, {401, 301}, true},
        {&quarter, false, false, 1, {401, 0}, {802, 301}, true},
        {&quarter, false, false, 2, {0, 301}, {401, 602}, true},
        {&quarter, false, false, 3, {401, 301}, {802, 602}, true},
        {&single, true, false, 0, {0, 0}, {802, 602}, true},
        {&quarter, false, true, 2, {0, 0}, {802, 602}, true},
        {&quarter, false, false, -1, {}, {}, false},
        {&quarter, false, false, 4, {}, {}, false},
    };
    for (const SFrame& f : frames) {
        QPoint tl, br;
        const bool bDrawn = FocusFrame(*f.pGrid, f.bSingle, f.bMax, 802, 602, f.iFocus, tl, br);
        EXPECT_EQ(bDrawn, f.bDrawn) << f.iFocus;
        if (bDrawn) {
            EXPECT_EQ(tl, f.tl) << f.iFocus;
            EXPECT_EQ(br, f.br) << f.iFocus;
        }
    }
}

// ---- the fit a cell applies ----

using CellFit = GridFixture;

TEST_F(CellFit, ReportedSizeFitsThePictureThroughTheSessionAfterTheTimer)
{
    MakeGrid(802, 602);
    Grid().SetLayout(1);   // cell 0 is 800 x 600
    CameraSession* pA = m_vecCams[0]->Session(STREAM_1);
    ASSERT_EQ(Open(pA), 0);
    CVideoWnd* pCell = Grid().GetCell(0);
    ASSERT_EQ(pCell->GetClientRect(), QRect(0, 0, 800, 600));
    m_lib.ClearCalls();

    // The session tells the size from its frame thread by posting.
    ASSERT_TRUE(PostMessage(pCell->GetSafeHwnd(), WM_SESSION_VIDEO_SIZE, 1920, 1080));
    ASSERT_TRUE(PumpUntil([&] { return m_lib.CountCalls("SDK_MoveWindow") > 0; }));
    const SCameraCall call = m_lib.Calls("SDK_MoveWindow").front();
    EXPECT_EQ(call.m_vecArgs, (std::vector<long long>{pA->getLoginId(), 0, 75, 800, 450}));
    int l, t, r, b;
    pCell->GetMargins(l, t, r, b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, -75, 0, -75}));

    // The same size again, or a size <= 0, changes nothing.
    pCell->SetVideoSize(1920, 1080);
    pCell->SetVideoSize(0, 720);
    pCell->SetVideoSize(1280, -1);
    EXPECT_FALSE(pCell->IsFitPending());
    Pump(80);
    EXPECT_EQ(m_lib.CountCalls("SDK_MoveWindow"), 1);

    // A size of the client's own aspect fills the client: the library is told, since its last
    // rectangle was another.
    pCell->SetVideoSize(1600, 1200);
    ASSERT_TRUE(PumpUntil([&] { return m_lib.CountCalls("SDK_MoveWindow") == 2; }));
    EXPECT_EQ(m_lib.Calls("SDK_MoveWindow").back().m_vecArgs, (std::vector<long long>{pA->getLoginId(), 0, 0, 800, 600}));

    // Back to four cells: the smaller cell is fitted again.
    pCell->SetVideoSize(1920, 1080);
    ASSERT_TRUE(PumpUntil([&] { return m_lib.CountCalls("SDK_MoveWindow") == 3; }));
    Grid().SetLayout(2);   // cell 0 is 399 x 299
    ASSERT_TRUE(PumpUntil([&] { return m_lib.CountCalls("SDK_MoveWindow") == 4; }));
    EXPECT_EQ(m_lib.Calls("SDK_MoveWindow").back().m_vecArgs, (std::vector<long long>{pA->getLoginId(), 0, 37, 399, 224}));

    // After GetPlayRect the size is forgotten: the next report fits again.
    QRect rc;
    pCell->GetPlayRect(rc);
    EXPECT_EQ(rc, QRect(1, 1, 396, 296));
    int w, h;
    pCell->GetVideoSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// ---- painting ----

TEST_F(CellFit, GridPaintsItsLinesAndTheFocusFrame)
{
    constexpr QRgb kGrid = 0xFF707070u;
    constexpr QRgb kFocus = 0xFF199ED8u;
    auto pixel = [this](int x, int y) { return Grid().GetWidget()->grab().toImage().pixel(x, y) | 0xFF000000u; };

    // Quarter, focus on cell 3: the frame runs between the lines around it.
    Grid().SetWindowFocus(3, true);
    EXPECT_EQ(pixel(401, 400), kFocus);
    EXPECT_EQ(pixel(600, 301), kFocus);
    EXPECT_EQ(pixel(802, 602), kFocus);
    EXPECT_EQ(pixel(0, 100), kGrid);
    EXPECT_EQ(pixel(401, 100), kGrid);
    EXPECT_EQ(pixel(200, 301), kGrid);

    // Single: the frame is the outer border.
    Grid().SetLayout(1);
    Grid().SetWindowFocus(0, true);
    EXPECT_EQ(pixel(0, 300), kFocus);
    EXPECT_EQ(pixel(802, 300), kFocus);
    EXPECT_EQ(pixel(400, 602), kFocus);

    // No focus: lines only.
    Grid().SetWindowFocus(-1, true);
    EXPECT_EQ(pixel(0, 300), kGrid);
    EXPECT_EQ(pixel(802, 602), kGrid);

    // Maximised: the frame runs round the whole grid.
    Grid().SetLayout(2);
    ASSERT_EQ(Open(m_vecCams[0]->Session(STREAM_1)), 0);
    Grid().SetWindowFocus(0, true);
    Grid().SetMaxSize(true);
    EXPECT_EQ(pixel(802, 450), kFocus);
    EXPECT_EQ(pixel(600, 602), kFocus);
}

}  // namespace
