#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"

// Where a view sits in its superview: its bounds (its own coordinate space), the
// centre of those bounds in the superview's space, and a transform about that
// centre. This is the one place a view keeps its geometry, so that the layer
// that later sits under every view can take it over whole.
//
// The frame is derived: the bounding box, in the superview's space, of the
// transformed bounds.
struct TKViewGeometry {
    Rect bounds;
    Point center;
    AffineTransform transform;

    Rect frame() const;
    // Moves the centre to the frame's middle and sizes the bounds so that the
    // transformed bounds fill the frame. That is exact for transforms that keep
    // the axes (scales and quarter turns); under any other transform only the
    // centre moves.
    void setFrame(const Rect& frame);

    // From the bounds' space to the superview's space.
    AffineTransform transformToSuperview() const;
};
