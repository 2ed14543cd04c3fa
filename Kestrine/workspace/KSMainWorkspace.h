#pragma once

#include "animations/KSAnimationProviders.h"
#include "workspace/KSReachabilityObserver.h"
#include "workspace/KSTrellisEnablement.h"
#include "workspace/KSWorkspaceLauncher.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "sillwork/SWTransactionObserver.h"
#include "sillwork/SWWatchdogDelegate.h"
#include "welkin/WKApplicationProcessObserver.h"
#include "welkin/WKProcessManagerObserver.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKSystemServiceDelegate.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

class KSActivationSettings;
class KSAlertItemProvider;
class KSAlertManager;
class KSAlertTransactionProvider;
class KSAssistantWorkspaceProvider;
class KSBacklightWorkspaceProvider;
class KSCorvidWorkspaceProvider;
class KSFullScreenAlertManager;
class KSHomeScreenWorkspaceProvider;
class KSLockScreenTransactionProvider;
class KSMultitaskingWorkspaceProvider;
class KSInterfaceOrientationHost;
class KSNotificationsWorkspaceProvider;
class KSScreenTimeTrackingController;
class KSReachabilityWorkspaceProvider;
class KSSearchWorkspaceProvider;
class KSSetupStateProvider;
class KSStatusBarWorkspaceProvider;
class KSApplication;
class KSMainWorkspaceTransaction;
class KSWindow;
class KSWindowSelfHostWrapper;
class KSMainWorkspaceTransitionRequest;
class KSWorkspaceApplication;
class KSWorkspaceSlaving;
class KSWorkspaceTransaction;
class SWEventQueueEvent;
class SWEventQueueLock;
class SWStateCaptureHandle;
class SWTimer;
class UserDefaultsObservation;
class SWWatchdog;
class WKDisplayLayoutTransition;
class WKSDisplay;
class WKWorkspaceEventQueue;
class WKSAction;
class WKSOpenApplicationError;
class WKSOpenApplicationRequest;
class WKSProcessHandle;
class WKSystemService;

// Posted on the in-process centre, without an object, when setup is over:
// its application exited and setup mode ended.
inline constexpr std::string_view KSSetupGreetelCompletedNotification = "KSSetupGreetelCompletedNotification";
// Posted on the in-process centre, without an object, when side-by-side
// multitasking (Trellis) is turned on or off.
inline constexpr std::string_view KSTrellisEnabledStateChangedNotification = "KSTrellisEnabledStateChangedNotification";

// Posted by the application object, without an object, when the process's
// memory-pressure status changes.
inline constexpr std::string_view KSMemoryPressureUnderPressureNotification = "KSMemoryPressureUnderPressureNotification";
inline constexpr std::string_view KSMemoryPressureReturnedToNormalNotification =
    "KSMemoryPressureReturnedToNormalNotification";

// Posted, without an object, just before the main display enters and leaves
// secure mode (while it shows content no other process may draw over).
inline constexpr std::string_view KSDeviceWillEnableDisplaySecureModeNotification =
    "KSDeviceWillEnableDisplaySecureModeNotification";
inline constexpr std::string_view KSDeviceWillDisableDisplaySecureModeNotification =
    "KSDeviceWillDisableDisplaySecureModeNotification";

// Bits of the options a request is made with; they shape its application context.
inline constexpr std::uint64_t kKSWorkspaceRequestOptionDeactivateSide = 1;
inline constexpr std::uint64_t kKSWorkspaceRequestOptionBackground = 2;
inline constexpr std::uint64_t kKSWorkspaceRequestOptionAnimationDisabled = 4;

