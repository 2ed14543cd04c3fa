/*
 * Follows application processes from launch to exit and decides what the workspace does when one
 * ends: go back to the lock screen, install an exit transaction, relaunch the application, or do
 * nothing more. Process callbacks hop to the main queue, where the application is looked up by
 * bundle identifier and updated. An exit first settles the application's settings and relaunch
 * flag, then becomes named events on _eventQueue, whose handlers look at the state again when they
 * run. Auto-relaunches held back for memory wait in _pendingRelaunches, which a repeating timer
 * empties one application at a time; the memory notifications stop and restart that timer.
 */
#include "base/KSShellServices.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSProcessSettings.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSBulletinWindowBusyState.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSSetupStateProvider.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWTimer.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>

namespace {

// The lock source of the lock that follows the setup application's launch.
// The reason setup holds the orientation lock for.
constexpr std::string_view kSetupOrientationLockReason = "KSOrientationLockedForGreetel";

// The result is null when there is no application controller as well as when the lookup finds
// nothing, so callers test it before use.
std::shared_ptr<KSApplication> registeredApplication(const std::string& bundleIdentifier) {
    const std::shared_ptr<KSApplicationController> controller =
        KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

} // namespace

// Without a restart host the answer is false, so exits are then handled as usual.
bool KSMainWorkspace::isShellPendingExit() {
    const auto& restart = KSShellServices::current().workspace().restartHost();
    return restart && restart->isPendingExit();
}

// Needs the workspace to be owned by a shared pointer already, so this cannot run from the
// constructor.
void KSMainWorkspace::_observeProcessesAndScenes() {
    const auto self = sharedFromThis<KSMainWorkspace>();
    WKProcessManager::sharedInstance()->addObserver(self);
    WKSceneManager::sharedInstance()->addObserver(self);
}

// Runs the work on a later turn of the main queue. The block holds the workspace weakly: queued
// work does not prolong its life, and is dropped if the workspace has gone by then. Callers
// capture the process by shared pointer, so it outlives the callback that delivered it.
void KSMainWorkspace::_performOnMainQueue(std::function<void(KSMainWorkspace& workspace)> work) {
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    DispatchQueue::main()->async([weakSelf, work = std::move(work)] {
        if (const auto workspace = weakSelf.lock()) {
            work(*workspace);
        }
    });
}

// Processes that are not application processes are left unobserved, and a null process is
// tolerated. processDidExit ends the observation begun here.
void KSMainWorkspace::processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>& /*manager*/,
                                                  const std::shared_ptr<WKProcess>& process) {
    if (process && process->isApplicationProcess()) {
        process->addObserver(sharedFromThis<KSMainWorkspace>());
    }
}

// Runs directly in the callback, without the hop to the main queue. The exit itself is handled in
// applicationProcessDidExitWithContext, whose queued block keeps its own reference to the process.
void KSMainWorkspace::processDidExit(const std::shared_ptr<WKProcess>& process) {
    process->removeObserver(this);
}

// The application is looked up when the queued block runs, not when the callback arrives, so one
// that is no longer registered by then is skipped.
void KSMainWorkspace::applicationProcessWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    _performOnMainQueue([process](KSMainWorkspace&) {
        if (const auto application = registeredApplication(process->bundleIdentifier())) {
            application->processWillLaunch(process);
        }
    });
}

void KSMainWorkspace::applicationProcessDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    _performOnMainQueue([process](KSMainWorkspace& workspace) {
        const auto application = registeredApplication(process->bundleIdentifier());
        if (!application) {
            return;
        }
        application->lifecycle().processDidLaunch(process);
        // Finding the application above proves that the controller exists, so the plain accessor
        // is enough here.
        if (application == KSShellServices::current().applications().applicationController()->setupApplication()) {
            workspace._handleGreetelLaunchFinished();
        }
    });
}

