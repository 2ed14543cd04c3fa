#pragma once

#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class KSActionHandler;
class KSAlertItemsController;
class KSAlertItemsSessionHost;
class KSAlertWallpaperTunnelManager;
class KSAmbrelController;
class KSAnalytics;
class KSApplicationActivityHost;
class KSAppStatusBarManager;
class KSAppSuggestionManager;
class KSAppSwitcherModel;
class KSAppSwitcherRemoteAlertManager;
class KSAppSwitcherServiceManager;
class KSApplicationAmbrelService;
class KSApplicationController;
class KSApplicationLibraryObserver;
class KSApplicationPlaceholderController;
class KSApplicationRemovabilityService;
class KSApplicationRoadlinkService;
class KSApplicationServer;
class KSApplicationShortcutItemsSource;
class KSApplicationShortcutService;
class KSApplicationShortcutStoreManager;
class KSApplicationTestingManager;
class KSAssistantController;
class KSAssistantCorvidScreenHost;
class KSAssistantNotificationCenterHost;
class KSBackgroundMultitaskingManager;
class KSBacklightController;
class KSBacklightHost;
class KSBannerController;
class KSBannerPresenter;
class KSBatteryWidgetVisibilityController;
class KSBiometricEventLogger;
class KSBiometricsService;
class KSBluetoothAccessoryBatteryMonitor;
class KSBluetoothController;
class KSBrightnessController;
class KSBulletinBannerController;
class KSBulletinLocalObserverGateway;
class KSBulletinModalController;
class KSBulletinSoundController;
class KSBulletinSystemStateAdapter;
class KSBulletinWindowBusyState;
class KSBulletinWindowController;
class KSCallsAndRadio;
class KSClockDataProvider;
class KSClockNotificationManager;
class KSCommandTabController;
class KSConferenceManager;
class KSControlCenterController;
class KSControlCenterPanel;
class KSControlCenterPresentationHost;
class KSCorvidScreenActivity;
class KSCorvidScreenManager;
class KSDateTimeController;
class KSDefaultIconModelStore;
class KSDefaultWindowLayoutStrategy;
class KSDeviceAccessHost;
class KSEventObserverRegistry;
class KSExternalDefaults;
class KSExternalDisplayController;
class KSFakeDuolo;
class KSHardwareButtonsHost;
class KSHIDInterface;
class KSHUDController;
class KSHardwareButtonService;
class KSHomeButtonReleaseHost;
class KSHomeScreenCapabilityPolicy;
class KSHomeScreenInteraction;
class KSHomeScreenRootInterface;
class KSHomeScreenRotationHost;
class KSHomeScreenWallpaperSource;
class KSIconController;
class KSIconImageFormatMetrics;
class KSIconWallpaperBackgroundProvider;
class KSInCallAlertManager;
class KSInterfaceOrientationHost;
class KSIsolationManager;
class KSKeyboardAppPicker;
class KSKeyboardSuppressionManager;
class KSLiftToWakeController;
class KSLiquidDetectionManager;
class KSLocalDefaults;
class KSLockScreenActionContextFactory;
class KSLockScreenManager;
class KSLockScreenNotificationBannerItemFactory;
class KSLockScreenOverlaysHost;
class KSLockScreenPictureInPicture;
class KSLockScreenPolicyHost;
class KSLockStateAggregator;
class KSLockStateProvider;
class KSLoginSessionState;
class KSMainStatusBarStateProvider;
class KSMainSwitcherGestureCoordinator;
class KSMainSwitcherViewController;
class KSMainWorkspace;
class KSMediaController;
class KSModalBulletinAlertAgent;
class KSModelessSyncController;
class KSModelsHost;
class KSMotionGestureController;
class KSNotificationCenterController;
class KSNotificationCenterPresenting;
class KSNotificationsOnScreen;
class KSNotificationsStatusBarHost;
class KSOrientationLockManager;
class KSOrientationTallydLogger;
class KSPIPContentViewLayoutSettings;
class KSPIPController;
class KSPasscodeController;
class KSPlatformController;
class KSPocketStateMonitor;
class KSPreciseClockTimer;
class KSPresentationHost;
class KSPrototypeController;
class KSProximitySensorManager;
class KSQuesaPresenter;
class KSReachabilityManager;
class KSRelativeDateLabelFactory;
class KSRemoteAlertServer;
class KSRemoteViewsController;
class KSResetManager;
class KSRestartHost;
class KSShellStateHost;
class KSSIMLockManager;
class KSSceneLayoutWhitePointAdaptationController;
class KSSceneManagerCoordinator;
class KSSceneManagerFactory;
class KSScreenFadeAnimationController;
class KSScreenFlash;
class KSScreenManager;
class KSSearchEtceteraIsolatedViewController;
class KSSearchGesture;
class KSServicesServer;
class KSSettingsDataProvider;
class KSSettingsHost;
class KSSetupManager;
class KSSheetController;
class KSSideSwitcherViewController;
class KSSoftwareUpdateController;
class KSSoundController;
class KSStatusBarHost;
class KSStatusBarStateAggregator;
class KSStatusBarStyleOverridesAssertionManager;
class KSSwitchAppDosidoAnimatorMaker;
class KSSwitcherBackgroundSuppression;
class KSSwitcherTransitionAnimations;
class KSSyncController;
class KSSystemGestureManager;
class KSSystemServiceServer;
class KSTelephonyHost;
class KSTelephonyManager;
class KSTestDataProvider;
class KSThermalController;
class KSTouchRegionManager;
class KSTracePointSink;
class KSUIController;
class KSUIPluginManager;
class KSURLOpeningHost;
class KSUserAgent;
class KSUserEventInterface;
class KSUserSessionController;
class KSVODController;
class KSVistageApplicationController;
class KSVoiceControlController;
class KSWallpaperController;
class KSWallpaperEffectSnapshotCache;
class KSWallpaperServer;
class KSWiFiManager;
class KSWidgetController;
class KSWindowHidingManager;
class KSWindowHost;
class KSWirelessSyncState;
class KSWorkspaceInCallAlerts;
class KSWorkspaceStatusBarUpdating;
class VolumeControl;

// The shell's long-lived services, and the hosts through which a floor reaches
// the floors above it, for the callers that are not yet handed them in their
// constructors. There is one set: KSShell (core/KSShell.h) makes the services
// of a booted shell in its written order and drops them in reverse; in a test
// that boots no shell each one is made when it is first asked for, and the
// test's tear-down drops them before the platform's singletons go.
//
// A service's accessor is defined in the service's own source, so a floor
// reaches only what lies at or below it: a reach up fails to link. Every call
// here is counted against a budget that only falls (docs/structure.md): a
// service handed to its users takes their calls off it. The services are made
// and asked for on the main thread; the lock keeps a slot whole for the few
// read from other queues.
class KSShellServices {
public:
    static KSShellServices& current();

