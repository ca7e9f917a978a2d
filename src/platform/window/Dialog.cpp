/*
 * Implements CDialog on CWnd. _create_window turns the dialog's style into a child or a top-level
 * window of the template size. Create builds a child page or a modeless window, and DoModal runs a
 * nested QEventLoop until EndDialog or destruction exits it. m_pLoop is set only while that loop
 * runs, and it is how EndDialog, _after_destroy and the destructor end the loop.
 */
#include "platform/window/Dialog.h"

#include "platform/window/Handle.h"
#include "platform/window/MessageQueue.h"

#include <QEventLoop>
#include <QWidget>

CDialog::CDialog(unsigned nIDTemplate, CWnd* pParent, QSize szTemplate)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParent), m_szTemplate(szTemplate)
{
}

CDialog::~CDialog()
{
    // A dialog destroyed while its modal loop runs exits that loop with -1.
    if (m_pLoop)
        m_pLoop->exit(-1);
}

bool CDialog::_create_window(CWnd* pParent, bool bChild)
{
    // Visibility and WS_CHILD are decided here: a child page loses its popup and caption bits, and
    // a top-level window without a caption becomes a popup.
    unsigned dwStyle = GetStyle() & ~(WS_CHILD | WS_VISIBLE);
    if (bChild)
        dwStyle = (dwStyle & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD;
    else if (!(dwStyle & WS_CAPTION))
        dwStyle |= WS_POPUP;
    return CWnd::Create(pParent, m_nIDTemplate, QRect(QPoint(0, 0), m_szTemplate), dwStyle);
}

bool CDialog::Create(unsigned nIDTemplate, CWnd* pParent)
{
    m_nIDTemplate = nIDTemplate;
    return Create(pParent);
}

bool CDialog::Create(CWnd* pParent)
{
    if (GetWidget())
        return false;
    if (pParent)
        m_pParentWnd = pParent;
    m_bModal = false;
    m_bEnded = false;
    m_iResult = -1;
    // The dialog becomes a child page only when the given parent already has a widget; otherwise
    // it is a top-level window owned through m_pParentWnd.
    const bool bChild = pParent != nullptr && pParent->GetWidget() != nullptr;
    if (!_create_window(bChild ? pParent : m_pParentWnd, bChild))
        return false;
    OnInitDialog();
    // OnInitDialog may destroy the window, and that is reported as failure.
    return GetWidget() != nullptr;
}

int CDialog::DoModal()
{
    if (GetWidget() || !IsUiThread())
        return -1;
    if (!_create_window(m_pParentWnd, false))
        return -1;
    m_bModal = true;
    m_bEnded = false;
    m_iResult = -1;
    GetWidget()->setWindowModality(Qt::ApplicationModal);
    OnInitDialog();
    // If OnInitDialog already called EndDialog or destroyed the window, showing and the loop are
    // skipped and the stored result is returned.
    if (!m_bEnded && GetWidget()) {
        if (!IsPlacedByCode())
            CenterWindow();
        ShowWindow(SW_SHOW);
        QEventLoop loop;
        m_pLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pLoop = nullptr;
    }
    // The result is read before DestroyWindow, which runs OnDestroy and _after_destroy.
    const int iResult = m_iResult;
    DestroyWindow();
    m_bModal = false;
    return iResult;
}

void CDialog::EndDialog(int iResult)
{
    if (!IsUiThread()) {
        HWND h = GetSafeHwnd();
        // The lambda captures the handle rather than this, so a dialog destroyed before the queued
        // call runs is looked up as null and skipped.
        RunOnUi([h, iResult] {
            if (auto* p = dynamic_cast<CDialog*>(FromHandle(h)))
                p->EndDialog(iResult);
        });
        return;
    }
    m_iResult = iResult;
    m_bEnded = true;
    // A modeless dialog is only hidden, not destroyed.
    if (m_pLoop)
        m_pLoop->exit(iResult);
    else if (!m_bModal)
        ShowWindow(SW_HIDE);
}

bool CDialog::OnCommand(unsigned nID, unsigned nCode, HWND)
{
    if (nCode != BN_CLICKED)
        return false;
    if (nID == unsigned(IDOK)) {
        OnOK();
        return true;
    }
    if (nID == unsigned(IDCANCEL)) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::OnClose()
{
    // Closing a modal dialog acts like Cancel.
    if (m_bModal)
        OnCancel();
    else
        CWnd::OnClose();
}

bool CDialog::OnKeyDown(unsigned nChar)
{
    if (m_bModal && m_bEscapeCancels && nChar == VK_ESCAPE) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::_after_destroy()
{
    // Gone while running modally (its parent went, or DestroyWindow): leave the loop.
    if (m_pLoop)
        m_pLoop->exit(m_iResult);
}
