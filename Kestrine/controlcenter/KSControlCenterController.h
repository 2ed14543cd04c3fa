#pragma once

#include "hardware/KSCoordinatedPresenting.h"
#include "hardware/KSSystemGestureRecognizerDelegate.h"
#include "workspace/KSControlCenterPanel.h"

#include "controlcenterui/CCUIControlCenterObserver.h"
#include "controlcenterui/CCUIControlCenterViewControllerDelegate.h"
#include "cover/KSFoyerExternalPresentationProviding.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"

#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

class CCUIControlCenterViewController;
class KSApplication;
class KSIgnoredForAutorotationSecureWindow;
class KSScreenEdgePanGestureRecognizer;
class KSUIChevronView;
class TKBackdropView;
class TKDynamicValueAnimation;
class TKEdgeFeedbackBehavior;
class TKImageView;
class TKPushBehavior;
class TKAttachmentBehavior;
class WKDisplayLayoutElement;
class TKApplicationSceneDeactivationAssertion;

// The observers of the control centre are the panel's.
using KSControlCenterObserver = CCUIControlCenterObserver;

// Hears how much of the screen's bottom the panel covers as it follows a
// finger or settles: each new height, in points.
class KSControlCenterRevealObserver {
public:
    virtual ~KSControlCenterRevealObserver() = default;
    virtual void controlCenterRevealedHeightDidChange(double height) = 0;
};

// Posted in process, with the controller as object, as the panel is presented
// and once it has been dismissed.
inline constexpr std::string_view KSControlCenterControllerWillPresentNotification =
    "KSControlCenterControllerWillPresentNotification";
inline constexpr std::string_view KSControlCenterControllerDidDismissNotification =
    "KSControlCenterControllerDidDismissNotification";
// Posted by notifyControlCenterControlDidActivate, object nil, with the
// control's name under KSControlCenterControlName.
inline constexpr std::string_view KSControlCenterControlDidActivateNotification = "KSControlCenterControlDidActivate";
inline constexpr std::string_view KSControlCenterControlDidDeactivateNotification =
    "KSControlCenterControlDidDeactivate";
inline constexpr std::string_view KSControlCenterControlNameKey = "KSControlCenterControlName";

class KSControlCenterSystemAgent;

