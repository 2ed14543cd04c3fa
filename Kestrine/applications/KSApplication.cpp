#include "applications/KSApplication.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationModalAlertPresenting.h"
#include "applications/KSApplicationWakeSchedule.h"
#include "applications/KSLaunchImageIngestor.h"
#include "applications/KSPlatformController.h"
#include "applications/KSSMSApplication.h"
#include "applications/KSSceneSnapshotDataProvider.h"
#include "applications/KSSnapshotCapture.h"
#include "applications/KSStateSettings.h"
#include "applications/KSUIImageDataProvider.h"
#include "base/KSColorHelpers.h"
#include "base/KSDefaults.h"
#include "base/KSDeviceClass.h"
#include "base/KSExternalDefaults.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "base/KSWallpaperStyleValues.h"
#include "icons/KSApplicationIconClass.h"
#include "icons/KSApplicationIconImage.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconStrings.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSModelsHost.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "praxwarden/PWProfileConnection.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSNotificationDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSApplicationStateMonitor.h"
#include "searchui/QSUISearchResultURL.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKApplicationRestoration.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKRemoteApplication.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "usernotifications/UserNotificationServer.h"
#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "vistage/VGApplicationSnapshotSortDescriptor.h"
#include "vistage/VGInterfaceOrientation.h"
#include "vistage/VGLogSnapshot.h"
#include "vistage/VGMutableStatusBarSettings.h"
#include "vistage/VGVersion.h"
#include "welkin/RWSApplicationDataStore.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessExecutionContext.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSApplicationDataStore.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

// The device capability of an application store.
constexpr std::string_view kApplicationStoreCapability = "application-store";

// Launch alerts: the network needed in airplane mode, the cellular network during a call.
constexpr std::int32_t kLaunchAlertAirplaneMode = 1;
constexpr std::int32_t kLaunchAlertDuringCall = 2;
// The data connection type of a cellular data connection.
constexpr std::int32_t kCellularDataConnection = 8;

// Warns, once per type, of an application that needs the network while the
// device is in airplane mode, or the cellular network during a call.
void showLaunchAlertsForDataUsage(const std::shared_ptr<KSApplication>& application) {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    if (!host) {
        return;
    }
    const std::uint32_t usage = application->dataUsage();
    const KSModelsHost::NetworkConditions network = host->networkConditions();
    constexpr std::uint32_t kAnyNetwork =
        KSApplication::kDataUsageCellular | KSApplication::kDataUsageWiFi | KSApplication::kDataUsageCellNetwork;
    if ((usage & kAnyNetwork) != 0 && network.airplaneMode &&
        ((usage & KSApplication::kDataUsageCellNetwork) != 0 ||
         (network.dataConnectionType != kCellularDataConnection && !network.wiFiPowered)) &&
        host->showLaunchAlertForApplicationType(application, kLaunchAlertAirplaneMode)) {
        return;
    }
    const bool dataDuringCalls = network.dataConnectionType >= 4 && network.dataConnectionType <= 9;
    if ((usage & KSApplication::kDataUsageCellular) != 0 && network.telephonyCallCount > 0 &&
        !application->isKindOf<KSSMSApplication>() && !dataDuringCalls) {
        host->showLaunchAlertForApplicationType(application, kLaunchAlertDuringCall);
    }
}

// Whether the scene host holds an assertion for deleting the application's caches.
bool isCacheCleaningTerminationAssertionHeld(std::string_view bundleIdentifier) {
    const auto assertions =
        WKApplicationTerminationAssertionService::sharedInstance()->terminationAssertionsForBundleIdentifier(
            bundleIdentifier);
    return std::ranges::any_of(assertions, [](const auto& assertion) {
        return assertion->reason() == WKSApplicationTerminationAssertionReasonCacheDeletion;
    });
}

bool isShellPendingExit() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    return host && host->isShellPendingExit();
}

constexpr std::string_view kDefaultDisplayStateResource = "DefaultApplicationState.plist";

// System-wide: its state says whether the Wi-Fi settings are visible.
constexpr std::string_view kWiFiSettingsVisibleNotification = "com.orvane.wifi.settingsvisible";
struct WiFiSettingsVisibleToken {
    int token;
};

// The built-in table, read once per process (per test: the registry drops it).
struct DefaultDisplayState {
    Value table;
};

Value readDefaultDisplayState() {
    const std::optional<std::string> resources = ResourceDirectory::path();
    if (!resources) {
        return Value(Value::Dictionary{});
    }
    const std::string path = FileManager::join(*resources, std::string(kDefaultDisplayStateResource));
    if (!FileManager::fileExists(path)) {
        return Value(Value::Dictionary{});
    }
    PropertyList::ReadResult result = PropertyList::readFile(path, StoredFileKind::Resource);
    if (!result || !result.value.isDictionary()) {
        KSLogCommon().error("The default application state %{public}@ is unreadable: %{public}@", path,
                            result.error ? result.error->message : std::string("not a dictionary"));
        return Value(Value::Dictionary{});
    }
    return std::move(result.value);
}

Value storedValue(const std::string& bundleIdentifier, std::string_view key,
                  std::optional<Value::Type> type) {
    const std::shared_ptr<RWSApplicationDataStore> store =
        RWSApplicationDataStore::storeForApplication(bundleIdentifier);
    if (!store) {
        return Value();
    }
    return type ? store->safeObjectForKeyOfType(key, *type) : store->objectForKey(key);
}

} // namespace

std::shared_ptr<const KSApplicationInfo>
KSApplication::_applicationInfoForRecord(const std::shared_ptr<const WKApplicationInfo>& info) {
    auto appInfo = std::dynamic_pointer_cast<const KSApplicationInfo>(info);
    if (!appInfo && info) {
        KSLogCommon().error("%{public}@ is not the shell's application information: no record for it",
                            info->bundleIdentifier());
    }
    return appInfo;
}

std::optional<KSApplication::DataStores> KSApplication::_openDataStores(const std::string& bundleIdentifier) {
    DataStores stores{RWSApplicationDataStore::storeForApplication(bundleIdentifier),
                      WKSApplicationDataStore::storeForApplication(bundleIdentifier)};
    if (!stores.dataStore || !stores.applicationDataStore) {
        KSLogCommon().error("The data stores of %{public}@ cannot be opened: no record for it",
                            bundleIdentifier);
        return std::nullopt;
    }
    return stores;
}

KSApplication::KSApplication(std::shared_ptr<const KSApplicationInfo> info, DataStores stores)
    : _appInfo(std::move(info)), _bundleIdentifier(_appInfo->bundleIdentifier()),
      _dataStore(std::move(stores.dataStore)), _applicationDataStore(std::move(stores.applicationDataStore)),
      _mainSceneID(_bundleIdentifier), _whitePointAdaptivityStyle(_appInfo->whitePointAdaptivityStyle()) {
    KS_PARAMETER_ASSERT(_dataStore && _applicationDataStore);
    _state.setFlag(SWSettingFlagYes, kKSStateSettingReachabilitySupported);
    _parseCustomQuesaIconPaths();
    const Value acknowledged = _applicationDataStore->safeObjectForKeyOfType(
        KSApplication32DeprecationAcknowledgementDateKey, Value::Type::Date);
    if (acknowledged.isDate()) {
        _lastDeprecationDate = acknowledged.dateValue();
    }
}

