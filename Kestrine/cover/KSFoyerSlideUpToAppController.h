#pragma once

#include "base/KSDeferredBlocks.h"
#include "cover/KSFoyerAppearanceProviding.h"
#include "cover/KSFoyerTransitionContext.h"
#include "workspace/KSFoyerParticipating.h"

#include "assistant/KSAssistantObserver.h"
#include "scenes/KSAppView.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "sillwork/SWTransactionObserver.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;
class KSBestAppSuggestion;
class KSBounceSettings;
class KSFoyerSlideUpToAppController;
class KSLockScreenSettings;
class KSMainWorkspaceTransaction;
class KSNotificationCenterBounceAnimator;
class KSUIPluginViewController;
class KSSlideUpAppGrabberView;
class TKDynamicValueAnimation;
class TKPanGestureRecognizer;
class TKView;

// The cover's root controller, as the slide-up controller asks it. The slide
// itself is a transition, told to the receiver the controller is made with.
class KSFoyerSlideUpToAppControllerDelegate {
public:
    virtual ~KSFoyerSlideUpToAppControllerDelegate() = default;
    // false while another cover transition runs.
    virtual bool slideControllerShouldBeginSliding(KSFoyerSlideUpToAppController& controller) = 0;
    // The grabber shows the target: the bundle identifier of what slides up, none when nothing does.
    virtual void slideControllerDidUpdateWithApplicationWithBundleIdentifier(
        KSFoyerSlideUpToAppController& controller, const std::optional<std::string>& bundleIdentifier) = 0;
    // Asks for an unlock and calls the block once with the outcome (true when unlocked).
    virtual void slideControllerRequestedUnlockWithActionBlock(KSFoyerSlideUpToAppController& controller,
                                                               std::function<void(bool unlocked)> block) = 0;
    virtual void slideControllerPrepareForSlideUpAppLaunchAnimated(KSFoyerSlideUpToAppController& controller,
                                                                   bool animated) = 0;
    // The grabber whose frame (grown by its hit-test insets) is where a slide may begin.
    virtual std::shared_ptr<KSSlideUpAppGrabberView>
    slideControllerRequestedGrabberView(KSFoyerSlideUpToAppController& controller) = 0;
};

// What slides up from the cover's bottom edge: the suggested application (an
// activity handed over from another device, a predicted application) or a
// call handed over from another device. While the finger moves, the
// application shows from the bottom of the screen upward through a clipping
// view; a flick upward at least as fast as the lock screen's threshold
// completes the slide, asks for the unlock the application needs and
// launches it through the main workspace; anything else lets the content
// fall back with a bounce. Only the release's speed decides, not the
// distance. Target changes that come during a slide wait for the slide-down
// (a completed slide-up drops them). The controller is a transition source
// and an appearance provider of the cover's root. Use create. Main thread only.
class KSFoyerSlideUpToAppController final : public Object,
                                            public TKGestureRecognizerDelegate,
                                            public SWTransactionObserver,
                                            public KSAppViewHostRequester,
                                            public TKSettingsKeyObserver,
                                            public KSAssistantObserver,
                                            public KSFoyerViewTransitionSource,
                                            public KSFoyerParticipating,
                                            public KSFoyerAppearanceProviding {
public:
    enum class State : std::uint64_t {
        Inactive = 0,
        Ready = 1,
        Sliding = 2,
        Passcode = 3,
        TransitioningToApp = 4,
    };

    // Posted by the shell's suggestion manager when its best suggestion changes.
    static constexpr const char* kSuggestedAppChangedNotification = "KSSuggestedAppChangedNotification";
    static constexpr const char* kRequesterIdentifier = "Foyer-SlideUpToApp";
    static constexpr std::int64_t kRequesterPriority = 1;
    // The trace point of a slide's start.
    static constexpr std::uint32_t kSlideUpTraceCode = 0x2B840320;
    // Where the call hand-over test suggestion calls.
    static constexpr const char* kCallPellisTestURL = "tel://555-0100";

    // `transitions` hears the slide as a cover transition; held weakly.
    static std::shared_ptr<KSFoyerSlideUpToAppController>
    create(std::weak_ptr<KSFoyerViewDelegate> transitions);
    explicit KSFoyerSlideUpToAppController(std::weak_ptr<KSFoyerViewDelegate> transitions);
    ~KSFoyerSlideUpToAppController() override;

    static const char* stateName(State state);

    std::shared_ptr<KSFoyerSlideUpToAppControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerSlideUpToAppControllerDelegate>& delegate) { _delegate = delegate; }
    State _state() const { return _currentState; }
    // A change the state machine does not allow is a programming error.
    void _setState(State state);
    bool isSliding() const { return _currentState == State::Sliding; }
    const std::shared_ptr<TKPanGestureRecognizer>& panGestureRecognizer() const { return _slideUpToAppGestureRecognizer; }
    const std::shared_ptr<TKView>& clippingView() const { return _clippingView; }
    const std::shared_ptr<TKView>& appDefaultImageView() const { return _appDefaultImageView; }
    const std::shared_ptr<TKView>& appBackgroundView() const { return _appBackgroundView; }
    const std::shared_ptr<KSApplication>& targetApp() const { return _targetApp; }
    const std::shared_ptr<KSBestAppSuggestion>& targetAppInfo() const { return _targetAppInfo; }
    double currentYOffset() const { return _currentYOffset; }
    // What the grabber shows for the target: the assistant's or the phone
    // application's bundle identifier for a hand-over, else the target
    // application's; none without a target.
    std::optional<std::string> grabberBundleIdentifier() const;
    const std::shared_ptr<KSMainWorkspaceTransaction>& launchAppTransaction() const { return _launchAppTransaction; }

    // Back to rest: a passcode asked for goes away, the content goes, the
    // state returns to inactive and the target is chosen again.
    void reset();

    // Choosing and setting the target.
    void suggestedAppDidChange();

    void _updateSlideWithYTranslation(double translation) { _translateSlidingViewByY(translation); }

    // KSFoyerViewTransitionSource
    std::string transitionSourceIdentifier() const override { return foyerIdentifier(); }
    bool isTransitioning() const override { return _currentState > State::Ready; }
    const KSFoyerTransitionContext& transitionContext() const override;
    void cancelTransition() override { reset(); }

    // KSFoyerParticipating: active while transitioning.
    std::string foyerIdentifier() const override { return "KSFoyerSlideUpToAppController"; }
    KSFoyerParticipantState participantState() const override {
        return isTransitioning() ? KSFoyerParticipantState::Active : KSFoyerParticipantState::Inactive;
    }

    // KSFoyerAppearanceProviding: while transitioning the status bar hides,
    // the slideable content moves out of sight and the wallpaper shows.
    std::string appearanceIdentifier() const override { return foyerIdentifier(); }
    KSFoyerBackgroundStyle backgroundStyle() const override { return KSFoyerBackgroundStyle::Inherit; }
    std::vector<std::shared_ptr<KSFoyerComponent>> components() const override;
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override { return nullptr; }
    std::shared_ptr<const TKColor> backgroundColor() const override { return nullptr; }

    // KSAppViewHostRequester
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return kRequesterPriority; }

    // TKSettingsKeyObserver: any lock-screen setting chooses the target again.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    // TKGestureRecognizerDelegate: the slide begins only when ready, allowed
    // by the root, and on the grabber.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;

    // KSAssistantObserver: the assistant that took over from a full slide
    // goes; its last picture slides back down.
    void assistantViewWillDisappear(const std::shared_ptr<KSAssistantController>& assistant,
                                    KSAssistantViewType viewType) override;

    // SWTransactionObserver: the launch transaction.
    void transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) override;
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override;

