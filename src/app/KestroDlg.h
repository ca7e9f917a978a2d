#pragma once
// CkestroDlg: the main window (template 102). A frameless skinned window, 1024 x 734 centred in the
// work area or maximised to the work area, with a header (logo, version, load indicators, clock,
// About, minimise, maximise/restore, close), a row of tab buttons and the three tab pages: device
// management, main preview, remote playback.
//
// Construction reads Config.ini and applies the language, the application log threshold and the
// camera library's log level; OnInitDialog creates the pages, initialises the camera and playback
// libraries, starts the header timer and lays the window out. The destroy handler tears the pages
// down in the order device manager, preview, playback.
//
// It is the application log's target (AddLog) from construction until its destroy handler, and it
// receives N__HELP_AUTO_POPUP (21) from the help picture's check box.

#include "app/AppSettings.h"
#include "app/log/AppLog.h"
#include "bus/INotifySink.h"
#include "platform/os/SystemStats.h"
#include "platform/window/Dialog.h"
#include "platform/window/controls/TransText.h"
#include "skin/ButtonST.h"

#include <QFont>
#include <QRect>

#include <memory>

class CDialogDeviceManager;
class CDialogMainPreview;
class CDlgPlayBack;
class CDlgMassage;

class CkestroDlg : public CDialog, public INotifySink, public IAppLogTarget {
public:
    static constexpr unsigned kIDD = 102;

    // Header controls.
    static constexpr unsigned kIdAbout = 1036;
    static constexpr unsigned kIdMinimize = 1037;
    static constexpr unsigned kIdClose = 1038;
    static constexpr unsigned kIdLogo = 1039;
    static constexpr unsigned kIdCpu = 1040;
    static constexpr unsigned kIdNet = 1041;
    static constexpr unsigned kIdMemory = 1042;
    static constexpr unsigned kIdClock = 1043;
    static constexpr unsigned kIdTab1 = 1045;
    static constexpr unsigned kIdTab2 = 1046;
    static constexpr unsigned kIdTab3 = 1047;
    static constexpr unsigned kIdTab5 = 1048;
    static constexpr unsigned kIdTab4 = 1049;
    static constexpr unsigned kIdHelp = 1050;
    static constexpr unsigned kIdMaximize = 1051;
    static constexpr unsigned kIdVersion = 1184;
    // The About entry of the header's context menu (the system menu's place).
    static constexpr unsigned kIdmAboutBox = 0x10;

    static constexpr unsigned kTimerHeader = 3;
    static constexpr unsigned kTimerHelp = 4;
    static constexpr int kHeaderTimerMs = 1000;
    static constexpr int kHelpTimerMs = 3000;

    static constexpr int kModeNormal = 1;
    static constexpr int kModeMaximized = 2;
    static constexpr int kNormalWidth = 1024;
    static constexpr int kNormalHeight = 734;
    static constexpr int kDragStrip = 34;

    // Reads Config.ini at GetConfigIniPath().
    explicit CkestroDlg(CWnd* pParent = nullptr);
    // Takes the settings as given (the screenshot tool's screens).
    explicit CkestroDlg(const SAppSettings& settings, CWnd* pParent = nullptr);
    ~CkestroDlg() override;

    // Where the load figures are read from; call before the window is made.
    void SetStatsPaths(const SStatsPaths& paths);

    int GetCurTab() const { return m_iCurTab; }
    int GetWndMode() const { return m_iWndMode; }
    int GetHelpAuto() const { return m_iHelpAuto; }
    int GetLogThreshold() const { return m_iLogThreshold; }
    QRect GetWorkAreaRect() const { return m_rcWork; }
    CDialogDeviceManager* GetDeviceManagerPage() const { return m_pDevMgr.get(); }
    CDialogMainPreview* GetMainPreviewPage() const { return m_pPreview.get(); }
    CDlgPlayBack* GetPlayBackPage() const { return m_pPlayBack.get(); }
    CDlgMassage* GetHelpWnd() const { return m_pHelpWnd.get(); }

    // The help picture window ("help_info.jpg" of the Chinese folder, check box "自动弹出") placed
    // at the owner's rectangle, ticked when bAuto. Created, not yet shown.
    static std::unique_ptr<CDlgMassage> CreateHelpWindow(CWnd* pOwner, const QRect& rcOwner, bool bAuto);

    // INotifySink: 21 records the help picture's "open automatically" state.
    void NotifySink(int id, NotifyParam param) override;
    // IAppLogTarget: the threshold rule onto the debug output channel.
    int AddLog(int level, const QString& text) override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    bool OnSysCommand(unsigned nID) override;
    void OnTimer(unsigned nIDEvent) override;
    void OnRButtonUp(unsigned nFlags, QPoint pt) override;
    void OnDestroy() override;

private:
    void _apply_settings(const SAppSettings& settings);
    void _create_pages();
    void _prepare_bitmaps();
    void _init_libraries();
    void _create_controls();
    void _layout();
    void _apply_pictures();
    void _paint_tabs();
    void _show_pages();
    void _switch_tab(int iTab);
    void _toggle_max();
    void _on_header_timer();
    void _show_help();
    void _show_about_box();
    void _show_header_menu(const QPoint& ptScreen);
    static void _disconnect_callback(int lLoginID, const char* pszIp, int nPort, void* pUser);

    // Application-wide values.
    int m_iLanguage = 1;
    int m_iWndMode = kModeNormal;
    QRect m_rcWork;

    // Window state.
    int m_iCurTab = 1;
    int m_iHelpAuto = 0;
    int m_iLogThreshold = 4;
    bool m_bLogTarget = false;

    std::unique_ptr<CDialogDeviceManager> m_pDevMgr;
    std::unique_ptr<CDialogMainPreview> m_pPreview;
    std::unique_ptr<CDlgPlayBack> m_pPlayBack;
    std::unique_ptr<CDlgMassage> m_pHelpWnd;

    CSystemStats m_stats;
    QFont m_font;

    // Header.
    CButtonST m_btnLogo;
    CButtonST m_btnAbout;
    CButtonST m_btnMinimize;
    CButtonST m_btnMaximize;
    CButtonST m_btnClose;
    CButtonST m_btnNet;
    CButtonST m_btnCpu;
    CButtonST m_btnMemory;
    CTransText m_txtClock;
    CTransText m_txtVersion;
    CButtonST m_btnTab1;
    CButtonST m_btnTab2;
    CButtonST m_btnTab3;
    CButtonST m_btnTab4;
    CButtonST m_btnTab5;
    CButtonST m_btnHelp;
};
