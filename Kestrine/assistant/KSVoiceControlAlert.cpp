#include "assistant/KSVoiceControlAlert.h"

#include "applications/KSPlatformController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSVoiceControlAlertDisplay.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "audio/AudioInputRoutes.h"
#include "audio/SpeechRecognition.h"
#include "bluetooth/BluetoothRadio.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSVoiceControlDefaults.h"
#include "kestrineui/KSUINotificationNames.h"
#include "praxwarden/PWProfileConnection.h"

#include <utility>

namespace {

constexpr std::string_view kVoiceControlCapability = "voice-control";
// The management setting that governs dialling by voice.
constexpr std::string_view kVoiceDialingFeature = "allowVoiceDialing";
constexpr const char* kHeadphoneRoute = "Headphone";
constexpr const char* kReceiverRoute = "Receiver";
constexpr const char* kSpeakerRoute = "Speaker";
constexpr const char* kWorkspaceActivateMessage = "_workspaceActivate";
constexpr double kInputLevelUpdateInterval = 0.1;
constexpr int kKeywordPhase = 5;

// What the class keeps between alerts.
struct ClassState final : Object {
    std::shared_ptr<KSVoiceControlAlert> current;
    std::optional<std::vector<std::string>> nextInputPaths;
    bool nextInputRequiresReset = false;
};

std::shared_ptr<ClassState> classState() {
    return SharedInstance<ClassState>::get([] { return std::make_shared<ClassState>(); });
}

std::shared_ptr<KSVoiceControlDefaults> voiceControlDefaults() {
    return KSShellServices::current().base().localDefaults()->voiceControlDefaults();
}

Value flag() { return Value(true); }

} // namespace

// --- Class level

std::shared_ptr<KSVoiceControlAlert> KSVoiceControlAlert::pendingOrActiveAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto state = SharedInstance<ClassState>::ifExists();
    return state ? state->current : nullptr;
}

bool KSVoiceControlAlert::shouldEnterVoiceControl() {
    KS_ASSERT_MAIN_THREAD();
    bool shouldEnter = false;
    std::string explanation;
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    if (sceneManager && sceneManager->policyAggregator()->allowsCapabilityExplanation(
                            KSPolicyAggregatorCapability::VoiceControl, &explanation)) {
        const auto speech = SpeechRecognitionLibrary::sharedInstance();
        if (!speech->hasRecognitionSessionClass()) {
            KSLogCommon().info("Not entering VC because the recognition session class is missing");
        } else if (std::dynamic_pointer_cast<KSVoiceControlAlert>(KSWorkspaceActiveAlert())) {
            KSLogCommon().info("Not entering VC because we're already in VC");
        } else if (!AudioInputRoutes::sharedInstance()->hasAudioInputDevice()) {
            KSLogCommon().info("Not entering VC because we don't have an audio input device");
        } else {
            shouldEnter = true;
        }
    } else {
        KSLogCommon().info("Not entering VC because: %@", explanation.empty() ? "(unknown reason" : explanation);
    }
    // The language is looked at in every case, so that a bad one is always logged.
    const auto speech = SpeechRecognitionLibrary::sharedInstance();
    const auto& languages = speech->availableLanguageIdentifiers();
    if (!languages) {
        KSLogCommon().error("Could not get the available voice-control languages");
        return false;
    }
    if (!languages->contains(speech->spokenLanguageIdentifier())) {
        KSLogCommon().error("Language %{public}@ is not valid for VoiceControl", speech->spokenLanguageIdentifier());
        return false;
    }
    return shouldEnter;
}

bool KSVoiceControlAlert::resetVoiceControlIfNecessary(bool waitForButtonUp) {
    const auto alert = std::dynamic_pointer_cast<KSVoiceControlAlert>(KSWorkspaceActiveAlert());
    const auto display = alert ? alert->_voiceControlDisplay() : nullptr;
    if (!display) {
        return false;
    }
    if (waitForButtonUp) {
        alert->setObjectForKey(flag(), kWaitingForButtonUpKey);
    }
    display->resetSession();
    return true;
}

