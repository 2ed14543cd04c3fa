#pragma once

#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/WKUpdateSceneTransactionObserver.h"

#include "sillwork/SWTransaction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WKApplicationProcess;
class WKProcessExecutionContext;
class WKSSceneParameters;
class WKSSceneTransitionContext;
class WKScene;

// Brings an application's scenes to the parameters asked for: launches the
// application's process when it does not run, then creates or updates each
// scene recorded with updateSceneWithIdentifierParametersTransitionContext,
// each as a child WKUpdateSceneTransaction.
//
// 1. At begin: a running process of the application is taken as it is; else
//    the execution-context provider is asked (only then) and a process is
//    made and launched. The transaction is ready once the process runs and
//    has launched.
// 2. It is a synchronized transaction: ready, it tells its synchronization
//    delegate (a WKSynchronizedTransactionGroup, say) and commits when that
//    calls performSynchronizedCommit; without a delegate it commits at once.
//    It holds WKTMilestoneSynchronizedCommit until it has committed.
// 3. The commit (_performSynchronizedCommit) makes every recorded scene
//    update inside one WKSceneManager::synchronizeChanges block.
// 4. It completes once every scene update has, that is after the clients'
//    commits, or, with setWaitsForSceneCommits(NO), when the commits begin.
//
// It fails, with an error whose reason says why, when the application is not
// installed, its launch fails, its process exits before the transaction is
// done, or a scene update fails; process() and its exit context then tell how
// the process ended. Observers that are
// WKApplicationUpdateScenesTransactionObserver hear of every step. Main
// thread only.
class WKApplicationUpdateScenesTransaction : public SWTransaction,
                                             public WKSynchronizedTransaction,
                                             public WKUpdateSceneTransactionObserver {
public:
    // Answers how to launch the process; nullptr gives a default context.
    using ExecutionContextProvider = std::function<std::shared_ptr<const WKProcessExecutionContext>()>;

    // `bundleIdentifier` must not be empty; the provider may be empty.
    WKApplicationUpdateScenesTransaction(std::string bundleIdentifier,
                                         ExecutionContextProvider executionContextProvider);

    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    // The application's process, from the begin on; nullptr before, or when
    // the application is not installed.
    const std::shared_ptr<WKApplicationProcess>& process() const { return _process; }

    // Records the update of one scene, made at the commit: the scene with the
    // identifier gets the parameters' settings (their display identity says
    // where; none: the main display) or is created with them and the
    // parameters' client settings. A later update of the same identifier
    // replaces the earlier one. Refused (logged) once the transaction has
    // committed.
    void updateSceneWithIdentifierParametersTransitionContext(
        const std::string& identifier, const std::shared_ptr<const WKSSceneParameters>& parameters,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);

    // YES at first; applies to the scene updates made and to be made.
    bool waitsForSceneCommits() const { return _waitsForSceneCommits; }
    void setWaitsForSceneCommits(bool waits);

    bool isReadyForSynchronizedCommit() const override { return _ready; }
    // Before the transaction is ready, the commit waits until it is.
    void performSynchronizedCommit() override;

    // "bundleID", "sceneIDs".
    Value::Dictionary _customizedDescriptionProperties() const override;

    // For its scene updates.
    void updateSceneTransactionDidCreateScene(const std::shared_ptr<WKUpdateSceneTransaction>& transaction,
                                              const std::shared_ptr<WKScene>& scene) override;
    void updateSceneTransactionWillUpdateScene(const std::shared_ptr<WKUpdateSceneTransaction>& transaction,
                                               const std::shared_ptr<WKScene>& scene) override;
    void updateSceneTransactionWillCommitUpdate(
        const std::shared_ptr<WKUpdateSceneTransaction>& transaction) override;
    void updateSceneTransactionDidCommitUpdate(
        const std::shared_ptr<WKUpdateSceneTransaction>& transaction) override;

protected:
    void _begin() override;
    void _didComplete() override;

    // Makes the recorded scene updates for the running `process`, inside one
    // WKSceneManager::synchronizeChanges block. A subclass calls this first.
    virtual void _performSynchronizedCommit(const std::shared_ptr<WKApplicationProcess>& process);
    // A scene update's commit begins, and, when waited for, has been made;
    // before the observers hear of it. The base's do nothing.
    virtual void _noteWillCommitUpdateForScene(const std::shared_ptr<WKScene>& scene);
    virtual void _noteDidCommitUpdateForScene(const std::shared_ptr<WKScene>& scene);

private:
    class ProcessObserver;
    struct SceneUpdate {
        std::string identifier;
        std::shared_ptr<const WKSSceneParameters> parameters;
        std::shared_ptr<WKSSceneTransitionContext> transitionContext;
    };

    // The process of the application that runs and is not ending, or nullptr.
    std::shared_ptr<WKApplicationProcess> _runningProcess() const;
    void _observeProcess(const std::shared_ptr<WKApplicationProcess>& process);
    // The process's reports, on the main queue.
    void _processWillLaunch();
    void _processDidLaunch();
    void _processDidExit();
    void _becomeReady();
    void _commit();
    template <class Call> void _notifyObservers(Call&& call);

    const std::string _bundleIdentifier;
    const ExecutionContextProvider _executionContextProvider;
    std::vector<SceneUpdate> _updates;
    std::vector<std::shared_ptr<WKUpdateSceneTransaction>> _sceneUpdates;
    std::shared_ptr<WKApplicationProcess> _process;
    std::shared_ptr<ProcessObserver> _processObserver;
    bool _waitsForSceneCommits = true;
    bool _ready = false;
    bool _commitRequested = false;
    bool _committed = false;
};
