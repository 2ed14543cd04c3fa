#pragma once

#include "applications/KSApplicationLifecycleObserver.h"
#include "applications/KSApplicationRestrictionDataSource.h"
#include "base/KSSystemApplicationIdentifiers.h"

#include "welkin/WKApplicationTerminationAssertionServiceDelegate.h"
#include "welkin/WKTKApplicationServiceDelegate.h"

#include "foundation/Clock.h"
#include "foundation/Object.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSAppVisibilityPreferences;
class KSApplication;
class KSApplicationInfo;
class KSApplicationLibraryObserver;
class KSApplicationRestrictionController;
class KSReverseCountedSemaphore;
class RWSApplicationStateMonitor;
class WKApplicationInfo;
class WKApplicationLibrary;
class WKAppLibraryLogger;

// Posted on the in-process centre with the registry as object, on the main
// thread, when applications were added, updated or removed. The user info
// holds, under each key whose set is not empty, the bundle identifiers (an
// array of strings, sorted).
inline constexpr std::string_view KSInstalledApplicationsDidChangeNotification =
    "KSInstalledApplicationsDidChangeNotification";
inline constexpr std::string_view KSInstalledApplicationsAddedBundleIDs =
    "KSInstalledApplicationsAddedBundleIDs";
inline constexpr std::string_view KSInstalledApplicationsModifiedBundleIDs =
    "KSInstalledApplicationsModifiedBundleIDs";
inline constexpr std::string_view KSInstalledApplicationsRemovedBundleIDs =
    "KSInstalledApplicationsRemovedBundleIDs";

// Posted system-wide when an application changed its "KSIconVisibility" preference.
inline constexpr std::string_view KSAppIconVisibilityPreferencesChangedNotification =
    "com.orvane.kestrine.appIconVisibilityPreferencesChanged";

