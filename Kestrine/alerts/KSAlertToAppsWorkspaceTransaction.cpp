/*
 * Takes an alert down while applications, or the launcher, come up in its place. The applications
 * are activated at the beginning; the alert change is prepared in the constructor and added as a
 * child transaction only when nothing holds the alert back. Three holds exist: the transition's
 * animation, an alert already animating itself out, and an alert that waits for the launch. The
 * steps that release a hold call _deactivateAlertIfNecessary(), which tests the holds together, so
 * they may end in varying order. The kind of alert decides which animation is built, and that
 * animation delays its cleanup until the alert change has finished. Completion then undoes what
 * was set on scenes and applications for the transition.
 */
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSUIAnimationFadePluginAlertToHome.h"
#include "alerts/KSUIAnimationForAlertAnimationProvider.h"
#include "alerts/KSUIAnimationRemoteAlertFades.h"
#include "alerts/KSUIAnimationZoomAppsAlert.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "alerts/KSWorkspaceAlertAnimationProviding.h"
#include "animations/KSDismissOverlaysAnimationController.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationLifecycle.h"
#include "applications/KSApplicationScenes.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSPasscodeEntryAlertViewController.h"
#include "lock/KSUIAnimationLockScreenToAppZoomIn.h"
#include "lock/KSUIAnimationZoomDownLockScreenToHome.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSSwitcherTransitionAnimations.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceInCallAlerts.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSMutableSceneSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A null request, a request without an alert part and an alert part without an alert to deactivate
// all end in the same assertion, so the constructor can use the result without testing it.
std::shared_ptr<KSWorkspaceAlert> checkedAlertToDeactivate(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    const auto& context = request ? request->alertContext() : nullptr;
    auto alert = context ? context->alertToDeactivate() : nullptr;
    KS_PARAMETER_ASSERT(alert != nullptr);
    return alert;
}

// Wraps the request on its way to the base constructor. Bases are initialized before members, so
// without this the base would receive the request before _alert's initializer had checked it.
const std::shared_ptr<KSMainWorkspaceTransitionRequest>&
checkedRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    checkedAlertToDeactivate(request);
    return request;
}

// False for an empty list, which is what a transition without activating applications gives.
bool anyHasActivationSetting(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& applications,
                             std::uint32_t setting) {
    return std::ranges::any_of(applications,
                               [setting](const auto& application) { return application->boolForActivationSetting(setting); });
}

// The features as the workspace reaches them; none before the workspace is made.
const KSMainWorkspace::Providers* workspaceProviders() {
    // The address of what the workspace hands out by reference. The two callers below read it at
    // once and keep only a shared pointer to the feature, not this pointer.
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    return workspace ? &workspace->providers() : nullptr;
}

// The switcher's animation away as a remote alert leaves it; none without
// the shell's switcher.
std::shared_ptr<KSUIAnimationController>
switcherDismissAnimationForRemoteAlert(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    auto* const switcher = KSRegisteredSwitcherTransitionAnimations();
    return switcher ? switcher->dismissSwitcherAnimationForRemoteAlert(request) : nullptr;
}

// Null before the workspace is made and also when it has no such feature, so the caller tests the
// result.
std::shared_ptr<KSMultitaskingWorkspaceProvider> multitasking() {
    const auto* providers = workspaceProviders();
    return providers ? providers->multitasking : nullptr;
}

// Null under the same two conditions as multitasking(); without it the steps for the assistant are
// skipped.
std::shared_ptr<KSAssistantWorkspaceProvider> assistant() {
    const auto* providers = workspaceProviders();
    return providers ? providers->assistant : nullptr;
}

// The shell turns to the orientation the device is held in; the mirrored
// displays stay as they are.
void updateNativeOrientationLeavingMirroredDisplays(KSInterfaceOrientationHost& orientation,
                                                    const std::string& logMessage) {
    orientation.noteInterfaceOrientationChangedLeavingMirroredDisplays(
        orientation.interfaceOrientationForCurrentDeviceOrientation(), logMessage);
}

} // namespace