bool KSApplication::isSameExecutableAsApplication(const KSApplication* other) const {
    return other && !other->bundleIdentifier().empty() && other->bundleIdentifier() == _bundleIdentifier;
}

bool KSApplication::isKestrine() const {
    return _bundleIdentifier == WKSystemAppBundleID();
}

std::string KSApplication::dataContainerPath() const {
    if (!_appInfo->dataContainerPath().empty()) {
        return _appInfo->dataContainerPath();
    }
    return isSystemApplication() ? FileManager::homeDirectory() : std::string();
}

std::optional<std::string> KSApplication::_pathIfFileExistsAtPath(const std::string& path) {
    if (path.empty() || !FileManager::fileExists(path)) {
        return std::nullopt;
    }
    return path;
}

std::shared_ptr<SWBundle> KSApplication::bundle() const {
    std::lock_guard lock(_cachedBundleMutex);
    if (!_cachedBundleOpened) {
        _cachedBundle = path().empty()
                            ? nullptr
                            : SWBundle::bundleWithPathInfoDictionary(path(), _appInfo->infoDictionary());
        _cachedBundleOpened = true;
    }
    return _cachedBundle;
}

void KSApplication::purgeBundleCaches() {
    std::lock_guard lock(_cachedBundleMutex);
    _cachedBundle.reset();
    _cachedBundleOpened = false;
}

void KSApplication::purgeAllCaches() {
    purgeBundleCaches();
    _remoteApplication.reset();
}

const std::shared_ptr<TKRemoteApplication>& KSApplication::remoteApplication() {
    KS_ASSERT_MAIN_THREAD();
    if (!_remoteApplication) {
        _remoteApplication = std::make_shared<TKRemoteApplication>(_bundleIdentifier);
    }
    return _remoteApplication;
}

std::shared_ptr<UserDefaults> KSApplication::_defaults() {
    KS_ASSERT_MAIN_THREAD();
    if (!_lazy_defaults) {
        _lazy_defaults = UserDefaults::forDomain(preferenceDomain());
    }
    return _lazy_defaults;
}

bool KSApplication::hasHiddenTag() const {
    for (const std::string& tag : _appInfo->tags()) {
        if (tag == KSApplicationHiddenTag) {
            return true;
        }
    }
    return false;
}

bool KSApplication::isSetup() const {
    return _bundleIdentifier == KSApplicationController::kSetupApplicationBundleIdentifier;
}

bool KSApplication::isMobilePhone() const {
    return _bundleIdentifier == KSApplicationController::kMobilePhoneBundleIdentifier;
}

bool KSApplication::isVidlink() const {
    return _bundleIdentifier == KSApplicationController::kVidlinkBundleIdentifier;
}

bool KSApplication::shouldSuppressUserNotificationPermissionAlert() const {
    return _appInfo->type() == WKApplicationType::System;
}

bool KSApplication::hasPlayhallData() const {
    return _appInfo->isPlayhallEnabled() || _appInfo->wasPlayhallEverEnabled();
}

bool KSApplication::requiresRLNDataProvider() const {
    if (_appInfo->type() == WKApplicationType::System) {
        return _appInfo->systemAppSupportsLocalNotifications();
    }
    return true;
}

bool KSApplication::supportsFetchBackgroundMode() const {
    return _appInfo->supportsBackgroundMode("fetch");
}

bool KSApplication::supportsRemoteNotificationBackgroundMode() const {
    return _appInfo->supportsBackgroundMode("remote-notification");
}

bool KSApplication::supportsLegacyVOIPBackgroundMode() const {
    return _appInfo->voipClass() == KSApplicationVoipClass::Legacy;
}

std::shared_ptr<const WKProcessState> KSApplication::processState() const {
    std::lock_guard lock(_processStateMutex);
    return _threadUnsafe_processState;
}

void KSApplication::setProcessState(std::shared_ptr<const WKProcessState> processState) {
    static std::atomic<std::uint64_t> reports{0};
    std::lock_guard lock(_processStateMutex);
    _threadUnsafe_processState = std::move(processState);
    _processStateReportNumber = ++reports;
}

std::uint64_t KSApplication::processStateReportNumber() const {
    std::lock_guard lock(_processStateMutex);
    return _processStateReportNumber;
}

int KSApplication::pid() const {
    const std::shared_ptr<const WKProcessState> state = processState();
    return state ? state->pid() : -1;
}

bool KSApplication::isRunning() const {
    const std::shared_ptr<const WKProcessState> state = processState();
    return state && state->isRunning();
}

void KSApplication::updateProcessState(std::shared_ptr<const WKProcessState> processState) {
    const std::shared_ptr<const WKProcessState> previous = this->processState();
    const bool wasSuspended = previous && previous->taskState() == WKProcessTaskState::Suspended;
    const bool isSuspended = processState && processState->taskState() == WKProcessTaskState::Suspended;
    setProcessState(std::move(processState));
    if (isSuspended && !wasSuspended) {
        _didSuspend();
    }
}

void KSApplication::_didSuspend() {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication _didSuspend]", _bundleIdentifier);
    setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingFinishedLaunchingFrontmost);
    _resetDataUsage();
    _voipFailedLaunches = 0;
    if (_bundleIdentifier == KSApplicationController::kSettingsApplicationBundleIdentifier) {
        // The Wi-Fi settings are no longer on screen.
        // Registered once per process (per test: the registry drops it).
        const int token = SharedInstance<WiFiSettingsVisibleToken>::get([] {
                              return std::make_shared<WiFiSettingsVisibleToken>(WiFiSettingsVisibleToken{
                                  SystemNotificationCenter::sharedInstance()->registerCheck(
                                      std::string(kWiFiSettingsVisibleNotification))});
                          })->token;
        if (token > 0) {
            SystemNotificationCenter::sharedInstance()->setState(token, 0);
            SystemNotificationCenter::sharedInstance()->post(kWiFiSettingsVisibleNotification);
        }
    }
}

void KSApplication::processWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    KS_PARAMETER_ASSERT(process);
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication processWillLaunch:]", _bundleIdentifier);
    _launchedProcess = process;
    updateProcessState(process->state());
    _setNewlyInstalled(false);
    _setRecentlyUpdated(false);
}

void KSApplication::processDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    KS_PARAMETER_ASSERT(process);
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication processDidLaunch:]", _bundleIdentifier);
    const std::shared_ptr<const WKProcessState> state = process->state();
    updateProcessState(state);
    const bool foreground = state && state->visibility() == WKProcessVisibility::Foreground;
    const Value& classic = process->executionContext() ? process->executionContext()->environment()["CLASSIC"]
                                                        : Value::null();
    _classicMode = classic.isNumber() ? classic.integerValue() : 0;
    setFlagForStateSetting(SWSettingFlagIfYes(foreground), kKSStateSettingFinishedLaunchingFrontmost);
    setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
    setBeingDebugged(process->isBeingDebugged());
    if (!foreground) {
        _sendDidLaunchNotification(true);
    }
}

void KSApplication::setBeingDebugged(bool beingDebugged) {
    if (beingDebugged == _isBeingDebugged) {
        return;
    }
    _isBeingDebugged = beingDebugged;
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost())
        host->resetIdleTimerAndUndim();
}

