/*
 * Carries out the transition back to the lock screen, sliding it over the application that was in
 * the primary role. That application is looked up once at construction and may be null, which the
 * methods using it allow for. Before the base transaction begins, the lock screen's timing for
 * suspending others is copied to it; around the slide it is told that its deactivation is
 * animated. _animatedAppDeactivation pairs the start and finish calls, and completion refreshes
 * the white point strength.
 */
#include "lock/KSReturnToLockscreenWorkspaceTransaction.h"

#include "base/KSShellServices.h"

#include "alerts/KSAlertManager.h"
#include "animations/KSDismissOverlaysAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUILockscreenSlideAnimationController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

namespace {

// Null when the request has no application context or the context has no previous primary
// application.
std::shared_ptr<KSWorkspaceApplication>
previousPrimaryApplication(const KSMainWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    return context ? context->previousApplicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
}

} // namespace

// `request` is moved into the base, so _fromApp is looked up through transitionRequest(), which is
// valid because bases are initialised before members.
KSReturnToLockscreenWorkspaceTransaction::KSReturnToLockscreenWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSLockScreenViewControllerBase> toLockScreenController)
    : KSActivateAppUnderLockScreenWorkspaceTransaction(std::move(request), std::move(toLockScreenController)),
      _fromApp(previousPrimaryApplication(*transitionRequest())) {
    // The lock screen slides in only while the UI is not locked yet; the
    // resign-active hold the base leaves out for a disabled animation stays out.
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    if (!manager->isUILocked() && lockScreenController() == manager->lockScreenViewController()) {
        _transitionContext()->setAnimationDisabled(false);
    }
}

void KSReturnToLockscreenWorkspaceTransaction::_begin() {
    const auto& controller = lockScreenController();
    // Needs all three: animation not ruled out, the lock screen asking to animate the others'
    // suspension, and an application to receive the settings. They are copied before the base
    // begins, so they are in place for whatever it starts.
    if (!controller->boolForActivationSetting(kKSAppActivationSettingNoAnimate) &&
        controller->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension) && _fromApp) {
        _fromApp->setObjectForDeactivationSetting(
            controller->objectForActivationSetting(kKSAppActivationSettingAnimationStartForOthersSuspension),
            kKSDeactivationSettingAppAnimationStart);
        _fromApp->setObjectForDeactivationSetting(
            controller->objectForActivationSetting(
                kKSAppActivationSettingAnimationDurationForOthersSuspension),
            kKSDeactivationSettingAppAnimationDuration);
    }
    KSActivateAppUnderLockScreenWorkspaceTransaction::_begin();
}

std::uint64_t KSReturnToLockscreenWorkspaceTransaction::_serialOverlayPreDismissalOptions() const {
    // Takes two bits out of the full mask, so notification centre and control centre are left out
    // of this early dismissal while the other overlays stay in it.
    return kKSOverlayDismissAll & ~(kKSOverlayDismissNotificationCenter | kKSOverlayDismissControlCenter);
}

std::shared_ptr<KSUIAnimationController> KSReturnToLockscreenWorkspaceTransaction::_setupAnimation() {
    auto animation = std::make_shared<KSUILockscreenSlideAnimationController>(transitionRequest());
    // Ties the white point adaptation to this same animation object, so the object returned must
    // be the one passed here.
    KSSceneLayoutWhitePointAdaptationFollowAnimation(animation, transitionRequest());
    return animation;
}

void KSReturnToLockscreenWorkspaceTransaction::_didComplete() {
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        whitePoint->updateWhitePointAdaptationStrength();
    }
    KSActivateAppUnderLockScreenWorkspaceTransaction::_didComplete();
}

// When nothing is animated or no application is being shown, the flag stays false and
// _animationDidFinish then does nothing, so a finish is not reported without its start.
void KSReturnToLockscreenWorkspaceTransaction::_animationWillBegin(bool animated) {
    if (!animated || toApplications().empty()) {
        return;
    }
    _animatedAppDeactivation = true;
    if (_fromApp && _fromApp->application()) {
        _fromApp->application()->lifecycle().willAnimateDeactivation(true);
    }
}

void KSReturnToLockscreenWorkspaceTransaction::_animationDidFinish() {
    if (!_animatedAppDeactivation) {
        return;
    }
    // Cleared before the calls below, so a repeated finish reports nothing twice. The alert
    // manager is told even when there was no previous application.
    _animatedAppDeactivation = false;
    if (_fromApp && _fromApp->application()) {
        _fromApp->application()->lifecycle().didAnimateDeactivation();
    }
    if (const auto& manager = alertManager()) {
        manager->applicationFinishedAnimatingBeneathAlert();
    }
}

Value::Dictionary KSReturnToLockscreenWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties =
        KSActivateAppUnderLockScreenWorkspaceTransaction::_customizedDescriptionProperties();
    // With no previous application the description names the shell itself as the origin.
    properties["fromApp"] = _fromApp ? Value(_fromApp->succinctDescription()) : Value("Kestrine");
    properties["toAlert"] = Value(lockScreenController()->description());
    return properties;
}
