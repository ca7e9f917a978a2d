/*
 * Rasterises shapes into the three planes of a YUV picture by scanlines. Every filled shape
 * reduces to _fill, which walks luma rows and then chroma rows and asks a shape-specific span
 * callback for the horizontal extent at each row's centre. FrameRect, Line, VerticalGradient and
 * the text routines in turn reduce to FillRect or FillPolygon. Blending is per sample in
 * _blend_row, so shapes drawn later cover earlier ones.
 */
#include "media/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/Font5x7.h"

namespace camsim {

namespace {

inline void _blend_row(uint8_t* p, int n, uint8_t v, int iAlpha)
{
    // Alpha 256 or more is opaque and skips the arithmetic; otherwise weights sum to 256: old 100,
    // colour 200, alpha 128 gives (100*128 + 200*128) >> 8 = 150.
    if (iAlpha >= 256) {
        std::memset(p, v, static_cast<size_t>(n));
        return;
    }
    const int iKeep = 256 - iAlpha;
    const int iAdd = v * iAlpha;
    for (int i = 0; i < n; ++i) {
        p[i] = static_cast<uint8_t>((p[i] * iKeep + iAdd) >> 8);
    }
}

// First index whose centre (i + 0.5) is at or right of d.
inline int _first(double d)
{
    // d = 2.3 gives ceil(1.8) = 2, since pixel 2's centre 2.5 lies right of 2.3 and pixel 1's
    // centre 1.5 does not; a d exactly on a centre includes that pixel.
    return static_cast<int>(std::ceil(d - 0.5));
}

}  // namespace

template <class F>
void CPainter::_fill(double dTop, double dBottom, F fnSpan, const CYuv& c, int iAlpha)
{
    // Zero alpha, empty or inverted ranges and NaN bounds draw nothing.
    if (iAlpha <= 0 || !(dBottom > dTop)) {
        return;
    }
    const int w = m_pic.Width(), h = m_pic.Height();
    // Luma rows whose centre lies in [dTop, dBottom).
    const int y0 = std::max(0, _first(dTop));
    // The end index is exclusive, so a shape from 4 to 8 covers rows 4..7, whose centres 4.5..7.5
    // lie inside.
    const int y1 = std::min(h, _first(dBottom));
    uint8_t* pY = m_pic.Plane(0);
    for (int y = y0; y < y1; ++y) {
        double xa = 0, xb = 0;
        // The callback may refuse a row, for example when an ellipse or polygon does not reach it.
        if (!fnSpan(y + 0.5, xa, xb)) {
            continue;
        }
        const int x0 = std::max(0, _first(xa));
        const int x1 = std::min(w, _first(xb));
        if (x1 > x0) {
            _blend_row(pY + static_cast<size_t>(y) * static_cast<size_t>(w) + x0, x1 - x0, c.y, iAlpha);
        }
    }
    // Chroma blocks: centre of block (cx, cy) is luma (2cx + 1, 2cy + 1).
    const int cw = m_pic.ChromaWidth(), ch = m_pic.ChromaHeight();
    // Chroma rows are chosen on their own by block centre 2cy + 1 in [dTop, dBottom): 4..8 gives
    // cy 2 and 3 with centres 5 and 7, so a very thin shape may touch luma only.
    const int cy0 = std::max(0, static_cast<int>(std::ceil((dTop - 1) / 2)));
    const int cy1 = std::min(ch, static_cast<int>(std::ceil((dBottom - 1) / 2)));
    uint8_t* pU = m_pic.Plane(1);
    uint8_t* pV = m_pic.Plane(2);
    for (int cy = cy0; cy < cy1; ++cy) {
        double xa = 0, xb = 0;
        if (!fnSpan(2.0 * cy + 1, xa, xb)) {
            continue;
        }
        // Columns map the same way: block cx is covered when 2cx + 1 lies in [xa, xb).
        const int x0 = std::max(0, static_cast<int>(std::ceil((xa - 1) / 2)));
        const int x1 = std::min(cw, static_cast<int>(std::ceil((xb - 1) / 2)));
        if (x1 > x0) {
            const size_t nOff = static_cast<size_t>(cy) * static_cast<size_t>(cw) + static_cast<size_t>(x0);
            _blend_row(pU + nOff, x1 - x0, c.u, iAlpha);
            _blend_row(pV + nOff, x1 - x0, c.v, iAlpha);
        }
    }
}

void CPainter::FillRect(double x0, double y0, double x1, double y1, const CYuv& c, int iAlpha)
{
    // Corners may come in any order.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    _fill(y0, y1, [&](double, double& xa, double& xb) { xa = x0; xb = x1; return true; }, c, iAlpha);
}

void CPainter::FrameRect(double x0, double y0, double x1, double y1, double dWidth, const CYuv& c)
{
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // The band width is capped at half of each side so the bands never overlap: a 10 by 4 box with
    // width 3 gets d = 2, its top and bottom bands meet and its side bands are empty.
    const double d = std::min({dWidth, (x1 - x0) / 2, (y1 - y0) / 2});
    if (d <= 0) {
        // A degenerate rectangle is a line of the width.
        FillRect(x0 - dWidth / 2, y0 - dWidth / 2, x1 + dWidth / 2, y1 + dWidth / 2, c);
        return;
    }
    // Top and bottom bands span the full width; the side bands fill only the height between them.
    FillRect(x0, y0, x1, y0 + d, c);
    FillRect(x0, y1 - d, x1, y1, c);
    FillRect(x0, y0 + d, x0 + d, y1 - d, c);
    FillRect(x1 - d, y0 + d, x1, y1 - d, c);
}

void CPainter::FillEllipse(double cx, double cy, double rx, double ry, const CYuv& c, int iAlpha)
{
    if (rx <= 0 || ry <= 0) {
        return;
    }
    _fill(cy - ry, cy + ry,
          [&](double y, double& xa, double& xb) {
              // The half-width at y is rx*sqrt(1 - t*t): rx 10, ry 5 and y 3 from the centre give
              // t 0.6 and half-width 8; rows at or beyond the poles are skipped.
              const double t = (y - cy) / ry;
              const double q = 1 - t * t;
              if (q <= 0) {
                  return false;
              }
              const double dx = rx * std::sqrt(q);
              xa = cx - dx;
              xb = cx + dx;
              return true;
          },
          c, iAlpha);
}

void CPainter::FillPolygon(const CPointF* pPoints, int iCount, const CYuv& c, int iAlpha)
{
    // Outside 3..16 points nothing is drawn.
    if (iCount < 3 || iCount > 16) {
        return;
    }
    double dTop = pPoints[0].y, dBottom = pPoints[0].y;
    for (int i = 1; i < iCount; ++i) {
        dTop = std::min(dTop, pPoints[i].y);
        dBottom = std::max(dBottom, pPoints[i].y);
    }
    _fill(dTop, dBottom,
          [&](double y, double& xa, double& xb) {
              bool bAny = false;
              for (int i = 0; i < iCount; ++i) {
                  const CPointF& a = pPoints[i];
                  const CPointF& b = pPoints[(i + 1) % iCount];
                  // The half-open test counts a shared vertex once per edge and skips horizontal
                  // edges, so the division below never has b.y equal to a.y.
                  if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                      const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                      // The span runs from the leftmost to the rightmost crossing, which fills a
                      // convex outline fully in either winding.
                      if (!bAny) {
                          xa = xb = x;
                          bAny = true;
                      } else {
                          xa = std::min(xa, x);
                          xb = std::max(xb, x);
                      }
                  }
              }
              return bAny;
          },
          c, iAlpha);
}

