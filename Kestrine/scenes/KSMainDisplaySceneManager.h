#pragma once

#include "applications/KSApplicationRestrictionController.h"
#include "scenes/KSSceneManager.h"

#include "foundation/Value.h"
#include "graphics/InterfaceOrientation.h"
#include "scenes/KSSearchPresentationSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSAppClientSettingObserverContext;
class KSApplication;
class KSFaceContactExpectationManager;
class KSSceneManagerFactory;
class KSSideAppState;
class KSTrellisSettings;
class Notification;
class SWMutableAnimationSettings;
class TKSystemNavigationAction;
class WKSSceneSettings;
class WKSSceneTransitionContext;
class WKSSceneClientSettings;
class WKSSceneClientSettingsDiffInspector;
class WKTKApplicationSceneClientSettingsDiffInspector;
class WKUIRequestDeviceOrientationAction;
class WKUIStatusBarTapAction;

// The main display's scene manager: it keeps the side application's state
// across restarts (in the workspace preferences), lets other applications'
// scenes be hosted, serves the actions that only the shell's own scenes (or
// entitled clients) may send, and asks multitasking applications for
// full-screen snapshots in both orientations; it tells the proximity sensor
// when its frontmost scenes expect the user's face. Made by the coordinator;
// main thread only.
class KSMainDisplaySceneManager final : public KSSceneManager, public KSApplicationRestrictionObserver {
public:
    static constexpr std::string_view kAppSwitcherQuitAppNotification = "KSAppSwitcherQuitAppNotification";
    static constexpr std::string_view kAppSwitcherQuitAppBundleIdentifierKey =
        "KSAppSwitcherQuitAppBundleIdentifierKey";
    // What a client other than the shell needs to turn the device.
    static constexpr std::string_view kSetDeviceOrientationEntitlement =
        "com.orvane.kestrine.set-device-orientation";
    // Posted (in process, at once) to have the motion service report a device
    // orientation: "orientationType" (1 to 4) and "persistCallbackMode" (false).
    static constexpr std::string_view kSetDeviceOrientationNotification =
        "com.orvane.motion.setDeviceOrientation";
    static constexpr std::string_view kOrientationTypeKey = "orientationType";
    static constexpr std::string_view kPersistCallbackModeKey = "persistCallbackMode";

    // A manager that observes the switcher and the restriction controller.
    // The shell's factory (held weakly) gives it the proximity sensor now and
    // its layout's gestures when the layout loads; without one it has neither.
    static std::shared_ptr<KSMainDisplaySceneManager>
    withDisplayScreen(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen,
                      const std::shared_ptr<KSSceneManagerFactory>& factory = nullptr);
    // Use withDisplayScreen.
    KSMainDisplaySceneManager(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen,
                              std::weak_ptr<KSSceneManagerFactory> factory);
    ~KSMainDisplaySceneManager() override;

    // The state held, after replacing it by the initial one (without writing
    // the preferences) when its side application is no longer installed or
    // cannot run beside another.
    std::shared_ptr<KSSideAppState> sideAppState();
    // Holds `state`; a different object that is not nullptr is also written
    // to the workspace preferences.
    void setSideAppState(const std::shared_ptr<KSSideAppState>& state);

    // Made with the manager; it keeps the proximity sensor in step with the
    // display's frontmost scenes.
    const std::shared_ptr<KSFaceContactExpectationManager>& faceContactExpectationManager() const {
        return _faceContactExpectationManager;
    }

