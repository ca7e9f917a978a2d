/*
 * Builds a mock-up sheet of the client's windows from the generated skin pictures. CMock repaints
 * each picture through PaintRow and round-trips it through JPEG, then lays out frames of button
 * strips, text and hand-drawn fields at fixed positions. It paints the main window in four tab
 * states plus three dialogs. WriteMockups tiles these seven images onto one sheet, optionally
 * crops and zooms it, and saves it as PNG. The language is fixed per CMock; T picks a display
 * string and N a picture name for that language.
 */
#include "Mock.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>

#include "Art.h"
#include "Palette.h"
#include "Text.h"
#include "skin/SkinPaths.h"
#include "skin/SkinTable.h"

using namespace palette;

namespace {

// Holds only the language. Every Load call paints and encodes its picture again; nothing is
// cached.
class CMock {
 public:
  explicit CMock(int iLanguage) : m_iLanguage(iLanguage) {}

  // Picture as the window would load it (after JPEG), or a null image.
  QImage Load(const char* pszFolder, const char* pszName) const {
    // Looks up the table row by folder and name. A missing row is reported on stderr and gives a
    // null image; Button skips such images, but other callers draw whatever came back.
    const SkinImageRow* pRow = SkinFind(pszFolder, pszName);
    if (pRow == nullptr) {
      std::fprintf(stderr, "mock: no row %s%s\n", pszFolder, pszName);
      return QImage();
    }
    // Rows that are not kept in a language folder are painted in English even when a Chinese
    // mock-up is requested.
    const int iLanguage = pRow->InLanguageFolder(m_iLanguage) ? m_iLanguage : kLanguageEnglish;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding at quality 92 and decoding again puts the same compression artefacts in the mock-up
    // as in the shipped JPEG pictures.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(PaintRow(*pRow, iLanguage));
    return QImage::fromData(bytes, "JPG");
  }

  // One frame of a strip at (x, y), with an optional text centred over it.
  void Button(QPainter& p, int x, int y, const char* pszFolder, const char* pszName, int iFrame = 0,
              const QString& strText = QString(), const QColor& textColour = kText) const {
    const QImage image = Load(pszFolder, pszName);
    if (image.isNull()) {
      return;
    }
    const int k = SkinFrames(pszFolder, pszName);
    const int w = image.width() / k;
    // A strip holds k frames side by side, each image width / k wide. A frame past the end falls
    // back to frame 0. For example, a 200-wide strip of 4 frames has w = 50: frame 3 needs 200 ≤
    // 200 and is kept, while frame 4 needs 250 and becomes 0.
    const int iIndex = (iFrame + 1) * w <= image.width() ? iFrame : 0;
    p.drawImage(QPoint(x, y), image, QRect(iIndex * w, 0, w, image.height()));
    if (!strText.isEmpty()) {
      DrawText(p, QRectF(x, y, w, image.height()), strText, textColour, 12, Qt::AlignCenter);
    }
  }

  // Reads the width from the table rather than the picture. A missing row gives 0, so layout
  // cursors still advance by their gap.
  int FrameWidth(const char* pszFolder, const char* pszName) const {
    const SkinImageRow* pRow = SkinFind(pszFolder, pszName);
    return pRow ? pRow->FrameWidth() : 0;
  }

  // T returns display text and N a picture name. Any language other than English picks the Chinese
  // one.
  QString T(const char* pszCn, const char* pszEn) const {
    return QString::fromUtf8(m_iLanguage == kLanguageEnglish ? pszEn : pszCn);
  }
  const char* N(const char* pszCn, const char* pszEn) const { return m_iLanguage == kLanguageEnglish ? pszEn : pszCn; }
  bool En() const { return m_iLanguage == kLanguageEnglish; }

  void Label(QPainter& p, int x, int y, int w, int h, const QString& s, const QColor& c = kHeading) const {
    DrawText(p, QRectF(x, y, w, h), s, c, 12, Qt::AlignLeft | Qt::AlignVCenter);
  }

