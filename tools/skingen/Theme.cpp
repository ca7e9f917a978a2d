/*
 * Turns the palette into painted backgrounds and button faces. Mix blends colours, and
 * HeaderColorAt and TitleColorAt give the vertical gradients of the header and the dialog title.
 * PaintSurface fills a rectangle with any surface, taking a row offset so a picture's background
 * matches the part of the surface it covers. BackdropFor chooses a surface and offset for a skin
 * row from its folder, kind and name. PaintFace draws a rounded face for a style and state, and
 * ContentColor and ContentShift give the colour and press offset for what is drawn on it.
 */
#include "Theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cstring>

#include "Palette.h"

using namespace palette;

// Blends each channel linearly, giving a at dT 0 and b at dT 1, and always returns an opaque
// colour. Halfway between kHeaderTop and kBase the red channel is (47 + 27) / 2 = 37.
QColor Mix(const QColor& a, const QColor& b, qreal dT) {
  const qreal u = 1.0 - dT;
  return QColor::fromRgbF(static_cast<float>(a.redF() * u + b.redF() * dT),
                          static_cast<float>(a.greenF() * u + b.greenF() * dT),
                          static_cast<float>(a.blueF() * u + b.blueF() * dT));
}

// Row 0 and above is the accent rim, and rows 1 to 29 fade from kHeaderTop toward kBase, with row
// 15 being the halfway mix. Row 30 and below is plain kBase.
QColor HeaderColorAt(int iY) {
  if (iY <= 0) {
    return Mix(kAccent, kHeaderTop, 0.35);  // thin accent rim along the top edge
  }
  constexpr int kFade = 30;
  if (iY >= kFade) {
    return kBase;
  }
  return Mix(kHeaderTop, kBase, static_cast<qreal>(iY) / kFade);
}

QColor TitleColorAt(int iY) {
  if (iY >= kTitleBandHeight) {
    return kLineDark;
  }
  // Dividing by the band height minus one makes the band's last row exactly kTitleBottom. Rows at
  // and below the band height get kLineDark.
  return Mix(kTitleTop, kTitleBottom, static_cast<qreal>(iY) / (kTitleBandHeight - 1));
}

// iOriginY maps painter rows to surface rows: with origin 1 the picture's row 0 takes header row
// 1, so a caption button skips the accent rim on header row 0. Gradient surfaces are filled one
// row high at a time, flat ones in a single fill.
void PaintSurface(QPainter& painter, const QRect& rect, Surface eSurface, int iOriginY) {
  switch (eSurface) {
    case Surface::Header:
    case Surface::DialogTitle:
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const int iSurfaceY = y + iOriginY;
        const QColor c = eSurface == Surface::Header ? HeaderColorAt(iSurfaceY) : TitleColorAt(iSurfaceY);
        painter.fillRect(QRect(rect.left(), y, rect.width(), 1), c);
      }
      return;
    case Surface::Base:
      painter.fillRect(rect, kBase);
      return;
    case Surface::Panel:
      painter.fillRect(rect, kPanel);
      return;
    case Surface::PanelAlt:
      painter.fillRect(rect, kPanelAlt);
      return;
    case Surface::Recess:
      painter.fillRect(rect, kRecess);
      return;
    case Surface::Video:
      painter.fillRect(rect, kVideo);
      return;
    case Surface::TabBand:
      painter.fillRect(rect, kTabBand);
      return;
    case Surface::Card:
      painter.fillRect(rect, kCard);
      return;
    case Surface::Band:
      painter.fillRect(rect, kBand);
      return;
  }
}

namespace {

bool _starts_with(const char* psz, const char* pszPrefix) {
  return std::strncmp(psz, pszPrefix, std::strlen(pszPrefix)) == 0;
}

bool _is(const SkinImageRow& row, const char* pszName) { return std::strcmp(row.m_pszName, pszName) == 0; }

}  // namespace

