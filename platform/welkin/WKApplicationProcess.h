#pragma once

#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessExecutionContext.h"

#include "welkin/WKApplicationProfile.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SWTimer;
class WKApplicationProcessObserver;
class WKProcessManager;

// The process of an application of the simulated device, run by the host on
// the clock as its profile's behaviour says:
//
// - launch(): will launch with a new pid, a state change to running (in the
//   foreground for a foreground launch intent, else in the background), and
//   after the application's launch time did launch; a launch scripted to fail
//   exits with termination reason 1 instead. A context that waits for a
//   debugger holds the launch until one attaches (setBeingDebugged).
// - In the background a running process suspends (task state 3) after the
//   application's suspend delay, unless an assertion (WKProcessAssertion)
//   holds it, it is being debugged, or it records or plays audio. Coming to
//   the foreground, or being held again, resumes it.
// - A scripted crash ends it this long after each launch; a kill ends it a
//   short while after it was asked for.
// - An exit tells the observers: a debugging-state change when it was being
//   debugged, the change to not running, did exit with its context, process
//   did exit; then the manager removes it.
//
// Everything the observers hear arrives on the host's process-event queue.
// The calls below may be made from any thread; what they change happens on
// that queue, in the order they were made.
class WKApplicationProcess : public WKProcess {
public:
    using KillCompletion =
        std::function<void(const std::shared_ptr<const WKApplicationProcessExitContext>& exitContext)>;

    // How long a kill takes to end the process.
    static constexpr TimeInterval kKillDelay = 0.1;

    // Made by the process manager: an application process (not yet launched) or
    // the shell's own process, which runs from the start and never ends.
    WKApplicationProcess(WKProcessType type, ApplicationProfile application,
                         std::shared_ptr<const WKProcessExecutionContext> executionContext,
                         std::shared_ptr<DispatchQueue> eventQueue, std::weak_ptr<WKProcessManager> manager,
                         std::shared_ptr<const WKProcessState> initialState);

    // The installed application this process runs, as the device profile gave it.
    const ApplicationProfile& application() const { return _application; }
    const std::shared_ptr<const WKProcessExecutionContext>& executionContext() const {
        return _executionContext;
    }

    // Starts the process. Only a process that has not started yet can be
    // launched; anything else is refused (logged) and answers NO.
    bool launch();

    bool isBeingDebugged() const;
    // The process has stopped answering (hang()).
    bool isHung() const;
    // How it ended; nullptr while it has not.
    std::shared_ptr<const WKApplicationProcessExitContext> exitContext() const;

    // Told by whoever shows its scenes.
    void setVisibility(WKProcessVisibility visibility);

    // Ends the process kKillDelay seconds from now, with an exit context of
    // the reason and exit-reason bit 16 (killed). The completion, if any, is
    // called once on the process-event queue with that context when the exit
    // has been reported; a process already ending calls it when that end
    // comes, one already ended at once with how it ended. The description (or,
    // when empty, the reason's) goes to the log, and so does whether a report
    // is asked for. The shell's own process cannot be killed: the refusal is
    // logged and the completion gets nullptr.
    void killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason reason, bool report,
                                                         const std::string& description,
                                                         KillCompletion completion);

    void setRecordingAudio(bool recordingAudio);
    bool isRecordingAudio() const;
    void setNowPlayingWithAudio(bool nowPlayingWithAudio);
    bool isNowPlayingWithAudio() const;
    void setConnectedToExternalAccessory(bool connectedToExternalAccessory);
    bool isConnectedToExternalAccessory() const;
    // The processor time the process has used since it started, in seconds.
    double elapsedCPUTime() const;

    // Simulation, for tests and the control channel. Each is refused (logged)
    // for the shell's own process and for a process that does not run.
    // Crashes now, as the application's scripted crash does (exit-reason bit 8
    // for a memory kill, else bit 2).
    void crash();
    // Stops answering for good: a launch in progress never finishes.
    void hang();
    // A debugger attaches or detaches.
    void setBeingDebugged(bool beingDebugged);
    // The process uses `seconds` more processor time.
    void useCPUTime(double seconds);

    // The application is done with its screens (ApplicationBehavior::screens):
    // it writes its finishing preferences and ends itself cleanly (exit
    // reason "voluntary"). Refused (logged) like the simulations above.
    void finishScreens();

    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    friend class WKProcessAssertion;
    friend class WKProcessManager;

    enum class Phase { Created, Launching, Running, Exiting, Exited };

    // For WKProcessAssertion.
    void _assertionAcquired();
    void _assertionReleased();
    // For the manager: the process has begun to end or has ended.
    bool _isEnding() const;

    // Runs `work` on the process-event queue while the process exists.
    void _performOnEventQueue(std::function<void(WKApplicationProcess& process)> work);
    void _updateStateOnEventQueue();
    void _scheduleTimer(const std::shared_ptr<SWTimer>& timer, TimeInterval interval,
                        void (WKApplicationProcess::*handler)());
    void _notifyApplicationObservers(
        const std::function<void(WKApplicationProcessObserver& observer,
                                 const std::shared_ptr<WKApplicationProcess>& process)>& call);
    // Refuses (logged) what the shell's own process or a process that does not
    // run cannot do; the mutex is held.
    bool _canSimulateLocked(const char* action) const;

    // On the event queue.
    void _beginLaunch();
    void _finishLaunch();
    void _crashNow();
    void _suspendIfIdle();
    void _beginKill(WKSApplicationTerminationReason reason, bool report, const std::string& description,
                    KillCompletion completion);
    void _applyBeingDebugged(bool beingDebugged);
    // Brings the state in line with the visibility and what keeps the process
    // running, and starts or stops the suspension timer.
    void _updateState();
    void _exitWithContext(std::shared_ptr<const WKApplicationProcessExitContext> context);

    // The mutex is held.
    bool _isKeptRunningLocked() const;

    const ApplicationProfile _application;
    const std::shared_ptr<const WKProcessExecutionContext> _executionContext;
    const std::weak_ptr<WKProcessManager> _manager;
    const std::shared_ptr<SWTimer> _launchTimer;
    const std::shared_ptr<SWTimer> _suspendTimer;
    const std::shared_ptr<SWTimer> _crashTimer;
    const std::shared_ptr<SWTimer> _killTimer;

    mutable std::mutex _mutex;
    Phase _phase;
    bool _launchRequested = false;
    bool _failsLaunch = false;
    bool _waitingForDebugger = false;
    bool _beingDebugged = false;
    bool _hung = false;
    double _cpuTime = 0;
    bool _recordingAudio = false;
    bool _nowPlayingWithAudio = false;
    bool _connectedToExternalAccessory = false;
    int _assertionCount = 0;
    WKProcessVisibility _visibility;
    std::shared_ptr<const WKApplicationProcessExitContext> _exitContext;
    std::vector<KillCompletion> _killCompletions;
};
