// The window layer's render surface: pictures from other threads painted at their rectangle on the
// user-interface thread, newest only, cleared, sized with its window, and safe to destroy while a
// decoder thread keeps presenting.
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

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr QRgb kWindowColour = 0xFF204060u;

// A picture of one colour (0xRRGGBB), BGRA in memory.
media::CVideoPicture Solid(int w, int h, QRgb rgb, int x = 0, int y = 0, int iSeq = 0)
{
    const int iStride = w * 4;
    auto pBytes = std::shared_ptr<uint8_t>(new uint8_t[static_cast<size_t>(iStride) * h], std::default_delete<uint8_t[]>());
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
    QWidget parent;
    CRenderSurface* pSurface = nullptr;
    void* hHandle = reinterpret_cast<void*>(0x5151);

    CCell()
    {
        parent.resize(120, 80);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, QColor::fromRgb(kWindowColour));
        parent.setPalette(pal);
        parent.setAutoFillBackground(true);
        pSurface = new CRenderSurface(&parent, hHandle);
        parent.show();
    }
    QRgb At(int x, int y) { return parent.grab().toImage().pixel(x, y) | 0xFF000000u; }
};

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

}  // namespace

TEST(RenderSurface, PaintsThePictureAtItsRectangleAndLeavesTheRestToTheWindow)
{
    CCell cell;
    EXPECT_TRUE(media::CVideoSurfaceRegistry::Get().IsRegistered(cell.hHandle));
    int w = 0;
    int h = 0;
    cell.pSurface->GetSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    std::thread decoder([&] { media::CVideoSurfaceRegistry::Get().Present(cell.hHandle, Solid(40, 30, 0xFF0000FFu, 10, 20)); });
    decoder.join();
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1; }));
    EXPECT_EQ(cell.At(10, 20), 0xFF0000FFu);
    EXPECT_EQ(cell.At(49, 49), 0xFF0000FFu);
    EXPECT_EQ(cell.At(50, 20), kWindowColour);
    EXPECT_EQ(cell.At(9, 20), kWindowColour);
    EXPECT_EQ(cell.At(10, 50), kWindowColour);

    cell.pSurface->Clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cell.pSurface->HasPicture());
    EXPECT_EQ(cell.At(20, 25), kWindowColour);
}

TEST(RenderSurface, KeepsOnlyTheNewestPictureAndPaintsItOnce)
{
    CCell cell;
    std::thread decoder([&] {
        for (int i = 0; i < 100; ++i) {
            cell.pSurface->Present(Solid(20, 20, qRgb(i, 255 - i, 7), 0, 0, i));
        }
    });
    decoder.join();
    EXPECT_EQ(cell.pSurface->PresentedFrames(), 100);
    ASSERT_TRUE(PumpUntil([&] { return cell.pSurface->PaintedFrames() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_LE(cell.pSurface->PaintedFrames(), 2) << "one posted repaint for a burst of pictures";
    EXPECT_EQ(cell.At(5, 5), qRgb(99, 156, 7));
}

TEST(RenderSurface, RegistersForItsWindowAndFollowsItsSize)
{
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, 0, QRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE));
    auto* pSurface = new CRenderSurface(&host);
    EXPECT_EQ(pSurface->Handle(), static_cast<void*>(host.GetSafeHwnd()));
    EXPECT_TRUE(media::CVideoSurfaceRegistry::Get().IsRegistered(host.GetSafeHwnd()));
    host.MoveWindow(0, 0, 300, 150);
    QCoreApplication::processEvents();
    int w = 0;
    int h = 0;
    ASSERT_TRUE(media::CVideoSurfaceRegistry::Get().GetSize(host.GetSafeHwnd(), w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    int nOverlay = 0;
    pSurface->SetOverlayPainter([&](QPainter&) { ++nOverlay; });
    pSurface->Present(Solid(10, 10, 0xFF00FF00u));
    ASSERT_TRUE(PumpUntil([&] { return nOverlay >= 1 && pSurface->PaintedFrames() >= 1; }));
    host.DestroyWindow();
    EXPECT_FALSE(media::CVideoSurfaceRegistry::Get().IsRegistered(host.GetSafeHwnd()));
}

TEST(RenderSurface, CanBeDestroyedWhileADecoderThreadPresents)
{
    for (int iRound = 0; iRound < 20; ++iRound) {
        auto pCell = std::make_unique<CCell>();
        void* hHandle = pCell->hHandle;
        std::atomic<bool> bStop{false};
        std::atomic<int> nMissed{0};
        const media::CVideoPicture picture = Solid(64, 48, 0xFFFF0000u);
        std::thread decoder([&] {
            while (!bStop.load()) {
                if (!media::CVideoSurfaceRegistry::Get().Present(hHandle, picture)) {
                    nMissed.fetch_add(1);
                }
            }
        });
        CRenderSurface* pSurface = pCell->pSurface;
        ASSERT_TRUE(PumpUntil([&] { return pSurface->PresentedFrames() > 10; }));
        pCell.reset();  // the surface goes with its window, mid-flood
        QCoreApplication::processEvents();
        EXPECT_FALSE(media::CVideoSurfaceRegistry::Get().IsRegistered(hHandle));
        // No surface any more: the decoder's pictures are dropped.
        EXPECT_TRUE(PumpUntil([&] { return nMissed.load() > 0; }));
        bStop.store(true);
        decoder.join();
    }
}
