/*
 * Takes the shell down for a restore or a reset of the device, reboots it afterwards, and asks the
 * store for updates when applications changed around a wireless sync. A restore enters through the
 * backup agent's system-wide notification, a reset through the in-process one or a direct call.
 * Both paths meet in _quitApplications, which reports through finishedTerminatingApplications, and
 * later in _reboot. The restore's own moves go through _setRestoreStateAndPost, which keeps the
 * number, the flag, the assertions and the notifications in step. Delayed blocks hold the
 * controller weakly, so it must be owned by a shared_ptr before it observes or begins anything.
 */
#include "update/KSSyncController.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "lock/KSUserAuthenticationController.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "update/KSCallsAndRadio.h"
#include "update/KSModelessSyncController.h"
#include "update/KSResetManager.h"
#include "update/KSRestoreFailureAlertItem.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "welkin/WKApplicationProcessExitContext.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "shopfront/SFUpdatesChecker.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKProgressWindow.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStoreDemoMode.h"
#include "toolkit/TKWebClip.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace {

constexpr std::uint32_t kTracePointSyncControllerWillBeMade = 730083464;
constexpr std::uint32_t kTracePointSyncControllerMade = 730083468;

} // namespace

// make_shared matters here: the methods that hand weak references to blocks call sharedFromThis,
// which needs a shared owner. The two trace points bracket the construction, so its duration can
// be read from a trace.
std::shared_ptr<KSSyncController> KSSyncController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointSyncControllerWillBeMade);
    auto controller = std::make_shared<KSSyncController>(SystemNotificationCenter::sharedInstance());
    KSTracePoint(kTracePointSyncControllerMade);
    return controller;
}

std::shared_ptr<KSSyncController> KSUpdateServices::syncController() {
    return _made(_syncController, &KSSyncController::create);
}

namespace {

// Counted from the request to quit. If the end of the applications has not been reported after 4
// s, the quit counts as finished anyway, so one that hangs cannot hold up the restore or reset.
constexpr double kQuitFallbackDelay = 4.0;
constexpr double kRestoreRebootDelay = 2.0;
// Two missed ticks in a row end the restore, so an agent that disappears is given up 5 to 10 s
// later: gone at 7 s, it is missed at 10 s and given up at 15 s.
constexpr double kRestoreWatchdogInterval = 5.0;
constexpr double kAppSyncCoalescePeriod = 1.0;
constexpr const char* kRestoreAssertionName = "Sync restore or reset";
constexpr const char* kRestoreRebootReason = "ResetOrRestoreComplete";

// Ends the calls and takes the phone off the network for the restore or reset.
void takeTelephonyDown() {
    // Airplane mode is left before the registration goes off, so what keeps the phone off the
    // network is the registration switch, which _reboot turns on again.
    if (const auto phone = KSShellServices::current().update().callsAndRadioIfExists()) {
        phone->disconnectAllCalls();
        if (phone->isInAirplaneMode()) {
            phone->setIsInAirplaneMode(false);
        }
        phone->setNetworkRegistrationEnabled(false);
    }
}

} // namespace

// The observer blocks hold the controller weakly, so it can be destroyed while still observing;
// its registrations have to be taken back here.
KSSyncController::~KSSyncController() {
    stopObserving();
}

