#pragma once
// Skinned image buttons. SetSkin loads a skin picture and splits it into the number of frames the
// skin table gives for it, so no window repeats a frame count. CButtonSTEx also reports being
// held down (press and release messages to its parent) for continuous camera moves.

#include <string>

#include "platform/window/controls/HoldButton.h"
#include "platform/window/controls/ImageButton.h"

// Loads the picture at strSkinPath ("img3\..." relative to the working directory, then to the
// executable's directory) into the button with the table's frame count. Returns 0 when the picture
// loaded, 1 when it is missing or unreadable: the button then keeps no face and its size.
int ApplySkin(CImageButton& button, const std::string& strSkinPath);

class CButtonST : public CImageButton {
 public:
  int SetSkin(const std::string& strSkinPath) {
    m_strSkinPath = strSkinPath;
    return ApplySkin(*this, strSkinPath);
  }
  const std::string& GetSkinPath() const { return m_strSkinPath; }

 private:
  std::string m_strSkinPath;
};

class CButtonSTEx : public CHoldButton {
 public:
  int SetSkin(const std::string& strSkinPath) {
    m_strSkinPath = strSkinPath;
    return ApplySkin(*this, strSkinPath);
  }
  const std::string& GetSkinPath() const { return m_strSkinPath; }

 private:
  std::string m_strSkinPath;
};
