#pragma once
// Review mock-ups: the pictures placed where the windows place them (main window with each tab,
// the message box, the about box and the network dialog), so the art can be judged as a whole.

#include <QString>

#include <QRect>

// Writes one PNG for the language (1 English, 2 Chinese); a non-empty crop keeps only that part,
// enlarged iZoom times. Returns 0 on success, 2 on a write error.
int WriteMockups(const QString& strPath, int iLanguage, const QRect& crop, int iZoom);
