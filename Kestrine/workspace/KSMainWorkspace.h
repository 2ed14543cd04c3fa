#pragma once

#include "foundation/Object.h"
#include "sillwork/SWTransactionObserver.h"
#include "sillwork/SWWatchdogDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSAlertManager;
class KSApplication;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;
class KSWorkspaceApplication;
class KSWorkspaceTransaction;
class SWEventQueueEvent;
class SWEventQueueLock;
class SWWatchdog;
class WKDisplayLayoutTransition;
class WKSDisplay;
class WKWorkspaceEventQueue;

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
// "KSWorkspaceFinishInitialization". Main thread only.
class KSMainWorkspace final : public Object, public SWTransactionObserver, public SWWatchdogDelegate {
public:
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;
    // Fills a new request.
    using Builder = std::function<void(const Request& request)>;
    // Asked when the request's event runs; NO refuses the request.
    using Validator = std::function<bool(const Request& request)>;

    static constexpr const char* kSuspendedLockReason = "KSWorkspaceSuspended";
    static constexpr const char* kFinishInitializationEventName = "KSWorkspaceFinishInitialization";
    static constexpr const char* kCurrentTransactionLockReason = "CurrentTransaction";

    static std::shared_ptr<KSMainWorkspace> sharedInstance();
    static std::shared_ptr<KSMainWorkspace> sharedInstanceIfExists();

    // Makes the main workspace when there is none yet and resumes it, which
    // lets the events queued meanwhile run after finish-initialization.
    // Logged to the host's workspace category; a second call changes nothing.
    static void start();

    // Use sharedInstance: there is one main workspace.
    KSMainWorkspace();
    ~KSMainWorkspace() override;

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<WKWorkspaceEventQueue>& eventQueue() const { return _eventQueue; }
    bool isSuspended() const { return _suspensionLock != nullptr; }
    bool isInitialized() const { return _initialized; }
    // The main screen's alerts.
    const std::shared_ptr<KSAlertManager>& alertManager() const { return _alertManager; }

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

    // NO only when the request fails its launch preflight (it is declined
    // "Failed preflight"); every later refusal declines it inside its event.
    bool _executeTransitionRequestOptionsValidator(const Request& request, std::uint64_t options,
                                                   Validator validator);

    // The running transaction, or nullptr.
    const std::shared_ptr<KSWorkspaceTransaction>& currentTransaction() const { return _currentTransaction; }
    // Installs the transaction (nullptr clears): it takes the queue's lock
    // "CurrentTransaction" and begins. The new lock is taken before the old
    // one is given back, so no queued event runs between two transactions.
    void setCurrentTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction);

    // Transaction selection. The request's own provider is asked first (and
    // then dropped), the fallback when it gives none; the transaction must
    // carry the request, and becomes the current one. NO when no
    // transaction results. Only inside a workspace event.
    using TransactionProvider = std::function<std::shared_ptr<KSMainWorkspaceTransaction>(const Request& request)>;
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
    std::shared_ptr<KSMainWorkspaceTransaction> transactionForTransitionRequest(const Request& request);
    std::shared_ptr<KSMainWorkspaceTransaction> transactionForTransitionRequestDeactivatingAlerts(const Request& request);
    // Under the lock screen when the activating application asks for it;
    // else over the main alert to take down (the lock screen's own
    // transaction for the lock screen); else the ordinary switch.
    std::shared_ptr<KSMainWorkspaceTransaction> _selectTransactionForAppActivationRequest(const Request& request);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForAppActivationRequestCanDeactivateAlerts(const Request& request, bool canDeactivateAlerts);
    std::shared_ptr<KSMainWorkspaceTransaction>
    _selectTransactionForAppActivationUnderMainScreenLockRequest(const Request& request);
    // The alert to activate goes up over the applications when no alert is
    // active, else over the active alert (the lock screen's own transactions
    // when the lock screen comes or goes).
    std::shared_ptr<KSMainWorkspaceTransaction> _selectTransactionForAlertActivationRequest(const Request& request);

    // The registry's record for a bundle identifier, or nullptr.
    std::shared_ptr<KSApplication> _applicationForIdentifier(const std::string& bundleIdentifier) const;

    // SWTransactionObserver: only the current transaction is observed.
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;
    // SWWatchdogDelegate: logs only; the transaction is left to run.
    void watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) override;

    // How often in a row a return to the home screen after a failed
    // transaction may itself fail before the workspace stops trying.
    static constexpr int kMaximumFailedHomeFallbacks = 3;

private:
    void _suspend();
    void _resume();
    void _finishInitialization();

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

    bool _initialized = false;
    const std::shared_ptr<WKSDisplay> _display;
    const std::shared_ptr<WKWorkspaceEventQueue> _eventQueue;
    const std::shared_ptr<KSAlertManager> _alertManager;
    std::shared_ptr<SWEventQueueLock> _suspensionLock;
    const std::shared_ptr<WKDisplayLayoutTransition> _displayLayoutTransition;
    std::shared_ptr<KSWorkspaceTransaction> _currentTransaction;
    std::shared_ptr<SWEventQueueLock> _currentTransactionLock;
    std::shared_ptr<SWWatchdog> _transactionWatchdog;
    int _failedHomeFallbacks = 0;
};
