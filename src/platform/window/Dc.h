#pragma once
// CDc: drawing on a window or an image with the classic device-context operations over QPainter.
// Colours are 0xRRGGBB (any alpha byte is ignored). Lines are 1 px solid, drawn without their
// final point, so consecutive segments meet without overdraw and a caller adds a closing pixel.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

class CDc {
public:
    explicit CDc(QPainter& painter);          // draw with a painter that is already active
    explicit CDc(QPaintDevice* pDevice);      // own a painter on the device for the CDc's life
    ~CDc();
    CDc(const CDc&) = delete;
    CDc& operator=(const CDc&) = delete;

    QPainter& Painter() { return *m_pPainter; }

    // Copies image pixels 1:1: the dst.size() region starting at (srcX, srcY) lands at dst.topLeft().
    void DrawBitmap(const QImage& image, const QRect& dst, int srcX = 0, int srcY = 0);
    // Scales the src part of the image into dst.
    void StretchBitmap(const QImage& image, const QRect& dst, const QRect& src);

    void Line(int x1, int y1, int x2, int y2, QRgb color);
    void Line(const QPoint& p1, const QPoint& p2, QRgb color) { Line(p1.x(), p1.y(), p2.x(), p2.y(), color); }
    void Polyline(const std::vector<QPoint>& points, QRgb color);
    void FillRect(const QRect& rc, QRgb color);
    void SetPixel(int x, int y, QRgb color);

    // Draws text in rc with DT_* flags. Transparent: only the glyphs; otherwise the text's
    // bounding box is filled with clrBack first.
    void DrawText(const QString& strText, const QRect& rc, unsigned nFormat, const QFont& font, QRgb color,
                  bool bTransparent = true, QRgb clrBack = 0xFFFFFF);

private:
    std::unique_ptr<QPainter> m_pOwned;
    QPainter* m_pPainter = nullptr;
};

// DT_* flags to Qt alignment and text flags (single-line vertical placement, word break,
// clipping, mnemonic prefix). Exposed for the controls that measure text the same way.
int TextFlagsToQt(unsigned nFormat);
// The points a 1-px line from p1 to p2 covers, without p2 (Bresenham).
std::vector<QPoint> LinePoints(const QPoint& p1, const QPoint& p2);
