#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/KSUIAnimationFadeAlertToKestrine.h"
#include "animations/KSDismissOverlaysAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "cover/KSFoyerViewController.h"
#include "cover/KSUIAnimationZoomDownFoyerToHome.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSPictureInPictureUnderLock.h"
#include "lock/KSUIAnimationFadeLockScreenWithNotificationsToKestrine.h"
#include "lock/KSUIAnimationLockScreenToAppZoomIn.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "sillwork/SWSettingFlag.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSMutableSceneSettings.h"

#include <algorithm>
#include <utility>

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

constexpr const char* kOnlyTheLockScreen = "This class can only handle the lockscreen";

// The request checked, and changed for the unlock before the base reads it.
const std::shared_ptr<KSMainWorkspaceTransitionRequest>&
preparedRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    KS_PARAMETER_ASSERT(request != nullptr);
    lockScreenToDeactivate(*request, kOnlyTheLockScreen);
    const bool takesSideDown =
        request->source() == KSActivationSource::ControlCenter || request->source() == KSActivationSource::Accessibility;
    const auto screen = TKScreen::mainScreen();
    const bool onTablet = screen && screen->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
    const auto& host = KSShellServices::current().base().windowHost();
    if (takesSideDown || (onTablet && host)) {
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            if (takesSideDown) {
                context.setEntityForLayoutRole(std::make_shared<KSWorkspaceDeactivatingEntity>(), KSLayoutRole::Side);
            }
            if (onTablet && host) {
                context.setPreferredInterfaceOrientation(host->activeInterfaceOrientation());
            }
        });
    }
    return request;
}

bool anyHasActivationSetting(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& applications,
                             std::uint32_t setting) {
    return std::ranges::any_of(applications,
                               [setting](const auto& application) { return application->boolForActivationSetting(setting); });
}

} // namespace

KSLockScreenToAppsWorkspaceTransaction::KSLockScreenToAppsWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSAlertToAppsWorkspaceTransaction(preparedRequest(request)),
      _lockScreenViewController(lockScreenToDeactivate(*request, kOnlyTheLockScreen)) {
    if (const auto workspace = request->workspace()) {
        _veskaAuthenticationAssertion = workspace->providers().assistant->takeAuthenticationAssertion();
    }
}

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
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    // The home screen stays as it stands under an application coming in from
    // the lock screen, rather than turning beneath its animation.
    if (!isGoingToLauncher() && controller && controller->window()) {
        _disabledAutorotationForUnlockToApp = true;
        controller->window()->beginDisablingInterfaceAutorotation();
    }
    if (controller) {
        controller->disableAnimationForNextIconRotation();
    }
    if (const auto manager = std::dynamic_pointer_cast<KSMainAlertManager>(alertManager())) {
        manager->disablePortraitOrientationLockIfPossibleForAlert(_lockScreenViewController);
    }
    KSAlertToAppsWorkspaceTransaction::_begin();
}

void KSLockScreenToAppsWorkspaceTransaction::_beginTransition() {
    KSAlertToAppsWorkspaceTransaction::_beginTransition();
    if (activatingApplications().size() >= 2) {
        _hidKeyboardForTransition = true;
        _setKeyboardSceneBackgrounded(true);
    }
}

KSLockScreenToAppsWorkspaceTransaction::~KSLockScreenToAppsWorkspaceTransaction() {
    // One that never completed must not leave the home screen unable to turn.
    _endDisablingAutorotationIfNeeded();
}

bool KSLockScreenToAppsWorkspaceTransaction::_endDisablingAutorotationIfNeeded() {
    if (!std::exchange(_disabledAutorotationForUnlockToApp, false)) {
        return false;
    }
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    const auto& window = controller ? controller->window() : nullptr;
    if (!window) {
        return false;
    }
    window->endDisablingInterfaceAutorotation();
    return !window->isInterfaceAutorotationDisabled();
}

void KSLockScreenToAppsWorkspaceTransaction::_setKeyboardSceneBackgrounded(bool backgrounded) const {
    const auto keyboard =
        WKSceneManager::sharedInstance()->sceneWithIdentifier(std::string(TKKeyboardArbiterSceneIdentifier));
    if (keyboard) {
        keyboard->updateSettingsWithBlock(
            [backgrounded](WKSMutableSceneSettings& settings) { settings.setBackgrounded(backgrounded); });
    }
}

bool KSLockScreenToAppsWorkspaceTransaction::_hasPreAnimationTasks() const {
    return _updateStatusBarForLockTeardown || KSAlertToAppsWorkspaceTransaction::_hasPreAnimationTasks();
}

void KSLockScreenToAppsWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::function<void()> completion) {
    if (!_updateStatusBarForLockTeardown) {
        KSAlertToAppsWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::move(completion));
        return;
    }
    KSShellServices::current().lock().lockScreenManager()->updateKestrineStatusBarForLockScreenTeardown();
    if (completion) {
        completion();
    }
}

