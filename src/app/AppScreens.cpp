// Screens of the application shell for the screenshot tool: the main window (normal and maximised,
// and with the preview or the playback tab chosen), the About box, a confirmation box and the help
// picture. They run against a camera library stand-in that answers every call with success, so no
// camera is ever reached.
#include "app/KestroDlg.h"
#include "camera/FakeCameraLib.h"
#include "platform/window/app/ScreenRegistry.h"
#include "skin/AboutZOR.h"
#include "skin/DlgMassage.h"
#include "skin/SkinPaths.h"

#include <memory>

namespace {

std::unique_ptr<CWnd> _main_window(int iLang, bool bMaximized, unsigned nTab = CkestroDlg::kIdTab1)
{
    UseStandInCameraLib();
    SAppSettings settings;
    settings.m_iLanguage = iLang;
    auto pDlg = std::make_unique<CkestroDlg>(settings);
    if (!pDlg->Create(nullptr))
        return nullptr;
    if (bMaximized)
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CkestroDlg::kIdMaximize, BN_CLICKED), 0);
    if (nTab != CkestroDlg::kIdTab1)
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nTab, BN_CLICKED), 0);
    return pDlg;
}

std::unique_ptr<CWnd> _about_box(int iLang)
{
    SetLanguage(iLang);
    auto pDlg = std::make_unique<CAboutZOR>();
    if (!pDlg->Create(nullptr))
        return nullptr;
    return pDlg;
}

std::unique_ptr<CWnd> _message_box(int iLang)
{
    SetLanguage(iLang);
    auto pDlg = std::make_unique<CDlgMassage>();
    pDlg->SetText(iLang == kLanguageEnglish ? QStringLiteral("Delete the selected device?")
                                            : QString::fromUtf8("确定要删除选中的设备？"));
    if (!pDlg->Create(nullptr))
        return nullptr;
    return pDlg;
}

std::unique_ptr<CWnd> _help_picture(int iLang)
{
    // The help picture exists in Chinese only; the language changes nothing on it.
    SetLanguage(iLang);
    return CkestroDlg::CreateHelpWindow(nullptr, QRect(0, 0, CkestroDlg::kNormalWidth, CkestroDlg::kNormalHeight),
                                        true);
}

const bool g_bRegistered = [] {
    RegisterScreen("main", [](int iLang) { return _main_window(iLang, false); });
    RegisterScreen("main-max", [](int iLang) { return _main_window(iLang, true); });
    RegisterScreen("main-preview", [](int iLang) { return _main_window(iLang, false, CkestroDlg::kIdTab2); });
    RegisterScreen("main-playback", [](int iLang) { return _main_window(iLang, false, CkestroDlg::kIdTab3); });
    RegisterScreen("about", _about_box);
    RegisterScreen("message", _message_box);
    RegisterScreen("help", _help_picture);
    return true;
}();

}  // namespace
