#include "core/KSHardwareEvents.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSSoundController.h"
#include "backlight/KSSwitchHUDs.h"
#include "backlight/VolumeControl.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "hardware/KSHomeHardwareButton.h"
#include "hardware/KSPressCollector.h"
#include "hardware/KSPressSequenceQMXLogger.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "audio/AudioSystemController.h"
#include "audio/SystemSoundServices.h"
#include "base/KSLog.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/BoxedValue.h"
#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "kestrineservices/KSSSideSwitch.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUIRingerSwitch.h"
#include "kestrineui/KSUISound.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDEventServer.h"
#include "rearward/RWSHIDUsage.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKHardwareKeyboard.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr double kSeekStartDelay = 0.6;
constexpr double kHeadsetMultiClickWindow = 0.3;
constexpr double kHeadsetLongPress = 0.75;
constexpr double kHeadsetClickSleepDelay = 300;
constexpr SystemSoundID kHeadsetClickSound = 1257;
constexpr SystemSoundID kHeadsetLongPressSound = 1258;
constexpr const char* kReliabilityCounterPrefix = "com.orvane.reliability.hookup.";
constexpr const char* kSearchRevealEventName = "searchReveal";
constexpr const char* kSearchRevealSetupEventName = "searchReveal-setup";

constexpr std::uint32_t key(std::uint32_t page, std::uint32_t usage) {
    return (page << 16) | usage;
}

const char* downText(bool down) {
    return down ? "DOWN" : "UP";
}

bool fromCarDisplay(const RWSHIDEvent& event) {
    return !event.displayIdentifier().empty();
}

// Plays the headset's click and, once it has played, does `then`.
void playHeadsetSoundThen(std::function<void()> then) {
    const auto sounds = SystemSoundServices::sharedInstance();
    sounds->addSystemSoundCompletion(kHeadsetClickSound, [then = std::move(then)](SystemSoundID soundID) {
        SystemSoundServices::sharedInstance()->removeSystemSoundCompletion(soundID);
        then();
    });
    sounds->playSystemSoundWithBehaviorAndVibrationPattern(kHeadsetClickSound, 0, Value());
}

void playSound(SystemSoundID sound) {
    SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(sound, 0, Value());
}

// Play/pause, mute and the volume keys wake without being held back.
bool wakesWithoutSwallowing(std::uint32_t usage) {
    return usage == kRWSHIDUsageConsumerPlayPause || usage == kRWSHIDUsageConsumerMute ||
           usage == kRWSHIDUsageConsumerVolumeUp || usage == kRWSHIDUsageConsumerVolumeDown;
}

bool inSetupMode() {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    return setup && setup->isInSetupMode();
}

constexpr std::string_view kVolumePowerQueueLabel = "com.orvane.Kestrine.volumePowerQueue";

} // namespace

namespace {

constexpr const char* kVolumeUpPressDurationKey = "com.orvane.kestrine.volumeButton.volumeUpPressDuration";
constexpr const char* kVolumeDownPressDurationKey =
    "com.orvane.kestrine.volumeButton.volumeDownPressDuration";
// Only presses held longer than this are worth a sample.
constexpr double kLongVolumePressDuration = 2.5;

// The monotonic clock in nanoseconds, never 0 (which means "no press timed").
std::uint64_t monotonicTimeStamp() {
    const double nanoseconds = Clock::current().mediaTime() * 1e9;
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(nanoseconds));
}

bool isVolumeUp(const RWSHIDEvent& event) {
    return event.usage() == kRWSHIDUsageConsumerVolumeUp;
}

} // namespace

namespace {

constexpr std::string_view kVolumeAndPowerButtonPrioritiesCapability = "volume-and-power-button-priorities";

// What one precedence computation starts from, taken on the main thread.
struct PrecedenceInputs {
    bool locked = false;
    bool screenOn = false;
    // Audio plays somewhere on the device.
    bool audioPlaying = false;
    // Locked with the screen off: an alert is up, and it is not the lock screen.
    bool otherAlertOverDarkLockScreen = false;
    // Unlocked: the application first registered for the lock button is also
    // first for the volume buttons, and in the foreground.
    bool firstRegisteredApplicationInForeground = false;
};

// 0: the application registered for both has the buttons; 1: the volume
// buttons win; 2: the power button does.
std::uint64_t precedenceForInputs(const PrecedenceInputs& inputs) {
    if (!inputs.locked) {
        return inputs.firstRegisteredApplicationInForeground ? 0 : 1;
    }
    if (!inputs.audioPlaying) {
        return 2;
    }
    if (inputs.screenOn) {
        return 1;
    }
    return inputs.otherAlertOverDarkLockScreen ? 1 : 2;
}

} // namespace

