/*
 * Follows one application through its life: process state, activation states, failed launches and
 * exits, and short background runs. Process callbacks store the state under a mutex and feed the
 * failure counts that shouldAutoLaunchOnBootOrInstall later weighs. Activation runs from
 * willActivate through a scene transaction to didActivateForSceneTransactionID, which must bring
 * the same transaction ID; deactivation is a will and did pair filtered by acceptsDeactivation.
 * Both end in setActivationState, which makes one change at a time and queues those that observers
 * ask for meanwhile. Flags and settings live on the owning application, reached through
 * _application.
 */
#include "applications/KSApplicationLifecycle.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSPlatformController.h"
#include "applications/KSStateSettings.h"
#include "base/KSShellServices.h"

#include "applications/KSApplicationWakeSchedule.h"
#include "applications/KSLaunchIntent.h"
#include "icons/KSModelsHost.h"

#include "rearward/RWSProcessAssertion.h"
#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSNotificationDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSApplicationStateMonitor.h"
#include "toolkit/TKApplicationRestoration.h"
#include "welkin/RWSApplicationDataStore.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKProcessExecutionContext.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace {

constexpr std::uint32_t kTransientResumeQuit = 1;
constexpr std::uint32_t kTransientResumeContentAvailable = 2;
constexpr std::int64_t kTransientAssertionReason = 10002;
constexpr std::uint32_t kTransientAssertionFlags = 7;
constexpr std::string_view kSPDResumeReason = "SPD resume for incoming traffic";

// Takes a single type bit, in seconds out. A combination such as 3 would match no case and give 0,
// so the caller passes the newly requested type and not the collected set.
TimeInterval resumeDurationForTransientType(std::uint32_t type) {
    switch (type) {
    case kTransientResumeQuit:
        return 10.0;
    case kTransientResumeContentAvailable:
        return 5.0;
    default:
        return 0;
    }
}

// Without a models host the answer is false, so callers carry on as if the shell were staying up.
bool isShellPendingExit() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    return host && host->isShellPendingExit();
}

// System-wide: its state says whether the Wi-Fi settings are visible.
constexpr std::string_view kWiFiSettingsVisibleNotification = "com.orvane.wifi.settingsvisible";
// A type of its own for the token, because SharedInstance is looked up by type and a bare int
// would say nothing about its use.
struct WiFiSettingsVisibleToken {
    int token;
};

} // namespace

// Returns a shared pointer copied under the lock, so the reader's state stays valid even if
// another thread stores a new one right after.
std::shared_ptr<const WKProcessState> KSApplicationLifecycle::processState() const {
    std::lock_guard lock(_processStateMutex);
    return _threadUnsafe_processState;
}

void KSApplicationLifecycle::setProcessState(std::shared_ptr<const WKProcessState> processState) {
    // The counter is static and so shared by every application: numbers are never repeated between
    // two of them, and a higher one means a later report. It is raised under the same lock that
    // stores the state, so number and state belong together.
    static std::atomic<std::uint64_t> reports{0};
    std::lock_guard lock(_processStateMutex);
    _threadUnsafe_processState = std::move(processState);
    _processStateReportNumber = ++reports;
}

std::uint64_t KSApplicationLifecycle::processStateReportNumber() const {
    std::lock_guard lock(_processStateMutex);
    return _processStateReportNumber;
}

// Compares the old and new states so that didSuspend runs only on the change into suspension.
// Running to suspended calls it; suspended to suspended does not. A missing previous state counts
// as not suspended. The call comes after setProcessState has released the mutex, so didSuspend may
// read the new state.
void KSApplicationLifecycle::updateProcessState(std::shared_ptr<const WKProcessState> processState) {
    const std::shared_ptr<const WKProcessState> previous = this->processState();
    const bool wasSuspended = previous && previous->taskState() == WKProcessTaskState::Suspended;
    const bool isSuspended = processState && processState->taskState() == WKProcessTaskState::Suspended;
    setProcessState(std::move(processState));
    if (isSuspended && !wasSuspended) {
        didSuspend();
    }
}

