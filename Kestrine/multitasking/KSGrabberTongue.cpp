/*
 * Keeps a small tab at one screen edge and turns pans from that edge into pull reports for a
 * delegate. Installing creates the recognizer and the hidden tab; after that each event goes
 * through _handlePullGesture, which sends it on as a pull, as a request for the tab or as its
 * dismissal. Three flags hold that choice until the gesture ends, while _tongueVisible decides
 * what the next pan means. The delegate is held weakly and says when the tab is needed and where
 * it sits; without its answers the defaults apply. A presented tab overrides the orientation lock
 * until its dismissal completes, and a timer dismisses it if nothing else does.
 */
#include "multitasking/KSGrabberTongue.h"

#include "base/KSActiveInterfaceOrientationFollowingWindow.h"
#include "base/KSShellServices.h"
#include "multitasking/KSGrabberTongueDelegate.h"
#include "multitasking/KSPIPController.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSScreenScale.h"
#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "kestrineuiservices/KSUIChevronView.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/InterfaceOrientation.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <cmath>
#include <numbers>
#include <string>

// Tells whether a touch falls on the picture-in-picture content, which has a window of its own.
// Without a controller or a window the answer is false.
bool KSTouchIsOverPictureInPicture(const TKTouch& touch, const std::shared_ptr<TKView>& view) {
    const auto pictureInPicture = KSShellServices::current().multitasking().pipControllerIfExists();
    const auto window = pictureInPicture ? pictureInPicture->_pipWindow() : nullptr;
    if (!window) {
        return false;
    }
    // The conversion works on rectangles, so the point travels as the origin of an empty one. It
    // is turned to the orientation of the picture-in-picture window before the controller is
    // asked.
    const Rect location = TKRectFromPortraitToInterfaceOrientation(
        Rect{touch.locationInView(view), {}}, TKScreen::mainScreen()->bounds().size,
        window->activeInterfaceOrientation());
    return pictureInPicture->_pointInside(location.origin);
}

KSGrabberTongue::KSGrabberTongue(const std::shared_ptr<KSGrabberTongueDelegate>& delegate, TKRectEdge edge,
                                 KSSystemGestureType type)
    : _delegate(delegate), _screenEdge(edge), _systemGestureType(type) {
    // Required at the start but held weakly: the delegate may go later, and the questions below
    // then fall back to false or to a default.
    KS_PARAMETER_ASSERT(delegate);
}

void KSGrabberTongue::installInViewWithColorStyle(const std::shared_ptr<TKView>& view, std::int64_t colorStyle) {
    KS_ASSERT_MAIN_THREAD();
    // The test looks at the containing view, so an install with a null view does not count. It
    // still makes the recognizer and the tab, which a later install puts to use, in the colours
    // first chosen.
    KS_ASSERT(!_containingView, "Can't install more than once");
    _containingView = view;
    _createTongueAndGestureRecognizersIfNecessaryWithColorStyle(colorStyle);
    if (_containingView) {
        _containingView->addSubview(_tongueContainer);
    }
}

