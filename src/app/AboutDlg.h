#pragma once
// CAboutDlg: the small About box (template 100) of the header menu's "&About kestro..." entry.
// A decorated window with the version and build lines and an OK button.

#include "platform/window/Dialog.h"
#include "skin/ButtonST.h"

class CAboutDlg : public CDialog {
public:
    static constexpr unsigned kIDD = 100;
    static constexpr const char* kVersionText = "Version : 1.0.0.1";
    static constexpr const char* kBuildText = "Build : 2017.1023.1854";

    explicit CAboutDlg(CWnd* pParent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnPaint(CDc& dc) override;

private:
    CButtonST m_btnOk;
};
