#pragma once

#include "scenes/KSLayoutRole.h"

#include "graphics/InterfaceOrientation.h"

// What a layout answers about itself: which roles it fills and how it is turned.
class KSLayoutContext {
public:
    virtual ~KSLayoutContext() = default;

    virtual bool layoutContainsRole(KSLayoutRole role) const = 0;
    virtual TKInterfaceOrientation interfaceOrientation() const = 0;
};
