#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSSwitchHUDs.h"
#include "backlight/VolumeControl.h"
#include "core/KSRestartManager.h"
#include "hardware/KSPressCollector.h"
#include "hardware/KSPressSequenceQMXLogger.h"
#include "homescreen/KSUIController.h"
#include "settings/KSPrototypeController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceDoubleHeightStatusBarFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceStatusBarStyleOverrideFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "base/KSHomeScreenStatusBarStyle.h"
#include "dispatch/DispatchQueue.h"
#include "rearward/RWSHIDEventRouter.h"
#include "foundation/BoxedValue.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSSideSwitch.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUIRingerSwitch.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDUsage.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kStatusBarStyleOverridesDidChangeNotification =
    "KSApplicationStatusBarStyleOverridesDidChangeNotification";
constexpr const char* kVolumeUpPressDurationKey = "com.orvane.kestrine.volumeButton.volumeUpPressDuration";
constexpr const char* kVolumeDownPressDurationKey = "com.orvane.kestrine.volumeButton.volumeDownPressDuration";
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

void Kestrine::_ringerChanged(const std::shared_ptr<const RWSHIDEvent>& event) {
    const auto prototypes = KSShellServices::current().prototypeControllerIfExists();
    if (prototypes && prototypes->isPrototypingEnabled() && prototypes->activeTestRecipe()) {
        prototypes->showOrHide();
        return;
    }
    _updateRingerStateWithVisualsUpdatePreferenceRegister(event->isDown() ? 1 : 0, true, false);
}

void Kestrine::_updateRingerStateWithVisualsUpdatePreferenceRegister(std::int32_t state, bool visuals,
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
    const auto rotationLock = KSShellServices::current().orientationLockManager();
    const auto media = KSShellServices::current().mediaController();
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

void Kestrine::setSystemVolumeHUDEnabledForAudioCategory(bool enabled, const std::string& category) {
    const auto volume = KSShellServices::current().volumeControl();
    if (enabled) {
        volume->removeAlwaysHiddenCategory(category);
    } else {
        volume->addAlwaysHiddenCategory(category);
    }
}

void Kestrine::_sendBanditsVolumeIncreased() const {
    _volumePressBandits.notify(&KSVolumePressBandit::handleVolumeIncrease);
}

void Kestrine::_sendBanditsVolumeDecreased() const {
    _volumePressBandits.notify(&KSVolumePressBandit::handleVolumeDecrease);
}

bool Kestrine::_volumeChanged(const std::shared_ptr<const RWSHIDEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    _reportVolumeEventToLogger(*event);
    if (!restartManager() || restartManager()->startupTransition() || restartManager()->isPendingExit()) {
        return true;
    }
    const bool down = event->isDown();
    const bool up = isVolumeUp(*event);
    auto& recipient = up ? _volumeUpButtonEventRecipient : _volumeDownButtonEventRecipient;
    if (!down && recipient) {
        RWSHIDEventSendToApplicationWithBundleIDAndPid(event, recipient->bundleIdentifier(), recipient->pid());
        recipient = nullptr;
        return true;
    }
    // A press the shell took before a bandit came still has its release here.
    if (_hasVolumeBandits() && !_shellHandlesVolumePress) {
        if (down) {
            up ? _sendBanditsVolumeIncreased() : _sendBanditsVolumeDecreased();
        }
        return true;
    }
    if (down) {
        if (const auto alert = KSWorkspaceActiveAlert();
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
    KSShellServices::current().uiController()->handleVolumeEvent(event);
    if (const auto alertItems = KSShellServices::current().alertItemsControllerIfExists()) {
        alertItems->noteVolumeOrLockPressedOverLockedAlerts();
    }
    const float volume = KSShellServices::current().mediaController()->volume();
    NotificationCenter::defaultCenter()->post(
        std::string(KSVolumeChangedNotification),
        std::make_shared<BoxedValue>(Value{{std::string(kKSNotificationKeyCurrentVolume), Value(volume)}}));
    return true;
}

void Kestrine::_reportVolumeEventToLogger(const RWSHIDEvent& event) {
    _reportTallydLoggingForVolumeChangedEvent(event);
    const auto& logger = isVolumeUp(event) ? volumeIncrementSequenceLogger() : volumeDecrementSequenceLogger();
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

void Kestrine::_reportTallydLoggingForVolumeChangedEvent(const RWSHIDEvent& event) {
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

long Kestrine::statusBarStyleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                                        std::uint32_t overrides) {
    if (overrides != _lastRequestedStatusBarStyleOverrides) {
        _lastRequestedStatusBarStyleOverrides = overrides;
        NotificationCenter::defaultCenter()->post(kStatusBarStyleOverridesDidChangeNotification);
    }
    return _statusBarStyleForRequestedStyleOverrides(statusBar, requestedStyle, overrides);
}

long Kestrine::_statusBarStyleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                                         std::uint32_t overrides) const {
    (void)statusBar;
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        requestedStyle, overrides & ~KSWorkspaceStatusBarStyleOverridesToCancel());
}

std::int64_t Kestrine::currentHomescreenStatusBarStyle() {
    return statusBarStyleForRequestedStyleOverrides(TKStatusBar::applicationStatusBar(), KSHomeScreenStatusBarStyle(),
                                                    TKStatusBarServer::styleOverrides());
}

std::int64_t Kestrine::currentHomescreenStatusBarStyleWithoutConsideringAlerts() const {
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        KSHomeScreenStatusBarStyle(),
        _lastRequestedStatusBarStyleOverrides & ~KSWorkspaceStatusBarStyleOverridesToCancelIgnoringAlerts());
}

bool Kestrine::isKestrineStatusBarHidden() const {
    return KSShellServices::current().appStatusBarManager()->isStatusBarHidden();
}

bool Kestrine::handleDoubleHeightStatusBarTap(std::int64_t overrideKind) {
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, overrideKind);
    return true;
}
