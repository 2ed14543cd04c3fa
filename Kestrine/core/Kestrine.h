#pragma once

#include "base/KSNotifications.h"

#include "alerts/KSModalAlertPresentationCoordinatorDelegate.h"
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"
#include "base/KSVolumePressBandit.h"
#include "core/KSAccessibilityAnswers.h"
#include "core/KSHardwareEvents.h"
#include "core/KSLockAfterCall.h"
#include "core/KSMemoryPressure.h"
#include "core/KSNowLocatingApps.h"
#include "core/KSPowerDownAlert.h"
#include "core/KSRestartManagerDelegate.h"
#include "core/KSShell.h"
#include "core/KSShellNowPlaying.h"
#include "core/KSShellOrientation.h"
#include "core/KSShellRecording.h"
#include "core/KSShellStatusBarStyle.h"
#include "core/KSShellTestingEntryPoints.h"
#include "core/KSSignificantTimeTimers.h"
#include "core/KSStartupTransitionDestination.h"
#include "core/KSURLOpener.h"
#include "lock/KSDeviceLockOutController.h"
#include "workspace/KSLockSource.h"
#include "lock/KSUserAuthenticationController.h"

#include "foundation/Calendar.h"
#include "foundation/NumberFormatter.h"
#include "foundation/ObserverList.h"

#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSystemApp.h"

#include "graphics/InterfaceOrientation.h"
#include "kestrineui/KSUIActiveOrientationObserver.h"
#include "rearward/RWSHIDEventServer.h"
#include "toolkit/TKKeyCommand.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSAppStatusBarSettingsAssertion;
class KSBluetoothAccessoryBatteryMonitor;
class TrafficWakeClientSession;
class KSModalAlertPresenter;
class KSPressSequenceQMXLogger;
class KSWidgetController;
class TKScreen;
class TKStatusBar;
class UserDefaultsObservation;
class KSCardItemsController;
class Notification;
class TKStatusBarWindow;
class TKEvent;
class TKWindow;
class WKSDisplay;
enum class KSWorkspaceURLLookupResult : std::int32_t;
class KSActivationSettings;
class KSAlertView;
class KSApplication;
class KSApplicationRestrictionObserver;
class KSCombinationHardwareButton;
class KSHomeHardwareButton;
class KSLockHardwareButton;
class KSRestartManager;
class KSScreenshotManager;
class KSUserSessionController;
class KSAccountStoreManager;
class KSMainDisplayInterfaceOrientationAggregator;
class KSDisableActiveInterfaceOrientationChangeAssertion;
class KSTransientActiveInterfaceOrientationRequester;
class KSModalAlertPresentationCoordinator;
class KSNCNotificationDispatcher;
class KSSynchronizeCloudCriticalDataOperation;
class DispatchQueue;
class RWSHIDEvent;
class RunLoopTimer;
class TDDataProviderConnection;
class TDDataProviderProxy;
class TDRemoteDataProvider;
class TKView;

// The answer to a request to open a URL that would place a call in airplane mode.
inline constexpr WKSOpenApplicationErrorCode KSOpenURLErrorCodeDeviceInAirplaneMode =
    static_cast<WKSOpenApplicationErrorCode>(8);