    // After the base's handling, the face-contact expectation is evaluated again.
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        std::uint64_t transactionID, bool success) override;

    // A restricted side application loses its place.
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
        const std::shared_ptr<KSApplicationRestrictionController>& controller,
        const std::set<std::string>& visibleTags, const std::set<std::string>& hiddenTags) override;

    // --- Rotation of the foreground application scenes. The device's turns
    // and the applications' own changes of orientation ask the workspace for
    // a rotation; when the workspace gets to it, the request goes on only if
    // no newer one was made since, no alert holds the screen (unless forced)
    // and the layout can turn: then the application scenes turn with the
    // layout, or the home screen alone when nothing is in front.
    // The orientation most recently asked for; Unknown before the first request.
    TKInterfaceOrientation validInterfaceOrientation() const { return _validInterfaceOrientation; }
    std::uint64_t validInterfaceOrientationChangeCount() const { return _validInterfaceOrientationChangeCount; }
    std::uint64_t processedValidInterfaceOrientationChangeCount() const {
        return _processedValidInterfaceOrientationChangeCount;
    }

    // --- Breadcrumbs. An application brought to the front from another
    // (by a banner, the notification centre, search, a link or a request of
    // another process) is offered a way back in its status bar: the action
    // handed to it names where the user came from and, for an application
    // link, the link's address. Taking it goes back there, to search, or out
    // through the link. The action most recently handed out; nullptr when none.
    static constexpr std::string_view kQuesaPlaceholderBundleIdentifier = "com.orvane.kestrine.quesa-placeholder";
    const std::shared_ptr<TKSystemNavigationAction>& currentBreadcrumbNavigationAction() const {
        return _currentBreadcrumbNavigationAction;
    }
    std::vector<std::shared_ptr<WKSAction>> additionalActionsForApplicationWithTransitionContext(
        const std::shared_ptr<KSWorkspaceApplication>& application,
        const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context) override;

    // The observers of the client settings of other applications' scenes, of
    // plug-in and daemon scenes, and of the shell's own application-style
    // scenes, each made on first use.
    const std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector>& appClientSettingsDiffInspector();
    // The scene the keyboard is drawn in, when there is one.
    static std::shared_ptr<WKScene> keyboardScene();
    // A window became key: the keyboard's scene takes its level again.
    void _windowDidBecomeKey();

protected:
    // The main display's own layout controller.
    std::shared_ptr<KSSceneLayoutViewController>
    _newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) override;
    // 1 for the other applications' scenes.
    std::int64_t _hostingPolicyForScene(const std::shared_ptr<WKScene>& scene) override;
    // Open-URL actions from the shell's own scenes, taps on a foreground
    // application's double-height status bar, device-orientation requests
    // (internal installs); the rest as the base does.
    bool _handleActionForScene(const std::shared_ptr<WKSAction>& action,
                               const std::shared_ptr<WKScene>& scene) override;
    // A multitasking application is also captured full screen in the other
    // orientation (and, from a partial frame, in both).
    std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>> _snapshotRequestsForApplicationSceneSettings(
        const std::shared_ptr<KSApplication>& application, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings) override;
    // Not for an application in front while a system gesture holds it
    // inactive; otherwise as the base decides.
    bool _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;
    // Another application's scene goes to the application inspector.
    void _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;

