/*
 * Keeps the scenes and carries each change of one to its client as a commit. The scene's settings
 * change at once; the commit then passes from _enqueueCommit through _beginCommits and _beginBatch
 * to the client, whose answer returns in _clientDidCommit. Once its whole batch has finished,
 * _deliverDidCommit makes the settings the effective ones and tells the observers. Destroying a
 * scene fails the commits it is owed, so that a will-commit already sent still gets its
 * did-commit. Observers may call back into the manager at many points, which the depth counter,
 * the flags and the copied lists allow for.
 */
#include "welkin/WKSceneManager.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSceneSettingsDiff.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneClientProvider.h"
#include "welkin/WKSceneMonitor.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <iterator>
#include <utility>

Logger& WKLogSceneManager() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "SceneManager");
    return logger;
}

// One change of a scene on its way through the client.
struct WKSceneManager::Commit {
    // Held strongly, so a destroyed scene lives on until its last commit has been reported.
    std::shared_ptr<WKScene> scene;
    std::shared_ptr<const WKSSceneSettings> settings;
    std::shared_ptr<WKSSceneTransitionContext> transitionContext;
    // 0 until the will-commit is sent.
    std::uint64_t transactionID = 0;
    // Commits begun together share a number and stand next to each other in _commitsInFlight,
    // which delivery relies on.
    std::uint64_t batch = 0;
    // Finished means the outcome is known; reported means the did-commit is being or has been
    // sent. A finished commit may still wait for others of its batch.
    bool finished = false;
    bool success = false;
    bool reported = false;
};

namespace {

// Keeps the settings on the scene's display; settings that name another are logged.
void placeOnDisplay(WKSMutableSceneSettings& settings, const std::shared_ptr<WKSDisplay>& display,
                    const std::string& sceneIdentifier) {
    const std::shared_ptr<WKSDisplay>& named = settings.displayIdentity();
    if (named && !named->isEqual(*display)) {
        WKLogSceneManager().error("Settings of scene %{public}@ name the display %@; the scene stays on %@",
                                  sceneIdentifier, named, display);
    }
    // Done in each case, so settings that name no display get the scene's without a message.
    settings.setDisplayIdentity(display);
}

// An application's process other than the shell's, or nullptr.
std::shared_ptr<WKApplicationProcess> simulatedApplicationProcess(const std::shared_ptr<WKProcess>& process) {
    // Where this gives nullptr, the scene gets no WKSceneClient, its commits succeed without an
    // answer, and the process's visibility is left alone.
    std::shared_ptr<WKApplicationProcess> application = SafeCast<WKApplicationProcess>(process);
    return application && !application->isSystemApplicationProcess() ? application : nullptr;
}

} // namespace

template <class Body>
void WKSceneManager::_enumerateMonitorsOfScene(const WKScene& scene, Body&& body) const {
    // Monitors are matched by identifier, not by scene object, so one may be added before its
    // scene exists and also hears of a later scene with the same identifier.
    _monitors.enumerate([&](WKSceneMonitor& monitor) {
        if (monitor.sceneID() == scene.identifier()) {
            body(monitor);
        }
    });
}

std::shared_ptr<WKSceneManager> WKSceneManager::sharedInstance() {
    return SharedInstance<WKSceneManager>::get([] {
        KS_ASSERT_MAIN_THREAD();
        auto manager = std::make_shared<WKSceneManager>();
        // Registered here rather than in the constructor, because the observer is passed as a
        // shared_ptr, which does not exist until make_shared returns.
        WKProcessManager::sharedInstance()->addObserver(manager);
        return manager;
    });
}

std::shared_ptr<WKSceneManager> WKSceneManager::sharedInstanceIfExists() {
    return SharedInstance<WKSceneManager>::ifExists();
}

