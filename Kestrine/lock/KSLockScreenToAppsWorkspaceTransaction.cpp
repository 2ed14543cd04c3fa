#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "animations/KSUIAnimationFadeLockScreenWithNotificationsToKestrine.h"
#include "animations/KSUIAnimationLockScreenToAppZoomIn.h"
#include "animations/KSUIAnimationZoomDownFoyerToHome.h"
#include "cover/KSFoyerViewController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWSettingFlag.h"

#include <algorithm>

namespace {

// The lock-screen controller the request takes down; a request for anything else is a programming error.
std::shared_ptr<KSLockScreenViewControllerBase>
lockScreenToDeactivate(const KSMainWorkspaceTransitionRequest& request, const char* reason) {
    const auto& alertContext = request.alertContext();
    const auto& leaving = alertContext ? alertContext->alertToDeactivate() : nullptr;
    KS_PARAMETER_ASSERT(leaving != nullptr);
    auto controller = std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(leaving->alert());
    KS_ASSERT(controller != nullptr, reason);
    return controller;
}

} // namespace

KSLockScreenToAppsWorkspaceTransaction::KSLockScreenToAppsWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAppsWorkspaceTransaction(request),
      _lockScreenViewController(lockScreenToDeactivate(*request, "This class can only handle the lockscreen")) {}

Value::Dictionary KSLockScreenToAppsWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSAlertToAppsWorkspaceTransaction::_customizedDescriptionProperties();
    if (const auto found = properties.find("fromAlert"); found != properties.end()) {
        properties["fromLockScreen"] = std::move(found->second);
        properties.erase(found);
    }
    return properties;
}

void KSLockScreenToAppsWorkspaceTransaction::_begin() {
    _updateStatusBarForLockTeardown = true;
    KSAlertToAppsWorkspaceTransaction::_begin();
}

bool KSLockScreenToAppsWorkspaceTransaction::_hasPreAnimationTasks() const {
    return _updateStatusBarForLockTeardown || KSAlertToAppsWorkspaceTransaction::_hasPreAnimationTasks();
}

void KSLockScreenToAppsWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::function<void()> completion) {
    if (!_updateStatusBarForLockTeardown) {
        KSAlertToAppsWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::move(completion));
        return;
    }
    KSLockScreenManager::sharedInstance()->updateKestrineStatusBarForLockScreenTeardown();
    if (completion) {
        completion();
    }
}

void KSLockScreenToAppsWorkspaceTransaction::_didComplete() {
    _lockScreenViewController->noteNextUnlockShouldReturnToCallIfPossible(false);
    _lockScreenViewController->didCompleteTransitionOutOfLockScreen();
    KSAlertItemsController::sharedInstance()->activatePendedAlertsIfNecessary();
    KSAlertToAppsWorkspaceTransaction::_didComplete();
}

void KSLockScreenToAppsWorkspaceTransaction::_prepareApplicationsForActivationAnimated(bool animated) {
    for (const auto& application : activatingApplications()) {
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromLocked);
    }
    KSAlertToAppsWorkspaceTransaction::_prepareApplicationsForActivationAnimated(animated);
}

bool KSLockScreenToAppsWorkspaceTransaction::_shouldAnimateTransition() const {
    const auto applications = activatingApplications();
    const bool noAnimate = std::ranges::any_of(applications, [](const auto& application) {
        return application->boolForActivationSetting(kKSAppActivationSettingNoAnimate);
    });
    const auto& entity = alert();
    if ((entity->boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption) && !noAnimate) ||
        entity->boolForDeactivationSetting(kKSDeactivationSettingAlertDisableAnimating)) {
        return KSAlertToAppsWorkspaceTransaction::_shouldAnimateTransition();
    }
    return true;
}

std::shared_ptr<KSUIAnimationController> KSLockScreenToAppsWorkspaceTransaction::_animationToKestrine() {
    if (std::dynamic_pointer_cast<KSFoyerViewController>(_lockScreenViewController)) {
        return std::make_shared<KSUIAnimationZoomDownFoyerToHome>(transitionRequest());
    }
    if (const auto legacy = std::dynamic_pointer_cast<KSLockScreenViewController>(_lockScreenViewController);
        legacy && legacy->wasAutoUnlocked()) {
        if (legacy->isMainPageVisible() && legacy->hasNotifications()) {
            return std::make_shared<KSUIAnimationFadeLockScreenWithNotificationsToKestrine>(transitionRequest());
        }
        return std::make_shared<KSUIAnimationZoomDownLockScreenToHome>(transitionRequest());
    }
    return KSAlertToAppsWorkspaceTransaction::_animationToKestrine();
}

std::shared_ptr<KSUIAnimationController> KSLockScreenToAppsWorkspaceTransaction::_animationToApplications() {
    if (auto animation = KSAlertToAppsWorkspaceTransaction::_animationToApplications()) {
        return animation;
    }
    const auto applications = activatingApplications();
    if (applications.size() == 1 &&
        applications.front()->boolForActivationSetting(kKSAppActivationSettingFromLockScreenBottomCorner)) {
        return std::make_shared<KSUIAnimationLockScreenToAppCrossfade>(transitionRequest());
    }
    return std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(transitionRequest());
}
