#include "hardware/KSLockHardwareButton.h"

#include "applications/KSApplication.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"
#include "hardware/KSEmergencyCallService.h"
#include "hardware/KSHardwareButtonGestureRecognizers.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSLockHardwareButtonActions.h"
#include "hardware/KSPressSequenceQMXLogger.h"
#include "hardware/KSSystemGestureManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSOSDefaults.h"
#include "rearward/RWSHIDEventRouter.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKPress.h"

#include <algorithm>

namespace {

constexpr KSSystemGestureType kButtonDownGestureType = 25;
constexpr KSSystemGestureType kSinglePressGestureType = 26;
constexpr KSSystemGestureType kLongPressGestureType = 27;
constexpr KSSystemGestureType kSOSGestureType = 28;
constexpr KSSystemGestureType kLoggingGestureType = 29;

bool isInState(const TKGestureRecognizer& recognizer, TKGestureRecognizerState state) {
    return recognizer.state() == state;
}

int stateNumber(const TKGestureRecognizer& recognizer) {
    return static_cast<int>(recognizer.state());
}

// Whether a call may keep the lock button from acting while the face is near.
bool shouldHandleVolumeAndPowerButtonPriorities() {
    return DeviceInfo::capabilityAnswer("volume-and-power-button-priorities").asBool().value_or(false);
}

std::shared_ptr<const RWSHIDEvent> latestHIDEventOfRecognizer(TKGestureRecognizer& recognizer) {
    const auto* recording = dynamic_cast<KSPressesEventRecording*>(&recognizer);
    const std::shared_ptr<TKEvent> event = recording ? recording->latestPressesEvent() : nullptr;
    return event ? RWSHIDEventForPhysicalButtonEvent(event) : nullptr;
}

void sendHIDEventToApplication(const std::shared_ptr<const RWSHIDEvent>& event, const KSApplication& application) {
    if (event) {
        RWSHIDEventSendToApplicationWithBundleIDAndPid(event, application.bundleIdentifier(), application.pid());
    }
}

// The emergency sequence's configuration the SOS defaults ask for.
std::int64_t sosConfiguration() {
    return KSShellServices::current().base().localDefaults()->sosDefaults()->hasIndiaConfiguration()
               ? KSSOSTriggerObserver::kRegionalConfiguration
               : KSSOSTriggerObserver::kStandardConfiguration;
}

// The latest time stamp of the presses the recognizer's last presses event
// gives it; 0 when it has none.
double timestampOnGestureRecognizer(TKGestureRecognizer& recognizer) {
    const auto* recording = dynamic_cast<KSPressesEventRecording*>(&recognizer);
    const std::shared_ptr<TKEvent> event = recording ? recording->latestPressesEvent() : nullptr;
    double timestamp = 0;
    if (event) {
        for (const auto& press : event->allPresses()) {
            const auto recognizers = press->gestureRecognizers();
            const bool isOurs = std::any_of(recognizers.begin(), recognizers.end(),
                                            [&](const auto& candidate) { return candidate.get() == &recognizer; });
            if (isOurs) {
                timestamp = std::max(timestamp, press->timestamp());
            }
        }
    }
    return timestamp;
}

} // namespace

std::shared_ptr<KSLockHardwareButton>
KSLockHardwareButton::lockHardwareButton(const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
                                         std::shared_ptr<KSLockHardwareButtonActions> actions, bool createGestures) {
    KS_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<KSLockHardwareButton>(
        screenshotGestureRecognizer, actions ? std::move(actions) : std::make_shared<KSLockHardwareButtonActions>());
    if (createGestures) {
        button->_createGestureRecognizers();
    }
    return button;
}

KSLockHardwareButton::KSLockHardwareButton(const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
                                           std::shared_ptr<KSLockHardwareButtonActions> actions)
    : _buttonActions(std::move(actions)), _screenshotGestureRecognizer(screenshotGestureRecognizer) {}

