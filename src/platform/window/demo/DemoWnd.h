#pragma once
// CDemoWnd: a stand-in main window built only from the window layer: frameless 1024 × 734,
// caption "Vantrel", drag strip over the header, a ticking clock and a close button (ends with
// IDOK). Its art is drawn in code. Registered as screen "demo" by RegisterDemoScreen.

#include "platform/window/Dialog.h"
#include "platform/window/controls/ImageButton.h"
#include "platform/window/controls/TransText.h"

class CDemoWnd : public CDialog {
public:
    static constexpr unsigned kIdClose = 1038;
    static constexpr unsigned kIdClock = 1043;
    static constexpr unsigned kTimerClock = 3;

    explicit CDemoWnd(int iLang = 1);

protected:
    bool OnInitDialog() override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    void OnTimer(unsigned nIDEvent) override;
    void OnPaint(CDc& dc) override;

private:
    void _update_clock();

    int m_iLang = 1;
    CImageButton m_btnClose;
    CTransText m_txtClock;
};

void RegisterDemoScreen();