void KSSyncController::startObserving() {
    KS_ASSERT_MAIN_THREAD();
    if (_observing) {
        return;
    }
    const auto center = _systemCenter.lock();
    if (!center) {
        return;
    }
    // Set only once the system centre has been found, so a call made without one leaves the
    // controller free to try again.
    _observing = true;
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    // Shared by the notification and the direct call below. A state of 0 means no restore is
    // running, so an ordinary start-up passes through without effect; a repeat during a restore
    // stops at the state check in beginRestoring.
    const auto started = [weakSelf](int token) {
        const auto self = weakSelf.lock();
        const auto notifications = self ? self->_systemCenter.lock() : nullptr;
        if (self && notifications && notifications->getState(token) != 0) {
            KSLogCommon().log("KS RESTORE: KSRestoreStarted");
            self->beginRestoring();
        }
    };
    _restoreStartedToken =
        center->registerDispatch(std::string(KSBackupAgentRestoreStartedNotification), DispatchQueue::main(), started);
    // An end announced by the agent counts as complete, state 2. A failure, state 4, is reached
    // through the watchdog instead.
    _restoreEndedToken = center->registerDispatch(std::string(KSBackupAgentRestoreEndedNotification),
                                                  DispatchQueue::main(), [weakSelf](int) {
                                                      if (const auto self = weakSelf.lock()) {
                                                          KSLogCommon().log("KS RESTORE: KSRestoreEnded");
                                                          self->_didEndRestoringWithState(2);
                                                      }
                                                  });
    // A restore that was under way before the shell started.
    started(_restoreStartedToken);
    const auto notifications = NotificationCenter::defaultCenter();
    // Captures locals by reference, which works because it is called only before startObserving
    // returns. The stored block outlives that and so gets its own copies of the weak reference and
    // the handler.
    const auto observe = [&](std::string_view name, std::function<void(KSSyncController&)> handler) {
        _observers.push_back(notifications->addObserverForName(
            std::string(name), nullptr, nullptr, [weakSelf, handler](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    handler(*self);
                }
            }));
    };
    // Posted from any thread; the reset begins on the main one.
    observe(KSResetStartedNotification, [](KSSyncController& self) {
        DispatchQueue::main()->async([weak = std::weak_ptr<KSSyncController>(self.sharedFromThis<KSSyncController>())] {
            if (const auto self = weak.lock()) {
                self->beginResetting(false);
            }
        });
    });
    observe(KSWirelessAppSyncBeganNotification, [](KSSyncController& self) { self._isAppSyncing = true; });
    observe(KSWirelessAppSyncEndedNotification, [](KSSyncController& self) { self._appSyncEnded(); });
    // The flag gathers: once set it stays until the check after a sync clears it, so several
    // installations lead to one request. A change outside a sync and its 1 s tail leaves the flag
    // as it was.
    observe(KSInstalledApplicationsDidChangeNotification, [](KSSyncController& self) {
        self._appsChangedDuringSync = self._appsChangedDuringSync || self._isAppSyncing ||
                                      self._inExtendedAppSyncCoalescePeriod;
    });
    // Wireless syncs and cloud restores are followed from the same moment.
    KSShellServices::current().update().modelessSyncController()->beginMonitoring();
}

void KSSyncController::stopObserving() {
    if (const auto center = _systemCenter.lock()) {
        center->cancel(_restoreStartedToken);
        center->cancel(_restoreEndedToken);
    }
    _restoreStartedToken = 0;
    _restoreEndedToken = 0;
    // The list is emptied before the observers are removed, so a second stop, such as the
    // destructor's after an explicit one, finds none left.
    for (const auto& observer : std::exchange(_observers, {})) {
        NotificationCenter::defaultCenter()->removeObserver(observer);
    }
    _observing = false;
}

// Keeps the sync's window open for another second, since installations may be reported after the
// sync itself has ended. Sync ends at 0 s, an application changes at 0.5 s: the check at 1 s finds
// the flag and asks for updates. If another sync began at 0.8 s and still runs, the check leaves
// the flag set, and the check after that sync's end takes it up.
void KSSyncController::_appSyncEnded() {
    _isAppSyncing = false;
    _inExtendedAppSyncCoalescePeriod = true;
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    DispatchQueue::main()->after(kAppSyncCoalescePeriod, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_inExtendedAppSyncCoalescePeriod = false;
        if (self->_appsChangedDuringSync && !self->_isAppSyncing) {
            self->_appsChangedDuringSync = false;
            SFUpdatesChecker::sharedInstance()->startSoftwareUpdatesRequest();
        }
    });
}

