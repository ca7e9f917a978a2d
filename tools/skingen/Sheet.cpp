/*
 * Builds a review sheet from the skin table. Each row whose folder plus name matches the filter is
 * painted once per enabled language folder, passed through JPEG, scaled and labelled. A first pass
 * collects these tiles. A second pass flows them into lines on a 1900 px wide canvas, which fixes
 * the sheet's height, and a third pass draws them. The optional crop is cut from the finished
 * sheet before it is saved as PNG.
 */
#include "Sheet.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>
#include <vector>

#include "Art.h"
#include "Text.h"
#include "skin/SkinPaths.h"
#include "skin/SkinTable.h"

namespace {

struct Tile {
  QImage m_image;
  QString m_strLabel;
};

// Encodes at quality 92 into memory and decodes again, so each tile shows the picture with its
// JPEG artefacts.
QImage ThroughJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(92);
  writer.write(image);
  return QImage::fromData(bytes, "JPG");
}

}  // namespace

int WriteContactSheet(const QString& strPath, const QString& strFilter, bool bCn, bool bEn, int iZoom,
                      const QRect& crop) {
  constexpr int kMaxWidth = 900;
  constexpr int kMaxHeight = 520;
  constexpr int kSheetWidth = 1900;
  constexpr int kPad = 12;
  constexpr int kLabel = 16;
  std::vector<Tile> tiles;
  const QRegularExpression pattern(strFilter);
  for (const SkinImageRow& row : SkinRows()) {
    const QString strKey = QString::fromUtf8(row.m_pszFolder) + QString::fromUtf8(row.m_pszName);
    if (!strFilter.isEmpty() && !pattern.match(strKey).hasMatch()) {
      continue;
    }
    for (int iLanguage : {kLanguageChinese, kLanguageEnglish}) {
      if (!row.InLanguageFolder(iLanguage) || (iLanguage == kLanguageChinese ? !bCn : !bEn)) {
        continue;
      }
      QImage image = ThroughJpeg(PaintRow(row, iLanguage));
      // Zoom applies only while the enlarged picture still fits 900×520, so 40×30 at zoom 4
      // becomes 160×120. Otherwise oversized pictures shrink to fit, but not when a crop is asked,
      // so cropped views keep full size.
      if (iZoom > 1 && image.width() * iZoom <= kMaxWidth && image.height() * iZoom <= kMaxHeight) {
        image = image.scaled(image.size() * iZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      } else if (crop.isEmpty() && (image.width() > kMaxWidth || image.height() > kMaxHeight)) {
        image = image.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      }
      tiles.push_back({image, QString::fromUtf8(SkinLanguageFolder(iLanguage)) + strKey});
    }
  }
  if (tiles.empty()) {
    return 1;
  }
  // Flow the tiles into lines.
  int iX = kPad;
  int iY = kPad;
  int iLineHeight = 0;
  std::vector<QPoint> places;
  for (const Tile& tile : tiles) {
    // Narrow tiles still reserve 120 px of the line.
    const int w = std::max(tile.m_image.width(), 120);
    // Wraps when the tile would pass the right padding, but never before a line's first tile, so a
    // wider tile still gets placed. With iX 1800 and w 120, 1800 + 120 + 12 = 1932 > 1900 starts a
    // new line.
    if (iX + w + kPad > kSheetWidth && iX > kPad) {
      iX = kPad;
      iY += iLineHeight + kPad;
      iLineHeight = 0;
    }
    places.emplace_back(iX, iY);
    iX += w + kPad;
    iLineHeight = std::max(iLineHeight, tile.m_image.height() + kLabel);
  }
  QImage sheet(kSheetWidth, iY + iLineHeight + kPad, QImage::Format_RGB32);
  sheet.fill(QColor(0x5A, 0x5E, 0x66));
  QPainter painter(&sheet);
  for (size_t i = 0; i < tiles.size(); ++i) {
    painter.drawImage(places[i] + QPoint(0, kLabel), tiles[i].m_image);
    DrawText(painter, QRectF(places[i].x(), places[i].y(), 900, kLabel - 2), tiles[i].m_strLabel,
             QColor(255, 255, 255), 11, Qt::AlignLeft | Qt::AlignVCenter);
  }
  painter.end();
  if (!crop.isEmpty()) {
    sheet = sheet.copy(crop);
  }
  if (!sheet.save(strPath, "PNG")) {
    std::fprintf(stderr, "vantrel-skingen: cannot write %s\n", strPath.toUtf8().constData());
    return 2;
  }
  std::printf("vantrel-skingen: contact sheet with %zu pictures in %s\n", tiles.size(), strPath.toUtf8().constData());
  return 0;
}