// The shell's application object, and its own application delegate. The
// scene host makes the one instance under the class name "Kestrine"
// (registerApplicationClass) once the shell's scene exists; everything else
// reaches it through KSApp(). Main thread only.
class Kestrine : public WKSystemApp,
                 public KSRestartManagerDelegate,
                 public KSModalAlertPresentationCoordinatorDelegate,
                 private KSShell::Host {
public:
    // Adds the class to the program's table under "Kestrine", so that
    // WKSystemAppMain can make it; safe to call more than once.
    static void registerApplicationClass();

    // Class-level hooks the scene host asks before the instance exists.
    static bool shouldFixMainThreadPriority() { return true; }
    static bool supportsAsynchronousApplicationLoading() { return true; }
    static void preWelkinInitializationHook() {}
    // The host's services, then the application-service facility and the
    // remote-alert server.
    static void initializeSystemServices();
    // Installed applications are KSApplicationInfo records.
    static WKApplicationLibrary::ApplicationInfoFactory _applicationInfoClass();
    // The orientation the shell's scene starts in: a landscape render overlay
    // left by the last run is kept on a tablet (a tablet without a valid one
    // takes the device's upright orientation) and on a phone taller than
    // 667 points; everything else starts in portrait. Logged to the host's
    // workspace category.
    static TKInterfaceOrientation startupInterfaceOrientation();
    // A fraction (0.57) as a percent, wrapped in a left-to-right embedding
    // when the text has a "%", else in a right-to-left one. Both formats use
    // the locale the application object's formatters last took (the current
    // one before it exists).
    static std::string formattedPercentStringForNumber(double number);

    // Takes its active orientation from the shell's scene, which must exist
    // (a programming error otherwise), and starts the cloud critical-data sync.
    Kestrine();

    // The start-up sequence, in its fixed order, as far as the shell's
    // controllers exist: the common initialization, the preference domains,
    // the wait (at most 30 s) for the cloud critical-data sync, the long-lived
    // controllers, the workspace, the first screen, the bulletin server and
    // the deferred work, and the announcements of the end of boot.
    void applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application) override;

    // A debug description holding the orientation aggregator.
    std::string debugDescription() const;

    bool isDeterminingBootTransition() const { return _determiningBootTransition; }
    // Made by the start-up sequence once the first screen can be chosen;
    // nullptr before.
    const std::shared_ptr<KSRestartManager>& restartManager() const { return _fromShell(&KSShell::restartManager); }
    // Where the start-up transition took the shell; nothing before it ran.
    const std::optional<KSStartupTransitionDestination>& startupTransitionDestination() const {
        return _startupTransitionDestination;
    }
    const std::shared_ptr<KSUserAuthenticationController>& authenticationController() const {
        return _fromShell(&KSShell::authenticationController);
    }
    const std::shared_ptr<KSDeviceLockOutController>& lockOutController() const {
        return _fromShell(&KSShell::lockOutController);
    }
    std::shared_ptr<KSUserSessionController> userSessionController() const;
    const std::shared_ptr<KSAccountStoreManager>& accountStoreController() const {
        return _fromShell(&KSShell::accountStoreController);
    }
    // Made by the start-up sequence; nullptr before.
    const std::shared_ptr<KSModalAlertPresentationCoordinator>& modalAlertPresentationCoordinator() const {
        return _fromShell(&KSShell::modalAlertPresentationCoordinator);
    }
    bool launchedForUserTransition() const { return _inUserTransition; }
    bool hasFinishedLaunching() const { return _hasFinishedLaunching; }
    // The hardware keyboard's shortcuts the shell answers: the Command-Tab
    // switcher's, except in a login session.
    std::vector<TKKeyCommand> keyCommands() const;
    // A key of a hardware keyboard from the event server: the tunable
    // settings, then the lock screen, may use it up; otherwise it goes on to
    // `handleKeyUIEvent`.
    bool handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) override;
    // A key of a hardware keyboard reaching the shell: a key down that is one
    // of the key commands runs its action (on the switcher's bar while it is
    // up), then the switcher and its bar see the event, and what they leave
    // goes to the key window's first responder (a text field typed into).
    // true when the event is used up and goes no further.
    bool handleKeyUIEvent(const TKKeyEvent& event) override;

    // The style of the shell's status bars and the taps on them.
    KSShellStatusBarStyle& statusBarStyle() { return _statusBarStyle; }
    const KSShellStatusBarStyle& statusBarStyle() const { return _statusBarStyle; }
    // Whether the home screen is what the user sees: no application in
    // front, the UI not locked and the app switcher not showing.
    bool isShowingHomescreen() const;
    // 0.4 s while nothing is in front on the main display.
    double windowRotationDuration() const override;
    // The device turned: the shell's orientation takes the event.
    void _handleDeviceOrientationChangedEvent(
        const std::shared_ptr<const RWSDeviceOrientationEvent>& event) override {
        _orientation->handleDeviceOrientationChangedEvent(event);
    }
    // The shell's active interface orientation, the device's and the status
    // bar's, and the observers of the active one.
    KSShellOrientation& orientation() { return *_orientation; }
    const KSShellOrientation& orientation() const { return *_orientation; }
    // What is in front changed (an alert, an application, or nothing): the
    // idle timer restarts when the screen is on, sheets go, and everyone is
    // told ("KSFrontmostDisplayChangedNotification", the display under
    // "KSFrontmostDisplayKey").
    void frontDisplayDidChange(const std::shared_ptr<Object>& display);
    // Tells other processes, system-wide, that the screen changed substantially.
    void noteSubstantialTransitionOccured();
    const std::shared_ptr<KSSynchronizeCloudCriticalDataOperation>&
    synchronizeCloudCriticalDataOperation() const {
        return _synchronizeCloudCriticalDataOperation;
    }
    // The status-bar assertion that hides the status bar once a shutdown or
    // reboot has begun; nullptr before.
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& hideStatusBarAssertion() const {
        return _hideStatusBarAssertion;
    }
    // The status-bar assertion at the lowest level that shows the status bar
    // when nothing else asks; made at the end of start-up.
    const std::shared_ptr<KSAppStatusBarSettingsAssertion>& showStatusBarAssertion() const {
        return _showStatusBarAssertion;
    }
    // Whether user interaction has been stopped for an exit (shutdown,
    // reboot or restart). It is never resumed: the process ends.
    bool isIgnoringInteractionEvents() const { return _ignoringInteractionEventsCount > 0; }
    // A transition that must not be touched while it settles holds interaction
    // off between these two; the calls nest.
    void beginIgnoringInteractionEvents() { _beginIgnoringInteractionEvents(); }
    void endIgnoringInteractionEvents() {
        if (_ignoringInteractionEventsCount > 0) --_ignoringInteractionEventsCount;
    }

    bool isTypingActive() const { return _typingActive; }
    // Typing that starts fails the multitasking gestures that run.
    void setTypingActive(bool typingActive);
    bool isBatterySaverModeActive() const { return _batterySaverModeActive; }
    void setBatterySaverModeActive(bool active) { _batterySaverModeActive = active; }
    // true while the shell must never lock.
    bool shouldNeverLock() const override { return _dontLockEver; }
    // The home and lock buttons, made at launch.
    const std::shared_ptr<KSHomeHardwareButton>& homeHardwareButton() const {
        return _fromShell(&KSShell::homeHardwareButton);
    }
    const std::shared_ptr<KSLockHardwareButton>& lockHardwareButton() const {
        return _fromShell(&KSShell::lockHardwareButton);
    }
    // Made by the start-up sequence with the buttons; nullptr before.
    const std::shared_ptr<KSScreenshotManager>& screenshotManager() const {
        return _fromShell(&KSShell::screenshotManager);
    }
    const std::shared_ptr<KSCombinationHardwareButton>& combinationHardwareButton() const {
        return _fromShell(&KSShell::combinationHardwareButton);
    }
    // The power-down screen.
    KSPowerDownAlert& powerDown() { return _powerDown; }
    // The one notification hub, made when the bulletin server starts.
    const std::shared_ptr<KSNCNotificationDispatcher>& notificationDispatcher() const {
        return _fromShell(&KSShell::notificationDispatcher);
    }
    // The bulletin server's data-provider connection and its serial queue,
    // made when the server starts.
    const std::shared_ptr<DispatchQueue>& tidingsQueue() const { return _fromShell(&KSShell::tidingsQueue); }
    const std::shared_ptr<TDDataProviderConnection>& tidingsConnection() const {
        return _fromShell(&KSShell::tidingsConnection);
    }
    // true when the restrictions forbid the application.
    bool isBundleIdentifierRestrictionDisabled(const std::string& bundleIdentifier) const;
    // The window the status bars are drawn in (the toolkit status bar's).
    const std::shared_ptr<TKStatusBarWindow>& statusBarWindow() const;
    // Made with the bulletin server, bound to the dispatcher's pass-card source.
    const std::shared_ptr<KSCardItemsController>& cardItemsController() const {
        return _fromShell(&KSShell::cardItemsController);
    }
    // The now-playing process, and the applications that keep its HUD away.
    KSShellNowPlaying& nowPlaying() { return _nowPlaying; }

    // The applications using location now. Main thread only.
    KSNowLocatingApps& nowLocatingApps() { return _nowLocatingApps; }
    const KSNowLocatingApps& nowLocatingApps() const { return _nowLocatingApps; }

    // --- Small services asked of the application object
    // (core/KestrineServices.cpp). Main thread only.
    // The main display's policy on the lock screen's camera; a refused
    // grabber is logged with the policy's explanation.
    bool lockScreenCameraSupported() const;
    bool canShowLockScreenCameraGrabber() const;
    // The passcode policy changed: the auto-lock times are read again, and
    // "KSPasscodePolicyChangedNotification" is posted in process.
    void profileConnectionDidReceivePasscodePolicyChangedNotification();
    // A change of locale is taken 1 s after the last one (none while the
    // shell is exiting); then the number formatters take the current locale
    // and "KSCurrentLocaleDidChangeNotification" is posted.
    void localeChanged();
    static std::string formattedDecimalStringForNumber(double number);
    // Opens the field-test application; logged when it is not installed.
    void runFieldTestScript();
    // Asks the workspace to activate the application, suspended (in the
    // background) when asked; false when none has the identifier or the
    // workspace refuses.
    bool launchApplicationWithIdentifierSuspended(const std::string& bundleIdentifier, bool suspended);
    void batteryStatusDidChange(const Value& status);
    // The system's memory status, and the work waiting for memory.
    KSMemoryPressure& memoryPressure() { return *_memoryPressure; }
    // The bundle identifiers of the applications restrictions disable, as the
    // restriction controller last told; empty before start-up made it.
    const std::set<std::string>& restrictionDisabledApplications() const { return _restrictionDisabledApplications; }
    // The accessory protocol's extended mode, as its daemon last told; a
    // change posts kAccessoryExtendedModeDidChangeNotification in process.
    static constexpr const char* kAccessoryExtendedModeDidChangeNotification =
        "KSAccessoryExtendedModeDidChangeNotification";
    bool xapIsInExtendedMode() const { return _accessoryExtendedMode.extended; }

    // The application recording audio now, as the audio system reports it.
    const KSShellRecording& recording() const { return _recording; }

    // The status bar's items keep animating while the screen is on, and stop
    // once a fade has left it off.
    void noteBacklightLevelChanged();
    void noteBacklightFadeFinished();
    // Proximity and the lock around a call.
    KSLockAfterCall& lockAfterCall() { return _lockAfterCall; }
    // The shell's name as a client of the event server's sensors.
    static constexpr std::string_view kSensorClientIdentifier = "com.orvane.kestrine";

    // The keys, buttons and switches the event server sends the shell.
    KSHardwareEvents& hardwareEvents() { return *_hardwareEvents; }
    const KSHardwareEvents& hardwareEvents() const { return *_hardwareEvents; }
    // Keys that are not the device's own home and lock buttons: what the
    // shell's hardware events leave goes to the platform.
    void _handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) override {
        if (!_hardwareEvents->handleHIDEvent(event)) {
            WKSystemApp::_handleHIDEvent(event);
        }
    }
    // The device's own home and lock buttons: counted for the reliability
    // statistics, then on to the toolkit's button recognizers (the home
    // button counts its own presses).
    bool _handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) override {
        return _hardwareEvents->handlePhysicalButtonEvent(event);
    }
    // The press-sequence loggers of volume up ("VolumeUp") and down
    // ("VolumeDown"), made at the end of launch; nullptr before.
    const std::shared_ptr<KSPressSequenceQMXLogger>& volumeIncrementSequenceLogger() const {
        return _fromShell(&KSShell::volumeIncrementSequenceLogger);
    }
    const std::shared_ptr<KSPressSequenceQMXLogger>& volumeDecrementSequenceLogger() const {
        return _fromShell(&KSShell::volumeDecrementSequenceLogger);
    }
    // The window keys go to on `screen`: a car screen's focus window; the
    // notification centre's window while it shows (grabber hidden) when it
    // lies above the key window; else the key window.
    std::shared_ptr<TKWindow> _keyWindowForScreen(const std::shared_ptr<TKScreen>& screen) const override;

    // The performance tests and the recognition input that test tools drive.
    KSShellTestingEntryPoints& testing() { return _testing; }

    // Made on first use and kept.
    std::shared_ptr<KSWidgetController> widgetController();
    // The accessories' battery monitor, made near the end of launch.
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> bluetoothBatteryMonitor() const;
    // The network-traffic wake service's session, made at the end of launch;
    // nullptr when the service refused one.
    const std::shared_ptr<TrafficWakeClientSession>& trafficWakeSession() const { return _trafficWakeSession; }
    // The presenter of the shell's own modal alerts, made at launch.
    const std::shared_ptr<KSModalAlertPresenter>& systemModalAlertPresenter() const {
        return _fromShell(&KSShell::systemModalAlertPresenter);
    }
    bool canShowAlerts() const { return true; }
    bool isLocked() const;

    // SIGUSR2 is ignored; any other signal is logged as unhandled.
    void handleSignal(int signal) override;
    // The system's preferred languages changed after start-up.
    void languageChanged();

    // The platform's clock or time zone changed. Ignored before launch has
    // finished; a burst within 0.1 s re-arms the timers and is announced once.
    void significantTimeChange() override;
    void _significantTimeChangeNotificationReceived() { _significantTimeTimers->significantTimeDidChange(true); }

    // KSRestartManagerDelegate
    void restartManagerWillShutdown(const std::shared_ptr<KSRestartManager>& restartManager) override;
    void restartManagerWillReboot(const std::shared_ptr<KSRestartManager>& restartManager) override;
    void restartManagerWillRestartWithTransitionRequest(
        const std::shared_ptr<KSRestartManager>& restartManager,
        const std::shared_ptr<const KSRestartTransitionRequest>& request) override;
    // Saves what must outlive the process: usage statistics, pending
    // uninstalls, shortcut items.
    void restartManagerExitImminent(const std::shared_ptr<KSRestartManager>& restartManager) override;

    // KSModalAlertPresentationCoordinatorDelegate
    void modalAlertPresentationCoordinatorDidChangeShowingSystemModalAlert(
        const std::shared_ptr<KSModalAlertPresentationCoordinator>& coordinator, bool showing) override;

    // Application-delegate answers.
    bool applicationIsAliveForSystemWatchdog(const std::shared_ptr<WKSystemApp>& application) override;
    // Internal and file URLs, and those an installed application handles.
    bool applicationCanOpenURL(const std::shared_ptr<WKSystemApp>& application,
                               const std::string& url) override;
    // Opens the URL (applicationOpenURL); the outcome reaches the application
    // registry when it fails.
    bool applicationHandleOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                  const std::string& url) override;

    // What assistive clients ask of the shell.
    const KSAccessibilityAnswers& accessibility() const { return _accessibility; }
    // The opener of the URLs the shell is asked to open.
    KSURLOpener& urlOpener() { return *_urlOpener; }
    // A preference of the shell changed outside the process: the icon state
    // is reloaded when it was that.
    void userDefaultsDidChange(const std::string& key) override;

    // Asks the lock screen to unlock (a device-unlock request, intent 2).
    void requestDeviceUnlock();
    // Erases all content (the data plan too), without progress, for
    // `reason`. In-process only: a request from another process is checked
    // with KSResetManager::authenticateClient where it enters.
    void wipeDeviceNowWithReason(const std::string& reason);

