#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "alerts/KSAlert.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSSwitchHUDs.h"
#include "backlight/VolumeControl.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "controlcenter/KSControlCenterController.h"
#include "hardware/KSHomeHardwareButton.h"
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
#include "statusbar/KSMediaController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "audio/SystemSoundServices.h"
#include "base/KSLog.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDUsage.h"
#include "sillwork/SWEventQueueEvent.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKHardwareKeyboard.h"
#include "toolkit/TKEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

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
    const auto setup = KSShellServices::current().setupManagerIfExists();
    return setup && setup->isInSetupMode();
}

} // namespace

void Kestrine::_handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!__handleHIDEvent(event)) {
        WKSystemApp::_handleHIDEvent(event);
    }
}

bool Kestrine::_handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) {
    if (const auto hidEvent = RWSHIDEventForPhysicalButtonEvent(event); hidEvent && _hasFinishedLaunching) {
        _logReliabilityInfoForEvent(*hidEvent);
    }
    return true;
}

bool Kestrine::__handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event || !_hasFinishedLaunching) {
        return false;
    }
    if (_shouldSwallowHIDEvent(event)) {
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
    _logReliabilityInfoForEvent(*event);
    const auto media = [] { return KSShellServices::current().mediaController(); };
    switch (key(page, usage)) {
    case key(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyFlash):
        if (fromCarDisplay(*event)) {
            KSLogCommon().log("Ignoring flash button because it is coming from a roadlink device");
        } else if (down) {
            _headsetButtonDown(event);
        } else {
            _headsetButtonUp(event);
        }
        return true;
    case key(kRWSHIDPageTelephony, kRWSHIDUsageTelephonyRinger):
        _ringerChanged(event);
        return true;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMenu):
        return homeHardwareButton() && homeHardwareButton()->emulateHomeButtonEventsIfNeeded(event);
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBrightnessUp):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBrightnessDown):
    case key(kRWSHIDPageVendorBrightness, kRWSHIDUsageVendorBrightnessUp):
    case key(kRWSHIDPageVendorBrightness, kRWSHIDUsageVendorBrightnessDown):
        KSShellServices::current().brightnessController()->handleBrightnessEvent(*event);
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
            const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
            DispatchQueue::main()->after(kSeekStartDelay, [weakSelf, token, direction] {
                const auto self = weakSelf.lock();
                if (self && self->_pendingSeekToken == token && self->_pendingSeekDirection == direction) {
                    self->_pendingSeekDirection = 0;
                    self->_startSeekWithDirection(direction);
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
        } else if (source == kRWSHIDEventSourceKeyboardAccessory || source == kRWSHIDEventSourceGameController ||
                   source == kRWSHIDEventSourceAccessory) {
            KSLogCommon().log("Accessory Veska Button: %@", downText(down));
            assistantSource = KSUIPluginActivationEventAccessoryVoiceButton;
        } else {
            KSLogCommon().log("Unknown Veska Button: %@ ignored (source = %d)", downText(down), source);
            return true;
        }
        const auto assistant = KSShellServices::current().assistantController();
        if (down) {
            assistant->handleVeskaButtonDownEventFromSourceActivationEvent(assistantSource, assistantSource);
        } else {
            assistant->handleVeskaButtonUpEventFromSource(assistantSource);
        }
        return true;
    }
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeUp):
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerVolumeDown):
        return _volumeChanged(event);
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerMute):
        if (down) {
            KSShellServices::current().volumeControl()->toggleMute();
        }
        return true;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerHome):
        if (fromCarDisplay(*event)) {
            KSLogCommon().log("Roadlink home button %@", downText(down));
            const auto manager = KSShellServices::current().corvidScreenManager();
            const auto controller = manager ? manager->currentScreenController() : nullptr;
            if (controller && !down) {
                controller->handleACHomeUp();
            }
            return true;
        }
        if (source == kRWSHIDEventSourceKeyboard || source == kRWSHIDEventSourceKeyboardAccessory) {
            KSLogCommon().log("Keyboard home button %@", downText(down));
            return homeHardwareButton() && homeHardwareButton()->emulateHomeButtonEventsIfNeeded(event);
        }
        if (source == kRWSHIDEventSourceGameController) {
            KSLogCommon().log("Game controller home button %@", downText(down));
            RWSHIDEventSendToFocusedProcess(event);
            return true;
        }
        KSLogCommon().log("Unknown-source home button %@ -- ignoring", downText(down));
        return true;
    case key(kRWSHIDPageVendorHeadset, kRWSHIDUsageVendorHeadsetAvailability):
        KSShellServices::current().voiceControlController()->headsetAvailabilityChanged();
        _setDeferredHeadsetButtonDownEvent(nullptr);
        return true;
    case key(kRWSHIDPageVendorCover, 0x01):
    case key(kRWSHIDPageVendorCover, 0x02):
    case key(kRWSHIDPageVendorCover, 0x03):
    case key(kRWSHIDPageVendorCover, 0x04):
        if (usage == kRWSHIDUsageVendorCoverClosed) {
            _lidfoldDidClose(event);
        } else if (usage == kRWSHIDUsageVendorCoverOpen) {
            _lidfoldDidOpen(event);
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
        if (down) media()->play();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPause):
        if (down) media()->pause();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerRandomPlay):
        if (down) media()->toggleShuffle();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerRepeat):
        if (down) media()->toggleRepeat();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeed):
        if (down) media()->setPlaybackSpeed(0);
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeedNormal):
        if (down) media()->setPlaybackSpeed(1);
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlaybackSpeedFast):
        if (down) media()->setPlaybackSpeed(2);
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerPlayPause):
        if (down) media()->togglePlayPause();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerSlideshow):
        if (down) {
            const auto manager = KSShellServices::current().lockScreenManagerIfExists();
            if (const auto controller = manager ? manager->lockScreenViewController() : nullptr) {
                controller->handleSlideshowHardwareButton();
            }
        }
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerSearch):
        if (down) _toggleSearch();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerLikeTrack):
        if (down) media()->likeTrack();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerBanTrack):
        if (down) media()->banTrack();
        break;
    case key(kRWSHIDPageConsumer, kRWSHIDUsageConsumerAddToWishList):
        if (down) media()->addTrackToWishList();
        break;
    default:
        pressOnly = false;
        break;
    }
    return pressOnly && down;
}