void KSGrabberTongue::_createTongueAndGestureRecognizersIfNecessaryWithColorStyle(std::int64_t colorStyle) {
    if (_tongueContainer) {
        return;
    }
    // Needs a shared pointer to this object, so installing cannot be done from the constructor.
    // The recognizer's block holds it weakly because the object itself owns the recognizer.
    const std::weak_ptr<KSGrabberTongue> weakSelf = sharedFromThis<KSGrabberTongue>();
    _edgePullGestureRecognizer = std::make_shared<KSScreenEdgePanGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handlePullGesture(recognizer);
            }
        });
    _edgePullGestureRecognizer->setEdges(_screenEdge);
    KSSetStylusTouchesAllowed(*_edgePullGestureRecognizer, false);
    _edgePullGestureRecognizer->setDelegate(sharedFromThis<KSGrabberTongue>());
    // Just the starting value; gestureRecognizerShouldBegin sets it afresh for each gesture.
    _edgePullGestureRecognizer->setCancelsTouchesInView(false);
    // The recognizer goes to the system gesture manager and not onto the containing view, which is
    // why the geometry below asks for locations in the containing view by name.
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->addGestureRecognizerWithType(
        _edgePullGestureRecognizer, _systemGestureType);

    _tongueContainer = std::make_shared<TKView>(Rect{{0, 0}, kTongueSize});
    _tongueContainer->setClipsToBounds(true);
    _tongueContainer->setUserInteractionEnabled(true);
    _tongueContainer->layer()->setCornerRadius(kCornerRadius);
    // Invisible until _presentTongue sets the alpha to 1.
    _tongueContainer->setAlpha(0);

    // A light tab carries a dark chevron, a dark tab a light one.
    const bool light = colorStyle == 0;
    // Style 0 is light; any other value gives the dark tab.
    _tongueBackdropView = std::make_shared<TKBackdropView>(_tongueContainer->bounds());
    _tongueBackdropView->transitionToSettings(TKBackdropViewSettings::settingsForPrivateStyle(
        light ? TKBackdropViewSettings::kPrivateStyleLightBlur : TKBackdropViewSettings::kPrivateStyleDark));
    _tongueChevron = std::make_shared<KSUIChevronView>(light ? TKColor::blackColor() : TKColor::withWhiteAlpha(0.75, 1));
    if (!light) {
        _tongueChevron->_setDrawsAsBackdropOverlayWithBlendMode(
            KSGraphicsQuality() == 100 ? TKBackdropOverlayPlusLighter : TKBackdropOverlayNone);
        _tongueChevron->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin |
                                            TKViewAutoresizingFlexibleRightMargin);
    }
    // Sized here because _chevronFrameForTongueBounds centres the chevron by the size it already
    // has.
    _tongueChevron->sizeToFit();
    _tongueContainer->addSubview(_tongueBackdropView);
    _tongueContainer->addSubview(_tongueChevron);
}

// Style 0 slides the tab out, any other fades it. The result tells whether there was a tab to
// dismiss; a second call while it is still sliding out gives false, since _tongueVisible is
// cleared at the start.
bool KSGrabberTongue::dismissWithStyleAnimated(std::int64_t style, bool animated) {
    if (!_tongueVisible) {
        return false;
    }
    _dismissTongueWithStyleAnimated(style, animated);
    return true;
}

// Measured inwards from the edge at the recognizer's present location; 0 before the recognizer
// exists.
double KSGrabberTongue::distanceFromEdge() const {
    return _edgePullGestureRecognizer ? _distanceFromEdgeForRecognizer(*_edgePullGestureRecognizer) : 0;
}

void KSGrabberTongue::invalidate() {
    // With the delegate gone _tongueOrPullEnabled answers false, so no new gesture begins; a pull
    // underway runs to its end without further reports.
    _delegate.reset();
}

// --- Delegate questions

bool KSGrabberTongue::_tongueOrPullEnabled() {
    const auto delegate = _delegate.lock();
    return delegate && delegate->grabberTongueOrPullEnabled(*this);
}

bool KSGrabberTongue::_requiresTongue() {
    const auto delegate = _delegate.lock();
    return delegate && delegate->grabberTongueRequiredForWholeEdge(*this);
}

bool KSGrabberTongue::_requiresTongueOutsideGrabberFreeRegion() {
    const auto delegate = _delegate.lock();
    return delegate && delegate->grabberTongueRequiredOutsideGrabberFreeRegion(*this);
}

// The position along the edge, in the containing view's coordinates: the delegate's answer if it
// gives one, otherwise the middle of the edge.
double KSGrabberTongue::_centerOnScreenEdge() {
    if (const auto delegate = _delegate.lock()) {
        if (const auto center = delegate->grabberTongueCenterOnEdge(*this)) {
            return *center;
        }
    }
    if (!_containingView) {
        return 0;
    }
    const Rect bounds = _containingView->bounds();
    return _isVerticalEdge() ? bounds.midY() : bounds.midX();
}

// The full width of the region, which callers halve around the centre.
double KSGrabberTongue::_widthOfGrabberFreeRegionAroundTongue() {
    if (const auto delegate = _delegate.lock()) {
        if (const auto width = delegate->grabberTongueWidthOfGrabberFreeRegion(*this)) {
            return *width;
        }
    }
    return kDefaultGrabberFreeRegionWidth;
}

