/*
 * Presents the switcher as an overlay by calling the lookup afresh for each request, so it keeps
 * no controller alive between calls.
 */
#include "assistant/KSCommandTabDismissableOverlay.h"

#include "assistant/KSCommandTabController.h"

#include <utility>

KSCommandTabDismissableOverlay::KSCommandTabDismissableOverlay(Lookup existingController)
    : _existingController(std::move(existingController)) {}

bool KSCommandTabDismissableOverlay::isShowing() const {
    const auto controller = _existingController();
    return controller && controller->isVisible();
}

// The completion runs before this returns, even with no controller, so a waiting caller still
// proceeds. Calling an empty std::function would throw, hence the test.
void KSCommandTabDismissableOverlay::dismissAnimatedWithCompletion(std::function<void()> completion) {
    if (const auto controller = _existingController()) {
        controller->dismiss();
    }
    if (completion) {
        completion();
    }
}

void KSCommandTabDismissableOverlay::dismissWithoutAnimation() {
    if (const auto controller = _existingController()) {
        controller->dismiss();
    }
}
