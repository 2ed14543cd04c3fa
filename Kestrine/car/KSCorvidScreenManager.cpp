#include "car/KSCorvidScreenManager.h"

#include "applications/KSPlatformController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSScreenManager.h"
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"
#include "base/KSCorvidScreenAttachment.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidRelockUIAlert.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "rearward/RWLogCategories.h"
#include "roadlink/RLCarDevice.h"
#include "roadlink/RLCountryConfiguration.h"
#include "roadlink/RLPairedVehicleManager.h"
#include "roadlink/RLVehicleInformation.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"

namespace {

constexpr const char* kAssertionIdentifier = "Corvid";
constexpr const char* kEarlyConnectAssertionIdentifier = "Corvid-early-connect";
// The status bar's style override of a connected car.
constexpr std::uint32_t kRoadlinkStatusBarStyleOverride = 4096;

std::shared_ptr<KSFAuthenticationAssertion> newAuthenticationAssertion(const char* identifier) {
    return std::make_shared<KSFAuthenticationAssertion>(identifier,
                                                        KSFAuthenticationAssertion::SustainAuthentication,
                                                        KSUserAuthenticationController::sharedInstance());
}

} // namespace

std::shared_ptr<KSCorvidScreenManager> KSCarServices::corvidScreenManager() {
    KS_ASSERT_MAIN_THREAD();
    if (!_shellServices().applications().platformController()->isCorvidDevice()) {
        return nullptr;
    }
    return _madeInPlace(_corvidScreenManager, [this](const Placement<KSCorvidScreenManager>& place) {
        return KSCorvidScreenManager::create(
            *_shellServices().backlight().screenManager(), [this, &place](const std::shared_ptr<KSCorvidScreenManager>& manager) {
                place(manager);
                _shellServices().hardware().setCorvidScreenActivity(manager);
            });
    });
}

std::shared_ptr<KSLockScreenUnlockAttemptHandler> KSCarServices::corvidUnlockAttemptHandlerIfExists() const {
    return _existing(_corvidScreenManager);
}

std::shared_ptr<KSCorvidScreenManager> KSCorvidScreenManager::create(
    KSScreenManager& screenManager,
    const std::function<void(const std::shared_ptr<KSCorvidScreenManager>&)>& place) {
    auto made = std::make_shared<KSCorvidScreenManager>();
    place(made);
    made->_initObservations();
    screenManager.addConnectionHandler(made);
    return made;
}

KSCorvidScreenManager::KSCorvidScreenManager() = default;

KSCorvidScreenManager::~KSCorvidScreenManager() {
    // Without a manager no car screen is current.
    KSSetCorvidScreenAttached(false);
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_earlyConnectExpiryTimer) {
        _earlyConnectExpiryTimer->invalidate();
    }
    if (_spuriousScreenUndimmingAssertion) {
        _spuriousScreenUndimmingAssertion->invalidate();
    }
}

void KSCorvidScreenManager::_initObservations() {
    const auto self = sharedFromThis<KSCorvidScreenManager>();
    const std::weak_ptr<KSCorvidScreenManager> weakSelf = self;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(self, std::string(XAPNotificationCorvidUSBSwitch), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto manager = weakSelf.lock()) {
                                manager->_earlyCorvidConnected();
                            }
                        });
    center->addObserver(self, std::string(RLPairedVehiclesDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto manager = weakSelf.lock()) {
                                manager->_pairedVehiclesChanged();
                            }
                        });
    _updateGeoSupport();
}

void KSCorvidScreenManager::_updateGeoSupport() {
    const std::weak_ptr<KSCorvidScreenManager> weakSelf = sharedFromThis<KSCorvidScreenManager>();
    const auto update = [weakSelf] {
        if (const auto manager = weakSelf.lock()) {
            manager->_geoSupported = RLCountryConfiguration::sharedInstance()->isCarIntegrationSupported();
        }
    };
    update();
    RLCountryConfiguration::sharedInstance()->requestUpdateWithCompletion(update);
}

std::shared_ptr<KSCorvidScreenController> KSCorvidScreenManager::activeScreenController() const {
    return _currentScreenController &&
                   _currentScreenController->state() == KSCorvidScreenControllerState::Active
               ? _currentScreenController
               : nullptr;
}

std::shared_ptr<KSCorvidScreenController>
KSCorvidScreenManager::screenControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    if (!display) {
        return nullptr;
    }
    const auto found = _displayToControllerMap.find(display->identifier());
    return found == _displayToControllerMap.end() ? nullptr : found->second;
}