// The shell's host of the control-centre panel, which the user pulls up from
// the bottom edge of the main display. The panel (its pages and heights)
// comes from the control-centre library; this controller owns its window
// (above the lock screen, below the bulletin window), decides when it may
// come up, presents and dismisses it, and while it is up holds the idle
// timer, the bulletin window, the rotation ("Control Center") and the front
// application's activity. Over the cover pages it is an overlay participant.
//
// The interactive half is here too: the bottom-edge system gesture, the small
// grabber that some applications get on a first swipe, pans inside the open
// panel, the mapping from a finger to a panel height (beyond the open height
// at half speed, never past 1.5 times it) and the settling of a released
// swipe by a damped slide or, opening, a push and a spring.
//
// Made once at start-up and kept for the life of the process. Main thread only.
class KSControlCenterController final : public TKViewController,
                                        public CCUIControlCenterViewControllerDelegate,
                                        public KSSystemGestureRecognizerDelegate,
                                        public KSFoyerExternalBehaviorProviding,
                                        public KSFoyerExternalPresentationProviding,
                                        public KSCoordinatedPresenting,
                                        public KSControlCenterPanel,
                                        public TKDynamicAnimatorDelegate {
public:
    static constexpr std::string_view kOrientationLockReason = "Control Center";
    static constexpr std::string_view kRevealReason = "Control Center Reveal";
    static constexpr std::string_view kWindowDebugName = "ControlCenterWindow";
    static constexpr double kTransitionAnimationDuration = 0.4;
    static constexpr double kSwipeAnimationDuration = 0.2;
    static constexpr double kGrabberHideDelay = 2;
    // A release faster than this (points per second) decides by its direction.
    static constexpr double kFlickVelocity = 300;
    static constexpr double kMinimumBottomZone = 64;
    static constexpr double kRevealConfirmationDelay = 0.2;
    static constexpr Size kGrabberSize{62, 36};

    static std::shared_ptr<KSControlCenterController> create();
    static double transitionAnimationDuration() { return kTransitionAnimationDuration; }
    // Posts the control's activation or deactivation; nothing for an empty name.
    static void notifyControlCenterControlDidActivate(const std::string& name, bool activate);

    // Use sharedInstance.
    KSControlCenterController();
    // The controller is never released; doing so is a programming error.
    ~KSControlCenterController() override;

    // --- Presenting and dismissing
    void presentAnimated(bool animated) { presentAnimatedCompletion(animated, nullptr); }
    // At once when already fully revealed.
    void presentAnimatedCompletion(bool animated, std::function<void()> completion);
    void dismissAnimated(bool animated) override {
        dismissAnimatedWithAdditionalAnimationsCompletion(animated, nullptr, nullptr);
    }
    void dismissAnimatedCompletion(bool animated, std::function<void()> completion) {
        dismissAnimatedWithAdditionalAnimationsCompletion(animated, nullptr, std::move(completion));
    }
    // At once when not presented.
    void dismissAnimatedWithAdditionalAnimationsCompletion(bool animated, std::function<void()> animations,
                                                           std::function<void()> completion);
    // A home-button tap: closes a modal inside the panel, else the panel;
    // false when the panel is not visible.
    bool handleMenuButtonTap() override;

    // --- State
    bool isVisible() const override;
    bool isGrabberVisible() const { return isVisible() && _inGrabberOnlyMode; }
    bool isPresented() const { return _presented; }
    // On a change: the observers hear of it, the interface's rotation is held
    // while presented, the cover pages re-read the panel's region, and the
    // will-present or did-dismiss notice is posted.
    void setPresented(bool presented);
    bool isTransitioning() const { return _transitioning; }
    bool isFullyRevealed() const { return _fullyRevealed; }
    bool inGrabberOnlyMode() const { return _inGrabberOnlyMode; }
    bool isUILocked() const { return _uiLocked; }
    void setUILocked(bool locked);

    // --- When the panel may come up or go (each refusal is logged)
    bool allowShowTransition() const;
    bool allowShowTransitionSystemGesture() const;
    bool allowHideTransition() const { return _presented && !_transitioning; }

    void preventDismissalOnLockForReason(bool prevent, const std::string& reason);
    // The device locks: the panel goes at once, unless a reason keeps it.
    void _dismissOnLock();
    // Clamped to [0, the largest finite float]; for an application it is kept
    // in its state settings ("ccAmbiguousActivationMargin"), else for the shell.
    void setAmbiguousActivationMarginForApp(double margin, const std::shared_ptr<KSApplication>& application);

    // nullptr is ignored.
    void addObserver(const std::shared_ptr<KSControlCenterObserver>& observer);
    void removeObserver(const KSControlCenterObserver* observer) { _observers.remove(observer); }
    // Held weakly, as the observers are; nullptr is ignored.
    void addRevealObserver(const std::shared_ptr<KSControlCenterRevealObserver>& observer);
    void removeRevealObserver(const KSControlCenterRevealObserver* observer) {
        _revealObservers.remove(observer);
    }

    // Read by the full-screen alerts and the performance tests.
    const std::shared_ptr<KSIgnoredForAutorotationSecureWindow>& _controlCenterWindow() const { return _window; }
    const std::shared_ptr<CCUIControlCenterViewController>& _controlCenterViewController() const {
        return _viewController;
    }
    const std::shared_ptr<KSScreenEdgePanGestureRecognizer>& controlCenterGestureRecognizer() const {
        return _controlCenterGestureRecognizer;
    }
    const std::shared_ptr<KSControlCenterSystemAgent>& systemAgent() const { return _systemAgent; }
    const std::shared_ptr<TKEdgeFeedbackBehavior>& feedbackBehavior() const { return _feedbackBehavior; }
    const std::shared_ptr<TKView>& _grabberContainer() const { return _fullScreenGrabberContainer; }
    const std::shared_ptr<TKImageView>& coveredContentSnapshot() const { return _coveredContentSnapshot; }
    long numberOfActivePages() const;
    void scrollToPageAnimatedWithCompletion(long page, bool animated, std::function<void()> completion);

    // --- The grabber a first swipe may show
    void showGrabberAnimated(bool animated);
    void hideGrabberAnimated(bool animated) { hideGrabberAnimatedCompletion(animated, nullptr); }
    void hideGrabberAnimatedCompletion(bool animated, std::function<void()> completion);
    bool shouldShowGrabberOnFirstSwipe() const;

    double _yValueForClosed() const { return 0; }

    // --- KSCoordinatedPresenting
    std::int64_t coordinatedPresentingControllerIdentifier() const override {
        return KSCoordinatedPresentingControlCenterIdentifier;
    }
    double hintDisplacement() const override;
    std::uint64_t hintEdge() const override { return 4; }
    bool isPresentingControllerTransitioning() const override { return isVisible(); }
    void beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                    std::function<void()> handler) override;
    void updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(const Point& velocity, bool cancelled,
                                                         std::function<void(bool)> completion) override;
    void abortAnimatedTransition() override;
    // Older entry points: they only log that they must not be called.
    void beginTransitionWithTouchLocation(const Point& location);
    void endTransitionWithVelocityCompletion(const Point& velocity, std::function<void(bool)> completion);

    // --- The panel's delegate
    void controlCenterViewControllerWantsDismissal(CCUIControlCenterViewController&) override {
        dismissAnimated(true);
    }
    void controlCenterViewControllerWantsDismissalAnimatedCompletion(CCUIControlCenterViewController&, bool animated,
                                                                    std::function<void()> completion) override {
        dismissAnimatedCompletion(animated, std::move(completion));
    }
    bool controlCenterViewControllerCanHandleGestureRecognizer(CCUIControlCenterViewController&,
                                                               TKGestureRecognizer&) override;
    void controlCenterViewControllerHandleTap(CCUIControlCenterViewController&, TKGestureRecognizer&) override {
        dismissAnimated(true);
    }
    void controlCenterViewControllerHandlePan(CCUIControlCenterViewController&, TKGestureRecognizer& pan) override;
    std::shared_ptr<const CCUIControlCenterSystemAgent>
    controlCenterSystemAgentForControlCenterViewController(CCUIControlCenterViewController&) override;
    void controlCenterViewControllerBackdropViewDidUpdate(CCUIControlCenterViewController&,
                                                          TKBackdropView& backdropView) override;

    // --- Gestures
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) override {
        return view();
    }

    // --- The cover pages' participant
    std::string foyerIdentifier() const override { return "KSControlCenterController"; }
    KSFoyerParticipantState participantState() const override {
        return isVisible() ? KSFoyerParticipantState::Active : KSFoyerParticipantState::Inactive;
    }
    std::shared_ptr<TKCoordinateSpace> presentationCoordinateSpace() const override;
    std::vector<std::shared_ptr<KSFoyerRegion>> presentationRegions() const override;
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Default; }
    KSFoyerNotificationBehavior notificationBehavior() const override { return KSFoyerNotificationBehavior::Inherit; }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Inherit; }
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Automatic; }
    KSFoyerIdleTimerDuration idleTimerDuration() const override { return KSFoyerIdleTimerDuration::UserAction; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }

    // --- View controller
    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    bool shouldAutomaticallyForwardRotationMethods() const override { return true; }
    bool shouldAutorotate() const override { return false; }
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- TKDynamicAnimatorDelegate: a physics run that comes to rest is done.
    void dynamicAnimatorDidPause(TKDynamicAnimator& animator) override;

