/*
 * Turns the phases of a lock-button press into locking, waking or ignoring. The phases talk to one
 * another through _dontLockOnNextLockUp: the down pre-actions clear it, a phase that uses the
 * press up sets it, and the single press reads it and then clears it. A press that reaches _lock()
 * normally starts a fade-out, and the UI is locked only in _fadeOutCompleted(). Until then the UI
 * may still be unlocked, so a new press-down can turn the fade around through
 * reverseFadeOutIfNeeded(). The calls must come in press order for the flag to speak of the
 * current press.
 */
#include "hardware/KSLockHardwareButtonActions.h"

#include "alerts/KSAlertItemsController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSProximitySensorManager.h"
#include "backlight/KSSoundController.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "base/KSShellServices.h"
#include "hardware/KSEmergencyCallService.h"
#include "hardware/KSHardwareButtonsHost.h"
#include "hardware/KSHomeHardwareButton.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "statusbar/KSMediaController.h"
#include "update/KSSyncController.h"
#include "workspace/KSBannerPresenter.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUISound.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"

#include <string>

namespace {

constexpr std::int64_t kFeedbackEventLock = 1002;
constexpr std::int64_t kBannerDismissReasonLockButton = 2;
constexpr const char* kScreenFadeOutOrientationLockReason = "KSLockOrientationForScreenFadeOut";

void logDown(const std::string& result) {
    KSLogLock().info("Lock button button down action handled with result: %{public}@", result);
}

void logLong(const std::string& result) {
    KSLogLock().info("Lock button long press action handled with result: %{public}@", result);
}

void logSingle(const std::string& result) {
    KSLogLock().info("Lock button single tap action handled with result: %{public}@", result);
}

// Screen on first and fade in: brings the lock screen back with a fade-in.
KSUIUnlockOptions fadeInUnlockOptions() {
    return {.turnOnScreenFirst = true, .startFadeInAnimation = true};
}

// Without a device access host the case counts as not latched, so presses are handled as usual.
bool caseIsEnabledAndLatched() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host && host->caseIsEnabledAndLatched();
}

} // namespace

// Sampled once: _useFoyer is const, so a foyer controller that appears after construction does not
// change how ignored presses are answered.
KSLockHardwareButtonActions::KSLockHardwareButtonActions()
    : _useFoyer([] {
          const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
          return lockScreenManager && lockScreenManager->foyerViewController() != nullptr;
      }()) {}

bool KSLockHardwareButtonActions::performButtonDownPreActions() {
    KS_ASSERT_MAIN_THREAD();
    // Cleared before anything else, since a long press or the end of the SOS gesture may have left
    // it set with no single press after it to clear it; the new press would then fail to lock.
    _dontLockOnNextLockUp = false;
    _isButtonDown = true;
    // Off the press's own turn: the now-playing service is the main thread's.
    DispatchQueue::main()->async([] { KSMediaController::sendResetPlaybackTimeoutCommand(); });
    if (KSProximityIsActive()) {
        KSShellServices::current().backlight().proximitySensorManager()->resetProximityCalibration();
    }
    // With no active alert the press goes on. An alert that takes it stops both halves: the false
    // result ends the down phase, and the flag keeps the release from locking.
    if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert())) {
        _dontLockOnNextLockUp = alert->handleLockButtonPressed();
        if (_dontLockOnNextLockUp) {
            logDown(LogFormat::format("ignoring lock down because an alert is handling it: %@",
                                      {alert->description()}));
            return false;
        }
    }
    return true;
}

