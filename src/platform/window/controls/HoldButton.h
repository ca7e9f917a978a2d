#pragma once
// CHoldButton: an image button that also reports being held. A left press captures the mouse and
// sends the parent WM_HOLDBUTTON_DOWN; the following release frees the mouse and sends
// WM_HOLDBUTTON_UP; both carry the button's handle in lParam. A release over the button is
// also a normal click.

#include "platform/window/controls/ImageButton.h"

constexpr unsigned WM_HOLDBUTTON_UP = 0x812D;
constexpr unsigned WM_HOLDBUTTON_DOWN = 0x812E;

class CHoldButton : public CImageButton {
protected:
    void OnLButtonDown(unsigned nFlags, QPoint pt) override;
    void OnLButtonUp(unsigned nFlags, QPoint pt) override;

private:
    bool m_bHeld = false;
};