// Does nothing when the state is unchanged, so repeated calls post once. The number is stored
// before anything is posted, so observers that read restoreState() see the new value. Going from 0
// to 1 takes the assertion, turns the restoring flag on and posts both notifications; going from 1
// to 4 releases it but keeps the flag on, so only the restore-state notification goes out from
// here.
void KSSyncController::_setRestoreStateAndPost(std::int64_t state) {
    if (state == _restoreState) {
        return;
    }
    _restoreState = state;
    if (state == 1) {
        const auto& host = KSShellServices::current().workspace().deviceAccessHost();
        const auto& authentication = host ? host->authenticationController() : nullptr;
        // An assertion already held is kept rather than replaced. Without a host or an
        // authentication controller the restore goes on without one.
        if (!_disableDeviceLockAssertion && authentication) {
            _disableDeviceLockAssertion = std::make_shared<KSFAuthenticationAssertion>(
                kRestoreAssertionName, KSFAuthenticationAssertion::SustainAuthentication, authentication);
        }
    } else {
        // The field is cleared before invalidate() runs, so code reached from that call finds no
        // assertion here and it cannot be invalidated twice. The status bar assertion below
        // follows the same pattern.
        if (const auto assertion = std::exchange(_disableDeviceLockAssertion, nullptr)) {
            assertion->invalidate();
        }
        if (const auto assertion = std::exchange(_resetStatusBarAssertion, nullptr)) {
            assertion->invalidate();
        }
    }
    setRestoring(state == 1 || state == 4);
    NotificationCenter::defaultCenter()->post(std::string(KSTunevaleRestoreStateDidChangeNotification));
}

// Any state but 0 refuses, including complete, cancelling and failed, so a later restore needs
// setRestoreState(0) first. The state moves to 1 before the rest, which turns a second start
// notification away while the first is still at work.
void KSSyncController::beginRestoring() {
    KS_ASSERT_MAIN_THREAD();
    KSLogCommon().log("KS RESTORE: beginRestoring %d", _restoreState);
    if (_restoreState != 0) {
        return;
    }
    _setRestoreStateAndPost(1);
    _restoreTimerState = 0;
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    _restoreTimer = RunLoopTimer::withTimeInterval(kRestoreWatchdogInterval, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_restoreTimerFired();
        }
    });
    // The common modes keep the watchdog ticking while the run loop tracks touches or scrolling,
    // when a timer in the default mode would pause.
    RunLoop::main().addTimerForMode(_restoreTimer, RunLoopMode::Common);
    if (const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProvider()) {
        statusBar->setTelephonyAndBluetoothItemsCloaked(true);
    }
    // A store demonstration unit comes back without the web clips its visitors saved.
    if (TKStoreDemoMode::sharedInstance()->isRunningInStoreDemoMode()) {
        for (const auto& clip : TKWebClip::installedWebClips()) {
            clip->removeFromDisk();
        }
    }
    takeTelephonyDown();
    _quitApplications();
}

// State 3 releases the unlock assertion and turns the restoring flag off. Unlike an end, this call
// itself neither schedules a reboot nor shows an alert.
void KSSyncController::cancelRestoring() {
    KSLogCommon().log("KS RESTORE: cancelRestoring %d", _restoreState);
    _setRestoreStateAndPost(3);
}

// Asks for the quit and arms the fallback with the same block, so whichever comes first finishes
// it. The first clears _quitPending and the other then does nothing.
void KSSyncController::_quitApplications() {
    const std::uint64_t generation = ++_quitGeneration;
    _quitPending = true;
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    const auto finish = [weakSelf, generation] {
        const auto self = weakSelf.lock();
        // The pending flag alone would not do. With quits at 0 s and 3 s, the first one's fallback
        // fires at 4 s while the second is pending; its generation 1 no longer matches 2, so the
        // second quit is not cut short.
        if (self && self->_quitPending && self->_quitGeneration == generation) {
            self->finishedTerminatingApplications();
        }
    };
    KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason::System, false, "device reset", finish);
    DispatchQueue::main()->after(kQuitFallbackDelay, finish);
}