// The alert change and the launch flag are read from _alert, so _alert has to be declared before
// them: members are initialized in declaration order, whatever the order here. Without an alert
// manager the change stays null, and its users test for that. The occlusion reason joins the
// object's address with a random number so that each transaction removes its own reason from the
// scenes and not that of another.
KSAlertToAppsWorkspaceTransaction::KSAlertToAppsWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSToAppsWorkspaceTransaction(checkedRequest(request)), _alert(checkedAlertToDeactivate(request)),
      _alertChangeTransaction(alertManager()
                                  ? KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(
                                        alertManager(), KSAlert::fromWorkspace(_alert->alert()), true)
                                  : nullptr),
      _ignoreOcclusionsReasonForActivatingApps(
          fmt::format("<{}:{} {}>", className(), static_cast<const void*>(this), std::rand())),
      _deactivateAfterNextLaunch(
          _alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch)) {}

KSAlertToAppsWorkspaceTransaction::~KSAlertToAppsWorkspaceTransaction() {
    // Also when this transaction never took the alert down.
    _stopNoAnimateContextOverlapHosting();
    // The notification center would otherwise keep an observer for a transaction that is gone.
    _stopObservingAlertAnimation();
    // The picture in picture transaction is shared and may outlive this one. Its block carries a
    // completion meant for this transition, which must not run afterwards.
    if (_autoPiPTransaction) {
        _autoPiPTransaction->setCompletionBlock(nullptr);
    }
}

Value::Dictionary KSAlertToAppsWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSToAppsWorkspaceTransaction::_customizedDescriptionProperties();
    properties["fromAlert"] = Value(_alert->succinctDescription());
    return properties;
}

void KSAlertToAppsWorkspaceTransaction::_begin() {
    // Decided before anything else, because _shouldAnimateTransition() reads the no-animate and
    // event-only settings that _prepareApplicationsForActivationAnimated() overwrites further
    // down. Asked later, it would see this transaction's own answers instead of the request's.
    _animateActivation = _shouldAnimateTransition();
    _goingToKestrine = isGoingToLauncher();
    _activatingFromAssistant =
        anyHasActivationSetting(activatingApplications(), kKSAppActivationSettingFromAssistant);
    if (_activatingFromAssistant) {
        if (KSSharedDeviceClassIsTablet()) {
            if (const auto provider = assistant()) provider->dismissAssistantViewForLaunch();
        } else {
            // The phone's assistant goes once the application is up.
            _fadeAssistant = !_animateActivation;
        }
    }
    // With a style other than 0 the orientation is updated here. With style 0 and the launcher as
    // the goal it is updated later: below when nothing animates, or in _animationToKestrine() when
    // something does.
    const int rotationStyle = KSHomeScreenRotationStyle();
    const auto& orientation = _orientationHost();
    if (rotationStyle != 0 && orientation) {
        updateNativeOrientationLeavingMirroredDisplays(*orientation, "AlertToApps beginning");
    }
    // Read now and used at the end of this method, since the calls in between may already start to
    // take the alert down.
    const auto& alert = KSAlert::fromWorkspace(_alert->alert());
    const bool alertFollowsOrientation = alert && alert->orientationChangedEventsEnabled();
    if (_animateActivation) {
        // Has to be set before _deactivateAlertIfNecessary() is reached below, or the alert would
        // be gone before its animation is even chosen. _animationDidFinish() releases it, or
        // _setupAnimation() when it finds no animation.
        _preventAlertDeactivationForAnimation = true;
    } else {
        // _setupAnimation() returns early for a transition that does not animate, so the icons
        // that the animated path would bring back are restored here, without animation.
        if (_goingToKestrine) {
            if (const auto controller = KSAlertAnimationUIController()) {
                controller->restoreContentAndUnscatterIconsAnimated(false);
            }
            if (rotationStyle == 0 && orientation) {
                orientation->updateNativeOrientation("AlertToApps beginning");
            }
        }
        // Read a second time because the setting may have been made after construction. This can
        // only add the wait for the launch; a wait found by the constructor stays.
        if (_alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch)) {
            _deactivateAfterNextLaunch = true;
        }
        // An animated transition tells the alert through _animationWillBegin() instead.
        if (alert) alert->willBeginDeactivationForTransitionToAppsAnimated(false);
    }
    // These three calls depend on their order. The first sets _waitingForAppActivation, the second
    // may hold the alert for an animation it is already running, and the third tests both. With no
    // animation, no running exit and no wait for the launch, the alert change is added right here.
    _activateApplications(_animateActivation);
    _watchExistingAlertDeactivation();
    _deactivateAlertIfNecessary();
    // The alert can stay on screen for as long as something holds it, so its window stops taking
    // touches now and not only when it goes.
    if (alertManager() && alertManager()->alertWindow()) {
        alertManager()->alertWindow()->setUserInteractionEnabled(false);
    }
    // An alert that did not follow the device leaves the shell where the device is.
    if (rotationStyle != 0 && !alertFollowsOrientation && orientation) {
        updateNativeOrientationLeavingMirroredDisplays(*orientation, "AlertToApps beginning, refresh for alert");
    }
    // The base starts last, when the flags and holds that the overridden hooks read are in place.
    KSToAppsWorkspaceTransaction::_begin();
}

