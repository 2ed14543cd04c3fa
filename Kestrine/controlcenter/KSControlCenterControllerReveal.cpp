// The interactive half of the control-centre controller: the bottom-edge
// gesture, the grabber, pans and the settling of a released swipe.
#include "base/KSShellServices.h"
#include "controlcenter/KSControlCenterController.h"
#include "controlcenter/KSControlCenterPresentationHost.h"

#include "base/KSIgnoredForAutorotationSecureWindow.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"

#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSScreenScale.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSRootFolderController.h"
#include "settings/KSControlCenterSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "controlcenterui/CCUIControlCenterViewController.h"
#include "dispatch/DelayedMessages.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/CallStack.h"
#include "foundation/Clock.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKAttachmentBehavior.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKDynamicItemBehavior.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKPushBehavior.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Names the delayed hide request. Scheduling and cancelling must both use this name with an empty
// Value argument, or the cancel would not match the pending request.
constexpr const char* kHideGrabberMessage = "_hideGrabberForSystemGesture";
constexpr std::uint64_t kBottomEdge = 4;
// The smallest margin an application can declare and still ask for a confirmed reveal: 2^-23.
constexpr double kMarginEpsilon = 1.1920928955078125e-7;
// The damped slide: how much of the way left each frame takes, and what the speed keeps.
constexpr double kSlidePull = 0.15;
constexpr double kSlideDeceleration = 0.9;
constexpr double kGrabberCornerRadius = 6;
constexpr double kGrabberOverhang = 6;
// Wait between the backdrop's first update and the moment the grabber may be brought to the front.
constexpr double kBackdropMatchDelay = 0.1;

Logger& gestureLog() {
    return KSLogSystemGestureControlCenter();
}

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

std::shared_ptr<KSControlCenterSettings> settings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->controlCenterSettings();
}

// What the control centre asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSControlCenterPresentationHost>& presentationHost() {
    return KSShellServices::current().controlCenter().controlCenterPresentationHost();
}

bool isAppSwitcherShowing() {
    const auto& host = presentationHost();
    return host && host->isAppSwitcherShowing();
}

bool reduceMotionEnabled() {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    return accessibility && accessibility->isReduceMotionEnabled();
}

// A recognizer that is not a pan yields zero velocity, so a release through it is judged by how
// far the panel is revealed rather than as a flick.
Point velocityOf(TKGestureRecognizer& recognizer, const std::shared_ptr<TKView>& view) {
    const auto* pan = dynamic_cast<TKPanGestureRecognizer*>(&recognizer);
    return pan ? pan->velocityInView(view) : Point{};
}

// The panel's view, as the space the physics moves the platter in.
class PanelReferenceSystem final : public TKDynamicReferenceSystem {
public:
    explicit PanelReferenceSystem(std::weak_ptr<TKView> view) : _view(std::move(view)) {}

    Rect referenceBounds() const override {
        const auto view = _view.lock();
        return view ? view->bounds() : Rect{};
    }

private:
    std::weak_ptr<TKView> _view;
};

} // namespace

// --- Margins and the grabber first

double KSControlCenterController::_ambiguousActivationMargin() const {
    const auto application = KSWorkspaceFrontmostApplication();
    if (application && !KSWorkspaceActiveAlert() && !isAppSwitcherShowing()) {
        const Value margin = application->objectForStateSetting(kKSStateSettingCcAmbiguousActivationMargin);
        return static_cast<float>(margin.doubleValue(0));
    }
    return _ambiguousActivationMarginValue;
}

// Compares the magnitude, so a negative margin asks for confirmation just as a positive one does.
bool KSControlCenterController::_shouldUseControlCenterRevealConfirmation() const {
    return std::fabs(_ambiguousActivationMargin()) >= kMarginEpsilon;
}

// The checks run in order of precedence: an active alert rules the grabber out, a visible switcher
// decides for itself, and a side application rules it out again. Then the application's reveal
// mode is read, where 1 refuses and 2 demands the grabber. Any other mode falls through to the
// confirmation margin and finally to whether the status bar is hidden. Without a scene the mode
// counts as 0 and the answer ends up false.
bool KSControlCenterController::shouldShowGrabberOnFirstSwipe() const {
    if (KSWorkspaceActiveAlert()) {
        return false;
    }
    if (const auto switcher = KSShellServices::current().switcher().mainSwitcherViewControllerIfExists();
        switcher && switcher->isVisible()) {
        return switcher->requiresGrabberForControlCenterGesture();
    }
    if (KSWorkspaceSideApplication()) {
        return false;
    }
    const auto application = KSWorkspaceForegroundPrimaryApplication();
    const auto scene = application ? application->scenes().mainScene() : nullptr;
    const auto clientSettings = scene ? scene->clientSettings() : nullptr;
    const std::int64_t mode = clientSettings ? clientSettings->controlCenterRevealMode() : 0;
    if (mode == 1) {
        return false;
    }
    if (mode == 2) {
        return true;
    }
    if (_shouldUseControlCenterRevealConfirmation()) {
        return false;
    }
    return clientSettings && clientSettings->statusBarHidden();
}

