/*
 * Carries an application's recorded scene updates from a launched or already running process to
 * one synchronized commit. _begin finds or launches the process, whose reports come back through a
 * ProcessObserver and lead to _becomeReady; from there _commit runs, at once or when
 * performSynchronizedCommit is called. The flags _ready, _commitRequested and _committed let
 * readiness and the commit request arrive in either order and still give one commit. The commit
 * turns the records into child transactions, whose reports are passed on to this transaction's own
 * observers. A process exit while the transaction still runs fails it.
 */
#include "welkin/WKApplicationUpdateScenesTransaction.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessObserver.h"
#include "welkin/WKApplicationUpdateScenesTransactionObserver.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneParameters.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSynchronizedTransactionDelegate.h"
#include "welkin/WKUpdateSceneTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <utility>

// Hears the process on the host's process-event queue and hands each report
// to the transaction on the main queue, in order.
class WKApplicationUpdateScenesTransaction::ProcessObserver final : public Object,
                                                                    public WKApplicationProcessObserver {
public:
    // Holds the transaction weakly because the transaction owns this observer; a strong pointer
    // back would keep both alive for good.
    explicit ProcessObserver(std::weak_ptr<WKApplicationUpdateScenesTransaction> transaction)
        : _transaction(std::move(transaction)) {}

    void applicationProcessWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) override {
        (void)process;
        _report(&WKApplicationUpdateScenesTransaction::_processWillLaunch);
    }
    void applicationProcessDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) override {
        (void)process;
        _report(&WKApplicationUpdateScenesTransaction::_processDidLaunch);
    }
    void applicationProcessDidExitWithContext(
        const std::shared_ptr<WKApplicationProcess>& process,
        const std::shared_ptr<const WKApplicationProcessExitContext>& context) override {
        (void)process, (void)context;
        _report(&WKApplicationUpdateScenesTransaction::_processDidExit);
    }

private:
    void _report(void (WKApplicationUpdateScenesTransaction::*handler)()) {
        // The block captures its own copy of the weak pointer and not the observer, so a report
        // already queued stays valid after the observer is gone, and is dropped if the transaction
        // is. It can also arrive after the transaction has completed, which is why the handlers
        // begin by checking isRunning().
        DispatchQueue::main()->async([transaction = _transaction, handler] {
            if (std::shared_ptr<WKApplicationUpdateScenesTransaction> held = transaction.lock()) {
                ((*held).*handler)();
            }
        });
    }

    const std::weak_ptr<WKApplicationUpdateScenesTransaction> _transaction;
};

// Calls back only those registered observers that implement the wider observer interface; the
// others are passed over. The strong reference in `self` keeps the transaction alive while
// observers run, even if one of them drops the last outside reference.
template <class Call> void WKApplicationUpdateScenesTransaction::_notifyObservers(Call&& call) {
    const auto self = sharedFromThis<WKApplicationUpdateScenesTransaction>();
    enumerateObserversWithBlock([&](SWTransactionObserver& observer) {
        if (auto* updateObserver = dynamic_cast<WKApplicationUpdateScenesTransactionObserver*>(&observer)) {
            call(*updateObserver, self);
        }
    });
}

WKApplicationUpdateScenesTransaction::WKApplicationUpdateScenesTransaction(
    std::string bundleIdentifier, ExecutionContextProvider executionContextProvider)
    : _bundleIdentifier(std::move(bundleIdentifier)),
      _executionContextProvider(std::move(executionContextProvider)) {
    // Checks the member, since the parameter has been moved from by now.
    KS_PARAMETER_ASSERT(!_bundleIdentifier.empty());
    // Until the commit there are no child transactions to wait for, so this milestone is what
    // keeps the transaction from completing early. _commit satisfies it as its last step.
    addMilestone(WKTMilestoneSynchronizedCommit);
}