private:
    // Acts only on a tap whose style is the double-height bar the scene shows.
    void _handleStatusBarTapForScene(const WKUIStatusBarTapAction& action, const std::shared_ptr<WKScene>& scene);
    bool _handleDeviceOrientationRequestForScene(const WKUIRequestDeviceOrientationAction& action,
                                                 const WKScene& scene);

    // What a change of an application's client settings does: its idle-timer
    // wish reaches the backlight (unless it is in the background), its face
    // contact the proximity sensor, its background style the wallpaper, its
    // overlay insets picture in picture.
    void _applyIdleTimerOfApplicationContext(const KSAppClientSettingObserverContext& context);
    void _noteProximityDetectionModesChangedFromTo(std::uint64_t from, std::uint64_t to);
    void _applyBackgroundStyleOfApplicationContext(const KSAppClientSettingObserverContext& context);
    void _applyOverlayInsetsOfApplicationContext(const KSAppClientSettingObserverContext& context);

    // Puts the scene's settings in the orientation its application asked for, if it still differs.
    static void _applyClientInterfaceOrientationToScene(const std::shared_ptr<WKScene>& scene);

    std::shared_ptr<TKSystemNavigationAction> _currentBreadcrumbNavigationAction;
    std::shared_ptr<KSSideAppState> _sideAppState;
    const std::weak_ptr<KSSceneManagerFactory> _factory;
    std::shared_ptr<KSFaceContactExpectationManager> _faceContactExpectationManager;
    std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector> _appClientSettingsInspector;
    std::shared_ptr<WKSSceneClientSettingsDiffInspector> _externalClientSettingsInspector;
    std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector> _internalClientSettingsInspector;
    TKInterfaceOrientation _validInterfaceOrientation = TKInterfaceOrientation::Unknown;
    std::uint64_t _validInterfaceOrientationChangeCount = 0;
    std::uint64_t _processedValidInterfaceOrientationChangeCount = 0;

    friend class KSMainDisplaySceneManagerTestApi;

    // The user quit an application in the switcher.
    void _appKilledInAppSwitcher(const Notification& notification);
    // The toolkit device turned: an upright orientation other than the valid
    // one is asked for, unforced.
    void _deviceOrientationChanged(const Notification& notification);
    // An application changed the orientation of its scene: its status-bar
    // orientation follows; a foreground scene that takes device-orientation
    // events asks for the turn and, afterwards, has its settings brought into
    // line with what the application asked for.
    void
    _applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
        const std::shared_ptr<KSApplication>& application, TKInterfaceOrientation from,
        TKInterfaceOrientation to, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void
    _updateExternalForegroundApplicationScenesToInterfaceOrientationForce(TKInterfaceOrientation orientation,
                                                                          bool force);
    // false when a foreground application turns itself (device-orientation
    // events on in both its settings and its client settings).
    bool _animateGeometryChangesForExternalForegroundApplicationScenes() const;
    // The window rotation duration times the slow-down factor, doubled for a
    // half turn, eased in and out.
    static std::shared_ptr<SWMutableAnimationSettings>
    _rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationTrellisSettings(
        TKInterfaceOrientation from, TKInterfaceOrientation to, const KSTrellisSettings& settings);
    bool _isActivatingPinnedBreadcrumbAppWithTransitionContext(
        const KSWorkspaceApplication& application, KSWorkspaceApplicationTransitionContext& context) const;
    bool _shouldBreadcrumbApplicationWithTransitionContext(
        const KSWorkspaceApplication& application,
        const KSWorkspaceApplicationTransitionContext& context) const;
    std::string _breadcrumbBundleIdForApplicationWithTransitionContext(
        const KSWorkspaceApplication& application,
        const KSWorkspaceApplicationTransitionContext& context) const;
    std::shared_ptr<TKSystemNavigationAction> _breadcrumbNavigationActionForApplicationWithTransitionContext(
        const std::shared_ptr<KSWorkspaceApplication>& application,
        const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context);
    void _presentQuesaFromSourceFromBreadcrumb(KSSearchPresentationSource source, bool fromBreadcrumb);
    void _activateBreadcrumbApplication(const std::shared_ptr<KSApplication>& application);
    void _activateAppLinkWithAppLinkStateTransitionContextWasFromQuesaPreviousBreadcrumb(
        const Value& appLink, const Value& appLinkState,
        const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context, bool wasFromQuesa,
        const std::string& previousBreadcrumb);
    static std::int64_t _openStrategyForAppLinkState(const Value& appLinkState);
    const std::shared_ptr<WKSSceneClientSettingsDiffInspector>& _externalClientSettingsDiffInspector();
    const std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector>&
    _internalClientSettingsDiffInspector();
    // The scene takes the level its client prefers, held to 0...WKSSceneLevelMaximum;
    // the keyboard's scene the level of the keyboard below.
    void _updateLevelForSceneTransitionContext(
        const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    // 11 while the keyboard belongs to another scene host or no window is key;
    // just above the key window while something in it takes typing; else its own preference.
    static double _effectiveKeyboardSceneLevelForClientSettings(const WKSSceneClientSettings& clientSettings);
};
