#include "lock/KSUILockscreenSlideAnimationController.h"

#include "animations/KSAnimationUtilities.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "legacylock/KSLockScreenClippedSlideController.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <utility>

namespace {

std::shared_ptr<KSLockScreenViewControllerBase>
lockScreenOf(const std::shared_ptr<KSWorkspaceAlert>& entity) {
    return entity ? std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(entity->alert()) : nullptr;
}

// The notification centre as the request's workspace sees it.
std::shared_ptr<KSNotificationsWorkspaceProvider>
notificationCenterOf(const KSWorkspaceTransitionRequest& request) {
    const auto workspace = request.workspace();
    return workspace ? workspace->providers().notifications : nullptr;
}

} // namespace

KSUILockscreenSlideAnimationController::KSUILockscreenSlideAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIMainScreenAnimationController(std::move(transitionRequest)) {
    const auto& alertContext = workspaceTransitionRequest()->alertContext();
    const auto activating = alertContext ? lockScreenOf(alertContext->alertToActivate()) : nullptr;
    const auto deactivating = alertContext ? lockScreenOf(alertContext->alertToDeactivate()) : nullptr;
    if (static_cast<bool>(activating) == static_cast<bool>(deactivating)) {
        RaiseInternalInconsistency("Must be either activating or deactivating lock screen");
    }
    _lockscreenViewController = activating ? activating : deactivating;
    _transitionStyle = activating ? kTransitionStyleActivating : kTransitionStyleDeactivating;
    _lockscreenClippedSlideController =
        std::make_unique<KSLockScreenClippedSlideController>(_lockscreenViewController);
    const auto& applicationContext = workspaceTransitionRequest()->applicationContext();
    if (deactivating && applicationContext) {
        for (const auto& application : applicationContext->applications()) {
            _fromCC |= application->boolForActivationSetting(kKSAppActivationSettingFromCC);
            _fromNC |= application->boolForActivationSetting(kKSAppActivationSettingFromBulletinList);
        }
    }
}

KSUILockscreenSlideAnimationController::~KSUILockscreenSlideAnimationController() = default;

void KSUILockscreenSlideAnimationController::_willSetupStartDependencies() {
    const bool unlocking = _transitionStyle == kTransitionStyleDeactivating;
    const auto activating = activatingApps();
    // Coming from an overlay, the applications that come up are the ones seen.
    const auto examined = (unlocking && _fromCC) || _fromNC ? activating : deactivatingApps();
    bool anyNotRunning = false;
    for (const auto& application : examined) {
        if (KSAnimationUtilities::requiresLiveHostView(*application)) {
            if (const auto& identifier = application->bundleIdentifier()) {
                _appsNeedingContextHosting.push_back(*identifier);
            }
        }
        const auto& record = application->application();
        anyNotRunning |= !record || !KSApplicationLifecycle::shouldHaveContextsForActivationState(
                                        record->lifecycle().activationState());
    }
    _waitForAppActivationForContextHostView = unlocking && !activating.empty() && anyNotRunning;
}

std::shared_ptr<const SWAnimationSettings> KSUILockscreenSlideAnimationController::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(_animationDuration);
}

std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
KSUILockscreenSlideAnimationController::_animationProgressDependencies() const {
    if (_transitionStyle == kTransitionStyleActivating) {
        return std::nullopt;
    }
    return activatingApps();
}

void KSUILockscreenSlideAnimationController::_prepareAnimation() {
    _animationDuration = kDefaultAnimationDuration;
    if (_fromNC) {
        if (const auto notificationCenter = notificationCenterOf(*workspaceTransitionRequest())) {
            _animationDuration = notificationCenter->notificationCenterTransitionDuration();
        }
    } else if (const auto leaving = deactivatingApp()) {
        const Value asked = leaving->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDuration);
        if (const auto duration = asked.isNumber() ? asked.asDouble() : std::nullopt) {
            _animationDuration = *duration;
        }
    }

    // The applications as they stand behind the lock screen: those it covers
    // when it comes, those it uncovers when it goes.
    _animationWrapperView = KSAnimationUtilities::mainDisplayAnimationWrapperView(
        _animationIdentifier(), _transitionStyle == kTransitionStyleActivating);
    if (_animationWrapperView) {
        KSAnimationUtilities::showWrappedApplicationsLiveOrAsPictures(*_animationWrapperView,
                                                                      _appsNeedingContextHosting);
    }
    _lockscreenClippedSlideController->setHidesKestrineStatusBarInitially(true);
    if (_animationWrapperView && containerView()) {
        containerView()->addSubview(_animationWrapperView);
    }
}