// Without an answer from the delegate the active stretch is as long as the whole edge.
double KSGrabberTongue::_widthOfActiveEdgeCenteredAtTongue() {
    if (const auto delegate = _delegate.lock()) {
        if (const auto width = delegate->grabberTongueWidthOfActiveEdge(*this)) {
            return *width;
        }
    }
    if (!_containingView) {
        return 0;
    }
    const Rect bounds = _containingView->bounds();
    return _isVerticalEdge() ? bounds.height() : bounds.width();
}

bool KSGrabberTongue::_tongueRequiredForRecognizer(const TKGestureRecognizer& recognizer) {
    // The location matters just where the tab is not needed along the whole edge; the delegate is
    // asked for the region in that case alone.
    return _requiresTongue() ||
           (_requiresTongueOutsideGrabberFreeRegion() && _recognizerIsOutsideGrabberFreeZone(recognizer));
}

// --- Geometry

double KSGrabberTongue::_locationAlongEdge(const TKGestureRecognizer& recognizer) const {
    const Point location = recognizer.locationInView(_containingView);
    return _isVerticalEdge() ? location.y : location.x;
}

// Grows from the edge towards the middle on all four sides. At the bottom of a view 1024 high, y =
// 1000 gives 24.
double KSGrabberTongue::_distanceFromEdgeForRecognizer(const TKGestureRecognizer& recognizer) const {
    const Point location = recognizer.locationInView(_containingView);
    const Rect bounds = _containingView ? _containingView->bounds() : Rect{};
    switch (_screenEdge) {
    case TKRectEdgeTop:
        return location.y;
    case TKRectEdgeLeft:
        return location.x;
    case TKRectEdgeBottom:
        return bounds.maxY() - location.y;
    case TKRectEdgeRight:
        return bounds.maxX() - location.x;
    default:
        return 0;
    }
}

// Positive means moving away from the edge. At the right edge a horizontal velocity of -300, to
// the left, comes out as 300. A recognizer that is not a pan gives 0.
double KSGrabberTongue::_edgeOrientedVelocityForRecognizer(const TKGestureRecognizer& recognizer) const {
    const auto* pan = dynamic_cast<const TKPanGestureRecognizer*>(&recognizer);
    if (!pan) {
        return 0;
    }
    const Point velocity = pan->velocityInView(_containingView);
    switch (_screenEdge) {
    case TKRectEdgeTop:
        return velocity.y;
    case TKRectEdgeLeft:
        return velocity.x;
    case TKRectEdgeBottom:
        return -velocity.y;
    case TKRectEdgeRight:
        return -velocity.x;
    default:
        return 0;
    }
}

bool KSGrabberTongue::_recognizerIsOutsideGrabberFreeZone(const TKGestureRecognizer& recognizer) {
    // With an edge value that is not one single edge there is no position along it. The answer
    // here is "outside", while the two zone tests below answer "not within".
    if (!_isVerticalEdge() && _screenEdge != TKRectEdgeTop && _screenEdge != TKRectEdgeBottom) {
        return true;
    }
    const double center = _centerOnScreenEdge();
    const double halfWidth = _widthOfGrabberFreeRegionAroundTongue() / 2;
    const double along = _locationAlongEdge(recognizer);
    // With the centre at 512 and a width of 200 the free region runs from 412 to 612, and both
    // ends still belong to it.
    return along < center - halfWidth || along > center + halfWidth;
}

// Decides, with the tab up, between a pull and a dismissal. The zone has a fixed width, which the
// delegate cannot change, but it follows the centre the delegate gives.
bool KSGrabberTongue::_recognizerIsWithinGrabberZone(const TKGestureRecognizer& recognizer) {
    if (!_isVerticalEdge() && _screenEdge != TKRectEdgeTop && _screenEdge != TKRectEdgeBottom) {
        return false;
    }
    const double center = _centerOnScreenEdge();
    const double along = _locationAlongEdge(recognizer);
    return along >= center - kGrabberZoneHalfWidth && along <= center + kGrabberZoneHalfWidth;
}

