#pragma once

#include "kestrineui/KSUIUserAgent.h"
#include "foundation/Value.h"
#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DispatchQueue;
class KSAlertItem;
class KSApplication;
class KSBulletinAlertHandlerRegistry;
class KSUIActiveOrientationObserver;
class KSUIFullscreenAlertController;

// How code that runs inside the shell but is not part of it (lock-screen
// and other UI plug-ins) reaches the shell: it launches applications and
// URLs from a numbered source, asks about the lock state, what is in front
// and the idle timer, and holds the registry through which plug-ins claim
// the modal alerts of a bulletin section. Apart from the registry it keeps
// no state of its own. A registry singleton; main thread only.
class KSUserAgent final : public KSUIUserAgent {
public:
    // Launch options: the launch may unlock the device; it animates without
    // a launch image (not while the UI is locked); the activation settings
    // (a KSActivationSettings object) it starts from.
    static constexpr const char* kLaunchOptionKeyAllowUnlock = "KSUILaunchOptionKeyAllowUnlock";
    static constexpr const char* kLaunchOptionKeyPNGLess = "KSUILaunchOptionKeyPNGLess";
    static constexpr const char* kLaunchOptionKeyActivationSettings = "KSUILaunchOptionKeyActivationSettings";
    // The launch sources that say more than "a plug-in".
    static constexpr std::int64_t kSourceLockScreenPlugin = 1;
    static constexpr std::int64_t kSourceBanner = 3;
    static constexpr std::int64_t kSourceCorvidAssistant = 4;
    static constexpr std::int64_t kSourceControlCenter = 5;
    static constexpr std::int64_t kSourceCorvid = 6;
    static constexpr std::int64_t kSourceSearch = 7;
    static constexpr std::int64_t kSourceLockScreenAction = 101;
    static constexpr std::int64_t kSourceCorvidDisplay = 102;

    static std::shared_ptr<KSUserAgent> create();

    // Use sharedUserAgent: it also makes the registry.
    KSUserAgent() = default;

    // --- Launching
    // A URL never unlocks the device from here, whatever allowUnlock says.
    bool openURLAllowUnlockAnimated(const std::string& url, bool allowUnlock, bool animated);
    // A URL can always be tried; an application only when it is installed
    // and not still downloading. The source is not consulted.
    bool canLaunchFromSourceWithURLBundleID(std::int64_t source, const std::optional<std::string>& url,
                                            const std::optional<std::string>& bundleIdentifier) const;
    bool launchApplicationFromSourceWithDisplayIDOptions(std::int64_t source,
                                                         const std::string& bundleIdentifier,
                                                         const Value& options);
    bool launchApplicationFromSourceWithURLOptions(std::int64_t source, const std::string& url,
                                                   const Value& options);
    bool launchFromSourceWithURLBundleIDAllowUnlock(std::int64_t source,
                                                    const std::optional<std::string>& url,
                                                    const std::optional<std::string>& bundleIdentifier,
                                                    bool allowUnlock);
    bool canLaunchFromAwayViewPluginWithURLBundleID(const std::optional<std::string>& url,
                                                    const std::optional<std::string>& bundleIdentifier) const;
    bool launchFromAwayViewPluginWithURLBundleIDAllowUnlockAnimate(
        const std::optional<std::string>& url, const std::optional<std::string>& bundleIdentifier,
        bool allowUnlock, bool animate);

    // --- Queries
    std::optional<std::string> foregroundApplicationDisplayID() const override;
    // None while an alert is up.
    std::optional<std::string> foregroundDisplayID() const;
    std::optional<std::string> localizedDisplayNameForDisplayID(const std::string& bundleIdentifier) const;
    bool applicationInstalledForDisplayID(const std::string& bundleIdentifier) const;
    bool deviceIsLocked() const;
    bool lockScreenIsShowing() const { return deviceIsLocked(); }
    bool deviceIsPasscodeLocked() const;
    // Passcode-locked while the lock screen limits features for a remote lock.
    bool deviceIsPasscodeLockedRemotely() const;
    bool deviceIsBlocked() const;
    bool deviceIsTethered() const;
    TKInterfaceOrientation activeInterfaceOrientation() const;
    // One of the main display's foreground applications, with its scene occluded.
    bool isApplicationForegroundObscured(const std::string& bundleIdentifier) const;
    // The workspace application's data-usage bits; 0 for an unknown one.
    std::uint32_t networkUsageTypeForAppWithDisplayID(const std::string& bundleIdentifier) const;
    // Its icon is hidden, or restrictions keep the application from the user.
    bool isApplicationRestrictedOrHidden(const std::optional<std::string>& bundleIdentifier) const;
    std::shared_ptr<DispatchQueue> wifiRunLoopRef() const;
    // No application holds the main display's primary role.
    bool kestrineIsActive() const;
    // An alert is up and not on its way out.
    bool alertIsActive() const;
    bool canUserLaunchIcon() const;
    // While the UI is locked, the lock screen's reasons; else the backlight's.
    bool isIdleTimerDisabledForReason(const std::string& reason) const;
    bool isScreenOn() const;
    std::optional<std::string> folderNameForDisplayID(const std::string& bundleIdentifier) const;
    bool isInternalInstall() const;
    std::optional<std::string> topSuspendedEventsOnlyDisplayID() const { return std::nullopt; }