void WKSceneManager::synchronizeChanges(const std::function<void()>& block) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(block != nullptr);
    std::shared_ptr<WKSceneManager> manager = sharedInstance();
    // Counted, so that nested calls join the outermost one: commits made in an inner block wait
    // until the outer block ends too.
    ++manager->_synchronizationDepth;
    try {
        block();
    } catch (...) {
        // A block that throws still ends its batch, so that it holds no later commit back.
        manager->_endSynchronization();
        throw;
    }
    manager->_endSynchronization();
}

void WKSceneManager::_endSynchronization() {
    // The list is emptied before its commits begin, so a synchronization block run by an observer
    // meanwhile collects into a fresh one.
    if (--_synchronizationDepth == 0 && !_synchronizedCommits.empty()) {
        _beginCommits(std::exchange(_synchronizedCommits, {}));
    }
}

WKSceneManager::WKSceneManager() = default;

void WKSceneManager::addObserver(const std::shared_ptr<WKSceneManagerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void WKSceneManager::removeObserver(const WKSceneManagerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

std::shared_ptr<WKScene> WKSceneManager::sceneWithIdentifier(const std::string& identifier) const {
    KS_ASSERT_MAIN_THREAD();
    auto found = std::find_if(_scenes.begin(), _scenes.end(), [&](const std::shared_ptr<WKScene>& scene) {
        return scene->identifier() == identifier;
    });
    return found == _scenes.end() ? nullptr : *found;
}

void WKSceneManager::enumerateScenesWithBlock(const SceneBlock& block) const {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(block != nullptr);
    // A copy, since the block may create or destroy scenes. A scene destroyed partway is still
    // visited, and one created meanwhile is not.
    const std::vector<std::shared_ptr<WKScene>> scenes = _scenes;
    for (const std::shared_ptr<WKScene>& scene : scenes) {
        block(scene);
    }
}

std::shared_ptr<WKScene>
WKSceneManager::createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
    const std::string& identifier, const std::shared_ptr<WKSDisplay>& display,
    const std::shared_ptr<const WKSSceneSettings>& settings,
    const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
    const std::shared_ptr<WKSceneClientProvider>& clientProvider,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    KS_ASSERT_MAIN_THREAD();
    if (identifier.empty()) {
        WKLogSceneManager().error("Refusing to create a scene without an identifier");
        return nullptr;
    }
    if (sceneWithIdentifier(identifier)) {
        WKLogSceneManager().error("Refusing to create scene %{public}@: a scene with that identifier exists",
                                  identifier);
        return nullptr;
    }
    if (!display) {
        WKLogSceneManager().error("Refusing to create scene %{public}@ without a display", identifier);
        return nullptr;
    }
    std::shared_ptr<WKProcess> process = clientProvider ? clientProvider->clientProcess() : nullptr;
    if (!process) {
        WKLogSceneManager().error("Refusing to create scene %{public}@ without a client process", identifier);
        return nullptr;
    }
    std::shared_ptr<WKApplicationProcess> application = simulatedApplicationProcess(process);
    // The scenes of an ended process are destroyed when the process is removed; one made after
    // that could be left behind.
    if (application && application->exitContext()) {
        WKLogSceneManager().error("Refusing to create scene %{public}@: its process %{public}@ has ended",
                                  identifier, process->succinctDescription());
        return nullptr;
    }

    // The display is set on a copy, so the caller's settings stay as they were.
    std::shared_ptr<WKSMutableSceneSettings> placed =
        settings ? settings->mutableCopy() : std::make_shared<WKSMutableSceneSettings>();
    placeOnDisplay(*placed, display, identifier);
    std::shared_ptr<WKSceneManager> self = sharedFromThis<WKSceneManager>();
    auto scene = std::make_shared<WKScene>(
        identifier, clientProvider->sceneWorkspaceIdentifier(), display, placed->copy(),
        initialClientSettings ? initialClientSettings->copy()
                              : std::make_shared<const WKSSceneClientSettings>(),
        process, self);
    // Set after construction, because the client is given the scene's shared_ptr.
    if (application) {
        scene->_setClient(std::make_shared<WKSceneClient>(scene, application, self));
    }
    if (std::shared_ptr<WKSceneManagerDelegate> delegate = _delegate.lock()) {
        scene->_setHostingPolicy(delegate->sceneManagerHostingPolicyForScene(self, scene));
    }
    // Listed before anyone is told, so that observers can find the scene by its identifier, and
    // before the visibility update, which reads this list.
    _scenes.push_back(scene);
    WKLogSceneManager().info("Created scene %{public}@", scene);
    if (scene->client()) {
        scene->client()->_updateActiveState();
    }
    _updateVisibilityOfProcess(process);

    _observers.enumerate([&](WKSceneManagerObserver& observer) {
        observer.sceneManagerDidCreateSceneWithClient(self, scene, scene->client());
    });
    // An observer may have destroyed the scene just now. Its monitors then hear nothing of the
    // creation, the commit below is reported as failed, and the caller gets a scene that is no
    // longer valid.
    if (scene->isValid()) {
        _enumerateMonitorsOfScene(*scene, [&](WKSceneMonitor& monitor) { monitor._sceneWasCreated(scene); });
    }
    // The settings are read afresh instead of using `placed`, so that an update made by a creation
    // observer is not followed by a commit of older settings.
    _enqueueCommit(scene, scene->settings(), transitionContext);
    return scene;
}

void WKSceneManager::destroySceneWithTransitionContext(
    const std::string& identifier, const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<WKScene> scene = sceneWithIdentifier(identifier);
    if (!scene) {
        WKLogSceneManager().error("Cannot destroy scene %{public}@: there is no such scene", identifier);
        return;
    }
    _destroyScene(scene, transitionContext);
}

void WKSceneManager::processManagerDidRemoveProcess(const std::shared_ptr<WKProcessManager>& manager,
                                                    const std::shared_ptr<WKProcess>& process) {
    (void)manager;
    // Put off to a later turn, so that no scene is destroyed inside the process manager's own
    // call. The block keeps the process alive for the comparison, but not this manager.
    DispatchQueue::main()->async([weakSelf = weak_from_this(), process] {
        if (auto self = std::static_pointer_cast<WKSceneManager>(weakSelf.lock())) {
            self->_destroyScenesOfProcess(process);
        }
    });
}

void WKSceneManager::_updateSceneWithTransitionBlock(const std::shared_ptr<WKScene>& scene,
                                                     const WKScene::SettingsTransitionBlock& block) {
    // The block edits a copy: the scene keeps its old settings until the will-update observers
    // have been called.
    std::shared_ptr<WKSMutableSceneSettings> changed = scene->settings()->mutableCopy();
    std::shared_ptr<WKSSceneTransitionContext> transitionContext = block(*changed);
    placeOnDisplay(*changed, scene->display(), scene->identifier());
    std::shared_ptr<WKSceneManager> self = sharedFromThis<WKSceneManager>();
    std::shared_ptr<WKSceneManagerDelegate> delegate = _delegate.lock();
    // The delegate is asked for a context just when the block gave none, and the result may still
    // be null.
    if (!transitionContext && delegate) {
        transitionContext = delegate->sceneManagerCreateDefaultTransitionContextForScene(self, scene);
    }
    std::shared_ptr<const WKSSceneSettings> settings = changed->copy();

    _observers.enumerate([&](WKSceneManagerObserver& observer) {
        observer.sceneManagerWillUpdateSceneWithSettingsTransitionContext(self, scene, settings,
                                                                          transitionContext);
    });
    // A will-update observer may have destroyed the scene. Its settings then stay as they are, but
    // the update is still enqueued below, where it is reported as failed.
    if (scene->isValid()) {
        // Read after the observers have run, as one of them may have updated the scene too; the
        // diff is then against what the scene holds now.
        std::shared_ptr<const WKSSceneSettings> previous = scene->settings();
        // Must come before the visibility update, which reads the scene's settings to see whether
        // it is backgrounded.
        scene->_setSettings(settings);
        if (scene->client()) {
            scene->client()->_updateActiveState();
        }
        _updateVisibilityOfProcess(scene->clientProcess());
        std::shared_ptr<const WKSSceneSettingsDiff> diff =
            WKSSceneSettingsDiff::diffFromSettingsToSettings(previous, settings);
        if (!diff->isEmpty()) {
            _enumerateMonitorsOfScene(*scene, [&](WKSceneMonitor& monitor) {
                monitor._sceneSettingsDidChangeWithDiffPreviousSettings(diff, previous);
            });
        }
    }
    // Enqueued even if nothing differs, so an update without effect still gets its commit.
    _enqueueCommit(scene, settings, transitionContext);
}

void WKSceneManager::_sceneDidChangePairedExternalSceneIDs(const std::shared_ptr<WKScene>& scene,
                                                           const std::set<std::string>& changedSceneIDs) {
    _enumerateMonitorsOfScene(*scene, [&](WKSceneMonitor& monitor) {
        monitor._pairingStatusDidChangeForExternalSceneIDs(changedSceneIDs);
    });
}

void WKSceneManager::_clientDidUpdateClientSettings(
    const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneClientSettings>& clientSettings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    KS_ASSERT_MAIN_THREAD();
    if (!scene->isValid()) {
        return;
    }
    std::shared_ptr<const WKSSceneClientSettings> oldClientSettings = scene->clientSettings();
    std::shared_ptr<const WKSSceneClientSettingsDiff> diff =
        WKSSceneClientSettingsDiff::diffFromSettingsToSettings(oldClientSettings, clientSettings);
    // Equal settings end here: neither the delegate nor the monitors are called, and the scene
    // keeps the object it has.
    if (diff->isEmpty()) {
        return;
    }
    scene->_setClientSettings(clientSettings->copy());
    std::shared_ptr<WKSceneManager> self = sharedFromThis<WKSceneManager>();
    if (std::shared_ptr<WKSceneManagerDelegate> delegate = _delegate.lock()) {
        delegate->sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
            self, scene, diff, oldClientSettings, transitionContext);
    }
    _enumerateMonitorsOfScene(*scene, [&](WKSceneMonitor& monitor) {
        monitor._sceneClientSettingsDidChangeWithDiffTransitionContext(diff, transitionContext);
    });
}