bool KSGrabberTongue::_recognizerIsWithinGrabberActiveZone(const TKGestureRecognizer& recognizer) {
    if (!_isVerticalEdge() && _screenEdge != TKRectEdgeTop && _screenEdge != TKRectEdgeBottom) {
        return false;
    }
    const double center = _centerOnScreenEdge();
    // The stretch is centred on the tab, not on the edge. If the delegate puts the centre at 300
    // on an edge 1024 long and gives no width, it runs from 300 - 512 = -212 to 300 + 512 = 812,
    // and a pan at 900 does not begin.
    const double halfWidth = _widthOfActiveEdgeCenteredAtTongue() / 2;
    const double along = _locationAlongEdge(recognizer);
    return along >= center - halfWidth && along <= center + halfWidth;
}

// The tab is laid out as for the top edge; the turn brings its top side to face the edge it
// belongs to. The top edge needs none.
AffineTransform KSGrabberTongue::_transformForTongue() const {
    double angle = 0;
    switch (_screenEdge) {
    case TKRectEdgeLeft:
        angle = -std::numbers::pi / 2;
        break;
    case TKRectEdgeRight:
        angle = std::numbers::pi / 2;
        break;
    case TKRectEdgeBottom:
        angle = std::numbers::pi;
        break;
    default:
        break;
    }
    // Quarter turns come out exact.
    return AffineTransform::makeRotation(angle);
}

Rect KSGrabberTongue::_frameForTongueWhenVisible(bool visible) {
    // The size comes from the current frame. Once the tab is turned for a side edge, that frame is
    // the box around the turned tab, so width and height have changed places as the edge requires.
    Rect frame = _tongueContainer ? _tongueContainer->frame() : Rect{{0, 0}, kTongueSize};
    const double w = frame.width();
    const double h = frame.height();
    const Rect bounds = _containingView ? _containingView->bounds() : Rect{};
    const double center = _centerOnScreenEdge();
    const double scale = KSScreenScale();
    switch (_screenEdge) {
    case TKRectEdgeTop:
        // Hidden and visible differ by the tab's own depth: here y goes from -kEdgeOverlap - h to
        // -kEdgeOverlap, a slide of h points. The position along the edge is the same in both, so
        // the tab moves straight in and out.
        return Rect::make(FloorToScale(center - w / 2, scale), visible ? -kEdgeOverlap : -kEdgeOverlap - h, w, h);
    case TKRectEdgeLeft:
        return Rect::make(visible ? -kEdgeOverlap : -kEdgeOverlap - w, FloorToScale(center - h / 2, scale), w, h);
    case TKRectEdgeBottom:
        return Rect::make(FloorToScale(center - w / 2, scale),
                          visible ? bounds.height() + kEdgeOverlap - h : bounds.height() + kEdgeOverlap, w, h);
    case TKRectEdgeRight:
        return Rect::make(visible ? bounds.width() + kEdgeOverlap - w : bounds.width() + kEdgeOverlap,
                          FloorToScale(center - h / 2, scale), w, h);
    default:
        // Reached with no edge or with several combined, for which no frame can be given.
        RaiseInternalInconsistency("Grabbers can only be installed on one edge");
    }
}

// Works in the tab's own coordinates before the turn, so the offset turns with the tab. It is
// added after rounding and shifts the chevron by exactly kChevronOffset.
Rect KSGrabberTongue::_chevronFrameForTongueBounds(const Rect& bounds) const {
    const Size size = _tongueChevron ? _tongueChevron->frame().size : Size{};
    const double scale = KSScreenScale();
    return Rect::make(RoundToScale(bounds.midX() - size.width / 2, scale),
                      RoundToScale(bounds.midY() - size.height / 2, scale) + kChevronOffset, size.width, size.height);
}

// --- The tab

