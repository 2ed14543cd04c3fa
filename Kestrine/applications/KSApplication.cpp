/*
 * Holds the shell's runtime record of one installed application and answers for its icon: badge,
 * name, marks, launch and removal. Facts that outlive a run go through the two data stores, while
 * the settings records, counters and caches live in memory. A launch clears the new and updated
 * marks; an exit winds down what belonged to the process and announces itself once the state says
 * not running. Requests that reach the rest of the shell go through the models host, which may be
 * absent, so callers test for it. Several setters insist on the main thread and post a
 * notification after they store a change.
 */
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

#include "base/KSApplicationTestingManager.h"
#include "base/KSNotifications.h"
#include "base/KSTracePointSink.h"
#include "connections/HostNameResolver.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "kestrineui/KSUINotificationNames.h"
#include "searchui/QSUISearchResultURL.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWPluginClassRegistry.h"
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
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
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
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

namespace {

// The device capability of an application store.
constexpr std::string_view kApplicationStoreCapability = "application-store";

// Whether the scene host holds an assertion for deleting the application's caches.
bool isCacheCleaningTerminationAssertionHeld(std::string_view bundleIdentifier) {
    // The assertions are asked for on each call and nothing is remembered, so the icon's label and
    // its permission to launch follow the assertion as it comes and goes. With no assertions the
    // search covers an empty list and the answer is false.
    const auto assertions =
        WKApplicationTerminationAssertionService::sharedInstance()->terminationAssertionsForBundleIdentifier(
            bundleIdentifier);
    return std::ranges::any_of(assertions, [](const auto& assertion) {
        return assertion->reason() == WKSApplicationTerminationAssertionReasonCacheDeletion;
    });
}

constexpr std::string_view kDefaultDisplayStateResource = "DefaultApplicationState.plist";

// The built-in table, read once per process (per test: the registry drops it).
struct DefaultDisplayState {
    Value table;
};

// Each failure ends in an empty dictionary, so lookups simply find no built-in value and callers
// need no error path. A missing resource directory or file passes silently; only a file that
// exists but cannot be read, or whose root is not a dictionary, is logged.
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
    // The explicit move matters: a member of a local object is not moved implicitly on return, so
    // without it the whole table would be copied.
    return std::move(result.value);
}

// Reads through the store of the named application, which need not be the one this object
// describes. Without a store the answer is a null value, the same as for a key with nothing
// stored. Given a type, the read goes through the type-checked accessor; without one the value
// comes back whatever its type.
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

// Narrows the scene host's record to the shell's own type. A null record passes through quietly as
// null, while a record of another type is logged and also becomes null, so the caller has a single
// failure to test for.
std::shared_ptr<const KSApplicationInfo>
KSApplication::_applicationInfoForRecord(const std::shared_ptr<const WKApplicationInfo>& info) {
    auto appInfo = std::dynamic_pointer_cast<const KSApplicationInfo>(info);
    if (!appInfo && info) {
        KSLogCommon().error("%{public}@ is not the shell's application information: no record for it",
                            info->bundleIdentifier());
    }
    return appInfo;
}

// Both stores or neither: one missing store is enough to return nullopt. The constructor asserts
// that it has received both, so the result must be tested before an application is built from it.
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

// The info must not be null, since the initialisers dereference it before the body runs. They read
// through _appInfo because info has been moved from. Members are initialised in the order the
// class declares them, so _appInfo has to stay declared ahead of the members that use it.
KSApplication::KSApplication(std::shared_ptr<const KSApplicationInfo> info, DataStores stores)
    : _appInfo(std::move(info)), _bundleIdentifier(_appInfo->bundleIdentifier()),
      _dataStore(std::move(stores.dataStore)), _applicationDataStore(std::move(stores.applicationDataStore)),
      _whitePointAdaptivityStyle(_appInfo->whitePointAdaptivityStyle()),
      _minimumBrightnessLevel(_appInfo->minimumBrightnessLevel()) {
    KS_PARAMETER_ASSERT(_dataStore && _applicationDataStore);
    _state.setFlag(SWSettingFlagYes, kKSStateSettingReachabilitySupported);
    // Opens the bundle through _appInfo, so it can run only after the initialisers. The icon paths
    // are worked out here once, and the screen scale known at this moment decides which file names
    // are tried.
    _parseCustomQuesaIconPaths();
    const Value acknowledged = _applicationDataStore->safeObjectForKeyOfType(
        KSApplication32DeprecationAcknowledgementDateKey, Value::Type::Date);
    // Restores the time of the last 32-bit alert, so that the interval between alerts carries on
    // across restarts of the shell. With no date stored the field stays empty, which later means
    // the alert has not been shown yet.
    if (acknowledged.isDate()) {
        _lastDeprecationDate = acknowledged.dateValue();
    }
}