// Touches stay with the content underneath when this swipe may merely bring up the grabber or must
// first be confirmed. When the swipe will open the panel directly, the recognizer cancels them.
void KSControlCenterController::_updateShouldShowGrabberOnFirstSwipe() {
    const bool grabberComesFirst = !isGrabberVisible() && shouldShowGrabberOnFirstSwipe();
    _controlCenterGestureRecognizer->setCancelsTouchesInView(
        !(grabberComesFirst || _shouldUseControlCenterRevealConfirmation()));
}

// --- The edge gesture

bool KSControlCenterController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer != _controlCenterGestureRecognizer) {
        return true;
    }
    // Refreshed before the gesture is allowed to begin, so the touch-cancelling choice reflects
    // the application, alert and grabber state of this very swipe.
    _updateShouldShowGrabberOnFirstSwipe();
    const bool generallyAllowed =
        KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureWithTypeAllowed(
            KSSystemGestureTypeShowControlCenter);
    const bool ccAllows = allowShowTransitionSystemGesture();
    bool lockScreenAllows = true;
    // The lock screen is consulted only while the UI is locked; without a host, or when unlocked,
    // it has no say.
    if (const auto& host = presentationHost(); host && host->isUILocked()) {
        lockScreenAllows =
            host->lockScreenAllowsSystemGestureAtLocation(recognizer->locationInView(recognizer->view()));
    }
    // Once the grabber is up, the next swipe must start within its zone. With no grabber showing,
    // this condition is met anywhere.
    const bool withinActiveZone =
        !isGrabberVisible() || _controlCenterGestureRecognizer->isLocationWithinGrabberActiveZone();
    gestureLog().info("shouldBegin: %{public}@ generallyAllowed: %{public}@ ccAllows: %{public}@ lockScreenAllows: "
                      "%{public}@ withinActiveZone:%{public}@",
                      yesOrNo(generallyAllowed && ccAllows && lockScreenAllows && withinActiveZone),
                      yesOrNo(generallyAllowed), yesOrNo(ccAllows), yesOrNo(lockScreenAllows),
                      yesOrNo(withinActiveZone));
    return generallyAllowed && ccAllows && lockScreenAllows && withinActiveZone;
}

void KSControlCenterController::_handleShowControlCenterGesture(TKGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    // Changed arrives repeatedly during a drag, so it is left out of the debug log.
    if (state != TKGestureRecognizerState::Changed) {
        gestureLog().debug("%{public}@", recognizer.description());
    }
    switch (state) {
    case TKGestureRecognizerState::Began:
        _showControlCenterGestureBeganWithGestureRecognizer(recognizer);
        break;
    case TKGestureRecognizerState::Changed:
        _showControlCenterGestureChangedWithGestureRecognizer(recognizer);
        break;
    case TKGestureRecognizerState::Ended:
        _showControlCenterGestureEndedWithGestureRecognizer(recognizer);
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        _showControlCenterGestureFailed();
        break;
    default:
        break;
    }
}

// Takes one of three routes: show the grabber alone, prepare the view and wait for confirmation,
// or start the transition at once. A second swipe, made while the grabber is visible, skips the
// first route and can open the panel.
void KSControlCenterController::_showControlCenterGestureBeganWithGestureRecognizer(TKGestureRecognizer& recognizer) {
    if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists(); icons && icons->isEditing()) {
        icons->setIsEditing(false);
    }
    // The Changed handler measures the confirmation delay from this time, so it has to be set
    // before any route is chosen.
    _controlCenterGestureStartTime = Clock::current().mediaTime();
    if (shouldShowGrabberOnFirstSwipe() && !isGrabberVisible()) {
        showGrabberAnimated(true);
    } else if (_shouldUseControlCenterRevealConfirmation()) {
        // Only the view is prepared here. The transition starts later, either from the first
        // movement after the confirmation delay or from a release above the bottom zone.
        _setupViewForPresentation();
    } else {
        _beginSystemGesturePresentationWithGestureRecognizer(recognizer);
    }
}

void KSControlCenterController::_showControlCenterGestureChangedWithGestureRecognizer(
    TKGestureRecognizer& recognizer) {
    if (_shouldUseControlCenterRevealConfirmation()) {
        // Movement before the delay has passed is dropped, so a short brush along the edge does
        // not pull the panel up.
        if (Clock::current().mediaTime() - _controlCenterGestureStartTime < kRevealConfirmationDelay) {
            return;
        }
        if (!isVisible()) {
            // The transition starts from the finger's present position, not from where the swipe
            // began, so the panel animates up to meet the finger.
            _beginSystemGesturePresentationWithGestureRecognizer(recognizer);
        }
    }
    _updateTransitionWithTouchLocationVelocity(recognizer.locationInView(_rootView),
                                               velocityOf(recognizer, _rootView));
}

