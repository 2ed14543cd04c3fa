/*
 * Draws four one-colour glyphs as plain shapes inside a square, and a view that shows one of them.
 * TKDrawGlyph sets the fill and stroke colour, hands the square to the glyph's own function and
 * then puts the graphics state back. The glyph functions place their points as fractions of the
 * side or in units of a twelfth of it, with y running down, so a drawing scales with the square.
 * TKGlyphView picks the largest centred square in its bounds and calls TKDrawGlyph from drawRect.
 */
#include "toolkit/TKGlyph.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace {

// The glyphs are drawn to this side; a glyph of another side is the same
// drawing scaled.
constexpr double kDesignSide = 12;

// The outline runs once round from the nose and is mirrored about v = 0.5: each point at v has a
// partner at 1 - v, as (0.38, 0.0) has (0.38, 1.0). Move a point only together with its partner,
// or the plane turns lopsided. With a side of 12 at a zero origin, (0.58, 0.42) lands at (6.96,
// 5.04).
void drawAirplane(TKGraphicsContext& context, Point origin, double s) {
    const auto at = [&](double u, double v) { return Point{origin.x + u * s, origin.y + v * s}; };
    context.moveToPoint(at(1.0, 0.5));
    for (const auto& [u, v] : std::initializer_list<std::pair<double, double>>{{0.9, 0.42},
                                                                               {0.58, 0.42},
                                                                               {0.38, 0.0},
                                                                               {0.28, 0.0},
                                                                               {0.42, 0.42},
                                                                               {0.16, 0.42},
                                                                               {0.06, 0.24},
                                                                               {0.0, 0.24},
                                                                               {0.06, 0.5},
                                                                               {0.0, 0.76},
                                                                               {0.06, 0.76},
                                                                               {0.16, 0.58},
                                                                               {0.42, 0.58},
                                                                               {0.28, 1.0},
                                                                               {0.38, 1.0},
                                                                               {0.58, 0.58},
                                                                               {0.9, 0.58}}) {
        context.addLineToPoint(at(u, v));
    }
    // Joins the last point, (0.9, 0.58), back to the nose.
    context.closePath();
    context.fillPath();
}

void drawWiFi(TKGraphicsContext& context, Point origin, double s) {
    // The arcs and the dot share this centre, low in the square so that the largest arc fits above
    // it: its radius of 0.8 and half the line width, 0.06, reach up to 0.88 - 0.86 = 0.02 of the
    // side.
    const Point centre{origin.x + s / 2, origin.y + s * 0.88};
    const double spread = std::numbers::pi / 4;
    context.setLineWidth(s * 0.12);
    context.setLineCap(TKLineCap::Round);
    for (const double radius : {s * 0.3, s * 0.55, s * 0.8}) {
        // Each arc needs a path of its own, so that no line joins it to the one before.
        context.beginPath();
        // With y running down, -pi/2 points up, so each arc covers a quarter circle centred on
        // straight up.
        context.addArc(centre, radius, -std::numbers::pi / 2 - spread, -std::numbers::pi / 2 + spread, true);
        context.strokePath();
    }
    context.addEllipseInRect(Rect::make(centre.x - s * 0.09, centre.y - s * 0.09, s * 0.18, s * 0.18));
    context.fillPath();
}

void drawRotationLock(TKGraphicsContext& context, Point origin, double s) {
    const double k = s / kDesignSide;
    const double lineWidth = 1.5 * k;
    const Point centre{origin.x + s / 2, origin.y + s / 2};
    // Half the line width is taken off so that the stroke's outer edge, not its middle, touches
    // the square: for a side of 12 the line is 1.5 wide and the radius 5.25.
    const double radius = s / 2 - lineWidth / 2;
    context.setLineWidth(lineWidth);
    // The arc spans 5.4 of the circle's 6.28 radians and leaves its gap at the top. The end angle,
    // 4.2, is used again for the arrow's tip, so the two must change together.
    context.addArc(centre, radius, -1.2, 4.2, true);
    context.strokePath();
    // The arrow's head, at the arc's open end.
    const Point tip{centre.x + radius * std::cos(4.2), centre.y + radius * std::sin(4.2)};
    context.moveToPoint({tip.x - 2.5 * k, tip.y - 1 * k});
    context.addLineToPoint({tip.x + 2 * k, tip.y - 2.5 * k});
    context.addLineToPoint({tip.x + 0.5 * k, tip.y + 2 * k});
    context.closePath();
    context.fillPath();
    // The padlock: its body, and its shackle above it.
    const Rect body = Rect::make(centre.x - 2.5 * k, centre.y - 0.5 * k, 5 * k, 3.5 * k);
    context.fillRect(body);
    context.setLineWidth(1 * k);
    // Half a circle from the left over the top to the right, centred on the body's top edge so
    // that both ends of the shackle meet the body.
    context.addArc({centre.x, body.minY()}, 1.6 * k, 3.14159265358979, 0, true);
    context.strokePath();
}

