#include "hardware/KSHomeHardwareButton.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSUIPluginManager.h"
#include "assistant/KSVoiceControlController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSStateDescriptions.h"
#include "base/KSTracePointSink.h"
#include "hardware/KSHardwareButtonService.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSHomeHardwareButtonActions.h"
#include "hardware/KSHomeScreenInteraction.h"
#include "hardware/KSLockHardwareButton.h"
#include "hardware/KSNotificationsOnScreen.h"
#include "hardware/KSReachabilityManager.h"
#include "hardware/KSSystemGestureManager.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "telephony/KSInCallAlertManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "kestrinefoundation/KSAccessibilityDefaults.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrineuiservices/KSUIAssistantPreferences.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSButtonDefinition.h"
#include "rearward/RWSHIDEvent.h"
#include "sillwork/SWInvalidatable.h"
#include "sillwork/SWSimpleAssertion.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr KSSystemGestureType kInitialButtonDownType = 15;
constexpr KSSystemGestureType kInitialButtonUpType = 16;
constexpr KSSystemGestureType kSinglePressUpType = 17;
constexpr KSSystemGestureType kAcceleratedSinglePressUpType = 18;
constexpr KSSystemGestureType kLongPressType = 19;
constexpr KSSystemGestureType kDoublePressDownType = 20;
constexpr KSSystemGestureType kDoublePressUpType = 21;
constexpr KSSystemGestureType kTriplePressUpType = 23;
constexpr KSSystemGestureType kDoubleTapUpType = 24;

constexpr std::uint32_t kHomeButtonTraceCode = 730071856;
// The single-precision default of the multiple-press window, widened.
constexpr double kDefaultMaximumMultiplePressInterval = static_cast<double>(0.35F);
constexpr double kDefaultLongPressDuration = 0.5;
constexpr double kMinimumLongPressDuration = 0.2;

// Shared by every home button of the process: the generation of the last
// emulated press-down, and its sender.
std::uint64_t gEmulationGeneration = 0;
std::uint64_t gLastEmulatedSenderID = 0;

std::shared_ptr<KSHardwareDefaults> hardwareDefaults() {
    return KSShellServices::current().base().localDefaults()->hardwareDefaults();
}

std::string stateName(const TKGestureRecognizer& recognizer) {
    return KSGestureRecognizerStateDescription(recognizer.state()).value_or("Unknown");
}

bool hasEnded(const TKGestureRecognizer& recognizer) {
    return recognizer.state() == TKGestureRecognizerState::Ended;
}

bool reachabilitySupportedAndEnabled() {
    return KSReachabilityManager::reachabilitySupported() &&
           KSShellServices::current().hardware().reachabilityManager()->reachabilityEnabled();
}

bool isBlocked() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->lockOutController() && host->lockOutController()->isBlocked();
}

bool isInSetupMode() {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    return setup && setup->isInSetupMode();
}

std::shared_ptr<KSSceneLayoutViewController> mainDisplayLayoutController() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? manager->layoutController() : nullptr;
}

std::shared_ptr<KSWorkspaceEntity> primaryEntityOfLayoutState(const std::shared_ptr<KSLayoutState>& layoutState) {
    const auto element = layoutState ? layoutState->elementWithRole(KSLayoutRole::Primary) : nullptr;
    return element ? element->workspaceEntity() : nullptr;
}

void cancelGestureRecognizer(TKGestureRecognizer& recognizer) {
    recognizer.setEnabled(false);
    recognizer.setEnabled(true);
}

} // namespace

KSHomeHardwareButtonGestureRecognizerConfiguration::KSHomeHardwareButtonGestureRecognizerConfiguration()
    : systemGestureManager(KSShellServices::current().hardware().mainDisplaySystemGestureManager()),
      initialButtonDownGestureRecognizer(std::make_shared<KSHBInitialPressDownGestureRecognizer>()),
      initialButtonUpGestureRecognizer(std::make_shared<KSHBInitialPressUpGestureRecognizer>()),
      singlePressUpGestureRecognizer(std::make_shared<KSHBSinglePressUpGestureRecognizer>()),
      acceleratedSinglePressUpGestureRecognizer(
          std::make_shared<KSHBAcceleratedSinglePressUpGestureRecognizer>()),
      longPressGestureRecognizer(std::make_shared<KSHBLongPressGestureRecognizer>()),
      doublePressDownGestureRecognizer(std::make_shared<KSHBDoublePressDownGestureRecognizer>()),
      doublePressUpGestureRecognizer(std::make_shared<KSHBDoublePressUpGestureRecognizer>()),
      triplePressUpGestureRecognizer(std::make_shared<KSHBTriplePressUpGestureRecognizer>()),
      doubleTapUpGestureRecognizer(std::make_shared<KSHBDoubleTapUpGestureRecognizer>()) {}

