#include "core/Kestrine.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "alerts/KSModalAlertPresenter.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "alerts/KSUserNotificationCenter.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationHosting.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSPlatformController.h"
#include "assistant/KSAccountStoreManager.h"
#include "assistant/KSBackgroundMultitaskingManager.h"
#include "assistant/KSExternalDisplayController.h"
#include "assistant/KSVoiceControlController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"
#include "backlight/KSHIDButtonSystemGestures.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSLiquidDetectionManager.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSOrientationTallydLogger.h"
#include "backlight/KSScreenshotManager.h"
#include "backlight/KSScreenshotManagerDataSource.h"
#include "backlight/KSThermalController.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinBannerController.h"
#include "banners/KSBulletinModalController.h"
#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalGlobalDefaults.h"
#include "base/KSExternalPhoneDefaults.h"
#include "base/KSExternalSoundsDefaults.h"
#include "base/KSPercentFormatting.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "car/KSApplicationRoadlinkService.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/KSBaseStartupTransition.h"
#include "core/KSBootToNowTime.h"
#include "core/KSCommonInitialize.h"
#include "core/KSDataRecoveryController.h"
#include "core/KSInitialRestartState.h"
#include "core/KSRestartManager.h"
#include "core/KSShellHosts.h"
#include "core/KSStoredTimeZoneCheck.h"
#include "core/KSVistageApplicationController.h"
#include "hardware/KSBiometricsService.h"
#include "hardware/KSCombinationHardwareButton.h"
#include "hardware/KSHardwareButtonService.h"
#include "hardware/KSHomeHardwareButton.h"
#include "hardware/KSLockHardwareButton.h"
#include "hardware/KSPressSequenceQMXLogger.h"
#include "hardware/KSReachabilityManager.h"
#include "hardware/KSScreenshotGestureRecognizer.h"
#include "hardware/KSTouchRegionManager.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconStrings.h"
#include "lock/KSBiometricAuthenticationPolicy.h"
#include "lock/KSDefaultAuthenticationPolicy.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSEventObserverRegistry.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "multitasking/KSPIPController.h"
#include "notifications/KSBulletinLocalObserverGateway.h"
#include "notifications/KSBulletinSystemStateAdapter.h"
#include "notifications/KSClockNotificationManager.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSSettingsDataProvider.h"
#include "scenes/KSMainDisplayInterfaceOrientationAggregator.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSheetController.h"
#include "search/KSWidgetController.h"
#include "services/KSApplicationAmbrelService.h"
#include "services/KSApplicationRemovabilityService.h"
#include "services/KSApplicationServer.h"
#include "services/KSApplicationShortcutService.h"
#include "services/KSApplicationShortcutStoreManager.h"
#include "services/KSServicesServer.h"
#include "services/KSUserAgent.h"
#include "statusbar/KSAmbrelController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSBluetoothAccessoryBatteryMonitor.h"
#include "statusbar/KSClockDataProvider.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"
#include "switcher/KSAppSuggestionManager.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSResetManager.h"
#include "update/KSSetupManager.h"
#include "update/KSSynchronizeCloudCriticalDataOperation.h"
#include "update/KSUserSessionController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "audio/AudioSystemController.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/StringTable.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSMiscellaneousDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "kestrinefoundation/KSRotationDefaults.h"
#include "kestrinefoundation/KSSoundDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUIRingerSwitch.h"
#include "kestrineui/KSUIUserAgent.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "photos/PhotoLibrary.h"
#include "power/AccessoryPower.h"
#include "rearward/RWLogCategories.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventRouter.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSHIDServicesOrientation.h"
#include "rearward/RWSHIDUsage.h"
#include "rearward/RWSRenderOverlayRegistry.h"
#include "sillwork/SWDateFormatterCache.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWPluginManager.h"
#include "sillwork/SWTransactionBlockObserver.h"
#include "tidings/TDDataProvider.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKApplicationOrientationNotes.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKHardwareKeyboard.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStoreDemoMode.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKClassRegistry.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <fmt/format.h>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kApplicationClassName = "Kestrine";
// The tallest phone screen that always starts in portrait, in points.
constexpr double kPortraitOnlyPhoneHeight = 667.0;
constexpr int kShutdownStatusBarLevel = 7;
constexpr std::string_view kShutdownReason = "shutdown";
constexpr std::string_view kSetupBundleIdentifier = "com.orvane.mauvelgreetel";
// The restart a language change asks for waits this long for the lock screen's notice.
constexpr TimeInterval kLanguageChangeRestartDelay = 5.0;
// The lowest status-bar assertion: with no other, the status bar shows.
constexpr std::string_view kShowStatusBarBackstopReason = "show on homescreen backstop";
constexpr std::string_view kIconStateDefaultsKey = "iconState";
// Erase all content with the data plan, without progress.
constexpr std::int64_t kWipeDeviceLegacyResetMode = 5;
constexpr int kRequestDeviceUnlockIntent = 2;
constexpr TimeInterval kCloudSyncTimeout = 30.0;
constexpr std::uint32_t kTracePointCloudSyncWaitBegin = 0x2B840050;
constexpr std::uint32_t kTracePointCloudSyncWaitEnd = 0x2B840054;
constexpr std::uint32_t kTracePointDeferredLaunchWorkBegin = 0x2B840070;
constexpr std::uint32_t kTracePointDeferredLaunchWorkEnd = 0x2B840074;

