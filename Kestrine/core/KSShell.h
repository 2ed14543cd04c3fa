#pragma once

#include "lock/KSDeviceLockOutController.h"
#include "lock/KSUserAuthenticationController.h"

#include <functional>
#include <memory>

class DispatchQueue;
struct KSAnimationProviders;
class KSShellServices;
class KSAccountStoreManager;
class KSCardItemsController;
class KSCombinationHardwareButton;
class KSHomeHardwareButton;
class KSLockHardwareButton;
class KSModalAlertPresentationCoordinator;
class KSModalAlertPresentationCoordinatorDelegate;
class KSModalAlertPresenter;
class KSNCNotificationDispatcher;
class KSPressSequenceQMXLogger;
class KSRestartManager;
class KSScreenshotManager;
class KSTelephonyAlerts;
class TDDataProviderConnection;

// The shell's long-lived services, made in one written order when the
// application finishes launching and dropped in reverse when it goes. The
// constructor is the boot: reading it top to bottom is reading what the shell
// does to come up.
//
// Who owns what. The services other classes reach through the locator
// (KSShellServices) live in its slots: the shell owns that one set, fills it
// here in its order and empties it, the last made first, when it goes (a test
// that boots no shell fills slots on first use, and its end empties them).
// The slots stay strong rather than the shell holding each service and the
// locator a weak reference: a service made on first use, in a test or by a
// feature before the shell's turn, would otherwise go the moment its caller
// let go of it, and be made again at the next call.
// The services nothing reaches but through the application object are the
// shell's own members, declared in the order they are made so that they go in
// reverse; they go before the locator's set, which was begun before them.
// The application object owns the one shell and reaches them through it.
//
// The order, and why where it matters. Each service has its own line, before
// the first one whose making uses it, so that none is made inside another's
// making ahead of its turn:
//  1. The defaults (local, then external; the application object's making
//     reads them first), then the stored data's recovery: everything after
//     reads them. Then the switches and the lid as they stand, before
//     anything acts on them.
//  2. The status bar's ambrel, then the wait for the cloud's critical data,
//     which the scene coordinator and the user session read.
//  3. The platform controller and the application controller, which the
//     scene manager coordinator's first scene manager reads; the coordinator;
//     the modal alert presentation coordinator and the shell's own presenter;
//     the button gestures; the user session controller and the account store.
//  4. The authentication controller (with its policy) and the lock-out
//     controller: the first screen is chosen from what they say.
//  5. The wallpapers migrated before anything shows one; the corvid screen
//     manager, which the main workspace observes from its start; the main
//     workspace started; the services' ports and queues opened, and the
//     remote alert server that answers on its own; the status
//     bar's state begun as one coalesced change, ended at the end of boot;
//     the thermal controller, whose colour the main status bar shows.
//  6. The orientation lock, the wallpaper controller, the date formatters;
//     the icon controller, the switcher's model (the recents follow the
//     applications from start-up, not from the switcher's first showing) and
//     the application status bars, which the UI controller's making reads;
//     the UI controller; the ringer and the mute.
//  7. The application suggestions the lock screen offers; the lock screen
//     manager and the lock state aggregator, the user agent, the biometric
//     policy, the event observers, the user notification centre, the
//     restrictions; the stored time zone; the backlight.
//  8. The liquid and touch-region watchers, the thermal events listened to;
//     the accessories' battery monitor; the application and hardware
//     services; the home, lock and combined buttons with their screenshot
//     gesture and the screenshot manager; the volume press loggers; alerts
//     held back for the first screen.
//  9. The conference manager, which the lock the first screen may take asks
//     about calls; the restart manager, which starts the start-up transition:
//     what follows runs while the first screen comes up.
// 10. The deferred items (one turn after the first screen was asked for: the
//     sync controller observed, the telephony manager, the cellular alerts
//     and the bluetooth watch, the audio routes, the demo application; one
//     turn later voice control, the volume control, the Wi-Fi manager, the
//     low-disk watch, the video-on-demand and battery widget controllers,
//     what is in front with the start-up plug-ins, the software update
//     controller); the bulletin server with the controllers around it and the notification
//     dispatcher, which lets bulletins be published once they are all there;
//     the banner controller; the work that waits for the end of setup; the
//     background multitasking, external display, vistage and shortcut store
//     services; the control centre and the picture in picture controller;
//     then the alerts let go and the end of boot announced.
// The other services are made on first use: some within the making of one
// above, as its parts (the switcher's view controller with the UI controller,
// the widget and passcode controllers with the lock screen manager), the rest
// when a feature first asks for them.
// Main thread only.
class KSShell {
public:
    // The application object, at the points of the boot where its own state
    // joins in. Each is called once, in the order listed.
    class Host {
    public:
        virtual ~Host() = default;
        // The boot has begun: the shell's services are reached through
        // `shell` from here on.
        virtual void shellDidBegin(KSShell& shell) = 0;
        // The ringer switch, the lid and a dark boot, read as they stand.
        virtual void readStartupHardwareState() = 0;
        // Waits, for a bounded time, for the cloud's critical data.
        virtual void waitForCloudCriticalData() = 0;
        virtual std::shared_ptr<KSModalAlertPresentationCoordinatorDelegate> modalAlertPresentationDelegate() = 0;
        virtual void observeTetherState() = 0;
        // The launch was announced: the home screen's turning follows.
        virtual void followHomeScreenRotation() = 0;
        virtual void restoreRingerState() = 0;
        virtual void observeRestrictions() = 0;
        virtual void observeStartupNotifications() = 0;
        virtual bool shouldNeverLock() const = 0;
        // The restart manager is made: its start-up transition starts.
        virtual void startStartupTransition(KSRestartManager& restartManager) = 0;
        // With the deferred items: the active audio route counts as activity.
        virtual void observeAudioRoutes() = 0;
        // One turn after the deferred items: what is in front is announced and
        // the start-up plug-ins are loaded.
        virtual void announceFrontDisplayAndLoadPlugins() = 0;
        virtual void performDeferredLaunchWorkUnlessInSetup() = 0;
        virtual void observeSystemState() = 0;
        virtual void noteTimeAtBoot() = 0;
        // The traffic wake session, the screen lit for boot, the memory pressure.
        virtual void finishStartupWork() = 0;
        virtual void observeHomeScreenPresenceAndDefaults() = 0;
        virtual void didFinishLaunching() = 0;
        virtual void announceBootComplete() = 0;
        // The status bar's backstop, once its coalesced change has ended.
        virtual void holdStatusBarBackstop() = 0;
    };

