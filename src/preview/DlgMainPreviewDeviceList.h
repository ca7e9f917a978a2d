#pragma once
// CDlgMainPreviewDeviceList (template 149): the left column of the preview tab, the list of the
// managed cameras that came online. A double-click on a row opens the camera's main stream in the
// video grid; a right-click shows one item per stream (checked while it plays) and an item toggles
// its stream; a left click moves the grid's focus to the camera's window. The rows follow the camera
// notifications (online, renamed, deleted) and the selection follows the grid's focus camera.
//
// Cameras: the camera map (app camera id → record) holds the records the device manager announced;
// it owns none of them. A camera's Device is found from its record (DeviceOfCamera). The camera a
// command acts on is looked up again by its app camera id each time, so nothing is kept of a
// camera that was deleted meanwhile.
//
// Threads: user-interface thread. N__CAMERA_NEW_ONLINE, N__CAMERA_UPDATE and N__CAMERA_DELETE may be
// sent on another thread (the device manager's connection monitor); they are carried over to the
// user-interface thread and the sender waits until they are handled there, so the rows, the camera
// map, the grid and the play-session map are only touched on that thread, and a deleted camera's
// streams are stopped before the sender frees its Device.

#include "bus/INotifySink.h"
#include "devicelist/DlgDeviceListBase.h"
#include "platform/window/controls/PopupMenu.h"
#include "preview/StreamMenu.h"
#include "skin/ExListCtrl.h"

#include <QPoint>
#include <QString>

#include <map>
#include <vector>

struct CameraInfo;
class CameraSession;
class CVideoWnds;
class Device;
class IMainPreviewMgr;

struct SStreamMenuItem {
    unsigned nID = 0;
    QString strText;
    bool bChecked = false;
};

class CDlgMainPreviewDeviceList : public CDlgDeviceListBase, public INotifySink {
public:
    static constexpr unsigned kIDD = 149;
    static constexpr unsigned kIdList = 1000;
    static constexpr int kListWidth = 211;
    static constexpr int kListHeight = 643;
    static constexpr int kListTop = 23;          // after a resize
    static constexpr int kMenuDrop = 24;         // the menu opens this far below the click
    static constexpr int kNumberColumnWidth = 36;
    static constexpr QRgb kGridColour = 0x707070;   // RGB(112, 112, 112)
    // The notifications carried over from another thread (wParam id, lParam parameter).
    static constexpr unsigned kMsgCameraNote = 0x8000 + 0x3E10;

    // Start_main_stream results.
    enum { kStartOk = 0, kStartNoMember = 1, kStartNoSession = 2, kStartPlaying = 3, kStartNoWnd = 4,
           kStartPullFailed = 5 };
    // _pull_stream results.
    enum { kPullOpened = 0, kPullBadIndex = 11, kPullNoMember = 12, kPullNoSession = 13, kPullStopped = 14,
           kPullNoWnd = 15, kPullFailed = 16 };
    // stop_stream results.
    enum { kStopOk = 0, kStopNoMember = 1, kStopNoSession = 2, kStopNotPlaying = 3 };
    // Click handler results.
    enum { kClickOk = 0, kClickIgnored = 1, kClickNoCamera = 2, kClickNoSession = 3, kClickNoStreamInfo = 4 };

    // Subscribes to the camera and focus notifications.
    explicit CDlgMainPreviewDeviceList(CWnd* pParent = nullptr);
    // Unsubscribes.
    ~CDlgMainPreviewDeviceList() override;

    // Set once by the preview tab (again after the window was made anew: its end forgets them and the
    // camera map). 0 set; 1 null refused; 2 another one is set already.
    int SetVideoWnds(CVideoWnds* pVideoWnds);
    int SetMainPreview(IMainPreviewMgr* pPreview);

    // ---- streams of the selected camera (the row clicked last) ----
    // Opens its main stream in the grid; never stops it.
    int Start_main_stream();
    // Toggles stream n (1..10): stops it while it plays, else opens it in the grid.
    int _pull_stream(int iStream);
    // Stops stream n (1..4) of a camera and frees its window.
    int stop_stream(const CameraInfo* pCamera, int iStream);

    // ---- the camera map ----
    // 0 added (or the id was there already: the first record stays); 1 null record, zero lCameraID
    // or zero app camera id.
    int addCamera2Map(CameraInfo* pCamera);
    // 0 erased or not there; 2 key 0.
    int delCameraInMapByListIndex(int iAppCamId);

    // ---- inspection ----
    CExListCtrl& GetList() { return m_list; }
    const std::map<int, CameraInfo*>& GetCameraMap() const { return m_mapCameras; }
    CameraInfo* GetSelectedCamera() const { return m_pSelectedCamera; }
    int GetLastFocusCamera() const { return m_iLastFocusCamera; }
    const std::vector<SStreamMenuItem>& GetStreamMenu() const { return m_vecMenu; }
    int GetStreamMenuCount() const { return m_iMenuCount; }

    // ---- INotifySink ----
    void NotifySink(int id, NotifyParam param) override;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnSize(unsigned nType, int cx, int cy) override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    bool OnMouseWheel(unsigned nFlags, int iDelta, QPoint ptScreen) override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

    // Shows the stream menu at a screen point; the chosen item comes back as WM_COMMAND after this
    // returns. Returns the chosen command, 0 for none.
    virtual unsigned TrackStreamMenu(const QPoint& ptScreen);

    // The row events of the list (row index; the click point in list coordinates).
    int OnMsgListItemLButtonUp(int iRow);
    int OnMsgListItemDblClk(int iRow);
    int OnMsgListItemRButtonUp(int iRow, QPoint ptList);

private:
    void _handle_note(int id, NotifyParam param);
    void _on_camera_new_online(CameraInfo* pCamera);
    void _on_camera_update(CameraInfo* pCamera);
    void _on_camera_delete(CameraInfo* pCamera);
    void _on_focus_camera_changed(int iAppCamId);
    // Looks the row's camera up in the map and makes it the selected camera (null when invalid).
    CameraInfo* _select_row_camera(int iRow);
    // The selected camera, looked up again by its app camera id (null once it left the map).
    CameraInfo* _selected_camera();
    // A cell from the grid, stream n into it (the cell back on failure), the bookkeeping.
    // 0 opened; 1 no cell; 2 the stream did not start.
    int _open_stream(Device* pDevice, CameraSession* pSession, int iStream, bool bMainCall);
    // Enters a started stream into the grid and the play-session map (bMainCall: for Start_main_stream).
    void _register_stream(CameraSession* pSession, HWND hWnd, bool bMainCall);
    // The stream stop shared by _pull_stream and stop_stream: frees the window, stops the stream,
    // announces the closed cell.
    void _stop_shown_stream(Device* pDevice, CameraSession* pSession, int iStream);

    CExListCtrl m_list;
    std::map<int, CameraInfo*> m_mapCameras;
    CameraInfo* m_pSelectedCamera = nullptr;
    int m_iSelectedAppCamId = 0;
    int m_iLastFocusCamera = -1;
    CPopupMenu m_menu;
    std::vector<SStreamMenuItem> m_vecMenu;
    int m_iMenuCount = 0;
    CVideoWnds* m_pVideoWnds = nullptr;
    IMainPreviewMgr* m_pPreview = nullptr;
    bool m_bInitialised = false;
};
