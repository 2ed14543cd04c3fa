#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class KSApplication;
class Object;
class RWSApplicationDataStore;
class RWSProcessAssertion;
class SWTimer;
class WKApplicationProcess;
class WKApplicationProcessExitContext;
class WKProcessState;
class WKScene;

// Where an application's scenes stand. The events-only states are those of a
// scene that stays in the foreground but is occluded (it only loses events);
// the others are those of a scene going to or coming from the background.
enum class KSApplicationActivationState : int {
    NotRunning = 0,
    ActivatingEventsOnly = 1,
    Activating = 2,
    Activated = 3,
    DeactivatingEventsOnly = 4,
    DeactivatedEventsOnly = 5,
    Deactivating = 6,
    Deactivated = 7,
};

// One application's process and where its scenes stand: the process state
// the host last reported and the launched process, the activation state the
// scene reports of the main display move through, the transitions animating
// it, the short resumes that keep a suspended process running, the failed
// launches and exits counted in their windows, and whether it is to be
// launched again on its own. Made by its KSApplication, which hands it the
// application's data store, and reached through KSApplication::lifecycle();
// the record coordinates a process's exit. Main thread only, except
// processState() and processStateReportNumber(), safe from any thread.
class KSApplicationLifecycle {
public:
    KSApplicationLifecycle(KSApplication& application, RWSApplicationDataStore& dataStore)
        : _application(application), _dataStore(dataStore) {}
    KSApplicationLifecycle(const KSApplicationLifecycle&) = delete;
    KSApplicationLifecycle& operator=(const KSApplicationLifecycle&) = delete;

    // The process, as the host last reported it; nullptr while none runs.
    std::shared_ptr<const WKProcessState> processState() const;
    void setProcessState(std::shared_ptr<const WKProcessState> processState);
    // Rises with every process state set on any record: of two records, the
    // one with the larger number heard of its process last.
    std::uint64_t processStateReportNumber() const;
    // A change to the suspended task state from any other notes the suspension.
    void updateProcessState(std::shared_ptr<const WKProcessState> processState);

    // Process reports, forwarded by the main workspace on the main thread.
    // The process is about to launch: it becomes the record's process.
    void processWillLaunch(const std::shared_ptr<WKApplicationProcess>& process);
    // The launch finished: the compatibility mode the process runs in, whether
    // it finished in the foreground, its debugging state; a launch in the
    // background posts KSDisplayDidLaunchNotification with suspended true.
    void processDidLaunch(const std::shared_ptr<WKApplicationProcess>& process);
    // The first steps of the record's exit: the process goes and the exit is
    // counted (a failed launch deletes the saved interface state; repeated
    // exits take a side application off the side; an involuntary one also
    // forgets the stored status bar).
    void processDidExit(const std::shared_ptr<const WKApplicationProcessExitContext>& context);
    // The process reported launching, until it exits; nullptr otherwise.
    const std::shared_ptr<WKApplicationProcess>& process() const { return _launchedProcess; }
    // How the last process ended; nullptr before any exit.
    const std::shared_ptr<const WKApplicationProcessExitContext>& _lastExitContext() const {
        return _exitContext;
    }
    // The compatibility mode the running process was launched in; -1 without one.
    std::int64_t _currentClassicMode() const { return _classicMode; }
    // A change resets the idle timer and undims the screen.
    void setBeingDebugged(bool beingDebugged);
    bool isBeingDebugged() const { return _isBeingDebugged; }