bool KSCorvidScreenManager::screenManagerShouldBindConnectionHandlerToScreenWithDisplay(
    const std::shared_ptr<KSScreenManager>&, const std::shared_ptr<TKScreen>&,
    const std::shared_ptr<WKSDisplay>& display) {
    return display && display->isCarDisplay();
}

void KSCorvidScreenManager::screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
    const std::shared_ptr<KSScreenManager>&, std::int64_t event, const std::shared_ptr<TKScreen>& screen,
    const std::shared_ptr<WKSDisplay>& display) {
    switch (event) {
    case KSScreenConnectionHandler::SetUp:
        _connectDisplay(screen, display);
        break;
    case KSScreenConnectionHandler::TearDown:
        _disconnectDisplay(display);
        break;
    default:
        KSLogCommon().error("unhandled screen connection event (%i) on screen=%{public}@ display=%{public}@",
                            event, screen, display);
        break;
    }
}

void KSCorvidScreenManager::_connectDisplay(const std::shared_ptr<TKScreen>& screen,
                                            const std::shared_ptr<WKSDisplay>& display) {
    const auto device = RLCarDevice::currentCarDevice();
    if (!display) {
        RWLogDisplay().error("cannot bring up car screen for a nil display");
        return;
    }
    if (!device) {
        RWLogDisplay().error("cannot bring up car screen for a nil device");
        return;
    }
    if (screenControllerForDisplay(display)) {
        RWLogDisplay().error(
            "cannot bring up car screen because a controller already exists for display=%{public}@", display);
        return;
    }
    if (!screen) {
        RWLogDisplay().error("cannot bring up car screen without a screen for display=%{public}@", display);
        return;
    }
    _updateGeoSupport();
    const auto configuration = KSCorvidSessionConfiguration::withVehicleInformationDeviceScreenDisplay(
        std::make_shared<RLVehicleInformation>(), device, screen, display);
    configuration->setGeoSupported(_geoSupported);

    const auto controller = KSCorvidScreenController::withConfiguration(configuration);
    controller->setDelegate(sharedFromThis<KSCorvidScreenManager>());
    _displayToControllerMap[display->identifier()] = controller;
    controller->_noteInitializationCompleted();
    _setCurrentController(controller);

    if (!_spuriousScreenUndimmingAssertion) {
        _spuriousScreenUndimmingAssertion =
            std::make_shared<KSSpuriousScreenUndimmingAssertion>(kAssertionIdentifier);
    }
    if (!configuration->isPairedVehicle()) {
        _takeUnpairedVehicleAssertions();
    }
    _invalidate(_roadlinkStatusBarStyleOverrideAssertion);
    _roadlinkStatusBarStyleOverrideAssertion = _acquireRoadlinkStatusBarStyleOverride();
    _postConnectedStatusChanged();
    if (_earlyCorvidConnection) {
        _clearEarlyConnectState();
    } else {
        _clearPromptState();
    }
    _promptConnectionSteps();
    RWLogDisplay().log("brought up a new car screen controller=%p for display=%{public}@",
                       static_cast<const void*>(controller.get()), display);
}

void KSCorvidScreenManager::_disconnectDisplay(const std::shared_ptr<WKSDisplay>& display) {
    const auto controller = screenControllerForDisplay(display);
    if (!controller) {
        return;
    }
    RWLogDisplay().log("tearing down car screen controller=%p for display=%{public}@",
                       static_cast<const void*>(controller.get()), display);
    controller->invalidate();
    std::shared_ptr<KSCorvidScreenController> next;
    for (const auto& [identifier, candidate] : _displayToControllerMap) {
        if (candidate != controller) {
            next = candidate;
            break;
        }
    }
    _setCurrentController(next);
    controller->setDelegate(nullptr);
    _displayToControllerMap.erase(display->identifier());
    if (!_displayToControllerMap.empty()) {
        return;
    }
    _clearEarlyConnectState();
    _clearPromptState();
    if (_spuriousScreenUndimmingAssertion) {
        _spuriousScreenUndimmingAssertion->invalidate();
        _spuriousScreenUndimmingAssertion = nullptr;
    }
    if (_deviceLockDisableAssertion) {
        _deviceLockDisableAssertion->invalidate();
        _deviceLockDisableAssertion = nullptr;
    }
    if (_lockScreenDisableAssertion) {
        _lockScreenDisableAssertion->invalidate();
        _lockScreenDisableAssertion = nullptr;
    }
    _invalidate(_roadlinkStatusBarStyleOverrideAssertion);
    _postConnectedStatusChanged();
}

