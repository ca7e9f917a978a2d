// The window layer's render surface: pictures from other threads painted at their rectangle on the
// user-interface thread, newest only, cleared, sized with its window (also while it is hidden), safe
// to destroy while a decoder thread keeps presenting, and repainting itself alone for a new picture.
#include "platform/window/Wnd.h"
#include "platform/window/WinDefs.h"
#include "platform/window/app/PlatformInit.h"
#include "platform/window/controls/RenderSurface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Background colour of each test window; every point expected to lie outside a picture must read
// exactly this value, so it has to differ from each picture colour the tests present.
constexpr QRgb kWindowColour = 0xFF204060u;

// A picture of one colour (0xRRGGBB), BGRA in memory.
media::CVideoPicture Solid(int w, int h, QRgb rgb, int x = 0, int y = 0, int iSeq = 0)
{
    // Rows are packed with no padding, four bytes a pixel, so the stride is w * 4; a 40-pixel-wide
    // picture has a stride of 160.
    const int iStride = w * 4;
    // The array deleter makes the shared pointer free the buffer with delete[], and copies of the
    // picture share these same bytes.
    auto pBytes = std::shared_ptr<uint8_t>(new uint8_t[static_cast<size_t>(iStride) * h], std::default_delete<uint8_t[]>());
    // Writes blue, green, red and then an opaque alpha for each pixel, the BGRA order named above.
    for (int i = 0; i < w * h; ++i) {
        uint8_t* p = pBytes.get() + static_cast<size_t>(i) * 4;
        p[0] = static_cast<uint8_t>(qBlue(rgb));
        p[1] = static_cast<uint8_t>(qGreen(rgb));
        p[2] = static_cast<uint8_t>(qRed(rgb));
        p[3] = 255;
    }
    media::CVideoPicture picture;
    picture.pPixels = pBytes;
    picture.iWidth = w;
    picture.iHeight = h;
    picture.iStride = iStride;
    picture.iX = x;
    picture.iY = y;
    picture.iSourceWidth = w;
    picture.iSourceHeight = h;
    picture.iSequence = iSeq;
    return picture;
}

// A window with a plain background and a surface over it.
struct CCell {
    // The surface is a child widget of this window, created with new in the constructor and left
    // for the window to delete, so destroying a CCell also destroys its surface.
    QWidget parent;
    CRenderSurface* pSurface = nullptr;
    // Opaque handle the surface is constructed with; the tests look the surface up in the video
    // surface registry and present to it by this value.
    void* hHandle = reinterpret_cast<void*>(0x5151);

    CCell()
    {
        parent.resize(120, 80);
        QPalette pal = parent.palette();
        // autoFillBackground makes the window paint its palette's Window colour, so every
        // uncovered pixel reads kWindowColour.
        pal.setColor(QPalette::Window, QColor::fromRgb(kWindowColour));
        parent.setPalette(pal);
        parent.setAutoFillBackground(true);
        pSurface = new CRenderSurface(&parent, hHandle);
        parent.show();
    }
    // grab() renders the whole widget tree afresh; forcing the alpha byte makes the result
    // comparable with the opaque colours whatever alpha the grab returns.
    QRgb At(int x, int y) { return parent.grab().toImage().pixel(x, y) | 0xFF000000u; }
    // What the window's backing store holds now: unlike grab(), which paints everything afresh,
    // this shows a part that was not repainted with its old pixels.
    QImage Stored() { return parent.screen()->grabWindow(parent.winId()).toImage(); }
};