// A release inside the bottom zone counts as cancelled. On an 800-point view with a zone of 20,
// letting go at y 790 cancels, while y 780 does not because the comparison is strict. The zone
// grows with the application's margin but never drops below kMinimumBottomZone.
void KSControlCenterController::_showControlCenterGestureEndedWithGestureRecognizer(TKGestureRecognizer& recognizer) {
    const double zone = std::max(_ambiguousActivationMargin(), kMinimumBottomZone);
    const bool cancelled = recognizer.locationInView(_rootView).y > _rootView->bounds().size.height - zone;
    // A quick swipe can end before the confirmation delay has passed. If it left the bottom zone
    // it still counts as deliberate, so the transition is begun here to give the settling code
    // something to finish.
    if (!cancelled && _shouldUseControlCenterRevealConfirmation() && !isVisible()) {
        _beginSystemGesturePresentationWithGestureRecognizer(recognizer);
    }
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    endTransitionWithVelocityWasCancelledCompletion(
        velocityOf(recognizer, _rootView), cancelled, [weakSelf, cancelled](bool) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // A swipe that brought up just the grabber leaves it on screen for kGrabberHideDelay,
            // giving the user time for the second swipe. If no grabber is visible and the swipe
            // was cancelled, the prepared presentation is taken down at once.
            if (self->isGrabberVisible()) {
                RunLoop::main().delayedMessages().performAfterDelay(self.get(), kHideGrabberMessage, Value(),
                                                                    kGrabberHideDelay, [weakSelf] {
                                                                        if (const auto controller = weakSelf.lock()) {
                                                                            controller->_hideGrabberForSystemGesture();
                                                                        }
                                                                    });
            } else if (cancelled) {
                self->_endPresentation();
            }
        });
}

// Hiding the grabber also clears the grabber-only mode and drops a pending delayed hide, before
// the panel itself is dismissed.
void KSControlCenterController::_showControlCenterGestureFailed() {
    _hideGrabberForSystemGesture();
    _cancelTransition();
}

void KSControlCenterController::_beginSystemGesturePresentationWithGestureRecognizer(
    TKGestureRecognizer& recognizer) {
    _setupViewForPresentation();
    _beginTransitionWithTouchLocation(recognizer.locationInView(_rootView));
}

void KSControlCenterController::_cancelTransition() {
    if (_feedbackBehavior) {
        _feedbackBehavior->userInteractionCancelled();
    }
    // The dismissal is animated only if the panel is visible; a view that was merely prepared goes
    // away without animation.
    dismissAnimated(isVisible());
    _resetPanTransitionState();
}

// Clears what belongs to a single pan. The settling code reads these flags, so this must run after
// it, not before.
void KSControlCenterController::_resetPanTransitionState() {
    _inPresentationPan = false;
    _inDismissalPan = false;
    _panInitialTouchLocation = {0, 0};
    _dismissalPanHasGoneBelowCCTopEdge = false;
}

// --- Coordinated presenting (the lock screen's hints, and pans in the panel)

double KSControlCenterController::hintDisplacement() const {
    // Negative because y grows downward: the hint lifts the content by 28 points on a Pad and by
    // 25 on other devices.
    return TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad ? -28 : -25;
}

// The handler runs synchronously, after the transition has been set up and the opening animation
// requested.
void KSControlCenterController::beginPresentationWithTouchLocationPresentationBegunHandler(
    const Point& location, std::function<void()> handler) {
    _beginTransitionWithTouchLocation(location);
    if (handler) {
        handler();
    }
}

void KSControlCenterController::updateTransitionWithTouchLocationVelocity(const Point& location,
                                                                          const Point& velocity) {
    _updateTransitionWithTouchLocationVelocity(location, velocity);
}

// The cancelled flag is not read here: where the panel comes to rest depends on the velocity and
// the revealed fraction. The completion is passed true whichever way the panel settles.
void KSControlCenterController::endTransitionWithVelocityWasCancelledCompletion(
    const Point& velocity, bool, std::function<void(bool)> completion) {
    if (_feedbackBehavior) {
        _feedbackBehavior->userInteractionEnded();
    }
    _endTransitionWithVelocityCompletion(velocity, [completion = std::move(completion)] {
        if (completion) {
            completion(true);
        }
    });
    // Comes after the settling call, which needs the pan direction and the flag for reaching the
    // panel's top edge in order to recognise a dismissal pan that never touched the panel.
    _resetPanTransitionState();
}

// Does nothing but log the caller's stack. Transitions start through
// beginPresentationWithTouchLocationPresentationBegunHandler instead.
void KSControlCenterController::beginTransitionWithTouchLocation(const Point&) {
    KSLogCommon().error("%s - DO NOT CALL THIS: %{public}@",
                        "-[KSControlCenterController beginTransitionWithTouchLocation:]", CallStackSymbols());
}

// Logs the caller's stack and returns; the completion is not called, so a caller waiting for it
// would wait forever.
void KSControlCenterController::endTransitionWithVelocityCompletion(const Point&, std::function<void(bool)>) {
    KSLogCommon().error("%s - DO NOT CALL THIS: %{public}@",
                        "-[KSControlCenterController endTransitionWithVelocity:completion:]", CallStackSymbols());
}

// --- Pans

void KSControlCenterController::_doSetupBeforeBeginTransition() {
    // Stops a physics settle still in progress, which would otherwise keep moving the panel
    // against the finger. Its finishing callback is dropped without being run.
    _cleanupAnimator();
    _inGrabberOnlyMode = false;
    _beginPresentation();
    _setTransitioning(true);
}