void Kestrine::_logReliabilityInfoForEvent(const RWSHIDEvent& event) const {
    const std::uint32_t page = event.usagePage();
    const std::uint32_t usage = event.usage();
    const bool down = event.isDown();
    const bool builtIn = event.source() == kRWSHIDEventSourceBuiltIn;
    const char* name = nullptr;
    if (usage == kRWSHIDUsageTelephonyRinger) {
        name = "ringerLockButton";
    } else if (page == kRWSHIDPageConsumer && down) {
        switch (usage) {
        case kRWSHIDUsageConsumerPower: name = builtIn ? "sleepButton" : nullptr; break;
        case kRWSHIDUsageConsumerMenu: name = "homeButton"; break;
        case kRWSHIDUsageConsumerVolumeUp: name = builtIn ? "volumeUpButton" : "headphoneVolumeUp"; break;
        case kRWSHIDUsageConsumerVolumeDown: name = builtIn ? "volumeDownButton" : "headphoneVolumeDown"; break;
        default: break;
        }
    } else if (page == kRWSHIDPageTelephony && down && usage == kRWSHIDUsageTelephonyFlash) {
        name = "headphonePause";
    } else if (page == kRWSHIDPageVendorCover) {
        name = down ? "lidfoldClosed" : "lidfoldOpen";
    } else if (page == kRWSHIDPageVendorHeadset && usage == kRWSHIDUsageVendorHeadsetAvailability && down) {
        name = "headphoneConnect";
    }
    if (name) {
        AnalyticsCounters::sharedInstance()->addValueForScalarKey(std::string(kReliabilityCounterPrefix) + name, 1);
    }
}

void Kestrine::_startSeekWithDirection(std::int32_t direction) {
    KSShellServices::current().mediaController()->beginSeek(direction);
    _isSeekingInMedia = true;
}

void Kestrine::_headsetButtonDown(const std::shared_ptr<const RWSHIDEvent>& event) {
    KSLogCommon().log("headset button down");
    _headsetButtonDownTime = Date::now().timeIntervalSinceReferenceDate();
    const auto telephony = KSShellServices::current().telephonyManagerIfExists();
    if (telephony && telephony->callCount() != 0) {
        return;
    }
    const auto lockScreen = KSShellServices::current().lockScreenManagerIfExists();
    const auto backlight = KSShellServices::current().backlightController();
    if (lockScreen && lockScreen->isUILocked() && backlight->screenIsOn()) {
        backlight->resetLockScreenIdleTimer();
    }
    KSShellServices::current().voiceControlController()->handleHeadsetButtonDownWithClickCount(
        static_cast<unsigned>(_headsetClickCount));
    if (_headsetClickCount != 0) {
        if (!inSetupMode()) {
            RWSHIDEventSendToFocusedProcess(event);
        }
    } else {
        _setDeferredHeadsetButtonDownEvent(event);
    }
}

