#pragma once
// Pictures stretched once to the desktop work area (window and page backgrounds that must cover a
// maximised window). On small desktops the bitmap is kept at least 1224 wide (work area at most
// 1024 wide) and 1000 high (at most 800 high), so the normal 1024 x 734 window is covered too.

#include <QImage>
#include <QRect>
#include <QSize>

// The bitmap size for a work area.
QSize WorkAreaBitmapSize(const QRect& rcWorkArea);
// img stretched to WorkAreaBitmapSize(rcWorkArea); an empty image stays empty.
QImage StretchToWorkArea(const QImage& img, const QRect& rcWorkArea);
