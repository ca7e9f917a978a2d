#pragma once
// CVideoFullScreen: the dialog that shows the focus window's stream over the whole screen. The grid
// creates it hidden; AttachSession moves the session's live picture into it (the stream, its play
// handle and the play-session map stay as they are) and the grid shows it. Enter, Escape, a left
// double click or its one-item context menu ("Restore", command 10, on a right press) stop the
// picture here and send N__MAINPREVIEW_FULL_SCREEN_RESTORE with the session; the grid then hides
// the window and gives the picture back to the cell.
//
// The picture is fitted to the stream's aspect ratio like in a cell. Its background is
// "video_full.jpg". Hidden it holds no session; shown it holds one.

#include "platform/window/Dialog.h"
#include "platform/window/controls/PopupMenu.h"
#include "preview/VideoGeometry.h"

#include <QImage>
#include <QPointer>

class CameraSession;
#include "platform/window/controls/RenderSurface.h"

class CVideoFullScreen : public CDialog {
public:
    static constexpr unsigned kCmdRestore = 10;

    CVideoFullScreen();
    ~CVideoFullScreen() override;

    // The hidden top-level window, sized to the screen.
    bool CreateHidden();

    // The picture size, copied from the focus cell and then told by the session.
    void SetVideoSize(int iWidth, int iHeight);
    void GetVideoSize(int& iWidth, int& iHeight) const;

    // Takes the session's picture: stops it where it is shown, starts it here, reopens the sound
    // when it was on, fits the picture. 0 done; 1 no session or window; otherwise 10 + the
    // session's _GetRealStream result.
    int AttachSession(CameraSession* pSession);
    CameraSession* GetSession() const { return m_pSession; }
    // Forgets the session without calling it and hides the window.
    void Detach();

    // Leaving full screen (see above). Nothing happens without a session.
    void OnWndRestore();
    // Fits the picture to the window with the attached session.
    void FitVideoRect();
    SEdgeRect GetAppliedVideoRect() const { return m_rcApplied; }

    CRenderSurface* GetSurface() const { return m_pSurface.data(); }
    const CPopupMenu& GetContextMenu() const { return m_menu; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override { OnWndRestore(); }
    void OnCancel() override { OnWndRestore(); }
    void OnClose() override { OnWndRestore(); }
    bool OnKeyDown(unsigned nChar) override;
    void OnLButtonDblClk(unsigned nFlags, QPoint pt) override;
    void OnRButtonDown(unsigned nFlags, QPoint pt) override;
    bool OnCommand(unsigned nID, unsigned nCode, HWND hCtl) override;
    LRESULT OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam) override;
    void OnEraseBackground(CDc& dc) override;
    void OnSize(unsigned nType, int cx, int cy) override;

private:
    CameraSession* m_pSession = nullptr;
    int m_iVideoW = 0;
    int m_iVideoH = 0;
    SEdgeRect m_rcApplied;
    QImage m_imgBk;
    CPopupMenu m_menu;
    QPointer<CRenderSurface> m_pSurface;
};