void KSApplicationLifecycle::didSuspend() {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didSuspend]", _application.bundleIdentifier());
    _application.setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingFinishedLaunchingFrontmost);
    _application.network().resetDataUsage();
    // Reaching suspension wipes the count, so only failed exits with no suspension between them
    // add up to the limit in recalculateVoIPBehaviorForTerminationWithContext.
    _voipFailedLaunches = 0;
    if (_application.bundleIdentifier() == KSApplicationController::kSettingsApplicationBundleIdentifier) {
        // The Wi-Fi settings are no longer on screen.
        // Registered once per process (per test: the registry drops it).
        const int token = SharedInstance<WiFiSettingsVisibleToken>::get([] {
                              return std::make_shared<WiFiSettingsVisibleToken>(WiFiSettingsVisibleToken{
                                  SystemNotificationCenter::sharedInstance()->registerCheck(
                                      std::string(kWiFiSettingsVisibleNotification))});
                          })->token;
        // A token of 0 or less skips both steps. The state is set before the post, so a listener
        // that reads it on hearing the notification finds 0.
        if (token > 0) {
            const auto center = SystemNotificationCenter::sharedInstance();
            center->setState(token, 0);
            center->post(kWiFiSettingsVisibleNotification);
        }
    }
}

void KSApplicationLifecycle::processWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    KS_PARAMETER_ASSERT(process);
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication processWillLaunch:]",
                          _application.bundleIdentifier());
    _launchedProcess = process;
    updateProcessState(process->state());
}

void KSApplicationLifecycle::processDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    KS_PARAMETER_ASSERT(process);
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication processDidLaunch:]",
                          _application.bundleIdentifier());
    const std::shared_ptr<const WKProcessState> state = process->state();
    updateProcessState(state);
    const bool foreground = state && state->visibility() == WKProcessVisibility::Foreground;
    const Value& classic =
        process->executionContext() ? process->executionContext()->environment()["CLASSIC"] : Value::null();
    // A launched process without a numeric CLASSIC value gives 0. processDidExit sets -1, so the
    // two cases stay distinct.
    _classicMode = classic.isNumber() ? classic.integerValue() : 0;
    _application.setFlagForStateSetting(SWSettingFlagIfYes(foreground),
                                        kKSStateSettingFinishedLaunchingFrontmost);
    _application.setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
    setBeingDebugged(process->isBeingDebugged());
    // A background launch is announced here, with the suspended key true. A foreground one is
    // announced later by didActivateForSceneTransactionID, with false, so it is not reported
    // twice.
    if (!foreground) {
        sendDidLaunchNotification(true);
    }
}

// The context must not be null; it is read without a check. A failed launch raises only the failed
// launch count, a voluntary exit only the exit count, and any other exit raises both.
void KSApplicationLifecycle::processDidExit(
    const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
    _launchedProcess = nullptr;
    _activatedOnce = false;
    // Kept beyond the exit because shouldAutoLaunchOnBootOrInstall judges the last exit from it.
    _exitContext = context;
    _classicMode = -1;
    if (context->terminationReason() == WKSApplicationTerminationReason::LaunchFailed) {
        _failedLaunches.note();
        // Saved interface state may be what keeps the launch failing.
        TKApplicationDeleteRestorationArchive(_application.bundleIdentifier(),
                                              _application.dataContainerPath());
        return;
    }
    _nonUserKillExits.note();
    // The exit just noted is included, so the second exit within one window resets the side
    // application.
    if (_effectiveNonUserKillExitCount() >= 2) {
        resetSideApplicationIfShown();
    }
    // Only an exit that was not voluntary gets here. It counts as a failed launch, and the stored
    // status bar style and hidden defaults are overwritten with an empty Value.
    if ((context->exitReason() & WKApplicationProcessExitReasonVoluntary) == 0) {
        _failedLaunches.note();
        const std::string& bundleIdentifier = _application.bundleIdentifier();
        KSApplication::setDefaultValueForKeyBundleIdentifier(Value(), std::string(KSDefaultStatusBarStyleKey),
                                                             bundleIdentifier);
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            Value(), std::string(KSDefaultStatusBarHiddenKey), bundleIdentifier);
    }
}

void KSApplicationLifecycle::setBeingDebugged(bool beingDebugged) {
    // processDidLaunch calls this at every launch; the early return keeps the idle timer from
    // being reset when nothing changed.
    if (beingDebugged == _isBeingDebugged) {
        return;
    }
    _isBeingDebugged = beingDebugged;
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost())
        host->resetIdleTimerAndUndim();
}

void KSApplicationLifecycle::willAnimateActivation() {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication willAnimateActivation]",
                          _application.bundleIdentifier());
    _isAnimatingActivation = true;
}

void KSApplicationLifecycle::didAnimateActivation() {
    // A finish with no matching start is ignored here, while didAnimateDeactivation raises an
    // inconsistency for the same mistake.
    if (!_isAnimatingActivation) {
        return;
    }
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didAnimateActivation]",
                          _application.bundleIdentifier());
    _isAnimatingActivation = false;
}

