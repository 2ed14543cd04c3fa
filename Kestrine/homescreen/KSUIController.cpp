#include "homescreen/KSUIController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "alerts/KSLowPowerAlertItem.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSSoundController.h"
#include "backlight/VolumeControl.h"
#include "base/KSAnalytics.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSVolumeEventHandling.h"
#include "base/KSWindowHost.h"
#include "batterydevices/TQBatteryDevice.h"
#include "batterydevices/TQBatteryDeviceController.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "homescreen/KSFolderBackgroundView.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "kestrineui/KSUISound.h"
#include "power/PowerSource.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSHIDEvent.h"
#include "scenes/KSSheetController.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSMediaController.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "telephony/KSInCallAlertManager.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKRotationContentSettings.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKViewController.h"
#include "wallpaper/KSWallpaperController.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSSetupStateProvider.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kHandleButtonEventMethod = "_handleButtonEventToSuspendDisplays:displayWasSuspendedOut:";
constexpr const char* kSinglePressUpMethod = "handleHomeButtonSinglePressUp";
constexpr const char* kDismissSwitcherMethod = "dismissAppSwitcherForHomeButtonPress";
constexpr const char* kDoublePressDownMethod = "handleHomeButtonDoublePressDown";
constexpr const char* kActivateSwitcherNoninteractiveEvent = "ActivateSwitcherNoninteractive";
// Posted as the older lock screen's away view comes up.
constexpr std::string_view kAwayViewActivatedNotification = "KSAwayViewActivatedNotification";
constexpr const char* kUpdateLayoutForStatusBarHeightChangeEvent = "updateLayoutForStatusBarHeightChange";
// The unlock sources of a change of external power and of a charging accessory.
// The shell UI library's feedback event of a connected power source.
constexpr std::int64_t kConnectedToPowerFeedbackEventType = 1003;
constexpr const char* kBatteryAtCriticalLevelReason = "BatteryAtCriticalLevel";
constexpr const char* kFullyChargedNotification = "com.orvane.kestrine.fullycharged";
constexpr const char* kPluggedInNotification = "com.orvane.kestrine.pluggedin";
constexpr const char* kChargingAccessoriesHandlerIdentifier = "KSUIController";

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

// The battery as a power-source status tells it; while the power
// preference "hideACPower" is set, never on external power nor charging.
struct BatteryReading {
    float capacity = 0;
    bool onAC = false;
    bool fullyCharged = false;
    bool charging = false;
    bool chargeIncapable = false;
    bool unsupportedCharger = false;
};

BatteryReading readBattery(const Value& status) {
    const bool hideACPower = KSShellServices::current().base().localDefaults()->powerDefaults()->hideACPower();
    BatteryReading reading;
    const auto current = static_cast<float>(status["CurrentCapacity"].integerValue());
    const auto maximum = static_cast<float>(status["MaxCapacity"].integerValue());
    // Zero over zero, and any charge over no maximum, read as full.
    float fraction = maximum == 0 && current >= 0 ? 1.0F : current / maximum;
    if (std::isnan(fraction)) {
        fraction = 1.0F;
    }
    reading.capacity = std::clamp(fraction, 0.0F, 1.0F);
    const bool externalConnected = status["ExternalConnected"].boolValue();
    const bool chargeCapable = status["ExternalChargeCapable"].boolValue();
    reading.onAC = !hideACPower && externalConnected;
    reading.fullyCharged = status["FullyCharged"].boolValue() || reading.capacity > 0.999F;
    reading.charging = !hideACPower && !reading.fullyCharged && status["IsCharging"].boolValue();
    // The platform's unsupported-operation code, as the adapter reports it.
    constexpr auto kUnsupportedOperation = static_cast<std::int32_t>(0xE00002C7U);
    reading.unsupportedCharger = !externalConnected && !chargeCapable &&
                                 static_cast<std::int32_t>(status["AdapterInfo"].integerValue()) ==
                                     kUnsupportedOperation;
    reading.chargeIncapable = reading.onAC && !chargeCapable;
    return reading;
}

