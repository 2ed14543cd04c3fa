#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class WKProcess;
class WKSAction;
class WKSDisplay;
class WKSMutableSceneSettings;
class WKSSceneClientSettings;
class WKSSceneSettings;
class WKSSceneTransitionContext;
class WKSceneClient;
class WKSceneHostManager;
class WKSceneLayerManager;
class WKSceneManager;
class WKSceneSnapshot;
class WKSceneSnapshotContext;

// A scene of the host: a place on a display where a process shows its
// interface. The scene manager makes and destroys scenes; the host decides
// their settings, the client (the process that draws the scene) writes its
// client settings and draws into the scene's layers. The shell's own scene is
// made at launch, before the application object, with the identifier
// WKSystemAppBundleID(). Main thread only.
class WKScene : public Object {
public:
    using SettingsBlock = std::function<void(WKSMutableSceneSettings& settings)>;
    // Changes the settings and answers the transition context of the change
    // (nullptr: none).
    using SettingsTransitionBlock =
        std::function<std::shared_ptr<WKSSceneTransitionContext>(WKSMutableSceneSettings& settings)>;

    // Made by the scene manager only. `display`, `settings`, `clientSettings`
    // and `clientProcess` must be given; the settings are on `display`.
    WKScene(std::string identifier, std::string workspaceIdentifier, std::shared_ptr<WKSDisplay> display,
            std::shared_ptr<const WKSSceneSettings> settings,
            std::shared_ptr<const WKSSceneClientSettings> clientSettings,
            std::shared_ptr<WKProcess> clientProcess, std::weak_ptr<WKSceneManager> manager);

    const std::string& identifier() const { return _identifier; }
    // The workspace of the shell the scene belongs to; empty for the scenes
    // made for a client provider (applications' and daemons' scenes).
    const std::string& workspaceIdentifier() const { return _workspaceIdentifier; }
    const std::shared_ptr<WKSDisplay>& display() const { return _display; }

    // What the host has asked of the scene, from the last update on.
    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }
    // What the client shows: the settings of its last successful commit (the
    // creation's until it has committed).
    const std::shared_ptr<const WKSSceneSettings>& effectiveSettings() const { return _effectiveSettings; }
    // What the client has written last (the initial ones until it writes).
    const std::shared_ptr<const WKSSceneClientSettings>& clientSettings() const { return _clientSettings; }

    const std::shared_ptr<WKProcess>& clientProcess() const { return _clientProcess; }
    // The simulated client of an application's scene; nullptr for the
    // shell's own scenes and those of processes that are not applications,
    // which commit at once.
    const std::shared_ptr<WKSceneClient>& client() const { return _client; }
    // The layers the client draws into.
    const std::shared_ptr<WKSceneLayerManager>& layerManager() const { return _layerManager; }
    // Shows the scene's layers in views for the requesters that ask, and
    // gives their snapshot contexts.
    const std::shared_ptr<WKSceneHostManager>& hostManager() const { return _hostManager; }
    // The scene manager's delegate's answer when the scene was made.
    std::int64_t hostingPolicy() const { return _hostingPolicy; }

    // A scene is valid from its making until it is destroyed, for good.
    bool isValid() const { return _valid; }

    // Updates the settings: the block changes a mutable copy of the current
    // ones (the display stays the scene's), then the scene manager tells its
    // observers, applies them and hands them to the client to commit. An
    // update without a transition context gets the manager delegate's
    // default one. Refused (logged) for a scene that is no longer valid.
    void updateSettingsWithBlock(const SettingsBlock& block);
    void updateSettingsWithTransitionBlock(const SettingsTransitionBlock& block);

    // Sends actions from the host to the scene's client, which takes them
    // in order (WKSceneClient::receivedActions). Refused (logged, the actions
    // invalidated) for a scene that is no longer valid; a scene without a
    // simulated client (the shell's own, daemons') lets them go unanswered.
    void sendActions(const std::vector<std::shared_ptr<WKSAction>>& actions);

    // A snapshot of what the layers show now, less the layers the context
    // excludes. nullptr, logged, when the context is not for this scene, its
    // frame is empty or its scale not a positive number, the scene has been
    // destroyed, or its client has drawn nothing yet.
    std::shared_ptr<WKSceneSnapshot>
    createSnapshotWithContext(const std::shared_ptr<const WKSceneSnapshotContext>& context) const;

    // The scenes of other processes this scene is paired with (the keyboard's,
    // while the scene has the keyboard focus). Set by the host; the scene's
    // monitors hear which identifiers changed.
    const std::set<std::string>& pairedExternalSceneIDs() const { return _pairedExternalSceneIDs; }
    void setPairedExternalSceneIDs(std::set<std::string> sceneIDs);

    // "<WKScene: 0x...; identifier = com.orvane.kestrine; display = Main; clientProcess = 50; valid = YES>"
    std::string description() const override;

private:
    friend class WKSceneManager;

    void _setSettings(std::shared_ptr<const WKSSceneSettings> settings) { _settings = std::move(settings); }
    void _setEffectiveSettings(std::shared_ptr<const WKSSceneSettings> settings) {
        _effectiveSettings = std::move(settings);
    }
    void _setClientSettings(std::shared_ptr<const WKSSceneClientSettings> clientSettings) {
        _clientSettings = std::move(clientSettings);
    }
    void _setClient(std::shared_ptr<WKSceneClient> client) { _client = std::move(client); }
    void _setHostingPolicy(std::int64_t policy) { _hostingPolicy = policy; }
    void _invalidate() { _valid = false; }

    const std::string _identifier;
    const std::string _workspaceIdentifier;
    const std::shared_ptr<WKSDisplay> _display;
    const std::shared_ptr<WKProcess> _clientProcess;
    const std::shared_ptr<WKSceneLayerManager> _layerManager;
    const std::weak_ptr<WKSceneManager> _manager;
    const std::shared_ptr<WKSceneHostManager> _hostManager;
    std::shared_ptr<const WKSSceneSettings> _settings;
    std::shared_ptr<const WKSSceneSettings> _effectiveSettings;
    std::shared_ptr<const WKSSceneClientSettings> _clientSettings;
    std::shared_ptr<WKSceneClient> _client;
    std::int64_t _hostingPolicy = 0;
    std::set<std::string> _pairedExternalSceneIDs;
    bool _valid = true;
    // Set from the scene manager's will-destroy on, so the destruction runs once.
    bool _destroying = false;
};
