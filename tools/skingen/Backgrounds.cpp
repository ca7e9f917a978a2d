/*
 * Paints the background images of the skin table. PaintBackground makes an RGB32 image of the
 * row's size and handles help pictures, header strips and stretched backgrounds by kind. It then
 * picks a painter by the row's name or folder, testing exact names and prefixes in a fixed order
 * where the first match wins, with a flat panel fill as the fallback. The page painters compose
 * shared primitives: dialog frame, separator, recess area, group frame and outer border. Most of
 * these save and restore the painter state, so callers can chain them. Captions come from the row,
 * fixed strings from Tr.
 */
#include "Backgrounds.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstring>

#include "Icons.h"
#include "Palette.h"
#include "Text.h"
#include "Theme.h"
#include "skin/SkinPaths.h"

using namespace palette;

namespace {

// _is needs an exact name; _starts compares only the prefix's length, so "about" matches any name
// that begins with it.
bool _is(const SkinImageRow& row, const char* pszName) { return std::strcmp(row.m_pszName, pszName) == 0; }
bool _starts(const char* psz, const char* pszPrefix) { return std::strncmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0; }

// Any language other than kLanguageEnglish gets the first text.
QString Tr(int iLanguage, const char* pszCn, const char* pszEn) {
  return QString::fromUtf8(iLanguage == kLanguageEnglish ? pszEn : pszCn);
}

// A row with no caption gives an empty string, which HeadingBand and PaintDialogFrame take as no
// title.
QString CaptionOf(const SkinImageRow& row, int iLanguage) {
  const char* psz = row.Caption(iLanguage);
  return psz ? QString::fromUtf8(psz) : QString();
}

void VerticalGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom) {
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  painter.fillRect(rect, g);
}

// A heading band inside a panel: icon and title on the left, shadow line under it.
void HeadingBand(QPainter& painter, const QRect& rect, SkinIcon eIcon, const QString& strTitle) {
  // The band shades from kPanelAlt lightened by 3 % down to kPanelAlt, with a dark line on its
  // bottom row and a faint white one on its top row.
  VerticalGradient(painter, rect, Mix(kPanelAlt, QColor(255, 255, 255), 0.03), kPanelAlt);
  painter.setPen(kLineDark);
  painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  painter.setPen(QColor(255, 255, 255, 16));
  painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  qreal x = rect.left() + 10.0;
  if (eIcon != SkinIcon::None) {
    // The icon is at most 16 pixels and keeps 3 free above and below on short bands, so a 20-pixel
    // band would get 14; the title starts 7 pixels after it.
    const qreal dIcon = std::min(16.0, rect.height() - 6.0);
    DrawIcon(painter, QRectF(x, rect.center().y() - dIcon / 2.0 + 0.5, dIcon, dIcon), eIcon, kAccentLight);
    x += dIcon + 7.0;
  }
  if (!strTitle.isEmpty()) {
    // Bands under 26 pixels get a caption one pixel smaller: ListPanel's 23 and PtzPanel's 22 are
    // reduced, while the 26, 27 and 30 bands are not.
    const int iSize = rect.height() >= 26 ? CaptionPixelSize(strTitle) : CaptionPixelSize(strTitle) - 1;
    DrawText(painter, QRectF(x, rect.top(), rect.right() - x, rect.height()), strTitle, kHeading, iSize,
             Qt::AlignLeft | Qt::AlignVCenter, true);
  }
}

void Scaled(QPainter& painter, const QSize& size, const QColor& top, const QColor& bottom) {
  VerticalGradient(painter, QRect(QPoint(0, 0), size), top, bottom);
}