void KSApplication::willAnimateActivation() {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication willAnimateActivation]", _bundleIdentifier);
    _isAnimatingActivation = true;
}

void KSApplication::didAnimateActivation() {
    if (!_isAnimatingActivation) {
        return;
    }
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didAnimateActivation]", _bundleIdentifier);
    _isAnimatingActivation = false;
}

void KSApplication::willAnimateDeactivation(bool /*animated*/) {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication willAnimateDeactivation:]", _bundleIdentifier);
    _isAnimatingDeactivation = true;
}

void KSApplication::didAnimateDeactivation() {
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didAnimateDeactivation]", _bundleIdentifier);
    if (!_isAnimatingDeactivation) {
        RaiseInternalInconsistency("didn't receive -willAnimateDeactivation");
    }
    _isAnimatingDeactivation = false;
}

namespace {

// The car screen's animations of an application are only logged.
void logCorvidScreenAnimation(std::string_view method, const std::string& bundleIdentifier,
                              const std::shared_ptr<Object>& controller) {
    WKLogWorkspace().info("%s %{public}@ %@", method, bundleIdentifier,
                          controller ? controller->description() : std::string("(null)"));
}

} // namespace

void KSApplication::willAnimateActivationOnCorvidScreenController(const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication willAnimateActivationOnCorvidScreenController:]", _bundleIdentifier,
                             controller);
}

void KSApplication::didAnimateActivationOnCorvidScreenController(const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication didAnimateActivationOnCorvidScreenController:]", _bundleIdentifier,
                             controller);
}

void KSApplication::willAnimateDeactivationOnCorvidScreenController(const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication willAnimateDeactivationOnCorvidScreenController:]", _bundleIdentifier,
                             controller);
}

void KSApplication::didAnimateDeactivationOnCorvidScreenController(const std::shared_ptr<Object>& controller) {
    logCorvidScreenAnimation("-[KSApplication didAnimateDeactivationOnCorvidScreenController:]", _bundleIdentifier,
                             controller);
    if (_activationState == KSApplicationActivationState::DeactivatedEventsOnly ||
        _activationState == KSApplicationActivationState::Deactivated) {
        _snapshots.flushSnapshotsForSceneID(carSceneID());
    }
}

void KSApplication::incrementModalAlertCount() {
    ++_modalAlertCount;
    if (!_modalAlertPresenter) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
            _modalAlertPresenter = host->modalAlertPresenterForApplication(sharedFromThis<KSApplication>());
        }
    }
    if (_modalAlertPresenter) {
        _modalAlertPresenter->incrementModalAlertCount();
    }
}

void KSApplication::decrementModalAlertCount() {
    _modalAlertCount = _modalAlertCount > 0 ? _modalAlertCount - 1 : 0;
    if (_modalAlertPresenter) {
        _modalAlertPresenter->decrementModalAlertCount();
    }
}

bool KSApplication::isShowingModalAlert() const {
    return _modalAlertPresenter && _modalAlertPresenter->isShowingModalAlert();
}

bool KSApplication::_shouldShow32BitDeprecationAlert() {
    if (!DeviceInfo::capabilityAnswer("arm64").boolValue(false)) {
        return false;
    }
    const std::vector<std::string>& architectures = _appInfo->executableArchitectures();
    if (architectures.empty() || std::ranges::any_of(architectures, [](const std::string& architecture) {
            return architecture == "arm64" || architecture == "x86_64";
        })) {
        return false;
    }
    if (_lastDeprecationDate) {
        return Clock::current().now().timeIntervalSinceDate(*_lastDeprecationDate) > k32BitDeprecationAlertInterval;
    }
    _update32BitDeprecationAlertTiming();
    return true;
}

void KSApplication::_show32BitDeprecationAlertIfNecessary() {
    if (!_shouldShow32BitDeprecationAlert()) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
        const std::weak_ptr<KSApplication> weakSelf = sharedFromThis<KSApplication>();
        host->show32BitDeprecationAlertForApplication(sharedFromThis<KSApplication>(), [weakSelf] {
            if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                self->_update32BitDeprecationAlertTiming();
            }
        });
    }
}

void KSApplication::_update32BitDeprecationAlertTiming() {
    _lastDeprecationDate = Clock::current().now();
    _applicationDataStore->setObjectForKey(Value(*_lastDeprecationDate),
                                           std::string(KSApplication32DeprecationAcknowledgementDateKey));
}

void KSApplication::didExitWithContext(const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
    KS_PARAMETER_ASSERT(context);
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didExitWithContext:]", _bundleIdentifier);
    _launchedProcess = nullptr;
    _activatedOnce = false;
    _exitContext = context;

    if (context->terminationReason() == WKSApplicationTerminationReason::LaunchFailed) {
        _noteFailedLaunch();
        // Saved interface state may be what keeps the launch failing.
        TKApplicationDeleteRestorationArchive(_bundleIdentifier, dataContainerPath());
    } else {
        _noteNonUserKillExit();
        if (_effectiveNonUserKillExitCount() >= 2) {
            _resetSideApplicationIfShown();
        }
        if ((context->exitReason() & WKApplicationProcessExitReasonVoluntary) == 0) {
            _noteFailedLaunch();
            setDefaultValueForKeyBundleIdentifier(Value(), std::string(KSDefaultStatusBarStyleKey), _bundleIdentifier);
            setDefaultValueForKeyBundleIdentifier(Value(), std::string(KSDefaultStatusBarHiddenKey), _bundleIdentifier);
        }
    }

    _restorationCheckState = 0;
    // Requests to show progress end with the process (the icon is told once).
    _progressRequestCount = std::min(_progressRequestCount, 1u);
    setShowsProgress(false);
    _classicMode = -1;
    _suppressVolumeHudCategories.reset();
    _alertSuppressionContextsBySectionIdentifier.clear();
    if (const auto presenter = std::exchange(_modalAlertPresenter, nullptr)) {
        presenter->invalidate();
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
        host->applicationDidExit(sharedFromThis<KSApplication>());
    }
    _backgroundNetworkingCount = 0;
    setUsesBackgroundNetwork(false);
    _recalculateVoIPBehaviorForTerminationWithContext(*context);
    purgeAllCaches();
    _transientSuspendForTimerFired();
    _statusBar.invalidateStatusBarStyleOverridesAssertions();
    _whitePointAdaptivityStyle = _appInfo->whitePointAdaptivityStyle();
    clearStateSettings();
    updateProcessState(nullptr);
    _setActivationState(KSApplicationActivationState::NotRunning);
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationDidExitNotification),
                                              sharedFromThis<KSApplication>());
}

bool KSApplication::shouldSuppressAlertForSuppressionContextsSectionIdentifier(
    const std::set<std::string>& contexts, const std::string& sectionIdentifier) const {
    const auto stored = _alertSuppressionContextsBySectionIdentifier.find(sectionIdentifier);
    if (stored == _alertSuppressionContextsBySectionIdentifier.end()) {
        return false;
    }
    return std::any_of(contexts.begin(), contexts.end(),
                       [&](const std::string& context) { return stored->second.contains(context); });
}

