/*
 * Runs the main window. Construction applies the start-up settings: language, log routing and the
 * camera library's log level. OnInitDialog builds three pages, connects the camera library with a
 * disconnect callback, creates and lays out the header controls and starts the header timer.
 * Header buttons, the right-click header menu and the timers lead through OnCommand and OnTimer to
 * tab switching, maximising, the About boxes and the help picture. A mutex-guarded global pointer
 * lets the library callback reach the device manager only while the pages exist, and OnDestroy
 * clears it before tearing the pages down.
 */
#include "app/KestroDlg.h"

#include "app/AboutDlg.h"
#include "bus/NotifyIds.h"
#include "camera/ICameraLib.h"
#include "platform/os/AppLogRelay.h"
#include "platform/os/LocalTime.h"
#include "platform/window/Dc.h"
#include "platform/window/Fonts.h"
#include "platform/window/controls/PopupMenu.h"
#include "platform/window/shell/Screen.h"
#include "playback/DlgPlayBack.h"
#include "preview/DialogMainPreview.h"
#include "registry/DialogDeviceManager.h"
#include "skin/AboutZOR.h"
#include "skin/ConfigIni.h"
#include "skin/DlgMassage.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"
#include "skin/WorkAreaPicture.h"

#include "ZOVezovAza.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <mutex>

namespace {

constexpr QRgb kClockColor = 0xF2F2F2;    // RGB(242, 242, 242)
constexpr QRgb kVersionColor = 0xC6C6C6;
constexpr QRgb kHelpTextColor = 0xF2F2F2;
constexpr int kHeaderStripHeight = 38;
constexpr int kClockWidth = 60;
constexpr int kClockRight = 199;           // the clock's right edge, 6 px left of the network indicator
constexpr int kHeaderMenuBottom = 70;      // right clicks above the pages open the header menu

// The main window the camera library's disconnect callback may reach: set while the pages exist.
std::mutex g_mtxCallbackTarget;
// The callback compares its user pointer with this under g_mtxCallbackTarget; while it is null,
// callbacks only log.
CkestroDlg* g_pCallbackTarget = nullptr;

// Moves a window while keeping its current client size.
void _move_to(CWnd& wnd, int x, int y)
{
    const QRect rc = wnd.GetClientRect();
    wnd.MoveWindow(x, y, rc.width(), rc.height());
}

}  // namespace

// ---- construction ----

CkestroDlg::CkestroDlg(CWnd* pParent) : CkestroDlg(ReadAppSettings(GetConfigIniPath()), pParent) {}

CkestroDlg::CkestroDlg(const SAppSettings& settings, CWnd* pParent)
    : CDialog(kIDD, pParent, QSize(kNormalWidth, kNormalHeight))
{
    // Escape does not close the main window.
    SetEscapeCancels(false);
    _apply_settings(settings);
}

CkestroDlg::~CkestroDlg()
{
    // Still whole here, so a window not yet ended goes through the destroy handler.
    DestroyWindow();
    GetNotifyManager()->RemoveNotify(N__HELP_AUTO_POPUP, this);
    // Logging is unhooked only if this window is still the registered target, so a later window
    // that took over is left alone.
    if (m_bLogTarget && GetAppLogTarget() == this) {
        SetAppLogRelay(nullptr);
        SetAppLogTarget(nullptr);
    }
    std::lock_guard<std::mutex> lock(g_mtxCallbackTarget);
    if (g_pCallbackTarget == this)
        g_pCallbackTarget = nullptr;
}

void CkestroDlg::_apply_settings(const SAppSettings& settings)
{
    // Any language value other than English, such as 0 or 3, becomes Chinese.
    m_iLanguage = settings.m_iLanguage == kLanguageEnglish ? kLanguageEnglish : kLanguageChinese;
    SetLanguage(m_iLanguage);
    m_iHelpAuto = settings.m_iHelpAuto ? 1 : 0;
    m_iLogThreshold = ClampAppLogThreshold(settings.m_iLogThreshold);
    SetAppLogTarget(this);
    SetAppLogRelay(&AppLog);
    // Records that this window registered itself, so teardown removes only its own registration.
    m_bLogTarget = true;
    GetCameraLib()->SDK_SetLogParam(ClampSdkLogLevel(settings.m_iSdkLogLevel), kSdkLogFileSize, 0);
    // The work area is read once here, and _layout and _prepare_bitmaps size everything from it.
    m_rcWork = GetWorkArea();
}

