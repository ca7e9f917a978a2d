/*
 * Paints a login's overlay entries onto a picture with the painter, in list order, so later
 * entries cover earlier ones. Each visible entry's colour code, line width and four values are
 * turned into filled or framed rectangles according to its shape.
 */
#include "media/Overlay.h"

#include <algorithm>

#include "media/Painter.h"

namespace camsim {

namespace {

CYuv _colour(uint8_t byCode)
{
    switch (byCode) {
    case 0: return Rgb(235, 50, 40);
    case 1: return Rgb(40, 220, 60);
    case 2: return Rgb(250, 220, 40);
    case 3: return Rgb(40, 210, 230);
    // Any colour code above 3 draws white.
    default: return Rgb(250, 250, 250);
    }
}

}  // namespace

void DrawOverlay(CPicture& pic, const std::vector<EtcOsdEntry>& vecEntries)
{
    CPainter p(pic);
    const double W = pic.Width(), H = pic.Height();
    for (const EtcOsdEntry& e : vecEntries) {
        if (e.byShow == 0) {
            continue;
        }
        const CYuv c = _colour(e.byColour);
        // Line widths are pulled into 1..16, so a width of 0 still draws one pixel.
        const double lw = std::clamp<double>(e.byLineWidth, 1, 16);
        const double a = e.awValue[0], b = e.awValue[1], cc = e.awValue[2], d = e.awValue[3];
        switch (e.byShape) {
        case WIRE_OSD_SHAPE_RECT:
            // x1, x2, y1, y2; y1 == y2 is a horizontal guide line.
            if (cc == d) {
                p.FillRect(std::min(a, b), cc - lw / 2, std::max(a, b), cc + lw / 2, c);
            } else {
                p.FrameRect(a, cc, b, d, lw, c);
            }
            break;
        case WIRE_OSD_SHAPE_CROSS: {
            // awValue[2] is the full arm length, clamped to at least 4 and at most the larger
            // picture side, then halved to the reach from (a, b).
            const double r = std::clamp(cc, 4.0, std::max(W, H)) / 2;
            p.FillRect(a - r, b - lw / 2, a + r, b + lw / 2, c);
            p.FillRect(a - lw / 2, b - r, a + lw / 2, b + r, c);
            break;
        }
        case WIRE_OSD_SHAPE_POINT: {
            // Only the low byte of awValue[2] sets the dot size, clamped to 2..64; 0x0114 gives
            // 20, a 20-pixel square centred on (a, b).
            const double r = std::clamp<double>(e.awValue[2] & 0xFF, 2, 64) / 2;
            p.FillRect(a - r, b - r, a + r, b + r, c);
            break;
        }
        case WIRE_OSD_SHAPE_CENTRE: {
            // Marker of size awValue[2] at the picture's centre: a square with a small cross.
            const double r = std::clamp(cc, 4.0, std::min(W, H)) / 2;
            const double x = W / 2, y = H / 2;
            p.FrameRect(x - r, y - r, x + r, y + r, lw, c);
            p.FillRect(x - r / 2, y - lw / 2, x + r / 2, y + lw / 2, c);
            p.FillRect(x - lw / 2, y - r / 2, x + lw / 2, y + r / 2, c);
            break;
        }
        // Unknown shapes draw nothing.
        default:
            break;
        }
    }
}

}  // namespace camsim