KSHardwareEvents::KSHardwareEvents(Kestrine& application)
    : _application(application),
      _volumePowerQueue(DispatchQueue::serial(std::string(kVolumePowerQueueLabel))) {}

void KSHardwareEvents::readStartupState() {
    _ringerSwitchState = RWSHIDServicesGetRingerSwitchState();
    _lidfoldClosed = RWSHIDServicesIsCoverClosed();
}

bool KSHardwareEvents::handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) {
    if (const auto hidEvent = RWSHIDEventForPhysicalButtonEvent(event);
        hidEvent && _application.hasFinishedLaunching()) {
        logReliabilityInfoForEvent(*hidEvent);
    }
    return true;
}

bool KSHardwareEvents::handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event || !_application.hasFinishedLaunching()) {
        return false;
    }
    if (shouldSwallowHIDEvent(event)) {
        return true;
    }
    if (event->type() != RWSHIDEventType::Keyboard) {
        return false;
    }
    const std::uint32_t page = event->usagePage();
    const std::uint32_t usage = event->usage();
    const bool down = event->isDown();
    const std::int32_t source = event->source();
    KSLogCommon().info("usagePage: 0x%x usage: 0x%x downEvent: %d", page, usage, down ? 1 : 0);
    logReliabilityInfoForEvent(*event);
    const auto media = [] { return KSShellServices::current().statusBar().mediaController(); };
    switch (key(page, usage)) {
    case key(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash):
        if (fromCarDisplay(*event)) {
            KSLogCommon().log("Ignoring flash button because it is coming from a roadlink device");
        } else if (down) {
            headsetButtonDown(event);
        } else {
            headsetButtonUp(event);
        }
        return true;
    case key(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyRinger):
        ringerChanged(event);
        return true;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu):
        return _application.homeHardwareButton() &&
               _application.homeHardwareButton()->emulateHomeButtonEventsIfNeeded(event);
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBrightnessUp):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBrightnessDown):
    case key(kRWSHIDPageVendorBrightness, kRWSHIDUsageVendorBrightnessUp):
    case key(kRWSHIDPageVendorBrightness, kRWSHIDUsageVendorBrightnessDown):
        KSShellServices::current().backlight().brightnessController()->handleBrightnessEvent(*event);
        return true;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerFastForward):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerRewind):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerNextTrack):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPreviousTrack): {
        const std::int32_t direction =
            usage == kRWSHIDUsageConsumerRewind || usage == kRWSHIDUsageConsumerPreviousTrack ? -1 : 1;
        if (down) {
            // A seek waiting for the other direction is cancelled by the new one.
            _pendingSeekDirection = direction;
            const std::uint64_t token = ++_pendingSeekToken;
            const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
            DispatchQueue::main()->after(kSeekStartDelay, [weakSelf, token, direction] {
                const auto self = weakSelf.lock();
                if (self && self->_pendingSeekToken == token && self->_pendingSeekDirection == direction) {
                    self->_pendingSeekDirection = 0;
                    self->startSeekWithDirection(direction);
                }
            });
            _isSeekingInMedia = false;
            _mediaSeekDirection = direction;
        } else if (_isSeekingInMedia) {
            if (direction == _mediaSeekDirection) {
                media()->endSeek(direction);
            }
        } else {
            if (_pendingSeekDirection == direction) {
                _pendingSeekDirection = 0;
            }
            media()->changeTrack(direction);
        }
        return true;
    }
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVoiceCommand): {
        KSUIPluginEventSource assistantSource = 0;
        if (fromCarDisplay(*event)) {
            KSLogCommon().log("Car Veska Button: %@", downText(down));
            assistantSource = KSUIPluginActivationEventCorvidVoiceCommandButton;
        } else if (source == kRWSHIDEventSourceKeyboardAccessory ||
                   source == kRWSHIDEventSourceGameController || source == kRWSHIDEventSourceAccessory) {
            KSLogCommon().log("Accessory Veska Button: %@", downText(down));
            assistantSource = KSUIPluginActivationEventAccessoryVoiceButton;
        } else {
            KSLogCommon().log("Unknown Veska Button: %@ ignored (source = %d)", downText(down), source);
            return true;
        }
        const auto assistant = KSShellServices::current().assistant().assistantController();
        if (down) {
            assistant->handleVeskaButtonDownEventFromSourceActivationEvent(assistantSource, assistantSource);
        } else {
            assistant->handleVeskaButtonUpEventFromSource(assistantSource);
        }
        return true;
    }
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeDown):
        return volumeChanged(event);
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMute):
        if (down) {
            KSShellServices::current().backlight().volumeControl()->toggleMute();
        }
        return true;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerHome):
        if (fromCarDisplay(*event)) {
            KSLogCommon().log("Roadlink home button %@", downText(down));
            const auto manager = KSShellServices::current().car().corvidScreenManager();
            const auto controller = manager ? manager->currentScreenController() : nullptr;
            if (controller && !down) {
                controller->handleACHomeUp();
            }
            return true;
        }
        if (source == kRWSHIDEventSourceKeyboard || source == kRWSHIDEventSourceKeyboardAccessory) {
            KSLogCommon().log("Keyboard home button %@", downText(down));
            return _application.homeHardwareButton() &&
                   _application.homeHardwareButton()->emulateHomeButtonEventsIfNeeded(event);
        }
        if (source == kRWSHIDEventSourceGameController) {
            KSLogCommon().log("Game controller home button %@", downText(down));
            RWSHIDEventSendToFocusedProcess(event);
            return true;
        }
        KSLogCommon().log("Unknown-source home button %@ -- ignoring", downText(down));
        return true;
    case key(kRWSHIDPageVendorHeadset, kRWSHIDUsageVendorHeadsetAvailability):
        KSShellServices::current().assistant().voiceControlController()->headsetAvailabilityChanged();
        setDeferredHeadsetButtonDownEvent(nullptr);
        return true;
    case key(kRWSHIDPageVendorCover, 0x01):
    case key(kRWSHIDPageVendorCover, 0x02):
    case key(kRWSHIDPageVendorCover, 0x03):
    case key(kRWSHIDPageVendorCover, 0x04):
        if (usage == kRWSHIDUsageVendorCoverClosed) {
            lidfoldDidClose(event);
        } else if (usage == kRWSHIDUsageVendorCoverOpen) {
            lidfoldDidOpen(event);
        } else {
            KSLogCommon().info("Unrecognized lidfold state: %d", usage);
        }
        return true;
    default:
        break;
    }
    // The keys that act only as they go down.
    bool pressOnly = true;
    switch (key(page, usage)) {
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlay):
        if (down)
            media()->play();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPause):
        if (down)
            media()->pause();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerRandomPlay):
        if (down)
            media()->toggleShuffle();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerRepeat):
        if (down)
            media()->toggleRepeat();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeed):
        if (down)
            media()->setPlaybackSpeed(0);
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeedNormal):
        if (down)
            media()->setPlaybackSpeed(1);
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeedFast):
        if (down)
            media()->setPlaybackSpeed(2);
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlayPause):
        if (down)
            media()->togglePlayPause();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerSlideshow):
        if (down) {
            const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
            if (const auto controller = manager ? manager->lockScreenViewController() : nullptr) {
                controller->handleSlideshowHardwareButton();
            }
        }
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerSearch):
        if (down)
            toggleSearch();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerLikeTrack):
        if (down)
            media()->likeTrack();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBanTrack):
        if (down)
            media()->banTrack();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerAddToWishList):
        if (down)
            media()->addTrackToWishList();
        break;
    default:
        pressOnly = false;
        break;
    }
    return pressOnly && down;
}