void KSApplication::_resetSideApplicationIfShown() {
    const std::shared_ptr<KSPlatformController> platform = KSShellServices::current().platformController();
    if (!platform->isTrellisDevice()) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
        host->resetSideApplicationIfShown(_bundleIdentifier);
    }
}

bool KSApplication::shouldAutoLaunchForVoIP() const {
    return supportsLegacyVOIPBackgroundMode() &&
           _dataStore->safeObjectForKeyOfType(KSApplicationAutoLaunchForVoIPKey, Value::Type::Boolean).boolValue();
}

void KSApplication::_setAutoLaunchForVoIP(bool autoLaunch) {
    KSLogCommon().info("%@egistering %@ for VoIP automatic relaunch.", autoLaunch ? "R" : "De-r", description());
    _dataStore->setObjectForKey(Value(autoLaunch), std::string(KSApplicationAutoLaunchForVoIPKey));
}

void KSApplication::_recalculateVoIPBehaviorForTerminationWithContext(const WKApplicationProcessExitContext& context) {
    if (!supportsLegacyVOIPBackgroundMode()) {
        return;
    }
    using Reason = WKSApplicationTerminationReason;
    const Reason reason = context.terminationReason();
    const std::uint32_t exitReason = context.exitReason();
    const bool voluntary = (exitReason & WKApplicationProcessExitReasonVoluntary) != 0;
    if (reason == Reason::None && (exitReason & WKApplicationProcessExitReasonMemory) == 0) {
        _voipFailedLaunches = voluntary ? 0 : _voipFailedLaunches + 1;
    }
    if (isShellPendingExit()) {
        return;
    }
    constexpr int kMaximumVoIPFailures = 6;
    const bool withdraws = voluntary || reason == Reason::UserQuit || reason == Reason::Thermal ||
                           reason == Reason::System || reason == Reason::Shutdown || reason == Reason::Logout ||
                           _voipFailedLaunches >= kMaximumVoIPFailures;
    if (withdraws) {
        _setAutoLaunchForVoIP(false);
    }
}

bool KSApplication::_shouldAutoRelaunchForEA() const {
    if (!_appInfo->supportsBackgroundMode("external-accessory")) {
        return false;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    return host && host->isApplicationConnectedToAccessory(
                       std::const_pointer_cast<KSApplication>(sharedFromThis<const KSApplication>()));
}

bool KSApplication::isAnyTerminationAssertionHeld() const {
    return !WKApplicationTerminationAssertionService::sharedInstance()
                ->terminationAssertionsForBundleIdentifier(_bundleIdentifier)
                .empty();
}

bool KSApplication::shouldAutoLaunchOnBootOrInstall(bool bootOrInstall) {
    if (isRunning() || pid() >= 0) {
        return false;
    }
    const bool lastExitWasNormal =
        !_exitContext || (_exitContext->terminationReason() != WKSApplicationTerminationReason::LaunchFailed &&
                          (_exitContext->exitReason() &
                           (WKApplicationProcessExitReasonVoluntary | WKApplicationProcessExitReasonKilled)) == 0);
    bool candidate = false;
    if (!_uninstalled) {
        if (_bundleIdentifier == KSApplicationController::kClockApplicationBundleIdentifier) {
            candidate = !KSShellServices::current()
                             .localDefaults()
                             ->notificationDefaults()
                             ->legacyAlarmList()
                             .isNull();
        } else {
            candidate = (shouldAutoLaunchForVoIP() && (bootOrInstall || lastExitWasNormal)) ||
                        (_shouldAutoRelaunchForEA() && lastExitWasNormal);
        }
    }
    if (!candidate) {
        return false;
    }
    const int failureLimit = isSystemApplication() ? 10 : 5;
    if (_effectiveFailedLaunchCount() >= failureLimit) {
        KSLogCommon().error("Application '%{public}@' has failed to launch too many times. Not relaunching.",
                            _bundleIdentifier);
        return false;
    }
    return !isAnyTerminationAssertionHeld() && !isRunning() && !isShellPendingExit();
}

int KSApplication::FailureWindow::effectiveCount() {
    if (count == 0) {
        return 0;
    }
    if (windowStart && windowStart->timeIntervalSinceDate(Clock::current().now()) > -kFailureWindow) {
        return count;
    }
    count = 0;
    windowStart.reset();
    return 0;
}

void KSApplication::FailureWindow::note() {
    count = static_cast<std::uint8_t>(std::min(effectiveCount() + 1, 255));
    if (!windowStart) {
        windowStart = Clock::current().now();
    }
}

int KSApplication::_effectiveFailedLaunchCount() { return _failedLaunches.effectiveCount(); }

void KSApplication::_noteFailedLaunch() { _failedLaunches.note(); }

int KSApplication::_effectiveNonUserKillExitCount() { return _nonUserKillExits.effectiveCount(); }

void KSApplication::_noteNonUserKillExit() { _nonUserKillExits.note(); }

void KSApplication::setShowsProgress(bool showsProgress) {
    const bool before = this->showsProgress();
    if (showsProgress) {
        ++_progressRequestCount;
    } else if (_progressRequestCount > 0) {
        --_progressRequestCount;
    }
    if (this->showsProgress() != before) {
        NotificationCenter::defaultCenter()->post(std::string(KSApplicationShowsProgressChangedNotification),
                                                  sharedFromThis<KSApplication>());
    }
}

void KSApplication::_postDisplayNotification(std::string_view name, std::optional<bool> suspended) {
    Value::Dictionary userInfo{{std::string(kKSNotificationKeyDisplayIdentifier), Value(_bundleIdentifier)}};
    if (suspended) {
        userInfo[std::string(kKSNotificationKeyDisplaySuspended)] = Value(*suspended);
    }
    NotificationCenter::defaultCenter()->post(std::string(name), sharedFromThis<KSApplication>(),
                                              Value(std::move(userInfo)));
}

void KSApplication::_sendDidLaunchNotification(bool suspended) {
    _postDisplayNotification(KSDisplayDidLaunchNotification, suspended);
}

void KSApplication::willActivate() {
    using State = KSApplicationActivationState;
    if (_activationState != State::NotRunning && _activationState != State::DeactivatedEventsOnly &&
        _activationState != State::Deactivated) {
        WKLogWorkspace().info("%s %{public}@; Ignoring unexpected ordering: currentActivationState=%{public}@",
                              "-[KSApplication willActivate]", _bundleIdentifier, _activationStateToString());
        return;
    }
    // In front, the application needs no background run any more.
    _transientSuspendForTimerFired();
    _postDisplayNotification(KSDisplayWillActivateNotification,
                             boolForActivationSetting(kKSAppActivationSettingSuspended));
    _setActivationState(_activationState == State::DeactivatedEventsOnly ? State::ActivatingEventsOnly
                                                                         : State::Activating);
}

void KSApplication::willActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene,
                                                      std::uint64_t transactionID) {
    if (!isActivating() || !scene) {
        return;
    }
    WKLogWorkspace().info("%s %{public}@ %lu", "-[KSApplication willActivateForScene:transactionID:]",
                          _bundleIdentifier, transactionID);
    _token = transactionID;
    if (scene->identifier() == _mainSceneID) {
        setFlagForStateSetting(static_cast<SWSettingFlag>(scene->settings()->interfaceOrientation()),
                               kKSStateSettingStatusBarOrientation);
    }
}

