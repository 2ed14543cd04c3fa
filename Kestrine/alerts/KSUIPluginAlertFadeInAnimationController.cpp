/*
 * Ends a plug-in alert's fade in after two independent events: the end of the controller's own
 * fade and the end of the adapter's animation of its view. Each event updates its flag and calls
 * _evaluateTotalAnimationCompletion, which goes on once both are settled. The overlays are then
 * dismissed, and the animation is reported finished when that completes.
 * _watchAlertAnimatingItself has to run before the fade ends, because it records that the adapter
 * is still animating.
 */
#include "alerts/KSUIPluginAlertFadeInAnimationController.h"

#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWAnimationSettings.h"

namespace {

std::shared_ptr<KSUIFullscreenAlertAdapter> adapterToActivate(const KSWorkspaceTransitionRequest& request) {
    auto adapter = std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(KSAlertAnimationAlertToActivate(request));
    KS_ASSERT(adapter != nullptr, "Invalid parameter not satisfying: toAlert is a KSUIFullscreenAlertAdapter");
    return adapter;
}

} // namespace

// The request has already been moved into the base when _alert is initialised, so it is read back
// through transitionRequest().
KSUIPluginAlertFadeInAnimationController::KSUIPluginAlertFadeInAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(std::move(request)),
      _alert(adapterToActivate(*transitionRequest())) {}

KSUIPluginAlertFadeInAnimationController::~KSUIPluginAlertFadeInAnimationController() { _stopObserving(); }

TimeInterval KSUIPluginAlertFadeInAnimationController::animationDuration() const {
    return kKSAlertAnimationFadeDuration;
}

std::shared_ptr<const SWAnimationSettings> KSUIPluginAlertFadeInAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(animationDuration());
}

void KSUIPluginAlertFadeInAnimationController::_watchAlertAnimatingItself() {
    _alertViewIsAnimatingItself = _alert->isCurrentlyAnimatingActivation();
    // An adapter that is not animating leaves the flag false, so the end of the fade alone
    // completes the animation. An existing observation is kept, so a second call does not register
    // twice.
    if (!_alertViewIsAnimatingItself || _animationInEndedObservation) {
        return;
    }
    // The notification centre holds the block; a weak reference keeps the observation from
    // prolonging this controller's life.
    std::weak_ptr<KSUIPluginAlertFadeInAnimationController> weakSelf =
        sharedFromThis<KSUIPluginAlertFadeInAnimationController>();
    _animationInEndedObservation = NotificationCenter::defaultCenter()->addObserverForName(
        KSUIFullscreenAlertAdapter::kAnimationInEndedNotification, _alert, nullptr, [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock()) self->_alertViewFinishedAnimatingItself();
        });
}

void KSUIPluginAlertFadeInAnimationController::_fadeAnimationFinished() {
    _finishedPrimaryFadeAnimation = true;
    _evaluateTotalAnimationCompletion();
}

void KSUIPluginAlertFadeInAnimationController::_alertViewFinishedAnimatingItself() {
    _alertViewIsAnimatingItself = false;
    _evaluateTotalAnimationCompletion();
}

void KSUIPluginAlertFadeInAnimationController::_evaluateTotalAnimationCompletion() {
    // The adapter may post again after the fade in is over; the animation ends once.
    if (!_alertViewIsAnimatingItself && _finishedPrimaryFadeAnimation && !_finished) {
        _finished = true;
        _animationFinished();
    }
}

void KSUIPluginAlertFadeInAnimationController::_animationFinished() {
    KSAlertAnimationDismissOverlays(KSAlertOverlayDismissal::All, [this] { _noteAnimationDidFinish(); });
}

// Runs from both _cleanupAnimation and the destructor; after the reset a second call finds nothing
// to remove.
void KSUIPluginAlertFadeInAnimationController::_stopObserving() {
    if (_animationInEndedObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_animationInEndedObservation);
        _animationInEndedObservation.reset();
    }
}

void KSUIPluginAlertFadeInAnimationController::_cleanupAnimation() {
    _stopObserving();
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