void KSHardwareEvents::logReliabilityInfoForEvent(const RWSHIDEvent& event) const {
    const std::uint32_t page = event.usagePage();
    const std::uint32_t usage = event.usage();
    const bool down = event.isDown();
    const bool builtIn = event.source() == kRWSHIDEventSourceBuiltIn;
    const char* name = nullptr;
    if (usage == kRWSHIDUsageTelephonyRinger) {
        name = "ringerLockButton";
    } else if (page == kRWSHIDPageConsumer && down) {
        switch (usage) {
        case kRWSHIDUsageConsumerPower:
            name = builtIn ? "sleepButton" : nullptr;
            break;
        case kRWSHIDUsageConsumerMenu:
            name = "homeButton";
            break;
        case kRWSHIDUsageConsumerVolumeUp:
            name = builtIn ? "volumeUpButton" : "headphoneVolumeUp";
            break;
        case kRWSHIDUsageConsumerVolumeDown:
            name = builtIn ? "volumeDownButton" : "headphoneVolumeDown";
            break;
        default:
            break;
        }
    } else if (page == kRWSHIDPageTelephony && down && usage == kRWSHIDUsageTelephonyFlash) {
        name = "headphonePause";
    } else if (page == kRWSHIDPageVendorCover) {
        name = down ? "lidfoldClosed" : "lidfoldOpen";
    } else if (page == kRWSHIDPageVendorHeadset && usage == kRWSHIDUsageVendorHeadsetAvailability && down) {
        name = "headphoneConnect";
    }
    if (name) {
        AnalyticsCounters::sharedInstance()->addValueForScalarKey(
            std::string(kReliabilityCounterPrefix) + name, 1);
    }
}