std::shared_ptr<KSHomeHardwareButton> KSHomeHardwareButton::homeHardwareButton(
    const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
    std::shared_ptr<KSHomeHardwareButtonActions> actions,
    std::shared_ptr<KSHomeHardwareButtonGestureRecognizerConfiguration> configuration) {
    KS_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<KSHomeHardwareButton>(
        screenshotGestureRecognizer, std::move(actions),
        configuration ? std::move(configuration)
                      : std::make_shared<KSHomeHardwareButtonGestureRecognizerConfiguration>());
    button->_createGestureRecognizers();
    if (button->_configuration->shouldConfigureDependencies()) {
        button->_reconfigureHomeButton();
        button->_startObservingReconfigurationTriggers();
    }
    return button;
}

KSHomeHardwareButton::KSHomeHardwareButton(
    const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
    std::shared_ptr<KSHomeHardwareButtonActions> actions,
    std::shared_ptr<KSHomeHardwareButtonGestureRecognizerConfiguration> configuration)
    : _buttonActions(std::move(actions)),
      _configuration(std::move(configuration)),
      _screenshotGestureRecognizer(screenshotGestureRecognizer) {}

KSHomeHardwareButton::~KSHomeHardwareButton() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSHomeHardwareButton::_createGestureRecognizers() {
    using Handler = void (KSHomeHardwareButton::*)(TKGestureRecognizer&);
    const auto self = sharedFromThis<KSHomeHardwareButton>();
    const std::weak_ptr<KSHomeHardwareButton> weakSelf = self;
    const auto& configuration = *_configuration;
    const auto prepare = [&](TKGestureRecognizer& recognizer, Handler handler) {
        recognizer.addTargetAction(self, [weakSelf, handler](TKGestureRecognizer& changed) {
            if (auto button = weakSelf.lock()) {
                ((*button).*handler)(changed);
            }
        });
        recognizer.setDelegate(self);
    };
    const auto prepareClicks = [&](TKHBClickGestureRecognizer& recognizer, long clickCount, Handler handler) {
        prepare(recognizer, handler);
        recognizer.setClickCount(clickCount);
    };
    const auto registerAs = [&](const std::shared_ptr<TKGestureRecognizer>& recognizer, KSSystemGestureType type) {
        if (configuration.systemGestureManager) {
            configuration.systemGestureManager->addGestureRecognizerWithType(recognizer, type);
        }
    };

    prepareClicks(*configuration.initialButtonDownGestureRecognizer, 1, &KSHomeHardwareButton::_initialButtonDown);
    configuration.initialButtonDownGestureRecognizer->setRecognizesOnPressPhaseBegan(true);
    registerAs(configuration.initialButtonDownGestureRecognizer, kInitialButtonDownType);
    prepareClicks(*configuration.initialButtonUpGestureRecognizer, 1, &KSHomeHardwareButton::_initialButtonUp);
    configuration.initialButtonUpGestureRecognizer->setRecognizesOnPressPhaseBegan(false);
    registerAs(configuration.initialButtonUpGestureRecognizer, kInitialButtonUpType);
    prepareClicks(*configuration.singlePressUpGestureRecognizer, 1, &KSHomeHardwareButton::_normalSinglePressUp);
    registerAs(configuration.singlePressUpGestureRecognizer, kSinglePressUpType);
    prepareClicks(*configuration.acceleratedSinglePressUpGestureRecognizer, 1,
                  &KSHomeHardwareButton::_acceleratedSinglePressUp);
    registerAs(configuration.acceleratedSinglePressUpGestureRecognizer, kAcceleratedSinglePressUpType);
    prepare(*configuration.longPressGestureRecognizer, &KSHomeHardwareButton::_longPress);
    registerAs(configuration.longPressGestureRecognizer, kLongPressType);
    prepareClicks(*configuration.doublePressDownGestureRecognizer, 2, &KSHomeHardwareButton::_doublePressDown);
    configuration.doublePressDownGestureRecognizer->setRecognizesOnPressPhaseBegan(true);
    registerAs(configuration.doublePressDownGestureRecognizer, kDoublePressDownType);
    prepareClicks(*configuration.doublePressUpGestureRecognizer, 2, &KSHomeHardwareButton::_doublePressUp);
    registerAs(configuration.doublePressUpGestureRecognizer, kDoublePressUpType);
    // Registered by the press and tap counts.
    prepareClicks(*configuration.triplePressUpGestureRecognizer, 3, &KSHomeHardwareButton::_triplePressUp);
    prepareClicks(*configuration.doubleTapUpGestureRecognizer, 2, &KSHomeHardwareButton::_doubleTapUp);
    configuration.doubleTapUpGestureRecognizer->setAllowedPressTypes({TKPressType::HomeButtonTouch});

    if (configuration.shouldConfigureDependencies()) {
        if (const auto chord = _screenshotGestureRecognizer.lock()) {
            configuration.singlePressUpGestureRecognizer->requireGestureRecognizerToFail(chord);
            configuration.acceleratedSinglePressUpGestureRecognizer->requireGestureRecognizerToFail(chord);
            chord->requireGestureRecognizerToFail(configuration.longPressGestureRecognizer);
            chord->addTargetAction(self, [weakSelf](TKGestureRecognizer& recognizer) {
                if (auto button = weakSelf.lock()) {
                    button->screenshotRecognizerDidRecognize(recognizer);
                }
            });
        }
        configuration.singlePressUpGestureRecognizer->requireGestureRecognizerToFail(
            configuration.acceleratedSinglePressUpGestureRecognizer);
    }
}