void KSControlCenterController::_beginTransitionWithTouchLocation(const Point& location) {
    // The direction must be worked out before the setup below, which clears _inGrabberOnlyMode. A
    // presentation that shows nothing but the grabber still counts as opening.
    _inPresentationPan = !_presented || _inGrabberOnlyMode;
    _inDismissalPan = !_inPresentationPan;
    _doSetupBeforeBeginTransition();
    const double height = _rootView->bounds().size.height;
    _panInitialTouchLocation = location;
    // With a view 800 high and an open panel of 400, the panel's top edge lies at y 400. A touch
    // at 500 therefore starts on the panel and can drag it at once, while one at 300 must first
    // come down to it.
    _dismissalPanHasGoneBelowCCTopEdge = location.y > height - _yValueForOpen();
    // A dismissal pan leaves the panel where it is until the finger moves.
    if (!_inPresentationPan) {
        return;
    }
    // Set before the animation because revealing the panel also updates the grabber, which must be
    // left alone until the panel has caught up with the finger.
    _animatingInitialSwipe = true;
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kSwipeAnimationDuration, 0, 0,
        [this, location] {
            _revealSlidingViewToHeight(
                _controlCenterHeightForTouchLocationInitialTouchLocation(location, _panInitialTouchLocation));
            _setLockHUDHidden(true);
            if (_fullScreenChevron) {
                _fullScreenChevron->setStateAnimated(0, false);
            }
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_animatingInitialSwipe = false;
                // Grabber updates were skipped while the first animation ran, so one is made now
                // to catch up.
                self->_updateGrabberVisibility();
            }
        });
}

void KSControlCenterController::_updateTransitionWithTouchLocationVelocity(const Point& location, const Point&) {
    // In grabber-only mode the finger may keep moving, but the panel must not follow until a
    // transition has begun.
    if (!_presented || !isVisible() || _inGrabberOnlyMode) {
        return;
    }
    // The moment the finger reaches the panel's top edge becomes the new starting point. Taking
    // the original touch instead would make the panel jump. With height 800, open 400 and a
    // crossing at y 450, the height works out as 350 + 50 = 400, so the panel starts moving from
    // fully open.
    if (_inDismissalPan && !_dismissalPanHasGoneBelowCCTopEdge &&
        location.y > _rootView->bounds().size.height - _yValueForOpen()) {
        _dismissalPanHasGoneBelowCCTopEdge = true;
        _panInitialTouchLocation = location;
    }
    _revealSlidingViewToHeight(_controlCenterHeightForTouchLocationInitialTouchLocation(location,
                                                                                        _panInitialTouchLocation));
}

// Despite the name this is the height of the open panel, measured up from the bottom edge; callers
// subtract it from the view's height to get a y coordinate.
double KSControlCenterController::_yValueForOpen() const {
    return _viewController->contentHeightForOrientation(_orientation);
}

// When opening, the panel's top follows the finger: in a view 800 high, a touch at y 600 gives
// 200. When dismissing, the height stays at open until the finger has reached the panel, then
// shrinks by the distance moved. With open 400, a start at y 410 and a finger now at 500, it is
// 300 + 10 = 310, which is 90 less than open.
double KSControlCenterController::_controlCenterHeightForTouchLocationInitialTouchLocation(
    const Point& location, const Point& initialLocation) const {
    const double height = _rootView->bounds().size.height;
    const double open = _yValueForOpen();
    if (_inPresentationPan) {
        return height - location.y;
    }
    if (!_dismissalPanHasGoneBelowCCTopEdge) {
        return open;
    }
    return (height - location.y) + (initialLocation.y - (height - open));
}

void KSControlCenterController::_revealSlidingViewToHeight(double height) {
    const double open = _yValueForOpen();
    // Beyond the open height the panel moves at half the finger's speed. With open 400, a
    // requested 600 becomes 500, and a requested 900 becomes 650, which the clamp below cuts to
    // 600. A negative height becomes 0, so the fraction passed on stays between 0 and 1.5.
    if (height > open) {
        height = open + (height - open) * 0.5;
    }
    height = std::min(std::max(height, 0.0), 1.5 * open);
    _updateRevealPercentage(height / open);
}

// Finger tracking, the value animation and the physics all come through here, so the panel, the
// haptic feedback, the observers and the home screen stay in step. Observers receive a height in
// points, not a fraction.
void KSControlCenterController::_updateRevealPercentage(double percentage) {
    const double open = _yValueForOpen();
    _viewController->setRevealPercentage(percentage);
    if (_feedbackBehavior) {
        _feedbackBehavior->positionUpdated(_feedbackBehavior->distance() * percentage);
    }
    _revealObservers.notify(&KSControlCenterRevealObserver::controlCenterRevealedHeightDidChange,
                            open * percentage);
    // The page control and dock labels fade as the panel rises: at 0.25 revealed they are at 0.75,
    // and from fully open onward they stay at 0 even when the panel is pulled further.
    const double alpha = std::max(1 - percentage, 0.0);
    if (const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
        icons && !icons->searchPresentation().isShowingTodayView()) {
        if (const auto& root = icons->_rootFolderController()) {
            root->contentView()->setPageControlAlpha(alpha);
            // Dock labels fade only if the dock sits on the bottom edge, where the panel slides
            // over it.
            if (const auto dock = root->dockListView(); dock && root->dockEdge() == kBottomEdge) {
                dock->setIconsLabelAlpha(alpha);
            }
        }
    }
    _updateGrabberVisibility();
}

