// The Chinese usage-help picture shown by the help window (1024 x 734). The window puts its
// "自动弹出" check box at (50, 705), so the bottom-left corner stays plain panel.

#include <QLinearGradient>
#include <QPainterPath>

#include "Backgrounds.h"
#include "Icons.h"
#include "Palette.h"
#include "Text.h"
#include "Theme.h"

using namespace palette;

namespace {

// One help card as drawn by Card: a glyph for the numbered badge, a title and exactly three bullet
// lines. Card loops over all three slots, so every entry in kCards fills each one.
struct HelpCard {
  SkinIcon eIcon;
  const char* pszTitle;
  const char* pszLines[3];
};

// PaintHelpPicture reads kCards[0] to kCards[3] by index and places them in a 2 x 2 grid, so this
// array must keep at least four entries. Their order is the reading order: left to right, then top
// to bottom.
const HelpCard kCards[] = {
    {SkinIcon::Devices, "设备管理",
     {"点击「添加设备」输入 IP 地址、端口和账号，或导入 CSV 文件批量添加摄像机。",
      "点击「开始搜索」查找局域网内的摄像机，选中后「添加到客户端」。",
      "选中设备后可修改、删除，或打开「远程配置」设置码流、网络和录像。"}},
    {SkinIcon::Preview, "主预览",
     {"双击左侧设备列表中的摄像机，在选中的画面中打开实时视频。",
      "底部工具栏切换单画面 / 四画面；双击视频进入全屏，按 Esc 返回。",
      "截图、录像和声音按钮作用于当前选中（蓝框）的画面。"}},
    {SkinIcon::ArrowUp, "云台与自动跟踪",
     {"按住方向键转动云台，松开即停止；变倍、聚焦、光圈按钮调节镜头。",
      "在预置点列表中选择编号，点击「调用」「设置」或「清除」。",
      "「参数设置」编辑跟踪参数，「开始」/「停止」控制自动跟踪。"}},
    {SkinIcon::Playback, "远程回放",
     {"在「远程回放」页双击录像设备，再从日期列表中选择日期。",
      "点击小时条和分钟条中有录像（黄色）的格子，跳转到该时间播放。",
      "播放时点击下载按钮，选择时间段，把录像保存到本机。"}},
};

// Paints the card in layers: a rounded panel with a top-to-bottom gradient and a 1 px rim, then
// the ringed badge with its glyph, the title prefixed by iNumber, a short accent underline, and
// the bullets. save/restore keeps this function's pen, brush and hints from reaching the caller's
// later drawing.
void Card(QPainter& painter, const QRectF& rect, const HelpCard& card, int iNumber) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  path.addRoundedRect(rect, 8.0, 8.0);
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0.0, QColor(0x2C, 0x30, 0x38));
  g.setColorAt(1.0, QColor(0x27, 0x2A, 0x31));
  painter.fillPath(path, g);
  painter.setPen(QPen(kLine, 1.0));
  painter.drawPath(path);

  // Numbered glyph badge and title.
  const QRectF badge(rect.left() + 20, rect.top() + 20, 44, 44);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(25, 158, 216, 40));
  painter.drawEllipse(badge);
  painter.setPen(QPen(kAccent, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(badge.adjusted(0.75, 0.75, -0.75, -0.75));
  DrawIcon(painter, badge.adjusted(11, 11, -11, -11), card.eIcon, kAccentLight);
  const QString strTitle = QString::fromUtf8(card.pszTitle);
  DrawText(painter, QRectF(rect.left() + 78, rect.top() + 20, rect.width() - 100, 26),
           QString::number(iNumber) + QStringLiteral("  ") + strTitle, kText, 19, Qt::AlignLeft | Qt::AlignVCenter, true);
  painter.fillRect(QRectF(rect.left() + 78, rect.top() + 52, 44, 2), kAccent);

  // Bullet lines start 82 below the card top and step 62, each in a 56-high wrapped box. In a
  // 290-high card the third box runs from 206 to 262, leaving 28 px spare at the bottom.
  qreal y = rect.top() + 82;
  for (const char* pszLine : card.pszLines) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    // The dot sits 12 below the text box top, level with the first text line rather than the box
    // centre.
    painter.drawEllipse(QPointF(rect.left() + 28, y + 12), 2.8, 2.8);
    const QRectF textRect(rect.left() + 40, y, rect.width() - 60, 56);
    DrawText(painter, textRect, QString::fromUtf8(pszLine), kText, 16,
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    y += 62;
  }
  painter.restore();
}

}  // namespace

QImage PaintHelpPicture(const SkinImageRow& row) {
  const QSize size(row.m_iWidth, row.m_iHeight);
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(image.rect(), kPanel);

  // Title band.
  PaintSurface(painter, QRect(0, 0, size.width(), 56), Surface::Header, 0);
  painter.setPen(kLineDark);
  painter.drawLine(0, 56, size.width(), 56);
  DrawIcon(painter, QRectF(24, 12, 32, 32), SkinIcon::Lens, kText);
  // Uses the row's Chinese caption when the table gives one, and the built-in title otherwise.
  const QString strTitle = QString::fromUtf8(row.m_pszCaptionCn ? row.m_pszCaptionCn : "使用帮助");
  DrawText(painter, QRectF(68, 0, 400, 56), QStringLiteral("Vantrel ") + strTitle, kText, 22,
           Qt::AlignLeft | Qt::AlignVCenter, true);
  DrawText(painter, QRectF(size.width() - 424, 0, 400, 56), QString::fromUtf8("四步了解客户端的主要功能"), kTextMuted, 14,
           Qt::AlignRight | Qt::AlignVCenter);

  const qreal dMargin = 28.0;
  const qreal dGap = 20.0;
  // Two columns with 28 px outer margins and a 20 px gap: at width 1024 each card is (1024 - 56 -
  // 20) / 2 = 474 wide. Rows start at 76 and 386, so the lower row ends at 676, above the
  // separator at 690.
  const qreal dWidth = (size.width() - 2 * dMargin - dGap) / 2.0;
  const qreal dHeight = 290.0;
  for (int i = 0; i < 4; ++i) {
    // i % 2 picks the column and i / 2 the row, so cards 1 and 2 sit in the top row.
    const qreal x = dMargin + (i % 2) * (dWidth + dGap);
    const qreal y = 76.0 + (i / 2) * (dHeight + dGap);
    Card(painter, QRectF(x, y, dWidth, dHeight), kCards[i], i + 1);
  }

  // Footer: the check box and its label sit at (50, 705); the hint starts to their right.
  PaintSeparator(painter, 0, size.width(), 690);
  // The hint starts at x = 200, which leaves the footer's left part clear for the window's own
  // check box and label.
  DrawText(painter, QRectF(200, 694, size.width() - 224, 34),
           QString::fromUtf8("勾选「自动弹出」后，每次启动客户端都会显示本帮助；点击右上角的「使用帮助」可随时再次打开。"),
           kTextMuted, 13, Qt::AlignLeft | Qt::AlignVCenter);
  // The border is painted last so nothing drawn earlier covers it.
  PaintOuterBorder(painter, size);
  return image;
}
