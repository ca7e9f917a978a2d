#pragma once
// Surfaces the pictures sit on and the faces of buttons in their four states.
// JPEG has no transparency, so every picture with rounded corners first paints the exact surface
// of the window behind it; Backdrop() says which surface that is for each table row.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "skin/SkinTable.h"

enum class Surface { Base, Panel, PanelAlt, Recess, Video, Header, DialogTitle, TabBand, Card, Band };

struct Backdrop {
  Surface eSurface = Surface::Panel;
  int iOriginY = 0;  // y of the picture's top edge in the surface's own coordinates
};

// Height of the title band of skinned dialogs (the close box covers it exactly).
constexpr int kTitleBandHeight = 33;

QColor HeaderColorAt(int iY);
QColor TitleColorAt(int iY);
// Fills rect (picture coordinates) with the surface as it looks at the picture's place.
void PaintSurface(QPainter& painter, const QRect& rect, Surface eSurface, int iOriginY = 0);
Backdrop BackdropFor(const SkinImageRow& row);

enum class FaceState { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
enum class FaceStyle { Raised, Primary, Active, Flat, FlatOn, Title, TitleClose };

// Face of a button inside rect; the backdrop must already be painted.
void PaintFace(QPainter& painter, const QRectF& rect, FaceStyle eStyle, FaceState eState, qreal dRadius);
// Colour of the caption or glyph on such a face.
QColor ContentColor(FaceStyle eStyle, FaceState eState);
// Content moves down-right by one pixel while pressed.
QPointF ContentShift(FaceState eState);

QColor Mix(const QColor& a, const QColor& b, qreal dT);
