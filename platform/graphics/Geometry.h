#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Plane geometry in points: the value types every view, layer and layout uses.
//
// All types compare member by member (so equality agrees with the hash) and
// describe themselves the way logs print them: "{1, 2}", "{375, 667}",
// "{{0, 0}, {375, 667}}".

struct Point {
    double x = 0;
    double y = 0;

    std::string description() const;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    std::string description() const;
    friend bool operator==(const Size&, const Size&) = default;
};

// The edges of a rect, as named by divide().
enum class RectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

struct RectDivision;

// A rect is an origin and a size; the size may be negative. Every geometric
// question (the edges, width, height, containment, union, ...) is answered on
// the standardized rect, so {{10, 10}, {-10, -10}} covers the same area as
// {{0, 0}, {10, 10}}.
//
// The null rect stands for "no rect at all" (the intersection of disjoint
// rects). Its origin is at infinity; it is empty, contains nothing, and is the
// identity of union. Operations on it return it unchanged.
struct Rect {
    Point origin;
    Size size;

    static Rect null();
    static Rect make(double x, double y, double width, double height) { return {{x, y}, {width, height}}; }

    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    // Always non-negative.
    double width() const;
    double height() const;

    bool isNull() const;
    // True for the null rect and for a rect with no width or no height.
    bool isEmpty() const;

    // The same area with a non-negative size.
    Rect standardized() const;
    // Grown (negative) or shrunk (positive) on every side; a rect shrunk past
    // nothing becomes the null rect.
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    // The smallest rect with whole-number edges that contains this one.
    Rect integral() const;
    Rect unionWith(const Rect& other) const;
    // The null rect when the two do not overlap; rects that only share an
    // edge give an empty, non-null rect on that edge.
    Rect intersection(const Rect& other) const;
    // True when the two overlap in an area (touching edges do not count).
    bool intersects(const Rect& other) const;
    // Half-open: the min edges are inside, the max edges are not.
    bool containsPoint(const Point& point) const;
    bool containsRect(const Rect& other) const;
    // Cuts a slice `amount` deep off the given edge; the rest is the remainder.
    // The amount is clamped to 0...the rect's extent on that axis.
    RectDivision divide(double amount, RectEdge edge) const;

    std::string description() const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectDivision {
    Rect slice;
    Rect remainder;
};

// Distances in from each edge of a rect (positive shrinks it).
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    // Insets wider than the rect leave a negative size, as arithmetic gives
    // it; the null rect stays null.
    Rect insetRect(const Rect& rect) const;

    // "{top, left, bottom, right}".
    std::string description() const;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// Rounding to the pixel grid of a screen of the given scale (pixels per
// point): the value is taken to pixels, rounded there, and brought back, so at
// scale 2 0.3 becomes 0.5. A scale that is not a positive finite number is
// taken as 1, which rounds to whole points.
double RoundToScale(double value, double scale);
double FloorToScale(double value, double scale);
double CeilToScale(double value, double scale);
Point RoundToScale(const Point& point, double scale);
Size RoundToScale(const Size& size, double scale);
// Rounds the standardized rect's origin and its size apart, so that both edges
// land on pixel boundaries and a rect keeps its rounded size wherever it moves;
// the null rect stays null.
Rect RoundToScale(const Rect& rect, double scale);

template <> struct std::hash<Point> { std::size_t operator()(const Point& point) const noexcept; };
template <> struct std::hash<Size> { std::size_t operator()(const Size& size) const noexcept; };
template <> struct std::hash<Rect> { std::size_t operator()(const Rect& rect) const noexcept; };
template <> struct std::hash<EdgeInsets> { std::size_t operator()(const EdgeInsets& insets) const noexcept; };
