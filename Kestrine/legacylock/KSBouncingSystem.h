#pragma once

#include "foundation/Object.h"
#include "toolkit/TKDynamicItem.h"

// The space a bounce happens in: just a rectangle.
class KSBouncingSystem final : public Object, public TKDynamicReferenceSystem {
public:
    Rect referenceBounds() const override { return _bounds; }
    const Rect& bounds() const { return _bounds; }
    void setBounds(const Rect& bounds) { _bounds = bounds; }

private:
    Rect _bounds;
};
