#pragma once
// Multi-frame pictures: buttons (normal, hover, pressed, disabled), tab faces and load indicators.

#include <QImage>

#include "skin/SkinTable.h"

QImage PaintStrip(const SkinImageRow& row, int iLanguage);
