#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSApplication;
class KSLoginAppSceneHosterDelegate;
class TKView;
class WKSMutableSceneSettings;
class WKSSceneTransitionContext;

// What the login window asks of whoever hosts the login application's
// scene (KSLoginAppSceneHoster, or a stand-in a test gives the container).
class KSLoginAppSceneHosting {
public:
    using LaunchCompletion = std::function<void(bool success, const std::optional<std::string>& error)>;
    using SettingsTransitionBlock =
        std::function<std::shared_ptr<WKSSceneTransitionContext>(WKSMutableSceneSettings& settings)>;
    using SettingsCompletion = std::function<void(bool success, const std::optional<std::string>& error)>;

    virtual ~KSLoginAppSceneHosting() = default;

    // Launches the login application into a new scene; the completion says
    // whether the scene became live, and why not.
    virtual void launchLoginAppWithCompletion(LaunchCompletion completion) = 0;
    virtual void killLoginApp() = 0;
    // Passed on to the live scene's settings update; nothing without a scene.
    virtual void updateSettingsWithTransitionBlockCompletion(const SettingsTransitionBlock& block,
                                                             SettingsCompletion completion) = 0;
    virtual std::shared_ptr<KSLoginAppSceneHosterDelegate> delegate() const = 0;
    virtual void setDelegate(const std::weak_ptr<KSLoginAppSceneHosterDelegate>& delegate) = 0;
    // The scene's content; nullptr without a live scene.
    virtual std::shared_ptr<TKView> contentView() = 0;
    virtual std::string hostedAppBundleID() const = 0;
    // The identifier of the scene's client; empty without a scene.
    virtual std::string hostedSceneIdentifier() const = 0;
    virtual std::shared_ptr<KSApplication> hostedApp() const = 0;
    // Whether the shell's hardware events are to go to the login application.
    virtual bool deferHIDEvents() const = 0;
    virtual void setDeferHIDEvents(bool defer) = 0;
};

// What the login application's scene tells the login window. Held weakly.
class KSLoginAppSceneHosterDelegate {
public:
    virtual ~KSLoginAppSceneHosterDelegate() = default;

    // The scene has gone; `error` says why when it did not go by request.
    virtual void sceneDeactivatedWithError(const std::optional<std::string>& error) = 0;
    virtual void sceneUpdatedIdleTimerMode(std::int64_t mode) = 0;
    virtual void sceneUpdatedStatusBarUserName(std::optional<std::string> name) = 0;
    virtual void sceneUpdatedRotationMode(std::int64_t mode) = 0;
};