void KSApplicationLifecycle::willAnimateDeactivation(bool /*animated*/) {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication willAnimateDeactivation:]",
                          _application.bundleIdentifier());
    _isAnimatingDeactivation = true;
}

void KSApplicationLifecycle::didAnimateDeactivation() {
    // Logged before the check, so that a call without its start still appears in the log ahead of
    // the raised error.
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didAnimateDeactivation]",
                          _application.bundleIdentifier());
    if (!_isAnimatingDeactivation) {
        RaiseInternalInconsistency("didn't receive -willAnimateDeactivation");
    }
    _isAnimatingDeactivation = false;
}

namespace {

// The car screen's animations of an application are only logged.
void logCorvidScreenAnimation(std::string_view method, const std::string& bundleIdentifier,
                              const std::shared_ptr<Object>& controller) {
    WKLogWorkspace().info("%s %{public}@ %@", method, bundleIdentifier,
                          controller ? controller->description() : std::string("(null)"));
}

} // namespace

void KSApplicationLifecycle::willAnimateActivationOnCorvidScreenController(
    const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication willAnimateActivationOnCorvidScreenController:]",
                             _application.bundleIdentifier(), controller);
}

void KSApplicationLifecycle::didAnimateActivationOnCorvidScreenController(
    const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication didAnimateActivationOnCorvidScreenController:]",
                             _application.bundleIdentifier(), controller);
}

void KSApplicationLifecycle::willAnimateDeactivationOnCorvidScreenController(
    const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication willAnimateDeactivationOnCorvidScreenController:]",
                             _application.bundleIdentifier(), controller);
}

void KSApplicationLifecycle::didAnimateDeactivationOnCorvidScreenController(
    const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication didAnimateDeactivationOnCorvidScreenController:]",
                             _application.bundleIdentifier(), controller);
    // Unlike the other three car screen calls, this one does more than log. The car scene's
    // snapshots are flushed only if the application is also deactivated, fully or for events only;
    // while it is active or on its way between states they are kept.
    if (_activationState == KSApplicationActivationState::DeactivatedEventsOnly ||
        _activationState == KSApplicationActivationState::Deactivated) {
        _application.snapshots().flushSnapshotsForSceneID(_application.scenes().carSceneID());
    }
}

void KSApplicationLifecycle::resetSideApplicationIfShown() {
    const std::shared_ptr<KSPlatformController> platform = KSShellServices::current().applications().platformController();
    // Anything but such a device stops here. The platform controller is used without a null check
    // and must exist.
    if (!platform->isTrellisDevice()) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->resetSideApplicationIfShown(_application.bundleIdentifier());
    }
}

// The capability is tested first, so a stored true has no effect for an application that does not
// support the background mode. The stored value is written by _setAutoLaunchForVoIP: true on
// activation, false after certain exits.
bool KSApplicationLifecycle::shouldAutoLaunchForVoIP() const {
    return _application.supportsLegacyVOIPBackgroundMode() &&
           _dataStore.safeObjectForKeyOfType(KSApplicationAutoLaunchForVoIPKey, Value::Type::Boolean)
               .boolValue();
}

void KSApplicationLifecycle::_setAutoLaunchForVoIP(bool autoLaunch) {
    // The argument supplies the start of the word: true logs "Registering", false
    // "De-registering".
    KSLogCommon().info("%@egistering %@ for VoIP automatic relaunch.", autoLaunch ? "R" : "De-r",
                       _application.description());
    _dataStore.setObjectForKey(Value(autoLaunch), std::string(KSApplicationAutoLaunchForVoIPKey));
}

void KSApplicationLifecycle::recalculateVoIPBehaviorForTerminationWithContext(
    const WKApplicationProcessExitContext& context) {
    if (!_application.supportsLegacyVOIPBackgroundMode()) {
        return;
    }
    using Reason = WKSApplicationTerminationReason;
    const Reason reason = context.terminationReason();
    const std::uint32_t exitReason = context.exitReason();
    const bool voluntary = (exitReason & WKApplicationProcessExitReasonVoluntary) != 0;
    // Only exits without a termination reason and not caused by memory change the count: voluntary
    // ones set it to 0, others add 1. Memory exits and ends with a stated reason leave it as it
    // was.
    if (reason == Reason::None && (exitReason & WKApplicationProcessExitReasonMemory) == 0) {
        _voipFailedLaunches = voluntary ? 0 : _voipFailedLaunches + 1;
    }
    // The count is already updated, but while the shell is exiting the stored registration is left
    // untouched, so it is still there afterwards.
    if (isShellPendingExit()) {
        return;
    }
    constexpr int kMaximumVoIPFailures = 6;
    // A voluntary exit or one of the listed reasons withdraws the registration at once. Otherwise
    // it takes six counted failures: the fifth gives 5 and keeps it, the sixth gives 6 and
    // withdraws it. The next full activation registers the application again.
    const bool withdraws = voluntary || reason == Reason::UserQuit || reason == Reason::Thermal ||
                           reason == Reason::System || reason == Reason::Shutdown ||
                           reason == Reason::Logout || _voipFailedLaunches >= kMaximumVoIPFailures;
    if (withdraws) {
        _setAutoLaunchForVoIP(false);
    }
}