private:
    void _setupSubviews();
    void _setupSlideUpToAppGesture();
    void _slideUpToAppRecognizerDidPan(TKGestureRecognizer& recognizer);
    void _updateSlideUpToAppControllerWithCurrentSuggestedApp();
    void _resetToInitialState();
    void _executeDeferredAppUpdateBlocks();
    void _prepareForSlideUpAnimation();
    void _removeContent();
    void _animateSlideUpWithVelocityCompletion(double velocity, std::function<void()> completion);
    void _animateSlideDownWithVelocityBounceCompletion(double velocity, bool bounce, std::function<void()> completion);
    void _finishSlideDownGesture();
    void _finishSlideUpGesture();
    void _performCallPellis();
    void _performVeskaPellis();
    // The assistant's view controller for a hand-over, made on first use.
    std::shared_ptr<KSUIPluginViewController> _veskaViewController();
    void _performTargetAppPellis();
    // Asks the owner for the unlock (the passcode shows while it is needed);
    // unlocked, runs `unlocked` (told whether the passcode showed), else the
    // content slides back down.
    void _requestUnlockThen(std::function<void(bool passcodeShown)> unlocked);
    void _activateTargetAppAnimated(bool animated);
    void activateAppWithAppInfoAndURLAnimated(const std::shared_ptr<KSApplication>& application,
                                               const std::shared_ptr<KSBestAppSuggestion>& info,
                                               const std::optional<std::string>& url, bool animated);
    bool _isAssistantSuggestion() const;
    bool _isCallPellisSuggestion() const;
    Rect _screenBounds() const;
    void _notifyTransitionEnded();

    std::shared_ptr<KSLockScreenSettings> _testSettings;
    KSDeferredBlocks _deferredAppUpdateBlocks;
    double _currentYOffset = 0;
    std::shared_ptr<KSApplication> _targetApp;
    std::shared_ptr<KSBestAppSuggestion> _targetAppInfo;
    std::shared_ptr<KSMainWorkspaceTransaction> _launchAppTransaction;
    std::shared_ptr<TKView> _clippingView;
    std::shared_ptr<TKView> _appDefaultImageView;
    std::shared_ptr<TKView> _appBackgroundView;
    std::shared_ptr<KSUIPluginViewController> _veskaController;
    std::shared_ptr<TKPanGestureRecognizer> _slideUpToAppGestureRecognizer;
    std::shared_ptr<const KSBounceSettings> _bounceSettings;
    std::shared_ptr<KSNotificationCenterBounceAnimator> _slideDownBounceAnimator;
    std::shared_ptr<TKDynamicValueAnimation> _slideUpAnimation;
    std::weak_ptr<KSFoyerSlideUpToAppControllerDelegate> _delegate;
    const std::weak_ptr<KSFoyerViewDelegate> _transitions;
    State _currentState = State::Inactive;
    mutable KSFoyerTransitionContext _context;

    friend class KSFoyerSlideUpToAppControllerTestApi;

    void _setTargetAppWithAppSuggestion(const std::shared_ptr<KSApplication>& application,
                                        const std::shared_ptr<KSBestAppSuggestion>& suggestion);
    // The slide, as the pan gesture drives it (translations: 0 at the bottom
    // edge, negative upward; velocities in points per second).
    void _beginSlideWithYTranslation(double translation);
    void _endSlideWithYTranslationVelocityCancelled(double translation, double velocity, bool cancelled);
    void _translateSlidingViewByY(double offset);
};
