#pragma once
// Geometry of the video windows, free of windows so it can be checked on its own: the picture fitted
// to the stream's aspect ratio, the grid's cells and lines for one or four windows, the focus frame,
// and the conversion of a drawn rectangle from screen points into video pixels.
//
// Rectangles here are edge rectangles as the camera library and the drawing packets use them:
// left and top inside, right and bottom one past the last pixel (width = right - left).

#include <QRect>

struct SEdgeRect {
    int iLeft = 0;
    int iTop = 0;
    int iRight = 0;
    int iBottom = 0;

    int Width() const { return iRight - iLeft; }
    int Height() const { return iBottom - iTop; }
    bool IsEmpty() const { return iRight <= iLeft || iBottom <= iTop; }
    bool operator==(const SEdgeRect& o) const = default;

    // Pixel rectangle of the window layer (empty edge rectangles give an empty QRect at the origin).
    QRect ToQRect() const { return IsEmpty() ? QRect() : QRect(iLeft, iTop, Width(), Height()); }
    static SEdgeRect FromQRect(const QRect& rc)
    {
        return rc.isEmpty() ? SEdgeRect{} : SEdgeRect{rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()};
    }
};

// ---- aspect fit ----

// The picture size (w, h) that keeps the stream's aspect ratio inside a client area cw x ch, by the
// integer rule: start with the stream size; narrow it to the client width, then lower it to the
// client height; widen a picture narrower than the client to the client width and lower it again if
// it then overflows the height. Arithmetic is 64-bit, so any frame size is safe. False (w, h left 0)
// when a stream or client side is not positive.
bool FitVideoSize(int iVideoW, int iVideoH, int iClientW, int iClientH, int& iW, int& iH);

// The fitted picture centred in a client area cw x ch at (0, 0): left = (cw - w) / 2 (arithmetic
// shift), top likewise. The whole client area when the fit is not possible.
SEdgeRect FitVideoRect(int iVideoW, int iVideoH, int iClientW, int iClientH);

// ---- grid arrangement ----

constexpr int kGridCells = 4;
constexpr int kMaxGridLines = 10;

struct SGridLayout {
    QRect arcCells[kGridCells];        // x, y, width, height in the grid's client area
    int aiLinesX[kMaxGridLines] = {};  // x of the vertical lines
    int aiLinesY[kMaxGridLines] = {};  // y of the horizontal lines
    int iLines = 0;                    // lines per direction: 2 single, 3 quarter
};

// Cells and lines of a grid client area W x H. Quarter: w = (W - 3) / 2, h = (H - 3) / 2, cells at
// (1, 1), (w + 2, 1), (1, h + 2), (w + 2, h + 2), lines at 0, w + 1, W - 1 (and likewise in y).
// Single: cell 0 at (1, 1, W - 2, H - 2), the others empty, lines at 0 and W - 1 (0 and H - 1).
SGridLayout ArrangeGrid(int iWidth, int iHeight, bool bSingle);

// The focus frame's corners (left, top) and (right, bottom), inclusive; false when no frame is drawn
// (no focus, or a focus cell the quarter lines do not cover). Maximised: (0, 0) to the recorded
// (W - 1, H - 1); single: from the first to the second line; quarter: between the lines around the
// focus cell.
bool FocusFrame(const SGridLayout& grid, bool bSingleLayout, bool bMaximised, int iMaxRight, int iMaxBottom,
                int iFocusIndex, QPoint& ptTopLeft, QPoint& ptBottomRight);

// ---- drawing on the video ----

// The area a drawing keeps to: the whole video area, or, with the narrowing flag, its right half and
// its middle half vertically.
SEdgeRect DrawConfinement(const SEdgeRect& rcVideo, bool bNarrow);

// The rectangle spanned by two screen points, in video pixels of a vw x vh stream shown in the screen
// area rcVideo: left = vw * (x0 - A.left) / width(A) and so on (integer division, 64-bit), each value
// clamped to the 16-bit range the packets carry. False for an empty area or a non-positive stream size.
bool ScreenToVideoRect(const QPoint& ptStart, const QPoint& ptEnd, const SEdgeRect& rcVideo, int iVideoW, int iVideoH,
                       SEdgeRect& rcOut);

// Resolution class of a stream width: 1 up to 720, 2 up to 1280, 3 up to 1920, 5 above.
int DrawResolutionClass(int iVideoW);
// Mark line thickness for a stream width: 8 up to 1280, 16 up to 1920, 24 up to 3840, 48 above.
int DrawLineThickness(int iVideoW);
