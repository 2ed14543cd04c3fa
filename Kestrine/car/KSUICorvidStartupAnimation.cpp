/*
 * Carries what the animations leaving a lock-out screen share: they draw in the lock-out window,
 * and they hold banners from _begin rather than from the later start of the motion. Clean-up
 * returns the hold, and an abort also stops the lock-out view's own layer animations.
 */
#include "car/KSUICorvidStartupAnimation.h"

#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "car/KSCorvidLockOutWindow.h"
#include "car/KSCorvidScreenController.h"

#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

KSUICorvidStartupAnimation::KSUICorvidStartupAnimation(
    std::shared_ptr<KSWorkspaceApplication> activatingApp, std::shared_ptr<TKView> fromLockoutView,
    std::shared_ptr<KSCorvidScreenController> corvidScreenController)
    : KSUICorvidScreenAnimationController(
          std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
              std::move(activatingApp), nullptr),
          std::move(corvidScreenController)),
      _fromLockoutView(std::move(fromLockoutView)) {}

std::shared_ptr<TKWindow> KSUICorvidStartupAnimation::_getTransitionWindow() const {
    return corvidScreenController()->lockoutWindow();
}

void KSUICorvidStartupAnimation::_begin() {
    // The banner on show is not cancelled, and since the hold is now taken, the cancelling request
    // in the base class's __startAnimation has no effect.
    _setBannersSuspended(true, false);
    KSUICorvidScreenAnimationController::_begin();
}

void KSUICorvidStartupAnimation::_cleanupAnimation() {
    // The base class's clean-up asks for the same release again, which then does nothing.
    _setBannersSuspended(false, false);
    KSUICorvidScreenAnimationController::_cleanupAnimation();
}

void KSUICorvidStartupAnimation::_abortAnimation() {
    // The view is absent when there is no lock-out screen to leave.
    if (_fromLockoutView) {
        _fromLockoutView->layer()->removeAllAnimations();
    }
    KSUICorvidScreenAnimationController::_abortAnimation();
}
