#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <memory>
#include <vector>

// A path of lines, curves and arcs in points, built once and drawn into the
// current context (TKGraphicsGetCurrentContext) as often as needed. Angles
// are in radians from the positive x axis; with y growing downwards,
// clockwise is clockwise on screen.
class TKBezierPath final : public Object {
public:
    enum class ElementType {
        MoveToPoint,
        AddLineToPoint,
        AddQuadCurveToPoint,
        AddCurveToPoint,
        AddArc,
        CloseSubpath
    };

    // One step of the path. Points: the end point, then the control points
    // (one for a quad curve, two for a cubic); an arc has its centre first.
    struct Element {
        ElementType type;
        std::vector<Point> points;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        bool clockwise = true;
    };

    static std::shared_ptr<TKBezierPath> bezierPath();
    static std::shared_ptr<TKBezierPath> bezierPathWithRect(const Rect& rect);
    // The ellipse inscribed in `rect` (four cubic curves).
    static std::shared_ptr<TKBezierPath> bezierPathWithOvalInRect(const Rect& rect);
    // Corners are quarter circles; the radius is limited to half the shorter
    // side, so a large one gives a capsule.
    static std::shared_ptr<TKBezierPath> bezierPathWithRoundedRectCornerRadius(const Rect& rect,
                                                                               double cornerRadius);
    static std::shared_ptr<TKBezierPath> bezierPathWithArcCenterRadiusStartAngleEndAngleClockwise(
        const Point& center, double radius, double startAngle, double endAngle, bool clockwise);

    void moveToPoint(const Point& point);
    void addLineToPoint(const Point& point);
    void addQuadCurveToPointControlPoint(const Point& end, const Point& controlPoint);
    void addCurveToPointControlPoint1ControlPoint2(const Point& end, const Point& controlPoint1,
                                                   const Point& controlPoint2);
    // With a current point, a line joins it to the arc's start first.
    void addArcWithCenterRadiusStartAngleEndAngleClockwise(const Point& center, double radius,
                                                           double startAngle, double endAngle,
                                                           bool clockwise);
    void closePath();
    void appendPath(const TKBezierPath& path);
    // Moves every point of the path (arc centres too) by `offset`.
    void applyTranslation(const Point& offset);

    const std::vector<Element>& elements() const { return _elements; }
    bool isEmpty() const { return _elements.empty(); }

    // Width of stroke(), in points; 1 by default.
    double lineWidth() const { return _lineWidth; }
    void setLineWidth(double width) { _lineWidth = width; }
    // The rule of fill() and addClip(); non-zero winding by default.
    bool usesEvenOddFillRule() const { return _usesEvenOddFillRule; }
    void setUsesEvenOddFillRule(bool evenOdd) { _usesEvenOddFillRule = evenOdd; }

    // Fill or stroke with the current context's colours, or clip it to the
    // path. Without a current context they log and do nothing.
    void fill() const;
    void stroke() const;
    void addClip() const;

private:
    std::vector<Element> _elements;
    double _lineWidth = 1;
    bool _usesEvenOddFillRule = false;
};
