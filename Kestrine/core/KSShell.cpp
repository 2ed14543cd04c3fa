#include "core/KSShell.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "alerts/KSModalAlertPresenter.h"
#include "alerts/KSRemoteAlertServer.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "alerts/KSUserNotificationCenter.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSPlatformController.h"
#include "assistant/KSAccountStoreManager.h"
#include "assistant/KSAssistantDismissableOverlay.h"
#include "assistant/KSBackgroundMultitaskingManager.h"
#include "assistant/KSCommandTabDismissableOverlay.h"
#include "assistant/KSExternalDisplayController.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSHIDButtonSystemGestures.h"
#include "backlight/KSLiquidDetectionManager.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSOrientationTallydLogger.h"
#include "backlight/KSScreenshotManager.h"
#include "backlight/KSScreenshotManagerDataSource.h"
#include "backlight/KSThermalController.h"
#include "backlight/VolumeControl.h"
#include "banners/KSBannerController.h"
#include "banners/KSBannerTransitionSide.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidWorkspaceCoordinator.h"
#include "controlcenter/KSControlCenterController.h"
#include "controlcenter/KSControlCenterDismissableOverlay.h"
#include "core/KSBootToNowTime.h"
#include "core/KSCommonInitialize.h"
#include "core/KSDataRecoveryController.h"
#include "core/KSInitialRestartState.h"
#include "core/KSLowDiskWatcher.h"
#include "core/KSRestartManager.h"
#include "core/KSStoredTimeZoneCheck.h"
#include "core/KSVistageApplicationController.h"
#include "hardware/KSBiometricsService.h"
#include "hardware/KSCombinationHardwareButton.h"
#include "hardware/KSHardwareButtonService.h"
#include "hardware/KSHomeHardwareButton.h"
#include "hardware/KSHomeHardwareButtonActions.h"
#include "hardware/KSLockHardwareButton.h"
#include "hardware/KSPressSequenceQMXLogger.h"
#include "hardware/KSScreenshotGestureRecognizer.h"
#include "hardware/KSTouchRegionManager.h"
#include "homescreen/KSHomeScreenHomeButtonSide.h"
#include "homescreen/KSHomeScreenTransitionSide.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "legacylock/KSCardItemsController.h"
#include "lock/KSBiometricAuthenticationPolicy.h"
#include "lock/KSDefaultAuthenticationPolicy.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSEventObserverRegistry.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "multitasking/KSPIPController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterDismissableOverlay.h"
#include "notifications/KSUserNotificationSystemStateProvider.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "services/KSApplicationAmbrelService.h"
#include "services/KSApplicationRemovabilityService.h"
#include "services/KSApplicationShortcutService.h"
#include "services/KSApplicationShortcutStoreManager.h"
#include "services/KSServicesServer.h"
#include "services/KSUserAgent.h"
#include "statusbar/KSAmbrelController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSBatteryWidgetVisibilityController.h"
#include "statusbar/KSBluetoothAccessoryBatteryMonitor.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"
#include "statusbar/KSVODController.h"
#include "statusbar/KSWiFiManager.h"
#include "switcher/KSAppSuggestionManager.h"
#include "switcher/KSAppSwitcherModel.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyAlerts.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSoftwareUpdateController.h"
#include "update/KSSyncController.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Calendar.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "kestrineui/KSUILockScreenDisableAssertion.h"
#include "kestrineui/KSUIUserAgent.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "photos/PhotoLibrary.h"
#include "sillwork/SWDateFormatterCache.h"
#include "tidings/TDDataProvider.h"
#include "tidings/TDServer.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStoreDemoMode.h"
#include "toolkit/TKWindow.h"
#include "usernotifications/UserNotificationServer.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kKestrineDidLaunchNotification = "KSKestrineDidLaunchNotification";
constexpr std::string_view kFinishedStartupNotification = "com.orvane.kestrine.finishedstartup";
constexpr TimeInterval kCarrierDebuggingCheckDelay = 2.0;
constexpr std::uint32_t kTracePointDidFinishLaunchingBegin = 0x2B84003C;
constexpr std::uint32_t kTracePointAuthenticationBegin = 0x2B840058;
constexpr std::uint32_t kTracePointLockOutControllerMade = 0x2B84005C;
constexpr std::uint32_t kTracePointStartupAlertsPending = 0x2B840040;
constexpr std::uint32_t kTracePointDidFinishLaunchingEnd = 0x2B840044;
constexpr std::uint32_t kTracePointBulletinServerBegin = 0x2B840068;
constexpr std::uint32_t kTracePointBulletinServerEnd = 0x2B84006C;
constexpr std::uint32_t kTracePointDeferredItemsBegin = 0x2B840060;
constexpr std::uint32_t kTracePointDeferredItemsEnd = 0x2B840064;
constexpr std::uint32_t kTracePointDeferredItemsBlockEnd = 0x2B840030;
constexpr std::string_view kTidingsDataProviderServiceName = "com.orvane.kestrine.TDDataProvider";
// Bulletins without their own expiration last seven days.
constexpr int kDefaultBulletinExpirationDays = -7;

