#pragma once
// Caption fonts and drawing: Chinese in Noto Sans CJK SC, Latin in DejaVu Sans, sizes in pixels
// so the art does not depend on the screen's dots per inch.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

bool HasCjk(const QString& strText);
QFont CaptionFont(const QString& strText, int iPixelSize, bool bBold = false);
qreal TextWidth(const QString& strText, int iPixelSize, bool bBold = false);

// Largest size from iPixelSize down to iMinPixelSize at which the text fits dMaxWidth; the
// smallest size when nothing fits (the caller may report it).
int FitPixelSize(const QString& strText, int iPixelSize, int iMinPixelSize, qreal dMaxWidth, bool bBold = false);

// Draws one line (or several, split at "\n") with the given alignment inside rect.
void DrawText(QPainter& painter, const QRectF& rect, const QString& strText, const QColor& color,
              int iPixelSize, int iFlags = Qt::AlignCenter, bool bBold = false);

// Default caption size for a text: Chinese glyphs read best one pixel larger.
int CaptionPixelSize(const QString& strText);

// Texts that did not fit their faces, for the end-of-run report.
void NoteOverflow(const QString& strWhere);
int OverflowCount();
