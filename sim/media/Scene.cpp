/*
 * Draws the classroom for a given pan, tilt, field of view and time. It crops and scales a level
 * of the prebuilt panorama into the picture, brightens or darkens it by the iris setting, then
 * paints the wall clock's hands and the lecturer with CPainter, using CGeom to turn degrees into
 * pixels. The lecturer follows a looping timed path, which also feeds LecturerAt's tracking box
 * and TrackingView. Captions are a separate step (DrawCaptions), drawn over a rendered picture.
 */
#include "media/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "media/Painter.h"
#include "media/Panorama.h"
#include "model/WallClock.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace camsim {

namespace {

// Degrees of the scene to pixels of one output picture.
struct CGeom {
    double dPan, dTilt, dHfov, dVfov;
    double W, H;
    // Maps degrees to pixels, with the view centre at the picture centre. With W = 640 and a field
    // of view of 64 degrees, one degree is 10 px, so pan dPan + 3.2 lands at x = 352.
    double X(double pan) const { return (pan - dPan) / dHfov * W + W / 2; }
    // Inverted, because higher tilt means a smaller row number.
    double Y(double tilt) const { return (dTilt - tilt) / dVfov * H + H / 2; }
    // Uses the horizontal scale for all sizes; _geom makes pixels square, so it also holds
    // vertically.
    double S(double deg) const { return deg / dHfov * W; }
    CPointF P(double pan, double tilt) const { return CPointF{X(pan), Y(tilt)}; }
};

CGeom _geom(const CPicture& pic, const CSceneView& v)
{
    const double dHfov = std::clamp(v.dHfov, 1.0, 170.0);
    // The vertical field of view follows the aspect: 68 degrees on 640x360 gives 38.25 degrees.
    return CGeom{v.dPan, v.dTilt, dHfov, dHfov * pic.Height() / pic.Width(), double(pic.Width()), double(pic.Height())};
}

// ---- The lecturer's day: a loop of walks and stops in front of the board.

enum EPose { POSE_WALK, POSE_TALK, POSE_WRITE, POSE_POINT };

struct CSegment {
    double dFrom, dTo, dSeconds;
    EPose ePose;
};

// Durations add up to a 51 s loop. It starts and ends at pan -20, so the wrap is seamless.
constexpr CSegment kPath[] = {
    {-20, -20, 5, POSE_WRITE}, {-20, 2, 7, POSE_WALK}, {2, 2, 8, POSE_TALK},  {2, 20, 6, POSE_WALK},
    {20, 20, 7, POSE_TALK},    {20, -8, 8, POSE_WALK}, {-8, -8, 6, POSE_POINT}, {-8, -20, 4, POSE_WALK},
};

struct CLecturer {
    double dPan = 0;      // feet
    EPose ePose = POSE_TALK;
    double dDirection = 0;  // -1 walking left, 1 right, 0 standing
    double dStride = 0;     // walking phase, radians
    double dTime = 0;       // seconds within the pose, for gestures
};

CLecturer _lecturer(double dTime)
{
    double dTotal = 0;
    for (const CSegment& s : kPath) {
        dTotal += s.dSeconds;
    }
    // fmod keeps the sign, so negative times are wrapped. Example: -1 gives 50, which falls 3 s
    // into the last 4 s walk (starting at 47), so pan = -8 - 12 * 0.75 = -17.
    double t = std::fmod(dTime, dTotal);
    if (t < 0) {
        t += dTotal;
    }
    for (const CSegment& s : kPath) {
        if (t < s.dSeconds) {
            CLecturer l;
            const double f = t / s.dSeconds;
            l.dPan = s.dFrom + (s.dTo - s.dFrom) * f;
            l.ePose = s.ePose;
            l.dTime = t;
            if (s.ePose == POSE_WALK) {
                l.dDirection = s.dTo > s.dFrom ? 1 : -1;
                // The stride phase grows by pi per 1.6 degrees walked, giving one bob per 1.6
                // degrees, since the bob uses |sin|.
                l.dStride = std::abs(l.dPan - s.dFrom) / 1.6 * M_PI;
            }
            return l;
        }
        t -= s.dSeconds;
    }
    return CLecturer{};
}

// 0.19 degrees. Figure coordinates are in these units, with x to the right of the feet and y up
// from them.
constexpr double kU = kLecturerHeight / 100;  // one percent of the figure's height, degrees

void _draw_lecturer(CPainter& p, const CGeom& g, const CLecturer& l)
{
    const double x = l.dPan, b = kLecturerFeetTilt;
    auto P = [&](double dx, double dy) { return g.P(x + dx * kU, b + dy * kU); };
    auto line = [&](double ax, double ay, double bx, double by, double w, const CYuv& c) {
        const CPointF a = P(ax, ay), e = P(bx, by);
        p.Line(a.x, a.y, e.x, e.y, g.S(w * kU), c);
    };
    auto ellipse = [&](double cx, double cy, double rx, double ry, const CYuv& c) {
        const CPointF m = P(cx, cy);
        p.FillEllipse(m.x, m.y, g.S(rx * kU), g.S(ry * kU), c);
    };
    const CYuv trousers = Rgb(46, 50, 62);
    const CYuv jacket = Rgb(68, 82, 112);
    const CYuv shirt = Rgb(236, 238, 242);
    const CYuv skin = Rgb(226, 184, 152);
    const CYuv hair = Rgb(58, 42, 30);
    const CYuv shoe = Rgb(30, 26, 24);
    const bool bBack = l.ePose == POSE_WRITE;
    const bool bSide = l.ePose == POSE_WALK;
    // The body rises 0..1 unit while walking and stays level otherwise.
    const double bob = bSide ? std::abs(std::sin(l.dStride)) * 1.0 : 0;

    // Shadow on the floor.
    ellipse(0, -0.5, 16, 2.2, Rgb(100, 76, 56));
    // Legs.
    const double swing = bSide ? std::sin(l.dStride) * 9 : 0;
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        // Walking feet swing ±9 units in opposite directions; standing feet are 5 units apart.
        const double foot = bSide ? (i == 0 ? swing : -swing) : side * 5;
        line(side * 4.2, 48 + bob, foot, 4, 7, trousers);
        ellipse(foot + (bSide ? l.dDirection * 2.5 : 0), 2, 4.6, 2.2, shoe);
    }
    // Torso: jacket, open at the front to show the shirt.
    const CPointF torso[4] = {P(-9, 46 + bob), P(-12.5, 80 + bob), P(12.5, 80 + bob), P(9, 46 + bob)};
    p.FillPolygon(torso, 4, jacket);
    // The shirt and tie show only in the talk and point poses, when the figure faces the camera.
    if (!bBack && !bSide) {
        const CPointF front[3] = {P(-4, 80 + bob), P(4, 80 + bob), P(0, 60 + bob)};
        p.FillPolygon(front, 3, shirt);
        line(0, 78 + bob, 0, 64 + bob, 1.6, Rgb(150, 40, 50));  // tie
    }
    line(-9, 48 + bob, 9, 48 + bob, 2, Rgb(30, 30, 34));  // belt
    // Arms by pose.
    struct CArm {
        double ex, ey, hx, hy;  // elbow, hand
    };
    // The default arms hang at the sides; each pose below replaces one or both.
    CArm left{-14, 62, -13, 45}, right{14, 62, 13, 45};
    const double t = l.dTime;
    switch (l.ePose) {
    case POSE_WALK: {
        const double s = std::sin(l.dStride) * 5;
        left = CArm{-14 + s * 0.4, 62, -13.5 + s, 45};
        right = CArm{14 - s * 0.4, 62, 13.5 - s, 45};
        break;
    }
    case POSE_TALK:
        right = CArm{19, 62, 22 + 3 * std::sin(2.1 * t), 72 + 4 * std::sin(1.7 * t)};
        left = CArm{-16, 60, -18 - 2 * std::sin(1.3 * t), 52 + 2 * std::sin(1.1 * t)};
        break;
    case POSE_WRITE:
        right = CArm{18, 86, 21 + 4 * std::sin(2.6 * t), 104 + 5 * std::sin(3.3 * t)};
        break;
    case POSE_POINT:
        left = CArm{-24, 80, -36, 88};
        break;
    }
    for (const CArm& a : {left, right}) {
        // The shoulder side is picked from the sign of the hand's x.
        const double sx = a.hx < 0 ? -11.5 : 11.5;
        line(sx, 77 + bob, a.ex, a.ey + bob, 6, jacket);
        line(a.ex, a.ey + bob, a.hx, a.hy + bob, 5.2, jacket);
        ellipse(a.hx, a.hy + bob, 2.6, 2.8, skin);
    }
    // Neck and head.
    line(0, 79 + bob, 0, 84 + bob, 4.5, skin);
    const double hy = 90 + bob;
    // Seen from behind: ears and hair only, no face.
    if (bBack) {
        ellipse(-6.2, hy, 1.4, 2.4, skin);
        ellipse(6.2, hy, 1.4, 2.4, skin);
        ellipse(0, hy + 0.5, 6.4, 7.8, hair);
        return;
    }
    ellipse(0, hy, 6, 7.5, skin);
    if (bSide) {
        // In side view the hair sits behind, opposite the walking direction, and the single eye
        // sits ahead.
        ellipse(-l.dDirection * 2.2, hy + 2.5, 5.2, 5.8, hair);
        ellipse(l.dDirection * 3.2, hy + 0.8, 0.8, 0.8, Rgb(40, 30, 30));
        return;
    }
    ellipse(0, hy + 4.4, 6.3, 3.6, hair);
    ellipse(-2.3, hy + 0.6, 0.9, 0.8, Rgb(40, 30, 30));
    ellipse(2.3, hy + 0.6, 0.9, 0.8, Rgb(40, 30, 30));
    line(-1.8, hy - 3.4, 1.8, hy - 3.4, 0.9, Rgb(160, 90, 80));
}

