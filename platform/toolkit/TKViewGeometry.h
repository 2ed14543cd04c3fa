#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "graphics/Transform3D.h"

// Where a layer, and so the view it backs, sits in its superlayer: its bounds
// (its own coordinate space), the point of the bounds at the anchor point
// (in unit coordinates of the bounds: (0.5, 0.5) is the middle), the position
// of that point in the superlayer's space, and a transform about it. The
// layer keeps the one record; the view reads and writes it there (a view's
// centre is its layer's position).
//
// In the plane (frame, conversions, hit testing) the transform counts by its
// affine part: depth and perspective are the renderer's business. The frame
// is derived: the bounding box, in the superlayer's space, of the transformed
// bounds.
struct TKViewGeometry {
    Rect bounds;
    Point position;
    Point anchorPoint{0.5, 0.5};
    Transform3D transform;

    Rect frame() const;
    // Sizes the bounds so that the transformed bounds fill the frame and moves
    // the position so that they cover it. That is exact for transforms that
    // keep the axes (scales and quarter turns); under any other transform the
    // size stays and the middle of the transformed bounds moves to the
    // frame's middle.
    void setFrame(const Rect& frame);
    // The point of the bounds that sits at the position.
    Point anchorPointInBounds() const;

    // From the bounds' space to the superlayer's space.
    AffineTransform transformToSuperview() const;
};
