// Windows: handles, ids scoped per window, geometry and size messages, background, drag strip,
// pre-dispatch filters.
#include "TestWindows.h"

#include "platform/window/Handle.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

// A handle exists only between Create and DestroyWindow and maps back to its object through
// FromHandle.
TEST(Handles, LiveWhileTheWindowExistsAndNeverReused)
{
    CProbeWnd wnd;
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(wnd.CreateTop());
    const HWND h1 = wnd.GetSafeHwnd();
    EXPECT_TRUE(IsWindow(h1));
    EXPECT_EQ(FromHandle(h1), &wnd);
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_EQ(FromHandle(nullptr), nullptr);

    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(h1));
    EXPECT_EQ(FromHandle(h1), nullptr);
    // DestroyWindow called OnDestroy exactly once.
    EXPECT_EQ(wnd.iDestroyCount, 1);

    // Creating again on the same object yields a fresh handle while the old one stays dead.
    ASSERT_TRUE(wnd.CreateTop());   // the same object again: a new handle
    EXPECT_NE(wnd.GetSafeHwnd(), h1);
    EXPECT_FALSE(IsWindow(h1));
}

TEST(Handles, ParentDestructionTakesChildrenAlongParentFirstEachOnce)
{
    std::vector<std::string> order;
    // CNamed appends its name to a shared list in OnDestroy, after the base call keeps
    // iDestroyCount counting.
    struct CNamed : CProbeWnd {
        std::vector<std::string>* pOrder = nullptr;
        std::string strName;
        void OnDestroy() override
        {
            CProbeWnd::OnDestroy();
            pOrder->push_back(strName);
        }
    };
    CNamed parent, child, grandchild;
    parent.pOrder = child.pOrder = grandchild.pOrder = &order;
    parent.strName = "parent";
    child.strName = "child";
    grandchild.strName = "grandchild";
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_TRUE(child.Create(&parent, 1, QRect(0, 0, 50, 50)));
    ASSERT_TRUE(grandchild.Create(&child, 2, QRect(0, 0, 10, 10)));
    const HWND hChild = child.GetSafeHwnd();

    // One DestroyWindow on the parent reaches the whole tree top-down, each window once.
    parent.DestroyWindow();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child", "grandchild"}));
    EXPECT_FALSE(IsWindow(hChild));
    EXPECT_EQ(child.GetWidget(), nullptr);
    // The child's window is already gone, so this call must not run OnDestroy again.
    child.DestroyWindow();   // nothing left to destroy
    EXPECT_EQ(child.iDestroyCount, 1);
    EXPECT_EQ(grandchild.iDestroyCount, 1);
}

// The child object ends at the closing brace while the parent lives on; its handle dies and the
// parent no longer finds it by id.
TEST(Handles, ChildObjectDestroyedBeforeItsParentIsNoLongerFound)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND hChild = nullptr;
    {
        CProbeWnd child;
        ASSERT_TRUE(child.Create(&parent, 9, QRect(0, 0, 5, 5)));
        hChild = child.GetSafeHwnd();
    }
    EXPECT_FALSE(IsWindow(hChild));
    EXPECT_EQ(parent.GetDlgItem(9), nullptr);
}

// The same id 1083 under two different parents must not clash.
TEST(Ids, GetDlgItemIsScopedToTheWindowsOwnChildren)
{
    CProbeWnd a, b, aChild, bChild, aGrandchild;
    ASSERT_TRUE(a.CreateTop());
    ASSERT_TRUE(b.CreateTop());
    ASSERT_TRUE(aChild.Create(&a, 1083, QRect(0, 0, 10, 10)));
    ASSERT_TRUE(bChild.Create(&b, 1083, QRect(0, 0, 10, 10)));
    ASSERT_TRUE(aGrandchild.Create(&aChild, 1234, QRect(0, 0, 5, 5)));
    EXPECT_EQ(a.GetDlgItem(1083), &aChild);
    EXPECT_EQ(b.GetDlgItem(1083), &bChild);
    EXPECT_EQ(aChild.GetDlgCtrlID(), 1083u);
    // GetDlgItem searches only direct children, so the grandchild is found through aChild alone.
    EXPECT_EQ(a.GetDlgItem(1234), nullptr);   // not a direct child
    EXPECT_EQ(aChild.GetDlgItem(1234), &aGrandchild);
    EXPECT_EQ(aGrandchild.GetParent(), &aChild);
}