void WKSceneManager::_clientDidSendActions(const std::shared_ptr<WKScene>& scene,
                                           const std::vector<std::shared_ptr<WKSAction>>& actions) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<WKSceneManagerDelegate> delegate = _delegate.lock();
    if (!delegate) {
        WKLogSceneManager().error("No one takes the actions sent to scene %{public}@; invalidating them",
                                  scene->identifier());
        for (const std::shared_ptr<WKSAction>& action : actions) {
            action->invalidate();
        }
        return;
    }
    delegate->sceneManagerSceneDidReceiveActions(sharedFromThis<WKSceneManager>(), scene, actions);
}

void WKSceneManager::_addMonitor(const std::shared_ptr<WKSceneMonitor>& monitor) {
    KS_ASSERT_MAIN_THREAD();
    _monitors.add(monitor);
}

void WKSceneManager::_removeMonitor(const WKSceneMonitor* monitor) {
    KS_ASSERT_MAIN_THREAD();
    _monitors.remove(monitor);
}

void WKSceneManager::_enqueueCommit(const std::shared_ptr<WKScene>& scene,
                                    std::shared_ptr<const WKSSceneSettings> settings,
                                    std::shared_ptr<WKSSceneTransitionContext> transitionContext) {
    auto commit = std::make_shared<Commit>();
    commit->scene = scene;
    commit->settings = std::move(settings);
    commit->transitionContext = std::move(transitionContext);
    // A destroyed scene's commit does not wait, even inside a synchronization block: the observers
    // get its will-commit and a failed did-commit at once.
    if (!scene->isValid()) {
        _reportFailedCommit(*commit);
    } else if (_synchronizationDepth > 0) {
        _synchronizedCommits.push_back(std::move(commit));
    } else {
        _beginCommits({std::move(commit)});
    }
}

