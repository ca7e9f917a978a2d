#pragma once
// CVideoWnd ("Video_Wnd"): one cell of the video window grid. A camera session renders one live
// stream into it through the camera library, which presents the decoded pictures on the cell's
// render surface (newest picture only; decoding runs on the library's threads). While no picture
// covers it the cell paints its skin picture.
//
// A cell is free (ready) or occupied by a stream. OccupyWnd takes a free cell and subscribes it to
// the region-drawing requests; FreeWnd and ResetWnd give it back (both end a drawing mode, which
// always reports N__ETC_DRAW_DONE). The picture is fitted to the stream's aspect ratio 20 ms after
// the decoded size becomes known or the cell was moved (timer 1), through its session's
// ResizeVideoWnd.
//
// The cell reports to its owner (the grid): 0x465 after a relayed left press, 0x466 after a relayed
// right press, 0x467 for full screen after a double click. Its context menu sends
// N__MAINPREVIEW_CLOSE_FOCUS_WND (command 14) and N__MAINPREVIEW_FULL_SCREEN (command 15).
//
// Threads: user-interface thread, except SetVideoSize (any thread; it only stores the size and asks
// for the fit timer). The sessions tell it the size by posting WM_SESSION_VIDEO_SIZE.

#include "bus/INotifySink.h"
#include "platform/window/Wnd.h"
#include "platform/window/controls/PopupMenu.h"
#include "preview/VideoGeometry.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <atomic>
#include <string>

class CameraSession;
#include "platform/window/controls/RenderSurface.h"

// What a cell needs of the window that owns it.
class IVideoWndOwner {
public:
    virtual ~IVideoWndOwner() = default;
    // The window that receives the cell's reports (0x465, 0x466, 0x467); null: none.
    virtual HWND GetOwnerHwnd() const = 0;
    // The session that shows its stream in the window, or null.
    virtual CameraSession* GetCameraSessByHwnd(HWND hWnd) = 0;
};

class CVideoWnd : public CWnd, public INotifySink {
public:
    // Reports to the owner (lParam: the cell's handle for the first two).
    static constexpr unsigned WM_CELL_LBUTTONDOWN = 0x465;
    static constexpr unsigned WM_CELL_RBUTTONDOWN = 0x466;
    static constexpr unsigned WM_CELL_FULL_SCREEN = 0x467;
    // Mouse events relayed from over the rendered picture (same parameters as the mouse messages).
    static constexpr unsigned WM_RELAY_LBUTTONDOWN = 0x8100;
    static constexpr unsigned WM_RELAY_LBUTTONUP = 0x8101;
    static constexpr unsigned WM_RELAY_RBUTTONDOWN = 0x8102;
    static constexpr unsigned WM_RELAY_RBUTTONUP = 0x8103;
    static constexpr unsigned WM_RELAY_MOUSEMOVE = 0x8104;
    static constexpr unsigned WM_RELAY_LBUTTONDBLCLK = 0x8105;
    // Context menu.
    static constexpr unsigned kCmdCloseStream = 14;
    static constexpr unsigned kCmdFullScreen = 15;
    // Fit timer.
    static constexpr unsigned kTimerFit = 1;
    static constexpr unsigned kFitDelayMs = 20;

    CVideoWnd();
    ~CVideoWnd() override;

    // A visible child window without caption or sizing border, named strName.
    bool Create(CWnd* pParent, IVideoWndOwner* pOwner, const QRect& rc, const QString& strName = QStringLiteral("Video_Wnd"));

    // ---- occupation ----
    // 0 when the cell is occupied already; otherwise occupies it, writes its client rectangle to rc,
    // forgets the video size and any pending fit, subscribes to the drawing requests and returns 1.
    int OccupyWnd(QRect& rc);
    // Ends a drawing mode, unsubscribes and frees the cell; the play handle stays.
    void FreeWnd();
    // As FreeWnd, and forgets the video size and the play handle; the picture is cleared.
    void ResetWnd();
    bool IsReady() const { return m_bIsReady; }
    // Only handles > 0 are stored.
    void SetPlayHandle(int iPlayHandle);
    int GetPlayHandle() const { return m_iPlayHandle; }

    // ---- skin ----
    void SetBkImage(const std::string& strPath);
    const std::string& GetBkImage() const { return m_strBkImage; }