void KSApplication::didActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene,
                                                     std::uint64_t transactionID) {
    if (!isActivating() || !scene || transactionID != _token) {
        return;
    }
    WKLogWorkspace().info("%s %{public}@ %lu", "-[KSApplication didActivateForScene:transactionID:]",
                          _bundleIdentifier, transactionID);
    showLaunchAlertsForDataUsage(sharedFromThis<KSApplication>());
    setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingFinishedLaunchingFrontmost);
    setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
    if (supportsLegacyVOIPBackgroundMode()) {
        _setAutoLaunchForVoIP(true);
    }
    _activatedOnce = true;
    clearActivationSettings();
    clearProcessSettings();
    _setActivationState(KSApplicationActivationState::Activated);
    _sendDidLaunchNotification(false);
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost()) {
        host->applicationDidActivate(sharedFromThis<KSApplication>());
    }
    _show32BitDeprecationAlertIfNecessary();
}

bool KSApplication::_acceptsDeactivation(bool eventsOnly, bool willDeactivate) const {
    using State = KSApplicationActivationState;
    bool accepted = false;
    switch (_activationState) {
    case State::NotRunning:
        accepted = true;
        break;
    case State::ActivatingEventsOnly:
    case State::Activating:
    case State::Activated:
        accepted = willDeactivate;
        break;
    case State::DeactivatingEventsOnly:
        accepted = willDeactivate ? !eventsOnly : eventsOnly;
        break;
    case State::DeactivatedEventsOnly:
        accepted = willDeactivate && !eventsOnly;
        break;
    case State::Deactivating:
        accepted = !willDeactivate && !eventsOnly;
        break;
    case State::Deactivated:
        accepted = false;
        break;
    }
    const char* method =
        willDeactivate ? "-[KSApplication willDeactivateForEventsOnly:]" : "-[KSApplication didDeactivateForEventsOnly:]";
    const char* seo = eventsOnly ? "YES" : "NO";
    if (accepted) {
        WKLogWorkspace().info("%s %{public}@; SEO: %{public}@", method, _bundleIdentifier, seo);
    } else {
        WKLogWorkspace().info(
            "%s %{public}@; Ignoring unexpected ordering: SEO=%{public}@ from currentActivationState=%{public}@",
            method, _bundleIdentifier, seo, _activationStateToString());
    }
    return accepted;
}

void KSApplication::willDeactivateForEventsOnly(bool eventsOnly) {
    using State = KSApplicationActivationState;
    if (!_acceptsDeactivation(eventsOnly, true)) {
        return;
    }
    _postDisplayNotification(KSDisplayDidDeactivateNotification, std::nullopt);
    _setActivationState(!isRunning() ? State::NotRunning
                                     : (eventsOnly ? State::DeactivatingEventsOnly : State::Deactivating));
}

void KSApplication::didDeactivateForEventsOnly(bool eventsOnly) {
    using State = KSApplicationActivationState;
    if (!_acceptsDeactivation(eventsOnly, false)) {
        return;
    }
    if (!eventsOnly) {
        setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingFinishedLaunchingFrontmost);
    }
    clearDeactivationSettings();
    // A record that never activated has nothing to finish deactivating.
    if (_activationState == State::NotRunning) {
        return;
    }
    _setActivationState(!isRunning() ? State::NotRunning
                                     : (eventsOnly ? State::DeactivatedEventsOnly : State::Deactivated));
}

bool KSApplication::isActivating() const {
    return _activationState == KSApplicationActivationState::ActivatingEventsOnly ||
           _activationState == KSApplicationActivationState::Activating;
}

void KSApplication::_setActivationState(KSApplicationActivationState state) {
    KS_ASSERT_MAIN_THREAD();
    // An observer told of a change may ask for another; telling the others of
    // the first change must finish before the second one is made.
    if (_isMutatingActivationState) {
        KSLogCommon().debug("Activation state change for %{public}@ to %{public}@ deferred until its "
                            "observers have been told of the current one.",
                            _bundleIdentifier, _stringForActivationState(state).value_or("?"));
        _deferredActivationStates.push_back(state);
        return;
    }
    _isMutatingActivationState = true;
    _postActivationStateChange(state);
    while (!_deferredActivationStates.empty()) {
        const KSApplicationActivationState next = _deferredActivationStates.front();
        _deferredActivationStates.pop_front();
        _postActivationStateChange(next);
    }
    _isMutatingActivationState = false;
}

void KSApplication::_postActivationStateChange(KSApplicationActivationState state) {
    if (state == _activationState) {
        return;
    }
    _activationState = state;
    _token = 0;
    KSLogCommon().log("Activation state changed for %{public}@: %{public}@", _bundleIdentifier,
                      _activationStateToString());
    if (state == KSApplicationActivationState::NotRunning) {
        setHasBeenFrontmost(false);
    } else if (state == KSApplicationActivationState::Activated) {
        setHasBeenFrontmost(true);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationActivationStateDidChangeNotification),
                                              sharedFromThis<KSApplication>());
}

std::optional<std::string> KSApplication::_stringForActivationState(KSApplicationActivationState state) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "NOT RUNNING",
        "ACTIVATING_EVENTS_ONLY",
        "ACTIVATING",
        "ACTIVATED",
        "DEACTIVATING_EVENTS_ONLY",
        "DEACTIVATED_EVENTS_ONLY",
        "DEACTIVATING",
        "DEACTIVATED",
    };
    const int value = static_cast<int>(state);
    if (value < 0 || value >= static_cast<int>(kNames.size())) {
        return std::nullopt;
    }
    return std::string(kNames[static_cast<std::size_t>(value)]);
}

std::string KSApplication::_activationStateToString() const {
    return _stringForActivationState(_activationState).value_or(std::string());
}

bool KSApplication::activationStateIsTransitory(KSApplicationActivationState state) {
    switch (state) {
    case KSApplicationActivationState::ActivatingEventsOnly:
    case KSApplicationActivationState::Activating:
    case KSApplicationActivationState::DeactivatingEventsOnly:
    case KSApplicationActivationState::Deactivating:
        return true;
    default:
        return false;
    }
}

bool KSApplication::shouldHaveContextsForActivationState(KSApplicationActivationState state) {
    switch (state) {
    case KSApplicationActivationState::ActivatingEventsOnly:
    case KSApplicationActivationState::Activated:
    case KSApplicationActivationState::DeactivatingEventsOnly:
    case KSApplicationActivationState::DeactivatedEventsOnly:
    case KSApplicationActivationState::Deactivating:
        return true;
    default:
        return false;
    }
}

void KSApplication::setApplicationState(std::uint32_t state) {
    if (state == _applicationState) {
        return;
    }
    const std::uint32_t previous = _applicationState;
    _applicationState = state;
    KSLogCommon().log("Application state changed for %{public}@: %{public}@", _bundleIdentifier,
                      stringForApplicationState(state));
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationStateDidChangeNotification),
                                              sharedFromThis<KSApplication>(),
                                              Value{{std::string(KSApplicationStateDidChangePreviousStateKey),
                                                     Value(static_cast<std::uint64_t>(previous))}});
}