private:
    // The start-up work that waits for the user to leave setup; it keeps no
    // state, so every end of setup runs it again.
    void _performDeferredLaunchWork();


    // The system's battery-saver state behind `token` changed: a change of
    // whether it is on posts "KSBatterySaverModeDidChangeNotification".
    void _batterySaverModeChanged(int token);

    void _localeChanged();
    // A camera's pictures appeared: the photo import opens, unless an alert
    // is up or the device is in setup.
    void _imagesMounted();

    void _refreshAccessoryExtendedMode();
    void _xapServerConnectionDiedNotification();

    // --- Home-screen presence and the preference mirrors
    // (core/KestrineHomeScreenPresence.cpp). Main thread only.
    // Posts "KSHomescreenDisplayChangedNotification" when whether the home
    // screen shows changed, and every time sets and posts the system-wide
    // "com.orvane.kestrine.homescreenunlocked".
    void _updateHomeScreenPresenceNotification();
    // `dontLockEver` follows its security preference, and the side switch's
    // use its hardware preference.
    void _initializeAndStartObservingDefaultsIfNecessary();

    // --- Keyboard commands and key windows (core/KestrineKeyCommands.cpp).
    // Command-H: the home screen, or what is over it goes (the notification
    // or control centre, an open folder, search or today); nothing while
    // locked or under an alert.
    void _handleGotoHomeScreenShortcut();
    // Shift-Command-3: a screenshot, unless the lock screen is dark.
    void _handleScreenShotShortcut();

    // The notice's title in the first of the user's preferred languages.
    std::string _settingLanguageStringForNewLanguage() const;

    // Stops user interaction, hides the status bar (once) and holds the
    // rotation lock for the exit.
    void _handleShutDownAndReboot();

    void _beginIgnoringInteractionEvents();

    // The active audio route changed: counts as activity for the idle timer.
    void systemControllerRouteChanged(const Notification& notification);
    // Alert items held back for the first screen are let go half a second
    // after it is up, through the workspace queue so that they never
    // overtake a transaction already under way.
    void _startupTransitionDidComplete();
    // A tethered display keeps the device awake and hides that it is on
    // power; power preferences left so by a run that ended tethered are
    // cleared at boot.
    void _observeTetherState();
    // What the home-screen presence and, on devices that need it, the button
    // precedence follow.
    void _observeHomeScreenPresenceAndButtonPrecedence();
    static void _tetherStateChanged();
    static void _tetherPreferencesNeedUpdate();

    KSShellStatusBarStyle _statusBarStyle;
    // The accessory daemon's extended mode as last read, and whether its
    // notify name is registered (`token` its check).
    struct AccessoryExtendedModeState {
        bool extended = false;
        int token = 0;
        bool registered = false;
    };
    AccessoryExtendedModeState _accessoryExtendedMode;
    std::set<std::string> _restrictionDisabledApplications;
    // Keeps _restrictionDisabledApplications in step with the restriction controller.
    std::shared_ptr<KSApplicationRestrictionObserver> _restrictionObserver;
    void _observeRestrictions();
    bool _hasFinishedLaunching = false;
    // Made whole in the constructor, from the shell's scene.
    std::unique_ptr<KSShellOrientation> _orientation;
    const std::shared_ptr<KSHardwareEvents> _hardwareEvents = std::make_shared<KSHardwareEvents>(*this);
    const std::shared_ptr<KSURLOpener> _urlOpener = std::make_shared<KSURLOpener>(*this);
    KSAccessibilityAnswers _accessibility;
    // The midnight and daylight-saving timers, re-armed at boot and after each time change.
    const std::shared_ptr<KSSignificantTimeTimers> _significantTimeTimers = std::make_shared<KSSignificantTimeTimers>();
    const std::shared_ptr<KSMemoryPressure> _memoryPressure = std::make_shared<KSMemoryPressure>();
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _showStatusBarAssertion;
    // Held from the start of a dark boot until the first screen is up.
    std::unique_ptr<KSSpuriousScreenUndimmingAssertion> _darkBootUndimAssertion;
    bool _atHomescreen = false;
    std::string _logFile;
    std::shared_ptr<KSSynchronizeCloudCriticalDataOperation> _synchronizeCloudCriticalDataOperation;
    KSPowerDownAlert _powerDown{*this};
    KSShellTestingEntryPoints _testing;
    // The token of "com.orvane.kestrine.homescreenunlocked"; -1 until checked in.
    int _homescreenUnlockedToken = -1;
    std::vector<std::shared_ptr<UserDefaultsObservation>> _defaultsObservations;
    std::shared_ptr<TrafficWakeClientSession> _trafficWakeSession;
    // Status values are formatted in the locale these were last given.
    NumberFormatter _decimalFormatter;
    NumberFormatter _percentFormatter;
    void _observeStartupNotifications();
    void _startTrafficWakeSession();
    std::optional<KSStartupTransitionDestination> _startupTransitionDestination;
    bool _inUserTransition = false;
    bool _determiningBootTransition = false;
    bool _dontLockEver = false;
    bool _typingActive = false;
    bool _batterySaverModeActive = false;
    KSShellNowPlaying _nowPlaying;
    KSLockAfterCall _lockAfterCall{*this};
    KSShellRecording _recording{*this};
    std::shared_ptr<RunLoopTimer> _localeChangedTimer;
    int _ignoringInteractionEventsCount = 0;
    KSNowLocatingApps _nowLocatingApps;
    // KSShell::Host: the application object's own part of the boot.
    void shellDidBegin(KSShell& shell) override;
    void readStartupHardwareState() override;
    void waitForCloudCriticalData() override;
    std::shared_ptr<KSModalAlertPresentationCoordinatorDelegate> modalAlertPresentationDelegate() override;
    void observeTetherState() override;
    void followHomeScreenRotation() override;
    void restoreRingerState() override;
    void observeRestrictions() override;
    void observeStartupNotifications() override;
    void startStartupTransition(KSRestartManager& restartManager) override;
    void observeAudioRoutes() override;
    void announceFrontDisplayAndLoadPlugins() override;
    void performDeferredLaunchWorkUnlessInSetup() override;
    void observeSystemState() override;
    void noteTimeAtBoot() override;
    void finishStartupWork() override;
    void observeHomeScreenPresenceAndDefaults() override;
    void didFinishLaunching() override;
    void announceBootComplete() override;
    void holdStatusBarBackstop() override;

    // What the shell made, or nothing before it began.
    template <class T>
    const std::shared_ptr<T>& _fromShell(const std::shared_ptr<T>& (KSShell::*service)() const) const {
        static const std::shared_ptr<T> none;
        return _shell ? (_shell->*service)() : none;
    }

    friend class KestrineTestApi;
    // The one shell, made when the application finishes launching. Its
    // services are reached through `_shell` from the first step of its
    // making, before `_ownedShell` holds it.
    std::unique_ptr<KSShell> _ownedShell;
    KSShell* _shell = nullptr;
};

// The one application object, once the common initializer has set it
// (KSCommonInitialize); nullptr before, as during the program entry.
std::shared_ptr<Kestrine> KSApp();
// For KSCommonInitialize.
void KSSetApp(std::shared_ptr<Kestrine> application);
// Registers `provider` through the application object's data-provider
// connection; none, with an error logged, before the bulletin server started.
std::shared_ptr<TDDataProviderProxy> KSAddTidingsDataProvider(const std::shared_ptr<TDRemoteDataProvider>& provider);