// The workspace of the main display: it turns each request to change what is
// on screen into one named event on the scene host's workspace event queue,
// checks it when the event runs, and carries it out as the single current
// transaction, which holds the queue until it completes.
//
// It is made suspended, holding the queue, so that nothing queued during
// start-up runs before `start`; the first event to run then is
// "KSWorkspaceFinishInitialization". From then on it follows every
// application process (launch, state, debugging, exit) and every scene of the
// main display, and keeps the application records in step with them.
// Main thread only.
class KSMainWorkspace final : public Object,
                              public SWTransactionObserver,
                              public SWWatchdogDelegate,
                              public WKProcessManagerObserver,
                              public WKApplicationProcessObserver,
                              public WKSceneManagerObserver,
                              public KSReachabilityObserver,
                              public WKSystemServiceDelegate {
public:
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;
    // Fills a new request.
    using Builder = std::function<void(const Request& request)>;
    // Asked when the request's event runs; false refuses the request.
    using Validator = std::function<bool(const Request& request)>;

    static constexpr const char* kSuspendedLockReason = "KSWorkspaceSuspended";
    static constexpr const char* kFinishInitializationEventName = "KSWorkspaceFinishInitialization";
    static constexpr const char* kCurrentTransactionLockReason = "CurrentTransaction";

    // What the features above the workspace provide it, each a small
    // interface a feature implements. The locator makes the workspace with
    // them (core/KSWorkspaceProviders), and the shell adds the car
    // screen's, made over the workspace, as it starts it; only the car
    // screen's may be left empty, for a shell that runs without one.
    struct Providers {
        // The car screen's side of the workspace.
        std::shared_ptr<KSCorvidWorkspaceProvider> corvid{};
        // What the transition animations reach of the features.
        KSAnimationProviders animations{};
        // The alerts' transactions the workspace chooses among.
        std::shared_ptr<KSAlertTransactionProvider> alertTransactions{};
        // The alert items the workspace puts up.
        std::shared_ptr<KSAlertItemProvider> alertItems{};
        // The lock screen and its transactions.
        std::shared_ptr<KSLockScreenTransactionProvider> lockScreen{};
        // Setup and the sync with a computer.
        std::shared_ptr<KSSetupStateProvider> setup{};
        // The assistant and what it keeps of applications.
        std::shared_ptr<KSAssistantWorkspaceProvider> assistant{};
        // The notification centre and the banners.
        std::shared_ptr<KSNotificationsWorkspaceProvider> notifications{};
        // Search and the today view.
        std::shared_ptr<KSSearchWorkspaceProvider> search{};
        // The home screen, multitasking and the status bar.
        std::shared_ptr<KSHomeScreenWorkspaceProvider> homeScreen{};
        std::shared_ptr<KSMultitaskingWorkspaceProvider> multitasking{};
        std::shared_ptr<KSStatusBarWorkspaceProvider> statusBar{};
        // The backlight and the orientation lock.
        std::shared_ptr<KSBacklightWorkspaceProvider> backlight{};
        // Reachability.
        std::shared_ptr<KSReachabilityWorkspaceProvider> reachability{};

        // Takes each provider `given` holds; one it leaves empty stays as it is.
        void adopt(Providers given);
    };

    // The shell's service locator makes the workspace through this, with
    // the providers the features give it from the start.
    static std::shared_ptr<KSMainWorkspace> create(Providers providers);

    // Makes the main workspace when there is none yet and resumes it, which
    // lets the events queued meanwhile run after finish-initialization.
    // The providers given join those the workspace was made with (one left
    // empty keeps what it had). Logged to the host's workspace category; a
    // second call changes nothing (nor the providers the first one gave).
    static void start(Providers providers);
    static void start() { start(Providers{}); }

    // Use sharedInstance: there is one main workspace.
    KSMainWorkspace();
    ~KSMainWorkspace() override;

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<WKWorkspaceEventQueue>& eventQueue() const { return _eventQueue; }
    bool isSuspended() const { return _suspensionLock != nullptr; }
    bool isInitialized() const { return _initialized; }
    // The main screen's alerts.
    const std::shared_ptr<KSFullScreenAlertManager>& fullScreenAlertManager() const { return _alertManager; }
    // The same manager as the alerts' own kind of it, for a caller that sees
    // that kind's definition: the workspace's own code asks the one above.
    template <class Manager = KSAlertManager> std::shared_ptr<Manager> alertManager() const {
        return std::dynamic_pointer_cast<Manager>(_alertManager);
    }
    // The one launcher: every launch of an application on the main display
    // goes through it.
    KSWorkspaceLauncher& launcher() { return _launcher; }
    // true from the start of a lock alert's activation to its end.
    bool alertManagerIsActivatingLockAlert() const;
    // true while a foreground application scene of the main display asks for
    // the idle timer to be disabled.
    bool wantsIdleTimerDisabled() const;
    // Seconds until the screen auto-locks: -1 while a foreground application
    // scene wants the idle timer disabled, else the shell's auto-lock time.
    double autoLockTime() const;
    // Seconds until the screen auto-dims, by the same rule.
    double autoDimTime() const;
    // true while the home screen is what the main display shows: no
    // foreground application scene and no active alert.
    bool isKestrineActive() const;

    // A request for the main display with the option bits applied.
    Request createRequestWithOptions(std::uint64_t options);
    // Labelled "ActivateApplication = <bundle identifier>", activating the
    // entity, in the background when its "suspended" setting is set.
    Request
    createRequestForApplicationActivationOptions(const std::shared_ptr<KSWorkspaceApplication>& application,
                                                 std::uint64_t options);
    // Makes a request, lets the builder (may be empty) fill it and executes it.
    bool requestTransitionWithOptionsBuilderValidator(std::uint64_t options, const Builder& builder,
                                                      Validator validator);
    bool requestTransitionWithBuilder(const Builder& builder);
    bool executeTransitionRequest(const Request& request);
    bool executeTransitionRequestWithValidator(const Request& request, Validator validator);

    // The running transaction, or nullptr.
    const std::shared_ptr<KSWorkspaceTransaction>& currentTransaction() const { return _currentTransaction; }

    // A slave, held weakly, is asked for slave transactions for each
    // transaction the workspace makes for a request; one already added is
    // not added twice.
    void addSlave(const std::shared_ptr<KSWorkspaceSlaving>& slave);
    void removeSlave(const KSWorkspaceSlaving* slave);
    // Installs the transaction (nullptr clears): it takes the queue's lock
    // "CurrentTransaction" and begins. The new lock is taken before the old
    // one is given back, so no queued event runs between two transactions.
    void setCurrentTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction);

    // Transaction selection. The request's own provider is asked first (and
    // then dropped), the fallback when it gives none; the transaction must
    // carry the request, and becomes the current one. false when no
    // transaction results. Only inside a workspace event.
    using TransactionProvider = std::function<std::shared_ptr<KSMainWorkspaceTransaction>(const Request& request)>;
    std::shared_ptr<KSMainWorkspaceTransaction> transactionForTransitionRequest(const Request& request);
    std::shared_ptr<KSMainWorkspaceTransaction> transactionForTransitionRequestDeactivatingAlerts(const Request& request);
    // Under the lock screen when the activating application asks for it;
    // else over the main alert to take down (the lock screen's own
    // transaction for the lock screen); else the ordinary switch.
    std::shared_ptr<KSMainWorkspaceTransaction> selectTransactionForAppActivationRequest(const Request& request);
    // A new request (the side role deactivating) that lays out the
    // application, or the home screen when there is none, under the lock screen.
    using ResultBlock = std::function<void(const std::shared_ptr<const WKSOpenApplicationError>& error)>;
    // An application that exited while marked for a relaunch comes back: in
    // the background when it is to come back suspended, on screen while the
    // UI is unlocked, otherwise beneath the lock screen.
    std::shared_ptr<KSMainWorkspaceTransaction>
    selectTransactionForAppRelaunch(const std::shared_ptr<KSWorkspaceApplication>& application);
    // Background launches running beside the current transaction, each until it completes.
    const std::set<std::shared_ptr<KSWorkspaceTransaction>>& _activeSuspendedWorkspaceTransitions() const {
        return _suspendedTransitions;
    }

    // The registry's record for a bundle identifier, or nullptr.
    std::shared_ptr<KSApplication> applicationForIdentifier(const std::string& bundleIdentifier) const;
    // The car screen's side, or nullptr while the shell runs without one.
    KSCorvidWorkspaceProvider* corvid() const { return _providers.corvid.get(); }
    const Providers& providers() const { return _providers; }
    // A new request that lays out the application, or the home screen when
    // there is none, under the lock screen.
    std::shared_ptr<KSMainWorkspaceTransaction> selectTransactionForAppActivationUnderMainScreenLock(
        const std::shared_ptr<KSWorkspaceApplication>& application);

    // Reachability of the application in front: its content moves down into
    // a window of its own ("AppReachabilityWindow", hosting the scene-layout
    // window) below a band of blurred wallpaper ("AppReachabilityEffectWindow");
    // a tap on the band ends it, a swipe down on it shows the notification
    // centre. Without an application in front the home screen's own
    // reachability is ended instead.
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    bool isApplicationReachabilityActive() const { return _reachabilityWindow != nullptr; }
    void disableReachabilityImmediately(bool immediately);
    void handleCancelReachabilityRecognizer();
    void handleRevealNotificationCenterGesture();

    // SWTransactionObserver: only the current transaction is observed.
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;
    // SWWatchdogDelegate: logs only; the transaction is left to run.
    void watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) override;

    // Process observation. The host tells these on its process-event queue;
    // each hops to the main queue before it touches anything.
    void processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>& manager,
                                     const std::shared_ptr<WKProcess>& process) override;
    void processDidExit(const std::shared_ptr<WKProcess>& process) override;
    void applicationProcessWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) override;
    void applicationProcessDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) override;
    void applicationProcessDebuggingStateDidChange(const std::shared_ptr<WKApplicationProcess>& process) override;
    void processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>& process,
                                               const std::shared_ptr<const WKProcessState>& fromState,
                                               const std::shared_ptr<const WKProcessState>& toState) override;
    void applicationProcessDidExitWithContext(
        const std::shared_ptr<WKApplicationProcess>& process,
        const std::shared_ptr<const WKApplicationProcessExitContext>& context) override;

    // The shell is about to exit (shutdown, restart or user switch pending).
    static bool isShellPendingExit();

    // Applications that want to come back after an exit but were killed for
    // memory wait in a list; a repeating timer launches them one at a time
    // in the background, and stops when the list is empty or under memory
    // pressure ("KSMemoryPressureUnderPressureNotification"), restarting when
    // the pressure is relieved ("KSMemoryPressureReturnedToNormalNotification").
    static constexpr TimeInterval kRelaunchInterval = 15.0;
    const std::vector<std::shared_ptr<KSApplication>>& _applicationsToRelaunch() const { return _pendingRelaunches; }
    bool _isRelaunchTimerScheduled() const { return _relaunchTimer != nullptr; }

    // Display secure mode: the processes of the applications that were in
    // front on the main display when it began, while they stay in the
    // foreground; none outside secure mode, and none once the last has left
    // the foreground. They may go on drawing.
    const std::optional<std::set<pid_t>>& foregroundAppPidsWhenDisplaySecureModeWasEnabled() const {
        return _foregroundAppPidsWhenDisplaySecureModeWasEnabled;
    }

    // Who gets the main display's hardware events: the shell while an alert,
    // a modal alert, the notification centre or the keyboard application
    // switcher is up; otherwise the front-most application. Asked again
    // whenever one of those changes.
    void updateFrontMostApplicationEventPort();

    // Side-by-side multitasking: on when the "trellisEnabled" preference is,
    // the management profiles allow multitasking and the device can show a
    // side application. When it goes off, a side application leaves the screen.
    bool isTrellisEnabled() const { return _trellis->isEnabled(); }

    // Scene observation: only scenes of the main display. Each update noted
    // before its commit is matched, in order, by exactly one commit, which
    // tells the application whether that update activated it.
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& manager,
                                              const std::shared_ptr<WKScene>& scene,
                                              const std::shared_ptr<WKSceneClient>& client) override;
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;
    void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<WKSceneManager>& manager,
                                                           const std::shared_ptr<WKScene>& scene,
                                                           std::uint64_t transactionID) override;
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<WKSceneManager>& manager,
                                                                 const std::shared_ptr<WKScene>& scene,
                                                                 std::uint64_t transactionID, bool success) override;

    // How often in a row a return to the home screen after a failed
    // transaction may itself fail before the workspace stops trying.
    static constexpr int kMaximumFailedHomeFallbacks = 3;

    // --- Requests of other processes to open applications (the system
    // service's delegate). Main thread only.
    void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<WKSystemService>& service,
                                                       const std::optional<std::string>& bundleIdentifier,
                                                       const CanActivateResult& result) override;
    void systemServiceHandleOpenApplicationRequestWithCompletion(
        const std::shared_ptr<WKSystemService>& service, const std::shared_ptr<const WKSOpenApplicationRequest>& request,
        const OpenApplicationCompletion& completion) override;

    // --- The system service's other requests. Main thread only.
    // A workspace event, "WKSystemService-HandleActions", hands the actions
    // to the action handler.
    void systemServiceHandleActionsOriginWithResult(const std::shared_ptr<WKSystemService>& service,
                                                   const std::vector<std::shared_ptr<WKSAction>>& actions,
                                                   const std::shared_ptr<WKSProcessHandle>& origin,
                                                   const HandleActionsResult& result) override;
    // Only a sender the reset manager lets ask for a reset (one with the wipe
    // entitlement, or a system client) begins one; a refusal or a request
    // the reset manager does not take answers false and changes nothing. The
    // answer says that the reset was begun, not that it finished.
    void systemServiceDataResetOriginCompletion(const std::shared_ptr<WKSystemService>& service,
                                               const WKSDataResetRequest& request,
                                               const std::shared_ptr<WKSProcessHandle>& origin,
                                               const std::function<void(bool begun)>& completion) override;
    // Another process may announce the shell's exit only with the shutdown
    // entitlement (kShutdownEntitlement).
    static constexpr std::string_view kShutdownEntitlement = "com.orvane.welkin.shutdown";
    bool systemServiceMayPrepareForExitFromOrigin(const std::shared_ptr<WKSystemService>& service,
                                                  const std::shared_ptr<WKSProcessHandle>& origin) override;
    // Tells the restart manager that the exit is imminent; the relaunch flag
    // changes nothing here.
    void systemServicePrepareForExitAndRelaunch(const std::shared_ptr<WKSystemService>& service,
                                                bool relaunch) override;
    // The lock-out controller's answer.
    void systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<WKSystemService>& service,
                                                         const std::function<void(bool)>& result) override;

    // A running application entitled to serve views that holds a process
    // assertion for a view service counts as visible though it is not on
    // screen. The application-state monitor is asked and waited for, at most
    // kViewServiceQueryTimeout seconds.
    static constexpr double kViewServiceQueryTimeout = 2.0;