void KSHomeHardwareButton::_reconfigureHomeButton() {
    KS_ASSERT_MAIN_THREAD();
    const auto defaults = hardwareDefaults();
    const auto accessibility = TKAccessibilitySettings::sharedInstance();

    std::int64_t pressCount = 2;
    if (defaults->disableHomeButtonDoublePress() || defaults->disableHomeButton()) {
        pressCount = 1;
    } else {
        const auto& options = accessibility->tripleClickOptions();
        KSLogHome().debug("tripleClickOptions:%@", static_cast<std::int64_t>(options.size()));
        pressCount = options.empty() ? 2 : 3;
    }

    float maximumMultiplePressInterval = 0.35F;
    const float clickSpeed = accessibility->homeClickSpeed();
    if (std::fabs(clickSpeed) > 0) {
        maximumMultiplePressInterval = clickSpeed;
        KSLogHome().info("maximumMultiplePressInterval override from AX is:%g", static_cast<double>(clickSpeed));
    }
    const auto minimumMultiplePressInterval =
        static_cast<float>(static_cast<double>(maximumMultiplePressInterval) - 0.1);

    const std::int64_t tapCount = reachabilitySupportedAndEnabled() ? 2 : 1;
    const std::int64_t oldTapCount = _maximumTapCount;
    _maximumTapCount = tapCount;
    _reconfigureGestureRecognizersForNewMaximumTapCount(tapCount, oldTapCount);
    const std::int64_t oldPressCount = _maximumPressCount;
    _maximumPressCount = pressCount;
    _reconfigureGestureRecognizersForNewMaximumPressCount(pressCount, oldPressCount);

    double maximumLongPress = kDefaultLongPressDuration;
    if (_longPressDurationOverride > 0) {
        maximumLongPress = _longPressDurationOverride;
        KSLogHome().info("maximumLongPressDuration override from alerts is:%g", maximumLongPress);
    } else if (double pluginInterval = -1.0;
               KSShellServices::current().assistant().uiPluginManager()->wantsActivationEventEventSourceInterval(
                   KSUIPluginActivationEventHomeButton, 1, &pluginInterval) &&
               pluginInterval > 0) {
        maximumLongPress = pluginInterval;
        KSLogHome().info("maximumLongPressDuration from plugins is:%g", maximumLongPress);
    }
    double minimumLongPress = kMinimumLongPressDuration;
    if (maximumLongPress < minimumLongPress) {
        KSLogHome().info("longPressDuration: minimum > maximum, using maximum(%g): %g > %g", maximumLongPress,
                         minimumLongPress, maximumLongPress);
        minimumLongPress = maximumLongPress;
    }
    _buttonActions->setCurrentLongPressDuration(maximumLongPress);

    auto definition = RWSButtonDefinition::definitionForHomeButton();
    definition->setMaximumPressCount(pressCount);
    definition->setMaximumTapCount(tapCount);
    definition->setMinimumLongPressTimeInterval(minimumLongPress);
    definition->setMaximumLongPressTimeInterval(maximumLongPress);
    definition->setMinimumMultiplePressTimeInterval(static_cast<double>(minimumMultiplePressInterval));
    definition->setMaximumMultiplePressTimeInterval(static_cast<double>(maximumMultiplePressInterval));
    const std::int64_t hapticType = defaults->homeButtonHapticType();
    definition->setStackshotType(hapticType >= 1 && hapticType <= 3 ? hapticType : 0);
    const std::int64_t sensitivity = accessibility->homeClickSensitivity();
    definition->setScreenshotType(sensitivity >= 0 && sensitivity <= 2 ? sensitivity + 1 : 0);
    _buttonDefinition = definition;
    KSLogHome().info("new button definition:%{public}@", definition->description());
    RWSButtonHardwareController::sharedInstance()->applyDefinitions({definition});
}