// The lock screen as the main workspace reaches it (none before the workspace is made).
std::shared_ptr<KSLockScreenTransactionProvider> lockScreenProvider() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().lockScreen : nullptr;
}

bool uiIsLockedOrLockedOut() {
    if (const auto lockScreen = lockScreenProvider(); lockScreen && lockScreen->isUILockedIfMade()) {
        return true;
    }
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = access ? access->lockOutController() : nullptr;
    return lockOut && lockOut->isLockedOut();
}

bool shellIsExiting() {
    const auto& restart = KSShellServices::current().workspace().restartHost();
    return restart && restart->isPendingExit();
}

} // namespace

std::shared_ptr<KSUIController> KSUIController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSUIController>();
    controller->_startObserving();
    return controller;
}

std::shared_ptr<KSUIController> KSHomeScreenServices::uiController() {
    return _made(_uiController, &KSUIController::create);
}

KSUIController::KSUIController() {
    KS_ASSERT_MAIN_THREAD();
    // The home window is in the shell's own scene, where the switcher and the transitions host it.
    const auto& shellState = KSShellServices::current().workspace().shellStateHost();
    _window = KSHomeScreenWindow::withScreenDebugNameSceneHomeScreenViewController(
        nullptr, "Kestrine", shellState ? shellState->shellScene() : nullptr);
    _window->setWindowLevel(TKWindowLevelNormal - 2);
    _window->makeKeyAndVisible();

    const auto rootViewController = std::dynamic_pointer_cast<TKViewController>(_window->rootViewController());
    _contentView = rootViewController->view();
    _contentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);

    // A login session has no home screen of its own, so no icon controller and no icons.
    if (const auto icons = KSShellServices::current().homeScreen().iconController()) {
        _iconsView = icons->contentView();
        _contentView->insertSubviewAtIndex(_iconsView, 0);
        _iconsView->setFrame(_contentView->bounds());
    }
}

KSUIController::~KSUIController() {
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->removeObserverForVariant(this, KSWallpaperVariantHomeScreen);
    }
}

void KSUIController::setIsConnectedToUnsupportedChargingAccessory(bool connected) {
    if (connected == _isConnectedToUnsupportedChargingAccessory) {
        return;
    }
    _isConnectedToUnsupportedChargingAccessory = connected;
    if (connected && KSWorkspaceIsSystemBootComplete()) {
        const auto lockScreen = lockScreenProvider();
        if (lockScreen && lockScreen->isUILockedIfMade()) {
            lockScreen->unlockUIFromSourceWithOptions(KSUnlockSource::ChargingAccessory, {.turnOnScreenFirst = true});
        } else {
            KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
                KSBacklightChangeSourceForUnlockSource(KSUnlockSource::ChargingAccessory));
            _unsupportedChargerAlert = std::make_shared<KSDismissOnlyAlertItem>(
                KSIconLocalizedString("UNSUPPORTED_CHARGING_ACCESSORY"), std::nullopt);
            KSShellServices::current().alerts().alertItemsController()->activateAlertItem(_unsupportedChargerAlert);
        }
    } else if (!connected && _unsupportedChargerAlert) {
        KSShellServices::current().alerts().alertItemsController()->deactivateAlertItem(
            std::exchange(_unsupportedChargerAlert, nullptr));
    }
    NotificationCenter::defaultCenter()->post(KSUIUnsupportedChargingAccessoryStatusChangedNotification);
}

int KSUIController::batteryCapacityAsPercentage() const {
    // A whole percent stays itself: 30 of 100 is 0.3 only to within the
    // float's precision, and 0.3F times 100 lies a hair above 30.
    constexpr float kPrecision = 1e-4F;
    return std::min(100, static_cast<int>(std::ceil(_batteryCapacity * 100.0F - kPrecision)));
}

