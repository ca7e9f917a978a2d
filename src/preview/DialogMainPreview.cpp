/*
 * Builds the main preview tab: a skinned background, the device list and PTZ panel on the left, a
 * video window grid on the right and a toolbar row along the bottom. OnInitDialog creates the
 * children and gives the grid this tab as its manager. It gives the device list the grid and the
 * tab, then builds the toolbar and lays everything out. OnSize repeats the layout once
 * initialisation is done. If the device list or the grid cannot be created, the failure is logged
 * and the tab goes on without it.
 */
#include "preview/DialogMainPreview.h"

#include "platform/window/Fonts.h"
#include "platform/window/shell/Screen.h"
#include "preview/VideoWnds.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"
#include "skin/WorkAreaPicture.h"

#include "ZOVezovAza.h"

bool RegisterPreviewScreens();

namespace {
constexpr const char* kFolder = "2-preview\\";
// The tab's screens for the screenshot tool come wherever the tab is linked.
const bool g_bScreens = RegisterPreviewScreens();
} // namespace

CDialogMainPreview::CDialogMainPreview(CWnd* pParent) : CDialog(kIDD, pParent, QSize(1014, 659)) {}

CDialogMainPreview::~CDialogMainPreview()
{
    // The window is destroyed while every member still exists, so OnDestroy can reach the
    // children.
    DestroyWindow();
    // The grid goes before the map it empties (members die after this body).
    m_pVideoWnds.reset();
}

CButtonST* CDialogMainPreview::GetToolbarButton(unsigned nID)
{
    // Only toolbar buttons are returned; any other id, including the status line's, gives nullptr.
    switch (nID) {
    case kIdSingle: return &m_btnSingle;
    case kIdQuarter: return &m_btnQuarter;
    case kIdMaximize: return &m_btnMaximize;
    case kIdSoundOn: return &m_btnSoundOn;
    case kIdSoundOff: return &m_btnSoundOff;
    case kIdNotRecording: return &m_btnNotRecording;
    case kIdRecording: return &m_btnRecording;
    case kIdCloseAll: return &m_btnCloseAll;
    case kIdSnapshot: return &m_btnSnapshot;
    default: return nullptr;
    }
}

bool CDialogMainPreview::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool bCn = GetLanguage() == kLanguageChinese;
    // The panel image is chosen by language, Chinese or English.
    const QImage img = LoadSkinPicture(kFolder, bCn ? "mainview-panel-max-cn.jpg" : "mainview-panel-max-en.jpg");
    SetBackground(StretchToWorkArea(img, GetWorkArea()));
    const QRect rc = GetClientRect();

    // The device list; the PTZ panel is its skin panel until the panel itself takes over.
    if (m_dlgDeviceList.Create(this)) {
        // The list fills the left column above the PTZ panel; for a client 659 px tall that is 659
        // - 298 = 361 px.
        m_dlgDeviceList.MoveWindow(0, 0, kLeftWidth, rc.height() - kPtzHeight);
        m_dlgDeviceList.ShowWindow(SW_SHOW);
    } else {
        PrintLog(1, "CDialogMainPreview::OnInitDialog device list not created");
    }
    m_wndPtz.Create(this, kIdPtzPanel, QRect(0, rc.height() - kPtzHeight, kLeftWidth, kPtzHeight));
    m_wndPtz.SetBackground(LoadSkinPicture("2-preview\\2_camera_ctrl\\", bCn ? "camera-panel-cn.jpg" : "camera-panel.jpg"));

    m_pVideoWnds = std::make_unique<CVideoWnds>();
    // The grid takes the width to the right of the left column and leaves kToolbarHeight (35 px)
    // below it for the toolbar.
    if (!m_pVideoWnds->Create(this, QRect(kLeftWidth, 0, rc.width() - kLeftWidth, rc.height() - kToolbarHeight))) {
        PrintLog(1, "CDialogMainPreview::OnInitDialog video windows not created");
        // On failure the grid is dropped, so the later code checks m_pVideoWnds for null and the
        // device list is never given a grid.
        m_pVideoWnds.reset();
    } else {
        m_pVideoWnds->SetMainPreviewMgr(this);
        m_dlgDeviceList.SetVideoWnds(m_pVideoWnds.get());
    }
    // This is called even if the device list was not created. Its setters accept a given partner
    // only once, and a different one only after OnDestroy clears them.
    m_dlgDeviceList.SetMainPreview(this);

    _create_toolbar();
    // The flag is set just before the first layout, so any OnSize that arrives during creation
    // does nothing.
    m_bInitialised = true;
    _layout(rc.width(), rc.height());
    return true;
}

