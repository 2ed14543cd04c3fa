/*
 * Brings the home screen in at start-up by restoring its content, starting the overlay's fade and
 * then letting the icons fly in after a delay. The icons' completion ends the animation; the
 * overlay's fade is not waited for. Clean-up asks the home screen for the same end state without
 * animation, so it is reached even if the animation never ran.
 */
#include "animations/KSUIStartupToHomescreenAnimationController.h"

#include "animations/KSAnimationProviders.h"
#include "animations/KSTransitionHomeScreen.h"
#include "foundation/InternalInconsistencyException.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "sillwork/SWAnimationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

namespace {
// With an overlay the icons start at 0.75 s while the fade runs until 1.0 s, so the two overlap
// for 0.25 s.
constexpr double kOverlayDelay = 0.75;
constexpr double kUnscatterDuration = 0.5;
constexpr double kOverlayFadeDuration = 1.0;
} // namespace

KSUIStartupToHomescreenAnimationController::KSUIStartupToHomescreenAnimationController(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
    std::shared_ptr<RWSDisplayRenderOverlay> overlay)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)), _overlay(std::move(overlay)) {
    KS_CONDITION_ASSERT(activatingApps().empty() && "cannot have an app we're activating");
}

double KSUIStartupToHomescreenAnimationController::_animationDelay() const {
    return _overlay ? kOverlayDelay : 0;
}

std::shared_ptr<const SWAnimationSettings> KSUIStartupToHomescreenAnimationController::animationSettings() const {
    // Gives 1.25 s with an overlay (0.5 + 0.75) and 0.5 s without.
    return SWAnimationSettings::settingsWithDuration(kUnscatterDuration + _animationDelay());
}

void KSUIStartupToHomescreenAnimationController::startAnimation() {
    const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen;
    if (homeScreen) {
        homeScreen->restoreContent();
    }
    if (_overlay) {
        _overlay->dismissWithAnimation(SWAnimationSettings::settingsWithDuration(kOverlayFadeDuration));
    }
    std::weak_ptr<KSUIStartupToHomescreenAnimationController> weakSelf =
        sharedFromThis<KSUIStartupToHomescreenAnimationController>();
    const auto finish = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_noteAnimationDidFinish();
        }
    };
    // Without a home screen nothing would call finish later, so the animation ends inside this
    // call.
    if (!homeScreen) {
        finish();
        return;
    }
    homeScreen->unscatterIconsAfterDelayWithCompletion(_animationDelay(), finish);
}

void KSUIStartupToHomescreenAnimationController::_cleanupAnimation() {
    // The home screen is looked up again because it may have come or gone since the start.
    if (const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen) {
        homeScreen->restoreContentAndUnscatterIconsAnimated(false);
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