    // ---- picture size and fit ----
    // The decoded size: values <= 0 or the pair already stored are ignored; otherwise stored and the
    // fit is scheduled (20 ms). Any thread.
    void SetVideoSize(int iWidth, int iHeight);
    // After a move or resize: when the size is known and no fit is pending, schedules one.
    void ScheduleFit();
    void GetVideoSize(int& iWidth, int& iHeight) const;
    bool IsFitPending() const { return m_bFitPending.load(); }
    // The client rectangle without a 1-pixel frame at the top left and 2 pixels at the bottom right;
    // forgets the video size, so the next reported size fits the picture again.
    void GetPlayRect(QRect& rc);
    // Distances between the client rectangle and the fitted picture (each 0 or negative).
    void GetMargins(int& iLeft, int& iTop, int& iRight, int& iBottom) const;
    // The picture rectangle last given to the session, in client coordinates.
    SEdgeRect GetAppliedVideoRect() const { return m_rcApplied; }
    // The owner hid the picture (an empty rectangle was given to the session): the next fit applies.
    void ForgetAppliedVideoRect() { m_rcApplied = SEdgeRect{-1, -1, -1, -1}; }
    // Runs the fit now (the timer's work).
    void FitVideoRect();

    // ---- tracking parameter editing ----
    bool IsEtcLocked() const { return m_bEtcLock; }
    // Drawing mode for a request (ids 100..126); bNarrow keeps the drawing to the right half and the
    // middle half of the picture.
    void BeginDrawMode(int iRequestId, bool bNarrow);
    // Leaves drawing mode (whether or not one was active), frees the cursor and sends
    // N__ETC_DRAW_DONE with the accepted flag, the request id and the stored rectangle.
    void EndDrawMode();
    bool IsDrawing() const { return m_bDrawMode; }
    int GetDrawRequest() const { return m_iDrawRequest; }
    bool IsDrawAccepted() const { return m_bDrawAccepted; }
    SEdgeRect GetDrawnRect() const { return m_rcDrawn; }
    // The fitted picture in screen coordinates, and the area the drawing keeps to.
    SEdgeRect GetVideoScreenRect() const;
    SEdgeRect GetDrawClip() const { return m_rcClip; }

    // ---- parts ----
    CRenderSurface* GetSurface() const { return m_pSurface.data(); }
    const CPopupMenu& GetContextMenu() const { return m_menu; }

    // ---- INotifySink ----
    void NotifySink(int id, NotifyParam param) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnTimer(unsigned nIDEvent) override;
    void OnSize(unsigned nType, int cx, int cy) override;
    void OnEraseBackground(CDc& dc) override;
    void OnLButtonDown(unsigned nFlags, QPoint pt) override;
    void OnLButtonUp(unsigned nFlags, QPoint pt) override;
    void OnMouseMove(unsigned nFlags, QPoint pt) override;
    void OnRButtonUp(unsigned nFlags, QPoint pt) override;
    void OnLButtonDblClk(unsigned nFlags, QPoint pt) override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;

private:
    void _subscribe_draw(bool bOn);
    void _subscribe_lock(bool bOn);
    void _clear_video_size();
    void _clear_picture();
    QPoint _draw_point(const QPoint& ptClient) const;
    void _send_progress();
    bool _current_rect(SEdgeRect& rc) const;
    LRESULT _relay(unsigned msg, WPARAM wParam, LPARAM lParam);

    IVideoWndOwner* m_pOwner = nullptr;
    bool m_bIsReady = true;
    int m_iPlayHandle = 0;
    std::atomic<int> m_iVideoW{0};
    std::atomic<int> m_iVideoH{0};
    std::atomic<bool> m_bFitPending{false};
    int m_iMarginLeft = 0;
    int m_iMarginTop = 0;
    int m_iMarginRight = 0;
    int m_iMarginBottom = 0;
    SEdgeRect m_rcApplied;
    bool m_bDrawSubscribed = false;
    bool m_bLockSubscribed = false;
    bool m_bEtcLock = false;

    // Drawing state; all zero when the window is created.
    bool m_bDrawMode = false;
    bool m_bButtonDown = false;
    bool m_bDrawAccepted = false;
    int m_iDrawRequest = 0;
    QPoint m_ptStart;     // screen coordinates
    QPoint m_ptCurrent;
    SEdgeRect m_rcDrawn;  // video pixels
    SEdgeRect m_rcVideoScreen;
    SEdgeRect m_rcClip;
    bool m_bClipped = false;

    std::string m_strBkImage;
    QImage m_imgBk;
    CPopupMenu m_menu;
    QPointer<CRenderSurface> m_pSurface;
};
