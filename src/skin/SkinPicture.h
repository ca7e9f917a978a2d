#pragma once
// Skin pictures by screen folder and file name, in the language chosen at start-up.

#include <QImage>

// LoadPicture(SkinPath(folder, name)): an empty image when the file is missing or unreadable.
QImage LoadSkinPicture(const char* pszScreenFolder, const char* pszFileName);