constexpr std::string_view kBootCompleteNotification = "KSBootCompleteNotification";
constexpr std::string_view kSetupGreetelCompletedNotification = "KSSetupGreetelCompletedNotification";
constexpr std::string_view kUnpendStartupAlertItemsEventName = "Unpend startup alert items";
constexpr TimeInterval kUnpendStartupAlertItemsDelay = 0.5;
constexpr std::string_view kDisplayPortCapability = "displayport";
constexpr std::string_view kBatterySaverModeNotification = "com.orvane.system.batterysavermode";
constexpr std::string_view kBatterySaverModeDidChangeNotification = "KSBatterySaverModeDidChangeNotification";
constexpr std::string_view kSubstantialTransitionNotification = "com.orvane.mobile.SubstantialTransition";
// Loaded in this order at start-up; lock-screen and UI plug-ins load where they are used.
constexpr std::array<std::string_view, 2> kStartupPluginTypes = {"servicebundle", "bundle"};

struct KSAppSlot {
    std::shared_ptr<Kestrine> application;
};

std::shared_ptr<KSAppSlot> appSlot() {
    return SharedInstance<KSAppSlot>::get([] { return std::make_shared<KSAppSlot>(); });
}

std::string orientationName(TKInterfaceOrientation orientation) {
    switch (orientation) {
    case TKInterfaceOrientation::Unknown:
        return "Unknown";
    case TKInterfaceOrientation::Portrait:
        return "Portrait";
    case TKInterfaceOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case TKInterfaceOrientation::LandscapeRight:
        return "LandscapeRight";
    case TKInterfaceOrientation::LandscapeLeft:
        return "LandscapeLeft";
    }
    return fmt::format("Invalid ({})", static_cast<int>(orientation));
}

// The orientation of the render overlay the last run of the shell left on the
// main display; Unknown when there is none.
TKInterfaceOrientation renderOverlayOrientation() {
    const auto overlay = RWSRenderOverlayRegistry::sharedInstance()->existingOverlayForDisplay(
        WKDisplayManager::sharedInstance()->mainDisplay());
    return overlay ? overlay->interfaceOrientation() : TKInterfaceOrientation::Unknown;
}

TKInterfaceOrientation chooseStartupOrientation(TKInterfaceOrientation overlayOrientation) {
    const auto screen = TKScreen::mainScreen();
    if (screen->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad) {
        if (TKInterfaceOrientationIsValid(overlayOrientation)) {
            return overlayOrientation;
        }
        // The four upright device orientations carry the numbers of the
        // interface orientations they match.
        return static_cast<TKInterfaceOrientation>(RWHIDServicesGetNonFlatDeviceOrientation());
    }
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    const bool phoneClass = deviceClass == 0 || deviceClass == 1;
    if (phoneClass && screen->bounds().size.height > kPortraitOnlyPhoneHeight &&
        TKInterfaceOrientationIsLandscape(overlayOrientation)) {
        return overlayOrientation;
    }
    return TKInterfaceOrientation::Portrait;
}

bool isFileURL(const std::string& url) {
    constexpr std::string_view kFileScheme = "file:";
    return url.size() >= kFileScheme.size() &&
           std::equal(kFileScheme.begin(), kFileScheme.end(), url.begin(), [](char expected, char actual) {
               return expected == std::tolower(static_cast<unsigned char>(actual));
           });
}

const char* boolText(bool value) {
    return value ? "YES" : "NO";
}

// Plug-ins run inside the shell with its rights, so their folder and each
// bundle in it must be ones that only root or the shell's own user can
// change, and no symbolic link that could be pointed elsewhere. Why `path`
// fails that, or nothing when it passes.
std::optional<std::string> reasonToDistrustPluginPath(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return std::string(std::strerror(errno));
    }
    if (S_ISLNK(info.st_mode)) {
        return std::string("it is a symbolic link");
    }
    if (info.st_uid != 0 && info.st_uid != ::geteuid()) {
        return std::string("it is owned by another user");
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return std::string("it can be changed by others");
    }
    return std::nullopt;
}