// Equality of bundle identifiers decides, not object identity, so two records of the same
// application match. An empty identifier matches nothing, not even another empty one, and a null
// argument gives false.
bool KSApplication::isSameExecutableAsApplication(const KSApplication* other) const {
    return other && !other->bundleIdentifier().empty() && other->bundleIdentifier() == _bundleIdentifier;
}

bool KSApplication::isKestrine() const {
    return _bundleIdentifier == WKSystemAppBundleID();
}

// The recorded container wins. Only a system application falls back to the home directory; for
// others an empty string means there is no container, so callers must test for it before joining a
// path.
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

// The separate flag tells "not tried yet" from "tried and got nothing", so a failed open is not
// repeated until the caches are purged. The lock is held while opening, which keeps two threads
// from opening the bundle twice. The pointer is returned by value, so a caller's bundle survives a
// purge on another thread.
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

// Pointer and flag must be reset together. If the flag stayed set, bundle() would go on returning
// the emptied pointer and never open the bundle again.
void KSApplication::purgeBundleCaches() {
    std::lock_guard lock(_cachedBundleMutex);
    _cachedBundle.reset();
    _cachedBundleOpened = false;
}

void KSApplication::purgeAllCaches() {
    purgeBundleCaches();
    _remoteApplication.reset();
}

// Hands out a reference to the member itself, created on first use. purgeAllCaches(), which runs
// on each exit, empties that member, so code that needs the object for longer must copy the
// pointer.
const std::shared_ptr<TKRemoteApplication>& KSApplication::remoteApplication() {
    KS_ASSERT_MAIN_THREAD();
    if (!_remoteApplication) {
        _remoteApplication = std::make_shared<TKRemoteApplication>(_bundleIdentifier);
    }
    return _remoteApplication;
}

// Created on first request because it needs a shared pointer to this object, which does not exist
// while the constructor runs. prepareForUninstallation() looks at the member directly, so removal
// does not create a schedule just to invalidate it.
const std::shared_ptr<KSApplicationWakeSchedule>& KSApplication::wakeSchedule() {
    if (!_wakeSchedule) {
        _wakeSchedule = KSApplicationWakeSchedule::withApplication(sharedFromThis<KSApplication>());
    }
    return _wakeSchedule;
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

bool KSApplication::shouldSuppressUserNotificationPermissionAlert() const {
    return _appInfo->type() == WKApplicationType::System;
}

bool KSApplication::hasPlayhallData() const {
    return _appInfo->isPlayhallEnabled() || _appInfo->wasPlayhallEverEnabled();
}

// Applications that are not of the system type need the provider without further conditions; a
// system one needs it only if its info declares support for local notifications.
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

// Gives -1 when there is no process state, so the result must not be taken for a process without a
// check. The state is held in a local pointer, which keeps it alive between the null test and the
// read.
int KSApplication::pid() const {
    const std::shared_ptr<const WKProcessState> state = _lifecycle.processState();
    return state ? state->pid() : -1;
}

bool KSApplication::isRunning() const {
    const std::shared_ptr<const WKProcessState> state = _lifecycle.processState();
    return state && state->isRunning();
}

// A launch ends both the new and the updated mark. Each setter returns early when its mark is
// already clear, so an ordinary launch writes nothing and posts nothing for them.
void KSApplication::processWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) {
    _lifecycle.processWillLaunch(process);
    _setNewlyInstalled(false);
    _setRecentlyUpdated(false);
}

