/*
 * Turns touch events into a resize gesture by sorting new touches into three cases: a pair to
 * track, a single finger to track, or a lone touch that waits. Each touch is first turned into
 * interface-oriented points, and the delegate converts between those points and normalized divider
 * positions. Starting to track records the baseline from which later moves derive velocity and
 * distance, then moves the state to Began. Lifting, cancelling or a broken rule ends the gesture
 * and drops the held touches, so one pair or one finger is tracked at a time.
 */
#include "multitasking/KSSceneResizeFangleGestureRecognizer.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by the two places that log a lone touch; the first argument names the method that logs.
constexpr const char* kLocationLine = "%s touchLocation: %@ dividerLocation: %f";

} // namespace

// Gives null when there is no delegate or it is of another type. Callers have to check, and fall
// back to portrait, zero or false, so without a proper delegate no single finger can start a
// resize.
std::shared_ptr<KSSceneResizeFangleGestureRecognizerDelegate>
KSSceneResizeFangleGestureRecognizer::_resizeDelegate() const {
    return std::dynamic_pointer_cast<KSSceneResizeFangleGestureRecognizerDelegate>(delegate());
}

TKInterfaceOrientation KSSceneResizeFangleGestureRecognizer::_interfaceOrientation() const {
    // The delegate's methods take a non-const recognizer, while these queries are const, hence the
    // cast here and in the helpers below.
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    return resizeDelegate ? resizeDelegate->interfaceOrientationForSceneResizeGestureRecognizer(*self)
                          : TKInterfaceOrientation::Portrait;
}

// Rotates a point from view axes to the axes the user sees. In bounds 400 wide and 800 high, the
// point (100, 200) becomes (300, 600) upside down, (200, 300) in landscape right and (600, 100) in
// landscape left. The width and height are those of the unrotated bounds, so in landscape x runs
// along the height.
Point KSSceneResizeFangleGestureRecognizer::_convertViewPointToInterfaceOrientation(
    const Point& point, TKInterfaceOrientation orientation) const {
    // A system gesture is on no view: its touches come in the main screen's points.
    const auto attached = view();
    const Rect bounds = attached ? attached->bounds() : TKScreen::mainScreen()->bounds();
    const double width = bounds.width();
    const double height = bounds.height();
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return {width - point.x, height - point.y};
    case TKInterfaceOrientation::LandscapeRight:
        return {point.y, width - point.x};
    case TKInterfaceOrientation::LandscapeLeft:
        return {height - point.y, point.x};
    default:
        return point;
    }
}

Point KSSceneResizeFangleGestureRecognizer::_interfaceOrientedPoint(const std::shared_ptr<TKTouch>& touch) const {
    return _convertViewPointToInterfaceOrientation(touch->locationInView(view()), _interfaceOrientation());
}

Point KSSceneResizeFangleGestureRecognizer::interfaceOrientedLocationInView(const std::shared_ptr<TKView>& inView) const {
    return _convertViewPointToInterfaceOrientation(locationInView(inView), _interfaceOrientation());
}

// Asks the delegate twice: first for the normalized divider location, then for that location in
// points. The result can be compared directly with the x of an interface-oriented touch.
double KSSceneResizeFangleGestureRecognizer::_dividerViewOffset() const {
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    if (!resizeDelegate) {
        return 0;
    }
    return resizeDelegate->sceneResizeGestureRecognizerViewOffsetForLocation(
        *self, resizeDelegate->locationOfDividerForSceneResizeGestureRecognizer(*self));
}

// The reverse conversion, from points to a normalized position. Each start and each tracked move
// passes through it to set the divider position.
double KSSceneResizeFangleGestureRecognizer::_normalizedLocationForViewOffset(double offset) const {
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    return resizeDelegate ? resizeDelegate->sceneResizeGestureRecognizerLocationForViewOffset(*self, offset) : 0;
}

// Expects the unsigned distance, since a negative one would pass the first test however far left
// the touch was. Both limits are exclusive: with a centre of 500 and a height of 100, y must lie
// strictly between 450 and 550, and the distance must be below 20.
bool KSSceneResizeFangleGestureRecognizer::_shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(
    const Point& location, double distance) const {
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    if (!resizeDelegate) {
        return false;
    }
    const double center = resizeDelegate->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(*self);
    const double height = resizeDelegate->heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(*self);
    return distance < kSingleTouchStartDistance && std::fabs(location.y - center) < height / 2;
}