void KSHardwareEvents::startSeekWithDirection(std::int32_t direction) {
    KSShellServices::current().statusBar().mediaController()->beginSeek(direction);
    _isSeekingInMedia = true;
}

void KSHardwareEvents::headsetButtonDown(const std::shared_ptr<const RWSHIDEvent>& event) {
    KSLogCommon().log("headset button down");
    _headsetButtonDownTime = Date::now().timeIntervalSinceReferenceDate();
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    if (telephony && telephony->callCount() != 0) {
        return;
    }
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    if (lockScreen && lockScreen->isUILocked() && backlight->screenIsOn()) {
        backlight->resetLockScreenIdleTimer();
    }
    KSShellServices::current().assistant().voiceControlController()->handleHeadsetButtonDownWithClickCount(
        static_cast<unsigned>(_headsetClickCount));
    if (_headsetClickCount != 0) {
        if (!inSetupMode()) {
            RWSHIDEventSendToFocusedProcess(event);
        }
    } else {
        setDeferredHeadsetButtonDownEvent(event);
    }
}

void KSHardwareEvents::headsetButtonUp(const std::shared_ptr<const RWSHIDEvent>& event) {
    const auto voiceControl = KSShellServices::current().assistant().voiceControlController();
    const bool takenByVoiceControl = voiceControl->handleHeadsetButtonUp();
    ++_headsetClickCount;
    const std::uint64_t token = ++_headsetClickTimeoutToken;
    const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
    DispatchQueue::main()->after(kHeadsetMultiClickWindow, [weakSelf, token] {
        const auto self = weakSelf.lock();
        if (self && self->_headsetClickTimeoutToken == token) {
            self->performDelayedHeadsetClickTimeout();
        }
    });
    KSLogCommon().log("headset button up");
    if (!takenByVoiceControl) {
        const bool longPress =
            Date::now().timeIntervalSinceReferenceDate() - _headsetButtonDownTime >= kHeadsetLongPress;
        NotificationCenter::defaultCenter()->post(
            std::string(KSHeadsetButtonUpNotification), nullptr,
            Value{{kKSNotificationKeyHeadsetButtonLongPress, longPress}});
        const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
        const auto conference = KSShellServices::current().telephony().conferenceManager();
        if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
            alert && alert->handleHeadsetButtonPressed(longPress)) {
            KSLogCommon().log("Ignoring headset press: already handled by alert");
        } else if (conference->inVidlink() && !conference->vidlinkInvitationExists()) {
            playHeadsetSoundThen([] { KSShellServices::current().telephony().conferenceManager()->endVidlink(); });
        } else if (telephony && telephony->inCall()) {
            const auto disconnect = [] {
                KSShellServices::current().telephony().telephonyManager()->disconnectCallAndActivateHeld();
            };
            if (telephony->activeCallExists() && telephony->heldCallExists()) {
                if (longPress) {
                    playSound(kHeadsetLongPressSound);
                    telephony->disconnectCallAndActivateHeld();
                } else {
                    playSound(kHeadsetClickSound);
                    telephony->swapCalls();
                }
            } else {
                playHeadsetSoundThen(disconnect);
            }
        } else if (!voiceControl->handleHeadsetButtonUpNotInCall() && !inSetupMode()) {
            if (_headsetDownEvent) {
                RWSHIDEventSendToFocusedProcess(_headsetDownEvent);
            }
            RWSHIDEventSendToFocusedProcess(event);
            if (!_shouldDelaySleepForHeadsetClick) {
                _shouldDelaySleepForHeadsetClick =
                    DeviceInfo::capabilityAnswer("delay-sleep-for-headset-click").boolValue();
            }
            if (*_shouldDelaySleepForHeadsetClick) {
                KSShellServices::current().backlight().backlightController()->preventIdleSleepForNumberOfSeconds(
                    kHeadsetClickSleepDelay);
            }
        }
    }
    setDeferredHeadsetButtonDownEvent(nullptr);
}

bool KSHardwareEvents::isDim() const {
    return KSBacklightFactor() < 1.0F;
}

bool KSHardwareEvents::shouldSwallowHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    if (!event || (event->source() != kRWSHIDEventSourceKeyboard &&
                   event->source() != kRWSHIDEventSourceKeyboardAccessory)) {
        return false;
    }
    const bool down = event->isDown();
    if (down) {
        ++_keysDownCount;
    }
    bool wakes = false;
    if (down) {
        const auto accessibility = TKAccessibilitySettings::sharedInstance();
        wakes = KSAppliedBacklightFactor() <= 0.0F || (isDim() && !accessibility->isScreenReaderRunning());
    }
    if (wakes) {
        const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
        DispatchQueue::main()->async([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->keyboardOrCaseLatchWantsToAttemptUnlock(KSUnlockSource::Keyboard);
            }
        });
        if (!wakesWithoutSwallowing(event->usage())) {
            KSLogCommon().info("Started swallowing events");
            _swallowingKeyEvents = true;
        }
    }
    const bool swallowed = _swallowingKeyEvents && _keysDownCount > 0;
    if (!down && _keysDownCount > 0 && --_keysDownCount == 0 && _swallowingKeyEvents) {
        KSLogCommon().info("Stopped swallowing events");
        _swallowingKeyEvents = false;
    }
    if (wakes) {
        DispatchQueue::main()->async([] {
            KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
                KSBacklightChangeSourceUnknownUserEvent);
        });
    }
    return swallowed;
}