// --- Settling a released swipe

void KSControlCenterController::_endTransitionWithVelocityCompletion(const Point& velocity,
                                                                     std::function<void()> completion) {
    if (_presented && _transitioning && _inDismissalPan && !_dismissalPanHasGoneBelowCCTopEdge) {
        // The finger never reached the panel: it stays open, and the transition the pan began ends.
        _finishPresentingCompletion(true, std::move(completion));
        return;
    }
    // There is nothing to settle, as after a swipe that showed just the grabber. The completion
    // still has to run, because the gesture's end relies on it to schedule hiding the grabber or
    // to end the presentation.
    if (!_presented || !isVisible() || _inGrabberOnlyMode || !_transitioning) {
        if (completion) {
            completion();
        }
        return;
    }
    const double percentage = _viewController->revealPercentage();
    // Turns the speed into panel heights and flips the sign, so positive means opening. With open
    // 400, a y velocity of -800 becomes 2.
    const double normalized = -velocity.y / _yValueForOpen();
    bool open;
    if (std::fabs(velocity.y) <= kFlickVelocity) {
        open = percentage >= 0.25;
    } else if (velocity.y <= 0) {
        open = true;
    } else {
        // With open 400, a downward flick at 300 normalizes to -0.75 and leaves a fully revealed
        // panel open, while one at 500 gives -1.25 and closes it.
        open = percentage >= 1 && normalized > -1;
    }
    // The opening pan hid the lock HUD, so it must be brought back when the panel is going to
    // close.
    if (!open) {
        TKView::animateWithDurationAnimations(kSwipeAnimationDuration, [this] { _setLockHUDHidden(false); });
    }
    _observers.notify(&KSControlCenterObserver::controlCenterWillFinishTransitionOpenWithDuration, open,
                      kSwipeAnimationDuration);
    // The physics can only settle upward to the open position, so closing always uses the value
    // animation, as does opening with reduced motion or with the new bounce turned off.
    if (open && settings()->useNewBounce() && !reduceMotionEnabled()) {
        _runPhysics(normalized, std::move(completion));
    } else {
        _runValueAnimation(open, percentage, normalized, std::move(completion));
    }
}

std::shared_ptr<TKDynamicValueAnimation>
KSControlCenterController::_newDynamicAnimationForShowCurrentValueVelocity(bool show, double value,
                                                                           double velocity) const {
    if (show) {
        // Friction doubles when the panel is released at or past its open height, where it has to
        // return rather than rise.
        const double friction = settings()->oldBounceFriction() * (value < 1 ? 1 : 2);
        return std::make_shared<TKDynamicValueAnimation>(value, 1, velocity, kSlidePull, friction, kSlideDeceleration);
    }
    auto animation = std::make_shared<TKDynamicValueAnimation>(value, 0, velocity, kSlidePull, 0, kSlideDeceleration);
    // Zero is the closed position, so the animation is given it as its lower limit.
    animation->setLowerBoundary(0);
    return animation;
}

void KSControlCenterController::_stopBounceAnimation() {
    // The member is emptied before the animation is invalidated, so anything the invalidation sets
    // off finds no current animation.
    if (const auto animation = std::move(_bounceAnimation)) {
        _bounceAnimation = nullptr;
        animation->invalidate();
    }
}

void KSControlCenterController::_runValueAnimation(bool open, double value, double velocity,
                                                   std::function<void()> completion) {
    // An earlier settle must stop first, or two animations would both be setting the reveal
    // fraction.
    _stopBounceAnimation();
    _bounceAnimation = _newDynamicAnimationForShowCurrentValueVelocity(open, value, velocity);
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    _bounceAnimation->runWithValueApplierCompletion(
        [weakSelf](double percentage) {
            if (const auto self = weakSelf.lock()) {
                self->_updateRevealPercentage(percentage);
            }
        },
        [weakSelf, open, completion = std::move(completion)](bool finished) mutable {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->_bounceAnimation = nullptr;
            // A finished run is snapped to exactly 1 or 0, removing any small remainder. An
            // interrupted one keeps its last position, though the presentation is finished in both
            // cases.
            if (finished) {
                self->_updateRevealPercentage(open ? 1 : 0);
            }
            self->_finishPresentingCompletion(open, std::move(completion));
        });
}

// Maps the platter's top edge to a reveal fraction. With height 800 and a stop at 400, y 800 gives
// 0, y 600 gives 0.5, y 400 gives 1 and y 300 gives 1.25; the result is held between 0 and 1.5.
double KSControlCenterController::_verticalPercentageMovedOnScreenForYStopY(double y, double stopY) const {
    const double height = _rootView->bounds().size.height;
    return std::clamp(1 - (y - stopY) / (height - stopY), 0.0, 1.5);
}

// Counts how many times in a row the platter's frame came back unchanged; any movement sets the
// count to zero. The push and the spring share this counter.
std::uint64_t KSControlCenterController::_countStopFrame() {
    const Rect frame = _viewController->dynamicsContainerView()->frame();
    _animatorStopCount = frame == _animatorStopFrame ? _animatorStopCount + 1 : 0;
    _animatorStopFrame = frame;
    return _animatorStopCount;
}

