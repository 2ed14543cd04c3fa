#pragma once

#include "assistant/KSAssistantObserver.h"
#include "assistant/KSUIPluginHost.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"

#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

class KSActivationSettings;
class KSAssistantRootViewController;
class KSAssistantWindow;
class KSFAuthenticationAssertion;
class KSFakeStatusBarView;
struct KSMainAlertAssistantOverlay;
class KSUIPluginAppearanceContext;
class KSUIPluginViewController;
class SWEventQueue;
class SWEventQueueLock;
class SWSimpleAssertion;
class KSUIBiometricResourceObserver;
class SWUIAnimationFactory;
class TKView;
class WKDisplayLayoutElement;
class TKApplicationSceneDeactivationAssertion;

// Posted by the application object, with the strings as user info (null to
// clear them), for the assistant's next recognition.
inline constexpr std::string_view KSTestingConfigureNextAssistantRecognitionStrings =
    "KSTestingConfigureNextAssistantRecognitionStrings";
// Posted by the car screen controller around the assistant's car view.
inline constexpr std::string_view KSCorvidVeskaWillAppearNotification = "CorvidVeskaWillAppearNotification";
inline constexpr std::string_view KSCorvidVeskaDidAppearNotification = "CorvidVeskaDidAppearNotification";
inline constexpr std::string_view KSCorvidVeskaWillDisappearNotification =
    "CorvidVeskaWillDisappearNotification";
inline constexpr std::string_view KSCorvidVeskaDidDisappearNotification =
    "CorvidVeskaDidDisappearNotification";

// "tel:" and "telprompt:" URLs with a number ask to place a call.
bool KSURLIsDialRequest(const std::string& url);

// Hosts the voice assistant, the UI plug-in "Assistant.uibundle". It decides
// whether the assistant may come up (device capability, capability policy,
// plug-in loaded), takes activation requests, shows the plug-in's view on
// the main screen (as events of its own queue "Veska" that hold the
// workspace's event queue while they animate) or on the car screen (through
// the car screen controller), dismisses the views by screen, tells its
// observers and the shell of every appearance and disappearance, and acts
// for the plug-in: device unlock, opening applications and URLs. While its
// main-screen view is up it is a behaviour provider of the cover pages.
// A registry singleton, made on first use; main thread only.
class KSAssistantController final : public KSUIPluginHost, public KSFoyerExternalBehaviorProviding {
public:
    static constexpr const char* kPluginName = "Assistant.uibundle";
    static constexpr const char* kMainScreenReason = "MainScreen";
    static constexpr const char* kCorvidScreenReason = "CorvidScreen";
    static constexpr KSAssistantViewType kNoPendingViewType = -2;
    static constexpr double kDefaultMainScreenDismissDuration = 0.3;
    static constexpr double kMainScreenPresentDuration = 0.3;

    static std::shared_ptr<KSAssistantController> create();

    // Class-level queries of the shared instance: false while there is none.
    // The main display's policy allows the assistant and the plug-in is
    // supported and switched on.
    static bool supportedAndEnabled();
    // The policy allows the assistant now and the plug-in is loaded; a refusal is logged.
    static bool shouldEnterAssistant();
    // 1 the main-screen view is up, 2 the car view, 3 both, -1 either; false for other types.
    static bool isAssistantViewVisible(KSAssistantViewType viewType);
    static bool isAssistantVisible() { return isAssistantViewVisible(KSAssistantViewTypeEither); }
    // The plug-in runs without a view up, and no main-screen dismissal is under way.
    static bool isAssistantRunningHidden();
    // The shared instance as the main screen's alerts see it: visible, and
    // its window while the plug-in is visible.
    static KSMainAlertAssistantOverlay mainAlertOverlay();

    // Use sharedInstance; `_init` finishes the making.
    KSAssistantController();
    ~KSAssistantController() override;

    const std::shared_ptr<KSAssistantWindow>& window() const { return _assistantWindow; }
    std::shared_ptr<TKView> mainScreenView() const;

    // The voice-command buttons of cars and accessories.
    bool handleVeskaButtonDownEventFromSourceActivationEvent(KSUIPluginEventSource source,
                                                             KSUIPluginActivationEvent event);
    void handleVeskaButtonUpEventFromSource(KSUIPluginEventSource source);
    void handleVeskaPreheatCommand();