std::string KSApplication::stringForApplicationState(std::uint32_t state) {
    switch (static_cast<RWSApplicationState>(state)) {
    case RWSApplicationState::Terminated:
        return "TERMINATED";
    case RWSApplicationState::BackgroundTaskSuspended:
        return "BACKGROUND_TASK_SUSPENDED";
    case RWSApplicationState::BackgroundRunning:
        return "BACKGROUND_RUNNING";
    case RWSApplicationState::ForegroundRunning:
        return "FOREGROUND_RUNNING";
    case RWSApplicationState::ProcessServer:
        return "PROCESS_SERVER";
    case RWSApplicationState::ForegroundRunningObscured:
        return "FOREGROUND_RUNNING_OBSCURED";
    default:
        return "UNKNOWN";
    }
}

void KSApplication::setDefaultValueForKeyBundleIdentifier(const Value& value, const std::string& key,
                                                          const std::string& bundleIdentifier) {
    if (const auto store = RWSApplicationDataStore::storeForApplication(bundleIdentifier)) {
        store->setObjectForKey(value, key);
    }
}

Value KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(
    std::string_view key, const std::string& bundleIdentifier, const std::optional<std::string>& urlScheme,
    std::optional<Value::Type> type) {
    if (!urlScheme) {
        Value stored = storedValue(bundleIdentifier, key, type);
        if (!stored.isNull()) {
            return stored;
        }
    }
    const std::string lookupName = urlScheme ? bundleIdentifier + "-" + *urlScheme : bundleIdentifier;
    const Value& builtIn = _defaultDisplayState()[lookupName][key];
    if (!builtIn.isNull() && (!type || builtIn.type() == *type)) {
        return builtIn;
    }
    return urlScheme ? storedValue(bundleIdentifier, key, type) : Value();
}

const Value& KSApplication::_defaultDisplayState() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<DefaultDisplayState>::get([] {
               return std::make_shared<DefaultDisplayState>(DefaultDisplayState{readDefaultDisplayState()});
           })
        ->table;
}

bool KSApplication::_isRecentlyUpdated() const {
    if (!_recentlyUpdated) {
        _recentlyUpdated =
            _dataStore->safeObjectForKeyOfType(KSApplicationRecentlyUpdatedKey, Value::Type::Boolean)
                .boolValue();
    }
    return *_recentlyUpdated;
}

bool KSApplication::_isNewlyInstalled() const {
    if (isSystemApplication() || _appInfo->isInternalApplication()) {
        return false;
    }
    if (!_newlyInstalled) {
        _newlyInstalled =
            _dataStore->safeObjectForKeyOfType(KSApplicationIsNewlyInstalledKey, Value::Type::Boolean).boolValue();
    }
    return *_newlyInstalled;
}

void KSApplication::_setNewlyInstalled(bool newlyInstalled) {
    KS_ASSERT_MAIN_THREAD();
    if (_isNewlyInstalled() == newlyInstalled) {
        return;
    }
    _dataStore->setObjectForKey(Value(newlyInstalled), std::string(KSApplicationIsNewlyInstalledKey));
    _newlyInstalled = newlyInstalled;
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                              sharedFromThis<KSApplication>());
}

void KSApplication::markRecentlyUpdated() { _setRecentlyUpdated(true); }

void KSApplication::_setRecentlyUpdated(bool recentlyUpdated) {
    KS_ASSERT_MAIN_THREAD();
    if (_isRecentlyUpdated() == recentlyUpdated) {
        return;
    }
    _dataStore->setObjectForKey(Value(recentlyUpdated), std::string(KSApplicationRecentlyUpdatedKey));
    _recentlyUpdated = recentlyUpdated;
    KSLogCommon().info(recentlyUpdated ? "%{public}@ is now recently updated." : "%{public}@ is no longer recently updated.",
                       _bundleIdentifier);
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                              sharedFromThis<KSApplication>());
}

void KSApplication::prepareForUninstallation() {
    KS_ASSERT_MAIN_THREAD();
    _uninstalled = true;
    if (_wakeSchedule) {
        _wakeSchedule->invalidate();
    }
    purgeBundleCaches();
    _snapshots.dropManifest();
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidInvalidateNotification),
                                              sharedFromThis<KSApplication>());
}

void KSApplication::setActivationSettings(const std::shared_ptr<const KSActivationSettings>& settings) {
    _activation.setRecord(settings ? settings->copyActivationSettings() : nullptr);
}

std::shared_ptr<KSDisplaySettings> KSApplication::copyDisplaySettings() const {
    auto settings = std::make_shared<KSDisplaySettings>();
    settings->applyActivationSettings(_activation.record());
    settings->applyDeactivationSettings(_deactivation.record());
    settings->applyStateSettings(_state.record());
    settings->applyProcessSettings(_process.record());
    return settings;
}

SWDescriptionBuilder KSApplication::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendString(_bundleIdentifier);
    return builder;
}

SWDescriptionBuilder
KSApplication::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    const std::shared_ptr<const WKProcessState> state = processState();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithNameSkipIfNil(state, "processState", true);
        builder.appendObjectWithName(_activation.record(), "activation");
        builder.appendObjectWithName(_deactivation.record(), "deactivation");
        builder.appendObjectWithName(_process.record(), "process");
        builder.appendObjectWithName(_state.record(), "state");
    });
    return builder;
}

Value KSApplication::badgeNumberOrString() const {
    if (_knownToHaveNoBadge) {
        return Value();
    }
    Value badge = _dataStore->objectForKey(KSApplicationBadgeKey);
    _knownToHaveNoBadge = badge.isNull();
    return badge;
}

void KSApplication::setBadge(const Value& badgeNumberOrString) {
    KS_ASSERT_MAIN_THREAD();
    if (!badgeNumberOrString.isNull() && !badgeNumberOrString.isString() && !badgeNumberOrString.isNumber()) {
        return;
    }
    const bool clears = badgeNumberOrString.isNull() ||
                        (badgeNumberOrString.isNumber() && badgeNumberOrString.doubleValue() == 0);
    const Value badge = clears ? Value() : badgeNumberOrString;
    const Value stored = this->badgeNumberOrString();
    if (!stored.isNull() && stored == badge) {
        return;
    }
    if (clears) {
        _lastBadgeClearTime = Clock::current().now().timeIntervalSinceReferenceDate();
    }
    _dataStore->setObjectForKey(badge, std::string(KSApplicationBadgeKey));
    _knownToHaveNoBadge = clears;
    // A badge the user has seen cleared takes the application's delivered
    // notifications with it; the system's own applications keep theirs.
    if (clears && !stored.isNull() && !isSystemApplication()) {
        UserNotificationServer::sharedInstance()->removeAllDeliveredNotificationsForBundleIdentifier(_bundleIdentifier);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                              sharedFromThis<KSApplication>());
}

void KSApplication::noteBadgeSetLocally() {
    if (!badgeHasBeenSetLocally()) {
        _dataStore->setObjectForKey(Value(true), std::string(KSApplicationHasSetBadgeLocallyKey));
    }
}

bool KSApplication::badgeHasBeenSetLocally() const {
    return _dataStore->objectForKey(KSApplicationHasSetBadgeLocallyKey).boolValue(false);
}

std::uint32_t KSApplication::dataUsage() const {
    return _dataFlagsIsSet ? _dataUsage : _appInfo->networkUsageTypes();
}

