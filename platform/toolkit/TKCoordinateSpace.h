#pragma once

#include "graphics/Geometry.h"

// Something that has its own coordinates: a view, or anything that describes
// a part of one (a region of content, a gathering of regions). Points and
// rects convert between any two spaces; a space that is not a view converts
// through the view it is given in, so every conversion ends between two views.
class TKCoordinateSpace {
public:
    virtual ~TKCoordinateSpace() = default;

    // The space's own extent, in its coordinates.
    virtual Rect bounds() const = 0;

    virtual Point convertPointToCoordinateSpace(const Point& point,
                                                const TKCoordinateSpace& coordinateSpace) const = 0;
    virtual Point convertPointFromCoordinateSpace(const Point& point,
                                                  const TKCoordinateSpace& coordinateSpace) const = 0;
    virtual Rect convertRectToCoordinateSpace(const Rect& rect,
                                              const TKCoordinateSpace& coordinateSpace) const = 0;
    virtual Rect convertRectFromCoordinateSpace(const Rect& rect,
                                                const TKCoordinateSpace& coordinateSpace) const = 0;
};