    // --- Actions
    // The backlight's idle timer and the lock screen's, for `reason`.
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason);
    void setBadgeNumberOrStringForApplicationWithID(const Value& badge, const std::string& bundleIdentifier);
    void updateLockScreenInterfaceIfNecessary();
    // Unlocks, screen first, while the UI is locked; else lights the screen.
    void undimScreen();
    // Fades the screen out and locks once the fade ends (unless a fade-in
    // started meanwhile); without dimming it locks at once, screen on. A call
    // is never disconnected from here.
    void lockAndDimDevice() { lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(true, true); }
    void lockAndDimDeviceDisconnectingCallIfNecessary(bool disconnect) {
        lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(disconnect, true);
    }
    void lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(bool disconnect, bool dim);
    void addActiveInterfaceOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>& observer);
    void removeActiveInterfaceOrientationObserver(const KSUIActiveOrientationObserver* observer);
    void notifyOnNextUserEvent() override;
    // The carrier's idle-mode line above the home screen's pages; none takes it away.
    void setIdleText(std::optional<std::string> text);
    // A dark lock screen turns for the coming undim; a lit screen turns the
    // shell to the device's orientation now.
    void updateInterfaceOrientationIfNecessary();
    // Opens or closes the wallpaper tunnel of the controller's full-screen
    // alert; nothing for a controller that shows none.
    void setWallpaperTunnelActiveForFullscreenAlertController(
        bool active, const std::shared_ptr<KSUIFullscreenAlertController>& controller);
    void setMinimumBacklightLevelAnimated(float level, bool animated);
    // Remote alerts: the options' custom activation reason becomes the context's.
    void activateRemoteAlertService(const std::string& serviceName, const Value& options) {
        activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(serviceName, options, nullptr, nullptr);
    }
    void activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(
        const std::string& serviceName, const Value& options, std::function<void(bool)> activationHandler,
        std::function<void(bool)> deactivationHandler);
    bool isNamedRemoteAlertServiceActive(const std::string& serviceName, const std::string& controllerClassName) const;
    // The lock screen's plug-in of that name, with the asker's context as its
    // user info; false when there is no lock screen or it refuses.
    bool enableLockScreenBundleNamedActivationContext(const std::string& name, const Value& activationContext);
    bool disableLockScreenBundleNamedDeactivationContext(const std::string& name, const Value& deactivationContext);

    const std::shared_ptr<KSBulletinAlertHandlerRegistry>& modalBulletinAlertHandlerRegistry() const;
    // Never on the car display.
    void activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert);

private:
    // Tells the application registry, off the main thread, that the target
    // could not be resolved or may not be launched.
    static void _reportOpenFailure(const std::optional<std::string>& url,
                                   const std::optional<std::string>& bundleIdentifier);
    bool _launch(const std::shared_ptr<KSApplication>& application, const std::optional<std::string>& url,
                 std::int64_t source, bool animated, const Value& options);
    // With the assistant up over a passcode-locked device, its plug-in takes
    // the unlock and the launch follows it; whether the prompt was started.
    // A banner's launch holds the banner window busy meanwhile.
    bool _promptUnlockThenLaunch(const std::shared_ptr<KSApplication>& application,
                                 const std::optional<std::string>& url, std::int64_t source, bool animated,
                                 const Value& options);
    void _cleanupFromBannerLaunch();
    void _stopObservingAssistantVisibility();

    std::shared_ptr<KSBulletinAlertHandlerRegistry> _modalAlertRegistry;
    std::shared_ptr<Object> _assistantVisibilityObserver;

    bool _launchFromSourceWithURLBundleIDAllowUnlockAnimate(
        std::int64_t source, const std::optional<std::string>& url,
        const std::optional<std::string>& bundleIdentifier, bool allowUnlock, bool animate);
    // Returns whether the launch was started.
    bool _openApplicationWithURLFromSourceAnimatedOptions(std::optional<std::string> bundleIdentifier,
                                                          const std::optional<std::string>& url,
                                                          std::int64_t source, bool animated,
                                                          const Value& options);
};