void WKApplicationUpdateScenesTransaction::updateSceneWithIdentifierParametersTransitionContext(
    const std::string& identifier, const std::shared_ptr<const WKSSceneParameters>& parameters,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(!identifier.empty());
    KS_PARAMETER_ASSERT(parameters != nullptr);
    if (_committed || isComplete()) {
        WKLogSceneManager().error("Refusing the update of scene %{public}@ in %{public}@: it has %{public}s",
                                  identifier, _descriptionProem(), isComplete() ? "completed" : "committed");
        return;
    }
    // The parameters are copied, so later changes by the caller do not reach the recorded update;
    // the transition context is shared with the caller.
    SceneUpdate update{identifier, parameters->copy(), transitionContext};
    auto existing = std::find_if(_updates.begin(), _updates.end(), [&](const SceneUpdate& recorded) {
        return recorded.identifier == identifier;
    });
    // A replacement keeps the place of the record it replaces, and the commit follows this order:
    // recording A, B and then A again commits the newer A first, then B.
    if (existing == _updates.end()) {
        _updates.push_back(std::move(update));
    } else {
        *existing = std::move(update);
    }
}

void WKApplicationUpdateScenesTransaction::setWaitsForSceneCommits(bool waits) {
    KS_ASSERT_MAIN_THREAD();
    _waitsForSceneCommits = waits;
    // Reaches the children already made; those made later take the stored value in
    // _performSynchronizedCommit.
    for (const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate : _sceneUpdates) {
        sceneUpdate->setWaitsForSceneCommit(waits);
    }
}

void WKApplicationUpdateScenesTransaction::performSynchronizedCommit() {
    KS_ASSERT_MAIN_THREAD();
    if (_committed || isComplete()) {
        WKLogSceneManager().error("Ignoring a synchronized commit of %{public}@: it has %{public}s",
                                  _descriptionProem(), isComplete() ? "completed" : "committed");
        return;
    }
    // Too early to commit, as there may be no launched process yet. The request is only
    // remembered, and _becomeReady acts on it; asking again before then changes nothing.
    if (!_ready) {
        _commitRequested = true;
        return;
    }
    _commit();
}

Value::Dictionary WKApplicationUpdateScenesTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = SWTransaction::_customizedDescriptionProperties();
    properties["bundleID"] = _bundleIdentifier;
    Value::Array sceneIdentifiers;
    // Lists the recorded updates, whether or not their child transactions have been made.
    for (const SceneUpdate& update : _updates) {
        sceneIdentifiers.emplace_back(update.identifier);
    }
    properties["sceneIDs"] = Value(std::move(sceneIdentifiers));
    return properties;
}

void WKApplicationUpdateScenesTransaction::updateSceneTransactionDidCreateScene(
    const std::shared_ptr<WKUpdateSceneTransaction>& transaction, const std::shared_ptr<WKScene>& scene) {
    (void)transaction;
    _notifyObservers([&](WKApplicationUpdateScenesTransactionObserver& observer, const auto& self) {
        observer.transactionDidCreateScene(self, scene);
    });
}

void WKApplicationUpdateScenesTransaction::updateSceneTransactionWillUpdateScene(
    const std::shared_ptr<WKUpdateSceneTransaction>& transaction, const std::shared_ptr<WKScene>& scene) {
    (void)transaction;
    _notifyObservers([&](WKApplicationUpdateScenesTransactionObserver& observer, const auto& self) {
        observer.transactionWillUpdateScene(self, scene);
    });
}

void WKApplicationUpdateScenesTransaction::updateSceneTransactionWillCommitUpdate(
    const std::shared_ptr<WKUpdateSceneTransaction>& transaction) {
    // The hook runs before the observers, so a subclass has brought its own state up to date by
    // the time they look at it.
    _noteWillCommitUpdateForScene(transaction->scene());
    _notifyObservers([&](WKApplicationUpdateScenesTransactionObserver& observer, const auto& self) {
        observer.transactionWillCommitSceneUpdate(self, transaction);
    });
}

void WKApplicationUpdateScenesTransaction::updateSceneTransactionDidCommitUpdate(
    const std::shared_ptr<WKUpdateSceneTransaction>& transaction) {
    _noteDidCommitUpdateForScene(transaction->scene());
    _notifyObservers([&](WKApplicationUpdateScenesTransactionObserver& observer, const auto& self) {
        observer.transactionDidCommitSceneUpdate(self, transaction);
    });
}

