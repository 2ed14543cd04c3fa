#include "core/KSUIController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSLowPowerAlertItem.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSSoundController.h"
#include "backlight/VolumeControl.h"
#include "base/KSAnalytics.h"
#include "base/KSLog.h"
#include "core/KSRestartManager.h"
#include "core/KSSheetController.h"
#include "core/KSUILockOptions.h"
#include "core/Kestrine.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "homescreen/KSFolderBackgroundView.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "power/PowerSource.h"
#include "rearward/RWSHIDEvent.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "telephony/KSInCallAlertManager.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKViewController.h"
#include "update/KSSetupManager.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include <algorithm>

namespace {

constexpr const char* kHandleButtonEventMethod = "_handleButtonEventToSuspendDisplays:displayWasSuspendedOut:";
constexpr const char* kSinglePressUpMethod = "handleHomeButtonSinglePressUp";
constexpr const char* kDismissSwitcherMethod = "dismissAppSwitcherForHomeButtonPress";
constexpr const char* kDoublePressDownMethod = "handleHomeButtonDoublePressDown";
constexpr const char* kActivateSwitcherNoninteractiveEvent = "ActivateSwitcherNoninteractive";
constexpr int kRelockLockSource = 6;

// Holds the flag for the time of one home-button handler, whichever way it returns.
class HandlingHomePress {
public:
    explicit HandlingHomePress(bool& flag) : _flag(flag) { _flag = true; }
    ~HandlingHomePress() { _flag = false; }
    HandlingHomePress(const HandlingHomePress&) = delete;
    HandlingHomePress& operator=(const HandlingHomePress&) = delete;

private:
    bool& _flag;
};

bool uiIsLockedOrLockedOut() {
    const auto lockManager = KSLockScreenManager::sharedInstanceIfExists();
    if (lockManager && lockManager->isUILocked()) {
        return true;
    }
    const auto app = KSApp();
    return app && app->lockOutController() && app->lockOutController()->isLockedOut();
}

bool shellIsExiting() {
    const auto app = KSApp();
    return app && app->restartManager() && app->restartManager()->isPendingExit();
}

} // namespace

std::shared_ptr<KSUIController> KSUIController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSUIController>::get([] {
        auto controller = std::make_shared<KSUIController>();
        controller->_startObserving();
        return controller;
    });
}

std::shared_ptr<KSUIController> KSUIController::sharedInstanceIfExists() {
    return SharedInstance<KSUIController>::ifExists();
}

KSUIController::KSUIController() {
    KS_ASSERT_MAIN_THREAD();
    _window = KSHomeScreenWindow::withScreenDebugNameHomeScreenViewController(nullptr, "Kestrine");
    _window->setWindowLevel(TKWindowLevelNormal - 2);
    _window->makeKeyAndVisible();

    const auto rootViewController = std::dynamic_pointer_cast<TKViewController>(_window->rootViewController());
    _contentView = rootViewController->view();
    _contentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);

    // A login session has no home screen of its own, so no icons.
    const auto session = KSUserSessionController::sharedInstanceIfExists();
    if (!session || !session->isLoginSession()) {
        _iconsView = KSIconController::sharedInstance()->contentView();
        _contentView->insertSubviewAtIndex(_iconsView, 0);
        _iconsView->setFrame(_contentView->bounds());
    }
}

KSUIController::~KSUIController() {
    if (const auto wallpaper = KSWallpaperController::sharedInstanceIfExists()) {
        wallpaper->removeObserverForVariant(this, KSWallpaperVariantHomeScreen);
    }
}

void KSUIController::setIsConnectedToUnsupportedChargingAccessory(bool connected) {
    if (connected == _connectedToUnsupportedChargingAccessory)
        return;
    _connectedToUnsupportedChargingAccessory = connected;
    NotificationCenter::defaultCenter()->post(kUnsupportedChargingAccessoryStatusChangedNotification);
}