void KSHomeHardwareButton::_reconfigureGestureRecognizersForNewMaximumPressCount(std::int64_t newCount,
                                                                                 std::int64_t oldCount) {
    if (newCount == oldCount) {
        return;
    }
    const auto& configuration = *_configuration;
    const auto& triple = configuration.triplePressUpGestureRecognizer;
    const auto& doubleDown = configuration.doublePressDownGestureRecognizer;
    const auto& doubleUp = configuration.doublePressUpGestureRecognizer;
    const auto& single = configuration.singlePressUpGestureRecognizer;
    if (newCount >= 3) {
        KSLogHome().debug("GR config: double press requires triple to fail");
        if (configuration.systemGestureManager) {
            configuration.systemGestureManager->addGestureRecognizerWithType(triple, kTriplePressUpType);
        }
        doubleDown->requireGestureRecognizerToFail(triple);
        doubleUp->requireGestureRecognizerToFail(triple);
    } else {
        KSLogHome().debug("GR config: double press DOES NOT require triple to fail");
        doubleDown->removeFailureRequirement(triple);
        doubleUp->removeFailureRequirement(triple);
        if (configuration.systemGestureManager) {
            configuration.systemGestureManager->removeGestureRecognizer(triple);
        }
    }
    if (newCount >= 2) {
        KSLogHome().debug("GR config: single press requires double to fail");
        single->requireGestureRecognizerToFail(doubleUp);
        single->requireGestureRecognizerToFail(doubleDown);
    } else {
        KSLogHome().debug("GR config: single press DOES NOT require double to fail");
        single->removeFailureRequirement(doubleUp);
        single->removeFailureRequirement(doubleDown);
    }
}

void KSHomeHardwareButton::_reconfigureGestureRecognizersForNewMaximumTapCount(std::int64_t newCount,
                                                                               std::int64_t oldCount) {
    if (newCount == oldCount || !_configuration->systemGestureManager) {
        return;
    }
    const auto& doubleTap = _configuration->doubleTapUpGestureRecognizer;
    if (newCount < 2) {
        _configuration->systemGestureManager->removeGestureRecognizer(doubleTap);
    } else {
        _configuration->systemGestureManager->addGestureRecognizerWithType(doubleTap, kDoubleTapUpType);
    }
}

void KSHomeHardwareButton::_startObservingReconfigurationTriggers() {
    const std::weak_ptr<KSHomeHardwareButton> weakSelf = sharedFromThis<KSHomeHardwareButton>();
    const auto reconfigure = [weakSelf](const char* text) {
        if (auto self = weakSelf.lock()) {
            KSLogHome().info("%@", std::string(text));
            self->_reconfigureHomeButton();
        }
    };
    _hardwareDefaultsObservation = hardwareDefaults()->observeDefaultsOnQueueWithBlock(
        {"disableHomeButton", "disableHomeButtonDoublePress"}, DispatchQueue::main(),
        [reconfigure] { reconfigure("reconfiguring due to KS prefs change"); });
    _setFingerDetectionEnabled(reachabilitySupportedAndEnabled());
    _reachabilityDefaultsObservation =
        KSShellServices::current().base().localDefaults()->accessibilityDefaults()->observeDefaultOnQueueWithBlock(
            "allowReachability", DispatchQueue::main(), [weakSelf] {
                if (auto self = weakSelf.lock()) {
                    const bool enabled = reachabilitySupportedAndEnabled();
                    KSLogHome().info("allowReachability changed, requesting setFingerDetect:%d",
                                     enabled ? 1 : 0);
                    self->_setFingerDetectionEnabled(enabled);
                    self->_reconfigureHomeButton();
                }
            });
    if (const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
        workspace && workspace->alertManager()) {
        workspace->alertManager()->addObserver(sharedFromThis<KSHomeHardwareButton>());
    }
    for (const std::string_view name : {TKAccessibilitySettings::kTripleClickOptionsDidChangeNotification,
                                        TKAccessibilitySettings::kHomeClickSpeedDidChangeNotification,
                                        TKAccessibilitySettings::kHomeClickSensitivityDidChangeNotification}) {
        NotificationCenter::defaultCenter()->addObserver(
            weakSelf, std::string(name), nullptr,
            [reconfigure](const Notification&) { reconfigure("reconfiguring due to AX prefs change"); });
    }
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSUIAssistantPreferences::kDidChangeNotification), nullptr,
        [reconfigure](const Notification&) { reconfigure("reconfiguring due to Veska prefs change"); });
}

void KSHomeHardwareButton::_setFingerDetectionEnabled(bool enabled) {
    if (enabled == (_fingerDetectEnabledAssertion != nullptr)) {
        return;
    }
    if (enabled) {
        _fingerDetectEnabledAssertion =
            KSUIBiometricResource::sharedInstance()->acquireFingerDetectionWantedAssertionForReason("KSHomeHardwareButton");
    } else {
        const auto assertion = std::exchange(_fingerDetectEnabledAssertion, nullptr);
        assertion->invalidate();
    }
}

bool KSHomeHardwareButton::isButtonDown() const {
    return _buttonActions->isButtonDown();
}

