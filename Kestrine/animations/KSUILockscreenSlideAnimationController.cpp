/*
 * Slides the lock screen down into place when it activates and up out of sight when it
 * deactivates. The constructor reads the direction and the view controller from the transition
 * request, and the later steps branch on that direction. _prepareAnimation settles the duration
 * that _startAnimation then uses. The end depends on two things that may come in either order, the
 * slide's completion and the state of the launching applications; both paths meet in
 * _maybeReportAnimationFinished, which reports once.
 */
#include "animations/KSUILockscreenSlideAnimationController.h"

#include "alerts/KSWorkspaceAlert.h"
#include "animations/KSAnimationUtilities.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "controlcenter/KSControlCenterController.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "notifications/KSNotificationCenterController.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <utility>

namespace {

// Gives null for a missing entity as well as for an alert that is not a lock screen, so the
// constructor can test both cases with one check.
std::shared_ptr<KSLockScreenViewControllerBase>
lockScreenOf(const std::shared_ptr<KSWorkspaceAlert>& entity) {
    return entity ? std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(entity->alert()) : nullptr;
}

} // namespace

KSUILockscreenSlideAnimationController::KSUILockscreenSlideAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)) {
    const auto& alertContext = workspaceTransitionRequest()->alertContext();
    const auto activating = alertContext ? lockScreenOf(alertContext->alertToActivate()) : nullptr;
    const auto deactivating = alertContext ? lockScreenOf(alertContext->alertToDeactivate()) : nullptr;
    // Equal truth values mean that both sides or neither hold a lock screen, and then no direction
    // can be chosen. Past this check exactly one is set, which is why the other methods use
    // _lockscreenViewController without a null test.
    if (static_cast<bool>(activating) == static_cast<bool>(deactivating)) {
        RaiseInternalInconsistency("Must be either activating or deactivating lock screen");
    }
    _lockscreenViewController = activating ? activating : deactivating;
    _transitionStyle = activating ? kTransitionStyleActivating : kTransitionStyleDeactivating;
    const auto& applicationContext = workspaceTransitionRequest()->applicationContext();
    // The origin flags are gathered only when unlocking, and one application that carries the
    // setting is enough to raise its flag for the whole transition.
    if (deactivating && applicationContext) {
        for (const auto& application : applicationContext->applications()) {
            _fromCC |= application->boolForActivationSetting(kKSAppActivationSettingFromCC);
            _fromNC |= application->boolForActivationSetting(kKSAppActivationSettingFromBulletinList);
        }
    }
}

void KSUILockscreenSlideAnimationController::_willSetupStartDependencies() {
    const bool unlocking = _transitionStyle == kTransitionStyleDeactivating;
    const auto activating = activatingApps();
    // Coming from an overlay, the applications that come up are the ones seen.
    const auto examined = (unlocking && _fromCC) || _fromNC ? activating : deactivatingApps();
    bool anyNotRunning = false;
    for (const auto& application : examined) {
        if (KSAnimationUtilities::requiresLiveHostView(*application)) {
            // An application without a bundle identifier cannot be listed, as the list holds
            // identifiers, but it still counts in the running check below.
            if (const auto& identifier = application->bundleIdentifier()) {
                _appsNeedingContextHosting.push_back(*identifier);
            }
        }
        const auto& record = application->application();
        // An application without a record counts as not running; testing that first also keeps the
        // null record from being dereferenced.
        anyNotRunning |= !record || !KSApplication::shouldHaveContextsForActivationState(record->activationState());
    }
    // Locking never waits, and neither does an unlock that brings up no application.
    _waitForAppActivationForContextHostView = unlocking && !activating.empty() && anyNotRunning;
}

std::shared_ptr<const SWAnimationSettings> KSUILockscreenSlideAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(_animationDuration);
}

std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUILockscreenSlideAnimationController::_animationProgressDependencies() const {
    // Locking answers with no list at all, which a caller can tell apart from the empty list of an
    // unlock without applications.
    if (_transitionStyle == kTransitionStyleActivating) {
        return std::nullopt;
    }
    return activatingApps();
}

void KSUILockscreenSlideAnimationController::_prepareAnimation() {
    // The default is set first so that each branch below may leave it alone. Coming from the
    // notification centre takes precedence: a duration asked for by the leaving application is
    // then not even read. A setting that is not a number leaves the default standing.
    _animationDuration = kDefaultAnimationDuration;
    if (_fromNC) {
        _animationDuration = KSNotificationCenterController::kTransitionAnimationDuration;
    } else if (const auto leaving = deactivatingApp()) {
        const Value asked = leaving->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDuration);
        if (const auto duration = asked.isNumber() ? asked.asDouble() : std::nullopt) {
            _animationDuration = *duration;
        }
    }
}