void KSHardwareEvents::keyboardAvailabilityChanged() {
    if (TKHardwareKeyboard::isAttached()) {
        return;
    }
    // No key of a keyboard that went will ever come up.
    if (_isSeekingInMedia) {
        KSShellServices::current().statusBar().mediaController()->endSeek(_mediaSeekDirection);
        _isSeekingInMedia = false;
    } else if (_pendingSeekDirection == _mediaSeekDirection) {
        _pendingSeekDirection = 0;
    }
    _keysDownCount = 0;
    _swallowingKeyEvents = false;
    KSShellServices::current().backlight().brightnessController()->cancelBrightnessEvent();
    KSShellServices::current().homeScreen().uiController()->cancelVolumeEvent();
}

void KSHardwareEvents::toggleSearch() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    if (!policy || !policy->allowsCapability(KSPolicyAggregatorCapability::Quesa) ||
        !policy->allowsCapability(KSPolicyAggregatorCapability::NotificationCenter) ||
        KSShellServices::current().lock().lockStateAggregator()->lockState() != 0) {
        return;
    }
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    queue->cancelEventsWithName(kSearchRevealEventName);
    queue->cancelEventsWithName(kSearchRevealSetupEventName);
    const auto icons = KSShellServices::current().homeScreen().iconController();
    const bool showingSearchOrToday = icons->isShowingQuesaOrTodayView();
    if (KSSearchEtceteraIsSearchVisible()) {
        const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
        if (notificationCenter->isVisible()) {
            notificationCenter->dismissAnimated(true);
        } else if (showingSearchOrToday) {
            icons->dismissTodayViewSearchForHardwareKeyboard(true);
        }
        return;
    }
    const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
    queue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(kSearchRevealSetupEventName, [weakSelf] {
            if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists()) {
                assistant->dismissAssistantViewIfNecessary(KSAssistantViewTypeEither);
            }
            const auto self = weakSelf.lock();
            const auto dispatcher = self ? self->_application.notificationDispatcher() : nullptr;
            if (const auto banners = dispatcher ? dispatcher->bannerDestination() : nullptr) {
                banners->_dismissPresentedBannerAnimated(true);
            }
            KSShellServices::current().controlCenter().controlCenterController()->dismissAnimated(true);
        }));
    queue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(kSearchRevealEventName, [showingSearchOrToday] {
            if (showingSearchOrToday) {
                KSShellServices::current().homeScreen().iconController()->presentQuesaFromSourceFromBreadcrumbAnimated(
                    KSSearchPresentationSource::TodayView, false, true);
            } else {
                KSShellServices::current()
                    .notifications().notificationCenterController()
                    ->presentAnimatedPresentationTypeCompletion(true, 1, nullptr);
            }
        }));
}

void KSHardwareEvents::ringerChanged(const std::shared_ptr<const RWSHIDEvent>& event) {
    const auto prototypes = KSShellServices::current().settings().prototypeControllerIfExists();
    if (prototypes && prototypes->isPrototypingEnabled() && prototypes->activeTestRecipe()) {
        prototypes->showOrHide();
        return;
    }
    updateRingerStateWithVisualsUpdatePreferenceRegister(event->isDown() ? 1 : 0, true, false);
}