void WKSceneManager::_beginCommits(std::vector<std::shared_ptr<Commit>> commits) {
    // A commit made by an observer while a batch is beginning is queued here and taken up by the
    // loop already running. Batches thus begin one after another, and their commits do not mix in
    // _commitsInFlight.
    _batchesToBegin.push_back(std::move(commits));
    if (_beginningCommits) {
        return;
    }
    _beginningCommits = true;
    while (!_batchesToBegin.empty()) {
        // Moved out and popped before it begins, because observers called by _beginBatch may add
        // to this queue.
        std::vector<std::shared_ptr<Commit>> batch = std::move(_batchesToBegin.front());
        _batchesToBegin.pop_front();
        _beginBatch(batch);
    }
    _beginningCommits = false;
    // Commits of scenes without a client are finished without any answer coming in, so delivery
    // has to be started here for them.
    _deliverFinishedCommits();
}

void WKSceneManager::_beginBatch(const std::vector<std::shared_ptr<Commit>>& commits) {
    const std::uint64_t batch = _nextBatch++;
    // The whole batch is in flight before the first will-commit. An observer that destroys a scene
    // then has all its commits found by _failCommitsForScene, and a client that answers at once
    // cannot get half a batch delivered.
    for (const std::shared_ptr<Commit>& commit : commits) {
        commit->batch = batch;
        _commitsInFlight.push_back(commit);
    }
    // An observer may destroy a scene of the batch meanwhile: its commits are
    // then reported already, and are skipped here.
    for (const std::shared_ptr<Commit>& commit : commits) {
        if (!commit->reported) {
            _sendWillCommit(*commit);
        }
    }
    // A second pass, so that the observers have heard the will-commits of the whole batch before
    // the first client is given its update.
    for (const std::shared_ptr<Commit>& commit : commits) {
        if (commit->reported) {
            continue;
        }
        if (const std::shared_ptr<WKSceneClient>& client = commit->scene->client()) {
            // The manager owns its commits: a client that outlives it answers no one.
            client->_commitUpdate(
                commit->settings, commit->transitionContext,
                [weakSelf = weak_from_this(), weakCommit = std::weak_ptr<Commit>(commit)](bool success) {
                    auto self = std::static_pointer_cast<WKSceneManager>(weakSelf.lock());
                    std::shared_ptr<Commit> answered = weakCommit.lock();
                    if (self && answered) {
                        self->_clientDidCommit(answered, success);
                    }
                });
        } else {
            // No one has to answer, so the commit succeeds at once, yet it is still delivered
            // together with its batch.
            commit->finished = true;
            commit->success = true;
        }
    }
}

