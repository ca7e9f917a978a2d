#pragma once
// CRenderSurface: the video surface of a window that shows live or played-back video. The camera and
// playback libraries are given the window's handle; this child widget registers itself for that
// handle (media/VideoSurface.h), covers the window's client area (taking a size the window got while
// hidden when it shows) and paints the newest picture the libraries present, at the rectangle they
// present it in. Outside that rectangle it paints nothing,
// so the window's own background and frame show; it is transparent to the mouse, so the window gets
// its ordinary mouse messages.
//
// While a picture is shown the surface is masked to the picture's rectangle and paints it opaquely,
// so a new picture repaints the surface alone, not the windows under it (the cell, the grid, the tab
// and the main window would otherwise repaint their backgrounds under every picture).
//
// Newest frame only: a picture that arrives before the previous one was painted replaces it; one
// repaint is posted to the user-interface thread however many pictures arrive meanwhile.
//
// A window that draws over its video (zones, marks) hands a painter hook to SetOverlayPainter: it
// runs on the user-interface thread after every paint of the surface, in the window's client
// coordinates (the surface covers the client area exactly), clipped to the picture while one is shown.
//
// Threads: construct and destroy on the user-interface thread (the destructor unregisters and waits
// for a running Present); Present, Clear and GetSize come from decoder threads.

#include "media/VideoSurface.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>

class QPainter;

class CWnd;

class CRenderSurface : public QWidget, public media::IVideoSurface {
public:
    // A surface over pHost's client area, registered for pHost's handle. pHost must have its window.
    explicit CRenderSurface(CWnd* pHost);
    // A surface over pParent registered for hHandle (any unique value the libraries are given).
    CRenderSurface(QWidget* pParent, void* hHandle);
    ~CRenderSurface() override;
    CRenderSurface(const CRenderSurface&) = delete;
    CRenderSurface& operator=(const CRenderSurface&) = delete;

    void* Handle() const { return m_hHandle; }
    // User-interface thread; an empty function removes the hook. Repaints.
    void SetOverlayPainter(std::function<void(QPainter&)> fnPaint);
    // Pictures painted so far (user-interface thread).
    int PaintedFrames() const { return m_nPainted; }
    // Pictures presented so far (any thread).
    int PresentedFrames() const { return m_nPresented.load(); }
    // Whether a picture is shown now (any thread).
    bool HasPicture() const;

    // media::IVideoSurface
    void Present(const media::CVideoPicture& picture) override;
    void Clear() override;
    void GetSize(int& iWidth, int& iHeight) const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void _init(void* hHandle);
    void _post_repaint();
    // The mask and opaque painting follow the newest picture's rectangle (user-interface thread).
    void _follow_picture_rect();

    void* m_hHandle = nullptr;
    mutable std::mutex m_lock;
    media::CVideoPicture m_picture;   // the newest picture; empty when cleared
    std::atomic<bool> m_bRepaintPosted{false};
    std::atomic<int> m_iWidth{0};
    std::atomic<int> m_iHeight{0};
    std::atomic<int> m_nPresented{0};
    int m_nPainted = 0;
    QRect m_rcShown;   // the mask: the shown picture's rectangle, empty without a picture
    std::function<void(QPainter&)> m_fnOverlay;
};