// The new state is captured with the block, so each change is applied with its own value even if
// the process has moved on since. The pid bookkeeping below does not depend on finding an
// application.
void KSMainWorkspace::processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>& process,
                                                            const std::shared_ptr<const WKProcessState>& /*fromState*/,
                                                            const std::shared_ptr<const WKProcessState>& toState) {
    _performOnMainQueue([process, toState](KSMainWorkspace& workspace) {
        if (const auto application = workspace.applicationForIdentifier(process->bundleIdentifier())) {
            application->lifecycle().updateProcessState(toState);
        }
        // Drops a process from the recorded set once it leaves the foreground. With pids 41 and 57
        // recorded, 41 leaving makes the set {57}, and 57 leaving then resets the holder. After a
        // removal the holder is therefore either unset or holds at least one pid.
        auto& securePids = workspace._foregroundAppPidsWhenDisplaySecureModeWasEnabled;
        if (securePids && toState && toState->visibility() != WKProcessVisibility::Foreground) {
            securePids->erase(toState->pid());
            if (securePids->empty()) {
                securePids.reset();
            }
        }
    });
}

// The debugging state is read when the block runs, so two quick changes may both store the later
// value.
void KSMainWorkspace::applicationProcessDebuggingStateDidChange(const std::shared_ptr<WKApplicationProcess>& process) {
    _performOnMainQueue([process](KSMainWorkspace&) {
        if (const auto application = registeredApplication(process->bundleIdentifier())) {
            application->lifecycle().setBeingDebugged(process->isBeingDebugged());
        }
    });
}

// Going through the same queue as the launch and state callbacks keeps the exit on one thread with
// them, so the settings and relaunch list need no lock here.
void KSMainWorkspace::applicationProcessDidExitWithContext(
    const std::shared_ptr<WKApplicationProcess>& process,
    const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
    _performOnMainQueue([process, context](KSMainWorkspace& workspace) {
        workspace._applicationProcessDidExitWithContextOnMainQueue(process, context);
    });
}

// Locks the interface once the setup application has launched. This applies only when a restart
// manager is present and no startup transition is described as running; otherwise it returns
// without touching the lock.
void KSMainWorkspace::_handleGreetelLaunchFinished() {
    const auto& restart = KSShellServices::current().workspace().restartHost();
    if (!restart || !restart->hasRestartManager() || restart->runningStartupTransitionDescription()) {
        return;
    }
    _providers.lockScreen->lockUIFromSourceWithOptions(
        KSLockSource::Startup, {.lockAutomatically = true, .useScreenOffMode = false, .forceLock = true});
}

// Returns true while the device is still in setup mode, which tells the caller to relaunch setup.
// Once setup is over it releases what was held for setup, announces the completion and returns
// false.
bool KSMainWorkspace::_handleSetupExited(const std::shared_ptr<KSApplication>& application) {
    const std::shared_ptr<KSSetupStateProvider>& setup = _providers.setup;
    // The mode is refreshed before it is read, because the answer decides between relaunching
    // setup and ending it; a value from before the exit could choose wrongly.
    setup->updateInSetupMode();
    if (setup->isInSetupMode()) {
        return true;
    }
    // A bulletin window made now would hold no reason to drop.
    if (const auto bulletinWindow = KSShellServices::current().workspace().bulletinWindowBusyStateIfExists()) {
        bulletinWindow->setBusyForReason(false, application->bundleIdentifier());
    }
    KSBacklightWorkspaceProvider& backlight = *_providers.backlight;
    // The override is released under the reason setup holds it for, and before the user's saved
    // orientation lock is restored.
    backlight.setOrientationLockOverrideEnabledForReason(false, std::string(kSetupOrientationLockReason));
    backlight.restoreOrientationLockFromPrefs();
    // Posted last, so observers find the bulletin and orientation changes already made.
    NotificationCenter::defaultCenter()->post(std::string(KSSetupGreetelCompletedNotification), nullptr);
    return false;
}

