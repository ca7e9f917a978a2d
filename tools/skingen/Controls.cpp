/*
 * Paints the single-frame control pictures. PaintControl makes an opaque image of the row's size,
 * fills it with the row's backdrop surface, then dispatches on the row kind to one painter that
 * draws over that backdrop. Kinds with no case keep only the backdrop. The painters set
 * antialiasing, pen and brush on the shared painter without restoring them; each call works on a
 * fresh image and painter, so those settings last only for one picture.
 */
#include "Controls.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "Icons.h"
#include "Palette.h"
#include "Text.h"
#include "Theme.h"

using namespace palette;

namespace {

// The box is inset 1.5 pixels so its 1-pixel outline falls on whole pixels. The checked state
// fills with an accent gradient and strokes a white tick.
void CheckBox(QPainter& painter, const QRect& rect, bool bChecked) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
  QPainterPath path;
  path.addRoundedRect(box, 2.5, 2.5);
  if (bChecked) {
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.0, QColor(38, 170, 227));
    g.setColorAt(1.0, QColor(21, 134, 187));
    painter.fillPath(path, g);
    painter.setPen(QPen(kAccentDark, 1.0));
    painter.drawPath(path);
    QPainterPath tick;
    // Tick points are laid out on a 13-unit grid scaled by the box width. A 13-pixel rect gives a
    // 10-pixel box and a scale of about 0.77.
    const qreal s = box.width() / 13.0;
    tick.moveTo(box.left() + 3.0 * s, box.top() + 6.8 * s);
    tick.lineTo(box.left() + 5.6 * s, box.top() + 9.4 * s);
    tick.lineTo(box.left() + 10.2 * s, box.top() + 3.8 * s);
    painter.setPen(QPen(QColor(255, 255, 255), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
  } else {
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.0, QColor(0x15, 0x17, 0x1A));
    g.setColorAt(1.0, QColor(0x1D, 0x20, 0x24));
    painter.fillPath(path, g);
    painter.setPen(QPen(QColor(0x5A, 0x61, 0x6C), 1.0));
    painter.drawPath(path);
  }
}

// Drop-down arrow: the right end of a combo field, with a divider on its left.
void ComboArrow(QPainter& painter, const QRect& rect) {
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0.0, QColor(0x34, 0x39, 0x42));
  g.setColorAt(1.0, QColor(0x2A, 0x2E, 0x35));
  painter.fillRect(rect, g);
  painter.setPen(QColor(0x45, 0x4B, 0x55));
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  // The arrow glyph is 80% of the rect height, nudged half a pixel down and right. The divider is
  // the left edge of the rect.
  QRectF box(0, 0, rect.height() * 0.8, rect.height() * 0.8);
  box.moveCenter(QRectF(rect).center() + QPointF(0.5, 0.5));
  DrawIcon(painter, box, SkinIcon::DropDown, kHeading);
}

// Face of a narrow drop-down: a field with its arrow at the right; the window writes the value.
void ComboFace(QPainter& painter, const QRect& rect) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF field = QRectF(rect).adjusted(1.5, 3.5, -1.5, -3.5);
  QPainterPath path;
  path.addRoundedRect(field, 3.0, 3.0);
  painter.fillPath(path, kRecess);
  painter.setPen(QPen(QColor(0x4A, 0x50, 0x5B), 1.0));
  painter.drawPath(path);
  // The arrow area is a square as wide as the field is tall, at the field's right end. The divider
  // starts that far from the right, inset 3 pixels top and bottom.
  const qreal dArrow = field.height();
  painter.setPen(QPen(QColor(0x3A, 0x3F, 0x48), 1.0));
  painter.drawLine(QPointF(field.right() - dArrow, field.top() + 3), QPointF(field.right() - dArrow, field.bottom() - 3));
  QRectF box(0, 0, dArrow * 0.8, dArrow * 0.8);
  box.moveCenter(QPointF(field.right() - dArrow / 2.0, field.center().y() + 0.5));
  DrawIcon(painter, box, SkinIcon::DropDown, kHeading);
}

void EditFrame(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, kRecess);
  painter.setPen(QColor(0x4A, 0x50, 0x5B));
  // The outline is shrunk by one pixel so its right and bottom lines stay inside the rect. A
  // translucent black line under the top edge forms an inner shadow.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.setPen(QColor(0, 0, 0, 90));
  painter.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
}

