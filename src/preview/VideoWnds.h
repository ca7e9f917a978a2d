#pragma once
// CVideoWnds ("Video Wnds"): the grid of four video windows on the preview tab. It chooses the cell
// for a new stream, keeps the focus cell (the one the PTZ panel, the toolbar and the device list act
// on), shows one or four cells, maximises the focus cell, moves a stream to the full-screen window and
// back, and during tracking parameter editing keeps the streams it closed to reopen them afterwards.
//
// Opening a stream into the grid (the device list's part): GetReadyVideoWnd(&rc) → handle (null:
// give up); start the stream into that handle and rectangle; on failure ReleasePlayingWnd; on success
// with the session's play handle h: SetPlayHandleToPlayingWnd(h), SetSessionByPlayHandle(h, session)
// and insert h → (session, handle) into the preview tab's play-session map.
//
// Sessions are held as pointers; they belong to their Device. The grid drops every pointer to a
// camera's sessions when N__CAMERA_DELETE announces the camera's end (its cells, the play-session
// map's entries, the streams remembered for editing and the full-screen window), so it never keeps
// one past the Device.
//
// Threads: user-interface thread; N__CAMERA_DELETE sent on another thread is handled there too while
// its sender waits. The cell tables and the play-session map are changed under the
// map's mutex (the grid mutex), which the preview tab's status thread takes for its lookups
// (GetCameraSessByWndIndex, GetCameraSessByFocusWnd) and while it talks to the session it found.

#include "bus/INotifySink.h"
#include "platform/window/Wnd.h"
#include "preview/PlaySessionMap.h"
#include "preview/VideoGeometry.h"
#include "preview/VideoWnd.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>

class CameraSession;
class CPlaySessionMap;
class CVideoFullScreen;
class IMainPreviewMgr;

class CVideoWnds : public CWnd, public INotifySink, public IVideoWndOwner {
public:
    static constexpr int kCells = kGridCells;
    static constexpr unsigned kTimerStatus = 11;
    static constexpr unsigned kStatusPeriodMs = 1000;
    static constexpr QRgb kGridColour = 0x707070;    // RGB(112, 112, 112)
    static constexpr QRgb kFocusColour = 0x199ED8;   // RGB(25, 158, 216)
    // ReleaseWnd's log index when no cell showed the stream.
    static constexpr int kNoCellIndex = 98;
    // N__CAMERA_DELETE carried over from another thread (lParam the record).
    static constexpr unsigned kMsgCameraDelete = 0x8000 + 0x3E11;

    // Subscribes to the grid's notifications and creates the hidden full-screen window.
    CVideoWnds();
    // Destroys the full-screen window.
    ~CVideoWnds() override;

    // The child window "Video Wnds" of the preview tab.
    bool Create(CWnd* pParent, const QRect& rc);
    // The preview tab that owns the play-session map; set once. 0 set; 1 null refused; 2 set already.
    int SetMainPreviewMgr(IMainPreviewMgr* pMgr);

    // ---- windows for streams ----
    // Chooses and occupies a cell for a new stream (maximised focus cell, the free cell the user
    // clicked, the first free cell, else the clicked busy cell or the next in turn is closed and
    // taken). rc receives the cell's client rectangle. Null when no cell can be had.
    HWND GetReadyVideoWnd(QRect& rc);
    // Undoes the last GetReadyVideoWnd after the stream failed to start.
    void ReleasePlayingWnd();
    // 0 ok; 1 handle <= 0; 2 no cell was handed out.
    int SetPlayHandleToPlayingWnd(int iPlayHandle);
    // 0 ok; 1 bad arguments; 3 no cell shows the handle.
    int SetSessionByPlayHandle(int iPlayHandle, CameraSession* pSession);
    // Frees the cell that shows the stream without stopping it (the caller does). 0 ok; 1 handle <= 0;
    // 2 not in the play-session map.
    int ReleaseWnd(int iPlayHandle);
    // Stops a cell's stream and frees the cell (index 0..3).
    void CloseStreamByIndex(int iIndex);
    // Replaces the focus cell's stream by the same camera's stream of type 1 or 2; *ppSession is the
    // camera's current session on entry and the new one on success. 0 ok; 1 null argument; 2 bad type;
    // 3 null session; 4 no session of that type; 41 no focus cell or it could not be occupied;
    // 5 the stream did not start.
    int ChangeStreamType(CameraSession** ppSession, int iStreamType);

    // ---- layout ----
    // 1 single window, 2 four windows (anything outside 1..3 counts as 2).
    void SetLayout(int iLayout);
    int GetLayout() const { return m_iLayout; }
    int GetWndCount() const { return m_iWndCount; }
    // Maximises (true) or restores (false) the focus cell.
    void SetMaxSize(bool bMax);
    void IsMaxSize(bool& bMax) const { bMax = m_b_max_size; }
    bool IsMaxSize() const { return m_b_max_size; }
    // Arranges the cells for the current client size: single when bSingle, else by the layout.
    void ArrangeWnds(bool bSingle);
    const SGridLayout& GetGridLayout() const { return m_grid; }