void AboutBox(QPainter& painter, const QSize& size, const SkinImageRow& row, int iLanguage) {
  // Each later step paints over this fill; the outer border comes last so nothing covers it.
  painter.fillRect(QRect(QPoint(0, 0), size), kPanel);
  // The close button (shared with the main header) sits at (430, 1): same header gradient here.
  PaintSurface(painter, QRect(0, 0, size.width(), 32), Surface::Header, 0);
  painter.setPen(kLineDark);
  painter.drawLine(0, 32, size.width(), 32);
  DrawIcon(painter, QRectF(10, 7, 18, 18), SkinIcon::Lens, kText);
  const QString strTitle = CaptionOf(row, iLanguage);
  DrawText(painter, QRectF(36, 0, 300, 32), strTitle, kText, CaptionPixelSize(strTitle), Qt::AlignLeft | Qt::AlignVCenter, true);

  // Word mark and subtitle above the version lines the window writes at x 80, y 100..190.
  DrawText(painter, QRectF(80, 38, 380, 32), QStringLiteral("Vantrel"), kText, 26, Qt::AlignLeft | Qt::AlignVCenter, true);
  const QString strSub = Tr(iLanguage, "教室 PTZ 摄像机客户端", "Classroom PTZ camera client");
  DrawText(painter, QRectF(81, 70, 380, 20), strSub, kTextMuted, CaptionPixelSize(strSub), Qt::AlignLeft | Qt::AlignVCenter);
  // The rule fades from kAccent at x 80 to fully transparent at x 460, across the 380 pixels it
  // fills.
  QLinearGradient rule(QPointF(80, 0), QPointF(460, 0));
  rule.setColorAt(0.0, kAccent);
  rule.setColorAt(1.0, QColor(25, 158, 216, 0));
  painter.fillRect(QRectF(80, 93, 380, 1.5), rule);
  DrawIcon(painter, QRectF(16, 100, 52, 52), SkinIcon::Lens, kText);

  PaintSeparator(painter, 0, size.width(), 205);
  const QString strCopy = Tr(iLanguage, "版权所有 © 2019 Vantrel", "Copyright © 2019 Vantrel. All rights reserved.");
  DrawText(painter, QRectF(0, 207, size.width(), size.height() - 207), strCopy, kTextMuted,
           HasCjk(strCopy) ? 12 : 11, Qt::AlignCenter);
  PaintOuterBorder(painter, size);
}

void DeviceManagerPage(QPainter& painter, const QSize& size, const SkinImageRow& row, int iLanguage) {
  const int w = size.width();
  painter.fillRect(QRect(QPoint(0, 0), size), kPanel);
  HeadingBand(painter, QRect(0, 0, w, 30), SkinIcon::Devices, CaptionOf(row, iLanguage));
  // Each heading band is followed by plain panel, then the recess: the gaps run from 30 to 61 and
  // from 477 to 509.
  PaintRecessArea(painter, QRect(0, 61, w, 389));
  HeadingBand(painter, QRect(0, 450, w, 27), SkinIcon::Network, Tr(iLanguage, "在线设备", "Online devices"));
  PaintRecessArea(painter, QRect(0, 509, w, size.height() - 509));
}

// Pages of 640 x 426 inside the configuration dialogs: a faint group frame above a button band.
void ConfigPage(QPainter& painter, const QSize& size) {
  VerticalGradient(painter, QRect(QPoint(0, 0), size), Mix(kPanel, QColor(255, 255, 255), 0.015), kPanel);
  // The .5 offsets put the antialiased 1-pixel outline on pixel centres; the frame ends at height
  // minus 63.5, above the separator at height minus 54 that tops the button band.
  PaintGroupFrame(painter, QRectF(12.5, 12.5, size.width() - 25.0, size.height() - 76.0));
  PaintSeparator(painter, 12, size.width() - 12, size.height() - 54);
  // The pages fill their dialogs to the edges: continue the dialog's outer border.
  painter.save();
  // With antialiasing off the 1-pixel lines stay on whole pixels; only the top edge is left open.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(0x44, 0x4A, 0x54));
  painter.drawLine(0, 0, 0, size.height() - 1);
  painter.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
  painter.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
  painter.restore();
}

void TabbedDialog(QPainter& painter, const QSize& size, const QString& strTitle) {
  PaintDialogFrame(painter, size, strTitle);
  // Tab row from y 33 to 54; pages cover the rest.
  painter.fillRect(QRect(1, kTitleBandHeight, size.width() - 2, 21), kTabBand);
  painter.setPen(kLineDark);
  painter.drawLine(1, 53, size.width() - 2, 53);
  PaintOuterBorder(painter, size);
}