void SliderBall(QPainter& painter, const QRect& rect) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF ball = QRectF(rect).adjusted(1.0, 1.0, -1.0, -1.0);
  // The light spot is offset up-left by 20% of the width and 25% of the height. The gradient
  // radius is 75% of the ball width.
  QRadialGradient g(ball.center() - QPointF(ball.width() * 0.2, ball.height() * 0.25), ball.width() * 0.75);
  g.setColorAt(0.0, QColor(0xF6, 0xF8, 0xFA));
  g.setColorAt(0.55, QColor(0xC9, 0xCE, 0xD5));
  g.setColorAt(1.0, QColor(0x8E, 0x95, 0x9F));
  painter.setPen(QPen(kAccentDark, 1.0));
  painter.setBrush(g);
  painter.drawEllipse(ball.adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kAccent);
  // A solid accent dot, with a radius 16% of the ball width, marks the centre.
  painter.drawEllipse(ball.center(), ball.width() * 0.16, ball.width() * 0.16);
}

// Seconds marker of the playback panel: a short accent bar.
void SecondsMarker(QPainter& painter, const QRect& rect) {
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0.0, QColor(110, 205, 245));
  g.setColorAt(1.0, QColor(21, 134, 187));
  painter.fillRect(rect, g);
}

void ScrollThumb(QPainter& painter, const QRect& rect) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF thumb = QRectF(rect).adjusted(2.5, 1.5, -2.5, -1.5);
  QPainterPath path;
  // The corner radius is half the thumb width, so a vertical thumb has fully rounded ends. Three
  // grip lines are drawn 3 pixels apart around the centre.
  path.addRoundedRect(thumb, thumb.width() / 2.0, thumb.width() / 2.0);
  QLinearGradient g(thumb.topLeft(), thumb.topRight());
  g.setColorAt(0.0, QColor(0x55, 0x5C, 0x67));
  g.setColorAt(1.0, QColor(0x47, 0x4D, 0x57));
  painter.fillPath(path, g);
  painter.setPen(QPen(QColor(0x2A, 0x2E, 0x34), 1.0));
  for (int i = -1; i <= 1; ++i) {
    const qreal y = thumb.center().y() + i * 3.0;
    painter.drawLine(QPointF(thumb.left() + 2.5, y), QPointF(thumb.right() - 2.5, y));
  }
}

void ScrollArrow(QPainter& painter, const QRect& rect, SkinIcon eIcon) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5), 2.0, 2.0);
  painter.fillPath(path, QColor(0x2A, 0x2E, 0x35));
  // The glyph box is 90% of the rect in each direction, drawn on a rounded dark pad.
  QRectF box(0, 0, rect.width() * 0.9, rect.height() * 0.9);
  box.moveCenter(QRectF(rect).center());
  DrawIcon(painter, box, eIcon, QColor(0xA8, 0xAE, 0xB7));
}

