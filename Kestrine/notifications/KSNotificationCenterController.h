#pragma once

#include "notifications/KSNotificationCenterViewControllerDelegate.h"

#include "banners/KSBulletinWindowClient.h"
#include "base/KSFeatureNotifications.h"
#include "workspace/KSReachabilityObserver.h"
#include "hardware/KSSystemGestureRecognizerDelegate.h"
#include "lock/KSLockScreenActionProvider.h"
#include "workspace/KSViewControllerTransitionContextDelegate.h"
#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class KSBulletinWindowController;
class TKMotionEffects;
class KSLockScreenActionContext;
class KSNotificationCenterBounceAnimator;
class KSNotificationCenterSettings;
class KSNotificationCenterTransitionContext;
class KSNotificationCenterViewController;
class KSUIChevronView;
class KSScreenEdgePanGestureRecognizer;
class TKDynamicValueAnimation;
class TKEdgeFeedbackBehavior;
class TKImageView;
class TKImpactFeedbackGenerator;
class TKLongPressGestureRecognizer;
class TKScreenEdgePanGestureRecognizer;
class TKWindow;
struct TDBulletin;
struct TDBulletinAction;
class WKDisplayLayoutElement;
class TKApplicationSceneDeactivationAssertion;

inline constexpr std::string_view KSNotificationCenterControllerDidPresentNotification =
    "KSNotificationCenterControllerDidPresent";
inline constexpr std::string_view KSNotificationCenterControllerMayDismissNotification =
    "KSNotificationCenterControllerMayDismiss";
inline constexpr std::string_view KSNotificationCenterControllerWillDismissNotification =
    "KSNotificationCenterControllerWillDismiss";
// System-wide, when the sheet has come down.
inline constexpr std::string_view KSNotificationCenterDidPresentSystemNotification =
    "KSNotificationCenterDidPresent";

