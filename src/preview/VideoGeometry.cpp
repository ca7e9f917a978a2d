/*
 * Pure integer geometry for the preview: aspect-fitting a stream into a client area, laying out
 * one or four grid cells with one-pixel lines, locating the focus frame, and mapping a dragged
 * screen rectangle into video pixels. FitVideoRect builds on FitVideoSize, and FocusFrame reads
 * the lines that ArrangeGrid produced. Nothing keeps state between calls.
 */
#include "preview/VideoGeometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Takes 64-bit input so the products in ScreenToVideoRect are clamped before they are narrowed to
// int.
int _clamp_int16(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

bool FitVideoSize(int iVideoW, int iVideoH, int iClientW, int iClientH, int& iW, int& iH)
{
    iW = 0;
    iH = 0;
    if (iVideoW <= 0 || iVideoH <= 0 || iClientW <= 0 || iClientH <= 0)
        return false;
    const int64_t vw = iVideoW;
    const int64_t vh = iVideoH;
    const int64_t cw = iClientW;
    const int64_t ch = iClientH;
    int64_t w = vw;
    int64_t h = vh;
    // Example: a 640x480 stream in a 1000x500 client skips the first two steps. The third step
    // widens it to 1000x750, then lowers it to 666x500 (500 * 640 / 480, rounded down).
    if (cw < w) {
        h = cw * vh / vw;
        w = cw;
    }
    if (ch < h) {
        w = ch * vw / vh;
        h = ch;
    }
    if (w < cw) {
        h = cw * vh / vw;
        w = cw;
        if (ch < h) {
            w = ch * vw / vh;
            h = ch;
        }
    }
    // Both now lie within the client size.
    iW = static_cast<int>(w);
    iH = static_cast<int>(h);
    return true;
}

SEdgeRect FitVideoRect(int iVideoW, int iVideoH, int iClientW, int iClientH)
{
    const SEdgeRect rcClient{0, 0, std::max(iClientW, 0), std::max(iClientH, 0)};
    int w = 0;
    int h = 0;
    // A fit that fills the client exactly, such as a 1600x900 stream in a 1600x900 client, returns
    // the client rectangle directly.
    if (!FitVideoSize(iVideoW, iVideoH, iClientW, iClientH, w, h) || (w == iClientW && h == iClientH))
        return rcClient;
    SEdgeRect rc;
    // 666x500 in 1000x500 gives left 167, right 833, top 0 and bottom 500.
    rc.iLeft = (iClientW - w) >> 1;
    rc.iRight = rc.iLeft + w;
    rc.iTop = (iClientH - h) >> 1;
    rc.iBottom = rc.iTop + h;
    return rc;
}

SGridLayout ArrangeGrid(int iWidth, int iHeight, bool bSingle)
{
    SGridLayout grid;
    const int W = std::max(iWidth, 0);
    const int H = std::max(iHeight, 0);
    if (bSingle) {
        // Cell 0 sits inside a one-pixel border. The max keeps a window under 2 pixels from
        // producing negative sizes.
        grid.arcCells[0] = QRect(1, 1, std::max(W - 2, 0), std::max(H - 2, 0));
        for (int i = 1; i < kGridCells; ++i)
            grid.arcCells[i] = QRect(0, 0, 0, 0);
        grid.iLines = 2;
        grid.aiLinesX[0] = 0;
        grid.aiLinesX[1] = W - 1;
        grid.aiLinesY[0] = 0;
        grid.aiLinesY[1] = H - 1;
        return grid;
    }
    // Example: 803x603 gives 400x300 cells at (1, 1), (402, 1), (1, 302) and (402, 302). The lines
    // lie at 0, 401 and 802 in x and at 0, 301 and 602 in y. The three one-pixel lines take up the
    // 3 that is subtracted.
    const int w = std::max((W - 3) / 2, 0);
    const int h = std::max((H - 3) / 2, 0);
    grid.arcCells[0] = QRect(1, 1, w, h);
    grid.arcCells[1] = QRect(w + 2, 1, w, h);
    grid.arcCells[2] = QRect(1, h + 2, w, h);
    grid.arcCells[3] = QRect(w + 2, h + 2, w, h);
    grid.iLines = 3;
    grid.aiLinesX[0] = 0;
    grid.aiLinesX[1] = w + 1;
    grid.aiLinesX[2] = W - 1;
    grid.aiLinesY[0] = 0;
    grid.aiLinesY[1] = h + 1;
    grid.aiLinesY[2] = H - 1;
    return grid;
}

bool FocusFrame(const SGridLayout& grid, bool bSingleLayout, bool bMaximised, int iMaxRight, int iMaxBottom,
                int iFocusIndex, QPoint& ptTopLeft, QPoint& ptBottomRight)
{
    if (iFocusIndex < 0 || iFocusIndex >= kGridCells)
        return false;
    // Maximised ignores the grid, for any focus index in range.
    if (bMaximised) {
        ptTopLeft = QPoint(0, 0);
        ptBottomRight = QPoint(iMaxRight, iMaxBottom);
        return true;
    }
    // A default-constructed layout has no lines, so no frame is drawn.
    if (grid.iLines < 2)
        return false;
    if (bSingleLayout || grid.iLines < 3) {
        ptTopLeft = QPoint(grid.aiLinesX[0], grid.aiLinesY[0]);
        ptBottomRight = QPoint(grid.aiLinesX[1], grid.aiLinesY[1]);
        return true;
    }
    // Index 3, for example, is column 1, row 1, and spans from the second to the third line in
    // each direction.
    const int iCol = iFocusIndex % 2;
    const int iRow = iFocusIndex / 2;
    ptTopLeft = QPoint(grid.aiLinesX[iCol], grid.aiLinesY[iRow]);
    ptBottomRight = QPoint(grid.aiLinesX[iCol + 1], grid.aiLinesY[iRow + 1]);
    return true;
}

SEdgeRect DrawConfinement(const SEdgeRect& rcVideo, bool bNarrow)
{
    SEdgeRect rc = rcVideo;
    // Example: (0, 0, 800, 400) narrows to (400, 100, 800, 300); the right edge stays where it
    // was.
    if (bNarrow) {
        const int iHeight = rc.Height();
        rc.iLeft = rc.iLeft + rc.Width() / 2;
        rc.iTop += iHeight / 4;
        rc.iBottom -= iHeight / 4;
    }
    return rc;
}

bool ScreenToVideoRect(const QPoint& ptStart, const QPoint& ptEnd, const SEdgeRect& rcVideo, int iVideoW, int iVideoH,
                       SEdgeRect& rcOut)
{
    rcOut = SEdgeRect{};
    if (rcVideo.IsEmpty() || iVideoW <= 0 || iVideoH <= 0)
        return false;
    // Ordering the points lets the drag run in any direction.
    const int64_t x0 = std::min(ptStart.x(), ptEnd.x());
    const int64_t x1 = std::max(ptStart.x(), ptEnd.x());
    const int64_t y0 = std::min(ptStart.y(), ptEnd.y());
    const int64_t y1 = std::max(ptStart.y(), ptEnd.y());
    const int64_t aw = rcVideo.Width();
    const int64_t ah = rcVideo.Height();
    // Points outside rcVideo give values below 0 or beyond the stream size, limited only by the
    // 16-bit clamp. Example: with rcVideo (100, 50, 900, 500) and a 1920x1080 stream, x 500 maps
    // to 1920 * 400 / 800 = 960 and y 275 maps to 540.
    rcOut.iLeft = _clamp_int16(int64_t(iVideoW) * (x0 - rcVideo.iLeft) / aw);
    rcOut.iRight = _clamp_int16(int64_t(iVideoW) * (x1 - rcVideo.iLeft) / aw);
    rcOut.iTop = _clamp_int16(int64_t(iVideoH) * (y0 - rcVideo.iTop) / ah);
    rcOut.iBottom = _clamp_int16(int64_t(iVideoH) * (y1 - rcVideo.iTop) / ah);
    return true;
}

int DrawResolutionClass(int iVideoW)
{
    // Boundaries are inclusive: 720 is class 1 and 721 is class 2.
    if (iVideoW <= 720)
        return 1;
    if (iVideoW <= 1280)
        return 2;
    if (iVideoW <= 1920)
        return 3;
    return 5;
}

int DrawLineThickness(int iVideoW)
{
    // Boundaries are inclusive here too: 1280 gives 8 and 3840 gives 24.
    if (iVideoW <= 1280)
        return 8;
    if (iVideoW <= 1920)
        return 16;
    if (iVideoW <= 3840)
        return 24;
    return 48;
}