void KSVoiceControlAlert::bluetoothDeviceRequestedVoiceControl(const std::optional<BluetoothDevice>& device) {
    if (!device) {
        return;
    }
    const bool shouldEnter = shouldEnterVoiceControl();
    const bool disabledByPreference = voiceControlDefaults()->disableVoiceControlForBluetoothRequests();
    if (disabledByPreference || !shouldEnter) {
        KSLogCommon().info("Not starting VC because shouldNoEnter: %{public}@ disabledByPref: %{public}@",
                           std::string(shouldEnter ? "NO" : "YES"), std::string(disabledByPreference ? "YES" : "NO"));
        AudioInputRoutes::sharedInstance()->endVoiceCommandForDeviceAddress(device->address);
        return;
    }
    KSLogCommon().info("Activing VC for BT headset");
    KSWorkspaceActivateAlert(makeFromBluetoothDevice(*device));
}

void KSVoiceControlAlert::bluetoothDeviceTerminatedVoiceControl(const std::optional<BluetoothDevice>&) {
    const auto alert = pendingOrActiveAlert();
    if (!alert) {
        return;
    }
    if (const auto display = alert->_voiceControlDisplay()) {
        display->dismiss();
    } else {
        KSWorkspaceDeactivateAlert(alert);
    }
}

void KSVoiceControlAlert::registerForAlerts() {
    const auto speech = SpeechRecognitionLibrary::sharedInstance();
    if (!speech->hasCacheUpdateListenerClass() ||
        !DeviceInfo::capabilityAnswer(kVoiceControlCapability).boolValue()) {
        return;
    }
    speech->startCacheUpdateListener();
    KSLogCommon().info("Registering voice control alert");
}

void KSVoiceControlAlert::unregisterForAlerts() {
    const auto speech = SpeechRecognitionLibrary::sharedInstance();
    if (!speech->hasCacheUpdateListenerClass() ||
        !DeviceInfo::capabilityAnswer(kVoiceControlCapability).boolValue()) {
        return;
    }
    speech->stopCacheUpdateListener();
    KSLogCommon().info("Unregistering voice control alert");
}

void KSVoiceControlAlert::setNextRecognitionAudioInputPaths(std::vector<std::string> paths) {
    const auto state = classState();
    state->nextInputPaths = std::move(paths);
    state->nextInputRequiresReset = true;
}

void KSVoiceControlAlert::setNextRecognitionAudioInputPathForSessionResetting(SpeechRecognitionSession& session,
                                                                               bool resetting) {
    const auto state = SharedInstance<ClassState>::ifExists();
    if (!state || !state->nextInputPaths) {
        return;
    }
    if (resetting) {
        session.setNextRecognitionRequiresReset(state->nextInputRequiresReset);
    }
    auto& paths = *state->nextInputPaths;
    if (!paths.empty()) {
        session.setNextRecognitionAudioInputPath(paths.back());
        paths.pop_back();
    }
    if (paths.empty()) {
        state->nextInputPaths.reset();
    }
}

void KSVoiceControlAlert::configureSessionForAlert(SpeechRecognitionSession& session,
                                                    const KSVoiceControlAlert& alert) {
    const auto platform = KSShellServices::current().applications().platformController();
    session.debugDumpEnabled =
        platform->isInternalInstall() || voiceControlDefaults()->isVoiceControlLoggingEnabled();
    bool sensitiveActions = true;
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const bool locked = (lockScreen && lockScreen->isUILocked()) || !authentication->isAuthenticated();
    if (locked && PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(kVoiceDialingFeature) ==
                      PWRestrictedBoolValue::No) {
        sensitiveActions = !authentication->hasPasscodeSet();
    }
    session.sensitiveActionsEnabled = sensitiveActions;
    session.performsRecognitionHandlerActions = !voiceControlDefaults()->disableHandlerActions();
    session.inputLevelUpdateInterval = kInputLevelUpdateInterval;
    session.keywordPhase = kKeywordPhase;
    session.bluetoothInputAllowed = _bluetoothDevicesPickable() || alert._bluetoothDevice.has_value();
}

bool KSVoiceControlAlert::_bluetoothDevicesPickable() {
    for (const AudioInputRoute& route : AudioInputRoutes::sharedInstance()->pickableRoutesForCategory(
             AudioInputRoutes::kVoiceCommandWithBluetoothCategory)) {
        if (route.wireless) {
            return true;
        }
    }
    return false;
}

// --- Making one

std::shared_ptr<KSVoiceControlAlert> KSVoiceControlAlert::_make() {
    auto alert = std::make_shared<KSVoiceControlAlert>();
    alert->_tellCover(true);
    alert->_makeActive();
    return alert;
}

