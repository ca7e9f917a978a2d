// Dialogs: modal results, init and destroy handlers, child pages.
#include "TestWindows.h"

#include "platform/window/Dialog.h"
#include "platform/window/Handle.h"
#include "platform/window/controls/ImageButton.h"
#include "platform/window/shell/Screen.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTimer>

#include <thread>

namespace {

// A dialog with template id 170 and size 640 × 480 that counts its handler calls and creates OK
// and Cancel buttons on init.
class CTestDlg : public CDialog {
public:
    explicit CTestDlg(CWnd* pParent = nullptr) : CDialog(170, pParent, QSize(640, 480)) {}

    std::function<void(CTestDlg&)> onInit;
    int iInit = 0;
    int iDestroy = 0;
    int iOk = 0;
    bool bWasWindowInDestroy = false;
    CImageButton btnOk, btnCancel;

    using CDialog::IsPlacedByCode;

protected:
    bool OnInitDialog() override
    {
        ++iInit;
        btnOk.Create(this, IDOK, QRect(10, 10, 40, 20));
        btnCancel.Create(this, IDCANCEL, QRect(60, 10, 40, 20));
        // onInit runs after both buttons exist, so a test can schedule clicks or timers against
        // them.
        if (onInit)
            onInit(*this);
        return true;
    }
    void OnOK() override
    {
        ++iOk;
        CDialog::OnOK();
    }
    void OnDestroy() override
    {
        ++iDestroy;
        // Records whether the dialog and its OK button still have handles while OnDestroy runs.
        bWasWindowInDestroy = IsWindow(GetSafeHwnd()) && btnOk.GetSafeHwnd() != nullptr;
    }
};

void ClickAfter(CWnd& btn, int iMs)
{
    // The button is captured by reference, so it must outlive the timer. Press and release at (2,
    // 2) land inside it and count as a click.
    QTimer::singleShot(iMs, [&btn] {
        SendMouse(btn.GetWidget(), QEvent::MouseButtonPress, QPoint(2, 2));
        SendMouse(btn.GetWidget(), QEvent::MouseButtonRelease, QPoint(2, 2));
    });
}

TEST(Dialog, ModalReturnsOkOrCancelFromItsButtonsAndDestroysOnce)
{
    CTestDlg dlg;
    dlg.onInit = [](CTestDlg& d) { ClickAfter(d.btnOk, 10); };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.iInit, 1);
    EXPECT_EQ(dlg.iOk, 1);
    EXPECT_EQ(dlg.iDestroy, 1);
    EXPECT_TRUE(dlg.bWasWindowInDestroy);   // children still there while it goes
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    // A second DestroyWindow after the modal loop has ended must not run OnDestroy again.
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.iDestroy, 1);

    CTestDlg dlg2;
    dlg2.onInit = [](CTestDlg& d) { ClickAfter(d.btnCancel, 10); };
    EXPECT_EQ(dlg2.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg2.iDestroy, 1);
}

TEST(Dialog, EndDialogValueTimersAndEscape)
{
    struct CTimed : CTestDlg {
        // EndDialog's argument becomes DoModal's return value, here on the first tick of timer 1,
        // set for 5 ms.
        void OnTimer(unsigned) override { EndDialog(77); }
    } timed;
    timed.onInit = [](CTestDlg& d) { d.SetTimer(1, 5); };
    EXPECT_EQ(timed.DoModal(), 77);

    CTestDlg early;   // ended inside OnInitDialog: never shown, still initialised and destroyed
    early.onInit = [](CTestDlg& d) { d.EndDialog(IDOK); };
    EXPECT_EQ(early.DoModal(), IDOK);
    EXPECT_EQ(early.iInit, 1);
    EXPECT_EQ(early.iDestroy, 1);

    CTestDlg esc;
    esc.onInit = [](CTestDlg& d) {
        // Escape sent to the dialog's widget ends it as Cancel.
        QTimer::singleShot(10, [&d] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d.GetWidget(), &press);
        });
    };
    EXPECT_EQ(esc.DoModal(), IDCANCEL);
}

TEST(Dialog, EndDialogFromWorkerEndsTheModalLoop)
{
    CTestDlg dlg;
    std::thread worker;
    // EndDialog from a thread other than the one running the loop must still end it. The worker is
    // joined only after DoModal returns, while dlg still exists.
    dlg.onInit = [&](CTestDlg& d) { worker = std::thread([&d] { d.EndDialog(5); }); };
    EXPECT_EQ(dlg.DoModal(), 5);
    worker.join();
}

TEST(Dialog, ModalIsCentredUnlessInitPlacedIt)
{
    CTestDlg dlg;
    QRect rcSeen;
    dlg.onInit = [&](CTestDlg& d) {
        // A zero-delay timer fires once the modal loop runs, after the dialog has been placed and
        // shown, so rcSeen holds the final rectangle.
        QTimer::singleShot(0, [&] {
            rcSeen = d.GetWindowRect();
            d.EndDialog(IDOK);
        });
    };
    dlg.DoModal();
    const QRect rcWork = GetWorkArea();
    EXPECT_EQ(rcSeen.center(), rcWork.center());

    CTestDlg placed;
    placed.onInit = [&](CTestDlg& d) {
        // A move during init makes DoModal keep that position instead of centring on the work
        // area.
        d.MoveWindow(3, 4, 640, 480);
        QTimer::singleShot(0, [&] {
            rcSeen = d.GetWindowRect();
            d.EndDialog(IDOK);
        });
    };
    placed.DoModal();
    EXPECT_EQ(rcSeen.topLeft(), QPoint(3, 4));
}

TEST(Dialog, ChildPageIsCreatedHiddenInitialisedAndGoesWithItsParent)
{
    CProbeWnd main;
    ASSERT_TRUE(main.CreateTop(QRect(0, 0, 1024, 734)));
    CTestDlg page;
    // Create with a parent makes a non-modal child page: it runs OnInitDialog, starts hidden and
    // is found in the parent under its template id 170.
    ASSERT_TRUE(page.Create(&main));
    EXPECT_EQ(page.iInit, 1);
    EXPECT_EQ(page.GetTemplateId(), 170u);
    EXPECT_EQ(page.GetParent(), &main);
    EXPECT_EQ(main.GetDlgItem(170), &page);
    EXPECT_TRUE(page.GetWidget()->isHidden());
    EXPECT_EQ(page.GetDlgItem(IDOK), &page.btnOk);

    // A button with id 1 on a page ends nothing: the page only hides.
    main.ShowWindow(SW_SHOW);
    page.ShowWindow(SW_SHOW);
    SendMouse(page.btnOk.GetWidget(), QEvent::MouseButtonPress, QPoint(2, 2));
    SendMouse(page.btnOk.GetWidget(), QEvent::MouseButtonRelease, QPoint(2, 2));
    // Unlike the modal case, the IDOK click leaves the page's window alive.
    EXPECT_TRUE(IsWindow(page.GetSafeHwnd()));

    // Destroying the parent destroys the page exactly once and its buttons with it.
    main.DestroyWindow();
    EXPECT_EQ(page.iDestroy, 1);
    EXPECT_FALSE(IsWindow(page.btnOk.GetSafeHwnd()));
}

} // namespace