void KSUIController::_startObserving() {
    // The home screen turns with the application's active orientation.
    if (const auto application = KSApp()) {
        application->addActiveOrientationObserver(_window->homeScreenViewController());
    }
    KSWallpaperController::sharedInstance()->addObserverForVariant(sharedFromThis<KSUIController>(),
                                                                   KSWallpaperVariantHomeScreen);
    _updateLegibility();
    KSFolderTitleTextField::warmupIfNecessary();
    KSFolderBackgroundView::warmupIfNecessary();
    _connectedToExternalPower = isConnectedToExternalChargingSource();
    NotificationCenter::defaultCenter()->addObserver(
        weak_from_this(), std::string(PowerSource::kDidChangeNotification), nullptr,
        [this](const Notification&) {
            const bool connected = isConnectedToExternalChargingSource();
            if (connected != _connectedToExternalPower) {
                _connectedToExternalPower = connected;
                NotificationCenter::defaultCenter()->post(kACStatusChangedNotification);
            }
            KSLowPowerAlertItem::setBatteryLevel(
                static_cast<std::uint32_t>(PowerSource::current()->state().batteryLevel));
        });
    _installSystemGestures();
}

float KSUIController::batteryCapacity() const {
    return static_cast<float>(PowerSource::current()->state().batteryLevel) /
           PowerSource::kMaximumBatteryLevel;
}

bool KSUIController::supportsDetailedBatteryCapacity() const {
    return DeviceInfo::capabilityAnswer("gas-gauge-battery").boolValue();
}

bool KSUIController::isConnectedToExternalChargingSource() const {
    return PowerSource::current()->state().externalPowerConnected;
}

// --- Content

void KSUIController::restoreContent() {
    restoreContentUpdatingStatusBar(true);
}

void KSUIController::restoreContentUpdatingStatusBar(bool updateStatusBar) {
    KS_ASSERT_MAIN_THREAD();
    if (uiIsLockedOrLockedOut()) {
        Value::Dictionary options;
        options[kKSUILockOptionsUseScreenOffModeKey] = Value(false);
        options[kKSUILockOptionsLockAutomaticallyKey] = Value(true);
        options[kKSUILockOptionsForceLockKey] = Value(true);
        KSLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(kRelockLockSource, Value(options));
        return;
    }
    if (shellIsExiting()) {
        return;
    }
    _setHidden(false);
    _wasTornDownWhenBeganRequiring = false;
    if (_iconsView) {
        _contentView->insertSubviewAtIndex(_iconsView, 0);
        _iconsView->setFrame(_contentView->bounds());
        _iconsView->layoutIfNeeded();
    }
    _closeOpenFolderIfNecessary();
    _window->makeKeyWindow();
    if (const auto iconController = KSIconController::sharedInstanceIfExists()) {
        iconController->updateNumberOfRowsWithDuration(0);
    }
    if (updateStatusBar) {
        updateStatusBarLegibility();
    }
    _switchToHomeScreenWallpaperAnimated(true);
}

void KSUIController::restoreContentAndUnscatterIconsAnimated(bool animated) {
    restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(animated, 0, nullptr);
}

void KSUIController::restoreContentAndUnscatterIconsAnimatedWithCompletion(
    bool animated, std::function<void(bool finished)> completion) {
    restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(animated, 0, std::move(completion));
}

void KSUIController::restoreContentAndUnscatterIconsAnimatedAfterDelayWithCompletion(
    bool animated, double delay, std::function<void(bool finished)> completion) {
    restoreContent();
    if (const auto iconController = KSIconController::sharedInstanceIfExists()) {
        iconController->unscatterAnimatedAfterDelayWithCompletion(animated, delay, std::move(completion));
    } else if (completion) {
        completion(true);
    }
}

void KSUIController::tearDownIconListAndBar() {
    KS_ASSERT_MAIN_THREAD();
    if (const auto responder = _window->firstResponder()) {
        responder->resignFirstResponder();
    }
    for (const auto& subview : _contentView->subviews()) {
        subview->removeFromSuperview();
    }
}

bool KSUIController::_isIconListAndBarTornDown() const {
    return _contentView->subviews().empty();
}

void KSUIController::beginRequiringContentForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(!reason.empty() && "reason");
    const bool wasEmpty = _contentRequiringReasons.empty();
    ++_contentRequiringReasons[reason];
    if (wasEmpty) {
        const bool tornDown = _isIconListAndBarTornDown();
        restoreContent();
        _wasTornDownWhenBeganRequiring = tornDown;
    }
}