void KSHardwareEvents::updateRingerStateWithVisualsUpdatePreferenceRegister(std::int32_t state, bool visuals,
                                                                            bool updatePreferenceRegister) {
    KS_ASSERT_MAIN_THREAD();
    if (!KSUIHasHIDRingerSwitch()) {
        return;
    }
    _ringerSwitchState = state;
    const bool asLock = KSUIUseHIDRingerAsOrientationLock();
    const bool previouslyAsLock = KSSGetSideSwitchPreference() != 0;
    if (updatePreferenceRegister) {
        KSSSetSideSwitchPreference(asLock ? 1 : 0);
    }
    const auto rotationLock = KSShellServices::current().backlight().orientationLockManager();
    const auto media = KSShellServices::current().statusBar().mediaController();
    if (asLock) {
        const bool wantsLock = state == 0;
        if (rotationLock->isUserLocked() != wantsLock) {
            wantsLock ? rotationLock->lock() : rotationLock->unlock();
            if (visuals) {
                KSRotationLockHUDController::activateWithLocked(wantsLock);
            }
        }
    } else {
        const bool wantsMute = state == 0;
        if (media->isRingerMuted() != wantsMute) {
            media->setRingerMuted(wantsMute);
            if (visuals) {
                KSRingerHUDController::activate(state);
            }
        }
    }
    if (previouslyAsLock != asLock && _ringerStateAppliedOnce) {
        // The switch no longer does what it did: what it left in place goes.
        if (asLock) {
            media->setRingerMuted(false);
        } else if (rotationLock->isUserLocked()) {
            rotationLock->unlock();
        }
        NotificationCenter::defaultCenter()->post(std::string(KSUIRingerSwitchBehaviorDidChangeNotification));
    }
    _ringerStateAppliedOnce = true;
}

void KSHardwareEvents::setSystemVolumeHUDEnabledForAudioCategory(bool enabled, const std::string& category) {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    if (enabled) {
        volume->removeAlwaysHiddenCategory(category);
    } else {
        volume->addAlwaysHiddenCategory(category);
    }
}

void KSHardwareEvents::sendBanditsVolumeIncreased() const {
    _volumePressBandits.notify(&KSVolumePressBandit::handleVolumeIncrease);
}

void KSHardwareEvents::sendBanditsVolumeDecreased() const {
    _volumePressBandits.notify(&KSVolumePressBandit::handleVolumeDecrease);
}

bool KSHardwareEvents::volumeChanged(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    reportVolumeEventToLogger(*event);
    const auto& restartManager = _application.restartManager();
    if (!restartManager || restartManager->startupTransition() || restartManager->isPendingExit()) {
        return true;
    }
    const bool down = event->isDown();
    const bool up = isVolumeUp(*event);
    auto& recipient = up ? _volumeUpButtonEventRecipient : _volumeDownButtonEventRecipient;
    if (!down && recipient) {
        RWSHIDEventSendToApplicationWithBundleIDAndPid(event, recipient->bundleIdentifier(),
                                                       recipient->pid());
        recipient = nullptr;
        return true;
    }
    // A press the shell took before a bandit came still has its release here.
    if (hasVolumeBandits() && !_shellHandlesVolumePress) {
        if (down) {
            up ? sendBanditsVolumeIncreased() : sendBanditsVolumeDecreased();
        }
        return true;
    }
    if (down) {
        if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
            alert && (up ? alert->handleVolumeUpButtonPressed() : alert->handleVolumeDownButtonPressed())) {
            return true;
        }
        if (!_appsRegisteredForVolumeEvents.empty()) {
            const auto& candidate = _appsRegisteredForVolumeEvents.front();
            const auto foreground = KSWorkspaceForegroundApplications();
            if (std::find(foreground.begin(), foreground.end(), candidate) != foreground.end()) {
                RWSHIDEventSendToApplicationWithBundleIDAndPid(event, candidate->bundleIdentifier(),
                                                               candidate->pid());
                recipient = candidate;
                return true;
            }
        }
    }
    _shellHandlesVolumePress = down;
    KSShellServices::current().homeScreen().uiController()->handleVolumeEvent(event);
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        alertItems->noteVolumeOrLockPressedOverLockedAlerts();
    }
    const float volume = KSShellServices::current().statusBar().mediaController()->volume();
    NotificationCenter::defaultCenter()->post(
        std::string(KSVolumeChangedNotification),
        std::make_shared<BoxedValue>(Value{{std::string(kKSNotificationKeyCurrentVolume), Value(volume)}}));
    return true;
}

void KSHardwareEvents::reportVolumeEventToLogger(const RWSHIDEvent& event) {
    reportTallydLoggingForVolumeChangedEvent(event);
    const auto& logger = isVolumeUp(event) ? _application.volumeIncrementSequenceLogger()
                                           : _application.volumeDecrementSequenceLogger();
    if (!logger) {
        return;
    }
    const double timeStamp = KSPressCollector::currentTimeStamp();
    if (event.isDown()) {
        logger->pressCollector()->registerPressDownWithTimeStamp(timeStamp);
    } else {
        logger->pressCollector()->registerPressUpWithTimeStamp(timeStamp);
    }
}

void KSHardwareEvents::reportTallydLoggingForVolumeChangedEvent(const RWSHIDEvent& event) {
    const bool up = isVolumeUp(event);
    std::uint64_t& start = up ? _volumeUpTallydStartTime : _volumeDownTallydStartTime;
    if (event.isDown()) {
        start = monotonicTimeStamp();
        return;
    }
    if (start == 0) {
        return;
    }
    const double held = static_cast<double>(monotonicTimeStamp() - start) / 1e9;
    if (held > kLongVolumePressDuration) {
        AnalyticsCounters::sharedInstance()->pushValueForDistributionKey(
            up ? kVolumeUpPressDurationKey : kVolumeDownPressDurationKey, held);
    }
    start = 0;
}