void KSHomeHardwareButton::performWhenMenuButtonIsUpUsingBlock(std::function<void()> block) {
    _buttonActions->performWhenMenuButtonIsUpUsingBlock(std::move(block));
}

void KSHomeHardwareButton::performAfterMenuButtonUpIsHandledUsingBlock(std::function<void()> block) {
    _buttonActions->performAfterMenuButtonUpIsHandledUsingBlock(std::move(block));
}

void KSHomeHardwareButton::cancelLongPress() {
    KS_ASSERT_MAIN_THREAD();
    KSLogHome().info("Long press cancelled");
    _longPressDidOccur = false;
    cancelGestureRecognizer(*_configuration->longPressGestureRecognizer);
    _buttonActions->performLongPressCancelledActions();
}

void KSHomeHardwareButton::setBannerDestination(
    const std::shared_ptr<KSNotificationDestinationHomeButtonPressHandler>& destination) {
    _buttonActions->setBannerDestination(destination);
}

void KSHomeHardwareButton::setNotificationCenterDestination(
    const std::shared_ptr<KSNotificationDestinationHomeButtonPressHandler>& destination) {
    _buttonActions->setNotificationCenterDestination(destination);
}

void KSHomeHardwareButton::addHintSuppressionAssertion(const std::shared_ptr<Object>& assertion) {
    if (auto invalidatable = std::dynamic_pointer_cast<SWInvalidatable>(assertion)) {
        _hintSuppressionAssertions.insert(std::move(invalidatable));
    }
}

void KSHomeHardwareButton::removeHintSuppressionAssertion(const std::shared_ptr<Object>& assertion) {
    if (const auto invalidatable = std::dynamic_pointer_cast<SWInvalidatable>(assertion)) {
        _hintSuppressionAssertions.erase(invalidatable);
    }
}

std::int64_t KSHomeHardwareButton::hapticType() const {
    return hardwareDefaults()->homeButtonHapticType();
}

void KSHomeHardwareButton::setHapticType(std::int64_t hapticType) {
    hardwareDefaults()->setHomeButtonHapticType(hapticType);
    _reconfigureHomeButton();
}

void KSHomeHardwareButton::setLongPressDuration(double duration) {
    if (duration == _longPressDurationOverride) {
        return;
    }
    _longPressDurationOverride = duration;
    KSLogHome().info("reconfiguring due to long press duration change");
    _reconfigureHomeButton();
}

void KSHomeHardwareButton::alertManagerDidChangeTopAlertFromAlertToAlert(const Manager&, const Alert&,
                                                                         const Alert& toAlert) {
    setLongPressDuration(toAlert ? toAlert->longPressDurationForHomeButton() : 0);
}

void KSHomeHardwareButton::screenshotRecognizerDidRecognize(TKGestureRecognizer& recognizer) {
    if (!hasEnded(recognizer)) {
        return;
    }
    if (_longPressDidOccur) {
        cancelLongPress();
    }
    _buttonActions->performFinalButtonUpActions();
}

// --- Whether a press may begin

bool KSHomeHardwareButton::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (hardwareDefaults()->disableHomeButton()) {
        KSLogHome().info("Ignoring menu button event because user default disables home button");
        return false;
    }
    const auto& restart = KSShellServices::current().workspace().restartHost();
    const auto startupTransition = restart ? restart->runningStartupTransitionDescription() : std::nullopt;
    if (!restart || !restart->hasRestartManager() || startupTransition) {
        KSLogHome().info("Ignoring menu button event because we're in a startup transition: %{public}@",
                         startupTransition.value_or("(null)"));
        return false;
    }
    if (restart->isPendingExit()) {
        const auto request = restart->pendingRestartTransitionRequest();
        KSLogHome().info("Ignoring menu button event because we have a pending restart transition: %{public}@",
                         request ? request->description() : std::string("(null)"));
        return false;
    }
    const auto& configuration = *_configuration;
    if (recognizer == configuration.acceleratedSinglePressUpGestureRecognizer) {
        return _acceleratedSinglePressRecognizerShouldBegin();
    }
    if (recognizer == configuration.doublePressDownGestureRecognizer ||
        recognizer == configuration.doublePressUpGestureRecognizer) {
        std::string reason;
        if (!_isMenuDoublePressAllowed(&reason)) {
            KSLogHome().info("Ignoring double press menu button event for reason: %{public}@", reason);
            if (recognizer == configuration.doublePressUpGestureRecognizer) {
                _endRefusedDoublePress();
            }
            return false;
        }
        return true;
    }
    if (recognizer == configuration.longPressGestureRecognizer) {
        const bool sleeping = KSWorkspaceIsSystemGoingToSleep();
        const bool wakeStarted = KSWorkspaceIsSystemPoweringOn();
        const bool blocked = isBlocked();
        const bool setup = isInSetupMode();
        KSLogHome().info("Menu button held: sleeping %d started wake %d blocked %d gesture %{public}@ greetel mode %d",
                         sleeping ? 1 : 0, wakeStarted ? 1 : 0, blocked ? 1 : 0, recognizer->description(),
                         setup ? 1 : 0);
        if (blocked || setup || (sleeping && !wakeStarted)) {
            return false;
        }
        const auto sync = KSShellServices::current().update().syncControllerIfExists();
        return !(sync && sync->isInUse());
    }
    return true;
}