private:
    void _init();
    void _releaseWindow();
    void _setTransitioning(bool transitioning);
    void _setupViewForPresentation();
    void _beginPresentation();
    void _endPresentation();
    void _presentWithDurationCompletion(double duration, std::function<void()> completion);
    void _dismissWithDurationAdditionalAnimationsCompletion(double duration, std::function<void()> animations,
                                                            std::function<void()> completion);
    void _finishPresentingCompletion(bool open, std::function<void()> completion);
    void _updateCoveredContentSnapshot();
    void _clearCoveredContentSnapshot();
    void _lockStateChanged();
    void _forwardAppearance(bool appearing, bool animated);
    bool _isPanelViewInHierarchy() const;
    std::shared_ptr<class KSFoyerViewController> _foyer() const;
    void _tellFoyerBehaviorChanged();

    // The edge gesture.
    void _handleShowControlCenterGesture(TKGestureRecognizer& recognizer);
    void _showControlCenterGestureBeganWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _showControlCenterGestureChangedWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _showControlCenterGestureEndedWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _showControlCenterGestureFailed();
    void _beginSystemGesturePresentationWithGestureRecognizer(TKGestureRecognizer& recognizer);
    void _updateShouldShowGrabberOnFirstSwipe();
    void _hideGrabberForSystemGesture();
    void _updateGrabberVisibility();
    void _placeGrabber();

    // Pans and their settling.
    void _beginTransitionWithTouchLocation(const Point& location);
    void _doSetupBeforeBeginTransition();
    void _updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity);
    void _endTransitionWithVelocityCompletion(const Point& velocity, std::function<void()> completion);
    void _cancelTransition();
    void _resetPanTransitionState();
    void _revealSlidingViewToHeight(double height);
    void _updateRevealPercentage(double percentage);
    double _verticalPercentageMovedOnScreenForYStopY(double y, double stopY) const;
    std::shared_ptr<TKDynamicValueAnimation> _newDynamicAnimationForShowCurrentValueVelocity(bool show, double value,
                                                                                            double velocity) const;
    void _runValueAnimation(bool open, double value, double velocity, std::function<void()> completion);
    void _runPhysics(double velocity, std::function<void()> completion);
    // Counts the steps the platter has stood still; a move starts again from 0.
    std::uint64_t _countStopFrame();
    void _cleanupAnimator();
    void _stopBounceAnimation();
    // The older lock screen's lock HUD and bottom grabber make way for the panel.
    void _setLockHUDHidden(bool hidden);

    std::shared_ptr<KSIgnoredForAutorotationSecureWindow> _window;
    std::shared_ptr<TKView> _rootView;
    std::shared_ptr<CCUIControlCenterViewController> _viewController;
    std::shared_ptr<KSControlCenterSystemAgent> _systemAgent;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<WKDisplayLayoutElement> _displayLayoutElement;
    std::set<std::string> _preventDismissalOnLockReasons;
    bool _uiLocked = false;
    ObserverList<KSControlCenterObserver> _observers;
    ObserverList<KSControlCenterRevealObserver> _revealObservers;
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
    std::shared_ptr<KSScreenEdgePanGestureRecognizer> _controlCenterGestureRecognizer;
    double _controlCenterGestureStartTime = 0;
    bool _animatingInitialSwipe = false;
    bool _inPresentationPan = false;
    bool _inDismissalPan = false;
    Point _panInitialTouchLocation;
    bool _dismissalPanHasGoneBelowCCTopEdge = false;
    bool _gotFirstBackdropUpdate = false;
    bool _grabberBackdropAppliesAutomatically = true;
    std::shared_ptr<TKDynamicValueAnimation> _bounceAnimation;
    std::shared_ptr<TKDynamicAnimator> _animator;
    std::shared_ptr<TKPushBehavior> _push;
    std::uint64_t _animatorStopCount = 0;
    Rect _animatorStopFrame;
    std::function<void()> _physicsDone;
    std::shared_ptr<TKView> _fullScreenGrabberContainer;
    std::shared_ptr<TKBackdropView> _fullScreenGrabberBackdrop;
    std::shared_ptr<KSUIChevronView> _fullScreenChevron;
    std::shared_ptr<TKImageView> _coveredContentSnapshot;
    bool _presented = false;
    bool _inGrabberOnlyMode = false;
    bool _transitioning = false;
    bool _fullyRevealed = false;
    double _ambiguousActivationMarginValue = 0;
    std::shared_ptr<TKEdgeFeedbackBehavior> _feedbackBehavior;

    friend class KSControlCenterControllerTestApi;

    bool _shouldUseControlCenterRevealConfirmation() const;
    double _ambiguousActivationMargin() const;
    // --- Geometry
    double _yValueForOpen() const;
    double _controlCenterHeightForTouchLocationInitialTouchLocation(const Point& location,
                                                                    const Point& initialLocation) const;
};