// The pull-down notification centre: the sheet that the user pulls down from
// the top edge of the screen into the bulletin window and pushes back up from
// its bottom edge. Every show and hide, by finger or not, is one transition
// context with this controller as its delegate and animator; a finger drives
// it through an interactor, and its end settles the sheet by position and
// velocity: a bounce when it comes down, a dynamic slide otherwise, or the
// partial pull-down into search. While it is up or moving the sheet is a key
// client of the bulletin window; while it moves it holds the window busy and
// the window swallows touches. In grabber mode a first swipe from inside an
// application that hides its status bar shows only a small tab, and a second
// swipe pulls the sheet. Locking the UI with the screen on pushes it up; the
// screen going dark takes it away at once. A registry singleton; main thread only.
class KSNotificationCenterController final : public Object,
                                             public KSBulletinWindowClient,
                                             public KSNotificationCenterViewControllerDelegate,
                                             public KSViewControllerInteractiveAnimatedTransitioning,
                                             public KSViewControllerTransitionContextDelegate,
                                             public KSSystemGestureRecognizerDelegate,
                                             public KSReachabilityObserver,
                                             public KSLockScreenActionProvider {
public:
    static std::shared_ptr<KSNotificationCenterController> create();

    static constexpr double kTransitionAnimationDuration = 0.35;
    static constexpr std::string_view kBusyForHideShowListReason =
        "KSNotificationCenterControllerBusyForHideShowList";
    static constexpr std::string_view kBusyForShowingTabReason =
        "KSNotificationCenterControllerBusyForShowingTab";
    static constexpr std::string_view kPresentEventName = "Present Notification Center";
    // A bottom-edge pan that starts higher than this does not push the sheet up.
    static constexpr double kMinimumDismissalTouchY = 40;
    // The velocity of a show or hide without a finger: a fling.
    static constexpr double kPresentationFlingVelocity = 3200;
    static constexpr double kCancelVelocity = -2048;
    // The tab shown by a first swipe goes this long after the swipe ends.
    static constexpr double kGrabberHideDelay = 2;

    // A slide of the sheet's edge to `target`: it stops at the target instead
    // of passing it, and pulls harder with `extraPull`.
    static std::shared_ptr<TKDynamicValueAnimation>
    newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(bool show, double target,
                                                                           double initial, double velocity,
                                                                           bool extraPull);

    // 0 no transition, 1 presenting, 2 dismissing.
    std::int64_t transitionState() const { return _transitionState; }
    // 0 hidden, 1 only the grabber tab, 2 presented.
    std::int64_t presentedState() const { return _presentedState; }
    bool isTransitioning() const { return _transitionState != 0; }
    bool isVisible() const { return _transitionState != 0 || _presentedState > 0; }
    bool isGrabberEnabled() const { return _grabberEnabled; }
    // The tab shows, or a chevron lent by another screen stands in for it.
    bool isGrabberVisible() const {
        return _grabberEnabled && (_presentedState == 1 || (_presentedState < 1 && _borrowedGrabberView));
    }
    // A lent chevron is its lender's to show and hide.
    bool canShowHideGrabberView() const { return _grabberEnabled && !_borrowedGrabberView; }
    const std::shared_ptr<KSNotificationCenterViewController>& viewController() const {
        return _viewController;
    }
    const std::shared_ptr<KSNotificationCenterSettings>& settings() const { return _settings; }
    // The sheet's window while it is visible.
    std::shared_ptr<TKWindow> window() const;
    const std::shared_ptr<KSNotificationCenterTransitionContext>& activeTransitionContext() const {
        return _activeTransitionContext;
    }
    const std::shared_ptr<KSNotificationCenterBounceAnimator>& currentBounceAnimator() const {
        return _currentBounceAnimator;
    }
    const std::shared_ptr<KSScreenEdgePanGestureRecognizer>& showSystemGestureRecognizer() const {
        return _showSystemGestureRecognizer;
    }
    const std::shared_ptr<TKScreenEdgePanGestureRecognizer>& dismissGestureRecognizer() const {
        return _dismissGestureRecognizer;
    }
    const std::shared_ptr<TKLongPressGestureRecognizer>& grabberPressGesture() const {
        return _grabberPressGesture;
    }
    // The haptics of the pull, made for each presentation of the sheet.
    const std::shared_ptr<TKEdgeFeedbackBehavior>& feedbackBehavior() const { return _feedbackBehavior; }
    // The ticks of a partial pull-down; dropped at every clean-up.
    const std::shared_ptr<TKImpactFeedbackGenerator>& partialPulldownFeedbackBehavior() const {
        return _partialPulldownFeedbackBehavior;
    }

    // --- Showing
    // Through the workspace event queue, under a queue lock of the same name
    // ("Present Notification Center"), so that later workspace events wait.
    void presentAnimated(bool animated);
    void presentAnimatedCompletion(bool animated, std::function<void()> completion) {
        presentAnimatedPresentationTypeCompletion(animated, 0, std::move(completion));
    }
    // Type 0 the sheet, 1 the sheet straight into search. The completion runs
    // once the sheet is down, or at once when it is already up or moving.
    void presentAnimatedPresentationTypeCompletion(bool animated, std::int64_t type,
                                                   std::function<void()> completion);

    // --- Hiding
    void dismissAnimated(bool animated) {
        dismissAnimatedFromCurrentStateWithStepperCompletion(animated, true, nullptr, nullptr);
    }
    void dismissAnimatedCompletion(bool animated, std::function<void()> completion) {
        dismissAnimatedFromCurrentStateWithStepperCompletion(animated, true, nullptr, std::move(completion));
    }
    // Asked during a show, the hide waits for it; the stepper hears each move
    // of the sheet's top edge. The completion runs at once while a hide
    // already runs or nothing is visible.
    void dismissAnimatedFromCurrentStateWithStepperCompletion(bool animated, bool fromCurrentState,
                                                              std::function<void(double)> stepper,
                                                              std::function<void()> completion);
    // A home-button press: takes a visible sheet up and answers true.
    bool handleMenuButtonTap();
    // Hides a tab shown by a first swipe; otherwise nothing (the completion does not run).
    void hideGrabberAnimatedCompletion(bool animated, std::function<void()> completion);

    // --- Driven by a finger (the edge gestures, and whoever drags the sheet)
    // Before a banner is dragged into the sheet, while the sheet is neither
    // moving nor shown: the sheet takes the bulletin window's bounds and is
    // laid out, so that its sizes are those it will show with.
    void prepareLayoutForPresentationFromBanner();
    void beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                    std::function<void()> handler);
    void updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity);
    void endTransitionWithVelocityWasCancelledCompletion(const Point& velocity, bool cancelled,
                                                         std::function<void(bool)> completion);
    void abortAnimatedTransition();

    // A finger on the sensor proved who the user is: a visible sheet shows
    // what the locked device held back.
    void biometricEventMonitorDidAuthenticate();

    // --- Grabber mode
    void setGrabberEnabled(bool enabled);
    // Another screen (the older lock screen) lends its chevron as the tab:
    // `willPresent` runs as each presentation from hidden starts, `hide` goes
    // to the sheet with the chevron, and `completion` gets the chevron back
    // after each full dismissal and when it is unregistered. A second chevron
    // replaces the first without running the first's completion.
    void registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
        const std::shared_ptr<KSUIChevronView>& chevron, std::function<void()> willPresent,
        std::function<void()> hide, std::function<void(const std::shared_ptr<KSUIChevronView>&)> completion);
    void unregisterSharedGrabberView();
    const std::shared_ptr<KSUIChevronView>& borrowedGrabberView() const { return _borrowedGrabberView; }
    // The still picture of the screen the sheet covers, or none.
    const std::shared_ptr<TKImageView>& coveredContentSnapshot() const { return _coveredContentSnapshot; }

    // --- Actions on the sheet's bulletins
    // Runs a bulletin's action now (answering what its block answered), or,
    // when it must wait, answers false: while the device is locked and the
    // action needs the UI unlocked, the UI locks (if it has not yet), the
    // action is kept for the lock screen, which is asked to unlock; while the
    // user has not proved who they are and the action needs it, the sheet
    // goes up and the action runs once the lock screen has the passcode.
    bool handleActionForBulletinWithCompletion(const std::optional<TDBulletinAction>& action,
                                               const std::shared_ptr<const TDBulletin>& bulletin,
                                               std::function<void()> completion);
    // --- KSLockScreenActionProvider: the action waiting for the UI unlock.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override {
        return _lockScreenActionContext;
    }
    void invalidateLockScreenActionContext() override { _lockScreenActionContext = nullptr; }

    bool requiresKeyWindow() const override { return true; }

    // --- Reachability: passed on to the sheet while it is up and not moving.
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;

    // --- The sheet's questions
    bool shouldClipContentView() const override { return isVisible(); }
    bool shouldAllowPartialPulldownForCurrentTransition() const override;
    bool shouldPinViewsForPartialPulldown() const override;
    void dismissPartialPulldownQuesaAnimatedCompletion(bool animated,
                                                       std::function<void()> completion) override;

    // --- The transition context's animator and delegate
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return kTransitionAnimationDuration;
    }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    void
    updateTransitionWithPercentComplete(const std::shared_ptr<TKViewControllerContextTransitioning>& context,
                                        double percentComplete) override;
    void finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    void cancelTransitionWithCompletionSpeedCompletionCurve(
        const std::shared_ptr<TKViewControllerContextTransitioning>& context, double completionSpeed,
        std::int64_t completionCurve) override;
    double percentComplete() const override { return 0; }
    void transitionDidBegin(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;
    void transitionDidFinish(const std::shared_ptr<KSViewControllerTransitionContext>& context) override;

    // --- The gestures' delegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    std::shared_ptr<TKView>
    viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) override;

    // Whether a first swipe now shows only the tab.
    bool shouldShowGrabberOnFirstSwipe() const;

    // Over the toolkit's motion effects, suspended while the list comes and goes.
    explicit KSNotificationCenterController(std::weak_ptr<TKMotionEffects> motionEffects)
        : _motionEffects(std::move(motionEffects)) {}
    ~KSNotificationCenterController() override;