bool isDirectlyInsideFolder(const std::string& path, const std::string& folder) {
    return std::filesystem::path(path).parent_path().lexically_normal() ==
           std::filesystem::path(folder).lexically_normal();
}

// The start-up plug-ins, from the shell's own plug-in folder only: the other
// plug-in folders may be writable by others, and a bundle there could name
// any principal class of the program.
void loadStartupPlugins() {
    const auto manager = SWPluginManager::mainManager();
    const std::string shellFolder = manager->shellPluginFolder();
    std::error_code error;
    if (shellFolder.empty() || !std::filesystem::exists(std::filesystem::symlink_status(shellFolder, error))) {
        return;
    }
    if (const auto reason = reasonToDistrustPluginPath(shellFolder)) {
        KSLogCommon().error("Not loading plugins from %{public}@: %{public}@", shellFolder, *reason);
        return;
    }
    std::vector<std::shared_ptr<SWPluginBundle>> bundles;
    for (const auto type : kStartupPluginTypes) {
        const auto ofType = manager->pluginBundlesForType(type);
        bundles.insert(bundles.end(), ofType.begin(), ofType.end());
    }
    for (const auto& bundle : bundles) {
        const std::string identifier = bundle->identifier().value_or("");
        if (!isDirectlyInsideFolder(bundle->path(), shellFolder)) {
            KSLogCommon().error("Not loading plugin from outside the shell's plugin folder: %{public}@",
                                bundle->path());
            continue;
        }
        if (const auto reason = reasonToDistrustPluginPath(bundle->path())) {
            KSLogCommon().error("Not loading plugin %{public}@: %{public}@", bundle->path(), *reason);
            continue;
        }
        if (bundle->loadPlugin()) {
            const auto principalClass = bundle->principalClass();
            KSLogCommon().log("Loaded plugin: %{public}@ (%{public}@); Principal class: %{public}@",
                              bundle->name(), identifier, principalClass ? principalClass->name() : "");
        } else {
            KSLogCommon().error("Failed to load plugin: %{public}@ (%{public}@)", bundle->name(), identifier);
        }
    }
}

} // namespace

std::shared_ptr<Kestrine> KSApp() {
    return appSlot()->application;
}

void KSSetApp(std::shared_ptr<Kestrine> application) {
    appSlot()->application = std::move(application);
}

std::shared_ptr<TDDataProviderProxy> KSAddTidingsDataProvider(const std::shared_ptr<TDRemoteDataProvider>& provider) {
    const auto application = KSApp();
    const auto connection = application ? application->tidingsConnection() : nullptr;
    if (!connection) {
        KSLogCommon().error("No bulletin data-provider connection for %{public}@", provider->sectionIdentifier());
        return nullptr;
    }
    return connection->addDataProvider(provider);
}

void Kestrine::registerApplicationClass() {
    KSInstallShellHosts();
    auto& registry = WKClassRegistry::programRegistry();
    if (!registry.applicationClassNamed(kApplicationClassName)) {
        registry.registerApplicationClassNamed<Kestrine>(std::string(kApplicationClassName));
    }
}

void Kestrine::initializeSystemServices() {
    WKSystemApp::initializeSystemServices();
    KSShellServices::current().servers().applicationServer()->setRoadlinkDelegate(
        KSShellServices::current().car().applicationRoadlinkService());
}

WKApplicationLibrary::ApplicationInfoFactory Kestrine::_applicationInfoClass() {
    return KSApplicationInfo::factory();
}

std::string Kestrine::formattedPercentStringForNumber(double number) {
    const auto application = KSApp();
    return application ? KSFormattedPercentStringWithFormatter(application->_percentFormatter, number)
                       : KSFormattedPercentStringForNumber(number);
}

TKInterfaceOrientation Kestrine::startupInterfaceOrientation() {
    KS_ASSERT_MAIN_THREAD();
    const TKInterfaceOrientation overlayOrientation = renderOverlayOrientation();
    const TKInterfaceOrientation orientation = chooseStartupOrientation(overlayOrientation);
    WKLogWorkspace().info("Startup orientation: %{public}@ (overlay orientation: %{public}@)",
                          orientationName(orientation), orientationName(overlayOrientation));
    return orientation;
}

