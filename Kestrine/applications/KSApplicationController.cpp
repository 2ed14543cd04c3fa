/*
 * Holds the shell's one record per bundle identifier and keeps the records in step with the
 * application library. create() builds the object and _start() then hooks up the observers and
 * does the first load. Library changes mostly run through _loadApplicationsRemoved(), which drops
 * records, makes new ones, announces the result and starts applications that launch themselves;
 * demotions and user uninstalls drop records directly. The record map has its own lock, while most
 * other state belongs to the main thread. System services reach the records through the delegate
 * methods, which look them up by identifier on each call.
 */
#include "applications/KSApplicationController.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSAppVisibilityPreferences.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationLibraryObserver.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSApplicationWakeSchedule.h"
#include "applications/KSCameraApplication.h"
#include "applications/KSLaunchIntent.h"
#include "applications/KSPaperhallApplication.h"
#include "applications/KSReverseCountedSemaphore.h"
#include "applications/KSSMSApplication.h"
#include "applications/KSWebApplication.h"
#include "base/KSDeviceClass.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "icons/KSLeafIconDataSource.h"
#include "icons/KSModelsHost.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "audio/AudioSystemController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "rearward/RWSApplicationStateMonitor.h"
#include "toolkit/TKMemoryWarning.h"
#include "welkin/WKAppLibraryLogger.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKTKApplicationService.h"
#include "welkin/WKWorkspaceLog.h"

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
constexpr int kInstallLog = WKAppLibraryLogger::kInstallationLog;
constexpr int kRemovalLog = WKAppLibraryLogger::kRemovalLog;

// Set before the registry exists, so kept apart from it.
struct SnapshotFlags {
    // _start() reads both flags after its first load, so setting one later flushes nothing by
    // itself.
    bool clearSystemAppSnapshotsWhenLoaded = false;
    bool clearAllLegacySnapshotsWhenLoaded = false;
};

// The flags are plain bools without a lock, hence the main thread check on each access.
SnapshotFlags& snapshotFlags() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<SnapshotFlags>::get([] { return std::make_shared<SnapshotFlags>(); });
}

// Process states the event server reports.
constexpr std::uint32_t kBackgroundTaskSuspendedState = 2;
constexpr std::uint32_t kForegroundRunningState = 8;
// The process launch intent of a launch in the background.
constexpr std::int64_t kBackgroundProcessLaunchIntent = 1;

// Whatever an icon of the application shows may have changed.
void noteIconDataSourceDidChange(const std::shared_ptr<KSApplication>& application) {
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification), application);
}

// The set is already sorted and free of duplicates, so equal sets give equal arrays.
Value arrayOfIdentifiers(const std::set<std::string>& identifiers) {
    Value::Array array;
    for (const std::string& identifier : identifiers) {
        array.emplace_back(identifier);
    }
    return Value(std::move(array));
}

// Entries must not be null. Empty identifiers are left out, so information without one never shows
// up in a notification.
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

std::shared_ptr<KSApplicationController> KSApplicationController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTraceCreationBegins);
    auto controller = std::make_shared<KSApplicationController>();
    // _start() calls sharedFromThis(), which works only once a shared_ptr owns the object. That is
    // why this is a second step and not part of the constructor.
    controller->_start();
    KSTracePoint(kTraceCreationEnds);
    return controller;
}

std::shared_ptr<KSApplicationController> KSApplicationServices::applicationController() {
    return _made(_applicationController, &KSApplicationController::create);
}

// The registry's storage takes its own lock, so this is safe from any
// thread; it answers nullptr until the registry has been made and stored.

void KSApplicationController::setClearSystemAppSnapshotsWhenLoaded(bool clear) {
    snapshotFlags().clearSystemAppSnapshotsWhenLoaded = clear;
}

bool KSApplicationController::_clearSystemAppSnapshotsWhenLoaded() {
    return snapshotFlags().clearSystemAppSnapshotsWhenLoaded;
}

void KSApplicationController::setClearAllLegacySnapshotsWhenLoaded(bool clear) {
    snapshotFlags().clearAllLegacySnapshotsWhenLoaded = clear;
}

bool KSApplicationController::_clearAllLegacySnapshotsWhenLoaded() {
    return snapshotFlags().clearAllLegacySnapshotsWhenLoaded;
}

KSApplicationController::KSApplicationController()
    : _uninstallationReverseSemaphore(std::make_shared<KSReverseCountedSemaphore>()) {}

// The monitor is null if _start() never ran. The system centre is asked for only if it exists, so
// that tearing down does not create it.
KSApplicationController::~KSApplicationController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_appStateMonitor) {
        _appStateMonitor->invalidate();
    }
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        center->cancel(_visibilityNotificationToken);
    }
}

