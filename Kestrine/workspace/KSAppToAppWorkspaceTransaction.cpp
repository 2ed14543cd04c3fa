#include "workspace/KSAppToAppWorkspaceTransaction.h"

#include "animations/KSUIAnimationController.h"
#include "applications/KSApplication.h"
#include "banners/KSBannerController.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSDeactivationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include <algorithm>

namespace {

// The banner reason of a dismissal because its application came to the front.
constexpr std::int64_t kBannerDismissalReasonApplicationActivated = 1;

} // namespace

KSAppToAppWorkspaceTransaction::KSAppToAppWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSToAppsWorkspaceTransaction(std::move(request)) {}

void KSAppToAppWorkspaceTransaction::_begin() {
    activateApplications();
    KSToAppsWorkspaceTransaction::_begin();
}

bool KSAppToAppWorkspaceTransaction::_canBeInterrupted() const {
    const auto& controller = animationController();
    return !controller || controller->isReasonableMomentToInterrupt();
}

bool KSAppToAppWorkspaceTransaction::shouldRestoreKestrineContentOnCleanup() const {
    return KSToAppsWorkspaceTransaction::shouldRestoreKestrineContentOnCleanup() &&
           !(_deactivatingAppFromAppToAppGesture && isGoingToLauncher());
}

void KSAppToAppWorkspaceTransaction::_beginTransition() {
    // Once set, kept for the rest of the transaction.
    _deactivatingAppFromAppToAppGesture =
        _deactivatingAppFromAppToAppGesture || std::ranges::any_of(fromApplications(), [](const auto& application) {
            return application->boolForDeactivationSetting(kKSDeactivationSettingAppToAppSystemGesture);
        });
}

void KSAppToAppWorkspaceTransaction::_synchronizeWithSceneUpdates() {
    KSToAppsWorkspaceTransaction::_synchronizeWithSceneUpdates();
    if (std::ranges::any_of(fromApplications(), [](const auto& application) {
            return application->application() && application->application()->behavesLikePhone();
        })) {
        KSWorkspaceClearInterruptedByPhoneFlag();
    }
}

void KSAppToAppWorkspaceTransaction::_handleApplicationDidNotChange(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    if (std::ranges::any_of(toApplications(), [](const auto& toApplication) {
            return toApplication->boolForActivationSetting(kKSAppActivationSettingFromBanner) ||
                   toApplication->boolForActivationSetting(kKSAppActivationSettingFromNotificationContentExtension);
        })) {
        if (const auto banners = KSBannerController::sharedInstanceIfExists()) {
            banners->dismissBannerWithAnimationReason(true, kBannerDismissalReasonApplicationActivated);
        }
    }
    KSToAppsWorkspaceTransaction::_handleApplicationDidNotChange(application);
}

bool KSAppToAppWorkspaceTransaction::_transitionWasCancelled() const {
    return _animation && _animation->transitionWasCancelled();
}

std::shared_ptr<KSUIAnimationController> KSAppToAppWorkspaceTransaction::_setupAnimation() {
    _animation = suggestedAnimationController();
    setSuggestedAnimationController(nullptr);
    return _animation;
}

void KSAppToAppWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>&) {
    const auto& controller = animationController();
    if (controller && controller->waitingToStart()) {
        controller->interrupt();
        _cleanUpAfterAnimation();
    }
}

void KSAppToAppWorkspaceTransaction::_clearAnimation() {
    _animation.reset();
    KSToAppsWorkspaceTransaction::_clearAnimation();
}

void KSAppToAppWorkspaceTransaction::_cleanUpAfterAnimation() {
    _clearAnimation();
    performToAppStateCleanup();
}

void KSAppToAppWorkspaceTransaction::_didComplete() {
    _cleanUpAfterAnimation();
    KSToAppsWorkspaceTransaction::_didComplete();
}
