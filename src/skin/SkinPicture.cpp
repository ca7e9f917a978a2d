/*
 * Loads a skin picture from the current language's folder for a screen folder and file name.
 */
#include "skin/SkinPicture.h"

#include "platform/image/ImageLoader.h"
#include "skin/SkinPaths.h"

QImage LoadSkinPicture(const char* pszScreenFolder, const char* pszFileName) {
  return LoadPicture(SkinPath(pszScreenFolder, pszFileName));
}