// Compares y only, because both callers of the single-touch start have already checked that the
// finger is close enough to the divider in x.
bool KSSceneResizeFangleGestureRecognizer::_singleTouchStartedInPinningAreaWithLocation(const Point& location) const {
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    if (!resizeDelegate) {
        return false;
    }
    const double center = resizeDelegate->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(*self);
    const double height = resizeDelegate->heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(*self);
    return std::fabs(location.y - center) < height / 2;
}

// The outer limit for a touch, inclusive on both sides: with the divider at 400, x may run from
// 200 to 600. Passing it is not enough to begin, as the single-touch and pair checks are stricter.
bool KSSceneResizeFangleGestureRecognizer::_canStartAnyKindOfTrackingWithTouch(
    const std::shared_ptr<TKTouch>& touch) const {
    const Point location = _interfaceOrientedPoint(touch);
    const double divider = _dividerViewOffset();
    KSLogSceneResize().debug(kLocationLine, "-[KSSceneResizeFangleGestureRecognizer _canStartAnyKindOfTrackingWithTouch:]",
                             location.description(), divider);
    return std::fabs(location.x - divider) <= kMaximumDistanceFromDivider;
}

bool KSSceneResizeFangleGestureRecognizer::_shouldContinueTrackingInvalidTouchWithDistanceFromDivider(
    double distance) const {
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    return resizeDelegate &&
           resizeDelegate
               ->sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
                   *self, distance);
}

// Changes no state, so it can be asked about a touch at any time. The move handler uses it to see
// whether a waiting touch has reached the grab region.
bool KSSceneResizeFangleGestureRecognizer::willAllowResizeForSingleTouch(const std::shared_ptr<TKTouch>& touch) {
    const Point location = _interfaceOrientedPoint(touch);
    return _shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(location,
                                                                        std::fabs(location.x - _dividerViewOffset()));
}

// Decides whether two fingers may start a resize. With the divider at 400, touches at 350 and 450
// pass if their heights are at most 100 apart, while 420 and 480 fail for being on the same side.
// The separation limits are inclusive, so exactly 50 or 200 apart is still accepted.
bool KSSceneResizeFangleGestureRecognizer::_checkInitialValidityOfTouchAndTouch(
    const std::shared_ptr<TKTouch>& first, const std::shared_ptr<TKTouch>& second) const {
    const Point one = _interfaceOrientedPoint(first);
    const Point two = _interfaceOrientedPoint(second);
    const double divider = _dividerViewOffset();
    const double horizontal = std::fabs(one.x - two.x);
    // The 2D distance is only logged; the limits below apply to each axis on its own.
    KSLogSceneResize().debug("touch1: %f, touch2: %f, horizontal distance: %f, 2D distance: %f", one.x, two.x,
                             horizontal, std::hypot(one.x - two.x, one.y - two.y));
    KSLogSceneResize().debug("divider: %f, touch1: %f, touch2: %f", divider, std::fabs(one.x - divider),
                             std::fabs(two.x - divider));
    // The first test that fails gives the logged reason, so the order of the tests decides which
    // message appears when several would fail.
    const char* failure = nullptr;
    if (horizontal > kMaximumHorizontalSeparation) {
        failure = "FAILED: touches too far apart from each other on X axis";
    } else if (horizontal < kMinimumHorizontalSeparation) {
        failure = "FAILED: touches too close to each other on X axis";
    } else if (std::fabs(one.x - divider) > kMaximumDistanceFromDivider) {
        failure = "FAILED: touch 1 too far from divider";
    } else if (std::fabs(two.x - divider) > kMaximumDistanceFromDivider) {
        // The comparisons are strict, so a finger exactly on the divider counts as being on
        // neither side and can pair with one on either side.
        failure = "FAILED: touch 2 too far from divider";
    } else if ((one.x < divider && two.x < divider) || (one.x > divider && two.x > divider)) {
        failure = "FAILED: both touches on same side of divider";
    } else if (std::fabs(one.y - two.y) > kMaximumVerticalSeparation) {
        failure = "FAILED: touches too far apart from each other on Y axis";
    }
    if (failure) {
        KSLogSceneResize().debug("%s", failure);
        return false;
    }
    return true;
}