TEST(Geometry, MovingAHiddenWindowReportsItsSizeAtOnceAndOnlyOnce)
{
    CProbeWnd parent, page;
    ASSERT_TRUE(parent.CreateTop(QRect(0, 0, 400, 300)));
    ASSERT_TRUE(page.Create(&parent, 133, QRect(0, 0, 10, 10), WS_CHILD));   // hidden
    EXPECT_TRUE(page.sizes.empty());
    // A hidden window gets OnSize inside MoveWindow, without any pumping.
    page.MoveWindow(5, 70, 300, 200);
    ASSERT_EQ(page.sizes.size(), 1u);
    EXPECT_EQ(page.sizes[0], QSize(300, 200));
    EXPECT_EQ(page.GetClientRect(), QRect(0, 0, 300, 200));
    // Showing the window afterwards must not repeat the size report.
    parent.ShowWindow(SW_SHOW);
    page.ShowWindow(SW_SHOW);
    PumpFor(10);
    EXPECT_EQ(page.sizes.size(), 1u);   // showing does not report it again
    // A visible window also reports inside MoveWindow, as the assert follows without pumping.
    page.MoveWindow(5, 70, 320, 200);   // visible now
    ASSERT_EQ(page.sizes.size(), 2u);
    EXPECT_EQ(page.sizes[1], QSize(320, 200));
    // The page sits at (5, 70) in the parent's client area, so its (1, 2) is the parent's (6, 72).
    EXPECT_EQ(page.ClientToScreen(QPoint(1, 2)), parent.ClientToScreen(QPoint(6, 72)));
    EXPECT_EQ(page.ScreenToClient(page.ClientToScreen(QPoint(7, 9))), QPoint(7, 9));
    EXPECT_EQ(page.GetWindowRect().size(), QSize(320, 200));
}

TEST(Geometry, ClientRectReadFromWorkerThreadIsTheCurrentSize)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop(QRect(0, 0, 123, 45)));
    QRect rc;
    // A worker thread reading the client rectangle gets the current size.
    std::thread([&] { rc = wnd.GetClientRect(); }).join();
    EXPECT_EQ(rc, QRect(0, 0, 123, 45));
}

TEST(Background, ImageSetsSizeAndOriginAndPaintsOneToOne)
{
    CProbeWnd parent, page;
    ASSERT_TRUE(parent.CreateTop(QRect(0, 0, 400, 300)));
    ASSERT_TRUE(page.Create(&parent, 1, QRect(30, 40, 10, 10)));
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    img.setPixel(199, 99, qRgb(250, 0, 0));
    page.SetBackground(img);
    // SetBackground replaced the create rectangle (30, 40, 10, 10) with the origin and the image's
    // 200 x 100.
    EXPECT_EQ(page.GetWidget()->geometry(), QRect(0, 0, 200, 100));
    const QImage shot = page.GetWidget()->grab().toImage();
    // qRgb(10, 20, 30) reads back as 0x0A141E, drawn one to one at both corners.
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(shot.pixel(199, 99) & 0xFFFFFF, 0xFA0000u);

    page.MoveWindow(5, 6, 150, 80);
    // A null image keeps the geometry set by MoveWindow and clears the picture.
    page.SetBackground(QImage());   // missing image: size and place stay, no picture
    EXPECT_EQ(page.GetWidget()->geometry(), QRect(5, 6, 150, 80));
    EXPECT_TRUE(page.GetBackground().isNull());
}