void WKSceneManager::_sendWillCommit(Commit& commit) {
    // Numbered before the observers are told. If one of them destroys the scene during this call,
    // _reportFailedCommit sees a number other than 0 and sends no second will-commit.
    commit.transactionID = _nextTransactionID++;
    std::shared_ptr<WKSceneManager> self = sharedFromThis<WKSceneManager>();
    _observers.enumerate([&](WKSceneManagerObserver& observer) {
        observer.sceneManagerWillCommitUpdateForSceneTransactionID(self, commit.scene, commit.transactionID);
    });
}

void WKSceneManager::_clientDidCommit(const std::shared_ptr<Commit>& commit, bool success) {
    // A second answer, or one that comes after the commit was failed because its scene was
    // destroyed, is ignored: the first outcome stands.
    if (commit->reported || commit->finished) {
        return;
    }
    commit->finished = true;
    commit->success = success;
    _deliverFinishedCommits();
}

void WKSceneManager::_deliverFinishedCommits() {
    // A did-commit observer may finish or begin further commits; the running
    // round delivers them.
    if (_delivering) {
        return;
    }
    _delivering = true;
    // Each round searches from the front again, since the observers called in the last one may
    // have changed the list.
    while (_deliverFirstFinishedBatch()) {
    }
    _delivering = false;
}