void CDialogMainPreview::_create_toolbar()
{
    const bool bCn = GetLanguage() == kLanguageChinese;
    struct SButton {
        CButtonST* pButton;
        unsigned nID;
        const char* pszImage;
        bool bVisible;
        const char* pszTipCn;
    };
    const SButton aButtons[] = {
        {&m_btnSingle, kIdSingle, "single_screen.jpg", true, "单屏"},
        {&m_btnQuarter, kIdQuarter, "quarter-screen-sel.jpg", true, "四分屏"},
        {&m_btnMaximize, kIdMaximize, "wnd-max-size.jpg", true, "窗口最大化"},
        {&m_btnSoundOn, kIdSoundOn, "sound-open.jpg", false, "关闭声音"},
        {&m_btnSoundOff, kIdSoundOff, "sound-close.jpg", false, "打开声音"},
        {&m_btnNotRecording, kIdNotRecording, "un_save.jpg", false, "录制视频"},
        {&m_btnRecording, kIdRecording, "save.jpg", false, "停止录制"},
        {&m_btnCloseAll, kIdCloseAll, "close_all.jpg", true, "全部关闭"},
        {&m_btnSnapshot, kIdSnapshot, "capture.jpg", false, "视频截图"},
    };
    for (const SButton& b : aButtons) {
        // Every button starts as a 30 × 30 rectangle at the origin, and _layout moves each one
        // using its own client size. The sound, recording and snapshot buttons are created hidden.
        b.pButton->Create(this, b.nID, QRect(0, 0, 30, 30), WS_CHILD | (b.bVisible ? WS_VISIBLE : 0u));
        b.pButton->SetSkin(SkinPath(kFolder, b.pszImage));
        // Tooltips are set only for the Chinese language.
        if (bCn)
            b.pButton->SetToolTip(QString::fromUtf8(b.pszTipCn));
    }
    m_txtStatus.Create(this, kIdStatusLine, QRect(230, 0, 150, 25));
    // The background image is passed with the format, so the status text is drawn over the tab's
    // own art.
    m_txtStatus.SetFormat(MakeFont(QStringLiteral("Arial"), 12), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                          GetBackground());
    m_txtStatus.SetTextColor(kStatusColour);
}

void CDialogMainPreview::OnSize(unsigned /*nType*/, int cx, int cy)
{
    if (m_bInitialised)
        _layout(cx, cy);
}

void CDialogMainPreview::_layout(int W, int H)
{
    m_dlgDeviceList.MoveWindow(0, 0, kLeftWidth, H - kPtzHeight);
    m_wndPtz.MoveWindow(0, H - kPtzHeight, kLeftWidth, kPtzHeight);
    if (m_pVideoWnds)
        m_pVideoWnds->MoveWindow(kLeftWidth, 0, W - kLeftWidth, H - kToolbarHeight);
    const int y = H - 30;
    // The status line sits 28 px above the bottom and the buttons 30 px above it; the 35 px
    // toolbar band holds both.
    m_txtStatus.MoveWindow(230, H - 28, 150, 25);
    auto place = [y](CButtonST& button, int x) {
        const QRect rc = button.GetClientRect();
        button.MoveWindow(x, y, rc.width(), rc.height());
    };
    // With W = 1014 the snapshot button lands at x 644 and the maximise button at 924. Each on/off
    // pair shares one x, so whichever of the two is shown appears in the same place.
    place(m_btnSnapshot, W - 370);
    place(m_btnNotRecording, W - 330);
    place(m_btnRecording, W - 330);
    place(m_btnSoundOn, W - 290);
    place(m_btnSoundOff, W - 290);
    place(m_btnCloseAll, W - 210);
    place(m_btnSingle, W - 170);
    place(m_btnQuarter, W - 130);
    place(m_btnMaximize, W - 90);
}

void CDialogMainPreview::OnDestroy()
{
    PrintLog(3, "CDialogMainPreview::OnDestroy");
    // The flag is cleared first so that an OnSize during teardown does not lay out children that
    // are being destroyed.
    m_bInitialised = false;
    m_dlgDeviceList.DestroyWindow();
    m_wndPtz.DestroyWindow();
    if (m_pVideoWnds) {
        m_pVideoWnds->DestroyWindow();
        // The grid is destroyed and then freed, so the reset in the destructor later finds it
        // null.
        m_pVideoWnds.reset();
    }
    CDialog::OnDestroy();
}