void WKApplicationUpdateScenesTransaction::_begin() {
    SWTransaction::_begin();
    if (std::shared_ptr<WKApplicationProcess> running = _runningProcess()) {
        // Must come before _becomeReady, which may commit right away and hand _process to the
        // scene updates. Observing a process that already runs also lets its later exit fail the
        // transaction.
        _observeProcess(running);
        _becomeReady();
        return;
    }
    std::shared_ptr<const WKProcessExecutionContext> executionContext =
        _executionContextProvider ? _executionContextProvider() : nullptr;
    std::shared_ptr<WKApplicationProcess> process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            _bundleIdentifier, executionContext);
    // Failing here leaves _process and _processObserver null, which _didComplete has to allow for.
    if (!process) {
        failWithReason(
            LogFormat::format("No installed application has the bundle identifier %@", {_bundleIdentifier}));
        return;
    }
    // Observing comes before launch() so that no launch report is missed; without one the
    // transaction would never become ready.
    _observeProcess(process);
    // A process made by someone else whose launch is already under way
    // refuses this one; its reports come all the same, as it has not started
    // (else it would have been found running).
    process->launch();
}

void WKApplicationUpdateScenesTransaction::_didComplete() {
    // Both are null when the transaction ends before a process was observed, for instance when
    // none could be made.
    if (_process && _processObserver) {
        _process->removeObserver(_processObserver.get());
    }
    SWTransaction::_didComplete();
}

void WKApplicationUpdateScenesTransaction::_performSynchronizedCommit(
    const std::shared_ptr<WKApplicationProcess>& process) {
    const auto self = sharedFromThis<WKApplicationUpdateScenesTransaction>();
    WKSceneManager::synchronizeChanges([&] {
        // Observers and the delegate can call back into this object during the loop. _commit has
        // set _committed by then, so a new update is refused and _updates cannot change under the
        // iteration.
        for (const SceneUpdate& update : _updates) {
            // A failing scene update fails this transaction, which ends the rest.
            if (isComplete()) {
                return;
            }
            const std::shared_ptr<const WKSSceneSettings>& settings = update.parameters->settings();
            std::shared_ptr<WKSDisplay> display = settings->displayIdentity()
                                                      ? settings->displayIdentity()
                                                      : WKDisplayManager::sharedInstance()->mainDisplay();
            auto sceneUpdate = std::make_shared<WKUpdateSceneTransaction>(
                update.identifier, process, std::move(display), settings, update.transitionContext, nullptr,
                [clientSettings = update.parameters->clientSettings()] { return clientSettings; });
            // The wait setting and the observer are in place before the child can begin, because
            // the child may create its scene and start its commit as soon as it does. Keeping it
            // in _sceneUpdates first lets a setWaitsForSceneCommits call made during its begin
            // reach it too.
            sceneUpdate->setWaitsForSceneCommit(_waitsForSceneCommits);
            sceneUpdate->addObserver(self);
            _sceneUpdates.push_back(sceneUpdate);
            // Outside this transaction's own begin, adding the child may already start it, or even
            // finish it, hence the check before begin() below.
            addChildTransaction(sceneUpdate);
            // Inside its own begin this transaction lets no child begin on its
            // own, yet the change must be made inside this block.
            if (!sceneUpdate->hasStarted() && !sceneUpdate->isComplete()) {
                sceneUpdate->begin();
            }
        }
    });
}

void WKApplicationUpdateScenesTransaction::_noteWillCommitUpdateForScene(
    const std::shared_ptr<WKScene>& scene) {
    (void)scene;
}

void WKApplicationUpdateScenesTransaction::_noteDidCommitUpdateForScene(
    const std::shared_ptr<WKScene>& scene) {
    (void)scene;
}

std::shared_ptr<WKApplicationProcess> WKApplicationUpdateScenesTransaction::_runningProcess() const {
    for (const std::shared_ptr<WKApplicationProcess>& process :
         WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(_bundleIdentifier)) {
        // A process with an exit context is already ending, even if it still counts as running.
        // Taking it would tie the scene updates to a process about to go away, so the search goes
        // on and _begin launches another if none is left.
        if (process->isRunning() && !process->exitContext()) {
            return process;
        }
    }
    return nullptr;
}

