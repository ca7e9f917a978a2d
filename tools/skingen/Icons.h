#pragma once
// Glyphs drawn as vector paths in a 24 x 24 design box, scaled into any square.

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "skin/SkinTable.h"

// Draws the glyph centred in box (the largest square that fits) in the given colour. Glyphs with
// colours of their own (recording red, warning amber, the lens) keep them.
void DrawIcon(QPainter& painter, const QRectF& box, SkinIcon eIcon, const QColor& color);

// A load indicator glyph (Net, Cpu or Ram) with iLevel (0..4) of its four cells lit.
void DrawLoadGlyph(QPainter& painter, const QRectF& box, SkinIcon eIcon, int iLevel);