void ListPanel(QPainter& painter, const QSize& size, const SkinImageRow& row, int iLanguage) {
  painter.fillRect(QRect(QPoint(0, 0), size), kRecess);
  HeadingBand(painter, QRect(0, 0, size.width(), 23), row.m_eIcon, CaptionOf(row, iLanguage));
  // The list covers x 0..210; the rest is the panel's right edge.
  painter.fillRect(QRect(211, 23, size.width() - 211, size.height() - 23), kPanelAlt);
  painter.setPen(kLineDark);
  painter.drawLine(211, 23, 211, size.height());
}

void PtzPanel(QPainter& painter, const QSize& size, const SkinImageRow& row, int iLanguage) {
  // Equal end colours make this a flat kPanel fill.
  VerticalGradient(painter, QRect(QPoint(0, 0), size), kPanel, kPanel);
  HeadingBand(painter, QRect(0, 0, size.width(), 22), SkinIcon::Devices, CaptionOf(row, iLanguage));
  // Group separators above the "Presets" (y 186) and "Track" (y 242) labels.
  PaintSeparator(painter, 8, size.width() - 8, 184);
  PaintSeparator(painter, 8, size.width() - 8, 240);
}

void TrackingDialog(QPainter& painter, const QSize& size, const SkinImageRow& row, int iLanguage) {
  painter.fillRect(QRect(QPoint(0, 0), size), kPanel);
  HeadingBand(painter, QRect(0, 0, size.width(), 26), SkinIcon::Gear, CaptionOf(row, iLanguage));
  // Tab row (four 53-pixel tabs) from y 26 to 50.
  painter.fillRect(QRect(0, 26, size.width(), 24), kTabBand);
  painter.setPen(kLineDark);
  // The dark line on row 49 closes the tab row; the lighter line on the last column marks the
  // right edge down to the bottom.
  painter.drawLine(0, 49, size.width(), 49);
  painter.setPen(kLine);
  painter.drawLine(size.width() - 1, 26, size.width() - 1, size.height());
}

void TrackingPage(QPainter& painter, const QSize& size) {
  // Only the top 60 rows are shaded; the rest is flat kPanel, so the whole image is covered.
  VerticalGradient(painter, QRect(0, 0, size.width(), 60), Mix(kPanel, QColor(255, 255, 255), 0.025), kPanel);
  painter.fillRect(QRect(0, 60, size.width(), size.height() - 60), kPanel);
  painter.setPen(kLine);
  painter.drawLine(size.width() - 1, 0, size.width() - 1, size.height());
}

void PlaybackBand(QPainter& painter, const QSize& size) {
  // The dark line on row 0 and the faint white line on row 1 form the band's top edge.
  VerticalGradient(painter, QRect(QPoint(0, 0), size), Mix(kBand, QColor(255, 255, 255), 0.02), kBand);
  painter.setPen(kLineDark);
  painter.drawLine(0, 0, size.width(), 0);
  painter.setPen(QColor(255, 255, 255, 14));
  painter.drawLine(0, 1, size.width(), 1);
}