    // ---- focus ----
    // Index -1 removes the focus; 0..3 with bFocus sets it (and notifies), without only repaints the
    // cell unfocused. Other values only repaint the grid.
    void SetWindowFocus(int iIndex, bool bFocus);
    int GetFocusIndex() const { return m_iFocusIndex; }
    // Sends N__MAINPREVIEW_FOCUS_WND_CHANGED and N__MAINPREVIEW_FOCUS_CAMERA_CHANGED for the focus.
    void NotifyFocusChanged();
    // The focus follows a click on a cell. 0; 1 null handle.
    int CheckFocusWnd(HWND hWnd);
    // A click on a cell chooses it for the next stream (see GetReadyVideoWnd). 0; 1 null handle.
    int CheckWndStatus(HWND hWnd);

    // ---- lookups ----
    CameraSession* GetCameraSessByWndIndex(int iIndex);
    CameraSession* GetCameraSessByFocusWnd();
    CameraSession* GetCameraSessByHwnd(HWND hWnd) override;
    // The cell that shows a camera (app camera id 1..1000000), else -1.
    int GetFocusWndIndexByDeviceId(int iAppCamId);
    // The cell that shows a session, else -1.
    int GetWndIndexBySession(const CameraSession* pSession);
    // App camera id of the focus cell's session, -1 without one.
    int GetFocusAppCamId();

    // ---- full screen ----
    void set_video_full_screen();
    CVideoFullScreen* GetFullScreen() const { return m_pFullScreen.get(); }

    // ---- inspection ----
    CVideoWnd* GetCell(int iIndex) const;
    int GetCellIndex(HWND hWnd) const;   // -1 when not a cell
    int GetPlayHandle(int iIndex) const;
    CameraSession* GetCellSession(int iIndex) const;
    int GetUsedCount() const { return m_iUsedCount; }
    int GetNextPlayingIndex() const { return m_iNextPlayingIndex; }
    int GetPlayingIndex() const { return m_iPlayingIndex; }
    int GetReplaceIndex() const { return m_iReplaceIndex; }
    bool IsEtcEditing() const { return m_bEtcEditing; }
    // Saved streams for editing: whether cell i will be reopened, and with which session.
    bool IsSavedForResume(int iIndex) const;
    CameraSession* GetSavedSession(int iIndex) const;
    CPlaySessionMap* GetPlaySessionMap() const;
    // The grid mutex (the play-session map's); a dummy before the preview tab is set.
    std::recursive_mutex& GetLock() const;

    // ---- IVideoWndOwner ----
    HWND GetOwnerHwnd() const override { return GetSafeHwnd(); }

    // ---- INotifySink ----
    void NotifySink(int id, NotifyParam param) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnSize(unsigned nType, int cx, int cy) override;
    void OnTimer(unsigned nIDEvent) override;
    void OnPaint(CDc& dc) override;
    void OnEraseBackground(CDc& dc) override;
    bool PreTranslateMessage(const MSG& msg) override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct SSavedWnd {
        bool bResume = false;
        int lCameraID = 0;
        int iAppCamId = 0;
        CameraSession* pSession = nullptr;
    };

    HWND _get_ready_video_wnd(QRect& rc, bool bMayReplace);
    HWND _take_cell(int iIndex, QRect& rc);
    // The play-session map's entry of a cell's play handle.
    bool _cell_entry(int iIndex, SPlaySession& entry) const;
    CPlaySessionMap* _map() const;
    void _clear_cell(int iIndex);
    void _recount_used();
    void _show_max_size_wnd(int iIndex, bool bMax);
    void _set_cell_image(int iIndex, bool bFocused);
    bool _is_cell_index(int iIndex) const { return iIndex >= 0 && iIndex < kCells; }
    bool _is_usable_index(int iIndex) const { return iIndex >= 0 && iIndex < m_iWndCount; }
    int _save_wnd_session();
    void _resume_wnd_session();
    void _toggle_max_size();
    void _on_full_screen_restore(CameraSession* pSession);
    void _on_camera_delete(int iAppCamId);
    void _subscribe(bool bOn);

    IMainPreviewMgr* m_pMainPreviewMgr = nullptr;
    std::unique_ptr<CVideoWnd> m_apWnds[kCells];
    int m_aiPlayHandle[kCells] = {};
    CameraSession* m_apSession[kCells] = {};
    std::atomic<int> m_iFocusIndex{0};   // read by the status thread
    int m_iNextPlayingIndex = -1;
    int m_iPlayingIndex = -1;
    int m_iUsedCount = 0;
    int m_iReplaceIndex = 0;
    bool m_bEtcEditing = false;
    bool m_b_max_size = false;
    int m_iLayout = 2;
    int m_iWndCount = kCells;
    bool m_bWndsCreated = false;
    SGridLayout m_grid;
    int m_iMaxRight = 0;
    int m_iMaxBottom = 0;
    SSavedWnd m_aSaved[kCells];
    std::unique_ptr<CVideoFullScreen> m_pFullScreen;
    QImage m_imgBk;
    bool m_bSubscribed = false;
    mutable std::recursive_mutex m_mtxNoMap;
};
