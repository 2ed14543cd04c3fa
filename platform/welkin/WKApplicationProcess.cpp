/*
 * Simulates the life of an application's process, from launch through suspension to exit, without
 * running any real program. Requests are posted to the event queue, where the phase moves from
 * Created through Launching and Running to Exiting and Exited; timers on the same queue stand for
 * the time that launching, suspending, crashing and killing take. _mutex guards the flags that
 * other threads read and set, and observers and completions are called outside it. _updateState
 * derives the published state from those flags, and every ending goes through _exitWithContext,
 * which lets only the first one count.
 */
#include "welkin/WKApplicationProcess.h"

#include "welkin/WKApplicationProcessObserver.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"

#include "sillwork/SWProcessTable.h"
#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"

#include <utility>

namespace {

const char* YesNo(bool value) {
    return value ? "YES" : "NO";
}

// The process name: the bundle's executable, else the last part of the bundle identifier.
std::string ProcessNameForApplication(const ApplicationProfile& application) {
    std::string executable =
        application.infoDictionary[ApplicationProfile::kBundleExecutableKey].stringValue("");
    if (!executable.empty()) {
        return executable;
    }
    // "com.example.notes" gives "notes"; an identifier without a dot is used whole.
    std::string::size_type dot = application.bundleIdentifier.rfind('.');
    return dot == std::string::npos ? application.bundleIdentifier
                                    : application.bundleIdentifier.substr(dot + 1);
}

// Every intent other than Foreground starts the process in the background.
WKProcessVisibility VisibilityForLaunchIntent(WKProcessLaunchIntent launchIntent) {
    return launchIntent == WKProcessLaunchIntent::Foreground ? WKProcessVisibility::Foreground
                                                             : WKProcessVisibility::Background;
}

} // namespace

// The base class is initialized first, so the name is worked out before `application` is moved
// into its member. A null execution context is replaced by a default one, which lets the rest of
// the class dereference it unchecked. An initial state that is already running puts the process
// straight into the Running phase, with no launch to go through.
WKApplicationProcess::WKApplicationProcess(WKProcessType type, ApplicationProfile application,
                                           std::shared_ptr<const WKProcessExecutionContext> executionContext,
                                           std::shared_ptr<DispatchQueue> eventQueue,
                                           std::weak_ptr<WKProcessManager> manager,
                                           std::shared_ptr<const WKProcessState> initialState)
    : WKProcess(type, application.bundleIdentifier, ProcessNameForApplication(application),
                std::move(eventQueue), std::move(initialState)),
      _application(std::move(application)),
      _executionContext(executionContext ? std::move(executionContext)
                                         : std::make_shared<const WKProcessExecutionContext>()),
      _manager(std::move(manager)), _launchTimer(std::make_shared<SWTimer>("launch")),
      _suspendTimer(std::make_shared<SWTimer>("suspend")), _crashTimer(std::make_shared<SWTimer>("crash")),
      _killTimer(std::make_shared<SWTimer>("kill")),
      _phase(state()->isRunning() ? Phase::Running : Phase::Created),
      _visibility(state()->isRunning() ? state()->visibility()
                                       : VisibilityForLaunchIntent(_executionContext->launchIntent())) {
    KS_PARAMETER_ASSERT(type == WKProcessType::Application || type == WKProcessType::SystemApplication);
}

// True means only that the launch was accepted; a launch that fails later shows up as an exit
// context. _launchRequested is set here, not on the queue, so that of two quick calls the second
// is refused even before the first has begun.
bool WKApplicationProcess::launch() {
    if (isSystemApplicationProcess()) {
        WKLogProcess().error("Refusing to launch the system application: it runs from the start");
        return false;
    }
    {
        std::lock_guard lock(_mutex);
        if (_launchRequested) {
            WKLogProcess().error("Refusing to launch %{public}@ again", WKSProcessPrettyDescription(this));
            return false;
        }
        _launchRequested = true;
    }
    _performOnEventQueue([](WKApplicationProcess& process) { process._beginLaunch(); });
    return true;
}

bool WKApplicationProcess::isBeingDebugged() const {
    std::lock_guard lock(_mutex);
    return _beingDebugged;
}

bool WKApplicationProcess::isHung() const {
    std::lock_guard lock(_mutex);
    return _hung;
}