    // How much of the shell is made.
    enum class Extent {
        // Every service, in the order above, the application object joining in.
        Whole,
        // What the workspace stands on, for a test of the workspace and of
        // what it lays out: the common set-up, the defaults, the scenes and the
        // main workspace started; no application object and none of the
        // features' controllers.
        Workspace,
    };
    struct Options {
        Extent extent = Extent::Whole;
        // The application object, which a whole shell needs; a shell of the
        // workspace alone asks nothing of it.
        Host* host = nullptr;
    };

    explicit KSShell(Host& host) : KSShell(Options{Extent::Whole, &host}) {}
    // A whole shell without its application object is refused (an internal
    // inconsistency).
    explicit KSShell(const Options& options);
    ~KSShell();
    KSShell(const KSShell&) = delete;
    KSShell& operator=(const KSShell&) = delete;

    const std::shared_ptr<KSModalAlertPresentationCoordinator>& modalAlertPresentationCoordinator() const {
        return _modalAlertPresentationCoordinator;
    }
    const std::shared_ptr<KSModalAlertPresenter>& systemModalAlertPresenter() const {
        return _systemModalAlertPresenter;
    }
    const std::shared_ptr<KSAccountStoreManager>& accountStoreController() const { return _accountStoreController; }
    const std::shared_ptr<KSUserAuthenticationController>& authenticationController() const {
        return _authenticationController;
    }
    const std::shared_ptr<KSDeviceLockOutController>& lockOutController() const { return _lockOutController; }
    const std::shared_ptr<KSHomeHardwareButton>& homeHardwareButton() const { return _homeHardwareButton; }
    const std::shared_ptr<KSLockHardwareButton>& lockHardwareButton() const { return _lockHardwareButton; }
    const std::shared_ptr<KSCombinationHardwareButton>& combinationHardwareButton() const {
        return _combinationHardwareButton;
    }
    const std::shared_ptr<KSScreenshotManager>& screenshotManager() const { return _screenshotManager; }
    const std::shared_ptr<KSPressSequenceQMXLogger>& volumeIncrementSequenceLogger() const {
        return _volumeIncrementSequenceLogger;
    }
    const std::shared_ptr<KSPressSequenceQMXLogger>& volumeDecrementSequenceLogger() const {
        return _volumeDecrementSequenceLogger;
    }
    const std::shared_ptr<KSRestartManager>& restartManager() const { return _restartManager; }
    // The bulletin server's data-provider connection and its serial queue.
    const std::shared_ptr<DispatchQueue>& tidingsQueue() const { return _tidingsQueue; }
    const std::shared_ptr<TDDataProviderConnection>& tidingsConnection() const { return _tidingsConnection; }
    // The one notification hub, and the pass cards bound to its card source.
    const std::shared_ptr<KSNCNotificationDispatcher>& notificationDispatcher() const {
        return _notificationDispatcher;
    }
    const std::shared_ptr<KSCardItemsController>& cardItemsController() const { return _cardItemsController; }