// Opens the panel in two stages: an upward push carries the platter to the attachment threshold,
// then a spring draws it to the open position. The run ends when the animator pauses or the
// platter stands still, whichever is noticed first.
void KSControlCenterController::_runPhysics(double velocity, std::function<void()> completion) {
    // Must precede the assignment of _physicsDone below, because the cleanup clears that callback.
    _cleanupAnimator();
    const auto settings = ::settings();
    const auto item = _viewController->dynamicsContainerView();
    const auto panelView = _viewController->view();
    _animator = std::make_shared<TKDynamicAnimator>(std::make_shared<PanelReferenceSystem>(panelView));
    _animator->setDelegate(std::static_pointer_cast<TKDynamicAnimatorDelegate>(
        sharedFromThis<KSControlCenterController>()));
    _viewController->setAnimatingDynamically(true);
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    _physicsDone = [weakSelf, completion = std::move(completion)]() mutable {
        if (const auto self = weakSelf.lock()) {
            self->_cleanupAnimator();
            self->_finishPresentingCompletion(true, std::move(completion));
        }
    };

    const Size panelSize = panelView->bounds().size;
    const auto material = std::make_shared<TKDynamicItemBehavior>(TKDynamicBehavior::ItemList{item});
    material->setFriction(0);
    material->setResistance(settings->bounceResistance());
    // Density falls as the panel's area grows, so the platter responds alike on different screens.
    // A panel of 100 by 100 gets the plain factor; one with ten times that area gets a tenth of
    // it.
    material->setDensity(settings->bounceDensityFactor() * 10000 / (panelSize.width * panelSize.height));
    _animator->addBehavior(material);

    const double stopY = panelSize.height - _yValueForOpen();
    const double itemY = item->frame().origin.y;
    const double progress = _verticalPercentageMovedOnScreenForYStopY(itemY, stopY);
    double minimum = settings->minVelocity();
    // Near the open position the minimum speed tapers off, so the panel does not overshoot after a
    // gentle release. At 0.8 revealed the full minimum applies, at 0.9 half of it, and at 1 the
    // floor of 0.1.
    if (progress > 0.8 && progress <= 1) {
        minimum = std::max(settings->minVelocity() * (1 - progress) * 5, 0.1);
    }
    // A downward throw has no real power and does not count.
    const double thrown = velocity >= 0 ? std::pow(static_cast<float>(velocity), 2.5F) : 0;
    const double capped = std::min(settings->maxVelocity(), std::max(minimum, thrown));
    // The way still to go in points, or 0 when the platter is already at or above its open
    // position.
    const double distance = std::max(stopY - itemY, 0.0);
    // With velocity 2, a minimum of 1 and a maximum of 10, the power curve gives about 5.66. A
    // platter already at its stop is pushed with that value, while one with distance left gets
    // just 2, the release speed itself.
    const double magnitude = distance == 0 ? capped : std::min(capped, std::max(velocity, 0.0));
    const double dampingVelocity = std::min(capped, std::max(minimum, velocity));

    _push = std::make_shared<TKPushBehavior>(TKDynamicBehavior::ItemList{item}, TKPushBehavior::Mode::Instantaneous);
    _push->setPushDirection({0, -1});
    _push->setMagnitude(magnitude);
    _push->setActive(true);
    // Standing still at the end of an earlier run must not count toward ending this one.
    _animatorStopCount = 0;
    _push->setAction([weakSelf, stopY, distance, dampingVelocity] {
        const auto self = weakSelf.lock();
        if (!self || !self->_animator) {
            return;
        }
        // Three unchanged frames in a row mean the push has run out, so the run is ended by hand
        // without waiting for the animator to report a pause.
        if (self->_countStopFrame() > 2) {
            self->dynamicAnimatorDidPause(*self->_animator);
            return;
        }
        const auto item = self->_viewController->dynamicsContainerView();
        const double percentage = self->_verticalPercentageMovedOnScreenForYStopY(item->frame().origin.y, stopY);
        self->_updateRevealPercentage(percentage);
        const auto settings = ::settings();
        // Without the check for a missing push, a later call could attach a second spring.
        if (percentage < settings->attachmentThreshold() || !self->_push) {
            return;
        }
        self->_animator->removeBehavior(self->_push);
        self->_push = nullptr;
        self->_animatorStopCount = 0;
        const Rect frame = item->frame();
        // The attachment point is offset from the platter's centre to the middle of its top edge.
        // With a length of 0 the spring pulls that edge right onto the open position.
        auto spring = std::make_shared<TKAttachmentBehavior>(item, Point{0, -frame.size.height / 2},
                                                             Point{frame.midX(), stopY});
        spring->setLength(0);
        // Chosen by the distance left at release, not by the platter's position now.
        spring->setFrequency(distance > 0 ? settings->attachmentFrequencyAbove()
                                          : settings->attachmentFrequencyBelow());
        // Faster releases and longer ways left give a looser spring. With a damping factor of 0.1,
        // velocity 2 and distance 3, the result is 1 - 0.2 - 0.3 = 0.5, which is then held within
        // the configured limits.
        spring->setDamping(std::clamp(1 - settings->attachmentVelocityDamping() * dampingVelocity - 0.1 * distance,
                                      settings->attachmentMinDamping(), settings->attachmentMaxDamping()));
        // The spring takes over both jobs of the push: passing on the reveal fraction and watching
        // for a standstill.
        spring->setAction([weakSelf, stopY] {
            const auto self = weakSelf.lock();
            if (!self || !self->_animator) {
                return;
            }
            if (self->_countStopFrame() >= 3) {
                self->dynamicAnimatorDidPause(*self->_animator);
                return;
            }
            self->_updateRevealPercentage(self->_verticalPercentageMovedOnScreenForYStopY(
                self->_viewController->dynamicsContainerView()->frame().origin.y, stopY));
        });
        self->_animator->addBehavior(spring);
    });
    _animator->addBehavior(_push);
}

