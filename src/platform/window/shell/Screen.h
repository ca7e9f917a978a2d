#pragma once
// Screen metrics and the cursor.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

QRect GetWorkArea();     // primary screen without panels and docks
QSize GetScreenSize();   // primary screen
QPoint GetCursorPos();   // screen coordinates

// Cursor confinement, emulated: the rectangle (screen coordinates) is kept, ClampToClip maps a
// point into it, and where the platform lets a program move the cursor (X11) a mouse move that
// leaves it puts the cursor back. std::nullopt frees the cursor. Thread-safe.
void ClipCursor(std::optional<QRect> rc);
std::optional<QRect> GetClipCursor();
QPoint ClampToClip(const QPoint& pt);
QPoint ClampToRect(const QPoint& pt, const QRect& rc);
