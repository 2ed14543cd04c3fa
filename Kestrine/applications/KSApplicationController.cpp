#include "applications/KSApplicationController.h"

#include "applications/KSAppVisibilityPreferences.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationLibraryObserver.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSCameraApplication.h"
#include "applications/KSPaperhallApplication.h"
#include "applications/KSReverseCountedSemaphore.h"
#include "applications/KSSMSApplication.h"
#include "applications/KSWebApplication.h"
#include "base/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "rearward/RWSApplicationStateMonitor.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemApp.h"

#include <algorithm>
#include <utility>

namespace {

// Kernel trace points of the registry's creation and of its first load.
constexpr std::uint32_t kTraceCreationBegins = 730083048;
constexpr std::uint32_t kTraceCreationEnds = 730083052;
constexpr std::uint32_t kTraceInitialLoadBegins = 730071092;
constexpr std::uint32_t kTraceInitialLoadEnds = 730071096;

// The installation log the library keeps: entries of loads and of removals
// for an install or update go to the first, the others to the second.
constexpr int kInstallLog = 1;
constexpr int kRemovalLog = 2;

// Set before the registry exists, so kept apart from it.
struct SnapshotFlags {
    bool clearSystemAppSnapshotsWhenLoaded = false;
    bool clearAllLegacySnapshotsWhenLoaded = false;
};

SnapshotFlags& snapshotFlags() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<SnapshotFlags>::get([] { return std::make_shared<SnapshotFlags>(); });
}

Value arrayOfIdentifiers(const std::set<std::string>& identifiers) {
    Value::Array array;
    for (const std::string& identifier : identifiers) {
        array.emplace_back(identifier);
    }
    return Value(std::move(array));
}

std::set<std::string> identifiersOf(const KSApplicationLifecycleObserver::Applications& applications) {
    std::set<std::string> identifiers;
    for (const auto& info : applications) {
        if (!info->bundleIdentifier().empty()) {
            identifiers.insert(info->bundleIdentifier());
        }
    }
    return identifiers;
}

} // namespace

std::shared_ptr<KSApplicationController> KSApplicationController::sharedInstance() {
    return SharedInstance<KSApplicationController>::get([] {
        KS_ASSERT_MAIN_THREAD();
        KSTracePoint(kTraceCreationBegins);
        auto controller = std::make_shared<KSApplicationController>();
        controller->_start();
        KSTracePoint(kTraceCreationEnds);
        return controller;
    });
}

// The registry's storage takes its own lock, so this is safe from any
// thread; it answers nullptr until the registry has been made and stored.
std::shared_ptr<KSApplicationController> KSApplicationController::sharedInstanceIfExists() {
    return SharedInstance<KSApplicationController>::ifExists();
}

void KSApplicationController::_setClearSystemAppSnapshotsWhenLoaded(bool clear) {
    snapshotFlags().clearSystemAppSnapshotsWhenLoaded = clear;
}

bool KSApplicationController::_clearSystemAppSnapshotsWhenLoaded() {
    return snapshotFlags().clearSystemAppSnapshotsWhenLoaded;
}

void KSApplicationController::_setClearAllLegacySnapshotsWhenLoaded(bool clear) {
    snapshotFlags().clearAllLegacySnapshotsWhenLoaded = clear;
}

bool KSApplicationController::_clearAllLegacySnapshotsWhenLoaded() {
    return snapshotFlags().clearAllLegacySnapshotsWhenLoaded;
}

KSApplicationController::KSApplicationController()
    : _uninstallationReverseSemaphore(std::make_shared<KSReverseCountedSemaphore>()) {}

KSApplicationController::~KSApplicationController() {
    if (_appStateMonitor) {
        _appStateMonitor->invalidate();
    }
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        center->cancel(_visibilityNotificationToken);
    }
}