void KSAlertToAppsWorkspaceTransaction::_prepareApplicationsForActivationAnimated(bool animated) {
    // An application already in front beneath the alert only needs the event.
    const auto covered = KSWorkspaceOccludedForegroundApplications().value_or(std::vector<std::shared_ptr<KSApplication>>{});
    for (const auto& application : activatingApplications()) {
        // Written for both answers, so a value left in the request does not survive: with animated
        // false the flag becomes yes, with animated true it becomes no.
        application->setFlagForActivationSetting(SWSettingFlagForBool(!animated), kKSAppActivationSettingNoAnimate);
        // The comparison is between application records. An entity without a record never counts
        // as covered, and when the list of covered applications is not available none does; the
        // setting is then written as no.
        application->setFlagForActivationSetting(
            SWSettingFlagForBool(application->application() &&
                                 std::ranges::find(covered, application->application()) != covered.end()),
            kKSAppActivationSettingEventOnly);
        // _removeIgnoreOcclusionsReasonFromScenes() looks for this same string at completion, so
        // both places must use the same member.
        application->setObjectForActivationSetting(Value(_ignoreOcclusionsReasonForActivatingApps),
                                                   kKSAppActivationSettingIgnoringOcclusionsReason);
    }
}

void KSAlertToAppsWorkspaceTransaction::_activateApplications(bool animated) {
    _prepareApplicationsForActivationAnimated(animated);
    // The alert's layout element goes before the layout state below is updated, so that the new
    // state is not computed with the alert still in it.
    if (const auto& alert = KSAlert::fromWorkspace(_alert->alert())) {
        alert->_deactivateLayoutElement();
    }
    // A transition out of the app switcher leaves the layout state alone at this point.
    if (!isFromMainSwitcher()) {
        if (const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController()) {
            layout->updateLayoutStateWithContext(transitionRequest()->applicationContext());
        }
    }
    // Set before the activation, not after it. _endTransition() does nothing unless this is true,
    // so if the activation ended within the call, a flag set afterwards would stay true and an
    // alert waiting for the launch would never be released.
    _waitingForAppActivation = true;
    activateApplications();
}

// Handles an alert that was already animating itself out when the transaction began. Its hold is
// separate from the one for the transition's animation, so either can end first without releasing
// the other.
void KSAlertToAppsWorkspaceTransaction::_watchExistingAlertDeactivation() {
    const auto& alert = KSAlert::fromWorkspace(_alert->alert());
    if (!alert || !alert->currentlyAnimatingDeactivation()) {
        return;
    }
    // The hold and the milestone come before the observer, and the observer before
    // animateDeactivation(). Should the alert finish within that call, everything that
    // _alertAnimationComplete() takes back already exists.
    _preventAlertDeactivationForAnimationLegacy = true;
    addMilestone(kExistingAlertAnimationMilestone);
    // Weak, since the notification center keeps the block: a strong reference would keep the
    // transaction alive until the observer is removed.
    std::weak_ptr<KSAlertToAppsWorkspaceTransaction> weakSelf = sharedFromThis<KSAlertToAppsWorkspaceTransaction>();
    _animationOutEndedObservation = NotificationCenter::defaultCenter()->addObserverForName(
        KSUIFullscreenAlertAdapter::kAnimationOutEndedNotification, alert, nullptr, [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock()) self->_alertAnimationComplete();
        });
    alert->animateDeactivation();
}

void KSAlertToAppsWorkspaceTransaction::_alertAnimationComplete() {
    // Removed first, so that a second notification cannot run these steps again.
    _stopObservingAlertAnimation();
    _preventAlertDeactivationForAnimationLegacy = false;
    // The alert change is added while the milestone still keeps the transaction open. With the
    // milestone removed first, the transaction could complete before it has the child.
    _deactivateAlertIfNecessary();
    removeMilestone(kExistingAlertAnimationMilestone);
}

