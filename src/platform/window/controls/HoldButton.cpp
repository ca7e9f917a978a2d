/*
 * Adds hold reporting to the image button: the base handles the press first, then the mouse is
 * captured and the parent told; on release the parent is told before the base turns the release
 * into a possible click.
 */
#include "platform/window/controls/HoldButton.h"

#include "platform/window/Handle.h"
#include "platform/window/MessageQueue.h"

void CHoldButton::OnLButtonDown(unsigned nFlags, QPoint pt)
{
    CImageButton::OnLButtonDown(nFlags, pt);
    m_bHeld = true;
    SetCapture();
    if (CWnd* pParent = GetParent())
        ::SendMessage(pParent->GetSafeHwnd(), WM_HOLDBUTTON_DOWN, 0, HwndToLParam(GetSafeHwnd()));
}

void CHoldButton::OnLButtonUp(unsigned nFlags, QPoint pt)
{
    if (m_bHeld) {
        m_bHeld = false;
        ReleaseCapture();
        // The handle is taken before the send, so no member is read once the parent may have
        // destroyed the button.
        HWND hSelf = GetSafeHwnd();
        if (CWnd* pParent = GetParent())
            ::SendMessage(pParent->GetSafeHwnd(), WM_HOLDBUTTON_UP, 0, HwndToLParam(hSelf));
        if (!IsWindow(hSelf))
            return;   // the parent took the button away
    }
    CImageButton::OnLButtonUp(nFlags, pt);
}
