/*
 * Draws the skin's glyphs as vector shapes in a 24 x 24 design space, plus the small pixel load
 * indicators. For each DrawIcon call, a Canvas saves the painter and maps the design box onto the
 * largest square centred in the target box. It also sets a stroke width in device pixels, and its
 * destructor restores the painter. Each switch case then draws in design units with Canvas's pen
 * and fill helpers and the path builders Triangle, RoundRect and Circle. Transforms a case adds,
 * such as rotations, last only until the Canvas is destroyed. DrawLoadGlyph bypasses Canvas and
 * fills whole pixels in a fixed 12 x 20 cell, choosing lit colours with LevelColour.
 */
#include "Icons.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

#include "Palette.h"
#include "Text.h"

namespace {

// Maps the 24-unit design box onto the target square and sets a pen that stays crisp when small.
struct Canvas {
  // Borrowed from the caller, which must outlive the Canvas; Canvas draws through it and restores
  // it but does not own it.
  QPainter& m_painter;
  // Device pixels per design unit. For example, a 32 px box gives 32 / 24 = 1.333.
  qreal m_dScale;
  QColor m_color;
  qreal m_dStroke;  // stroke width in design units

  // The transform order matters: move to the box centre, scale, then shift by -12, so design point
  // (12, 12) lands on the box centre. With a non-square box the smaller side sets the scale, so
  // the glyph stays square and centred. The save here pairs with the restore in the destructor.
  Canvas(QPainter& painter, const QRectF& box, const QColor& color) : m_painter(painter), m_color(color) {
    const qreal dSide = std::min(box.width(), box.height());
    m_dScale = dSide / 24.0;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.translate(box.center());
    m_painter.scale(m_dScale, m_dScale);
    m_painter.translate(-12.0, -12.0);
    // The stroke is chosen in device pixels as side / 12, clamped to 1.4 to 2.4: a 16 px box gives
    // 1.333, raised to 1.4; a 32 px box gives 2.667, capped at 2.4. Dividing by the scale turns it
    // into design units, so the painter's scaling brings it back to that pixel width.
    const qreal dDevice = std::clamp(dSide / 12.0, 1.4, 2.4);
    m_dStroke = dDevice / m_dScale;
    Pen();
  }
  ~Canvas() { m_painter.restore(); }
  // Copying is blocked because each Canvas restores the painter once in its destructor; a copy
  // would restore a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // dFactor scales the base stroke, and pColor overrides the Canvas colour for this pen only. The
  // brush is cleared, so later drawRect, drawEllipse and drawPath calls draw outlines only.
  void Pen(qreal dFactor = 1.0, const QColor* pColor = nullptr) {
    QPen pen(pColor ? *pColor : m_color, m_dStroke * dFactor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
  }
  void Fill(const QPainterPath& path, const QColor* pColor = nullptr) {
    m_painter.fillPath(path, pColor ? *pColor : m_color);
  }
  // Fills the shape, then strokes it with a thin round-joined pen in the same colour, which rounds
  // sharp tips such as arrow points. It ends by resetting the default pen, so callers continue
  // with the base stroke.
  void FillAndOutline(const QPainterPath& path) {
    Fill(path);
    Pen(0.6);
    m_painter.drawPath(path);
    Pen();
  }
  void Line(qreal x1, qreal y1, qreal x2, qreal y2) { m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
  // Uses the current pen and brush; after Pen() the brush is empty, so even a closed polygon is
  // only an outline.
  void Poly(std::initializer_list<QPointF> points, bool bClosed = false) {
    QPolygonF polygon(points);
    if (bClosed) {
      m_painter.drawPolygon(polygon);
    } else {
      m_painter.drawPolyline(polygon);
    }
  }
};

QPainterPath Triangle(QPointF a, QPointF b, QPointF c) {
  QPainterPath path;
  path.moveTo(a);
  path.lineTo(b);
  path.lineTo(c);
  path.closeSubpath();
  return path;
}

// Takes two corner points rather than a position and size, matching how the glyph coordinates are
// written.
QPainterPath RoundRect(qreal x1, qreal y1, qreal x2, qreal y2, qreal r) {
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), r, r);
  return path;
}

QPainterPath Circle(qreal cx, qreal cy, qreal r) {
  QPainterPath path;
  path.addEllipse(QPointF(cx, cy), r, r);
  return path;
}

// Rotates about the design centre (12, 12) in degrees. Qt's positive angles turn clockwise on
// screen, so the upward triangle points right at 90 and down at 180. The rotation stays on the
// painter until the Canvas destructor restores it.
void DirectionArrow(Canvas& c, qreal dAngle) {
  c.m_painter.translate(12.0, 12.0);
  c.m_painter.rotate(dAngle);
  c.m_painter.translate(-12.0, -12.0);
  // A solid triangle, its weight centred on the button; diagonals are the same shape turned.
  c.FillAndOutline(Triangle({12.0, 6.5}, {18.5, 15.0}, {5.5, 15.0}));
}

// Each of the kTeeth teeth is a trapezoid from ±15° at dInner to ±9° at dOuter. With 8 teeth 45°
// apart, neighbours are joined by a 15° straight run at the inner radius. The odd-even fill rule
// makes the centre circle a hole instead of adding to the fill.
void Gear(Canvas& c, qreal cx, qreal cy, qreal dOuter, qreal dInner, qreal dHole) {
  constexpr int kTeeth = 8;
  auto at = [&](qreal dDeg, qreal dR) {
    const qreal r = qDegreesToRadians(dDeg);
    return QPointF(cx + dR * std::cos(r), cy + dR * std::sin(r));
  };
  QPolygonF outline;
  for (int i = 0; i < kTeeth; ++i) {
    const qreal dCentre = i * 360.0 / kTeeth;
    outline << at(dCentre - 15.0, dInner) << at(dCentre - 9.0, dOuter) << at(dCentre + 9.0, dOuter)
            << at(dCentre + 15.0, dInner);
  }
  QPainterPath path;
  path.addPolygon(outline);
  path.closeSubpath();
  path.addEllipse(QPointF(cx, cy), dHole, dHole);
  path.setFillRule(Qt::OddEvenFill);
  c.Fill(path);
}

// The box and cone end at x = 12.5, leaving the right half free for the sound waves or the mute
// cross.
void Speaker(Canvas& c) {
  QPainterPath path;
  path.moveTo(3.5, 9.0);
  path.lineTo(7.5, 9.0);
  path.lineTo(12.5, 4.5);
  path.lineTo(12.5, 19.5);
  path.lineTo(7.5, 15.0);
  path.lineTo(3.5, 15.0);
  path.closeSubpath();
  c.FillAndOutline(path);
}

// arcMoveTo starts the path on the arc itself, so no stray line is drawn from the path origin. Qt
// counts arc angles counter-clockwise from 3 o'clock, and a negative span runs clockwise. The
// current pen is used.
void Arc(Canvas& c, qreal cx, qreal cy, qreal r, qreal dStartDeg, qreal dSpanDeg) {
  QPainterPath path;
  const QRectF rect(cx - r, cy - r, 2 * r, 2 * r);
  path.arcMoveTo(rect, dStartDeg);
  path.arcTo(rect, dStartDeg, dSpanDeg);
  c.m_painter.drawPath(path);
}

// Level 4 or more gives red, level 3 amber, and anything lower green; for example, level 2 gives
// green.
QColor LevelColour(int iLevel) {
  if (iLevel >= 4) {
    return palette::kRed;
  }
  if (iLevel == 3) {
    return palette::kAmber;
  }
  return palette::kGreen;
}

}  // namespace

