#pragma once

#include "kestrineuiservices/KSUIPluginController.h"
#include "kestrineuiservices/KSUIPluginControllerHost.h"

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class KSFUserAuthenticationController;

// The shell's side of one full-screen UI plug-in: it passes events to the
// plug-in, answers the plug-in's requests (dismissal, a device unlock with a
// password, opening URLs, face contact), dismisses the plug-in when the
// device locks or is blocked, and puts the interface orientation back when
// the plug-in goes away. The plug-in manager installs the plug-in it loaded
// for the host (_pluginDidLoad). Subclasses say how the plug-in is dismissed
// (_dismissUIPlugin) and may replace the hooks that answer false here.
// Main thread, except the plug-in controller's accessors.
class KSUIPluginHost : public Object, public KSUIPluginControllerHost {
public:
    KSUIPluginHost();
    ~KSUIPluginHost() override;

    std::shared_ptr<KSUIPluginController> pluginController() const;

    // The plug-in's own answer, false while features are limited for a remote lock.
    bool pluginSupportedAndEnabled() const;
    bool isPluginVisible() const;
    bool isPluginRunning() const { return _isPluginRunning; }
    bool pluginExpectsFaceContact() const { return _expectsFaceContact; }

    // Called by the plug-in manager.
    virtual bool pluginHandledButtonDownEventFromSource(KSUIPluginEventSource source);
    virtual bool pluginHandledButtonUpEventFromSource(KSUIPluginEventSource source);
    virtual bool pluginHandledButtonTapEventFromSource(KSUIPluginEventSource source);
    virtual bool pluginWantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                               KSUIPluginEventSource source,
                                                               double* interval);
    virtual void preparePluginForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                         KSUIPluginEventSource source,
                                                                         double interval);
    virtual void cancelPendingPluginActivationEvent(KSUIPluginActivationEvent event);
    // true when the plug-in came up for the event.
    virtual bool activatePluginForEventEventSourceContext(KSUIPluginActivationEvent event,
                                                          KSUIPluginEventSource source,
                                                          const KSUIPluginController::Context& context);
    // The orientation the plug-in wants the shell in, written on true.
    virtual bool pluginWantsInterfaceOrientation(TKInterfaceOrientation* orientation);
    // The screen-dim interval the plug-in wants (-1: never), written on true.
    virtual bool pluginWantsScreenDimInterval(double* interval);
    virtual bool pluginSuppressesNotifications() { return false; }
    void _pluginDidLoad(const std::shared_ptr<KSUIPluginController>& plugin);
    void pluginWillUnload(const std::shared_ptr<KSUIPluginController>& plugin);

    // Dismisses the plug-in, animated.
    virtual void dismissPluginForEvent(KSUIPluginActivationEvent event);
    // Subclasses dismiss the plug-in; the base has no way to (a programming error).
    virtual void dismissUIPluginAnimated(const std::shared_ptr<KSUIPluginController>& plugin, bool animated);
    // Lets a visible plug-in take a passcode unlock; the completion must be given.
    bool pluginHandledPasscodeUnlockWithCompletion(const std::function<void(bool)>& completion);

    // KSUIPluginControllerHost
    void uiPluginWantsDismissalWithAnimation(const std::shared_ptr<KSUIPluginController>& plugin,
                                             bool animated) override;
    bool uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(
        const std::shared_ptr<KSUIPluginController>& plugin, const std::optional<std::string>& password,
        const std::shared_ptr<KSUIPluginLockViewOwner>& lockViewOwner) override;
    bool uiPluginWantsActivationForEventCompletion(const std::shared_ptr<KSUIPluginController>& plugin,
                                                   std::int32_t event,
                                                   ActivationCompletion completion) override;
    void uiPluginIsNowRunning(const std::shared_ptr<KSUIPluginController>& plugin, bool running) override;
    bool uiPluginExpectsFaceContact(const std::shared_ptr<KSUIPluginController>& plugin) override;
    void uiPluginSetExpectsFaceContact(const std::shared_ptr<KSUIPluginController>& plugin,
                                       bool expectsFaceContact) override;
    bool uiPluginLaunchApplicationWithBundleIDOpenURL(const std::shared_ptr<KSUIPluginController>& plugin,
                                                      const std::optional<std::string>& bundleIdentifier,
                                                      const std::optional<std::string>& url) override;
    bool uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
        const std::shared_ptr<KSUIPluginController>& plugin,
        const std::optional<std::string>& bundleIdentifier, const std::optional<std::string>& url,
        bool allowDismissal) override;
    bool uiPluginOpenURL(const std::shared_ptr<KSUIPluginController>& plugin,
                         const std::optional<std::string>& url) override;
    void uiPluginUserEventOccurred(const std::shared_ptr<KSUIPluginController>&) override {}
    void uiPluginForceUpdateToInterfaceOrientationAnimated(const std::shared_ptr<KSUIPluginController>&,
                                                           TKInterfaceOrientation, bool) override {}

    const std::shared_ptr<KSFUserAuthenticationController>& _authController() const {
        return _authControllerRef;
    }
    void _setAuthController(std::shared_ptr<KSFUserAuthenticationController> controller) {
        _authControllerRef = std::move(controller);
    }

protected:
    // The base's answer to a plug-in visibility change: lock and block
    // observers while visible, the orientation restored once hidden.
    virtual void _notePluginVisibilityDidChange();

private:
    void _observeLockAndBlock(bool observe);
    void _uiLocked();
    void _deviceBlocked();
    void _remoteLocked();
    void _dismissForLockOrBlock();
    void _restoreOrientation();

    mutable std::mutex _pluginMutex;
    std::shared_ptr<KSUIPluginController> _plugin;
    bool _expectsFaceContact = false;
    bool _isPluginRunning = false;
    std::shared_ptr<KSFUserAuthenticationController> _authControllerRef;
    // The lock and block observers, one token each while the plug-in is visible.
    std::vector<std::shared_ptr<Object>> _lockObservers;
};
