/*
 * Records a path as a list of elements and replays it into the current graphics context to fill,
 * stroke or clip. The ready-made shapes are built from the same element methods that callers use,
 * and nothing is flattened or checked as it is added. Painting restores the context's state
 * afterwards, whereas clipping leaves its change in place. With no current context, those
 * operations log an error and do nothing else.
 */
#include "graphics/TKBezierPath.h"

#include "foundation/Logger.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <algorithm>
#include <numbers>

namespace {

Logger& pathLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Context");
    return logger;
}

// How far along the tangents the control points of a cubic quarter ellipse lie.
constexpr double kQuarterEllipseControl = 0.5522847498307936;

// The result may be null, so callers test it before use; the shared pointer they hold keeps the
// context alive while they draw.
std::shared_ptr<TKGraphicsContext> currentContextFor(const char* operation) {
    auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        pathLog().error("TKBezierPath %s: no current context", operation);
    }
    return context;
}

TKPathFillRule fillRuleOf(const TKBezierPath& path) {
    return path.usesEvenOddFillRule() ? TKPathFillRule::EvenOdd : TKPathFillRule::NonZero;
}

} // namespace

std::shared_ptr<TKBezierPath> TKBezierPath::bezierPath() {
    return std::make_shared<TKBezierPath>();
}

std::shared_ptr<TKBezierPath> TKBezierPath::bezierPathWithRect(const Rect& rect) {
    const Rect r = rect.standardized();
    auto path = bezierPath();
    path->moveToPoint({r.minX(), r.minY()});
    path->addLineToPoint({r.maxX(), r.minY()});
    path->addLineToPoint({r.maxX(), r.maxY()});
    path->addLineToPoint({r.minX(), r.maxY()});
    // Closing supplies the fourth side, which is why only three lines are added.
    path->closePath();
    return path;
}