void KSApplication::_setDataUsage(std::uint32_t flags) {
    const bool changed = !_dataFlagsIsSet || flags != _dataUsage;
    _dataUsage = flags;
    _dataFlagsIsSet = true;
    if (changed) {
        NotificationCenter::defaultCenter()->post(
            std::string(KSApplicationNetworkFlagsChangedNotification), sharedFromThis<KSApplication>(),
            Value{{std::string(kKSNotificationKeyDisplayIdentifier), Value(_bundleIdentifier)}});
    }
}

void KSApplication::_setDataUsageBit(std::uint32_t bit, bool set) {
    const std::uint32_t flags = dataUsage();
    if (((flags & bit) != 0) != set) {
        _setDataUsage(set ? (flags | bit) : (flags & ~bit));
    }
}

void KSApplication::setUsesEdgeNetwork(bool uses) { _setDataUsageBit(kDataUsageCellular, uses); }

void KSApplication::setUsesWiFiNetwork(bool uses) { _setDataUsageBit(kDataUsageWiFi, uses); }

void KSApplication::setUsesBackgroundNetwork(bool uses) {
    _backgroundNetworkingCount =
        uses ? _backgroundNetworkingCount + 1 : (_backgroundNetworkingCount > 0 ? _backgroundNetworkingCount - 1 : 0);
    _setDataUsageBit(kDataUsageBackgroundNetworking, _backgroundNetworkingCount > 0);
}

bool KSApplication::isUninstallSupported() const {
    switch (_appInfo->uninstallCapability()) {
    case KSApplicationUninstallCapability::NotRemovable:
        return false;
    case KSApplicationUninstallCapability::RemovableSystemApplication:
        if (!DeviceInfo::capabilityAnswer(kApplicationStoreCapability).boolValue(false)) {
            return false;
        }
        break;
    case KSApplicationUninstallCapability::Removable:
        break;
    }
    if (_bundleIdentifier == kFriendFinderBundleIdentifier) {
        return PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(
                   PWFeatureFriendFinderModificationAllowed) == PWRestrictedBoolValue::Yes;
    }
    return true;
}

std::shared_ptr<const SWPluginClass> KSApplication::iconClass() const {
    const std::shared_ptr<const SWPluginClass>& named = isSystemApplication() ? _appInfo->iconClass() : nullptr;
    return named && std::dynamic_pointer_cast<KSApplicationIconClass>(named->newInstance()) ? named : nullptr;
}

void KSApplication::_parseCustomQuesaIconPaths() {
    const Value& info = _appInfo->customQuesaIconInfo();
    if (!info.isDictionary() || info.dictionaryValue().empty()) {
        return;
    }
    const std::shared_ptr<SWBundle> applicationBundle = bundle();
    if (!applicationBundle) {
        return;
    }
    const double scale = KSScreenScaleIsKnown() ? KSScreenScale() : 1.0;
    const int width = static_cast<int>(KSIconImageSizeForFormat(0).width);
    for (const auto& [key, value] : info.dictionaryValue()) {
        if (!value.isString()) {
            continue;
        }
        const std::string& base = value.stringValue();
        std::vector<std::string> names;
        if (scale > 1) {
            names.push_back(base + KSScaleSuffixForScale(2));
            names.push_back(base + KSScaleSuffixForScale(3));
            names.push_back(base + "-" + std::to_string(width * 2));
        }
        names.push_back(base + "-" + std::to_string(width));
        names.push_back(base);
        for (const std::string& name : names) {
            if (std::optional<std::string> path = applicationBundle->pathForResourceOfType(name, "png")) {
                _customQuesaIconPaths.emplace(key, std::move(*path));
                break;
            }
        }
    }
}

std::optional<std::string> KSApplication::customQuesaIconPathsForKey(const std::string& key) const {
    const auto found = _customQuesaIconPaths.find(key);
    return found == _customQuesaIconPaths.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool KSApplication::isUninstallAllowed() const {
    KS_ASSERT_MAIN_THREAD();
    if (!isUninstallSupported()) {
        return false;
    }
    if (_appInfo->uninstallCapability() == KSApplicationUninstallCapability::Removable) {
        return true;
    }
    return _dataStore->objectForKey(KSApplicationUninstallAllowedKey).boolValue(true);
}

std::uint64_t KSApplication::iconPriority(const KSLeafIcon&) const {
    return 1;
}

std::shared_ptr<TKImage> KSApplication::iconImageWithFormat(const KSLeafIcon&, int format) const {
    return KSIcon::memoryMappedIconImageForIconImage(KSApplicationIconImageForFormatOptions(*this, format, 0));
}

std::shared_ptr<TKImage> KSApplication::iconDefaultImageWithFormat(const KSLeafIcon&, int) const {
    return nullptr;
}

std::optional<std::string> KSApplication::iconDisplayNameForLocation(const KSLeafIcon&,
                                                                     KSIconLocation location) const {
    if (location == KSIconLocation::AlertText) {
        return displayName();
    }
    if (isCacheCleaningTerminationAssertionHeld(_bundleIdentifier)) {
        return KSIconLocalizedString("CLEANING_ICON_LABEL");
    }
    return location == KSIconLocation::CarDisplay ? _appInfo->carDisplayName() : displayName();
}

bool KSApplication::iconCanEllipsizeLabel(const KSLeafIcon&) const {
    return !isSystemApplication() || _appInfo->isInternalApplication();
}

bool KSApplication::iconCanTightenLabel(const KSLeafIcon&) const {
    return true;
}

KSIconProgressState KSApplication::iconProgressState(const KSLeafIcon&) const {
    return KSIconProgressState::None;
}

double KSApplication::iconProgressPercent(const KSLeafIcon&) const {
    return 0;
}

bool KSApplication::iconProgressIsPaused(const KSLeafIcon&) const {
    return false;
}

Value KSApplication::iconBadgeNumberOrString(const KSLeafIcon&) const {
    Value badge = badgeNumberOrString();
    return badge.isNumber() || badge.isString() ? badge : Value();
}

std::optional<std::string> KSApplication::iconFormattedAccessoryString(const KSLeafIcon&) const {
    return KSIconBadgeText(badgeNumberOrString());
}

// A badge that shows no text (a negative number) still counts.
KSIconAccessoryType KSApplication::iconAccessoryType(const KSLeafIcon&) const {
    return badgeNumberOrString().isNull() ? KSIconAccessoryType::None : KSIconAccessoryType::Badge;
}

bool KSApplication::iconIsRecentlyUpdated(const KSLeafIcon&) const {
    return _isNewlyInstalled() || _isRecentlyUpdated();
}

bool KSApplication::iconIsBeta(const KSLeafIcon&) const {
    return _appInfo->isBeta();
}

bool KSApplication::iconSupportsUninstall(const KSLeafIcon&) const {
    return isUninstallSupported();
}

bool KSApplication::iconCompleteUninstall(const KSLeafIcon&) {
    KSShellServices::current().applicationController()->uninstallApplication(sharedFromThis<KSApplication>());
    return true;
}

bool KSApplication::iconAllowsLaunch(const KSLeafIcon&) const {
    return _appInfo->isEnabled() && !isCacheCleaningTerminationAssertionHeld(_bundleIdentifier);
}

bool KSApplication::iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                                  const std::shared_ptr<Object>& context) {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    const std::shared_ptr<KSApplication> self = sharedFromThis<KSApplication>();
    const KSLaunchIntent intent{.bundleIdentifier = _bundleIdentifier,
                                .source = KSLaunchSourceForIconLocation(location),
                                .leafIdentifier = icon.leafIdentifier()};
    if (location != KSIconLocation::CarDisplay) {
        if (host) {
            host->launch(intent);
        }
        return true;
    }
    const std::optional<KSModelsHost::CarLaunchPolicy> policy =
        host ? host->carLaunchPolicyForApplicationContext(*this, context) : std::nullopt;
    if (!policy) {
        return false;
    }
    bool handled = false;
    if (policy->launchUsingAssistant) {
        handled = host->activateAssistantForCarLaunch(self, *policy);
        if (!handled) {
            KSLogCommon().info("Veska is disabled, and we tried to launch X using Veska: %{public}@", _bundleIdentifier);
        }
    }
    if (policy->canDisplayOnCarScreen || policy->launchUsingMusicUIService) {
        // The assistant's hand-over just asked for the application: this
        // launch is the car screen's, not the assistant's.
        if (handled) {
            setFlagForActivationSetting(SWSettingFlagNo, kKSAppActivationSettingFromAssistant);
        }
        host->launch(intent);
        return true;
    }
    return handled;
}