// Counts the paint events a widget gets.
class CPaintCounter : public QObject {
public:
    // Installs itself as an event filter on the watched widget in the constructor, so counting
    // starts from that moment.
    explicit CPaintCounter(QWidget* pWatched) { pWatched->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    // Returns the base class result, so each paint event is only counted and still reaches the
    // widget.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            ++m_nPaints;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// Runs the event loop in slices of up to 10 ms until pred holds, returning false once more than
// iMs milliseconds (5000 by default) have passed; callers wrap it in ASSERT_TRUE or EXPECT_TRUE so
// a timeout fails the test instead of hanging.
bool PumpUntil(const std::function<bool()>& pred, int iMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > iMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets posted repaints and their follow-ups run out.
void Settle()
{
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

// One pixel to check: window coordinates and the opaque colour expected there.
struct SPoint {
    int x;
    int y;
    QRgb rgb;
};

// Each point has its colour both when the window is painted afresh and in what the window holds.
void ExpectShows(CCell& cell, const std::vector<SPoint>& vecPoints)
{
    const QImage stored = cell.Stored();
    // Guards the pixel reads below: the stored image must have the window's size so a point's
    // coordinates mean the same in both images.
    ASSERT_EQ(stored.size(), cell.parent.size());
    for (const SPoint& pt : vecPoints) {
        SCOPED_TRACE(testing::Message() << "at " << pt.x << "," << pt.y);
        EXPECT_EQ(cell.At(pt.x, pt.y), pt.rgb);
        EXPECT_EQ(stored.pixel(pt.x, pt.y) | 0xFF000000u, pt.rgb);
    }
}

}  // namespace

TEST(RenderSurface, ANewPictureRepaintsTheSurfaceAloneNotTheWindowUnderIt)
{
    CCell cell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell.parent));
    cell.pSurface->Present(Solid(120, 60, 0xFF0000FFu, 0, 10, 0));
    // The first picture is painted and Settle drains the show and first-paint repaints before the
    // counters are installed, so only paints caused by the five later pictures are counted.
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1; }));
    Settle();

    CPaintCounter parentPaints(&cell.parent);
    CPaintCounter surfacePaints(cell.pSurface);
    for (int i = 1; i <= 5; ++i) {
        // Each picture comes from a thread other than the user-interface thread and is joined
        // before waiting; the red level is 40 * i, so the last one (i = 5) is qRgb(200, 0, 0).
        std::thread decoder([&] { cell.pSurface->Present(Solid(120, 60, qRgb(40 * i, 0, 0), 0, 10, i)); });
        decoder.join();
        // Waiting for PaintedFrames to reach 1 + i ties each round to the paint of its own
        // picture.
        ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1 + i; }));
    }
    Settle();
    EXPECT_EQ(parentPaints.m_nPaints, 0) << "a new picture repainted the window under the surface";
    EXPECT_GE(surfacePaints.m_nPaints, 5);
    // The picture spans rows 10 to 69, so (60, 40) shows the last picture and (60, 5), above it,
    // the window.
    ExpectShows(cell, {{60, 40, qRgb(200, 0, 0)}, {60, 5, kWindowColour}});
}

TEST(RenderSurface, TheWindowShowsAroundThePictureAndWhereAPictureNoLongerIs)
{
    CCell cell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell.parent));
    // Letterboxed: bars above and below the picture.
    cell.pSurface->Present(Solid(120, 60, 0xFF0000FFu, 0, 10));
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1; }));
    Settle();
    // A 120 x 60 picture at (0, 10) covers rows 10 to 69 of the 120 x 80 surface, and the mask is
    // exactly that rectangle, so the window paints through the bars above and below.
    EXPECT_EQ(cell.pSurface->mask(), QRegion(0, 10, 120, 60));
    {
        // Rows 9 and 70 at (60, 9) and (60, 70) lie one pixel outside the picture on either side.
        SCOPED_TRACE("letterbox");
        ExpectShows(cell, {{0, 10, 0xFF0000FFu}, {119, 69, 0xFF0000FFu}, {60, 40, 0xFF0000FFu},
                           {60, 9, kWindowColour}, {60, 70, kWindowColour}, {0, 0, kWindowColour},
                           {119, 79, kWindowColour}});
    }

    // Pillarboxed now: the strips the old picture covered and the new one does not are the window's.
    cell.pSurface->Present(Solid(80, 80, 0xFF00FF00u, 20, 0));
    // The 80 x 80 picture at x 20 covers columns 20 to 99; (19, 10) and (100, 69) lay inside the
    // old picture and must now read the window colour, showing those old pixels were repainted.
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 2; }));
    Settle();
    {
        SCOPED_TRACE("pillarbox");
        ExpectShows(cell, {{20, 0, 0xFF00FF00u}, {99, 79, 0xFF00FF00u}, {60, 40, 0xFF00FF00u},
                           {10, 40, kWindowColour}, {19, 10, kWindowColour}, {100, 69, kWindowColour},
                           {119, 40, kWindowColour}});
    }

    // Cleared: the window again under the whole old rectangle, and the surface no longer masked.
    cell.pSurface->Clear();
    // Clearing counts as done once the mask is empty; the points checked then lie inside the last
    // picture's rectangle.
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->mask().isEmpty(); }));
    Settle();
    {
        SCOPED_TRACE("cleared");
        ExpectShows(cell, {{20, 0, kWindowColour}, {60, 40, kWindowColour}, {99, 79, kWindowColour}});
    }
}