void KSApplicationController::_start() {
    // While this is set, loads write nothing to the installation log and applications that launch
    // themselves are collected instead of started.
    _booting = true;
    // The closures below capture this weak pointer. The monitor belongs to this object, so a
    // strong capture in its handler would form a cycle and the destructor would never run.
    const std::weak_ptr<KSApplicationController> weakSelf = sharedFromThis<KSApplicationController>();
    // Needed before the first load, which reports its changes to the restriction controller
    // without checking for null.
    _restrictionController = std::make_shared<KSApplicationRestrictionController>(weakSelf);

    _appStateMonitor =
        RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority({}, kRWSApplicationStateAll, true);
    _appStateMonitor->setHandler([weakSelf](const Value& report) {
        const auto state = static_cast<std::uint32_t>(report[RWSApplicationStateKey].integerValue());
        // A report without an identifier gives an empty string, which matches no record because
        // empty identifiers are never loaded.
        const std::string bundleIdentifier =
            report[RWSApplicationStateDisplayIDKey].stringValue(std::string_view());
        // State and identifier are taken out of the report first, and the record is looked up only
        // on the main queue. An application removed in the meantime is then simply not found.
        DispatchQueue::main()->async([weakSelf, state, bundleIdentifier] {
            const auto self = weakSelf.lock();
            const auto application = self ? self->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
            if (application) {
                application->lifecycle().setApplicationState(state);
            }
        });
    });

    _appLibraryObserver = KSShellServices::current().applications().applicationLibraryObserver();
    // Observing starts before the installed list is read further down. In the other order, a
    // change between the two steps would be missed.
    _appLibraryObserver->addApplicationLifecycleObserver(sharedFromThis<KSApplicationController>());
    _appLibrary = _appLibraryObserver->appLibrary();

    // Delivered on the main queue because _updateVisibilityOverrides() insists on the main thread.
    // The token is kept so that the destructor can cancel the registration.
    _visibilityNotificationToken = SystemNotificationCenter::sharedInstance()->registerDispatch(
        std::string(KSAppIconVisibilityPreferencesChangedNotification), DispatchQueue::main(),
        [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_updateVisibilityOverrides();
            }
        });

    WKApplicationTerminationAssertionService::sharedInstance()->setDelegate(
        sharedFromThis<KSApplicationController>());
    WKTKApplicationService::sharedInstance()->setDelegate(sharedFromThis<KSApplicationController>());
    _registerForAudioSystemControllerNotifications();
    const auto center = NotificationCenter::defaultCenter();
    // A notification without the lock state counts as unlocked, which leaves the muted audio list
    // as it is.
    center->addObserver(weakSelf, std::string(KSDeviceLockStateChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_lockStateChanged(
                                    notification.userInfo()[kKSNotificationKeyDeviceLockState].boolValue(false));
                            }
                        });
    // The first unlock releases the applications that autoLaunchAppsIfNecessaryAfterBoot() had to
    // leave waiting.
    center->addObserver(weakSelf, std::string(KSFUserAuthenticatedForFirstTimeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->autoLaunchAppsIfNecessaryAfterBoot();
                            }
                        });
    center->addObserver(weakSelf, std::string(TKApplicationDidReceiveMemoryWarningNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_memoryWarningReceived();
                            }
                        });

    KSTracePoint(kTraceInitialLoadBegins);
    // The registry is still empty, so what loads here is announced as added, not as modified.
    _loadApplicationsRemoved(_appLibrary->allInstalledApplications(), {});
    KSTracePoint(kTraceInitialLoadEnds);
    // What a build migration left to flush, once the applications are known.
    if (_clearSystemAppSnapshotsWhenLoaded()) {
        for (const std::shared_ptr<KSApplication>& application : allApplications()) {
            // This flag covers system and internal applications only; the flag below covers every
            // record and its legacy images too.
            if (application->isSystemApplication() || application->info()->isInternalApplication()) {
                application->snapshots().flushSnapshotsForAllScenes();
            }
        }
    }
    if (_clearAllLegacySnapshotsWhenLoaded()) {
        for (const std::shared_ptr<KSApplication>& application : allApplications()) {
            application->snapshots().flushSnapshotsForAllScenesIncludingAllLegacyImages();
        }
    }
    // Cleared only after the first load. From here on, an added application that launches itself
    // is started straight from its load.
    _booting = false;
}

KSApplicationController::Records KSApplicationController::_recordsSnapshot() const {
    // The map is copied under the lock, so the caller can walk it without holding anything. The
    // records themselves are shared, not copied.
    std::lock_guard lock(_applicationsLock);
    return _applicationsByBundleIdentifer;
}