bool WKSceneManager::_deliverFirstFinishedBatch() {
    // Scenes with an earlier commit that is not delivered yet.
    std::set<const WKScene*> waitingScenes;
    auto batchBegin = _commitsInFlight.begin();
    while (batchBegin != _commitsInFlight.end()) {
        const std::uint64_t batch = (*batchBegin)->batch;
        auto batchEnd =
            std::find_if(batchBegin, _commitsInFlight.end(),
                         [batch](const std::shared_ptr<Commit>& commit) { return commit->batch != batch; });
        // A batch is held back by an unanswered commit or by an older batch with one of its
        // scenes. Say batch 1 changes A and B, batch 2 changes B and batch 3 changes C, and all
        // but batch 1's commit of B have finished. Batch 1 waits for B, batch 2 waits behind it,
        // and batch 3 is delivered first.
        const bool deliverable =
            std::all_of(batchBegin, batchEnd, [&](const std::shared_ptr<Commit>& commit) {
                return commit->finished && !waitingScenes.contains(commit->scene.get());
            });
        if (deliverable) {
            std::vector<std::shared_ptr<Commit>> delivered(batchBegin, batchEnd);
            // Taken out before any observer is called, because observers may begin commits or
            // destroy scenes and so change this list. The copies in `delivered` keep the commits
            // alive.
            _commitsInFlight.erase(batchBegin, batchEnd);
            for (const std::shared_ptr<Commit>& commit : delivered) {
                if (!commit->reported) {
                    _deliverDidCommit(*commit);
                }
            }
            return true;
        }
        // The whole batch waits, so each scene in it holds back its later commits, including those
        // whose own client has answered.
        std::transform(batchBegin, batchEnd, std::inserter(waitingScenes, waitingScenes.end()),
                       [](const std::shared_ptr<Commit>& commit) { return commit->scene.get(); });
        batchBegin = batchEnd;
    }
    return false;
}

void WKSceneManager::_deliverDidCommit(Commit& commit) {
    // Set before anyone is called, so that a late answer from the client is ignored.
    commit.reported = true;
    const std::shared_ptr<WKScene>& scene = commit.scene;
    // Effective settings follow successful commits, while settings() already moved on when the
    // update was made. A failed commit, or one whose scene is no longer valid, leaves them alone
    // but still gets its did-commit.
    if (commit.success && scene->isValid()) {
        std::shared_ptr<const WKSSceneSettings> previous = scene->effectiveSettings();
        scene->_setEffectiveSettings(commit.settings);
        std::shared_ptr<const WKSSceneSettingsDiff> diff =
            WKSSceneSettingsDiff::diffFromSettingsToSettings(previous, commit.settings);
        if (!diff->isEmpty()) {
            _enumerateMonitorsOfScene(*scene, [&](WKSceneMonitor& monitor) {
                monitor._effectiveSceneSettingsDidChangeWithDiffPreviousSettings(diff, previous);
            });
        }
    }
    std::shared_ptr<WKSceneManager> self = sharedFromThis<WKSceneManager>();
    _observers.enumerate([&](WKSceneManagerObserver& observer) {
        observer.sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(self, scene, commit.transactionID,
                                                                         commit.success);
    });
}

void WKSceneManager::_failCommitsForScene(const std::shared_ptr<WKScene>& scene) {
    // Collected and taken out of all three lists before the first report, because the observers
    // called then may change those lists.
    std::vector<std::shared_ptr<Commit>> owed;
    auto takeCommitsOfScene = [&](auto& commits) {
        auto ofScene = [&](const std::shared_ptr<Commit>& commit) { return commit->scene == scene; };
        std::copy_if(commits.begin(), commits.end(), std::back_inserter(owed), ofScene);
        commits.erase(std::remove_if(commits.begin(), commits.end(), ofScene), commits.end());
    };
    // Oldest first: in flight, then waiting to begin, then waiting for the
    // synchronization block.
    takeCommitsOfScene(_commitsInFlight);
    // A batch emptied here stays queued; beginning it does nothing beyond using up a batch number.
    for (std::vector<std::shared_ptr<Commit>>& batch : _batchesToBegin) {
        takeCommitsOfScene(batch);
    }
    takeCommitsOfScene(_synchronizedCommits);
    for (const std::shared_ptr<Commit>& commit : owed) {
        if (!commit->reported) {
            _reportFailedCommit(*commit);
        }
    }
}