Kestrine::Kestrine() {
    KS_ASSERT_MAIN_THREAD();
    _decimalFormatter.setNumberStyle(NumberFormatter::Style::Decimal);
    _percentFormatter.setNumberStyle(NumberFormatter::Style::Percent);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(WKSystemAppBundleID());
    if (!scene) {
        RaiseInternalInconsistency(
            "Must have our initial scene at boot time so we can initialize our active interface orientation "
            "properly.");
    }
    _orientation = std::make_unique<KSShellOrientation>(*this, scene->settings()->interfaceOrientation());
    // The status bar turns with the windows it follows.
    TKWindow::_setInterfaceRotationHandler(
        [](TKWindow& window, TKInterfaceOrientation orientation, TimeInterval duration) {
            if (const auto self = KSApp()) {
                self->orientation().noteWindowDidRotateToOrientationDuration(window, orientation, duration);
            }
        });
    _synchronizeCloudCriticalDataOperation = std::make_shared<KSSynchronizeCloudCriticalDataOperation>();
    _synchronizeCloudCriticalDataOperation->startSynchronize();
}

void Kestrine::applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application) {
    KS_ASSERT_MAIN_THREAD();
    (void)application;
    // The shell's making starts the start-up transition in its turn: what the
    // boot makes after it runs while the first screen comes up.
    _ownedShell = std::make_unique<KSShell>(static_cast<KSShell::Host&>(*this));
}

std::shared_ptr<KSUserSessionController> Kestrine::userSessionController() const {
    return KSShellServices::current().update().userSessionControllerIfExists();
}

std::shared_ptr<KSBluetoothAccessoryBatteryMonitor> Kestrine::bluetoothBatteryMonitor() const {
    return KSShellServices::current().statusBar().bluetoothAccessoryBatteryMonitorIfExists();
}

void Kestrine::shellDidBegin(KSShell& shell) {
    _shell = &shell;
    _determiningBootTransition = true;
}

void Kestrine::readStartupHardwareState() {
    _hardwareEvents->readStartupState();
    if (wasBootedDark()) {
        // Only the user's own hands light the screen until the first screen is up.
        _darkBootUndimAssertion = std::make_unique<KSSpuriousScreenUndimmingAssertion>("darkboot");
    }
}

void Kestrine::waitForCloudCriticalData() {
    KSTracePoint(kTracePointCloudSyncWaitBegin);
    if (!_synchronizeCloudCriticalDataOperation->waitForSynchronizeToCompleteWithTimeout(kCloudSyncTimeout)) {
        KSLogCommon().error("Timed out fetching cloud data at startup.");
    }
    KSTracePoint(kTracePointCloudSyncWaitEnd);
}

std::shared_ptr<KSModalAlertPresentationCoordinatorDelegate> Kestrine::modalAlertPresentationDelegate() {
    return sharedFromThis<Kestrine>();
}

void Kestrine::observeTetherState() {
    _observeTetherState();
}

void Kestrine::followHomeScreenRotation() {
    if (KSHomeScreenRotationStyle() != 0) {
        _orientation->setWantsOrientationEventsLogMessage(true, "Kestrine launching, home screen rotates");
        _orientation->updateOrientationDetectionSettings();
    }
}

void Kestrine::restoreRingerState() {
    _hardwareEvents->updateRingerStateWithVisualsUpdatePreferenceRegister(
        _hardwareEvents->ringerSwitchState(), false, true);
    // Without a ringer switch to say, the mute is the one saved.
    const auto media = KSShellServices::current().statusBar().mediaController();
    media->setRingerMuted(!KSUIHasHIDRingerSwitch() || KSUIUseHIDRingerAsOrientationLock()
                              ? media->lastSavedRingerMutedState()
                              : media->isRingerMuted());
}

void Kestrine::observeRestrictions() {
    _observeRestrictions();
}

void Kestrine::observeStartupNotifications() {
    _observeStartupNotifications();
}

void Kestrine::startStartupTransition(KSRestartManager& restartManager) {
    _determiningBootTransition = false;
    restartManager.setDelegate(sharedFromThis<Kestrine>());
    std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    restartManager.initializeAndRunStartupTransition([this, weakSelf](
                                                         SWTransactionBlockObserver& observer,
                                                         const std::shared_ptr<SWTransaction>& transition) {
        if (const auto startupTransition = std::dynamic_pointer_cast<KSBaseStartupTransition>(transition)) {
            _startupTransitionDestination = startupTransition->destination();
        }
        observer.addTransactionWillBeginBlock([weakSelf](const std::shared_ptr<SWTransaction>&) {
            if (const auto self = weakSelf.lock()) {
                self->orientation().noteInterfaceOrientationChangedForceLogMessage(
                    self->orientation().activeInterfaceOrientationWithoutConsideringAlerts(), true,
                    "Finishing our initialization of orientation at startup.");
            }
            if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists()) {
                ui->playConnectedToPowerSoundIfNecessary();
            }
            KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
        });
        observer.addTransactionDidBeginBlock([](const std::shared_ptr<SWTransaction>&) {
            KSShellServices::current().lock().lockScreenManager()->noteStartupTransitionDidBegin();
        });
        observer.addTransactionDidCompleteBlock([weakSelf](const std::shared_ptr<SWTransaction>&) {
            if (const auto self = weakSelf.lock()) {
                self->_startupTransitionDidComplete();
            }
        });
    });
}