class DragStrip : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(DragStrip, PressInTheTopRowsDragsTheWindow)
{
    // With a strip of 34, rows 0 to 33 drag and row 34 and below do not.
    const auto [y, bDrags] = GetParam();
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateTop(QRect(100, 100, 300, 200)));
    wnd.SetDragStrip(34);
    wnd.ShowWindow(SW_SHOW);
    QWidget* w = wnd.GetWidget();
    const QPoint ptStart = w->pos();
    // The events carry global positions because the window itself moves during the drag; the mouse
    // moves by (50, 20).
    const QPoint ptGlobal = w->mapToGlobal(QPoint(10, y));
    SendMouseGlobal(w, QEvent::MouseButtonPress, ptGlobal);
    SendMouseGlobal(w, QEvent::MouseMove, ptGlobal + QPoint(50, 20));
    SendMouseGlobal(w, QEvent::MouseButtonRelease, ptGlobal + QPoint(50, 20));
    // A drag moves the window by the mouse's own delta.
    EXPECT_EQ(w->pos(), bDrags ? ptStart + QPoint(50, 20) : ptStart);
}

// Rows 33 and 34 sit on both sides of the strip's edge.
INSTANTIATE_TEST_SUITE_P(Rows, DragStrip,
                         ::testing::Values(std::pair{0, true}, std::pair{33, true}, std::pair{34, false},
                                           std::pair{120, false}));

TEST(DragStripChildren, PressOnAChildInTheStripIsTheChilds)
{
    CProbeWnd wnd, button;
    ASSERT_TRUE(wnd.CreateTop(QRect(100, 100, 300, 200)));
    wnd.SetDragStrip(34);
    // The button covers rows 0 to 29, all inside the 34-row strip.
    ASSERT_TRUE(button.Create(&wnd, 1038, QRect(250, 0, 30, 30)));
    wnd.ShowWindow(SW_SHOW);
    const QPoint ptStart = wnd.GetWidget()->pos();
    QWidget* b = button.GetWidget();
    const QPoint ptGlobal = b->mapToGlobal(QPoint(5, 5));
    SendMouseGlobal(b, QEvent::MouseButtonPress, ptGlobal);
    SendMouseGlobal(b, QEvent::MouseMove, ptGlobal + QPoint(40, 40));
    SendMouseGlobal(b, QEvent::MouseButtonRelease, ptGlobal + QPoint(40, 40));
    // A press that a child receives belongs to that child, so the window does not move.
    EXPECT_EQ(wnd.GetWidget()->pos(), ptStart);
}

TEST(PreTranslate, OwnerSeesAndMaySwallowInputAimedAtAChild)
{
    struct CGrid : CProbeWnd {
        std::vector<unsigned> seen;
        bool bSwallow = false;
        // Returning true swallows the message so its target never sees it.
        bool PreTranslateMessage(const MSG& msg) override
        {
            seen.push_back(msg.message);
            return bSwallow;
        }
    } grid;
    struct CCell : CProbeWnd {
        std::vector<unsigned> got;
        void OnLButtonDown(unsigned, QPoint) override { got.push_back(WM_LBUTTONDOWN); }
        void OnRButtonUp(unsigned, QPoint) override { got.push_back(WM_RBUTTONUP); }
    } cell;
    ASSERT_TRUE(grid.CreateTop(QRect(0, 0, 200, 200)));
    ASSERT_TRUE(cell.Create(&grid, 1, QRect(0, 0, 100, 100)));
    // After this, input aimed at cell passes through grid's PreTranslateMessage first.
    grid.AddPreTranslateFilter(&cell);
    grid.ShowWindow(SW_SHOW);

    SendMouse(cell.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5));
    // Grid sees the press as WM_LBUTTONDOWN, and the cell still handles it because grid did not
    // swallow it.
    EXPECT_EQ(grid.seen, std::vector<unsigned>{WM_LBUTTONDOWN});
    EXPECT_EQ(cell.got, std::vector<unsigned>{WM_LBUTTONDOWN});

    grid.bSwallow = true;
    // With bSwallow set, the right-button release reaches grid and stops there.
    SendMouse(cell.GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(grid.seen.back(), WM_RBUTTONUP);
    EXPECT_EQ(cell.got.size(), 1u);   // swallowed

    // Once removed, grid is no longer asked, so bSwallow has no effect and the cell gets the
    // press.
    grid.RemovePreTranslateFilter(&cell);
    grid.bSwallow = true;
    SendMouse(cell.GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(cell.got.size(), 2u);
}

} // namespace