// Needs both touches to be set. Only the order of the fingers is checked during the drag, so they
// may spread or close up beyond the starting limits; equal x still passes.
bool KSSceneResizeFangleGestureRecognizer::_checkOngoingValidityOfLeftTouchRightTouch() const {
    if (_interfaceOrientedPoint(_leftTouch).x > _interfaceOrientedPoint(_rightTouch).x) {
        KSLogSceneResize().debug("FAILED: touches crossed each other");
        return false;
    }
    return true;
}

// Does nothing once the gesture has left Possible, so Began is set at most once per gesture.
void KSSceneResizeFangleGestureRecognizer::_beginIfPossible() {
    if (state() != TKGestureRecognizerState::Possible) {
        return;
    }
    KSLogSceneResize().debug("setting state to 'began'");
    setState(TKGestureRecognizerState::Began);
    // The move that arrives with the beginning must not count as a step.
    _ignoresTouchesMovedFlag = true;
    // The block holds a strong reference, so the recognizer is still alive when it runs. It is
    // queued rather than run inline, so that moves handled before the main queue reaches it are
    // still ignored.
    const auto self = sharedFromThis<KSSceneResizeFangleGestureRecognizer>();
    DispatchQueue::main()->async([self] { self->_ignoresTouchesMovedFlag = false; });
}

void KSSceneResizeFangleGestureRecognizer::_startTrackingWithTouchAndTouch(const std::shared_ptr<TKTouch>& first,
                                                                           const std::shared_ptr<TKTouch>& second) {
    if (!_checkInitialValidityOfTouchAndTouch(first, second)) {
        _fail();
        return;
    }
    const double x1 = _interfaceOrientedPoint(first).x;
    const double x2 = _interfaceOrientedPoint(second).x;
    // The point halfway between the fingers stands for the pair: 350 and 450 give 400. The move
    // handler uses the same midpoint, so the first step is measured from a matching baseline.
    const double middle = std::min(x1, x2) + std::fabs(x1 - x2) / 2;
    _dividerPosition = _normalizedLocationForViewOffset(middle);
    _previousTouchPosition = middle;
    // The later of the two timestamps, so that the time the first finger spent alone does not
    // lower the first velocity.
    _previousTouchTimestamp = std::max(first->timestamp(), second->timestamp());
    // Sides are fixed here for the whole gesture, whichever finger landed first; the crossing
    // check depends on them. The validity check has already ruled out equal x.
    const bool firstIsLeft = x1 <= x2;
    _leftTouch = firstIsLeft ? first : second;
    _rightTouch = firstIsLeft ? second : first;
    _distanceTraveledFromInitialLocation = 0;
    _absoluteDistanceTraveled = 0;
    _beganTrackingNearDivider = true;
    _initialTouchLocation = {middle, _interfaceOrientedPoint(first).y};
    // Comes last, so the position and the baseline are in place when the state becomes Began.
    _beginIfPossible();
}

void KSSceneResizeFangleGestureRecognizer::_startTrackingWithSingleTouch(std::shared_ptr<TKTouch> touch) {
    const Point location = _interfaceOrientedPoint(touch);
    _dividerPosition = _normalizedLocationForViewOffset(location.x);
    _singleTrackingTouch = touch;
    _waitingTouch.reset();
    _initialSingleTouchTimestamp = touch->timestamp();
    _initialTouchLocation = location;
    _previousTouchPosition = location.x;
    _previousTouchTimestamp = touch->timestamp();
    _distanceTraveledFromInitialLocation = 0;
    _absoluteDistanceTraveled = 0;
    // Recorded from the starting point only; later moves do not change it. A pair sets it to true
    // without asking for the pinning area.
    _beganTrackingNearDivider = _singleTouchStartedInPinningAreaWithLocation(location);
    _beginIfPossible();
}

void KSSceneResizeFangleGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                                 const std::shared_ptr<TKEvent>&) {
    const auto resizeDelegate = _resizeDelegate();
    const bool singleTouchOnly =
        resizeDelegate && resizeDelegate->sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(*this);
    // A further finger during tracking ends the gesture. When only single touches count, a second
    // finger also ends the wait of the first instead of forming a pair.
    if ((_leftTouch && _rightTouch) || _singleTrackingTouch || (_waitingTouch && singleTouchOnly)) {
        _fail();
        return;
    }
    if (touches.size() == 1) {
        const auto& touch = touches.front();
        if (_waitingTouch) {
            if (touch != _waitingTouch) {
                // The pair start takes references and may fail, which resets the member. The local
                // copy keeps the waiting touch valid through that, and the member is cleared so
                // that the touch is not both waiting and tracked.
                const auto waiting = _waitingTouch;
                _waitingTouch.reset();
                _startTrackingWithTouchAndTouch(waiting, touch);
            }
            // The same touch reported again changes nothing, and the wait goes on.
            return;
        }
        _handleLoneTouch(touch);
    } else if (touches.size() == 2) {
        // Two new fingers on top of a waiting one would make three.
        if (_waitingTouch || singleTouchOnly) {
            _fail();
            return;
        }
        _startTrackingWithTouchAndTouch(touches[0], touches[1]);
    } else {
        KSLogSceneResize().debug("FAILED: not 2 touches");
        _fail();
    }
}