    // A transition animates this application in or out. The activation end
    // without its start is ignored; the deactivation end without its start
    // is a programming error.
    void willAnimateActivation();
    void didAnimateActivation();
    void willAnimateDeactivation(bool animated);
    void didAnimateDeactivation();
    // The same on the car screen: logged; a deactivation that leaves the
    // application deactivated drops its car scene's snapshots.
    void willAnimateActivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    void didAnimateActivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    void willAnimateDeactivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    void didAnimateDeactivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);

    // Scene reports of the main display, in the order the workspace hears of
    // them. Calls that do not fit the current state are logged and change
    // nothing; see KSApplicationActivationState.
    // A scene comes out of the background or loses its occlusion.
    void willActivate();
    // The activating update of `scene` goes to the process under `transactionID`.
    void willActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene,
                                           std::uint64_t transactionID);
    // That update is drawn: the record is activated, unless `transactionID`
    // is not the one of the activation under way (a superseded update).
    void didActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene, std::uint64_t transactionID);
    // A scene goes to the background (events only false) or becomes occluded in
    // the foreground (true).
    void willDeactivateForEventsOnly(bool eventsOnly);
    void didDeactivateForEventsOnly(bool eventsOnly);

    // Activation state.
    KSApplicationActivationState activationState() const { return _activationState; }
    // A change posts KSApplicationActivationStateDidChangeNotification and is
    // logged. A change asked for while observers of the previous one are being
    // told waits until they all have been, then follows in order.
    void setActivationState(KSApplicationActivationState state);
    // States 1 and 2.
    bool isActivating() const;
    // States 1, 2, 4 and 6.
    static bool activationStateIsTransitory(KSApplicationActivationState state);
    // States 1, 3, 4, 5 and 6.
    static bool shouldHaveContextsForActivationState(KSApplicationActivationState state);
    bool _hasActivatedOnce() const { return _activatedOnce; }
    // The scene-update transaction of the activation under way; 0 after every state change.
    std::uint64_t _activationToken() const { return _token; }
    // Activated since it last stopped running.
    bool hasBeenFrontmost() const { return _hasBeenFrontmost; }

    // Process state: one of the event server's application-state bits
    // (RWSApplicationState); 1 (terminated) at first.
    std::uint32_t applicationState() const { return _applicationState; }
    // A change posts KSApplicationStateDidChangeNotification and is logged.
    void setApplicationState(std::uint32_t state);
    // "TERMINATED", ...; "UNKNOWN" for anything but a single known bit.
    static std::string stringForApplicationState(std::uint32_t state);

    // Keeps the running process from suspending for a while (5 s) so that it
    // can take in new content; a resume already under way lasts at least that
    // long from now.
    void resumeForContentAvailable();
    // Keeps the running process from suspending for 10 s so that it can quit.
    void resumeToQuit();
    // Incoming network traffic for the suspended application: it is launched
    // in the background when it does not run, then kept awake for a while.
    void spdResumeForTrafficRequested();
    // Ends the resumes in force.
    void endTransientResumes();

    // Failed launches and exits the user did not cause, each counted in a
    // window of kFailureWindow seconds that starts with the first failure of
    // a burst and does not slide.
    static constexpr TimeInterval kFailureWindow = 20.0;

    // Relaunch decisions. A voice-over-IP application registers for
    // relaunch with every completed activation; the registration is kept in
    // its data store and withdrawn after exits that say it should not come back.
    bool shouldAutoLaunchForVoIP() const;
    // Exits of a voice-over-IP application in a row that did not end cleanly; 0 at every suspension.
    int _failedLaunchCountForVoIPBehaviors() const { return _voipFailedLaunches; }
    // After an exit: the registration is withdrawn when the exit says so.
    void recalculateVoIPBehaviorForTerminationWithContext(const WKApplicationProcessExitContext& context);
    // Whether the application is to be launched again in the background on
    // its own: after boot or an install (`bootOrInstall`), or after its exit.
    bool shouldAutoLaunchOnBootOrInstall(bool bootOrInstall);
    bool shouldAutoRelaunchAfterExit() { return shouldAutoLaunchOnBootOrInstall(false); }
    // The scene host holds a termination assertion for the application.
    bool isAnyTerminationAssertionHeld() const;

private:
    friend class KSApplicationTestApi;

    // A count of failures within the window that began at `windowStart`.
    struct FailureWindow {
        std::uint8_t count = 0;
        std::optional<Date> windowStart;
        int effectiveCount();
        void note();
    };

    void didSuspend();
    void postActivationStateChange(KSApplicationActivationState state);
    void setHasBeenFrontmost(bool hasBeenFrontmost) { _hasBeenFrontmost = hasBeenFrontmost; }
    // "NOT RUNNING", ...; nothing for a value beyond the states.
    static std::optional<std::string> _stringForActivationState(KSApplicationActivationState state);
    std::string activationStateToString() const;
    // Whether a deactivation report fits the current state; logged either way.
    bool acceptsDeactivation(bool eventsOnly, bool willDeactivate) const;
    void postDisplayNotification(std::string_view name, std::optional<bool> suspended);
    void sendDidLaunchNotification(bool suspended);
    // After repeated exits, a side application that keeps ending leaves the side.
    void resetSideApplicationIfShown();
    int _effectiveFailedLaunchCount() { return _failedLaunches.effectiveCount(); }
    int _effectiveNonUserKillExitCount() { return _nonUserKillExits.effectiveCount(); }
    void _setAutoLaunchForVoIP(bool autoLaunch);
    // It declares the "external-accessory" background mode and one of its
    // processes is connected to an accessory.
    bool shouldAutoRelaunchForEA() const;
    void transientResumeForType(std::uint32_t type);
    std::string transientIdentifier() const;

    KSApplication& _application;
    RWSApplicationDataStore& _dataStore;

    mutable std::mutex _processStateMutex;
    std::shared_ptr<const WKProcessState> _threadUnsafe_processState;
    std::uint64_t _processStateReportNumber = 0;

    std::shared_ptr<WKApplicationProcess> _launchedProcess;
    std::shared_ptr<const WKApplicationProcessExitContext> _exitContext;
    std::int64_t _classicMode = -1;
    FailureWindow _failedLaunches;
    FailureWindow _nonUserKillExits;
    int _voipFailedLaunches = 0;

    std::uint64_t _token = 0;
    bool _activatedOnce = false;
    bool _hasBeenFrontmost = false;
    bool _isBeingDebugged = false;
    bool _isAnimatingActivation = false;
    bool _isAnimatingDeactivation = false;
    KSApplicationActivationState _activationState = KSApplicationActivationState::NotRunning;
    bool _isMutatingActivationState = false;
    // Changes asked for while observers were being told of one, in order.
    std::deque<KSApplicationActivationState> _deferredActivationStates;
    std::uint32_t _applicationState = 1;

    // Transient resumes: the kinds in force (bits), their process assertion
    // and the timer that ends them.
    std::uint32_t _transientResumeTypes = 0;
    std::shared_ptr<RWSProcessAssertion> _transientProcessAssertion;
    std::shared_ptr<SWTimer> _transientSuspendTimer;
    Date _transientSuspendDate;
};
