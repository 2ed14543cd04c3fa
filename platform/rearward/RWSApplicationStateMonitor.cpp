/*
 * Turns process events and screen blanking into reports of application state. Process callbacks
 * and the blanking notification all lead to _reportProcess, which compares the new state with the
 * last one recorded for the bundle, applies the mask and calls the handler. The mutex guards the
 * handler, the validity flag and the recorded states. Observation starts in _start, once a shared
 * pointer owns the monitor, and ends in invalidate, which the destructor also calls. Application
 * information takes a separate path that uses neither the mask nor the recorded states.
 */
#include "rearward/RWSApplicationStateMonitor.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSProcessAssertion.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSystemApp.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"

#include <algorithm>
#include <utility>

// Blanking matters only to a running foreground process: that one becomes
// ForegroundRunningObscured (32) instead of ForegroundRunning (8), while a background one stays
// BackgroundRunning (4) either way. The result is never Unknown, which _reportProcess relies on
// for a bundle it has no record of.
RWSApplicationState RWSApplicationStateForProcessState(const WKProcessState* state, bool screenBlanked) {
    if (!state) {
        return RWSApplicationState::Terminated;
    }
    switch (state->taskState()) {
    case WKProcessTaskState::Running:
        if (state->visibility() != WKProcessVisibility::Foreground) {
            return RWSApplicationState::BackgroundRunning;
        }
        return screenBlanked ? RWSApplicationState::ForegroundRunningObscured
                             : RWSApplicationState::ForegroundRunning;
    case WKProcessTaskState::Suspended:
        return RWSApplicationState::BackgroundTaskSuspended;
    case WKProcessTaskState::None:
    case WKProcessTaskState::NotRunning:
        break;
    }
    return RWSApplicationState::Terminated;
}

namespace {

bool isScreenBlanked() {
    // Asks only for an existing display state, so that checking the screen doesn't create one.
    // Without one the screen counts as lit.
    const std::shared_ptr<RWSDisplayState> display = RWSDisplayState::sharedInstanceIfExists();
    return display && display->isScreenBlanked();
}

RWSApplicationState stateOfProcess(const WKProcess& process) {
    return RWSApplicationStateForProcessState(process.state().get(), isScreenBlanked());
}

} // namespace

std::shared_ptr<RWSApplicationStateMonitor>
RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority(std::vector<std::string> bundleIDs,
                                                                std::uint32_t states, bool elevatedPriority) {
    auto monitor =
        std::make_shared<RWSApplicationStateMonitor>(std::move(bundleIDs), states, elevatedPriority);
    // Can't move into the constructor: _start needs sharedFromThis, which works only once a shared
    // pointer owns the object.
    monitor->_start();
    return monitor;
}

// Only stores the configuration. A monitor built directly through this constructor observes
// nothing, because _start is private and called by the factory.
RWSApplicationStateMonitor::RWSApplicationStateMonitor(std::vector<std::string> bundleIDs,
                                                       std::uint32_t states, bool elevatedPriority)
    : _bundleIDs(std::move(bundleIDs)), _states(states), _elevatedPriority(elevatedPriority) {}

RWSApplicationStateMonitor::~RWSApplicationStateMonitor() {
    invalidate();
}

void RWSApplicationStateMonitor::_start() {
    const std::shared_ptr<WKProcessManager> manager = WKProcessManager::sharedInstance();
    const auto self = sharedFromThis<RWSApplicationStateMonitor>();
    // Registered before the walk over the existing processes, so that one added in between is not
    // missed.
    manager->addObserver(std::static_pointer_cast<WKProcessManagerObserver>(self));
    for (const std::shared_ptr<WKApplicationProcess>& process : manager->allApplicationProcesses()) {
        _observeProcess(process);
    }
    // The callback holds the monitor weakly. A strong pointer would keep it alive for as long as
    // the registration lasts, and the destructor, which ends that registration, would not run.
    const std::weak_ptr<RWSApplicationStateMonitor> weakSelf = self;
    _blankObserverToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(kRWSScreenBlankedDidChangeNotification), nullptr, manager->eventQueue(),
        [weakSelf](const Notification&) {
            if (std::shared_ptr<RWSApplicationStateMonitor> strong = weakSelf.lock()) {
                strong->_reportAllProcesses();
            }
        });
}

