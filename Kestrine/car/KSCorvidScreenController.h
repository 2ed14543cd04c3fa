#pragma once

#include "alerts/KSAlertManagerDelegate.h"
#include "alerts/KSAlertManagerObserver.h"
#include "alerts/KSAlertObserver.h"
#include "assistant/KSAssistantCorvidPresenting.h"
#include "car/KSCorvidIconControllerDelegate.h"
#include "car/KSCorvidScreenControllerObserver.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "car/KSCorvidWindowDelegate.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "roadlink/RLCarDevice.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "welkin/WKSceneLayerManagerObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSAlertManager;
class KSApplication;
class KSAssistantWindow;
class KSCarDisplaySettings;
class KSCorvidAnimationWindow;
class KSCorvidFakeIconOperationController;
class KSCorvidFocusMovementManager;
class KSCorvidIconController;
class KSCorvidScreenFocusController;
class KSCorvidIconWindow;
class KSCorvidLockOutViewController;
class KSCorvidLockOutWindow;
class KSCorvidNotificationViewController;
class KSCorvidNotificationWindow;
class KSCorvidNowPlayingController;
class KSCorvidNowPlayingWindow;
class KSCorvidPresenterSuspension;
class KSCorvidSessionConfiguration;
class KSCorvidStatusBarWindow;
class KSWorkspaceApplication;
class KSCorvidSystemGestureManager;
class SWUIAnimationFactory;
class Notification;
class TKAlertController;
class TKScreen;
class TKWindow;
class WKDisplayLayoutElement;
class WKScene;
class WKSceneHostManager;
class TKView;
class WKSDisplay;

// Why a car screen is locked out.
enum class KSCorvidLockOutMode : std::int64_t {
    Unknown = 0, // not worked out yet
    None = 1,    // the car home screen is built
    PasscodeLocked = 2,
    AssistantOff = 3,
    ThermalTrap = 4,
    PasscodeBlocked = 5,
    SetupShowing = 6,
};