// The shell's registry of installed applications: one record (KSApplication)
// per bundle identifier, built from the scene host's application library when
// the registry is made and kept in step with it afterwards. The library's
// changes reach it as the workspace events of KSApplicationLibraryObserver;
// for each it makes, replaces or drops records, tells the restriction
// controller and posts KSInstalledApplicationsDidChangeNotification.
//
// It also answers the scene host's termination assertions and its
// applications' requests about themselves (badges, snapshots, wake dates,
// suspension), shows the silent ringer when an application plays audio the
// ringer switch mutes, and drops the records' caches when memory runs short.
//
// The look-ups are safe from any thread: one lock guards the map of records
// (not the records). Everything else is main thread only. A registry
// singleton, made on the main thread.
class KSApplicationController final : public Object,
                                      public KSApplicationLifecycleObserver,
                                      public KSApplicationRestrictionDataSource,
                                      public WKApplicationTerminationAssertionServiceDelegate,
                                      public WKTKApplicationServiceDelegate {
public:
    // The platform's own applications.
    static constexpr std::string_view kMusicApplicationBundleIdentifier = "com.orvane.Music";
    static constexpr std::string_view kSettingsApplicationBundleIdentifier = "com.orvane.Preferences";
    static constexpr std::string_view kDataActivationBundleIdentifier = "com.orvane.DataActivation";
    static constexpr std::string_view kSetupApplicationBundleIdentifier = "com.orvane.mauvelgreetel";
    static constexpr std::string_view kMobilePhoneBundleIdentifier = "com.orvane.mobilephone";
    static constexpr std::string_view kVidlinkBundleIdentifier = "com.orvane.vidlink";
    static constexpr std::string_view kInCallServiceBundleIdentifier = "com.orvane.incallservice";
    static constexpr std::string_view kClockApplicationBundleIdentifier = KSClockApplicationBundleIdentifier;
    static constexpr std::string_view kCameraApplicationBundleIdentifier = KSCameraApplicationBundleIdentifier;
    static constexpr std::string_view kTunaraOutBundleIdentifier = "com.orvane.TunaraOut";
    static constexpr std::string_view kLoginApplicationBundleIdentifier = "com.orvane.loginwindow";
    static constexpr std::string_view kProbelarkBundleIdentifier = "com.orvane.probelark";
    static constexpr std::string_view kMessagesBundleIdentifier = "com.orvane.messages";

    // How long waitForUninstallsToComplete waits at most.
    static constexpr TimeInterval kUninstallWaitTimeout = 10.0;

    // Reasons of the installation log's removal entries.
    static constexpr std::string_view kRemovalReasonUpdate = "Update";
    static constexpr std::string_view kRemovalReasonRemoved = "Removed from the system.";
    static constexpr std::string_view kRemovalReasonUserRequested = "User Requested";
    static constexpr std::string_view kRemovalReasonDemotion = "Demotion";

    static std::shared_ptr<KSApplicationController> create();
    // nullptr until sharedInstance has made the registry (also while it is
    // being made). Safe from any thread.

    // Process-wide flags that the build migration sets before the registry
    // exists; the registry reads them when it has loaded its applications.
    // false until set; the test harness clears them with the singletons.
    static void setClearSystemAppSnapshotsWhenLoaded(bool clear);
    static void setClearAllLegacySnapshotsWhenLoaded(bool clear);

    // Use sharedInstance.
    KSApplicationController();
    ~KSApplicationController() override;

    // Look-ups, safe from any thread.
    std::shared_ptr<KSApplication>
    applicationWithBundleIdentifier(std::string_view bundleIdentifier) const override;
    // By bundle identifier.
    std::vector<std::string> allBundleIdentifiers() const override;
    std::vector<std::shared_ptr<KSApplication>> allApplications() const override;
    std::vector<std::shared_ptr<KSApplication>> runningApplications() const;
    std::vector<std::shared_ptr<KSApplication>> webApplications() const;
    // The running record with that pid, or nullptr. When two running records
    // claim it (a pid reused before an exit was reported), the one whose
    // process was reported last is the answer, and the clash is logged.
    std::shared_ptr<KSApplication> applicationWithPid(int pid) const;
    std::vector<std::string> alwaysAvailableApplicationBundleIdentifiers() const override;

    const std::shared_ptr<KSApplicationRestrictionController>& restrictionController() const {
        return _restrictionController;
    }
    // Whether the library is downloading the application now: installing it,
    // or updating one already installed. Main thread only.
    bool hasInstallPlaceholderForBundleIdentifier(std::string_view bundleIdentifier) const;

    std::shared_ptr<KSApplication> musicApplication() const;
    std::shared_ptr<KSApplication> dataActivationApplication() const;
    std::shared_ptr<KSApplication> setupApplication() const;
    std::shared_ptr<KSApplication> mobilePhone() const;
    std::shared_ptr<KSApplication> vidlinkApp() const;
    std::shared_ptr<KSApplication> inCallServiceApp() const;
    std::shared_ptr<KSApplication> clockApplication() const;
    std::shared_ptr<KSApplication> cameraApplication() const;
    std::shared_ptr<KSApplication> tunaraOutApplication() const;
    std::shared_ptr<KSApplication> loginApplication() const;
    std::shared_ptr<KSApplication> probelarkApplication() const;

    // KSApplicationLifecycleObserver, inside the library's workspace events.
    void applicationsAdded(const Applications& applications) override;
    void applicationsModified(const Applications& applications) override;
    void applicationsRemoved(const Applications& applications) override;
    void applicationsDemoted(const Applications& applications) override;

    // Launches in the background the applications that come up on their own
    // and were put off while the registry was made: every one once the device
    // was unlocked since boot, else only the system applications. Run by
    // start-up's deferred work and at the first unlock.
    void autoLaunchAppsIfNecessaryAfterBoot();

    // Loads the installed application with that identifier, as when it is
    // added; false when the library has none.
    bool loadApplicationWithoutMutatingIconState(const std::string& bundleIdentifier);

    // The user's uninstall: the record goes at once, the library removes the
    // application in the background.
    void uninstallApplication(const std::shared_ptr<KSApplication>& application);
    // Blocks until every uninstall handed to the library has finished, or
    // kUninstallWaitTimeout has passed (logged); true when all finished.
    bool waitForUninstallsToComplete();

    // WKApplicationTerminationAssertionServiceDelegate. A critical assertion
    // is always allowed; one for an installation unless the application runs
    // in the foreground, plays as the now-playing application or records;
    // one for deleting caches only for a known application that is not
    // running (code -2 for an unknown one). Any other reason is refused.
    void serviceCanAcquireTerminationAssertionCompletionHandler(
        const std::shared_ptr<WKApplicationTerminationAssertionService>& service,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion,
        const CanAcquireCompletion& completion) override;
    // The application is ended, and its icons are told.
    void serviceDidAcquireTerminationAssertion(
        const std::shared_ptr<WKApplicationTerminationAssertionService>& service,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) override;
    // Its icons are told; once no assertion is left, an application that is
    // to come back on its own is launched in the background.
    void serviceDidRelinquishTerminationAssertion(
        const std::shared_ptr<WKApplicationTerminationAssertionService>& service,
        const std::shared_ptr<const WKSApplicationTerminationAssertion>& assertion) override;

    // The wake date the application asked for last, none when it passed.
    std::optional<Date> applicationNextWakeDate(std::string_view bundleIdentifier) const;

    // WKTKApplicationServiceDelegate, for the application's own record;
    // nothing happens for an unknown one (its badge query answers none).
    void applicationServiceSetBadgeValueForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>& service,
                                                            const Value& badgeValue,
                                                            const std::string& bundleIdentifier) override;
    void applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
        const std::shared_ptr<WKTKApplicationService>& service, const std::string& bundleIdentifier,
        const BadgeValueCompletion& completion) override;
    // Deletes the snapshots taken of the application's scenes.
    void applicationServiceDeleteAllSnapshotsForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>& service,
                                                                 const std::string& bundleIdentifier) override;
    void applicationServiceSetNextWakeDateForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>& service,
                                                              const std::optional<Date>& nextWakeDate,
                                                              const std::string& bundleIdentifier) override;
    // The shell goes home when the application is in the foreground.
    void applicationServiceSuspendApplicationWithBundleIdentifier(
        const std::shared_ptr<WKTKApplicationService>& service, const std::string& bundleIdentifier) override;

    // Icon visibility overrides (KSApplicationRestrictionDataSource).
    void noteNeedsToRefreshVisiblityOverrides() override;
    std::set<std::string> bundleIdentifiersWithVisibilityOverrideHidden() override;

    // An entry of the application library's installation log (step 0): what
    // the shell did with an application's records and icons. `log` is
    // WKAppLibraryLogger::kInstallationLog or kRemovalLog.
    static void logToInstallationLog(int log, bool success, const std::string& bundleIdentifier,
                                     std::string_view description);
    // The application library's logger those entries go to.
    static std::shared_ptr<WKAppLibraryLogger> installationLogger();