// The shell and processes without a bundle identifier are turned away first, so naming the shell
// in the list doesn't make it monitored. After that an empty list accepts every bundle, and a
// filled one only exact matches.
bool RWSApplicationStateMonitor::_monitorsBundleIdentifier(const std::string& bundleIdentifier) const {
    if (bundleIdentifier.empty() || bundleIdentifier == WKSystemAppBundleID()) {
        return false;
    }
    return _bundleIDs.empty() || std::ranges::find(_bundleIDs, bundleIdentifier) != _bundleIDs.end();
}

void RWSApplicationStateMonitor::_observeProcess(const std::shared_ptr<WKProcess>& process) {
    if (!_monitorsBundleIdentifier(process->bundleIdentifier())) {
        return;
    }
    {
        // What the application is when the monitor first sees it is no change to report.
        std::lock_guard lock(_mutex);
        // try_emplace keeps a record left by an earlier process of the same bundle. After an exit
        // that record is Terminated, so when the relaunched application next changes state, it is
        // compared with Terminated and reported as a change.
        _lastReportedStates.try_emplace(process->bundleIdentifier(), stateOfProcess(*process));
    }
    process->addObserver(
        std::static_pointer_cast<WKProcessObserver>(sharedFromThis<RWSApplicationStateMonitor>()));
}

void RWSApplicationStateMonitor::processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>& manager,
                                                             const std::shared_ptr<WKProcess>& process) {
    (void)manager;
    _observeProcess(process);
}

void RWSApplicationStateMonitor::processStateDidChangeFromStateToState(
    const std::shared_ptr<WKProcess>& process, const std::shared_ptr<const WKProcessState>& fromState,
    const std::shared_ptr<const WKProcessState>& toState) {
    (void)fromState, (void)toState;
    // The states passed in are ignored; _reportProcess reads the process's current state and
    // combines it with the blanking.
    _reportProcess(process, false);
}

void RWSApplicationStateMonitor::processDidExit(const std::shared_ptr<WKProcess>& process) {
    _reportProcess(process, true);
}

// Blanking changes no process state, so no process callback announces it. Each running process is
// evaluated again instead: a foreground one moves between 8 and 32 and is reported if the mask has
// that bit, while a background one still equals its record and is dropped.
void RWSApplicationStateMonitor::_reportAllProcesses() {
    if (const std::shared_ptr<WKProcessManager> manager = WKProcessManager::sharedInstanceIfExists()) {
        for (const std::shared_ptr<WKApplicationProcess>& process : manager->allApplicationProcesses()) {
            // Processes that don't run are skipped here; their end is reported through
            // processDidExit.
            if (process->isRunning()) {
                _reportProcess(process, false);
            }
        }
    }
}

Value RWSApplicationStateMonitor::_reportForProcess(const std::string& bundleIdentifier,
                                                    RWSApplicationState state, int pid) {
    Value report = Value::Dictionary();
    report.set(std::string(RWSApplicationStateKey), static_cast<std::int64_t>(state));
    report.set(std::string(RWSApplicationStateDisplayIDKey), bundleIdentifier);
    report.set(std::string(RWSApplicationStateProcessIDKey), pid);
    return report;
}

