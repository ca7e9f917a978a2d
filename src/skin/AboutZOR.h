#pragma once
// CAboutZOR: the About box of the header's "?" button. The about picture of the language as its
// background, centred on the screen, a close button ("close.jpg", 3 frames) at (430, 1) and three
// text lines at (80, 100), (80, 130), (80, 160): the version, the build, and an empty line.

#include "platform/window/Dialog.h"
#include "platform/window/controls/TransText.h"
#include "skin/ButtonST.h"

#include <QString>

class CAboutZOR : public CDialog {
public:
    static constexpr unsigned kIdClose = IDCANCEL;   // the close button ends the box like Cancel
    static constexpr unsigned kIdLine1 = 1001;
    static constexpr unsigned kIdLine2 = 1002;
    static constexpr unsigned kIdLine3 = 1003;

    explicit CAboutZOR(CWnd* pParent = nullptr);

    // The texts of the three lines in the current language.
    static QString VersionLine();
    static QString BuildLine();

protected:
    bool OnInitDialog() override;

private:
    CButtonST m_btnClose;
    CTransText m_txtLines[3];
};