// Sorts a lone touch by its distance. With the divider at 400, a touch at 410 within the tap
// area's height starts at once. One at 500 is near enough but not on the grab region, so it waits
// if the delegate agrees. One at 650 is beyond the 200 limit and survives only if the delegate
// lets it wait.
void KSSceneResizeFangleGestureRecognizer::_handleLoneTouch(const std::shared_ptr<TKTouch>& touch) {
    const Point location = _interfaceOrientedPoint(touch);
    const double divider = _dividerViewOffset();
    KSLogSceneResize().debug(kLocationLine, "-[KSSceneResizeFangleGestureRecognizer touchesBegan:withEvent:]",
                             location.description(), divider);
    const double distance = std::fabs(location.x - divider);
    const bool canStart = _canStartAnyKindOfTrackingWithTouch(touch);
    // Signed, so that the delegate can tell the side of the divider the touch is on.
    const bool mayWait = _shouldContinueTrackingInvalidTouchWithDistanceFromDivider(location.x - divider);
    if (!canStart && !mayWait) {
        KSLogSceneResize().debug("FAILED: only touch too far from divider");
        // No touch is held yet at this point, so the state can be set without clearing anything.
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    if (_shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(location, distance)) {
        _startTrackingWithSingleTouch(touch);
        return;
    }
    _waitingTouch = touch;
    _initialWaitingTouchLocation = location;
    // If the delegate refuses the wait, the gesture is over. A two-finger resize then needs both
    // fingers to arrive in the same event.
    if (!mayWait) {
        _fail();
        return;
    }
    _waitingForInvalidTouchToBecomeValid = true;
    const auto self = sharedFromThis<KSSceneResizeFangleGestureRecognizer>();
    DispatchQueue::main()->after(kWaitingTouchTimeout, [self] {
        // The timer is not cancelled when tracking starts, so it checks again: a gesture that has
        // begun or already failed is left alone.
        if (self->state() == TKGestureRecognizerState::Possible && self->_waitingTouch) {
            self->_fail();
        }
    });
}

void KSSceneResizeFangleGestureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches,
                                                                 const std::shared_ptr<TKEvent>&) {
    if (_ignoresTouchesMovedFlag) {
        return;
    }
    if (_singleTrackingTouch) {
        _handleTouchesMovedForSingleTouchTracking(touches);
    } else if (_leftTouch && _rightTouch) {
        _handleTouchesMovedForMultipleTouchTracking(touches);
    } else if (_waitingTouch && _waitingForInvalidTouchToBecomeValid &&
               _canStartAnyKindOfTrackingWithTouch(_waitingTouch) && willAllowResizeForSingleTouch(_waitingTouch)) {
        _startTrackingWithSingleTouch(_waitingTouch);
    }
}

void KSSceneResizeFangleGestureRecognizer::_handleTouchesMovedForMultipleTouchTracking(const TKTouchSet& touches) {
    // The crossing check runs before the midpoint is worked out, which relies on the left finger
    // not being to the right of the other one.
    if (_leftTouch->phase() == TKTouchPhase::Cancelled || _rightTouch->phase() == TKTouchPhase::Cancelled ||
        !_checkOngoingValidityOfLeftTouchRightTouch()) {
        _clearTrackingTouches();
        setState(TKGestureRecognizerState::Cancelled);
        return;
    }
    const double left = _interfaceOrientedPoint(_leftTouch).x;
    const double right = _interfaceOrientedPoint(_rightTouch).x;
    const double middle = left + std::fabs(left - right) / 2;
    _dividerPosition = _normalizedLocationForViewOffset(middle);
    // The event may hold just one of the fingers, and the other's timestamp may be older. The left
    // one's time is used if it moved, otherwise the right one's.
    const bool leftMoved = std::find(touches.begin(), touches.end(), _leftTouch) != touches.end();
    _updateStatsForTouchPositionTimestamp(middle, leftMoved ? _leftTouch->timestamp() : _rightTouch->timestamp());
    KSLogSceneResize().debug("setting state to 'changed'");
    setState(TKGestureRecognizerState::Changed);
}