// Reached for a reset as well as for a restore. The pending flag is cleared first, so neither the
// late termination callback nor the fallback can run this again for the same quit.
void KSSyncController::finishedTerminatingApplications() {
    _quitPending = false;
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
    KSLogCommon().log("KS RESTORE: _notifyRestoreCanProceed %d", _restoreState);
    if (const auto center = _systemCenter.lock()) {
        center->post(KSReadyForRestoreNotification);
    }
}

void KSSyncController::_didEndRestoringWithState(std::int64_t state) {
    KSLogCommon().log("KS RESTORE: didEndRestoring %d", state);
    _setRestoreStateAndPost(state);
    // The watchdog stays scheduled; once given up it does nothing more.
    _restoreTimer = nullptr;
    // Posted here as well because a failure, 1 to 4, leaves the restoring flag on and setRestoring
    // then posts nothing.
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
    if (state == 4) {
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
            std::make_shared<KSRestoreFailureAlertItem>());
        return;
    }
    _reboot(kRestoreRebootReason, kRestoreRebootDelay);
}

// One missed tick is forgiven, so an agent that is merely restarting does not fail the restore:
// seen, missed, seen leaves the state at 0, while missed twice running gives 2. In state 2 further
// ticks fall through to the default, so the failure is reported once.
void KSSyncController::_restoreTimerFired() {
    switch (_restoreTimerState) {
    case 0:
        if (!_isBackupAgentRunning()) {
            KSLogCommon().log("KS RESTORE: backup agent is not running");
            _restoreTimerState = 1;
        }
        break;
    case 1:
        if (_isBackupAgentRunning()) {
            KSLogCommon().log("KS RESTORE: backup agent restarted");
            _restoreTimerState = 0;
        } else {
            KSLogCommon().log("KS RESTORE: backup agent failed");
            _restoreTimerState = 2;
            _didEndRestoringWithState(4);
        }
        break;
    default:
        break;
    }
}

// An unreadable process list counts as the agent not running.
bool KSSyncController::_isBackupAgentRunning() {
    const auto table = SWProcessTable::sharedInstance();
    const auto size = table->processListSize();
    if (!size) {
        KSLogCommon().error("KS RESTORE: Error obtaining process list size");
        return false;
    }
    const auto list = table->processList(*size);
    if (!list) {
        KSLogCommon().error("KS RESTORE: Error obtaining process list");
        return false;
    }
    // A substring search, so a longer process name that contains the agent's counts too. Process 0
    // is left out.
    return std::any_of(list->begin(), list->end(), [](const SWProcessTable::ProcessListEntry& entry) {
        return entry.pid > 0 && entry.shortCommandName.find(KSBackupAgentProcessName) != std::string::npos;
    });
}

// Static, and its block holds just the reason, so the reboot happens even if the controller is
// gone by then. A delay of 0 still goes through the queue, after the current main-queue work.
void KSSyncController::_reboot(const std::string& reason, double delay) {
    DispatchQueue::main()->after(delay, [reason] {
        // Undoes what takeTelephonyDown switched off, before the restart is asked for.
        if (const auto phone = KSShellServices::current().update().callsAndRadioIfExists()) {
            phone->setNetworkRegistrationEnabled(true);
        }
        if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
            restart->rebootForReason(reason);
        }
    });
}

bool KSSyncController::iconStateSavesAllowed() {
    // Looks the controller up without making one, so a question early in start-up has no side
    // effect; with no controller there is no restore and saving is allowed. State 1 alone refuses.
    const auto sync = KSShellServices::current().update().syncControllerIfExists();
    if (sync && sync->restoreState() == 1) {
        KSLogCommon().log("Icon state save prevented due to in progress restore");
        return false;
    }
    return true;
}

void KSSyncController::setRestoring(bool restoring) {
    _setStateAndPost(_restoring, restoring);
}

void KSSyncController::setResetting(bool resetting) {
    _setStateAndPost(_resetting, resetting);
}