bool KSUIController::_readBatteryStatus(const Value& status) {
    const BatteryReading reading = readBattery(status);
    _batteryCapacity = reading.capacity;
    _isOnAC = reading.onAC;
    _isFullyCharged = reading.fullyCharged;
    _isBatteryCharging = reading.charging;
    _isConnectedToChargeIncapablePowerSource = reading.chargeIncapable;
    return reading.unsupportedCharger;
}

void KSUIController::updateBatteryState(const Value& status) {
    KS_ASSERT_MAIN_THREAD();
    const bool wasOnAC = _isOnAC;
    const bool wasCharging = _isBatteryCharging;
    const bool wasChargeIncapable = _isConnectedToChargeIncapablePowerSource;
    const bool unsupportedCharger = _readBatteryStatus(status);
    if (!RWSDisplayServicesDisplayIsTethered()) {
        setIsConnectedToUnsupportedChargingAccessory(unsupportedCharger);
    }
    const auto center = NotificationCenter::defaultCenter();
    if (_isConnectedToChargeIncapablePowerSource != wasChargeIncapable) {
        center->post(KSUIBatteryNotChargingStatusChangedNotification);
    }
    if (_isOnAC != wasOnAC) {
        playConnectedToPowerSoundIfNecessary();
        KSWorkspaceLogUsageForPowerSourceChange(_isOnAC);
        center->post(KSUIACStatusChangedNotification, nullptr, status);
        ACPowerChanged();
    }

    const int percentage = batteryCapacityAsPercentage();
    const auto voltage = static_cast<int>(status["Voltage"].integerValue());
    if (status["AtCriticalLevel"].boolValue()) {
        KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(percentage, voltage);
        const auto& restart = KSShellServices::current().workspace().restartHost();
        if (_isOnAC) {
            KSLogCommon().error("Restarting immediately due to kIOPMPSAtCriticalLevelKey battery notification");
            if (restart) {
                restart->rebootForReason(kBatteryAtCriticalLevelReason);
            }
        } else {
            KSLogCommon().error("Shutting down immediately due to kIOPMPSAtCriticalLevelKey battery notification");
            if (restart) {
                restart->shutdownForReason(kBatteryAtCriticalLevelReason);
            }
        }
    } else if (!status["CapacityEstimated"].boolValue()) {
        KSLowPowerAlertItem::setBatteryLevel(static_cast<std::uint32_t>(percentage));
    }

    const bool poweredNow = _isOnAC || _isBatteryCharging;
    const bool poweredBefore = wasOnAC || wasCharging;
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    static int fullyChargedToken = 0;
    static int pluggedInToken = 0;
    if (!systemCenter->isValidToken(fullyChargedToken)) {
        fullyChargedToken = systemCenter->registerCheck(kFullyChargedNotification);
    }
    if (!systemCenter->isValidToken(pluggedInToken)) {
        pluggedInToken = systemCenter->registerCheck(kPluggedInNotification);
    }
    std::uint64_t fullyCharged = 0;
    if (percentage >= 90) {
        fullyCharged = 1;
        if (poweredNow) {
            KSWorkspaceResetUsageAfterCharge();
        } else if (poweredBefore) {
            _batteryLoggingStartCapacity = percentage;
            KSWorkspaceResetUsageAfterCharge();
            KSWorkspaceStartUsageClocks();
        } else {
            KSWorkspaceStartUsageClocks();
        }
    } else {
        KSWorkspaceStartUsageClocks();
        if (poweredNow && !poweredBefore) {
            KSWorkspaceSetHasChargedPartially(true);
        }
    }
    if (systemCenter->isValidToken(fullyChargedToken)) {
        systemCenter->setState(fullyChargedToken, fullyCharged);
    }
    systemCenter->post(kFullyChargedNotification);
    if (systemCenter->isValidToken(pluggedInToken)) {
        systemCenter->setState(pluggedInToken, _isOnAC ? 1 : (_isBatteryCharging ? 1 : 0));
        if (poweredNow != poweredBefore) {
            systemCenter->post(kPluggedInNotification);
        }
    }

    const auto powerDefaults = KSShellServices::current().base().localDefaults()->powerDefaults();
    const std::int64_t lowBatteryLevel = powerDefaults->lowBatteryLevel();
    if (!_isOnAC && !_isBatteryCharging && lowBatteryLevel >= 1 && lowBatteryLevel == percentage) {
        KSLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(percentage, voltage);
        KSWorkspaceSaveUsageDefaults();
    }
}