std::shared_ptr<const WKApplicationProcessExitContext> WKApplicationProcess::exitContext() const {
    std::lock_guard lock(_mutex);
    return _exitContext;
}

void WKApplicationProcess::setVisibility(WKProcessVisibility visibility) {
    if (isSystemApplicationProcess()) {
        WKLogProcess().error("Ignoring a visibility change of the system application");
        return;
    }
    _performOnEventQueue([visibility](WKApplicationProcess& process) {
        {
            std::lock_guard lock(process._mutex);
            process._visibility = visibility;
        }
        process._updateState();
    });
}

// The completion is handed on to _beginKill and runs on the event queue, either at once if the
// process has already exited or when it does exit.
void WKApplicationProcess::killForReasonAndReportWithDescriptionCompletion(
    WKSApplicationTerminationReason reason, bool report, const std::string& description,
    KillCompletion completion) {
    _performOnEventQueue([reason, report, description,
                          completion = std::move(completion)](WKApplicationProcess& process) mutable {
        process._beginKill(reason, report, description, std::move(completion));
    });
}

// The flag changes at once on the caller's thread, so the getter agrees immediately, while its
// effect on suspension follows on the event queue.
void WKApplicationProcess::setRecordingAudio(bool recordingAudio) {
    {
        std::lock_guard lock(_mutex);
        _recordingAudio = recordingAudio;
    }
    _updateStateOnEventQueue();
}

bool WKApplicationProcess::isRecordingAudio() const {
    std::lock_guard lock(_mutex);
    return _recordingAudio;
}

void WKApplicationProcess::setNowPlayingWithAudio(bool nowPlayingWithAudio) {
    {
        std::lock_guard lock(_mutex);
        _nowPlayingWithAudio = nowPlayingWithAudio;
    }
    _updateStateOnEventQueue();
}

bool WKApplicationProcess::isNowPlayingWithAudio() const {
    std::lock_guard lock(_mutex);
    return _nowPlayingWithAudio;
}

// No state update follows, because _isKeptRunningLocked does not look at this flag: an accessory
// does not hold off suspension.
void WKApplicationProcess::setConnectedToExternalAccessory(bool connectedToExternalAccessory) {
    std::lock_guard lock(_mutex);
    _connectedToExternalAccessory = connectedToExternalAccessory;
}

bool WKApplicationProcess::isConnectedToExternalAccessory() const {
    std::lock_guard lock(_mutex);
    return _connectedToExternalAccessory;
}

void WKApplicationProcess::crash() {
    _performOnEventQueue([](WKApplicationProcess& process) { process._crashNow(); });
}

// A hang during the launch keeps _finishLaunch from completing it, so the process stays in
// Launching until something ends it. The published task state does not change.
void WKApplicationProcess::hang() {
    _performOnEventQueue([](WKApplicationProcess& process) {
        std::lock_guard lock(process._mutex);
        if (process._canSimulateLocked("hang")) {
            WKLogProcess().log("%{public}@ stopped answering", WKSProcessPrettyDescription(&process));
            process._hung = true;
        }
    });
}

void WKApplicationProcess::finishScreens() {
    _performOnEventQueue([](WKApplicationProcess& process) {
        {
            // The lock covers only the check, because _exitWithContext below takes it again.
            std::lock_guard lock(process._mutex);
            if (!process._canSimulateLocked("finish the screens of")) {
                return;
            }
        }
        // Called before the exit is announced, so the work is done by the time observers hear that
        // the process is gone.
        process._application.writeFinishPreferences();
        WKLogProcess().log("%{public}@ finished its screens and exits",
                           WKSProcessPrettyDescription(&process));
        process._exitWithContext(std::make_shared<const WKApplicationProcessExitContext>(
            WKSApplicationTerminationReason::None, WKApplicationProcessExitReasonVoluntary));
    });
}

void WKApplicationProcess::setBeingDebugged(bool beingDebugged) {
    _performOnEventQueue(
        [beingDebugged](WKApplicationProcess& process) { process._applyBeingDebugged(beingDebugged); });
}

double WKApplicationProcess::elapsedCPUTime() const {
    std::lock_guard lock(_mutex);
    return _cpuTime;
}

// Adds up on the caller's thread: 1.5 and then 2 seconds give 3.5. Time reported before the launch
// begins or once a kill has begun is refused.
void WKApplicationProcess::useCPUTime(double seconds) {
    std::lock_guard lock(_mutex);
    if (_canSimulateLocked("use CPU time")) {
        _cpuTime += seconds;
    }
}

