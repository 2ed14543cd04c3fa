#pragma once

#include "welkin/WKSceneManagerObserver.h"

#include "sillwork/SWTransaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class WKProcess;
class WKSDisplay;
class WKSSceneClientSettings;
class WKSSceneSettings;
class WKSSceneTransitionContext;
class WKScene;
class WKSceneClientProvider;

// One scene's update, as a transaction. At begin it creates the scene with
// its identifier on its display when there is none, drawn by its process,
// or else gives the live scene its settings (the scene must be the
// process's). It completes once the client has committed the change, or,
// when it does not wait for the commit, once the commit begins (the
// will-commit). Begun inside WKSceneManager::synchronizeChanges, the change
// commits with that block's batch.
//
// It fails with a reason when the scene cannot be made, when the live scene
// belongs to another process, or when, while waiting, the commit fails (the
// process ended, the scene was destroyed). Observers that are
// WKUpdateSceneTransactionObserver hear of its steps. Main thread only.
class WKUpdateSceneTransaction : public SWTransaction, public WKSceneManagerObserver {
public:
    // Asked only when the scene is to be made.
    using ClientProviderSource = std::function<std::shared_ptr<WKSceneClientProvider>()>;
    using InitialClientSettingsSource = std::function<std::shared_ptr<const WKSSceneClientSettings>()>;

    // `process`, `display` and `settings` must be given; `transitionContext`
    // may be nullptr. Without a client-provider source the provider is the
    // process's workspace; without an initial-client-settings source a new
    // scene starts with default client settings.
    WKUpdateSceneTransaction(std::string sceneIdentifier, std::shared_ptr<WKProcess> process,
                             std::shared_ptr<WKSDisplay> display,
                             const std::shared_ptr<const WKSSceneSettings>& settings,
                             std::shared_ptr<WKSSceneTransitionContext> transitionContext,
                             ClientProviderSource clientProviderSource,
                             InitialClientSettingsSource initialClientSettingsSource);

    const std::string& sceneIdentifier() const { return _sceneIdentifier; }
    const std::shared_ptr<WKProcess>& process() const { return _process; }
    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    // Placed on the display.
    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext() const { return _transitionContext; }
    // The scene it made or updated; nullptr until it has begun.
    const std::shared_ptr<WKScene>& scene() const { return _scene; }

    // YES at first. Turned off while waiting for the commit, it completes at
    // once when the commit has begun.
    bool waitsForSceneCommit() const { return _waitsForSceneCommit; }
    void setWaitsForSceneCommit(bool waits);

    // "sceneID".
    Value::Dictionary _customizedDescriptionProperties() const override;

    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& manager,
                                              const std::shared_ptr<WKScene>& scene,
                                              const std::shared_ptr<WKSceneClient>& client) override;
    void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<WKSceneManager>& manager,
                                                           const std::shared_ptr<WKScene>& scene,
                                                           std::uint64_t transactionID) override;
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        std::uint64_t transactionID, bool success) override;

protected:
    void _begin() override;
    void _didComplete() override;

private:
    void _createScene(const std::shared_ptr<WKSceneManager>& manager);
    void _updateScene(const std::shared_ptr<WKScene>& scene);
    template <class Call> void _notifyObservers(Call&& call);

    const std::string _sceneIdentifier;
    const std::shared_ptr<WKProcess> _process;
    const std::shared_ptr<WKSDisplay> _display;
    const std::shared_ptr<const WKSSceneSettings> _settings;
    const std::shared_ptr<WKSSceneTransitionContext> _transitionContext;
    const ClientProviderSource _clientProviderSource;
    const InitialClientSettingsSource _initialClientSettingsSource;
    std::shared_ptr<WKScene> _scene;
    bool _waitsForSceneCommit = true;
    bool _creating = false;
    bool _awaitingWillCommit = false;
    // The scene manager's id of this change's commit; 0 until its will-commit.
    std::uint64_t _transactionID = 0;
};
