#pragma once
// Window, page and panel backgrounds, and the large stretched backgrounds.

#include <QImage>
#include <QPainter>
#include <QString>

#include "skin/SkinTable.h"

QImage PaintBackground(const SkinImageRow& row, int iLanguage);

// Shared pieces for dialog-like pictures (also used by the help picture).
void PaintDialogFrame(QPainter& painter, const QSize& size, const QString& strTitle);
void PaintOuterBorder(QPainter& painter, const QSize& size);
void PaintSeparator(QPainter& painter, int iLeft, int iRight, int iY);
void PaintRecessArea(QPainter& painter, const QRect& rect);
void PaintGroupFrame(QPainter& painter, const QRectF& rect);

// The Chinese usage-help picture.
QImage PaintHelpPicture(const SkinImageRow& row);
