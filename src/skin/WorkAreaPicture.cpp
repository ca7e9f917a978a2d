#include "skin/WorkAreaPicture.h"

#include <QPainter>

QSize WorkAreaBitmapSize(const QRect& rcWorkArea)
{
    // Each side is chosen on its own: a 1024 x 768 work area gives 1224 x 1000, and 1920 x 1040
    // stays 1920 x 1040.
    const int cx = rcWorkArea.width() <= 1024 ? 1224 : rcWorkArea.width();
    const int cy = rcWorkArea.height() <= 800 ? 1000 : rcWorkArea.height();
    return QSize(cx, cy);
}

QImage StretchToWorkArea(const QImage& img, const QRect& rcWorkArea)
{
    if (img.isNull())
        return QImage();
    const QSize sz = WorkAreaBitmapSize(rcWorkArea);
    // The target has no alpha and is covered entirely by the stretched picture.
    QImage out(sz, QImage::Format_RGB32);
    QPainter painter(&out);
    // Smooth filtering keeps the single stretch from looking blocky.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRect(QPoint(0, 0), sz), img);
    return out;
}