void KSUIController::playConnectedToPowerSoundIfNecessary() {
    const auto& restart = KSShellServices::current().workspace().restartHost();
    if (!restart || restart->isStartupTransitionOverOverlayOrDark()) {
        return;
    }
    if (restart->hasRestartManager() && _isOnAC) {
        KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(
            KSUISound::soundWithFeedbackEventType(kConnectedToPowerFeedbackEventType));
    }
}

void KSUIController::ACPowerChanged() {
    _possiblyWakeForPowerStatusChangeWithUnlockSource(KSUnlockSource::ChargingAccessory);
}

void KSUIController::externalChargingAccessoriesChanged() {
    bool connected = false;
    if (const auto devices = TQBatteryDeviceController::sharedInstanceIfExists()) {
        for (const auto& device : devices->connectedDevices()) {
            if (!device->isInternal() && device->isPowerSource()) {
                connected = true;
                break;
            }
        }
    }
    if (connected == _isConnectedToExternalChargingAccessory) {
        return;
    }
    _isConnectedToExternalChargingAccessory = connected;
    NotificationCenter::defaultCenter()->post(KSUIExternalChargeAccessoryConnectedStatusChangedNotification);
    _possiblyWakeForPowerStatusChangeWithUnlockSource(KSUnlockSource::ExternalChargingAccessory);
}

void KSUIController::_possiblyWakeForPowerStatusChangeWithUnlockSource(KSUnlockSource source) {
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    if (access && access->caseIsEnabledAndLatched()) {
        return;
    }
    if (const auto lockScreen = lockScreenProvider(); lockScreen && lockScreen->isUILockedIfMade()) {
        lockScreen->unlockUIFromSourceWithOptions(source, {.turnOnScreenFirst = true, .startFadeInAnimation = true});
        return;
    }
    KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
        KSBacklightChangeSourceForUnlockSource(source));
}

void KSUIController::_startObserving() {
    // The home screen turns with the application's active orientation.
    if (const auto& windows = KSShellServices::current().base().windowHost()) {
        windows->addActiveOrientationObserver(_window->homeScreenViewController());
    }
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->legibilitySettings()
        ->addKeyObserverIfPrototyping(
            std::static_pointer_cast<TKSettingsKeyObserver>(sharedFromThis<KSUIController>()));
    KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(sharedFromThis<KSUIController>(),
                                                                            KSWallpaperVariantHomeScreen);
    _updateLegibility();
    KSFolderTitleTextField::warmupIfNecessary();
    KSFolderBackgroundView::warmupIfNecessary();
    // The battery as it is at start-up, taken without announcing it, then
    // every status the power source posts.
    _readBatteryStatus(PowerSource::current()->status());
    NotificationCenter::defaultCenter()->addObserver(
        weak_from_this(), std::string(PowerSource::kDidChangeNotification), nullptr,
        [this](const Notification& notification) { updateBatteryState(notification.userInfo()); });
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    // The library tells of changes on its own queue.
    TQBatteryDeviceController::sharedInstance()->addDeviceChangeHandlerWithIdentifier(
        [weakSelf](const auto&...) {
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->externalChargingAccessoriesChanged();
                }
            });
        },
        kChargingAccessoriesHandlerIdentifier);
    // The content hides while the device reports itself locked, and goes
    // when the older lock screen's away view comes up.
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weak_from_this(), std::string(KSDeviceLockStateChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            const auto self = weakSelf.lock();
                            if (self && notification.userInfo()[std::string(kKSNotificationKeyDeviceLockState)]
                                            .asBool()
                                            .value_or(false)) {
                                self->_setHidden(true);
                            }
                        });
    center->addObserver(weak_from_this(), std::string(kAwayViewActivatedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->tearDownIconListAndBar();
                            }
                        });
    center->addObserver(weak_from_this(), TKStatusBar::kHeightDidChangeNotification, nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->noteStatusBarHeightChanged(notification);
                            }
                        });
    center->addObserver(weak_from_this(),
                        std::string(TKAccessibilitySettings::kEnhanceBackgroundContrastStatusDidChangeNotification),
                        nullptr, [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->updateStatusBarLegibility();
                            }
                        });
    _installSystemGestures();
}

