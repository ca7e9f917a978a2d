// Image buttons: frame choice from the strip, explicit frames, painting, clicks; hold buttons.
#include "TestWindows.h"

#include "platform/window/Fonts.h"
#include "platform/window/controls/HoldButton.h"
#include "platform/window/controls/ImageButton.h"

#include <gtest/gtest.h>

#include <QEnterEvent>

namespace {

// k frames of 30 × 30, frame i filled with colour (i * 40, 200 - i * 40, 7).
QImage Strip(int k, int iHeight = 30)
{
    // Frames sit side by side, frame i starting at x = i * 30. The red value i * 40 lets
    // PaintedFrame read the index back.
    QImage img(30 * k, iHeight, QImage::Format_RGB32);
    for (int i = 0; i < k; ++i)
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < 30; ++x)
                img.setPixel(i * 30 + x, y, qRgb(i * 40, 200 - i * 40, 7));
    return img;
}

int PaintedFrame(CImageButton& btn)
{
    const QImage shot = btn.GetWidget()->grab().toImage();
    // Grabs the widget's current rendering and divides the red of its centre pixel by 40,
    // recovering which frame of a Strip was painted.
    return qRed(shot.pixel(shot.width() / 2, shot.height() / 2)) / 40;
}

void Enter(QWidget* w)
{
    // Local and window positions are (1, 1) and the screen position is mapped from that point, so
    // the button sees the pointer enter inside itself.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(w, &e);
}

void Leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

class ImageButton : public ::testing::Test {
protected:
    // Each test gets a shown 300 × 200 parent and button 1045 created at 80 × 80; SetBitmap later
    // resizes it to one frame.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateTop(QRect(0, 0, 300, 200)));
        parent.ShowWindow(SW_SHOW);
        ASSERT_TRUE(btn.Create(&parent, 1045, QRect(10, 20, 80, 80)));
    }
    CProbeWnd parent;
    CImageButton btn;
};

TEST_F(ImageButton, ThreeFrameStripSizesToOneFrameAndFollowsTheMouse)
{
    // With three frames the order is normal, hover, pressed: 0 at rest, 1 after Enter and 2 while
    // pressed inside.
    btn.SetBitmap(Strip(3), 3);
    EXPECT_EQ(btn.GetWidget()->geometry(), QRect(10, 20, 30, 30));   // one frame, same place
    QWidget* w = btn.GetWidget();
    EXPECT_EQ(btn.GetFrameIndex(), 0);
    EXPECT_EQ(PaintedFrame(btn), 0);
    Enter(w);
    EXPECT_EQ(btn.GetFrameIndex(), 1);
    EXPECT_EQ(PaintedFrame(btn), 1);
    SendMouse(w, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(btn.GetFrameIndex(), 2);
    EXPECT_EQ(PaintedFrame(btn), 2);
    SendMouse(w, QEvent::MouseMove, QPoint(50, 5));   // still held, outside: not pressed-looking
    EXPECT_EQ(btn.GetFrameIndex(), 0);
    // The press was inside, but x 50 is past the 30-pixel button.
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(50, 5));
    EXPECT_TRUE(parent.messages.empty());   // released outside: no click
    Leave(w);
    btn.EnableWindow(false);
    EXPECT_EQ(btn.GetFrameIndex(), 0);   // no fourth frame in the strip
    EXPECT_EQ(PaintedFrame(btn), 0);
}

TEST_F(ImageButton, DisabledFrameNeedsFourFramesAndSingleFrameNeverChanges)
{
    btn.SetBitmap(Strip(4), 4);
    btn.EnableWindow(false);
    // With a fourth frame, the disabled state shows frame 3.
    EXPECT_EQ(btn.GetFrameIndex(), 3);
    EXPECT_EQ(PaintedFrame(btn), 3);
    btn.EnableWindow(true);

    // A single-frame strip shows frame 0 for hover, press and disabled alike.
    btn.SetBitmap(Strip(1), 1);
    QWidget* w = btn.GetWidget();
    Enter(w);
    EXPECT_EQ(btn.GetFrameIndex(), 0);
    SendMouse(w, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(btn.GetFrameIndex(), 0);
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(5, 5));
    btn.EnableWindow(false);
    EXPECT_EQ(btn.GetFrameIndex(), 0);
}

