// Skinned buttons take their frame count from the skin table by the picture's folder and name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImageWriter>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "platform/window/Wnd.h"
#include "skin/ButtonST.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

namespace {

// Parent window that answers every message with 0 and keeps its id in arrival order, so a test can
// compare the exact sequence a child button sends upward.
class CRecorderWnd : public CWnd {
 public:
  std::vector<unsigned> m_vecMessages;

 protected:
  LRESULT OnMessage(unsigned msg, WPARAM, LPARAM) override {
    m_vecMessages.push_back(msg);
    return 0;
  }
};

// Works in a scratch folder holding a few skin pictures; restores the working directory.
class SkinButtons : public ::testing::Test {
 protected:
  // Making the scratch folder current lets the relative "img3\..." paths built by SkinPath resolve
  // inside it, so the pictures WriteStrip writes are the ones SetSkin loads. The language is saved
  // because the cases change it for the whole process.
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_strSavedCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    m_iSavedLanguage = GetLanguage();
    ASSERT_TRUE(m_parent.Create(nullptr, 0, QRect(0, 0, 300, 200), WS_POPUP));
    m_parent.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The parent is destroyed first, while the scratch folder is still current; the working
    // directory and the language are then restored.
    m_parent.DestroyWindow();
    QDir::setCurrent(m_strSavedCwd);
    SetLanguage(m_iSavedLanguage);
  }

  // Writes a JPEG strip of k frames of w x h below the scratch folder at a "\"-separated path.
  void WriteStrip(const std::string& strPath, int k, int w, int h) {
    // Skin paths use "\" separators, and Qt needs "/" to create the folders and write the file.
    QString strFile = QString::fromStdString(strPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(strFile).path()));
    // The strip is k frames placed side by side, so it is w*k wide. Frame i gets red i*60; for
    // example, k=4 gives red 0, 60, 120 and 180, so neighbouring frames differ.
    QImage image(w * k, h, QImage::Format_RGB32);
    for (int i = 0; i < k; ++i) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          image.setPixel(i * w + x, y, qRgb(i * 60, 120, 40));
        }
      }
    }
    QImageWriter writer(strFile, "jpeg");
    ASSERT_TRUE(writer.write(image)) << strFile.toStdString();
  }

  QTemporaryDir m_dir;
  QString m_strSavedCwd;
  int m_iSavedLanguage = kLanguageChinese;
  CRecorderWnd m_parent;
};

// Each case writes a strip with the frame count the table gives for that folder and name, then
// checks the button's frame count, size and stored path. The cases cover a subfolder file, a name
// that is a single picture in another folder, and a file at the root of the language folder.
TEST_F(SkinButtons, FrameCountComesFromTheTable) {
  struct Case {
    const char* pszFolder;
    const char* pszName;
    int iFrames;
  };
  // remote-configuration-cn.jpg is a 4-frame button in manager\ and a background elsewhere.
  const Case cases[] = {{"2-preview\\2_camera_ctrl\\", "up.jpg", 3},
                        {"2-preview\\2_camera_ctrl\\", "start-cn.jpg", 4},
                        {"1-device_manager\\manager\\", "remote-configuration-cn.jpg", 4},
                        {"", "cpu-utilization-en.jpg", 5}};
  SetLanguage(kLanguageChinese);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const std::string strPath = SkinPath(c.pszFolder, c.pszName);
    WriteStrip(strPath, c.iFrames, 30, 24);
    CButtonST button;
    // A fresh button for each case, so no skin carries over. Its 80 x 80 creation size differs
    // from the 30 x 24 frame, so the geometry check can tell the two apart.
    ASSERT_TRUE(button.Create(&m_parent, 1051, QRect(10, 20, 80, 80)));
    EXPECT_EQ(button.SetSkin(strPath), 0);
    EXPECT_EQ(button.GetFrameCount(), c.iFrames);
    EXPECT_EQ(button.GetWidget()->geometry(), QRect(10, 20, 30, 24));  // one frame, same place
    EXPECT_EQ(button.GetSkinPath(), strPath);
    button.DestroyWindow();
  }
}

// Frame indexes count from 0, so index 3 is the fourth and last frame of this 4-frame strip.
TEST_F(SkinButtons, FourthFrameShowsWhileDisabled) {
  SetLanguage(kLanguageEnglish);
  const std::string strPath = SkinPath("2-preview\\2_camera_ctrl\\", "stop-en.jpg");
  WriteStrip(strPath, 4, 20, 20);
  CButtonST button;
  ASSERT_TRUE(button.Create(&m_parent, 1071, QRect(0, 0, 50, 50)));
  ASSERT_EQ(button.SetSkin(strPath), 0);
  button.EnableWindow(false);
  EXPECT_EQ(button.GetFrameIndex(), 3);
}

// No picture is written here, so SetSkin answers 1, the bitmap stays empty and the 44 x 33
// creation rectangle is kept. LoadSkinPicture also returns a null picture for a file that does not
// exist.
TEST_F(SkinButtons, MissingPictureLeavesNoFaceAndKeepsTheSize) {
  CButtonST button;
  ASSERT_TRUE(button.Create(&m_parent, 1038, QRect(5, 6, 44, 33)));
  EXPECT_EQ(button.SetSkin("img3\\cn\\no-such-folder\\close.jpg"), 1);
  EXPECT_TRUE(button.GetBitmap().isNull());
  EXPECT_EQ(button.GetWidget()->geometry(), QRect(5, 6, 44, 33));
  EXPECT_TRUE(LoadSkinPicture("2-preview\\", "no-such-file.jpg").isNull());
}

// CButtonSTEx reports the press and the release to its parent as separate messages, before the
// ordinary click.
TEST_F(SkinButtons, HoldButtonReportsPressAndRelease) {
  SetLanguage(kLanguageChinese);
  const std::string strPath = SkinPath("2-preview\\2_camera_ctrl\\", "left.jpg");
  WriteStrip(strPath, 3, 35, 35);
  CButtonSTEx button;
  ASSERT_TRUE(button.Create(&m_parent, 0, QRect(10, 82, 60, 60)));
  ASSERT_EQ(button.SetSkin(strPath), 0);
  EXPECT_EQ(button.GetFrameCount(), 3);
  EXPECT_FALSE(LoadSkinPicture("2-preview\\2_camera_ctrl\\", "left.jpg").isNull());
  QWidget* pWidget = button.GetWidget();
  const QPoint pt(5, 5);
  // Events are sent straight to the widget. The release carries Qt::NoButton as the held buttons
  // because the left button is up by then. Point (5,5) lies inside the 35 x 35 frame, so the
  // release lands over the button.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(pt), QPointF(pWidget->mapToGlobal(pt)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pWidget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pt), QPointF(pWidget->mapToGlobal(pt)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(pWidget, &release);
  // Press, release, then the click of a release over the button.
  const std::vector<unsigned> expected = {WM_HOLDBUTTON_DOWN, WM_HOLDBUTTON_UP, WM_COMMAND};
  // Exact equality also proves that no other message reached the parent since it was created.
  EXPECT_EQ(m_parent.m_vecMessages, expected);
}

}  // namespace