void RWSApplicationStateMonitor::_reportProcess(const std::shared_ptr<WKProcess>& process, bool exited) {
    const std::string& bundleIdentifier = process->bundleIdentifier();
    if (!_monitorsBundleIdentifier(bundleIdentifier)) {
        return;
    }
    // An exit is taken as Terminated without asking the process for its state.
    const RWSApplicationState state = exited ? RWSApplicationState::Terminated : stateOfProcess(*process);
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        // A bundle with no record yet gets Unknown (0) here, which differs from every state
        // computed above, so its first state counts as a change.
        RWSApplicationState& last = _lastReportedStates[bundleIdentifier];
        if (!_valid || last == state) {
            return;
        }
        // Recorded before the mask is checked, so that changes to unmonitored states count too.
        // With a mask of 8, an application going 8, 4, 8 has the 4 recorded but not reported, and
        // the second 8 is reported because it differs from 4. Recording only reported states would
        // lose that return to the foreground.
        last = state;
        if ((_states & static_cast<std::uint32_t>(state)) == 0) {
            return;
        }
        // Copied so that the handler runs with the mutex released. It may then call setHandler or
        // invalidate, which lock the same mutex and would deadlock otherwise.
        handler = _handler;
    }
    RWLogProcess().debug("%@ is now in state %d", bundleIdentifier, static_cast<int>(state));
    if (handler) {
        handler(_reportForProcess(bundleIdentifier, state, exited ? -1 : process->pid()));
    }
}

void RWSApplicationStateMonitor::setHandler(Handler handler) {
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
}

void RWSApplicationStateMonitor::applicationInfoForApplication(const std::string& bundleIdentifier,
                                                               InfoCompletion completion) {
    if (!completion) {
        return;
    }
    const std::shared_ptr<WKProcessManager> manager = WKProcessManager::sharedInstance();
    // The block captures the manager but not the monitor, and _reportForProcess is static, so the
    // completion is still called if the monitor is invalidated or dropped in the meantime.
    manager->eventQueue()->async([manager, bundleIdentifier, completion = std::move(completion)] {
        std::shared_ptr<WKApplicationProcess> running;
        for (const std::shared_ptr<WKApplicationProcess>& process :
             manager->applicationProcessesForBundleIdentifier(bundleIdentifier)) {
            if (process->isRunning()) {
                // If several processes of the bundle are running, the last one listed is used. If
                // none is, the answer is Terminated with process identifier -1.
                running = process;
            }
        }
        const RWSApplicationState state =
            running ? stateOfProcess(*running) : RWSApplicationState::Terminated;
        Value info = _reportForProcess(bundleIdentifier, state, running ? running->pid() : -1);
        Value reasons = Value::array({});
        for (const RWSProcessAssertion::Hold& hold :
             RWSProcessAssertion::validHoldsForBundleIdentifier(bundleIdentifier)) {
            Value reason = Value::Dictionary();
            reason.set(std::string(RWSApplicationStateRunningReasonAssertionReasonKey), hold.reason);
            reason.set(std::string(RWSApplicationStateRunningReasonAssertionNameKey), hold.name);
            reasons.append(std::move(reason));
        }
        // Set even when no assertion is held, so the key is present with an empty array.
        info.set(std::string(RWSApplicationStateRunningReasonsKey), std::move(reasons));
        completion(info);
    });
}

void RWSApplicationStateMonitor::invalidate() {
    {
        std::lock_guard lock(_mutex);
        // The exchange lets only the first call do the teardown; the destructor's call after an
        // explicit invalidate returns here.
        if (!std::exchange(_valid, false)) {
            return;
        }
        _handler = nullptr;
    }
    // The rest runs without the mutex, which process callbacks also take in _reportProcess.
    if (_blankObserverToken) {
        NotificationCenter::defaultCenter()->removeObserver(_blankObserverToken);
    }
    if (const std::shared_ptr<WKProcessManager> manager = WKProcessManager::sharedInstanceIfExists()) {
        // Observers are removed by raw pointer because this also runs from the destructor, where
        // sharedFromThis no longer works.
        manager->removeObserver(this);
        for (const std::shared_ptr<WKApplicationProcess>& process : manager->allApplicationProcesses()) {
            process->removeObserver(this);
        }
    }
}

std::string RWSApplicationStateMonitor::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_states, "states");
    // Shows how many bundles are named, not which; 0 means that all are monitored.
    builder.appendIntegerWithName(static_cast<std::int64_t>(_bundleIDs.size()), "bundleIDs");
    builder.appendBoolWithName(_elevatedPriority, "elevatedPriority");
    return builder.build();
}