void KSCorvidScreenManager::_setCurrentController(
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    if (controller == _currentScreenController) {
        return;
    }
    const auto self = sharedFromThis<KSCorvidScreenManager>();
    _observers.notify(&KSCorvidScreenManagerObserver::corvidScreenManagerWillChangeCurrentController, self);
    _currentScreenController = controller;
    KSSetCorvidScreenAttached(corvidScreenIsAttached());
    _observers.notify(&KSCorvidScreenManagerObserver::corvidScreenManagerDidChangeCurrentController, self);
}

void KSCorvidScreenManager::_earlyCorvidConnected() {
    _clearEarlyConnectState();
    _earlyCorvidConnection = true;
    _promptConnectionSteps();
    _invalidate(_earlyRoadlinkStatusBarStyleOverrideAssertion);
    _earlyRoadlinkStatusBarStyleOverrideAssertion = _acquireRoadlinkStatusBarStyleOverride();
    // Posted once the override is held, so that the status bar reads the early connection.
    _postConnectedStatusChanged();
    if (!_earlyConnectDeviceLockDisableAssertion) {
        _earlyConnectDeviceLockDisableAssertion =
            newAuthenticationAssertion(kEarlyConnectAssertionIdentifier);
    }
    const std::weak_ptr<KSCorvidScreenManager> weakSelf = sharedFromThis<KSCorvidScreenManager>();
    _earlyConnectExpiryTimer =
        RunLoopTimer::withTimeInterval(kEarlyConnectionExpiry, false, [weakSelf](RunLoopTimer&) {
            if (const auto manager = weakSelf.lock()) {
                manager->_clearEarlyConnectState();
                manager->_clearPromptState();
            }
        });
    RunLoop::main().addTimerForMode(_earlyConnectExpiryTimer, RunLoopMode::Common);
}

void KSCorvidScreenManager::_clearEarlyConnectState() {
    if (_earlyConnectExpiryTimer) {
        _earlyConnectExpiryTimer->invalidate();
        _earlyConnectExpiryTimer = nullptr;
    }
    _earlyCorvidConnection = false;
    // Released, which ends it.
    _earlyConnectDeviceLockDisableAssertion = nullptr;
    _invalidate(_earlyRoadlinkStatusBarStyleOverrideAssertion);
    _postConnectedStatusChanged();
}

std::shared_ptr<KSSStatusBarStyleOverridesAssertion> KSCorvidScreenManager::_acquireRoadlinkStatusBarStyleOverride() {
    auto assertion = std::make_shared<KSSStatusBarStyleOverridesAssertion>(
        kRoadlinkStatusBarStyleOverride, WKProcessManager::kSystemApplicationPID, true, true);
    // Not taken, it is kept all the same: the car stays connected.
    assertion->acquireWithHandlerInvalidationHandler(
        [](bool acquired) {
            if (!acquired) {
                KSLogCommon().info("Unable to acquire assertion for TKStatusBarStyleOverrideRoadlink");
            }
        },
        nullptr);
    return assertion;
}

void KSCorvidScreenManager::_invalidate(std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    if (assertion) {
        assertion->invalidate();
        assertion = nullptr;
    }
}

void KSCorvidScreenManager::_clearPromptState() {
    _delayShowingConnectedAlert = false;
    _hasShownConnectedAlert = false;
}

void KSCorvidScreenManager::_promptConnectionSteps() {
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    if (authentication->isAuthenticated()) {
        promptRelockUIIfAppropriate();
        return;
    }
    if (!_currentScreenController) {
        return;
    }
    if (_currentScreenController->sessionConfiguration()->isPairedVehicle()) {
        promptRelockUIIfAppropriate();
        return;
    }
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    if (backlight->screenIsOn()) {
        lockScreen->setPasscodeVisibleAnimated(true, true);
    } else {
        lockScreen->setPasscodeVisibleAnimated(true, false);
        lockScreen->unlockUIFromSourceWithOptions(KSUnlockSource::Corvid, {.turnOnScreenFirst = true});
    }
    backlight->resetLockScreenIdleTimerWithDuration(kPasscodePromptIdleDuration);
}