// Reached from the end of the alert's animation and again from the destructor; the reset makes the
// second call do nothing.
void KSAlertToAppsWorkspaceTransaction::_stopObservingAlertAnimation() {
    if (_animationOutEndedObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_animationOutEndedObservation);
        _animationOutEndedObservation.reset();
    }
}

void KSAlertToAppsWorkspaceTransaction::_deactivateAlertIfNecessary() {
    // The launch matters only to an alert that waits for it. With _deactivateAfterNextLaunch true
    // and _waitingForAppActivation true the first part is false and the alert stays; once
    // _endTransition() clears the second flag it is true, and only the two animation holds still
    // count. With _deactivateAfterNextLaunch false the alert may go before the applications are
    // up.
    const bool mayGo = (!_deactivateAfterNextLaunch || !_waitingForAppActivation) &&
                       !_preventAlertDeactivationForAnimation && !_preventAlertDeactivationForAnimationLegacy;
    if (!mayGo || !_alertChangeTransaction) {
        return;
    }
    // With no alerts left there is nothing to take down and the change is not added. The animation
    // was told to delay its cleanup until that change finishes, so the delay has to be ended here
    // or it would wait for a transaction that does not run.
    if (alertManager()->allAlerts().empty()) {
        if (_animation) _animation->stopDelayingCleanupForTransaction(_alertChangeTransaction);
        return;
    }
    // What the alert covered and the applications leave is not shown again.
    _backgroundScenesToBackground();
    // Reached again while the change runs (the end of the layout transition,
    // say): the change is added and run once.
    if (_addedAlertChange) {
        return;
    }
    // Set before the child is added, because adding it may lead back into this method.
    _addedAlertChange = true;
    addChildTransaction(_alertChangeTransaction);
    _stopNoAnimateContextOverlapHosting();
    // The applications coming up set the shell's orientation.
    const auto& context = transitionRequest()->applicationContext();
    // Only an application layout carries an orientation to take over. On the way to the launcher
    // this is skipped, as its orientation is updated in _begin() or _animationToKestrine().
    const auto layout = context ? context->layoutState() : nullptr;
    if (const auto& orientation = _orientationHost(); !_goingToKestrine && orientation && layout) {
        orientation->noteInterfaceOrientationChanged(layout->interfaceOrientation(), 0, true,
                                                     "AlertToApps deactivating alert");
    }
    // The in-call screen floats now: it is no longer the call's screen on top.
    if (_automaticallyPippingInCallAlert) {
        if (const auto& calls = KSShellServices::current().workspace().workspaceInCallAlerts()) {
            calls->noteActivatedInCallAlert(nullptr);
        }
    }
}

std::shared_ptr<KSUIAnimationController> KSAlertToAppsWorkspaceTransaction::_setupAnimation() {
    // Builds one animation per transaction: after the first has been created, further calls return
    // nullptr and leave _animation as it is.
    if (!_animateActivation || _createdAnimation) {
        return nullptr;
    }
    auto animation = _goingToKestrine ? _animationToKestrine() : _animationToApplications();
    _animation = animation;
    if (animation) {
        // The two wait in turn, not for each other. The animation finishes, _animationDidFinish()
        // lets the alert change run, and only when that is done does the animation clean up, so
        // its views are not removed while the alert is still there.
        if (_alertChangeTransaction) animation->delayCleanupUntilTransactionFinishes(_alertChangeTransaction);
        KSSceneLayoutWhitePointAdaptationFollowAnimation(animation, transitionRequest());
        _createdAnimation = true;
    } else if (_preventAlertDeactivationForAnimation) {
        // No animation will finish, so _animationDidFinish() cannot be relied on to release the
        // hold set in _begin(). Without this the alert would stay up.
        _preventAlertDeactivationForAnimation = false;
        _deactivateAlertIfNecessary();
    }
    return animation;
}

// Keeps the member and the entity's setting equal: _deactivateAlertIfNecessary() tests the member,
// while the setting travels with the alert entity.
void KSAlertToAppsWorkspaceTransaction::_setDeactivateAfterNextLaunchOnEntity(bool deactivate) {
    _deactivateAfterNextLaunch = deactivate;
    _alert->setFlagForDeactivationSetting(SWSettingFlagForBool(deactivate), kKSDeactivationSettingAlertAfterNextLaunch);
}

