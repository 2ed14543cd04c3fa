/*
 * Looks the controller up afresh on each call and passes the question or the dismissal on to it,
 * so the overlay keeps no visibility state of its own. A lookup that gives nullptr reads as not
 * showing.
 */
#include "controlcenter/KSControlCenterDismissableOverlay.h"

#include "controlcenter/KSControlCenterController.h"

#include <utility>

KSControlCenterDismissableOverlay::KSControlCenterDismissableOverlay(Lookup existingController)
    : _existingController(std::move(existingController)) {}

bool KSControlCenterDismissableOverlay::isShowing() const {
    const auto controller = _existingController();
    return controller && controller->isVisible();
}

// Comes from a static function of the controller's class, so no lookup is needed.
double KSControlCenterDismissableOverlay::dismissalDuration() const {
    return KSControlCenterController::transitionAnimationDuration();
}

void KSControlCenterDismissableOverlay::dismissAnimatedWithCompletion(std::function<void()> completion) {
    if (const auto controller = _existingController()) {
        controller->dismissAnimatedWithAdditionalAnimationsCompletion(true, nullptr, std::move(completion));
    }
}

void KSControlCenterDismissableOverlay::dismissWithoutAnimation() {
    if (const auto controller = _existingController()) {
        controller->dismissAnimated(false);
    }
}
