/*
 * Checks the skin table, which lists each picture's folder, name, language rule, kind, frame count
 * and size, and the lookups built on it: SkinFind by folder and name, SkinFrames by name or by
 * folder and name, and SkinFramesForPath by a whole path. The general rules come first: the form
 * of each row, the captions and the counts per language folder. Fixed expectations for particular
 * files and the lookup fallbacks follow. Rows are keyed by folder plus name, so one name can
 * appear in several folders with different frame counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "skin/SkinPaths.h"
#include "skin/SkinTable.h"

namespace {

// Folder text is empty or ends in "\" (checked in RowsAreWellFormed), so plain joining gives the
// relative path, e.g. "2-preview\" + "save.jpg".
std::string Key(const SkinImageRow& row) { return std::string(row.m_pszFolder) + row.m_pszName; }

// A null caption and an empty caption both count as absent.
bool HasText(const char* psz) { return psz != nullptr && psz[0] != '\0'; }

// Kinds drawn as a strip of state frames; every other kind is a single picture.
bool IsStrip(SkinKind eKind) {
  switch (eKind) {
    case SkinKind::PushButton:
    case SkinKind::PrimaryButton:
    case SkinKind::ActiveButton:
    case SkinKind::BlankButton:
    case SkinKind::IconButton:
    case SkinKind::ToolButton:
    case SkinKind::ToolButtonOn:
    case SkinKind::TitleButton:
    case SkinKind::TabSelected:
    case SkinKind::TabUnselected:
    case SkinKind::LoadIndicator:
      return true;
    default:
      return false;
  }
}

TEST(SkinTable, RowsAreWellFormed) {
  std::set<std::string> seen;
  for (const SkinImageRow& row : SkinRows()) {
    const std::string strKey = Key(row);
    SCOPED_TRACE(strKey);
    // insert gives false in second when the key is already in the set, which catches two rows for
    // one file.
    EXPECT_TRUE(seen.insert(strKey).second) << "duplicate row";
    ASSERT_NE(row.m_pszFolder, nullptr);
    ASSERT_NE(row.m_pszName, nullptr);
    const std::string strFolder = row.m_pszFolder;
    // A folder is either empty (the root of the language folder) or ends in "\", and it never uses
    // "/", so folder and name can be joined directly.
    EXPECT_TRUE(strFolder.empty() || strFolder.back() == '\\');
    EXPECT_EQ(strFolder.find('/'), std::string::npos);
    const std::string strName = row.m_pszName;
    EXPECT_EQ(strName.find_first_of("\\/"), std::string::npos);
    EXPECT_TRUE(strName.ends_with(".jpg") || strName.ends_with(".JPG"));
    EXPECT_GE(row.m_iFrames, 1);
    EXPECT_GT(row.m_iWidth, 0);
    EXPECT_GT(row.m_iHeight, 0);
    // Frames are equal slices of the strip. For example, width 105 with 3 frames divides evenly,
    // while 106 leaves a remainder.
    EXPECT_EQ(row.m_iWidth % row.m_iFrames, 0) << "width not a multiple of the frame count";
    // Strips have a frame per state; single pictures have one.
    if (IsStrip(row.m_eKind)) {
      // At least 3 frames, matching the normal, hover and pressed faces that SkinArt compares.
      EXPECT_GE(row.m_iFrames, 3);
    } else {
      EXPECT_EQ(row.m_iFrames, 1);
    }
  }
}

TEST(SkinTable, CaptionsMatchLanguageRule) {
  for (const SkinImageRow& row : SkinRows()) {
    SCOPED_TRACE(Key(row));
    const bool bCn = HasText(row.m_pszCaptionCn);
    const bool bEn = HasText(row.m_pszCaptionEn);
    // The language rule limits which captions a row may carry: CnEn needs both or neither, Cn and
    // En only their own, and EnFixed none.
    switch (row.m_eLang) {
      case SkinLang::CnEn:
        EXPECT_EQ(bCn, bEn) << "a shared name needs its caption in both languages";
        break;
      case SkinLang::Cn:
        EXPECT_FALSE(bEn);
        break;
      case SkinLang::En:
        EXPECT_FALSE(bCn);
        break;
      case SkinLang::EnFixed:
        EXPECT_FALSE(bCn || bEn) << "language-neutral art carries no caption";
        break;
    }
    const bool bCaption = bCn || bEn;
    // Text buttons and title pictures must have a caption. Blank buttons must not. Icon-like kinds
    // carry no caption and must name an icon. Other kinds are not constrained here.
    switch (row.m_eKind) {
      case SkinKind::PushButton:
      case SkinKind::PrimaryButton:
      case SkinKind::ActiveButton:
      case SkinKind::TitlePicture:
        EXPECT_TRUE(bCaption);
        break;
      case SkinKind::BlankButton:
        EXPECT_FALSE(bCaption) << "the window draws this face's text";
        break;
      case SkinKind::IconButton:
      case SkinKind::ToolButton:
      case SkinKind::ToolButtonOn:
      case SkinKind::TitleButton:
      case SkinKind::LoadIndicator:
      case SkinKind::CheckBox:
      case SkinKind::Light:
      case SkinKind::Icon:
        EXPECT_FALSE(bCaption);
        EXPECT_NE(row.m_eIcon, SkinIcon::None);
        break;
      default:
        break;
    }
    // Caption() hands out the caption of the folder the file is in, and nothing elsewhere.
    EXPECT_EQ(row.Caption(kLanguageChinese) != nullptr, row.InLanguageFolder(kLanguageChinese) && bCn);
    EXPECT_EQ(row.Caption(kLanguageEnglish) != nullptr, row.InLanguageFolder(kLanguageEnglish) && bEn);
  }
}

TEST(SkinTable, FileCountsPerLanguageFolder) {
  int iCn = 0;
  int iEn = 0;
  int iFixed = 0;
  for (const SkinImageRow& row : SkinRows()) {
    // One row can count in both folders, which is why 218 plus 231 exceeds the 300 rows.
    iCn += row.InLanguageFolder(kLanguageChinese) ? 1 : 0;
    iEn += row.InLanguageFolder(kLanguageEnglish) ? 1 : 0;
    iFixed += row.m_eLang == SkinLang::EnFixed ? 1 : 0;
  }
  EXPECT_EQ(SkinRows().size(), 300u);
  EXPECT_EQ(iCn, 218);
  EXPECT_EQ(iEn, 231);
  EXPECT_EQ(iFixed, 14);
}

TEST(SkinTable, StripsSharingANameShareTheirFrameCount) {
  std::map<std::string, int> frames;
  for (const SkinImageRow& row : SkinRows()) {
    if (row.m_iFrames == 1) {
      continue;
    }
    // emplace keeps the first count for a name and returns that entry on a repeat, so each later
    // row with the same name is compared with the first. Single pictures are skipped, because a
    // name can be a strip in one folder and a single picture in another.
    auto [it, bNew] = frames.emplace(row.m_pszName, row.m_iFrames);
    EXPECT_TRUE(bNew || it->second == row.m_iFrames) << Key(row);
  }
  for (const auto& [strName, iFrames] : frames) {
    // Once all strips of a name agree, a lookup by name alone must give that shared count.
    EXPECT_EQ(SkinFrames(strName.c_str()), iFrames) << strName;
  }
}

TEST(SkinTable, FixedFrameCountsAndNames) {
  struct Case {
    const char* pszFolder;
    const char* pszName;
    SkinLang eLang;
    int iFrames;
  };
  const Case cases[] = {
      {"", "close.jpg", SkinLang::CnEn, 3},
      {"", "cpu-utilization-en.jpg", SkinLang::CnEn, 5},
      {"", "ram-utilization-en.jpg", SkinLang::CnEn, 5},
      {"", "net-utilization-en.jpg", SkinLang::CnEn, 5},
      {"", "help_info.jpg", SkinLang::Cn, 1},
      {"core\\", "list-header.JPG", SkinLang::EnFixed, 1},
      {"core\\", "list-header-split.JPG", SkinLang::EnFixed, 1},
      {"_3_remote_playback\\2_playback_time\\", "Slide.jpg", SkinLang::EnFixed, 1},
      {"2-preview\\3_play_video\\", "400-quarter-screen-highlighted.jpg", SkinLang::CnEn, 1},
      {"1-device_manager\\manager\\remote_setting\\", "remote-configuration-cn.jpg", SkinLang::Cn, 1},
      {"1-device_manager\\manager\\", "remote-configuration-cn.jpg", SkinLang::Cn, 4},
      {"1-device_manager\\manager\\remote_setting\\1_upgrade\\", "remote-configuration-bottom.jpg",
       SkinLang::Cn, 1},
      {"2-preview\\2_camera_ctrl\\", "up.jpg", SkinLang::CnEn, 3},
      {"2-preview\\4_etc\\1_basic_1\\", "up.jpg", SkinLang::CnEn, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pszFolder) + c.pszName);
    const SkinImageRow* pRow = SkinFind(c.pszFolder, c.pszName);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->m_eLang, c.eLang);
    EXPECT_EQ(pRow->m_iFrames, c.iFrames);
    EXPECT_EQ(SkinFrames(c.pszFolder, c.pszName), c.iFrames);
  }
  // Names are case-sensitive on Linux.
  EXPECT_EQ(SkinFind("core\\", "list-header.jpg"), nullptr);
  EXPECT_EQ(SkinFind("_3_remote_playback\\2_playback_time\\", "slide.jpg"), nullptr);
}

// Frames must fit the places the windows give them, or neighbouring controls overlap.
TEST(SkinTable, FramesFitTheirPlaces) {
  struct Case {
    const char* pszFolder;
    const char* pszName;
    int iMaxFrameWidth;
    int iMaxHeight;
  };
  // Upper limits on one frame's width and on the height for each listed file; the row may be
  // smaller but not larger.
  const Case cases[] = {
      {"", "vantrel.jpg", 125, 27},
      {"", "help.jpg", 28, 31},
      {"", "minimize.jpg", 27, 31},
      {"", "maximize.jpg", 27, 31},
      {"", "maximize_restore.jpg", 27, 31},
      {"", "close.jpg", 51, 31},
      {"", "btn_help_info.jpg", 80, 38},
      {"", "cpu-utilization-en.jpg", 24, 29},
      {"", "devices-management-selected.jpg", 120, 38},
      {"", "main-preview-selected.jpg", 121, 38},
      {"", "devices-management-selected-en.jpg", 179, 38},
      {"", "main-view-selected-en.jpg", 121, 38},
      {"", "sel_remote_playback.jpg", 159, 38},
      {"1-device_manager\\manager\\", "add-device-en.jpg", 400, 31},
      {"1-device_manager\\online\\", "refresh-every60s-en.jpg", 400, 32},
      {"1-device_manager\\manager\\delete\\", "alert-icon2.jpg", 70, 100},
      {"1-device_manager\\online\\modify_net_info\\", "box-close.jpg", 52, 33},
      {"1-device_manager\\online\\modify_net_info\\", "65-selected.jpg", 65, 21},
      {"2-preview\\", "capture.jpg", 40, 30},
      {"2-preview\\2_camera_ctrl\\", "upleft.jpg", 35, 35},
      {"2-preview\\2_camera_ctrl\\", "upright.jpg", 40, 35},
      {"2-preview\\2_camera_ctrl\\", "zoom-minus-en.jpg", 54, 35},
      {"2-preview\\2_camera_ctrl\\", "enter-cn.jpg", 55, 34},
      {"2-preview\\2_camera_ctrl\\", "call-en.jpg", 45, 34},
      {"2-preview\\2_camera_ctrl\\", "clear-en.jpg", 49, 34},
      {"2-preview\\2_camera_ctrl\\", "start-en.jpg", 50, 36},
      {"2-preview\\2_camera_ctrl\\", "stop-en.jpg", 55, 36},
      {"2-preview\\2_camera_ctrl\\", "settings-en.jpg", 99, 36},
      {"2-preview\\2_camera_ctrl\\", "indicate-light-g.jpg", 20, 20},
      {"2-preview\\4_etc\\", "53-selected.jpg", 53, 100},
      {"_3_remote_playback\\2_playback_time\\", "playback_start.jpg", 53, 58},
      {"_3_remote_playback\\2_playback_time\\", "download.jpg", 50, 58},
      {"_3_remote_playback\\2_playback_time\\download\\", "box-close.jpg", 52, 60},
      {"_3_remote_playback\\2_playback_time\\download\\", "btn-60.jpg", 60, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pszFolder) + c.pszName);
    const SkinImageRow* pRow = SkinFind(c.pszFolder, c.pszName);
    ASSERT_NE(pRow, nullptr);
    EXPECT_LE(pRow->FrameWidth(), c.iMaxFrameWidth);
    EXPECT_LE(pRow->m_iHeight, c.iMaxHeight);
  }
  // Sizes the windows take over as given.
  const SkinImageRow* pPanel = SkinFind("2-preview\\2_camera_ctrl\\", "camera-panel-cn.jpg");
  ASSERT_NE(pPanel, nullptr);
  EXPECT_EQ(pPanel->m_iWidth, 214);
  EXPECT_EQ(pPanel->m_iHeight, 298);
  const SkinImageRow* pTime = SkinFind("_3_remote_playback\\2_playback_time\\", "playback_time_panel.jpg");
  ASSERT_NE(pTime, nullptr);
  EXPECT_EQ(pTime->m_iWidth, 803);
  EXPECT_EQ(pTime->m_iHeight, 137);
  const SkinImageRow* pPage = SkinFind("1-device_manager\\online\\modify_net_info\\", "ethernet-bg.jpg");
  ASSERT_NE(pPage, nullptr);
  EXPECT_EQ(pPage->m_iWidth, 640);
  EXPECT_EQ(pPage->m_iHeight, 426);
}

TEST(SkinTable, LookupAcceptsEitherSeparator) {
  const SkinImageRow* pRow = SkinFind("2-preview\\4_etc\\1_basic_1\\", "basic1-panel.jpg");
  ASSERT_NE(pRow, nullptr);
  // A "/" separator and a missing trailing "\" both find the same row, but a parent folder does
  // not, so whole folders are compared. A null folder is taken as the root; a null name finds
  // nothing.
  EXPECT_EQ(SkinFind("2-preview/4_etc/1_basic_1/", "basic1-panel.jpg"), pRow);
  EXPECT_EQ(SkinFind("2-preview\\4_etc\\1_basic_1", "basic1-panel.jpg"), pRow);
  EXPECT_EQ(SkinFind("2-preview\\4_etc\\", "basic1-panel.jpg"), nullptr);
  EXPECT_NE(SkinFind(nullptr, "close.jpg"), nullptr);
  EXPECT_EQ(SkinFind("", nullptr), nullptr);
}

TEST(SkinTable, FramesForNamesAndPaths) {
  // An unknown or null name falls back to 1 frame, meaning a single picture.
  EXPECT_EQ(SkinFrames("no-such-file.jpg"), 1);
  EXPECT_EQ(SkinFrames(nullptr), 1);
  // A lookup by name alone prefers the strip over the single picture with the same name; naming
  // the folder picks the picture.
  EXPECT_EQ(SkinFrames("remote-configuration-en.jpg"), 4);  // the button, not the background
  EXPECT_EQ(SkinFrames("1-device_manager\\manager\\remote_setting\\", "remote-configuration-en.jpg"), 1);
  EXPECT_EQ(SkinFrames("nowhere\\", "close.jpg"), 1);

  struct Case {
    const char* pszPath;
    int iFrames;
  };
  // A path is matched by its part after "img3\<language>\", with either separator and even after
  // an absolute prefix. Without that prefix, or when the folder is unknown, the name alone
  // decides. An empty path, or one that ends at the prefix, gives 1.
  const Case cases[] = {
      {"img3\\cn\\1-device_manager\\manager\\remote-configuration-cn.jpg", 4},
      {"img3\\cn\\1-device_manager\\manager\\remote_setting\\remote-configuration-cn.jpg", 1},
      {"img3/en/2-preview/2_camera_ctrl/settings-en.jpg", 4},
      {"img3\\en\\2-preview\\4_etc\\settings-en.jpg", 1},
      {"/opt/vantrel/bin/img3/cn/close.jpg", 3},
      {"img3\\en\\cpu-utilization-en.jpg", 5},
      {"img3\\en\\core\\list-header.JPG", 1},
      {"somewhere/else/modify-cn.jpg", 4},   // no skin folder: by name
      {"img3\\cn\\moved\\start-cn.jpg", 4},  // unknown folder: by name
      {"close.jpg", 3},
      {"", 1},
      {"img3\\", 1},
      {"img3\\cn\\", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkinFramesForPath(c.pszPath), c.iFrames) << c.pszPath;
  }
}

}  // namespace
