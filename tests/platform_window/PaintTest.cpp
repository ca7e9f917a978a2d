// Drawing: lines without their last point, bitmap copies, text flags, transparent text.
#include "TestWindows.h"

#include "platform/window/Fonts.h"
#include "platform/window/controls/TransText.h"

#include <gtest/gtest.h>

#include <QPaintEvent>

namespace {

// The colours hold only RGB, because At masks off the alpha byte before comparing.
constexpr QRgb kWhite = 0xFFFFFFu;
constexpr QRgb kRed = 0xFF0000u;

QImage Canvas(int w = 20, int h = 20)
{
    // Format_RGB32 keeps the alpha byte at 0xFF, which At removes.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

TEST(Dc, LinesLeaveOutTheirLastPointAndPolylinesJoin)
{
    QImage img = Canvas();
    {
        CDc dc(&img);
        // The horizontal line colours x 2 to 5 and leaves its end point x = 6 white.
        dc.Line(2, 1, 6, 1, kRed);     // horizontal
        dc.Line(1, 3, 1, 7, kRed);     // vertical
        // Along the diagonal, (12, 12) is drawn and the end point (13, 13) is not.
        dc.Line(10, 10, 13, 13, kRed); // diagonal
    }
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(At(img, x, 1), kRed) << x;
    EXPECT_EQ(At(img, 6, 1), kWhite);
    for (int y = 3; y < 7; ++y)
        EXPECT_EQ(At(img, 1, y), kRed) << y;
    EXPECT_EQ(At(img, 1, 7), kWhite);
    EXPECT_EQ(At(img, 12, 12), kRed);
    EXPECT_EQ(At(img, 13, 13), kWhite);

    QImage frame = Canvas();
    {
        CDc dc(&frame);
        // Each corner is drawn as the start of the next segment, and the closing end point (2, 2)
        // was already drawn by the first segment.
        dc.Polyline({{2, 2}, {8, 2}, {8, 6}, {2, 6}, {2, 2}}, 0x00FF00);
    }
    for (QPoint p : {QPoint(2, 2), QPoint(8, 2), QPoint(8, 6), QPoint(2, 6), QPoint(5, 2), QPoint(2, 4)})
        EXPECT_EQ(At(frame, p.x(), p.y()), 0x00FF00u) << p.x() << "," << p.y();
    // The inside of the frame stays untouched.
    EXPECT_EQ(At(frame, 5, 4), kWhite);
}

TEST(Dc, BitmapIsCopiedOneToOneFromTheSourceOffset)
{
    // A black 90-pixel-wide strip with one marked column at x = 45 shows which source column lands
    // where.
    QImage src(90, 30, QImage::Format_RGB32);
    src.fill(Qt::black);
    for (int y = 0; y < 30; ++y)
        src.setPixel(45, y, qRgb(1, 2, 3));
    QImage img = Canvas(30, 30);
    {
        CDc dc(&img);
        // The last argument is the source x offset: destination x 15 reads source x 15 + 30 = 45,
        // so the mark appears at x 15 and x 14 stays black.
        dc.DrawBitmap(src, QRect(0, 0, 30, 30), 30);
        dc.SetPixel(29, 29, kRed);
        // FillRect excludes the right and bottom edges: a 2 x 2 fill at the origin covers (0..1,
        // 0..1), so (2, 2) keeps the bitmap's black.
        dc.FillRect(QRect(0, 0, 2, 2), 0x0000FF);
    }
    EXPECT_EQ(At(img, 15, 5), 0x010203u);   // x = 45 of the strip
    EXPECT_EQ(At(img, 14, 5), 0u);
    EXPECT_EQ(At(img, 29, 29), kRed);
    EXPECT_EQ(At(img, 1, 1), 0x0000FFu);
    EXPECT_EQ(At(img, 2, 2), 0u);
}

TEST(Dc, TextFlagsFollowTheClassicRules)
{
    // Each case pairs a format value with the Qt flags TextFlagsToQt must return; mnemonics are
    // shown unless DT_NOPREFIX is set.
    struct SCase {
        unsigned nFormat;
        int iExpected;
    } cases[] = {
        {8, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic},   // bottom needs a single line
        {DT_SINGLELINE | DT_BOTTOM, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextShowMnemonic},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {DT_RIGHT | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(TextFlagsToQt(c.nFormat), c.iExpected) << c.nFormat;
}

// Counts paint events and passes every event on, so painting itself is unaffected.
class PaintCounter : public QObject {
public:
    int iPaints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++iPaints;
        return QObject::eventFilter(o, e);
    }
};

TEST(TransText, ShowsTheParentPictureBehindItOrWhiteAndRepaintsOnlyOnChange)
{
    CProbeWnd parent;
    ASSERT_TRUE(parent.CreateTop(QRect(0, 0, 200, 100)));
    QImage bg(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            bg.setPixel(x, y, qRgb(x, y, 99));
    parent.SetBackground(bg);
    CTransText text;
    ASSERT_TRUE(text.Create(&parent, 1201, QRect(20, 10, 60, 20)));
    EXPECT_EQ(text.GetFormat(), 8u);

    QImage shot = text.GetWidget()->grab().toImage();
    // Before SetFormat gives it a picture, the control fills white.
    EXPECT_EQ(At(shot, 0, 0), kWhite);   // no picture yet

    text.SetFormat(MakeFont(12), 8, bg);
    shot = text.GetWidget()->grab().toImage();
    // The control sits at (20, 10) and is 60 x 20, so its (0, 0) shows parent pixel (20, 10) and
    // its (59, 19) shows (79, 29).
    EXPECT_EQ(At(shot, 0, 0), QRgb(qRgb(20, 10, 99)) & 0xFFFFFF);
    EXPECT_EQ(At(shot, 59, 19), QRgb(qRgb(79, 29, 99)) & 0xFFFFFF);

    // Repaints: none for the same text, one for a new text or colour.
    parent.ShowWindow(SW_SHOW);
    PaintCounter counter;
    text.GetWidget()->installEventFilter(&counter);
    text.SetText(QStringLiteral("status"));
    PumpFor(30);
    const int iAfterFirst = counter.iPaints;
    EXPECT_GE(iAfterFirst, 1);
    // Setting the same text again must not schedule a repaint.
    text.SetText(QStringLiteral("status"));
    PumpFor(30);
    EXPECT_EQ(counter.iPaints, iAfterFirst);
    // A new colour must repaint, though the text is unchanged.
    text.SetTextColor(0xF2F2F2);
    PumpFor(30);
    EXPECT_GT(counter.iPaints, iAfterFirst);
    text.GetWidget()->removeEventFilter(&counter);
}

} // namespace