void WKApplicationUpdateScenesTransaction::_observeProcess(
    const std::shared_ptr<WKApplicationProcess>& process) {
    // Set before the observer is added, since the report handlers use _process without checking
    // it.
    _process = process;
    _processObserver =
        std::make_shared<ProcessObserver>(sharedFromThis<WKApplicationUpdateScenesTransaction>());
    process->addObserver(_processObserver);
}

void WKApplicationUpdateScenesTransaction::_processWillLaunch() {
    if (!isRunning()) {
        return;
    }
    _notifyObservers([&](WKApplicationUpdateScenesTransactionObserver& observer, const auto& self) {
        observer.transactionWillLaunchProcess(self, _process);
    });
}

void WKApplicationUpdateScenesTransaction::_processDidLaunch() {
    // A process found running has already made the transaction ready. A launch report that comes
    // in afterwards must not lead to a second commit.
    if (!isRunning() || _ready) {
        return;
    }
    _notifyObservers([&](WKApplicationUpdateScenesTransactionObserver& observer, const auto& self) {
        observer.transactionDidLaunchProcess(self, _process);
    });
    // Checked again because an observer may have ended the transaction while hearing of the
    // launch, and a finished transaction must not go on to commit.
    if (isRunning()) {
        _becomeReady();
    }
}

// An exit after completion is ignored, since the scene updates no longer depend on the process.
// Before that, _ready chooses the wording: an exit before readiness is reported as a failed
// launch, a later one as an exit before the updates were done.
void WKApplicationUpdateScenesTransaction::_processDidExit() {
    if (!isRunning()) {
        return;
    }
    std::shared_ptr<const WKApplicationProcessExitContext> exitContext = _process->exitContext();
    const std::string how =
        exitContext
            ? LogFormat::format("termination reason %@, exit reason %@",
                                {WKSApplicationTerminationReasonDescription(exitContext->terminationReason()),
                                 WKApplicationProcessExitReasonDescription(exitContext->exitReason())})
            : std::string("no exit context");
    failWithReason(LogFormat::format(_ready ? "%@ exited before its scene updates were done (%@)"
                                            : "%@ failed to launch (%@)",
                                     {WKSProcessPrettyDescription(_process), how}));
}

void WKApplicationUpdateScenesTransaction::_becomeReady() {
    // Set before the delegate is told, because the delegate may call performSynchronizedCommit
    // from inside that call. With _ready still false the request would only be recorded, and
    // nothing would act on it later.
    _ready = true;
    std::shared_ptr<WKSynchronizedTransactionDelegate> delegate = synchronizationDelegate();
    // A commit asked for earlier goes ahead without telling the delegate that the transaction is
    // ready, as the answer is already known.
    if (_commitRequested || !delegate) {
        _commit();
        return;
    }
    delegate->synchronizedTransactionReadyToCommit(sharedFromThis<WKApplicationUpdateScenesTransaction>());
}

void WKApplicationUpdateScenesTransaction::_commit() {
    // Set first, so that a delegate or observer that calls performSynchronizedCommit again during
    // the commit is turned away instead of making the scene updates twice.
    _committed = true;
    const auto self = sharedFromThis<WKApplicationUpdateScenesTransaction>();
    const std::vector<std::shared_ptr<SWTransaction>> committing{self};
    if (std::shared_ptr<WKSynchronizedTransactionDelegate> delegate = synchronizationDelegate()) {
        delegate->synchronizedTransactionWillCommitSynchronizedTransactions(self, committing);
    }
    _performSynchronizedCommit(_process);
    // The delegate is fetched again, as it may have changed during the commit. This call is made
    // even if a scene update failed and cut the loop short.
    if (std::shared_ptr<WKSynchronizedTransactionDelegate> delegate = synchronizationDelegate()) {
        delegate->synchronizedTransactionDidCommitSynchronizedTransactions(self, committing);
    }
    // Comes last, when the children have been added. Satisfied any earlier, the transaction could
    // complete before its scene updates exist.
    satisfyMilestone(WKTMilestoneSynchronizedCommit);
}