std::shared_ptr<KSVoiceControlAlert> KSVoiceControlAlert::makeFromWiredHeadsetButton() {
    auto alert = _make();
    const auto routes = AudioInputRoutes::sharedInstance();
    if (!routes->headphoneJackHasInput()) {
        return nullptr;
    }
    alert->setObjectForKey(Value(kHeadphoneRoute), kAudioRouteTypeKey);
    alert->setObjectForKey(flag(), kHeadsetConnectedKey);
    alert->setObjectForKey(flag(), kWaitingForButtonUpKey);
    return alert;
}

std::shared_ptr<KSVoiceControlAlert>
KSVoiceControlAlert::makeFromBluetoothDevice(const BluetoothDevice& device) {
    auto alert = _make();
    alert->setObjectForKey(Value(device.address), kAudioRouteUIDKey);
    alert->setObjectForKey(Value(device.address), kTriggeringBluetoothDeviceKey);
    alert->_bluetoothDevice = device;
    return alert;
}

std::shared_ptr<KSVoiceControlAlert> KSVoiceControlAlert::makeFromMenuButton() {
    auto alert = _make();
    const auto routes = AudioInputRoutes::sharedInstance();
    if (routes->headphoneJackIsConnected()) {
        alert->setObjectForKey(Value(kHeadphoneRoute), kAudioRouteTypeKey);
        if (routes->headphoneJackHasInput()) {
            alert->setObjectForKey(flag(), kHeadsetConnectedKey);
        }
    } else {
        alert->setExpectsFaceContact(true);
        if (KSProximityIsActive()) {
            alert->setObjectForKey(Value(kReceiverRoute), kAudioRouteTypeKey);
        } else {
            alert->setObjectForKey(Value(kSpeakerRoute), kAudioRouteTypeKey);
            const std::weak_ptr<KSVoiceControlAlert> weakAlert = alert;
            alert->_proximityToken = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(KSProximityDidChangeNotification), nullptr, nullptr,
                [weakAlert](const Notification&) {
                    if (const auto self = weakAlert.lock()) {
                        self->_proximityChanged(KSProximityIsActive());
                    }
                });
        }
    }
    alert->setObjectForKey(flag(), kTriggeredByMenuKey);
    return alert;
}

KSVoiceControlAlert::KSVoiceControlAlert() = default;

KSVoiceControlAlert::~KSVoiceControlAlert() {
    if (_proximityToken) {
        NotificationCenter::defaultCenter()->removeObserver(_proximityToken);
    }
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    if (const auto session = std::dynamic_pointer_cast<SpeechRecognitionSession>(objectForKey(kSessionKey).objectValue())) {
        session->cancel();
    }
}

void KSVoiceControlAlert::_tellCover(bool registering) {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto foyer = lockScreen ? lockScreen->foyerOutsideParties() : nullptr;
    if (!foyer) {
        return;
    }
    const auto self = sharedFromThis<KSVoiceControlAlert>();
    if (registering) {
        foyer->registerExternalBehaviorProvider(self);
    } else {
        foyer->unregisterExternalBehaviorProvider(self);
    }
}

void KSVoiceControlAlert::_makeActive() {
    const auto state = classState();
    if (state->current.get() == this) {
        return;
    }
    if (const auto previous = state->current) {
        previous->cancel();
        previous->_resign();
    }
    state->current = sharedFromThis<KSVoiceControlAlert>();
}

void KSVoiceControlAlert::_resign() {
    if (const auto state = SharedInstance<ClassState>::ifExists(); state && state->current.get() == this) {
        const auto keepAlive = std::move(state->current);
        state->current = nullptr;
    }
}

std::shared_ptr<SpeechRecognitionSession> KSVoiceControlAlert::_session() {
    if (auto session = std::dynamic_pointer_cast<SpeechRecognitionSession>(objectForKey(kSessionKey).objectValue())) {
        return session;
    }
    auto session = std::make_shared<SpeechRecognitionSession>();
    configureSessionForAlert(*session, *this);
    setObjectForKey(Value(std::static_pointer_cast<Object>(session)), kSessionKey);
    return session;
}

void KSVoiceControlAlert::_workspaceActivate() {
    KSWorkspaceActivateAlert(sharedFromThis<KSVoiceControlAlert>());
}