std::shared_ptr<KSApplication>
KSApplicationController::_lock_applicationWithBundleIdentifier(std::string_view bundleIdentifier) const {
    // The caller must already hold _applicationsLock. _knownApplications() uses this form to do a
    // whole batch of lookups under one lock.
    const auto found = _applicationsByBundleIdentifer.find(bundleIdentifier);
    return found == _applicationsByBundleIdentifer.end() ? nullptr : found->second;
}

std::shared_ptr<KSApplication>
KSApplicationController::applicationWithBundleIdentifier(std::string_view bundleIdentifier) const {
    // The lock covers the lookup only. The returned shared_ptr keeps the record alive even if it
    // is dropped from the registry right afterwards.
    std::lock_guard lock(_applicationsLock);
    return _lock_applicationWithBundleIdentifier(bundleIdentifier);
}

std::vector<std::string> KSApplicationController::allBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    // Taken before reserve(), because the map's size is shared state too.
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
    // Works on a copy, so isRunning() is called on the records without the registry lock being
    // held.
    std::vector<std::shared_ptr<KSApplication>> running = allApplications();
    std::erase_if(running, [](const auto& application) { return !application->isRunning(); });
    return running;
}

bool KSApplicationController::hasInstallPlaceholderForBundleIdentifier(
    std::string_view bundleIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    // Before _start() has fetched the observer there are no placeholders to look at.
    if (!_appLibraryObserver) {
        return false;
    }
    return std::ranges::any_of(_appLibraryObserver->placeholders(),
                               [bundleIdentifier](const auto& placeholder) {
                                   return placeholder && placeholder->bundleIdentifier() == bundleIdentifier;
                               });
}

std::vector<std::shared_ptr<KSApplication>> KSApplicationController::webApplications() const {
    std::vector<std::shared_ptr<KSApplication>> web = allApplications();
    std::erase_if(web, [](const auto& application) { return !application->isWebApplication(); });
    return web;
}

// Walks the running applications and keeps the best match so far in `newest`. If two claim the
// pid, the one with the higher report number wins: with A at 5 and B at 9 the answer is B,
// whichever comes first. With equal numbers the one met first stays.
std::shared_ptr<KSApplication> KSApplicationController::applicationWithPid(int pid) const {
    std::shared_ptr<KSApplication> newest;
    for (const auto& application : runningApplications()) {
        if (application->pid() != pid) {
            continue;
        }
        if (newest) {
            const bool laterReport = application->lifecycle().processStateReportNumber() >
                                     newest->lifecycle().processStateReportNumber();
            // Exactly one of the two is stale: the earlier pick if this report is later, otherwise
            // this application.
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

// Takes only system or internal applications, and of those the ones with a hidden tag and the
// setup application.
std::vector<std::string> KSApplicationController::alwaysAvailableApplicationBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& application : allApplications()) {
        const bool platformApplication =
            application->info()->isInternalApplication() || application->isSystemApplication();
        if (platformApplication && (application->hasHiddenTag() || application->isSetup())) {
            identifiers.push_back(application->bundleIdentifier());
        }
    }
    return identifiers;
}

// Like the lookups that follow, down to probelarkApplication(), this gives nullptr while no record
// exists, so callers have to check.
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
    // The lock ends with this function. The callers then remove records, which takes the same lock
    // again.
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
    // The returned identifiers include applications that already had a record and were reloaded,
    // so an update that arrives as an addition is marked too.
    for (const std::string& identifier : _loadApplicationsRemoved(applications, {})) {
        const auto application = applicationWithBundleIdentifier(identifier);
        // The record is looked up again and may be null, because observers of the change
        // notification have run since the load.
        if (application && application->isSystemApplication()) {
            application->markRecentlyUpdated();
        }
    }
}

void KSApplicationController::applicationsModified(const Applications& applications) {
    KS_ASSERT_MAIN_THREAD();
    // Whether this is an update is decided by the registry, not by the library's word: a modified
    // application without a record is loaded and announced as added.
    _loadApplicationsRemoved(applications, {});
}

void KSApplicationController::applicationsRemoved(const Applications& applications) {
    KS_ASSERT_MAIN_THREAD();
    // Without this filter, the removal of an application that never had a record would still be
    // logged and announced.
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
        // Demotion bypasses _loadApplicationsRemoved() to log its own reason. The `false` sends
        // the entry to the removal log.
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(info->bundleIdentifier(), false,
                                                                             kRemovalReasonDemotion);
    }
    // Sent once for the batch, after the last record is gone, so observers never see it half
    // removed.
    _sendInstalledAppsDidChangeNotificationRemovedModified({}, identifiersOf(known), {});
}