bool KSHomeHardwareButton::_isMenuDoublePressAllowed(std::string* reason) const {
    const auto refuse = [reason](const char* text) {
        if (reason) {
            *reason = text;
        }
        return false;
    };
    if (const auto sync = KSShellServices::current().update().syncControllerIfExists(); sync && sync->isInUse()) {
        return refuse("syncing data");
    }
    if (isBlocked()) {
        return refuse("blocked");
    }
    if (const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
        inCall && inCall->isEndingCallForLockButtonPress()) {
        return refuse("ending call for lock button press");
    }
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const bool authenticated =
        host && host->authenticationController() && host->authenticationController()->isAuthenticated();
    // An application shown under something that covers it (an occluded
    // scene) does not hold the double press back.
    if (!authenticated && KSWorkspaceMainDisplayHasForegroundApplications() &&
        !KSWorkspaceOccludedForegroundApplications()) {
        return refuse("not authenticated and has foreground application");
    }
    if (hardwareDefaults()->disableHomeButtonDoublePress()) {
        return refuse("disabled by user default");
    }
    return true;
}

bool KSHomeHardwareButton::_acceleratedSinglePressRecognizerShouldBegin() const {
    const auto no = [](const std::string& text) {
        KSLogHome().info("%@", "Accelerated single press recognizer should not begin" + text);
        return false;
    };
    const auto yes = [](const std::string& text) {
        KSLogHome().info("%@", "Accelerated single press recognizer should begin -- " + text);
        return true;
    };
    if (isHintSuppressed()) {
        return no(" -- 'hint' suppression assertions: " + std::to_string(_hintSuppressionAssertions.size()));
    }
    const auto iconController = KSShellServices::current().hardware().homeScreenInteractionIfExists();
    if (iconController && iconController->isEditing()) {
        return no(" because currently editing");
    }
    const auto& buttons = KSShellServices::current().hardware().hardwareButtonsHost();
    const auto lockButton = buttons ? buttons->lockHardwareButton() : nullptr;
    if (lockButton && lockButton->isButtonDown()) {
        return no(" because the lock button is down");
    }
    if (_buttonDefinition && _buttonDefinition->maximumPressCount() >= 3) {
        return no(" because triple click is enabled");
    }
    if (_buttonDefinition && _buttonDefinition->maximumMultiplePressTimeInterval() > kDefaultMaximumMultiplePressInterval) {
        return no(" because click speed setting is too slow");
    }
    if (KSWorkspaceActiveAlert()) {
        return no(" because an KSAlert is up");
    }
    if (const auto controlCenter = KSShellServices::current().workspace().controlCenterPanelIfExists();
        controlCenter && controlCenter->isVisible()) {
        return no(" because Control Center is up");
    }
    const auto& notifications = KSShellServices::current().hardware().notificationsOnScreen();
    if (notifications && notifications->isNotificationCenterVisible(true)) {
        return no(" because Notification Center is down");
    }
    if (notifications && notifications->isPresentingNotificationBanner()) {
        return no(" because a banner is showing");
    }
    const auto layoutController = mainDisplayLayoutController();
    const auto primaryEntity = layoutController ? primaryEntityOfLayoutState(layoutController->layoutState()) : nullptr;
    if (primaryEntity && primaryEntity->isPrimarySwitcherEntity()) {
        return no(" -- in the app switcher");
    }
    if (layoutController && layoutController->_isCurrentlyTransitioning()) {
        const auto fromEntity = primaryEntityOfLayoutState(layoutController->_transitioningFromLayoutState());
        if (fromEntity && fromEntity->isPrimarySwitcherEntity()) {
            return no(" -- transitioning from the app switcher");
        }
    }
    const auto& presentation = KSShellServices::current().workspace().presentationHost();
    if (const auto modalAlerts = presentation ? presentation->modalAlertPresentationCoordinator() : nullptr;
        modalAlerts && modalAlerts->isShowingSystemModalAlert()) {
        return no(" -- system modal alert");
    }
    if (isInSetupMode()) {
        return no(" -- in Setup");
    }
    const auto& activity = KSShellServices::current().workspace().applicationActivityHost();
    if (const auto interceptApp = activity ? activity->menuButtonInterceptApp() : nullptr) {
        return no(" -- intercept app:" + interceptApp->bundleIdentifier());
    }
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists();
        reachability && reachability->reachabilityModeActive()) {
        return no(" -- reachability is open");
    }
    if (KSShellServices::current().hardware().hardwareButtonService()->hasConsumersForHomeButtonPresses()) {
        return no(" -- external button consumers exist");
    }
    if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists();
        (assistant && assistant->isPluginVisible()) || KSVoiceControlController::isVoiceControlVisible()) {
        return no(std::string(" -- ") + (assistant && assistant->isPluginVisible() ? "Veska" : "Voice Control") +
                  " is visible");
    }
    if (iconController && iconController->isAppIconFirmpressControllerPeekingOrShowing()) {
        return no(" -- icon firmpress controller peeking or showing");
    }
    // A press while an application or a folder opens from its icon cancels the opening at once.
    if (iconController && iconController->isPerformingExpandTransition()) {
        return yes("cancelling app launch or folder open");
    }
    // Only a clicking button ends a single press early otherwise.
    if (DeviceInfo::capabilityAnswer("home-button-type").asInteger().value_or(0) != 1) {
        return false;
    }
    if (iconController && iconController->isTransitioning()) {
        return no(" -- iconController is already transitioning");
    }
    if (primaryEntity && primaryEntity->isApplicationEntity()) {
        return yes("hasForegroundApplication");
    }
    if (iconController && iconController->hasOpenFolder()) {
        return yes("hasOpenFolder");
    }
    return no(": not in a supported context");
}

