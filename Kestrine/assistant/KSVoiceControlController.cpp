/*
 * Decides whether a held home button, a press of the wired headset's button or a Bluetooth request
 * goes to the assistant plug-in or to a KSVoiceControlAlert. Once created, the controller follows
 * language changes; configureVoiceControl adds the plug-in's settings changes, and both end in
 * registering or unregistering the alert class. A headset press queues a delayed action on the
 * main run loop, and the release cancels it if it has not run yet.
 * _headsetDownDelayedActionPerformed carries the outcome of the hold from that action to the
 * button-up handlers, which use it to report whether the release was already spoken for.
 */
#include "assistant/KSVoiceControlController.h"

#include "assistant/KSAssistantController.h"
#include "assistant/KSVoiceControlAlert.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "audio/SpeechRecognition.h"
#include "bluetooth/BluetoothRadio.h"
#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineuiservices/KSUIPluginController.h"

#include <string>
#include <vector>

namespace {

constexpr KSUIPluginActivationEvent kHeadsetEvent = KSUIPluginActivationEventWiredHeadset;
constexpr KSUIPluginActivationEvent kBluetoothEvent = KSUIPluginActivationEventBluetooth;
// These names are the keys under which the delayed actions are queued and cancelled, so a request
// and its cancellation must use the same one, together with the same target and an equal argument.
constexpr const char* kAssistantActionMessage = "_performDelayedHeadsetActionForAssistant";
constexpr const char* kVoiceControlActionMessage = "_performDelayedHeadsetActionForVoiceControl";

DelayedMessages& delayedMessages() {
    return RunLoop::main().delayedMessages();
}

bool voiceControlPendingOrActive() {
    return KSVoiceControlAlert::pendingOrActiveAlert() != nullptr;
}

// Consulted only on the assistant's path, when the hold interval has run out.
bool callOrVideoCallInProgress() {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    return telephony->inCall() || telephony->incomingCallExists() ||
           KSShellServices::current().telephony().conferenceManager()->inVidlink();
}

} // namespace

// Observing starts after make_shared because _startObserving calls sharedFromThis, which needs a
// shared_ptr that already owns the object; the constructor could not do this.
std::shared_ptr<KSVoiceControlController> KSVoiceControlController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSVoiceControlController>();
    controller->_startObserving();
    return controller;
}

std::shared_ptr<KSVoiceControlController> KSAssistantServices::voiceControlController() {
    return _made(_voiceControlController, &KSVoiceControlController::create);
}

// The cast gives null both when no alert is active and when the active one is of another type, so
// either case answers false.
bool KSVoiceControlController::isVoiceControlVisible() {
    return std::dynamic_pointer_cast<KSVoiceControlAlert>(KSWorkspaceActiveAlert()) != nullptr;
}

void KSVoiceControlController::_startObserving() {
    // The observer blocks hold the controller weakly: a strong reference stored with the observer
    // could keep the controller alive, and the destructor that removes the observers would then
    // not run.
    const std::weak_ptr<KSVoiceControlController> weakSelf = sharedFromThis<KSVoiceControlController>();
    const auto center = NotificationCenter::defaultCenter();
    _languageToken = center->addObserverForName(std::string(SpeechSpokenLanguageDidChangeNotification), nullptr,
                                                nullptr, [weakSelf](const Notification&) {
                                                    if (const auto self = weakSelf.lock()) {
                                                        self->_assistantActivationSettingsDidChange();
                                                    }
                                                });
    _testingToken = center->addObserverForName(
        std::string(KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification), nullptr, nullptr,
        [](const Notification& notification) {
            std::vector<std::string> paths;
            // Entries that are not strings are skipped, and the resulting list is handed over even
            // when it is empty.
            for (const Value& path : notification.userInfo().arrayValue()) {
                if (const auto text = path.asString()) {
                    paths.push_back(*text);
                }
            }
            KSVoiceControlAlert::setNextRecognitionAudioInputPaths(std::move(paths));
        });
}

KSVoiceControlController::~KSVoiceControlController() {
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& token : {_settingsToken, _languageToken, _testingToken}) {
        // _settingsToken is still null if configureVoiceControl was never called.
        if (token) {
            center->removeObserver(token);
        }
    }
    // Requests are keyed by this object's address, so they are dropped before the address can
    // belong to something else.
    delayedMessages().cancelAllPerformRequests(this);
}