// Tests run in order and the first match wins. Rows with no folder are settled by name and kind
// alone. After that, kinds such as title buttons, tabs, scroll parts and title pictures win over
// the folder rules, and anything unmatched falls back to Panel.
Backdrop BackdropFor(const SkinImageRow& row) {
  const char* pszFolder = row.m_pszFolder;
  if (pszFolder[0] == '\0') {
    // Main window header: caption buttons at y 1, load indicators at y 9, logo at y 5; the tab row
    // and the help button stand on the window frame.
    if (_is(row, "help.jpg") || _is(row, "minimize.jpg") || _is(row, "maximize.jpg") ||
        _is(row, "maximize_restore.jpg") || _is(row, "close.jpg")) {
      // The offset is the picture's y position in the header, so its background continues the
      // gradient from that row.
      return {Surface::Header, 1};
    }
    if (row.m_eKind == SkinKind::LoadIndicator) {
      return {Surface::Header, 9};
    }
    if (row.m_eKind == SkinKind::Logo) {
      return {Surface::Header, 5};
    }
    return {Surface::Base, 0};
  }
  if (row.m_eKind == SkinKind::TitleButton) {
    return {Surface::DialogTitle, 0};  // dialog close boxes sit at the top of the title band
  }
  if (row.m_eKind == SkinKind::TabSelected || row.m_eKind == SkinKind::TabUnselected) {
    return {Surface::TabBand, 0};
  }
  if (row.m_eKind == SkinKind::ScrollThumb || row.m_eKind == SkinKind::ScrollArrow) {
    return {Surface::Recess, 0};  // scroll bars run inside the lists
  }
  if (row.m_eKind == SkinKind::TitlePicture) {
    return {Surface::PanelAlt, 0};
  }
  // The folder must match exactly, so subfolders of the preview folder take Panel unless an
  // earlier kind rule applies.
  if (std::strcmp(pszFolder, "2-preview\\") == 0) {
    return {Surface::Base, 0};  // the preview toolbar
  }
  // Playback-time pictures sit on the card, except those in its download subfolder, which fall
  // through to Panel.
  if (_starts_with(pszFolder, "_3_remote_playback\\2_playback_time\\") &&
      !_starts_with(pszFolder, "_3_remote_playback\\2_playback_time\\download\\")) {
    return {Surface::Card, 0};
  }
  return {Surface::Panel, 0};
}