bool KSHardwareEvents::shouldHandleVolumeAndPowerButtonPriorities() {
    return DeviceInfo::capabilityAnswer(kVolumeAndPowerButtonPrioritiesCapability).asBool().value_or(false);
}

void KSHardwareEvents::computeVolumeButtonsHavePrecedenceWithHandler(
    std::function<void(std::uint64_t precedence)> handler) {
    KS_ASSERT_MAIN_THREAD();
    PrecedenceInputs inputs;
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    inputs.locked = lockScreen && lockScreen->isUILocked();
    inputs.screenOn = KSShellServices::current().backlight().backlightController()->screenIsOn();
    inputs.audioPlaying = AudioSystemController::sharedInstance()->isAudioPlayingSomewhere();
    if (inputs.locked && !inputs.screenOn) {
        const auto alert = KSWorkspaceActiveAlert();
        inputs.otherAlertOverDarkLockScreen =
            alert && alert != std::dynamic_pointer_cast<KSAlert>(lockScreen->lockScreenViewController());
    }
    if (!inputs.locked && !_appsRegisteredForLockButtonEvents.empty() &&
        !_appsRegisteredForVolumeEvents.empty()) {
        const auto& first = _appsRegisteredForLockButtonEvents.front();
        const auto foreground = KSWorkspaceForegroundApplications();
        inputs.firstRegisteredApplicationInForeground =
            first == _appsRegisteredForVolumeEvents.front() &&
            std::find(foreground.begin(), foreground.end(), first) != foreground.end();
    }
    _volumePowerQueue->async(
        [inputs, handler = std::move(handler)] { handler(precedenceForInputs(inputs)); });
}

void KSHardwareEvents::mainQueue_applyVolumeAndPowerButtonPriorities(std::uint64_t precedence) {
    KS_ASSERT_MAIN_THREAD();
    _volumeAndLockButtonPrecedence = precedence;
    RWSHIDServicesSetVolumeAndPowerButtonPrecedence(precedence);
}

void KSHardwareEvents::initializeVolumeAndPowerButtonPriorities() {
    KS_ASSERT_MAIN_THREAD();
    // The main thread waits for the queue once, at start-up.
    std::uint64_t precedence = 0;
    computeVolumeButtonsHavePrecedenceWithHandler(
        [&precedence](std::uint64_t computed) { precedence = computed; });
    _volumePowerQueue->sync([] {});
    mainQueue_applyVolumeAndPowerButtonPriorities(precedence);
}

void KSHardwareEvents::updateVolumeAndPowerButtonPrioritiesForNotification() {
    const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
    const std::uint64_t current = _volumeAndLockButtonPrecedence;
    computeVolumeButtonsHavePrecedenceWithHandler([weakSelf, current](std::uint64_t precedence) {
        if (precedence == current) {
            return;
        }
        DispatchQueue::main()->async([weakSelf, precedence] {
            if (const auto self = weakSelf.lock()) {
                self->mainQueue_applyVolumeAndPowerButtonPriorities(precedence);
            }
        });
    });
}

// --- The cover latch

namespace {

constexpr std::int64_t kLockSoundFeedbackEventType = 1002;
constexpr const char* kLockFromLidfold = "LockFromLidfold";
constexpr const char* kUnlockFromLidfold = "UnlockFromLidfold";
constexpr std::string_view kHasSeenACaseLatchCoverNotification =
    "com.orvane.kestrine.HasSeenACaseLatchCoverNotification";

// Runs `handler` holding the workspace event queue under `reason`.
void runHoldingTheQueue(const std::string& reason, const std::function<void()>& handler) {
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    const auto lock = queue->acquireLockForReason(reason);
    handler();
    lock->relinquish();
}

} // namespace

bool KSHardwareEvents::allowCaseLatchLockAndUnlock() const {
    return KSShellServices::current().base().localDefaults()->securityDefaults()->allowLockAndUnlockWithCase();
}

void KSHardwareEvents::enqueueWorkspaceEventWithNameIfSatisfiesConditionCancelingEventsWithNames(
    std::function<void()> handler, const std::string& name, const std::function<bool()>& condition,
    const std::vector<std::string>& cancelledNames) {
    if (!condition()) {
        return;
    }
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    auto event = SWEventQueueEvent::eventWithNameHandler(
        name, [handler = std::move(handler)] { runHoldingTheQueue("QueueWorkspaceEvent", handler); });
    for (const std::string& cancelled : cancelledNames) {
        queue->cancelEventsWithName(cancelled);
    }
    queue->executeOrAppendEvent(std::move(event));
}