void KSUIController::endRequiringContentForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(!reason.empty() && "reason");
    const auto found = _contentRequiringReasons.find(reason);
    if (found == _contentRequiringReasons.end()) {
        return;
    }
    if (--found->second == 0) {
        _contentRequiringReasons.erase(found);
    }
    if (_contentRequiringReasons.empty() && _wasTornDownWhenBeganRequiring) {
        tearDownIconListAndBar();
    }
}

void KSUIController::stopRestoringIconList() {
    if (const auto iconController = KSIconController::sharedInstanceIfExists()) {
        iconController->removeAllIconAnimations();
    }
}

void KSUIController::_setHidden(bool hidden) {
    _contentView->setAlpha(hidden ? 0 : 1);
}

void KSUIController::_closeOpenFolderIfNecessary() {
    const auto iconController = KSIconController::sharedInstanceIfExists();
    if (iconController && iconController->hasOpenFolder()) {
        iconController->popToCurrentRootIconList();
    }
}

void KSUIController::_switchToHomeScreenWallpaperAnimated(bool) {
    const auto wallpaper = KSWallpaperController::sharedInstance();
    if (wallpaper->variant() == KSWallpaperVariantHomeScreen) {
        return;
    }
    // The wallpaper has no window of its own to animate yet, so the variant
    // changes without animation factories.
    wallpaper->setWindowLevel(TKWindowLevelNormal - 3);
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(KSWallpaperVariantHomeScreen, nullptr,
                                                                             nullptr, nullptr);
}

// --- Legibility

std::shared_ptr<const TKLegibilitySettings> KSUIController::_legibilitySettings() const {
    if (const auto wallpaper = KSWallpaperController::sharedInstanceIfExists()) {
        if (auto settings = wallpaper->legibilitySettingsForVariant(KSWallpaperVariantHomeScreen)) {
            return settings;
        }
    }
    return std::make_shared<TKLegibilitySettings>(1, nullptr);
}

std::shared_ptr<const TKLegibilitySettings> KSUIController::_currentFolderLegibilitySettings() const {
    const auto iconController = KSIconController::sharedInstanceIfExists();
    if (iconController && iconController->legibilitySettings()) {
        return iconController->legibilitySettings();
    }
    return _legibilitySettings();
}

void KSUIController::_updateLegibility() {
    const auto settings = _legibilitySettings();
    KSLogCommon().info("Using legibility settings: %@", settings->description());
    KSMainSwitcherViewController::sharedInstance()->setLegibilitySettings(settings);
    if (const auto iconController = KSIconController::sharedInstanceIfExists()) {
        iconController->setLegibilitySettings(settings);
    }
    updateStatusBarLegibility();
}

void KSUIController::updateStatusBarLegibility() {
    _statusBarLegibilitySettings = _currentFolderLegibilitySettings();
    // Over the home screen the bar takes the plain style, drawn legibly over the wallpaper.
    const auto legibility = _statusBarLegibilitySettings;
    const auto homeScreenLook = [&legibility](KSMutableAppStatusBarSettings& settings) {
        settings.setStyle(0);
        settings.setLegibilitySettings(legibility);
    };
    if (_statusBarAssertion) {
        _statusBarAssertion->modifySettingsWithBlock(homeScreenLook);
        return;
    }
    auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
    homeScreenLook(*settings);
    _statusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(settings, 0, kHomeScreenStatusBarReason);
}

void KSUIController::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>&, std::int64_t variant) {
    if (variant == KSWallpaperVariantHomeScreen) {
        _updateLegibility();
    }
}

void KSUIController::wallpaperDidChangeForVariant(std::int64_t variant) {
    if (variant == KSWallpaperVariantHomeScreen) {
        _updateLegibility();
    }
}

// --- Home button