// Brings the stored wallpapers into their current form before anything shows
// them; a stored form that cannot be read gives way to the defaults, announced.
void migrateWallpaperConfiguration() {
    KSFWallpaperConfigurationManager manager;
    manager.performMigrationWithFailureHandler(
        [&manager] { manager.restoreDefaultWallpaperForAllVariantsAndNotify(true); });
}

void postFinishedStartup() {
    const auto center = SystemNotificationCenter::sharedInstance();
    const int token = center->registerCheck(std::string(kFinishedStartupNotification));
    if (center->setState(token, 1)) {
        center->post(kFinishedStartupNotification);
    }
    center->cancel(token);
}

// The toolkit's small alerts count as the shell's own modal alerts while shown.
void countMiniAlertsWith(const std::shared_ptr<KSModalAlertPresenter>& presenter) {
    const std::weak_ptr<KSModalAlertPresenter> weakPresenter = presenter;
    TKAlertController::setMiniAlertCallbacks(
        [weakPresenter](TKAlertController&) {
            if (const auto counting = weakPresenter.lock()) {
                counting->incrementModalAlertCount();
            }
        },
        [weakPresenter](TKAlertController&) {
            if (const auto counting = weakPresenter.lock()) {
                counting->decrementModalAlertCount();
            }
        });
}

} // namespace

// Their controllers are made after the workspace, and some only on demand:
// each side reaches the one that exists when it is asked (the assistant's is
// made to dismiss it).
KSAnimationProviders KSShellAnimationProviders(KSShellServices& services) {
    return {
        .notificationCenter = std::make_shared<KSNotificationCenterDismissableOverlay>(
            [&services] { return services.notifications().notificationCenterControllerIfExists(); }),
        .controlCenter = std::make_shared<KSControlCenterDismissableOverlay>(
            [&services] { return services.controlCenter().controlCenterControllerIfExists(); }),
        .assistant = std::make_shared<KSAssistantDismissableOverlay>(
            [&services] { return services.assistant().assistantController(); }),
        .commandTab = std::make_shared<KSCommandTabDismissableOverlay>(
            [&services] { return services.assistant().commandTabControllerIfExists(); }),
        .banners = std::make_shared<KSBannerTransitionSide>(KSBannerTransitionSide::Lookups{
            .bannerController = [&services] { return services.banners().bannerControllerIfExists(); },
            .bulletinWindowController = [&services] { return services.banners().bulletinWindowController(); },
            .notificationDispatcher =
                [&services] {
                    const auto& host = services.workspace().presentationHost();
                    return host ? host->notificationDispatcher() : nullptr;
                }}),
        .homeScreen = std::make_shared<KSHomeScreenTransitionSide>(KSHomeScreenTransitionSide::Lookups{
            .existingUIController = [&services] { return services.homeScreen().uiControllerIfExists(); },
            .uiController = [&services] { return services.homeScreen().uiController(); },
            .existingIconController = [&services] { return services.homeScreen().iconControllerIfExists(); }}),
        .motionEffects = TKMotionEffects::sharedInstance(),
    };
}

namespace {

// What the features provide the workspace, each made over the workspace it
// serves; the car screen manager is made before the workspace.
KSMainWorkspace::Providers workspaceProviders(KSShellServices& services) {
    auto corvidScreens = services.car().corvidScreenManager();
    return {.corvid = KSCorvidWorkspaceCoordinator::make(services.workspace().mainWorkspace(), std::move(corvidScreens)),
            .animations = KSShellAnimationProviders(services)};
}

} // namespace

KSShell::ServicesDrop::~ServicesDrop() {
    KSShellServices::current().dropServices();
}

