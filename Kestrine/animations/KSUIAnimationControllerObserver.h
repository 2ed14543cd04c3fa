#pragma once

#include "sillwork/SWTransactionObserver.h"

#include <memory>

class KSUIAnimationController;

// Hears of an animation controller's animation, besides its transaction
// steps. Every operation is optional.
class KSUIAnimationControllerObserver : public SWTransactionObserver {
public:
    // At begin, with whether the controller will really animate.
    virtual void animationControllerWillBeginAnimation(const std::shared_ptr<KSUIAnimationController>& /*controller*/,
                                                       bool /*willAnimate*/) {}
    // Once per controller, whether the animation finished, failed or was cut short.
    virtual void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>& /*controller*/) {}
    // The activating application has become visible.
    virtual void animationControllerDidRevealApplication(const std::shared_ptr<KSUIAnimationController>& /*controller*/) {}
};
