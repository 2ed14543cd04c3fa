#pragma once

#include "update/KSLoginAppSceneHosting.h"

#include "welkin/WKUIScene.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <optional>
#include <string>

class KSUILoginSceneClientSettings;
class KSUILoginSceneClientSettingsDiffInspector;
class WKSSceneSettings;
class WKUISceneWorkspace;

// What the client-settings observers of the login scene get: the scene, its
// settings, and its client settings read as the login application's.
class KSLoginAppClientSettingObserverContext final : public Object {
public:
    const std::shared_ptr<WKUIScene>& scene() const { return _scene; }
    void setScene(std::shared_ptr<WKUIScene> scene) { _scene = std::move(scene); }
    const std::shared_ptr<const WKSSceneSettings>& settings() const { return _settings; }
    void setSettings(std::shared_ptr<const WKSSceneSettings> settings) { _settings = std::move(settings); }
    // nullptr when the scene is not the login application's kind.
    const std::shared_ptr<KSUILoginSceneClientSettings>& updatedClientSettings() const {
        return _updatedClientSettings;
    }
    void setUpdatedClientSettings(std::shared_ptr<KSUILoginSceneClientSettings> clientSettings) {
        _updatedClientSettings = std::move(clientSettings);
    }

private:
    std::shared_ptr<WKUIScene> _scene;
    std::shared_ptr<const WKSSceneSettings> _settings;
    std::shared_ptr<KSUILoginSceneClientSettings> _updatedClientSettings;
};

// Hosts the login application's one scene in a scene workspace of its own
// ("LoginWorkspace"), for the login window (KSLoginAppContainerViewController,
// its delegate). A launch makes a new client and scene ("LoginScene") each
// time, full screen in the shell's orientation, and holds the application's
// wallpaper style (priority 1, home and lock variants) until the scene goes.
// The application's wishes arrive as changes of its client settings: its
// background style changes the wallpaper style; the idle-timer mode, the
// status bar's user name and the rotation mode go to the delegate. While the
// delegate asks for it and the scene is live, the shell's hardware events go
// to the process of the login application that draws the scene (after a
// relaunch, the new one). The hoster never relaunches by itself.
// Main thread only.
class KSLoginAppSceneHoster final : public Object, public KSLoginAppSceneHosting, public WKUISceneDelegate {
public:
    static constexpr const char* kSceneWorkspaceIdentifier = "LoginWorkspace";
    static constexpr const char* kLoginSceneName = "LoginScene";
    // Occlusion of the scene by the login window does not count.
    static constexpr const char* kIgnoredOcclusionReason = "LoginAppContainer";
    // The login application of the device.
    static constexpr const char* kLoginAppBundleIdentifier = "com.orvane.doorstep";
    static constexpr int kHIDEventDeferralPriority = 10;
    static constexpr std::int64_t kWallpaperStylePriority = 1;

    KSLoginAppSceneHoster();

    const std::shared_ptr<WKUISceneWorkspace>& sceneWorkspace() const { return _sceneWorkspace; }
    const std::shared_ptr<WKUIScene>& loginScene() const { return _loginScene; }
    TKInterfaceOrientation cachedActivationOrientationForInitialClientSettings() const {
        return _cachedActivationOrientation;
    }
    bool hidEventDeferralsInstalled() const { return _hidEventDeferralsInstalled; }

    // --- KSLoginAppSceneHosting. A launch while the scene is live answers
    // true, while one is being launched false, both without an error.
    void launchLoginAppWithCompletion(LaunchCompletion completion) override;
    void killLoginApp() override;
    void updateSettingsWithTransitionBlockCompletion(const SettingsTransitionBlock& block,
                                                     SettingsCompletion completion) override;
    std::shared_ptr<KSLoginAppSceneHosterDelegate> delegate() const override { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<KSLoginAppSceneHosterDelegate>& delegate) override { _delegate = delegate; }
    std::shared_ptr<TKView> contentView() override;
    std::string hostedAppBundleID() const override { return kLoginAppBundleIdentifier; }
    std::string hostedSceneIdentifier() const override;
    std::shared_ptr<KSApplication> hostedApp() const override;
    bool deferHIDEvents() const override { return _deferHIDEvents; }
    void setDeferHIDEvents(bool defer) override;

    // --- WKUISceneDelegate.
    void sceneConfigureInitialClientSettings(const std::shared_ptr<WKUIScene>& scene,
                                             WKSMutableSceneClientSettings& clientSettings) override;
    void sceneDidUpdateClientSettingsWithDiff(const std::shared_ptr<WKUIScene>& scene,
                                              const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff) override;
    void sceneDidDeactivateWithError(const std::shared_ptr<WKUIScene>& scene,
                                     const std::optional<std::string>& error) override;

private:
    KSUILoginSceneClientSettingsDiffInspector& appClientSettingsDiffInspector();
    void _applyWallpaperStyle();
    void _forgetScene();

    const std::shared_ptr<WKUISceneWorkspace> _sceneWorkspace;
    std::shared_ptr<WKUIScene> _loginScene;
    TKInterfaceOrientation _cachedActivationOrientation = TKInterfaceOrientation::Unknown;
    std::shared_ptr<KSUILoginSceneClientSettingsDiffInspector> _diffInspector;
    bool _deferHIDEvents = false;
    bool _hidEventDeferralsInstalled = false;
    std::weak_ptr<KSLoginAppSceneHosterDelegate> _delegate;

    // Installs or removes the deferral of the shell's hardware events when
    // the wish and what is installed differ.
    void _updateHIDEventDeferralsIfNecessary();
};