private:
    void _init();
    std::shared_ptr<KSNotificationCenterTransitionContext>
    _newViewControllerTransitionContextForPresentationInteractive(bool presenting, bool interactive);
    void _setupForPresentationWithTouchLocation(const Point& location);
    void _setupForViewPresentation();
    void _setupForDismissal();
    void _cleanupAfterTransition(bool finished);
    // A device that draws with less than full quality and has no motion
    // effects shows a still picture of the covered screen behind the sheet.
    void _updateCoveredContentSnapshot();
    void _insertCoveredContentSnapshotIfNecessary(const std::shared_ptr<KSBulletinWindowController>& windowController);
    void _invalidateCoveredContentSnapshot();
    void _removeCoveredContentSnapshot();
    void _setViewUserInteractionEnabled(bool enabled);
    void _setPresentedState(std::int64_t state);
    void _registerNotificationCenterBulletinWindowClient();
    void _unregisterNotificationCenterBulletinWindowClient();
    void _setGrabberEnabled(bool enabled);
    void _updateForChangeInLockedState();

    void _transitionNonInteractively();
    void _transitionNonInteractivelyForPresentationStepper(bool presenting,
                                                           const std::function<void(double)>& stepper);
    void _beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                     std::function<void()> handler);
    void _beginDismissalWithTouchLocation(const Point& location);
    void _endTransitionWithVelocityCompletion(const Point& velocity, std::function<void()> completion);
    bool _cancelInteractiveTransitionIfAppropriateForVelocity(const Point& velocity);
    bool _shouldPresentQuesaForCurrentTransitionStateAndVelocity(const Point& velocity) const;
    void _cancelTransition();
    void
    _dismissPartialPulldownAnimatedFromCurrentStateWithStepperCompletion(bool animated, bool fromCurrentState,
                                                                         std::function<void(double)> stepper,
                                                                         std::function<void()> completion);
    void _setChevronStateAnimated(long state);
    void _runInteractiveCompletion(const std::shared_ptr<KSNotificationCenterTransitionContext>& context);

    void _handleShowNotificationCenterGesture(TKGestureRecognizer& recognizer);
    void _showNotificationCenterGestureBeganWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _showNotificationCenterGestureChangedWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _showNotificationCenterGestureEndedWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _showNotificationCenterGestureCancelled();
    void _showNotificationCenterGestureFailed();
    void _hideGrabberForSystemGesture();
    void _cancelDelayedGrabberHide();
    void _updateShouldShowGrabberOnFirstSwipe();
    void _makeSheetGesturesIfNecessary();
    void handleGrabberPress(TKGestureRecognizer& recognizer);
    void _handleDismissGesture(TKGestureRecognizer& recognizer);

    bool _handleActionOrRequestWithDefaultActionLockedAction(
        const std::function<bool()>& defaultAction,
        const std::function<std::shared_ptr<KSLockScreenActionContext>()>& lockedAction);
    void _handleActionContextRequiringUIUnlock(const std::shared_ptr<KSLockScreenActionContext>& context);
    void _handleActionContextRequiringAuthentication(const std::shared_ptr<KSLockScreenActionContext>& context);

    void _observeShellEvents();
    void _handleBacklightFadeFinished();
    void _handleUIDidLock();

    std::shared_ptr<KSNotificationCenterViewController> _viewController;
    std::shared_ptr<KSNotificationCenterSettings> _settings;
    std::shared_ptr<TKImageView> _coveredContentSnapshot;
    std::shared_ptr<KSScreenEdgePanGestureRecognizer> _showSystemGestureRecognizer;
    std::shared_ptr<TKScreenEdgePanGestureRecognizer> _dismissGestureRecognizer;
    std::shared_ptr<TKLongPressGestureRecognizer> _grabberPressGesture;
    std::shared_ptr<KSNotificationCenterBounceAnimator> _currentBounceAnimator;
    std::shared_ptr<KSNotificationCenterTransitionContext> _activeTransitionContext;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;
    std::int64_t _transitionState = 0;
    std::int64_t _presentedState = 0;
    bool _grabberEnabled = false;
    std::shared_ptr<KSUIChevronView> _borrowedGrabberView;
    std::function<void()> _borrowedGrabberWillPresentBlock;
    std::function<void()> _borrowedGrabberHideBlock;
    std::function<void(const std::shared_ptr<KSUIChevronView>&)> _borrowedGrabberCompletionBlock;
    bool _isBulletinWindowClient = false;
    std::shared_ptr<KSLockScreenActionContext> _lockScreenActionContext;
    std::shared_ptr<TKEdgeFeedbackBehavior> _feedbackBehavior;
    std::shared_ptr<TKImpactFeedbackGenerator> _partialPulldownFeedbackBehavior;
    // The process's: they may go first at the end of a run.
    std::weak_ptr<TKMotionEffects> _motionEffects;
};