// Starts what the first load collected. Before the first unlock only system applications are
// started; the others stay in the set until a later call, such as the one on first authentication.
void KSApplicationController::autoLaunchAppsIfNecessaryAfterBoot() {
    KS_ASSERT_MAIN_THREAD();
    if (_appsToAutoLaunchAfterBoot.empty()) {
        return;
    }
    const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
    // No authentication controller counts as not unlocked yet.
    const bool unlockedSinceBoot = authentication && authentication->hasAuthenticatedAtLeastOnceSinceBoot();
    for (auto it = _appsToAutoLaunchAfterBoot.begin(); it != _appsToAutoLaunchAfterBoot.end();) {
        if (unlockedSinceBoot || (*it)->isSystemApplication()) {
            _autoLaunchIfNecessaryOnBootOrInstall(*it);
            // erase() returns the next element, so the walk goes on with a valid iterator. The
            // launch itself is only queued by the call above, so it cannot change the set during
            // the loop.
            it = _appsToAutoLaunchAfterBoot.erase(it);
        } else {
            ++it;
        }
    }
}

void KSApplicationController::_autoLaunchIfNecessaryOnBootOrInstall(const std::shared_ptr<KSApplication>& application) {
    // Asked again here although the load asked before, since an application may have waited from
    // boot until the first unlock.
    if (!application->lifecycle().shouldAutoLaunchOnBootOrInstall(true)) {
        return;
    }
    // Queued so that the load or loop that called this finishes first. The closure holds the
    // record, which therefore lives until the block has run.
    DispatchQueue::main()->async([application] {
        // Set before the launch is requested, so the background intent is already on the record
        // when the host acts.
        application->setObjectForActivationSetting(Value(kBackgroundProcessLaunchIntent),
                                                   kKSAppActivationSettingProcessLaunchIntent);
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            host->launch({.bundleIdentifier = application->bundleIdentifier(),
                          .source = KSLaunchSource::Background,
                          .background = true});
        }
    });
}

// Reads the information afresh from the library. An application that still has a record is treated
// as an update: the old record is dropped and its processes are ended. True means that the library
// knows the application, not that a record was made.
bool KSApplicationController::loadApplicationWithoutMutatingIconState(const std::string& bundleIdentifier) {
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
    // Tested before the type, so a paperhall gets its own class whether or not it is a system
    // application.
    if (info->isPaperhall()) {
        return KSApplication::withApplicationInfo<KSPaperhallApplication>(info);
    }
    // The special classes are kept to system applications; a user application with one of these
    // identifiers gets a plain record.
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
    // The identifier is the registry's key, so nothing can be filed without one.
    // _loadApplicationsRemoved() notices the absent record and takes the information out of the
    // batch.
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
    // Information of another class than KSApplicationInfo gives null here and ends in the same
    // failure as a record that could not be made.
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
    // Updated applications lost their old record before loading, so one found here normally comes
    // from the same batch. It stays unless the new one is a system application and it is not: user
    // then system replaces, while system then user, or two of a kind, keeps the first.
    if (existing && !(application->isSystemApplication() && !existing->isSystemApplication())) {
        return;
    }
    _logLoadToInstallationLog(true, identifier, "Added KSApplication.");
    if (existing) {
        // Must come before the new record is stored, because removal erases by identifier and
        // would otherwise take the new one out.
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(identifier, true,
                                                                             kRemovalReasonUpdate);
    }
    {
        // The braces keep the lock to the map write, so the override is registered without it.
        std::lock_guard lock(_applicationsLock);
        _applicationsByBundleIdentifer[identifier] = application;
    }
    _registerVisibilityOverride(*application);
}

