/*
 * Builds a demo window entirely in code. The background is a painted header over an inset panel,
 * and the close button is a three-frame strip. A right-aligned clock label is refreshed by a
 * one-second timer. OnInitDialog applies the art, creates both controls, fills the clock and
 * starts the timer, and OnTimer keeps the clock current through _update_clock. OnPaint draws the
 * title and a centre line chosen by language, and OnCommand closes the window from the close
 * button. RegisterDemoScreen offers a factory under the name "demo" that builds and creates the
 * window for a language code.
 */
#include "platform/window/demo/DemoWnd.h"

#include "platform/window/Dc.h"
#include "platform/window/Fonts.h"
#include "platform/window/app/ScreenRegistry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTime>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 734;
// kHeader is the height of the gradient band at the top, while kDragStrip is the shorter band that
// OnPaint uses for the title row.
constexpr int kHeader = 70;
constexpr int kDragStrip = 34;

QImage _make_background()
{
    // The gradient covers rows 0 to 69, and the rest gets the frame colour. The inset panel is
    // filled 5 px in from the left, right and bottom edges and outlined with width kWidth - 11,
    // because drawRect with a one-pixel pen covers one pixel more than the width it is given.
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient header(0, 0, 0, kHeader);
    header.setColorAt(0, QColor(0x2B, 0x3A, 0x4F));
    header.setColorAt(1, QColor(0x1B, 0x25, 0x33));
    p.fillRect(0, 0, kWidth, kHeader, header);
    p.fillRect(0, kHeader, kWidth, kHeight - kHeader, QColor(0x24, 0x28, 0x30));
    p.fillRect(5, kHeader, kWidth - 10, kHeight - kHeader - 5, QColor(0x30, 0x35, 0x3F));
    p.setPen(QColor(0x45, 0x4C, 0x58));
    p.drawRect(5, kHeader, kWidth - 11, kHeight - kHeader - 6);
    return img;
}

// Three 30 × 30 frames: normal, hover, pressed.
QImage _make_close_strip()
{
    QImage img(90, 30, QImage::Format_RGB32);
    QPainter p(&img);
    const QColor faces[3] = {QColor(0x1B, 0x25, 0x33), QColor(0x3A, 0x4B, 0x63), QColor(0xC0, 0x39, 0x2B)};
    for (int i = 0; i < 3; ++i) {
        // Frame i spans x = 30i to 30i + 29, and the cross runs from offset (10, 10) to (20, 20)
        // inside it, so frame 2 draws its cross from x 70 to 80.
        const QRect rc(i * 30, 0, 30, 30);
        p.fillRect(rc, faces[i]);
        p.setPen(QPen(QColor(0xF2, 0xF2, 0xF2), 2));
        p.drawLine(rc.left() + 10, 10, rc.left() + 20, 20);
        p.drawLine(rc.left() + 20, 10, rc.left() + 10, 20);
    }
    return img;
}

} // namespace

// Any language code other than 2 falls back to 1, so m_iLang only ever holds 1 or 2, and OnPaint
// shows the Chinese line for 2.
CDemoWnd::CDemoWnd(int iLang) : CDialog(102, nullptr, QSize(kWidth, kHeight)), m_iLang(iLang == 2 ? 2 : 1)
{
    ModifyStyle(0, WS_MINIMIZEBOX);
    // Escape is set not to cancel, so pressing it does not close the demo window.
    SetEscapeCancels(false);
}

bool CDemoWnd::OnInitDialog()
{
    SetWindowText(QStringLiteral("Vantrel"));
    SetBackground(_make_background());
    SetDragStrip(kDragStrip);

    // The button sits 6 px from the right edge: x = 1024 - 36 = 988, ending at 1017.
    m_btnClose.Create(this, kIdClose, QRect(kWidth - 36, 2, 30, 30));
    m_btnClose.SetBitmap(_make_close_strip(), 3);

    m_txtClock.Create(this, kIdClock, QRect(kWidth - 140, 40, 100, 24));
    // GetBackground() is called after SetBackground above, so the clock's format gets the painted
    // image.
    m_txtClock.SetFormat(MakeFont(14), DT_RIGHT | DT_VCENTER | DT_SINGLELINE, GetBackground());
    m_txtClock.SetTextColor(0xC6C6C6);
    // The clock is filled at once so it is not blank during the first second before the timer
    // fires.
    _update_clock();
    SetTimer(kTimerClock, 1000);
    return true;
}

bool CDemoWnd::OnCommand(unsigned nID, unsigned nCode, HWND hCtl)
{
    if (nID == kIdClose && nCode == BN_CLICKED) {
        // A modal run ends with IDOK, and a modeless window is destroyed instead; every other
        // command goes to the base class.
        if (IsModal())
            EndDialog(IDOK);
        else
            DestroyWindow();
        return true;
    }
    return CDialog::OnCommand(nID, nCode, hCtl);
}

void CDemoWnd::OnTimer(unsigned nIDEvent)
{
    // Timer ids other than kTimerClock are ignored and not passed on.
    if (nIDEvent == kTimerClock)
        _update_clock();
}

void CDemoWnd::_update_clock()
{
    const QTime t = QTime::currentTime();
    // The hours run 0 to 23 and every field is zero-padded, so 9:05:07 becomes "09:05:07".
    m_txtClock.SetText(QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()));
}

void CDemoWnd::OnPaint(CDc& dc)
{
    // The title is left-aligned from x 16 and vertically centred in the 34 px drag-strip band.
    dc.DrawText(QStringLiteral("Vantrel"), QRect(16, 0, 300, kDragStrip), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                MakeFont(18, true), 0xF2F2F2);
    const QString strLine = m_iLang == 2 ? QStringLiteral("教室摄像机客户端 — 界面正在建设中")
                                         : QStringLiteral("Classroom camera client — screens under construction");
    // The line uses the same inset rectangle that the background fills, so it is centred in the
    // panel.
    dc.DrawText(strLine, QRect(5, kHeader, kWidth - 10, kHeight - kHeader - 5), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                MakeFont(20), 0xC6C6C6);
}

void RegisterDemoScreen()
{
    // The factory returns null when Create fails, so a caller gets either a created window or
    // nothing.
    RegisterScreen("demo", [](int iLang) -> std::unique_ptr<CWnd> {
        auto pWnd = std::make_unique<CDemoWnd>(iLang);
        if (!pWnd->Create(nullptr))
            return nullptr;
        return pWnd;
    });
}
