/*
 * Paints a fixed classroom scene into a picture once and keeps a chain of half-size copies of it.
 * Positions are given in pan and tilt degrees and mapped to pixels by _x, _y and _s, while _side
 * adds the perspective of the two side walls. _build runs the scene painters back to front, since
 * every shape simply overwrites what lies under it. ClassroomPanorama builds level 0 on first use
 * and derives each further level from the one before with _halve, and the levels are only read
 * after that.
 */
#include "media/Panorama.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "media/Painter.h"

namespace camsim {

namespace {

// Degrees to panorama pixels.
double _x(double dPan)
{
    // Pan grows to the right from kPanoPanMin at x = 0; tilt grows upwards, so larger tilts give
    // smaller y, with kPanoTiltMax at y = 0.
    return (dPan - kPanoPanMin) * kPanoPxPerDeg;
}
double _y(double dTilt)
{
    return (kPanoTiltMax - dTilt) * kPanoPxPerDeg;
}
double _s(double dDeg)
{
    // Converts sizes only, with no offset, for radii and widths.
    return dDeg * kPanoPxPerDeg;
}

CPointF _p(double dPan, double dTilt)
{
    return CPointF{_x(dPan), _y(dTilt)};
}

// Small deterministic hash for the students' variety.
uint32_t _hash(uint32_t a, uint32_t b)
{
    // Mixes both inputs so neighbouring seats get unrelated bits; the result depends only on its
    // arguments, so every build paints the same scene.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// A point on a side wall: dPan beyond the front corner, dHeight 0 at the floor .. 1 at the ceiling.
CPointF _side(double dPan, double dHeight)
{
    // f is 0 at the front wall corner and 1 at the picture's side edge, using |dPan| so both walls
    // mirror each other. The ceiling and floor lines open out from their front-wall tilts to the
    // picture's top and bottom edges, so f = 0.5 puts the ceiling midway between kCeilingLineTilt
    // and kPanoTiltMax.
    const double f = (std::abs(dPan) - kFrontWallHalfPan) / (kPanoPanMax - kFrontWallHalfPan);
    const double dCeil = kCeilingLineTilt + (kPanoTiltMax - kCeilingLineTilt) * f;
    const double dFloor = kFloorLineTilt + (kPanoTiltMin - kFloorLineTilt) * f;
    return _p(dPan, dFloor + (dCeil - dFloor) * dHeight);
}

void _room(CPainter& p)
{
    const CYuv ceiling = Rgb(226, 224, 214);
    const CYuv front = Rgb(214, 222, 198);
    const CYuv side = Rgb(190, 198, 178);
    const CYuv floorFar = Rgb(146, 112, 82);
    const CYuv floorNear = Rgb(168, 130, 96);
    // W and H are the full picture size, the same values _build allocates.
    const double W = _x(kPanoPanMax), H = _y(kPanoTiltMin);

    // Ceiling and floor gradients span the whole width first; the front wall and side walls are
    // then painted over the middle band.
    p.VerticalGradient(0, _y(kCeilingLineTilt), 0, W, Rgb(206, 204, 196), ceiling);
    p.VerticalGradient(_y(kFloorLineTilt), H, 0, W, floorFar, floorNear);
    p.FillRect(_x(-kFrontWallHalfPan), _y(kCeilingLineTilt), _x(kFrontWallHalfPan), _y(kFloorLineTilt), front);
    for (double dSign : {-1.0, 1.0}) {
        const double a = dSign * kFrontWallHalfPan, b = dSign * kPanoPanMax;
        const CPointF wall[4] = {_side(a, 0), _side(a, 1), _side(b, 1), _side(b, 0)};
        // Corners run along the wall edge by edge, which FillPolygon fills in either winding.
        p.FillPolygon(wall, 4, side);
        // Skirting board along the floor.
        const CPointF skirt[4] = {_side(a, 0), _side(a, 0.04), _side(b, 0.04), _side(b, 0)};
        p.FillPolygon(skirt, 4, Rgb(120, 110, 96));
        // Corner edge.
        p.Line(_x(a), _y(kCeilingLineTilt), _x(a), _y(kFloorLineTilt), 3, Rgb(170, 176, 160));
    }
    // A 0.4-degree skirting strip along the front wall; FillRect sorts the swapped y bounds.
    p.FillRect(_x(-kFrontWallHalfPan), _y(kFloorLineTilt + 0.4), _x(kFrontWallHalfPan), _y(kFloorLineTilt),
               Rgb(120, 110, 96));
    // Floor boards running towards the camera.
    for (int i = -12; i <= 12; ++i) {
        // Boards spread from 4 degrees apart at the floor line to 13 degrees at the bottom edge,
        // so they converge towards the front wall; alpha 160 lets the floor gradient show through.
        const double dFar = i * 4.0, dNear = i * 13.0;
        p.Line(_x(dFar), _y(kFloorLineTilt), _x(dNear), _y(kPanoTiltMin), 2, Rgb(128, 98, 72), 160);
    }
    // The lecturer's platform.
    p.FillRect(_x(-kFrontWallHalfPan), _y(kFloorLineTilt), _x(kFrontWallHalfPan), _y(-13.2), Rgb(132, 100, 74));
    // A 0.5-degree darker strip forms the platform's front edge.
    p.FillRect(_x(-kFrontWallHalfPan), _y(-13.2), _x(kFrontWallHalfPan), _y(-13.7), Rgb(96, 72, 52));
    // Ceiling lights, larger as they come nearer.
    for (int r = 0; r < 3; ++r) {
        // Higher rows (larger tilt) are bigger and spaced wider: row 2 sits at tilt 35 with
        // half-width 10 and 32 degrees between lights.
        const double dTilt = 23 + r * 6.0, dW = 5 + r * 2.5, dH = 0.8 + r * 0.6;
        for (int c = -2; c <= 2; ++c) {
            const double dPan = c * (16 + r * 8.0);
            p.FillRect(_x(dPan - dW), _y(dTilt + dH), _x(dPan + dW), _y(dTilt), Rgb(250, 250, 244));
            // The frame is drawn inside the same rectangle after the fill, bordering the light.
            p.FrameRect(_x(dPan - dW), _y(dTilt + dH), _x(dPan + dW), _y(dTilt), 3, Rgb(200, 198, 190));
        }
    }
}

void _windows_and_door(CPainter& p)
{
    // Three windows on the left wall.
    for (int i = 0; i < 3; ++i) {
        // Windows start at pan -54, -69 and -84, each 10.5 degrees wide towards the left edge.
        const double a = -54 - i * 15.0, b = a - 10.5;
        const CPointF frame[4] = {_side(a, 0.3), _side(a, 0.88), _side(b, 0.88), _side(b, 0.3)};
        p.FillPolygon(frame, 4, Rgb(238, 238, 234));
        const double m = 0.25;  // frame share of the width
        // The glass is inset by 0.25 degrees of pan and a little height, leaving the frame colour
        // round it.
        const double a2 = a - m, b2 = b + m;
        const CPointF sky[4] = {_side(a2, 0.33), _side(a2, 0.85), _side(b2, 0.85), _side(b2, 0.33)};
        p.FillPolygon(sky, 4, Rgb(176, 206, 232));
        // The lower part of the glass, up to half the wall height.
        const CPointF low[4] = {_side(a2, 0.33), _side(a2, 0.5), _side(b2, 0.5), _side(b2, 0.33)};
        p.FillPolygon(low, 4, Rgb(150, 186, 140));  // trees outside
        const double c = (a + b) / 2;
        // The mullion is 0.6 degrees wide, centred between the window's edges.
        const CPointF mullion[4] = {_side(c + 0.3, 0.3), _side(c + 0.3, 0.88), _side(c - 0.3, 0.88), _side(c - 0.3, 0.3)};
        p.FillPolygon(mullion, 4, Rgb(238, 238, 234));
        const CPointF sill[4] = {_side(a + 0.5, 0.27), _side(a + 0.5, 0.3), _side(b - 0.5, 0.3), _side(b - 0.5, 0.27)};
        p.FillPolygon(sill, 4, Rgb(200, 200, 196));
    }
    // Door on the right wall.
    const CPointF door[4] = {_side(57, 0), _side(57, 0.7), _side(66, 0.7), _side(66, 0)};
    p.FillPolygon(door, 4, Rgb(122, 84, 54));
    const CPointF panel[4] = {_side(58.5, 0.4), _side(58.5, 0.62), _side(64.5, 0.62), _side(64.5, 0.4)};
    p.FillPolygon(panel, 4, Rgb(150, 110, 74));
    const CPointF handle = _side(64.8, 0.33);
    // Radii go through _s because FillEllipse takes pixel radii, not positions.
    p.FillEllipse(handle.x, handle.y, _s(0.45), _s(0.3), Rgb(210, 200, 150));
    // Exit sign above it.
    const CPointF sign[4] = {_side(59, 0.76), _side(59, 0.84), _side(64, 0.84), _side(64, 0.76)};
    p.FillPolygon(sign, 4, Rgb(40, 150, 70));
}

void _blackboard(CPainter& p)
{
    const double l = -26, r = 26, b = -1, t = 12;
    // The grey rectangle is drawn first and then mostly covered by the green board, leaving a
    // 0.6-degree rim.
    p.FillRect(_x(l - 0.6), _y(t + 0.6), _x(r + 0.6), _y(b - 0.2), Rgb(160, 162, 166));
    p.FillRect(_x(l), _y(t), _x(r), _y(b), Rgb(36, 76, 54));
    // Faint wiped marks.
    p.FillEllipse(_x(-12), _y(3), _s(7), _s(2), Rgb(52, 92, 70), 90);
    p.FillEllipse(_x(14), _y(9), _s(6), _s(1.6), Rgb(52, 92, 70), 70);
    // Chalk tray with a few pieces of chalk.
    p.FillRect(_x(l - 0.6), _y(b - 0.2), _x(r + 0.6), _y(b - 0.8), Rgb(140, 142, 146));
    p.FillRect(_x(-20), _y(b - 0.2), _x(-18.8), _y(b - 0.45), Rgb(240, 240, 236));
    p.FillRect(_x(-17.5), _y(b - 0.2), _x(-16.6), _y(b - 0.45), Rgb(236, 210, 110));
    p.FillRect(_x(11), _y(b - 0.25), _x(13.5), _y(b - 0.55), Rgb(70, 70, 80));  // sponge

    const CYuv chalk = Rgb(236, 238, 228);
    const CYuv yellow = Rgb(240, 222, 120);
    const double dScale = 4;  // pixels per font dot
    const double dLine = _s(1.6);
    const double x0 = _x(-24.5);
    double y = _y(11);
    const char* pszTitle = "Lesson 12: Quadratic Functions";
    // The title is one dot scale larger than the body text and slightly translucent.
    p.Text(x0, y, dScale + 1, pszTitle, yellow, 230);
    // y moves down 1.3 line heights; the underline sits half a degree above the new y.
    y += dLine * 1.3;
    // The underline uses TextWidth at the title's scale, so it ends with the last character.
    p.Line(x0, y - _s(0.5), x0 + CPainter::TextWidth(pszTitle, dScale + 1), y - _s(0.5), 3, yellow, 200);
    const char* apszLines[] = {
        "f(x) = ax^2 + bx + c",
        "vertex: x = -b / 2a",
        "x = (-b +- sqrt(b^2 - 4ac)) / 2a",
        "Example: x^2 - 4x + 3 = 0",
        "  (x - 1)(x - 3) = 0",
        "  x = 1  or  x = 3",
    };
    for (const char* psz : apszLines) {
        p.Text(x0, y, dScale, psz, chalk, 225);
        // Each body line steps down 1.6 degrees in pixels.
        y += dLine;
    }
    // Graph of y = (x - 2)^2 - 1 on the right half.
    const double gx0 = 9, gx1 = 24, gy0 = 0.5, gy1 = 10.5;
    const double ox = 11.5, oy = 3;  // origin
    // The axes cross at the origin (11.5, 3) degrees; the four short lines after them form arrow
    // heads at the axis ends.
    p.Line(_x(gx0), _y(oy), _x(gx1), _y(oy), 3, chalk, 220);
    p.Line(_x(ox), _y(gy0), _x(ox), _y(gy1), 3, chalk, 220);
    p.Line(_x(gx1), _y(oy), _x(gx1 - 0.5), _y(oy + 0.35), 3, chalk, 220);
    p.Line(_x(gx1), _y(oy), _x(gx1 - 0.5), _y(oy - 0.35), 3, chalk, 220);
    p.Line(_x(ox), _y(gy1), _x(ox - 0.35), _y(gy1 - 0.5), 3, chalk, 220);
    p.Line(_x(ox), _y(gy1), _x(ox + 0.35), _y(gy1 - 0.5), 3, chalk, 220);
    p.Text(_x(gx1 - 0.6), _y(oy - 0.6), dScale, "x", chalk, 220);
    p.Text(_x(ox + 0.5), _y(gy1 + 0.2), dScale, "y", chalk, 220);
    const double dUnit = 2.3;  // degrees per graph unit
    double px = 0, py = 0;
    // 61 samples with gx from -0.8 to 4.8 in steps of 5.6/60, each scaled by 2.3 degrees per unit
    // around the origin.
    for (int i = 0; i <= 60; ++i) {
        const double gx = -0.8 + i * (5.6 / 60);
        const double gy = (gx - 2) * (gx - 2) - 1;
        const double qx = ox + gx * dUnit, qy = oy + gy * dUnit;
        // A segment is drawn only when both ends lie below the y axis top: gx -0.8 gives gy 6.84
        // and qy 18.7, above 10.5, so the curve's start is left off; gx 0 gives qy 9.9 and is
        // drawn.
        if (i > 0 && qy < gy1 && py < gy1) {
            p.Line(_x(px), _y(py), _x(qx), _y(qy), 4, yellow, 230);
        }
        px = qx;
        py = qy;
    }
    // Dots mark the roots x = 1 and x = 3 on the x axis.
    for (double gx : {1.0, 3.0}) {
        p.FillEllipse(_x(ox + gx * dUnit), _y(oy), _s(0.25), _s(0.25), chalk, 230);
    }
    p.Text(_x(ox + 2 * dUnit - 1.2), _y(oy - 1.2), dScale, "(2,-1)", chalk, 200);
}

void _front_wall_things(CPainter& p)
{
    // A world map on the left.
    p.FillRect(_x(-44.5), _y(11.5), _x(-30.5), _y(1.5), Rgb(230, 230, 222));
    p.FillRect(_x(-44), _y(11), _x(-31), _y(2), Rgb(120, 170, 210));
    const CYuv land = Rgb(140, 180, 110);
    p.FillEllipse(_x(-41), _y(8), _s(1.8), _s(1.6), land);
    p.FillEllipse(_x(-39.8), _y(5), _s(0.9), _s(1.8), land);
    p.FillEllipse(_x(-36.5), _y(8.2), _s(1.2), _s(1.3), land);
    p.FillEllipse(_x(-36.2), _y(5.4), _s(1.1), _s(1.8), land);
    p.FillEllipse(_x(-33.5), _y(7.8), _s(2.2), _s(1.5), land);
    p.FillEllipse(_x(-32.6), _y(4.2), _s(0.9), _s(0.6), land);
    // Notice board on the right with papers.
    p.FillRect(_x(29.5), _y(10.5), _x(46), _y(0.5), Rgb(120, 96, 70));
    p.FillRect(_x(30), _y(10), _x(45.5), _y(1), Rgb(192, 152, 104));
    const CYuv apaper[] = {Rgb(250, 250, 246), Rgb(250, 236, 140), Rgb(180, 220, 250), Rgb(250, 190, 190),
                           Rgb(250, 250, 246), Rgb(200, 240, 190)};
    for (int i = 0; i < 6; ++i) {
        // Papers form two rows of three, 5 degrees apart; odd-numbered papers sit 0.4 degrees
        // lower, staggering each row.
        const double x = 30.8 + (i % 3) * 5.0, yTop = (i < 3 ? 9.4 : 5.2) - (i % 2) * 0.4;
        p.FillRect(_x(x), _y(yTop), _x(x + 4), _y(yTop - 3.6), apaper[i]);
        for (int l = 0; l < 4; ++l) {
            // Four bars per paper, alternately full length and 0.9 degrees shorter.
            p.FillRect(_x(x + 0.5), _y(yTop - 0.8 - l * 0.7), _x(x + 3.4 - (l % 2) * 0.9), _y(yTop - 0.95 - l * 0.7),
                       Rgb(90, 90, 100));
        }
        p.FillEllipse(_x(x + 2), _y(yTop - 0.25), _s(0.18), _s(0.18), Rgb(200, 40, 40));
    }
    // Wall clock face (hands are drawn per frame).
    const double cx = _x(kWallClockPan), cy = _y(kWallClockTilt), r = _s(kWallClockRadius);
    p.FillEllipse(cx, cy, r, r, Rgb(50, 50, 56));
    p.FillEllipse(cx, cy, r * 0.9, r * 0.9, Rgb(250, 250, 246));
    for (int i = 0; i < 12; ++i) {
        // Angle i * 30 degrees clockwise from the top: sin moves right and minus cos moves up, so
        // i = 0 is the top tick; every third tick is 5 pixels wide instead of 3.
        const double a = i * M_PI / 6;
        const double s = std::sin(a), c = std::cos(a);
        p.Line(cx + s * r * 0.72, cy - c * r * 0.72, cx + s * r * 0.84, cy - c * r * 0.84, i % 3 == 0 ? 5 : 3,
               Rgb(40, 40, 44));
    }
    // Loudspeakers in the top corners.
    for (double dPan : {-44.0, 44.0}) {
        p.FillRect(_x(dPan - 1.5), _y(18.5), _x(dPan + 1.5), _y(15.5), Rgb(60, 60, 66));
        p.FillEllipse(_x(dPan), _y(17), _s(0.9), _s(0.9), Rgb(90, 90, 96));
    }
    // Teacher's desk with a laptop.
    p.FillRect(_x(26), _y(-6.5), _x(43), _y(-7.3), Rgb(176, 136, 96));
    p.FillRect(_x(26.5), _y(-7.3), _x(42.5), _y(-12.6), Rgb(122, 88, 60));
    p.FillRect(_x(27.5), _y(-8.3), _x(41.5), _y(-11.6), Rgb(136, 100, 70));
    p.FillRect(_x(34), _y(-4.0), _x(38.5), _y(-6.5), Rgb(70, 72, 80));
    p.FillRect(_x(34.3), _y(-4.3), _x(38.2), _y(-6.3), Rgb(120, 160, 210));
    p.FillRect(_x(33.5), _y(-6.3), _x(39), _y(-6.6), Rgb(150, 150, 156));
    p.FillRect(_x(29), _y(-5.5), _x(31.5), _y(-6.5), Rgb(220, 60, 50));  // a book
}

void _students(CPainter& p)
{
    // Index 0 is the back row, at the highest tilt and scale 1; each nearer row is lower in the
    // picture and drawn larger.
    static constexpr double kRowTilt[] = {-16, -20.5, -25.5, -31, -37.5};
    static constexpr double kRowScale[] = {1.0, 1.2, 1.45, 1.75, 2.1};
    const CYuv aShirt[] = {Rgb(70, 100, 170), Rgb(180, 60, 60),  Rgb(60, 140, 90),  Rgb(230, 230, 230),
                           Rgb(90, 90, 100),  Rgb(210, 170, 60), Rgb(150, 90, 160), Rgb(60, 150, 170)};
    const CYuv aHair[] = {Rgb(40, 30, 24), Rgb(70, 50, 30), Rgb(20, 20, 22), Rgb(150, 110, 60), Rgb(100, 70, 40)};
    const CYuv skin = Rgb(224, 182, 150);
    // Rows go back to front, so each nearer row is painted over the one behind it.
    for (int r = 0; r < 5; ++r) {
        const double t = kRowTilt[r], s = kRowScale[r];
        std::vector<double> vecPan;
        for (int k = 0; k < 4; ++k) {
            for (double dSide : {-1.0, 1.0}) {
                // Eight seats per row, mirrored about pan 0: at scale 1 they sit at ±7.2, ±16,
                // ±24.8 and ±33.6 degrees.
                vecPan.push_back(dSide * (3 + 4.2 * s + k * 8.8 * s));
            }
        }
        // Desks first (they are further away than their students).
        for (double c : vecPan) {
            const double hw = 3.6 * s;
            const CPointF top[4] = {_p(c - hw * 0.94, t + 1.0 * s), _p(c + hw * 0.94, t + 1.0 * s), _p(c + hw, t),
                                    _p(c - hw, t)};
            p.FillPolygon(top, 4, Rgb(196, 160, 116));
            p.FillRect(_x(c - hw), _y(t), _x(c + hw), _y(t - 0.35 * s), Rgb(140, 108, 76));
            // Books and papers on the desk.
            const uint32_t h = _hash(static_cast<uint32_t>(r), static_cast<uint32_t>(c * 10 + 1000));
            // Bit 0 adds a white paper, bit 1 a book coloured from the shirt palette.
            if (h & 1) {
                p.FillRect(_x(c + hw * 0.2), _y(t + 0.75 * s), _x(c + hw * 0.7), _y(t + 0.2 * s), Rgb(250, 250, 246));
            }
            if (h & 2) {
                p.FillRect(_x(c - hw * 0.7), _y(t + 0.8 * s), _x(c - hw * 0.25), _y(t + 0.25 * s),
                           aShirt[(h >> 4) % 8]);
            }
        }
        for (double c : vecPan) {
            // Adding 17 to the row gives the student a hash independent of the desk's hash at the
            // same seat.
            const uint32_t h = _hash(static_cast<uint32_t>(r) + 17, static_cast<uint32_t>(c * 10 + 1000));
            // About one seat in nine is left empty, but its chair is still drawn.
            const bool bEmpty = (h % 9) == 0;
            // (h >> 8) % 100 - 50 lies in -50..49, shifting the student by up to 0.3 * s degrees
            // off the seat centre.
            const double dx = (static_cast<int>((h >> 8) % 100) - 50) / 100.0 * 0.6 * s;
            const double cx = c + dx;
            if (!bEmpty) {
                const CYuv shirt = aShirt[(h >> 3) % 8];
                const CYuv hair = aHair[(h >> 11) % 5];
                // Torso with rounded shoulders.
                p.FillRect(_x(cx - 1.7 * s), _y(t + 0.2 * s), _x(cx + 1.7 * s), _y(t - 3.4 * s), shirt);
                p.FillEllipse(_x(cx), _y(t + 0.2 * s), _s(1.7 * s), _s(0.8 * s), shirt);
                p.FillRect(_x(cx - 0.35 * s), _y(t + 1.1 * s), _x(cx + 0.35 * s), _y(t + 0.6 * s), skin);
                // Head height varies by 0, 0.12 or 0.24 times s.
                const double hy = t + 1.9 * s + ((h >> 14) % 3) * 0.12 * s;
                p.FillEllipse(_x(cx + 0.55 * s), _y(hy - 0.1 * s), _s(0.2 * s), _s(0.35 * s), skin);  // ear
                p.FillEllipse(_x(cx - 0.55 * s), _y(hy - 0.1 * s), _s(0.2 * s), _s(0.35 * s), skin);
                p.FillEllipse(_x(cx), _y(hy), _s(1.0 * s), _s(1.2 * s), hair);
                // One student in four gets long hair.
                if ((h >> 17) % 4 == 0) {  // long hair
                    p.FillRect(_x(cx - 0.95 * s), _y(hy), _x(cx + 0.95 * s), _y(hy - 1.9 * s), hair);
                }
            }
            // Chair back, nearest to the camera.
            p.FillRect(_x(c - 1.5 * s), _y(t - 1.6 * s), _x(c + 1.5 * s), _y(t - 3.0 * s), Rgb(52, 70, 100));
            p.FillRect(_x(c - 1.3 * s), _y(t - 3.0 * s), _x(c - 1.0 * s), _y(t - 4.6 * s), Rgb(70, 70, 74));
            p.FillRect(_x(c + 1.0 * s), _y(t - 3.0 * s), _x(c + 1.3 * s), _y(t - 4.6 * s), Rgb(70, 70, 74));
        }
    }
}

void _build(CPicture& pic)
{
    // The size is the pixel position of the right and bottom limits, truncated to whole pixels.
    pic.Allocate(static_cast<int>(_x(kPanoPanMax)), static_cast<int>(_y(kPanoTiltMin)));
    // A grey base for any pixel the scene painters leave uncovered.
    pic.Fill(Rgb(200, 200, 200));
    CPainter p(pic);
    // The call order is the z-order: room, wall details, blackboard, then students in front.
    _room(p);
    _windows_and_door(p);
    _front_wall_things(p);
    _blackboard(p);
    _students(p);
}

// Each sample of the half-size picture is the mean of the 2x2 samples under it.
void _halve(const CPicture& src, CPicture& dst)
{
    // Integer halving drops an odd last luma row or column.
    dst.Allocate(src.Width() / 2, src.Height() / 2);
    for (int i = 0; i < 3; ++i) {
        const int sw = i == 0 ? src.Width() : src.ChromaWidth();
        const int sh = i == 0 ? src.Height() : src.ChromaHeight();
        const int dw = i == 0 ? dst.Width() : dst.ChromaWidth();
        const int dh = i == 0 ? dst.Height() : dst.ChromaHeight();
        for (int y = 0; y < dh; ++y) {
            // Row and column indices are clamped to the last source sample, so a plane of odd size
            // reuses its edge.
            const uint8_t* a = src.Plane(i) + std::min(2 * y, sh - 1) * src.Stride(i);
            const uint8_t* b = src.Plane(i) + std::min(2 * y + 1, sh - 1) * src.Stride(i);
            uint8_t* d = dst.Plane(i) + y * dst.Stride(i);
            for (int x = 0; x < dw; ++x) {
                const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
                // The +2 rounds the mean: 10, 11, 12 and 13 give (46 + 2) >> 2 = 12.
                d[x] = static_cast<uint8_t>((a[x0] + a[x1] + b[x0] + b[x1] + 2) >> 2);
            }
        }
    }
}

}  // namespace

const CPicture& ClassroomPanorama(int iLevel)
{
    // Shared by all callers; built once and only read afterwards.
    static CPicture s_apic[kPanoLevels];
    static std::once_flag s_once;
    // std::call_once runs the build once even when several threads arrive together, the others
    // waiting until it ends; level i must follow level i - 1 because it is halved from it.
    std::call_once(s_once, [] {
        _build(s_apic[0]);
        for (int i = 1; i < kPanoLevels; ++i) {
            _halve(s_apic[i - 1], s_apic[i]);
        }
    });
    // Out-of-range levels clamp to 0 or to the smallest copy.
    return s_apic[std::clamp(iLevel, 0, kPanoLevels - 1)];
}

}  // namespace camsim