KSApplicationController::BundleIdentifiers
KSApplicationController::_loadApplicationsRemoved(const Applications& added, const Applications& removed) {
    // The core of each load. Applications already on record go to `updated` and the rest to
    // `toLoad`; `gone` starts with the removals and grows by whatever fails to load. With A and B
    // updated and B failing, A is announced as modified and B as removed.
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
    // Runs before the loads, so the entries that failed loads add to `gone` later are announced
    // but not removed a second time.
    for (const auto& info : gone) {
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(info->bundleIdentifier(), false,
                                                                             kRemovalReasonRemoved);
    }
    // The old records have to go first. The load keeps an existing record of the same kind, so an
    // update from system to system would otherwise leave the old one in place.
    for (const auto& info : updated) {
        _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(info->bundleIdentifier(), true,
                                                                             kRemovalReasonUpdate);
    }
    // One record at a time, each load's temporaries gone before the next.
    const auto loadEach = [&](Applications& batch) {
        std::erase_if(batch, [&](const std::shared_ptr<WKApplicationInfo>& info) {
            _loadApplicationFromApplicationInfo(info);
            // The load returns nothing, so success is read from the registry: an identifier with a
            // record counts as loaded.
            if (applicationWithBundleIdentifier(info->bundleIdentifier())) {
                return false;
            }
            WKLogAppLibrary().error("*** Application failed to load in 'loadApplications': %{public}@",
                                    info->bundleIdentifier());
            // A failed update has already lost its old record, so it is reported as removed.
            // Returning true also drops it from the batch, which keeps it out of the added and
            // modified sets.
            gone.push_back(info);
            return true;
        });
    };
    loadEach(toLoad);
    loadEach(updated);

    // Built only now, because loadEach() has cut the failures out of both batches.
    const BundleIdentifiers addedIdentifiers = identifiersOf(toLoad);
    const BundleIdentifiers modifiedIdentifiers = identifiersOf(updated);
    // Announced before the launches below, so observers know a new application before it starts.
    _sendInstalledAppsDidChangeNotificationRemovedModified(addedIdentifiers, identifiersOf(gone),
                                                           modifiedIdentifiers);
    // Only added applications launch themselves; an update does not restart one here.
    for (const std::string& identifier : addedIdentifiers) {
        const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(identifier);
        // Observers have just run and may have changed the registry, hence the check for null.
        if (!application || !application->lifecycle().shouldAutoLaunchOnBootOrInstall(true)) {
            continue;
        }
        if (_booting) {
            // During the first load the user may not have unlocked the device yet, so
            // autoLaunchAppsIfNecessaryAfterBoot() decides later.
            _appsToAutoLaunchAfterBoot.insert(application);
        } else {
            _autoLaunchIfNecessaryOnBootOrInstall(application);
        }
    }
    BundleIdentifiers loaded = addedIdentifiers;
    loaded.insert(modifiedIdentifiers.begin(), modifiedIdentifiers.end());
    return loaded;
}

void KSApplicationController::_removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(
    const std::string& bundleIdentifier, bool forInstall, std::string_view reason) {
    // `forInstall` does nothing but choose the log. The entry is written even if there is no
    // record, and also while booting, unlike the entries of _logLoadToInstallationLog().
    logToInstallationLog(forInstall ? kInstallLog : kRemovalLog, true, bundleIdentifier,
                          "Removed KSApplication; reason = " + std::string(reason));
    if (const auto application = applicationWithBundleIdentifier(bundleIdentifier)) {
        // The record is told first and its processes are ended afterwards, while it is still in
        // the registry.
        application->prepareForUninstallation();
        _quitApplicationForRemoval(*application);
    }
    _dropVisibilityOverride(bundleIdentifier);
    // Taken last: the lookup above takes the same lock itself, and the record's own code should
    // not run under it.
    std::lock_guard lock(_applicationsLock);
    _applicationsByBundleIdentifer.erase(bundleIdentifier);
}

void KSApplicationController::_quitApplicationForRemoval(const KSApplication& application) {
    // A manager that was never created has no processes to end, and asking this way does not
    // create one.
    const auto processManager = WKProcessManager::sharedInstanceIfExists();
    if (!processManager) {
        return;
    }
    // An application can have more than one process, so each running one is ended. No completion
    // is passed, so the removal does not wait for them to exit.
    for (const auto& process :
         processManager->applicationProcessesForBundleIdentifier(application.bundleIdentifier())) {
        if (process->isRunning()) {
            process->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::System,
                                                                     false, "uninstalling app", nullptr);
        }
    }
}

// The sets come in the order added, removed, modified. A key appears in the user info only if its
// set is not empty, so observers must expect absent keys.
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
    // With no key set nothing has changed, and neither the restriction controller nor the
    // observers are bothered.
    if (userInfo.count() == 0) {
        return;
    }
    // Told before the notification goes out, so that observers find the restrictions already up to
    // date. The order here is added, modified, removed, unlike this method's own parameters.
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
    // The first load goes over everything installed and would fill the log with entries that are
    // no installs. Failures are left out as well as successes.
    if (!_booting) {
        logToInstallationLog(kInstallLog, success, bundleIdentifier, description);
    }
}

void KSApplicationController::logToInstallationLog(int log, bool success,
                                                    const std::string& bundleIdentifier,
                                                    std::string_view description) {
    installationLogger()->logToAggregateInstallationLogStepSuccessBundleIDDescription(log, 0, success,
                                                                                     bundleIdentifier, description);
}

std::shared_ptr<WKAppLibraryLogger> KSApplicationController::installationLogger() {
    return WKAppLibraryLogger::sharedInstance();
}