// Needs both the declared background mode and an accessory connected now. Without a models host
// the connection cannot be asked for and the answer is false.
bool KSApplicationLifecycle::shouldAutoRelaunchForEA() const {
    if (!_application.info()->supportsBackgroundMode("external-accessory")) {
        return false;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    return host && host->isApplicationConnectedToAccessory(_application.sharedFromThis<KSApplication>());
}

bool KSApplicationLifecycle::isAnyTerminationAssertionHeld() const {
    return !WKApplicationTerminationAssertionService::sharedInstance()
                ->terminationAssertionsForBundleIdentifier(_application.bundleIdentifier())
                .empty();
}

// Decides in stages: the application must not be running, must have a reason to launch, must be
// under the failure limit, and must not be blocked at this moment. Reading the failure count can
// also clear it, since _effectiveFailedLaunchCount goes by a time window.
bool KSApplicationLifecycle::shouldAutoLaunchOnBootOrInstall(bool bootOrInstall) {
    if (_application.isRunning() || _application.pid() >= 0) {
        return false;
    }
    // "Normal" is about relaunching and not about health. No recorded exit counts as normal, and
    // so does a crash whose exit reason has neither the voluntary nor the killed bit. A failed
    // launch, a voluntary exit or a kill does not.
    const bool lastExitWasNormal =
        !_exitContext ||
        (_exitContext->terminationReason() != WKSApplicationTerminationReason::LaunchFailed &&
         (_exitContext->exitReason() &
          (WKApplicationProcessExitReasonVoluntary | WKApplicationProcessExitReasonKilled)) == 0);
    bool candidate = false;
    if (!_application.isUninstalled()) {
        if (_application.bundleIdentifier() == KSApplicationController::kClockApplicationBundleIdentifier) {
            // For the clock application a stored legacy alarm list is enough; how it last exited
            // plays no part.
            candidate = !KSShellServices::current()
                             .base().localDefaults()
                             ->notificationDefaults()
                             ->legacyAlarmList()
                             .isNull();
        } else {
            // With bootOrInstall true, VoIP registration alone is enough, even after a kill. With
            // false, the last exit must have been normal too. The accessory path asks for a normal
            // exit in both cases.
            candidate = (shouldAutoLaunchForVoIP() && (bootOrInstall || lastExitWasNormal)) ||
                        (shouldAutoRelaunchForEA() && lastExitWasNormal);
        }
    }
    if (!candidate) {
        return false;
    }
    // The limit itself already blocks: an ordinary application may launch after four failures in
    // the window but not after five, a system application after nine but not after ten.
    const int failureLimit = _application.isSystemApplication() ? 10 : 5;
    if (_effectiveFailedLaunchCount() >= failureLimit) {
        KSLogCommon().error("Application '%{public}@' has failed to launch too many times. Not relaunching.",
                            _application.bundleIdentifier());
        return false;
    }
    // A candidate under the limit is still held back while any termination assertion exists for it
    // or the shell is about to exit. The answer holds only for this moment, so ask again for each
    // launch.
    return !isAnyTerminationAssertionHeld() && !_application.isRunning() && !isShellPendingExit();
}

// More than a getter: once the window has run out it clears the count and the start. Read the
// count through here, because the raw field may still hold failures that have expired.
int KSApplicationLifecycle::FailureWindow::effectiveCount() {
    if (count == 0) {
        return 0;
    }
    // The start lies in the past, so the interval is negative: a start 30 seconds ago gives -30,
    // and the count stands as long as that is greater than -kFailureWindow.
    if (windowStart && windowStart->timeIntervalSinceDate(Clock::current().now()) > -kFailureWindow) {
        return count;
    }
    count = 0;
    windowStart.reset();
    return 0;
}

void KSApplicationLifecycle::FailureWindow::note() {
    // effectiveCount runs first, so a failure after the window has run out counts as 1 and opens a
    // new one. The cap keeps the 8-bit count from wrapping: 255 + 1 would be stored as 0 and lift
    // the launch limit.
    count = static_cast<std::uint8_t>(std::min(effectiveCount() + 1, 255));
    // An open window keeps its first start, so further failures do not prolong it.
    if (!windowStart) {
        windowStart = Clock::current().now();
    }
}

void KSApplicationLifecycle::postDisplayNotification(std::string_view name, std::optional<bool> suspended) {
    Value::Dictionary userInfo{
        {std::string(kKSNotificationKeyDisplayIdentifier), Value(_application.bundleIdentifier())}};
    // Without a value the key is left out altogether, so a listener can tell "not stated" from
    // false.
    if (suspended) {
        userInfo[std::string(kKSNotificationKeyDisplaySuspended)] = Value(*suspended);
    }
    NotificationCenter::defaultCenter()->post(std::string(name), _application.sharedFromThis<KSApplication>(),
                                              Value(std::move(userInfo)));
}

void KSApplicationLifecycle::sendDidLaunchNotification(bool suspended) {
    postDisplayNotification(KSDisplayDidLaunchNotification, suspended);
}

void KSApplicationLifecycle::willActivate() {
    using State = KSApplicationActivationState;
    // Activation can start only from rest: not running, or deactivated fully or for events only. A
    // second call while already activating is logged and dropped, so the notification below goes
    // out once.
    if (_activationState != State::NotRunning && _activationState != State::DeactivatedEventsOnly &&
        _activationState != State::Deactivated) {
        WKLogWorkspace().info(
            "%s %{public}@; Ignoring unexpected ordering: currentActivationState=%{public}@",
            "-[KSApplication willActivate]", _application.bundleIdentifier(), activationStateToString());
        return;
    }
    // In front, the application needs no background run any more.
    endTransientResumes();
    // Posted before the state changes: a listener that asks for the activation state still gets
    // the old one. The suspended setting must be read now, as didActivateForSceneTransactionID
    // clears the activation settings.
    postDisplayNotification(KSDisplayWillActivateNotification,
                            _application.boolForActivationSetting(kKSAppActivationSettingSuspended));
    // Coming back from events only keeps the events-only form; from not running or fully
    // deactivated it is a plain activation.
    setActivationState(_activationState == State::DeactivatedEventsOnly ? State::ActivatingEventsOnly
                                                                        : State::Activating);
}

void KSApplicationLifecycle::willActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene,
                                                               std::uint64_t transactionID) {
    // Must follow willActivate: outside an activating state the ID is not recorded, and the state
    // change itself would have set it back to 0.
    if (!isActivating() || !scene) {
        return;
    }
    WKLogWorkspace().info("%s %{public}@ %lu", "-[KSApplication willActivateForScene:transactionID:]",
                          _application.bundleIdentifier(), transactionID);
    // The latest transaction wins. After 7 and then 9, the finish of 7 is ignored and the finish
    // of 9 completes the activation.
    _token = transactionID;
    // The orientation is stored as the flag's value, and only for the main scene, so that other
    // scenes do not change the status bar orientation.
    if (scene->identifier() == _application.scenes().mainSceneID()) {
        _application.setFlagForStateSetting(
            static_cast<SWSettingFlag>(scene->settings()->interfaceOrientation()),
            kKSStateSettingStatusBarOrientation);
    }
}