// Records the exit on the application and returns whether it should be relaunched. True is
// possible only for the setup application; an unregistered one gives false with nothing changed.
bool KSMainWorkspace::_applicationProcessExitedWithContext(
    const std::shared_ptr<WKApplicationProcess>& process,
    const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
    const std::shared_ptr<KSApplication> application = registeredApplication(process->bundleIdentifier());
    if (!application) {
        return false;
    }
    // The order of the operands matters: _handleSetupExited has side effects, such as posting the
    // completion notification, and must not run for other applications.
    const bool relaunch = application->isSetup() && _handleSetupExited(application);
    application->didExitWithContext(context);
    if (relaunch) {
        KSLogCommon().info("Flagging %{public}@ for relaunch", application->bundleIdentifier());
        // The relaunch event reads this flag later, so the process settings are kept on this path
        // instead of being cleared.
        application->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingRelaunchAfterExiting);
    } else {
        application->setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
        // With no relaunch, settings from the ended run are dropped so that they do not carry over
        // into the next launch.
        application->clearProcessSettings();
        application->clearActivationSettings();
        application->clearDeactivationSettings();
    }
    return relaunch;
}

// Works in three stages: it gathers the facts about the exit, turns them into immediate and later
// events, then hands those to the event queue. Nothing is queued when the shell is itself about to
// exit or the application is not registered.
void KSMainWorkspace::_applicationProcessDidExitWithContextOnMainQueue(
    const std::shared_ptr<WKApplicationProcess>& process,
    const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
    if (isShellPendingExit()) {
        WKLogWorkspace().info("Ignoring application exit of %@ because we are pending exit.", process);
        return;
    }
    // The exited process's scenes are still listed: they go on a later turn of the main queue.
    const auto foregroundScenes = KSSceneManagerCoordinator::mainDisplaySceneManager()->externalForegroundApplicationScenes();
    // Processes are compared by pointer, so a newer process of the same application does not
    // count. A missing list or null scene counts as not in the foreground.
    const bool foregroundExit =
        foregroundScenes && std::ranges::any_of(*foregroundScenes, [&](const std::shared_ptr<WKScene>& scene) {
            return scene && scene->clientProcess() == process;
        });
    WKLogWorkspace().log("Process exited: %{public}@ -> %{public}@", process, context);
    const std::shared_ptr<KSApplication> application = registeredApplication(process->bundleIdentifier());
    if (!application) {
        KSLogCommon().error("An application that Kestrine is not tracking with bundle identifier %{public}@ just exited.",
                            process->bundleIdentifier());
        return;
    }
    // At most one of these two ends up true: suspendedRelaunch is considered only when relaunch is
    // false. The first leads to a transaction, the second to a background launch.
    bool relaunch = false;
    bool suspendedRelaunch = false;
    if (_applicationProcessExitedWithContext(process, context)) {
        // A held termination assertion cancels the direct relaunch, but the auto-relaunch test
        // below still applies.
        if (application->lifecycle().isAnyTerminationAssertionHeld()) {
            WKLogWorkspace().info("Not actually relaunching %@ because it has outstanding termination assertions",
                                  application->bundleIdentifier());
        } else {
            relaunch = true;
        }
    }
    if (!relaunch && application->lifecycle().shouldAutoRelaunchAfterExit()) {
        WKLogWorkspace().info("%@ wants to be auto-relaunched after exiting", application->bundleIdentifier());
        suspendedRelaunch = true;
        // The exit reason is a bit mask, so the memory bit is tested alone and other reasons may
        // be set with it. Pressure now or a memory kill is each enough to postpone the relaunch.
        if (_underMemoryPressure || (context->exitReason() & WKApplicationProcessExitReasonMemory) != 0) {
            WKLogWorkspace().error(
                "Memory level is not normal or this app was killed for memory. Pending auto-relaunch of '%@'.",
                application->bundleIdentifier());
            // An application that exits repeatedly while waiting keeps a single place in the list,
            // so it is not launched once per exit.
            if (std::ranges::find(_pendingRelaunches, application) == _pendingRelaunches.end()) {
                _pendingRelaunches.push_back(application);
            }
            // Does nothing while under pressure; _memoryPressureRelieved then starts the timer.
            // After a memory kill without current pressure, the timer starts here.
            _scheduleRelaunchTimerIfNecessary();
            // The timer now owns this relaunch. Leaving the flag set would also start the
            // application through the code below.
            suspendedRelaunch = false;
        }
    }
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // True only when the interface is not locked although the lock-out controller reports a
    // lock-out. The host and its controller are checked for null first.
    const bool lockedOut = !_providers.lockScreen->isUILockedIfMade() && host && host->lockOutController() &&
                           host->lockOutController()->isLockedOut();
    // Only the setup application is relaunched this way.
    const bool setupRelaunch = relaunch && application->isSetup();
    std::vector<std::shared_ptr<SWEventQueueEvent>> immediateEvents;
    std::vector<std::shared_ptr<SWEventQueueEvent>> laterEvents;
    if (lockedOut) {
        // In a lock-out the lock screen takes the place of both the exit and the relaunch
        // transaction. A setup relaunch is passed on as the force flag instead.
        if (foregroundExit || setupRelaunch) {
            KSLogCommon().info("Application exit detected and we need to return to the lock-screen!");
            immediateEvents.push_back(
                _returnToLockScreenEventForExitedApplication(application, setupRelaunch));
        }
        if (suspendedRelaunch) {
            KSWorkspaceLaunch(
                {.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Restart, .background = true});
        }
    } else {
        // A relaunched application gets no exit event of its own: the relaunch event is given
        // foregroundExit and can fall back to the exit transaction. A foreground exit with a
        // suspended relaunch yields both, the exit event as immediate and the relaunch as later.
        if (foregroundExit && !relaunch) {
            immediateEvents.push_back(_exitEventForApplication(application));
        }
        if (relaunch || suspendedRelaunch) {
            // Holds because _applicationProcessExitedWithContext sets this flag before it returns
            // true. The check guards that agreement between the two methods.
            if (relaunch && !application->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting)) {
                RaiseInternalInconsistency(
                    "Invalid parameter not satisfying: !relaunchApp || [exitedWorkspaceApp "
                    "boolForProcessSetting:kKSProcessSettingRelaunchAfterExiting]");
            }
            auto& events = suspendedRelaunch ? laterEvents : immediateEvents;
            events.push_back(_relaunchEventForApplication(application, suspendedRelaunch, foregroundExit));
        }
        // During setup, a foreground application that ends gives the screen back to setup.
        if (_providers.setup->isInSetupModeIfMade() && foregroundExit && !application->isSetup()) {
            if (const auto setupApplication = KSShellServices::current().applications().applicationController()->setupApplication()) {
                KSWorkspaceLaunch({.bundleIdentifier = setupApplication->bundleIdentifier(), .source = KSLaunchSource::Setup});
            }
        }
    }
    // A foreground exit is handled before every queued request; a suspended
    // relaunch waits behind the first queued event.
    if (!immediateEvents.empty()) {
        // Immediate events go in before later ones. If the queue holds A and B and X is prepended
        // and still waiting, it reads X, A, B; inserting R at position 1 then gives X, R, A, B.
        _eventQueue->executeOrPrependEvents(immediateEvents);
    }
    if (!laterEvents.empty()) {
        _eventQueue->executeOrInsertEventsAtPosition(laterEvents, 1);
    }
    if (immediateEvents.empty() && laterEvents.empty()) {
        WKLogWorkspace().info("No transaction needed for exiting app.");
    }
}