// Drops the record and announces the removal at once, then asks the library to uninstall. The
// application is therefore gone from the shell before the library has answered, and a refusal has
// to bring it back.
void KSApplicationController::uninstallApplication(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    // Copied, because the identifier is needed after the record is dropped and again in the
    // completion.
    const std::string identifier = application->bundleIdentifier();
    _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(identifier, false,
                                                                         kRemovalReasonUserRequested);
    _sendInstalledAppsDidChangeNotificationRemovedModified({}, {identifier}, {});
    // Counted before the library is asked, so the completion's decrement cannot come ahead of it.
    _uninstallationReverseSemaphore->increment();
    const std::weak_ptr<KSApplicationController> weakSelf = sharedFromThis<KSApplicationController>();
    // Captured apart from the controller, so the count goes down even if the controller no longer
    // exists.
    const std::shared_ptr<KSReverseCountedSemaphore> semaphore = _uninstallationReverseSemaphore;
    // A refused uninstall leaves the application installed: its record comes back.
    _appLibrary->uninstallApplicationWithOptionsCompletion(
        identifier, Value{{std::string(WKApplicationLibraryUninstallOptionUserInitiatedKey), Value(true)}},
        [weakSelf, semaphore, identifier](const std::optional<WKApplicationLibraryError>& error) {
            if (error) {
                WKLogAppLibrary().error("The uninstall of %{public}@ was refused: %{public}@", identifier,
                                        error->localizedDescription);
                // The reload asserts the main thread, so it is queued there. It finds no record
                // and announces the application as added.
                DispatchQueue::main()->async([weakSelf, identifier] {
                    if (const auto self = weakSelf.lock()) {
                        self->loadApplicationWithoutMutatingIconState(identifier);
                    }
                });
            }
            // Runs on success and on refusal, or a waiter would sit out the whole timeout. It does
            // not wait for the queued reload, which cannot run while the main thread is blocked in
            // waitForUninstallsToComplete().
            semaphore->decrement();
        });
}

// Blocks the main thread until the count of running uninstalls is down or the timeout has passed,
// so only a decrement from another thread can end it early. On false, uninstalls may still finish
// later.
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
    // Applications without an override never enter the map, so for them the later drop has nothing
    // to do.
    if (visibilityOverride == KSApplicationVisibilityOverride::None) {
        return;
    }
    auto preferences = std::make_shared<KSAppVisibilityPreferences>(
        visibilityOverride == KSApplicationVisibilityOverride::VisibleByDefault,
        application.bundleIdentifier());
    // The cache lists hidden identifiers only. An application that starts out visible does not
    // change it, so the cache is kept.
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
    // Read before the erase below destroys the entry. As when registering, only a hidden
    // application affects the cache.
    if (!found->second->currentlyVisible()) {
        _cachedSystemAppsWithVisibilityOverrideHidden.reset();
    }
    _systemAppsVisibilityOverrides.erase(found);
}

// Lets each override reread its preference and passes on a real change only, so a notification
// that alters nothing costs no further work.
void KSApplicationController::_updateVisibilityOverrides() {
    KS_ASSERT_MAIN_THREAD();
    bool changed = false;
    for (const auto& [identifier, preferences] : _systemAppsVisibilityOverrides) {
        // update() stands first on purpose: with `changed ||` in front, the operator would skip
        // the remaining updates after the first change.
        changed = preferences->update() || changed;
    }
    if (changed) {
        // Cleared before the restriction controller is told, so that a hidden set requested in
        // response is built from the new values.
        _cachedSystemAppsWithVisibilityOverrideHidden.reset();
        _restrictionController->noteVisibilityOverridesDidChange();
    }
}

// --- Termination assertions

void KSApplicationController::serviceCanAcquireTerminationAssertionCompletionHandler(
    const std::shared_ptr<WKApplicationTerminationAssertionService>&,
    const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion,
    const CanAcquireCompletion& completion) {
    using Error = WKSApplicationTerminationAssertionErrorCode;
    // Stays empty when the assertion is granted. The answer depends on the reason: critical is
    // always granted, installation and cache deletion depend on what the application is doing, and
    // any other reason is denied.
    std::optional<Error> error;
    const std::string& bundleIdentifier = assertion->bundleID();
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier);
    const std::string& reason = assertion->reason();
    // Deliberately empty: no error means granted, even for an application without a record.
    if (reason == WKSApplicationTerminationAssertionReasonCritical) {
    } else if (reason == WKSApplicationTerminationAssertionReasonInstallation) {
        // Without a record there is nothing to interrupt, as with a first install, so the
        // assertion is granted.
        if (application) {
            const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
            const bool foregroundRunning =
                application->lifecycle().applicationState() == kForegroundRunningState;
            // Playing counts only if this application's process is the one now playing, and it
            // counts as false without a host.
            const bool playing = host && application->pid() == host->nowPlayingProcessPID() &&
                                 host->isNowPlayingApplicationPlaying();
            const bool recording = application->isRecordingAudio();
            // One of the three is enough to deny, so an install does not cut off something the
            // user is seeing, hearing or recording.
            if (foregroundRunning || playing || recording) {
                WKLogWorkspace().info("denying installation termination assertion for %{public}@ -- "
                                      "foregroundRunning:%d nowPlayingAndIsPlaying:%d recordingAudio:%d",
                                      bundleIdentifier, foregroundRunning, playing, recording);
                error = Error::Denied;
            }
        }
    } else if (reason == WKSApplicationTerminationAssertionReasonCacheDeletion) {
        // Unlike an installation, clearing caches needs a known application, and its absence has
        // an error code of its own.
        if (!application) {
            WKLogWorkspace().info("not found from cache delete termination assertion for bundleID:%{public}@",
                                  bundleIdentifier);
            error = Error::NoSuchApplication;
        } else if (application->lifecycle().applicationState() > kBackgroundTaskSuspendedState) {
            WKLogWorkspace().info(
                "denying cache delete termination assertion -- bundleID:%{public}@ appState:%{public}@",
                bundleIdentifier,
                KSApplicationLifecycle::stringForApplicationState(
                    application->lifecycle().applicationState()));
            error = Error::Denied;
        }
    } else {
        WKLogWorkspace().info("denying termination assertion -- bundleID:%{public}@ unknown reason:'%{public}@' ",
                              bundleIdentifier, reason);
        error = Error::Denied;
    }
    // Called once, before this method returns, whatever the outcome.
    if (completion) {
        completion(error);
    }
}