bool KSCorvidScreenManager::promptRelockUIIfAppropriate() {
    if ((!_currentScreenController && !_earlyCorvidConnection) || _hasShownConnectedAlert ||
        _delayShowingConnectedAlert) {
        return false;
    }
    const auto configuration =
        _currentScreenController ? _currentScreenController->sessionConfiguration() : nullptr;
    const auto updateLockOutMode = [this] {
        if (_currentScreenController) {
            _currentScreenController->_updateLockOutMode();
        }
    };
    if (configuration && configuration->isConnectedWirelessly()) {
        _hasShownConnectedAlert = true;
        updateLockOutMode();
        return true;
    }
    // The phone tells the user it is about to lock, on its own screen.
    const auto showRelockAlert = [] { KSWorkspaceActivateAlert(std::make_shared<KSCorvidRelockUIAlert>()); };
    if (!KSUserAuthenticationController::sharedInstance()->hasPasscodeSet()) {
        _hasShownConnectedAlert = true;
        updateLockOutMode();
        showRelockAlert();
        return true;
    }
    if (!configuration || (!configuration->isPairedVehicle() && !configuration->isKnownVehicle())) {
        return false;
    }
    _hasShownConnectedAlert = true;
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    if (lockScreen->isUILocked() && lockScreen->isPasscodeVisible()) {
        _delayUpdatingLockOutMode = true;
        lockScreen->setPasscodeVisibleAnimated(false, true);
        _delayUpdatingLockOutMode = false;
    }
    updateLockOutMode();
    showRelockAlert();
    return true;
}

void KSCorvidScreenManager::prepareToHandleUnlockAttempt() {
    if (_currentScreenController || _earlyCorvidConnection) {
        _delayShowingConnectedAlert = true;
    }
}

bool KSCorvidScreenManager::handleUnlockAttempt() {
    if (!_currentScreenController && !_earlyCorvidConnection) {
        return false;
    }
    _delayShowingConnectedAlert = false;
    if (_hasShownConnectedAlert) {
        return false;
    }
    if (!promptRelockUIIfAppropriate()) {
        if (const auto active = activeScreenController()) {
            active->_updateLockOutMode();
        }
    }
    return _hasShownConnectedAlert;
}

void KSCorvidScreenManager::_pairedVehiclesChanged() {
    if (!_currentScreenController) {
        return;
    }
    _currentScreenController->updateVehicleInfo();
    if (_currentScreenController->sessionConfiguration()->isPairedVehicle()) {
        // Released, which ends them.
        _deviceLockDisableAssertion = nullptr;
        _lockScreenDisableAssertion = nullptr;
    } else {
        _takeUnpairedVehicleAssertions();
    }
}

void KSCorvidScreenManager::_takeUnpairedVehicleAssertions() {
    if (!_deviceLockDisableAssertion) {
        _deviceLockDisableAssertion = newAuthenticationAssertion(kAssertionIdentifier);
    }
    if (!_lockScreenDisableAssertion) {
        _lockScreenDisableAssertion = std::make_shared<KSLockScreenDisableAssertion>(kAssertionIdentifier);
    }
}

bool KSCorvidScreenManager::corvidScreenControllerShouldDelayUpdateLockoutMode(
    const KSCorvidScreenController&) {
    return _delayUpdatingLockOutMode;
}

void KSCorvidScreenManager::corvidScreenControllerWantsRelockUI(
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    if (controller == _currentScreenController) {
        promptRelockUIIfAppropriate();
    }
}

void KSCorvidScreenManager::_postConnectedStatusChanged() const {
    NotificationCenter::defaultCenter()->post(std::string(KSRoadlinkConnectedStatusChangedNotificationName));
}

std::string KSCorvidScreenManager::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    if (!_displayToControllerMap.empty()) {
        Value::Array controllers;
        for (const auto& [identifier, controller] : _displayToControllerMap) {
            controllers.push_back(Value(identifier + " = " + controller->description()));
        }
        builder.appendArraySectionWithNameSkipIfEmpty(controllers, "controllers", true);
    }
    builder.appendPointerWithName(_currentScreenController.get(), "currentController");
    if (_observers.count() > 0) {
        builder.appendUnsignedIntegerWithName(_observers.count(), "observers");
    }
    builder.appendObjectWithNameSkipIfNil(_spuriousScreenUndimmingAssertion, "screenDimmingAssertion", true);
    builder.appendObjectWithNameSkipIfNil(_deviceLockDisableAssertion, "unlockAssertion", true);
    builder.appendObjectWithNameSkipIfNil(_lockScreenDisableAssertion, "lockscreenDisableAssertion", true);
    builder.appendObjectWithNameSkipIfNil(_earlyConnectDeviceLockDisableAssertion, "earlyUnlockAssertion",
                                          true);
    return builder.build();
}