  QImage MainWindow(int iTab) const;
  QImage MessageBox() const;
  QImage AboutBox() const;
  QImage NetworkDialog() const;

 private:
  void DevicePage(QPainter& p, int w, int h) const;
  void PreviewPage(QPainter& p, int w, int h) const;
  void TrackingDialog(QPainter& p, int h) const;
  void PlaybackPage(QPainter& p, int w, int h) const;
  void ListHeader(QPainter& p, int x, int y, int w, const QStringList& columns, const QList<int>& widths) const;

  int m_iLanguage;
};

// The header picture is stretched to width w. Each label is inset 8 px, and a split picture is
// drawn with its right edge at each column's end. widths needs at least as many entries as
// columns.
void CMock::ListHeader(QPainter& p, int x, int y, int w, const QStringList& columns, const QList<int>& widths) const {
  const QImage header = Load("core\\", "list-header.JPG");
  const QImage split = Load("core\\", "list-header-split.JPG");
  p.drawImage(QRect(x, y, w, header.height()), header);
  int cx = x;
  for (int i = 0; i < columns.size(); ++i) {
    Label(p, cx + 8, y, widths[i] - 10, header.height(), columns[i], kText);
    cx += widths[i];
    p.drawImage(QPoint(cx - split.width(), y), split);
  }
}

void CMock::DevicePage(QPainter& p, int w, int h) const {
  p.drawImage(QPoint(0, 0), Load("1-device_manager\\", N("device-management-cn-max.jpg", "device-management-en-max.jpg")),
              QRect(0, 0, w, h));
  const char* M = "1-device_manager\\manager\\";
  const char* O = "1-device_manager\\online\\";
  int x = 10;
  // Captures x by reference and advances it by the button's frame width plus a 6 px gap, so
  // buttons line up left to right. The frame argument picks which state of each strip is shown.
  auto next = [&](const char* pszFolder, const char* pszName, int iFrame) {
    Button(p, x, 31, pszFolder, pszName, iFrame);
    x += FrameWidth(pszFolder, pszName) + 6;
  };
  next(M, N("add-device-cn.jpg", "add-device-en.jpg"), 1);
  next(M, N("modify-cn.jpg", "modify-en.jpg"), 0);
  next(M, N("delete-cn.jpg", "delete-en.jpg"), 3);
  next(M, N("remote-configuration-cn.jpg", "remote-configuration-en.jpg"), 0);
  Button(p, w * 4 / 5, 31, M, "search.jpg", 0, T("过滤", "Filter"));
  const QStringList columns = {QStringLiteral("#"), T("名称", "Name"), T("IP 地址", "IP"), T("状态", "Status")};
  // The last column takes what is left: w - (50 + 260 + 200).
  ListHeader(p, 0, 61, w, columns, {50, 260, 200, w - 510});
  for (int i = 0; i < 3; ++i) {
    const int y = 86 + i * 22;
    // The second row gets a translucent accent band to show a selected device.
    if (i == 1) {
      p.fillRect(QRect(1, y, w - 2, 22), QColor(25, 158, 216, 70));
    }
    Label(p, 8, y, 40, 22, QString::number(i + 1), kText);
    Label(p, 58, y, 250, 22, T("教室 10%1", "Room 10%1").arg(i + 1), kText);
    Label(p, 318, y, 190, 22, QStringLiteral("127.0.0.%1").arg(11 + i), kText);
    Label(p, 518, y, 190, 22, i == 2 ? T("离线", "Offline") : T("在线", "Online"), i == 2 ? kTextMuted : kGreen);
  }
  // The cursor is reset so the lower button band starts again at the left edge.
  x = 10;
  auto band = [&](const char* pszName, int iFrame) {
    Button(p, x, 479, O, pszName, iFrame);
    x += FrameWidth(O, pszName) + 6;
  };
  band(N("add-to-client-cn.jpg", "add-to-client-en.jpg"), 0);
  band(N("modify-netinfo-cn.jpg", "modify-netinfo-en.jpg"), 0);
  band(N("refresh-60s-cn.jpg", "refresh-every60s-en.jpg"), 2);
  band(N("stop-search-cn.jpg", "stop-search-en.jpg"), 0);
  Button(p, w * 4 / 5, 479, M, "search.jpg", 1, T("过滤", "Filter"));
  ListHeader(p, 0, 509, w, {QStringLiteral("#"), T("IP 地址", "IP"), T("型号", "Model"), T("版本", "Version")},
             {50, 200, 200, w - 450});
}

void CMock::PreviewPage(QPainter& p, int w, int h) const {
  // The panel picture is stretched to 1920 x 1040 and only its top-left w x h part is drawn.
  p.drawImage(QPoint(0, 0), Load("2-preview\\", N("mainview-panel-max-cn.jpg", "mainview-panel-max-en.jpg")).scaled(1920, 1040),
              QRect(0, 0, w, h));
  // Device list.
  const QImage list = Load("2-preview\\1_device_list\\", "device-panel-en.jpg");
  // The device list fills the left 214 px down to h - 298, where the PTZ panel begins.
  p.drawImage(QPoint(0, 0), list, QRect(0, 0, 214, h - 298));
  for (int i = 0; i < 3; ++i) {
    // Rows are 22 high, starting 23 px down, below the list's header.
    const QRect row(0, 23 + i * 22, 211, 22);
    p.fillRect(row, QColor(242, 242, 242));
    p.setPen(QColor(112, 112, 112));
    p.drawLine(row.bottomLeft(), row.bottomRight());
    DrawText(p, QRectF(row.adjusted(6, 0, 0, 0)), QStringLiteral("%1  127.0.0.%2").arg(i + 1).arg(11 + i), QColor(0x20, 0x20, 0x20), 12,
             Qt::AlignLeft | Qt::AlignVCenter);
  }
  p.drawImage(QPoint(197, 23), Load("2-preview\\1_device_list\\", "arrow-up-slider.jpg"));
  p.drawImage(QPoint(197, 100), Load("2-preview\\1_device_list\\", "vertical-slider-50.jpg"));
  p.drawImage(QPoint(197, h - 298 - 14), Load("2-preview\\1_device_list\\", "arrow-down-slider.jpg"));
  // Video grid, quarter layout, focus on cell 0.
  const int gx = 214;
  const int gw = w - 214;
  const int gh = h - 35;
  p.drawImage(QPoint(gx, 0), Load("2-preview\\3_play_video\\", "single-screen.jpg").scaled(1920, 1040), QRect(0, 0, gw, gh));
  // Each quarter cell is half the grid after its three 1 px lines. For a 1014 x 659 page, gw = 800
  // and gh = 624, giving cw = 398 and ch = 310. Vertical lines fall at 0, 399 and 799, and
  // horizontal lines at 0, 311 and 623.
  const int cw = (gw - 3) / 2;
  const int ch = (gh - 3) / 2;
  const QImage focus = Load("2-preview\\3_play_video\\", "400-quarter-screen-highlighted.jpg").scaled(1920, 1040);
  const QImage other = Load("2-preview\\3_play_video\\", "400-quarter-screen-selected.jpg").scaled(1920, 1040);
  const QPoint cells[4] = {{1, 1}, {cw + 2, 1}, {1, ch + 2}, {cw + 2, ch + 2}};
  for (int i = 0; i < 4; ++i) {
    p.drawImage(QPoint(gx, 0) + cells[i], i == 0 ? focus : other, QRect(0, 0, cw, ch));
  }
  p.setPen(QColor(112, 112, 112));
  for (int x : {0, cw + 1, gw - 1}) {
    p.drawLine(gx + x, 0, gx + x, gh - 1);
  }
  for (int y : {0, ch + 1, gh - 1}) {
    p.drawLine(gx, y, gx + gw - 1, y);
  }
  p.setPen(QColor(25, 158, 216));
  // A blue rectangle around cell 0 marks the focused view.
  p.drawRect(gx, 0, cw + 1, ch + 1);
  // PTZ panel.
  const char* P = "2-preview\\2_camera_ctrl\\";
  const int py = h - 298;
  p.drawImage(QPoint(0, py), Load(P, N("camera-panel-cn.jpg", "camera-panel.jpg")));
  // Positions are relative to the panel top py, so the block moves with the page height.
  auto at = [&](int x, int y, const char* pszName, int iFrame = 0) { Button(p, x, py + y, P, pszName, iFrame); };
  at(10, 47, "upleft.jpg"); at(45, 47, "up.jpg", 1); at(80, 47, "upright.jpg");
  at(10, 82, "left.jpg"); at(45, 82, N("menu-cn.jpg", "menu-en.jpg")); at(80, 82, "right.jpg");
  at(10, 117, "leftdown.jpg"); at(45, 117, "down.jpg", 2); at(80, 117, "rightdown.jpg");
  at(120, 47, N("zoom-plus-cn.jpg", "zoom-plus-en.jpg")); at(160, 47, N("zoom-minus-cn.jpg", "zoom-minus-en.jpg"));
  at(120, 82, N("focus-plus-cn.jpg", "focus-plus-en.jpg")); at(160, 82, N("focus-minus-cn.jpg", "focus-minus-en.jpg"));
  at(120, 117, N("iris-plus-cn.jpg", "iris-plus-en.jpg")); at(160, 117, N("iris-minus-cn.jpg", "iris-minus-en.jpg"));
  at(120, 152, N("iris-reset-cn.jpg", "iris-reset-en.jpg"));
  at(10, 152, N("enter-cn.jpg", "enter-en.jpg")); at(65, 152, N("return-cn.jpg", "return-en.jpg"));
  at(10, 208, "preset_select.jpg");
  // The preset number is drawn over the select box drawn just above it.
  DrawText(p, QRectF(14, py + 208, 30, 30), QStringLiteral("1"), kText, 12, Qt::AlignLeft | Qt::AlignVCenter);
  at(75, 208, N("call-cn.jpg", "call-en.jpg")); at(120, 208, N("set-cn.jpg", "set-en.jpg"));
  at(165, 208, N("clear-cn.jpg", "clear-en.jpg"));
  at(45, 242, "indicate-light-gr.jpg");
  at(10, 262, N("start-cn.jpg", "start-en.jpg"), 3); at(60, 262, N("stop-cn.jpg", "stop-en.jpg"));
  at(115, 262, N("settings-cn.jpg", "settings-en.jpg"));
  Label(p, 10, py + 27, 100, 20, T("云台镜头", "PTZ Lens"));
  Label(p, 10, py + 186, 100, 20, T("预置点", "Presets"));
  Label(p, 10, py + 242, 35, 20, T("跟踪", "Track"));
  // Toolbar.
  const char* V = "2-preview\\";
  // The toolbar occupies the bottom 35 px strip below the video grid.
  Label(p, 230, h - 28, 150, 25, T("四分屏  已打开 1 路视频", "Quad view, 1 stream open"), QColor(198, 198, 198));
  Button(p, w - 370, h - 30, V, "capture.jpg");
  Button(p, w - 330, h - 30, V, "save.jpg");
  Button(p, w - 290, h - 30, V, "sound-open.jpg", 1);
  Button(p, w - 210, h - 30, V, "close_all.jpg");
  Button(p, w - 170, h - 30, V, "single_screen.jpg");
  Button(p, w - 130, h - 30, V, "quarter-screen-sel.jpg");
  Button(p, w - 90, h - 30, V, "wnd-max-size.jpg");
}

// The tracking parameter dialog over the left column while tracking is edited.
void CMock::TrackingDialog(QPainter& p, int h) const {
  // Called after PreviewPage, so it paints over the left 214 px column, covering both the device
  // list and the PTZ panel.
  const char* E = "2-preview\\4_etc\\";
  p.drawImage(QPoint(0, 0), Load(E, N("settings-cn.jpg", "settings-en.jpg")), QRect(0, 0, 214, h));
  const char* tabs[4] = {"基础1", "基础2", "高级1", "高级2"};
  const char* tabsEn[4] = {"Basic1", "Basic2", "Senior1", "Senior2"};
  for (int i = 0; i < 4; ++i) {
    // Only the first tab uses the selected picture and bright text. The third tab shows frame 1 of
    // its strip.
    Button(p, 1 + i * 53, 26, E, i == 0 ? "53-selected.jpg" : "53-unselected.jpg", i == 2 ? 1 : 0,
           T(tabs[i], tabsEn[i]), i == 0 ? kText : kHeading);
  }
  const char* B = "2-preview\\4_etc\\1_basic_1\\";
  p.drawImage(QPoint(0, 50), Load(B, "basic1-panel.jpg"));
  const QStringList labels = {T("视频制式", "Video"), T("波特率", "Baud"), T("协议", "Protocol"), T("地址", "Address")};
  const QImage arrow = Load(B, "dropdown-arrow.jpg");
  for (int i = 0; i < labels.size(); ++i) {
    // Four fields 28 apart. Each dropdown arrow is right-aligned inside a 120-wide field that ends
    // at x = 204.
    const int y = 64 + i * 28;
    Label(p, 10, y, 70, 20, labels[i], kText);
    p.fillRect(QRect(84, y, 120, 20), kRecess);
    p.setPen(QColor(0x4A, 0x50, 0x5B));
    p.drawRect(QRect(84, y, 119, 19));
    p.drawImage(QPoint(204 - arrow.width(), y + 1), arrow);
  }
  Button(p, 7, 184, B, N("poscorrect-cn.jpg", "poscorrect.jpg"));
  Button(p, 107, 184, B, N("facehight-cn.jpg", "facehight.jpg"), 3);
  Button(p, 7, 216, B, N("debuging-cn.jpg", "debuging.jpg"));
  Button(p, 107, 216, B, N("lecturer-cn.jpg", "lecturer.jpg"), 1);
  Button(p, 72, 256, B, "up.jpg");
  Button(p, 37, 291, B, "left.jpg");
  Button(p, 72, 291, B, "ok.jpg");
  Button(p, 107, 291, B, "right.jpg");
  Button(p, 72, 326, B, "down.jpg");
  for (int i = 0; i < 8; ++i) {
    // Eight check boxes in a 4 x 2 grid. Indices 0, 3 and 6 (i % 3 == 0) use the other box
    // picture.
    const int x = 10 + (i % 4) * 50;
    const int y = 376 + (i / 4) * 26;
    p.drawImage(QPoint(x, y + 2), Load(B, i % 3 == 0 ? "select-box-2.jpg" : "select-box-1.jpg"));
    Label(p, x + 20, y, 24, 20, QString::number(i + 1), kText);
  }
  const int y = h - 40;
  Button(p, 4, y, E, N("refresh-cn.jpg", "refresh-en.jpg"));
  Button(p, 75, y, E, N("save-cn.jpg", "save-en.jpg"), 1);
  Button(p, 146, y, E, N("exit-cn.jpg", "exit-en.jpg"));
}

void CMock::PlaybackPage(QPainter& p, int w, int h) const {
  p.drawImage(QPoint(0, 0), Load("_3_remote_playback\\", "panel.jpg").scaled(1920, 1040), QRect(0, 0, w, h));
  const QImage list = Load("_3_remote_playback\\1_device_list\\", "device-panel-en.jpg");
  p.drawImage(QPoint(0, 0), list, QRect(0, 0, 211, h));
  const int tx = 211;
  const int tw = w - 211;
  const char* T2 = "_3_remote_playback\\2_playback_time\\";
  p.drawImage(QPoint(tx, 0), Load(T2, "back_wnd.jpg").scaled(1920, 1040), QRect(0, 0, tw, h));
  p.drawImage(QPoint(tx, 0), Load("_3_remote_playback\\", "play_back_wnd.jpg").scaled(1920, 1040), QRect(0, 0, tw, h - 137));
  p.drawImage(QRect(tx, h - 137, tw, 137), Load(T2, "playback_time_wnd_bg.jpg"));
  // The 803-wide time panel is centred in the space right of the list. For a 1014-wide page, tw =
  // 803, so a = 211.
  const int a = tx + (tw - 803) / 2;
  const int by = h - 137;
  p.drawImage(QPoint(a, by), Load(T2, "playback_time_panel.jpg"));
  Label(p, a + 30, by + 11, 40, 20, T("速率", "Speed"), kText);
  Label(p, a + 210, by + 11, 40, 20, T("日期", "Date"), kText);
  for (int x : {80, 260}) {
    const QImage arrow = Load(T2, "dropdown-arrow.jpg");
    p.fillRect(QRect(a + x, by + 10, 120, arrow.height()), kRecess);
    p.setPen(QColor(0x4A, 0x50, 0x5B));
    p.drawRect(QRect(a + x, by + 10, 119, arrow.height() - 1));
    p.drawImage(QPoint(a + x + 120 - arrow.width(), by + 10), arrow);
    Label(p, a + x + 6, by + 10, 100, arrow.height(), x == 80 ? QStringLiteral("1X") : QStringLiteral("2019-12-11"), kText);
  }
  Button(p, a + 700, by + 8, T2, "download.jpg", 1);
  Button(p, a + 750, by + 8, T2, "playback_stop.jpg");
  // Marked hours and minutes, current cells.
  for (int i : {8, 9, 10, 14}) {
    // The hour bar splits 725 px into 24 cells starting at a + 37, each inset 1 px from its
    // neighbour. Hour 9 is the current cell and the other marked hours are yellow; for example,
    // hour 8 starts at a + 37 + 241.7 + 1.
    p.fillRect(QRectF(a + 37 + i * 725.0 / 24 + 1, by + 66, 725.0 / 24 - 1, 10), i == 9 ? QColor(52, 162, 241) : QColor(254, 218, 2));
  }
  // Minutes 0 to 34 are marked, and minute 12 is the current cell.
  for (int i = 0; i < 60; ++i) {
    if (i < 35) {
      p.fillRect(QRectF(a + 37 + i * 725.0 / 60 + 1, by + 99, 725.0 / 60 - 1, 10), i == 12 ? QColor(52, 162, 241) : QColor(254, 218, 2));
    }
  }
  const QImage slide = Load(T2, "Slide.jpg");
  // The slider sits at minute 20 of a 605 px track: 605 * 20 / 60 = 201 in integer arithmetic, so
  // x = a + 300.
  p.drawImage(QPoint(a + 99 + 605 * 20 / 60, by + 120), slide);
}

// iTab 1 is the device page, 2 the preview, 4 the preview with the tracking dialog on top, and any
// other value the playback page.
QImage CMock::MainWindow(int iTab) const {
  const int W = 1024;
  const int H = 734;
  QImage image(W, H, QImage::Format_RGB32);
  QPainter p(&image);
  // The background is stretched larger than the 1024 x 734 image; only its top-left part shows.
  p.drawImage(QPoint(0, 0), Load("", "1024733bg_max.jpg").scaled(1224, 1000));
  p.drawImage(QRect(0, 0, W, 38), Load("", "main_wnd_header.jpg"));
  p.drawImage(QPoint(5, 5), Load("", "vantrel.jpg"));
  DrawText(p, QRectF(130, 15, 200, 15), QStringLiteral("V 1.10.3.111"), kTextMuted, 11, Qt::AlignLeft | Qt::AlignVCenter);
  Button(p, W - 193, 9, "", "net-utilization-en.jpg", 1);
  Button(p, W - 169, 9, "", "cpu-utilization-en.jpg", 3);
  Button(p, W - 145, 9, "", "ram-utilization-en.jpg", 4);
  Button(p, W - 133, 1, "", "help.jpg");
  Button(p, W - 105, 1, "", "minimize.jpg");
  Button(p, W - 78, 1, "", "maximize.jpg", 1);
  Button(p, W - 51, 1, "", "close.jpg");
  const bool bEn = En();
  Button(p, 5, 32, "", iTab == 1 ? N("devices-management-selected.jpg", "devices-management-selected-en.jpg")
                                 : N("devices-management-unselected.jpg", "devices-management-unselected-en.jpg"));
  // English tab pictures are wider, so the second and third tabs start further right in English.
  Button(p, bEn ? 184 : 125, 32, "", iTab == 2 || iTab == 4 ? N("main-preview-selected.jpg", "main-view-selected-en.jpg")
                                              : N("main-preview-unselected.jpg", "main-view-unselected-en.jpg"), iTab == 1 ? 1 : 0);
  Button(p, bEn ? 305 : 246, 32, "", iTab == 3 ? "sel_remote_playback.jpg" : "unsel_remote_playback.jpg");
  Button(p, W - 85, 32, "", "btn_help_info.jpg", 0, T("使用帮助", "Help info"));
  const int pw = W - 10;
  const int ph = H - 75;
  // The page is painted into its own 1014 x 659 image, so page painters can work from the page's
  // corner and are clipped to its size. The image is then placed at (5, 70).
  QImage page(pw, ph, QImage::Format_RGB32);
  page.fill(Qt::black);
  {
    // Scoping pp ends its painting before the page image is drawn onto the window.
    QPainter pp(&page);
    if (iTab == 1) {
      DevicePage(pp, pw, ph);
    } else if (iTab == 2 || iTab == 4) {
      PreviewPage(pp, pw, ph);
      if (iTab == 4) {
        TrackingDialog(pp, ph);
      }
    } else {
      PlaybackPage(pp, pw, ph);
    }
  }
  p.drawImage(QPoint(5, 70), page);
  return image;
}

QImage CMock::MessageBox() const {
  const char* D = "1-device_manager\\manager\\delete\\";
  // The dialog's size comes from its background picture; the buttons are then placed from its
  // bottom-right corner.
  QImage image = Load(D, N("information-panel-cn.jpg", "information-panel-en.jpg"));
  QPainter p(&image);
  p.drawImage(QPoint(80, 80), Load(D, "alert-icon2.jpg"));
  DrawText(p, QRectF(150, 80, 250, 100), T("确定要删除选中的设备？", "Delete the selected device?"), kText, 13,
           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
  const int y = image.height() - 42;
  Button(p, image.width() - 190, y, D, N("ok-cn.jpg", "ok-en.jpg"), 1);
  Button(p, image.width() - 100, y, D, N("cancel-cn.jpg", "cancel-en.jpg"));
  return image;
}

QImage CMock::AboutBox() const {
  QImage image = Load("", N("about-cn.jpg", "about.jpg"));
  QPainter p(&image);
  Button(p, 430, 1, "", "close.jpg", 1);
  DrawText(p, QRectF(80, 100, 200, 30), T("版本     : 1.10.3.111", "Version : 1.10.3.111"), kText, 12, Qt::AlignLeft | Qt::AlignVCenter);
  DrawText(p, QRectF(80, 130, 200, 30), T("发布时间 : 2019.1211.1836", "Build   : 2019.1211.1836"), kText, 12, Qt::AlignLeft | Qt::AlignVCenter);
  return image;
}

QImage CMock::NetworkDialog() const {
  const char* F = "1-device_manager\\online\\modify_net_info\\";
  QImage image = Load(F, N("modify-network-parameter-cn.jpg", "modify-network-parameter-en.jpg"));
  QPainter p(&image);
  Button(p, 588, 0, F, "box-close.jpg");
  Button(p, 1, 33, F, "65-selected.jpg", 0, T("有线网卡", "Ethernet"));
  Button(p, 66, 33, F, "65-unselected.jpg", 1, T("无线网卡", "Wireless"), kHeading);
  p.drawImage(QPoint(0, 54), Load(F, "ethernet-bg.jpg"));
  const QStringList labels = {T("连接类型", "Type"), T("IP 地址", "IP"), T("子网掩码", "Mask"), T("网关", "Gateway"), T("DNS 1", "DNS 1")};
  const QImage edit = Load("1-device_manager\\", "input-box-150-copy.jpg");
  const QImage arrow = Load(F, "dropdown-arrow.jpg");
  for (int i = 0; i < labels.size(); ++i) {
    const int y = 54 + 40 + i * 36;
    Label(p, 60, y, 100, 20, labels[i], kText);
    p.drawImage(QRect(170, y, 200, 20), edit);
    if (i == 0) {
      p.drawImage(QPoint(370 - arrow.width(), y + 1), arrow);
      Label(p, 176, y, 120, 20, T("静态IP", "Static IP"), kText);
    } else {
      Label(p, 176, y, 120, 20, QStringLiteral("192.168.1.%1").arg(100 + i), kText);
    }
  }
  p.drawImage(QPoint(60, 54 + 230), Load(F, "select-box-2.jpg"));
  Label(p, 82, 54 + 228, 200, 20, T("启用", "Enable"), kText);
  Button(p, 420, 54 + 426 - 42, F, N("modify-cn.jpg", "modify-en.jpg"));
  Button(p, 520, 54 + 426 - 42, F, N("cancel-cn.jpg", "cancel-en.jpg"), 1);
  return image;
}

}  // namespace

// Tiles the four window states in a 2 x 2 grid with 12 px margins and puts the three dialogs in a
// row below. That gives a sheet 1024 * 2 + 36 = 2084 wide and 734 * 2 + 528 = 1996 high. The
// dialog x offsets assume the network dialog is 640 wide and the about box 481 wide.
int WriteMockups(const QString& strPath, int iLanguage, const QRect& crop, int iZoom) {
  const CMock mock(iLanguage);
  const QImage windows[4] = {mock.MainWindow(1), mock.MainWindow(2), mock.MainWindow(3), mock.MainWindow(4)};
  const QImage boxes[3] = {mock.MessageBox(), mock.AboutBox(), mock.NetworkDialog()};
  const int iWidth = 1024 * 2 + 36;
  const int iHeight = 734 * 2 + 480 + 48;
  QImage sheet(iWidth, iHeight, QImage::Format_RGB32);
  sheet.fill(QColor(0x5A, 0x5E, 0x66));
  QPainter p(&sheet);
  p.drawImage(QPoint(12, 12), windows[0]);
  p.drawImage(QPoint(1024 + 24, 12), windows[1]);
  p.drawImage(QPoint(12, 734 + 24), windows[2]);
  p.drawImage(QPoint(1024 + 24, 734 + 24), windows[3]);
  const int y = 734 * 2 + 36;
  p.drawImage(QPoint(12, y), boxes[2]);
  p.drawImage(QPoint(12 + 640 + 12, y), boxes[1]);
  p.drawImage(QPoint(12 + 640 + 12 + 481 + 12, y), boxes[0]);
  p.end();
  // An empty crop keeps the whole sheet at 1:1. Otherwise the crop is cut out and enlarged iZoom
  // times with nearest-neighbour sampling, so pixels stay sharp.
  if (!crop.isEmpty()) {
    sheet = sheet.copy(crop);
    sheet = sheet.scaled(sheet.size() * iZoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  // Returns 2 when the PNG cannot be written and 0 on success.
  if (!sheet.save(strPath, "PNG")) {
    std::fprintf(stderr, "vantrel-skingen: cannot write %s\n", strPath.toUtf8().constData());
    return 2;
  }
  std::printf("vantrel-skingen: mock-ups in %s\n", strPath.toUtf8().constData());
  return 0;
}
