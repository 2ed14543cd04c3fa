#pragma once

#include "graphics/Geometry.h"

class KSMultiplexedHostView;

// Hears where on the screen a multiplexed host view now is.
class KSMultiplexedHostViewScreenRectObserver {
public:
    virtual ~KSMultiplexedHostViewScreenRectObserver() = default;

    virtual void hostViewScreenRectDidChange(KSMultiplexedHostView& hostView, const Rect& screenRect) = 0;
};