// The count goes up even when no host can supply a presenter. The presenter is asked for once and
// then reused until didExitWithContext() drops it.
void KSApplication::incrementModalAlertCount() {
    ++_modalAlertCount;
    if (!_modalAlertPresenter) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            _modalAlertPresenter = host->modalAlertPresenterForApplication(sharedFromThis<KSApplication>());
        }
    }
    if (_modalAlertPresenter) {
        _modalAlertPresenter->incrementModalAlertCount();
    }
}

// The clamp keeps a decrement without a matching increment from taking the count below zero.
// isShowingModalAlert() does not read this count; it asks the presenter.
void KSApplication::decrementModalAlertCount() {
    _modalAlertCount = _modalAlertCount > 0 ? _modalAlertCount - 1 : 0;
    if (_modalAlertPresenter) {
        _modalAlertPresenter->decrementModalAlertCount();
    }
}

bool KSApplication::isShowingModalAlert() const {
    return _modalAlertPresenter && _modalAlertPresenter->isShowingModalAlert();
}

// Besides answering, this records the time when no earlier alert is known. The first call for a
// 32-bit application stores now and returns true; a second call straight after finds that date,
// sees less than the interval gone and returns false. A device without arm64, an empty
// architecture list, or an executable with an arm64 or x86_64 slice ends the check before any date
// is touched.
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

void KSApplication::show32BitDeprecationAlertIfNecessary() {
    if (!_shouldShow32BitDeprecationAlert()) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        const std::weak_ptr<KSApplication> weakSelf = sharedFromThis<KSApplication>();
        // The callback holds only a weak pointer, so a pending alert does not keep the application
        // alive. When it runs it stamps the date again, and the interval then counts from that
        // moment instead of from the time the alert was requested.
        host->show32BitDeprecationAlertForApplication(sharedFromThis<KSApplication>(), [weakSelf] {
            if (const std::shared_ptr<KSApplication> self = weakSelf.lock()) {
                self->_update32BitDeprecationAlertTiming();
            }
        });
    }
}

// Memory and store are written together: the field serves the checks of this run, and the
// constructor reads the stored date in the next one.
void KSApplication::_update32BitDeprecationAlertTiming() {
    _lastDeprecationDate = Clock::current().now();
    _applicationDataStore->setObjectForKey(Value(*_lastDeprecationDate),
                                           std::string(KSApplication32DeprecationAcknowledgementDateKey));
}

// Requires a context, which is dereferenced further down. Settings, suppressions, caches and
// assertions tied to the process are dropped first, then the process state and activation state
// are reset, and the notification is posted last so that observers find an application that is
// already not running. New per-process state should be cleared before that post.
void KSApplication::didExitWithContext(const std::shared_ptr<const WKApplicationProcessExitContext>& context) {
    KS_PARAMETER_ASSERT(context);
    WKLogWorkspace().info("%s %{public}@", "-[KSApplication didExitWithContext:]", _bundleIdentifier);
    _lifecycle.processDidExit(context);
    _restorationCheckState = 0;
    // Requests to show progress end with the process (the icon is told once).
    _progressRequestCount = std::min(_progressRequestCount, 1u);
    setShowsProgress(false);
    _suppressVolumeHudCategories.reset();
    _alertSuppressionContextsBySectionIdentifier.clear();
    // The member is emptied before the presenter is invalidated, so anything that calls back into
    // this object during invalidate() already finds no presenter.
    if (const auto presenter = std::exchange(_modalAlertPresenter, nullptr)) {
        presenter->invalidate();
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->applicationDidExit(sharedFromThis<KSApplication>());
    }
    _network.processDidExit();
    _lifecycle.recalculateVoIPBehaviorForTerminationWithContext(*context);
    purgeAllCaches();
    _lifecycle.endTransientResumes();
    _statusBar.invalidateStatusBarStyleOverridesAssertions();
    // Goes back to the style the application's info declares, as in the constructor, so that a
    // style adopted while running does not carry over into the next launch.
    _whitePointAdaptivityStyle = _appInfo->whitePointAdaptivityStyle();
    clearStateSettings();
    _lifecycle.updateProcessState(nullptr);
    _lifecycle.setActivationState(KSApplicationActivationState::NotRunning);
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationDidExitNotification),
                                              sharedFromThis<KSApplication>());
}