void WKSceneManager::_reportFailedCommit(Commit& commit) {
    // A commit that had not begun gets its will-commit now, so that the observers still hear the
    // two calls as a pair.
    if (commit.transactionID == 0) {
        _sendWillCommit(commit);
    }
    commit.finished = true;
    commit.success = false;
    // Reported directly, without waiting for the rest of its batch.
    _deliverDidCommit(commit);
}

void WKSceneManager::_destroyScene(const std::shared_ptr<WKScene>& scene,
                                   const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (scene->_destroying) {
        return;
    }
    // Set before any observer runs. The scene is still listed during the will-destroy calls, so an
    // observer that destroys it again gets here and is turned back by the check above.
    scene->_destroying = true;
    WKLogSceneManager().info("Destroying scene %{public}@ (transition context %@)", scene, transitionContext);
    // The commits made so far are settled before the will-destroy calls go out.
    _failCommitsForScene(scene);
    std::shared_ptr<WKSceneManager> self = sharedFromThis<WKSceneManager>();
    _observers.enumerate(
        [&](WKSceneManagerObserver& observer) { observer.sceneManagerWillDestroyScene(self, scene); });

    // Invalidated before the second round of failing, so that any update made from here on is
    // failed by _enqueueCommit instead of being queued.
    scene->_invalidate();
    _scenes.erase(std::remove(_scenes.begin(), _scenes.end(), scene), _scenes.end());
    // Updates made by the will-destroy observers are owed their commits too.
    _failCommitsForScene(scene);
    if (scene->client()) {
        scene->client()->_invalidate();
    }
    // Must follow the removal from _scenes, or this scene could still keep its process in the
    // foreground.
    _updateVisibilityOfProcess(scene->clientProcess());

    _observers.enumerate(
        [&](WKSceneManagerObserver& observer) { observer.sceneManagerDidDestroyScene(self, scene); });
    _enumerateMonitorsOfScene(*scene, [&](WKSceneMonitor& monitor) { monitor._sceneWasDestroyed(scene); });
    // Taking out this scene's commits may leave a batch with finished ones only, and no further
    // answer would come to start its delivery.
    _deliverFinishedCommits();
}

void WKSceneManager::_destroyScenesOfProcess(const std::shared_ptr<WKProcess>& process) {
    enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        // The walk is over a copy, so it may reach a scene that an observer has destroyed
        // meanwhile; _destroyScene then returns at once.
        if (scene->clientProcess() == process) {
            WKLogSceneManager().log("The process of scene %{public}@ has ended", scene->identifier());
            _destroyScene(scene, nullptr);
        }
    });
}

void WKSceneManager::_updateVisibilityOfProcess(const std::shared_ptr<WKProcess>& process) const {
    std::shared_ptr<WKApplicationProcess> application = simulatedApplicationProcess(process);
    // The shell's own process and one that has ended keep the visibility they have.
    if (!application || application->exitContext()) {
        return;
    }
    // One scene that is not backgrounded is enough: of two scenes with one backgrounded, the
    // process is in the foreground. With no scenes left the test is false, and it goes to the
    // background.
    const bool foreground =
        std::any_of(_scenes.begin(), _scenes.end(), [&](const std::shared_ptr<WKScene>& scene) {
            return scene->clientProcess() == process && !scene->settings()->isBackgrounded();
        });
    application->setVisibility(foreground ? WKProcessVisibility::Foreground
                                          : WKProcessVisibility::Background);
}