void KSLockHardwareButton::_createGestureRecognizers() {
    const auto self = sharedFromThis<KSLockHardwareButton>();
    const std::weak_ptr<KSLockHardwareButton> weakSelf = self;
    const auto action = [weakSelf](void (KSLockHardwareButton::*handler)(TKGestureRecognizer&)) {
        return [weakSelf, handler](TKGestureRecognizer& recognizer) {
            if (auto button = weakSelf.lock()) {
                ((*button).*handler)(recognizer);
            }
        };
    };
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    const auto install = [&](const std::shared_ptr<TKGestureRecognizer>& recognizer, KSSystemGestureType type) {
        recognizer->setAllowedPressTypes({TKPressType::LockButton});
        recognizer->setDelegate(self);
        manager->addGestureRecognizerWithType(recognizer, type);
        if (type != kLoggingGestureType) {
            _gestureRecognizers.insert(recognizer);
        }
    };

    _buttonDownGestureRecognizer =
        std::make_shared<KSButtonDownGestureRecognizer>(self, action(&KSLockHardwareButton::_buttonDown));
    install(_buttonDownGestureRecognizer, kButtonDownGestureType);

    _singlePressGestureRecognizer =
        std::make_shared<KSTapGestureRecognizer>(self, action(&KSLockHardwareButton::_singlePress));
    install(_singlePressGestureRecognizer, kSinglePressGestureType);
    if (const auto chord = _screenshotGestureRecognizer.lock()) {
        _singlePressGestureRecognizer->requireGestureRecognizerToFail(chord);
        chord->addTargetAction(self, action(&KSLockHardwareButton::screenshotRecognizerDidRecognize));
    }

    _longPressGestureRecognizer =
        std::make_shared<KSLongPressGestureRecognizer>(self, action(&KSLockHardwareButton::_longPress));
    _longPressGestureRecognizer->setMinimumPressDuration(kLongPressDuration);
    install(_longPressGestureRecognizer, kLongPressGestureType);

    _sosPressCountObservation =
        KSShellServices::current().base().localDefaults()->sosDefaults()->observeDefaultOnQueueWithBlock(
            "numberOfPressesToTrigger", DispatchQueue::main(), [weakSelf] {
                if (const auto button = weakSelf.lock()) {
                    button->_resetSOSConfiguration();
                }
            });
    _sosTriggerObserver = KSSOSTriggerObserver::observerWithConfiguration(sosConfiguration());
    _sosTriggerObserver->setDelegate(self);

    _sosGestureRecognizer =
        std::make_shared<KSLongPressGestureRecognizer>(self, action(&KSLockHardwareButton::_sosGesture));
    _sosGestureRecognizer->setMinimumPressDuration(0);
    install(_sosGestureRecognizer, kSOSGestureType);

    _loggingGestureRecognizer =
        std::make_shared<KSLongPressGestureRecognizer>(self, action(&KSLockHardwareButton::_loggingGesture));
    _loggingGestureRecognizer->setMinimumPressDuration(0);
    install(_loggingGestureRecognizer, kLoggingGestureType);

    _lockPressSequenceLogger = KSPressSequenceQMXLogger::loggerWithPressName("Lock");

    // A press held for the long press is no single press.
    _singlePressGestureRecognizer->requireGestureRecognizerToFail(_longPressGestureRecognizer);

    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(TKAccessibilitySettings::kHomeClickSpeedDidChangeNotification), nullptr,
        [weakSelf](const Notification&) {
            DispatchQueue::main()->async([weakSelf] {
                if (const auto button = weakSelf.lock()) {
                    button->_resetSOSConfiguration();
                }
            });
        });
}

void KSLockHardwareButton::_resetSOSConfiguration() {
    if (_sosTriggerObserver) {
        _sosTriggerObserver->resetWithNewConfiguration(sosConfiguration());
    }
}

bool KSLockHardwareButton::isButtonDown() const {
    return _buttonActions->isButtonDown();
}

bool KSLockHardwareButton::reverseFadeOutIfNeeded() {
    return _buttonActions->reverseFadeOutIfNeeded();
}