void KSApplicationController::serviceDidAcquireTerminationAssertion(
    const std::shared_ptr<WKApplicationTerminationAssertionService>&,
    const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) {
    // An assertion can name an application without a record, for example during its first install;
    // there is then nothing to end.
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(assertion->bundleID());
    if (!application) {
        WKLogWorkspace().info("termination assertion acquired (app not found):%{public}@", assertion->description());
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        // Holding the assertion means that the application must not run, so it is ended as soon as
        // the assertion is acquired.
        host->terminateApplication(application, WKSApplicationTerminationReason::TerminationAssertion, false,
                                   "termination assertion acquired: (" + assertion->description() + ")");
    }
    // Posted after the termination request, and even without a host, because the icon may show
    // that the application is held.
    noteIconDataSourceDidChange(application);
}

void KSApplicationController::serviceDidRelinquishTerminationAssertion(
    const std::shared_ptr<WKApplicationTerminationAssertionService>&,
    const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) {
    WKLogWorkspace().info("termination assertion relinquished: %{public}@", assertion->description());
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(assertion->bundleID());
    if (!application) {
        return;
    }
    noteIconDataSourceDidChange(application);
    // An application that is to come back on its own comes back once nothing holds it.
    const bool returns =
        application->lifecycle().shouldAutoLaunchForVoIP() ||
        !application->objectForActivationSetting(kKSAppActivationSettingLaunchOptions).isNull();
    // Several assertions can hold one application. With two, releasing the first only refreshes
    // the icon, and releasing the second starts the application.
    if (!application->lifecycle().isAnyTerminationAssertionHeld() && returns) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            // The application may be running again by now, so the host is asked to launch it only
            // if it is not.
            host->launchIfNotRunning({.bundleIdentifier = application->bundleIdentifier(),
                                      .source = KSLaunchSource::Restart,
                                      .background = true});
        }
    }
}

// --- What applications ask about themselves

void KSApplicationController::applicationServiceSetBadgeValueForBundleIdentifier(
    const std::shared_ptr<WKTKApplicationService>&, const Value& badgeValue, const std::string& bundleIdentifier) {
    // A badge for an application without a record is dropped and not kept for a later install.
    if (const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier)) {
        application->setBadge(badgeValue);
    }
}

void KSApplicationController::applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
    const std::shared_ptr<WKTKApplicationService>&, const std::string& bundleIdentifier,
    const BadgeValueCompletion& completion) {
    if (!completion) {
        return;
    }
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier);
    // An unknown application is answered with a null value, so the caller gets a reply either way.
    completion(application ? application->badgeNumberOrString() : Value());
}

void KSApplicationController::applicationServiceDeleteAllSnapshotsForBundleIdentifier(
    const std::shared_ptr<WKTKApplicationService>&, const std::string& bundleIdentifier) {
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier);
    if (application) {
        application->snapshots().deleteAllSnapshots();
    }
}

void KSApplicationController::applicationServiceSetNextWakeDateForBundleIdentifier(
    const std::shared_ptr<WKTKApplicationService>&, const std::optional<Date>& nextWakeDate,
    const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier);
    // The wake schedule belongs to the record, so a date for an unknown application is not stored.
    if (!application) {
        return;
    }
    application->wakeSchedule()->setApplicationNextWakeDate(nextWakeDate);
}

std::optional<Date> KSApplicationController::applicationNextWakeDate(std::string_view bundleIdentifier) const {
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier);
    // Gives no date for an unknown application, so callers cannot tell that case from an
    // application without a wake date.
    return application ? application->wakeSchedule()->applicationNextWakeDate() : std::nullopt;
}

