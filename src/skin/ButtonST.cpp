/*
 * Loads the skin picture into the button with the frame count the skin table gives its path; 1
 * when the picture is null.
 */
#include "skin/ButtonST.h"

#include <QImage>

#include "platform/image/ImageLoader.h"
#include "skin/SkinTable.h"

int ApplySkin(CImageButton& button, const std::string& strSkinPath) {
  const QImage image = LoadPicture(strSkinPath);
  button.SetBitmap(image, SkinFramesForPath(strSkinPath));
  return image.isNull() ? 1 : 0;
}
