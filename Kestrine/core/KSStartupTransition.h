#pragma once

#include "core/KSStartupTransitionDestination.h"

#include <memory>

class KSStartupTransitionContext;

// What every start-up destination's transition tells about itself.
class KSStartupTransition {
public:
    virtual ~KSStartupTransition() = default;

    virtual const std::shared_ptr<const KSStartupTransitionContext>& context() const = 0;
    virtual KSStartupTransitionDestination destination() const = 0;
};
