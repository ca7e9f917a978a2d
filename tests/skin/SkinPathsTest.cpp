/*
 * Checks how the language setting is read and stored, and how skin paths are built from it. A
 * fixture saves the process-wide language and puts it back, because every case sets it. Paths are
 * "img3\" plus the "cn" or "en" folder, then the screen folder and the name; the core path always
 * uses the English folder.
 */
#include <gtest/gtest.h>

#include "skin/SkinPaths.h"

namespace {

// Restores the process-wide language after each case.
class SkinPathsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_iSaved = GetLanguage(); }
  void TearDown() override { SetLanguage(m_iSaved); }
  int m_iSaved = kLanguageChinese;
};

TEST_F(SkinPathsTest, SettingTextChoosesLanguage) {
  struct Case {
    const char* pszValue;
    int iExpected;
  };
  // Only the exact lowercase "en" selects English; other letter case, a trailing space, empty text
  // and null all fall back to Chinese.
  const Case cases[] = {{"en", kLanguageEnglish}, {"cn", kLanguageChinese}, {"EN", kLanguageChinese},
                        {"en ", kLanguageChinese}, {"", kLanguageChinese}, {nullptr, kLanguageChinese}};
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFromSetting(c.pszValue), c.iExpected) << (c.pszValue ? c.pszValue : "(null)");
  }
}

TEST_F(SkinPathsTest, SetLanguageAcceptsOnlyEnglishOrChinese) {
  SetLanguage(kLanguageEnglish);
  EXPECT_EQ(GetLanguage(), kLanguageEnglish);
  // Any value other than the two known languages resets to Chinese, even when English was set just
  // before.
  SetLanguage(0);
  EXPECT_EQ(GetLanguage(), kLanguageChinese);
  SetLanguage(kLanguageEnglish);
  SetLanguage(7);
  EXPECT_EQ(GetLanguage(), kLanguageChinese);
}

TEST_F(SkinPathsTest, PathFollowsLanguageFolderScreenFolderAndName) {
  SetLanguage(kLanguageChinese);
  EXPECT_EQ(SkinPath("2-preview\\4_etc\\1_basic_1\\", "basic1-panel.jpg"),
            "img3\\cn\\2-preview\\4_etc\\1_basic_1\\basic1-panel.jpg");
  EXPECT_EQ(SkinPath("", "about-cn.jpg"), "img3\\cn\\about-cn.jpg");
  SetLanguage(kLanguageEnglish);
  EXPECT_EQ(SkinPath("_3_remote_playback\\", "panel.jpg"), "img3\\en\\_3_remote_playback\\panel.jpg");
  // A null folder and a null name add nothing, which leaves only the language prefix.
  EXPECT_EQ(SkinPath(nullptr, nullptr), "img3\\en\\");
  EXPECT_EQ(SkinPathFor(kLanguageChinese, "2-preview\\", "save.jpg"), "img3\\cn\\2-preview\\save.jpg");
}

TEST_F(SkinPathsTest, CorePathIsAlwaysEnglish) {
  SetLanguage(kLanguageChinese);
  EXPECT_EQ(SkinCorePath("list-header.JPG"), "img3\\en\\core\\list-header.JPG");
  EXPECT_EQ(SkinCorePath(nullptr), "img3\\en\\core\\");
}

}  // namespace