// One shared context is enough. If the section has stored "a" and "b", asking with "b" and "c"
// gives true and asking with "c" alone gives false. An unknown section or an empty set of contexts
// suppresses nothing.
bool KSApplication::shouldSuppressAlertForSuppressionContextsSectionIdentifier(
    const std::set<std::string>& contexts, const std::string& sectionIdentifier) const {
    const auto stored = _alertSuppressionContextsBySectionIdentifier.find(sectionIdentifier);
    if (stored == _alertSuppressionContextsBySectionIdentifier.end()) {
        return false;
    }
    return std::any_of(contexts.begin(), contexts.end(),
                       [&](const std::string& context) { return stored->second.contains(context); });
}

// Requests are counted, so each true needs its own false. A false with nothing open is ignored
// instead of wrapping the count. The notification goes out only when the visible answer changes:
// two starts followed by two stops post twice, at the first start and the last stop.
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

void KSApplication::setDefaultValueForKeyBundleIdentifier(const Value& value, const std::string& key,
                                                          const std::string& bundleIdentifier) {
    if (const auto store = RWSApplicationDataStore::storeForApplication(bundleIdentifier)) {
        store->setObjectForKey(value, key);
    }
}

// The order of the sources depends on the scheme. Without one, the stored value wins and the
// built-in table is the fallback. With one, the table entry for identifier, hyphen and scheme
// comes first, for instance "com.example.app-demo", and the value stored under the plain
// identifier comes last. A table entry of the wrong type counts as missing.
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

// The store is read once and the answer kept, so the mark must be changed through
// _setRecentlyUpdated(), which updates both. A direct write to the store would go unnoticed by
// this object.
bool KSApplication::_isRecentlyUpdated() const {
    if (!_recentlyUpdated) {
        _recentlyUpdated =
            _dataStore->safeObjectForKeyOfType(KSApplicationRecentlyUpdatedKey, Value::Type::Boolean)
                .boolValue();
    }
    return *_recentlyUpdated;
}

// System and internal applications are never shown as new, whatever is stored for them. That test
// comes before the cache, so for them the store is not even read.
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

// Stored value and cached value change before the post, so an icon that asks again on hearing the
// notification gets the new answer. Setting the mark to what it already is does nothing, which
// spares the icon needless updates.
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

// The uninstalled flag is set first and the notification is posted last, so observers who react to
// it find the schedule invalidated and the bundle and snapshot manifest already let go.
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

// Stores the result of copyActivationSettings() instead of the caller's own object. Passing null
// empties the record.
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
    const std::shared_ptr<const WKProcessState> state = _lifecycle.processState();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithNameSkipIfNil(state, "processState", true);
        builder.appendObjectWithName(_activation.record(), "activation");
        builder.appendObjectWithName(_deactivation.record(), "deactivation");
        builder.appendObjectWithName(_process.record(), "process");
        builder.appendObjectWithName(_state.record(), "state");
    });
    return builder;
}

// Only the absence of a badge is remembered; a badge that exists is read from the store on each
// call. The flag is therefore a promise that the store holds none, and setBadge() must reset it,
// or a badge set later would stay hidden.
Value KSApplication::badgeNumberOrString() const {
    if (_knownToHaveNoBadge) {
        return Value();
    }
    Value badge = _dataStore->objectForKey(KSApplicationBadgeKey);
    _knownToHaveNoBadge = badge.isNull();
    return badge;
}