void CkestroDlg::SetStatsPaths(const SStatsPaths& paths)
{
    m_stats = CSystemStats(paths);
}

// ---- start-up ----

bool CkestroDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_stats.StartCpu();

    // Window icon (the header menu stands in for the system menu's About entry).
    const QImage imgLogo = LoadSkinPicture("", "vantrel.jpg");
    if (!imgLogo.isNull() && GetWidget())
        GetWidget()->setWindowIcon(QIcon(QPixmap::fromImage(imgLogo)));

    // The order matters. The pages exist before the library starts so the disconnect callback can
    // reach the device manager. The controls exist before _layout moves them. _init_libraries
    // builds the background that _apply_pictures hands to the text controls.
    _create_pages();
    _init_libraries();

    _create_controls();
    _layout();
    _show_pages();

    _apply_pictures();
    GetNotifyManager()->AddNotify(N__HELP_AUTO_POPUP, this);
    // The help picture opens only when the timer fires, and only when help_info asked for it.
    if (m_iHelpAuto)
        SetTimer(kTimerHelp, kHelpTimerMs);
    ModifyStyle(0, WS_MINIMIZEBOX);
    return true;
}

void CkestroDlg::_create_pages()
{
    SetWindowText(QStringLiteral("Vantrel"));
    m_pDevMgr = std::make_unique<CDialogDeviceManager>(this);
    // A failed page is reset to null and the pages after it are not created; _layout, _show_pages
    // and OnDestroy skip null pages.
    if (!m_pDevMgr->Create(this)) {
        m_pDevMgr.reset();
        AppLog(1, QStringLiteral("dialog device manager  create failed "));
        return;
    }
    m_pPreview = std::make_unique<CDialogMainPreview>(this);
    if (!m_pPreview->Create(this)) {
        m_pPreview.reset();
        AppLog(1, QStringLiteral("dialog main preview create failed "));
        return;
    }
    m_pPlayBack = std::make_unique<CDlgPlayBack>(this);
    if (!m_pPlayBack->Create(this)) {
        m_pPlayBack.reset();
        PrintLog(1, "dialog remote playback  create failed");
    }
}

void CkestroDlg::_prepare_bitmaps()
{
    // Background: the stretched picture with the header strip over its top, at work-area size.
    const QImage imgBack = LoadSkinPicture("", "1024733bg_max.jpg");
    const QImage imgHeader = LoadSkinPicture("", "main_wnd_header.jpg");
    // With neither picture available, the background is cleared instead of being filled black.
    if (imgBack.isNull() && imgHeader.isNull()) {
        SetBackground(QImage());
        return;
    }
    const QSize sz = WorkAreaBitmapSize(m_rcWork);
    QImage img(sz, QImage::Format_RGB32);
    // Black fills whatever a missing background picture would have covered. The header is
    // stretched over the top kHeaderStripHeight rows at full width.
    img.fill(Qt::black);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!imgBack.isNull())
        painter.drawImage(QRect(QPoint(0, 0), sz), imgBack);
    if (!imgHeader.isNull())
        painter.drawImage(QRect(0, 0, sz.width(), kHeaderStripHeight), imgHeader);
    painter.end();
    SetBackground(img);
}

void CkestroDlg::_init_libraries()
{
    _prepare_bitmaps();
    m_font = MakeFont(QStringLiteral("Arial"), 12);
    {
        std::lock_guard<std::mutex> lock(g_mtxCallbackTarget);
        // This is set before SDK_Init so that a disconnect reported during or right after
        // initialisation already finds this window.
        g_pCallbackTarget = this;
    }
    ICameraLib* pLib = GetCameraLib();
    pLib->SDK_Init(&CkestroDlg::_disconnect_callback, this);
    pLib->SDK_SetReconnect(30000, 0);
    pLib->KVPlay_Init();
    // The header timer acts as one-shot: _on_header_timer kills it and sets it again on every
    // tick.
    SetTimer(kTimerHeader, kHeaderTimerMs);
}