void PaintFace(QPainter& painter, const QRectF& rect, FaceStyle eStyle, FaceState eState, qreal dRadius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Insetting half a pixel puts the one-pixel antialiased stroke on pixel centres inside rect.
  const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(r, dRadius, dRadius);

  auto fillGradient = [&](const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    painter.fillPath(path, g);
  };
  auto stroke = [&](const QColor& c) {
    painter.setPen(QPen(c, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  };
  // The highlight runs one pixel below the top edge between the corner radii, so it stays off the
  // rounded corners.
  auto topHighlight = [&](int iAlpha) {
    painter.setPen(QPen(QColor(255, 255, 255, iAlpha), 1.0));
    painter.drawLine(QPointF(r.left() + dRadius, r.top() + 1.0), QPointF(r.right() - dRadius, r.top() + 1.0));
  };
  auto topShadow = [&]() {
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    painter.drawLine(QPointF(r.left() + dRadius, r.top() + 1.0), QPointF(r.right() - dRadius, r.top() + 1.0));
  };

  switch (eStyle) {
    case FaceStyle::Raised:
    case FaceStyle::Active:
      switch (eState) {
        case FaceState::Normal:
          if (eStyle == FaceStyle::Active) {
            // Active faces pull the normal face colours 55% toward kAccentDeep and keep the dark
            // accent border.
            fillGradient(Mix(kFaceTop, kAccentDeep, 0.55), Mix(kFaceBottom, kAccentDeep, 0.55));
            stroke(kAccentDark);
          } else {
            fillGradient(kFaceTop, kFaceBottom);
            stroke(kFaceBorder);
          }
          topHighlight(28);
          break;
        case FaceState::Hover:
          if (eStyle == FaceStyle::Active) {
            fillGradient(Mix(kFaceHoverTop, kAccentDark, 0.5), Mix(kFaceHoverBottom, kAccentDark, 0.5));
          } else {
            fillGradient(kFaceHoverTop, kFaceHoverBottom);
          }
          stroke(kAccent);
          topHighlight(36);
          break;
        case FaceState::Pressed:
          fillGradient(kFacePressedTop, kFacePressedBottom);
          stroke(kAccentDark);
          // Pressed faces replace the light top line with a dark one, so the face reads as sunk.
          topShadow();
          break;
        case FaceState::Disabled:
          fillGradient(kFaceDisabled, kFaceDisabled);
          stroke(kFaceDisabledBorder);
          break;
      }
      break;
    case FaceStyle::Primary:
      switch (eState) {
        case FaceState::Normal:
          fillGradient(QColor(38, 170, 227), QColor(21, 134, 187));
          stroke(kAccentDark);
          topHighlight(50);
          break;
        case FaceState::Hover:
          fillGradient(QColor(70, 190, 240), QColor(30, 150, 205));
          stroke(QColor(150, 218, 247));
          topHighlight(70);
          break;
        case FaceState::Pressed:
          fillGradient(QColor(15, 104, 146), QColor(20, 124, 172));
          stroke(kAccentDeep);
          topShadow();
          break;
        case FaceState::Disabled:
          fillGradient(QColor(0x2C, 0x38, 0x41), QColor(0x2C, 0x38, 0x41));
          stroke(QColor(0x37, 0x44, 0x4E));
          break;
      }
      break;
    case FaceStyle::Flat:
      // Flat faces paint nothing when normal or disabled, letting the backdrop show. Title and
      // TitleClose likewise paint only on hover or press.
      switch (eState) {
        case FaceState::Normal:
        case FaceState::Disabled:
          break;
        case FaceState::Hover:
          fillGradient(QColor(0x36, 0x3C, 0x46), QColor(0x2E, 0x33, 0x3B));
          stroke(QColor(25, 158, 216, 200));
          break;
        case FaceState::Pressed:
          fillGradient(QColor(0x16, 0x18, 0x1C), QColor(0x1E, 0x21, 0x26));
          stroke(kAccentDark);
          break;
      }
      break;
    case FaceStyle::FlatOn:
      switch (eState) {
        case FaceState::Normal:
          painter.fillPath(path, QColor(25, 158, 216, 46));
          stroke(QColor(25, 158, 216, 150));
          break;
        case FaceState::Hover:
          painter.fillPath(path, QColor(25, 158, 216, 80));
          stroke(kAccentLight);
          break;
        case FaceState::Pressed:
          painter.fillPath(path, QColor(8, 60, 86, 200));
          stroke(kAccentDark);
          break;
        case FaceState::Disabled:
          stroke(QColor(255, 255, 255, 30));
          break;
      }
      break;
    case FaceStyle::Title:
      if (eState == FaceState::Hover) {
        painter.fillPath(path, QColor(255, 255, 255, 26));
        stroke(QColor(25, 158, 216, 170));
      } else if (eState == FaceState::Pressed) {
        painter.fillPath(path, QColor(0, 0, 0, 80));
        stroke(kAccentDark);
      }
      break;
    case FaceStyle::TitleClose:
      if (eState == FaceState::Hover) {
        fillGradient(Mix(kCloseHover, QColor(255, 255, 255), 0.08), kCloseHover);
      } else if (eState == FaceState::Pressed) {
        painter.fillPath(path, kClosePressed);
      }
      break;
  }
  painter.restore();
}

// Each style has a colour per state, and the final kText return is reached only for a style or
// state outside the listed cases.
QColor ContentColor(FaceStyle eStyle, FaceState eState) {
  switch (eStyle) {
    case FaceStyle::Raised:
      switch (eState) {
        case FaceState::Normal: return kText;
        case FaceState::Hover: return QColor(255, 255, 255);
        case FaceState::Pressed: return QColor(0xD8, 0xDA, 0xDD);
        case FaceState::Disabled: return kTextDisabled;
      }
      break;
    case FaceStyle::Primary:
      return eState == FaceState::Disabled ? QColor(0x78, 0x86, 0x90) : QColor(255, 255, 255);
    case FaceStyle::Active:
      switch (eState) {
        case FaceState::Normal: return kAccentLight;
        case FaceState::Hover: return QColor(255, 255, 255);
        case FaceState::Pressed: return kAccentLight;
        case FaceState::Disabled: return kTextDisabled;
      }
      break;
    case FaceStyle::Flat:
    case FaceStyle::Title:
      switch (eState) {
        case FaceState::Normal: return kHeading;
        case FaceState::Hover: return QColor(255, 255, 255);
        case FaceState::Pressed: return kAccentLight;
        case FaceState::Disabled: return kTextDisabled;
      }
      break;
    case FaceStyle::FlatOn:
      switch (eState) {
        case FaceState::Normal: return kAccentLight;
        case FaceState::Hover: return QColor(255, 255, 255);
        case FaceState::Pressed: return kAccent;
        case FaceState::Disabled: return kTextDisabled;
      }
      break;
    case FaceStyle::TitleClose:
      return eState == FaceState::Normal ? kHeading
             : eState == FaceState::Disabled ? kTextDisabled
                                             : QColor(255, 255, 255);
  }
  return kText;
}

// Pressed content moves one pixel right and down, matching the sunk look of pressed faces.
QPointF ContentShift(FaceState eState) {
  return eState == FaceState::Pressed ? QPointF(1.0, 1.0) : QPointF(0.0, 0.0);
}
