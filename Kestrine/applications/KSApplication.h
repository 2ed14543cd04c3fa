#pragma once

#include "applications/KSApplicationInfo.h"
#include "applications/KSApplicationClassicMode.h"
#include "applications/KSApplicationSnapshots.h"
#include "applications/KSApplicationStatusBar.h"
#include "icons/KSLeafIconDataSource.h"
#include "applications/KSActivationSettingsForwarding.h"
#include "applications/KSDeactivationSettingsForwarding.h"
#include "applications/KSDisplaySettings.h"
#include "applications/KSProcessSettingsForwarding.h"
#include "applications/KSStateSettingsForwarding.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <deque>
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

// Where an application's scenes stand. The events-only states are those of a
// scene that stays in the foreground but is occluded (it only loses events);
// the others are those of a scene going to or coming from the background.
enum class KSApplicationActivationState : int {
    NotRunning = 0,
    ActivatingEventsOnly = 1,
    Activating = 2,
    Activated = 3,
    DeactivatingEventsOnly = 4,
    DeactivatedEventsOnly = 5,
    Deactivating = 6,
    Deactivated = 7,
};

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
// bundle facts of its information, where its scenes stand (activation state)
// and what the event server last said of its process (process state), the
// values kept for it across restarts, and the settings records that steer its
// next activation and deactivation.
//
// The registry (KSApplicationController) makes exactly one record per bundle
// identifier and hands the same object to everyone: records are identities,
// never copied. Main thread only, except processState(), bundle() and
// purgeBundleCaches(), which are safe from any thread.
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
    bool mainSceneSupportsInterfaceOrientation(std::int64_t orientation) const;
    // The web-application record answers true.
    virtual bool isWebApplication() const { return false; }
    bool isSetup() const;
    bool isMobilePhone() const;
    bool isVidlink() const;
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

    // Keeps the running process from suspending for a while (5 s) so that it
    // can take in new content; a resume already under way lasts at least that
    // long from now. Main thread.
    void resumeForContentAvailable();
    // Keeps the running process from suspending for 10 s so that it can quit.
    void resumeToQuit();
    // Incoming network traffic for the suspended application: it is launched
    // in the background when it does not run, then kept awake for a while.
    void spdResumeForTrafficRequested();
    // The wake date and periodic wakes of the application, made on first use.
    const std::shared_ptr<KSApplicationWakeSchedule>& wakeSchedule();

    // The process, as the host last reported it; nullptr while none runs. Safe from any thread.
    std::shared_ptr<const WKProcessState> processState() const;
    void setProcessState(std::shared_ptr<const WKProcessState> processState);
    // Rises with every process state set on any record: of two records, the
    // one with the larger number heard of its process last.
    std::uint64_t processStateReportNumber() const;
    // -1 without a process state.
    int pid() const;
    bool isRunning() const;

    // Process reports, forwarded by the main workspace on the main thread.
    // The process is about to launch: it becomes the record's process (a
    // missing one is a programming error) and the recently-updated mark is
    // cleared.
    void processWillLaunch(const std::shared_ptr<WKApplicationProcess>& process);
    // The launch finished: the compatibility mode the process runs in, whether
    // it finished in the foreground, its debugging state; a launch in the
    // background posts KSDisplayDidLaunchNotification with suspended true.
    void processDidLaunch(const std::shared_ptr<WKApplicationProcess>& process);
    // A change to the suspended task state from any other notes the suspension.
    void updateProcessState(std::shared_ptr<const WKProcessState> processState);
    // The process ended: the failure counts are updated, what belonged to the
    // process is cleared, the record goes back to state 0 and
    // KSApplicationDidExitNotification is posted.
    void didExitWithContext(const std::shared_ptr<const WKApplicationProcessExitContext>& context);
    // A change resets the idle timer and undims the screen.
    void setBeingDebugged(bool beingDebugged);
    // A transition animates this application in or out. The activation end
    // without its start is ignored; the deactivation end without its start
    // is a programming error.
    void willAnimateActivation();
    void didAnimateActivation();
    void willAnimateDeactivation(bool animated);
    void didAnimateDeactivation();
    // The same on the car screen: logged; a deactivation that leaves the
    // application deactivated drops its car scene's snapshots.
    void willAnimateActivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    void didAnimateActivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    void willAnimateDeactivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    void didAnimateDeactivationOnCorvidScreenController(const std::shared_ptr<Object>& controller);
    bool isAnimatingActivation() const { return _isAnimatingActivation; }
    bool isAnimatingDeactivation() const { return _isAnimatingDeactivation; }

    // The application's data-usage bits: 1 it uses the cellular network, 2
    // Wi-Fi, 4 the cell network (only its bundle declares that), 8 it is
    // doing background networking (while its count of background networking
    // is above zero). Until the first change they are the network use its
    // bundle declares; a change posts KSApplicationNetworkFlagsChangedNotification.
    static constexpr std::uint32_t kDataUsageCellular = 1;
    static constexpr std::uint32_t kDataUsageWiFi = 2;
    static constexpr std::uint32_t kDataUsageCellNetwork = 4;
    static constexpr std::uint32_t kDataUsageBackgroundNetworking = 8;
    std::uint32_t dataUsage() const;
    void setUsesEdgeNetwork(bool uses);
    void setUsesWiFiNetwork(bool uses);
    // true counts background networking up, false down unless it is zero.
    void setUsesBackgroundNetwork(bool uses);
    // Back to the declared use, announcing nothing (at every suspension).
    void _resetDataUsage() { _dataFlagsIsSet = false; }
    // Each launch-alert type is shown once per application record: true the
    // first time a type is noted (the caller then shows it), false after.
    bool noteLaunchAlertShownForType(std::uint32_t type) {
        const bool shown = (_shownLaunchAlerts & type) != 0;
        _shownLaunchAlerts |= type;
        return !shown;
    }
    void resetLaunchAlertForType(std::uint32_t type) { _shownLaunchAlerts &= ~type; }

    // The modal alerts the application shows of its own, as it counts them;
    // never below zero.
    // The first one makes the presenter of modal alerts over the main
    // scene, which counts with the record; it goes at the process's exit.
    void incrementModalAlertCount();
    void decrementModalAlertCount();
    int modalAlertCount() const { return _modalAlertCount; }
    bool isShowingModalAlert() const;

    static constexpr TimeInterval k32BitDeprecationAlertInterval = 30 * 24 * 60 * 60;

    // The alerts the application asks to hold back while it is in front: for
    // each notification section, the contexts it is in (set by the shell's
    // services for the application, cleared when its process exits).
    void setAlertSuppressionContextsBySectionIdentifier(std::map<std::string, std::set<std::string>> contexts) {
        _alertSuppressionContextsBySectionIdentifier = std::move(contexts);
    }
    // Some of `contexts` is among those stored for the section.
    bool shouldSuppressAlertForSuppressionContextsSectionIdentifier(const std::set<std::string>& contexts,
                                                                    const std::string& sectionIdentifier) const;
    // The process reported launching, until it exits; nullptr otherwise.
    const std::shared_ptr<WKApplicationProcess>& process() const { return _launchedProcess; }
    bool hasStartedLaunching() const { return _launchedProcess != nullptr; }
    // How the last process ended; nullptr before any exit.
    const std::shared_ptr<const WKApplicationProcessExitContext>& _lastExitContext() const {
        return _exitContext;
    }
    // The compatibility mode the running process was launched in; -1 without one.
    std::int64_t _currentClassicMode() const { return _classicMode; }

    // Scene reports of the main display, in the order the workspace hears of
    // them. Calls that do not fit the current state are logged and change
    // nothing; see KSApplicationActivationState.
    // A scene comes out of the background or loses its occlusion.
    void willActivate();
    // The activating update of `scene` goes to the process under `transactionID`.
    void willActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene, std::uint64_t transactionID);
    // That update is drawn: the record is activated, unless `transactionID`
    // is not the one of the activation under way (a superseded update).
    void didActivateForSceneTransactionID(const std::shared_ptr<WKScene>& scene, std::uint64_t transactionID);
    // A scene goes to the background (events only false) or becomes occluded in
    // the foreground (true).
    void willDeactivateForEventsOnly(bool eventsOnly);
    void didDeactivateForEventsOnly(bool eventsOnly);

    // Failed launches and exits the user did not cause, each counted in a
    // window of kFailureWindow seconds that starts with the first failure of
    // a burst and does not slide.
    static constexpr TimeInterval kFailureWindow = 20.0;

    // Relaunch decisions. A voice-over-IP application registers for
    // relaunch with every completed activation; the registration is kept in
    // its data store and withdrawn after exits that say it should not come back.
    bool shouldAutoLaunchForVoIP() const;
    // Exits of a voice-over-IP application in a row that did not end cleanly; 0 at every suspension.
    int _failedLaunchCountForVoIPBehaviors() const { return _voipFailedLaunches; }
    // Whether the application is to be launched again in the background on
    // its own: after boot or an install (`bootOrInstall`), or after its exit.
    bool shouldAutoLaunchOnBootOrInstall(bool bootOrInstall);
    bool shouldAutoRelaunchAfterExit() { return shouldAutoLaunchOnBootOrInstall(false); }
    // The scene host holds a termination assertion for the application.
    bool isAnyTerminationAssertionHeld() const;

    // Simple properties.
    bool hasBeenFrontmost() const { return _hasBeenFrontmost; }
    void setHasBeenFrontmost(bool hasBeenFrontmost) { _hasBeenFrontmost = hasBeenFrontmost; }
    bool hasShownDataPlanAlertSinceLock() const { return _hasShownDataPlanAlertSinceLock; }
    void setHasShownDataPlanAlertSinceLock(bool shown) { _hasShownDataPlanAlertSinceLock = shown; }
    // Set by the registry while the application is being restored from hiding.
    bool isRestoring() const { return _isRestoringApplicationFromHiding; }
    void setRestoring(bool restoring) { _isRestoringApplicationFromHiding = restoring; }
    std::int64_t whitePointAdaptivityStyle() const { return _whitePointAdaptivityStyle; }
    void setWhitePointAdaptivityStyle(std::int64_t style) { _whitePointAdaptivityStyle = style; }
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
    // A scene manager classified a new scene of the application's process:
    // the host paints black behind it, or, behind a translucent
    // application's main scene, nothing.
    void didCreateScene(const std::shared_ptr<WKScene>& scene);
    // The scene host's scene named mainSceneID(); nullptr when there is none.
    std::shared_ptr<WKScene> mainScene() const;
    // The main scene's interface orientation; 0 without a main scene.
    std::int64_t currentInterfaceOrientation() const;
    // The orientation an activation shows the application in: its current
    // one, else the one it launches in for `orientation` (0: none asked for).
    std::int64_t activationInterfaceOrientationForOrientation(std::int64_t orientation) const;
    std::int64_t activationInterfaceOrientationForCurrentOrientation() const {
        return activationInterfaceOrientationForOrientation(0);
    }
    bool mainSceneWantsFullscreen() const { return !isTrellisCapable(); }
    const std::string& mainSceneID() const { return _mainSceneID; }
    void setMainSceneID(std::string mainSceneID) { _mainSceneID = std::move(mainSceneID); }

    // Scenes and displays. The application's scene on the main display is
    // named after its base identifier; on any other display the base
    // identifier is followed by " - " and the display type's name. An invalid
    // type or an absent display is a programming error.
    virtual std::string _baseSceneIdentifier() const { return _bundleIdentifier; }
    std::string sceneIdentifierForDisplay(const std::shared_ptr<const WKSDisplay>& display) const;
    bool _isMainSceneID(const std::string& sceneID) const { return sceneID == _mainSceneID; }
    std::string carSceneID() const;
    std::shared_ptr<WKScene> carScene() const;
    bool _isCarSceneID(const std::string& sceneID) const { return sceneID == carSceneID(); }
    // The main display and external screens take every application; a
    // display a process owns only that process; the media-output and music
    // displays only their own applications; no other display any.
    bool canAccessDisplay(const std::shared_ptr<const WKSDisplay>& display) const;
    // What the main scene starts with when it is made with `settings`.
    std::shared_ptr<WKSMutableSceneClientSettings>
    mainSceneInitialClientSettingsWithSettings(const WKSSceneSettings& settings) const;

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
    bool isBeingDebugged() const { return _isBeingDebugged; }
    bool _hasActivatedOnce() const { return _activatedOnce; }
    // The scene-update transaction of the activation under way; 0 after every state change.
    std::uint64_t _activationToken() const { return _token; }
    const std::optional<Date>& _lastDeprecationPresentationDate() const { return _lastDeprecationDate; }

    // Activation state.
    KSApplicationActivationState activationState() const { return _activationState; }
    // States 1 and 2.
    bool isActivating() const;
    // States 1, 2, 4 and 6.
    static bool activationStateIsTransitory(KSApplicationActivationState state);
    // States 1, 3, 4, 5 and 6.
    static bool shouldHaveContextsForActivationState(KSApplicationActivationState state);

    // Process state: one of the event server's application-state bits
    // (RWSApplicationState); 1 (terminated) at first.
    std::uint32_t applicationState() const { return _applicationState; }
    // A change posts KSApplicationStateDidChangeNotification and is logged.
    void setApplicationState(std::uint32_t state);
    // "TERMINATED", ...; "UNKNOWN" for anything but a single known bit.
    static std::string stringForApplicationState(std::uint32_t state);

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

    // Launches may start in landscape: the home screen never rotates, the
    // device is a tablet, or the mode is not one of the small phone modes (1, 2).
    bool _currentClassicModeShouldAllowLandscapeLaunching() const;

    // The orientations the main scene may take (a mask of 1 << orientation).
    std::uint64_t _mainSceneSupportedInterfaceOrientations() const;

    void _setDataUsage(std::uint32_t flags);

    // The warning that the application's executable is built only for the
    // outdated 32-bit mode: shown at an activation on a 64-bit device, again
    // 30 days after it was last shown or dismissed; the date is kept in the
    // scene host's store.
    bool _shouldShow32BitDeprecationAlert();
    void _show32BitDeprecationAlertIfNecessary();
    void _update32BitDeprecationAlertTiming();

    void _sendDidLaunchNotification(bool suspended);

    int _effectiveFailedLaunchCount();
    void _noteFailedLaunch();
    int _effectiveNonUserKillExitCount();
    void _noteNonUserKillExit();

    void _setAutoLaunchForVoIP(bool autoLaunch);
    void _recalculateVoIPBehaviorForTerminationWithContext(const WKApplicationProcessExitContext& context);

    // It declares the "external-accessory" background mode and one of its
    // processes is connected to an accessory.
    bool _shouldAutoRelaunchForEA() const;

    // The orientation a launch of the stopped application starts in: without
    // a request the device's; a full-screen application takes it only where
    // the home screen rotates, landscape launching is allowed and its main
    // scene supports it, a side-by-side capable one whenever it is not 0;
    // else the bundle's default. Asking for a running application is a
    // programming error.
    std::int64_t _launchingInterfaceOrientationForOrientation(std::int64_t orientation) const;

    std::string _sceneIdentifierForDisplayType(std::int64_t type) const;

    bool _hasBooleanYesEntitlement(std::string_view key) const;

    // A change posts KSApplicationActivationStateDidChangeNotification and is
    // logged. A change asked for while observers of the previous one are being
    // told waits until they all have been, then follows in order. Main thread only.
    void _setActivationState(KSApplicationActivationState state);
    // "NOT RUNNING", ...; nothing for a value beyond the states.
    static std::optional<std::string> _stringForActivationState(KSApplicationActivationState state);
    std::string _activationStateToString() const;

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
    void _postActivationStateChange(KSApplicationActivationState state);
    void _didSuspend();
    void _postDisplayNotification(std::string_view name, std::optional<bool> suspended);
    // After repeated exits, a side application that keeps ending leaves the side.
    void _resetSideApplicationIfShown();
    // Whether a deactivation report fits the current state; logged either way.
    bool _acceptsDeactivation(bool eventsOnly, bool willDeactivate) const;

    // A count of failures within the window that began at `windowStart`.
    struct FailureWindow {
        std::uint8_t count = 0;
        std::optional<Date> windowStart;
        int effectiveCount();
        void note();
    };

    const std::shared_ptr<const KSApplicationInfo> _appInfo;
    const std::string _bundleIdentifier;
    const std::shared_ptr<RWSApplicationDataStore> _dataStore;
    const std::shared_ptr<WKSApplicationDataStore> _applicationDataStore;
    std::shared_ptr<UserDefaults> _lazy_defaults;

    std::shared_ptr<TKRemoteApplication> _remoteApplication;
    mutable std::mutex _cachedBundleMutex;
    mutable std::shared_ptr<SWBundle> _cachedBundle;
    mutable bool _cachedBundleOpened = false;

    mutable std::mutex _processStateMutex;
    std::shared_ptr<const WKProcessState> _threadUnsafe_processState;
    std::uint64_t _processStateReportNumber = 0;

    std::shared_ptr<WKApplicationProcess> _launchedProcess;
    std::shared_ptr<const WKApplicationProcessExitContext> _exitContext;
    std::int64_t _classicMode = -1;
    FailureWindow _failedLaunches;
    FailureWindow _nonUserKillExits;
    int _voipFailedLaunches = 0;

    std::uint64_t _token = 0;
    bool _activatedOnce = false;
    bool _hasBeenFrontmost = false;
    bool _isBeingDebugged = false;
    bool _isAnimatingActivation = false;
    bool _isAnimatingDeactivation = false;
    KSApplicationActivationState _activationState = KSApplicationActivationState::NotRunning;
    bool _isMutatingActivationState = false;
    // Changes asked for while observers were being told of one, in order.
    std::deque<KSApplicationActivationState> _deferredActivationStates;
    std::uint32_t _applicationState = 1;

    // Transient resumes: the kinds in force (bits), their process assertion
    // and the timer that ends them.
    void _transientResumeForType(std::uint32_t type);
    void _transientSuspendForTimerFired();
    std::string _transientIdentifier() const;
    std::uint32_t _transientResumeTypes = 0;
    std::shared_ptr<RWSProcessAssertion> _transientProcessAssertion;
    std::shared_ptr<SWTimer> _transientSuspendTimer;
    Date _transientSuspendDate;

    // Cached recently-updated mark: nothing until read.
    mutable std::optional<bool> _recentlyUpdated;
    mutable std::optional<bool> _newlyInstalled;
    bool _uninstalled = false;
    bool _hasShownDataPlanAlertSinceLock = false;
    std::int32_t _restorationCheckState = 0;
    KSApplicationClassicMode _classic{*this};
    KSApplicationStatusBar _statusBar{*this};
    KSApplicationSnapshots _snapshots{*this, *_dataStore};
    // None: every category shows; empty: none does; else those not in it.
    std::optional<std::set<std::string>> _suppressVolumeHudCategories;
    int _activationAssertionCount = 0;
    std::uint32_t _progressRequestCount = 0;
    std::optional<Date> _lastDeprecationDate;
    bool _isRestoringApplicationFromHiding = false;
    std::string _mainSceneID;
    std::int64_t _whitePointAdaptivityStyle;
    std::map<std::string, std::string> _customQuesaIconPaths;
    void _parseCustomQuesaIconPaths();
    std::shared_ptr<KSApplicationModalAlertPresenting> _modalAlertPresenter;
    std::shared_ptr<KSApplicationWakeSchedule> _wakeSchedule;
    std::map<std::string, std::set<std::string>> _alertSuppressionContextsBySectionIdentifier;
    int _modalAlertCount = 0;
    std::uint32_t _dataUsage = 0;
    bool _dataFlagsIsSet = false;
    int _backgroundNetworkingCount = 0;
    double _lastBadgeClearTime = 0;
    // Set once the store was found without a badge, until one is set.
    mutable bool _knownToHaveNoBadge = false;
    std::uint32_t _shownLaunchAlerts = 0;
    void _setDataUsageBit(std::uint32_t bit, bool set);
};