// Assertions are counted, not flagged: after two are acquired and one is released, the count of 1
// still keeps the process running.
void WKApplicationProcess::_assertionAcquired() {
    {
        std::lock_guard lock(_mutex);
        ++_assertionCount;
    }
    _updateStateOnEventQueue();
}

void WKApplicationProcess::_assertionReleased() {
    {
        std::lock_guard lock(_mutex);
        --_assertionCount;
    }
    _updateStateOnEventQueue();
}

// True from the moment a kill begins, before the process has exited and while its published state
// may still say it runs.
bool WKApplicationProcess::_isEnding() const {
    std::lock_guard lock(_mutex);
    return _phase == Phase::Exiting || _phase == Phase::Exited;
}

void WKApplicationProcess::_updateStateOnEventQueue() {
    _performOnEventQueue([](WKApplicationProcess& process) { process._updateState(); });
}

// The queued work holds the process weakly, so pending requests do not prolong its life; if it is
// destroyed first, the work is dropped.
void WKApplicationProcess::_performOnEventQueue(std::function<void(WKApplicationProcess& process)> work) {
    std::weak_ptr<WKApplicationProcess> weakSelf = sharedFromThis<WKApplicationProcess>();
    eventQueue()->async([weakSelf, work = std::move(work)] {
        if (std::shared_ptr<WKApplicationProcess> process = weakSelf.lock()) {
            work(*process);
        }
    });
}

// The handler runs on the event queue, in turn with the posted requests. It must check the phase
// itself, since things may have changed while the timer ran.
void WKApplicationProcess::_scheduleTimer(const std::shared_ptr<SWTimer>& timer, TimeInterval interval,
                                          void (WKApplicationProcess::*handler)()) {
    std::weak_ptr<WKApplicationProcess> weakSelf = sharedFromThis<WKApplicationProcess>();
    timer->scheduleWithFireIntervalQueueHandler(interval, eventQueue(), [weakSelf, handler](SWTimer&) {
        if (std::shared_ptr<WKApplicationProcess> process = weakSelf.lock()) {
            ((*process).*handler)();
        }
    });
}

// Plain process observers and application observers share one list; the cast picks out those that
// understand the application calls.
void WKApplicationProcess::_notifyApplicationObservers(
    const std::function<void(WKApplicationProcessObserver& observer,
                             const std::shared_ptr<WKApplicationProcess>& process)>& call) {
    std::shared_ptr<WKApplicationProcess> self = sharedFromThis<WKApplicationProcess>();
    _enumerateObservers([&](WKProcessObserver& observer) {
        if (auto* applicationObserver = dynamic_cast<WKApplicationProcessObserver*>(&observer)) {
            call(*applicationObserver, self);
        }
    });
}

// Called with _mutex held. `action` is a verb phrase that completes the log message, as in
// "Refusing to crash ...". The test is on the phase and not on the task state, so a suspended
// process passes while one being killed does not.
bool WKApplicationProcess::_canSimulateLocked(const char* action) const {
    if (isSystemApplicationProcess()) {
        WKLogProcess().error("Refusing to %{public}s the system application", action);
        return false;
    }
    if (_phase != Phase::Launching && _phase != Phase::Running) {
        WKLogProcess().error("Refusing to %{public}s %{public}@: it is not running", action,
                             WKSProcessPrettyDescription(this));
        return false;
    }
    return true;
}