    // The services in the order their making began, since the set was last
    // emptied: what the shell's written order is checked against.
    std::vector<std::string> servicesInTheOrderMade() const;
    // The services in the order they were dropped, since the set was last
    // emptied by its owner.
    std::vector<std::string> servicesInTheOrderDropped() const;
    // Drops every service made, the last made first, and any a dropped one
    // makes again as it goes; the hosts stay. Called by the shell that owns
    // the set as it goes.
    void dropServices();

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSActionHandler> actionHandler();
    std::shared_ptr<KSActionHandler> actionHandlerIfExists() const { return _existing(_actionHandler); }
    std::shared_ptr<KSAlertItemsController> alertItemsController();
    std::shared_ptr<KSAlertItemsController> alertItemsControllerIfExists() const {
        return _existing(_alertItemsController);
    }
    std::shared_ptr<KSAlertWallpaperTunnelManager> alertWallpaperTunnelManager();
    std::shared_ptr<KSAlertWallpaperTunnelManager> alertWallpaperTunnelManagerIfExists() const {
        return _existing(_alertWallpaperTunnelManager);
    }
    std::shared_ptr<KSAmbrelController> ambrelController();
    std::shared_ptr<KSAmbrelController> ambrelControllerIfExists() const {
        return _existing(_ambrelController);
    }
    std::shared_ptr<KSAnalytics> analytics();
    std::shared_ptr<KSAnalytics> analyticsIfExists() const { return _existing(_analytics); }
    std::shared_ptr<KSApplicationAmbrelService> applicationAmbrelService();
    std::shared_ptr<KSApplicationAmbrelService> applicationAmbrelServiceIfExists() const {
        return _existing(_applicationAmbrelService);
    }
    std::shared_ptr<KSApplicationController> applicationController();
    std::shared_ptr<KSApplicationController> applicationControllerIfExists() const {
        return _existing(_applicationController);
    }
    std::shared_ptr<KSApplicationLibraryObserver> applicationLibraryObserver();
    std::shared_ptr<KSApplicationLibraryObserver> applicationLibraryObserverIfExists() const {
        return _existing(_applicationLibraryObserver);
    }
    std::shared_ptr<KSApplicationPlaceholderController> applicationPlaceholderController();
    std::shared_ptr<KSApplicationPlaceholderController> applicationPlaceholderControllerIfExists() const {
        return _existing(_applicationPlaceholderController);
    }
    std::shared_ptr<KSApplicationRemovabilityService> applicationRemovabilityService();
    std::shared_ptr<KSApplicationRemovabilityService> applicationRemovabilityServiceIfExists() const {
        return _existing(_applicationRemovabilityService);
    }
    std::shared_ptr<KSApplicationRoadlinkService> applicationRoadlinkService();
    std::shared_ptr<KSApplicationRoadlinkService> applicationRoadlinkServiceIfExists() const {
        return _existing(_applicationRoadlinkService);
    }
    std::shared_ptr<KSApplicationServer> applicationServer();
    std::shared_ptr<KSApplicationServer> applicationServerIfExists() const {
        return _existing(_applicationServer);
    }
    std::shared_ptr<KSApplicationShortcutService> applicationShortcutService();
    std::shared_ptr<KSApplicationShortcutService> applicationShortcutServiceIfExists() const {
        return _existing(_applicationShortcutService);
    }
    std::shared_ptr<KSApplicationShortcutStoreManager> applicationShortcutStoreManager();
    std::shared_ptr<KSApplicationShortcutStoreManager> applicationShortcutStoreManagerIfExists() const {
        return _existing(_applicationShortcutStoreManager);
    }
    std::shared_ptr<KSApplicationTestingManager> applicationTestingManager();
    std::shared_ptr<KSApplicationTestingManager> applicationTestingManagerIfExists() const {
        return _existing(_applicationTestingManager);
    }
    std::shared_ptr<KSAppStatusBarManager> appStatusBarManager();
    std::shared_ptr<KSAppStatusBarManager> appStatusBarManagerIfExists() const {
        return _existing(_appStatusBarManager);
    }
    std::shared_ptr<KSAppSuggestionManager> appSuggestionManager();
    std::shared_ptr<KSAppSuggestionManager> appSuggestionManagerIfExists() const {
        return _existing(_appSuggestionManager);
    }
    std::shared_ptr<KSAppSwitcherModel> appSwitcherModel();
    std::shared_ptr<KSAppSwitcherModel> appSwitcherModelIfExists() const {
        return _existing(_appSwitcherModel);
    }
    std::shared_ptr<KSAppSwitcherRemoteAlertManager> appSwitcherRemoteAlertManager();
    std::shared_ptr<KSAppSwitcherRemoteAlertManager> appSwitcherRemoteAlertManagerIfExists() const {
        return _existing(_appSwitcherRemoteAlertManager);
    }
    std::shared_ptr<KSAppSwitcherServiceManager> appSwitcherServiceManager();
    std::shared_ptr<KSAppSwitcherServiceManager> appSwitcherServiceManagerIfExists() const {
        return _existing(_appSwitcherServiceManager);
    }
    std::shared_ptr<KSAssistantController> assistantController();
    std::shared_ptr<KSAssistantController> assistantControllerIfExists() const {
        return _existing(_assistantController);
    }
    std::shared_ptr<KSBackgroundMultitaskingManager> backgroundMultitaskingManager();
    std::shared_ptr<KSBackgroundMultitaskingManager> backgroundMultitaskingManagerIfExists() const {
        return _existing(_backgroundMultitaskingManager);
    }
    std::shared_ptr<KSBacklightController> backlightController();
    std::shared_ptr<KSBacklightController> backlightControllerIfExists() const {
        return _existing(_backlightController);
    }
    std::shared_ptr<KSBannerController> bannerController();
    std::shared_ptr<KSBannerController> bannerControllerIfExists() const {
        return _existing(_bannerController);
    }
    std::shared_ptr<KSBatteryWidgetVisibilityController> batteryWidgetVisibilityController();
    std::shared_ptr<KSBatteryWidgetVisibilityController> batteryWidgetVisibilityControllerIfExists() const {
        return _existing(_batteryWidgetVisibilityController);
    }
    std::shared_ptr<KSBiometricEventLogger> biometricEventLogger();
    std::shared_ptr<KSBiometricEventLogger> biometricEventLoggerIfExists() const {
        return _existing(_biometricEventLogger);
    }
    std::shared_ptr<KSBiometricsService> biometricsService();
    std::shared_ptr<KSBiometricsService> biometricsServiceIfExists() const {
        return _existing(_biometricsService);
    }
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> bluetoothAccessoryBatteryMonitor();
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> bluetoothAccessoryBatteryMonitorIfExists() const {
        return _existing(_bluetoothAccessoryBatteryMonitor);
    }
    std::shared_ptr<KSBluetoothController> bluetoothController();
    std::shared_ptr<KSBluetoothController> bluetoothControllerIfExists() const {
        return _existing(_bluetoothController);
    }
    std::shared_ptr<KSBrightnessController> brightnessController();
    std::shared_ptr<KSBrightnessController> brightnessControllerIfExists() const {
        return _existing(_brightnessController);
    }
    std::shared_ptr<KSBulletinBannerController> bulletinBannerController();
    std::shared_ptr<KSBulletinBannerController> bulletinBannerControllerIfExists() const {
        return _existing(_bulletinBannerController);
    }
    std::shared_ptr<KSBulletinLocalObserverGateway> bulletinLocalObserverGateway();
    std::shared_ptr<KSBulletinLocalObserverGateway> bulletinLocalObserverGatewayIfExists() const {
        return _existing(_bulletinLocalObserverGateway);
    }
    std::shared_ptr<KSBulletinModalController> bulletinModalController();
    std::shared_ptr<KSBulletinModalController> bulletinModalControllerIfExists() const {
        return _existing(_bulletinModalController);
    }
    std::shared_ptr<KSBulletinSoundController> bulletinSoundController();
    std::shared_ptr<KSBulletinSoundController> bulletinSoundControllerIfExists() const {
        return _existing(_bulletinSoundController);
    }
    std::shared_ptr<KSBulletinSystemStateAdapter> bulletinSystemStateAdapter();
    std::shared_ptr<KSBulletinSystemStateAdapter> bulletinSystemStateAdapterIfExists() const {
        return _existing(_bulletinSystemStateAdapter);
    }
    std::shared_ptr<KSBulletinWindowController> bulletinWindowController();
    std::shared_ptr<KSBulletinWindowController> bulletinWindowControllerIfExists() const {
        return _existing(_bulletinWindowController);
    }
    std::shared_ptr<KSClockDataProvider> clockDataProvider();
    std::shared_ptr<KSClockDataProvider> clockDataProviderIfExists() const {
        return _existing(_clockDataProvider);
    }
    std::shared_ptr<KSClockNotificationManager> clockNotificationManager();
    std::shared_ptr<KSClockNotificationManager> clockNotificationManagerIfExists() const {
        return _existing(_clockNotificationManager);
    }
    std::shared_ptr<KSCommandTabController> commandTabController();
    std::shared_ptr<KSCommandTabController> commandTabControllerIfExists() const {
        return _existing(_commandTabController);
    }
    std::shared_ptr<KSConferenceManager> conferenceManager();
    std::shared_ptr<KSConferenceManager> conferenceManagerIfExists() const {
        return _existing(_conferenceManager);
    }
    std::shared_ptr<KSControlCenterController> controlCenterController();
    std::shared_ptr<KSControlCenterController> controlCenterControllerIfExists() const {
        return _existing(_controlCenterController);
    }
    std::shared_ptr<KSCorvidScreenManager> corvidScreenManager();
    std::shared_ptr<KSCorvidScreenManager> corvidScreenManagerIfExists() const {
        return _existing(_corvidScreenManager);
    }
    std::shared_ptr<KSDateTimeController> dateTimeController();
    std::shared_ptr<KSDateTimeController> dateTimeControllerIfExists() const {
        return _existing(_dateTimeController);
    }
    std::shared_ptr<KSDefaultIconModelStore> defaultIconModelStore();
    std::shared_ptr<KSDefaultIconModelStore> defaultIconModelStoreIfExists() const {
        return _existing(_defaultIconModelStore);
    }
    std::shared_ptr<KSDefaultWindowLayoutStrategy> defaultWindowLayoutStrategy();
    std::shared_ptr<KSDefaultWindowLayoutStrategy> defaultWindowLayoutStrategyIfExists() const {
        return _existing(_defaultWindowLayoutStrategy);
    }
    std::shared_ptr<KSEventObserverRegistry> eventObserverRegistry();
    std::shared_ptr<KSEventObserverRegistry> eventObserverRegistryIfExists() const {
        return _existing(_eventObserverRegistry);
    }
    std::shared_ptr<KSExternalDefaults> externalDefaults();
    std::shared_ptr<KSExternalDefaults> externalDefaultsIfExists() const {
        return _existing(_externalDefaults);
    }
    std::shared_ptr<KSExternalDisplayController> externalDisplayController();
    std::shared_ptr<KSExternalDisplayController> externalDisplayControllerIfExists() const {
        return _existing(_externalDisplayController);
    }
    std::shared_ptr<KSFakeDuolo> fakeDuolo();
    std::shared_ptr<KSFakeDuolo> fakeDuoloIfExists() const { return _existing(_fakeDuolo); }
    std::shared_ptr<KSHardwareButtonService> hardwareButtonService();
    std::shared_ptr<KSHardwareButtonService> hardwareButtonServiceIfExists() const {
        return _existing(_hardwareButtonService);
    }
    std::shared_ptr<KSHIDInterface> hidInterface();
    std::shared_ptr<KSHIDInterface> hidInterfaceIfExists() const { return _existing(_hidInterface); }
    std::shared_ptr<KSHUDController> hudController();
    std::shared_ptr<KSHUDController> hudControllerIfExists() const { return _existing(_hudController); }
    std::shared_ptr<KSIconController> iconController();
    std::shared_ptr<KSIconController> iconControllerIfExists() const { return _existing(_iconController); }
    std::shared_ptr<KSIconImageFormatMetrics> iconImageFormatMetrics();
    std::shared_ptr<KSIconImageFormatMetrics> iconImageFormatMetricsIfExists() const {
        return _existing(_iconImageFormatMetrics);
    }
    std::shared_ptr<KSIconWallpaperBackgroundProvider> iconWallpaperBackgroundProvider();
    std::shared_ptr<KSIconWallpaperBackgroundProvider> iconWallpaperBackgroundProviderIfExists() const {
        return _existing(_iconWallpaperBackgroundProvider);
    }
    std::shared_ptr<KSInCallAlertManager> inCallAlertManager();
    std::shared_ptr<KSInCallAlertManager> inCallAlertManagerIfExists() const {
        return _existing(_inCallAlertManager);
    }
    std::shared_ptr<KSIsolationManager> isolationManager();
    std::shared_ptr<KSIsolationManager> isolationManagerIfExists() const {
        return _existing(_isolationManager);
    }
    std::shared_ptr<KSKeyboardSuppressionManager> keyboardSuppressionManager();
    std::shared_ptr<KSKeyboardSuppressionManager> keyboardSuppressionManagerIfExists() const {
        return _existing(_keyboardSuppressionManager);
    }
    std::shared_ptr<KSLiftToWakeController> liftToWakeController();
    std::shared_ptr<KSLiftToWakeController> liftToWakeControllerIfExists() const {
        return _existing(_liftToWakeController);
    }
    std::shared_ptr<KSLiquidDetectionManager> liquidDetectionManager();
    std::shared_ptr<KSLiquidDetectionManager> liquidDetectionManagerIfExists() const {
        return _existing(_liquidDetectionManager);
    }
    std::shared_ptr<KSLocalDefaults> localDefaults();
    std::shared_ptr<KSLocalDefaults> localDefaultsIfExists() const { return _existing(_localDefaults); }
    std::shared_ptr<KSLockScreenActionContextFactory> lockScreenActionContextFactory();
    std::shared_ptr<KSLockScreenActionContextFactory> lockScreenActionContextFactoryIfExists() const {
        return _existing(_lockScreenActionContextFactory);
    }
    std::shared_ptr<KSLockScreenManager> lockScreenManager();
    std::shared_ptr<KSLockScreenManager> lockScreenManagerIfExists() const {
        return _existing(_lockScreenManager);
    }
    std::shared_ptr<KSLockScreenNotificationBannerItemFactory> lockScreenNotificationBannerItemFactory();
    std::shared_ptr<KSLockScreenNotificationBannerItemFactory>
    lockScreenNotificationBannerItemFactoryIfExists() const {
        return _existing(_lockScreenNotificationBannerItemFactory);
    }
    std::shared_ptr<KSLockStateAggregator> lockStateAggregator();
    std::shared_ptr<KSLockStateAggregator> lockStateAggregatorIfExists() const {
        return _existing(_lockStateAggregator);
    }
    std::shared_ptr<KSSystemGestureManager> mainDisplaySystemGestureManager();
    std::shared_ptr<KSSystemGestureManager> mainDisplaySystemGestureManagerIfExists() const {
        return _existing(_mainDisplaySystemGestureManager);
    }
    std::shared_ptr<KSScreenFlash> mainScreenFlasher();
    std::shared_ptr<KSScreenFlash> mainScreenFlasherIfExists() const { return _existing(_mainScreenFlasher); }
    std::shared_ptr<KSMainStatusBarStateProvider> mainStatusBarStateProvider();
    std::shared_ptr<KSMainStatusBarStateProvider> mainStatusBarStateProviderIfExists() const {
        return _existing(_mainStatusBarStateProvider);
    }
    std::shared_ptr<KSMainSwitcherGestureCoordinator> mainSwitcherGestureCoordinator();
    std::shared_ptr<KSMainSwitcherGestureCoordinator> mainSwitcherGestureCoordinatorIfExists() const {
        return _existing(_mainSwitcherGestureCoordinator);
    }
    std::shared_ptr<KSMainSwitcherViewController> mainSwitcherViewController();
    std::shared_ptr<KSMainSwitcherViewController> mainSwitcherViewControllerIfExists() const {
        return _existing(_mainSwitcherViewController);
    }
    std::shared_ptr<KSMainWorkspace> mainWorkspace();
    std::shared_ptr<KSMainWorkspace> mainWorkspaceIfExists() const { return _existing(_mainWorkspace); }
    std::shared_ptr<KSMediaController> mediaController();
    std::shared_ptr<KSMediaController> mediaControllerIfExists() const { return _existing(_mediaController); }
    std::shared_ptr<KSModelessSyncController> modelessSyncController();
    std::shared_ptr<KSModelessSyncController> modelessSyncControllerIfExists() const {
        return _existing(_modelessSyncController);
    }
    std::shared_ptr<KSMotionGestureController> motionGestureController();
    std::shared_ptr<KSMotionGestureController> motionGestureControllerIfExists() const {
        return _existing(_motionGestureController);
    }
    std::shared_ptr<KSNotificationCenterController> notificationCenterController();
    std::shared_ptr<KSNotificationCenterController> notificationCenterControllerIfExists() const {
        return _existing(_notificationCenterController);
    }
    std::shared_ptr<KSOrientationLockManager> orientationLockManager();
    std::shared_ptr<KSOrientationLockManager> orientationLockManagerIfExists() const {
        return _existing(_orientationLockManager);
    }
    std::shared_ptr<KSOrientationTallydLogger> orientationTallydLogger();
    std::shared_ptr<KSOrientationTallydLogger> orientationTallydLoggerIfExists() const {
        return _existing(_orientationTallydLogger);
    }
    std::shared_ptr<KSPasscodeController> passcodeController();
    std::shared_ptr<KSPasscodeController> passcodeControllerIfExists() const {
        return _existing(_passcodeController);
    }
    std::shared_ptr<KSPIPContentViewLayoutSettings> pipContentViewLayoutSettings();
    std::shared_ptr<KSPIPContentViewLayoutSettings> pipContentViewLayoutSettingsIfExists() const {
        return _existing(_pipContentViewLayoutSettings);
    }
    std::shared_ptr<KSPIPController> pipController();
    std::shared_ptr<KSPIPController> pipControllerIfExists() const { return _existing(_pipController); }
    std::shared_ptr<KSPlatformController> platformController();
    std::shared_ptr<KSPlatformController> platformControllerIfExists() const {
        return _existing(_platformController);
    }
    std::shared_ptr<KSPocketStateMonitor> pocketStateMonitor();
    std::shared_ptr<KSPocketStateMonitor> pocketStateMonitorIfExists() const {
        return _existing(_pocketStateMonitor);
    }
    std::shared_ptr<KSPreciseClockTimer> preciseClockTimer();
    std::shared_ptr<KSPreciseClockTimer> preciseClockTimerIfExists() const {
        return _existing(_preciseClockTimer);
    }
    std::shared_ptr<KSPrototypeController> prototypeController();
    std::shared_ptr<KSPrototypeController> prototypeControllerIfExists() const {
        return _existing(_prototypeController);
    }
    std::shared_ptr<KSProximitySensorManager> proximitySensorManager();
    std::shared_ptr<KSProximitySensorManager> proximitySensorManagerIfExists() const {
        return _existing(_proximitySensorManager);
    }
    std::shared_ptr<KSReachabilityManager> reachabilityManager();
    std::shared_ptr<KSReachabilityManager> reachabilityManagerIfExists() const {
        return _existing(_reachabilityManager);
    }
    std::shared_ptr<KSRelativeDateLabelFactory> relativeDateLabelFactory();
    std::shared_ptr<KSRelativeDateLabelFactory> relativeDateLabelFactoryIfExists() const {
        return _existing(_relativeDateLabelFactory);
    }
    std::shared_ptr<KSRemoteAlertServer> remoteAlertServer();
    std::shared_ptr<KSRemoteAlertServer> remoteAlertServerIfExists() const {
        return _existing(_remoteAlertServer);
    }
    std::shared_ptr<KSRemoteViewsController> remoteViewsController();
    std::shared_ptr<KSRemoteViewsController> remoteViewsControllerIfExists() const {
        return _existing(_remoteViewsController);
    }
    std::shared_ptr<KSResetManager> resetManager();
    std::shared_ptr<KSResetManager> resetManagerIfExists() const { return _existing(_resetManager); }
    std::shared_ptr<KSSceneLayoutWhitePointAdaptationController> sceneLayoutWhitePointAdaptationController();
    std::shared_ptr<KSSceneLayoutWhitePointAdaptationController>
    sceneLayoutWhitePointAdaptationControllerIfExists() const {
        return _existing(_sceneLayoutWhitePointAdaptationController);
    }
    std::shared_ptr<KSSceneManagerCoordinator> sceneManagerCoordinator();
    std::shared_ptr<KSSceneManagerCoordinator> sceneManagerCoordinatorIfExists() const {
        return _existing(_sceneManagerCoordinator);
    }
    std::shared_ptr<KSScreenFadeAnimationController> screenFadeAnimationController();
    std::shared_ptr<KSScreenFadeAnimationController> screenFadeAnimationControllerIfExists() const {
        return _existing(_screenFadeAnimationController);
    }
    std::shared_ptr<KSScreenManager> screenManager();
    std::shared_ptr<KSScreenManager> screenManagerIfExists() const { return _existing(_screenManager); }
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> searchEtceteraIsolatedViewController();
    std::shared_ptr<KSSearchEtceteraIsolatedViewController>
    searchEtceteraIsolatedViewControllerIfExists() const {
        return _existing(_searchEtceteraIsolatedViewController);
    }
    std::shared_ptr<KSSearchGesture> searchGesture();
    std::shared_ptr<KSSearchGesture> searchGestureIfExists() const { return _existing(_searchGesture); }
    std::shared_ptr<KSServicesServer> servicesServer();
    std::shared_ptr<KSServicesServer> servicesServerIfExists() const { return _existing(_servicesServer); }
    std::shared_ptr<KSSettingsDataProvider> settingsDataProvider();
    std::shared_ptr<KSSettingsDataProvider> settingsDataProviderIfExists() const {
        return _existing(_settingsDataProvider);
    }
    std::shared_ptr<KSSetupManager> setupManager();
    std::shared_ptr<KSSetupManager> setupManagerIfExists() const { return _existing(_setupManager); }
    std::shared_ptr<KSSheetController> sheetController();
    std::shared_ptr<KSSheetController> sheetControllerIfExists() const { return _existing(_sheetController); }
    std::shared_ptr<KSSideSwitcherViewController> sideSwitcherViewController();
    std::shared_ptr<KSSideSwitcherViewController> sideSwitcherViewControllerIfExists() const {
        return _existing(_sideSwitcherViewController);
    }
    std::shared_ptr<KSSIMLockManager> simLockManager();
    std::shared_ptr<KSSIMLockManager> simLockManagerIfExists() const { return _existing(_simLockManager); }
    std::shared_ptr<KSSoftwareUpdateController> softwareUpdateController();
    std::shared_ptr<KSSoftwareUpdateController> softwareUpdateControllerIfExists() const {
        return _existing(_softwareUpdateController);
    }
    std::shared_ptr<KSSoundController> soundController();
    std::shared_ptr<KSSoundController> soundControllerIfExists() const { return _existing(_soundController); }
    std::shared_ptr<KSStatusBarStateAggregator> statusBarStateAggregator();
    std::shared_ptr<KSStatusBarStateAggregator> statusBarStateAggregatorIfExists() const {
        return _existing(_statusBarStateAggregator);
    }
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> statusBarStyleOverridesAssertionManager();
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
    statusBarStyleOverridesAssertionManagerIfExists() const {
        return _existing(_statusBarStyleOverridesAssertionManager);
    }
    std::shared_ptr<KSSyncController> syncController();
    std::shared_ptr<KSSyncController> syncControllerIfExists() const { return _existing(_syncController); }
    std::shared_ptr<KSSystemServiceServer> systemServiceServer();
    std::shared_ptr<KSSystemServiceServer> systemServiceServerIfExists() const {
        return _existing(_systemServiceServer);
    }
    std::shared_ptr<KSTelephonyManager> telephonyManager();
    std::shared_ptr<KSTelephonyManager> telephonyManagerIfExists() const {
        return _existing(_telephonyManager);
    }
    std::shared_ptr<KSTestDataProvider> testDataProvider();
    std::shared_ptr<KSTestDataProvider> testDataProviderIfExists() const {
        return _existing(_testDataProvider);
    }
    std::shared_ptr<KSThermalController> thermalController();
    std::shared_ptr<KSThermalController> thermalControllerIfExists() const {
        return _existing(_thermalController);
    }
    std::shared_ptr<KSTouchRegionManager> touchRegionManager();
    std::shared_ptr<KSTouchRegionManager> touchRegionManagerIfExists() const {
        return _existing(_touchRegionManager);
    }
    std::shared_ptr<KSTracePointSink> tracePointSink();
    std::shared_ptr<KSTracePointSink> tracePointSinkIfExists() const { return _existing(_tracePointSink); }
    std::shared_ptr<KSUIController> uiController();
    std::shared_ptr<KSUIController> uiControllerIfExists() const { return _existing(_uiController); }
    std::shared_ptr<KSUIPluginManager> uiPluginManager();
    std::shared_ptr<KSUIPluginManager> uiPluginManagerIfExists() const { return _existing(_uiPluginManager); }
    std::shared_ptr<KSUserAgent> userAgent();
    std::shared_ptr<KSUserAgent> userAgentIfExists() const { return _existing(_userAgent); }
    std::shared_ptr<KSUserEventInterface> userEventInterface();
    std::shared_ptr<KSUserEventInterface> userEventInterfaceIfExists() const {
        return _existing(_userEventInterface);
    }
    std::shared_ptr<KSUserSessionController> userSessionController();
    std::shared_ptr<KSUserSessionController> userSessionControllerIfExists() const {
        return _existing(_userSessionController);
    }
    std::shared_ptr<KSVistageApplicationController> vistageApplicationController();
    std::shared_ptr<KSVistageApplicationController> vistageApplicationControllerIfExists() const {
        return _existing(_vistageApplicationController);
    }
    std::shared_ptr<KSVODController> vodController();
    std::shared_ptr<KSVODController> vodControllerIfExists() const { return _existing(_vodController); }
    std::shared_ptr<KSVoiceControlController> voiceControlController();
    std::shared_ptr<KSVoiceControlController> voiceControlControllerIfExists() const {
        return _existing(_voiceControlController);
    }
    std::shared_ptr<VolumeControl> volumeControl();
    std::shared_ptr<VolumeControl> volumeControlIfExists() const { return _existing(_volumeControl); }
    std::shared_ptr<KSWallpaperController> wallpaperController();
    std::shared_ptr<KSWallpaperController> wallpaperControllerIfExists() const {
        return _existing(_wallpaperController);
    }
    std::shared_ptr<KSWallpaperEffectSnapshotCache> wallpaperEffectSnapshotCache();
    std::shared_ptr<KSWallpaperEffectSnapshotCache> wallpaperEffectSnapshotCacheIfExists() const {
        return _existing(_wallpaperEffectSnapshotCache);
    }
    std::shared_ptr<KSWallpaperServer> wallpaperServer();
    std::shared_ptr<KSWallpaperServer> wallpaperServerIfExists() const { return _existing(_wallpaperServer); }
    std::shared_ptr<KSWidgetController> widgetController();
    std::shared_ptr<KSWidgetController> widgetControllerIfExists() const {
        return _existing(_widgetController);
    }
    std::shared_ptr<KSWiFiManager> wiFiManager();
    std::shared_ptr<KSWiFiManager> wiFiManagerIfExists() const { return _existing(_wiFiManager); }
    std::shared_ptr<KSWindowHidingManager> windowHidingManager();
    std::shared_ptr<KSWindowHidingManager> windowHidingManagerIfExists() const {
        return _existing(_windowHidingManager);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSAlertItemsSessionHost>& alertItemsSessionHost() const {
        return _alertItemsSessionHost;
    }
    void setAlertItemsSessionHost(std::shared_ptr<KSAlertItemsSessionHost> value) {
        _alertItemsSessionHost = std::move(value);
    }
    const std::shared_ptr<KSApplicationActivityHost>& applicationActivityHost() const {
        return _applicationActivityHost;
    }
    void setApplicationActivityHost(std::shared_ptr<KSApplicationActivityHost> value) {
        _applicationActivityHost = std::move(value);
    }
    const std::shared_ptr<KSApplicationShortcutItemsSource>& applicationShortcutItemsSource() const {
        return _applicationShortcutItemsSource;
    }
    void setApplicationShortcutItemsSource(std::shared_ptr<KSApplicationShortcutItemsSource> value) {
        _applicationShortcutItemsSource = std::move(value);
    }
    const std::shared_ptr<KSAssistantCorvidScreenHost>& assistantCorvidScreenHost() const {
        return _assistantCorvidScreenHost;
    }
    void setAssistantCorvidScreenHost(std::shared_ptr<KSAssistantCorvidScreenHost> value) {
        _assistantCorvidScreenHost = std::move(value);
    }
    const std::shared_ptr<KSAssistantNotificationCenterHost>& assistantNotificationCenterHost() const {
        return _assistantNotificationCenterHost;
    }
    void setAssistantNotificationCenterHost(std::shared_ptr<KSAssistantNotificationCenterHost> value) {
        _assistantNotificationCenterHost = std::move(value);
    }
    const std::shared_ptr<KSBacklightHost>& backlightHost() const { return _backlightHost; }
    void setBacklightHost(std::shared_ptr<KSBacklightHost> value) { _backlightHost = std::move(value); }
    std::shared_ptr<KSBannerPresenter> bannerPresenterIfExists() const { return _existing(_bannerPresenter); }
    void setBannerPresenter(std::shared_ptr<KSBannerPresenter> value) {
        _set(_bannerPresenter, std::move(value));
    }
    std::shared_ptr<KSBulletinWindowBusyState> bulletinWindowBusyStateIfExists() const {
        return _existing(_bulletinWindowBusyState);
    }
    void setBulletinWindowBusyState(std::shared_ptr<KSBulletinWindowBusyState> value) {
        _set(_bulletinWindowBusyState, std::move(value));
    }
    std::shared_ptr<KSCallsAndRadio> callsAndRadioIfExists() const { return _existing(_callsAndRadio); }
    void setCallsAndRadio(std::shared_ptr<KSCallsAndRadio> value) { _set(_callsAndRadio, std::move(value)); }
    std::shared_ptr<KSControlCenterPanel> controlCenterPanelIfExists() const {
        return _existing(_controlCenterPanel);
    }
    void setControlCenterPanel(std::shared_ptr<KSControlCenterPanel> value) {
        _set(_controlCenterPanel, std::move(value));
    }
    const std::shared_ptr<KSControlCenterPresentationHost>& controlCenterPresentationHost() const {
        return _controlCenterPresentationHost;
    }
    void setControlCenterPresentationHost(std::shared_ptr<KSControlCenterPresentationHost> value) {
        _controlCenterPresentationHost = std::move(value);
    }
    std::shared_ptr<KSCorvidScreenActivity> corvidScreenActivityIfExists() const {
        return _existing(_corvidScreenActivity);
    }
    void setCorvidScreenActivity(std::shared_ptr<KSCorvidScreenActivity> value) {
        _set(_corvidScreenActivity, std::move(value));
    }
    const std::shared_ptr<KSDeviceAccessHost>& deviceAccessHost() const { return _deviceAccessHost; }
    void setDeviceAccessHost(std::shared_ptr<KSDeviceAccessHost> value) {
        _deviceAccessHost = std::move(value);
    }
    const std::shared_ptr<KSHardwareButtonsHost>& hardwareButtonsHost() const { return _hardwareButtonsHost; }
    void setHardwareButtonsHost(std::shared_ptr<KSHardwareButtonsHost> value) {
        _hardwareButtonsHost = std::move(value);
    }
    const std::shared_ptr<KSHomeButtonReleaseHost>& homeButtonReleaseHost() const {
        return _homeButtonReleaseHost;
    }
    void setHomeButtonReleaseHost(std::shared_ptr<KSHomeButtonReleaseHost> value) {
        _homeButtonReleaseHost = std::move(value);
    }
    const std::shared_ptr<KSHomeScreenCapabilityPolicy>& homeScreenCapabilityPolicy() const {
        return _homeScreenCapabilityPolicy;
    }
    void setHomeScreenCapabilityPolicy(std::shared_ptr<KSHomeScreenCapabilityPolicy> value) {
        _homeScreenCapabilityPolicy = std::move(value);
    }
    std::shared_ptr<KSHomeScreenInteraction> homeScreenInteractionIfExists() const {
        return _existing(_homeScreenInteraction);
    }
    void setHomeScreenInteraction(std::shared_ptr<KSHomeScreenInteraction> value) {
        _set(_homeScreenInteraction, std::move(value));
    }
    const std::shared_ptr<KSHomeScreenRootInterface>& homeScreenRootInterface() const {
        return _homeScreenRootInterface;
    }
    void setHomeScreenRootInterface(std::shared_ptr<KSHomeScreenRootInterface> value) {
        _homeScreenRootInterface = std::move(value);
    }
    const std::shared_ptr<KSHomeScreenRotationHost>& homeScreenRotationHost() const {
        return _homeScreenRotationHost;
    }
    void setHomeScreenRotationHost(std::shared_ptr<KSHomeScreenRotationHost> value) {
        _homeScreenRotationHost = std::move(value);
    }
    const std::shared_ptr<KSHomeScreenWallpaperSource>& homeScreenWallpaperSource() const {
        return _homeScreenWallpaperSource;
    }
    void setHomeScreenWallpaperSource(std::shared_ptr<KSHomeScreenWallpaperSource> value) {
        _homeScreenWallpaperSource = std::move(value);
    }
    const std::shared_ptr<KSInterfaceOrientationHost>& interfaceOrientationHost() const {
        return _interfaceOrientationHost;
    }
    void setInterfaceOrientationHost(std::shared_ptr<KSInterfaceOrientationHost> value) {
        _interfaceOrientationHost = std::move(value);
    }
    std::shared_ptr<KSKeyboardAppPicker> keyboardAppPickerIfExists() const {
        return _existing(_keyboardAppPicker);
    }
    void setKeyboardAppPicker(std::shared_ptr<KSKeyboardAppPicker> value) {
        _set(_keyboardAppPicker, std::move(value));
    }
    const std::shared_ptr<KSLockScreenOverlaysHost>& lockScreenOverlaysHost() const {
        return _lockScreenOverlaysHost;
    }
    void setLockScreenOverlaysHost(std::shared_ptr<KSLockScreenOverlaysHost> value) {
        _lockScreenOverlaysHost = std::move(value);
    }
    const std::shared_ptr<KSLockScreenPictureInPicture>& lockScreenPictureInPicture() const {
        return _lockScreenPictureInPicture;
    }
    void setLockScreenPictureInPicture(std::shared_ptr<KSLockScreenPictureInPicture> value) {
        _lockScreenPictureInPicture = std::move(value);
    }
    const std::shared_ptr<KSLockScreenPolicyHost>& lockScreenPolicyHost() const {
        return _lockScreenPolicyHost;
    }
    void setLockScreenPolicyHost(std::shared_ptr<KSLockScreenPolicyHost> value) {
        _lockScreenPolicyHost = std::move(value);
    }
    const std::shared_ptr<KSLockStateProvider>& lockStateProvider() const { return _lockStateProvider; }
    void setLockStateProvider(std::shared_ptr<KSLockStateProvider> value) {
        _lockStateProvider = std::move(value);
    }
    const std::shared_ptr<KSLoginSessionState>& loginSessionState() const { return _loginSessionState; }
    void setLoginSessionState(std::shared_ptr<KSLoginSessionState> value) {
        _loginSessionState = std::move(value);
    }
    const std::shared_ptr<KSModalBulletinAlertAgent>& modalBulletinAlertAgent() const {
        return _modalBulletinAlertAgent;
    }
    void setModalBulletinAlertAgent(std::shared_ptr<KSModalBulletinAlertAgent> value) {
        _modalBulletinAlertAgent = std::move(value);
    }
    const std::shared_ptr<KSModelsHost>& modelsHost() const { return _modelsHost; }
    void setModelsHost(std::shared_ptr<KSModelsHost> value) { _modelsHost = std::move(value); }
    const std::shared_ptr<KSNotificationCenterPresenting>& notificationCenterPresenting() const {
        return _notificationCenterPresenting;
    }
    void setNotificationCenterPresenting(std::shared_ptr<KSNotificationCenterPresenting> value) {
        _notificationCenterPresenting = std::move(value);
    }
    const std::shared_ptr<KSNotificationsOnScreen>& notificationsOnScreen() const {
        return _notificationsOnScreen;
    }
    void setNotificationsOnScreen(std::shared_ptr<KSNotificationsOnScreen> value) {
        _notificationsOnScreen = std::move(value);
    }
    const std::shared_ptr<KSNotificationsStatusBarHost>& notificationsStatusBarHost() const {
        return _notificationsStatusBarHost;
    }
    void setNotificationsStatusBarHost(std::shared_ptr<KSNotificationsStatusBarHost> value) {
        _notificationsStatusBarHost = std::move(value);
    }
    const std::shared_ptr<KSPresentationHost>& presentationHost() const { return _presentationHost; }
    void setPresentationHost(std::shared_ptr<KSPresentationHost> value) {
        _presentationHost = std::move(value);
    }
    const std::shared_ptr<KSQuesaPresenter>& quesaPresenter() const { return _quesaPresenter; }
    void setQuesaPresenter(std::shared_ptr<KSQuesaPresenter> value) { _quesaPresenter = std::move(value); }
    const std::shared_ptr<KSRestartHost>& restartHost() const { return _restartHost; }
    void setRestartHost(std::shared_ptr<KSRestartHost> value) { _restartHost = std::move(value); }
    const std::shared_ptr<KSSceneManagerFactory>& sceneManagerFactory() const { return _sceneManagerFactory; }
    void setSceneManagerFactory(std::shared_ptr<KSSceneManagerFactory> value) {
        _sceneManagerFactory = std::move(value);
    }
    const std::shared_ptr<KSSettingsHost>& settingsHost() const { return _settingsHost; }
    void setSettingsHost(std::shared_ptr<KSSettingsHost> value) { _settingsHost = std::move(value); }
    const std::shared_ptr<KSShellStateHost>& shellStateHost() const { return _shellStateHost; }
    void setShellStateHost(std::shared_ptr<KSShellStateHost> value) { _shellStateHost = std::move(value); }
    const std::shared_ptr<KSStatusBarHost>& statusBarHost() const { return _statusBarHost; }
    void setStatusBarHost(std::shared_ptr<KSStatusBarHost> value) { _statusBarHost = std::move(value); }
    const std::shared_ptr<KSSwitchAppDosidoAnimatorMaker>& switchAppDosidoAnimatorMaker() const {
        return _switchAppDosidoAnimatorMaker;
    }
    void setSwitchAppDosidoAnimatorMaker(std::shared_ptr<KSSwitchAppDosidoAnimatorMaker> value) {
        _switchAppDosidoAnimatorMaker = std::move(value);
    }
    const std::shared_ptr<KSSwitcherBackgroundSuppression>& switcherBackgroundSuppression() const {
        return _switcherBackgroundSuppression;
    }
    void setSwitcherBackgroundSuppression(std::shared_ptr<KSSwitcherBackgroundSuppression> value) {
        _switcherBackgroundSuppression = std::move(value);
    }
    const std::shared_ptr<KSSwitcherTransitionAnimations>& switcherTransitionAnimations() const {
        return _switcherTransitionAnimations;
    }
    void setSwitcherTransitionAnimations(std::shared_ptr<KSSwitcherTransitionAnimations> value) {
        _switcherTransitionAnimations = std::move(value);
    }
    const std::shared_ptr<KSTelephonyHost>& telephonyHost() const { return _telephonyHost; }
    void setTelephonyHost(std::shared_ptr<KSTelephonyHost> value) { _telephonyHost = std::move(value); }
    const std::shared_ptr<KSURLOpeningHost>& urlOpeningHost() const { return _urlOpeningHost; }
    void setURLOpeningHost(std::shared_ptr<KSURLOpeningHost> value) { _urlOpeningHost = std::move(value); }
    const std::shared_ptr<KSWindowHost>& windowHost() const { return _windowHost; }
    void setWindowHost(std::shared_ptr<KSWindowHost> value) { _windowHost = std::move(value); }
    std::shared_ptr<KSWirelessSyncState> wirelessSyncStateIfExists() const {
        return _existing(_wirelessSyncState);
    }
    void setWirelessSyncState(std::shared_ptr<KSWirelessSyncState> value) {
        _set(_wirelessSyncState, std::move(value));
    }
    const std::shared_ptr<KSWorkspaceInCallAlerts>& workspaceInCallAlerts() const {
        return _workspaceInCallAlerts;
    }
    void setWorkspaceInCallAlerts(std::shared_ptr<KSWorkspaceInCallAlerts> value) {
        _workspaceInCallAlerts = std::move(value);
    }
    const std::shared_ptr<KSWorkspaceStatusBarUpdating>& workspaceStatusBarUpdating() const {
        return _workspaceStatusBarUpdating;
    }
    void setWorkspaceStatusBarUpdating(std::shared_ptr<KSWorkspaceStatusBarUpdating> value) {
        _workspaceStatusBarUpdating = std::move(value);
    }

private:
    KSShellServices() = default;

    void _noteMaking(const std::type_info& type);
    void _noteNotMade(const std::type_info& type);
    void _noteForgotten(const std::type_info& type);

    // The slot's service, made by `make` when there is none; made outside the
    // lock, since making a service may ask for others. Its name is noted as
    // its making begins and taken back when `make` returns none (a device
    // without the service), so that only services made are listed. Dropped by
    // dropServices, with the shell that made it or at the test's end.
    template <class T, class Make> std::shared_ptr<T> _made(std::shared_ptr<T>& slot, Make&& make) {
        {
            std::lock_guard lock(_mutex);
            if (slot) {
                return slot;
            }
        }
        _noteMaking(typeid(T));
        std::shared_ptr<T> made = make();
        return _placed(slot, std::move(made));
    }
    // The slot's service, made by `create`, which is handed a placement to
    // put the service in its slot before its set-up runs (the work the set-up
    // starts asks for it there) and returns it whole.
    template <class T> using Placement = std::function<void(const std::shared_ptr<T>&)>;
    template <class T, class Create> std::shared_ptr<T> _madeInPlace(std::shared_ptr<T>& slot, Create&& create) {
        {
            std::lock_guard lock(_mutex);
            if (slot) {
                return slot;
            }
        }
        _noteMaking(typeid(T));
        std::shared_ptr<T> made = create(Placement<T>([this, &slot](const std::shared_ptr<T>& service) {
            std::lock_guard lock(_mutex);
            if (!slot && service) {
                slot = service;
                _dropWithTheShell(slot);
            }
        }));
        return _placed(slot, std::move(made));
    }
    // The slot's service, made by `make` and, once it is in its slot, handed
    // to `start` (which sets the interfaces it serves).
    template <class T, class Make, class Start>
    std::shared_ptr<T> _madeThenStarted(std::shared_ptr<T>& slot, Make&& make, Start&& start) {
        bool made = false;
        auto service = _made(slot, [&] {
            made = true;
            return make();
        });
        if (made && service) {
            start(service);
        }
        return service;
    }
    // `made` in the slot unless one is there already; none noted as not made.
    template <class T> std::shared_ptr<T> _placed(std::shared_ptr<T>& slot, std::shared_ptr<T> made) {
        {
            std::lock_guard lock(_mutex);
            if (!slot && made) {
                slot = std::move(made);
                _dropWithTheShell(slot);
            }
            if (slot) {
                return slot;
            }
        }
        _noteNotMade(typeid(T));
        return nullptr;
    }
    template <class T> std::shared_ptr<T> _existing(const std::shared_ptr<T>& slot) const {
        std::lock_guard lock(_mutex);
        return slot;
    }
    // An interface of a service: forgotten with the services.
    template <class T> void _set(std::shared_ptr<T>& slot, std::shared_ptr<T> value) {
        std::lock_guard lock(_mutex);
        const bool forgettable = slot != nullptr;
        slot = std::move(value);
        if (slot && !forgettable) {
            _drops.push_back([this, &slot] {
                std::shared_ptr<T> old;
                std::lock_guard lock(_mutex);
                old.swap(slot);
            });
        }
    }
    // Called with the lock held.
    template <class T> void _dropWithTheShell(std::shared_ptr<T>& slot) {
        _drops.push_back([this, &slot] {
            std::shared_ptr<T> old;
            {
                std::lock_guard lock(_mutex);
                old.swap(slot);
            }
            if (old) {
                _noteForgotten(typeid(T));
            }
        });
    }

    mutable std::mutex _mutex;
    std::vector<std::string> _madeOrder;
    std::vector<std::string> _droppedOrder;
    bool _dropping = false;
    // How to drop each service made, in the order their making ended.
    std::vector<std::function<void()>> _drops;
    std::shared_ptr<KSActionHandler> _actionHandler;
    std::shared_ptr<KSAlertItemsController> _alertItemsController;
    std::shared_ptr<KSAlertWallpaperTunnelManager> _alertWallpaperTunnelManager;
    std::shared_ptr<KSAmbrelController> _ambrelController;
    std::shared_ptr<KSAnalytics> _analytics;
    std::shared_ptr<KSApplicationAmbrelService> _applicationAmbrelService;
    std::shared_ptr<KSApplicationController> _applicationController;
    std::shared_ptr<KSApplicationLibraryObserver> _applicationLibraryObserver;
    std::shared_ptr<KSApplicationPlaceholderController> _applicationPlaceholderController;
    std::shared_ptr<KSApplicationRemovabilityService> _applicationRemovabilityService;
    std::shared_ptr<KSApplicationRoadlinkService> _applicationRoadlinkService;
    std::shared_ptr<KSApplicationServer> _applicationServer;
    std::shared_ptr<KSApplicationShortcutService> _applicationShortcutService;
    std::shared_ptr<KSApplicationShortcutStoreManager> _applicationShortcutStoreManager;
    std::shared_ptr<KSApplicationTestingManager> _applicationTestingManager;
    std::shared_ptr<KSAppStatusBarManager> _appStatusBarManager;
    std::shared_ptr<KSAppSuggestionManager> _appSuggestionManager;
    std::shared_ptr<KSAppSwitcherModel> _appSwitcherModel;
    std::shared_ptr<KSAppSwitcherRemoteAlertManager> _appSwitcherRemoteAlertManager;
    std::shared_ptr<KSAppSwitcherServiceManager> _appSwitcherServiceManager;
    std::shared_ptr<KSAssistantController> _assistantController;
    std::shared_ptr<KSBackgroundMultitaskingManager> _backgroundMultitaskingManager;
    std::shared_ptr<KSBacklightController> _backlightController;
    std::shared_ptr<KSBannerController> _bannerController;
    std::shared_ptr<KSBatteryWidgetVisibilityController> _batteryWidgetVisibilityController;
    std::shared_ptr<KSBiometricEventLogger> _biometricEventLogger;
    std::shared_ptr<KSBiometricsService> _biometricsService;
    std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> _bluetoothAccessoryBatteryMonitor;
    std::shared_ptr<KSBluetoothController> _bluetoothController;
    std::shared_ptr<KSBrightnessController> _brightnessController;
    std::shared_ptr<KSBulletinBannerController> _bulletinBannerController;
    std::shared_ptr<KSBulletinLocalObserverGateway> _bulletinLocalObserverGateway;
    std::shared_ptr<KSBulletinModalController> _bulletinModalController;
    std::shared_ptr<KSBulletinSoundController> _bulletinSoundController;
    std::shared_ptr<KSBulletinSystemStateAdapter> _bulletinSystemStateAdapter;
    std::shared_ptr<KSBulletinWindowController> _bulletinWindowController;
    std::shared_ptr<KSClockDataProvider> _clockDataProvider;
    std::shared_ptr<KSClockNotificationManager> _clockNotificationManager;
    std::shared_ptr<KSCommandTabController> _commandTabController;
    std::shared_ptr<KSConferenceManager> _conferenceManager;
    std::shared_ptr<KSControlCenterController> _controlCenterController;
    std::shared_ptr<KSCorvidScreenManager> _corvidScreenManager;
    std::shared_ptr<KSDateTimeController> _dateTimeController;
    std::shared_ptr<KSDefaultIconModelStore> _defaultIconModelStore;
    std::shared_ptr<KSDefaultWindowLayoutStrategy> _defaultWindowLayoutStrategy;
    std::shared_ptr<KSEventObserverRegistry> _eventObserverRegistry;
    std::shared_ptr<KSExternalDefaults> _externalDefaults;
    std::shared_ptr<KSExternalDisplayController> _externalDisplayController;
    std::shared_ptr<KSFakeDuolo> _fakeDuolo;
    std::shared_ptr<KSHardwareButtonService> _hardwareButtonService;
    std::shared_ptr<KSHIDInterface> _hidInterface;
    std::shared_ptr<KSHUDController> _hudController;
    std::shared_ptr<KSIconController> _iconController;
    std::shared_ptr<KSIconImageFormatMetrics> _iconImageFormatMetrics;
    std::shared_ptr<KSIconWallpaperBackgroundProvider> _iconWallpaperBackgroundProvider;
    std::shared_ptr<KSInCallAlertManager> _inCallAlertManager;
    std::shared_ptr<KSIsolationManager> _isolationManager;
    std::shared_ptr<KSKeyboardSuppressionManager> _keyboardSuppressionManager;
    std::shared_ptr<KSLiftToWakeController> _liftToWakeController;
    std::shared_ptr<KSLiquidDetectionManager> _liquidDetectionManager;
    std::shared_ptr<KSLocalDefaults> _localDefaults;
    std::shared_ptr<KSLockScreenActionContextFactory> _lockScreenActionContextFactory;
    std::shared_ptr<KSLockScreenManager> _lockScreenManager;
    std::shared_ptr<KSLockScreenNotificationBannerItemFactory> _lockScreenNotificationBannerItemFactory;
    std::shared_ptr<KSLockStateAggregator> _lockStateAggregator;
    std::shared_ptr<KSSystemGestureManager> _mainDisplaySystemGestureManager;
    std::shared_ptr<KSScreenFlash> _mainScreenFlasher;
    std::shared_ptr<KSMainStatusBarStateProvider> _mainStatusBarStateProvider;
    std::shared_ptr<KSMainSwitcherGestureCoordinator> _mainSwitcherGestureCoordinator;
    std::shared_ptr<KSMainSwitcherViewController> _mainSwitcherViewController;
    std::shared_ptr<KSMainWorkspace> _mainWorkspace;
    std::shared_ptr<KSMediaController> _mediaController;
    std::shared_ptr<KSModelessSyncController> _modelessSyncController;
    std::shared_ptr<KSMotionGestureController> _motionGestureController;
    std::shared_ptr<KSNotificationCenterController> _notificationCenterController;
    std::shared_ptr<KSOrientationLockManager> _orientationLockManager;
    std::shared_ptr<KSOrientationTallydLogger> _orientationTallydLogger;
    std::shared_ptr<KSPasscodeController> _passcodeController;
    std::shared_ptr<KSPIPContentViewLayoutSettings> _pipContentViewLayoutSettings;
    std::shared_ptr<KSPIPController> _pipController;
    std::shared_ptr<KSPlatformController> _platformController;
    std::shared_ptr<KSPocketStateMonitor> _pocketStateMonitor;
    std::shared_ptr<KSPreciseClockTimer> _preciseClockTimer;
    std::shared_ptr<KSPrototypeController> _prototypeController;
    std::shared_ptr<KSProximitySensorManager> _proximitySensorManager;
    std::shared_ptr<KSReachabilityManager> _reachabilityManager;
    std::shared_ptr<KSRelativeDateLabelFactory> _relativeDateLabelFactory;
    std::shared_ptr<KSRemoteAlertServer> _remoteAlertServer;
    std::shared_ptr<KSRemoteViewsController> _remoteViewsController;
    std::shared_ptr<KSResetManager> _resetManager;
    std::shared_ptr<KSSceneLayoutWhitePointAdaptationController> _sceneLayoutWhitePointAdaptationController;
    std::shared_ptr<KSSceneManagerCoordinator> _sceneManagerCoordinator;
    std::shared_ptr<KSScreenFadeAnimationController> _screenFadeAnimationController;
    std::shared_ptr<KSScreenManager> _screenManager;
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> _searchEtceteraIsolatedViewController;
    std::shared_ptr<KSSearchGesture> _searchGesture;
    std::shared_ptr<KSServicesServer> _servicesServer;
    std::shared_ptr<KSSettingsDataProvider> _settingsDataProvider;
    std::shared_ptr<KSSetupManager> _setupManager;
    std::shared_ptr<KSSheetController> _sheetController;
    std::shared_ptr<KSSideSwitcherViewController> _sideSwitcherViewController;
    std::shared_ptr<KSSIMLockManager> _simLockManager;
    std::shared_ptr<KSSoftwareUpdateController> _softwareUpdateController;
    std::shared_ptr<KSSoundController> _soundController;
    std::shared_ptr<KSStatusBarStateAggregator> _statusBarStateAggregator;
    std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> _statusBarStyleOverridesAssertionManager;
    std::shared_ptr<KSSyncController> _syncController;
    std::shared_ptr<KSSystemServiceServer> _systemServiceServer;
    std::shared_ptr<KSTelephonyManager> _telephonyManager;
    std::shared_ptr<KSTestDataProvider> _testDataProvider;
    std::shared_ptr<KSThermalController> _thermalController;
    std::shared_ptr<KSTouchRegionManager> _touchRegionManager;
    std::shared_ptr<KSTracePointSink> _tracePointSink;
    std::shared_ptr<KSUIController> _uiController;
    std::shared_ptr<KSUIPluginManager> _uiPluginManager;
    std::shared_ptr<KSUserAgent> _userAgent;
    std::shared_ptr<KSUserEventInterface> _userEventInterface;
    std::shared_ptr<KSUserSessionController> _userSessionController;
    std::shared_ptr<KSVistageApplicationController> _vistageApplicationController;
    std::shared_ptr<KSVODController> _vodController;
    std::shared_ptr<KSVoiceControlController> _voiceControlController;
    std::shared_ptr<VolumeControl> _volumeControl;
    std::shared_ptr<KSWallpaperController> _wallpaperController;
    std::shared_ptr<KSWallpaperEffectSnapshotCache> _wallpaperEffectSnapshotCache;
    std::shared_ptr<KSWallpaperServer> _wallpaperServer;
    std::shared_ptr<KSWidgetController> _widgetController;
    std::shared_ptr<KSWiFiManager> _wiFiManager;
    std::shared_ptr<KSWindowHidingManager> _windowHidingManager;
    std::shared_ptr<KSAlertItemsSessionHost> _alertItemsSessionHost;
    std::shared_ptr<KSApplicationActivityHost> _applicationActivityHost;
    std::shared_ptr<KSApplicationShortcutItemsSource> _applicationShortcutItemsSource;
    std::shared_ptr<KSAssistantCorvidScreenHost> _assistantCorvidScreenHost;
    std::shared_ptr<KSAssistantNotificationCenterHost> _assistantNotificationCenterHost;
    std::shared_ptr<KSBacklightHost> _backlightHost;
    std::shared_ptr<KSBannerPresenter> _bannerPresenter;
    std::shared_ptr<KSBulletinWindowBusyState> _bulletinWindowBusyState;
    std::shared_ptr<KSCallsAndRadio> _callsAndRadio;
    std::shared_ptr<KSControlCenterPanel> _controlCenterPanel;
    std::shared_ptr<KSControlCenterPresentationHost> _controlCenterPresentationHost;
    std::shared_ptr<KSCorvidScreenActivity> _corvidScreenActivity;
    std::shared_ptr<KSDeviceAccessHost> _deviceAccessHost;
    std::shared_ptr<KSHardwareButtonsHost> _hardwareButtonsHost;
    std::shared_ptr<KSHomeButtonReleaseHost> _homeButtonReleaseHost;
    std::shared_ptr<KSHomeScreenCapabilityPolicy> _homeScreenCapabilityPolicy;
    std::shared_ptr<KSHomeScreenInteraction> _homeScreenInteraction;
    std::shared_ptr<KSHomeScreenRootInterface> _homeScreenRootInterface;
    std::shared_ptr<KSHomeScreenRotationHost> _homeScreenRotationHost;
    std::shared_ptr<KSHomeScreenWallpaperSource> _homeScreenWallpaperSource;
    std::shared_ptr<KSInterfaceOrientationHost> _interfaceOrientationHost;
    std::shared_ptr<KSKeyboardAppPicker> _keyboardAppPicker;
    std::shared_ptr<KSLockScreenOverlaysHost> _lockScreenOverlaysHost;
    std::shared_ptr<KSLockScreenPictureInPicture> _lockScreenPictureInPicture;
    std::shared_ptr<KSLockScreenPolicyHost> _lockScreenPolicyHost;
    std::shared_ptr<KSLockStateProvider> _lockStateProvider;
    std::shared_ptr<KSLoginSessionState> _loginSessionState;
    std::shared_ptr<KSModalBulletinAlertAgent> _modalBulletinAlertAgent;
    std::shared_ptr<KSModelsHost> _modelsHost;
    std::shared_ptr<KSNotificationCenterPresenting> _notificationCenterPresenting;
    std::shared_ptr<KSNotificationsOnScreen> _notificationsOnScreen;
    std::shared_ptr<KSNotificationsStatusBarHost> _notificationsStatusBarHost;
    std::shared_ptr<KSPresentationHost> _presentationHost;
    std::shared_ptr<KSQuesaPresenter> _quesaPresenter;
    std::shared_ptr<KSRestartHost> _restartHost;
    std::shared_ptr<KSSceneManagerFactory> _sceneManagerFactory;
    std::shared_ptr<KSSettingsHost> _settingsHost;
    std::shared_ptr<KSShellStateHost> _shellStateHost;
    std::shared_ptr<KSStatusBarHost> _statusBarHost;
    std::shared_ptr<KSSwitchAppDosidoAnimatorMaker> _switchAppDosidoAnimatorMaker;
    std::shared_ptr<KSSwitcherBackgroundSuppression> _switcherBackgroundSuppression;
    std::shared_ptr<KSSwitcherTransitionAnimations> _switcherTransitionAnimations;
    std::shared_ptr<KSTelephonyHost> _telephonyHost;
    std::shared_ptr<KSURLOpeningHost> _urlOpeningHost;
    std::shared_ptr<KSWindowHost> _windowHost;
    std::shared_ptr<KSWirelessSyncState> _wirelessSyncState;
    std::shared_ptr<KSWorkspaceInCallAlerts> _workspaceInCallAlerts;
    std::shared_ptr<KSWorkspaceStatusBarUpdating> _workspaceStatusBarUpdating;
};