bool KSUIController::_handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(bool tellTopAlert,
                                                                               bool* displayWasSuspendedOut) {
    KS_ASSERT_MAIN_THREAD();
    if (displayWasSuspendedOut) {
        *displayWasSuspendedOut = false;
    }
    const auto foreground = KSWorkspaceForegroundApplications();
    const auto isInForeground = [&foreground](const std::shared_ptr<KSApplication>& application) {
        return std::find(foreground.begin(), foreground.end(), application) != foreground.end();
    };
    const auto app = KSApp();
    const auto interceptApp = app ? app->menuButtonInterceptApp() : nullptr;
    if (interceptApp && interceptApp->isRunning() &&
        (!app->menuButtonInterceptAppEnabledForever() || isInForeground(interceptApp))) {
        KSLogHome().info("%{public}@ result: intercepting menu button event and forwarding to %{public}@",
                         kHandleButtonEventMethod, interceptApp->bundleIdentifier());
        KSSendMenuButtonToApplication(interceptApp->bundleIdentifier(), interceptApp->pid());
        if (!app->menuButtonInterceptAppEnabledForever()) {
            app->setMenuButtonInterceptAppForever(nullptr, false);
        }
        return true;
    }
    const auto appController = KSApplicationController::sharedInstanceIfExists();
    const auto setupApplication = appController ? appController->setupApplication() : nullptr;
    if (setupApplication && isInForeground(setupApplication)) {
        KSLogHome().info("%{public}@ result: ignoring because setup is active", kHandleButtonEventMethod);
        return true;
    }
    const auto setupManager = KSSetupManager::sharedInstanceIfExists();
    const bool authenticated =
        app && app->authenticationController() && app->authenticationController()->isAuthenticated();
    if (setupManager && setupManager->isInSetupMode() && authenticated && !KSWorkspaceActiveAlert()) {
        KSLogHome().info("%{public}@ result: activating setup", kHandleButtonEventMethod);
        if (setupApplication) {
            KSWorkspaceActivateApplication(setupApplication);
        }
        return true;
    }
    const auto lockManager = KSLockScreenManager::sharedInstanceIfExists();
    if (lockManager && lockManager->isInLostMode() && !foreground.empty() && foreground.front()->behavesLikePhone()) {
        KSLogHome().info("%{public}@ result: ignoring because we're in lost mode and have a foreground app that "
                         "behaves like phone",
                         kHandleButtonEventMethod);
        return true;
    }
    if (KSInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress()) {
        KSLogHome().info("%{public}@ result: ignoring because ending call for lock button press",
                         kHandleButtonEventMethod);
        return true;
    }
    if (const auto alert = KSWorkspaceActiveAlert()) {
        KSLogHome().info("%{public}@ result: top alert handled it: %{public}@", kHandleButtonEventMethod,
                         alert->description());
        if (tellTopAlert) {
            alert->handleMenuButtonTap();
        }
        return true;
    }
    const int alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    if ((alertState & kKSAlertStateSomethingModalShowing) && !(alertState & kKSAlertStateCanDeactivateForMenuClick)) {
        KSLogHome().info("%{public}@ result: ignoring because an alert is showing", kHandleButtonEventMethod);
        return true;
    }
    if (KSWorkspaceActivateKestrine()) {
        KSLogHome().info("%{public}@ result: suspending all displays", kHandleButtonEventMethod);
        if (displayWasSuspendedOut) {
            *displayWasSuspendedOut = true;
        }
        return true;
    }
    if (alertState & kKSAlertStateSomethingModalShowing) {
        KSLogHome().info("%{public}@ result: ignoring because attempting to dismiss alert items",
                         kHandleButtonEventMethod);
        KSAlertItemsController::sharedInstance()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        return true;
    }
    // The icon controller turns the home window's content.
    const auto iconController = KSIconController::sharedInstanceIfExists();
    if (iconController && iconController->isRotating()) {
        KSLogHome().info("%{public}@ result: ignoring because we're rotating", kHandleButtonEventMethod);
        return true;
    }
    return false;
}

int KSUIController::_dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture() {
    const auto alertItemsController = KSAlertItemsController::sharedInstance();
    const auto sheetController = KSSheetController::sharedInstance();
    const auto app = KSApp();
    const auto coordinator = app ? app->modalAlertPresentationCoordinator() : nullptr;
    int state = 0;
    if (alertItemsController->hasVisibleAlert() || sheetController->isShowingSheets() ||
        (coordinator && coordinator->isShowingModalAlert())) {
        state |= kKSAlertStateSomethingModalShowing;
    }
    if (alertItemsController->canDeactivateAlertForMenuClickOrSystemGesture()) {
        state |= kKSAlertStateCanDeactivateForMenuClick;
    }
    sheetController->dismissAllSheets();
    return state;
}