void WKApplicationProcess::_beginLaunch() {
    std::shared_ptr<WKProcessManager> manager = _manager.lock();
    if (!manager) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        // A kill that arrived before the launch has already moved the phase on, and the launch is
        // then dropped without taking a pid.
        if (_phase != Phase::Created) {
            return;
        }
        _phase = Phase::Launching;
    }
    // The manager is asked outside the process's lock: it takes its own lock
    // first and processes' after.
    bool failsLaunch = manager->_takeLaunchFailureForBundleIdentifier(bundleIdentifier(),
                                                                      _application.behavior.failNextLaunches);
    pid_t pid = manager->_takeNextPID();
    bool waitsForDebugger = _executionContext->waitForDebugger();
    std::shared_ptr<const WKProcessState> launchState;
    {
        std::lock_guard lock(_mutex);
        _failsLaunch = failsLaunch;
        _waitingForDebugger = waitsForDebugger;
        launchState = std::make_shared<const WKProcessState>(pid, WKProcessTaskState::Running, _visibility);
    }
    // The process enters the table before its new state is stored, so whoever sees the pid in the
    // state can already look it up. Entitlements that are not a dictionary are entered as an empty
    // one.
    SWProcessTable::sharedInstance()->addProcessWithPID(
        launchState->pid(),
        {bundleIdentifier(), name(), _application.bundlePath + "/" + name(),
         _application.entitlements.isDictionary() ? _application.entitlements : Value(Value::Dictionary())});
    // Stored first and announced below, so that observers of applicationProcessWillLaunch already
    // see the pid, and hear of the launch before the state change.
    std::shared_ptr<const WKProcessState> previous = _storeState(launchState);
    WKLogProcess().info("Launching %{public}@ (%{public}@%{public}s)", WKSProcessPrettyDescription(this),
                        WKProcessVisibilityDescription(launchState->visibility()),
                        waitsForDebugger ? ", waiting for a debugger" : "");
    _notifyApplicationObservers([](WKApplicationProcessObserver& observer, const auto& process) {
        observer.applicationProcessWillLaunch(process);
    });
    _notifyStateChangeFromStateToState(previous, launchState);
    // With a debugger expected, no timer is started; _applyBeingDebugged starts it when the
    // debugger attaches.
    if (!waitsForDebugger) {
        _scheduleTimer(_launchTimer, _application.behavior.launchTime, &WKApplicationProcess::_finishLaunch);
    }
}

void WKApplicationProcess::_finishLaunch() {
    bool failsLaunch;
    {
        std::lock_guard lock(_mutex);
        // The phase is no longer Launching if the process ended while the timer ran.
        if (_phase != Phase::Launching || _hung) {
            return;
        }
        failsLaunch = _failsLaunch;
        // A failing launch never reaches Running: the phase goes from Launching to Exited in
        // _exitWithContext.
        if (!failsLaunch) {
            _phase = Phase::Running;
        }
    }
    if (failsLaunch) {
        WKLogProcess().log("%{public}@ failed to launch, as its application is scripted to",
                           WKSProcessPrettyDescription(this));
        _exitWithContext(std::make_shared<const WKApplicationProcessExitContext>(
            WKSApplicationTerminationReason::LaunchFailed, 0));
        return;
    }
    WKLogProcess().info("%{public}@ did launch", WKSProcessPrettyDescription(this));
    _notifyApplicationObservers([](WKApplicationProcessObserver& observer, const auto& process) {
        observer.applicationProcessDidLaunch(process);
    });
    // The time to the scripted crash counts from the end of the launch, not from its start.
    if (_application.behavior.crashAfter) {
        _scheduleTimer(_crashTimer, *_application.behavior.crashAfter, &WKApplicationProcess::_crashNow);
    }
    // Suspension is considered only in the Running phase, so this is where a background process
    // that nothing holds first gets its suspend timer.
    _updateState();
}

// Serves both crash() and the crash timer. The profile decides whether the exit is reported as a
// crash or as a kill for memory.
void WKApplicationProcess::_crashNow() {
    std::uint32_t exitReason;
    {
        std::lock_guard lock(_mutex);
        if (!_canSimulateLocked("crash")) {
            return;
        }
        exitReason = _application.behavior.crashIsMemoryKill ? WKApplicationProcessExitReasonMemory
                                                             : WKApplicationProcessExitReasonCrash;
    }
    WKLogProcess().log("%{public}@ crashed (%{public}@)", WKSProcessPrettyDescription(this),
                       WKApplicationProcessExitReasonDescription(exitReason));
    _exitWithContext(std::make_shared<const WKApplicationProcessExitContext>(
        WKSApplicationTerminationReason::None, exitReason));
}

void WKApplicationProcess::_suspendIfIdle() {
    std::shared_ptr<const WKProcessState> current = state();
    {
        // Checked again because an assertion, a debugger or a move to the foreground may have come
        // after the timer was started.
        std::lock_guard lock(_mutex);
        if (_phase != Phase::Running || _isKeptRunningLocked() ||
            current->taskState() != WKProcessTaskState::Running) {
            return;
        }
    }
    WKLogProcess().info("Suspending %{public}@", WKSProcessPrettyDescription(this));
    _setState(std::make_shared<const WKProcessState>(current->pid(), WKProcessTaskState::Suspended,
                                                     current->visibility()));
}