void KSApplicationController::applicationServiceSuspendApplicationWithBundleIdentifier(
    const std::shared_ptr<WKTKApplicationService>&, const std::string& bundleIdentifier) {
    const std::shared_ptr<KSApplication> application = applicationWithBundleIdentifier(bundleIdentifier);
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (application && host) {
        // Suspending is left to the host, which is asked to return home; the process is not
        // touched from here.
        host->returnHomeIfApplicationIsForeground(application);
    }
}

// --- Audio, lock and memory

void KSApplicationController::_registerForAudioSystemControllerNotifications() {
    const auto audio = AudioSystemController::sharedInstance();
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSApplicationController> weakSelf = sharedFromThis<KSApplicationController>();
    // Tied to the audio controller fetched above, so the same notification from another sender is
    // ignored.
    center->addObserver(weakSelf, std::string(AudioSystemControllerServerConnectionDiedNotification), audio,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->_mediaServerConnectionDied();
                            }
                        });
    // The silent ringer hint is a matter for tablets; elsewhere the observer is never added, and
    // unregistering it later finds nothing.
    if (KSDeviceIsTablet()) {
        center->addObserver(weakSelf, std::string(AudioSystemControllerUnusuallyMutedAudioIsPlayingNotification), audio,
                            [weakSelf](const Notification& notification) {
                                if (const auto self = weakSelf.lock()) {
                                    self->_unusuallyMutedAudioPlaying(static_cast<std::int32_t>(
                                        notification.userInfo()[kAudioSystemControllerUnusuallyMutedAudioPIDKey]
                                            .integerValue()));
                                }
                            });
    }
}

void KSApplicationController::_unregisterForAudioSystemControllerNotifications() {
    const auto center = NotificationCenter::defaultCenter();
    // The null sender makes the removal independent of which audio controller instance the
    // observer was added for.
    center->removeObserver(this, AudioSystemControllerServerConnectionDiedNotification, nullptr);
    center->removeObserver(this, AudioSystemControllerUnusuallyMutedAudioIsPlayingNotification, nullptr);
}

// Registers afresh after the connection is lost. Unregistering first keeps the observers from
// doubling, which would handle each notification twice.
void KSApplicationController::_mediaServerConnectionDied() {
    _unregisterForAudioSystemControllerNotifications();
    _registerForAudioSystemControllerNotifications();
}

// Shows the silent ringer display once per application between two locks. An application that
// plays muted audio three times brings it up once, and again only after the device has been
// locked.
void KSApplicationController::_unusuallyMutedAudioPlaying(std::int32_t pid) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<KSApplication> application = applicationWithPid(pid);
    // A pid that matches no running application is ignored. Records are compared, not identifiers,
    // so a reloaded application counts as a new one.
    if (!application ||
        (_applicationsPlayingMutedAudioSinceLastLock && _applicationsPlayingMutedAudioSinceLastLock->contains(application))) {
        return;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->presentSilentRingerHUD();
    }
    if (!_applicationsPlayingMutedAudioSinceLastLock) {
        _applicationsPlayingMutedAudioSinceLastLock.emplace();
    }
    // Noted even without a host to show the display, so the application is passed over until the
    // next lock in that case too.
    _applicationsPlayingMutedAudioSinceLastLock->insert(application);
}

void KSApplicationController::_lockStateChanged(bool locked) {
    KS_ASSERT_MAIN_THREAD();
    // Only locking starts a new round; unlocking keeps the list.
    if (locked) {
        _applicationsPlayingMutedAudioSinceLastLock.reset();
    }
}

void KSApplicationController::_memoryWarningReceived() {
    // Goes over a copy of the list, so the purging runs without the registry lock.
    for (const auto& application : allApplications()) {
        application->purgeAllCaches();
    }
}

void KSApplicationController::noteNeedsToRefreshVisiblityOverrides() {
    _updateVisibilityOverrides();
}

std::set<std::string> KSApplicationController::bundleIdentifiersWithVisibilityOverrideHidden() {
    KS_ASSERT_MAIN_THREAD();
    // An unset cache means not worked out yet, while an empty set is a valid result and is not
    // computed again. Whatever changes what is hidden has to reset it, as the override methods
    // above do.
    if (!_cachedSystemAppsWithVisibilityOverrideHidden) {
        BundleIdentifiers hidden;
        for (const auto& [identifier, preferences] : _systemAppsVisibilityOverrides) {
            if (!preferences->currentlyVisible()) {
                hidden.insert(identifier);
            }
        }
        _cachedSystemAppsWithVisibilityOverrideHidden = std::move(hidden);
    }
    // Returned by value, so the caller's set is unaffected when the cache is reset.
    return *_cachedSystemAppsWithVisibilityOverrideHidden;
}