void CkestroDlg::_create_controls()
{
    // Most x positions here are placeholders; _layout moves every control to its final place.
    m_btnLogo.Create(this, kIdLogo, QRect(5, 5, 120, 26));
    m_btnAbout.Create(this, kIdAbout, QRect(0, 1, 28, 30));
    m_btnMinimize.Create(this, kIdMinimize, QRect(0, 1, 27, 30));
    m_btnMaximize.Create(this, kIdMaximize, QRect(0, 1, 27, 30));
    m_btnClose.Create(this, kIdClose, QRect(0, 1, 51, 30));
    m_btnNet.Create(this, kIdNet, QRect(0, 9, 12, 20));
    m_btnCpu.Create(this, kIdCpu, QRect(0, 9, 12, 20));
    m_btnMemory.Create(this, kIdMemory, QRect(0, 9, 12, 20));
    m_txtClock.Create(this, kIdClock, QRect(0, 11, kClockWidth, 16));
    m_txtVersion.Create(this, kIdVersion, QRect(130, 15, 200, 15));
    m_btnTab1.Create(this, kIdTab1, QRect(5, 32, 120, 38));
    m_btnTab2.Create(this, kIdTab2, QRect(125, 32, 121, 38));
    m_btnTab3.Create(this, kIdTab3, QRect(246, 32, 150, 38));
    m_btnTab4.Create(this, kIdTab4, QRect(464, 32, 120, 38), WS_CHILD);
    m_btnTab5.Create(this, kIdTab5, QRect(627, 32, 120, 38), WS_CHILD);
    m_btnHelp.Create(this, kIdHelp, QRect(0, 32, 80, 38));
    // The logo and the indicators are pictures, not buttons.
    m_btnLogo.EnableWindow(false);
    for (CButtonST* p : {&m_btnNet, &m_btnCpu, &m_btnMemory})
        p->EnableWindow(false);
}

void CkestroDlg::_layout()
{
    // Normal mode centres the fixed size in the work area, and maximised mode fills it. For
    // example, a 1920 by 1040 work area at the origin puts the close button at x 1869 and the
    // clock from 1661 to 1721, 6 px left of the network indicator at 1727.
    const int W = m_iWndMode == kModeNormal ? kNormalWidth : m_rcWork.width();
    const int H = m_iWndMode == kModeNormal ? kNormalHeight : m_rcWork.height();
    MoveWindow((m_rcWork.width() - W) / 2 + m_rcWork.x(), (m_rcWork.height() - H) / 2 + m_rcWork.y(), W, H);
    // Dragging by the top strip works only in normal mode.
    SetDragStrip(m_iWndMode == kModeNormal ? kDragStrip : 0);

    const bool bEn = m_iLanguage == kLanguageEnglish;
    _move_to(m_btnLogo, 5, 5);
    _move_to(m_btnAbout, W - 133, 1);
    _move_to(m_btnMinimize, W - 105, 1);
    _move_to(m_btnMaximize, W - 78, 1);
    _move_to(m_btnClose, W - 51, 1);
    _move_to(m_btnNet, W - 193, 9);
    _move_to(m_btnCpu, W - 169, 9);
    _move_to(m_btnMemory, W - 145, 9);
    // The clock stands left of the load indicators, wide enough for "88:88:88": at x W - 113 it
    // would lie under the caption buttons.
    m_txtClock.MoveWindow(W - kClockRight - kClockWidth, 11, kClockWidth, 16);
    m_txtVersion.MoveWindow(130, 15, 200, 15);
    _move_to(m_btnTab1, 5, 32);
    // English tab pictures differ in width, so the second and third tabs start further right.
    _move_to(m_btnTab2, bEn ? 184 : 125, 32);
    _move_to(m_btnTab3, bEn ? 305 : 246, 32);
    _move_to(m_btnTab4, 464, 32);
    _move_to(m_btnTab5, 627, 32);
    _move_to(m_btnHelp, W - 85, 32);

    // All three pages share the area below the 70 px header and tab row, inset 5 px at the sides
    // and bottom; the playback page ends one pixel higher.
    if (m_pDevMgr)
        m_pDevMgr->MoveWindow(5, 70, W - 10, H - 75);
    if (m_pPreview)
        m_pPreview->MoveWindow(5, 70, W - 10, H - 75);
    if (m_pPlayBack)
        m_pPlayBack->MoveWindow(5, 70, W - 10, H - 76);
}