// Serves both flags through a reference to the field. The value is stored before the post because
// the notification does not say which flag moved; receivers have to ask isRestoring() or
// isResetting().
void KSSyncController::_setStateAndPost(bool& state, bool value) {
    if (state == value) {
        return;
    }
    state = value;
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
}

namespace {

constexpr double kDelayedBeginResetDelay = 0.01;
// Runs from _delayedBeginReset, so the ready notification goes out about 1.01 s after
// beginResetting.
constexpr double kResetReadyDelay = 1.0;
constexpr double kResetProgressPollInterval = 0.25;
constexpr unsigned kResetStatusBarLevel = 7;
constexpr const char* kResetStatusBarReason = "-[KSSyncController _delayedBeginReset]";
constexpr std::int32_t kResetUndimSource = 25;

} // namespace

void KSSyncController::beginResetting(bool showProgressBar) {
    KS_ASSERT_MAIN_THREAD();
    if (_resetState != 0) {
        return;
    }
    // Claimed before the delayed part is queued, so a second call within the 0.01 s is ignored. A
    // finished reset leaves 2 here, which also refuses until setResetState(0).
    _resetState = 1;
    _showsResetProgressBar = showProgressBar;
    setResetting(true);
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    // Lets the caller and the observers of the change just posted return before the heavier work
    // starts.
    DispatchQueue::main()->after(kDelayedBeginResetDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_delayedBeginReset();
        }
    });
}

void KSSyncController::_delayedBeginReset() {
    takeTelephonyDown();
    if (!_resetStatusBarAssertion) {
        _resetStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, kResetStatusBarLevel,
                                                                                     kResetStatusBarReason);
    }
    _resetProgressWindow = TKProgressWindow::make(TKScreen::mainScreen()->bounds(), _showsResetProgressBar);
    // Polled once between making the window and showing it, so it appears with the current
    // progress rather than waiting 0.25 s for the first tick.
    _pollResetProgress();
    _resetProgressWindow->setHidden(false);
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    _resetProgressTimer =
        RunLoopTimer::withTimeInterval(kResetProgressPollInterval, true, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_pollResetProgress();
            }
        });
    RunLoop::main().addTimerForMode(_resetProgressTimer, RunLoopMode::Common);
    const auto backlight = KSShellServices::current().backlight().backlightController();
    backlight->setBacklightFactor(1.0F, kResetUndimSource);
    backlight->resetIdleTimer();
    // Registered before the ready notification is posted below, so even a reset that ends very
    // quickly is noticed.
    _resetEndedObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSResetEndedNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_resetEnded();
            }
        });
    // Ready is posted once the quit has been requested, without waiting for it to finish. The post
    // stands outside the check on the controller, so whoever waits for it is released even if the
    // controller has gone.
    DispatchQueue::main()->after(kResetReadyDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_quitApplications();
        }
        NotificationCenter::defaultCenter()->post(std::string(KSResetReadyNotification));
    });
}

// Reads the manager only if it already exists; until then the last value, at first 0, stays and is
// shown again.
void KSSyncController::_pollResetProgress() {
    if (const auto resetManager = KSShellServices::current().update().resetManagerIfExists()) {
        _resetProgress = resetManager->progress();
    }
    if (_resetProgressWindow) {
        _resetProgressWindow->setProgressValue(_resetProgress);
    }
}

void KSSyncController::_resetEnded() {
    // Removed first, so a repeated end notification cannot ask for a second reboot.
    NotificationCenter::defaultCenter()->removeObserver(_resetEndedObserver);
    _resetEndedObserver = nullptr;
    if (_resetProgressTimer) {
        _resetProgressTimer->invalidate();
        _resetProgressTimer = nullptr;
    }
    // A last poll with the timer already stopped, so the final progress is shown while the device
    // goes down.
    _pollResetProgress();
    _resetState = 2;
    // Posted by hand because the resetting flag stays on: the shell counts as in use, and the
    // progress window stays up, until the reboot.
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
    _reboot(kRestoreRebootReason, 0);
}
