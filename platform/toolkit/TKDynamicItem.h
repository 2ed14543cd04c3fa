#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"

// Something a dynamic animator moves: a centre it sets on every step, and a
// size it reads. A transform, when the item has one, is left alone.
class TKDynamicItem {
public:
    virtual ~TKDynamicItem() = default;

    virtual Point center() const = 0;
    virtual void setCenter(const Point& center) = 0;
    virtual Rect bounds() const = 0;
    virtual AffineTransform transform() const { return AffineTransform::identity(); }
    virtual void setTransform(const AffineTransform& /*transform*/) {}
};

// The space a dynamic animator works in.
class TKDynamicReferenceSystem {
public:
    virtual ~TKDynamicReferenceSystem() = default;

    virtual Rect referenceBounds() const = 0;
};
