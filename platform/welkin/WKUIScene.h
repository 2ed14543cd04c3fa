#pragma once

#include "welkin/WKSceneMonitorDelegate.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKView;
class WKApplicationUpdateScenesTransaction;
class WKSMutableSceneClientSettings;
class WKSMutableSceneSettings;
class WKSSceneClientSettings;
class WKSSceneClientSettingsDiff;
class WKSSceneSettings;
class WKSSceneKind;
class WKSSceneTransitionContext;
class WKScene;
class WKSceneMonitor;
class WKUIScene;
class WKUISceneWorkspace;
class WKUpdateSceneTransaction;

// Who draws a scene of a scene workspace: an application's bundle identifier
// and an identifier of this one client (a new one for each scene).
struct WKUISceneClientIdentity {
    std::string bundleIdentifier;
    std::string identifier;
};

// Hears, on the main thread, what happens to one UI scene. Held weakly;
// every operation is optional.
class WKUISceneDelegate {
public:
    virtual ~WKUISceneDelegate() = default;

    // Asked once, as the host's scene is made: the client settings it starts
    // with.
    virtual void sceneConfigureInitialClientSettings(const std::shared_ptr<WKUIScene>& /*scene*/,
                                                     WKSMutableSceneClientSettings& /*clientSettings*/) {}
    // The client changed its client settings; the scene already has the new ones.
    virtual void sceneDidUpdateClientSettingsWithDiff(const std::shared_ptr<WKUIScene>& /*scene*/,
                                                      const std::shared_ptr<const WKSSceneClientSettingsDiff>& /*diff*/) {
    }
    // The scene is about to be made live.
    virtual void sceneWillActivate(const std::shared_ptr<WKUIScene>& /*scene*/) {}
    // A live scene ended: asked to (no error) or because its client went
    // away (why, as a text).
    virtual void sceneDidDeactivateWithError(const std::shared_ptr<WKUIScene>& /*scene*/,
                                             const std::optional<std::string>& /*error*/) {}
};

// A scene of a scene workspace (WKUISceneWorkspace), drawn by the application
// its client identity names. Its settings can be changed before it is live;
// activating it launches the application when it does not run and makes the
// host's scene (named by the client identity's identifier, in the
// workspace) with those settings. Every settings update reports, to its
// completion, how the change ended: an update made before the activation
// reports with the activation (false and why, when the application could
// not launch or the scene could not be made), one made while live once the
// client has committed it. A live scene deactivates when asked, or when its
// application ends (the delegate hears it with the error). A scene that has
// deactivated is not activated again: make a new one. Main thread only.
class WKUIScene final : public Object, public WKSceneMonitorDelegate {
public:
    using Completion = std::function<void(bool success, const std::optional<std::string>& error)>;
    using SettingsBlock = std::function<void(WKSMutableSceneSettings& settings)>;
    using SettingsTransitionBlock =
        std::function<std::shared_ptr<WKSSceneTransitionContext>(WKSMutableSceneSettings& settings)>;

    // Use WKUISceneWorkspace::createSceneWithKindNameClientIdentity.
    WKUIScene(std::string workspaceIdentifier, std::string name, WKUISceneClientIdentity clientIdentity,
              std::shared_ptr<const WKSSceneKind> kind);
    ~WKUIScene() override;

    const std::string& workspaceIdentifier() const { return _workspaceIdentifier; }
    const std::string& name() const { return _name; }
    const WKUISceneClientIdentity& clientIdentity() const { return _clientIdentity; }
    const std::shared_ptr<const WKSSceneKind>& kind() const { return _kind; }

    std::shared_ptr<WKUISceneDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<WKUISceneDelegate>& delegate) { _delegate = delegate; }

    // Live: made and not deactivated.
    bool isActive() const { return _state == State::Active; }
    // The settings the host gives it.
    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }
    // What the client last wrote; default ones until it is live.
    std::shared_ptr<const WKSSceneClientSettings> clientSettings() const;
    // The host's scene while live, else nullptr.
    std::shared_ptr<WKScene> hostScene() const;
    // The scene's content, hosted in a view of its own; nullptr until live.
    std::shared_ptr<TKView> contentView();

    void updateSettingsWithBlockCompletion(const SettingsBlock& block, Completion completion);
    void updateSettingsWithTransitionBlockCompletion(const SettingsTransitionBlock& block, Completion completion);

    // Makes the scene live; `completion` as for an update. Refused (false, no
    // error) unless the scene is new.
    void activateWithCompletion(Completion completion);
    // Ends a live scene (or one being activated): the host's scene is
    // destroyed and the delegate hears of it without an error.
    void deactivate();

    // From its monitor.
    void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;
    void sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& monitor,
                                       const std::shared_ptr<WKScene>& scene) override;

    // "<WKUIScene: 0x...; name = LoginScene; workspace = LoginWorkspace; state = active>"
    std::string description() const override;

private:
    enum class State { New, Activating, Active, Deactivated };

    void _launchFinished(bool success, const std::optional<std::string>& error);
    void _createHostScene();
    void _updateLiveScene(const std::shared_ptr<WKSSceneTransitionContext>& transitionContext, Completion completion);
    void _finishActivation(bool success, const std::optional<std::string>& error);
    void _deactivateWithError(const std::optional<std::string>& error, bool destroyHostScene);

    const std::string _workspaceIdentifier;
    const std::string _name;
    const WKUISceneClientIdentity _clientIdentity;
    const std::shared_ptr<const WKSSceneKind> _kind;
    std::weak_ptr<WKUISceneDelegate> _delegate;
    State _state = State::New;
    std::shared_ptr<const WKSSceneSettings> _settings;
    std::shared_ptr<const WKSSceneClientSettings> _defaultClientSettings;
    std::shared_ptr<WKApplicationUpdateScenesTransaction> _launch;
    std::shared_ptr<WKUpdateSceneTransaction> _creation;
    std::shared_ptr<WKSceneMonitor> _monitor;
    std::weak_ptr<WKScene> _hostScene;
    std::shared_ptr<TKView> _contentView;
    // Updates made before the scene was live, told with the activation.
    std::vector<Completion> _pendingCompletions;
};