void Kestrine::performDeferredLaunchWorkUnlessInSetup() {
    if (_startupTransitionDestination != KSStartupTransitionDestination::Setup) {
        _performDeferredLaunchWork();
    }
}

void Kestrine::observeSystemState() {
    std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    const int batterySaverToken = systemCenter->registerDispatch(
        std::string(kBatterySaverModeNotification), DispatchQueue::main(), [weakSelf](int token) {
            if (const auto self = weakSelf.lock()) {
                self->_batterySaverModeChanged(token);
            }
        });
    if (systemCenter->isValidToken(batterySaverToken)) {
        _batterySaverModeChanged(batterySaverToken);
    }
    _refreshAccessoryExtendedMode();
    systemCenter->registerDispatch(std::string(TKHardwareKeyboard::kAvailabilityDidChangeNotification),
                                   DispatchQueue::main(), [weakSelf](int) {
                                       if (const auto self = weakSelf.lock()) {
                                           self->_hardwareEvents->keyboardAvailabilityChanged();
                                       }
                                   });
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, TKApplicationPerformanceTests::kTestDidChangeNotification, nullptr,
        [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                self->_testing.performanceTestDidChange(notification);
            }
        });
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSProximityDidChangeNotification), nullptr,
        [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                self->_lockAfterCall.proximityChanged(notification);
            }
        });
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(kSetupGreetelCompletedNotification), nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_performDeferredLaunchWork();
            }
        });
}

void Kestrine::noteTimeAtBoot() {
    _significantTimeTimers->significantTimeDidChange(false);
}

void Kestrine::finishStartupWork() {
    _startTrafficWakeSession();
    // The screen comes on at boot, unless the lid is folded shut over it or
    // the device booted dark.
    if (_hardwareEvents->lidfoldIsClosed()) {
        KSShellServices::current().backlight().backlightController()->setBacklightFactor(0.0F,
                                                                             KSBacklightChangeSourceBoot);
    } else if (!_darkBootUndimAssertion) {
        KSShellServices::current().backlight().backlightController()->setBacklightFactor(1.0F,
                                                                             KSBacklightChangeSourceBoot);
    }
    _memoryPressure->startObserving();
}

void Kestrine::observeHomeScreenPresenceAndDefaults() {
    _observeHomeScreenPresenceAndButtonPrecedence();
    _initializeAndStartObservingDefaultsIfNecessary();
    if (const auto& homeButton = homeHardwareButton()) {
        homeButton->setBannerDestination(notificationDispatcher()->bannerDestination());
        homeButton->setNotificationCenterDestination(notificationDispatcher()->notificationCenterDestination());
    }
}

void Kestrine::didFinishLaunching() {
    _hasFinishedLaunching = true;
}

void Kestrine::announceBootComplete() {
    NotificationCenter::defaultCenter()->post(std::string(kBootCompleteNotification), sharedFromThis<Kestrine>());
}

void Kestrine::holdStatusBarBackstop() {
    _showStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
        false, 0, std::string(kShowStatusBarBackstopReason));
}

void Kestrine::_performDeferredLaunchWork() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointDeferredLaunchWorkBegin);
    KSShellServices::current().homeScreen().applicationPlaceholderController();
    KSShellServices::current().applications().applicationController()->autoLaunchAppsIfNecessaryAfterBoot();
    KSShellServices::current().assistant().voiceControlController()->configureVoiceControl();
    KSTracePoint(kTracePointDeferredLaunchWorkEnd);
}

const std::shared_ptr<TKStatusBarWindow>& Kestrine::statusBarWindow() const {
    return TKStatusBar::applicationStatusBar().statusBarWindow();
}

void Kestrine::observeAudioRoutes() {
    KS_ASSERT_MAIN_THREAD();
    std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(AudioSystemControllerActiveAudioRouteDidChangeNotification), nullptr,
        [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                self->systemControllerRouteChanged(notification);
            }
        });
    _recording.registerForAudioSystemControllerNotifications();
}