void _draw_clock_hands(CPainter& p, const CGeom& g, double dTime)
{
    const double cx = g.X(kWallClockPan), cy = g.Y(kWallClockTilt), r = g.S(kWallClockRadius);
    // Skips drawing when the clock's bounding square lies fully outside the picture.
    if (cx + r < 0 || cx - r > g.W || cy + r < 0 || cy - r > g.H) {
        return;
    }
    const double dDay = std::fmod(std::max(0.0, dTime), 86400.0);
    // The second hand jumps by whole seconds while the minute and hour hands sweep. For 3725.5 s:
    // s = 5, m = 2.09, h = 1.035.
    const double s = std::floor(std::fmod(dDay, 60.0));
    const double m = std::fmod(dDay / 60, 60.0);
    const double h = std::fmod(dDay / 3600, 12.0);
    auto hand = [&](double dTurn, double dLen, double dWidth, const CYuv& c) {
        const double a = dTurn * 2 * M_PI;
        // Angles run clockwise from 12 o'clock, so x uses sin and y uses minus cos (rows grow
        // downward).
        p.Line(cx, cy, cx + std::sin(a) * r * dLen, cy - std::cos(a) * r * dLen, std::max(1.0, r * dWidth), c);
    };
    hand(h / 12, 0.5, 0.09, Rgb(30, 30, 34));
    hand(m / 60, 0.75, 0.06, Rgb(30, 30, 34));
    hand(s / 60, 0.8, 0.025, Rgb(200, 40, 40));
    p.FillEllipse(cx, cy, r * 0.06, r * 0.06, Rgb(30, 30, 34));
}