    // Dismissal by view type (0 dismisses nothing; -1 only runs the completion).
    void dismissAssistantViewIfNecessary(KSAssistantViewType viewType);
    void dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewType viewType, std::int64_t animation) {
        dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, animation, nullptr, nullptr);
    }
    void dismissAssistantViewIfNecessaryWithAnimationCompletion(KSAssistantViewType viewType,
                                                                std::int64_t animation,
                                                                std::function<void()> completion) {
        dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, animation, nullptr,
                                                                      std::move(completion));
    }
    void dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(
        KSAssistantViewType viewType, std::int64_t animation, std::shared_ptr<SWUIAnimationFactory> factory,
        std::function<void()> completion);
    // An alert is coming up: the view goes with the alert's suspension timing.
    void dismissAssistantViewForAlertActivation(KSAssistantViewType viewType,
                                                const std::shared_ptr<const KSActivationSettings>& settings);

    // Observers are held weakly; nil and duplicates are ignored.
    void addObserver(const std::shared_ptr<KSAssistantObserver>& observer);
    void removeObserver(const std::shared_ptr<KSAssistantObserver>& observer);

    // --- Services to the plug-in and to the shell
    // The lock screen shows the time in its status bar over the assistant.
    bool shouldShowLockStatusBarTime() const;
    // The assistant came up for the raise-to-ear gesture.
    bool activateIgnoringTouches() const { return _activationEvent == KSUIPluginActivationEventRaiseToEar; }
    bool unlockedDevice() const { return _unlockedDevice; }
    void setUnlockedDevice(bool unlockedDevice);
    // Hands over the assertion that keeps the device unlocked (nullptr when none).
    std::shared_ptr<KSFAuthenticationAssertion> transferOwnershipOfAuthenticationAssertion();
    // What every launch made while the assistant is up carries.
    std::shared_ptr<KSActivationSettings> activationSettings() const {
        return _activationSettingsWithDismissalDisallowed(false);
    }

    // --- KSUIPluginHost
    bool pluginWantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                       KSUIPluginEventSource source,
                                                       double* interval) override;
    void preparePluginForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                 KSUIPluginEventSource source,
                                                                 double interval) override;
    bool pluginWantsInterfaceOrientation(TKInterfaceOrientation* orientation) override;
    bool pluginWantsScreenDimInterval(double* interval) override;
    bool pluginSuppressesNotifications() override { return isPluginVisible(); }
    void dismissPluginForEvent(KSUIPluginActivationEvent event) override;
    void dismissUIPluginAnimated(const std::shared_ptr<KSUIPluginController>& plugin, bool animated) override;

    // --- KSUIPluginControllerHost
    bool uiPluginWantsActivationForEventCompletion(const std::shared_ptr<KSUIPluginController>& plugin,
                                                   std::int32_t event,
                                                   ActivationCompletion completion) override;
    bool uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(
        const std::shared_ptr<KSUIPluginController>& plugin, const std::optional<std::string>& password,
        const std::shared_ptr<KSUIPluginLockViewOwner>& lockViewOwner) override;
    bool uiPluginAttemptTesselUnlock();
    bool uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
        const std::shared_ptr<KSUIPluginController>& plugin,
        const std::optional<std::string>& bundleIdentifier, const std::optional<std::string>& url,
        bool allowDismissal) override;
    bool uiPluginOpenURL(const std::shared_ptr<KSUIPluginController>& plugin,
                         const std::optional<std::string>& url) override;
    void uiPluginUserEventOccurred(const std::shared_ptr<KSUIPluginController>& plugin) override;
    void uiPluginIsNowRunning(const std::shared_ptr<KSUIPluginController>& plugin, bool running) override;
    void
    uiPluginForceUpdateToInterfaceOrientationAnimated(const std::shared_ptr<KSUIPluginController>& plugin,
                                                      TKInterfaceOrientation orientation,
                                                      bool animated) override;
    void uiPluginSetExpectsFaceContact(const std::shared_ptr<KSUIPluginController>& plugin,
                                       bool expectsFaceContact) override;

    // --- KSFoyerExternalBehaviorProviding
    std::string foyerIdentifier() const override { return "KSAssistantController"; }
    KSFoyerParticipantState participantState() const override;
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Inherit; }
    KSFoyerNotificationBehavior notificationBehavior() const override {
        return KSFoyerNotificationBehavior::Inherit;
    }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }
    KSFoyerIdleTimerDuration idleTimerDuration() const override {
        return KSFoyerIdleTimerDuration::DeepInteraction;
    }
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Automatic; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Warn; }

    const std::set<std::string>& _dismissingReasons() const { return _dismissingReasonsSet; }
    bool _isHidingOtherWindows() const { return _hidingOtherWindows; }
    const std::shared_ptr<SWEventQueue>& _operationQueue() const { return _queue; }
    const std::shared_ptr<WKDisplayLayoutElement>& _mainDisplayLayoutElement() const { return _mainElement; }
    const std::shared_ptr<WKDisplayLayoutElement>& _corvidDisplayLayoutElement() const {
        return _corvidElement;
    }
    const std::shared_ptr<SWSimpleAssertion>& _modalAlertHidingAssertion() const {
        return _hideApplicationModalAlertsAssertion;
    }

    // The sensor matched a finger while the main-screen view is up: an
    // unlock attempt for the assistant.
    void bioAuthenticated();

