#include "alerts/KSAlertTransitionAnimationSupport.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "core/KSUIController.h"
#include "core/KSWindowSelfHostWrapper.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "workspace/KSDeactivationSettings.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWPlatform.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

namespace {

constexpr std::int64_t kTabletDeviceClass = 2;
constexpr TimeInterval kTabletDuration = 0.5;
constexpr TimeInterval kPhoneDuration = 0.4;
constexpr TKViewAnimationOptions kStandardFadeOptions =
    TKViewAnimationOptionLayoutSubviews | TKViewAnimationOptionBeginFromCurrentState;

TKView::AnimationCompletion ignoringFinished(std::function<void()> completion) {
    return [completion = std::move(completion)](bool) {
        if (completion) completion();
    };
}

} // namespace

std::shared_ptr<KSWorkspaceAlert> KSAlertAnimationWorkspaceAlertToActivate(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.alertContext();
    return context ? context->alertToActivate() : nullptr;
}

std::shared_ptr<KSWorkspaceAlert> KSAlertAnimationWorkspaceAlertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.alertContext();
    return context ? context->alertToDeactivate() : nullptr;
}

std::shared_ptr<KSAlert> KSAlertAnimationAlertToActivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToActivate(request);
    return entity ? entity->alert() : nullptr;
}

std::shared_ptr<KSAlert> KSAlertAnimationAlertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToDeactivate(request);
    return entity ? entity->alert() : nullptr;
}

TimeInterval KSAlertAnimationDeviceDuration() {
    return SWPlatform::sharedInstance()->deviceClass() == kTabletDeviceClass ? kTabletDuration : kPhoneDuration;
}

void KSAlertAnimationStandardFade(TimeInterval duration, TimeInterval delay, const std::function<void()>& changes,
                                  std::function<void()> completion) {
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(duration, delay, kStandardFadeOptions, changes,
                                                                ignoringFinished(std::move(completion)));
}

void KSAlertAnimationPlainFade(TimeInterval duration, const std::function<void()>& changes,
                               std::function<void()> completion) {
    TKView::animateWithDurationAnimationsCompletion(duration, changes, ignoringFinished(std::move(completion)));
}

TimeInterval KSAlertAnimationSecondsForDeactivationSetting(const KSDeactivationSettingsProtocol& settings,
                                                          std::uint32_t setting, TimeInterval fallback) {
    const Value value = settings.objectForDeactivationSetting(setting);
    return value.isNumber() ? value.doubleValue() : fallback;
}

TimeInterval KSAlertAnimationFadeOutDuration(const KSDeactivationSettingsProtocol& settings) {
    return KSAlertAnimationSecondsForDeactivationSetting(
        settings, kKSDeactivationSettingAnimationDurationForOthersActivation, kKSAlertAnimationFadeDuration);
}

TimeInterval KSAlertAnimationFadeOutDelay(const KSDeactivationSettingsProtocol& settings) {
    return KSAlertAnimationSecondsForDeactivationSetting(
        settings, kKSDeactivationSettingAlertAnimationDelayForOthersActivation, kKSAlertAnimationDelayAfterAlert);
}

void KSAlertAnimationHandOffAlertItems() {
    const auto items = KSAlertItemsController::sharedInstance();
    items->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
    items->moveActiveUnlockedAlertsToPendingWithAnimation(true);
}

void KSAlertAnimationDismissOverlays(const std::function<void()>& finished) {
    if (const auto notificationCenter = KSNotificationCenterController::sharedInstanceIfExists()) {
        notificationCenter->dismissAnimated(false);
    }
    if (finished) finished();
}

void KSAlertAnimationSetWallpaperTunnel(const std::shared_ptr<KSAlert>& alert, bool active) {
    if (alert && alert->isWallpaperTunnelActive() != active) {
        alert->setWallpaperTunnelActive(active);
    }
}

std::shared_ptr<KSWindowSelfHostWrapper> KSAlertAnimationHostApplications(const std::string& requester) {
    const auto controller = KSUIController::sharedInstanceIfExists();
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto applicationsWindow = sceneManager ? sceneManager->window() : nullptr;
    if (!controller || !controller->window() || !applicationsWindow) {
        return nullptr;
    }
    return ks_hostWrapperForUseInWindowHostRequester(applicationsWindow, controller->window(), requester);
}

void KSAlertAnimationStatusBarHiding::begin(const std::string& animationIdentifier) {
    if (!_assertion) {
        _assertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, kLevel, animationIdentifier);
    }
}

void KSAlertAnimationStatusBarHiding::end() {
    if (_assertion) {
        _assertion->invalidate();
        _assertion.reset();
    }
}