// Asked first for both destinations, so an alert that animates itself takes precedence over the
// animations chosen by type. It also drops the wait for the launch: such an alert goes when its
// own animation is done, even if the applications are still coming up.
std::shared_ptr<KSUIAnimationController> KSAlertToAppsWorkspaceTransaction::_animationOfSelfAnimatingAlert() {
    const auto& alert = KSAlert::fromWorkspace(_alert->alert());
    const auto provider = std::dynamic_pointer_cast<KSWorkspaceAlertAnimationProviding>(alert);
    if (!provider || !provider->wantsToHandleItsOwnAnimation()) {
        return nullptr;
    }
    _setDeactivateAfterNextLaunchOnEntity(false);
    return std::make_shared<KSUIAnimationForAlertAnimationProvider>(transitionRequest(), alert, false);
}

std::shared_ptr<KSUIAnimationController> KSAlertToAppsWorkspaceTransaction::_animationToKestrine() {
    auto animation = _animationToKestrineForAlert();
    // An animated transition with style 0 has not updated the orientation in _begin(). It happens
    // here, after the animation has been built, and also when none was chosen.
    if (const auto& orientation = _orientationHost(); KSHomeScreenRotationStyle() == 0 && orientation) {
        orientation->updateNativeOrientation("AlertToApps vending animation to Kestrine");
    }
    return animation;
}

std::shared_ptr<KSUIAnimationController> KSAlertToAppsWorkspaceTransaction::_animationToKestrineForAlert() {
    if (auto animation = _animationOfSelfAnimatingAlert()) {
        return animation;
    }
    const auto& alert = KSAlert::fromWorkspace(_alert->alert());
    if (std::dynamic_pointer_cast<KSPasscodeEntryAlertViewController>(alert)) {
        // The passcode unlocked the device: it leaves as a lock screen does.
        return std::make_shared<KSUIAnimationZoomDownLockScreenToHome>(transitionRequest());
    }
    // An adapter that is already animating out gets no second fade here; the hold from
    // _watchExistingAlertDeactivation() keeps it until that exit ends.
    if (const auto adapter = std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(alert);
        adapter && !adapter->currentlyAnimatingDeactivation()) {
        if (const auto controller = KSAlertAnimationUIController()) {
            controller->restoreContentAndUnscatterIconsAnimated(false);
        }
        _setDeactivateAfterNextLaunchOnEntity(false);
        return std::make_shared<KSUIAnimationFadePluginAlertToHome>(transitionRequest());
    }
    const auto& request = *transitionRequest();
    // A remote alert on its way to the app switcher is left out and gets no fade to the launcher.
    if (std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert) &&
        !KSAlertRequestGoesToMainSwitcher(request)) {
        _setDeactivateAfterNextLaunchOnEntity(false);
        if (KSAlertRequestIsFromMainSwitcher(request)) {
            // The alert waits for the switcher's animation away; without the
            // shell's switcher there is none, and it goes at once.
            auto animation = switcherDismissAnimationForRemoteAlert(transitionRequest());
            if (animation) {
                _preventAlertDeactivationForAnimation = true;
            }
            return animation;
        }
        return std::make_shared<KSUIAnimationFadeRemoteAlertToHome>(transitionRequest());
    }
    const auto controller = KSAlertAnimationUIController();
    if (controller && !(alert && alert->currentlyAnimatingDeactivation())) {
        // The icons come back by themselves here, without an animation controller to wait for. The
        // milestone keeps the transaction running until they have, and is added before the call in
        // case the completion runs within it. The alert does not wait: nullptr is returned and
        // _setupAnimation() releases it.
        addMilestone(kUnscatterWithoutControllerMilestone);
        std::weak_ptr<KSAlertToAppsWorkspaceTransaction> weakSelf = sharedFromThis<KSAlertToAppsWorkspaceTransaction>();
        controller->restoreContentAndUnscatterIconsAnimatedWithCompletion(true, [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) self->removeMilestone(kUnscatterWithoutControllerMilestone);
        });
    }
    return nullptr;
}

