#pragma once

#include "legacylock/KSLockScreenBatteryChargingViewController.h"
#include "legacylock/KSLockScreenPluginManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "update/KSLoginAppContainerViewControllerObserver.h"
#include "update/KSLoginAppSceneHosting.h"
#include "wallpaper/KSWallpaperObserver.h"

#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class KSAppStatusBarSettingsAssertion;
class KSLockScreenTemperatureWarningViewController;
class KSLoginAppContainerPluginWrapperViewController;
class KSLoginAppContainerView;
class KSWallpaperController;
class SWEventQueueLock;

// The lock-screen controller of a login session, which shows the login
// window in place of the lock screen: the login application's scene full
// screen (hosted by a KSLoginAppSceneHosting), launched when the container
// first comes up and launched again a second after every failed launch and
// every end of its scene, for as long as the process runs. While active the
// container sends the shell's hardware events to the login application. It
// lays the shell's own pieces over the scene: a charging view while external
// power is connected, the thermal warning while the device is too hot, and
// the device-lost plug-in; each hides the hosted content while it shows. The
// login window never unlocks; it follows the login application's wishes for
// the idle timer, the status bar's user name and rotation. Its observers
// (held weakly, each once) hear when the login application has finished
// launching. Main thread only.
class KSLoginAppContainerViewController final : public KSLockScreenViewControllerBase,
                                                public KSLoginAppSceneHosterDelegate,
                                                public KSLockScreenPluginManagerDelegate,
                                                public KSLockScreenBatteryChargingViewControllerDelegate,
                                                public KSWallpaperObserver {
public:
    // The level and reason of the container's status-bar assertion.
    static constexpr unsigned kStatusBarAssertionLevel = 8;
    static constexpr const char* kStatusBarAssertionReason = "login";
    // Why the login application keeps the shell from rotating.
    static constexpr const char* kRotationLockReason = "LoginAppDisablingRotation";
    // How long after a failed launch, or the end of the scene, the login
    // application is launched again.
    static constexpr double kRelaunchDelay = 1.0;
    static constexpr double kPluginAnimationDuration = 0.5;
    static constexpr double kThermalWarningAnimationDuration = 0.5;
    static constexpr double kChargingAnimationDuration = 0.25;

    // With a new KSLoginAppSceneHoster and the shared wallpaper controller.
    KSLoginAppContainerViewController();
    // `sceneHoster` must be given; the wallpaper controller may be nullptr.
    KSLoginAppContainerViewController(std::shared_ptr<KSLoginAppSceneHosting> sceneHoster,
                                      std::shared_ptr<KSWallpaperController> wallpaperController);
    ~KSLoginAppContainerViewController() override;

    const std::shared_ptr<KSLoginAppSceneHosting>& sceneHoster() const { return _sceneHoster; }
    const std::shared_ptr<KSLockScreenPluginManager>& pluginManager() const { return _pluginManager; }
    std::int64_t idleTimerMode() const { return _idleTimerMode; }
    const std::shared_ptr<KSLockScreenBatteryChargingViewController>& batteryChargingViewController() const {
        return _batteryChargingViewController;
    }
    const std::shared_ptr<KSLockScreenTemperatureWarningViewController>& thermalWarningViewController() const {
        return _thermalWarningViewController;
    }
    const std::shared_ptr<KSLoginAppContainerPluginWrapperViewController>& pluginWrapperViewController() const {
        return _pluginWrapperViewController;
    }

    void addLoginObserver(const std::shared_ptr<KSLoginAppContainerViewControllerObserver>& observer);
    void removeLoginObserver(const KSLoginAppContainerViewControllerObserver* observer);

    // The container's view, made on first use.
    std::shared_ptr<KSLoginAppContainerView> loginContainerView();
    void loadView() override;

    // --- KSLoginAppSceneHosterDelegate. What the login application asks
    // for: a changed idle-timer mode resets both idle timers; rotation mode 1
    // turns the rotation-lock override on. The end of the scene relaunches it.
    void sceneDeactivatedWithError(const std::optional<std::string>& error) override;
    void sceneUpdatedIdleTimerMode(std::int64_t mode) override;
    void sceneUpdatedStatusBarUserName(std::optional<std::string> name) override;
    void sceneUpdatedRotationMode(std::int64_t mode) override;

    void _killLoginApp() { _sceneHoster->killLoginApp(); }
    std::string _hostedAppBundleID() const { return _sceneHoster->hostedAppBundleID(); }
    std::shared_ptr<TKView> _hostedAppView() { return _sceneHoster->contentView(); }
    std::string _hostedSceneIdentifier() const { return _sceneHoster->hostedSceneIdentifier(); }

    // --- Appearance and rotation. The scene turns with the container.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // --- The device-lost plug-in, the only one the login window shows.
    bool enableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    bool disableLockScreenPluginWithContext(const std::shared_ptr<const KSLockScreenPluginContext>& context) override;
    void pluginManagerWillUnloadPlugin(KSLockScreenPluginManager& manager,
                                       const std::shared_ptr<KSLockScreenPlugin>& plugin) override;

    // --- The thermal warning and the charging view.
    void noteDeviceBlockedStatusUpdated() override;
    void startLockScreenFadeInAnimationForSource(KSUnlockSource source) override;
    void
    chargingViewControllerFadedOutContent(KSLockScreenBatteryChargingViewController& controller) override;
    void _updateBatteryChargingViewAnimated(bool animated);
    void _cleanupBatteryChargingViewWithAnimationDuration(double duration);
    void handleBacklightFadeEnded();

    // --- The lock variant's legibility reaches the container view.
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                        std::int64_t variant) override;
    void wallpaperDidChangeForVariant(std::int64_t variant) override;
    void _updateLegibility();

    // A double press of the home button goes to the login application when
    // it is the application that intercepts the home button, and runs.
    bool handleMenuButtonDoubleTap() override;
    // Only the control centre may present a system gesture over the login
    // window, and only when the control centre is always enabled.
    bool isSystemGesturePermittedForPresentingController(const Object* controller) const override;
    bool suppressesControlCenter() const override;
    std::string displayLayoutElementIdentifier() const override;
    void prepareToEnterLostMode() override {}
    void noteExitingLostMode() override {}

    // --- The login window never unlocks; only sources 3 and 22 auto-unlock.
    bool canUIUnlockFromSource(KSUnlockSource source) const override;
    bool canBeDeactivatedForUIUnlockFromSource(KSUnlockSource source) const override;
    bool requiresPasscodeInputForUIUnlockFromSourceWithOptions(KSUnlockSource,
                                                               const KSUIUnlockOptions&) const override {
        return false;
    }
    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;
    bool wantsLockScreenIdleTimer() const override { return _idleTimerMode == 1; }
    bool shouldShowLockStatusBarTime() const override { return true; }
    bool shouldDisableALS() const override { return false; }
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const override;
    bool hasTranslucentBackground() const override { return true; }
    bool showsKestrineStatusBar() const override { return false; }

    // Active, the container holds a status-bar assertion, hidden at first,
    // launches the login application (not when it comes back to the top of
    // the alert stack) and defers the hardware events to it.
    void activate() override;
    void deactivate() override;
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& _statusBarSettingsAssertion() const {
        return _statusBarAssertion;
    }

