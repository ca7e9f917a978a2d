// Popup menus, the screen registry with the stand-in main window, cursor confinement.
#include "TestWindows.h"

#include "platform/window/Handle.h"
#include "platform/window/app/ScreenRegistry.h"
#include "platform/window/controls/PopupMenu.h"
#include "platform/window/demo/DemoWnd.h"
#include "platform/window/shell/Screen.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// Chooses the n-th selectable entry of the menu that is about to open, by keyboard.
void ChooseByKeys(int iDowns)
{
    // The lambda runs from the event loop that Track enters, so the popup is already open and
    // active when the keys arrive; a failed ASSERT_NE here only leaves the lambda, and Track would
    // then wait with no keys sent.
    QTimer::singleShot(0, [iDowns] {
        QWidget* pPopup = QApplication::activePopupWidget();
        ASSERT_NE(pPopup, nullptr);
        for (int i = 0; i < iDowns; ++i)
            QTest::keyClick(pPopup, Qt::Key_Down);
        QTest::keyClick(pPopup, Qt::Key_Return);
    });
}

TEST(PopupMenu, ChosenCommandIsPostedToTheOwnerAfterTrackReturns)
{
    CProbeWnd owner;
    ASSERT_TRUE(owner.CreateTop(QRect(0, 0, 300, 300)));
    owner.ShowWindow(SW_SHOW);
    CPopupMenu menu;
    menu.Append(10, QStringLiteral("Main stream"));
    menu.Separator();
    menu.Append(11, QStringLiteral("Sub stream"), true);
    // GetCount includes the separator, so two commands and one separator make three.
    ASSERT_EQ(menu.GetCount(), 3);

    // The first Down highlights entry 10 and the second passes over the separator onto 11.
    ChooseByKeys(2);   // the separator is skipped
    // Track returns the chosen id itself, while the owner only gets the matching WM_COMMAND later
    // through the queue.
    const unsigned nChosen = menu.Track(QPoint(50, 50), &owner);
    EXPECT_EQ(nChosen, 11u);
    // Work done right after Track (the caller's "afterwards") comes before the command.
    EXPECT_TRUE(owner.messages.empty());
    // The command arrives only when events are pumped, with the chosen id in the low word of
    // wParam.
    ASSERT_TRUE(PumpUntil([&] { return !owner.messages.empty(); }));
    EXPECT_EQ(owner.messages[0].msg, WM_COMMAND);
    EXPECT_EQ(LOWORD(owner.messages[0].wParam), 11u);
}

TEST(PopupMenu, ClosedWithoutChoicePostsNothing)
{
    CProbeWnd owner;
    ASSERT_TRUE(owner.CreateTop());
    CPopupMenu menu;
    menu.Append(14, QStringLiteral("close stream"));
    // Escape closes the popup without a choice; the null check keeps the timer harmless if no
    // popup is open.
    QTimer::singleShot(0, [] {
        if (QWidget* p = QApplication::activePopupWidget())
            QTest::keyClick(p, Qt::Key_Escape);
    });
    // Closing without a choice makes Track return 0.
    EXPECT_EQ(menu.Track(QPoint(10, 10), &owner), 0u);
    // A short pump shows that nothing was posted later either.
    PumpFor(20);
    EXPECT_TRUE(owner.messages.empty());
}

TEST(Screens, RegistryNamesAndTheStandInMainWindow)
{
    // Once "demo" is registered, a second registration under the same name must fail.
    RegisterDemoScreen();
    EXPECT_FALSE(RegisterScreen("demo", [](int) { return std::unique_ptr<CWnd>(); }));   // taken
    EXPECT_FALSE(RegisterScreen("", [](int) { return std::unique_ptr<CWnd>(); }));
    // An unknown name gives null rather than a window.
    EXPECT_EQ(CreateScreen("no-such-screen", 1), nullptr);
    const auto names = ListScreens();
    EXPECT_NE(std::find(names.begin(), names.end(), "demo"), names.end());

    std::unique_ptr<CWnd> pWnd = CreateScreen("demo", 2);
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(pWnd->GetClientRect(), QRect(0, 0, 1024, 734));
    EXPECT_EQ(pWnd->GetWindowText(), QStringLiteral("Vantrel"));
    EXPECT_EQ(pWnd->GetDragStrip(), 34);
    CWnd* pClose = pWnd->GetDlgItem(CDemoWnd::kIdClose);
    ASSERT_NE(pClose, nullptr);
    EXPECT_EQ(pClose->GetClientRect().size(), QSize(30, 30));

    pWnd->ShowWindow(SW_SHOW);
    // The handle is kept so the window's end can be checked after the click, while pWnd still owns
    // the object.
    const HWND h = pWnd->GetSafeHwnd();
    // Press and release together make the click; the close button acts on it without a return from
    // any modal loop.
    SendMouse(pClose->GetWidget(), QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(pClose->GetWidget(), QEvent::MouseButtonRelease, QPoint(5, 5));
    PumpFor(10);
    EXPECT_FALSE(IsWindow(h));   // modeless: the close button destroys it
}

TEST(Cursor, ConfinementClampsPointsIntoTheRectangleUntilReleased)
{
    // QRect takes x, y, width and height, so the last allowed column is 100 + 200 - 1 = 299 and
    // the last row is 50 + 100 - 1 = 149.
    ClipCursor(QRect(100, 50, 200, 100));   // x 100..299, y 50..149
    // Each axis is clamped on its own: (10, 10) is below both minimums and lands on the corner
    // (100, 50).
    EXPECT_EQ(ClampToClip(QPoint(10, 10)), QPoint(100, 50));
    EXPECT_EQ(ClampToClip(QPoint(500, 120)), QPoint(299, 120));
    EXPECT_EQ(ClampToClip(QPoint(150, 500)), QPoint(150, 149));
    EXPECT_EQ(ClampToClip(QPoint(150, 60)), QPoint(150, 60));
    // Passing nullopt lifts the confinement, after which points pass through unchanged.
    ClipCursor(std::nullopt);
    EXPECT_FALSE(GetClipCursor().has_value());
    EXPECT_EQ(ClampToClip(QPoint(10, 10)), QPoint(10, 10));
}

} // namespace