// Acts only on a dimmed screen. The early returns leave _dontLockOnNextLockUp as it was, so the
// release still decides: on a bright, unlocked screen the press returns at the dim check, the flag
// stays false and performSinglePressAction() can call _lock(). On a dim screen the press is used
// up here, the flag becomes true and the release does not lock.
void KSLockHardwareButtonActions::performButtonDownActions() {
    KS_ASSERT_MAIN_THREAD();
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    if (host && host->shouldNeverLock()) {
        logDown("ignoring because user default says we should never lock.");
        return;
    }
    const auto backlight = KSShellServices::current().backlight().backlightController();
    if (!backlight->screenIsDim()) {
        logDown("ignoring because the screen is not dimmed.");
        return;
    }
    if (caseIsEnabledAndLatched()) {
        logDown("ignoring because case is on and closed.");
        return;
    }
    if (reverseFadeOutIfNeeded()) {
        logDown("ended fade-out to lock early, and told the screen to fade-in back in right away.");
    } else {
        // The backlight goes to 0 before the lock state is looked at, so the unlock below, which
        // turns the screen on and fades it in, starts from black.
        backlight->setBacklightFactor(0.0F, KSBacklightChangeSourceLockButton);
        const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
        if (lockScreenManager->isUILocked()) {
            logDown("Unlocking from lock button source with fade-in animation: " +
                    std::to_string(KSUnlockSourceValue(KSUnlockSource::LockButton)));
            lockScreenManager->unlockUIFromSourceWithOptions(KSUnlockSource::LockButton,
                                                             fadeInUnlockOptions());
        } else if (_sosGestureIsActive) {
            logDown("aborting locking UI because the sos gesture is active");
        } else {
            logDown("locking UI from lock button source.");
            lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        }
    }
    // Reached by every path that got past the checks, including the SOS one that neither locks nor
    // unlocks. After a wake, the release would otherwise reach _lock() and fade the screen out
    // again.
    _dontLockOnNextLockUp = true;
}

bool KSLockHardwareButtonActions::performButtonUpPreActions() {
    // _dontLockOnNextLockUp is left alone here, because performSinglePressAction() runs after this
    // and still has to read it.
    _isButtonDown = false;
    return true;
}

void KSLockHardwareButtonActions::performSinglePressAction() {
    KS_ASSERT_MAIN_THREAD();
    // The alerts and the notification's observers are told before the test below, so they also
    // hear of presses that are then ignored.
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        alertItems->noteVolumeOrLockPressedOverLockedAlerts();
    }
    NotificationCenter::defaultCenter()->post(std::string(KSLockButtonPressedNotification), nullptr);
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const bool neverLock = host && host->shouldNeverLock();
    if (_dontLockOnNextLockUp || neverLock || caseIsEnabledAndLatched() || _sosGestureIsActive) {
        // Ignored presses part here: a used-up press or the never-lock setting still undims the
        // screen (unless _useFoyer), while a latched case or an active SOS gesture leaves the
        // backlight alone. If both kinds apply, the first wins.
        if (_dontLockOnNextLockUp || neverLock) {
            logSingle(_dontLockOnNextLockUp ? "ignored due to _dontLockOnNextLockUp"
                                            : "ignored due to [KSApp shouldNeverLock]");
            if (!_useFoyer) {
                logSingle("resetting idle timer and undimming for lock button source");
                KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
                    KSBacklightChangeSourceLockButton);
            }
        } else {
            logSingle("ignored due to case closed and enabled");
        }
    } else {
        _lock();
    }
    _dontLockOnNextLockUp = false;
}

// Ends in one of three ways: an immediate lock when a call is being ended, no lock while the
// lift-to-wake fade-in is still running, or a fade-out whose completion does the locking. The call
// case is tested first, so it locks even during such a fade-in.
void KSLockHardwareButtonActions::_lock() {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    const bool lockAfterCall = lockScreenManager->shouldLockUIAfterEndingCall();
    _playLockSound();
    if (const auto banners = KSShellServices::current().workspace().bannerPresenterIfExists()) {
        banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, kBannerDismissReasonLockButton, true);
    }
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    if (lockAfterCall) {
        logSingle("locking after ending a call with lock button source");
        lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    } else if (fade->isFadeInAnimationInProgressForSource(KSBacklightChangeSourceLiftToWake)) {
        logSingle("swallowing lock button press because we are in the process of fading in for LTW");
    } else {
        logSingle("locking the device with lock button source and animating fade-out");
        // Noted before the fade starts. If the UI is already locked this is false, and a
        // press-down during the fade takes the plain unlock path instead of the reversal.
        _fadeOutInProgressFromLockButtonWhileUnlocked = !lockScreenManager->isUILocked();
        // Held from here until _fadeOutCompleted() lets go of it under the same reason, so the
        // orientation stays put during the fade.
        KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
            true, kScreenFadeOutOrientationLockReason);
        // Weak, so a pending fade does not keep this object alive.
        std::weak_ptr<KSLockHardwareButtonActions> weakSelf = sharedFromThis<KSLockHardwareButtonActions>();
        fade->fadeOutForSourceCompletion(KSBacklightChangeSourceLockButton, [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->_fadeOutCompleted();
            }
        });
    }
}