void KSLockHardwareButton::cancelLongPress() {
    if (!_longPressGestureRecognizer ||
        static_cast<int>(_longPressGestureRecognizer->state()) > static_cast<int>(TKGestureRecognizerState::Changed)) {
        return;
    }
    KSLogLock().info("Long press canceled");
    _longPressGestureRecognizer->setEnabled(false);
    _longPressGestureRecognizer->setEnabled(true);
}

void KSLockHardwareButton::screenshotRecognizerDidRecognize(TKGestureRecognizer& recognizer) {
    if (isInState(recognizer, TKGestureRecognizerState::Ended)) {
        cancelLongPress();
        _buttonActions->performButtonUpPreActions();
    }
}

bool KSLockHardwareButton::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // The logger counts every press.
    if (recognizer && recognizer == _loggingGestureRecognizer) {
        return true;
    }
    if (KSProximityIsActive()) {
        const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
        if (telephony && telephony->inCall() && shouldHandleVolumeAndPowerButtonPriorities()) {
            KSLogLock().info("Ignoring lock button event because object in proximity");
            return false;
        }
    }
    const auto& restart = KSShellServices::current().workspace().restartHost();
    const auto startupTransition = restart ? restart->runningStartupTransitionDescription() : std::nullopt;
    if (!restart || !restart->hasRestartManager() || startupTransition) {
        KSLogLock().info("Ignoring lock button events because we're in a startup transition: %@",
                         startupTransition.value_or("(null)"));
        return false;
    }
    if (recognizer && recognizer == _sosGestureRecognizer) {
        return !KSShellServices::current().base().localDefaults()->sosDefaults()->disablesForAccessibility() &&
               KSDeviceSupportsSOS();
    }
    const auto& buttons = KSShellServices::current().hardware().hardwareButtonsHost();
    if (restart->isPendingExit() || (buttons && buttons->isPowerDownAlertFrontmost())) {
        const auto request = restart->pendingRestartTransitionRequest();
        KSLogLock().info("Ignoring lock button event because we are pending a restart.: %@",
                         request ? request->description() : std::string("(null)"));
        return false;
    }
    return true;
}

void KSLockHardwareButton::_buttonDown(TKGestureRecognizer& recognizer) {
    KSLogLock().debug("Lock button down: state=%d", stateNumber(recognizer));
    if (isInState(recognizer, TKGestureRecognizerState::Began)) {
        _reportPressDurationForButtonEventIsDownEvent(true);
        if (!_buttonActions->performButtonDownPreActions()) {
            KSLogLock().info("Lock button button down action handled with result: %{public}@",
                             std::string("button down pre-actions handled it"));
        } else if (_tryToSendButtonDownEventsToAppForRecognizer(recognizer)) {
            KSLogLock().info("Lock button button down action handled with result: %{public}@",
                             "app handled button down event: " + _lastLockButtonEventRecipient->description());
        } else {
            _buttonActions->performButtonDownActions();
        }
    } else if (isInState(recognizer, TKGestureRecognizerState::Ended)) {
        _reportPressDurationForButtonEventIsDownEvent(false);
        _buttonActions->performButtonUpPreActions();
    }
}

void KSLockHardwareButton::_singlePress(TKGestureRecognizer& recognizer) {
    KSLogLock().debug("Lock button single press: state=%d", stateNumber(recognizer));
    if (!isInState(recognizer, TKGestureRecognizerState::Ended)) {
        return;
    }
    KSLogLock().info("Lock button single press recognized.");
    if (!_buttonActions->performButtonUpPreActions()) {
        KSLogLock().info("Lock button single tap action handled with result: %{public}@",
                         std::string("single tap pre-actions handled it."));
    } else if (_lastLockButtonEventRecipient) {
        KSLogLock().info("Lock button single press action handled with result: %{public}@",
                         "sending button event to intercepting client: " +
                             _lastLockButtonEventRecipient->description());
        _sendButtonUpEventToAppForRecognizer(recognizer);
    } else {
        _buttonActions->performSinglePressAction();
    }
}

