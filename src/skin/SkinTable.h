#pragma once
// The one table of skin images: every picture the windows load, with the language folder it lives
// in, its screen folder, its exact file name, its frame count, its pixel size and what it shows.
// The art generator paints from it and the controls read frame counts from it. No Qt here.

#include <span>
#include <string>

// Which language folder a file is placed in.
enum class SkinLang : unsigned char {
  Cn,       // only below img3\cn\ (Chinese)
  En,       // only below img3\en\ (English)
  CnEn,     // the same name in both folders, each with its own language's caption
  EnFixed,  // only below img3\en\, loaded from there in both languages (language-neutral art)
};

// What the picture is; the generator chooses its painter from this.
enum class SkinKind : unsigned char {
  Background,        // window, page or panel background, painted 1:1 from the top-left corner
  ScaledBackground,  // stretched once to the work area; only its top-left part is seen
  HeaderStrip,       // the main window's header band
  Logo,              // product word mark
  HelpPicture,       // usage help picture shown by the help window
  TitlePicture,      // small heading picture (icon and title)
  PushButton,        // raised button with a caption (and an optional glyph)
  PrimaryButton,     // accent-coloured push button for the confirming action
  ActiveButton,      // push button face that shows a running mode (debugging, leave mode)
  BlankButton,       // button face without caption: the code draws its text
  IconButton,        // raised button with a glyph only
  ToolButton,        // flat toolbar glyph button
  ToolButtonOn,      // flat toolbar glyph button in its "on" state
  TitleButton,       // caption-bar glyph button (help, minimise, maximise, close)
  TabSelected,       // tab face, current tab (blank when it has no caption)
  TabUnselected,     // tab face, other tabs
  LoadIndicator,     // one frame per load level 0..4
  CheckBox,          // check box square (unchecked or checked by its icon)
  ComboArrow,        // drop-down arrow of a combo box
  ComboFace,         // whole face of a narrow drop-down
  EditFrame,         // frame behind an edit box
  SliderThumb,       // slider thumb
  ScrollThumb,       // scroll-bar thumb
  ScrollArrow,       // scroll-bar arrow button
  Light,             // status light
  Icon,              // stand-alone picture of a glyph
  ListHeader,        // report-list header background
  ListHeaderSplit,   // report-list header column separator
};

// Glyph shown on a face (None: caption only or no glyph).
enum class SkinIcon : unsigned char {
  None,
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
  ArrowUpLeft, ArrowUpRight, ArrowDownLeft, ArrowDownRight,
  Plus, Minus,
  Help, Minimise, Maximise, Restore, Close,
  Net, Cpu, Ram,
  Devices, Preview, Playback,
  Add, AddAll, Edit, Delete, Gear, Search, Network, Refresh, Stop, Folder,
  LayoutSingle, LayoutQuad, Expand, Collapse, SoundOn, SoundOff,
  RecordStart, RecordStop, CloseAll, Snapshot,
  Play, Pause, Download,
  CheckOff, CheckOn, DropDown, SliderBall,
  LightGrey, LightGreen, LightYellow, LightRed,
  Warning, Lens,
};

// One picture file (a CnEn row stands for one file in each language folder).
struct SkinImageRow {
  SkinLang m_eLang;
  const char* m_pszFolder;     // screen folder below the language folder, "\"-separated, ends in "\" ("" = root)
  const char* m_pszName;       // exact file name, case kept
  int m_iFrames;               // k equal-width frames side by side (1 for single pictures)
  int m_iWidth;                // whole image width (frame width * k)
  int m_iHeight;
  SkinKind m_eKind;
  const char* m_pszCaptionCn;  // UTF-8 caption painted on the Chinese face, or nullptr
  const char* m_pszCaptionEn;  // caption painted on the English face, or nullptr
  SkinIcon m_eIcon;

  int FrameWidth() const { return m_iFrames > 0 ? m_iWidth / m_iFrames : m_iWidth; }
  // True when this file exists below the given language folder (1 English, 2 Chinese).
  bool InLanguageFolder(int iLanguage) const;
  // Caption for a face in the given language folder, nullptr when that face carries none.
  const char* Caption(int iLanguage) const;
};

// Every row, in table order.
std::span<const SkinImageRow> SkinRows();

// The row for a screen folder and a file name, or nullptr. The folder may use "\" or "/" and may
// omit its trailing separator; names compare case-sensitively.
const SkinImageRow* SkinFind(const char* pszFolder, const char* pszName);

// Frame count for a file name: 1 for unknown names or null. A name shared by several folders
// answers the frame count its button strips share (a background of the same name has 1 and is
// never asked); use the folder overload or SkinFramesForPath to be exact.
int SkinFrames(const char* pszFileName);
int SkinFrames(const char* pszFolder, const char* pszFileName);

// Frame count for a full skin path such as "img3\cn\2-preview\2_camera_ctrl\up.jpg" (either
// separator): matched by folder and name, then by name alone; 1 when nothing matches.
int SkinFramesForPath(const std::string& strPath);
