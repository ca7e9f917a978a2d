#pragma once
// CDialog: a window with a template id, created either as a child page of another window
// (Create) or as a modal top-level window (DoModal → IDOK / IDCANCEL, or the value given to
// EndDialog). OnInitDialog runs once the window exists; OnDestroy runs exactly once when it goes.
// A dialog's controls are created in code with their ids (there are no resource templates).

#include "platform/window/Wnd.h"

#include <QSize>

class QEventLoop;

class CDialog : public CWnd {
public:
    explicit CDialog(unsigned nIDTemplate = 0, CWnd* pParent = nullptr, QSize szTemplate = QSize(400, 300));
    ~CDialog() override;

    unsigned GetTemplateId() const { return m_nIDTemplate; }
    void SetTemplateSize(QSize sz) { m_szTemplate = sz; }
    QSize GetTemplateSize() const { return m_szTemplate; }

    // Child page of pParent (hidden until shown), or, without a parent, a modeless top-level
    // window (WS_POPUP unless the style was changed with ModifyStyle before).
    bool Create(CWnd* pParent);
    bool Create(unsigned nIDTemplate, CWnd* pParent);

    // Modal top-level window owned by the parent's window; centred on it unless OnInitDialog
    // placed the window itself. Returns the EndDialog value, -1 when it could not run.
    int DoModal();
    void EndDialog(int iResult);
    bool IsModal() const { return m_bModal; }

    // Escape in a modal dialog calls OnCancel (on by default).
    void SetEscapeCancels(bool b) { m_bEscapeCancels = b; }

protected:
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    // IDOK / IDCANCEL commands go to OnOK / OnCancel.
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    void OnClose() override;
    bool OnKeyDown(unsigned nChar) override;
    void _after_destroy() override;

private:
    bool _create_window(CWnd* pParent, bool bChild);

    unsigned m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    QSize m_szTemplate;
    bool m_bModal = false;
    bool m_bEnded = false;
    bool m_bEscapeCancels = true;
    int m_iResult = -1;
    QEventLoop* m_pLoop = nullptr;
};