std::optional<KSLaunchIntent> KSApplication::iconLaunchIntent(const KSLeafIcon&) {
    return KSLaunchIntent{.bundleIdentifier = _bundleIdentifier};
}

std::int64_t KSApplication::backgroundStyle() const {
    const Value style = objectForStateSetting(kKSStateSettingBackgroundStyle);
    return style.isNumber() ? style.integerValue() : _appInfo->defaultBackgroundStyle();
}

std::int64_t KSApplication::wallpaperStyle() const { return KSWallpaperStyleForBackgroundStyle(backgroundStyle()); }

bool KSApplication::isTranslucent() const { return wallpaperStyle() != KSWallpaperStyleHidden; }

Size KSApplication::defaultLaunchingSizeForScreen(const TKScreen& screen) const {
    if (_classic.isClassic() && &screen == TKScreen::mainScreen().get()) {
        switch (_classic.classicMode()) {
        case 1:
            return kBaseHandraSize;
        case 2:
            return Size{320, 568};
        case 3:
            return Size{375, 667};
        case 4:
            return kBaseSlabraSize;
        default:
            return Size{};
        }
    }
    return screen.bounds().size;
}

std::optional<std::string> KSApplication::urlScheme() const {
    const Value url = objectForActivationSetting(kKSAppActivationSettingURL);
    const std::string text = url.isString() ? url.stringValue() : std::string();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    return text.substr(0, colon);
}

std::uint64_t KSApplication::_mainSceneSupportedInterfaceOrientations() const {
    if (isTrellisCapable())
        return 30;
    std::uint64_t mask = _appInfo->supportedInterfaceOrientations();
    if (const auto scene = mainScene()) {
        const auto& client = scene->clientSettings();
        if (_appInfo->isRegaloLinked() && client && client->supportedInterfaceOrientations() != 0)
            mask = static_cast<std::uint64_t>(client->supportedInterfaceOrientations());
        if (client && scene->settings() && scene->settings()->deviceOrientationEventsEnabled())
            mask |= std::uint64_t{1} << static_cast<std::int64_t>(client->interfaceOrientation());
    }
    return mask;
}

bool KSApplication::mainSceneSupportsInterfaceOrientation(std::int64_t orientation) const {
    return orientation > 0 && (_mainSceneSupportedInterfaceOrientations() & (std::uint64_t{1} << orientation)) != 0;
}

const std::optional<std::string>& KSApplication::defaultLaunchImageFile() const {
    return _appInfo->defaults().launchImageFile;
}

bool KSApplication::_currentClassicModeShouldAllowLandscapeLaunching() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    if (!host || host->homeScreenRotationStyle() == 0 || KSDeviceIsTablet())
        return true;
    const std::int64_t mode = _classic.classicMode();
    return mode != 1 && mode != 2;
}

std::int64_t KSApplication::_launchingInterfaceOrientationForOrientation(std::int64_t orientation) const {
    KS_ASSERT(currentInterfaceOrientation() == 0, "Don't calculate a launch orientation for a running app. Really.");
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    if (orientation == 0 && host)
        orientation = host->interfaceOrientationForCurrentDeviceOrientation();
    if (mainSceneWantsFullscreen()) {
        if (host && host->homeScreenRotationStyle() != 0 && _currentClassicModeShouldAllowLandscapeLaunching() &&
            orientation != 0 && mainSceneSupportsInterfaceOrientation(orientation))
            return orientation;
    } else if (orientation != 0) {
        return orientation;
    }
    return _appInfo->defaults().interfaceOrientation;
}

bool KSApplication::shouldLaunchPNGless() const {
    if (!_appInfo->behavesAsCaller())
        return _appInfo->wantsLaunchWithoutPNG();
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().modelsHost();
    if (host && (host->isInCall() || host->isInVidlink()))
        return true;
    // The telephony utilities' video-call scheme, and the emergency-call one.
    const std::optional<std::string> scheme = urlScheme();
    if (scheme && (scheme->starts_with("vidlink") || scheme->starts_with("telemergency")))
        return true;
    return _appInfo->wantsLaunchWithoutPNG();
}

// --- Background style and scenes

bool KSApplication::setBackgroundStyleForRequestedBackgroundStyle(std::int64_t requestedStyle) {
    const std::int64_t style = _appInfo->backgroundStyleForRequestedBackgroundStyle(requestedStyle);
    if (style == backgroundStyle()) {
        return false;
    }
    setObjectForStateSetting(Value(static_cast<long long>(style)), kKSStateSettingBackgroundStyle);
    if (const auto scene = mainScene(); scene && scene->hostManager()) {
        scene->hostManager()->setDefaultBackgroundColorWhileHosting(KSAppBackgroundColorForStyle(!isTranslucent()));
    }
    return true;
}

void KSApplication::didCreateScene(const std::shared_ptr<WKScene>& scene) {
    if (!scene || !scene->hostManager()) {
        return;
    }
    const bool opaque = scene->identifier() != _mainSceneID || !isTranslucent();
    scene->hostManager()->setDefaultBackgroundColorWhileHosting(KSAppBackgroundColorForStyle(opaque));
}

std::shared_ptr<WKScene> KSApplication::mainScene() const {
    const std::shared_ptr<WKSceneManager> sceneManager = WKSceneManager::sharedInstanceIfExists();
    return sceneManager ? sceneManager->sceneWithIdentifier(_mainSceneID) : nullptr;
}

std::int64_t KSApplication::currentInterfaceOrientation() const {
    const std::shared_ptr<WKScene> scene = mainScene();
    return scene && scene->settings() ? static_cast<std::int64_t>(scene->settings()->interfaceOrientation()) : 0;
}

std::int64_t KSApplication::activationInterfaceOrientationForOrientation(std::int64_t orientation) const {
    if (const std::int64_t current = currentInterfaceOrientation(); current != 0) {
        return current;
    }
    return _launchingInterfaceOrientationForOrientation(orientation);
}