void KSGrabberTongue::_presentTongue() {
    // The delegate hears of it before the frames are worked out, so a centre it settles on now is
    // still taken into account.
    if (const auto delegate = _delegate.lock()) {
        delegate->grabberTongueWillPresent(*this);
    }
    _tongueVisible = true;
    // Switched off again in the completion of the dismissal, under the same reason.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, std::string(kOrientationLockReason));
    _tongueContainer->setAlpha(1);
    // The tab may still be turned from its last presentation. The frame has to be set and read
    // without a rotation, or the chevron would be centred in the box around the turned tab.
    _tongueContainer->setTransform(AffineTransform::identity());
    // Starts outside the edge, so that the animation below has a way to slide in.
    _tongueContainer->setFrame(_frameForTongueWhenVisible(false));
    _tongueChevron->setFrame(_chevronFrameForTongueBounds(Rect{{0, 0}, _tongueContainer->frame().size}));
    _tongueContainer->setTransform(_transformForTongue());
    const std::weak_ptr<KSGrabberTongue> weakSelf = sharedFromThis<KSGrabberTongue>();
    // The frame is worked out again here, after the turn, and so with the turned tab's width and
    // height.
    TKView::animateWithDurationAnimations(kAnimationDuration, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_tongueContainer->setFrame(self->_frameForTongueWhenVisible(true));
        }
    });
    // A timer left from an earlier presentation would otherwise take this tab away too soon.
    _cancelPendingTongueDismissRequests();
    _pendingDismiss = RunLoopTimer::withTimeInterval(kAutomaticDismissDelay, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            // The timer has already fired; letting go of it first leaves the dismissal nothing to
            // cancel.
            self->_pendingDismiss.reset();
            self->_dismissTongue();
        }
    });
    // The common modes include the one the run loop is in while touches are tracked, so a finger
    // on the screen does not hold the timer up.
    RunLoop::main().addTimerForMode(_pendingDismiss, RunLoopMode::Common);
}

void KSGrabberTongue::_dismissTongue() { _dismissTongueWithStyleAnimated(0, true); }

void KSGrabberTongue::_cancelPendingTongueDismissRequests() {
    if (_pendingDismiss) {
        _pendingDismiss->invalidate();
        _pendingDismiss.reset();
    }
}

// The shared end of dismissals by timer, by pan and by callers. The timer is cancelled first, so
// that it cannot fire for a tab already on its way out.
void KSGrabberTongue::_dismissTongueWithStyleAnimated(std::int64_t style, bool animated) {
    _cancelPendingTongueDismissRequests();
    // Cleared before the animation and not after it: a pan that begins while the tab slides out is
    // treated as one without a tab.
    _tongueVisible = false;
    const std::weak_ptr<KSGrabberTongue> weakSelf = sharedFromThis<KSGrabberTongue>();
    const auto changes = [weakSelf, style] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Sliding leaves the alpha alone until the completion; fading leaves the tab in place.
        if (style == 0) {
            self->_tongueContainer->setFrame(self->_frameForTongueWhenVisible(false));
        } else {
            self->_tongueContainer->setAlpha(0);
        }
    };
    const auto completion = [weakSelf, style](bool) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The override lasts until the tab is out of sight, not just until the dismissal starts.
        KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
            false, std::string(kOrientationLockReason));
        if (style == 0) {
            self->_tongueContainer->setAlpha(0);
        }
    };
    if (animated) {
        TKView::animateWithDurationAnimationsCompletion(kAnimationDuration, changes, completion);
    } else {
        // The same two steps in the same order, finished before the call returns.
        changes();
        completion(true);
    }
}

// --- The recognizer

bool KSGrabberTongue::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    // Each route clears its flag when its gesture ends or is cancelled, so a new gesture must find
    // all three clear.
    KS_ASSERT(!_inPullGesture && !_inTongueGesture && !_inTongueDismissGesture, "Unexpected State Transition");
    const bool shouldBegin = _tongueOrPullEnabled() && _recognizerIsWithinGrabberActiveZone(*recognizer);
    // Done before the gesture begins, because whether the touches are taken from the view below
    // depends on the tab as it stands now.
    _updateCancelsTouchesWithRecognizer(*recognizer);
    return shouldBegin;
}

bool KSGrabberTongue::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                          const std::shared_ptr<TKTouch>& touch) {
    // Touches on the picture-in-picture content are left to it, even where it lies at the edge.
    return !KSTouchIsOverPictureInPicture(*touch, recognizer->view());
}