    // The cellular alerts, started with the deferred items once the telephony
    // manager exists; none before.
    void startTelephonyAlerts();

private:
    void _makeWhatTheWorkspaceStandsOn();

    // The deferred items and, one turn after them, the services nothing at
    // start-up waits for.
    void _startDeferredItems(Host& host);
    void _makeDeferredServices(Host& host);
    // Runs `work` one main-queue turn later, unless the shell has gone by then.
    void _oneTurnLater(std::function<void()> work);

    // The bulletin server inside the process, the controllers around it and
    // the notification hub, which publishes only once they are all there.
    void _startBulletinServer();

    // Empties the locator's set as the shell goes; declared first, so that it
    // goes after the shell's own members.
    struct ServicesDrop {
        ServicesDrop() = default;
        ServicesDrop(const ServicesDrop&) = delete;
        ServicesDrop& operator=(const ServicesDrop&) = delete;
        ~ServicesDrop();
    };

    ServicesDrop _servicesDrop;
    // Alive while the shell is: the turns it queued run only while it lasts.
    const std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Declared in the order made: dropped in reverse.
    std::shared_ptr<KSModalAlertPresentationCoordinator> _modalAlertPresentationCoordinator;
    std::shared_ptr<KSModalAlertPresenter> _systemModalAlertPresenter;
    std::shared_ptr<KSAccountStoreManager> _accountStoreController;
    std::shared_ptr<KSUserAuthenticationController> _authenticationController;
    std::shared_ptr<KSDeviceLockOutController> _lockOutController;
    std::shared_ptr<KSHomeHardwareButton> _homeHardwareButton;
    std::shared_ptr<KSLockHardwareButton> _lockHardwareButton;
    std::shared_ptr<KSCombinationHardwareButton> _combinationHardwareButton;
    std::shared_ptr<KSScreenshotManager> _screenshotManager;
    std::shared_ptr<KSPressSequenceQMXLogger> _volumeIncrementSequenceLogger;
    std::shared_ptr<KSPressSequenceQMXLogger> _volumeDecrementSequenceLogger;
    std::shared_ptr<KSRestartManager> _restartManager;
    std::shared_ptr<DispatchQueue> _tidingsQueue;
    std::shared_ptr<TDDataProviderConnection> _tidingsConnection;
    std::shared_ptr<KSNCNotificationDispatcher> _notificationDispatcher;
    std::shared_ptr<KSCardItemsController> _cardItemsController;
    std::unique_ptr<KSTelephonyAlerts> _telephonyAlerts;
};

// What the transition animations reach of the features, as the shell hands
// it to the main workspace when it starts it (a test that starts the
// workspace itself hands the same).
KSAnimationProviders KSShellAnimationProviders(KSShellServices& services);