// The centred 803 x 137 control card: speed and date lists, transport buttons, hour and minute
// bars with their scales, and the seconds track. Labels and lists are drawn by the window.
void PlaybackCard(QPainter& painter, const QSize& size) {
  PlaybackBand(painter, size);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath card;
  // The card starts at y 2.5, so the band's two top rows stay visible above it; the .5 offsets
  // centre the antialiased outline on pixels.
  card.addRoundedRect(QRectF(0.5, 2.5, size.width() - 1.0, size.height() - 3.0), 6.0, 6.0);
  painter.fillPath(card, kCard);
  painter.setPen(QPen(kLine, 1.0));
  painter.drawPath(card);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The transport buttons (700..803, 8..66) stand on the card itself; the rule and the hour
  // scale stop short of them.
  PaintSeparator(painter, 14, 690, 44);

  // Fills a rectangle one pixel larger on every side with kLineDark, then the track itself,
  // leaving a 1-pixel dark border.
  auto track = [&](int x, int y, int w, int h) {
    painter.fillRect(QRect(x - 1, y - 1, w + 2, h + 2), kLineDark);
    painter.fillRect(QRect(x, y, w, h), QColor(64, 68, 80));
  };
  // Labels the values 0, iStep, ... up to iLast, putting value i at 37 + i * 725 / iCells so the
  // scale spans the 725-pixel track from x 37; each label sits in a 28-pixel box centred on its
  // tick.
  auto scale = [&](int iTop, int iCells, int iStep, int iLast) {
    for (int i = 0; i <= iLast; i += iStep) {
      const qreal x = 37.0 + i * 725.0 / iCells;
      painter.setPen(QColor(0x5A, 0x60, 0x6A));
      painter.drawLine(QPointF(x, iTop + 11), QPointF(x, iTop + 14));
      DrawText(painter, QRectF(x - 14, iTop - 1, 28, 12), QString::number(i), kTextMuted, 10, Qt::AlignCenter);
    }
  };
  track(37, 66, 725, 10);
  // Hour scale: 24 cells labelled every 3 up to 21, so label 21 sits at 37 + 21 * 725 / 24 =
  // 671.375 and 24 is not drawn.
  scale(51, 24, 3, 21);
  track(37, 99, 725, 10);
  // Minute scale: 60 cells labelled every 5 including 60, which lands on the track's right end at
  // x 762.
  scale(84, 60, 5, 60);
  // Seconds track: 605 pixels wide from x 99, 5 pixels tall.
  track(99, 120, 605, 5);
  // Small clock glyph left of the hour bar, and a second hand left of the seconds track.
  DrawIcon(painter, QRectF(14, 62, 17, 17), SkinIcon::Playback, kTextMuted);
  // Ticks every 15 seconds at x 99, 250.25, 401.5, 552.75 and 704, without labels.
  for (int i = 0; i <= 60; i += 15) {
    const qreal x = 99.0 + i * 605.0 / 60.0;
    painter.setPen(QColor(0x5A, 0x60, 0x6A));
    painter.drawLine(QPointF(x, 116), QPointF(x, 118));
  }
}

void DownloadDialog(QPainter& painter, const QSize& size, const SkinImageRow& row, int iLanguage) {
  PaintDialogFrame(painter, size, CaptionOf(row, iLanguage));
  // Record list at (12, 60) 420 x 385; time ranges and buttons in the right column.
  PaintRecessArea(painter, QRect(11, 59, 422, 387));
  PaintGroupFrame(painter, QRectF(438.5, 80.5, 160.0, 102.0));
  PaintGroupFrame(painter, QRectF(438.5, 200.5, 160.0, 102.0));
  PaintOuterBorder(painter, size);
}

void VideoBackground(QPainter& painter, const QSize& size, const QColor& centre, const QColor& edge) {
  painter.fillRect(QRect(QPoint(0, 0), size), edge);
  // The radius is 60 % of the width; beyond it the gradient's default pad spread keeps the edge
  // colour.
  QRadialGradient g(QPointF(size.width() / 2.0, size.height() / 2.0), size.width() * 0.6);
  g.setColorAt(0.0, centre);
  g.setColorAt(1.0, edge);
  painter.fillRect(QRect(QPoint(0, 0), size), g);
}

}  // namespace

void PaintOuterBorder(QPainter& painter, const QSize& size) {
  // save and restore keep the caller's pen, brush and render hints.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(0x44, 0x4A, 0x54));
  painter.setBrush(Qt::NoBrush);
  // width - 1 and height - 1 put the 1-pixel line on the image's outermost rows and columns.
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  painter.restore();
}

// Draws a groove, a dark line at iY and a faint white line at iY + 1, both from iLeft to iRight -
// 1, so iRight is exclusive.
void PaintSeparator(QPainter& painter, int iLeft, int iRight, int iY) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(kLineDark);
  painter.drawLine(iLeft, iY, iRight - 1, iY);
  painter.setPen(QColor(255, 255, 255, 18));
  painter.drawLine(iLeft, iY + 1, iRight - 1, iY + 1);
  painter.restore();
}