void KSApplicationController::_start() {
    _booting = true;
    const std::weak_ptr<KSApplicationController> weakSelf = sharedFromThis<KSApplicationController>();
    _restrictionController = std::make_shared<KSApplicationRestrictionController>(weakSelf);

    _appStateMonitor =
        RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority({}, kRWSApplicationStateAll, true);
    _appStateMonitor->setHandler([weakSelf](const Value& report) {
        const auto state = static_cast<std::uint32_t>(report[RWSApplicationStateKey].integerValue());
        const std::string bundleIdentifier =
            report[RWSApplicationStateDisplayIDKey].stringValue(std::string_view());
        DispatchQueue::main()->async([weakSelf, state, bundleIdentifier] {
            const auto self = weakSelf.lock();
            const auto application = self ? self->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
            if (application) {
                application->setApplicationState(state);
            }
        });
    });

    _appLibraryObserver = KSApplicationLibraryObserver::sharedInstance();
    _appLibraryObserver->addApplicationLifecycleObserver(sharedFromThis<KSApplicationController>());
    _appLibrary = _appLibraryObserver->appLibrary();

    _visibilityNotificationToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(KSAppIconVisibilityPreferencesChangedNotification), DispatchQueue::main(),
        [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_updateVisibilityOverrides();
            }
        });

    KSTracePoint(kTraceInitialLoadBegins);
    _loadApplicationsRemoved(_appLibrary->allInstalledApplications(), {});
    KSTracePoint(kTraceInitialLoadEnds);
    _booting = false;
}

KSApplicationController::Records KSApplicationController::_recordsSnapshot() const {
    std::lock_guard lock(_applicationsLock);
    return _applicationsByBundleIdentifer;
}

std::shared_ptr<KSApplication>
KSApplicationController::_lock_applicationWithBundleIdentifier(std::string_view bundleIdentifier) const {
    const auto found = _applicationsByBundleIdentifer.find(bundleIdentifier);
    return found == _applicationsByBundleIdentifer.end() ? nullptr : found->second;
}

std::shared_ptr<KSApplication>
KSApplicationController::applicationWithBundleIdentifier(std::string_view bundleIdentifier) const {
    std::lock_guard lock(_applicationsLock);
    return _lock_applicationWithBundleIdentifier(bundleIdentifier);
}

std::vector<std::string> KSApplicationController::allBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    std::lock_guard lock(_applicationsLock);
    identifiers.reserve(_applicationsByBundleIdentifer.size());
    for (const auto& [identifier, application] : _applicationsByBundleIdentifer) {
        identifiers.push_back(identifier);
    }
    return identifiers;
}

std::vector<std::shared_ptr<KSApplication>> KSApplicationController::allApplications() const {
    std::vector<std::shared_ptr<KSApplication>> applications;
    std::lock_guard lock(_applicationsLock);
    applications.reserve(_applicationsByBundleIdentifer.size());
    for (const auto& [identifier, application] : _applicationsByBundleIdentifer) {
        applications.push_back(application);
    }
    return applications;
}

std::vector<std::shared_ptr<KSApplication>> KSApplicationController::runningApplications() const {
    std::vector<std::shared_ptr<KSApplication>> running = allApplications();
    std::erase_if(running, [](const auto& application) { return !application->isRunning(); });
    return running;
}

std::vector<std::shared_ptr<KSApplication>> KSApplicationController::webApplications() const {
    std::vector<std::shared_ptr<KSApplication>> web = allApplications();
    std::erase_if(web, [](const auto& application) { return !application->isWebApplication(); });
    return web;
}

std::shared_ptr<KSApplication> KSApplicationController::applicationWithPid(int pid) const {
    std::shared_ptr<KSApplication> newest;
    for (const auto& application : runningApplications()) {
        if (application->pid() != pid) {
            continue;
        }
        if (newest) {
            const bool laterReport =
                application->processStateReportNumber() > newest->processStateReportNumber();
            const auto& stale = laterReport ? newest : application;
            KSLogCommon().error("Two running applications claim the pid %d: %{public}@ and %{public}@; "
                                "%{public}@ was reported earlier and is left out.",
                                pid, newest->bundleIdentifier(), application->bundleIdentifier(),
                                stale->bundleIdentifier());
            if (!laterReport) {
                continue;
            }
        }
        newest = application;
    }
    return newest;
}