// Accepts null, a string or a number and ignores the rest. Null and the number 0 both clear. With
// 3 stored, setting 0 records the clear time, stores null and, for an application that is not a
// system one, removes its delivered notifications. Setting 3 again returns early. A string is kept
// as given, so the text "0" is a badge and not a clear.
void KSApplication::setBadge(const Value& badgeNumberOrString) {
    KS_ASSERT_MAIN_THREAD();
    if (!badgeNumberOrString.isNull() && !badgeNumberOrString.isString() && !badgeNumberOrString.isNumber()) {
        return;
    }
    const bool clears = badgeNumberOrString.isNull() ||
                        (badgeNumberOrString.isNumber() && badgeNumberOrString.doubleValue() == 0);
    const Value badge = clears ? Value() : badgeNumberOrString;
    // Read before the write because the old value is needed twice: to skip an unchanged badge, and
    // to tell a real clear from clearing an application that had no badge, which must leave its
    // notifications alone.
    const Value stored = this->badgeNumberOrString();
    if (!stored.isNull() && stored == badge) {
        return;
    }
    if (clears) {
        _lastBadgeClearTime = Clock::current().now().timeIntervalSinceReferenceDate();
    }
    _dataStore->setObjectForKey(badge, std::string(KSApplicationBadgeKey));
    // Must follow the write and precede the post: icons that react to the notification call
    // badgeNumberOrString(), which trusts this flag without looking at the store.
    _knownToHaveNoBadge = clears;
    // A badge the user has seen cleared takes the application's delivered
    // notifications with it; the system's own applications keep theirs.
    if (clears && !stored.isNull() && !isSystemApplication()) {
        UserNotificationServer::sharedInstance()->removeAllDeliveredNotificationsForBundleIdentifier(_bundleIdentifier);
    }
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                              sharedFromThis<KSApplication>());
}

// Writes only the first time, so repeated calls cost a read and no further store write.
void KSApplication::noteBadgeSetLocally() {
    if (!badgeHasBeenSetLocally()) {
        _dataStore->setObjectForKey(Value(true), std::string(KSApplicationHasSetBadgeLocallyKey));
    }
}

bool KSApplication::badgeHasBeenSetLocally() const {
    return _dataStore->objectForKey(KSApplicationHasSetBadgeLocallyKey).boolValue(false);
}

// Says whether removal is possible at all, before the per-application permission in
// isUninstallAllowed(). A removable system application also needs a device with an application
// store. The friend finder must in addition have its profile setting at an explicit yes; each
// other state of that setting counts as no.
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

// Only a system application may name its own icon class. An instance is made and thrown away just
// to check that the class really is a KSApplicationIconClass; a name that fails the check gives
// null, as if none had been given.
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
        // Candidates run from most to least specific and the first file found wins. For a base of
        // "Icon", and supposing a width of 60, a scale above 1 tries the 2 and 3 scale suffixes,
        // then "Icon-120", "Icon-60" and "Icon". At scale 1, also assumed while the scale is
        // unknown, only the last two are tried. A key with no matching file is left out, and
        // looking it up gives nullopt.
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

// Once support is settled, a Removable application needs no further permission. The stored flag is
// thus consulted only for a removable system application, and a missing flag counts as allowed.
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

// The order of the tests decides. Alert text gets the real name even while caches are being
// deleted, so that an alert can still name the application. Everywhere else the cleaning label
// replaces the name, on the car display too, and only after that does the car display's own name
// apply.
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

// Passes on only numbers and strings, so a stored value of another type reaches the icon as no
// badge value.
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
    KSShellServices::current().applications().applicationController()->uninstallApplication(sharedFromThis<KSApplication>());
    return true;
}

// Launching is refused for as long as the cache deletion assertion is held, the same condition
// under which the icon shows its cleaning label.
bool KSApplication::iconAllowsLaunch(const KSLeafIcon&) const {
    return _appInfo->isEnabled() && !isCacheCleaningTerminationAssertionHeld(_bundleIdentifier);
}

