#pragma once
// The colours of the skin: one dark theme around the client's text, grid and focus colours.

#include <QColor>

namespace palette {

inline QColor Rgb(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

// Texts.
inline const QColor kText = Rgb(0xF2, 0xF2, 0xF2);        // normal text
inline const QColor kHeading = Rgb(0xC6, 0xC6, 0xC6);     // headings and idle glyphs
inline const QColor kTextMuted = Rgb(0x8C, 0x92, 0x9B);   // hints and scale numbers
inline const QColor kTextDisabled = Rgb(0x6A, 0x6F, 0x78);

// Accent (focus frame colour) and its shades.
inline const QColor kAccent = Rgb(25, 158, 216);
inline const QColor kAccentLight = Rgb(74, 187, 236);
inline const QColor kAccentDark = Rgb(16, 112, 156);
inline const QColor kAccentDeep = Rgb(12, 82, 116);

// Lines.
inline const QColor kGrid = Rgb(112, 112, 112);           // video grid and list grid lines
inline const QColor kLine = Rgb(0x38, 0x3D, 0x46);        // separators on panels
inline const QColor kLineDark = Rgb(0x14, 0x16, 0x19);    // shadow side of a separator

// Surfaces, darkest first.
inline const QColor kVideo = Rgb(0x0F, 0x10, 0x13);       // behind video pictures
inline const QColor kRecess = Rgb(0x17, 0x19, 0x1D);      // list areas, edit fields
inline const QColor kBase = Rgb(0x1B, 0x1D, 0x22);        // main window frame, toolbars
inline const QColor kPanel = Rgb(0x24, 0x27, 0x2D);       // pages, panels and dialog bodies
inline const QColor kPanelAlt = Rgb(0x2B, 0x2F, 0x36);    // header bands inside panels
inline const QColor kTabBand = Rgb(0x1F, 0x22, 0x27);     // strip behind a dialog's tab row
inline const QColor kHeaderTop = Rgb(0x2F, 0x34, 0x3D);   // top of the main header gradient
inline const QColor kTitleTop = Rgb(0x31, 0x36, 0x3F);    // top of a dialog title band
inline const QColor kTitleBottom = Rgb(0x28, 0x2C, 0x33);
inline const QColor kCard = Rgb(0x29, 0x2D, 0x34);        // the playback control card
inline const QColor kBand = Rgb(0x20, 0x23, 0x28);        // the playback control band

// Raised faces.
inline const QColor kFaceTop = Rgb(0x3C, 0x42, 0x4C);
inline const QColor kFaceBottom = Rgb(0x30, 0x35, 0x3D);
inline const QColor kFaceBorder = Rgb(0x4C, 0x53, 0x5E);
inline const QColor kFaceHoverTop = Rgb(0x48, 0x52, 0x5F);
inline const QColor kFaceHoverBottom = Rgb(0x3A, 0x43, 0x4E);
inline const QColor kFacePressedTop = Rgb(0x23, 0x27, 0x2E);
inline const QColor kFacePressedBottom = Rgb(0x2B, 0x30, 0x37);
inline const QColor kFaceDisabled = Rgb(0x2A, 0x2E, 0x34);
inline const QColor kFaceDisabledBorder = Rgb(0x35, 0x39, 0x40);

// Status colours.
inline const QColor kGreen = Rgb(0x3C, 0xC4, 0x7C);
inline const QColor kAmber = Rgb(0xF0, 0xB4, 0x29);
inline const QColor kRed = Rgb(0xE5, 0x48, 0x4D);
inline const QColor kRecord = Rgb(0xE8, 0x3B, 0x3B);
inline const QColor kCloseHover = Rgb(0xC9, 0x32, 0x3A);
inline const QColor kClosePressed = Rgb(0x9E, 0x23, 0x2A);

}  // namespace palette
