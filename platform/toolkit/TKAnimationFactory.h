#pragma once

#include "foundation/Object.h"

#include <memory>

class TKBasicAnimation;

// What shapes the animations of a view animation block when it is given: the
// prototype each changed property's animation is copied from (a basic
// animation with its curve, or a spring). The base utility library's
// animation factories are the ones the shell passes.
class TKAnimationFactory : public Object {
public:
    virtual std::shared_ptr<TKBasicAnimation> _basicAnimationPrototype() const = 0;
};