std::shared_ptr<KSUIAnimationController> KSAlertToAppsWorkspaceTransaction::_animationToApplications() {
    auto animation = _animationOfSelfAnimatingAlert();
    const auto applications = activatingApplications();
    bool copiesTimings = true;
    if (!animation && std::dynamic_pointer_cast<KSPasscodeEntryAlertViewController>(_alert->alert())) {
        animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(transitionRequest());
    } else if (!animation && std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(_alert->alert())) {
        // The opposite of the other alert types: this alert stays until the applications have come
        // up, so the zoom runs with the alert still in place.
        _setDeactivateAfterNextLaunchOnEntity(true);
        animation = std::make_shared<KSUIAnimationZoomUpAppsFromAlert>(transitionRequest());
    } else if (const auto& request = *transitionRequest();
               !animation && std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_alert->alert()) &&
               !KSAlertRequestGoesToMainSwitcher(request)) {
        _setDeactivateAfterNextLaunchOnEntity(false);
        const auto controller = KSAlertAnimationUIController();
        // One application gives 1 < 2, so the switcher's animation is asked for and the alert's
        // timings are passed on. Two give 2 < 2, which is false: no animation and no timings.
        if (KSAlertRequestIsFromMainSwitcher(request)) {
            // Several applications coming back from the switcher are not animated.
            copiesTimings = applications.size() < 2;
            if (copiesTimings) {
                animation = switcherDismissAnimationForRemoteAlert(transitionRequest());
            }
        } else if (!(controller && controller->isAppSwitcherShowing())) {
            // Only without the switcher on screen. While it is showing the animation stays null,
            // and _setupAnimation() lets the alert go at once.
            animation = std::make_shared<KSUIAnimationFadeRemoteAlertToApps>(transitionRequest());
        }
    }
    if (!applications.empty() && copiesTimings) {
        // Whoever dismissed the alert may have timed the applications' coming back.
        const auto& first = applications.front();
        // Only the first application receives the timings; the others keep their own.
        first->setObjectForActivationSetting(
            _alert->objectForDeactivationSetting(kKSDeactivationSettingAnimationDurationForOthersActivation),
            kKSAppActivationSettingAnimationDuration);
        first->setObjectForActivationSetting(
            _alert->objectForDeactivationSetting(kKSDeactivationSettingAlertAnimationDelayForOthersActivation),
            kKSAppActivationSettingAnimationDelay);
    }
    return animation;
}

bool KSAlertToAppsWorkspaceTransaction::_shouldAnimateTransition() const {
    // An alert that asks the others to resume animated animates them back,
    // never an application that asks not to be animated. Once the assistant
    // has unlocked the device, so is every application that needs more than
    // the event, unless one asks for no animation or no picture.
    const auto applications = activatingApplications();
    // With no activating applications these three are all false. After an unlock by the assistant
    // the expression below then gives resumption || !false, so a transition without applications
    // is animated even if the alert did not ask for it.
    const bool noAnimate = anyHasActivationSetting(applications, kKSAppActivationSettingNoAnimate);
    const bool withoutPicture = anyHasActivationSetting(applications, kKSAppActivationSettingAnimateWithoutPNG);
    const bool eventOnly = anyHasActivationSetting(applications, kKSAppActivationSettingEventOnly);
    const bool resumption =
        _alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption) && !noAnimate;
    const auto provider = assistant();
    const bool unlockedByAssistant = provider && provider->assistantUnlockedDevice();
    // Example: the alert asks for nothing, so resumption is false. If the assistant did not unlock
    // the device, the result is false. If it did, an application needing a full activation gives
    // !false, true, and one needing only the event gives !true, false.
    const bool candidate =
        (withoutPicture || noAnimate || !unlockedByAssistant) ? resumption : (resumption || !eventOnly);
    // An alert of the self-animating kind passes even when the settings speak against an
    // animation.
    if (!candidate && !std::dynamic_pointer_cast<KSWorkspaceAlertAnimationProviding>(_alert->alert())) {
        return false;
    }
    // A request with animation disabled overrides everything before it, including an alert that
    // animates itself.
    const auto& context = transitionRequest()->applicationContext();
    return !(context && context->animationDisabled());
}

void KSAlertToAppsWorkspaceTransaction::_animationWillBegin(bool animated) {
    if (const auto& alert = KSAlert::fromWorkspace(_alert->alert())) {
        alert->willBeginDeactivationForTransitionToAppsAnimated(animated);
    }
    if (!animated) {
        return;
    }
    _preventAlertDeactivationForAnimation = true;
    // Remembered so that _didComplete() sends didAnimateActivation() only where
    // willAnimateActivation() was sent.
    _animatedAppActivation = true;
    for (const auto& application : activatingApplications()) {
        if (const auto& record = application->application()) record->lifecycle().willAnimateActivation();
    }
    if (alertManager()) alertManager()->applicationWillAnimateActivation();
}

