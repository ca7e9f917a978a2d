/*
 * Implements CDc's drawing operations on a QPainter that it either borrows or owns. Colours arrive
 * as QRgb and go through _rgb, which drops the alpha byte. Lines and pixels use _pen's 1-px
 * cosmetic solid pen. Line first computes the covered pixels with LinePoints, which leaves out the
 * end point, then draws them inside save/restore so the caller's painter state comes back
 * unchanged. DrawText maps DT_* flags through TextFlagsToQt, then optionally elides, clips and
 * fills the background before drawing.
 */
#include "platform/window/Dc.h"

#include "platform/window/WinDefs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>

namespace {

// Rebuilds the colour from its red, green and blue channels only, so a 0xRRGGBB value whose alpha
// byte is 0 still gives an opaque colour.
QColor _rgb(QRgb c) { return QColor(qRed(c), qGreen(c), qBlue(c)); }

QPen _pen(QRgb c)
{
    QPen pen(_rgb(c));
    pen.setWidth(1);
    // A cosmetic pen stays 1 device pixel wide under any painter transform, so scaled painters
    // still draw hairlines.
    pen.setCosmetic(true);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

} // namespace

CDc::CDc(QPainter& painter) : m_pPainter(&painter) {}

// m_pOwned is declared before m_pPainter, so it is constructed first and m_pPainter can take its
// address; the owned painter ends when the CDc does.
CDc::CDc(QPaintDevice* pDevice) : m_pOwned(std::make_unique<QPainter>(pDevice)), m_pPainter(m_pOwned.get()) {}

CDc::~CDc() = default;

void CDc::DrawBitmap(const QImage& image, const QRect& dst, int srcX, int srcY)
{
    if (image.isNull() || dst.isEmpty())
        return;
    // Only dst's size is taken for the source rectangle. For example, dst (10,20,30,40) with srcX
    // 5 and srcY 6 copies image pixels (5,6) to (34,45) to position (10,20) without scaling.
    m_pPainter->drawImage(dst.topLeft(), image, QRect(srcX, srcY, dst.width(), dst.height()));
}

void CDc::StretchBitmap(const QImage& image, const QRect& dst, const QRect& src)
{
    if (image.isNull() || dst.isEmpty() || src.isEmpty())
        return;
    m_pPainter->drawImage(dst, image, src);
}

// Integer Bresenham for every octant: err holds dx + dy with dy kept negative, and each step moves
// x, y or both. The loop stops on reaching p2, so p2 is never added and p1 == p2 gives an empty
// vector. Example (0,0) to (3,1): dx 3, dy -1, err 2; the points are (0,0), (1,0), (2,1), then the
// loop stops at (3,1).
std::vector<QPoint> LinePoints(const QPoint& p1, const QPoint& p2)
{
    std::vector<QPoint> pts;
    int x = p1.x();
    int y = p1.y();
    const int dx = std::abs(p2.x() - x);
    const int dy = -std::abs(p2.y() - y);
    const int sx = x < p2.x() ? 1 : -1;
    const int sy = y < p2.y() ? 1 : -1;
    int err = dx + dy;
    // The number of points equals the longer axis distance, so this reserves exactly what is
    // pushed.
    pts.reserve(static_cast<size_t>(std::max(dx, -dy)));
    while (x != p2.x() || y != p2.y()) {
        pts.emplace_back(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return pts;
}

void CDc::Line(int x1, int y1, int x2, int y2, QRgb color)
{
    const std::vector<QPoint> pts = LinePoints(QPoint(x1, y1), QPoint(x2, y2));
    // The vector is empty only when both ends coincide, so a zero-length line draws nothing.
    if (pts.empty())
        return;
    m_pPainter->save();
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setPen(_pen(color));
    // An axis-aligned line of two or more points is one drawLine to the last covered point, which
    // still leaves out the end point. A single point or a slanted line draws the Bresenham points,
    // so its pixels match LinePoints exactly.
    if (pts.size() > 1 && (x1 == x2 || y1 == y2))
        m_pPainter->drawLine(pts.front(), pts.back());
    else
        m_pPainter->drawPoints(pts.data(), int(pts.size()));
    m_pPainter->restore();
}

void CDc::Polyline(const std::vector<QPoint>& points, QRgb color)
{
    // Each segment leaves out its end, which is the next segment's start, so every shared vertex
    // is drawn once and the final point is not drawn.
    for (size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i], color);
}

void CDc::FillRect(const QRect& rc, QRgb color)
{
    // The colour is passed through _rgb, so any alpha byte is ignored here as well.
    if (!rc.isEmpty())
        m_pPainter->fillRect(rc, _rgb(color));
}

void CDc::SetPixel(int x, int y, QRgb color)
{
    m_pPainter->save();
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setPen(_pen(color));
    m_pPainter->drawPoint(x, y);
    m_pPainter->restore();
}

// DT_CENTER wins when DT_RIGHT is also set. Vertical placement applies only with DT_SINGLELINE;
// multi-line text is always top-aligned and wraps only with DT_WORDBREAK. Mnemonics show unless
// DT_NOPREFIX is set. Example: DT_SINGLELINE | DT_VCENTER | DT_CENTER gives AlignHCenter |
// TextSingleLine | AlignVCenter | TextShowMnemonic.
int TextFlagsToQt(unsigned nFormat)
{
    int iFlags = 0;
    if (nFormat & DT_CENTER)
        iFlags |= Qt::AlignHCenter;
    else if (nFormat & DT_RIGHT)
        iFlags |= Qt::AlignRight;
    else
        iFlags |= Qt::AlignLeft;
    if (nFormat & DT_SINGLELINE) {
        iFlags |= Qt::TextSingleLine;
        if (nFormat & DT_VCENTER)
            iFlags |= Qt::AlignVCenter;
        else if (nFormat & DT_BOTTOM)
            iFlags |= Qt::AlignBottom;
        else
            iFlags |= Qt::AlignTop;
    } else {
        iFlags |= Qt::AlignTop;   // vertical placement applies to single lines only
        if (nFormat & DT_WORDBREAK)
            iFlags |= Qt::TextWordWrap;
    }
    if (nFormat & DT_NOCLIP)
        iFlags |= Qt::TextDontClip;
    if (!(nFormat & DT_NOPREFIX))
        iFlags |= Qt::TextShowMnemonic;
    return iFlags;
}

void CDc::DrawText(const QString& strText, const QRect& rc, unsigned nFormat, const QFont& font, QRgb color,
                   bool bTransparent, QRgb clrBack)
{
    if (strText.isEmpty())
        return;
    const int iFlags = TextFlagsToQt(nFormat);
    QString strShown = strText;
    // Elision applies only to single-line text and is measured against rc's width with the same
    // flags that drawing uses.
    if ((nFormat & DT_END_ELLIPSIS) && (nFormat & DT_SINGLELINE))
        strShown = QFontMetrics(font).elidedText(strText, Qt::ElideRight, rc.width(), iFlags);
    m_pPainter->save();
    m_pPainter->setFont(font);
    // The clip intersects any clip the painter already has, and restore() removes it again.
    if (!(nFormat & DT_NOCLIP))
        m_pPainter->setClipRect(rc, Qt::IntersectClip);
    if (!bTransparent) {
        // The background fills only the box the laid-out text occupies inside rc, not the whole of
        // rc.
        const QRect rcText = m_pPainter->boundingRect(rc, iFlags, strShown);
        m_pPainter->fillRect(rcText, _rgb(clrBack));
    }
    m_pPainter->setPen(_rgb(color));
    m_pPainter->drawText(rc, iFlags, strShown);
    m_pPainter->restore();
}