void KSUIController::noteStatusBarHeightChanged(const Notification& notification) {
    const double duration = notification.userInfo()[TKStatusBar::kHeightChangeDurationKey].doubleValue();
    WKWorkspaceEventQueue::sharedInstance()->executeOrPrependEvent(
        SWEventQueueEvent::eventWithNameHandler(kUpdateLayoutForStatusBarHeightChangeEvent, [duration] {
            KSShellServices::current().homeScreen().iconController()->updateNumberOfRowsWithDuration(
                KSWorkspaceIsHomeScreenVisible() ? duration : 0.0);
        }));
}

bool KSUIController::supportsDetailedBatteryCapacity() const {
    return DeviceInfo::capabilityAnswer("gas-gauge-battery").boolValue();
}


// --- Content

void KSUIController::restoreContent() {
    restoreContentUpdatingStatusBar(true);
}

void KSUIController::restoreContentUpdatingStatusBar(bool updateStatusBar) {
    KS_ASSERT_MAIN_THREAD();
    if (uiIsLockedOrLockedOut()) {
        if (const auto lockScreen = lockScreenProvider()) {
            lockScreen->lockUIFromSourceWithOptions(
                KSLockSource::ResetOrRestore,
                {.lockAutomatically = true, .useScreenOffMode = false, .forceLock = true});
        }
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
    if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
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
    if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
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

void KSUIController::_setHidden(bool hidden) {
    _contentView->setAlpha(hidden ? 0 : 1);
}

// An open folder stays open, unless the home screen has an icon to scroll to.
void KSUIController::_closeOpenFolderIfNecessary() {
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (iconController && iconController->placement().iconToReveal() && iconController->hasOpenFolder()) {
        iconController->popToCurrentRootIconList();
    }
}

void KSUIController::_hideKeyboard() {
    TKSoftwareKeyboard::sharedInstance()->orderOutWithAnimation(false);
}

void KSUIController::getRotationContentSettingsForWindow(TKRotationContentSettings& settings,
                                                         const TKWindow&) const {
    settings.contentTransitionStyle = 0;
}

void KSUIController::_switchToHomeScreenWallpaperAnimated(bool animated) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    if (wallpaper->variant() == KSWallpaperVariantHomeScreen) {
        return;
    }
    // The lock screen's wallpaper fades out and the home screen's in as the
    // unlock's tuned curves say.
    std::shared_ptr<SWUIAnimationFactory> outFactory;
    std::shared_ptr<SWUIAnimationFactory> inFactory;
    if (animated) {
        const auto& lockScreen =
            KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
        outFactory = SWUIAnimationFactory::factoryWithSettings(
            lockScreen->unlockToPhoneWallpaperOutSettings()->SWAnimationSettings());
        inFactory = SWUIAnimationFactory::factoryWithSettings(
            lockScreen->unlockToPhoneWallpaperInSettings()->SWAnimationSettings());
    }
    wallpaper->setWindowLevel(TKWindowLevelNormal - 3);
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(KSWallpaperVariantHomeScreen, outFactory,
                                                                             inFactory, nullptr);
}

void KSUIController::_ignoreEvents() {
    if (_isIgnoringEvents) {
        return;
    }
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->beginIgnoringInteractionEvents();
    }
    _isIgnoringEvents = true;
}