void KSAlertToAppsWorkspaceTransaction::_animationDidRevealApplication() { _relinquishResignActiveAssertion(); }

void KSAlertToAppsWorkspaceTransaction::_beginTransition() {
    // A newer transition replaces the picture in picture of the one before.
    if (_autoPiPTransaction) {
        // Cleared before the interruption, which could otherwise run the old completion and carry
        // on the animation of the transition being replaced.
        _autoPiPTransaction->setCompletionBlock(nullptr);
        if (_autoPiPTransaction->isRunning()) {
            _autoPiPTransaction->interruptWithReason("NewTransition");
        }
    }
    const auto provider = multitasking();
    _autoPiPTransaction = provider ? provider->makeAutoPiPTransaction(transitionRequest()) : nullptr;
}

void KSAlertToAppsWorkspaceTransaction::_synchronizeWithSceneUpdates() {
    const auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(_alert->alert());
    // The launcher shows beneath such an alert while it slides away, so the scenes are sent to the
    // background and the content is restored before the base synchronizes, not when the alert is
    // finally taken down.
    if (_goingToKestrine && remote && remote->slidesOffAfterHomeButtonDismissal()) {
        _backgroundScenesToBackground();
        if (const auto controller = KSAlertAnimationUIController()) {
            controller->restoreContentUpdatingStatusBar(false);
        }
    }
    KSToAppsWorkspaceTransaction::_synchronizeWithSceneUpdates();
}

bool KSAlertToAppsWorkspaceTransaction::_hasPreAnimationTasks() const {
    return _autoPiPTransaction && _autoPiPTransaction->hasEntityToPiP();
}

void KSAlertToAppsWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::function<void()> completion) {
    if (!_hasPreAnimationTasks()) {
        return;
    }
    // What floats need not be an alert. The cast then gives null and the flag below becomes false,
    // so _deactivateAlertIfNecessary() leaves the in-call alert's record alone.
    const auto entity = std::dynamic_pointer_cast<KSWorkspaceAlert>(_autoPiPTransaction->entityToPiP());
    const auto floating = entity ? KSAlert::fromWorkspace(entity->alert()) : nullptr;
    _automaticallyPippingInCallAlert = floating && floating->matchesInCallUIService();
    // The animation goes on once the video floats, or could not.
    _autoPiPTransaction->setCompletionBlock([completion = std::move(completion)](bool) {
        if (completion) completion();
    });
    // Added only after its completion block is set, since it may finish while being added.
    addChildTransaction(_autoPiPTransaction);
}

void KSAlertToAppsWorkspaceTransaction::_animationDidFinish() {
    if (_preventAlertDeactivationForAnimation) {
        _preventAlertDeactivationForAnimation = false;
        _deactivateAlertIfNecessary();
    }
}

void KSAlertToAppsWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>&) {
    // An animation still waiting to start would wait for scenes whose update has failed, so it is
    // interrupted and cleaned up. One that is already running goes on.
    if (animationController() && animationController()->waitingToStart()) {
        animationController()->interruptWithReason("ApplicationSceneUpdateFailed");
        _cleanUpAfterAnimation();
    }
    // The launch may not come, so the alert no longer waits for it. The two animation holds still
    // apply.
    _deactivateAfterNextLaunch = false;
    _deactivateAlertIfNecessary();
}

void KSAlertToAppsWorkspaceTransaction::_endTransition() {
    // Lets only the first end after an activation through; later calls find the flag cleared.
    if (!_waitingForAppActivation) {
        return;
    }
    _waitingForAppActivation = false;
    std::weak_ptr<KSAlertToAppsWorkspaceTransaction> weakSelf = sharedFromThis<KSAlertToAppsWorkspaceTransaction>();
    // The alert is taken down from a later block and not within the end of the transition, and the
    // transaction is kept alive until that block has run.
    keepAliveForAsyncBlock([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (self->_activatingFromAssistant && !KSSharedDeviceClassIsTablet()) {
            if (const auto provider = assistant()) {
                // On the phone, an activation that is not animated set _fadeAssistant in _begin(),
                // so 1 is passed; an animated one passes 0.
                provider->dismissAssistantViewForLaunchWithAnimation(self->_fadeAssistant ? 1 : 0);
            }
        }
        // For an alert that waited for the launch, this is the call that can finally take it down.
        self->_deactivateAlertIfNecessary();
    });
}