// Fills rect with kRecess, darkens its top row and outlines it; adjusted(0, 0, -1, -1) keeps the
// outline inside rect.
void PaintRecessArea(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.fillRect(rect, kRecess);
  painter.setPen(kLineDark);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.setPen(QColor(0x30, 0x34, 0x3B));
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}

// A frame with 5-pixel corners and an almost transparent white fill (alpha 5) that slightly lifts
// the area inside.
void PaintGroupFrame(QPainter& painter, const QRectF& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  path.addRoundedRect(rect, 5.0, 5.0);
  painter.fillPath(path, QColor(255, 255, 255, 5));
  painter.setPen(QPen(QColor(0x36, 0x3A, 0x42), 1.0));
  painter.drawPath(path);
  painter.restore();
}

// Fills the whole size with kPanel, paints the title band with its edge lines, then the title. It
// neither saves the painter nor draws the outer border, so callers add PaintOuterBorder after
// their own content.
void PaintDialogFrame(QPainter& painter, const QSize& size, const QString& strTitle) {
  painter.fillRect(QRect(QPoint(0, 0), size), kPanel);
  PaintSurface(painter, QRect(0, 0, size.width(), kTitleBandHeight), Surface::DialogTitle, 0);
  painter.setPen(QColor(255, 255, 255, 20));
  painter.drawLine(1, 1, size.width() - 2, 1);
  painter.setPen(kLineDark);
  painter.drawLine(0, kTitleBandHeight, size.width(), kTitleBandHeight);
  painter.setPen(QColor(255, 255, 255, 12));
  painter.drawLine(0, kTitleBandHeight + 1, size.width(), kTitleBandHeight + 1);
  if (!strTitle.isEmpty()) {
    // Accent tick, then the title.
    painter.fillRect(QRect(12, 10, 3, 13), kAccent);
    // The title starts at x 22, after the 3-pixel tick at x 12, and stops 68 pixels before the
    // right edge.
    DrawText(painter, QRectF(22, 0, size.width() - 90, kTitleBandHeight), strTitle, kText,
             CaptionPixelSize(strTitle), Qt::AlignLeft | Qt::AlignVCenter, true);
  }
}