TEST(RenderSurface, TakesTheSizeItsWindowGotWhileHidden)
{
    // Both cases resize the host to 300 x 150 while the top-level window is still hidden: in the
    // first the host is the hidden top window itself, created at 200 x 100; in the second it is a
    // visible 200 x 100 child inside a hidden 300 x 150 top window.
    const struct {
        const char* pszCase;
        bool bHiddenAncestor;   // the window itself is shown, inside a hidden one
    } aCases[] = {{"hidden window", false}, {"hidden ancestor", true}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszCase);
        CWnd top;
        CWnd child;
        CWnd* pHost = &top;
        ASSERT_TRUE(top.Create(nullptr, 0, QRect(0, 0, c.bHiddenAncestor ? 300 : 200, c.bHiddenAncestor ? 150 : 100),
                               WS_POPUP));
        if (c.bHiddenAncestor) {
            ASSERT_TRUE(child.Create(&top, 0, QRect(0, 0, 200, 100), WS_CHILD | WS_VISIBLE));
            pHost = &child;
        }
        auto* pSurface = new CRenderSurface(pHost);
        // The resize comes after the surface exists and before anything is shown, so the surface
        // has to follow a size change made while it was not visible.
        pHost->MoveWindow(0, 0, 300, 150);
        top.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();

        int w = 0;
        int h = 0;
        pSurface->GetSize(w, h);
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 150);
        EXPECT_EQ(pSurface->geometry(), QRect(0, 0, 300, 150));
        // A picture in the part the window gained while hidden is shown whole.
        pSurface->Present(Solid(100, 50, 0xFFFF0000u, 200, 100));
        ASSERT_TRUE(PumpUntil([&] { return pSurface->PaintedFrames() >= 1; }));
        const QImage image = top.GetWidget()->grab().toImage();
        EXPECT_EQ(image.pixel(200, 100) | 0xFF000000u, 0xFFFF0000u);
        EXPECT_EQ(image.pixel(299, 149) | 0xFF000000u, 0xFFFF0000u);
        child.DestroyWindow();
        top.DestroyWindow();
    }
}

TEST(RenderSurface, PaintsThePictureAtItsRectangleAndLeavesTheRestToTheWindow)
{
    CCell cell;
    // The constructor registers the surface under its handle at once, before the window is even
    // exposed.
    EXPECT_TRUE(media::CVideoSurfaceRegistry::Get().IsRegistered(cell.hHandle));
    int w = 0;
    int h = 0;
    cell.pSurface->GetSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    // Presents through the registry by handle from another thread, as a decoder would.
    std::thread decoder([&] { media::CVideoSurfaceRegistry::Get().Present(cell.hHandle, Solid(40, 30, 0xFF0000FFu, 10, 20)); });
    decoder.join();
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1; }));
    // The 40 x 30 picture at (10, 20) covers x 10 to 49 and y 20 to 49; (50, 20), (9, 20) and (10,
    // 50) are one pixel past its right, left and bottom edges.
    EXPECT_EQ(cell.At(10, 20), 0xFF0000FFu);
    EXPECT_EQ(cell.At(49, 49), 0xFF0000FFu);
    EXPECT_EQ(cell.At(50, 20), kWindowColour);
    EXPECT_EQ(cell.At(9, 20), kWindowColour);
    EXPECT_EQ(cell.At(10, 50), kWindowColour);

    // One pass of the event loop after Clear has to be enough for HasPicture to turn false and for
    // the picture's area to show the window again.
    cell.pSurface->Clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cell.pSurface->HasPicture());
    EXPECT_EQ(cell.At(20, 25), kWindowColour);
}