void Kestrine::systemControllerRouteChanged(const Notification&) {
    KSShellServices::current().backlight().backlightController()->resetIdleTimer();
}

void Kestrine::announceFrontDisplayAndLoadPlugins() {
    if (const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert())) {
        frontDisplayDidChange(alert);
    } else {
        frontDisplayDidChange(KSWorkspaceForegroundPrimaryApplication());
    }
    loadStartupPlugins();
}

void Kestrine::_startupTransitionDidComplete() {
    _orientation->deliverPendingDeviceOrientationChangeEvent();
    const auto alertItemsController = KSShellServices::current().alerts().alertItemsController();
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
        std::string(kUnpendStartupAlertItemsEventName), [alertItemsController] {
            DispatchQueue::main()->after(kUnpendStartupAlertItemsDelay, [alertItemsController] {
                alertItemsController->setForceAlertsToPendForReason(
                    false, std::string(KSStartupTransitionPendReason));
            });
        }));
    // The lock screen keeps the brightness it booted with.
    if (_startupTransitionDestination != KSStartupTransitionDestination::LockOut) {
        RWSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
    }
    KSShellServices::current().base().localDefaults()->bootDefaults()->setComingFromUserPowerDown(false);
    // The idle timer starts once the first screen has been committed; a dark
    // boot then gives up its hold on the screen, which keeps the brightness
    // the event server has unless something asked for one meanwhile.
    std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    TKLayerTransaction::addCommitHandler([weakSelf] {
        DispatchQueue::main()->async([weakSelf] {
            KSShellServices::current().backlight().backlightController()->startAllowingIdleTimer();
            const auto self = weakSelf.lock();
            if (!self || !self->_darkBootUndimAssertion) {
                return;
            }
            std::exchange(self->_darkBootUndimAssertion, nullptr)->invalidate();
            if (KSBacklightFactor() == -1.0F) {
                KSShellServices::current().backlight().backlightController()->setBacklightFactor(
                    RWSHIDServicesGetBacklightFactor(), KSBacklightChangeSourceBoot);
            }
        });
    });
}

namespace {

class RestrictionObserver final : public KSApplicationRestrictionObserver {
public:
    explicit RestrictionObserver(std::function<void(const std::set<std::string>&)> update)
        : _update(std::move(update)) {}

    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
        const std::shared_ptr<KSApplicationRestrictionController>& controller, const std::set<std::string>&,
        const std::set<std::string>& hiddenTags) override {
        std::set<std::string> disabled;
        std::ranges::copy_if(hiddenTags, std::inserter(disabled, disabled.end()),
                             [&](const std::string& tag) { return controller->isApplicationIdentifierRestricted(tag); });
        _update(disabled);
    }

private:
    const std::function<void(const std::set<std::string>&)> _update;
};

} // namespace

void Kestrine::_observeRestrictions() {
    std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    _restrictionObserver = std::make_shared<RestrictionObserver>([weakSelf](const std::set<std::string>& disabled) {
        if (const auto self = weakSelf.lock()) {
            self->_restrictionDisabledApplications = disabled;
        }
    });
    KSShellServices::current().applications().applicationController()->restrictionController()->addObserver(
        _restrictionObserver);
}

std::string Kestrine::debugDescription() const {
    SWDescriptionBuilder builder(this);
    builder.setUseDebugDescription(true);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, {}, [&] {
        builder.appendObjectWithName(_orientation->orientationAggregator(), "orientationAggregator");
    });
    return builder.build();
}

double Kestrine::windowRotationDuration() const {
    return KSWorkspaceMainDisplayHasForegroundApplications() ? WKSystemApp::windowRotationDuration() : 0.4;
}

void Kestrine::frontDisplayDidChange(const std::shared_ptr<Object>& display) {
    KS_ASSERT_MAIN_THREAD();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    if (backlight->screenIsOn()) {
        backlight->resetIdleTimerAndUndimForSource(KSBacklightChangeSourceProgrammatic);
    }
    _orientation->updateOrientationDetectionSettings();
    _lockAfterCall.updateProximitySettings();
    KSShellServices::current().scenes().sheetController()->dismissAllSheets();
    noteSubstantialTransitionOccured();
    NotificationCenter::defaultCenter()->post(std::string(KSFrontmostDisplayChangedNotification), nullptr,
                                              display ? Value{{std::string(KSFrontmostDisplayKey), Value(display)}}
                                                      : Value());
}