QImage PaintBackground(const SkinImageRow& row, int iLanguage) {
  const QSize size(row.m_iWidth, row.m_iHeight);
  // A new QImage's pixels are not initialised, so every branch below begins by covering the whole
  // image.
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const char* pszFolder = row.m_pszFolder;

  if (row.m_eKind == SkinKind::HelpPicture) {
    // The help picture is built separately; the painter on this unused image is ended first.
    painter.end();
    return PaintHelpPicture(row);
  }
  if (row.m_eKind == SkinKind::HeaderStrip) {
    PaintSurface(painter, QRect(QPoint(0, 0), size), Surface::Header, 0);
    return image;
  }
  if (row.m_eKind == SkinKind::ScaledBackground) {
    // Stretched to the work area: smooth vertical shading only, nothing tied to a position.
    if (_is(row, "single-screen.jpg") || _is(row, "pane.jpg") || _is(row, "play_back_wnd.jpg")) {
      // Plain, highlighted and selected variants of the panes each get their own dark gradient;
      // any other stretched row gets flat kBase.
      Scaled(painter, size, QColor(0x12, 0x14, 0x17), kVideo);
    } else if (_is(row, "400-quarter-screen-highlighted.jpg") || _is(row, "single-screen-highlighted.jpg")) {
      Scaled(painter, size, QColor(0x17, 0x22, 0x2C), QColor(0x11, 0x18, 0x1F));
    } else if (_is(row, "400-quarter-screen-selected.jpg") || _is(row, "single-screen-selected.jpg")) {
      Scaled(painter, size, QColor(0x15, 0x17, 0x1B), QColor(0x10, 0x11, 0x14));
    } else {
      painter.fillRect(QRect(QPoint(0, 0), size), kBase);  // window frames and tab pages
    }
    return image;
  }

  // Names are tested in this order and the first match wins; e.g. names starting with
  // "remote-configuration-bottom" are kept out of the tabbed branch so they reach ConfigPage.
  if (_starts(row.m_pszName, "about")) {
    AboutBox(painter, size, row, iLanguage);
  } else if (_starts(row.m_pszName, "device-management-")) {
    DeviceManagerPage(painter, size, row, iLanguage);
  } else if (_starts(row.m_pszName, "information-panel-")) {
    PaintDialogFrame(painter, size, CaptionOf(row, iLanguage));
    PaintSeparator(painter, 1, size.width() - 1, 196);
    PaintOuterBorder(painter, size);
  } else if (_starts(row.m_pszName, "add-panel-") || _starts(row.m_pszName, "modify-panel-")) {
    PaintDialogFrame(painter, size, CaptionOf(row, iLanguage));
    // Inset 14 pixels below the title band and at the sides; the frame ends at height minus 69.5,
    // about 14 pixels above the separator at height minus 56.
    PaintGroupFrame(painter, QRectF(14.5, kTitleBandHeight + 14.5, size.width() - 29.0,
                                    size.height() - 56 - kTitleBandHeight - 28.0));
    PaintSeparator(painter, 1, size.width() - 1, size.height() - 56);
    PaintOuterBorder(painter, size);
  } else if (_starts(row.m_pszName, "modify-network-parameter-") ||
             (_starts(row.m_pszName, "remote-configuration-") && !_starts(row.m_pszName, "remote-configuration-bottom"))) {
    TabbedDialog(painter, size, CaptionOf(row, iLanguage));
  } else if (_is(row, "ethernet-bg.jpg") || _is(row, "wireless-bg.jpg") || _is(row, "rtmp.jpg") ||
             _starts(row.m_pszName, "remote-configuration-bottom")) {
    ConfigPage(painter, size);
  } else if (_is(row, "apply_bg.jpg")) {
    PaintDialogFrame(painter, size, QString());  // the window writes its title
    PaintSeparator(painter, 1, size.width() - 1, size.height() - 50);
    PaintOuterBorder(painter, size);
  } else if (_is(row, "video_full.jpg")) {
    VideoBackground(painter, size, QColor(0x14, 0x16, 0x1A), QColor(0x08, 0x09, 0x0B));
  } else if (_is(row, "device-panel-en.jpg")) {
    ListPanel(painter, size, row, iLanguage);
  } else if (_starts(row.m_pszName, "camera-panel")) {
    PtzPanel(painter, size, row, iLanguage);
  } else if (std::strcmp(pszFolder, "2-preview\\4_etc\\") == 0) {
    // A row whose folder is exactly this path is the dialog; longer folder paths under it with a
    // 214-pixel width are its pages. Paths use backslashes as stored in the table.
    TrackingDialog(painter, size, row, iLanguage);
  } else if (_starts(pszFolder, "2-preview\\4_etc\\") && row.m_iWidth == 214) {
    TrackingPage(painter, size);
  } else if (_starts(row.m_pszName, "bg-")) {
    PaintDialogFrame(painter, size, CaptionOf(row, iLanguage));
    // The video fill leaves a 1-pixel edge on each side and below the title lines for the outer
    // border.
    painter.fillRect(QRect(1, kTitleBandHeight + 1, size.width() - 2, size.height() - kTitleBandHeight - 2), kVideo);
    PaintOuterBorder(painter, size);
  } else if (_is(row, "playback_time_wnd_bg.jpg")) {
    PlaybackBand(painter, size);
  } else if (_is(row, "playback_time_panel.jpg")) {
    PlaybackCard(painter, size);
  } else if (_is(row, "download_bg.jpg")) {
    DownloadDialog(painter, size, row, iLanguage);
  } else {
    // Any other row gets a flat panel fill.
    painter.fillRect(QRect(QPoint(0, 0), size), kPanel);
  }
  return image;
}