void DrawIcon(QPainter& painter, const QRectF& box, SkinIcon eIcon, const QColor& color) {
  // The Canvas is made before the switch, so the painter is saved and restored even for cases that
  // draw nothing.
  Canvas c(painter, box, color);
  QPainter& p = c.m_painter;
  switch (eIcon) {
    case SkinIcon::None:
      break;
    case SkinIcon::ArrowUp: DirectionArrow(c, 0); break;
    case SkinIcon::ArrowUpRight: DirectionArrow(c, 45); break;
    case SkinIcon::ArrowRight: DirectionArrow(c, 90); break;
    case SkinIcon::ArrowDownRight: DirectionArrow(c, 135); break;
    case SkinIcon::ArrowDown: DirectionArrow(c, 180); break;
    case SkinIcon::ArrowDownLeft: DirectionArrow(c, 225); break;
    case SkinIcon::ArrowLeft: DirectionArrow(c, 270); break;
    case SkinIcon::ArrowUpLeft: DirectionArrow(c, 315); break;
    case SkinIcon::Plus:
      c.Pen(1.3);
      c.Line(5.5, 12, 18.5, 12);
      c.Line(12, 5.5, 12, 18.5);
      break;
    case SkinIcon::Minus:
      c.Pen(1.3);
      c.Line(5.5, 12, 18.5, 12);
      break;
    case SkinIcon::Help: {
      c.Pen(0.9);
      p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
      c.Pen(1.0);
      QPainterPath hook;
      hook.moveTo(9.2, 9.6);
      hook.cubicTo(9.2, 6.6, 14.8, 6.6, 14.8, 9.6);
      hook.cubicTo(14.8, 11.6, 12.0, 11.8, 12.0, 14.0);
      p.drawPath(hook);
      c.Fill(Circle(12.0, 17.0, 1.25));
      break;
    }
    case SkinIcon::Minimise:
      c.Line(6.5, 16.5, 17.5, 16.5);
      break;
    case SkinIcon::Maximise:
      p.drawRect(QRectF(6.5, 6.5, 11, 11));
      // A second line just under the frame's top edge thickens it into a title bar.
      c.Line(6.5, 7.2, 17.5, 7.2);
      break;
    case SkinIcon::Restore:
      p.drawRect(QRectF(5.5, 9.5, 9.5, 9.5));
      c.Poly({{9.0, 9.5}, {9.0, 5.5}, {18.5, 5.5}, {18.5, 15.0}, {15.0, 15.0}});
      break;
    case SkinIcon::Close:
      c.Pen(1.05);
      c.Line(7.5, 7.5, 16.5, 16.5);
      c.Line(16.5, 7.5, 7.5, 16.5);
      break;
    case SkinIcon::Devices: {
      c.Pen(0.9);
      p.drawPath(RoundRect(3.5, 7.5, 15.5, 16.5, 2.0));
      c.Poly({{15.5, 10.5}, {20.5, 8.0}, {20.5, 16.0}, {15.5, 13.5}}, true);
      c.Fill(Circle(8.0, 12.0, 1.8));
      c.Line(9.5, 16.5, 8.0, 20.0);
      c.Line(8.0, 20.0, 12.0, 20.0);
      break;
    }
    case SkinIcon::Preview:
      c.Pen(0.9);
      p.drawPath(RoundRect(3.0, 4.5, 21.0, 16.5, 1.5));
      c.Line(9.0, 20.0, 15.0, 20.0);
      c.Line(12.0, 16.5, 12.0, 20.0);
      c.Fill(Triangle({10.0, 7.5}, {15.0, 10.5}, {10.0, 13.5}));
      break;
    case SkinIcon::Playback: {
      c.Pen(0.9);
      // Runs clockwise for 300° from 210°, leaving a 60° gap on the left where the filled
      // arrowhead is drawn.
      Arc(c, 12.5, 12.0, 8.0, 210.0, -300.0);
      c.Fill(Triangle({2.2, 9.8}, {7.8, 10.8}, {4.0, 15.0}));
      c.Line(12.5, 7.5, 12.5, 12.0);
      c.Line(12.5, 12.0, 15.5, 14.0);
      break;
    }
    case SkinIcon::Add:
      c.Pen(1.2);
      c.Line(12, 5, 12, 19);
      c.Line(5, 12, 19, 12);
      break;
    case SkinIcon::AddAll:
      c.Pen(0.9);
      p.drawPath(RoundRect(3.5, 8.5, 15.5, 20.5, 2.0));
      c.Poly({{7.5, 8.5}, {7.5, 4.5}, {20.5, 4.5}, {20.5, 16.5}, {15.5, 16.5}});
      c.Line(9.5, 11.5, 9.5, 17.5);
      c.Line(6.5, 14.5, 12.5, 14.5);
      break;
    case SkinIcon::Edit: {
      // Turns the pencil, drawn upright below, by 45° about the centre. The Canvas destructor
      // undoes the turn.
      p.translate(12, 12);
      p.rotate(45);
      p.translate(-12, -12);
      c.Pen(0.9);
      p.drawPath(RoundRect(9.5, 2.5, 14.5, 16.0, 1.0));
      c.Poly({{9.5, 16.0}, {12.0, 21.0}, {14.5, 16.0}});
      c.Line(9.5, 5.5, 14.5, 5.5);
      break;
    }
    case SkinIcon::Delete:
      c.Pen(0.9);
      c.Line(4.5, 6.5, 19.5, 6.5);
      c.Poly({{9.5, 6.5}, {9.5, 4.0}, {14.5, 4.0}, {14.5, 6.5}});
      c.Poly({{6.5, 6.5}, {7.5, 20.0}, {16.5, 20.0}, {17.5, 6.5}});
      c.Line(10.0, 10.0, 10.0, 16.5);
      c.Line(14.0, 10.0, 14.0, 16.5);
      break;
    case SkinIcon::Gear:
      Gear(c, 12.0, 12.0, 10.0, 7.2, 3.2);
      break;
    case SkinIcon::Search:
      c.Pen(1.0);
      p.drawEllipse(QPointF(10.5, 10.5), 6.0, 6.0);
      c.Pen(1.5);
      c.Line(15.0, 15.0, 19.5, 19.5);
      break;
    case SkinIcon::Network:
      c.Pen(0.8);
      c.Line(12.0, 6.0, 12.0, 12.0);
      c.Line(5.0, 12.0, 19.0, 12.0);
      c.Line(5.0, 12.0, 5.0, 16.5);
      c.Line(19.0, 12.0, 19.0, 16.5);
      c.Line(12.0, 12.0, 12.0, 16.5);
      c.Fill(RoundRect(8.5, 2.5, 15.5, 7.5, 1.0));
      c.Fill(RoundRect(2.0, 16.0, 8.0, 21.0, 1.0));
      c.Fill(RoundRect(9.0, 16.0, 15.0, 21.0, 1.0));
      c.Fill(RoundRect(16.0, 16.0, 22.0, 21.0, 1.0));
      break;
    case SkinIcon::Refresh: {
      c.Pen(1.0);
      Arc(c, 12.0, 12.0, 7.0, 60.0, 290.0);
      // The arrowhead goes at the arc's start angle. y is subtracted because Qt arc angles count
      // counter-clockwise while y grows downward: at 60°, the tip is (12 + 3.5, 12 - 6.06) =
      // (15.5, 5.94).
      const qreal a = qDegreesToRadians(60.0);
      const QPointF tip(12.0 + 7.0 * std::cos(a), 12.0 - 7.0 * std::sin(a));
      c.Fill(Triangle(tip + QPointF(3.8, -1.0), tip + QPointF(-2.8, -3.6), tip + QPointF(0.4, 3.6)));
      break;
    }
    case SkinIcon::Stop:
      c.Fill(RoundRect(6.5, 6.5, 17.5, 17.5, 2.0));
      break;
    case SkinIcon::Folder: {
      QPainterPath back;
      back.moveTo(3.0, 18.5);
      back.lineTo(3.0, 5.5);
      back.lineTo(9.0, 5.5);
      back.lineTo(11.0, 7.5);
      back.lineTo(20.0, 7.5);
      back.lineTo(20.0, 18.5);
      back.closeSubpath();
      c.Pen(0.85);
      p.drawPath(back);
      QPainterPath front;
      front.moveTo(3.0, 18.5);
      front.lineTo(5.5, 10.5);
      front.lineTo(22.0, 10.5);
      front.lineTo(20.0, 18.5);
      front.closeSubpath();
      c.Fill(front);
      break;
    }
    case SkinIcon::LayoutSingle: {
      QColor fill = color;
      // An alpha of 70 gives the face a faint tint of the glyph colour; the full-colour outline is
      // then drawn over it.
      fill.setAlpha(70);
      c.Fill(RoundRect(4.0, 6.0, 20.0, 18.0, 1.5), &fill);
      c.Pen(0.85);
      p.drawPath(RoundRect(4.0, 6.0, 20.0, 18.0, 1.5));
      break;
    }
    case SkinIcon::LayoutQuad: {
      QColor fill = color;
      fill.setAlpha(70);
      c.Fill(RoundRect(4.0, 6.0, 20.0, 18.0, 1.5), &fill);
      c.Pen(0.85);
      p.drawPath(RoundRect(4.0, 6.0, 20.0, 18.0, 1.5));
      c.Line(12.0, 6.0, 12.0, 18.0);
      c.Line(4.0, 12.0, 20.0, 12.0);
      break;
    }
    case SkinIcon::Expand:
      c.Pen(0.95);
      c.Poly({{4.5, 9.5}, {4.5, 4.5}, {9.5, 4.5}});
      c.Poly({{14.5, 4.5}, {19.5, 4.5}, {19.5, 9.5}});
      c.Poly({{19.5, 14.5}, {19.5, 19.5}, {14.5, 19.5}});
      c.Poly({{9.5, 19.5}, {4.5, 19.5}, {4.5, 14.5}});
      break;
    case SkinIcon::Collapse:
      c.Pen(0.95);
      c.Poly({{4.5, 9.5}, {9.5, 9.5}, {9.5, 4.5}});
      c.Poly({{14.5, 4.5}, {14.5, 9.5}, {19.5, 9.5}});
      c.Poly({{19.5, 14.5}, {14.5, 14.5}, {14.5, 19.5}});
      c.Poly({{9.5, 19.5}, {9.5, 14.5}, {4.5, 14.5}});
      break;
    case SkinIcon::SoundOn:
      Speaker(c);
      c.Pen(0.85);
      Arc(c, 12.5, 12.0, 4.0, -50.0, 100.0);
      Arc(c, 12.5, 12.0, 7.5, -50.0, 100.0);
      break;
    case SkinIcon::SoundOff:
      Speaker(c);
      c.Pen(0.9);
      c.Line(15.5, 9.0, 21.0, 15.0);
      c.Line(21.0, 9.0, 15.5, 15.0);
      break;
    case SkinIcon::RecordStart:
      c.Pen(0.85);
      p.drawEllipse(QPointF(12, 12), 8.0, 8.0);
      // Passing the record colour as a pointer overrides the caller's colour for this fill only.
      c.Fill(Circle(12, 12, 4.8), &palette::kRecord);
      break;
    case SkinIcon::RecordStop: {
      c.Fill(Circle(12, 12, 8.5), &palette::kRecord);
      const QColor white(255, 255, 255);
      c.Fill(RoundRect(9.0, 9.0, 15.0, 15.0, 1.0), &white);
      break;
    }
    case SkinIcon::CloseAll:
      c.Pen(0.85);
      p.drawPath(RoundRect(3.5, 5.0, 20.5, 19.0, 1.5));
      c.Pen(0.95);
      c.Line(9.0, 8.5, 15.0, 15.5);
      c.Line(15.0, 8.5, 9.0, 15.5);
      break;
    case SkinIcon::Snapshot: {
      QPainterPath body;
      body.addRoundedRect(QRectF(3.0, 7.5, 18.0, 12.5), 2.0, 2.0);
      body.addRect(QRectF(8.0, 5.0, 8.0, 3.0));
      c.Pen(0.85);
      // simplified() merges the body and the top bump into one outline, so no seam line is drawn
      // where they join.
      p.drawPath(body.simplified());
      p.drawEllipse(QPointF(12.0, 13.5), 3.6, 3.6);
      c.Fill(Circle(17.8, 10.3, 0.9));
      break;
    }
    case SkinIcon::Play:
      c.FillAndOutline(Triangle({8.5, 5.5}, {19.0, 12.0}, {8.5, 18.5}));
      break;
    case SkinIcon::Pause:
      c.Fill(RoundRect(7.0, 5.5, 10.5, 18.5, 0.8));
      c.Fill(RoundRect(13.5, 5.5, 17.0, 18.5, 0.8));
      break;
    case SkinIcon::Download:
      c.Pen(1.0);
      c.Line(12.0, 3.5, 12.0, 14.5);
      c.Poly({{7.5, 10.5}, {12.0, 15.0}, {16.5, 10.5}});
      c.Poly({{4.5, 14.5}, {4.5, 19.5}, {19.5, 19.5}, {19.5, 14.5}});
      break;
    case SkinIcon::DropDown:
      c.FillAndOutline(Triangle({7.5, 10.0}, {16.5, 10.0}, {12.0, 15.0}));
      break;
    case SkinIcon::Warning: {
      QPainterPath tri = Triangle({12.0, 3.0}, {22.0, 20.5}, {2.0, 20.5});
      // Draws the amber triangle directly, ignoring color. The wide round-joined pen puffs out and
      // rounds the corners. The ink pen set below is a plain painter pen, so Line uses its 2.2
      // width in design units, not a Canvas stroke.
      p.setPen(QPen(palette::kAmber, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(palette::kAmber);
      p.drawPath(tri);
      const QColor ink(0x2A, 0x22, 0x10);
      p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
      c.Line(12.0, 9.0, 12.0, 14.0);
      c.Fill(Circle(12.0, 17.3, 1.3), &ink);
      break;
    }
    case SkinIcon::Lens: {
      const QColor rim = palette::kAccent;
      // The rim always uses the accent colour; only the inner lens edge follows the caller's
      // colour.
      p.setPen(QPen(rim, 2.0));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      QRadialGradient glass(QPointF(10.5, 10.5), 7.0);
      glass.setColorAt(0.0, QColor(60, 120, 160));
      glass.setColorAt(1.0, QColor(10, 22, 32));
      p.setPen(QPen(color, 1.0));
      p.setBrush(glass);
      p.drawEllipse(QPointF(12, 12), 6.0, 6.0);
      const QColor shine(255, 255, 255, 200);
      c.Fill(Circle(9.8, 9.8, 1.6), &shine);
      break;
    }
    case SkinIcon::Net:
    case SkinIcon::Cpu:
    case SkinIcon::Ram:
      // These draw nothing here; DrawLoadGlyph draws them.
      break;  // load glyphs: DrawLoadGlyph
    case SkinIcon::CheckOff:
    case SkinIcon::CheckOn:
    case SkinIcon::SliderBall:
    case SkinIcon::LightGrey:
    case SkinIcon::LightGreen:
    case SkinIcon::LightYellow:
    case SkinIcon::LightRed:
      break;  // whole-picture controls, painted by the control painters
  }
}

// No Canvas is used, so nothing scales: the glyph is always a 12 x 20 pixel cell whatever the box
// size. Cell i is lit when i < iLevel, so 0 lights none and 4 or more lights all four, in red.
void DrawLoadGlyph(QPainter& painter, const QRectF& box, SkinIcon eIcon, int iLevel) {
  // Drawn on whole pixels in a 12 x 20 cell: at this size crisp edges read better than curves.
  const QColor outline = palette::kHeading;
  const QColor off(0x4A, 0x50, 0x5B);
  const QColor lit = LevelColour(iLevel);
  // The cell's top-left is the box centre truncated to whole pixels, minus half the cell. For
  // example, a centre of (10.5, 10.5) gives an origin of (4, 0).
  const QPoint o(static_cast<int>(box.center().x()) - 6, static_cast<int>(box.center().y()) - 10);
  painter.save();
  // Antialiasing is turned off so the integer rectangles keep hard one-pixel edges.
  painter.setRenderHint(QPainter::Antialiasing, false);
  auto fill = [&](int x, int y, int w, int h, const QColor& c) { painter.fillRect(QRect(o.x() + x, o.y() + y, w, h), c); };
  // A one-pixel outline w wide and h high, its right and bottom edges inside the given size.
  auto frame = [&](int x, int y, int w, int h) {
    fill(x, y, w, 1, outline);
    fill(x, y + h - 1, w, 1, outline);
    fill(x, y, 1, h, outline);
    fill(x + w - 1, y, 1, h, outline);
  };
  auto cell = [&](int i) -> const QColor& { return i < iLevel ? lit : off; };
  switch (eIcon) {
    case SkinIcon::Net:
      // Four rising signal bars.
      for (int i = 0; i < 4; ++i) {
        // The bars are 5, 8, 11 and 14 high and all end at y = 17. They sit at x = 0, 3, 6 and 9,
        // each 2 wide, so the last one ends at 11, inside the 12-wide cell.
        const int h = 5 + i * 3;
        fill(i * 3, 17 - h, 2, h, cell(i));
      }
      break;
    case SkinIcon::Cpu: {
      // A chip with pins; its four cores light up, bottom row first.
      frame(0, 4, 12, 12);
      for (int x : {3, 8}) {
        fill(x, 2, 1, 2, outline);
        fill(x, 16, 1, 2, outline);
      }
      // The core order follows the cell index: bottom-left, bottom-right, top-left, top-right.
      // Level 2 therefore lights the bottom row.
      const QPoint cores[4] = {{2, 11}, {7, 11}, {2, 6}, {7, 6}};
      for (int i = 0; i < 4; ++i) {
        fill(cores[i].x(), cores[i].y(), 3, 3, cell(i));
      }
      break;
    }
    case SkinIcon::Ram:
      // A memory module standing up; its four chips light up from the bottom.
      frame(1, 1, 10, 16);
      for (int x : {2, 4, 7, 9}) {
        fill(x, 17, 1, 2, outline);
      }
      for (int i = 0; i < 4; ++i) {
        // The chips sit at y = 13, 10, 7 and 4, so index 0, the first to light, is the bottom
        // chip.
        fill(3, 13 - i * 3, 6, 2, cell(i));
      }
      break;
    default:
      break;
  }
  painter.restore();
}
