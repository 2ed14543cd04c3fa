/*
 * Fades an alert out to uncover the lock screen while a fake status bar changes from the alert's
 * style to the lock screen's. Preparation hides the real bar and sets up the fake one unseen; the
 * start step launches the fade, dismisses the alert's display and then reveals and restyles the
 * bar. Cleanup removes the fake bar and gives the real one back.
 */
#include "alerts/KSUIAnimationFadeAlertToLockscreen.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSAlertWorkspaceHosts.h"
#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

namespace {

// Fails the assertion when the alert to activate is missing or of another type, so code that uses
// the result need not test it for null.
std::shared_ptr<KSLockScreenViewControllerBase> lockScreenToActivate(const KSWorkspaceTransitionRequest& request) {
    auto lockScreen =
        std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(KSAlertAnimationAlertToActivate(request));
    KS_ASSERT(lockScreen != nullptr, "Invalid parameter not satisfying: toAlert is a KSLockScreenViewControllerBase");
    return lockScreen;
}

// Checked before the animation is made.
const std::shared_ptr<KSWorkspaceTransitionRequest>&
checkedRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KS_PARAMETER_ASSERT(request != nullptr);
    lockScreenToActivate(*request);
    return request;
}

} // namespace

// The request is checked while the base class is being initialised, so a bad one fails before any
// member exists. The members then read it through transitionRequest(), as the parameter belongs to
// the base by name only.
KSUIAnimationFadeAlertToLockscreen::KSUIAnimationFadeAlertToLockscreen(
    std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSUIMainScreenAnimationController(checkedRequest(request)),
      _lockScreenViewController(lockScreenToActivate(*transitionRequest())),
      _deactivatingAlert(KSAlertAnimationWorkspaceAlertToDeactivate(*transitionRequest())) {}

// Makes sure the lock screen is not left hidden if the animation goes away without a cleanup.
KSUIAnimationFadeAlertToLockscreen::~KSUIAnimationFadeAlertToLockscreen() { _unhideLockScreen(); }

// Without a workspace alert there are no deactivation settings to read, and the shared default is
// used; the delay does the same.
TimeInterval KSUIAnimationFadeAlertToLockscreen::animationDuration() const {
    return _deactivatingAlert ? KSAlertAnimationFadeOutDuration(*_deactivatingAlert) : kKSAlertAnimationFadeDuration;
}

TimeInterval KSUIAnimationFadeAlertToLockscreen::animationDelay() const {
    return _deactivatingAlert ? KSAlertAnimationFadeOutDelay(*_deactivatingAlert) : kKSAlertAnimationDelayAfterAlert;
}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationFadeAlertToLockscreen::animationSettings() const {
    return SWAnimationSettings::settingsWithDurationDelay(animationDuration(), animationDelay());
}

void KSUIAnimationFadeAlertToLockscreen::_prepareAnimation() {
    _statusBarHiding.begin(_animationIdentifier());
    // The fake status bar starts in the style of the alert that goes away.
    const auto alert = _deactivatingAlert ? KSAlert::fromWorkspace(_deactivatingAlert->alert()) : nullptr;
    if (alert) KSAlertAnimationConfigureFakeStatusBar(alert->statusBarStyleRequest());
    // Configured but kept invisible, so that startAnimation() can reveal a bar that already has
    // the alert's style.
    KSAlertAnimationSetFakeStatusBarVisible(false);
}

void KSUIAnimationFadeAlertToLockscreen::startAnimation() {
    // Read once, so the fade, the background style and the status bar all use the same length.
    // Only the fade also waits for the delay.
    const TimeInterval duration = animationDuration();
    const auto alert = _deactivatingAlert ? KSAlert::fromWorkspace(_deactivatingAlert->alert()) : nullptr;
    const auto display = alert ? alert->display() : nullptr;
    std::weak_ptr<KSUIAnimationFadeAlertToLockscreen> weakSelf = sharedFromThis<KSUIAnimationFadeAlertToLockscreen>();
    // The manager, alert and display are held strongly until the fade is over, because the display
    // is dismissed further down while the fade may still be waiting. The controller itself is held
    // weakly.
    KSAlertAnimationStandardFade(
        duration, animationDelay(),
        [manager = transitionRequest()->alertManager(), alert, display] {
            KSAlertAnimationSetWallpaperTunnel(alert, false);
            KSAlertAnimationSetHostedAccessoryViewsAlpha(manager, alert, 1);
            if (display) display->setAlpha(0);
        },
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->_noteAnimationDidFinish();
        });
    if (alert && alert->wantsCustomBackgroundStyle()) {
        // A duration of zero gives a null factory, and the style is then removed without
        // animation.
        alert->removeBackgroundStyleWithAnimationFactory(
            duration > 0 ? SWUIAnimationFactory::factoryWithDuration(duration) : nullptr);
    }
    if (display) {
        // The dismissal's own status-bar alpha changes are not applied.
        KSDisableAppStatusBarAlphaChangesAssertion freezeAlpha(_animationIdentifier());
        // The assertion spans just this call, so status bar alpha changes made after it are
        // applied again.
        display->dismiss();
        freezeAlpha.invalidate();
    }
    // The bar crosses over to the lock screen's style, without the time.
    KSAlertAnimationSetFakeStatusBarVisible(true);
    if (const auto& statusBar = KSAlertStatusBarUpdating()) {
        statusBar->crossfadeTimeEnabled(false, duration);
    }
    // Comes after the bar is made visible, so the change from the alert's style to the lock
    // screen's can be seen.
    KSAlertAnimationRestyleFakeStatusBar(_lockScreenViewController->statusBarStyleRequest(), duration);
    KSAlertAnimationHandOffAlertItems();
}

// Does nothing if the view has not been loaded, and so does not load it merely to show it.
void KSUIAnimationFadeAlertToLockscreen::_unhideLockScreen() const {
    if (const auto view = _lockScreenViewController->viewIfLoaded()) {
        view->setHidden(false);
    }
}

void KSUIAnimationFadeAlertToLockscreen::_cleanupAnimation() {
    _unhideLockScreen();
    KSAlertAnimationRemoveFakeStatusBar();
    _statusBarHiding.end();
    KSUIMainScreenAnimationController::_cleanupAnimation();
}