void CkestroDlg::_apply_pictures()
{
    m_btnLogo.SetSkin(SkinPath("", "vantrel.jpg"));
    m_btnAbout.SetSkin(SkinPath("", "help.jpg"));
    m_btnMinimize.SetSkin(SkinPath("", "minimize.jpg"));
    m_btnMaximize.SetSkin(SkinPath("", m_iWndMode == kModeNormal ? "maximize.jpg" : "maximize_restore.jpg"));
    m_btnClose.SetSkin(SkinPath("", "close.jpg"));
    m_btnNet.SetSkin(SkinPath("", "net-utilization-en.jpg"));
    m_btnCpu.SetSkin(SkinPath("", "cpu-utilization-en.jpg"));
    m_btnMemory.SetSkin(SkinPath("", "ram-utilization-en.jpg"));
    for (CButtonST* p : {&m_btnNet, &m_btnCpu, &m_btnMemory})
        p->SetFrame(0);
    m_btnLogo.SetFrame(0);

    // The text controls take the background built by _prepare_bitmaps, so that function has to run
    // first.
    m_txtClock.SetFormat(m_font, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetBackground());
    m_txtClock.SetTextColor(kClockColor);
    // Placeholder until the first header timer tick writes the time.
    m_txtClock.SetText(QStringLiteral("18:18:18"));
    m_txtVersion.SetFormat(m_font, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetBackground());
    m_txtVersion.SetTextColor(kVersionColor);
    m_txtVersion.SetText(QStringLiteral("%1 1.10.3.111").arg(QStringLiteral("V")));

    m_btnHelp.SetSkin(SkinPath("", "btn_help_info.jpg"));
    m_btnHelp.SetFont(m_font);
    m_btnHelp.SetTextColor(kHelpTextColor);
    m_btnHelp.SetText(m_iLanguage == kLanguageEnglish ? QStringLiteral("Help info")
                                                      : QString::fromUtf8("使用帮助"));
    _paint_tabs();
}

void CkestroDlg::_paint_tabs()
{
    const bool bEn = m_iLanguage == kLanguageEnglish;
    // Each tab shows its selected picture only when it is current; tab 3 uses one pair of pictures
    // for both languages.
    const char* pszTab1 = m_iCurTab == 1
                              ? (bEn ? "devices-management-selected-en.jpg" : "devices-management-selected.jpg")
                              : (bEn ? "devices-management-unselected-en.jpg" : "devices-management-unselected.jpg");
    const char* pszTab2 = m_iCurTab == 2 ? (bEn ? "main-view-selected-en.jpg" : "main-preview-selected.jpg")
                                         : (bEn ? "main-view-unselected-en.jpg" : "main-preview-unselected.jpg");
    const char* pszTab3 = m_iCurTab == 3 ? "sel_remote_playback.jpg" : "unsel_remote_playback.jpg";
    m_btnTab1.SetSkin(SkinPath("", pszTab1));
    m_btnTab2.SetSkin(SkinPath("", pszTab2));
    m_btnTab3.SetSkin(SkinPath("", pszTab3));
}

void CkestroDlg::_show_pages()
{
    // Only the page matching m_iCurTab is shown. Tabs 4 and 5 match no page, so choosing either
    // hides all three.
    if (m_pDevMgr)
        m_pDevMgr->ShowWindow(m_iCurTab == 1 ? SW_SHOW : SW_HIDE);
    if (m_pPreview)
        m_pPreview->ShowWindow(m_iCurTab == 2 ? SW_SHOW : SW_HIDE);
    if (m_pPlayBack)
        m_pPlayBack->ShowWindow(m_iCurTab == 3 ? SW_SHOW : SW_HIDE);
}

// ---- header actions ----

bool CkestroDlg::OnCommand(unsigned nID, unsigned nCode, HWND hCtl)
{
    // Only button clicks are handled here; other notifications go to the base class.
    if (nCode != BN_CLICKED)
        return CDialog::OnCommand(nID, nCode, hCtl);
    switch (nID) {
    case kIdTab1:
        _switch_tab(1);
        return true;
    case kIdTab2:
        _switch_tab(2);
        return true;
    case kIdTab3:
        _switch_tab(3);
        return true;
    case kIdTab4:
        _switch_tab(4);
        return true;
    case kIdTab5:
        _switch_tab(5);
        return true;
    case kIdMaximize:
        _toggle_max();
        return true;
    case kIdMinimize:
        ShowWindow(SW_MINIMIZE);
        return true;
    case kIdClose:
        EndDialog(IDOK);
        return true;
    case kIdAbout:
        _show_about_box();
        return true;
    case kIdHelp:
        _show_help();
        return true;
    // The header menu's About entry opens CAboutDlg, while the kIdAbout button opens CAboutZOR.
    case kIdmAboutBox: {
        CAboutDlg dlg(this);
        dlg.DoModal();
        return true;
    }
    default:
        return CDialog::OnCommand(nID, nCode, hCtl);
    }
}

