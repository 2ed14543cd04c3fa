#pragma once

#include "graphics/Geometry.h"

class KSWindow;

// Decides where a shell window sits and whether it clips its content. A
// window asks its strategy once, while it is being initialised, after its
// screen and its orientation's frame are set.
class KSWindowLayoutStrategy {
public:
    virtual ~KSWindowLayoutStrategy() = default;

    virtual Rect frameForWindow(const KSWindow& window) const = 0;
    virtual bool shouldClipForWindow(const KSWindow& window) const = 0;
};
