#pragma once
// Skin pictures of the video windows: the grid's five pictures (always from the English folder),
// a cell's first picture and the full-screen window's picture (by language), and the bitmaps the
// windows paint, stretched once to the work area and kept for the life of the program.

#include <QImage>
#include <QRect>

#include <string>

// "img3\en\2-preview\3_play_video\" + name.
std::string GridImagePath(const char* pszName);
// A cell's picture until the grid gives it another: "400-quarter-screen-highlighted.jpg" in the
// language's "2-preview\3_play_video\" folder.
std::string CellFirstImagePath();
// "video_full.jpg" in the language's "2-preview\" folder.
std::string FullScreenImagePath();

// The picture at a skin path stretched to the work area; an empty image when it cannot be loaded.
// Each path is loaded and stretched once (user-interface thread).
QImage WorkAreaSkinPicture(const std::string& strPath);

class CDc;
// The background of a grid or a cell: the picture from its top-left corner over the client area,
// black where the client area is larger than the picture. False without a picture (nothing is
// painted; the window paints its ordinary background).
bool PaintWorkAreaBackground(CDc& dc, const QRect& rcClient, const QImage& imgBk);

// The grid's picture names.
inline constexpr const char* kGridBackground = "single-screen.jpg";
inline constexpr const char* kQuarterFocused = "400-quarter-screen-highlighted.jpg";
inline constexpr const char* kQuarterUnfocused = "400-quarter-screen-selected.jpg";
inline constexpr const char* kSingleFocused = "single-screen-highlighted.jpg";
inline constexpr const char* kSingleUnfocused = "single-screen-selected.jpg";