private:
    void _setUpIfNeeded();
    void _launchFinished(bool success, const std::optional<std::string>& error);
    void _relaunchAfterDelay(const char* message, const std::optional<std::string>& error);
    void _removePluginWrapper();
    void _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(bool visible);
    void _relinquishStatusBarAssertion();
    void _setStatusBarAlpha(double alpha);

    std::shared_ptr<KSAppStatusBarSettingsAssertion> _statusBarAssertion;
    std::set<std::string> _statusBarReasons;
    std::shared_ptr<KSLoginAppContainerView> _containerView;
    std::int64_t _idleTimerMode = 0;
    ObserverList<KSLoginAppContainerViewControllerObserver> _loginObservers;
    const std::shared_ptr<KSLoginAppSceneHosting> _sceneHoster;
    // The shell's service: held weakly, so the shell's drop really drops it.
    const std::weak_ptr<KSWallpaperController> _wallpaperController;
    const std::shared_ptr<KSLockScreenPluginManager> _pluginManager;
    std::shared_ptr<KSLockScreenBatteryChargingViewController> _batteryChargingViewController;
    std::shared_ptr<KSLockScreenTemperatureWarningViewController> _thermalWarningViewController;
    std::shared_ptr<KSLoginAppContainerPluginWrapperViewController> _pluginWrapperViewController;
    std::shared_ptr<SWEventQueueLock> _launchLock;
    std::shared_ptr<Object> _observerToken;
    bool _setUp = false;

    friend class KSLoginAppContainerViewControllerTestApi;

    // The login application's scene has finished launching.
    void _loginAppDidFinishLaunching();
    // Launches the login application's scene, holding the workspace's event
    // queue meanwhile; on success the scene's content fills the container
    // and the login observers hear of it.
    void _setupLoginAppHosting();
    void _showOrHideThermalTrapUIAnimated(bool animated);
    // The status bar shows while any reason asks for it (reasons are a set).
    void _showStatusBarForReason(const std::string& reason);
    void _hideStatusBarForReason(const std::string& reason);
};