void KSApplicationLifecycle::didActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene,
                                                              std::uint64_t transactionID) {
    // Drops finishes that are late, repeated or from a transaction since replaced. Once the state
    // is Activated, isActivating is false, so a second finish with the same ID does nothing.
    if (!isActivating() || !scene || transactionID != _token) {
        return;
    }
    WKLogWorkspace().info("%s %{public}@ %lu", "-[KSApplication didActivateForScene:transactionID:]",
                          _application.bundleIdentifier(), transactionID);
    _application.network().showLaunchAlertsAtActivation();
    _application.setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingFinishedLaunchingFrontmost);
    _application.setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
    if (_application.supportsLegacyVOIPBackgroundMode()) {
        // Undoes an earlier withdrawal: being brought to the front makes the application eligible
        // for VoIP relaunch again.
        _setAutoLaunchForVoIP(true);
    }
    _activatedOnce = true;
    _application.clearActivationSettings();
    _application.clearProcessSettings();
    // Comes before the launch notification, so that listeners find the application activated,
    // unless the change was deferred because this call came from within an activation state
    // observer.
    setActivationState(KSApplicationActivationState::Activated);
    sendDidLaunchNotification(false);
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->applicationDidActivate(_application.sharedFromThis<KSApplication>());
    }
    _application.show32BitDeprecationAlertIfNecessary();
}