bool KSHomeHardwareButton::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    const auto& configuration = *_configuration;
    const auto chord = _screenshotGestureRecognizer.lock();
    const auto isAlwaysTogether = [&](const std::shared_ptr<TKGestureRecognizer>& candidate) {
        return (chord && candidate == chord) || candidate == configuration.initialButtonDownGestureRecognizer ||
               candidate == configuration.initialButtonUpGestureRecognizer;
    };
    if (isAlwaysTogether(recognizer) || isAlwaysTogether(otherRecognizer)) {
        return true;
    }
    const auto isPair = [&](const std::shared_ptr<TKGestureRecognizer>& a, const std::shared_ptr<TKGestureRecognizer>& b) {
        return (recognizer == a && otherRecognizer == b) || (recognizer == b && otherRecognizer == a);
    };
    return isPair(configuration.doublePressUpGestureRecognizer, configuration.doublePressDownGestureRecognizer) ||
           isPair(configuration.singlePressUpGestureRecognizer, configuration.triplePressUpGestureRecognizer) ||
           isPair(configuration.singlePressUpGestureRecognizer, configuration.longPressGestureRecognizer);
}

bool KSHomeHardwareButton::gestureRecognizerShouldRequireFailureOfGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    // A touch is a tap only when no click follows.
    return recognizer == _configuration->doubleTapUpGestureRecognizer &&
           otherRecognizer == _configuration->initialButtonDownGestureRecognizer;
}

// --- Recognized presses

void KSHomeHardwareButton::_initialButtonDown(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Initial button down (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        KSTracePoint(kHomeButtonTraceCode);
        _longPressDidOccur = false;
        _buttonActions->performInitialButtonDownActions();
    }
}

void KSHomeHardwareButton::_initialButtonUp(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Initial button up (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        _buttonActions->performInitialButtonUpActions();
        if (!_longPressDidOccur) {
            _buttonActions->performLongPressCancelledActions();
        }
    }
}

void KSHomeHardwareButton::_normalSinglePressUp(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Normal single press up (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        _singlePressUp();
    }
}

void KSHomeHardwareButton::_acceleratedSinglePressUp(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Accelerated single press up (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        _singlePressUp();
    }
}

void KSHomeHardwareButton::_endRefusedDoublePress() {
    // The single press gave way to the double press, so no recognizer ends
    // this press: its button-up runs once the recognizers have settled.
    const std::weak_ptr<KSHomeHardwareButton> weakSelf = sharedFromThis<KSHomeHardwareButton>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_buttonActions->performFinalButtonUpActions();
        }
    });
}

void KSHomeHardwareButton::_singlePressUp() {
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    if (host && host->lockHardwareButton()) {
        host->lockHardwareButton()->cancelLongPress();
    }
    if (_longPressDidOccur) {
        KSLogHome().info("Single press -- skipping single press actions due to long press");
    } else {
        _buttonActions->performSinglePressUpActions();
    }
    _buttonActions->performFinalButtonUpActions();
}

void KSHomeHardwareButton::_longPress(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Long press (state:%{public}@)", stateName(recognizer));
    // The long click begins while the button is held and ends when it comes up.
    if (recognizer.state() == TKGestureRecognizerState::Began) {
        _longPressDidOccur = true;
        cancelGestureRecognizer(*_configuration->acceleratedSinglePressUpGestureRecognizer);
        _buttonActions->performLongPressActions();
    }
}

