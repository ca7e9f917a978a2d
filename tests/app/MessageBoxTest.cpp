// The skinned message box: its results, its place inside the work area, and picture mode.
#include "AppFixture.h"

#include "platform/window/shell/Screen.h"
#include "skin/DlgMassage.h"
#include "skin/SkinPaths.h"

#include <QTimer>

namespace {

class MessageBoxTest : public AppFixture {};

// Runs the box modally and lets fnAct press something once it is up.
int RunBox(CDlgMassage& box, std::function<void(CDlgMassage&)> fnAct)
{
    // The action is queued 50 ms ahead so it runs inside DoModal's event loop once the box is up;
    // capturing box by reference holds because RunBox blocks until DoModal returns.
    QTimer::singleShot(50, [&box, fnAct] { fnAct(box); });
    QTimer guard;
    guard.setSingleShot(true);
    // If the action never closes the box, the guard ends it after two minutes with -5, a result
    // none of the checks below accept, so a stuck case fails instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [&box] { box.EndDialog(-5); });   // hang guard
    guard.start(120000);
    return box.DoModal();
}

TEST_F(MessageBoxTest, OkGivesOneCancelGivesTwo)
{
    SetLanguage(kLanguageEnglish);
    CDlgMassage ok;
    ok.SetText(QStringLiteral("Delete the selected device?"));
    // Pressing the OK item must make DoModal return 1.
    EXPECT_EQ(RunBox(ok, [](CDlgMassage& box) { Click(box.GetDlgItem(IDOK)); }), 1);

    CDlgMassage cancel;
    // The cancel item gives 2.
    EXPECT_EQ(RunBox(cancel, [](CDlgMassage& box) { Click(box.GetDlgItem(IDCANCEL)); }), 2);

    CDlgMassage escape;
    // Escape ends the box the same way as cancel, also giving 2.
    EXPECT_EQ(RunBox(escape, [](CDlgMassage& box) { QTest::keyClick(box.GetWidget(), Qt::Key_Escape); }), 2);
}

TEST_F(MessageBoxTest, NoticeShowsItsButtonsAndTextButNoCheckBox)
{
    SetLanguage(kLanguageChinese);
    CDlgMassage box;
    box.SetText(QString::fromUtf8("确定要删除选中的设备？"));
    std::vector<bool> vecVisible;
    RunBox(box, [&vecVisible](CDlgMassage& b) {
        // Visibility is read while the box is still live, before EndDialog; the expected vector
        // below follows this order of IDs, with only the check box hidden.
        for (unsigned nID : {1u, 2u, CDlgMassage::kIdIcon, CDlgMassage::kIdText, CDlgMassage::kIdCheck})
            vecVisible.push_back(b.GetDlgItem(nID)->IsWindowVisible());
        b.EndDialog(IDOK);
    });
    EXPECT_EQ(vecVisible, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(MessageBoxTest, PictureModeShowsOnlyThePictureAndTheCheckBox)
{
    SetLanguage(kLanguageChinese);
    CDlgMassage box;
    box.SetBg(SkinPathFor(kLanguageChinese, "", "help_info.jpg"));
    // Create and ShowWindow give a modeless box, so visibility and positions can be read directly,
    // with no timer and no modal loop.
    ASSERT_TRUE(box.Create(nullptr));
    box.ShowWindow(SW_SHOW);
    for (unsigned nID : {1u, 2u, CDlgMassage::kIdIcon, CDlgMassage::kIdText})
        EXPECT_FALSE(box.GetDlgItem(nID)->IsWindowVisible()) << nID;
    EXPECT_TRUE(box.GetDlgItem(CDlgMassage::kIdCheck)->IsWindowVisible());
    // In picture mode the check box is expected at (50, 705), a position relative to its parent
    // widget.
    EXPECT_EQ(box.GetDlgItem(CDlgMassage::kIdCheck)->GetWidget()->pos(), QPoint(50, 705));
    box.DestroyWindow();
}

TEST_F(MessageBoxTest, GivenPositionIsKeptInsideTheWorkArea)
{
    SetLanguage(kLanguageEnglish);
    const QRect rcWork = GetWorkArea();
    CDlgMassage box;
    // Starting 50 pixels above the work area's bottom with a height of 250, the box reaches 200
    // pixels past that edge.
    box.SetPos(QRect(rcWork.x() + 10, rcWork.y() + rcWork.height() - 50, 480, 250));   // reaches below
    QRect rcShown;
    RunBox(box, [&rcShown](CDlgMassage& b) {
        rcShown = b.GetWindowRect();
        b.EndDialog(IDOK);
    });
    // Only y moves: the box rises until its bottom meets the work area's bottom, while x stays at
    // the given +10.
    EXPECT_EQ(rcShown.topLeft(), QPoint(rcWork.x() + 10, rcWork.y() + rcWork.height() - rcShown.height()));
    EXPECT_TRUE(rcWork.contains(rcShown));
}

TEST(MessageBoxKeepInside, MovesOnlyWhatReachesOut)
{
    const QRect rcWork(0, 0, 1920, 1040);
    struct SCase {
        QRect rcIn;
        QPoint ptOut;
    };
    const SCase aCases[] = {
        {QRect(100, 100, 480, 250), QPoint(100, 100)},      // inside: unchanged
        {QRect(100, 900, 480, 250), QPoint(100, 790)},      // below: moved up
        {QRect(100, 790, 480, 250), QPoint(100, 790)},      // touching the bottom edge: unchanged
        {QRect(1800, 100, 480, 250), QPoint(1440, 100)},    // past the right edge
        {QRect(-30, -40, 480, 250), QPoint(0, 0)},          // above and left
        {QRect(0, 0, 1024, 1200), QPoint(0, 0)},            // taller than the work area: top stays visible
    };
    // Worked cases against a 1920 x 1040 area: 900 + 250 = 1150 passes 1040 by 110, so y becomes
    // 790; 1800 + 480 passes 1920, so x becomes 1440; negative coordinates become 0; a rect 1200
    // tall cannot fit, and its top is kept at 0.
    for (const SCase& c : aCases)
        EXPECT_EQ(CDlgMassage::KeepInside(c.rcIn, rcWork).topLeft(), c.ptOut) << c.rcIn.x() << "," << c.rcIn.y();
}

}  // namespace