// Says whether a will or did call fits the current state, and logs the answer, so call it once per
// request. Example: from Activated, will with events only leads to DeactivatingEventsOnly; a full
// will then raises it to Deactivating; the late events-only did is refused, and the full did
// completes it.
bool KSApplicationLifecycle::acceptsDeactivation(bool eventsOnly, bool willDeactivate) const {
    using State = KSApplicationActivationState;
    bool accepted = false;
    switch (_activationState) {
    case State::NotRunning:
        accepted = true;
        break;
    case State::ActivatingEventsOnly:
    case State::Activating:
    case State::Activated:
        // An active or activating application can begin either kind of deactivation, but cannot
        // finish one that never began.
        accepted = willDeactivate;
        break;
    case State::DeactivatingEventsOnly:
        // Two ways on: a full will, which widens the deactivation, or the events-only did, which
        // finishes it. A repeated events-only will and a full did without its own will are
        // refused.
        accepted = willDeactivate ? !eventsOnly : eventsOnly;
        break;
    case State::DeactivatedEventsOnly:
        // The events-only part is done, so only the start of a full deactivation still makes
        // sense.
        accepted = willDeactivate && !eventsOnly;
        break;
    case State::Deactivating:
        accepted = !willDeactivate && !eventsOnly;
        break;
    case State::Deactivated:
        accepted = false;
        break;
    }
    const char* method = willDeactivate ? "-[KSApplication willDeactivateForEventsOnly:]"
                                        : "-[KSApplication didDeactivateForEventsOnly:]";
    const char* seo = eventsOnly ? "YES" : "NO";
    if (accepted) {
        WKLogWorkspace().info("%s %{public}@; SEO: %{public}@", method, _application.bundleIdentifier(), seo);
    } else {
        WKLogWorkspace().info("%s %{public}@; Ignoring unexpected ordering: SEO=%{public}@ from "
                              "currentActivationState=%{public}@",
                              method, _application.bundleIdentifier(), seo, activationStateToString());
    }
    return accepted;
}

void KSApplicationLifecycle::willDeactivateForEventsOnly(bool eventsOnly) {
    using State = KSApplicationActivationState;
    if (!acceptsDeactivation(eventsOnly, true)) {
        return;
    }
    // Sent at the start of the deactivation and before the state changes, whatever its name
    // suggests. Widening from events only to full sends it again.
    postDisplayNotification(KSDisplayDidDeactivateNotification, std::nullopt);
    // If the process is already gone there is nothing to wait for, and the state drops straight to
    // NotRunning.
    setActivationState(!_application.isRunning()
                           ? State::NotRunning
                           : (eventsOnly ? State::DeactivatingEventsOnly : State::Deactivating));
}

void KSApplicationLifecycle::didDeactivateForEventsOnly(bool eventsOnly) {
    using State = KSApplicationActivationState;
    if (!acceptsDeactivation(eventsOnly, false)) {
        return;
    }
    // After an events-only deactivation the frontmost flag stays; only a full one clears it.
    if (!eventsOnly) {
        _application.setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingFinishedLaunchingFrontmost);
    }
    // Done before the check below, so the deactivation settings are cleared even for an
    // application that is in NotRunning.
    _application.clearDeactivationSettings();
    // A record that never activated has nothing to finish deactivating.
    if (_activationState == State::NotRunning) {
        return;
    }
    setActivationState(!_application.isRunning()
                           ? State::NotRunning
                           : (eventsOnly ? State::DeactivatedEventsOnly : State::Deactivated));
}

bool KSApplicationLifecycle::isActivating() const {
    return _activationState == KSApplicationActivationState::ActivatingEventsOnly ||
           _activationState == KSApplicationActivationState::Activating;
}

void KSApplicationLifecycle::setActivationState(KSApplicationActivationState state) {
    KS_ASSERT_MAIN_THREAD();
    // An observer told of a change may ask for another; telling the others of
    // the first change must finish before the second one is made.
    if (_isMutatingActivationState) {
        KSLogCommon().debug("Activation state change for %{public}@ to %{public}@ deferred until its "
                            "observers have been told of the current one.",
                            _application.bundleIdentifier(), _stringForActivationState(state).value_or("?"));
        // The caller gets control back with the state still unchanged, so code that runs inside an
        // observer must not count on the new state right after asking for it.
        _deferredActivationStates.push_back(state);
        return;
    }
    _isMutatingActivationState = true;
    postActivationStateChange(state);
    // Runs in the order asked. The mutating flag is still set, so a change requested during this
    // loop joins the end of the queue and is picked up too; the flag falls only when the queue is
    // empty.
    while (!_deferredActivationStates.empty()) {
        const KSApplicationActivationState next = _deferredActivationStates.front();
        _deferredActivationStates.pop_front();
        postActivationStateChange(next);
    }
    _isMutatingActivationState = false;
}