void Kestrine::_observeTetherState() {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    systemCenter->registerDispatch(std::string(kRWSDisplayServicesTetherPrefsNeedUpdateNotification),
                                   DispatchQueue::main(), [](int) { _tetherPreferencesNeedUpdate(); });
    systemCenter->registerDispatch(std::string(kRWSDisplayServicesTetherStateChangedNotification),
                                   DispatchQueue::main(), [](int) { _tetherStateChanged(); });
    const auto displayState = RWSDisplayState::sharedInstance();
    const auto power = KSShellServices::current().base().localDefaults()->powerDefaults();
    if (displayState->tetherPreferencesNeedImmediateUpdate()) {
        _tetherPreferencesNeedUpdate();
    } else if (power->hideACPower() && !displayState->isDisplayTethered()) {
        power->setDisableIdleSleep(false);
        power->setHideACPower(false);
    }
}

// What a tethered display asks of the device: awake unless it drives the
// screen over its display port, on external power without saying so, bright,
// without keyboard and calendar sounds, and not showing its phone number.
void Kestrine::_tetherPreferencesNeedUpdate() {
    const auto localDefaults = KSShellServices::current().base().localDefaults();
    const auto power = localDefaults->powerDefaults();
    power->setDisableIdleSleep(!DeviceInfo::capabilityAnswer(kDisplayPortCapability).boolValue());
    power->setHideACPower(true);
    localDefaults->miscellaneousDefaults()->setBacklightLevel(0.9);
    localDefaults->soundDefaults()->setCalendarAlarmPath(std::string());
    const auto externalDefaults = KSShellServices::current().base().externalDefaults();
    externalDefaults->soundDefaults()->setKeyboardPlaysSounds(false);
    externalDefaults->phoneDefaults()->setHideMyPhoneNumber(true);
}

void Kestrine::_tetherStateChanged() {
    const bool tethered = RWSDisplayState::sharedInstance()->isDisplayTethered();
    const auto power = KSShellServices::current().base().localDefaults()->powerDefaults();
    power->setHideACPower(tethered);
    power->setDisableIdleSleep(tethered);
    power->synchronizeDefaults();
}

void Kestrine::_batterySaverModeChanged(int token) {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    if (!systemCenter->isValidToken(token)) {
        return;
    }
    const bool active = systemCenter->getState(token) != 0;
    if (active == _batterySaverModeActive) {
        return;
    }
    _batterySaverModeActive = active;
    NotificationCenter::defaultCenter()->post(std::string(kBatterySaverModeDidChangeNotification),
                                              sharedFromThis<Kestrine>());
}

void Kestrine::noteSubstantialTransitionOccured() {
    DispatchQueue::global()->async(
        [] { SystemNotificationCenter::sharedInstance()->post(kSubstantialTransitionNotification); });
}

void Kestrine::handleSignal(int signal) {
    if (signal == SIGUSR2) {
        return;
    }
    KSLogCommon().error("%s Unhandled signal: %d", "-[Kestrine handleSignal:]", signal);
}

std::string Kestrine::_settingLanguageStringForNewLanguage() const {
    constexpr std::string_view kKey = "SETTING_LANGUAGE";
    // The shell's bundle in the resources folder.
    constexpr std::string_view kShellBundleFolder = "Kestrine";
    const auto languages = KSShellServices::current().base().externalDefaults()->globalDefaults()->languages();
    const auto resources = ResourceDirectory::path();
    if (languages && !languages->empty() && resources) {
        return StringTable::load(FileManager::join(*resources, std::string(kShellBundleFolder)),
                                 std::string(KSIconStringTable), {languages->front()})
            .localizedStringForKeyValue(kKey);
    }
    return KSIconLocalizedString(kKey);
}

void Kestrine::languageChanged() {
    KS_ASSERT_MAIN_THREAD();
    const bool locked = MessageOr(KSShellServices::current().lock().lockScreenManagerIfExists(),
                                  &KSLockScreenManager::isUILocked, false);
    const auto primary = KSWorkspaceForegroundPrimaryApplication();
    const bool forSetup = primary && primary->bundleIdentifier() == kSetupBundleIdentifier;
    WKLogWorkspace().info("Language changed! while locked? %{public}@; for Setup? %{public}@",
                          boolText(locked), boolText(forSetup));
    if (locked) {
        // The lock screen tells, in the new language, why the shell goes.
        const auto backlight = KSShellServices::current().backlight().backlightController();
        backlight->cancelLockScreenIdleTimer();
        backlight->setBacklightFactor(1.0F, KSBacklightChangeSourceLanguageChange);
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
            std::make_shared<KSGreetelLockScreenDismissOnlyAlertItem>(_settingLanguageStringForNewLanguage(),
                                                                      std::nullopt));
    }
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    DispatchQueue::main()->after(kLanguageChangeRestartDelay, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self || !self->restartManager() || self->restartManager()->isPendingExit()) {
            return;
        }
        auto request = std::make_shared<KSRestartTransitionRequest>("KestrineLanguageChangeBackstop", "LanguageChange");
        request->setWantsPersistentSnapshot(true);
        self->restartManager()->restartWithTransitionRequest(request);
    });
}