TEST_F(ImageButton, IndicatorStripShowsTheChosenLevel)
{
    btn.SetBitmap(Strip(5), 5);
    // SetFrame pins a frame for indicator use: level 4 of a five-frame strip, painted with red
    // 160.
    btn.SetFrame(4);
    EXPECT_EQ(btn.GetFrameIndex(), 4);
    EXPECT_EQ(PaintedFrame(btn), 4);
    btn.EnableWindow(false);
    EXPECT_EQ(btn.GetFrameIndex(), 4);   // the chosen frame wins over the state
    btn.SetFrame(5);                     // not in the strip
    EXPECT_EQ(btn.GetFrameIndex(), 0);
    btn.ClearFrame();
    // ClearFrame returns to the state's own frame. The button is still disabled, so with five
    // frames that is 3.
    EXPECT_EQ(btn.GetFrameIndex(), 3);
}

TEST_F(ImageButton, StripWidthNotAMultipleUsesWholeFramesOnly)
{
    QImage img = Strip(3);
    img = img.copy(0, 0, 89, 30);   // 89 / 3 = 29: frame 2 ends at 87, still inside
    btn.SetBitmap(img, 3);
    // Frame width is the floor of 89 / 3, which is 29; the leftover column is never drawn.
    EXPECT_EQ(btn.GetWidget()->size(), QSize(29, 30));
    btn.SetFrame(2);
    EXPECT_EQ(btn.GetFrameIndex(), 2);
}

TEST_F(ImageButton, ClickReachesParentAsCommandWithIdAndHandle)
{
    btn.SetBitmap(Strip(3), 3);
    btn.SetText(QStringLiteral("Help info"));
    QWidget* w = btn.GetWidget();
    // Release at (6, 6) is still inside, so one WM_COMMAND reaches the parent. It carries id 1045
    // in the low word, BN_CLICKED in the high word and the button's handle in lParam. Text on the
    // button does not change this.
    SendMouse(w, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(6, 6));
    ASSERT_EQ(parent.messages.size(), 1u);
    EXPECT_EQ(parent.messages[0].msg, WM_COMMAND);
    EXPECT_EQ(LOWORD(parent.messages[0].wParam), 1045u);
    EXPECT_EQ(HIWORD(parent.messages[0].wParam), BN_CLICKED);
    EXPECT_EQ(LParamToHwnd(parent.messages[0].lParam), btn.GetSafeHwnd());
}

TEST_F(ImageButton, TextIsDrawnOverTheFaceInItsColour)
{
    QImage face(60, 30, QImage::Format_RGB32);
    face.fill(qRgb(0, 0, 0));
    // A black 60 × 30 face used as one frame, so any pixel of the text colour found later came
    // from the text.
    btn.SetBitmap(face, 1);
    btn.SetFont(MakeFont(20));
    btn.SetText(QStringLiteral("\u2588\u2588\u2588"));   // solid blocks cover the middle
    btn.SetTextColor(0xF2F2F2);
    const QImage shot = btn.GetWidget()->grab().toImage();
    bool bFound = false;
    // Row 15 is the middle of the 30-pixel face. Masking with 0xFFFFFF drops alpha so the pixel
    // compares to the text colour alone.
    for (int x = 0; x < shot.width() && !bFound; ++x)
        bFound = (shot.pixel(x, 15) & 0xFFFFFF) == 0xF2F2F2u;
    EXPECT_TRUE(bFound);
}

TEST(HoldButton, PressAndReleaseReachParentWithItsHandleAndCaptureTheMouse)
{
    CProbeWnd panel;
    ASSERT_TRUE(panel.CreateTop(QRect(0, 0, 214, 298)));
    panel.ShowWindow(SW_SHOW);
    CHoldButton up;
    ASSERT_TRUE(up.Create(&panel, 1086, QRect(40, 40, 30, 30)));
    up.SetBitmap(Strip(3), 3);
    QWidget* w = up.GetWidget();

    // A hold button reports the press at once, with its handle in lParam, and takes the mouse
    // capture.
    SendMouse(w, QEvent::MouseButtonPress, QPoint(5, 5));
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].msg, WM_HOLDBUTTON_DOWN);
    EXPECT_EQ(panel.messages[0].msg, 0x812Eu);
    EXPECT_EQ(LParamToHwnd(panel.messages[0].lParam), up.GetSafeHwnd());
    EXPECT_EQ(CWnd::GetCapture(), up.GetSafeHwnd());

    // Release adds a second hold message, checked by its number only, then the ordinary WM_COMMAND
    // click, and frees the capture.
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(5, 5));
    ASSERT_EQ(panel.messages.size(), 3u);
    EXPECT_EQ(panel.messages[1].msg, 0x812Du);
    EXPECT_EQ(LParamToHwnd(panel.messages[1].lParam), up.GetSafeHwnd());
    EXPECT_EQ(panel.messages[2].msg, WM_COMMAND);   // and a click, as for any button
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

} // namespace