std::shared_ptr<TKBezierPath> TKBezierPath::bezierPathWithOvalInRect(const Rect& rect) {
    const Rect r = rect.standardized();
    const double rx = r.width() / 2;
    const double ry = r.height() / 2;
    // A 200 by 100 rect at the origin gives radii 100 and 50 and control distances of about 55.2
    // and 27.6. The first curve then runs from (200, 50) to (100, 100) with controls near (200,
    // 77.6) and (155.2, 100).
    const double kx = rx * kQuarterEllipseControl;
    const double ky = ry * kQuarterEllipseControl;
    const double cx = r.midX();
    const double cy = r.midY();
    auto path = bezierPath();
    path->moveToPoint({cx + rx, cy});
    // The end point comes first in the arguments, then the controls. Each control lies on the
    // tangent at its end of the quarter, so neighbouring quarters meet without a corner.
    path->addCurveToPointControlPoint1ControlPoint2({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
    path->addCurveToPointControlPoint1ControlPoint2({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
    path->addCurveToPointControlPoint1ControlPoint2({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
    path->addCurveToPointControlPoint1ControlPoint2({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
    path->closePath();
    return path;
}

std::shared_ptr<TKBezierPath> TKBezierPath::bezierPathWithRoundedRectCornerRadius(const Rect& rect,
                                                                                  double cornerRadius) {
    const Rect r = rect.standardized();
    // The radius is held to half the shorter side so that corners cannot overlap: 80 in a 100 by
    // 40 rect becomes 20, and a negative radius becomes 0. std::clamp needs an upper limit of at
    // least 0, so the sides must not be negative here.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius == 0) {
        return bezierPathWithRect(r);
    }
    constexpr double quarter = std::numbers::pi / 2;
    auto path = bezierPath();
    // Starts just past the minimum corner. No line elements are added for the straight sides: they
    // depend on each arc being joined to the end of the one before. The four arcs sweep a quarter
    // turn each, from -90 to 270 degrees, and the last ends back at this point.
    path->moveToPoint({r.minX() + radius, r.minY()});
    path->addArcWithCenterRadiusStartAngleEndAngleClockwise({r.maxX() - radius, r.minY() + radius}, radius,
                                                            -quarter, 0, true);
    path->addArcWithCenterRadiusStartAngleEndAngleClockwise({r.maxX() - radius, r.maxY() - radius}, radius, 0,
                                                            quarter, true);
    path->addArcWithCenterRadiusStartAngleEndAngleClockwise({r.minX() + radius, r.maxY() - radius}, radius,
                                                            quarter, 2 * quarter, true);
    path->addArcWithCenterRadiusStartAngleEndAngleClockwise({r.minX() + radius, r.minY() + radius}, radius,
                                                            2 * quarter, 3 * quarter, true);
    path->closePath();
    return path;
}

std::shared_ptr<TKBezierPath> TKBezierPath::bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise(
    const Point& center, double radius, double startAngle, double endAngle, bool clockwise) {
    auto path = bezierPath();
    path->addArcWithCenterRadiusStartAngleEndAngleClockwise(center, radius, startAngle, endAngle, clockwise);
    return path;
}

void TKBezierPath::moveToPoint(const Point& point) {
    _elements.push_back({ElementType::MoveToPoint, {point}});
}

void TKBezierPath::addLineToPoint(const Point& point) {
    _elements.push_back({ElementType::AddLineToPoint, {point}});
}

void TKBezierPath::addQuadCurveToPointControlPoint(const Point& end, const Point& controlPoint) {
    _elements.push_back({ElementType::AddQuadCurveToPoint, {end, controlPoint}});
}

// Points are stored with the end first and the controls after it, unlike the order in which the
// curve meets them; code that reads the elements must keep to this.
void TKBezierPath::addCurveToPointControlPoint1ControlPoint2(const Point& end, const Point& controlPoint1,
                                                             const Point& controlPoint2) {
    _elements.push_back({ElementType::AddCurveToPoint, {end, controlPoint1, controlPoint2}});
}

void TKBezierPath::addArcWithCenterRadiusStartAngleEndAngleClockwise(const Point& center, double radius,
                                                                     double startAngle, double endAngle,
                                                                     bool clockwise) {
    // The arc is stored by its centre, radius and angles, exactly as given. Only the centre goes
    // among the points, so a translation moves the arc without altering its shape.
    _elements.push_back({ElementType::AddArc, {center}, radius, startAngle, endAngle, clockwise});
}

void TKBezierPath::closePath() {
    _elements.push_back({ElementType::CloseSubpath, {}});
}

void TKBezierPath::appendPath(const TKBezierPath& path) {
    const std::vector<Element> appended = path._elements; // a path may be appended to itself
    // Inserting from the copy is required, since a vector's insert may not take iterators into
    // that same vector.
    _elements.insert(_elements.end(), appended.begin(), appended.end());
}

void TKBezierPath::applyTranslation(const Point& offset) {
    for (Element& element : _elements) {
        // End points, control points and arc centres all shift alike; a close element has no
        // points and is left as it is.
        for (Point& point : element.points) {
            point = {point.x + offset.x, point.y + offset.y};
        }
    }
}

void TKBezierPath::fill() const {
    if (auto context = currentContextFor("fill")) {
        context->saveGState();
        context->beginPath();
        context->addPath(*this);
        // No colour is set here, so the fill uses whatever the context currently has.
        context->fillPath(fillRuleOf(*this));
        context->restoreGState();
    }
}

void TKBezierPath::stroke() const {
    if (auto context = currentContextFor("stroke")) {
        context->saveGState();
        // Set after the save, so that the restore below puts the caller's line width back.
        context->setLineWidth(_lineWidth);
        context->beginPath();
        context->addPath(*this);
        context->strokePath();
        context->restoreGState();
    }
}

void TKBezierPath::addClip() const {
    if (auto context = currentContextFor("addClip")) {
        context->beginPath();
        context->addPath(*this);
        // There is no save and restore here because restoring would undo the clip. A caller that
        // wants it to end must save the state before this call and restore it later.
        context->clip(fillRuleOf(*this));
    }
}