private:
    friend class KSMainWorkspaceTestApi;

    // The shell's interface orientation, once the shell has registered it.
    static const std::shared_ptr<KSInterfaceOrientationHost>& _orientationHost();

    // false only when the request fails its launch preflight (it is declined
    // "Failed preflight"); every later refusal declines it inside its event.
    bool _executeTransitionRequestOptionsValidator(const Request& request, std::uint64_t options,
                                                   Validator validator);
    // A request for the switcher while a folder closes goes to the front of
    // the queue, so the switcher does not wait behind what follows the folder.
    static bool _opensSwitcherOverClosingFolder(const KSMainWorkspaceTransitionRequest& request);
    // The retired photo application does not launch: the user is told so,
    // and offered to move what its library still holds.
    static void _offerMigrationFromRetiredPhotoApplication();
    bool _executeApplicationTransitionRequest(const Request& request);
    // The active alert is the one to deactivate; an alert that takes the
    // switcher down brings back what the switcher showed behind it.
    bool _executeAlertTransitionRequest(const Request& request);
    bool _setCurrentTransactionForRequestFallbackProvider(const Request& request,
                                                          const TransactionProvider& fallbackProvider);
    // A transaction prepared for a caller, not installed: only from a
    // transaction or inside a workspace event.
    std::shared_ptr<KSMainWorkspaceTransaction>
    _transactionForTransitionRequestCanDeactivateAlerts(const Request& request, bool canDeactivateAlerts);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForAppActivationRequestCanDeactivateAlerts(const Request& request, bool canDeactivateAlerts);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForAppActivationUnderMainScreenLockRequest(const Request& request);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForAppActivationUnderMainScreenLockWithResult(
        const std::shared_ptr<KSWorkspaceApplication>& application, ResultBlock result);
    // The lock screen comes back over the front-most application, or over
    // the given one: beneath it the home screen (the setup application during
    // setup, or when forced). Leaving a non-phone application while not
    // authenticated, the lock screen asks it to animate out in 0.4 s.
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForReturningToTheLockScreenWithResult(ResultBlock result);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForReturningToTheLockScreenFromAppForceToGreetelWithResult(
        const std::shared_ptr<KSWorkspaceApplication>& application, bool forceToGreetel, ResultBlock result);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForReturningToTheLockScreenWithRequestFromApp(
        const Request& request, const std::shared_ptr<KSWorkspaceApplication>& application);
    // The alert to activate goes up over the applications when no alert is
    // active, else over the active alert (the lock screen's own transactions
    // when the lock screen comes or goes).
    std::shared_ptr<KSMainWorkspaceTransaction> _selectTransactionForAlertActivationRequest(const Request& request);
    void _exitReachabilityModeWithCompletion(std::function<void()> completion);
    // The setup application finished launching: the UI is locked behind it,
    // unless a start-up transition is still under way.
    void _handleGreetelLaunchFinished();
    // true when the setup application is to be relaunched: setup is not over.
    // Otherwise setup ends here.
    bool _handleSetupExited(const std::shared_ptr<KSApplication>& application);
    // The record learns of the exit; true when the exited process was the
    // setup application's and it is to be relaunched (it is then flagged
    // with its process setting "relaunchAfterExiting").
    bool _applicationProcessExitedWithContext(const std::shared_ptr<WKApplicationProcess>& process,
                                              const std::shared_ptr<const WKApplicationProcessExitContext>& context);
    // The transaction that takes an application whose process exited for good
    // off the main display's layout (without animation); nullptr when it is
    // not laid out. While the device is locked out, the lock screen comes
    // back instead, without animation.
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForAppExited(const std::shared_ptr<KSWorkspaceApplication>& application);
    void _scheduleRelaunchTimerIfNecessary();
    void _launchNextPendedAutoLaunchApp();
    void _invalidateRelaunchTimer();
    void _memoryPressureWarn();
    void _memoryPressureRelieved();
    void _deviceWillEnableDisplaySecureMode();
    void _deviceWillDisableDisplaySecureMode();
    void _noteSceneUpdateDidActivateAppWithSceneIdentifier(bool didActivate, const std::string& sceneIdentifier);
    // A new record of what a request from another process says of its activation.
    std::shared_ptr<KSActivationSettings>
    _commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(
        const Value& options, bool isTrustedRequest, const std::shared_ptr<WKSProcessHandle>& origin) const;
    // The application to open, or nullptr with `outError` set (nullptr and no
    // error for a request that names no application).
    std::shared_ptr<KSApplication> _validateRequestToOpenApplicationOptionsOriginError(
        const std::optional<std::string>& bundleIdentifier, const Value& options,
        const std::shared_ptr<WKSProcessHandle>& origin, std::shared_ptr<const WKSOpenApplicationError>* outError) const;
    void _handleOpenApplicationRequestOptionsOriginWithResult(const std::optional<std::string>& bundleIdentifier,
                                                              const Value& options,
                                                              const std::shared_ptr<WKSProcessHandle>& origin,
                                                              const OpenApplicationCompletion& result);
    // The road of a URL another process asks to open (of any request from an
    // untrusted one): an unsafe dial URL needs kAllowAllCallURLs, a requester
    // out of sight or an extension needs the background entitlement, and a
    // locked device is unlocked only for an entitled requester, under the
    // implicit-unlock rule, or for an allowed extension that asks. Then the
    // URL goes to its application (the data-activation application in the
    // background). Main thread.
    void _handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
        const std::string& url, const std::optional<std::string>& bundleIdentifier, const Value& options,
        std::shared_ptr<KSActivationSettings> activationSettings, const std::shared_ptr<WKSProcessHandle>& origin,
        const OpenApplicationCompletion& result);
    // Whether a locked device may be unlocked for the request without its
    // asking; `outReason` (may be null) says why when it may.
    bool _canImplicitlyUnlockAtLockScreenWhileAuthenticatedFromOriginGivenOriginTrustedRequestOutReason(
        const std::shared_ptr<WKSProcessHandle>& origin, const std::optional<std::string>& launchOrigin,
        bool trustedRequest, std::string* outReason) const;
    void _attemptUnlockToApplicationShowPasscodeOriginCompletion(const std::shared_ptr<KSApplication>& application,
                                                                 bool showPasscode,
                                                                 const std::shared_ptr<WKSProcessHandle>& origin,
                                                                 std::function<void(bool unlocked)> completion);
    bool _isApplicationRunningAsViewService(const std::shared_ptr<KSApplication>& application) const;

    // Gives the transaction the slave transactions of every slave for its request.
    void _addSlaveTransactionsToTransaction(const std::shared_ptr<KSMainWorkspaceTransaction>& transaction,
                                            const Request& request);
    void _suspend();
    void _resume();
    void _finishInitialization();
    // The alert manager, the current transaction, the event queue and the
    // daemon handlers, each in the state dumps under its own "Kestrine - " title.
    void _addStateCaptureHandlers();

    bool _preflightTransitionRequest(const Request& request) const;
    void _determineSourceForTransitionRequest(const Request& request) const;
    std::shared_ptr<SWEventQueueEvent> _eventForRequest(const Request& request, bool absorbable,
                                                        std::shared_ptr<KSWorkspaceTransaction> transaction,
                                                        Validator validator, double requestTime);
    void _runRequestEvent(const Request& request, bool absorbable,
                          const std::shared_ptr<KSWorkspaceTransaction>& transaction,
                          const Validator& validator, double requestTime);
    // Each application of the request is known and may launch now; declines otherwise.
    bool _checkApplicationsOfRequest(const Request& request, double requestTime) const;
    void _clearCurrentTransactionIfStill(const std::shared_ptr<KSWorkspaceTransaction>& transaction);
    void _noteRootTransactionCompletion(const std::shared_ptr<KSWorkspaceTransaction>& transaction);

    void _observeProcessesAndScenes();
    // Runs `work` on the main queue while the workspace exists.
    void _performOnMainQueue(std::function<void(KSMainWorkspace& workspace)> work);
    void _applicationProcessDidExitWithContextOnMainQueue(
        const std::shared_ptr<WKApplicationProcess>& process,
        const std::shared_ptr<const WKApplicationProcessExitContext>& context);

    // Memory pressure and display secure mode.
    void _observeDeviceStateNotifications();
    // Power-event tracking follows its preference from its first change on.
    void _observePowerEventTracking();
    // The events an exit queues. "ApplicationExited": the layout loses an
    // application that exited in the foreground. "ReturnToLockscreenFrom
    // ApplicationExited": on a locked-out device the lock screen comes back
    // (over the setup application when it is to be relaunched).
    // "RelaunchAfterApplicationExited": the application comes back, in the
    // background when suspended; nothing when it already runs again.
    std::shared_ptr<SWEventQueueEvent>
    _exitEventForApplication(const std::shared_ptr<KSApplication>& application);
    std::shared_ptr<SWEventQueueEvent>
    _returnToLockScreenEventForExitedApplication(const std::shared_ptr<KSApplication>& application,
                                                 bool forceToGreetel);
    std::shared_ptr<SWEventQueueEvent>
    _relaunchEventForApplication(const std::shared_ptr<KSApplication>& application, bool suspended,
                                 bool foregroundExit);
    void _installTransactionForAppExited(const std::shared_ptr<KSApplication>& application);

    bool _initialized = false;
    Providers _providers;
    std::vector<std::shared_ptr<KSApplication>> _pendingRelaunches;
    std::shared_ptr<SWTimer> _relaunchTimer;
    // As the application object last announced its memory pressure.
    bool _underMemoryPressure = false;
    std::optional<std::set<pid_t>> _foregroundAppPidsWhenDisplaySecureModeWasEnabled;
    // Registrations made while the workspace is made, ended with it.
    std::vector<std::shared_ptr<Object>> _notificationObservers;
    std::vector<std::shared_ptr<SWStateCaptureHandle>> _stateCaptureHandles;
    std::shared_ptr<UserDefaultsObservation> _powerEventTrackingObservation;
    std::unique_ptr<KSTrellisEnablement> _trellis;
    // Per scene identifier, whether each update noted and not yet committed activated it.
    std::map<std::string, std::deque<bool>, std::less<>> _appActivationFlagsForSceneUpdates;
    const std::shared_ptr<WKSDisplay> _display;
    const std::shared_ptr<WKWorkspaceEventQueue> _eventQueue;
    // The main screen's KSMainAlertManager, made by the alerts as the workspace is made.
    std::shared_ptr<KSFullScreenAlertManager> _alertManager;
    KSWorkspaceLauncher _launcher{*this};
    std::shared_ptr<KSWindow> _reachabilityWindow;
    std::shared_ptr<KSWindowSelfHostWrapper> _reachabilityHostWrapper;
    std::shared_ptr<KSWindow> _reachabilityEffectWindow;
    std::shared_ptr<KSScreenTimeTrackingController> _screenTimeTrackingController;
    std::shared_ptr<SWEventQueueLock> _suspensionLock;
    const std::shared_ptr<WKDisplayLayoutTransition> _displayLayoutTransition;
    std::shared_ptr<KSWorkspaceTransaction> _currentTransaction;
    std::vector<std::weak_ptr<KSWorkspaceSlaving>> _slaves;
    std::set<std::shared_ptr<KSWorkspaceTransaction>> _suspendedTransitions;
    std::shared_ptr<SWEventQueueLock> _currentTransactionLock;
    std::shared_ptr<SWWatchdog> _transactionWatchdog;
    int _failedHomeFallbacks = 0;
};
