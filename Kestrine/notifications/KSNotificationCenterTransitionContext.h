#pragma once

#include "workspace/KSViewControllerTransitionContext.h"

#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>

// One show or hide of the notification centre's sheet, with what the
// controller needs to carry it out.
class KSNotificationCenterTransitionContext final : public KSViewControllerTransitionContext {
public:
    // A non-interactive dismissal animates from the sheet's place on screen.
    bool fromCurrentState = false;
    // 0 the plain sheet, 1 the sheet straight into search.
    std::int64_t presentationType = 0;
    // Told the change of the sheet's top edge during a non-interactive show or hide.
    std::function<void(double)> stepper;
    // Run once an interactive presentation has begun.
    std::function<void()> presentationBegunHandler;
    // A transition to start when this one has finished.
    std::function<void()> pendingTransition;
    // Run by the controller when the transition has finished, with whether it did.
    std::function<void(bool finished)> completion;
    Point initialTouchLocation;

    // A view controller is registered as the one arriving.
    bool isPresenting() const {
        return viewControllerForKey(TKTransitionContextToViewControllerKey) != nullptr;
    }
};
