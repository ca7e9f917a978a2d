#pragma once
// CImageButton: a push button drawn from an image strip of k equal frames side by side.
// Frame 3 while disabled, else 2 while pressed, else 1 while the mouse is over it, else 0; a frame
// the strip does not hold shows frame 0. SetFrame(n) forces a frame (load indicators), ClearFrame()
// returns to the state rule. A click reaches the parent as WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd).

#include "platform/window/Wnd.h"

#include <QImage>
#include <QRgb>
#include <QString>

class CImageButton : public CWnd {
public:
    CImageButton() = default;

    // Frame width = image width / iFrames; the button is resized to one frame without moving.
    // An empty image leaves the button without a face and keeps its size.
    void SetBitmap(const QImage& image, int iFrames);
    const QImage& GetBitmap() const { return m_image; }
    int GetFrameCount() const { return m_iFrames; }
    int GetFrameWidth() const { return m_iFrameWidth; }

    void SetFrame(int iFrame);   // explicit frame, overrides the state rule
    void ClearFrame();
    int GetFrameIndex() const;   // the frame a paint would show now

    void SetText(const QString& strText);
    QString GetText() const { return m_strText; }
    void SetTextColor(QRgb color);
    QRgb GetTextColor() const { return m_clrText; }

    bool IsPressed() const { return m_bPressed && m_bHover; }
    bool IsHover() const { return m_bHover; }

protected:
    void OnCreate() override { _apply_size(); }
    void OnPaint(CDc& dc) override;
    void OnEraseBackground(CDc& dc) override;
    void OnLButtonDown(unsigned nFlags, QPoint pt) override;
    void OnLButtonUp(unsigned nFlags, QPoint pt) override;
    void OnLButtonDblClk(unsigned nFlags, QPoint pt) override;
    void OnMouseMove(unsigned nFlags, QPoint pt) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Sends the parent WM_COMMAND(id, BN_CLICKED). The button may be gone when this returns.
    void NotifyClicked();

private:
    void _apply_size();

    QImage m_image;
    int m_iFrames = 1;
    int m_iFrameWidth = 0;
    int m_iFrameOverride = -1;
    QString m_strText;
    QRgb m_clrText = 0xFFF2F2F2;
    bool m_bHover = false;
    bool m_bPressed = false;
};