void KSUIController::_resumeEventsIfNecessary() {
    if (!_isIgnoringEvents) {
        return;
    }
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->endIgnoringInteractionEvents();
    }
    _isIgnoringEvents = false;
}

// --- Legibility

std::shared_ptr<const TKLegibilitySettings> KSUIController::_legibilitySettings() const {
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        if (auto settings = wallpaper->legibilitySettingsForVariant(KSWallpaperVariantHomeScreen)) {
            return settings;
        }
    }
    return std::make_shared<TKLegibilitySettings>(1, nullptr);
}

std::shared_ptr<const TKLegibilitySettings> KSUIController::_currentFolderLegibilitySettings() const {
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (iconController && iconController->legibilitySettings()) {
        return iconController->legibilitySettings();
    }
    return _legibilitySettings();
}

void KSUIController::_updateLegibility() {
    const auto settings = _legibilitySettings();
    KSLogCommon().info("Using legibility settings: %@", settings->description());
    KSShellServices::current().switcher().mainSwitcherViewController()->setLegibilitySettings(settings);
    if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
        iconController->setLegibilitySettings(settings);
    }
    updateStatusBarLegibility();
}

// The tuned legibility and the switcher's force-press setting are followed
// while prototyping.
void KSUIController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) {
    if (!settings) {
        return;
    }
    if (settings ==
        std::static_pointer_cast<TKSettings>(
            KSShellServices::current().settings().prototypeController()->rootSettings()->legibilitySettings())) {
        const auto plain = std::make_shared<TKLegibilitySettings>(0, nullptr);
        KSShellServices::current().switcher().mainSwitcherViewController()->setLegibilitySettings(plain);
        if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
            iconController->setLegibilitySettings(plain);
        }
        _updateLegibility();
    } else if (settings == std::static_pointer_cast<TKSettings>(_switcherSettings) &&
               key == "useSphelGesture") {
        _addRemoveSwitcherGesture();
    }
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
    const auto& activity = KSShellServices::current().workspace().applicationActivityHost();
    const auto interceptApp = activity ? activity->menuButtonInterceptApp() : nullptr;
    if (interceptApp && interceptApp->isRunning() &&
        (!activity->menuButtonInterceptAppEnabledForever() || isInForeground(interceptApp))) {
        KSLogHome().info("%{public}@ result: intercepting menu button event and forwarding to %{public}@",
                         kHandleButtonEventMethod, interceptApp->bundleIdentifier());
        KSSendMenuButtonToApplication(interceptApp->bundleIdentifier(), interceptApp->pid());
        if (!activity->menuButtonInterceptAppEnabledForever()) {
            activity->setMenuButtonInterceptAppForever(nullptr, false);
        }
        return true;
    }
    const auto appController = KSShellServices::current().applications().applicationControllerIfExists();
    const auto setupApplication = appController ? appController->setupApplication() : nullptr;
    if (setupApplication && isInForeground(setupApplication)) {
        KSLogHome().info("%{public}@ result: ignoring because setup is active", kHandleButtonEventMethod);
        return true;
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const bool inSetup = workspace && workspace->providers().setup->isInSetupModeIfMade();
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    const auto authentication = access ? access->authenticationController() : nullptr;
    const bool authenticated = authentication && authentication->isAuthenticated();
    if (inSetup && authenticated && !KSWorkspaceActiveAlert()) {
        KSLogHome().info("%{public}@ result: activating setup", kHandleButtonEventMethod);
        if (setupApplication) {
            KSWorkspaceLaunch({.bundleIdentifier = setupApplication->bundleIdentifier(), .source = KSLaunchSource::Setup});
        }
        return true;
    }
    const auto lockScreen = lockScreenProvider();
    if (lockScreen && lockScreen->isInLostModeIfMade() && !foreground.empty() &&
        foreground.front()->info()->behavesAsCaller()) {
        KSLogHome().info("%{public}@ result: ignoring because we're in lost mode and have a foreground app that "
                         "behaves like phone",
                         kHandleButtonEventMethod);
        return true;
    }
    if (KSShellServices::current().telephony().inCallAlertManager()->isEndingCallForLockButtonPress()) {
        KSLogHome().info("%{public}@ result: ignoring because ending call for lock button press",
                         kHandleButtonEventMethod);
        return true;
    }
    if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert())) {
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
        KSShellServices::current()
            .alerts().alertItemsController()
            ->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        return true;
    }
    // The icon controller turns the home window's content.
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (iconController && iconController->isRotating()) {
        KSLogHome().info("%{public}@ result: ignoring because we're rotating", kHandleButtonEventMethod);
        return true;
    }
    return false;
}