// The event may run well after the exit, so it holds the workspace and application weakly and does
// nothing if either has gone.
std::shared_ptr<SWEventQueueEvent>
KSMainWorkspace::_exitEventForApplication(const std::shared_ptr<KSApplication>& application) {
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    std::weak_ptr<KSApplication> weakApplication = application;
    return SWEventQueueEvent::eventWithNameHandler(
        LogFormat::format("ApplicationExited = %@", {application->bundleIdentifier()}),
        [weakSelf, weakApplication] {
            const std::shared_ptr<KSMainWorkspace> workspace = weakSelf.lock();
            const std::shared_ptr<KSApplication> exited = weakApplication.lock();
            // If the application was started again while the event waited, an exit transaction
            // would act on a live application.
            if (workspace && exited && !exited->isRunning()) {
                workspace->_installTransactionForAppExited(exited);
            }
        });
}

// The handler needs only the workspace to go ahead; unlike the other two exit events, it does not
// ask whether the application is running again.
std::shared_ptr<SWEventQueueEvent> KSMainWorkspace::_returnToLockScreenEventForExitedApplication(
    const std::shared_ptr<KSApplication>& application, bool forceToGreetel) {
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    std::weak_ptr<KSApplication> weakApplication = application;
    return SWEventQueueEvent::eventWithNameHandler(
        LogFormat::format("ReturnToLockscreenFromApplicationExited = %@", {application->bundleIdentifier()}),
        [weakSelf, weakApplication, forceToGreetel] {
            const std::shared_ptr<KSMainWorkspace> workspace = weakSelf.lock();
            if (!workspace) {
                return;
            }
            // Set before the transaction is selected and installed, so the setting is in place for
            // both steps.
            workspace->_providers.lockScreen->setFlagForLockScreenActivationSetting(
                SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
            workspace->setCurrentTransaction(
                workspace->_selectTransactionForReturningToTheLockScreenFromAppForceToGreetelWithResult(
                    KSWorkspaceApplication::entityForApplication(weakApplication.lock()), forceToGreetel,
                    nullptr));
        });
}

// Builds the event for both kinds of relaunch; a suspended one has a name ending in "(suspended?
// 1)". What happens is decided when the handler runs, from the application's state at that time.
std::shared_ptr<SWEventQueueEvent>
KSMainWorkspace::_relaunchEventForApplication(const std::shared_ptr<KSApplication>& application,
                                              bool suspended, bool foregroundExit) {
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    std::weak_ptr<KSApplication> weakApplication = application;
    return SWEventQueueEvent::eventWithNameHandler(
        LogFormat::format("RelaunchAfterApplicationExited = %@ (suspended? %d)",
                          {application->bundleIdentifier(), suspended ? 1 : 0}),
        [weakSelf, weakApplication, suspended, foregroundExit] {
            const std::shared_ptr<KSMainWorkspace> workspace = weakSelf.lock();
            const std::shared_ptr<KSApplication> exited = weakApplication.lock();
            if (!workspace || !exited) {
                return;
            }
            // Another launch may have started the application while this event was queued, and a
            // second one is not wanted.
            if (exited->isRunning()) {
                WKLogWorkspace().info("Not creating an app relaunch transaction because %{public}@ is already running",
                                      exited->bundleIdentifier());
                return;
            }
            // A background relaunch goes through an ordinary launch request and leaves the current
            // transaction alone.
            if (suspended) {
                KSWorkspaceLaunch(
                    {.bundleIdentifier = exited->bundleIdentifier(), .source = KSLaunchSource::Restart, .background = true});
                return;
            }
            const auto entity = KSWorkspaceApplication::entityForApplication(exited);
            // The flag is read again because it may have been cleared while the event waited. A
            // foreground exit then still gets its exit transaction, while a background exit needs
            // nothing.
            if (entity->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting)) {
                workspace->setCurrentTransaction(workspace->selectTransactionForAppRelaunch(entity));
            } else if (foregroundExit) {
                workspace->_installTransactionForAppExited(exited);
            }
        });
}