void KSControlCenterController::dynamicAnimatorDidPause(TKDynamicAnimator&) {
    // Moved into a local because running it calls _cleanupAnimator, which clears the member; the
    // function would otherwise be destroyed while running. A second pause report finds the member
    // empty, so the completion runs once at most.
    if (auto done = std::move(_physicsDone)) {
        _physicsDone = nullptr;
        done();
    }
}

// Abandons a run without calling its completion. The delegate is cleared before the behaviours are
// removed, so a pause caused by emptying the animator cannot come back into this controller.
void KSControlCenterController::_cleanupAnimator() {
    _physicsDone = nullptr;
    _push = nullptr;
    if (const auto animator = std::move(_animator)) {
        _animator = nullptr;
        _viewController->setAnimatingDynamically(false);
        animator->setDelegate({});
        animator->removeAllBehaviors();
    }
}

void KSControlCenterController::_setLockHUDHidden(bool hidden) {
    if (const auto& host = presentationHost()) {
        // Hiding and showing must name the same requester, so that the later call withdraws the
        // earlier request.
        host->setLockHUDAndBottomGrabberHiddenForRequester(hidden, std::string(kRevealReason));
    }
}

// --- The grabber

void KSControlCenterController::showGrabberAnimated(bool animated) {
    if (_presented || _inGrabberOnlyMode) {
        return;
    }
    _inGrabberOnlyMode = true;
    _beginPresentation();
    const auto container = _fullScreenGrabberContainer;
    const double height = _rootView->bounds().size.height;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        animated ? kSwipeAnimationDuration : 0, 0, 0,
        [container, height] {
            Rect frame = container->frame();
            // The grabber rests 6 points below the bottom edge, which tucks its rounded lower
            // corners out of sight. A container 30 high in a view of 800 ends up at y 776 with 24
            // points showing.
            frame.origin.y = height - frame.size.height + kGrabberOverhang;
            container->setFrame(frame);
        },
        nullptr);
}

// Builds the grabber's views once and reuses them, but resets their look and position each time,
// leaving the grabber just below the bottom edge, ready to slide in.
void KSControlCenterController::_placeGrabber() {
    if (!_fullScreenGrabberContainer) {
        _fullScreenGrabberContainer = std::make_shared<TKView>(Rect{{0, 0}, kGrabberSize});
        _fullScreenGrabberContainer->setClipsToBounds(true);
        _fullScreenGrabberContainer->layer()->setCornerRadius(kGrabberCornerRadius);
        _fullScreenGrabberBackdrop = std::make_shared<TKBackdropView>(_fullScreenGrabberContainer->bounds());
        _fullScreenChevron = std::make_shared<KSUIChevronView>(TKColor::blackColor());
        _fullScreenGrabberContainer->addSubview(_fullScreenGrabberBackdrop);
        _fullScreenGrabberContainer->addSubview(_fullScreenChevron);
    }
    _gotFirstBackdropUpdate = false;
    // Its own light look until the panel's backdrop first tells it what to match.
    _grabberBackdropAppliesAutomatically = true;
    _fullScreenGrabberBackdrop->transitionToSettings(
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur));
    _fullScreenChevron->setState(-1);
    _fullScreenChevron->sizeToFit();
    const double scale = KSScreenScale();
    const Rect bounds = _fullScreenGrabberContainer->bounds();
    // Rounded to whole pixels to keep the chevron sharp: at scale 2, 50.3 becomes 50.5. The 3
    // points upward are half the overhang, which centres the chevron in the part that stays
    // visible.
    _fullScreenChevron->setCenter({std::round(bounds.midX() * scale) / scale,
                                   std::round(bounds.midY() * scale) / scale - 3});
    const Rect rootBounds = _rootView->bounds();
    _fullScreenGrabberContainer->setFrame(
        {{rootBounds.midX() - kGrabberSize.width / 2, rootBounds.maxY()}, kGrabberSize});
    if (!_fullScreenGrabberContainer->superview()) {
        _rootView->addSubview(_fullScreenGrabberContainer);
    }
    // Hiding the grabber leaves it in the view tree with its hidden flag set, so that flag has to
    // be cleared here.
    _fullScreenGrabberContainer->setHidden(false);
}

