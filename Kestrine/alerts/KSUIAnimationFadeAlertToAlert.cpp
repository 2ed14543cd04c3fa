/*
 * Fades an incoming alert in over an outgoing one as part of a workspace transition. Both alerts
 * come from the request at construction; preparation notes whether the incoming one is
 * translucent, and the start relies on that flag, so preparation has to come first.
 */
#include "alerts/KSUIAnimationFadeAlertToAlert.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSAlertView.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWAnimationSettings.h"

// The request has been moved into the base by the time the members are set, so they read it
// through transitionRequest().
KSUIAnimationFadeAlertToAlert::KSUIAnimationFadeAlertToAlert(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _alertManager(transitionRequest()->alertManager()),
      _fromAlert(KSAlertAnimationAlertToDeactivate(*transitionRequest())),
      _toAlert(KSAlertAnimationAlertToActivate(*transitionRequest())) {}

TimeInterval KSUIAnimationFadeAlertToAlert::_animationDuration() const { return kKSAlertAnimationFadeDuration; }

std::shared_ptr<const SWAnimationSettings> KSUIAnimationFadeAlertToAlert::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(_animationDuration());
}

void KSUIAnimationFadeAlertToAlert::_prepareAnimation() {
    _alertIsTransparent = _toAlert && _toAlert->hasTranslucentBackground();
}

void KSUIAnimationFadeAlertToAlert::startAnimation() {
    const auto display = _toAlert ? _toAlert->display() : nullptr;
    // Set outside the animation block, so the fade has 0 to start from.
    if (display) display->setAlpha(0);
    const auto toAlert = _toAlert;
    const bool transparent = _alertIsTransparent;
    // The completion holds the controller weakly: if it has gone by then, no finish is noted.
    std::weak_ptr<KSUIAnimationFadeAlertToAlert> weakSelf = sharedFromThis<KSUIAnimationFadeAlertToAlert>();
    KSAlertAnimationStandardFade(
        _animationDuration(), 0,
        [manager = _alertManager, fromAlert = _fromAlert, toAlert, display, transparent] {
            if (transparent) KSAlertAnimationSetWallpaperTunnel(toAlert, true);
            KSAlertAnimationSetHostedAccessoryViewsAlpha(manager, fromAlert, 1);
            if (display) display->setAlpha(1);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->_noteAnimationDidFinish();
        });
}