void KSApplicationLifecycle::postActivationStateChange(KSApplicationActivationState state) {
    // A request for the current state ends here: no log, no notification, and the recorded
    // transaction ID survives.
    if (state == _activationState) {
        return;
    }
    // The new state is in place before anyone is told. Clearing the ID cuts off a scene
    // transaction recorded under the previous state, so its finish can no longer match unless it
    // is recorded again.
    _activationState = state;
    _token = 0;
    KSLogCommon().log("Activation state changed for %{public}@: %{public}@", _application.bundleIdentifier(),
                      activationStateToString());
    // Only these two states touch the mark: Activated sets it, NotRunning clears it, and it holds
    // through deactivation in between.
    if (state == KSApplicationActivationState::NotRunning) {
        setHasBeenFrontmost(false);
    } else if (state == KSApplicationActivationState::Activated) {
        setHasBeenFrontmost(true);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationActivationStateDidChangeNotification),
                                              _application.sharedFromThis<KSApplication>());
}

// The array is indexed by the enumerator's number, so its names must stand in the enum's order; a
// new state needs its name at the same place. A number outside 0 to 7 gives nullopt, which the
// deferral log shows as "?" and activationStateToString as an empty string.
std::optional<std::string>
KSApplicationLifecycle::_stringForActivationState(KSApplicationActivationState state) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "NOT RUNNING",
        "ACTIVATING_EVENTS_ONLY",
        "ACTIVATING",
        "ACTIVATED",
        "DEACTIVATING_EVENTS_ONLY",
        "DEACTIVATED_EVENTS_ONLY",
        "DEACTIVATING",
        "DEACTIVATED",
    };
    const int value = static_cast<int>(state);
    if (value < 0 || value >= static_cast<int>(kNames.size())) {
        return std::nullopt;
    }
    return std::string(kNames[static_cast<std::size_t>(value)]);
}

std::string KSApplicationLifecycle::activationStateToString() const {
    return _stringForActivationState(_activationState).value_or(std::string());
}

// True for the four states in which a will call has been made and its did is still awaited.
bool KSApplicationLifecycle::activationStateIsTransitory(KSApplicationActivationState state) {
    switch (state) {
    case KSApplicationActivationState::ActivatingEventsOnly:
    case KSApplicationActivationState::Activating:
    case KSApplicationActivationState::DeactivatingEventsOnly:
    case KSApplicationActivationState::Deactivating:
        return true;
    default:
        return false;
    }
}

// Activating is left out while ActivatingEventsOnly is in: willActivate enters the latter from
// DeactivatedEventsOnly, which has contexts already, and the former from NotRunning or
// Deactivated, which have none.
bool KSApplicationLifecycle::shouldHaveContextsForActivationState(KSApplicationActivationState state) {
    switch (state) {
    case KSApplicationActivationState::ActivatingEventsOnly:
    case KSApplicationActivationState::Activated:
    case KSApplicationActivationState::DeactivatingEventsOnly:
    case KSApplicationActivationState::DeactivatedEventsOnly:
    case KSApplicationActivationState::Deactivating:
        return true;
    default:
        return false;
    }
}

// Separate from the activation state, and with no deferral. Observers receive the previous value
// in the notification and find the new one already stored. Setting the same value again tells
// nobody.
void KSApplicationLifecycle::setApplicationState(std::uint32_t state) {
    if (state == _applicationState) {
        return;
    }
    const std::uint32_t previous = _applicationState;
    _applicationState = state;
    KSLogCommon().log("Application state changed for %{public}@: %{public}@", _application.bundleIdentifier(),
                      stringForApplicationState(state));
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationStateDidChangeNotification),
                                              _application.sharedFromThis<KSApplication>(),
                                              Value{{std::string(KSApplicationStateDidChangePreviousStateKey),
                                                     Value(static_cast<std::uint64_t>(previous))}});
}

