#pragma once
// Paints any table row for a language folder.

#include <QImage>

#include "skin/SkinTable.h"

QImage PaintRow(const SkinImageRow& row, int iLanguage);