void KSHardwareEvents::lidfoldDidOpen(const std::shared_ptr<const RWSHIDEvent>& event) {
    (void)event;
    _lidfoldClosed = false;
    keyboardOrCaseLatchWantsToAttemptUnlock(KSUnlockSource::Cover);
}

void KSHardwareEvents::lidfoldDidClose(const std::shared_ptr<const RWSHIDEvent>& event) {
    (void)event;
    _lidfoldClosed = true;
    caseLatchWantsToAttemptLock();
}

void KSHardwareEvents::keyboardOrCaseLatchWantsToAttemptUnlock(KSUnlockSource source) {
    const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
    enqueueWorkspaceEventWithNameIfSatisfiesConditionCancelingEventsWithNames(
        [source] {
            const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
            if (lockScreen && lockScreen->isUILocked()) {
                lockScreen->unlockUIFromSourceWithOptions(source, {.turnOnScreenFirst = true});
            }
        },
        kUnlockFromLidfold,
        [weakSelf] {
            const auto self = weakSelf.lock();
            return self && self->allowCaseLatchLockAndUnlock();
        },
        {kLockFromLidfold});
}

void KSHardwareEvents::noteCaseHardwarePresent() {
    const auto hardware = KSShellServices::current().base().localDefaults()->hardwareDefaults();
    if (!hardware->hasSeenACaseLatchCoverOnce()) {
        hardware->setHasSeenACaseLatchCoverOnce(true);
        SystemNotificationCenter::sharedInstance()->post(kHasSeenACaseLatchCoverNotification);
    }
}

void KSHardwareEvents::caseLatchWantsToAttemptLock() {
    noteCaseHardwarePresent();
    if (!allowCaseLatchLockAndUnlock()) {
        return;
    }
    const auto sync = KSShellServices::current().update().syncControllerIfExists();
    const auto& restartManager = _application.restartManager();
    if (_application.shouldNeverLock() || (sync && (sync->isRestoring() || sync->isResetting())) ||
        (restartManager && restartManager->isPendingExit())) {
        KSLogCommon().log("Can't lock in response to case latch event due to demo defaults, syncing, "
                          "resetting, or powering down");
        return;
    }
    const std::weak_ptr<KSHardwareEvents> weakSelf = sharedFromThis<KSHardwareEvents>();
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    auto event = SWEventQueueEvent::eventWithNameHandler(kLockFromLidfold, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        runHoldingTheQueue(kLockFromLidfold, [&self] {
            const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
            if (lockScreen->shouldPlayLockSound()) {
                KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(
                    KSUISound::soundWithFeedbackEventType(kLockSoundFeedbackEventType));
            }
            if (self->_application.powerDown().isPowerDownAlertFrontmost()) {
                self->_application.powerDown().dismissPowerDownAlertWithCompletionHandler(nullptr);
            }
            KSShellServices::current().backlight().backlightController()->setBacklightFactor(
                0.0F, KSBacklightChangeSourceFennickCover);
            lockScreen->lockUIFromSourceWithOptions(KSLockSource::Cover, {});
        });
    });
    queue->cancelEventsWithName(kUnlockFromLidfold);
    queue->executeOrAppendEvent(std::move(event));
}

namespace {

// Moves `application` to the front of `registered`, or takes it out.
void registerApplication(std::vector<std::shared_ptr<KSApplication>>& registered,
                         const std::shared_ptr<KSApplication>& application, bool active,
                         const char* notification) {
    std::erase(registered, application);
    if (active) {
        registered.insert(registered.begin(), application);
    }
    NotificationCenter::defaultCenter()->post(notification, application);
}

} // namespace

void KSHardwareEvents::setAppRegisteredForVolumeEventsIsActive(
    const std::shared_ptr<KSApplication>& application, bool active) {
    registerApplication(_appsRegisteredForVolumeEvents, application, active,
                        kApplicationsRegisteredForVolumeButtonEventsChangedNotification);
}

void KSHardwareEvents::setAppRegisteredForLockButtonEventsIsActive(
    const std::shared_ptr<KSApplication>& application, bool active) {
    registerApplication(_appsRegisteredForLockButtonEvents, application, active,
                        kApplicationsRegisteredForLockButtonEventsChangedNotification);
}

void KSHardwareEvents::addVolumePressBandit(const std::shared_ptr<KSVolumePressBandit>& bandit) {
    _volumePressBandits.add(bandit);
}

void KSHardwareEvents::removeVolumePressBandit(const KSVolumePressBandit* bandit) {
    _volumePressBandits.remove(bandit);
}
