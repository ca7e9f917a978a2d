/*
 * Chooses caption fonts by script, measures text and shrinks its size to fit a width, and draws it
 * with the painter's state restored afterwards. Texts that still do not fit are counted in a
 * file-wide tally for the report at the end of a run.
 */
#include "Text.h"

#include <QFontMetricsF>
#include <cstdio>

namespace {

int g_iOverflows = 0;

}  // namespace

// Tests each UTF-16 unit against three CJK ranges, so characters outside the Basic Multilingual
// Plane, stored as surrogates, do not count.
bool HasCjk(const QString& strText) {
  for (const QChar ch : strText) {
    const ushort u = ch.unicode();
    if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

QFont CaptionFont(const QString& strText, int iPixelSize, bool bBold) {
  QFont font;
  if (HasCjk(strText)) {
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
  } else {
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
  }
  font.setPixelSize(iPixelSize);
  font.setWeight(bBold ? QFont::Bold : QFont::Normal);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Measures each line split at newline and keeps the widest advance.
qreal TextWidth(const QString& strText, int iPixelSize, bool bBold) {
  const QFontMetricsF metrics(CaptionFont(strText, iPixelSize, bBold));
  qreal dWidest = 0.0;
  for (const QString& strLine : strText.split(QLatin1Char('\n'))) {
    dWidest = std::max(dWidest, metrics.horizontalAdvance(strLine));
  }
  return dWidest;
}

// Steps down one pixel at a time and returns iMinPixelSize without measuring it: from 14 to 10,
// sizes 14 to 11 are tried and 10 comes back when none fits.
int FitPixelSize(const QString& strText, int iPixelSize, int iMinPixelSize, qreal dMaxWidth, bool bBold) {
  for (int iSize = iPixelSize; iSize > iMinPixelSize; --iSize) {
    if (TextWidth(strText, iSize, bBold) <= dMaxWidth) {
      return iSize;
    }
  }
  return iMinPixelSize;
}

void DrawText(QPainter& painter, const QRectF& rect, const QString& strText, const QColor& color,
              int iPixelSize, int iFlags, bool bBold) {
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(CaptionFont(strText, iPixelSize, bBold));
  painter.setPen(color);
  painter.drawText(rect, iFlags, strText);
  painter.restore();
}

int CaptionPixelSize(const QString& strText) { return HasCjk(strText) ? 13 : 12; }

void NoteOverflow(const QString& strWhere) {
  ++g_iOverflows;
  std::fprintf(stderr, "skingen: text does not fit: %s\n", strWhere.toUtf8().constData());
}

int OverflowCount() { return g_iOverflows; }