void KSVoiceControlController::configureVoiceControl() {
    KS_ASSERT_MAIN_THREAD();
    const auto center = NotificationCenter::defaultCenter();
    // Makes repeated calls harmless: without the removal, each further call would leave one more
    // observer, and a single settings change would run the handler several times.
    if (_settingsToken) {
        center->removeObserver(_settingsToken);
    }
    // Asking for the assistant's plug-in makes the assistant controller,
    // which loads the plug-in.
    const std::shared_ptr<Object> plugin =
        KSShellServices::current().assistant().assistantController()->pluginController();
    const std::weak_ptr<KSVoiceControlController> weakSelf = sharedFromThis<KSVoiceControlController>();
    _settingsToken = center->addObserverForName(std::string(KSUIPluginActivationSettingsDidChangeNotification),
                                                plugin, nullptr, [weakSelf](const Notification&) {
                                                    if (const auto self = weakSelf.lock()) {
                                                        self->_assistantActivationSettingsDidChange();
                                                    }
                                                });
    // The observers report only later changes, so the current setting is applied once by hand.
    _assistantActivationSettingsDidChange();
}

void KSVoiceControlController::_assistantActivationSettingsDidChange() {
    if (KSAssistantController::supportedAndEnabled()) {
        KSVoiceControlAlert::unregisterForAlerts();
    } else {
        KSVoiceControlAlert::registerForAlerts();
    }
}

bool KSVoiceControlController::handleHomeButtonHeld() {
    KS_ASSERT_MAIN_THREAD();
    // When voice control may not be entered, the hold can still reset it, and the result of that
    // attempt becomes the answer. The headset's hold makes the same call with true.
    if (!KSVoiceControlAlert::shouldEnterVoiceControl()) {
        return KSVoiceControlAlert::resetVoiceControlIfNecessary(false);
    }
    if (isVoiceControlVisible()) {
        return false;
    }
    // Brought up over the lock screen the alert would take the lock screen's
    // place: voice control waits for the unlock.
    if (const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
        lockScreen && lockScreen->isUILocked()) {
        return false;
    }
    // An alert that is already pending is activated again instead of making a second one.
    auto alert = KSVoiceControlAlert::pendingOrActiveAlert();
    if (!alert) {
        alert = KSVoiceControlAlert::makeFromMenuButton();
    }
    KSWorkspaceActivateAlert(alert);
    return true;
}

// --- The wired headset

void KSVoiceControlController::handleHeadsetButtonDownWithClickCount(unsigned clickCount) {
    _headsetDownDelayedActionPerformed = false;
    // Only the press that arrives with count 0 can grow into a hold. In a double click, the press
    // with count 0 queues the action and the one with count 1 cancels whatever is still waiting.
    if (clickCount == 0) {
        _prepareDelayedHeadsetAction();
    } else {
        // A second click is never a hold.
        _cancelDelayedHeadsetAction();
    }
}

void KSVoiceControlController::_prepareDelayedHeadsetAction() {
    _headsetDownDelayedActionPerformed = false;
    // This is only the starting value: the assistant gets a pointer to it and may set its own
    // interval. The voice-control branch uses the constant itself.
    double interval = kHeadsetHoldInterval;
    const auto assistant = KSShellServices::current().assistant().assistantController();
    const std::weak_ptr<KSVoiceControlController> weakSelf = sharedFromThis<KSVoiceControlController>();
    if (assistant->pluginWantsActivationEventEventSourceInterval(kHeadsetEvent, kHeadsetEvent, &interval)) {
        // Tells _cancelDelayedHeadsetAction that the plug-in has an activation to call off as well
        // as the queued request.
        _delayedAssistantActivationPending = true;
        delayedMessages().performAfterDelay(this, kAssistantActionMessage, Value(), interval, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_performDelayedHeadsetActionForAssistant();
            }
        });
        // The plug-in is warned ahead only if there is time to wait. With an interval of 0.5 the
        // action is queued for 0.5 seconds and the plug-in prepares for the same span; with 0 the
        // action is queued without preparation.
        if (interval > 0) {
            assistant->preparePluginForActivationEventEventSourceAfterInterval(kHeadsetEvent, kHeadsetEvent,
                                                                               interval);
        }
    } else if (KSVoiceControlAlert::shouldEnterVoiceControl() || voiceControlPendingOrActive()) {
        // This is also queued when an alert is already pending or active, since a hold can then
        // reset or cancel it. If neither condition holds, nothing is queued and holding the button
        // has no effect here.
        delayedMessages().performAfterDelay(this, kVoiceControlActionMessage, Value(), kHeadsetHoldInterval,
                                            [weakSelf] {
                                                if (const auto self = weakSelf.lock()) {
                                                    self->_performDelayedHeadsetActionForVoiceControl();
                                                }
                                            });
    }
}

void KSVoiceControlController::_cancelDelayedHeadsetAction() {
    delayedMessages().cancelPreviousPerformRequests(this, kVoiceControlActionMessage, Value());
    // The flag is cleared as soon as the assistant's action runs, so a release after a completed
    // hold does not cancel the activation that the hold has just made.
    if (_delayedAssistantActivationPending) {
        _delayedAssistantActivationPending = false;
        delayedMessages().cancelPreviousPerformRequests(this, kAssistantActionMessage, Value());
        KSShellServices::current().assistant().assistantController()->cancelPendingPluginActivationEvent(kHeadsetEvent);
    }
}