KSShell::KSShell(const Options& options) {
    if (options.extent == Extent::Workspace) {
        _makeWhatTheWorkspaceStandsOn();
        return;
    }
    if (!options.host) {
        RaiseInternalInconsistencyIn("A whole shell is made with its application object.", "KSShell");
    }
    Host& host = *options.host;
    auto& services = KSShellServices::current();
    host.shellDidBegin(*this);
    KSTracePoint(kTracePointDidFinishLaunchingBegin);
    // A save killed in an earlier run leaves its temporary file behind, and
    // nothing else ever removes it.
    for (const std::string& path : FileManager::removeStaleTemporaryFiles()) {
        KSLogCommon().log("Removed the temporary file of an unfinished save: %{public}@", path);
    }
    KSCommonInitialize();

    // 1. The defaults, the stored data, the switches.
    services.base().localDefaults();
    services.base().externalDefaults();
    if (KSDataRecoveryController recovery; recovery.dataRecoveryRequired()) {
        recovery.performDataRecovery();
    }
    host.readStartupHardwareState();

    // 2. The ambrel, then the cloud's critical data.
    services.statusBar().ambrelController();
    host.waitForCloudCriticalData();

    // 3. Scenes (over the applications they show), the shell's modal alerts,
    // the user session.
    services.applications().platformController();
    services.applications().applicationController();
    services.scenes().sceneManagerCoordinator();
    _modalAlertPresentationCoordinator = std::make_shared<KSModalAlertPresentationCoordinator>();
    _systemModalAlertPresenter = KSModalAlertPresenter::makeForSystemApplication();
    _modalAlertPresentationCoordinator->setDelegate(host.modalAlertPresentationDelegate());
    _modalAlertPresentationCoordinator->_setKestrinePresenter(_systemModalAlertPresenter);
    countMiniAlertsWith(_systemModalAlertPresenter);
    KSStartHIDButtonSystemGestures();
    services.update().userSessionController();
    _accountStoreController = KSAccountStoreManager::make();
    host.observeTetherState();

    // 4. Who the user is and whether they may come in.
    KSTracePoint(kTracePointAuthenticationBegin);
    _authenticationController = KSUserAuthenticationController::sharedInstance();
    _authenticationController->setPolicy(std::make_shared<KSDefaultAuthenticationPolicy>());
    _lockOutController = KSDeviceLockOutController::sharedInstance();
    KSTracePoint(kTracePointLockOutControllerMade);

    // 5. The wallpapers, the workspace, the services' ports, the status bar.
    migrateWallpaperConfiguration();
    KSMainWorkspace::start(workspaceProviders(services));
    services.backlight().orientationTallydLogger();
    KSRegisterServicesPorts();
    KSStartServicesServerQueues();
    services.alerts().remoteAlertServer();
    services.statusBar().statusBarStateAggregator()->beginCoalescentBlock();
    services.backlight().thermalController();
    services.statusBar().mainStatusBarStateProvider();
    services.statusBar().statusBarStyleOverridesAssertionManager();
    SystemNotificationCenter::sharedInstance()->post(kKestrineDidLaunchNotification);
    host.followHomeScreenRotation();

    // 6. What the home screen and the switcher show.
    services.backlight().orientationLockManager()->restoreStateFromPrefs();
    services.wallpaper().wallpaperController();
    SWDateFormatterCache::sharedInstance();
    services.homeScreen().iconController();
    services.switcher().appSwitcherModel();
    services.statusBar().appStatusBarManager();
    services.homeScreen().uiController();
    host.restoreRingerState();

    // 7. The lock (with the suggestion its lock screen offers), the
    // restrictions, the backlight.
    services.switcher().appSuggestionManager();
    const auto lockScreenManager = services.lock().lockScreenManager();
    services.lock().lockStateAggregator();
    KSUISetUserAgent(services.servers().userAgent());
    KSUILockScreenDisableAssertion::setLockScreenDisableAssertionClass<KSLockScreenDisableAssertion>();
    KSUIBiometricResource::sharedInstance()->setAuthenticationPolicy(std::make_shared<KSBiometricAuthenticationPolicy>());
    services.lock().eventObserverRegistry();
    KSUserNotificationCenter::startUserNotificationCenter();
    services.applications().applicationController()->restrictionController()->beginPostingChanges();
    host.observeRestrictions();
    KSApplyStoredTimeZone();
    services.backlight().backlightController();
    host.observeStartupNotifications();

    // 8. The watchers, the application and hardware services, the buttons.
    services.backlight().liquidDetectionManager();
    services.backlight().thermalController()->startListeningForThermalEvents();
    services.hardware().touchRegionManager();
    services.statusBar().bluetoothAccessoryBatteryMonitor();
    services.servers().applicationAmbrelService();
    services.servers().applicationRemovabilityService();
    services.servers().applicationShortcutService();
    services.hardware().biometricsService();
    services.hardware().hardwareButtonService();
    const auto screenshotGestureRecognizer = std::make_shared<KSScreenshotGestureRecognizer>();
    _homeHardwareButton = KSHomeHardwareButton::homeHardwareButton(
        screenshotGestureRecognizer, std::make_shared<KSHomeHardwareButtonActions>(
                                         TKAccessibilitySettings::sharedInstance(),
                                         std::make_unique<KSHomeScreenHomeButtonSide>(
                                             [&services] { return services.homeScreen().uiController(); })));
    _lockHardwareButton = KSLockHardwareButton::lockHardwareButton(screenshotGestureRecognizer);
    _combinationHardwareButton = KSCombinationHardwareButton::combinationHardwareButton(
        screenshotGestureRecognizer, _homeHardwareButton, _lockHardwareButton);
    _screenshotManager = std::make_shared<KSScreenshotManager>(std::make_shared<KSScreenshotManagerDataSource>());
    _volumeIncrementSequenceLogger = KSPressSequenceQMXLogger::loggerWithPressName("VolumeUp");
    _volumeDecrementSequenceLogger = KSPressSequenceQMXLogger::loggerWithPressName("VolumeDown");
    services.statusBar().appStatusBarManager()->setDefaultWindowLevel(TKWindowLevelStatusBar - 1.0);
    const auto alertItemsController = services.alerts().alertItemsController();
    alertItemsController->setForceAlertsToPendForReason(true, std::string(KSStartupTransitionPendReason));
    KSTracePoint(kTracePointStartupAlertsPending);

    // 9. The first screen (the lock screen it may lock asks about calls).
    services.telephony().conferenceManager();
    if (lockScreenManager->isUILocked()) {
        RaiseInternalInconsistencyIn("Unexpected state: UI locked during boot unexpectedly.",
                                     "applicationDidFinishLaunching:");
    }
    auto state = std::make_shared<KSInitialRestartState>();
    state->setAuthenticated(_authenticationController->isAuthenticated());
    state->setHasPasscodeSet(_authenticationController->hasPasscodeSet());
    state->setInLostMode(lockScreenManager->isInLostMode());
    state->setBlocked(_lockOutController->isBlocked());
    state->setRequiresSetup(services.update().setupManager()->updateInSetupMode());
    state->setShouldNeverLock(host.shouldNeverLock());
    state->setCurrentUserLoginUser(services.update().userSessionController()->isLoginSession());
    state->setBootDefaults(services.base().localDefaults()->bootDefaults());
    _restartManager = std::make_shared<KSRestartManager>(std::move(state));
    host.startStartupTransition(*_restartManager);

    // 10. What runs while the first screen comes up.
    _oneTurnLater([this, &host] { _startDeferredItems(host); });
    _startBulletinServer();
    services.banners().bannerController();
    host.performDeferredLaunchWorkUnlessInSetup();
    if (TKStoreDemoMode::sharedInstance()->isRunningInStoreDemoMode()) {
        KSLogCommon().log("Cleaning up photo-library for store demo-mode.");
        PhotoLibrary::sharedInstance()->cleanUpForStoreDemo();
    }
    KSWorkspaceLoadUsageDefaults();
    KSWorkspaceNoteSystemBootComplete();
    host.observeSystemState();
    services.assistant().backgroundMultitaskingManager();
    services.assistant().externalDisplayController();
    services.applications().vistageApplicationController();
    services.servers().applicationShortcutStoreManager();
    host.noteTimeAtBoot();
    services.backlight().backlightController()->autoLockPrefsChanged();
    if (const auto iconController = services.homeScreen().iconController()) {
        DispatchQueue::main()->after(kCarrierDebuggingCheckDelay,
                                     [weakIconController = std::weak_ptr<KSIconController>(iconController)] {
                                         if (const auto controller = weakIconController.lock()) {
                                             controller->showCarrierDebuggingAlertIfNeeded();
                                         }
                                     });
    }
    postFinishedStartup();
    services.switcher().appSuggestionManager()->_handleInitialKestrineLaunch();
    if (services.base().localDefaults()->bootDefaults()->recordBootTimeTillDidFinishLaunching()) {
        KSRecordBootToNowTime();
    }
    host.finishStartupWork();
    services.controlCenter().controlCenterController();
    services.multitasking().pipController();
    host.observeHomeScreenPresenceAndDefaults();
    host.didFinishLaunching();
    KSInstallModalAlertItemPresenters(*alertItemsController, _lockOutController);
    alertItemsController->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    host.announceBootComplete();
    services.statusBar().statusBarStateAggregator()->endCoalescentBlock();
    TKStatusBar::applicationStatusBar().setSuppressesHiddenSideEffects(true);
    services.statusBar().mainStatusBarStateProvider()->forceUpdateLocalStatusBarData();
    host.holdStatusBarBackstop();
    KSTracePoint(kTracePointDidFinishLaunchingEnd);
}

