/*
 * Looks the notification centre's controller up through a stored function on every call, so a
 * controller created or replaced between calls is picked up. When the lookup yields none, the
 * overlay reports itself as not showing and dismissals do nothing.
 */
#include "notifications/KSNotificationCenterDismissableOverlay.h"

#include "notifications/KSNotificationCenterController.h"

#include <utility>

KSNotificationCenterDismissableOverlay::KSNotificationCenterDismissableOverlay(Lookup existingController)
    : _existingController(std::move(existingController)) {}

bool KSNotificationCenterDismissableOverlay::isShowing() const {
    const auto controller = _existingController();
    return controller && controller->isVisible();
}

// A constant of the controller class, so the answer needs no existing controller.
double KSNotificationCenterDismissableOverlay::dismissalDuration() const {
    return KSNotificationCenterController::kTransitionAnimationDuration;
}

void KSNotificationCenterDismissableOverlay::dismissAnimatedWithCompletion(std::function<void()> completion) {
    if (const auto controller = _existingController()) {
        controller->dismissAnimatedCompletion(true, std::move(completion));
    }
}

void KSNotificationCenterDismissableOverlay::dismissWithoutAnimation() {
    if (const auto controller = _existingController()) {
        controller->dismissAnimatedCompletion(false, nullptr);
    }
}