void KSVoiceControlController::_performDelayedHeadsetActionForAssistant() {
    _delayedAssistantActivationPending = false;
    if (callOrVideoCallInProgress()) {
        return;
    }
    // Records whether the plug-in really activated. During a call the early return leaves the
    // false set at button down, so the release does not count as the end of a hold.
    _headsetDownDelayedActionPerformed =
        KSShellServices::current().assistant().assistantController()->activatePluginForEventEventSourceContext(
            kHeadsetEvent, kHeadsetEvent, nullptr);
}

void KSVoiceControlController::_performDelayedHeadsetActionForVoiceControl() {
    // Checked again because the setting can change between the press and the end of the interval.
    if (KSAssistantController::supportedAndEnabled()) {
        return;
    }
    if (KSVoiceControlAlert::shouldEnterVoiceControl()) {
        auto alert = KSVoiceControlAlert::pendingOrActiveAlert();
        if (!alert) {
            alert = KSVoiceControlAlert::makeFromWiredHeadsetButton();
        }
        if (!alert) {
            // The headset has no microphone.
            return;
        }
        // handleHeadsetButtonUp passes this flag to the alert, which can thus tell the release
        // that ends the starting hold from a later, separate click.
        _headsetDownDelayedActionPerformed = true;
        KSWorkspaceActivateAlert(alert);
    } else if (KSVoiceControlAlert::resetVoiceControlIfNecessary(true)) {
        _headsetDownDelayedActionPerformed = true;
    } else if (const auto pending = KSVoiceControlAlert::pendingOrActiveAlert()) {
        pending->cancel();
    }
}

bool KSVoiceControlController::handleHeadsetButtonUp() {
    // Comes first so that a short press cannot turn into a hold after the button is up.
    _cancelDelayedHeadsetAction();
    if (KSAssistantController::supportedAndEnabled()) {
        // The flag is left untouched here, so handleHeadsetButtonUpNotInCall can still see that
        // the hold activated the plug-in.
        return false;
    }
    if (const auto alert = KSVoiceControlAlert::pendingOrActiveAlert()) {
        // If a hold started the alert, the flag is true: the alert gets true, the flag is cleared
        // and the release is consumed. A short click while the alert is up takes the same path
        // with false.
        alert->handleHeadsetButtonUpFromActivation(_headsetDownDelayedActionPerformed);
        _headsetDownDelayedActionPerformed = false;
        return true;
    }
    // The hold acted but its alert is already gone; the release still belongs to that hold and is
    // reported as handled.
    if (_headsetDownDelayedActionPerformed) {
        _headsetDownDelayedActionPerformed = false;
        return true;
    }
    return false;
}

bool KSVoiceControlController::handleHeadsetButtonUpNotInCall() {
    // A release that ends a successful hold is not offered to the plug-in as a tap. The flag is
    // only read here; the next button down resets it.
    if (_headsetDownDelayedActionPerformed) {
        return true;
    }
    if (KSShellServices::current().assistant().assistantController()->pluginHandledButtonTapEventFromSource(
            kHeadsetEvent)) {
        KSLogCommon().info("Assistant handled wired mic button tap");
        return true;
    }
    return false;
}

// --- Bluetooth

void KSVoiceControlController::bluetoothDeviceInitiatedVoiceControl(
    const std::optional<BluetoothDevice>& device) {
    if (!device) {
        return;
    }
    const auto assistant = KSShellServices::current().assistant().assistantController();
    // No interval is asked for: there is no hold to time, so the activation follows at once.
    if (assistant->pluginWantsActivationEventEventSourceInterval(kBluetoothEvent, kBluetoothEvent, nullptr)) {
        KSLogCommon().info("Telling veska to activate for BTHeadset");
        assistant->activatePluginForEventEventSourceContext(kBluetoothEvent, kBluetoothEvent, nullptr);
    } else {
        KSLogCommon().info("Telling VC to activate for BTHeadset");
        KSVoiceControlAlert::bluetoothDeviceRequestedVoiceControl(device);
    }
}

void KSVoiceControlController::bluetoothDeviceEndedVoiceControl(
    const std::optional<BluetoothDevice>& device) {
    if (KSAssistantController::supportedAndEnabled()) {
        KSShellServices::current().assistant().assistantController()->dismissPluginForEvent(kBluetoothEvent);
    } else {
        // Unlike the start request, an empty device is not filtered out here but passed on as it
        // is.
        KSVoiceControlAlert::bluetoothDeviceTerminatedVoiceControl(device);
    }
}