bool KSApplication::iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                                  const std::shared_ptr<Object>& context) {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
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
    // A policy can exist only if there is a host, so once the policy has been tested the host can
    // be used below without another check.
    const std::optional<KSModelsHost::CarLaunchPolicy> policy =
        host ? host->carLaunchPolicyForApplicationContext(*this, context) : std::nullopt;
    if (!policy) {
        return false;
    }
    // The assistant is tried first, but its success does not end the launch: an application that
    // can also appear on the car screen is launched there as well. If the assistant declines, the
    // same branch serves as the fallback. When the car screen is no option, the result is simply
    // whether the assistant took over.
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

// A style set at run time overrides the one declared in the application's info. Clearing the state
// settings, as an exit does, therefore brings the declared style back. wallpaperStyle() and
// isTranslucent() derive from this value, so they change with it.
std::int64_t KSApplication::backgroundStyle() const {
    const Value style = objectForStateSetting(kKSStateSettingBackgroundStyle);
    return style.isNumber() ? style.integerValue() : _appInfo->defaultBackgroundStyle();
}

std::int64_t KSApplication::wallpaperStyle() const { return KSWallpaperStyleForBackgroundStyle(backgroundStyle()); }

bool KSApplication::isTranslucent() const { return wallpaperStyle() != KSWallpaperStyleHidden; }

// The fixed sizes apply only to a classic application on the main screen, recognised by its
// address and not by its size. Mode 2, for example, gives 320 by 568. On another screen, or when
// not classic, the screen's own bounds are used, and a mode outside 1 to 4 yields a
// default-constructed size.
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

// Takes the text before the first colon of the activation URL: "demo:item" gives "demo". Text
// without a colon, with a leading colon, or starting with something other than a letter, such as
// "1a:b", gives nullopt. The cast to unsigned char is needed because std::isalpha is undefined for
// negative character values.
std::optional<std::string> KSApplication::urlScheme() const {
    const Value url = objectForActivationSetting(kKSAppActivationSettingURL);
    const std::string text = url.isString() ? url.stringValue() : std::string();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return std::nullopt;
    }
    return text.substr(0, colon);
}

const std::optional<std::string>& KSApplication::defaultLaunchImageFile() const {
    return _appInfo->defaults().launchImageFile;
}

// Only an application that behaves as the caller has more than its declared wish to consider. For
// it, a call in progress or a matching URL scheme forces the launch without an image. The scheme
// is compared by prefix, so longer schemes that begin with either word match too.
bool KSApplication::shouldLaunchPNGless() const {
    if (!_appInfo->behavesAsCaller())
        return _appInfo->wantsLaunchWithoutPNG();
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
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
    // The info may map the request to another style, and it is the mapped one that is compared and
    // stored. A request that maps to the current style returns false and leaves the scene alone.
    const std::int64_t style = _appInfo->backgroundStyleForRequestedBackgroundStyle(requestedStyle);
    if (style == backgroundStyle()) {
        return false;
    }
    // Has to come before the hosting colour is set, because isTranslucent() below reads the style
    // back from this setting.
    setObjectForStateSetting(Value(static_cast<long long>(style)), kKSStateSettingBackgroundStyle);
    if (const auto scene = _scenes.mainScene(); scene && scene->hostManager()) {
        scene->hostManager()->setDefaultBackgroundColorWhileHosting(KSAppBackgroundColorForStyle(!isTranslucent()));
    }
    return true;
}

// ---- The record's scenes on each display, the displays it may use, what its
// main scene starts with, and its smaller per-application services: the
// volume display per audio category, the entitlements that keep the
// notification centre away, reachability, media, the launch watchdog's
// extension and activation assertions.

namespace {

// The start of a launch the user asked for, with the running performance test's name.
constexpr std::uint32_t kUserLaunchInitiationTracePoint = 0x24000005;
// The telephony data connections that are cellular.
constexpr std::int32_t kFirstCellularDataConnectionType = 2;
// Both ends of the range are included: types 2 and 7 count as cellular, 1 and 8 do not.
constexpr std::int32_t kLastCellularDataConnectionType = 7;

constexpr std::string_view kDisallowNotificationCenterEntitlement =
    "com.orvane.kestrine.disallowNotificationCenter";
constexpr double kSetupWatchdogExtension = 20.0;
constexpr double kDownloadWatchdogExtension = 10.0;

} // namespace

// ---- Entitlements