int KSUIController::_dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture() {
    const auto alertItemsController = KSShellServices::current().alerts().alertItemsController();
    const auto sheetController = KSShellServices::current().scenes().sheetController();
    const auto& presentation = KSShellServices::current().workspace().presentationHost();
    const auto coordinator = presentation ? presentation->modalAlertPresentationCoordinator() : nullptr;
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
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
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
    KSShellServices::current().switcher().mainSwitcherViewController()->dismissSwitcherNoninteractively();
    KSLogHome().info("%{public}@ result: dismissing app switcher", kDismissSwitcherMethod);
    return true;
}

bool KSUIController::handleHomeButtonDoublePressDown() {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().base().analytics()->addValueForScalarKey(
        1, isAppSwitcherShowing() ? "com.orvane.multitasking.switcher.doublemenutogglewhileshowing"
                                  : "com.orvane.multitasking.switcher.doublemenutogglewhilehidden");
    KSLogHome().info("%{public}@ result: activating app switcher", kDoublePressDownMethod);
    KSShellServices::current().switcher().mainSwitcherViewController()->toggleSwitcherNoninteractively();
    return true;
}

bool KSUIController::isAppSwitcherShowing() const {
    const auto switcher = KSShellServices::current().switcher().mainSwitcherViewControllerIfExists();
    return switcher && switcher->isVisible();
}

// --- Volume buttons

void KSUIController::handleVolumeEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event) {
        return;
    }
    if (event->isDown()) {
        if (KSShellServices::current().backlight().soundController()->handleVolumeButtonDownEvent()) {
            KSLogVolume().log("volume event killed because KSSoundController handled it");
            return;
        }
        _volumeHandler = _handlerForVolumePress();
    }
    // A release goes to whoever took the press.
    if (!_volumeHandler) {
        return;
    }
    const auto* handler = dynamic_cast<const Object*>(_volumeHandler.get());
    KSLogVolume().info("sending volume buttonDown event to %{public}@",
                       handler ? handler->className() : std::string("KSVolumeEventHandling"));
    _volumeHandler->handleVolumeEvent(event);
}

std::shared_ptr<KSVolumeEventHandling> KSUIController::_handlerForVolumePress() {
    const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    if (auto display = alert ? std::dynamic_pointer_cast<KSVolumeEventHandling>(alert->display()) : nullptr) {
        if (_lastVolumeDownToControl) {
            KSShellServices::current().backlight().volumeControl()->hideVolumeHUDIfVisible();
            _lastVolumeDownToControl = false;
        }
        return display;
    }
    _lastVolumeDownToControl = true;
    const auto lockScreen = lockScreenProvider();
    if (alert && lockScreen && lockScreen->isLockScreenShowingMediaControlsIfMade(*alert)) {
        return KSShellServices::current().statusBar().mediaController();
    }
    return KSShellServices::current().backlight().volumeControl();
}

void KSUIController::cancelVolumeEvent() {
    if (_volumeHandler) {
        _volumeHandler->cancelVolumeEvent();
    }
}

void KSUIController::setAllowIconRotationForReason(bool allow, const std::string& reason) {
    _window->homeScreenViewController()->setAllowIconRotationForReason(allow, reason);
}

bool KSUIController::allowsIconRotation() const {
    return _window->homeScreenViewController()->allowsIconRotation();
}