bool KSUIController::handleHomeButtonSinglePressUp() {
    KS_ASSERT_MAIN_THREAD();
    HandlingHomePress handling(_handlingHomePress);
    if (_handleButtonEventToSuspendDisplaysDisplayWasSuspendedOut(true, nullptr)) {
        return true;
    }
    const auto iconController = KSIconController::sharedInstanceIfExists();
    if (iconController && KSWorkspaceIsIdleOnHomeScreen(false) && !iconController->isScrolling()) {
        iconController->handleHomeButtonTap();
        KSLogHome().info("%{public}@ result: icon controller handled it", kSinglePressUpMethod);
        return true;
    }
    return false;
}

bool KSUIController::dismissAppSwitcherForHomeButtonPress() {
    KS_ASSERT_MAIN_THREAD();
    HandlingHomePress handling(_handlingHomePress);
    const auto queue = WKWorkspaceEventQueue::sharedInstanceIfExists();
    const bool activationQueued = queue && queue->hasEventWithPrefix(kActivateSwitcherNoninteractiveEvent);
    if (!isAppSwitcherShowing() && !activationQueued) {
        return false;
    }
    if (KSWorkspaceActiveAlert()) {
        return false;
    }
    KSMainSwitcherViewController::sharedInstance()->dismissSwitcherNoninteractively();
    KSLogHome().info("%{public}@ result: dismissing app switcher", kDismissSwitcherMethod);
    return true;
}

bool KSUIController::handleHomeButtonDoublePressDown() {
    KS_ASSERT_MAIN_THREAD();
    KSAnalytics::sharedInstance()->addValueForScalarKey(
        1, isAppSwitcherShowing() ? "com.orvane.multitasking.switcher.doublemenutogglewhileshowing"
                                  : "com.orvane.multitasking.switcher.doublemenutogglewhilehidden");
    KSLogHome().info("%{public}@ result: activating app switcher", kDoublePressDownMethod);
    KSMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
    return true;
}

bool KSUIController::isAppSwitcherShowing() const {
    const auto switcher = KSMainSwitcherViewController::sharedInstanceIfExists();
    return switcher && switcher->isVisible();
}

// --- Volume buttons

void KSUIController::handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event) {
        return;
    }
    if (event->isDown()) {
        if (KSSoundController::sharedInstance()->handleVolumeButtonDownEvent()) {
            KSLogVolume().log("volume event killed because KSSoundController handled it");
            return;
        }
        // No alert display and no lock-screen media controls take volume
        // presses yet, so the volume control gets every one.
        _volumeHandler = VolumeControl::sharedVolumeControl();
    }
    // A release goes to whoever took the press.
    if (!_volumeHandler) {
        return;
    }
    KSLogVolume().info("sending volume buttonDown event to %{public}@", "VolumeControl");
    _volumeHandler->handleVolumeEvent(event);
}

// --- Icon launch

void KSUIController::launchIconFromLocationContext(const std::shared_ptr<KSIcon>& icon, KSIconLocation location,
                                                   const std::shared_ptr<Object>& context) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(icon != nullptr);
    icon->launchFromLocationContext(location, context);
}

void KSUIController::activateApplicationFromIconLocation(const std::shared_ptr<KSApplication>& application,
                                                         const KSLeafIcon& icon, KSIconLocation location) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    stopRestoringIconList();
    if (!KSWorkspaceIsIdleOnHomeScreen(location == KSIconLocation::CarDisplay)) {
        KSLogCommon().info("Dropping the launch of %@ from its icon: the home screen is busy",
                           application->bundleIdentifier());
        application->clearActivationSettings();
        application->clearProcessSettings();
        return;
    }
    if (location == KSIconLocation::CarDisplay) {
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCorvid);
    } else if (location == KSIconLocation::HomeScreen) {
        application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromHomeScreen);
    }
    if (const auto leafIdentifier = icon.leafIdentifier()) {
        application->setObjectForActivationSetting(Value(*leafIdentifier),
                                                   kKSAppActivationSettingFromIconWithLeafIdentifier);
    }
    activateApplication(application);
}

void KSUIController::activateApplication(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    stopRestoringIconList();
    application->setFlagForActivationSetting(SWSettingFlagNotSet, kKSAppActivationSettingSuspended);
    KSWorkspaceActivateApplication(application);
}

void KSUIController::setAllowIconRotationForReason(bool allow, const std::string& reason) {
    _window->homeScreenViewController()->setAllowIconRotationForReason(allow, reason);
}

bool KSUIController::allowsIconRotation() const {
    return _window->homeScreenViewController()->allowsIconRotation();
}