void KSUILockscreenSlideAnimationController::_startAnimation() {
    if (_fromCC) {
        // Asks only for an existing control centre, so dismissing it does not create one.
        if (const auto controlCenter = KSControlCenterController::sharedInstanceIfExists()) {
            controlCenter->dismissAnimated(true);
        }
    }
    const auto view = _lockscreenViewController->view();
    const Rect resting = view->frame();
    // Kept for _cleanupAnimation, because sliding out leaves the view's frame above its resting
    // place.
    _restingFrame = resting;
    // The slide runs over the full height of the lock screen, from above.
    Rect away = resting;
    // A frame at y 0 with height 568 gets its away position at y -568, its lower edge just
    // touching the resting frame's top.
    away.origin.y -= resting.size.height;
    const bool slidingIn = _transitionStyle == kTransitionStyleActivating;
    // The start position is set outside the animation block, so the view is there at once and only
    // the move to the target is animated.
    view->setFrame(slidingIn ? away : resting);
    const std::weak_ptr<KSUILockscreenSlideAnimationController> weakSelf =
        sharedFromThis<KSUILockscreenSlideAnimationController>();
    // The animation block holds the view itself, while the completion holds the controller weakly:
    // a pending slide does not keep the controller alive, and if it is gone nothing is reported.
    // The completion ignores its flag, so an interrupted slide also counts as finished.
    TKView::animateWithDurationAnimationsCompletion(
        _animationDuration, [view, target = slidingIn ? resting : away] { view->setFrame(target); },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_finishedSliding();
            }
        });
}

void KSUILockscreenSlideAnimationController::_finishedSliding() {
    _finishedSlidingFlag = true;
    _maybeReportAnimationFinished();
}

bool KSUILockscreenSlideAnimationController::_areApplicationLaunchesFinished() const {
    // The lock screen covers the applications when it comes in, so the slide alone decides the
    // end.
    if (_transitionStyle == kTransitionStyleActivating) {
        return true;
    }
    const auto activating = activatingApps();
    return activating.empty() ||
           std::ranges::any_of(activating, [](const std::shared_ptr<KSWorkspaceApplication>& app) {
               const auto& record = app->application();
               const auto state =
                   record ? record->activationState() : KSApplicationActivationState::NotRunning;
               return state == KSApplicationActivationState::Activated ||
                      state == KSApplicationActivationState::NotRunning;
           });
}

void KSUILockscreenSlideAnimationController::_applicationDependencyStateChanged() {
    if (_areApplicationLaunchesFinished()) {
        _maybeReportAnimationFinished();
    }
}

void KSUILockscreenSlideAnimationController::_maybeReportAnimationFinished() {
    // Called from both the slide and the dependency changes, so an early call simply returns and
    // the later event tries again.
    if (_reportedFinished || !_finishedSlidingFlag || !_areApplicationLaunchesFinished()) {
        return;
    }
    // Set before the notification, so that a call arriving back here during it cannot report a
    // second time.
    _reportedFinished = true;
    _noteAnimationDidFinish();
}

void KSUILockscreenSlideAnimationController::_cleanupAnimation() {
    if (_restingFrame) {
        // The exchange empties the stored frame, so a repeated clean-up does not move the view
        // again, and one without a prior start leaves it untouched.
        _lockscreenViewController->view()->setFrame(*std::exchange(_restingFrame, std::nullopt));
    }
    // Must still run, as it gives back the banner, wallpaper and motion-effect holds of the base
    // class.
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

Value::Dictionary KSUILockscreenSlideAnimationController::_customizedDescriptionProperties() const {
    // Starts from the base class's entries; a key used there as well would be overwritten by the
    // one set here.
    Value::Dictionary properties = KSUIMainScreenAnimationController::_customizedDescriptionProperties();
    properties["transitionStyle"] = Value(_transitionStyle);
    properties["lsVC"] = Value(_lockscreenViewController->description());
    properties["duration"] = Value(_animationDuration);
    properties["fromCC"] = Value(_fromCC);
    properties["fromNC"] = Value(_fromNC);
    properties["finishedSliding"] = Value(_finishedSlidingFlag);
    properties["waitForAppActivationForContextHostView"] = Value(_waitForAppActivationForContextHostView);
    Value::Array hosted;
    for (const auto& identifier : _appsNeedingContextHosting) {
        hosted.emplace_back(identifier);
    }
    properties["appsNeedingContextHosting"] = Value(std::move(hosted));
    return properties;
}