void KSUILockscreenSlideAnimationController::startAnimation() {
    if (_fromCC) {
        if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
            controlCenter->dismissAnimated(true);
        }
    }
    const auto& slide = _lockscreenClippedSlideController;
    if (_fromCC || _transitionStyle == kTransitionStyleActivating) {
        slide->setShouldSlideLockScreenView(true);
        slide->setWantsFakeStatusBar(true);
    }
    slide->setCleanupManually(true);
    slide->setViewToClip(_animationWrapperView);
    const std::weak_ptr<KSUILockscreenSlideAnimationController> weakSelf =
        sharedFromThis<KSUILockscreenSlideAnimationController>();
    const auto finishedSliding = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_finishedSliding();
        }
    };
    if (!_fromNC) {
        slide->performTransitionDurationDelayCompletion(_transitionStyle, _animationDuration, 0,
                                                        finishedSliding);
        return;
    }
    // The notification centre goes up and the lock screen's edge goes with it.
    _setGrabbersHiddenForNotificationCenterSlide(true);
    const auto notificationCenter = notificationCenterOf(*workspaceTransitionRequest());
    slide->performTransitionWithAnimator(
        _transitionStyle, [finishedSliding, notificationCenter](
                              const KSLockScreenClippedSlideController::Stepper& stepper,
                              const KSLockScreenClippedSlideController::Completion& completion) {
            if (!stepper || !notificationCenter) {
                finishedSliding();
                completion(true);
                return;
            }
            DispatchQueue::main()->async([notificationCenter, stepper, completion, finishedSliding] {
                notificationCenter->dismissNotificationCenterWithStepper(stepper,
                                                                         [completion, finishedSliding] {
                                                                             finishedSliding();
                                                                             completion(true);
                                                                         });
            });
        });
}

void KSUILockscreenSlideAnimationController::_setGrabbersHiddenForNotificationCenterSlide(bool hidden) const {
    const auto view = std::dynamic_pointer_cast<KSLockScreenView>(_lockscreenViewController->view());
    if (view) {
        view->grabbers().setTopBottomGrabbersHiddenForRequester(hidden, kNotificationCenterSlideRequester);
    }
}

void KSUILockscreenSlideAnimationController::_finishedSliding() {
    _finishedSlidingFlag = true;
    _maybeReportAnimationFinished();
}

bool KSUILockscreenSlideAnimationController::areApplicationLaunchesFinished() const {
    if (_transitionStyle == kTransitionStyleActivating) {
        return true;
    }
    const auto activating = activatingApps();
    return activating.empty() ||
           std::ranges::any_of(activating, [](const std::shared_ptr<KSWorkspaceApplication>& app) {
               const auto& record = app->application();
               const auto state =
                   record ? record->lifecycle().activationState() : KSApplicationActivationState::NotRunning;
               return state == KSApplicationActivationState::Activated ||
                      state == KSApplicationActivationState::NotRunning;
           });
}

void KSUILockscreenSlideAnimationController::_applicationDependencyStateChanged() {
    if (areApplicationLaunchesFinished()) {
        _maybeReportAnimationFinished();
    }
}

void KSUILockscreenSlideAnimationController::_maybeReportAnimationFinished() {
    if (_reportedFinished || !_finishedSlidingFlag || !areApplicationLaunchesFinished()) {
        return;
    }
    _reportedFinished = true;
    _noteAnimationDidFinish();
}

void KSUILockscreenSlideAnimationController::_cleanupAnimation() {
    if (const auto slide = std::exchange(_lockscreenClippedSlideController, nullptr)) {
        slide->cleanupIfNecessary();
    }
    if (const auto wrapper = std::exchange(_animationWrapperView, nullptr)) {
        wrapper->invalidate();
        wrapper->removeFromSuperview();
    }
    // The lock screen is shown again on the next lock with its grabbers.
    if (_fromNC) {
        _setGrabbersHiddenForNotificationCenterSlide(false);
    }
    KSUIMainScreenAnimationController::_cleanupAnimation();
}

Value::Dictionary KSUILockscreenSlideAnimationController::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSUIMainScreenAnimationController::_customizedDescriptionProperties();
    properties["transitionStyle"] = Value(_transitionStyle);
    properties["lsVC"] = Value(_lockscreenViewController->description());
    properties["lsClippedSlideController"] =
        Value(_lockscreenClippedSlideController ? "<KSLockScreenClippedSlideController>" : "(none)");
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