// The selection may give no transaction; the current one is then left as it is.
void KSMainWorkspace::_installTransactionForAppExited(const std::shared_ptr<KSApplication>& application) {
    if (const auto transaction =
            _selectTransactionForAppExited(KSWorkspaceApplication::entityForApplication(application))) {
        setCurrentTransaction(transaction);
    }
}

void KSMainWorkspace::_observeDeviceStateNotifications() {
    // Made while the workspace is being made: the registrations end with it (see the destructor).
    const auto observe = [this](std::string_view name, void (KSMainWorkspace::*handler)()) {
        _notificationObservers.push_back(NotificationCenter::defaultCenter()->addObserverForName(
            std::string(name), nullptr, nullptr, [this, handler](const Notification&) { (this->*handler)(); }));
    };
    observe(KSMemoryPressureUnderPressureNotification, &KSMainWorkspace::_memoryPressureWarn);
    observe(KSMemoryPressureReturnedToNormalNotification, &KSMainWorkspace::_memoryPressureRelieved);
    observe(KSDeviceWillEnableDisplaySecureModeNotification, &KSMainWorkspace::_deviceWillEnableDisplaySecureMode);
    observe(KSDeviceWillDisableDisplaySecureModeNotification, &KSMainWorkspace::_deviceWillDisableDisplaySecureMode);
}