void Kestrine::_headsetButtonUp(const std::shared_ptr<const RWSHIDEvent>& event) {
    const auto voiceControl = KSShellServices::current().voiceControlController();
    const bool takenByVoiceControl = voiceControl->handleHeadsetButtonUp();
    ++_headsetClickCount;
    const std::uint64_t token = ++_headsetClickTimeoutToken;
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    DispatchQueue::main()->after(kHeadsetMultiClickWindow, [weakSelf, token] {
        const auto self = weakSelf.lock();
        if (self && self->_headsetClickTimeoutToken == token) {
            self->_performDelayedHeadsetClickTimeout();
        }
    });
    KSLogCommon().log("headset button up");
    if (!takenByVoiceControl) {
        const bool longPress =
            Date::now().timeIntervalSinceReferenceDate() - _headsetButtonDownTime >= kHeadsetLongPress;
        NotificationCenter::defaultCenter()->post(std::string(KSHeadsetButtonUpNotification), nullptr,
                                                  Value{{kKSNotificationKeyHeadsetButtonLongPress, longPress}});
        const auto telephony = KSShellServices::current().telephonyManagerIfExists();
        const auto conference = KSShellServices::current().conferenceManager();
        if (const auto alert = KSWorkspaceActiveAlert(); alert && alert->handleHeadsetButtonPressed(longPress)) {
            KSLogCommon().log("Ignoring headset press: already handled by alert");
        } else if (conference->inVidlink() && !conference->vidlinkInvitationExists()) {
            playHeadsetSoundThen([] { KSShellServices::current().conferenceManager()->endVidlink(); });
        } else if (telephony && telephony->inCall()) {
            const auto disconnect = [] {
                KSShellServices::current().telephonyManager()->disconnectCallAndActivateHeld();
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
                KSShellServices::current().backlightController()->preventIdleSleepForNumberOfSeconds(
                    kHeadsetClickSleepDelay);
            }
        }
    }
    _setDeferredHeadsetButtonDownEvent(nullptr);
}

bool Kestrine::_isDim() const {
    return KSBacklightFactor() < 1.0F;
}

bool Kestrine::_shouldSwallowHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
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
        wakes = KSAppliedBacklightFactor() <= 0.0F || (_isDim() && !accessibility->isScreenReaderRunning());
    }
    if (wakes) {
        const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
        DispatchQueue::main()->async([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_keyboardOrCaseLatchWantsToAttemptUnlock(KSUnlockSource::Keyboard);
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
            KSShellServices::current().backlightController()->resetIdleTimerAndUndimForSource(
                KSBacklightChangeSourceUnknownUserEvent);
        });
    }
    return swallowed;
}

void Kestrine::_keyboardAvailabilityChanged() {
    if (TKHardwareKeyboard::isAttached()) {
        return;
    }
    // No key of a keyboard that went will ever come up.
    if (_isSeekingInMedia) {
        KSShellServices::current().mediaController()->endSeek(_mediaSeekDirection);
        _isSeekingInMedia = false;
    } else if (_pendingSeekDirection == _mediaSeekDirection) {
        _pendingSeekDirection = 0;
    }
    _keysDownCount = 0;
    _swallowingKeyEvents = false;
    KSShellServices::current().brightnessController()->cancelBrightnessEvent();
    KSShellServices::current().uiController()->cancelVolumeEvent();
}

void Kestrine::_toggleSearch() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    if (!policy || !policy->allowsCapability(KSPolicyAggregatorCapability::Quesa) ||
        !policy->allowsCapability(KSPolicyAggregatorCapability::NotificationCenter) ||
        KSShellServices::current().lockStateAggregator()->lockState() != 0) {
        return;
    }
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    queue->cancelEventsWithName(kSearchRevealEventName);
    queue->cancelEventsWithName(kSearchRevealSetupEventName);
    const auto icons = KSShellServices::current().iconController();
    const bool showingSearchOrToday = icons->isShowingQuesaOrTodayView();
    if (KSSearchEtceteraIsSearchVisible()) {
        const auto notificationCenter = KSShellServices::current().notificationCenterController();
        if (notificationCenter->isVisible()) {
            notificationCenter->dismissAnimated(true);
        } else if (showingSearchOrToday) {
            icons->dismissTodayViewSearchForHardwareKeyboard(true);
        }
        return;
    }
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    queue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(kSearchRevealSetupEventName, [weakSelf] {
            if (const auto assistant = KSShellServices::current().assistantControllerIfExists()) {
                assistant->dismissAssistantViewIfNecessary(KSAssistantViewTypeEither);
            }
            const auto self = weakSelf.lock();
            const auto dispatcher = self ? self->notificationDispatcher() : nullptr;
            if (const auto banners = dispatcher ? dispatcher->bannerDestination() : nullptr) {
                banners->_dismissPresentedBannerAnimated(true);
            }
            KSShellServices::current().controlCenterController()->dismissAnimated(true);
        }));
    queue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(kSearchRevealEventName, [showingSearchOrToday] {
            if (showingSearchOrToday) {
                KSShellServices::current().iconController()->presentQuesaFromSourceFromBreadcrumbAnimated(
                    KSSearchPresentationSource::TodayView, false, true);
            } else {
                KSShellServices::current()
                    .notificationCenterController()
                    ->presentAnimatedPresentationTypeCompletion(true, 1, nullptr);
            }
        }));
}