// Touches are cancelled in the view below in two cases: no tab is needed here, or it is needed and
// already up. With the tab needed but hidden, the pan that brings it up leaves them alone.
void KSGrabberTongue::_updateCancelsTouchesWithRecognizer(TKGestureRecognizer& recognizer) {
    // Where the tab is needed first, the touches stay with the view below until the tab shows.
    recognizer.setCancelsTouchesInView(_tongueRequiredForRecognizer(recognizer) ? _tongueVisible : true);
}

void KSGrabberTongue::_handlePullGesture(TKGestureRecognizer& recognizer) {
    // A gesture keeps the route it began on, so the flags come before the tab's state. Presenting
    // the tab sets _tongueVisible at once; without this test the next event of the same pan would
    // go on as a pull or a dismissal.
    if (_inTongueGesture) {
        _handleTongue(recognizer);
    } else if (_inPullGesture) {
        if (_inTongueDismissGesture) {
            _handleTongueDismiss(recognizer);
        } else {
            _handlePull(recognizer);
        }
    } else if (_inTongueDismissGesture) {
        _handleTongueDismiss(recognizer);
    } else if (!_tongueRequiredForRecognizer(recognizer)) {
        // No tab is needed here, so the first pan already pulls.
        _handlePull(recognizer);
    } else if (!_tongueVisible) {
        // The tab is needed and hidden: this pan just brings it up, and pulling takes another one.
        _handleTongue(recognizer);
    } else if (_recognizerIsWithinGrabberZone(recognizer)) {
        // With the tab up, a pan that starts on it pulls and one that starts elsewhere on the edge
        // dismisses it.
        _handlePull(recognizer);
    } else {
        _handleTongueDismiss(recognizer);
    }
}

void KSGrabberTongue::_handlePull(TKGestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    // Other states are dropped here, so the default case below can mean nothing but a cancelled
    // pull.
    if (state != TKGestureRecognizerState::Began && state != TKGestureRecognizerState::Changed &&
        state != TKGestureRecognizerState::Ended && state != TKGestureRecognizerState::Cancelled) {
        return;
    }
    if (state == TKGestureRecognizerState::Began) {
        // Set even when the delegate is gone, so that the pan stays a pull to its end.
        _inPullGesture = true;
    }
    // Both values are measured from the edge inwards, so the delegate reads them alike on all four
    // sides.
    const double distance = _distanceFromEdgeForRecognizer(recognizer);
    const double velocity = _edgeOrientedVelocityForRecognizer(recognizer);
    if (const auto delegate = _delegate.lock()) {
        switch (state) {
        case TKGestureRecognizerState::Began:
            delegate->grabberTongueBeganPulling(*this, distance, velocity);
            break;
        case TKGestureRecognizerState::Changed:
            delegate->grabberTongueUpdatedPulling(*this, distance, velocity);
            break;
        case TKGestureRecognizerState::Ended:
            delegate->grabberTongueEndedPulling(*this, distance, velocity);
            break;
        default:
            delegate->grabberTongueCanceledPulling(*this, distance, velocity);
            break;
        }
    }
    // Clears the way for the next gesture, whose start asserts that no route is still held.
    if (state == TKGestureRecognizerState::Ended || state == TKGestureRecognizerState::Cancelled) {
        _inPullGesture = false;
    }
}

// Moving further in the same pan does nothing: the changed state falls to the default case, and
// the delegate gets no pull report.
void KSGrabberTongue::_handleTongue(const TKGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        _presentTongue();
        // Held until the finger lifts, even if the timer takes the tab away in the meantime.
        _inTongueGesture = true;
        break;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled:
        _inTongueGesture = false;
        break;
    default:
        break;
    }
}

// Uses up the whole pan: the tab goes at its start, and the rest of the movement is not reported
// as a pull.
void KSGrabberTongue::_handleTongueDismiss(const TKGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        if (_tongueVisible) {
            _dismissTongue();
        }
        // Needed because the dismissal has just cleared _tongueVisible: without the flag the next
        // event would be routed as a request for the tab.
        _inTongueDismissGesture = true;
        break;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled:
        _inTongueDismissGesture = false;
        break;
    default:
        break;
    }
}