// Stops the launches but keeps the list, so waiting applications are taken up again when pressure
// is relieved.
void KSMainWorkspace::_memoryPressureWarn() {
    _underMemoryPressure = true;
    _invalidateRelaunchTimer();
}

void KSMainWorkspace::_memoryPressureRelieved() {
    // Must be cleared before scheduling, which returns early while the flag is set.
    _underMemoryPressure = false;
    KSLogCommon().info("Memory pressure relieved.");
    _scheduleRelaunchTimerIfNecessary();
}

// Can be called at any time: it does nothing under pressure, with nothing waiting, or when a timer
// already exists, so there is never a second timer.
void KSMainWorkspace::_scheduleRelaunchTimerIfNecessary() {
    if (_underMemoryPressure || _pendingRelaunches.empty() || _relaunchTimer) {
        return;
    }
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    _relaunchTimer = std::make_shared<SWTimer>("KSMainWorkspaceRelaunchTimer");
    // The first launch comes one interval from now, not at once, which spaces the launches out.
    // With three applications waiting they start after one, two and three intervals, and the third
    // firing stops the timer.
    _relaunchTimer->scheduleRepeatingWithFireIntervalRepeatIntervalQueueHandler(
        kRelaunchInterval, kRelaunchInterval, DispatchQueue::main(), [weakSelf](SWTimer&) {
            // The workspace owns the timer, so a strong reference in its handler would form a
            // cycle and keep both alive.
            if (const auto workspace = weakSelf.lock()) {
                workspace->_launchNextPendedAutoLaunchApp();
            }
        });
}

void KSMainWorkspace::_launchNextPendedAutoLaunchApp() {
    if (!_pendingRelaunches.empty()) {
        // Copied rather than bound by reference, because the erase below removes the list's own
        // pointer.
        const std::shared_ptr<KSApplication> application = _pendingRelaunches.front();
        _pendingRelaunches.erase(_pendingRelaunches.begin());
        // The application may have been started by other means while it waited in the list.
        KSWorkspaceLaunchIfNotRunning(
            {.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Restart, .background = true});
    }
    // Tested after the removal, so the firing that takes the last application also ends the timer
    // instead of leaving one empty firing.
    if (_pendingRelaunches.empty()) {
        _invalidateRelaunchTimer();
    }
}

void KSMainWorkspace::_invalidateRelaunchTimer() {
    if (_relaunchTimer) {
        _relaunchTimer->invalidate();
        // The pointer doubles as the sign that a timer is running; if it stayed set,
        // _scheduleRelaunchTimerIfNecessary would not start another.
        _relaunchTimer = nullptr;
    }
}
