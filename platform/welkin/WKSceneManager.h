#pragma once

#include "welkin/WKProcessManagerObserver.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManagerDelegate.h"
#include "welkin/WKSceneManagerObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Logger;
class WKProcess;
class WKSDisplay;
class WKSMutableSceneClientSettings;
class WKSSceneClientSettings;
class WKSSceneSettings;
class WKSSceneTransitionContext;
class WKSceneClientProvider;
class WKSceneMonitor;

// The host's log of scenes.
Logger& WKLogSceneManager();

// Creates, updates and destroys the scenes of every display, and tells its
// delegate and observers (WKSceneManagerObserver gives the order of the
// calls). Every change of a scene is committed by its client: the simulated
// client of an application process takes its commit latency on the clock;
// the shell's own scenes and those of other processes commit at once.
//
// The scenes of a process are destroyed when it exits. The visibility of an
// application's process follows its scenes: foreground while one of them is
// not backgrounded, background otherwise.
//
// Made on first use; main thread only.
class WKSceneManager final : public Object, public WKProcessManagerObserver {
public:
    using SceneBlock = std::function<void(const std::shared_ptr<WKScene>& scene)>;

    static std::shared_ptr<WKSceneManager> sharedInstance();
    static std::shared_ptr<WKSceneManager> sharedInstanceIfExists();

    // Runs `block`; the commits of the changes made inside it (creations and
    // updates, of any scenes) start together when the outermost such block
    // ends, and their did-commits come together once every client of the
    // batch has committed. A block inside another joins the outer batch.
    static void synchronizeChanges(const std::function<void()>& block);

    WKSceneManager();

    std::shared_ptr<WKSceneManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<WKSceneManagerDelegate>& delegate) { _delegate = delegate; }

    void addObserver(const std::shared_ptr<WKSceneManagerObserver>& observer);
    void removeObserver(const WKSceneManagerObserver* observer);

    // The live scene with the identifier, or nullptr.
    std::shared_ptr<WKScene> sceneWithIdentifier(const std::string& identifier) const;
    // Every live scene, in the order they were made; the block may change
    // the scenes (those it destroys are still passed).
    void enumerateScenesWithBlock(const SceneBlock& block) const;

    // A new scene with its settings (nullptr: default ones) placed on
    // `display`, its client's first client settings (nullptr: default ones),
    // drawn by the provider's process. The observers hear of it before this
    // returns; its first commit follows as an update's does. Refused, with
    // an error in the log and nullptr, for an empty identifier, one that a
    // live scene has, no display, or a provider without a process or whose
    // process has ended.
    std::shared_ptr<WKScene>
    createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
        const std::string& identifier, const std::shared_ptr<WKSDisplay>& display,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
        const std::shared_ptr<WKSceneClientProvider>& clientProvider,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    // Destroys the live scene with the identifier: its pending commits are
    // reported as failed, then will destroy, the scene becomes invalid and
    // its client lets go of its layers, did destroy. An identifier of no live
    // scene is logged and changes nothing.
    void
    destroySceneWithTransitionContext(const std::string& identifier,
                                      const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);

    // The shell, as the client of its own scenes, changes their client
    // settings: `block` edits a copy of the present ones, and the delegate and
    // monitors hear of what changed as after a client's commit. Refused, with
    // an error in the log, for a scene an application's process draws (its
    // client writes them); a scene that is gone is left alone.
    void updateClientSettingsOfLocalScene(const std::shared_ptr<WKScene>& scene,
                                          const std::function<void(WKSMutableSceneClientSettings&)>& block);

    // A process has ended: its scenes are destroyed on the main queue.
    void processManagerDidRemoveProcess(const std::shared_ptr<WKProcessManager>& manager,
                                        const std::shared_ptr<WKProcess>& process) override;

private:
    friend class WKScene;
    friend class WKSceneClient;
    friend class WKSceneMonitor;

    struct Commit;

    // For the scene.
    void _updateSceneWithTransitionBlock(const std::shared_ptr<WKScene>& scene,
                                         const WKScene::SettingsTransitionBlock& block);
    void _sceneDidChangePairedExternalSceneIDs(const std::shared_ptr<WKScene>& scene,
                                               const std::set<std::string>& changedSceneIDs);
    // For the client, while it commits.
    void _clientDidUpdateClientSettings(const std::shared_ptr<WKScene>& scene,
                                        const std::shared_ptr<const WKSSceneClientSettings>& clientSettings,
                                        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void _clientDidSendActions(const std::shared_ptr<WKScene>& scene,
                               const std::vector<std::shared_ptr<WKSAction>>& actions);
    // For the monitors: they hear of their scene from the moment they register.
    void _addMonitor(const std::shared_ptr<WKSceneMonitor>& monitor);
    void _removeMonitor(const WKSceneMonitor* monitor);

    // A commit for the change just made: begun at once, or at the end of
    // the synchronization block; reported as failed at once for a scene
    // destroyed meanwhile.
    void _endSynchronization();
    void _enqueueCommit(const std::shared_ptr<WKScene>& scene,
                        std::shared_ptr<const WKSSceneSettings> settings,
                        std::shared_ptr<WKSSceneTransitionContext> transitionContext);
    // Sends the batch's will-commits and hands it to the clients. A batch
    // made while another is being begun waits for it, so that transaction
    // ids and will-commits keep the order of the changes.
    void _beginCommits(std::vector<std::shared_ptr<Commit>> commits);
    void _beginBatch(const std::vector<std::shared_ptr<Commit>>& commits);
    void _sendWillCommit(Commit& commit);
    void _clientDidCommit(const std::shared_ptr<Commit>& commit, bool success);
    // Reports the commits of every finished batch, in order: a batch waits
    // for its last client and for the earlier commits of its scenes.
    void _deliverFinishedCommits();
    bool _deliverFirstFinishedBatch();
    void _deliverDidCommit(Commit& commit);
    // Reports every commit still owed for the scene as failed, in order.
    void _failCommitsForScene(const std::shared_ptr<WKScene>& scene);
    void _reportFailedCommit(Commit& commit);
    void _destroyScene(const std::shared_ptr<WKScene>& scene,
                       const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void _destroyScenesOfProcess(const std::shared_ptr<WKProcess>& process);
    void _updateVisibilityOfProcess(const std::shared_ptr<WKProcess>& process) const;
    template <class Body> void _enumerateMonitorsOfScene(const WKScene& scene, Body&& body) const;

    std::weak_ptr<WKSceneManagerDelegate> _delegate;
    ObserverList<WKSceneManagerObserver> _observers;
    ObserverList<WKSceneMonitor> _monitors;
    std::vector<std::shared_ptr<WKScene>> _scenes;
    // Commits made inside synchronizeChanges, not yet begun.
    int _synchronizationDepth = 0;
    std::vector<std::shared_ptr<Commit>> _synchronizedCommits;
    // Batches waiting for the one being begun.
    std::deque<std::vector<std::shared_ptr<Commit>>> _batchesToBegin;
    bool _beginningCommits = false;
    // Commits begun and not yet reported, in the order they began.
    std::deque<std::shared_ptr<Commit>> _commitsInFlight;
    std::uint64_t _nextTransactionID = 1;
    std::uint64_t _nextBatch = 1;
    bool _delivering = false;
};
