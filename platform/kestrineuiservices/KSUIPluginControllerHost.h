#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class KSUIPluginController;

// The view that asked a plug-in for a device unlock; it hears the outcome.
class KSUIPluginLockViewOwner {
public:
    virtual ~KSUIPluginLockViewOwner() = default;

    virtual void deviceUnlockSucceeded() = 0;
    virtual void deviceUnlockFailed() = 0;
};

// What a UI plug-in asks of the process that hosts it. The plug-in holds its
// host weakly; every call is made on the main thread.
class KSUIPluginControllerHost {
public:
    using ActivationCompletion = std::function<void(bool activated)>;

    virtual ~KSUIPluginControllerHost() = default;

    virtual void uiPluginWantsDismissalWithAnimation(const std::shared_ptr<KSUIPluginController>& plugin,
                                                     bool animated) = 0;
    // An empty or missing password asks for the fingerprint sensor.
    virtual bool uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(
        const std::shared_ptr<KSUIPluginController>& plugin, const std::optional<std::string>& password,
        const std::shared_ptr<KSUIPluginLockViewOwner>& lockViewOwner) = 0;
    // The completion (may be empty) hears whether the plug-in came up.
    virtual bool
    uiPluginWantsActivationForEventCompletion(const std::shared_ptr<KSUIPluginController>& plugin,
                                              std::int32_t event, ActivationCompletion completion) = 0;
    virtual void uiPluginIsNowRunning(const std::shared_ptr<KSUIPluginController>& plugin, bool running) = 0;
    virtual bool uiPluginExpectsFaceContact(const std::shared_ptr<KSUIPluginController>& plugin) = 0;
    virtual void uiPluginSetExpectsFaceContact(const std::shared_ptr<KSUIPluginController>& plugin,
                                               bool expectsFaceContact) = 0;
    virtual bool
    uiPluginLaunchApplicationWithBundleIDOpenURL(const std::shared_ptr<KSUIPluginController>& plugin,
                                                 const std::optional<std::string>& bundleIdentifier,
                                                 const std::optional<std::string>& url) = 0;
    virtual bool uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
        const std::shared_ptr<KSUIPluginController>& plugin,
        const std::optional<std::string>& bundleIdentifier, const std::optional<std::string>& url,
        bool allowDismissal) = 0;
    virtual bool uiPluginOpenURL(const std::shared_ptr<KSUIPluginController>& plugin,
                                 const std::optional<std::string>& url) = 0;
    virtual void uiPluginUserEventOccurred(const std::shared_ptr<KSUIPluginController>& plugin) = 0;
    virtual void
    uiPluginForceUpdateToInterfaceOrientationAnimated(const std::shared_ptr<KSUIPluginController>& plugin,
                                                      TKInterfaceOrientation orientation, bool animated) = 0;
};