void CPainter::Line(double x0, double y0, double x1, double y1, double dWidth, const CYuv& c, int iAlpha)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // A zero-length stroke becomes a square of the width centred on the point.
    if (len < 1e-9) {
        FillRect(x0 - dWidth / 2, y0 - dWidth / 2, x0 + dWidth / 2, y0 + dWidth / 2, c, iAlpha);
        return;
    }
    // Half-width normal and a half-width extension along the line (square ends).
    const double nx = -dy / len * dWidth / 2, ny = dx / len * dWidth / 2;
    const double ex = dx / len * dWidth / 2, ey = dy / len * dWidth / 2;
    const CPointF quad[4] = {{x0 - ex + nx, y0 - ey + ny},
                             {x1 + ex + nx, y1 + ey + ny},
                             {x1 + ex - nx, y1 + ey - ny},
                             {x0 - ex - nx, y0 - ey - ny}};
    FillPolygon(quad, 4, c, iAlpha);
}

void CPainter::VerticalGradient(double y0, double y1, double x0, double x1, const CYuv& top, const CYuv& bottom)
{
    // About one band per two rows, between 1 and 64: a 40-row span gives 20 bands, the first
    // coloured at fraction 0.025 and the last at 0.975.
    const int iSteps = std::max(1, std::min(64, static_cast<int>((y1 - y0) / 2)));
    const double dStep = (y1 - y0) / iSteps;
    for (int i = 0; i < iSteps; ++i) {
        FillRect(x0, y0 + i * dStep, x1, y0 + (i + 1) * dStep, Mix(top, bottom, (i + 0.5) / iSteps));
    }
}

double CPainter::TextWidth(std::string_view text, double dScale)
{
    size_t n = 0;
    for (size_t nPos = 0; nPos < text.size();) {
        // NextFontChar advances nPos over one character, so n counts characters, not bytes.
        NextFontChar(text, nPos);
        ++n;
    }
    // Each character takes 6 dots (5 glyph columns and a gap), with no gap after the last: "ab" at
    // scale 2 is (12 - 1) * 2 = 22 pixels.
    return n == 0 ? 0 : (static_cast<double>(n) * 6 - 1) * dScale;
}

void CPainter::Text(double x, double y, double dScale, std::string_view text, const CYuv& c, int iAlpha)
{
    double dx = x;
    for (size_t nPos = 0; nPos < text.size();) {
        const uint8_t* pRows = Glyph5x7(NextFontChar(text, nPos));
        for (int r = 0; r < 7; ++r) {
            const uint8_t by = pRows[r];
            // One rectangle per run of dots.
            for (int b = 0; b < 5;) {
                // Bit 0x10 is the leftmost of the five columns.
                if (!(by & (0x10 >> b))) {
                    ++b;
                    continue;
                }
                int e = b;
                while (e < 5 && (by & (0x10 >> e))) {
                    ++e;
                }
                // A run of set bits becomes a single rectangle, so 0x1C (the three leftmost dots)
                // draws one box 3 dots wide.
                FillRect(dx + b * dScale, y + r * dScale, dx + e * dScale, y + (r + 1) * dScale, c, iAlpha);
                b = e;
            }
        }
        dx += 6 * dScale;
    }
}

void CPainter::TextOutlined(double x, double y, double dScale, std::string_view text, const CYuv& c,
                            const CYuv& outline)
{
    // The offset is at least one pixel and half a dot at larger scales; the four shifted copies go
    // first so the main text lands on top.
    const double d = std::max(1.0, dScale / 2);
    for (const CPointF& o : {CPointF{-d, 0}, CPointF{d, 0}, CPointF{0, -d}, CPointF{0, d}}) {
        Text(x + o.x, y + o.y, dScale, text, outline);
    }
    Text(x, y, dScale, text, c);
}

}  // namespace camsim
