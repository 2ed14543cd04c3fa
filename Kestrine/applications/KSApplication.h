#pragma once

#include "applications/KSActivationSettingsForwarding.h"
#include "applications/KSApplicationClassicMode.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationLifecycle.h"
#include "applications/KSApplicationNetworkUse.h"
#include "applications/KSApplicationScenes.h"
#include "applications/KSApplicationSnapshots.h"
#include "applications/KSApplicationStatusBar.h"
#include "applications/KSDeactivationSettingsForwarding.h"
#include "applications/KSDisplaySettings.h"
#include "applications/KSProcessSettingsForwarding.h"
#include "applications/KSStateSettingsForwarding.h"
#include "icons/KSLeafIconDataSource.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSApplicationModalAlertPresenting;
class KSApplicationWakeSchedule;
class SWPluginClass;
class TKRemoteApplication;
class TKScreen;
class WKSDisplay;
class WKSMutableSceneClientSettings;
class WKSSceneSettings;
class TKStatusBarStyleRequest;
class RWSApplicationDataStore;
class RWSProcessAssertion;
class SWAnimationSettings;
class SWTimer;
class VGApplicationSnapshot;
class VGApplicationSnapshotManifest;
class VGApplicationSnapshotSortDescriptor;
class SWBundle;
class UserDefaults;
class WKApplicationProcess;
class WKApplicationProcessExitContext;
class WKProcessState;
class WKSApplicationDataStore;
class WKScene;
class WKSceneSnapshot;
class WKSceneSnapshotContext;

// Posted on the in-process centre with the record as object, on the main
// thread. The activation state changed; no user info.
inline constexpr std::string_view KSApplicationActivationStateDidChangeNotification =
    "KSApplicationActivationStateDidChange";
// The process state changed; the user info holds the previous state (an
// unsigned number) under KSApplicationStateDidChangePreviousStateKey.
inline constexpr std::string_view KSApplicationStateDidChangeNotification = "KSApplicationStateDidChange";
inline constexpr std::string_view KSApplicationStateDidChangePreviousStateKey = "previousState";

// Posted on the in-process centre with the record as object, at the end of
// the clean-up after its process exited; no user info.
inline constexpr std::string_view KSApplicationDidExitNotification = "KSApplicationDidExitNotification";

// Posted on the in-process centre with the record as object, on the main
// thread, whenever the application's stored snapshots changed. The user info
// holds a number under KSApplicationSnapshotChangedSequenceUserInfoKey that
// grows by 1 with every such post of the record.
inline constexpr std::string_view KSApplicationSnapshotChangedNotification =
    "KSApplicationSnapshotChangedNotification";
inline constexpr std::string_view KSApplicationSnapshotChangedSequenceUserInfoKey =
    "KSApplicationSnapshotChangedSequenceUserInfoKey";

// Posted on the in-process centre with the record as object when
// showsProgress() flips; no user info.
inline constexpr std::string_view KSApplicationShowsProgressChangedNotification =
    "KSApplicationShowsProgressChangedNotification";

// Posted on the in-process centre with the record as object when the
// application opened a URL; the user info holds the URL under
// kKSNotificationKeyApplicationURL and the bundle identifier under
// kKSNotificationKeyDisplayIdentifier.
inline constexpr std::string_view KSApplicationURLDidOpenNotification = "KSApplicationURLDidOpenNotification";

// The tag of applications the home screen never shows.
inline constexpr std::string_view KSApplicationHiddenTag = "hidden";

// Values kept for an application in its event-server data store; they
// survive restarts of the shell.
inline constexpr std::string_view KSApplicationIsNewlyInstalledKey = "KSApplicationIsNewlyInstalled";
inline constexpr std::string_view KSApplicationRecentlyUpdatedKey = "KSApplicationRecentlyUpdated";
inline constexpr std::string_view KSApplicationRecentlyUpdatedTimerStartDateKey =
    "KSApplicationRecentlyUpdatedTimerStartDate";
