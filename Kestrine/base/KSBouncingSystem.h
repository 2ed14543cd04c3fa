#pragma once

#include "foundation/Object.h"
#include "toolkit/TKDynamicItem.h"

#include <mutex>

// The space a bounce happens in: just a rectangle, zero until its owner sets
// it. The rectangle is read and written whole, from any thread.
class KSBouncingSystem final : public Object, public TKDynamicReferenceSystem {
public:
    Rect referenceBounds() const override { return bounds(); }
    Rect bounds() const {
        const std::lock_guard lock(_mutex);
        return _bounds;
    }
    void setBounds(const Rect& bounds) {
        const std::lock_guard lock(_mutex);
        _bounds = bounds;
    }

private:
    mutable std::mutex _mutex;
    Rect _bounds;
};
