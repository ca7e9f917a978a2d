/*
 * Routes each skin row to a painter by its kind: backgrounds, header strips and help pictures go
 * to PaintBackground, button, tab and load-indicator kinds to PaintStrip, and every other kind to
 * PaintControl, each with the language unchanged.
 */
#include "Art.h"

#include "Backgrounds.h"
#include "Buttons.h"
#include "Controls.h"

QImage PaintRow(const SkinImageRow& row, int iLanguage) {
  switch (row.m_eKind) {
    case SkinKind::Background:
    case SkinKind::ScaledBackground:
    case SkinKind::HeaderStrip:
    case SkinKind::HelpPicture:
      return PaintBackground(row, iLanguage);
    case SkinKind::PushButton:
    case SkinKind::PrimaryButton:
    case SkinKind::ActiveButton:
    case SkinKind::BlankButton:
    case SkinKind::IconButton:
    case SkinKind::ToolButton:
    case SkinKind::ToolButtonOn:
    case SkinKind::TitleButton:
    case SkinKind::TabSelected:
    case SkinKind::TabUnselected:
    case SkinKind::LoadIndicator:
      return PaintStrip(row, iLanguage);
    default:
      return PaintControl(row, iLanguage);
  }
}