std::string KSApplicationLifecycle::stringForApplicationState(std::uint32_t state) {
    switch (static_cast<RWSApplicationState>(state)) {
    case RWSApplicationState::Terminated:
        return "TERMINATED";
    case RWSApplicationState::BackgroundTaskSuspended:
        return "BACKGROUND_TASK_SUSPENDED";
    case RWSApplicationState::BackgroundRunning:
        return "BACKGROUND_RUNNING";
    case RWSApplicationState::ForegroundRunning:
        return "FOREGROUND_RUNNING";
    case RWSApplicationState::ProcessServer:
        return "PROCESS_SERVER";
    case RWSApplicationState::ForegroundRunningObscured:
        return "FOREGROUND_RUNNING_OBSCURED";
    default:
        return "UNKNOWN";
    }
}

void KSApplicationLifecycle::resumeForContentAvailable() {
    transientResumeForType(kTransientResumeContentAvailable);
}

void KSApplicationLifecycle::resumeToQuit() {
    transientResumeForType(kTransientResumeQuit);
}

// Builds the assertion's name from the collected type bits: 1 gives "Quit", 2 gives
// "ContentAvailable", and both together, 3, give "Quit, ContentAvailable".
std::string KSApplicationLifecycle::transientIdentifier() const {
    std::string identifier;
    if ((_transientResumeTypes & kTransientResumeQuit) != 0) {
        identifier = "Quit";
    }
    if ((_transientResumeTypes & kTransientResumeContentAvailable) != 0) {
        identifier += identifier.empty() ? "ContentAvailable" : ", ContentAvailable";
    }
    return identifier;
}

// Asks for a background launch first and then for the wake. Without a models host the launch is
// skipped, but the wake is still requested.
void KSApplicationLifecycle::spdResumeForTrafficRequested() {
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->launchIfNotRunning({.bundleIdentifier = _application.bundleIdentifier(),
                                  .source = KSLaunchSource::Background,
                                  .background = true});
    }
    _application.wakeSchedule()->resumeForPeriodicWakeWithReason(kSPDResumeReason);
}

void KSApplicationLifecycle::transientResumeForType(std::uint32_t type) {
    KS_ASSERT_MAIN_THREAD();
    // Types pile up until endTransientResumes clears them, so the assertion's name covers earlier
    // requests that are still in force.
    _transientResumeTypes |= type;
    const TimeInterval duration = resumeDurationForTransientType(type);
    // With no running process no assertion is taken, but the type is remembered and the timer
    // below is still set.
    if (_application.isRunning()) {
        // An assertion's name is fixed: a renamed one replaces the old.
        auto previous = std::move(_transientProcessAssertion);
        // The new assertion is made before the old one is invalidated, so the process is not left
        // without one in between.
        _transientProcessAssertion =
            std::make_shared<RWSProcessAssertion>(_application.bundleIdentifier(), kTransientAssertionFlags,
                                                  kTransientAssertionReason, transientIdentifier(), nullptr);
        if (previous) {
            previous->invalidate();
        }
    }
    const Date until =
        Date::withTimeIntervalSinceReferenceDate(Date::now().timeIntervalSinceReferenceDate() + duration);
    if (_transientSuspendTimer && _transientSuspendTimer->isScheduled()) {
        // A shorter request never cuts a longer one short. Quit at second 0 runs until 10; content
        // at second 3 would end at 8, so 10 stands; content at second 7 moves the end to 12.
        _transientSuspendDate = std::max(_transientSuspendDate, until);
    } else {
        _transientSuspendTimer = std::make_shared<SWTimer>("KSApplicationTransientSuspend");
        _transientSuspendDate = until;
    }
    // The timer belongs to this object, which is reached through the application. A strong pointer
    // in its handler would make the application keep itself alive until the timer fired.
    const std::weak_ptr<KSApplication> weak = _application.sharedFromThis<KSApplication>();
    _transientSuspendTimer->scheduleWithFireIntervalQueueHandler(
        _transientSuspendDate.timeIntervalSinceNow(), DispatchQueue::main(), [weak](SWTimer&) {
            if (const auto application = weak.lock()) {
                application->lifecycle().endTransientResumes();
            }
        });
}

// Ends the run early when the application activates, or on time when the timer fires. It may be
// called with no run in progress, since each part is checked first.
void KSApplicationLifecycle::endTransientResumes() {
    if (_transientProcessAssertion) {
        _transientProcessAssertion->invalidate();
        _transientProcessAssertion = nullptr;
    }
    if (_transientSuspendTimer) {
        _transientSuspendTimer->cancel();
        _transientSuspendTimer = nullptr;
    }
    // Cleared so that the next run's assertion is named after its own types only.
    _transientResumeTypes = 0;
}
