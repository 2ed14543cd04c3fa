#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <string>

// A part of a display where one scene lies, with the sub-rectangle in which
// touches belong to that scene alone. The sub-rectangle is normalized to the
// region: each value a fraction of the region's width or height; it starts
// as the whole region. Regions compare by value.
class RWSHitTestRegion final : public Object {
public:
    explicit RWSHitTestRegion(const Rect& rect);

    const Rect& rect() const { return _rect; }
    const Rect& exclusiveTouchNormalizedSubRect() const { return _exclusiveTouchNormalizedSubRect; }
    void setExclusiveTouchNormalizedSubRect(const Rect& subRect);

    // {"rect": [x, y, width, height], "exclusiveTouchNormalizedSubRect": [...]}
    Value valueForm() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Rect _rect;
    Rect _exclusiveTouchNormalizedSubRect;
};