std::vector<std::string> KSApplicationController::alwaysAvailableApplicationBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& application : allApplications()) {
        const bool platformApplication =
            application->isInternalApplication() || application->isSystemApplication();
        if (platformApplication && (application->hasHiddenTag() || application->isSetup())) {
            identifiers.push_back(application->bundleIdentifier());
        }
    }
    return identifiers;
}

std::shared_ptr<KSApplication> KSApplicationController::musicApplication() const {
    return applicationWithBundleIdentifier(kMusicApplicationBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::dataActivationApplication() const {
    return applicationWithBundleIdentifier(kDataActivationBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::setupApplication() const {
    return applicationWithBundleIdentifier(kSetupApplicationBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::mobilePhone() const {
    return applicationWithBundleIdentifier(kMobilePhoneBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::vidlinkApp() const {
    return applicationWithBundleIdentifier(kVidlinkBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::inCallServiceApp() const {
    return applicationWithBundleIdentifier(kInCallServiceBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::clockApplication() const {
    return applicationWithBundleIdentifier(kClockApplicationBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::cameraApplication() const {
    return applicationWithBundleIdentifier(kCameraApplicationBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::tunaraOutApplication() const {
    return applicationWithBundleIdentifier(kTunaraOutBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::loginApplication() const {
    return applicationWithBundleIdentifier(kLoginApplicationBundleIdentifier);
}

std::shared_ptr<KSApplication> KSApplicationController::probelarkApplication() const {
    return applicationWithBundleIdentifier(kProbelarkBundleIdentifier);
}

KSApplicationController::Applications
KSApplicationController::_knownApplications(const Applications& applications) const {
    Applications known;
    std::lock_guard lock(_applicationsLock);
    for (const auto& info : applications) {
        if (_lock_applicationWithBundleIdentifier(info->bundleIdentifier())) {
            known.push_back(info);
        }
    }
    return known;
}

void KSApplicationController::applicationsAdded(const Applications& applications) {
    KS_ASSERT_MAIN_THREAD();
    for (const std::string& identifier : _loadApplicationsRemoved(applications, {})) {
        const auto application = applicationWithBundleIdentifier(identifier);
        if (application && application->isSystemApplication()) {
            application->markRecentlyUpdated();
        }
    }
}

void KSApplicationController::applicationsModified(const Applications& applications) {
    KS_ASSERT_MAIN_THREAD();
    _loadApplicationsRemoved(applications, {});
}

void KSApplicationController::applicationsRemoved(const Applications& applications) {
    KS_ASSERT_MAIN_THREAD();
    const Applications known = _knownApplications(applications);
    if (!known.empty()) {
        _loadApplicationsRemoved({}, known);
    }
}

void KSApplicationController::applicationsDemoted(const Applications& applications) {
    KS_ASSERT_MAIN_THREAD();
    const Applications known = _knownApplications(applications);
    if (known.empty()) {
        return;
    }
    for (const auto& info : known) {
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(info->bundleIdentifier(), false,
                                                                             kRemovalReasonDemotion);
    }
    _sendInstalledAppsDidChangeNotificationRemovedModified({}, identifiersOf(known), {});
}

bool KSApplicationController::_loadApplicationWithoutMutatingIconState(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<WKApplicationInfo> info =
        _appLibrary->installedApplicationWithBundleIdentifier(bundleIdentifier);
    if (!info) {
        return false;
    }
    _loadApplicationsRemoved({info}, {});
    return true;
}

std::shared_ptr<KSApplication>
KSApplicationController::_makeRecord(const std::shared_ptr<KSApplicationInfo>& info) {
    const std::string& identifier = info->bundleIdentifier();
    if (info->isPaperhall()) {
        return KSApplication::withApplicationInfo<KSPaperhallApplication>(info);
    }
    if (info->type() == WKApplicationType::System) {
        if (identifier == kMessagesBundleIdentifier) {
            return KSApplication::withApplicationInfo<KSSMSApplication>(info);
        }
        if (identifier == kCameraApplicationBundleIdentifier) {
            return KSApplication::withApplicationInfo<KSCameraApplication>(info);
        }
        if (identifier.starts_with(KSWebApplication::kIdentifierPrefix)) {
            return KSApplication::withApplicationInfo<KSWebApplication>(info);
        }
    }
    return KSApplication::withApplicationInfo(info);
}

void KSApplicationController::_loadApplicationFromApplicationInfo(
    const std::shared_ptr<WKApplicationInfo>& info) {
    const std::string& identifier = info->bundleIdentifier();
    if (identifier.empty()) {
        _logLoadToInstallationLog(
            false, identifier,
            "Unable to add KSApplication; reason = No bundle identifier exists or the bundle is "
            "not an app bundle.");
        WKLogAppLibrary().info(
            "ERROR: Unable to load application because there is no bundle identifier "
            "(id=%{public}@) or the bundle is not an app bundle (url=%{public}@) for application "
            "proxy %@.",
            identifier, info->bundlePath(), info);
        return;
    }
    const auto appInfo = std::dynamic_pointer_cast<KSApplicationInfo>(info);
    const std::shared_ptr<KSApplication> application = appInfo ? _makeRecord(appInfo) : nullptr;
    if (!application) {
        _logLoadToInstallationLog(
            false, identifier,
            "Unable to add KSApplication; reason = KSApplication's initializer returned nil.");
        WKLogAppLibrary().info("ERROR: Unable to load application (id=%{public}@) because KSApplication's "
                               "initializer returned nil.",
                               identifier);
        return;
    }
    const std::shared_ptr<KSApplication> existing = applicationWithBundleIdentifier(identifier);
    if (existing && !(application->isSystemApplication() && !existing->isSystemApplication())) {
        return;
    }
    _logLoadToInstallationLog(true, identifier, "Added KSApplication.");
    if (existing) {
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(identifier, true,
                                                                             kRemovalReasonUpdate);
    }
    {
        std::lock_guard lock(_applicationsLock);
        _applicationsByBundleIdentifer[identifier] = application;
    }
    _registerVisibilityOverride(*application);
}

KSApplicationController::BundleIdentifiers
KSApplicationController::_loadApplicationsRemoved(const Applications& added, const Applications& removed) {
    Applications toLoad;
    Applications updated;
    Applications gone = removed;
    for (const auto& info : added) {
        // The shell's own information never becomes a record, whichever version of it this is.
        if (info->bundleIdentifier() == WKSystemAppBundleID()) {
            continue;
        }
        (applicationWithBundleIdentifier(info->bundleIdentifier()) ? updated : toLoad).push_back(info);
    }
    if (!updated.empty()) {
        WKLogAppLibrary().info("Reloading application states for '%@' as they have been updated.",
                               arrayOfIdentifiers(identifiersOf(updated)).description());
    }
    for (const auto& info : gone) {
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(info->bundleIdentifier(), false,
                                                                             kRemovalReasonRemoved);
    }
    for (const auto& info : updated) {
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(info->bundleIdentifier(), true,
                                                                             kRemovalReasonUpdate);
    }
    // One record at a time, each load's temporaries gone before the next.
    const auto loadEach = [&](Applications& batch) {
        std::erase_if(batch, [&](const std::shared_ptr<WKApplicationInfo>& info) {
            _loadApplicationFromApplicationInfo(info);
            if (applicationWithBundleIdentifier(info->bundleIdentifier())) {
                return false;
            }
            WKLogAppLibrary().error("*** Application failed to load in 'loadApplications': %{public}@",
                                    info->bundleIdentifier());
            gone.push_back(info);
            return true;
        });
    };
    loadEach(toLoad);
    loadEach(updated);

    const BundleIdentifiers addedIdentifiers = identifiersOf(toLoad);
    const BundleIdentifiers modifiedIdentifiers = identifiersOf(updated);
    _sendInstalledAppsDidChangeNotificationRemovedModified(addedIdentifiers, identifiersOf(gone),
                                                           modifiedIdentifiers);
    BundleIdentifiers loaded = addedIdentifiers;
    loaded.insert(modifiedIdentifiers.begin(), modifiedIdentifiers.end());
    return loaded;
}

void KSApplicationController::_removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(
    const std::string& bundleIdentifier, bool forInstall, std::string_view reason) {
    _logToInstallationLog(forInstall ? kInstallLog : kRemovalLog, true, bundleIdentifier,
                          "Removed KSApplication; reason = " + std::string(reason));
    if (const auto application = applicationWithBundleIdentifier(bundleIdentifier)) {
        application->prepareForUninstallation();
        _quitApplicationForRemoval(*application);
    }
    _dropVisibilityOverride(bundleIdentifier);
    std::lock_guard lock(_applicationsLock);
    _applicationsByBundleIdentifer.erase(bundleIdentifier);
}

void KSApplicationController::_quitApplicationForRemoval(const KSApplication& application) {
    const auto processManager = WKProcessManager::sharedInstanceIfExists();
    if (!processManager) {
        return;
    }
    for (const auto& process :
         processManager->applicationProcessesForBundleIdentifier(application.bundleIdentifier())) {
        if (process->isRunning()) {
            process->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::System,
                                                                     false, "uninstalling app", nullptr);
        }
    }
}

void KSApplicationController::_sendInstalledAppsDidChangeNotificationRemovedModified(
    const BundleIdentifiers& added, const BundleIdentifiers& removed, const BundleIdentifiers& modified) {
    Value userInfo(Value::Dictionary{});
    if (!added.empty()) {
        userInfo.set(std::string(KSInstalledApplicationsAddedBundleIDs), arrayOfIdentifiers(added));
    }
    if (!modified.empty()) {
        userInfo.set(std::string(KSInstalledApplicationsModifiedBundleIDs), arrayOfIdentifiers(modified));
    }
    if (!removed.empty()) {
        userInfo.set(std::string(KSInstalledApplicationsRemovedBundleIDs), arrayOfIdentifiers(removed));
    }
    if (userInfo.count() == 0) {
        return;
    }
    _restrictionController->noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(added, modified,
                                                                                        removed);
    NotificationCenter::defaultCenter()->post(std::string(KSInstalledApplicationsDidChangeNotification),
                                              sharedFromThis<KSApplicationController>(), userInfo);
    constexpr std::string_view kFormat =
        "Installed apps did change.\nAdded: %{public}@\nRemoved: %{public}@\nModified: %{public}@";
    const std::string addedText = arrayOfIdentifiers(added).description();
    const std::string removedText = arrayOfIdentifiers(removed).description();
    const std::string modifiedText = arrayOfIdentifiers(modified).description();
    WKLogAppLibrary().info(kFormat, addedText, removedText, modifiedText);
    KSLogCommon().log(kFormat, addedText, removedText, modifiedText);
}

void KSApplicationController::_logLoadToInstallationLog(bool success, const std::string& bundleIdentifier,
                                                        std::string_view description) const {
    if (!_booting) {
        _logToInstallationLog(kInstallLog, success, bundleIdentifier, description);
    }
}

void KSApplicationController::_logToInstallationLog(int log, bool success,
                                                    const std::string& bundleIdentifier,
                                                    std::string_view description) {
    WKLogAppLibrary().log("[installation log %d] step 0 %{public}@ %{public}@: %{public}@", log,
                          success ? "succeeded" : "failed", bundleIdentifier, description);
}

void KSApplicationController::uninstallApplication(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    const std::string identifier = application->bundleIdentifier();
    _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(identifier, false,
                                                                         kRemovalReasonUserRequested);
    _sendInstalledAppsDidChangeNotificationRemovedModified({}, {identifier}, {});
    _uninstallationReverseSemaphore->increment();
    const std::weak_ptr<KSApplicationController> weakSelf = sharedFromThis<KSApplicationController>();
    const std::shared_ptr<KSReverseCountedSemaphore> semaphore = _uninstallationReverseSemaphore;
    // A refused uninstall leaves the application installed: its record comes back.
    _appLibrary->uninstallApplicationWithOptionsCompletion(
        identifier, Value{{std::string(WKApplicationLibraryUninstallOptionUserInitiatedKey), Value(true)}},
        [weakSelf, semaphore, identifier](const std::optional<WKApplicationLibraryError>& error) {
            if (error) {
                WKLogAppLibrary().error("The uninstall of %{public}@ was refused: %{public}@", identifier,
                                        error->localizedDescription);
                DispatchQueue::main()->async([weakSelf, identifier] {
                    if (const auto self = weakSelf.lock()) {
                        self->_loadApplicationWithoutMutatingIconState(identifier);
                    }
                });
            }
            semaphore->decrement();
        });
}

bool KSApplicationController::waitForUninstallsToComplete() {
    KS_ASSERT_MAIN_THREAD();
    if (_uninstallationReverseSemaphore->waitWithTimeout(kUninstallWaitTimeout)) {
        return true;
    }
    KSLogCommon().error("Gave up waiting for %lld uninstalls to finish after %.0f seconds.",
                        static_cast<long long>(_uninstallationReverseSemaphore->count()),
                        kUninstallWaitTimeout);
    return false;
}

void KSApplicationController::_registerVisibilityOverride(const KSApplication& application) {
    const KSApplicationVisibilityOverride visibilityOverride = application.info()->visibilityOverride();
    if (visibilityOverride == KSApplicationVisibilityOverride::None) {
        return;
    }
    auto preferences = std::make_shared<KSAppVisibilityPreferences>(
        visibilityOverride == KSApplicationVisibilityOverride::VisibleByDefault,
        application.bundleIdentifier());
    if (!preferences->currentlyVisible()) {
        _cachedSystemAppsWithVisibilityOverrideHidden.reset();
    }
    _systemAppsVisibilityOverrides[application.bundleIdentifier()] = std::move(preferences);
}

void KSApplicationController::_dropVisibilityOverride(const std::string& bundleIdentifier) {
    const auto found = _systemAppsVisibilityOverrides.find(bundleIdentifier);
    if (found == _systemAppsVisibilityOverrides.end()) {
        return;
    }
    if (!found->second->currentlyVisible()) {
        _cachedSystemAppsWithVisibilityOverrideHidden.reset();
    }
    _systemAppsVisibilityOverrides.erase(found);
}

void KSApplicationController::_updateVisibilityOverrides() {
    KS_ASSERT_MAIN_THREAD();
    bool changed = false;
    for (const auto& [identifier, preferences] : _systemAppsVisibilityOverrides) {
        changed = preferences->update() || changed;
    }
    if (changed) {
        _cachedSystemAppsWithVisibilityOverrideHidden.reset();
        _restrictionController->noteVisibilityOverridesDidChange();
    }
}

void KSApplicationController::noteNeedsToRefreshVisiblityOverrides() {
    _updateVisibilityOverrides();
}

std::set<std::string> KSApplicationController::bundleIdentifiersWithVisibilityOverrideHidden() {
    KS_ASSERT_MAIN_THREAD();
    if (!_cachedSystemAppsWithVisibilityOverrideHidden) {
        BundleIdentifiers hidden;
        for (const auto& [identifier, preferences] : _systemAppsVisibilityOverrides) {
            if (!preferences->currentlyVisible()) {
                hidden.insert(identifier);
            }
        }
        _cachedSystemAppsWithVisibilityOverrideHidden = std::move(hidden);
    }
    return *_cachedSystemAppsWithVisibilityOverrideHidden;
}