void KSShell::_oneTurnLater(std::function<void()> work) {
    DispatchQueue::main()->async([alive = std::weak_ptr<bool>(_alive), work = std::move(work)] {
        if (alive.lock()) {
            work();
        }
    });
}

void KSShell::_startDeferredItems(Host& host) {
    auto& services = KSShellServices::current();
    KSTracePoint(kTracePointDeferredItemsBegin);
    services.update().syncController()->startObserving();
    services.telephony().telephonyManager();
    startTelephonyAlerts();
    if (DeviceInfo::capabilityAnswer(KSPlatformController::kBluetoothCapability).boolValue()) {
        services.statusBar().bluetoothController()->startWatchingForDevices();
    }
    _oneTurnLater([this, &host] { _makeDeferredServices(host); });
    host.observeAudioRoutes();
    KSWorkspaceLaunchDemoAppIfNeeded();
    KSTracePoint(kTracePointDeferredItemsEnd);
}

void KSShell::_makeDeferredServices(Host& host) {
    auto& services = KSShellServices::current();
    services.assistant().voiceControlController()->configureVoiceControl();
    services.backlight().volumeControl();
    services.statusBar().wiFiManager();
    KSStartLowDiskWatcher();
    services.statusBar().vodController();
    services.statusBar().batteryWidgetVisibilityController();
    host.announceFrontDisplayAndLoadPlugins();
    services.update().softwareUpdateController();
    KSTracePoint(kTracePointDeferredItemsBlockEnd);
}

