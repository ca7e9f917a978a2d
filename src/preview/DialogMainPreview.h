#pragma once
// CDialogMainPreview: the main preview tab (template 144), a child page of the main window. It
// places the device list at the top left, the PTZ panel below it, the video window grid to the right
// and the toolbar under the grid, and owns the play-session map that the grid and the device list
// share. For now the PTZ panel is its skin panel only, and the toolbar shows its buttons without
// actions.
//
// Layout for a tab of W x H: device list (0, 0) 214 x (H - 298); PTZ panel (0, H - 298) 214 x 298;
// grid (214, 0) (W - 214) x (H - 35); toolbar row at y = H - 30: status line (230, H - 28) 150 x 25,
// snapshot at x = W - 370, recording W - 330, sound W - 290, close all W - 210, single W - 170,
// quarter W - 130, maximise W - 90.

#include "platform/window/Dialog.h"
#include "platform/window/controls/TransText.h"
#include "preview/DlgMainPreviewDeviceList.h"
#include "preview/IMainPreviewMgr.h"
#include "preview/PlaySessionMap.h"
#include "skin/ButtonST.h"

#include <memory>

class CVideoWnds;

class CDialogMainPreview : public CDialog, public IMainPreviewMgr {
public:
    static constexpr unsigned kIDD = 144;

    // Toolbar.
    static constexpr unsigned kIdSingle = 1104;
    static constexpr unsigned kIdQuarter = 1105;
    static constexpr unsigned kIdMaximize = 1106;
    static constexpr unsigned kIdSoundOn = 1107;     // shown while sound is on
    static constexpr unsigned kIdSoundOff = 1108;    // shown while sound is off
    static constexpr unsigned kIdNotRecording = 1109;
    static constexpr unsigned kIdRecording = 1110;
    static constexpr unsigned kIdCloseAll = 1111;
    static constexpr unsigned kIdSnapshot = 1112;
    static constexpr unsigned kIdStatusLine = 1201;
    // Child panels (their template ids).
    static constexpr unsigned kIdDeviceList = 149;
    static constexpr unsigned kIdPtzPanel = 134;

    // Layout.
    static constexpr int kLeftWidth = 214;
    static constexpr int kPtzHeight = 298;
    static constexpr int kToolbarHeight = 35;
    static constexpr QRgb kStatusColour = 0xC6C6C6;   // RGB(198, 198, 198)

    explicit CDialogMainPreview(CWnd* pParent = nullptr);
    ~CDialogMainPreview() override;

    // play handle → (session, window); see CPlaySessionMap.
    CPlaySessionMap m_map_view_session_wnd;
    CPlaySessionMap& GetPlaySessionMap() override { return m_map_view_session_wnd; }
    // The tracking dialog's current camera sub type; the tracking dialog keeps it up to date.
    int GetEtcCameraSubType() const override { return m_iEtcCameraSubType; }
    void SetEtcCameraSubType(int iSubType) { m_iEtcCameraSubType = iSubType; }

    CVideoWnds* GetVideoWnds() const { return m_pVideoWnds.get(); }
    CWnd* GetDeviceListPanel() { return &m_dlgDeviceList; }
    CDlgMainPreviewDeviceList& GetDeviceList() { return m_dlgDeviceList; }
    CWnd* GetPtzPanel() { return &m_wndPtz; }
    CButtonST* GetToolbarButton(unsigned nID);
    CTransText& GetStatusLine() { return m_txtStatus; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnSize(unsigned nType, int cx, int cy) override;

private:
    void _create_toolbar();
    void _layout(int iWidth, int iHeight);

    CDlgMainPreviewDeviceList m_dlgDeviceList;
    CWnd m_wndPtz;
    std::unique_ptr<CVideoWnds> m_pVideoWnds;
    CTransText m_txtStatus;
    CButtonST m_btnSingle;
    CButtonST m_btnQuarter;
    CButtonST m_btnMaximize;
    CButtonST m_btnSoundOn;
    CButtonST m_btnSoundOff;
    CButtonST m_btnNotRecording;
    CButtonST m_btnRecording;
    CButtonST m_btnCloseAll;
    CButtonST m_btnSnapshot;
    bool m_bInitialised = false;
    int m_iEtcCameraSubType = 0;
};