bool CkestroDlg::OnSysCommand(unsigned nID)
{
    // The low four bits are masked off before comparing with the About command.
    if ((nID & 0xFFF0u) == kIdmAboutBox) {
        CAboutDlg dlg(this);
        dlg.DoModal();
        return true;
    }
    return false;
}

void CkestroDlg::_switch_tab(int iTab)
{
    // Tabs 1 and 2 send the playback pause notification with 1 and tab 3 sends it with 0; tabs 4
    // and 5 send none.
    if (iTab == 1 || iTab == 2)
        GetNotifyManager()->Notify(N__PLAYBACK__PAUSE, 1);
    else if (iTab == 3)
        GetNotifyManager()->Notify(N__PLAYBACK__PAUSE, 0);
    m_iCurTab = iTab;
    _paint_tabs();
    _show_pages();
}

void CkestroDlg::_toggle_max()
{
    // The window stays hidden while it is resized and its controls move, and it is shown again
    // once the pages are placed.
    ShowWindow(SW_HIDE);
    m_iWndMode = m_iWndMode == kModeNormal ? kModeMaximized : kModeNormal;
    _layout();
    m_btnMaximize.SetSkin(SkinPath("", m_iWndMode == kModeNormal ? "maximize.jpg" : "maximize_restore.jpg"));
    _show_pages();
    ShowWindow(SW_SHOW);
}

void CkestroDlg::_show_about_box()
{
    CAboutZOR dlg(this);
    dlg.DoModal();
}

void CkestroDlg::OnRButtonUp(unsigned, QPoint pt)
{
    // Only right clicks in the top 70 px, which hold the header and tab row, open the menu; the
    // point is converted to screen coordinates for it.
    if (pt.y() >= 0 && pt.y() < kHeaderMenuBottom)
        _show_header_menu(ClientToScreen(pt));
}

void CkestroDlg::_show_header_menu(const QPoint& ptScreen)
{
    const bool bEn = m_iLanguage == kLanguageEnglish;
    CPopupMenu menu;
    menu.Append(kIdMinimize, bEn ? QStringLiteral("Minimize") : QString::fromUtf8("最小化"));
    // The second entry reads Maximize or Restore depending on the current mode, but both send
    // kIdMaximize, which toggles.
    if (m_iWndMode == kModeNormal)
        menu.Append(kIdMaximize, bEn ? QStringLiteral("Maximize") : QString::fromUtf8("最大化"));
    else
        menu.Append(kIdMaximize, bEn ? QStringLiteral("Restore") : QString::fromUtf8("还原"));
    menu.Append(kIdClose, bEn ? QStringLiteral("Close") : QString::fromUtf8("关闭"));
    menu.Separator();
    menu.Append(kIdmAboutBox, QStringLiteral("&About kestro..."));
    menu.Track(ptScreen, this);   // the choice comes back as a command
}

// ---- timers ----

void CkestroDlg::OnTimer(unsigned nIDEvent)
{
    if (nIDEvent == kTimerHeader) {
        _on_header_timer();
    } else if (nIDEvent == kTimerHelp) {
        KillTimer(kTimerHelp);
        _show_help();
    }
}

void CkestroDlg::_on_header_timer()
{
    // Killing the timer and setting it again gives each update a full kHeaderTimerMs before the
    // next one.
    KillTimer(kTimerHeader);
    SDateTime now;
    GetLocalTimeNow(now);
    // Each field has two digits; for example, 9 h 5 min 3 s shows as 09:05:03.
    m_txtClock.SetText(QString::asprintf("%02d:%02d:%02d", now.m_iHour, now.m_iMinute, now.m_iSecond));
    // Each indicator shows the picture frame chosen by the matching load level from m_stats.
    m_btnCpu.SetFrame(m_stats.CpuLevel());
    m_btnMemory.SetFrame(m_stats.MemoryLevel());
    m_btnNet.SetFrame(m_stats.NetworkLevel());
    SetTimer(kTimerHeader, kHeaderTimerMs);
}

