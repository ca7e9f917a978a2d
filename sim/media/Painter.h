#pragma once
#include <string_view>

#include "media/Picture.h"

// Filled shapes and bitmap text drawn into a YUV picture. Coordinates are pixels as doubles (a
// pixel's centre is at +0.5); everything is clipped to the picture. Chroma is drawn for the 2x2
// blocks whose centre lies inside the shape. Alpha is 0..256 (256 opaque).
namespace camsim {

struct CPointF {
    double x = 0, y = 0;
};

class CPainter {
public:
    explicit CPainter(CPicture& pic) : m_pic(pic) {}

    void FillRect(double x0, double y0, double x1, double y1, const CYuv& c, int iAlpha = 256);
    // Outline of width dWidth inside the rectangle.
    void FrameRect(double x0, double y0, double x1, double y1, double dWidth, const CYuv& c);
    void FillEllipse(double cx, double cy, double rx, double ry, const CYuv& c, int iAlpha = 256);
    // Convex polygon, up to 16 points in either winding.
    void FillPolygon(const CPointF* pPoints, int iCount, const CYuv& c, int iAlpha = 256);
    // A straight stroke of width dWidth with square ends.
    void Line(double x0, double y0, double x1, double y1, double dWidth, const CYuv& c, int iAlpha = 256);
    // Rows y0..y1 painted with a vertical gradient from top to bottom.
    void VerticalGradient(double y0, double y1, double x0, double x1, const CYuv& top, const CYuv& bottom);

    // UTF-8 text in the 5x7 font, dScale pixels per font dot, top-left at (x, y). Characters outside
    // ASCII are folded to their Latin base letter or shown as '?'.
    void Text(double x, double y, double dScale, std::string_view text, const CYuv& c, int iAlpha = 256);
    // Text with a one-dot dark outline, readable on any background.
    void TextOutlined(double x, double y, double dScale, std::string_view text, const CYuv& c, const CYuv& outline);
    static double TextWidth(std::string_view text, double dScale);
    static double TextHeight(double dScale) { return 7 * dScale; }

    CPicture& Picture() { return m_pic; }

private:
    template <class F>
    void _fill(double dTop, double dBottom, F fnSpan, const CYuv& c, int iAlpha);

    CPicture& m_pic;
};

}  // namespace camsim