void Light(QPainter& painter, const QRect& rect, SkinIcon eIcon) {
  QColor core;
  bool bLit = true;
  switch (eIcon) {
    case SkinIcon::LightGreen: core = kGreen; break;
    case SkinIcon::LightYellow: core = kAmber; break;
    case SkinIcon::LightRed: core = kRed; break;
    // Any other glyph draws a grey, unlit lamp with no halo and a weaker highlight.
    default: core = QColor(0x6E, 0x74, 0x7D); bLit = false; break;
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QPointF centre = QRectF(rect).center();
  // The lamp body has a radius of 30% of the width, and a lit lamp's halo reaches half the width.
  // A 20-pixel rect gives a 6-pixel body in a 10-pixel glow.
  const qreal r = rect.width() * 0.30;
  if (bLit) {
    QRadialGradient glow(centre, rect.width() * 0.5);
    QColor halo = core;
    halo.setAlpha(110);
    glow.setColorAt(0.0, halo);
    halo.setAlpha(0);
    glow.setColorAt(1.0, halo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, rect.width() * 0.5, rect.height() * 0.5);
  }
  // The body's highlight is offset up-left and its edge is darkened by 35%, which makes the lamp
  // read as a dome.
  QRadialGradient body(centre - QPointF(r * 0.35, r * 0.4), r * 1.3);
  body.setColorAt(0.0, Mix(core, QColor(255, 255, 255), bLit ? 0.55 : 0.25));
  body.setColorAt(0.6, core);
  body.setColorAt(1.0, Mix(core, QColor(0, 0, 0), 0.35));
  painter.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
  painter.setBrush(body);
  painter.drawEllipse(centre, r, r);
}

void ListHeader(QPainter& painter, const QRect& rect) {
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0.0, QColor(0x35, 0x3A, 0x43));
  g.setColorAt(1.0, QColor(0x2B, 0x2F, 0x36));
  painter.fillRect(rect, g);
  painter.setPen(QColor(255, 255, 255, 22));
  painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
  painter.setPen(kLineDark);
  painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void ListHeaderSplit(QPainter& painter, const QRect& rect) {
  ListHeader(painter, rect);
  painter.setPen(QColor(0x1A, 0x1C, 0x20));
  // The split is a dark line with a light line beside it, at the header's left edge, inset 4
  // pixels top and bottom.
  painter.drawLine(rect.left(), rect.top() + 4, rect.left(), rect.bottom() - 4);
  painter.setPen(QColor(0x48, 0x4E, 0x58));
  painter.drawLine(rect.left() + 1, rect.top() + 4, rect.left() + 1, rect.bottom() - 4);
}

void Logo(QPainter& painter, const QRect& rect) {
  // The glyph is a square 2 pixels shorter than the rect. The name starts 6 pixels after it, at
  // pixel size 17.
  const qreal dSide = rect.height() - 2.0;
  DrawIcon(painter, QRectF(rect.left() + 1.0, rect.top() + 1.0, dSide, dSide), SkinIcon::Lens, kText);
  const QRectF text(rect.left() + dSide + 6.0, rect.top(), rect.width() - dSide - 6.0, rect.height());
  const QString strName = QStringLiteral("Vantrel");
  DrawText(painter, text.translated(0, 0.5), strName, kText, 17, Qt::AlignLeft | Qt::AlignVCenter, true);
}

void TitlePicture(QPainter& painter, const QRect& rect, const SkinImageRow& row, int iLanguage) {
  const char* pszCaption = row.Caption(iLanguage);
  // A null caption becomes an empty string, so only the glyph appears.
  const QString strCaption = pszCaption ? QString::fromUtf8(pszCaption) : QString();
  const qreal dIcon = 16.0;
  DrawIcon(painter, QRectF(rect.left() + 6.0, rect.center().y() - dIcon / 2.0 + 0.5, dIcon, dIcon), row.m_eIcon,
           kAccentLight);
  // The text starts 28 pixels from the left, clearing the 16-pixel glyph placed 6 pixels in.
  DrawText(painter, QRectF(rect.left() + 28.0, rect.top(), rect.width() - 30.0, rect.height()), strCaption,
           kHeading, CaptionPixelSize(strCaption), Qt::AlignLeft | Qt::AlignVCenter, true);
}

}  // namespace

QImage PaintControl(const SkinImageRow& row, int iLanguage) {
  QImage image(row.m_iWidth, row.m_iHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  const QRect rect = image.rect();
  const Backdrop backdrop = BackdropFor(row);
  PaintSurface(painter, rect, backdrop.eSurface, backdrop.iOriginY);
  switch (row.m_eKind) {
    case SkinKind::CheckBox: CheckBox(painter, rect, row.m_eIcon == SkinIcon::CheckOn); break;
    case SkinKind::ComboArrow: ComboArrow(painter, rect); break;
    case SkinKind::ComboFace: ComboFace(painter, rect); break;
    case SkinKind::EditFrame: EditFrame(painter, rect); break;
    case SkinKind::SliderThumb:
      // Slider thumbs less than 8 pixels tall are drawn as the flat seconds marker. Taller ones
      // are drawn as the ball.
      if (row.m_iHeight < 8) {
        SecondsMarker(painter, rect);
      } else {
        SliderBall(painter, rect);
      }
      break;
    case SkinKind::ScrollThumb: ScrollThumb(painter, rect); break;
    case SkinKind::ScrollArrow: ScrollArrow(painter, rect, row.m_eIcon); break;
    case SkinKind::Light: Light(painter, rect, row.m_eIcon); break;
    // Plain icons are drawn 2 pixels inside every edge.
    case SkinKind::Icon: DrawIcon(painter, QRectF(rect).adjusted(2, 2, -2, -2), row.m_eIcon, kText); break;
    case SkinKind::ListHeader: ListHeader(painter, rect); break;
    case SkinKind::ListHeaderSplit: ListHeaderSplit(painter, rect); break;
    case SkinKind::Logo: Logo(painter, rect); break;
    case SkinKind::TitlePicture: TitlePicture(painter, rect, row, iLanguage); break;
    default: break;
  }
  return image;
}