void KSLockHardwareButton::_longPress(TKGestureRecognizer& recognizer) {
    KSLogLock().debug("Lock button long press: state=%d, duration: %f", stateNumber(recognizer),
                      kLongPressDuration);
    if (isInState(recognizer, TKGestureRecognizerState::Began) && !_lastLockButtonEventRecipient) {
        KSLogLock().info("Lock button long press recognized.");
        _buttonActions->performLongPressActions();
    } else if (isInState(recognizer, TKGestureRecognizerState::Ended) && _lastLockButtonEventRecipient) {
        _sendButtonUpEventToAppForRecognizer(recognizer);
    }
}

void KSLockHardwareButton::_sosGesture(TKGestureRecognizer& recognizer) {
    const double timestamp = timestampOnGestureRecognizer(recognizer);
    if (timestamp == 0) {
        return;
    }
    if (isInState(recognizer, TKGestureRecognizerState::Began)) {
        _sosTriggerObserver->registerPressDownWithTimestamp(timestamp);
    } else if (isInState(recognizer, TKGestureRecognizerState::Ended)) {
        _sosTriggerObserver->registerPressUpWithTimestamp(timestamp);
    }
}

void KSLockHardwareButton::_loggingGesture(TKGestureRecognizer& recognizer) {
    const double timestamp = timestampOnGestureRecognizer(recognizer);
    if (timestamp == 0) {
        return;
    }
    const auto& collector = _lockPressSequenceLogger->pressCollector();
    if (isInState(recognizer, TKGestureRecognizerState::Began)) {
        collector->registerPressDownWithTimeStamp(timestamp);
    } else if (isInState(recognizer, TKGestureRecognizerState::Ended)) {
        collector->registerPressUpWithTimeStamp(timestamp);
    }
}

void KSLockHardwareButton::sosDidTrigger(KSSOSTriggerObserver&, std::function<void()> completion) {
    _buttonActions->performSOSActionsWithCompletion(std::move(completion));
    _lockPressSequenceLogger->noteDidBeginSOS();
}

void KSLockHardwareButton::sosTriggerDidBecomeActive(KSSOSTriggerObserver&) {
    _buttonActions->performSOSGestureBeganActions();
}

void KSLockHardwareButton::sosTriggerDidBecomeInactive(KSSOSTriggerObserver&) {
    _buttonActions->performSOSGestureEndedActions();
}

bool KSLockHardwareButton::_tryToSendButtonDownEventsToAppForRecognizer(TKGestureRecognizer& recognizer) {
    const auto& buttons = KSShellServices::current().hardware().hardwareButtonsHost();
    const std::shared_ptr<KSApplication> candidate =
        buttons ? buttons->firstAppRegisteredForLockButtonEvents() : nullptr;
    if (!candidate || candidate != KSWorkspaceFrontmostApplication()) {
        return false;
    }
    sendHIDEventToApplication(latestHIDEventOfRecognizer(recognizer), *candidate);
    _lastLockButtonEventRecipient = candidate;
    return true;
}

void KSLockHardwareButton::_sendButtonUpEventToAppForRecognizer(TKGestureRecognizer& recognizer) {
    if (_lastLockButtonEventRecipient) {
        sendHIDEventToApplication(latestHIDEventOfRecognizer(recognizer), *_lastLockButtonEventRecipient);
    }
    _lastLockButtonEventRecipient = nullptr;
}

void KSLockHardwareButton::_reportPressDurationForButtonEventIsDownEvent(bool isDownEvent) {
    const double now = Clock::current().mediaTime();
    if (isDownEvent) {
        _pressStartTime = now;
        return;
    }
    if (!_pressStartTime) {
        return;
    }
    if (now - *_pressStartTime > kLongPressDuration) {
        AnalyticsCounters::sharedInstance()->pushValueForDistributionKey(kLockPressDurationKey,
                                                                         now - *_pressStartTime);
    }
    _pressStartTime.reset();
}