void KSSceneResizeFangleGestureRecognizer::_handleTouchesMovedForSingleTouchTracking(const TKTouchSet& touches) {
    // Moves of other touches say nothing about the tracked finger, so they must not produce a
    // Changed state.
    if (std::find(touches.begin(), touches.end(), _singleTrackingTouch) == touches.end()) {
        return;
    }
    if (_singleTrackingTouch->phase() == TKTouchPhase::Cancelled) {
        _clearTrackingTouches();
        setState(TKGestureRecognizerState::Cancelled);
        return;
    }
    const double x = _interfaceOrientedPoint(_singleTrackingTouch).x;
    _dividerPosition = _normalizedLocationForViewOffset(x);
    _updateStatsForTouchPositionTimestamp(x, _singleTrackingTouch->timestamp());
    KSLogSceneResize().debug("setting state to 'changed'");
    setState(TKGestureRecognizerState::Changed);
}

// Takes one step from the previous position to this one. Starting at 400 and moving to 430 and
// then 410 gives a signed distance of 10 and an absolute distance of 50. If the second step took
// 0.1, the velocity is -200, negative meaning leftward.
void KSSceneResizeFangleGestureRecognizer::_updateStatsForTouchPositionTimestamp(double position, double timestamp) {
    const double elapsed = timestamp - _previousTouchTimestamp;
    // Two steps at the same instant keep the last speed rather than divide by zero.
    if (elapsed > 0) {
        _velocity = (position - _previousTouchPosition) / elapsed;
    }
    // Has to come before the previous position is overwritten, or the step would count as zero.
    _absoluteDistanceTraveled += std::fabs(position - _previousTouchPosition);
    _previousTouchPosition = position;
    _previousTouchTimestamp = timestamp;
    _distanceTraveledFromInitialLocation = position - _initialTouchLocation.x;
}

bool KSSceneResizeFangleGestureRecognizer::_shouldConsiderSingleTouchTrackingAsFailed() const {
    auto* self = const_cast<KSSceneResizeFangleGestureRecognizer*>(this);
    const auto resizeDelegate = _resizeDelegate();
    if (!_singleTrackingTouch || !resizeDelegate) {
        return false;
    }
    const double duration = _singleTrackingTouch->timestamp() - _initialSingleTouchTimestamp;
    const double distance = std::fabs(_interfaceOrientedPoint(_singleTrackingTouch).x - _initialTouchLocation.x);
    return duration < resizeDelegate->minimumDurationForSingleTouchForSceneResizeGestureRecognizer(*self) &&
           distance < resizeDelegate->minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(*self);
}

// Lifting either finger of a pair ends the resize. A touch that was still waiting ends as Failed,
// and a single drag that was too short ends as Cancelled, because it had already begun.
void KSSceneResizeFangleGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {
    if (isInProgress() && !(_singleTrackingTouch && _shouldConsiderSingleTouchTrackingAsFailed())) {
        setState(TKGestureRecognizerState::Ended);
        // Must follow the test above, which reads the tracked touch and its starting values.
        _clearTrackingTouches();
    } else {
        _fail();
    }
}

void KSSceneResizeFangleGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&,
                                                                     const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
    _clearTrackingTouches();
}

// Drops the touches and the starting data but leaves the divider position, velocity and distances,
// so these can still be read after the gesture ends. The near-divider flag and the initial
// timestamp are reset and cannot.
void KSSceneResizeFangleGestureRecognizer::_clearTrackingTouches() {
    _waitingTouch.reset();
    _leftTouch.reset();
    _rightTouch.reset();
    _singleTrackingTouch.reset();
    _initialWaitingTouchLocation = {};
    _initialTouchLocation = {};
    _initialSingleTouchTimestamp = 0;
    _waitingForInvalidTouchToBecomeValid = false;
    _beganTrackingNearDivider = false;
}

void KSSceneResizeFangleGestureRecognizer::_fail() {
    // A gesture under way cannot fail any more: the toolkit ends it by cancelling it.
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
    _clearTrackingTouches();
}