TEST(RenderSurface, KeepsOnlyTheNewestPictureAndPaintsItOnce)
{
    CCell cell;
    // A hundred pictures arrive from one thread before the event loop runs at all; every one of
    // them is counted as presented.
    std::thread decoder([&] {
        for (int i = 0; i < 100; ++i) {
            cell.pSurface->Present(Solid(20, 20, qRgb(i, 255 - i, 7), 0, 0, i));
        }
    });
    decoder.join();
    EXPECT_EQ(cell.pSurface->PresentedFrames(), 100);
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1; }));
    QCoreApplication::processEvents();
    // Only one or two paints may follow the burst, so presenting has to replace a waiting picture
    // rather than queue a repaint for each.
    EXPECT_LE(cell.pSurface->PaintedFrames(), 2) << "one posted repaint for a burst of pictures";
    // The picture kept is the last one, i = 99, whose colour is qRgb(99, 255 - 99, 7) = qRgb(99,
    // 156, 7).
    EXPECT_EQ(cell.At(5, 5), qRgb(99, 156, 7));
}

TEST(RenderSurface, RegistersForItsWindowAndFollowsItsSize)
{
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, 0, QRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE));
    // Constructed without a handle, the surface takes its window's handle and registers under it,
    // as the next two checks require.
    auto* pSurface = new CRenderSurface(&host);
    EXPECT_EQ(pSurface->Handle(), static_cast<void*>(host.GetSafeHwnd()));
    EXPECT_TRUE(media::CVideoSurfaceRegistry::Get().IsRegistered(host.GetSafeHwnd()));
    // The size reported through the registry follows the window after the move resizes it.
    host.MoveWindow(0, 0, 300, 150);
    QCoreApplication::processEvents();
    int w = 0;
    int h = 0;
    ASSERT_TRUE(media::CVideoSurfaceRegistry::Get().GetSize(host.GetSafeHwnd(), w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    int nOverlay = 0;
    // The overlay painter is called with the painter while the surface paints; the wait needs both
    // an overlay call and a painted frame.
    pSurface->SetOverlayPainter([&](QPainter&) { ++nOverlay; });
    pSurface->Present(Solid(10, 10, 0xFF00FF00u));
    ASSERT_TRUE(PumpUntil([&] { return nOverlay >= 1 && pSurface->PaintedFrames() >= 1; }));
    host.DestroyWindow();
    // Destroying the window also removes the surface's registration.
    EXPECT_FALSE(media::CVideoSurfaceRegistry::Get().IsRegistered(host.GetSafeHwnd()));
}

TEST(RenderSurface, CanBeDestroyedWhileADecoderThreadPresents)
{
    // Twenty rounds give the destruction many chances to fall between two Present calls of the
    // decoder thread.
    for (int iRound = 0; iRound < 20; ++iRound) {
        auto pCell = std::make_unique<CCell>();
        void* hHandle = pCell->hHandle;
        std::atomic<bool> bStop{false};
        std::atomic<int> nMissed{0};
        const media::CVideoPicture picture = Solid(64, 48, 0xFFFF0000u);
        std::thread decoder([&] {
            while (!bStop.load()) {
                // Present through the registry returns false when no surface is registered for the
                // handle; each such miss is counted.
                if (!media::CVideoSurfaceRegistry::Get().Present(hHandle, picture)) {
                    nMissed.fetch_add(1);
                }
            }
        });
        // The surface pointer is taken before reset, since pCell owns the window that owns the
        // surface.
        CRenderSurface* pSurface = pCell->pSurface;
        // More than ten presented frames shows the decoder is running before the window is
        // destroyed.
        ASSERT_TRUE(PumpUntil([&] { return pSurface->PresentedFrames() > 10; }));
        pCell.reset();  // the surface goes with its window, mid-flood
        QCoreApplication::processEvents();
        EXPECT_FALSE(media::CVideoSurfaceRegistry::Get().IsRegistered(hHandle));
        // No surface any more: the decoder's pictures are dropped.
        EXPECT_TRUE(PumpUntil([&] { return nMissed.load() > 0; }));
        // Stop and join before the round ends, so the thread never outlives the locals it reads by
        // reference.
        bStop.store(true);
        decoder.join();
    }
}