bool KSApplication::_hasBooleanYesEntitlement(std::string_view key) const {
    const Value& entitlement = _appInfo->entitlements()[key];
    // The type test keeps text from counting as a grant: an entitlement stored as a string is
    // refused whatever it says, and so is a missing one.
    return (entitlement.isBoolean() || entitlement.isNumber()) && entitlement.boolValue(false);
}

bool KSApplication::suppressesNotificationCenter() const {
    return _hasBooleanYesEntitlement(kDisallowNotificationCenterEntitlement);
}

// ---- The system volume display

bool KSApplication::showSystemVolumeHUDForCategory(const std::string& category) const {
    // The optional set has three meanings: no set shows the display for each category, an empty
    // set hides it for all of them, and a filled set hides it only for the categories it lists.
    if (!_suppressVolumeHudCategories) {
        return true;
    }
    return !_suppressVolumeHudCategories->empty() && !_suppressVolumeHudCategories->contains(category);
}

// An empty category addresses the whole display: enabling drops the set, disabling stores an empty
// one. A named category is added to the set or taken out of it. With "a" and "b" disabled,
// enabling "a" leaves "b" hidden.
void KSApplication::setSystemVolumeHUDEnabledForCategory(bool enabled, const std::string& category) {
    if (category.empty()) {
        _suppressVolumeHudCategories =
            enabled ? std::nullopt : std::optional<std::set<std::string>>(std::in_place);
        return;
    }
    if (enabled) {
        if (_suppressVolumeHudCategories) {
            _suppressVolumeHudCategories->erase(category);
            // Once the last listed category has been enabled the set has to go, because an empty
            // set left behind would mean that the display is hidden for every category.
            if (_suppressVolumeHudCategories->empty()) {
                _suppressVolumeHudCategories.reset();
            }
        }
        return;
    }
    if (!_suppressVolumeHudCategories) {
        _suppressVolumeHudCategories.emplace();
    }
    _suppressVolumeHudCategories->insert(category);
}

// ---- Reachability

bool KSApplication::isReachabilitySupported() const {
    // Anything but an explicit no counts as supported, so the answer stays yes for a flag that has
    // not been set.
    return flagForStateSetting(kKSStateSettingReachabilitySupported) != SWSettingFlagNo;
}

void KSApplication::setReachabilitySupported(bool supported) {
    const bool wasSupported = isReachabilitySupported();
    setFlagForStateSetting(SWSettingFlagForBool(supported), kKSStateSettingReachabilitySupported);
    // Only the step from supported to unsupported needs more work, which is why the old answer is
    // read before the flag is written. Reachability is then ended only if this application is the
    // first one in the foreground list and its process is running in the foreground; another
    // application's use of it is left undisturbed.
    if (!wasSupported || supported) {
        return;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const auto foreground =
        host ? host->mainDisplayForegroundApplications() : std::vector<std::shared_ptr<KSApplication>>{};
    const std::shared_ptr<KSApplication> front = foreground.empty() ? nullptr : foreground.front();
    const std::shared_ptr<const WKProcessState> state = front ? front->lifecycle().processState() : nullptr;
    if (front && front->isSameExecutableAsApplication(this) && state &&
        state->taskState() == WKProcessTaskState::Running &&
        state->visibility() == WKProcessVisibility::Foreground) {
        host->deactivateReachability();
    }
}

// ---- Media

bool KSApplication::isNowPlayingApplication() const {
    if (boolForActivationSetting(kKSAppActivationSettingAsNowPlaying)) {
        return true;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const std::int32_t nowPlaying = host ? host->nowPlayingProcessPID() : 0;
    // The test for a positive number is needed because pid() gives -1 without a process and the
    // lookup gives 0 without a host; neither may pass for a match.
    return nowPlaying > 0 && nowPlaying == pid();
}

bool KSApplication::isNowRecordingApplication() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    return isRunning() && host && host->nowRecordingApplication().get() == this;
}

bool KSApplication::isRecordingAudio() const {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // This method is const, so its shared pointer is to a const object; the cast is there because
    // the host's call takes a pointer to a non-const one.
    return host && host->isApplicationRecordingAudio(
                       std::const_pointer_cast<KSApplication>(sharedFromThis<KSApplication>()));
}

void KSApplication::setNowPlayingWithAudio(bool nowPlayingWithAudio) {
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->setApplicationNowPlayingWithAudio(sharedFromThis<KSApplication>(), nowPlayingWithAudio);
    }
}