void KSVoiceControlAlert::_proximityChanged(bool objectNear) {
    const std::string route = objectNear ? kReceiverRoute : kSpeakerRoute;
    if (objectForKey(kAudioRouteTypeKey).stringValue("") != route) {
        setObjectForKey(Value(route), kAudioRouteTypeKey);
        if (const auto display = _voiceControlDisplay()) {
            display->_invalidateRouting();
        }
    }
}

std::shared_ptr<KSVoiceControlAlertDisplay> KSVoiceControlAlert::_voiceControlDisplay() const {
    return std::dynamic_pointer_cast<KSVoiceControlAlertDisplay>(display());
}

std::shared_ptr<KSAlertView> KSVoiceControlAlert::alertDisplayViewWithSize(const Size& size) {
    return KSVoiceControlAlertDisplay::make(Rect{{0, 0}, size}, _session(),
                                            objectForKey(kTriggeredByMenuKey).boolValue());
}

// --- The activation handshake

bool KSVoiceControlAlert::recognitionSessionWillBeginAction(bool recognizing) {
    if (!recognizing) {
        return false;
    }
    _isReadyToBeActivated = true;
    if (_shouldBeActivated && !_hasBeenActivated) {
        _hasBeenActivated = true;
        const std::weak_ptr<KSVoiceControlAlert> weakSelf = sharedFromThis<KSVoiceControlAlert>();
        RunLoop::main().delayedMessages().performAfterDelay(this, kWorkspaceActivateMessage, Value(), 0, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_workspaceActivate();
            }
        });
    }
    return false;
}

void KSVoiceControlAlert::activateWhenReady() {
    _shouldBeActivated = true;
    if (_isReadyToBeActivated && !_hasBeenActivated) {
        _hasBeenActivated = true;
        _workspaceActivate();
    }
}

void KSVoiceControlAlert::cancelIfNotActivated() {
    KS_ASSERT_MAIN_THREAD();
    if (!_shouldBeActivated && !_hasBeenActivated) {
        cancel();
    }
}

void KSVoiceControlAlert::cancel() {
    KS_ASSERT_MAIN_THREAD();
    const auto keepAlive = sharedFromThis<KSVoiceControlAlert>();
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kWorkspaceActivateMessage, Value());
    if (_hasBeenActivated) {
        _hasBeenActivated = false;
        KSWorkspaceDeactivateAlert(keepAlive);
    }
    if (const auto session = std::dynamic_pointer_cast<SpeechRecognitionSession>(objectForKey(kSessionKey).objectValue())) {
        session->cancel();
    }
    _resign();
    _tellCover(false);
}

void KSVoiceControlAlert::handleHeadsetButtonUpFromActivation(bool wasHold) {
    removeObjectForKey(kWaitingForButtonUpKey);
    if (const auto display = _voiceControlDisplay()) {
        display->handleHeadsetButtonUpFromActivation(wasHold);
    } else {
        cancel();
    }
}

// --- KSAlert

void KSVoiceControlAlert::activate() {
    _hasBeenActivated = true;
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(true,
                                                                                         kRotationLockReason);
    if (const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        if (const auto foyer = lockScreen->foyerOutsideParties()) {
            foyer->externalBehaviorProviderBehaviorChanged(sharedFromThis<KSVoiceControlAlert>());
        }
    }
    KSAlert::activate();
}

void KSVoiceControlAlert::deactivate() {
    const auto keepAlive = sharedFromThis<KSVoiceControlAlert>();
    const auto display = _voiceControlDisplay();
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(false,
                                                                                         kRotationLockReason);
    if (const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        if (const auto foyer = lockScreen->foyerOutsideParties()) {
            foyer->externalBehaviorProviderBehaviorChanged(keepAlive);
        }
    }
    KSAlert::deactivate();
    // The workspace takes it down: nothing is left to deactivate.
    _hasBeenActivated = false;
    cancel();
    if (display) {
        display->alertWillBeDismissed();
    }
}

bool KSVoiceControlAlert::handleMenuButtonTap() {
    if (const auto display = _voiceControlDisplay()) {
        display->handleButtonUpCancel();
    } else {
        KSWorkspaceDeactivateAlert(sharedFromThis<KSVoiceControlAlert>());
    }
    return true;
}

KSFoyerParticipantState KSVoiceControlAlert::participantState() const {
    return KSWorkspaceActiveAlert().get() == this ? KSFoyerParticipantState::Active
                                                  : KSFoyerParticipantState::Inactive;
}