private:
    friend class KSApplicationControllerTestApi;
    static bool _clearSystemAppSnapshotsWhenLoaded();

    static bool _clearAllLegacySnapshotsWhenLoaded();

    using BundleIdentifiers = std::set<std::string>;
    using Records = std::map<std::string, std::shared_ptr<KSApplication>, std::less<>>;

    void _start();
    // The registry's copy of the map.
    Records _recordsSnapshot() const;
    // Reads the map; the lock must be held.
    std::shared_ptr<KSApplication>
    _lock_applicationWithBundleIdentifier(std::string_view bundleIdentifier) const;
    // The records among `applications` that the registry holds.
    Applications _knownApplications(const Applications& applications) const;

    static std::shared_ptr<KSApplication> _makeRecord(const std::shared_ptr<KSApplicationInfo>& info);
    void _loadApplicationFromApplicationInfo(const std::shared_ptr<WKApplicationInfo>& info);
    // Loads `added` and removes `removed`; answers the identifiers loaded (added and updated).
    BundleIdentifiers _loadApplicationsRemoved(const Applications& added, const Applications& removed);
    void _removeApplicationsFromModelWithBundleIdentifierForInstallWithReason(
        const std::string& bundleIdentifier, bool forInstall, std::string_view reason);
    void _sendInstalledAppsDidChangeNotificationRemovedModified(const BundleIdentifiers& added,
                                                                const BundleIdentifiers& removed,
                                                                const BundleIdentifiers& modified);
    // Ends the record's processes: it is being removed.
    static void _quitApplicationForRemoval(const KSApplication& application);
    // Loads are not logged while the registry is being made.
    void _logLoadToInstallationLog(bool success, const std::string& bundleIdentifier,
                                   std::string_view description) const;

    // The audio system's notices: a lost server connection registers again;
    // on a tablet, muted audio playing shows the silent ringer once per
    // application between two locks.
    void _registerForAudioSystemControllerNotifications();
    void _unregisterForAudioSystemControllerNotifications();
    void _mediaServerConnectionDied();
    void _unusuallyMutedAudioPlaying(std::int32_t pid);
    void _lockStateChanged(bool locked);
    void _memoryWarningReceived();

    // A launch on boot or install, made on the main queue once the caller's
    // loop is over, when the application still wants it.
    static void _autoLaunchIfNecessaryOnBootOrInstall(const std::shared_ptr<KSApplication>& application);

    void _registerVisibilityOverride(const KSApplication& application);
    void _dropVisibilityOverride(const std::string& bundleIdentifier);
    void _updateVisibilityOverrides();

    mutable std::mutex _applicationsLock;
    Records _applicationsByBundleIdentifer;

    std::map<std::string, std::shared_ptr<KSAppVisibilityPreferences>> _systemAppsVisibilityOverrides;
    std::optional<BundleIdentifiers> _cachedSystemAppsWithVisibilityOverrideHidden;
    int _visibilityNotificationToken = 0;

    // The applications the silent ringer was shown for since the last lock.
    std::optional<std::set<std::shared_ptr<KSApplication>>> _applicationsPlayingMutedAudioSinceLastLock;

    std::shared_ptr<RWSApplicationStateMonitor> _appStateMonitor;
    bool _booting = false;
    std::set<std::shared_ptr<KSApplication>> _appsToAutoLaunchAfterBoot;
    std::shared_ptr<KSApplicationRestrictionController> _restrictionController;
    std::shared_ptr<KSApplicationLibraryObserver> _appLibraryObserver;
    std::shared_ptr<WKApplicationLibrary> _appLibrary;
    const std::shared_ptr<KSReverseCountedSemaphore> _uninstallationReverseSemaphore;
};