protected:
    void _notePluginVisibilityDidChange() override;

private:
    using ObserverCall = void (KSAssistantObserver::*)(const std::shared_ptr<KSAssistantController>&,
                                                       KSAssistantViewType);

    void _init();
    bool _supportedAndEnabled() const;
    bool _shouldEnterAssistant() const;
    bool _isAssistantViewVisible(KSAssistantViewType viewType) const;
    void _loadPlugin();
    void _notifyObservers(ObserverCall call, KSAssistantViewType viewType);
    std::shared_ptr<KSActivationSettings>
    _activationSettingsWithDismissalDisallowed(bool dismissalDisallowed) const;

    // Car screen appearance.
    void _corvidVeskaWillAppear();
    void _corvidVeskaDidAppear();
    void _corvidVeskaWillDisappear();
    void _corvidVeskaDidDisappear();
    // Fills its display above everything below `level`.
    static void _activateLayoutElementAtLevel(WKDisplayLayoutElement& element, double level);
    void _viewDidAppearWithType(KSAssistantViewType viewType);
    void _viewDidDisappearWithType(KSAssistantViewType viewType);

    // Main screen.
    void _createAssistantWindowIfNecessary();
    void _updateSceneClientSettings();
    std::shared_ptr<KSFakeStatusBarView>
    _fakeStatusBarForOrientation(TKInterfaceOrientation orientation) const;
    void _presentOnMainScreen(bool animated, const std::function<void(bool)>& completion);
    // Lays the clipping and content views out for a reveal under the
    // notification centre and answers the stepper that moves them.
    std::function<void(double)> _revealStepperForNotificationCenterContent(
        const Rect& content, TKInterfaceOrientation bulletinOrientation,
        const std::shared_ptr<KSAssistantRootViewController>& root) const;
    void _dismissOnMainScreen(const std::shared_ptr<SWUIAnimationFactory>& factory,
                              const std::function<void()>& completion);
    void _viewWillAppearOnMainScreen(bool animated);
    void _viewDidAppearOnMainScreen(bool animated);
    void _viewWillDisappearOnMainScreen(bool animated);
    void _viewDidDisappearOnMainScreen(bool animated);
    void _relinquishLocks();
    // true takes a fresh modal-alert hiding assertion, false ends it.
    void _toggleModalAlertHidingAssertion(bool hiding);

    std::shared_ptr<SWEventQueue> _queue;
    std::shared_ptr<KSAssistantWindow> _assistantWindow;
    bool _unlockedDevice = false;
    bool _launchedInCorvid = false;
    bool _hidingOtherWindows = false;
    KSUIPluginActivationEvent _activationEvent = 0;
    std::shared_ptr<KSFAuthenticationAssertion> _disableAssertion;
    std::set<std::string> _dismissingReasonsSet;
    KSAssistantViewType _pendingDismissViewType = kNoPendingViewType;
    ObserverList<KSAssistantObserver> _observers;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    // Held while the main-screen view is up.
    std::shared_ptr<SWSimpleAssertion> _hideApplicationModalAlertsAssertion;
    // Hears the fingerprint sensor while the main-screen view is up.
    std::shared_ptr<KSUIBiometricResourceObserver> _biometricObserver;
    std::shared_ptr<KSUIPluginViewController> _mainScreenViewController;
    std::shared_ptr<WKDisplayLayoutElement> _mainElement;
    std::shared_ptr<WKDisplayLayoutElement> _corvidElement;
    std::vector<std::shared_ptr<Object>> _corvidObservers;
    // The proximity mode asked for the assistant window (0: none asked).
    int _requestedProximityMode = 0;
    // Held while a main-screen presentation or dismissal animates.
    std::shared_ptr<SWEventQueueLock> _workspaceLock;
    std::shared_ptr<SWEventQueueLock> _queueLock;
    std::shared_ptr<KSFakeStatusBarView> _fakeStatusBar;
    std::shared_ptr<KSUIPluginAppearanceContext> _appearanceContext;

    // The main-screen presentation and dismissal, each an event of the own queue.
    void _presentForMainScreenAnimatedCompletion(bool animated, std::function<void(bool)> completion);
    void _dismissForMainScreenWithFactoryCompletion(std::shared_ptr<SWUIAnimationFactory> factory,
                                                    std::function<void()> completion);
};