// ---- help picture ----

std::unique_ptr<CDlgMassage> CkestroDlg::CreateHelpWindow(CWnd* pOwner, const QRect& rcOwner, bool bAuto)
{
    auto pWnd = std::make_unique<CDlgMassage>(pOwner);
    // The picture is always the Chinese one, whatever the current language.
    pWnd->SetBg(SkinPathFor(kLanguageChinese, "", "help_info.jpg"));
    pWnd->SetPos(rcOwner);
    pWnd->SetCheck(bAuto);
    // Returns null when the window cannot be created, so callers must check.
    if (!pWnd->Create(nullptr))
        return nullptr;
    return pWnd;
}

void CkestroDlg::_show_help()
{
    // The help picture exists only in Chinese, so in other languages the help button and timer do
    // nothing.
    if (m_iLanguage != kLanguageChinese)
        return;
    // The window is created once and reused; later calls only move it over the main window and
    // refresh the auto check.
    if (!m_pHelpWnd) {
        m_pHelpWnd = CreateHelpWindow(this, GetWindowRect(), m_iHelpAuto != 0);
        if (!m_pHelpWnd) {
            AppLog(1, QStringLiteral("CkestroDlg::_show_help help window create failed "));
            return;
        }
    } else {
        m_pHelpWnd->SetPos(GetWindowRect());
        m_pHelpWnd->SetCheck(m_iHelpAuto != 0);
    }
    m_pHelpWnd->ShowWindow(SW_SHOW);
}

// ---- bus, log, library callback ----

void CkestroDlg::NotifySink(int id, NotifyParam param)
{
    if (id == N__HELP_AUTO_POPUP)
        m_iHelpAuto = param ? 1 : 0;
}

int CkestroDlg::AddLog(int level, const QString& text)
{
    // Lines are written through WriteAppLogLine with the threshold read at start-up.
    return WriteAppLogLine(m_iLogThreshold, level, text);
}

// The camera library can call this on its own thread. Holding the mutex while DisConnect runs
// keeps OnDestroy from clearing the target and destroying the pages midway.
void CkestroDlg::_disconnect_callback(int lLoginID, const char* pszIp, int nPort, void* pUser)
{
    {
        std::lock_guard<std::mutex> lock(g_mtxCallbackTarget);
        auto* pDlg = static_cast<CkestroDlg*>(pUser);
        // The user pointer must equal the registered target and the device manager must exist;
        // otherwise the broken login is only logged.
        if (pDlg && pDlg == g_pCallbackTarget && pDlg->m_pDevMgr)
            pDlg->m_pDevMgr->DisConnect(lLoginID, pszIp, nPort);
        else
            PrintLog(2, "CkestroDlg::DisConnect no device manager {login-id:%d,port:%d }", lLoginID, nPort);
    }
    // The login's real-time data callback is cleared in both cases, outside the lock.
    GetCameraLib()->SDK_SetRealDataCallback(lLoginID, nullptr, nullptr);
}

// ---- shutdown ----

void CkestroDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // Unregistering before the pages go means that neither the help bus message nor a library
    // callback reaches a half-destroyed window.
    GetNotifyManager()->RemoveNotify(N__HELP_AUTO_POPUP, this);
    {
        // From here on a broken login is no longer handed to the pages.
        std::lock_guard<std::mutex> lock(g_mtxCallbackTarget);
        if (g_pCallbackTarget == this)
            g_pCallbackTarget = nullptr;
    }
    if (m_pDevMgr) {
        m_pDevMgr->DestroyWindow();
        m_pDevMgr.reset();
    }
    if (m_pPreview) {
        m_pPreview->DestroyWindow();
        m_pPreview.reset();
    }
    if (m_pPlayBack) {
        m_pPlayBack->DestroyWindow();
        m_pPlayBack.reset();
    }
    // The help window is owned here, so it is destroyed together with the pages.
    if (m_pHelpWnd) {
        m_pHelpWnd->DestroyWindow();
        m_pHelpWnd.reset();
    }
    if (m_bLogTarget && GetAppLogTarget() == this)
        SetAppLogTarget(nullptr);
    m_bLogTarget = false;
}
