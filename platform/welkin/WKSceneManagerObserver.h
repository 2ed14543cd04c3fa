#pragma once

#include <cstdint>
#include <memory>

class WKScene;
class WKSceneClient;
class WKSceneManager;
class WKSSceneSettings;
class WKSSceneTransitionContext;

// Hears, on the main thread, of every scene the scene manager creates,
// updates and destroys. For one scene the calls come in this order:
//
//   did create (with its client), will commit (id), did commit (id, success)
//   then, for every update: will update, will commit (id), did commit (id, success)
//   at the end: will destroy, did destroy
//
// The creation is committed like an update, so every creation and every
// will-update is matched, in order, by exactly one pair of commit calls.
// Transaction ids are unique and rise with every commit the manager starts.
// A commit that the client could not make (its process ended, or the scene
// was destroyed first) is reported with success NO, before the scene's
// will-destroy. An observer may change other scenes from any call, but must
// not update the scene it is told of from its will-update (that update would
// commit before the one being announced). Held weakly; every operation is
// optional.
class WKSceneManagerObserver {
public:
    virtual ~WKSceneManagerObserver() = default;

    // `client` is the simulated client of an application's scene; nullptr
    // for the shell's own scenes and those of processes that are not
    // applications.
    virtual void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                      const std::shared_ptr<WKScene>& /*scene*/,
                                                      const std::shared_ptr<WKSceneClient>& /*client*/) {}
    // Before the settings apply: the scene still has its current settings.
    // `transitionContext` may be nullptr.
    virtual void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& /*scene*/,
        const std::shared_ptr<const WKSSceneSettings>& /*settings*/,
        const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {}
    // The change goes to the client (at once, or at the end of the
    // outermost WKSceneManager::synchronizeChanges block that made it).
    virtual void
    sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                      const std::shared_ptr<WKScene>& /*scene*/,
                                                      std::uint64_t /*transactionID*/) {}
    // The client has drawn the change (or failed to); its layers show it.
    virtual void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
        const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& /*scene*/,
        std::uint64_t /*transactionID*/, bool /*success*/) {}
    // While the scene is still valid and listed.
    virtual void sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                              const std::shared_ptr<WKScene>& /*scene*/) {}
    // Once it is invalid and no longer listed.
    virtual void sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                             const std::shared_ptr<WKScene>& /*scene*/) {}
};