// ---- Cropping and scaling the panorama

// libswscale (bilinear, SIMD) scales the part of the panorama the view covers. Crops start on even
// panorama pixels (chroma alignment): a step of 1/15 degree at full size. The context is kept per
// thread and rebuilt only when the crop or output size changes.
struct CCropScaler {
    SwsContext* pSws = nullptr;
    // The crop size and output size the current context was made for.
    int cw = 0, ch = 0, w = 0, h = 0;
    ~CCropScaler() { sws_freeContext(pSws); }
};

void _crop(CPicture& pic, const CGeom& g, int iIris)
{
    // The panorama level whose crop is no larger than the output: scaling up is cheap, scaling down
    // by odd ratios is not.
    int iLevel = 0;
    // Example: 68 degrees at 30 px per degree is 2040 px for a 640 output. Level 1 (1020) is still
    // over 652.8, but level 2 (510) is not, so level 2 is used at 7.5 px per degree.
    while (iLevel + 1 < kPanoLevels && g.dHfov * kPanoPxPerDeg / (1 << iLevel) > pic.Width() * 1.02) {
        ++iLevel;
    }
    const CPicture& pano = ClassroomPanorama(iLevel);
    const double dPx = kPanoPxPerDeg / (1 << iLevel);
    // thread_local, so renderers on different threads never share a context.
    thread_local CCropScaler s_scaler;
    CCropScaler& sc = s_scaler;
    // Crop rectangle in panorama pixels, kept inside the panorama (a view beyond its border shows the
    // border region: the room's side walls, ceiling and floor).
    int cw = std::clamp(static_cast<int>(std::lround(g.dHfov * dPx / 2)) * 2, 2, pano.Width());
    int ch = std::clamp(static_cast<int>(std::lround(g.dVfov * dPx / 2)) * 2, 2, pano.Height());
    // The view's left edge is measured from kPanoPanMin and its top from kPanoTiltMax. For
    // RecordingView at level 2: left (0 - 34 + 100) * 7.5 = 495, giving x = 496, and top 25.875 *
    // 7.5 = 194.06, giving y = 194.
    const double dLeft = (g.dPan - g.dHfov / 2 - kPanoPanMin) * dPx;
    const double dTop = (kPanoTiltMax - (g.dTilt + g.dVfov / 2)) * dPx;
    const int x = std::clamp(static_cast<int>(std::lround(dLeft / 2)) * 2, 0, pano.Width() - cw);
    const int y = std::clamp(static_cast<int>(std::lround(dTop / 2)) * 2, 0, pano.Height() - ch);
    if (sc.pSws == nullptr || sc.cw != cw || sc.ch != ch || sc.w != pic.Width() || sc.h != pic.Height()) {
        // sws_getCachedContext reuses the old context when it still fits, or frees it and makes a
        // new one.
        sc.pSws = sws_getCachedContext(sc.pSws, cw, ch, AV_PIX_FMT_YUV420P, pic.Width(), pic.Height(),
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        sc.cw = cw;
        sc.ch = ch;
        sc.w = pic.Width();
        sc.h = pic.Height();
    }
    if (sc.pSws == nullptr) {
        // When no context could be made, the picture is plain grey instead of stale pixels.
        pic.Fill(Rgb(128, 128, 128));
        return;
    }
    const uint8_t* apSrc[3];
    int aiSrc[3];
    uint8_t* apDst[3];
    int aiDst[3];
    for (int i = 0; i < 3; ++i) {
        const int iShift = i == 0 ? 0 : 1;
        // x and y are even, so the halved chroma offsets land exactly.
        apSrc[i] = pano.Plane(i) + static_cast<size_t>(y >> iShift) * static_cast<size_t>(pano.Stride(i)) + (x >> iShift);
        aiSrc[i] = pano.Stride(i);
        apDst[i] = pic.Plane(i);
        aiDst[i] = pic.Stride(i);
    }
    sws_scale(sc.pSws, apSrc, aiSrc, 0, ch, apDst, aiDst);
    if (iIris != 8) {
        // The iris opens or closes: brighter or darker picture.
        std::array<uint8_t, 256> aLut{};
        // Iris 8 is neutral, and each step changes the gain by 7%, so 0..15 gives gains of
        // 0.44..1.49. Only luma changes, clamped to 16..235; chroma is left alone.
        const double dGain = 1 + (std::clamp(iIris, 0, 15) - 8) * 0.07;
        for (int i = 0; i < 256; ++i) {
            aLut[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(16 + (i - 16) * dGain, 16.0, 235.0));
        }
        uint8_t* p = pic.Plane(0);
        const size_t n = static_cast<size_t>(pic.Width()) * static_cast<size_t>(pic.Height());
        for (size_t i = 0; i < n; ++i) {
            p[i] = aLut[p[i]];
        }
    }
}

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

CSceneView ViewFromPtz(const CPtzPosition& pos)
{
    CSceneView v;
    // PTZ units are hundredths of a degree, and the tilt is shifted 4 degrees down. Zoom 0 gives
    // 64 degrees; kZoomMax gives 64 / 8 = 8 degrees.
    v.dPan = pos.dPan / 100;
    v.dTilt = pos.dTilt / 100 - 4;
    v.dHfov = 64 / (1 + 7 * std::clamp(pos.dZoom / kZoomMax, 0.0, 1.0));
    return v;
}

CSceneView TrackingView(double dTime)
{
    // The tilt is 0.68 of the figure's height above the feet: -12 + 12.92 = 0.92 degrees.
    const CLecturerBox box = LecturerAt(dTime);
    // A medium shot: from the knees to just above the head.
    return CSceneView{box.dPan, kLecturerFeetTilt + 0.68 * kLecturerHeight, 34};
}

CSceneView WideView()
{
    return CSceneView{0, -11, 96};
}

CSceneView RecordingView()
{
    return CSceneView{0, -5, 68};
}

CLecturerBox LecturerAt(double dTime)
{
    const CLecturer l = _lecturer(dTime);
    CLecturerBox box;
    box.dPan = l.dPan;
    // Pointing reaches 38 units to the left but only 16 to the right; other poses use ±24 units
    // (±4.56 degrees). Writing raises the top to 110 units for the lifted hand.
    const double dReach = (l.ePose == POSE_POINT ? 38 : 24) * kU;
    box.dLeft = l.dPan - dReach;
    box.dRight = l.dPan + (l.ePose == POSE_POINT ? 16 : 24) * kU;
    box.dBottom = kLecturerFeetTilt;
    box.dTop = kLecturerFeetTilt + (l.ePose == POSE_WRITE ? 110 : 99) * kU;
    return box;
}

std::string FormatClock(int64_t llSeconds, int iDateFormat)
{
    const CWallTime t = BreakDown(llSeconds);
    char szDate[32];
    // 0 gives Y-M-D, 1 gives M-D-Y and 2 gives D-M-Y; values of 3 and up add the weekday, so 4 is
    // M-D-Y with weekday.
    switch (iDateFormat % 3) {
    case 1: std::snprintf(szDate, sizeof(szDate), "%02d-%02d-%04d", t.iMonth, t.iDay, t.iYear); break;
    case 2: std::snprintf(szDate, sizeof(szDate), "%02d-%02d-%04d", t.iDay, t.iMonth, t.iYear); break;
    default: std::snprintf(szDate, sizeof(szDate), "%04d-%02d-%02d", t.iYear, t.iMonth, t.iDay); break;
    }
    char sz[64];
    if (iDateFormat >= 3) {
        // Floor division, so -1 s falls on day -1, not day 0.
        const int64_t llDays = llSeconds >= 0 ? llSeconds / 86400 : (llSeconds - 86399) / 86400;
        // The +11 keeps a negative remainder positive. Day 0 gives 4 (Thu) and day -1 gives 3
        // (Wed).
        const int iWeekday = static_cast<int>(((llDays % 7) + 11) % 7);  // 1970-01-01 was a Thursday
        std::snprintf(sz, sizeof(sz), "%s %s %02d:%02d:%02d", szDate, kWeekdays[iWeekday], t.iHour, t.iMinute,
                      t.iSecond);
    } else {
        std::snprintf(sz, sizeof(sz), "%s %02d:%02d:%02d", szDate, t.iHour, t.iMinute, t.iSecond);
    }
    return sz;
}

void RenderScene(CPicture& pic, const CSceneView& view, double dTime, const CSceneText& text)
{
    const CGeom g = _geom(pic, view);
    // The background goes first, then the clock hands, then the lecturer, so the figure covers the
    // clock where they overlap.
    _crop(pic, g, text.iIris);
    CPainter p(pic);
    _draw_clock_hands(p, g, dTime);
    const CLecturer l = _lecturer(dTime);
    _draw_lecturer(p, g, l);
    if (text.bDebug) {
        const CLecturerBox box = LecturerAt(dTime);
        // The debug line width grows with height: 1 px at 360 rows.
        const double lw = std::max(1.0, g.H / 360);
        p.FrameRect(g.X(box.dLeft), g.Y(box.dTop), g.X(box.dRight), g.Y(box.dBottom), lw, Rgb(40, 230, 60));
        p.Text(g.X(box.dLeft), g.Y(box.dTop) - 9 * lw, lw, "TRACK", Rgb(40, 230, 60));
    }
}

void DrawCaptions(CPicture& pic, double dTime, const CSceneText& text)
{
    CPainter p(pic);
    const double W = pic.Width(), H = pic.Height();
    // The text scale steps in whole numbers: 360 rows give 2, 1080 give 5.
    const double dScale = std::max(1.0, std::round(H / 216));
    const double dMargin = 4 * dScale;
    const CYuv white = Rgb(250, 250, 250), dark = Rgb(10, 10, 10);
    if (text.bShowTime) {
        // The time is floored to whole seconds, so negative times round down.
        p.TextOutlined(dMargin, dMargin, dScale, FormatClock(static_cast<int64_t>(std::floor(dTime)), text.iDateFormat),
                       white, dark);
    }
    if (!text.strName.empty()) {
        const double w = CPainter::TextWidth(text.strName, dScale);
        // The name is aligned to the bottom-right corner, inside the margin.
        p.TextOutlined(W - dMargin - w, H - dMargin - CPainter::TextHeight(dScale), dScale, text.strName, white, dark);
    }
}

void WarmUpScene()
{
    // Requests level 0 so its one-time build happens here rather than inside the first render.
    ClassroomPanorama();
}

}  // namespace camsim