void KSHomeHardwareButton::_doublePressDown(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Double press down (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        _buttonActions->performDoublePressDownActions();
        if (_processDoubleDownAndDoubleUpSimultaneously()) {
            _buttonActions->performFinalButtonUpActions();
        }
    }
}

void KSHomeHardwareButton::_doublePressUp(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Double press up (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer) && !_processDoubleDownAndDoubleUpSimultaneously()) {
        _buttonActions->performFinalButtonUpActions();
    }
}

void KSHomeHardwareButton::_triplePressUp(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Triple press up (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        _buttonActions->performTriplePressUpActions();
        _buttonActions->performFinalButtonUpActions();
    }
}

void KSHomeHardwareButton::_doubleTapUp(TKGestureRecognizer& recognizer) {
    KSLogHome().info("Double tap up (state:%{public}@)", stateName(recognizer));
    if (hasEnded(recognizer)) {
        _buttonActions->performDoubleTapUpActions();
    }
}

// --- Press counting for synthesizing senders

bool KSHomeHardwareButton::emulateHomeButtonEventsIfNeeded(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event || !_buttonDefinition) {
        return false;
    }
    const std::uint64_t sender = event->senderID();
    const std::int64_t maximumCount = _buttonDefinition->maximumPressCount();
    bool handled = false;
    if (event->integerValueForField(RWSHIDEventField::KeyboardDown) != 0) {
        if ((event->phase() & kRWSHIDEventPhaseBegan) == 0 &&
            event->integerValueForField(RWSHIDEventField::KeyboardPressCount) <= 1 &&
            event->integerValueForField(RWSHIDEventField::KeyboardLongPress) == 0) {
            KSLogHome().log("SenderID:%lX appears to be synthesizing home button events without press "
                            "count/terminal support; Kestrine is providing emulation for max count:%d",
                            sender, maximumCount);
            if (!_emulatedPerSenderDownCount) {
                _emulatedPerSenderDownCount.emplace();
            }
            const auto stored = _emulatedPerSenderDownCount->find(sender);
            const std::int64_t storedCount = stored == _emulatedPerSenderDownCount->end() ? 0 : stored->second;
            const std::int64_t count = storedCount >= maximumCount ? 1 : storedCount + 1;
            const std::uint64_t generation = ++gEmulationGeneration;
            gLastEmulatedSenderID = sender;
            const std::weak_ptr<KSHomeHardwareButton> weakSelf = sharedFromThis<KSHomeHardwareButton>();
            DispatchQueue::main()->after(_buttonDefinition->maximumMultiplePressTimeInterval(),
                                         [weakSelf, generation, sender, count] {
                                             if (auto self = weakSelf.lock()) {
                                                 self->_emulationTerminalCheck(generation, sender, count);
                                             }
                                         });
            (*_emulatedPerSenderDownCount)[sender] = count;
            KSLogHome().info("EMU down count:%d senderID:%lX", count, sender);
            if (count == 1) {
                _buttonActions->performInitialButtonDownActions();
                handled = true;
            } else {
                handled = count == 2 || count == 3;
            }
        }
    } else if (_emulatedPerSenderDownCount) {
        const auto stored = _emulatedPerSenderDownCount->find(sender);
        const std::int64_t count = stored == _emulatedPerSenderDownCount->end() ? 0 : stored->second;
        if (count == 1) {
            _buttonActions->performInitialButtonUpActions();
            _buttonActions->performLongPressCancelledActions();
        }
        if (count >= 1 && count <= 3) {
            if (count == maximumCount) {
                ++gEmulationGeneration;
                _terminateHomeButtonEventAtCount(count);
                _emulatedPerSenderDownCount->erase(sender);
            }
            KSLogHome().info("EMU eat up count:%d senderID:%lX", count, sender);
            handled = true;
        }
    }
    KSLogHome().debug("EMU handled:%d", handled ? 1 : 0);
    return handled;
}

void KSHomeHardwareButton::_emulationTerminalCheck(std::uint64_t generation, std::uint64_t senderID,
                                                   std::int64_t count) {
    if (generation != gEmulationGeneration && gLastEmulatedSenderID == senderID) {
        // A later press-down of the same sender came: its own check ends the sequence.
        return;
    }
    _terminateHomeButtonEventAtCount(count);
    if (_emulatedPerSenderDownCount) {
        _emulatedPerSenderDownCount->erase(senderID);
    }
    ++gEmulationGeneration;
}

void KSHomeHardwareButton::_terminateHomeButtonEventAtCount(std::int64_t count) {
    KSLogHome().log("EMU terminate with count:%d", count);
    switch (count) {
    case 3:
        _buttonActions->performTriplePressUpActions();
        break;
    case 2:
        _buttonActions->performDoublePressDownActions();
        break;
    case 1:
        _buttonActions->performSinglePressUpActions();
        break;
    default:
        return;
    }
    _buttonActions->performFinalButtonUpActions();
}