void KSLockHardwareButtonActions::_fadeOutCompleted() {
    // Cleared first, so a press-down from here on does not try to reverse a fade that is over.
    _fadeOutInProgressFromLockButtonWhileUnlocked = false;
    // _undidFadeOutFromLockButton is true only during the two calls inside
    // reverseFadeOutIfNeeded(), so this branch is for a completion that runs from within them. One
    // that comes later is caught by the next test as long as the new fade-in is running; locking
    // in either case would undo the wake.
    if (_undidFadeOutFromLockButton) {
        logSingle("fadeout undone");
    } else if (!KSShellServices::current().lock().screenFadeAnimationController()->isFadeInAnimationInProgress()) {
        const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
        if (const auto& controller = lockScreenManager->lockScreenViewController()) {
            controller->setInScreenOffMode(true);
        }
        lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    }
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, kScreenFadeOutOrientationLockReason);
    _didPlayLockSound = false;
}

// One sound per fade-out: a second press that gets here before _fadeOutCompleted() has reset the
// flag stays silent. The flag is set only after a sound was played, so when shouldPlayLockSound()
// refuses, the next press asks again.
void KSLockHardwareButtonActions::_playLockSound() {
    if (_didPlayLockSound || !KSShellServices::current().lock().lockScreenManager()->shouldPlayLockSound()) {
        return;
    }
    KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(
        KSUISound::soundWithFeedbackEventType(kFeedbackEventLock));
    _didPlayLockSound = true;
}

bool KSLockHardwareButtonActions::reverseFadeOutIfNeeded() {
    KS_ASSERT_MAIN_THREAD();
    if (!_fadeOutInProgressFromLockButtonWhileUnlocked) {
        return false;
    }
    // The UI was unlocked when this fade began, and the fade locks it only on completion. So it is
    // locked now and then unlocked with the fade-in options, and the flag around both calls keeps
    // a completion that runs inside them from locking again.
    _undidFadeOutFromLockButton = true;
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    lockScreenManager->unlockUIFromSourceWithOptions(KSUnlockSource::LockButton, fadeInUnlockOptions());
    _undidFadeOutFromLockButton = false;
    return true;
}

void KSLockHardwareButtonActions::performLongPressActions() {
    KS_ASSERT_MAIN_THREAD();
    // No power-down screen while the device goes to sleep or is being restored or reset.
    if (KSWorkspaceIsSystemGoingToSleep()) {
        logLong("ignored because we're sleeping");
        return;
    }
    if (const auto sync = KSShellServices::current().update().syncControllerIfExists(); sync && sync->isRestoring()) {
        logLong("ignored because we're restoring");
        return;
    }
    if (const auto sync = KSShellServices::current().update().syncControllerIfExists(); sync && sync->isResetting()) {
        logLong("ignored because we're resetting");
        return;
    }
    // Set before the home button check, so the release does not lock even when no power-down
    // screen is shown. The three returns above leave the flag as it was.
    _dontLockOnNextLockUp = true;
    const auto& host = KSShellServices::current().hardware().hardwareButtonsHost();
    if (!host) {
        return;
    }
    if (const auto& homeButton = host->homeHardwareButton();
        homeButton && homeButton->isButtonDown()) {
        logLong("ignored because home button is down");
        return;
    }
    host->showPowerDownAlert();
}

void KSLockHardwareButtonActions::performSOSGestureEndedActions() {
    _sosGestureIsActive = false;
    // The release of the press that ended the sequence must not lock.
    _dontLockOnNextLockUp = true;
}

void KSLockHardwareButtonActions::performSOSActionsWithCompletion(std::function<void()> completion) {
    // Changes none of the press state: _sosGestureIsActive follows the began and ended calls, not
    // the emergency call.
    KSTriggerSOSWithCompletion(std::move(completion));
}