inline constexpr std::string_view KSApplicationAutoLaunchForVoIPKey = "KSApplicationAutoLaunchForVoIP";
inline constexpr std::string_view KSApplicationBadgeKey = "KSApplicationBadgeKey";
inline constexpr std::string_view KSApplicationHasSetBadgeLocallyKey = "KSApplicationHasSetBadgeLocally";
inline constexpr std::string_view KSApplicationUninstallAllowedKey = "uninstallAllowed";
inline constexpr std::string_view KSDefaultStatusBarStyleKey = "KSDefaultStatusBarStyleKey";
inline constexpr std::string_view KSDefaultStatusBarHiddenKey = "KSDefaultStatusBarHiddenKey";
inline constexpr std::string_view KSClassicAppZoomedInKey = "KSClassicAppZoomedInKey";
// Kept in the scene host's data store of the application instead.
inline constexpr std::string_view KSApplication32DeprecationAcknowledgementDateKey =
    "KSApplication32DeprecationAcknowledgementDateKey";

// The shell's record of one installed application: its identity, the
// bundle facts of its information, the values kept for it across restarts,
// and the settings records that steer its next activation and deactivation.
// Where its scenes stand and what the event server last said of its process
// are its lifecycle's (lifecycle()); its scenes, status bar, snapshots,
// compatibility mode and network use are the other collaborators it owns.
//
// The registry (KSApplicationController) makes exactly one record per bundle
// identifier and hands the same object to everyone: records are identities,
// never copied. Main thread only, except bundle() and purgeBundleCaches(),
// which are safe from any thread (as is the lifecycle's processState()).
class KSApplication : public Object,
                      public KSDisplaySettingsProtocol,
                      public KSActivationSettingsForwarding<KSSettingsClearing::Drop>,
                      public KSDeactivationSettingsForwarding<KSSettingsClearing::Drop>,
                      public KSStateSettingsForwarding<KSSettingsClearing::Drop>,
                      public KSProcessSettingsForwarding<KSSettingsClearing::InPlace>,
                      public SWDescriptionProviding,
                      public KSLeafIconDataSource {
public:
    // The stores a record keeps its values in, opened before it is made.
    struct DataStores {
        std::shared_ptr<RWSApplicationDataStore> dataStore;
        std::shared_ptr<WKSApplicationDataStore> applicationDataStore;
    };

    // A record of class `Record` (KSApplication or a subclass) for `info`;
    // nullptr, logged, when `info` is not the shell's application information
    // or a store of the application cannot be opened.
    template <class Record = KSApplication>
    static std::shared_ptr<KSApplication>
    withApplicationInfo(const std::shared_ptr<const WKApplicationInfo>& info) {
        std::shared_ptr<const KSApplicationInfo> appInfo = _applicationInfoForRecord(info);
        std::optional<DataStores> stores =
            appInfo ? _openDataStores(appInfo->bundleIdentifier()) : std::nullopt;
        if (!stores) {
            return nullptr;
        }
        return std::make_shared<Record>(std::move(appInfo), std::move(*stores));
    }

    // Use withApplicationInfo.
    KSApplication(std::shared_ptr<const KSApplicationInfo> info, DataStores stores);

    // Identity.
    const std::shared_ptr<const KSApplicationInfo>& info() const { return _appInfo; }
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    const std::string& iconIdentifier() const { return _bundleIdentifier; }
    // Whether `other` runs the same executable: it has the same, non-empty, bundle identifier.
    bool isSameExecutableAsApplication(const KSApplication* other) const;
    // The record of the shell itself.
    bool isKestrine() const;

    // Paths. Empty when unknown.
    const std::string& path() const { return _appInfo->bundlePath(); }
    // The sandbox; without one, the home folder for a system application.
    std::string dataContainerPath() const;
    // The application's preference domain: its bundle identifier.
    const std::string& preferenceDomain() const { return _bundleIdentifier; }

    // The bundle folder, opened on first use; nullptr when there is none. Safe from any thread.
    std::shared_ptr<SWBundle> bundle() const;
    // Forgets the opened bundle. Safe from any thread.
    void purgeBundleCaches();
    // Also drops the remote-application line.
    void purgeAllCaches();
    // The line to the application's process, made on first use. Main thread.
    const std::shared_ptr<TKRemoteApplication>& remoteApplication();

    // Bundle facts, as the information gives them; the others are asked of info().
    bool isSystemApplication() const { return _appInfo->isSystemApplication(); }
    const std::string& displayName() const { return _appInfo->displayName(); }
    // What the application asks of the status bar.
    KSApplicationStatusBar& statusBar() { return _statusBar; }
    const KSApplicationStatusBar& statusBar() const { return _statusBar; }
    // How it is laid out when made for other screens than this device's.
    KSApplicationClassicMode& classic() { return _classic; }
    const KSApplicationClassicMode& classic() const { return _classic; }
    // Its snapshots and launch images.
    KSApplicationSnapshots& snapshots() { return _snapshots; }
    const KSApplicationSnapshots& snapshots() const { return _snapshots; }

    // Derived facts.
    bool hasHiddenTag() const;
    // It may run side by side with another application: it does not want full
    // screen and is not already known to run in a compatibility mode.
    bool isTrellisCapable() const { return !_appInfo->wantsFullScreen() && !_classic.isAlreadyKnownToBeClassic(); }
    // The background style the application last asked for (state setting 3),
    // else its information's default; the wallpaper style that shows; anything
    // but the hidden wallpaper makes the application translucent.
    std::int64_t backgroundStyle() const;
    std::int64_t wallpaperStyle() const;
    bool isTranslucent() const;
    // The size a launch lays the application out at on `screen`: on the main
    // screen a classic application's mode's size, else the screen's size.
    Size defaultLaunchingSizeForScreen(const TKScreen& screen) const;
    // The bundle's launch-image file and launch interface file, as declared.
    const std::optional<std::string>& defaultLaunchImageFile() const;
    // The application launches without a launch image: as its bundle says,
    // and the phone application also during a call or video call, or when
    // opened for a video call or an emergency call.
    bool shouldLaunchPNGless() const;
    // The web-application record answers true.
    virtual bool isWebApplication() const { return false; }
    bool isSetup() const;
    bool isMobilePhone() const;
    bool shouldSuppressUserNotificationPermissionAlert() const;
    // The game service is, or once was, enabled for it.
    bool hasPlayhallData() const;
    // A system application needs the local-notification provider only when it says it uses it.
    bool requiresRLNDataProvider() const;
    bool supportsLegacyVOIPBackgroundMode() const;
    // It declares the remote-notification background mode; background
    // refresh rides on the same mode.
    bool supportsRemoteNotificationBackgroundMode() const;
    virtual bool supportsBackgroundAppRefresh() const { return supportsRemoteNotificationBackgroundMode(); }
    // It declares the fetch background mode.
    bool supportsFetchBackgroundMode() const;
    // The periodicals application's record answers true to both.
    virtual bool isPaperhallApplication() const { return false; }
    virtual bool supportsPaperhallContentBackgroundMode() const { return false; }

    // The wake date and periodic wakes of the application, made on first use.
    const std::shared_ptr<KSApplicationWakeSchedule>& wakeSchedule();

    // Its process and where its scenes stand.
    KSApplicationLifecycle& lifecycle() { return _lifecycle; }
    const KSApplicationLifecycle& lifecycle() const { return _lifecycle; }
    // The process as the host last reported it: -1 without one.
    int pid() const;
    bool isRunning() const;
    // The process reported launching, until it exits; nullptr otherwise.
    const std::shared_ptr<WKApplicationProcess>& process() const { return _lifecycle.process(); }

    // Process reports, forwarded by the main workspace on the main thread.
    // The process is about to launch: it becomes the record's process (a
    // missing one is a programming error) and the recently-updated mark is
    // cleared.
    void processWillLaunch(const std::shared_ptr<WKApplicationProcess>& process);
    // The process ended: the failure counts are updated, what belonged to the
    // process is cleared, the record goes back to state 0 and
    // KSApplicationDidExitNotification is posted.
    void didExitWithContext(const std::shared_ptr<const WKApplicationProcessExitContext>& context);
    // Its scenes on each display, and its main scene's orientations.
    KSApplicationScenes& scenes() { return _scenes; }
    const KSApplicationScenes& scenes() const { return _scenes; }
    // How it uses the network, and the launch alerts about that.
    KSApplicationNetworkUse& network() { return _network; }
    const KSApplicationNetworkUse& network() const { return _network; }

    // The modal alerts the application shows of its own, as it counts them;
    // never below zero.
    // The first one makes the presenter of modal alerts over the main
    // scene, which counts with the record; it goes at the process's exit.
    void incrementModalAlertCount();
    void decrementModalAlertCount();
    int modalAlertCount() const { return _modalAlertCount; }
    bool isShowingModalAlert() const;

    static constexpr TimeInterval k32BitDeprecationAlertInterval = 30 * 24 * 60 * 60;
    // The warning that the application's executable is built only for the
    // outdated 32-bit mode, at a completed activation: shown on a 64-bit
    // device, again 30 days after it was last shown or dismissed; the date is
    // kept in the scene host's store.
    void show32BitDeprecationAlertIfNecessary();

    // The alerts the application asks to hold back while it is in front: for
    // each notification section, the contexts it is in (set by the shell's
    // services for the application, cleared when its process exits).
    void setAlertSuppressionContextsBySectionIdentifier(std::map<std::string, std::set<std::string>> contexts) {
        _alertSuppressionContextsBySectionIdentifier = std::move(contexts);
    }
    // Some of `contexts` is among those stored for the section.
    bool
    shouldSuppressAlertForSuppressionContextsSectionIdentifier(const std::set<std::string>& contexts,
                                                               const std::string& sectionIdentifier) const;
    // Simple properties.
    bool hasShownDataPlanAlertSinceLock() const { return _hasShownDataPlanAlertSinceLock; }
    void setHasShownDataPlanAlertSinceLock(bool shown) { _hasShownDataPlanAlertSinceLock = shown; }
    // Set by the registry while the application is being restored from hiding.
    bool isRestoring() const { return _isRestoringApplicationFromHiding; }
    void setRestoring(bool restoring) { _isRestoringApplicationFromHiding = restoring; }
    std::int64_t whitePointAdaptivityStyle() const { return _whitePointAdaptivityStyle; }
    void setWhitePointAdaptivityStyle(std::int64_t style) { _whitePointAdaptivityStyle = style; }
    // The lowest backlight level the bundle asks for while it is in front (0-1).
    float minimumBrightnessLevel() const { return _minimumBrightnessLevel; }
    // Whether the application asks for the network activity indicator:
    // each true counts its requests up, each false down to no fewer than none.
    bool showsProgress() const { return _progressRequestCount > 0; }
    void setShowsProgress(bool showsProgress);
    // Whether the volume HUD may show for the audio category while this
    // application is in charge of it; every category may until the
    // application says otherwise.
    // Turning it off for no category (an empty one) turns it off for every
    // category; turning it on for no category lets every category show again.
    bool showSystemVolumeHUDForCategory(const std::string& category) const;
    void setSystemVolumeHUDEnabledForCategory(bool enabled, const std::string& category);

    // Stores the background style the information allows for
    // `requestedStyle` and paints the main scene's hosting background for it;
    // false when that is the style already in force.
    bool setBackgroundStyleForRequestedBackgroundStyle(std::int64_t requestedStyle);
    // Entitlements and what the application keeps from showing over it.
    bool suppressesNotificationCenter() const;
    bool suppressesBanners() const { return false; }
    bool allowsEventOnlySuspension() const { return true; }

    // Reachability is supported until the application says otherwise;
    // turning it off while the application is in front ends reachability.
    bool isReachabilitySupported() const;
    void setReachabilitySupported(bool supported);

    // Media.
    bool isNowPlayingApplication() const;
    bool isNowRecordingApplication() const;
    bool isRecordingAudio() const;
    void setNowPlayingWithAudio(bool nowPlayingWithAudio);

    // Extra seconds the launch watchdog grants: 20 for the setup
    // application, 10 more while any application is being downloaded.
    double watchdogExtension() const;
    // The user's touch began on the application's icon; nothing for most.
    virtual void preHeatForUserLaunchIfNecessary() {}
    // The application launches showing live content at once, not a snapshot.
    virtual bool shouldLaunchWithLiveContentASAP() const { return false; }
    void noteDidOpenURL(const std::string& url);
    // The user started a launch: during a performance test its name goes
    // into a trace point.
    void markUserLaunchInitiationTime();
    // On a cellular data connection, the host names the bundle names are
    // looked up in the background, so that the link is up when it starts.
    void preHeatDataLinkIfNecessary();

    // Activation assertions (KSApplicationActivationAssertion) held on the
    // application. The count leaving 0 runs activate(), returning to 0 runs
    // deactivate(); a count below 0 is a programming error.
    int _activationCount() const { return _activationAssertionCount; }
    void bumpActivationCountBy(int delta);
    std::int32_t _applicationRestorationCheckState() const { return _restorationCheckState; }
    void _setApplicationRestorationCheckState(std::int32_t state) { _restorationCheckState = state; }
    const std::optional<Date>& _lastDeprecationPresentationDate() const { return _lastDeprecationDate; }

    // Values kept per bundle identifier in the event server's data store,
    // whether or not a record exists. Null clears the key.
    static void setDefaultValueForKeyBundleIdentifier(const Value& value, const std::string& key,
                                                      const std::string& bundleIdentifier);
    // The value for `key`: without a URL scheme the stored one wins over the
    // built-in table's; with a scheme the table's entry for "<bundle
    // identifier>-<scheme>" wins over the stored one. Values not of `type`
    // (any type when none) count as absent.
    static Value defaultValueForKeyBundleIdentifierURLSchemeOfType(
        std::string_view key, const std::string& bundleIdentifier,
        const std::optional<std::string>& urlScheme, std::optional<Value::Type> type);

    // The scheme of the launch URL (activation setting 6), or nothing.
    std::optional<std::string> urlScheme() const;

    void markNewlyInstalled() { _setNewlyInstalled(true); }
    void markRecentlyUpdated();

    // The registry is about to remove the record: it is marked uninstalled,
    // its bundle is forgotten and the icons showing it drop it.
    void prepareForUninstallation();
    bool isUninstalled() const { return _uninstalled; }

    // Settings records. Reading a kind without a record answers "not set",
    // false and null; only a write that stores something makes one. Clearing
    // drops the activation, deactivation and state records, and empties the
    // process record and keeps it.
    // The records themselves; the setters take copies.
    const std::shared_ptr<KSActivationSettings>& _activationSettings() const { return _activation.record(); }
    void setActivationSettings(const std::shared_ptr<const KSActivationSettings>& settings);
    const std::shared_ptr<KSDeactivationSettings>& _deactivationSettings() const {
        return _deactivation.record();
    }
    const std::shared_ptr<KSStateSettings>& _stateSettings() const { return _state.record(); }
    const std::shared_ptr<KSProcessSettings>& _processSettings() const { return _process.record(); }

    // A new display settings record with the four records applied: activation,
    // deactivation, state, then process.
    std::shared_ptr<KSDisplaySettings> copyDisplaySettings() const;

    // The badge: a number, a string, or none (null), kept under
    // KSApplicationBadgeKey. Anything else is ignored; the number 0 clears it
    // (the string "0" is a badge). A change is announced to the icons.
    Value badgeNumberOrString() const;
    void setBadge(const Value& badgeNumberOrString);
    // When the badge was last cleared, in seconds since the reference date; 0 until then.
    double lastBadgeClearTime() const { return _lastBadgeClearTime; }
    // The application has set its badge itself at least once; kept across restarts.
    void noteBadgeSetLocally();
    bool badgeHasBeenSetLocally() const;
    // The bundle allows removing it (one removable where the device has the
    // application store only there); the friend finder only while device
    // management explicitly allows changing it.
    bool isUninstallSupported() const;
    static constexpr std::string_view kFriendFinderBundleIdentifier = "com.orvane.friendfinder";
    // The icon's class: a system application's own, when it names one made
    // for application icons; nullptr means the plain application icon.
    std::shared_ptr<const SWPluginClass> iconClass() const;
    // The search feature's icon file for `key` of the bundle's search-icon
    // information, found at creation; nothing without one.
    std::optional<std::string> customQuesaIconPathsForKey(const std::string& key) const;
    // Whether removing it is allowed now: always for an ordinary removable
    // application; for a removable system application the stored
    // KSApplicationUninstallAllowedKey (true when never stored). Main thread.
    bool isUninstallAllowed() const;

    // KSLeafIconDataSource: priority 1; the bundle's artwork as the image;
    // the display name for every location; the stored badge; uninstalling
    // asks the registry to uninstall the application; launching activates it
    // from the icon, and a tap's intent opens it.
    std::uint64_t iconPriority(const KSLeafIcon& icon) const override;
    std::shared_ptr<TKImage> iconImageWithFormat(const KSLeafIcon& icon, int format) const override;
    std::shared_ptr<TKImage> iconDefaultImageWithFormat(const KSLeafIcon& icon, int format) const override;
    std::optional<std::string> iconDisplayNameForLocation(const KSLeafIcon& icon,
                                                          KSIconLocation location) const override;
    bool iconCanEllipsizeLabel(const KSLeafIcon& icon) const override;
    bool iconCanTightenLabel(const KSLeafIcon& icon) const override;
    KSIconProgressState iconProgressState(const KSLeafIcon& icon) const override;
    double iconProgressPercent(const KSLeafIcon& icon) const override;
    bool iconProgressIsPaused(const KSLeafIcon& icon) const override;
    Value iconBadgeNumberOrString(const KSLeafIcon& icon) const override;
    std::optional<std::string> iconFormattedAccessoryString(const KSLeafIcon& icon) const override;
    KSIconAccessoryType iconAccessoryType(const KSLeafIcon& icon) const override;
    bool iconIsRecentlyUpdated(const KSLeafIcon& icon) const override;
    bool iconIsBeta(const KSLeafIcon& icon) const override;
    bool iconSupportsUninstall(const KSLeafIcon& icon) const override;
    bool iconCompleteUninstall(const KSLeafIcon& icon) override;
    bool iconAllowsLaunch(const KSLeafIcon& icon) const override;
    bool iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                       const std::shared_ptr<Object>& context) override;
    std::optional<KSLaunchIntent> iconLaunchIntent(const KSLeafIcon& icon) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // The bundle identifier.
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    // The process state (when there is one) and the four settings records in the body.
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // The application's preference domain, opened on first use.
    std::shared_ptr<UserDefaults> _defaults();

    // Run when the first activation assertion is taken and when the last one
    // is released; a plain record does nothing.
    virtual void activate() {}
    virtual void deactivate() {}

