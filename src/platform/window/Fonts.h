#pragma once
// Fonts by pixel size (no point sizes: the skin is laid out in pixels). The default families put
// a Latin face first and a CJK face behind it for Chinese text.

#include <QFont>
#include <QStringList>

QStringList DefaultFontFamilies();
QFont MakeFont(int iPixelSize, bool bBold = false);
QFont MakeFont(const QString& strFamily, int iPixelSize, bool bBold = false);   // family first, then the defaults