// ---- Launch

double KSApplication::watchdogExtension() const {
    // The two extensions add up: the setup application with downloads under way gets 20 + 10 = 30,
    // another application with downloads gets 10, and without either reason the result is 0. The
    // controller may not exist yet, in which case no application counts as setup.
    double extension = 0;
    const std::shared_ptr<KSApplicationController> applications =
        KSShellServices::current().applications().applicationControllerIfExists();
    const std::shared_ptr<KSApplication> setup = applications ? applications->setupApplication() : nullptr;
    if (setup && setup->bundleIdentifier() == _bundleIdentifier) {
        extension += kSetupWatchdogExtension;
    }
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (host && host->hasApplicationDownloads()) {
        extension += kDownloadWatchdogExtension;
    }
    return extension;
}

void KSApplication::noteDidOpenURL(const std::string& url) {
    NotificationCenter::defaultCenter()->post(
        std::string(KSApplicationURLDidOpenNotification), sharedFromThis<KSApplication>(),
        Value::Dictionary{{std::string(kKSNotificationKeyApplicationURL), Value(url)},
                          {std::string(kKSNotificationKeyDisplayIdentifier), Value(_bundleIdentifier)}});
}

// Does nothing unless a performance test is running, so ordinary launches leave no trace point
// here.
void KSApplication::markUserLaunchInitiationTime() {
    const std::optional<std::string>& name =
        KSShellServices::current().base().applicationTestingManager()->currentTestName();
    if (!name) {
        return;
    }
    // The trace carries the name's first 8 bytes, from a zeroed 16-byte copy of at most 16.
    std::array<char, 16> buffer{};
    std::memcpy(buffer.data(), name->data(), std::min(name->size(), buffer.size()));
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    // Example: for "ScrollTest" the first word holds the bytes of "Scro" and the second those of
    // "llTe", while the length sent is the full 10. For "Tap" the zeroed buffer fills the fourth
    // byte and the whole second word. Copying with memcpy avoids reading the characters through a
    // pointer of another type.
    std::memcpy(&first, buffer.data(), sizeof first);
    std::memcpy(&second, buffer.data() + sizeof first, sizeof second);
    KSTracePoint(kUserLaunchInitiationTracePoint,
                 {std::hash<std::string>{}(*name), name->size(), first, second});
}

// Resolves the listed host names ahead of use, and only on a cellular connection. An absent host,
// an empty list or another kind of connection ends it early, and entries that are not strings are
// skipped.
void KSApplication::preHeatDataLinkIfNecessary() {
    const Value& domains = _appInfo->domainsToPreheat();
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (!domains.isArray() || domains.arrayValue().empty() || !host) {
        return;
    }
    const std::int32_t connection = host->networkConditions().dataConnectionType;
    if (connection < kFirstCellularDataConnectionType || connection > kLastCellularDataConnectionType) {
        return;
    }
    for (const Value& domain : domains.arrayValue()) {
        if (domain.isString()) {
            DispatchQueue::global()->async(
                [name = domain.stringValue()] { HostNameResolver::resolveAndForget(name); });
        }
    }
}

// ---- Activation assertions

void KSApplication::bumpActivationCountBy(int delta) {
    // Only crossing zero has an effect. From 0, +1 calls activate(), another +1 changes just the
    // number, and -2 then calls deactivate(). The new count is checked before the member is
    // written, so each release must match an earlier bump.
    const int count = _activationAssertionCount + delta;
    KS_ASSERT(count >= 0, "activation count bump mismatch");
    const int previous = _activationAssertionCount;
    // Stored before activate() or deactivate() is called, so code that they run and that bumps the
    // count again starts from the current number.
    _activationAssertionCount = count;
    if (previous == 0 && count > 0) {
        activate();
    } else if (previous > 0 && count == 0) {
        deactivate();
    }
}
