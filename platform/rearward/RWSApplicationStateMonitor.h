#pragma once

#include "welkin/WKProcessManagerObserver.h"
#include "welkin/WKProcessObserver.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class WKApplicationProcess;
class WKProcessState;

// The states of an application's process as the event server reports them:
// one bit each, so that a monitor can ask for several.
enum class RWSApplicationState : std::uint32_t {
    Unknown = 0,
    Terminated = 1,
    BackgroundTaskSuspended = 2,
    BackgroundRunning = 4,
    ForegroundRunning = 8,
    // A process that serves others with no interface of its own; none of the
    // simulated device's applications runs so.
    ProcessServer = 16,
    // In the foreground while nothing of it can be seen: the screen is blanked.
    ForegroundRunningObscured = 32,
};
inline constexpr std::uint32_t kRWSApplicationStateAll = 63;

// The state of a process in `state` (none: it has not started), with the
// screen blanked or not: terminated when it does not run, suspended, running
// in the background, or in the foreground (obscured while the screen is blanked).
RWSApplicationState RWSApplicationStateForProcessState(const WKProcessState* state, bool screenBlanked);

// Keys of a monitor's reports and application information: the state (an
// integer), the display identifier (the bundle identifier), the process
// identifier (-1 for none) and, in the information only, the running reasons:
// an array of dictionaries, each with a process assertion's reason (an
// integer) and name.
inline constexpr std::string_view RWSApplicationStateKey = "ApplicationState";
inline constexpr std::string_view RWSApplicationStateDisplayIDKey = "DisplayID";
inline constexpr std::string_view RWSApplicationStateProcessIDKey = "ProcessID";
inline constexpr std::string_view RWSApplicationStateRunningReasonsKey = "RunningReasons";
inline constexpr std::string_view RWSApplicationStateRunningReasonAssertionReasonKey = "AssertionReason";
inline constexpr std::string_view RWSApplicationStateRunningReasonAssertionNameKey = "AssertionName";

// Reports the state changes of applications' processes, from the scene
// host's process table (WKProcessManager), as dictionaries {state, display
// identifier, process identifier}: every change to a state among the
// monitored ones, for the monitored applications (none named: all of them,
// the shell itself excepted). The handler and the completions are called on
// the scene host's process-event queue, never the main queue. Safe from any
// thread; reports stop when it is invalidated or dropped.
class RWSApplicationStateMonitor final : public Object,
                                         public WKProcessManagerObserver,
                                         public WKProcessObserver {
public:
    using Handler = std::function<void(const Value& report)>;
    using InfoCompletion = std::function<void(const Value& info)>;

    // Watches the process manager's processes, those running now included;
    // `states` is a mask of RWSApplicationState values. Elevated priority
    // changes nothing on the simulated device; the description shows it.
    static std::shared_ptr<RWSApplicationStateMonitor>
    withBundleIDsStatesElevatedPriority(std::vector<std::string> bundleIDs, std::uint32_t states,
                                        bool elevatedPriority);
    RWSApplicationStateMonitor(std::vector<std::string> bundleIDs, std::uint32_t states,
                               bool elevatedPriority);
    ~RWSApplicationStateMonitor() override;

    void setHandler(Handler handler);
    // The application's report with its running reasons (the process
    // assertions held on it), whatever the monitored states.
    void applicationInfoForApplication(const std::string& bundleIdentifier, InfoCompletion completion);
    void invalidate();

    // WKProcessManagerObserver
    void processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>& manager,
                                     const std::shared_ptr<WKProcess>& process) override;
    // WKProcessObserver
    void processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>& process,
                                               const std::shared_ptr<const WKProcessState>& fromState,
                                               const std::shared_ptr<const WKProcessState>& toState) override;
    void processDidExit(const std::shared_ptr<WKProcess>& process) override;

    std::string description() const override;

private:
    void _start();
    bool _monitorsBundleIdentifier(const std::string& bundleIdentifier) const;
    void _observeProcess(const std::shared_ptr<WKProcess>& process);
    // On the event queue: reports the process's state when it changed.
    void _reportProcess(const std::shared_ptr<WKProcess>& process, bool exited);
    void _reportAllProcesses();
    static Value _reportForProcess(const std::string& bundleIdentifier, RWSApplicationState state, int pid);

    const std::vector<std::string> _bundleIDs;
    const std::uint32_t _states;
    const bool _elevatedPriority;
    std::shared_ptr<Object> _blankObserverToken;
    mutable std::mutex _mutex;
    Handler _handler;
    bool _valid = true;
    std::map<std::string, RWSApplicationState> _lastReportedStates;
};