void drawSilent(TKGraphicsContext& context, Point origin, double s) {
    const auto at = [&](double u, double v) { return Point{origin.x + u * s, origin.y + v * s}; };
    // The stroke leaves a gap either side of it in the bell, so it reads on
    // any background.
    context.saveGState();
    // The square and the slanted band inside it go into one path: under the even-odd rule the band
    // is enclosed twice and so falls outside the clip. The band reaches about 0.1 of the side from
    // the diagonal and the stroke only 0.04, which leaves a gap of about 0.06 on either side.
    context.addRect(Rect::make(origin.x, origin.y, s, s));
    context.moveToPoint(at(0.02, 0.16));
    context.addLineToPoint(at(0.16, 0.02));
    context.addLineToPoint(at(0.98, 0.84));
    context.addLineToPoint(at(0.84, 0.98));
    context.closePath();
    context.clip(TKPathFillRule::EvenOdd);
    // The bell: a dome on a flared rim, its knob above and its clapper below.
    context.moveToPoint(at(0.12, 0.78));
    context.addLineToPoint(at(0.22, 0.66));
    context.addCurveToPoint(at(0.22, 0.3), at(0.3, 0.16), at(0.5, 0.16));
    context.addCurveToPoint(at(0.7, 0.16), at(0.78, 0.3), at(0.78, 0.66));
    context.addLineToPoint(at(0.88, 0.78));
    context.closePath();
    context.fillPath();
    // The knob overlaps the top of the dome, and the clapper below overlaps the rim, so that
    // neither looks detached.
    context.addEllipseInRect(Rect::make(origin.x + 0.43 * s, origin.y + 0.06 * s, 0.14 * s, 0.14 * s));
    context.fillPath();
    context.addEllipseInRect(Rect::make(origin.x + 0.4 * s, origin.y + 0.76 * s, 0.2 * s, 0.18 * s));
    context.fillPath();
    // The clip must go before the stroke is drawn, since the stroke lies wholly in the band that
    // the clip leaves out.
    context.restoreGState();
    context.setLineWidth(s * 0.08);
    context.setLineCap(TKLineCap::Round);
    context.moveToPoint(at(0.1, 0.1));
    context.addLineToPoint(at(0.9, 0.9));
    context.strokePath();
}

} // namespace

void TKDrawGlyph(TKGraphicsContext& context, TKGlyph glyph, const TKColor& color, Point origin, double side) {
    // Colours, line width, line cap and clip set for a glyph end with the matching restore, so the
    // caller's state is unchanged.
    context.saveGState();
    context.setFillColor(color);
    context.setStrokeColor(color);
    switch (glyph) {
    case TKGlyph::Airplane:
        drawAirplane(context, origin, side);
        break;
    case TKGlyph::WiFi:
        drawWiFi(context, origin, side);
        break;
    case TKGlyph::RotationLock:
        drawRotationLock(context, origin, side);
        break;
    case TKGlyph::Silent:
        drawSilent(context, origin, side);
        break;
    }
    context.restoreGState();
}

TKGlyphView::TKGlyphView(TKGlyph glyph, std::shared_ptr<const TKColor> color)
    : _glyph(glyph), _color(std::move(color)) {
    // The glyph is only a picture and takes no touches of its own.
    setUserInteractionEnabled(false);
}

// Compares the pointers, not the colours: an equal colour in another object still causes a redraw.
// A null colour is accepted and leaves the view empty.
void TKGlyphView::setGlyphColor(std::shared_ptr<const TKColor> color) {
    if (_color != color) {
        _color = std::move(color);
        setNeedsDisplay();
    }
}

void TKGlyphView::drawRect(const Rect& /*rect*/) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context || !_color) {
        return;
    }
    const Rect bounds = this->bounds();
    // The shorter side gives the square, and half of what is left over on each axis centres it:
    // bounds of 20 by 12 give a side of 12, moved 4 to the right and 0 down.
    const double side = std::min(bounds.size.width, bounds.size.height);
    TKDrawGlyph(
        *context, _glyph, *_color,
        {bounds.origin.x + (bounds.size.width - side) / 2, bounds.origin.y + (bounds.size.height - side) / 2},
        side);
}