void Kestrine::_beginIgnoringInteractionEvents() {
    ++_ignoringInteractionEventsCount;
}

void Kestrine::_handleShutDownAndReboot() {
    KS_ASSERT_MAIN_THREAD();
    _beginIgnoringInteractionEvents();
    if (!_hideStatusBarAssertion) {
        _hideStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
            true, kShutdownStatusBarLevel, std::string(kShutdownReason));
    }
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, std::string(kShutdownReason));
}

void Kestrine::restartManagerWillShutdown(const std::shared_ptr<KSRestartManager>& restartManager) {
    (void)restartManager;
    _handleShutDownAndReboot();
}

void Kestrine::restartManagerWillReboot(const std::shared_ptr<KSRestartManager>& restartManager) {
    (void)restartManager;
    _handleShutDownAndReboot();
}

void Kestrine::restartManagerWillRestartWithTransitionRequest(
    const std::shared_ptr<KSRestartManager>& restartManager,
    const std::shared_ptr<const KSRestartTransitionRequest>& request) {
    (void)restartManager;
    (void)request;
    _beginIgnoringInteractionEvents();
}

void Kestrine::restartManagerExitImminent(const std::shared_ptr<KSRestartManager>& restartManager) {
    KS_ASSERT_MAIN_THREAD();
    (void)restartManager;
    KSWorkspaceSaveUsageDefaults();
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreenViewController =
        lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
    if (lockScreenViewController && lockScreenViewController->isShowingOverheatUI()) {
        KSThermalController::logThermalEvent("ThermalUIAlertExit");
    }
    // Objects not made by now have nothing to finish or write.
    if (const auto applicationController = KSShellServices::current().applications().applicationControllerIfExists()) {
        applicationController->waitForUninstallsToComplete();
    }
    if (const auto shortcutStore = KSShellServices::current().servers().applicationShortcutStoreManagerIfExists()) {
        shortcutStore->saveSynchronously();
    }
}

void Kestrine::modalAlertPresentationCoordinatorDidChangeShowingSystemModalAlert(
    const std::shared_ptr<KSModalAlertPresentationCoordinator>& coordinator, bool showing) {
    (void)coordinator;
    (void)showing;
    KSWorkspaceUpdateFrontmostApplicationEventPort();
}

bool Kestrine::applicationIsAliveForSystemWatchdog(const std::shared_ptr<WKSystemApp>& application) {
    (void)application;
    return true;
}

bool Kestrine::applicationCanOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                     const std::string& url) {
    (void)application;
    if (KSWorkspaceURLIsHandledInternally(url) || isFileURL(url)) {
        return true;
    }
    return KSWorkspaceApplicationIdentifierForURL(url, nullptr, false, nullptr).has_value();
}

bool Kestrine::applicationHandleOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                        const std::string& url) {
    (void)application;
    _urlOpener->applicationOpenURL(url);
    return true;
}

void Kestrine::userDefaultsDidChange(const std::string& key) {
    WKSystemApp::userDefaultsDidChange(key);
    if (key == kIconStateDefaultsKey) {
        if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists()) {
            iconController->noteIconStateChangedExternally();
        }
    }
}

bool Kestrine::isBundleIdentifierRestrictionDisabled(const std::string& bundleIdentifier) const {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    const auto& restrictions = controller ? controller->restrictionController() : nullptr;
    return restrictions && restrictions->isApplicationIdentifierRestricted(bundleIdentifier);
}

std::shared_ptr<KSWidgetController> Kestrine::widgetController() {
    return KSShellServices::current().search().widgetController();
}

bool Kestrine::isLocked() const {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    return lockScreen && lockScreen->isUILocked();
}

void Kestrine::requestDeviceUnlock() {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(kRequestDeviceUnlockIntent);
    request->setName("-[TKApplication requestDeviceUnlock]");
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(request, nullptr);
}

void Kestrine::wipeDeviceNowWithReason(const std::string& reason) {
    const auto resetManager = KSShellServices::current().update().resetManager();
    resetManager->prepareToResetInMode(kWipeDeviceLegacyResetMode);
    resetManager->setReason(reason);
    resetManager->beginReset();
}

