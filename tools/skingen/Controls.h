#pragma once
// Single small pictures: check boxes, combo parts, edit frames, slider and scroll-bar parts,
// lights, stand-alone glyphs, list-header parts, the logo and title pictures.

#include <QImage>

#include "skin/SkinTable.h"

QImage PaintControl(const SkinImageRow& row, int iLanguage);