// Clears the grabber-only mode even if there is no grabber in the view tree; in that case nothing
// else happens and the completion does not run. Otherwise the grabber slides below the edge, is
// hidden, and the presentation is ended before the completion is called.
void KSControlCenterController::hideGrabberAnimatedCompletion(bool animated, std::function<void()> completion) {
    _inGrabberOnlyMode = false;
    const auto container = _fullScreenGrabberContainer;
    if (!container || !container->superview()) {
        return;
    }
    const double height = _rootView->bounds().size.height;
    const std::weak_ptr<KSControlCenterController> weakSelf = sharedFromThis<KSControlCenterController>();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        animated ? kSwipeAnimationDuration : 0, 0, 0,
        [container, height] {
            Rect frame = container->frame();
            frame.origin.y = height;
            container->setFrame(frame);
        },
        [weakSelf, container, completion = std::move(completion)](bool) {
            container->setHidden(true);
            if (const auto self = weakSelf.lock()) {
                self->_endPresentation();
            }
            if (completion) {
                completion();
            }
        });
}

void KSControlCenterController::_hideGrabberForSystemGesture() {
    // A hide may still be pending from an earlier release; left in place, it could take away a
    // grabber shown later.
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kHideGrabberMessage, Value());
    hideGrabberAnimatedCompletion(true, nullptr);
}

// Decides whether the rising panel has covered the grabber. Until the panel's first animation has
// ended nothing is changed.
void KSControlCenterController::_updateGrabberVisibility() {
    const auto container = _fullScreenGrabberContainer;
    if (!container || !container->superview() || _animatingInitialSwipe) {
        return;
    }
    const auto panelView = _viewController->view();
    // Converted into the chevron's own parent space, so the two top edges can be compared
    // directly.
    const Rect platter = panelView->convertRectToView(_viewController->platterContainerFrame(),
                                                      _fullScreenChevron->superview());
    const double revealedTop =
        _rootView->bounds().size.height - _viewController->revealPercentage() * _yValueForOpen();
    // Both the platter and the revealed edge must have risen past the grabber before it goes. In a
    // view 800 high with open 400, half revealed puts that edge at y 600.
    if (platter.minY() < _fullScreenChevron->frame().minY() && revealedTop < container->frame().minY()) {
        hideGrabberAnimated(false);
    } else if (_gotFirstBackdropUpdate) {
        // The grabber is not raised above the panel until its backdrop has had time to match;
        // before that the difference in look would show.
        _rootView->bringSubviewToFront(container);
    }
}

// Copies the panel's backdrop settings to the grabber on each update. The first update after the
// grabber is placed also starts the short wait that lets it come to the front; later ones only
// refresh the look.
void KSControlCenterController::controlCenterViewControllerBackdropViewDidUpdate(CCUIControlCenterViewController&,
                                                                                 TKBackdropView& backdropView) {
    const auto container = _fullScreenGrabberContainer;
    if (!container || !container->superview()) {
        return;
    }
    const bool wasAutomatic = _grabberBackdropAppliesAutomatically;
    _grabberBackdropAppliesAutomatically = false;
    if (const auto& settings = backdropView.inputSettings()) {
        _fullScreenGrabberBackdrop->applySettings(settings);
    }
    if (!wasAutomatic) {
        return;
    }
    DispatchQueue::main()->after(kBackdropMatchDelay,
                                 [weakSelf = std::weak_ptr(sharedFromThis<KSControlCenterController>())] {
                                     const auto self = weakSelf.lock();
                                     // The grabber may have been removed during the delay, so it
                                     // is checked again before being used.
                                     if (self && self->_fullScreenGrabberContainer &&
                                         self->_fullScreenGrabberContainer->superview()) {
                                         self->_gotFirstBackdropUpdate = true;
                                         self->_updateGrabberVisibility();
                                     }
                                 });
}

// --- Pans inside the panel

bool KSControlCenterController::controlCenterViewControllerCanHandleGestureRecognizer(CCUIControlCenterViewController&,
                                                                                       TKGestureRecognizer&) {
    // The edge gesture and the panel's own pans drive the same transition state, so the panel's
    // pans are refused while the edge gesture is under way.
    const auto state = _controlCenterGestureRecognizer->state();
    return state != TKGestureRecognizerState::Began && state != TKGestureRecognizerState::Changed;
}

void KSControlCenterController::controlCenterViewControllerHandlePan(CCUIControlCenterViewController&,
                                                                     TKGestureRecognizer& pan) {
    switch (pan.state()) {
    case TKGestureRecognizerState::Began:
        beginPresentationWithTouchLocationPresentationBegunHandler(pan.locationInView(_rootView), nullptr);
        break;
    case TKGestureRecognizerState::Changed:
        updateTransitionWithTouchLocationVelocity(pan.locationInView(_rootView), velocityOf(pan, _rootView));
        break;
    case TKGestureRecognizerState::Ended:
        // A pan inside the panel has no bottom zone that cancels it, so its release is judged by
        // speed and revealed fraction alone.
        endTransitionWithVelocityWasCancelledCompletion(velocityOf(pan, _rootView), false, nullptr);
        break;
    case TKGestureRecognizerState::Cancelled:
        _cancelTransition();
        break;
    default:
        break;
    }
}