// Ending takes two steps: the phase becomes Exiting now, and the exit follows after kKillDelay.
// Kills that come in between only add their completion, so the first one's reason stands; if a
// second caller gives another reason, both completions receive the context with the first.
void WKApplicationProcess::_beginKill(WKSApplicationTerminationReason reason, bool report,
                                      const std::string& description, KillCompletion completion) {
    if (isSystemApplicationProcess()) {
        WKLogProcess().error("Refusing to kill the system application (%{public}@)",
                             WKSApplicationTerminationReasonDescription(reason));
        // The completion is still called, with null, so that the caller is not left waiting for an
        // exit that will not come.
        if (completion) {
            completion(nullptr);
        }
        return;
    }
    std::shared_ptr<const WKApplicationProcessExitContext> endedWith;
    {
        std::lock_guard lock(_mutex);
        if (_phase == Phase::Exited) {
            // `completion` is moved from only in the other branch, so it is still usable below,
            // where it is called after the lock is released.
            endedWith = _exitContext;
        } else {
            if (completion) {
                _killCompletions.push_back(std::move(completion));
            }
            if (_phase == Phase::Exiting) {
                return;
            }
            _phase = Phase::Exiting;
        }
    }
    if (endedWith) {
        if (completion) {
            completion(endedWith);
        }
        return;
    }
    // Keeps the launch from finishing and the process from being suspended or crashing during the
    // kill delay.
    for (const auto& timer : {_launchTimer, _suspendTimer, _crashTimer}) {
        timer->cancel();
    }
    WKLogProcess().log(
        "Killing %{public}@ for reason \"%{public}@\" (report: %{public}s): %{public}@",
        WKSProcessPrettyDescription(this), WKSApplicationTerminationReasonDescription(reason), YesNo(report),
        description.empty() ? WKSApplicationTerminationReasonDescription(reason) : description);
    std::weak_ptr<WKApplicationProcess> weakSelf = sharedFromThis<WKApplicationProcess>();
    _killTimer->scheduleWithFireIntervalQueueHandler(kKillDelay, eventQueue(), [weakSelf, reason](SWTimer&) {
        if (std::shared_ptr<WKApplicationProcess> process = weakSelf.lock()) {
            process->_exitWithContext(std::make_shared<const WKApplicationProcessExitContext>(
                reason, WKApplicationProcessExitReasonKilled));
        }
    });
}

void WKApplicationProcess::_applyBeingDebugged(bool beingDebugged) {
    bool resumesLaunch;
    {
        std::lock_guard lock(_mutex);
        // Attaching twice or detaching twice ends here, without a notification.
        if (!_canSimulateLocked(beingDebugged ? "attach a debugger to" : "detach the debugger from") ||
            _beingDebugged == beingDebugged) {
            return;
        }
        _beingDebugged = beingDebugged;
        // The exchange lets the launch resume once: detaching and attaching again does not restart
        // the timer. Detaching skips the exchange and leaves the wait as it was.
        resumesLaunch = beingDebugged && std::exchange(_waitingForDebugger, false);
    }
    WKLogProcess().info("%{public}@ %{public}s", WKSProcessPrettyDescription(this),
                        beingDebugged ? "is being debugged" : "is no longer being debugged");
    _notifyApplicationObservers([](WKApplicationProcessObserver& observer, const auto& process) {
        observer.applicationProcessDebuggingStateDidChange(process);
    });
    if (resumesLaunch) {
        _scheduleTimer(_launchTimer, _application.behavior.launchTime, &WKApplicationProcess::_finishLaunch);
    }
    _updateState();
}

// Called with _mutex held. Any one of these reasons is enough, so ending one of them leads to
// suspension only if no other remains.
bool WKApplicationProcess::_isKeptRunningLocked() const {
    return _visibility == WKProcessVisibility::Foreground || _assertionCount > 0 || _beingDebugged ||
           _recordingAudio || _nowPlayingWithAudio;
}