void KSLockScreenToAppsWorkspaceTransaction::_didComplete() {
    if (_endDisablingAutorotationIfNeeded()) {
        // The device may have turned while the home screen was held: it
        // catches up behind the application, so that it stands as the device
        // does when it shows again.
        if (const auto homeScreen =
                KSShellServices::current().homeScreen().uiController()->window()->homeScreenViewController()) {
            homeScreen->_updateInterfaceOrientationFromActiveInterfaceOrientation(false);
        }
    }
    // The floating video comes back once nothing of the lock is left.
    const auto pip = KSShellServices::current().multitasking().pictureInPictureUnderLockIfExists();
    if (pip && !KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState()) {
        pip->showAfterLockScreen();
    }
    _lockScreenViewController->noteNextUnlockShouldReturnToCallIfPossible(false);
    _lockScreenViewController->didCompleteTransitionOutOfLockScreen();
    if (std::exchange(_hidKeyboardForTransition, false)) {
        _setKeyboardSceneBackgrounded(false);
    }
    KSShellServices::current().alerts().alertItemsController()->activatePendedAlertsIfNecessary();
    if (const auto assertion = std::move(_veskaAuthenticationAssertion)) {
        _veskaAuthenticationAssertion = nullptr;
        assertion->invalidate();
    }
    KSAlertToAppsWorkspaceTransaction::_didComplete();
}

void KSLockScreenToAppsWorkspaceTransaction::_prepareApplicationsForActivationAnimated(bool animated) {
    for (const auto& application : activatingApplications()) {
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromLocked);
    }
    KSAlertToAppsWorkspaceTransaction::_prepareApplicationsForActivationAnimated(animated);
}

bool KSLockScreenToAppsWorkspaceTransaction::_shouldUpdateUnderLockStateForForegroundScenes() const {
    return !anyHasActivationSetting(activatingApplications(), kKSAppActivationSettingFromLockScreenBottomCorner);
}

std::uint64_t KSLockScreenToAppsWorkspaceTransaction::_serialOverlayPreDismissalOptions() const {
    return kKSOverlayDismissAll &
           ~(kKSOverlayDismissNotificationCenter | kKSOverlayDismissControlCenter | kKSOverlayDismissAssistant);
}

bool KSLockScreenToAppsWorkspaceTransaction::_shouldAnimateTransition() const {
    const bool noAnimate = anyHasActivationSetting(activatingApplications(), kKSAppActivationSettingNoAnimate);
    const auto& entity = alert();
    if ((entity->boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption) && !noAnimate) ||
        entity->boolForDeactivationSetting(kKSDeactivationSettingAlertDisableAnimating)) {
        return KSAlertToAppsWorkspaceTransaction::_shouldAnimateTransition();
    }
    return true;
}

std::shared_ptr<KSUIAnimationController> KSLockScreenToAppsWorkspaceTransaction::_animationToKestrine() {
    if (_lockScreenViewController->currentlyAnimatingDeactivation()) {
        return nullptr;
    }
    // The wallpaper hands over as the animation is chosen, so the home
    // screen the animation restores comes up over its own wallpaper.
    _lockScreenViewController->transitionWallpaperFromLock();
    std::shared_ptr<KSUIAnimationController> animation;
    if (const auto legacy = std::dynamic_pointer_cast<KSLockScreenViewController>(_lockScreenViewController)) {
        if (!legacy->wasAutoUnlocked()) {
            animation = std::make_shared<KSUIAnimationFadeAlertToKestrine>(transitionRequest());
        } else if (legacy->isMainPageVisible() && legacy->hasNotifications()) {
            animation = std::make_shared<KSUIAnimationFadeLockScreenWithNotificationsToKestrine>(transitionRequest());
        } else {
            animation = std::make_shared<KSUIAnimationZoomDownLockScreenToHome>(transitionRequest());
        }
    } else if (std::dynamic_pointer_cast<KSFoyerViewController>(_lockScreenViewController)) {
        animation = std::make_shared<KSUIAnimationZoomDownFoyerToHome>(transitionRequest());
    }
    if (animation) {
        _updateStatusBarForLockTeardown = false;
    }
    return animation;
}

std::shared_ptr<KSUIAnimationController> KSLockScreenToAppsWorkspaceTransaction::_animationToApplications() {
    const auto applications = activatingApplications();
    const auto workspace = transitionRequest()->workspace();
    const bool fromOverlay =
        anyHasActivationSetting(applications, kKSAppActivationSettingFromCC) ||
        (workspace && workspace->providers().notifications->isNotificationCenterVisible() &&
         anyHasActivationSetting(applications, kKSAppActivationSettingFromBulletinList));
    setDeactivateAfterNextLaunch(true);
    _updateStatusBarForLockTeardown = false;
    std::shared_ptr<KSUIAnimationController> animation;
    if (applications.size() == 1 &&
        applications.front()->boolForActivationSetting(kKSAppActivationSettingFromLockScreenBottomCorner)) {
        animation = std::make_shared<KSUIAnimationLockScreenToAppCrossfade>(transitionRequest());
    } else {
        animation = std::make_shared<KSUIAnimationLockScreenToAppZoomIn>(transitionRequest());
    }
    constexpr std::uint64_t kOverlayOptions = kKSOverlayDismissNotificationCenter | kKSOverlayDismissControlCenter;
    if (fromOverlay && KSDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(kOverlayOptions)) {
        auto dismissal = std::make_shared<KSDismissOverlaysAnimationController>(transitionRequest(), kOverlayOptions);
        dismissal->addCoordinatingChildTransactionWithSchedulingPolicy(animation, 0);
        return dismissal;
    }
    return animation;
}