private:
    friend class KSApplicationTestApi;
    // `path` when a file exists there, else nothing.
    static std::optional<std::string> _pathIfFileExistsAtPath(const std::string& path);

    bool _shouldShow32BitDeprecationAlert();
    void _update32BitDeprecationAlertTiming();

    bool _hasBooleanYesEntitlement(std::string_view key) const;

    // The built-in table: the resource "DefaultApplicationState.plist", read
    // once; empty when there is none. Keys are bundle identifiers or a bundle
    // identifier and a URL scheme joined by a hyphen.
    static const Value& _defaultDisplayState();


    // The newly-installed mark, kept across restarts; never set for system
    // and internal applications. A change is stored and announced to the icons.
    bool _isNewlyInstalled() const;
    void _setNewlyInstalled(bool newlyInstalled);

    // The recently-updated mark, kept across restarts.
    bool _isRecentlyUpdated() const;

    // A change is stored, logged and announced to the icons.
    void _setRecentlyUpdated(bool recentlyUpdated);

    static std::shared_ptr<const KSApplicationInfo>
    _applicationInfoForRecord(const std::shared_ptr<const WKApplicationInfo>& info);
    static std::optional<DataStores> _openDataStores(const std::string& bundleIdentifier);

    const std::shared_ptr<const KSApplicationInfo> _appInfo;
    const std::string _bundleIdentifier;
    const std::shared_ptr<RWSApplicationDataStore> _dataStore;
    const std::shared_ptr<WKSApplicationDataStore> _applicationDataStore;
    std::shared_ptr<UserDefaults> _lazy_defaults;

    std::shared_ptr<TKRemoteApplication> _remoteApplication;
    mutable std::mutex _cachedBundleMutex;
    mutable std::shared_ptr<SWBundle> _cachedBundle;
    mutable bool _cachedBundleOpened = false;

    // Cached recently-updated mark: nothing until read.
    mutable std::optional<bool> _recentlyUpdated;
    mutable std::optional<bool> _newlyInstalled;
    bool _uninstalled = false;
    bool _hasShownDataPlanAlertSinceLock = false;
    std::int32_t _restorationCheckState = 0;
    KSApplicationClassicMode _classic{*this};
    KSApplicationStatusBar _statusBar{*this};
    KSApplicationSnapshots _snapshots{*this, *_dataStore};
    KSApplicationLifecycle _lifecycle{*this, *_dataStore};
    KSApplicationScenes _scenes{*this, _bundleIdentifier};
    KSApplicationNetworkUse _network{*this};
    // None: every category shows; empty: none does; else those not in it.
    std::optional<std::set<std::string>> _suppressVolumeHudCategories;
    int _activationAssertionCount = 0;
    std::uint32_t _progressRequestCount = 0;
    std::optional<Date> _lastDeprecationDate;
    bool _isRestoringApplicationFromHiding = false;
    std::int64_t _whitePointAdaptivityStyle;
    float _minimumBrightnessLevel;
    std::map<std::string, std::string> _customQuesaIconPaths;
    void _parseCustomQuesaIconPaths();
    std::shared_ptr<KSApplicationModalAlertPresenting> _modalAlertPresenter;
    std::shared_ptr<KSApplicationWakeSchedule> _wakeSchedule;
    std::map<std::string, std::set<std::string>> _alertSuppressionContextsBySectionIdentifier;
    int _modalAlertCount = 0;
    double _lastBadgeClearTime = 0;
    // Set once the store was found without a badge, until one is set.
    mutable bool _knownToHaveNoBadge = false;
};