// Runs on the event queue after a change to anything the state depends on. A reason to run takes
// effect at once, while losing the last one only starts the suspend timer, and _suspendIfIdle does
// the rest.
void WKApplicationProcess::_updateState() {
    std::shared_ptr<const WKProcessState> current = state();
    WKProcessTaskState taskState = current->taskState();
    WKProcessVisibility visibility;
    {
        std::lock_guard lock(_mutex);
        if (isSystemApplicationProcess() || (_phase != Phase::Launching && _phase != Phase::Running)) {
            return;
        }
        visibility = _visibility;
        bool keptRunning = _isKeptRunningLocked();
        if (keptRunning) {
            taskState = WKProcessTaskState::Running;
            // A process that regains a reason to run before the delay is over is not suspended,
            // and its next idle spell gets the full delay.
            _suspendTimer->cancel();
        } else if (_phase == Phase::Running && taskState == WKProcessTaskState::Running &&
                   !_suspendTimer->isScheduled()) {
            _scheduleTimer(_suspendTimer, _application.behavior.suspendDelay,
                           &WKApplicationProcess::_suspendIfIdle);
        }
    }
    // The task state can differ here only when a suspended process has gained a reason to run.
    if (taskState != current->taskState()) {
        WKLogProcess().info("Resuming %{public}@", WKSProcessPrettyDescription(this));
    }
    _setState(std::make_shared<const WKProcessState>(current->pid(), taskState, visibility));
}

// Called without _mutex held, from a failed launch, a crash, finished screens or the kill timer.
// Order matters: the phase and context are settled first, then observers hear, then the manager
// lets go, and the kill completions come last.
void WKApplicationProcess::_exitWithContext(std::shared_ptr<const WKApplicationProcessExitContext> context) {
    bool wasBeingDebugged;
    std::vector<KillCompletion> completions;
    {
        std::lock_guard lock(_mutex);
        // The first exit wins; a later one changes neither the context nor the observers' view.
        if (_phase == Phase::Exited) {
            return;
        }
        _phase = Phase::Exited;
        _exitContext = context;
        wasBeingDebugged = std::exchange(_beingDebugged, false);
        // Taken out under the lock and called at the end without it, so that a completion may
        // query the process.
        completions = std::move(_killCompletions);
    }
    for (const auto& timer : {_launchTimer, _suspendTimer, _crashTimer, _killTimer}) {
        timer->cancel();
    }
    std::shared_ptr<const WKProcessState> current = state();
    // A process killed before its launch was never entered in the table.
    if (current->pid() > 0) {
        SWProcessTable::sharedInstance()->removeProcessWithPID(current->pid());
    }
    WKLogProcess().log("%{public}@ exited: %{public}@", WKSProcessPrettyDescription(this), context);
    // _beingDebugged is already false by now, so observers that ask the process get the new value.
    if (wasBeingDebugged) {
        _notifyApplicationObservers([](WKApplicationProcessObserver& observer, const auto& process) {
            observer.applicationProcessDebuggingStateDidChange(process);
        });
    }
    _setState(std::make_shared<const WKProcessState>(current->pid(), WKProcessTaskState::NotRunning,
                                                     WKProcessVisibility::None));
    _notifyApplicationObservers([&context](WKApplicationProcessObserver& observer, const auto& process) {
        observer.applicationProcessDidExitWithContext(process, context);
    });
    // Holds a reference for the rest of the method, since the manager may give up its own in
    // _removeProcess.
    std::shared_ptr<WKApplicationProcess> self = sharedFromThis<WKApplicationProcess>();
    _enumerateObservers([&self](WKProcessObserver& observer) { observer.processDidExit(self); });
    if (std::shared_ptr<WKProcessManager> manager = _manager.lock()) {
        manager->_removeProcess(self);
    }
    for (const KillCompletion& completion : completions) {
        completion(context);
    }
}

SWDescriptionBuilder
WKApplicationProcess::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    // Read before _mutex is taken, as in _updateState and _suspendIfIdle.
    std::shared_ptr<const WKProcessState> current = state();
    std::lock_guard lock(_mutex);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(current, "state");
        // The flags appear only when set and the exit context only once there is one, which keeps
        // the description of an ordinary running process short.
        builder.appendBoolWithNameIfEqualTo(_beingDebugged, "beingDebugged", true);
        builder.appendBoolWithNameIfEqualTo(_hung, "hung", true);
        builder.appendIntegerWithName(_assertionCount, "assertions");
        builder.appendObjectWithNameSkipIfNil(_exitContext, "exitContext", true);
    });
    return builder;
}