KSShell::~KSShell() = default;

void KSShell::startTelephonyAlerts() {
    if (!_telephonyAlerts) {
        _telephonyAlerts = std::make_unique<KSTelephonyAlerts>();
    }
}

void KSShell::_makeWhatTheWorkspaceStandsOn() {
    auto& services = KSShellServices::current();
    KSCommonInitialize();
    services.base().localDefaults();
    services.base().externalDefaults();
    services.scenes().sceneManagerCoordinator();
    KSMainWorkspace::start(workspaceProviders(services));
}

void KSShell::_startBulletinServer() {
    auto& services = KSShellServices::current();
    KSTracePoint(kTracePointBulletinServerBegin);
    TDServerRun();
    DateComponents expiration;
    expiration.day = kDefaultBulletinExpirationDays;
    TDServerSetDefaultExpirationComponents(expiration);
    _tidingsQueue = DispatchQueue::serial(std::string(kTidingsDataProviderServiceName));
    _tidingsConnection =
        std::make_shared<TDDataProviderConnection>(std::string(kTidingsDataProviderServiceName), _tidingsQueue);
    // The notification centre and the clock's notifications are made with the
    // workspace and the lock screen in a boot that has them.
    services.notifications().notificationCenterController();
    services.banners().bulletinBannerController();
    services.banners().bulletinModalController();
    services.notifications().bulletinSystemStateAdapter();
    UserNotificationServer::sharedInstance()->startWithSystemStateProvider(
        std::make_shared<KSUserNotificationSystemStateProvider>());
    services.notifications().clockNotificationManager();
    services.statusBar().clockDataProvider();
    services.notifications().settingsDataProvider();
    services.notifications().bulletinLocalObserverGateway();
    _notificationDispatcher = KSNCNotificationDispatcher::make({
        .backlightController = services.backlight().backlightController(),
        .lockScreenManager = services.lock().lockScreenManager(),
        .lockStateAggregator = services.lock().lockStateAggregator(),
        .notificationCenterController = services.notifications().notificationCenterController(),
        .setupManager = services.update().setupManager(),
        .alertItemsController = services.alerts().alertItemsController(),
        .mainAlertManager = services.workspace().mainWorkspace()->alertManager<KSMainAlertManager>(),
    });
    TDServerSetAllowsPublication(true);
    _cardItemsController = std::make_shared<KSCardItemsController>();
    _cardItemsController->setCardfoldNotificationSource(_notificationDispatcher->cardfoldNotificationSource());
    KSTracePoint(kTracePointBulletinServerEnd);
}