// One connected car screen. It decides whether the screen is locked out and
// why, owns the windows the shell puts on it (the lock-out and animation
// windows always; the launcher, assistant, status-bar and banner windows and
// the car alert stack while it is not locked out), and tells its observers
// when its state changes. The main workspace connects it when it is ready and
// disconnects it when it stops being active. Main thread only.
class KSCorvidScreenController final : public Object,
                                       public KSAlertManagerDelegate,
                                       public KSAlertManagerObserver,
                                       public KSAlertObserver,
                                       public KSCorvidStatusBarStyleDelegate,
                                       public KSCorvidStatusBarViewControllerDelegate,
                                       public KSAssistantCorvidPresenting,
                                       public TKSettingsKeyObserver,
                                       public RLCarDeviceDelegate,
                                       public KSCorvidIconControllerDelegate,
                                       public KSCorvidWindowDelegate,
                                       public WKSceneLayerManagerObserver {
public:
    static constexpr const char* kClientIdentifier = "com.orvane.kestrine";

    // Focus reasons, and the priorities they are taken at (the higher wins).
    static constexpr const char* kTopDisplayFocusReason = "corvidTopDisplayFocus";
    static constexpr const char* kNowPlayingFocusReason = "corvidNowPlaying";
    static constexpr const char* kStatusBarFocusReason = "statusBarFocus";
    static constexpr const char* kLockOutFocusReason = "corvidLockOutFocus";
    static constexpr const char* kAlertSheetFocusReason = "alertSheetFocus";
    // Car banners are held back from the home screen's build until connected.
    static constexpr const char* kLockOutSuspensionReason = "corvidLockOut";
    // Car banners are held back while the effective top display suppresses them.
    static constexpr const char* kTopDisplaySuppressesNotificationsReason = "TopDisplaySuppressesNotifications";
    // The now-playing scene is hosted in its window only while now playing shows.
    static constexpr const char* kNowPlayingHostingRequester = "corvidScreenController";
    static constexpr double kLauncherFocusPriority = 1;
    static constexpr double kApplicationFocusPriority = 2;
    static constexpr double kNowPlayingFocusPriority = 3;
    static constexpr double kCarAlertFocusPriority = 4;
    static constexpr double kStatusBarFocusPriority = 6;
    static constexpr double kAlertSheetFocusPriority = 8;
    static constexpr double kLockOutFocusPriority = 9;
    // The car status bar's own styles.
    static constexpr std::int64_t kCarStatusBarStyleDefault = 400;
    static constexpr std::int64_t kCarStatusBarStyleInCall = 402;
    static constexpr std::int64_t kCarStatusBarStyleNavigation = 403;

    // The configuration is required. Made locked out (state 2) with only the
    // lock-out and animation windows; the car screen manager then calls
    // `_noteInitializationCompleted`.
    static std::shared_ptr<KSCorvidScreenController>
    withConfiguration(std::shared_ptr<KSCorvidSessionConfiguration> configuration);
    // Use withConfiguration.
    explicit KSCorvidScreenController(std::shared_ptr<KSCorvidSessionConfiguration> configuration);
    ~KSCorvidScreenController() override;

    KSCorvidScreenControllerState state() const;
    KSCorvidLockOutMode lockOutMode() const { return _lockOutMode; }
    const std::shared_ptr<KSCorvidSessionConfiguration>& sessionConfiguration() const {
        return _configuration;
    }
    const std::shared_ptr<WKSDisplay>& dizDisplay() const { return _dizDisplay; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    // The car alert stack; nullptr while locked out.
    const std::shared_ptr<KSAlertManager>& alertManager() const { return _alertManager; }
    bool isConnected() const { return _connected; }
    // The car shows the phone's interface (not its own).
    bool isExternalDeviceScreenAvailable() const { return _externalDeviceScreenAvailable; }

    const std::shared_ptr<KSCorvidLockOutWindow>& lockoutWindow() const { return _lockOutWindow; }
    const std::shared_ptr<KSCorvidLockOutViewController>& lockOutViewController() const {
        return _lockOutViewController;
    }
    const std::shared_ptr<KSCorvidAnimationWindow>& animationWindow() const { return _animationWindow; }
    const std::shared_ptr<KSCorvidIconWindow>& iconWindow() const { return _iconWindow; }
    // The car launcher, the icon window's root; nullptr while locked out.
    const std::shared_ptr<KSCorvidIconController>& iconController() const { return _iconController; }
    // What the launcher's built-in icons do; made with the home screen.
    const std::shared_ptr<KSCorvidFakeIconOperationController>& fakeIconOperationController() const {
        return _fakeIconOperationController;
    }
    const std::shared_ptr<KSCorvidStatusBarWindow>& statusBarWindow() const { return _statusBarWindow; }
    const std::shared_ptr<KSCorvidNotificationWindow>& notificationWindow() const {
        return _notificationWindow;
    }
    const std::shared_ptr<KSAssistantWindow>& assistantWindow() const { return _veskaWindow; }
    const std::shared_ptr<KSCorvidNowPlayingWindow>& nowPlayingWindow() const { return _nowPlayingWindow; }
    const std::shared_ptr<KSCorvidNowPlayingController>& nowPlayingController() const {
        return _nowPlayingController;
    }
    const std::shared_ptr<WKScene>& nowPlayingScene() const { return _nowPlayingScene; }
    // The car banner presenter (the notification window's root), as the car
    // animations hold it back; made with the home screen, nullptr before.
    const std::shared_ptr<KSCorvidPresenterSuspension>& notificationController() const {
        return _notificationController;
    }
    void setNotificationController(std::shared_ptr<KSCorvidPresenterSuspension> controller) {
        _notificationController = std::move(controller);
    }
    // The car display's system gestures (the car banner's dismiss tap), while
    // the home screen is built.
    const std::shared_ptr<KSCorvidSystemGestureManager>& systemGestureManager() const {
        return _systemGestureManager;
    }
    // The car now-playing scene's host manager while the home screen is
    // built; nullptr otherwise.
    const std::shared_ptr<WKSceneHostManager>& nowPlayingSceneHostManager() const {
        return _nowPlayingSceneHostManager;
    }
    void setNowPlayingSceneHostManager(std::shared_ptr<WKSceneHostManager> manager) {
        _nowPlayingSceneHostManager = std::move(manager);
    }
    // A still picture of the now-playing scene as it is now; nullptr without one.
    std::shared_ptr<TKView> nowPlayingSnapshot() const;
    // Published for the car display while the screen is locked out.
    const std::shared_ptr<WKDisplayLayoutElement>& lockOutLayoutElement() const {
        return _lockOutLayoutElement;
    }

    std::shared_ptr<KSCorvidScreenControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSCorvidScreenControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    // Held weakly, each once.
    void addObserver(const std::shared_ptr<KSCorvidScreenControllerObserver>& observer);
    void removeObserver(const KSCorvidScreenControllerObserver* observer);

    // Tears everything down for good (state 3) and reports the change.
    void invalidate();

    // By the car screen manager right after making the controller.
    void _noteInitializationCompleted();
    // By the car connect transaction as it begins: a screen waiting for it
    // becomes active.
    void _noteConnectSetupCompleted();
    // By the car disconnect transaction as it completes.
    void noteDisconnectCompleted();
    // Works the lock-out mode out again; nothing while the delegate asks to wait.
    void _updateLockOutMode();
    // The known and paired flags and the layout identifier of the vehicle, from
    // the paired vehicles whose certificate matches the car's.
    void updateVehicleInfo();

    // KSAlertManagerDelegate: car alerts stand beside the status bar, at the
    // car alert window's level.
    Rect sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const override;
    double sceneLevelForAlerts() const override;
    // TKSettingsKeyObserver: any car display setting.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;
    // KSCorvidWindowDelegate: a back press nothing on the window handled.
    void corvidWindowDidTriggerUnhandledBack(const std::shared_ptr<KSWindow>&) override { handleUnhandledBack(); }

    // What is on top of the car screen. The effective top display is what
    // the car shows (an application or a car alert; nullptr for the launcher
    // or now playing); the actual one is what is really in front (the
    // application whose now playing shows, for instance). Applications
    // (KSApplication) and alerts (KSAlert) are top displays.
    const std::shared_ptr<Object>& effectiveTopDisplay() const { return _effectiveTopDisplay; }
    const std::shared_ptr<Object>& actualTopDisplay() const { return _actualTopDisplay; }
    // By the car transactions at the end of each transition; `corvidTrigger`:
    // the transition was started from the car.
    void setEffectiveTopDisplay(const std::shared_ptr<Object>& display, bool corvidTrigger,
                                const std::shared_ptr<SWUIAnimationFactory>& factory);
    void setEffectiveTopDisplayActualTopDisplay(const std::shared_ptr<Object>& effective,
                                                const std::shared_ptr<Object>& actual, bool corvidTrigger,
                                                const std::shared_ptr<SWUIAnimationFactory>& factory);
    // Applies the car status bar of the display, which must be the effective top display.
    void updateStatusBarStateForDisplay(const std::shared_ptr<Object>& display,
                                        const std::shared_ptr<SWUIAnimationFactory>& factory);
    void cleanupForTopDisplayIfNecessaryWithAnimationFactory(const std::shared_ptr<SWUIAnimationFactory>& factory);
    // The car app-to-app transaction's application did not change.
    void handleUncompletedAppLaunchWithCorvidTrigger(bool corvidTrigger);
    bool isShowingNowPlaying() const { return _showingNowPlaying; }
    // Calls `block` once the car's now playing is active, or with false when
    // it is not within the timeout; at once with false while the car has no
    // now playing of its own.
    void notifyWhenNowPlayingIsActiveWithTimeout(const std::function<void(bool)>& block, double timeout);
    // By the car transactions: the launcher's now-playing icon shows what is
    // playing now ("nowplaying"), any other way in the application's current
    // content ("current").
    void setNowPlayingForWorkspaceApplication(const std::shared_ptr<KSWorkspaceApplication>& application);

    // The car's buttons.
    // The car's home button came up.
    void handleACHomeUp();
    // A back press that nothing on the car screen handled.
    void handleUnhandledBack();
    // A long press of the car's back button: the topmost display goes.
    void handleLongBackPress();
    // The car's end-call button: it ends the assistant's turn while it is up.
    void handleEndCallButtonPress();
    // KSCorvidIconControllerDelegate. Back on the launcher: the first page,
    // then the car's own interface.
    void handleBackPress() override;
    std::shared_ptr<KSWindow> animationWindowForIconController(KSCorvidIconController& controller) override;
    bool iconControllerShouldPersistIconsForFakeApps(KSCorvidIconController&) override { return true; }
    // Back while the status bar has focus.
    void handleStatusBarBackPress() override;
    // A knob movement the car scene manager got from a scene.
    void handleFocusMovementActionFromScene(std::uint64_t heading, const std::shared_ptr<WKScene>& scene);
    // The car's back button is enabled while nothing holds it back.
    bool _isACBackEnabled() const { return _acBackDisabledReasons.empty(); }
    const std::set<std::string>& acBackDisabledReasons() const { return _acBackDisabledReasons; }

    // Focus of the car screen; the focus controller is remade at each lock-out.
    const std::shared_ptr<KSCorvidScreenFocusController>& focusController() const { return _focusController; }
    // The shell's own alert sheets shown on this screen, the most recent first.
    const std::vector<std::shared_ptr<TKAlertController>>& _alertSheetsShown() const { return _alertSheets; }
    std::shared_ptr<TKWindow> focusWindow() const;
    const std::shared_ptr<KSCorvidStatusBarViewController>& statusBarViewController() const {
        return _statusBarViewController;
    }

    // KSCorvidStatusBarStyleDelegate.
    std::int64_t statusBarStyleForRequestedStyleOverrides(std::int64_t requestedStyle,
                                                          std::uint64_t overrides) const override;
    void statusBarDidTriggerButtonTypeWithAction(std::int64_t buttonType, std::int64_t action) override;
    // The assistant on the car screen: 0 none, 1 presenting, 2 presented, 3 dismissing.
    std::int64_t veskaState() const { return _veskaState; }
    // KSAssistantCorvidPresenting. Presenting is refused unless the car
    // screen is active and shows no assistant; dismissing: animation 0 none,
    // 1 fade, 2 the car's application slides over it (a fade while no car
    // scene can be hosted), any other none with the given factory. The
    // completion runs at once when there is nothing to dismiss.
    bool presentVeskaViewController(bool animated,
                                    const std::shared_ptr<KSUIPluginViewController>& viewController) override;
    void dismissVeskaWithAnimationFactoryCompletion(std::int64_t animation,
                                                    const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                    std::function<void()> completion) override;
    // RLCarDeviceDelegate.
    void carDeviceShowUIForURL(const std::shared_ptr<RLCarDevice>& device, const std::string& url) override;
    void carDeviceAssistantRequest(const std::shared_ptr<RLCarDevice>& device, std::int64_t action) override;
    // The knob moves the screen's focus a step per detent, and its press
    // selects the focused item (else goes on as the select button's press).
    void carDeviceKnobTurned(const std::shared_ptr<RLCarDevice>& device, std::int64_t detents) override;
    void carDeviceKnobPressed(const std::shared_ptr<RLCarDevice>& device) override;
    // KSAlertManagerDelegate: a dismissed car alert goes through the workspace.
    std::optional<bool> alertManagerShouldDeactivateDismissedAlert(const std::shared_ptr<KSAlertManager>& manager,
                                                                   const std::shared_ptr<KSAlert>& alert) override;
    // KSAlertManagerDelegate: car alerts show in a car alert window laid out
    // in their scene, whose unhandled back presses come here.
    std::shared_ptr<KSAlertWindow> alertManagerNewAlertWindowForScene(const std::shared_ptr<KSAlertManager>& manager,
                                                                      const std::shared_ptr<WKScene>& scene) override;
    // KSAlertManagerObserver: the car's screen is borrowed while car alerts are up.
    void alertManagerWillActivateAlertOverAlerts(const Manager& manager, const Alert& alert,
                                                 const Alerts& alerts) override;
    void alertManagerDidDeactivateAlertTop(const Manager& manager, const Alert& alert, bool top) override;
    void alertManagerDidCreateAlertWindow(const Manager& manager,
                                          const std::shared_ptr<KSAlertWindow>& window) override;
    // The application's scene on the car display; none while it has none there.
    std::shared_ptr<WKScene> carSceneForApplication(const std::shared_ptr<KSApplication>& application) const;
    // KSAlertManagerObserver: with the last car alert gone, the front
    // application's car scene takes back its hosting.
    void alertManagerWillTearDownAlertWindow(const Manager& manager,
                                             const std::shared_ptr<KSAlertWindow>& window) override;
    // WKSceneLayerManagerObserver: the now-playing scene is in the
    // foreground while it has layers, backgrounded while it has none.
    void sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                      const std::shared_ptr<WKSceneLayer>& layer) override;
    void sceneLayerManagerDidRemoveLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                         const std::shared_ptr<WKSceneLayer>& layer) override;
    // KSAlertObserver: the effective top alert's banner suppression changed.
    void alertBannerSuppressionChanged(const std::shared_ptr<KSAlert>& alert) override;

    std::string description() const override;