std::uint64_t KSAlertToAppsWorkspaceTransaction::_serialOverlayPreDismissalOptions() const {
    // Takes the assistant out of the full mask: this class dismisses it itself, in _begin() on a
    // tablet and in _endTransition() on a phone.
    return kKSOverlayDismissAll & ~kKSOverlayDismissAssistant;
}

void KSAlertToAppsWorkspaceTransaction::_clearAnimation() {
    // The delay is ended while the pointer is still there; after the reset nothing here could end
    // it. A second call finds _animation null and goes straight to the base.
    if (_animation && _alertChangeTransaction) {
        _animation->stopDelayingCleanupForTransaction(_alertChangeTransaction);
    }
    _animation.reset();
    KSToAppsWorkspaceTransaction::_clearAnimation();
}

void KSAlertToAppsWorkspaceTransaction::_cleanUpAfterAnimation() {
    _clearAnimation();
    if (_autoPiPTransaction) {
        _autoPiPTransaction->setCompletionBlock(nullptr);
    }
    performToAppStateCleanup();
}

void KSAlertToAppsWorkspaceTransaction::_removeIgnoreOcclusionsReasonFromScenes() const {
    // Cleaning up does not create a scene manager: without one there are no scenes carrying the
    // reason.
    const auto sceneManager = WKSceneManager::sharedInstanceIfExists();
    if (!sceneManager) {
        return;
    }
    const std::string& reason = _ignoreOcclusionsReasonForActivatingApps;
    sceneManager->enumerateScenesWithBlock([&reason](const std::shared_ptr<WKScene>& scene) {
        // Tested before updating, so scenes that never had this transaction's reason get no
        // settings update.
        if (scene->settings() && scene->settings()->ignoreOcclusionReasons().contains(reason)) {
            scene->updateSettingsWithBlock(
                [&reason](WKSMutableSceneSettings& settings) { settings.removeIgnoreOcclusionReason(reason); });
        }
    });
}

void KSAlertToAppsWorkspaceTransaction::_backgroundScenesToBackground() const {
    for (const auto& scene : _scenesToBackground()) {
        // Skips scenes already in the background, because this can run more than once per
        // transaction: from _synchronizeWithSceneUpdates() and from each
        // _deactivateAlertIfNecessary() that finds no hold.
        if (scene->isValid() && scene->settings() && !scene->settings()->isBackgrounded()) {
            scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setBackgrounded(true); });
        }
    }
}

// Ends only the hosting asked for under this requester's name. Applications without a record or a
// main scene are passed over.
void KSAlertToAppsWorkspaceTransaction::_stopNoAnimateContextOverlapHosting() const {
    for (const auto& application : activatingApplications()) {
        const auto& record = application->application();
        if (const auto scene = record ? record->scenes().mainScene() : nullptr) {
            scene->hostManager()->disableHostingForRequester(kNoAnimateContextOverlapRequester);
        }
    }
}

void KSAlertToAppsWorkspaceTransaction::_didComplete() {
    if (_animatedAppActivation) {
        for (const auto& application : activatingApplications()) {
            if (const auto& record = application->application()) record->lifecycle().didAnimateActivation();
        }
    }
    _cleanUpAfterAnimation();
    if (const auto& orientation = _orientationHost()) {
        orientation->updateMirroredDisplayOrientation("AlertToApps did complete");
    }
    // The applications are up by now, so their scenes take part in occlusion again; left in place,
    // the reason would outlast the transaction.
    _removeIgnoreOcclusionsReasonFromScenes();
    // The keyboards held off when the UI locked over side-by-side applications come back.
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // A missing lock manager counts as unlocked. If the UI is locked again by now, the keyboards
    // stay suppressed.
    if (!lockManager || !lockManager->isUILocked()) {
        KSShellServices::current().scenes().keyboardSuppressionManager()->stopSuppressingKeyboardWithReason(
            KSSuppressKeyboardForUILock);
    }
    KSAlertTransactionUpdateWhitePoint();
    KSToAppsWorkspaceTransaction::_didComplete();
}
