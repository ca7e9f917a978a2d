/*
 * Renders the multi-frame strips for buttons, tabs and load indicators. PaintStrip lays the frames
 * side by side across one opaque image and fills each frame with the row's backdrop surface. It
 * then hands the frame to the tab painter, the button painter or the load glyph. For buttons and
 * tabs the frame index becomes the face state. Button frames choose a face style and inset from
 * the row kind, paint the face, then PaintContent centres the caption and glyph. PaintContent
 * shrinks the text to fit and reports any overflow through NoteOverflow, naming the picture's
 * path.
 */
#include "Buttons.h"

#include <QPainter>
#include <QPainterPath>
#include <cstring>

#include "Icons.h"
#include "skin/SkinPaths.h"
#include "Palette.h"
#include "Text.h"
#include "Theme.h"

using namespace palette;

namespace {

// Maps the row kind to the face style for ordinary buttons, and gives a title button with the
// close glyph its own style. Any kind not listed falls back to Raised.
FaceStyle StyleOf(const SkinImageRow& row) {
  switch (row.m_eKind) {
    case SkinKind::PrimaryButton: return FaceStyle::Primary;
    case SkinKind::ActiveButton: return FaceStyle::Active;
    case SkinKind::ToolButton: return FaceStyle::Flat;
    case SkinKind::ToolButtonOn: return FaceStyle::FlatOn;
    case SkinKind::TitleButton: return row.m_eIcon == SkinIcon::Close ? FaceStyle::TitleClose : FaceStyle::Title;
    default: return FaceStyle::Raised;
  }
}

// Builds the picture's path from the language folder, the row folder and the file name, so an
// overflow report names exactly which picture and language overflowed.
QString Where(const SkinImageRow& row, int iLanguage) {
  return QString::fromUtf8(SkinLanguageFolder(iLanguage)) +
         QString::fromUtf8(row.m_pszFolder) + QString::fromUtf8(row.m_pszName);
}

// Caption, glyph or both, centred in the face.
void PaintContent(QPainter& painter, const QRectF& face, const SkinImageRow& row, int iLanguage,
                  const QColor& color) {
  // The caption may be null. A null caption and an empty caption both take the glyph-only path
  // below.
  const char* pszCaption = row.Caption(iLanguage);
  const QString strCaption = pszCaption ? QString::fromUtf8(pszCaption) : QString();
  const bool bIcon = row.m_eIcon != SkinIcon::None;
  if (strCaption.isEmpty()) {
    if (bIcon) {
      const bool bFlat = row.m_eKind == SkinKind::ToolButton || row.m_eKind == SkinKind::ToolButtonOn;
      // Tool buttons get a glyph 72% of the face's shorter side, and others get 62%. For example,
      // a 24x24 tool face gives a 17.28-pixel glyph.
      const qreal dSide = std::min(face.height(), face.width()) * (bFlat ? 0.72 : 0.62);
      QRectF box(0, 0, dSide, dSide);
      // A search glyph on a face more than twice as wide as it is tall sits at the left. For a
      // 120x22 face, the glyph centre is 12.1 pixels from the left edge.
      if (row.m_eIcon == SkinIcon::Search && face.width() > face.height() * 2) {
        // Filter face: the window writes its text in the middle, the glyph stays at the left.
        box.moveCenter(QPointF(face.left() + face.height() * 0.55, face.center().y()));
      } else {
        box.moveCenter(face.center());
      }
      DrawIcon(painter, box, row.m_eIcon, color);
    }
    return;
  }
  const int iBase = CaptionPixelSize(strCaption);
  // Faces 44 pixels wide or less that have both a caption and a glyph use a stacked layout instead
  // of the side-by-side one below.
  if (bIcon && face.width() <= 44) {
    // Narrow lens buttons: the word above, its + or - below.
    const int iSize = FitPixelSize(strCaption, iBase - 2, 8, face.width() - 4);
    // Overflow is noted only when the text is wider than the face minus 2. That leaves 2 pixels of
    // slack beyond the fit width of width minus 4.
    if (TextWidth(strCaption, iSize) > face.width() - 2) {
      NoteOverflow(Where(row, iLanguage));
    }
    // The caption sits bottom-aligned in the upper 48% of the face. For a 40-high face, the glyph
    // box is 16.8 pixels square, centred 28.8 pixels down.
    const QRectF top(face.left(), face.top() + 2, face.width(), face.height() * 0.48);
    DrawText(painter, top, strCaption, color, iSize, Qt::AlignHCenter | Qt::AlignBottom);
    const qreal dSide = face.height() * 0.42;
    QRectF box(0, 0, dSide, dSide);
    box.moveCenter(QPointF(face.center().x(), face.top() + face.height() * 0.72));
    DrawIcon(painter, box, row.m_eIcon, color);
    return;
  }
  // The glyph is 16 pixels, but no more than the face height minus 10. A 22-high face therefore
  // gets a 12-pixel glyph.
  const qreal dIcon = bIcon ? std::min(16.0, face.height() - 10.0) : 0.0;
  const qreal dGap = bIcon ? 5.0 : 0.0;
  // Side padding is 12% of the width, clamped to 4..12. An 80-wide face with a 16-pixel glyph pads
  // 9.6, leaving 80-9.6-16-5 = 49.4 pixels for text.
  const qreal dPad = std::clamp(face.width() * 0.12, 4.0, 12.0);
  const qreal dRoom = face.width() - dPad - dIcon - dGap;
  const int iSize = FitPixelSize(strCaption, iBase, 9, dRoom);
  const qreal dText = TextWidth(strCaption, iSize);
  // A text width up to 4 pixels over the room is tolerated before the overflow is noted.
  if (dText > dRoom + 4.0) {
    NoteOverflow(Where(row, iLanguage));
  }
  const qreal dTotal = dIcon + dGap + dText;
  // The glyph, gap and text are centred as one group, so the glyph's left edge is where the group
  // starts.
  const qreal dLeft = face.center().x() - dTotal / 2.0;
  if (bIcon) {
    QRectF box(dLeft, 0, dIcon, dIcon);
    box.moveTop(face.center().y() - dIcon / 2.0);
    DrawIcon(painter, box, row.m_eIcon, color);
  }
  // The text box is 2 pixels wider on each side than the measured text, so centred drawing has
  // room without clipping.
  const QRectF textRect(dLeft + dIcon + dGap - 2.0, face.top(), dText + 4.0, face.height());
  DrawText(painter, textRect, strCaption, color, iSize, Qt::AlignCenter);
}

void PaintButtonFrame(QPainter& painter, const QRect& frame, const SkinImageRow& row, int iLanguage,
                      FaceState eState) {
  const FaceStyle eStyle = StyleOf(row);
  QRectF face = QRectF(frame).adjusted(1, 1, -1, -1);
  // Small faces (height 30 or less, or width 40 or less) get a 3-pixel corner radius, and larger
  // ones get 4. The default inset is 1 pixel.
  qreal dRadius = frame.height() <= 30 || frame.width() <= 40 ? 3.0 : 4.0;
  if (row.m_eKind == SkinKind::TitleButton) {
    face = QRectF(frame).adjusted(2, 2, -2, -2);
    dRadius = 3.0;
  } else if (std::strcmp(row.m_pszName, "btn_help_info.jpg") == 0) {
    face = QRectF(frame).adjusted(2, 6, -2, -6);  // centred in the 38-pixel tab row
  } else if (row.m_eKind == SkinKind::IconButton && frame.height() >= 50) {
    face = QRectF(frame).adjusted(3, 6, -3, -6);  // playback buttons: round faces below
  }
  // Icon buttons 50 or more pixels tall become circles of the face's shorter side minus 2.
  // Download uses the Raised style and every other glyph uses Primary. This path returns before
  // the normal face is painted.
  if (row.m_eKind == SkinKind::IconButton && frame.height() >= 50) {
    // Large round transport buttons of the playback panel.
    const qreal dDiameter = std::min(face.width(), face.height()) - 2.0;
    QRectF circle(0, 0, dDiameter, dDiameter);
    circle.moveCenter(face.center());
    PaintFace(painter, circle, row.m_eIcon == SkinIcon::Download ? FaceStyle::Raised : FaceStyle::Primary,
              eState, dDiameter / 2.0);
    const QColor color = ContentColor(row.m_eIcon == SkinIcon::Download ? FaceStyle::Raised : FaceStyle::Primary, eState);
    QRectF box(0, 0, dDiameter * 0.5, dDiameter * 0.5);
    // The glyph follows the state's content shift. The Play glyph is moved a further 1.5 pixels
    // right.
    box.moveCenter(circle.center() + ContentShift(eState) +
                   (row.m_eIcon == SkinIcon::Play ? QPointF(1.5, 0.0) : QPointF(0.0, 0.0)));
    DrawIcon(painter, box, row.m_eIcon, color);
    return;
  }
  PaintFace(painter, face, eStyle, eState, dRadius);
  // Blank buttons stop after the face, with no caption or glyph.
  if (row.m_eKind == SkinKind::BlankButton) {
    return;
  }
  // Caption and glyph are offset by the state's content shift, so they move with the face state.
  QRectF content = face.translated(ContentShift(eState));
  if (row.m_eKind == SkinKind::ActiveButton) {
    // A small lit dot tells that the mode is running.
    const QColor dot = eState == FaceState::Disabled ? kTextDisabled : kAccentLight;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // The dot is centred 9 pixels in from the content's left edge. The content then loses 10
    // pixels on the left so the caption centres in the remaining space.
    painter.drawEllipse(QPointF(content.left() + 9.0, content.center().y()), 2.6, 2.6);
    painter.restore();
    content.adjust(10, 0, 0, 0);
  }
  PaintContent(painter, content, row, iLanguage, ContentColor(eStyle, eState));
}

void PaintTabFrame(QPainter& painter, const QRect& frame, const SkinImageRow& row, int iLanguage,
                   FaceState eState) {
  const bool bSelected = row.m_eKind == SkinKind::TabSelected;
  // Tabs 30 or more pixels tall use the large layout: a 5-pixel top inset, a 5-pixel radius and
  // the alternate panel colour at the bottom.
  const bool bLarge = frame.height() >= 30;
  // Main tabs rise from the window frame onto the pages' header bands; dialog tabs onto panels.
  const QColor join = bLarge ? kPanelAlt : kPanel;
  // Neither inset touches the bottom edge, so the tab reaches the frame's bottom and meets the
  // band below it.
  const QRectF face = bLarge ? QRectF(frame).adjusted(1, 5, -1, 0) : QRectF(frame).adjusted(0, 2, -1, 0);
  const qreal dRadius = bLarge ? 5.0 : 3.0;

  // The outline climbs from the bottom-left, rounds both top corners with quadratic curves and
  // comes down to the bottom-right. It is closed, so the stroke also runs along the bottom.
  QPainterPath path;
  path.moveTo(face.bottomLeft());
  path.lineTo(face.left(), face.top() + dRadius);
  path.quadTo(face.topLeft(), QPointF(face.left() + dRadius, face.top()));
  path.lineTo(face.right() - dRadius, face.top());
  path.quadTo(face.topRight(), QPointF(face.right(), face.top() + dRadius));
  path.lineTo(face.bottomRight());
  path.closeSubpath();

  QColor top;
  QColor bottom;
  QColor text;
  if (bSelected) {
    if (eState == FaceState::Pressed) {
      top = Mix(kPanelAlt, QColor(0, 0, 0), 0.25);
    } else {
      top = Mix(kPanelAlt, QColor(255, 255, 255), eState == FaceState::Hover ? 0.10 : 0.06);
    }
    // A selected tab fades into the join colour at its bottom, so it blends with the band it
    // stands on.
    bottom = join;
    text = eState == FaceState::Hover ? QColor(255, 255, 255) : kText;
  } else {
    switch (eState) {
      case FaceState::Hover:
        top = QColor(0x32, 0x37, 0x40);
        bottom = QColor(0x2A, 0x2E, 0x35);
        text = QColor(255, 255, 255);
        break;
      case FaceState::Pressed:
        top = QColor(0x1C, 0x1F, 0x23);
        bottom = QColor(0x22, 0x25, 0x2A);
        text = kHeading;
        break;
      default:
        top = QColor(0x27, 0x2A, 0x30);
        bottom = QColor(0x21, 0x24, 0x29);
        text = eState == FaceState::Disabled ? kTextDisabled : kHeading;
        break;
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(face.topLeft(), face.bottomLeft());
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  painter.fillPath(path, g);
  painter.setPen(QPen(bSelected ? kLine : QColor(0x33, 0x37, 0x3E), 1.0));
  painter.drawPath(path);
  if (bSelected || eState == FaceState::Hover) {
    // Accent rim along the top of the current (or hovered) tab.
    const QColor rim = bSelected ? kAccent : QColor(25, 158, 216, 140);
    // A large selected tab gets a 2-pixel rim 1 pixel below the top. Other tabs get a 1-pixel rim
    // at the half pixel, which keeps it sharp.
    painter.setPen(QPen(rim, bLarge && bSelected ? 2.0 : 1.0, Qt::SolidLine, Qt::FlatCap));
    const qreal y = face.top() + (bLarge && bSelected ? 1.0 : 0.5);
    painter.drawLine(QPointF(face.left() + dRadius - 1.0, y), QPointF(face.right() - dRadius + 1.0, y));
  }
  // Only unselected tabs get the dark base line, which separates them from the band. Selected tabs
  // stay open onto it.
  if (!bSelected) {
    painter.setPen(QPen(kLineDark, 1.0));
    painter.drawLine(QPointF(face.left(), face.bottom() - 0.5), QPointF(face.right(), face.bottom() - 0.5));
  }
  painter.restore();

  const char* pszCaption = row.Caption(iLanguage);
  if (pszCaption == nullptr) {
    return;  // blank dialog tab: the window writes the label
  }
  QRectF content = face.adjusted(0, 2, 0, 0).translated(ContentShift(eState));
  const QColor iconColour = bSelected ? kAccentLight : text;
  // Caption with the tab's glyph in front, the glyph in the accent colour on the current tab.
  const QString strCaption = QString::fromUtf8(pszCaption);
  const int iBase = CaptionPixelSize(strCaption);
  const qreal dIcon = 16.0;
  const qreal dGap = 6.0;
  // The room for text is the width minus 14 pixels of padding, the 16-pixel glyph and the 6-pixel
  // gap. A 100-wide tab leaves 64.
  const qreal dRoom = content.width() - 14.0 - dIcon - dGap;
  const int iSize = FitPixelSize(strCaption, iBase, 10, dRoom);
  const qreal dText = TextWidth(strCaption, iSize);
  if (dText > dRoom + 2.0) {
    NoteOverflow(Where(row, iLanguage));
  }
  const qreal dLeft = content.center().x() - (dIcon + dGap + dText) / 2.0;
  QRectF box(dLeft, content.center().y() - dIcon / 2.0, dIcon, dIcon);
  DrawIcon(painter, box, row.m_eIcon, iconColour);
  DrawText(painter, QRectF(dLeft + dIcon + dGap - 2.0, content.top(), dText + 4.0, content.height()),
           strCaption, text, iSize, Qt::AlignCenter);
}

}  // namespace

// The image is opaque RGB32, so every frame gets its backdrop surface before anything else is
// drawn. Frame i starts at i times the row's frame width.
QImage PaintStrip(const SkinImageRow& row, int iLanguage) {
  QImage image(row.m_iWidth, row.m_iHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  const Backdrop backdrop = BackdropFor(row);
  const int iFrameWidth = row.FrameWidth();
  for (int i = 0; i < row.m_iFrames; ++i) {
    const QRect frame(i * iFrameWidth, 0, iFrameWidth, row.m_iHeight);
    PaintSurface(painter, frame, backdrop.eSurface, backdrop.iOriginY);
    if (row.m_eKind == SkinKind::LoadIndicator) {
      const qreal dSide = std::min(frame.width(), frame.height());
      QRectF box(0, 0, dSide, dSide);
      box.moveCenter(QRectF(frame).center());
      // A load indicator draws a square glyph with the frame index as its step and skips the face
      // states.
      DrawLoadGlyph(painter, box, row.m_eIcon, i);
      continue;
    }
    // The frame index is the face state, capped at 3, so any frame after the fourth repeats the
    // fourth state.
    const FaceState eState = static_cast<FaceState>(std::min(i, 3));
    if (row.m_eKind == SkinKind::TabSelected || row.m_eKind == SkinKind::TabUnselected) {
      PaintTabFrame(painter, frame, row, iLanguage, eState);
    } else {
      PaintButtonFrame(painter, frame, row, iLanguage, eState);
    }
  }
  return image;
}