private:
    enum ScreenState : std::int64_t { ScreenLockedOut = 0, ScreenWaitingForConnect = 1, ScreenConnected = 2 };

    void _initWithConfiguration();
    KSCorvidLockOutMode _computedLockOutMode() const;
    void _buildHomeScreen();
    void _tearDownAndInvalidate(bool invalidate);
    void _tearDownSceneManagerIfAppropriate();
    std::shared_ptr<WKScene> _newNowPlayingScene() const;
    void _tearDownNowPlaying();
    // The assistant goes with the front application's car scene sliding up over it, or fades.
    void _dismissVeskaSlidingFrontApplicationOverWithFactory(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                             std::function<void()> completion);
    void _setNowPlayingSceneBackgroundedForLayerManager(const std::shared_ptr<WKSceneLayerManager>& manager,
                                                        bool backgrounded);
    void _hideWindowsForSetup(bool hidden);
    void _didChangeFromState(KSCorvidScreenControllerState previousState);
    void _setLockOutModeOnViewController();
    void _makeFocusController();
    void _takeFocus(double priority, const std::string& reason, const std::shared_ptr<TKWindow>& window,
                    const std::string& bundleIdentifier, pid_t pid);
    void _dropFocus(const std::string& reason);
    // The shell's alert sheets: one coming on this screen is tracked and
    // takes the focus; one gone is forgotten.
    void _alertSheetWillAppear(const Notification& notification);
    void _alertSheetDidDisappear(const Notification& notification);
    void _updateAlertSheetFocus();
    // A non-deferred focus update of the car screen.
    void _requestFocusUpdate();
    // The focus movement manager's answer for a move into (false) or out of
    // (true) the status bar, for this car's drive side and the layout direction.
    bool _isFocusMovementAllowed(std::uint64_t heading, bool fromStatusBar) const;
    // The status bar lets go of the focus; the application scene that had it
    // before, when still in front, is told to take it back.
    void _moveFocusOutOfStatusBar();
    // Disables the car back button for a requester made from `base`, and
    // enables it again after `delay` seconds.
    void _holdACBackForDelay(const std::string& base, double delay);
    void _takeScreenIfNecessaryForTopDisplayActivation();
    void _handleMenuEventAndTakeScreen(bool take);
    void _handleSuspendTopMost();
    void _toggleNowPlayingVisible(bool visible);
    void _toggleNotificationSuspendedState();
    void _screenAvailabilityChanged(bool available);
    bool _allowInCallOverrideStyle() const;
    bool _allowNavigationOverrideStyle() const;
    void _openApplicationForButton(const std::shared_ptr<KSApplication>& application);
    void _createFakeIconOperationController();
    // Scrolls the launcher to its first page; false when it shows it already or scrolls.
    bool _scrollToFirstIconPageIfPossible();
    // Screenshots of both screens go to the car's diagnostics, bracketed by two alert items.
    void _collectRoadlinkDiagnostics();
    std::string _acBackRequesterWithBase(const std::string& base) const;
    void _setVeskaState(std::int64_t state);
    void _dismissVeskaWithFactory(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                  const std::function<void()>& animations, std::function<void()> completion);

    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    const std::shared_ptr<WKSDisplay> _dizDisplay;
    std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<KSCarDisplaySettings> _settings;
    ObserverList<KSCorvidScreenControllerObserver> _observers;
    bool _connected = false;
    std::int64_t _screenState = ScreenLockedOut;
    KSCorvidLockOutMode _lockOutMode = KSCorvidLockOutMode::Unknown;
    std::shared_ptr<KSCorvidLockOutViewController> _lockOutViewController;
    std::shared_ptr<KSCorvidLockOutWindow> _lockOutWindow;
    std::shared_ptr<WKDisplayLayoutElement> _lockOutLayoutElement;
    std::shared_ptr<KSCorvidAnimationWindow> _animationWindow;
    std::shared_ptr<KSCorvidIconWindow> _iconWindow;
    std::shared_ptr<KSCorvidIconController> _iconController;
    std::shared_ptr<KSCorvidFakeIconOperationController> _fakeIconOperationController;
    std::shared_ptr<KSCorvidStatusBarWindow> _statusBarWindow;
    std::shared_ptr<KSCorvidNotificationWindow> _notificationWindow;
    std::shared_ptr<KSAssistantWindow> _veskaWindow;
    std::shared_ptr<WKScene> _nowPlayingScene;
    std::shared_ptr<KSCorvidNowPlayingController> _nowPlayingController;
    std::shared_ptr<KSCorvidNowPlayingWindow> _nowPlayingWindow;
    std::shared_ptr<KSAlertManager> _alertManager;
    std::shared_ptr<KSCorvidPresenterSuspension> _notificationController;
    std::shared_ptr<KSCorvidSystemGestureManager> _systemGestureManager;
    std::shared_ptr<WKSceneHostManager> _nowPlayingSceneHostManager;
    std::shared_ptr<RLCarDevice> _externalDevice;
    bool _externalDeviceScreenAvailable = false;
    std::shared_ptr<WKDisplayLayoutElement> _oemScreenLayoutElement;
    std::weak_ptr<KSCorvidScreenControllerDelegate> _delegate;
    bool _observingNotifications = false;
    std::shared_ptr<Object> _actualTopDisplay;
    std::shared_ptr<Object> _effectiveTopDisplay;
    bool _showingNowPlaying = false;
    std::shared_ptr<KSCorvidScreenFocusController> _focusController;
    std::shared_ptr<KSCorvidFocusMovementManager> _focusMovementManager;
    std::weak_ptr<WKScene> _previouslyFocusedScene;
    std::vector<std::shared_ptr<TKAlertController>> _alertSheets;
    std::map<std::shared_ptr<TKAlertController>, std::shared_ptr<TKWindow>> _alertSheetsToWindowMap;
    std::set<std::string> _acBackDisabledReasons;
    std::shared_ptr<KSCorvidStatusBarViewController> _statusBarViewController;
    std::shared_ptr<RLCarScreenBorrowToken> _alertBorrowScreenToken;
    std::int64_t _veskaState = 0;
    std::shared_ptr<RLCarScreenBorrowToken> _veskaBorrowScreenToken;

    friend class KSCorvidScreenControllerTestApi;

    // Brings the car's now playing forward: the application playing now, else
    // the music application, launched for the car from the now-playing icon.
    static void _launchNowPlaying();
    void _setACBackEnabledForRequester(bool enabled, const std::string& requester);
};
