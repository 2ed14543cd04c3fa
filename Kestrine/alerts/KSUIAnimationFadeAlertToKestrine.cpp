/*
 * Takes a departing alert off the screen, with or without a fade, and then has the home screen
 * restore its content. Preparation decides whether to fade, and both the reported duration and the
 * path taken at the start follow from that flag. The finish is reported once the icons are back.
 */
#include "alerts/KSUIAnimationFadeAlertToKestrine.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockToAppStatusBarAnimator.h"

#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"

KSUIAnimationFadeAlertToKestrine::KSUIAnimationFadeAlertToKestrine(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _fromAlert(KSAlertAnimationAlertToDeactivate(*transitionRequest())) {}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationFadeAlertToKestrine::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(_needsAnimatedFade ? kSettingsDuration
                                                                        : kNoFadeSettingsDuration);
}

// Alerts that are not lock screens leave the flag at its default, true, and so are faded.
void KSUIAnimationFadeAlertToKestrine::_prepareAnimation() {
    // A lock screen whose page already shows what lies behind it has nothing to fade.
    if (const auto lockScreen = std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(_fromAlert))
        _needsAnimatedFade = !lockScreen->isCurrentPageTransparent();
}

void KSUIAnimationFadeAlertToKestrine::startAnimation() {
    if (std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(_fromAlert)) {
        _statusBarAnimator = std::make_shared<KSLockToAppStatusBarAnimator>();
        _statusBarAnimator->animateStatusBarFromLockToHome();
    }
    const auto alertView = _fromAlert ? _fromAlert->viewIfLoaded() : nullptr;
    std::weak_ptr<KSUIAnimationFadeAlertToKestrine> weakSelf =
        sharedFromThis<KSUIAnimationFadeAlertToKestrine>();
    const auto fade = [alertView] {
        if (alertView)
            alertView->setAlpha(0);
    };
    const auto restore = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
        // With no home screen controller there is nothing to restore and no completion to wait
        // for, so the finish is reported here; otherwise the transition would never end.
        if (!controller) {
            self->_noteAnimationDidFinish();
            return;
        }
        controller->restoreContentAndUnscatterIconsAnimatedWithCompletion(true, [weakSelf](bool) {
            if (const auto animation = weakSelf.lock())
                animation->_noteAnimationDidFinish();
        });
    };
    if (_needsAnimatedFade) {
        KSAlertAnimationPlainFade(kFadeDuration, fade, restore);
        return;
    }
    // The same two steps run directly, in the same order: the alert must be invisible before the
    // icons start coming in beneath it.
    fade();
    restore();
}
