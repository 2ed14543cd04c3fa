/*
 * Turns touches into a recognizer state by comparing their mean location with the one stored at
 * touch-down. The first touch-down fixes the start point and both effective angles, moves are
 * tested against them while the state is Possible, and the last touch to leave settles the final
 * state. reset() then clears what belongs to one gesture, so the next touch-down starts afresh.
 * The limits come from the lock-screen settings and outlive a reset. The debug views are built
 * from the same start point, allowance and angles as the test, so changes to its geometry must be
 * made in both.
 */
#include "cover/KSHorizontalScrollFailureRecognizer.h"

#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "cover/KSHorizontalScrollFailureTriangleView.h"
#include "hardware/KSSystemGestureRecognizerDelegate.h"
#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "graphics/TKColor.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// In degrees, like the angles it compares.
constexpr double kAngleTolerance = 0.001;

// Goes through prototypeController(), which may create the controller; the destructor therefore
// takes another way to the same settings.
std::shared_ptr<KSHorizontalScrollFailureRecognizerSettings> recognizerSettings() {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->lockScreenSettings()
        ->horizontalScrollFailureRecognizerSettings();
}

const char* phaseName(TKTouchPhase phase) {
    switch (phase) {
    case TKTouchPhase::Began: return "Began";
    case TKTouchPhase::Moved: return "Moved";
    case TKTouchPhase::Stationary: return "Stationary";
    case TKTouchPhase::Ended: return "Ended";
    case TKTouchPhase::Cancelled: return "Cancelled";
    }
    // Reached only for a value outside the enumerators above. Without a default case a compiler
    // can warn when a phase is added.
    return "";
}

std::string pointText(const Point& point) {
    return "{" + SWDescriptionBuilder::stringForDouble(point.x) + ", " + SWDescriptionBuilder::stringForDouble(point.y) +
           "}";
}

} // namespace

std::shared_ptr<KSHorizontalScrollFailureRecognizer>
KSHorizontalScrollFailureRecognizer::withTargetAction(std::shared_ptr<const void> target, Action action) {
    auto recognizer = std::make_shared<KSHorizontalScrollFailureRecognizer>(std::move(target), std::move(action));
    // Registration needs a shared pointer to the finished object, which does not exist yet inside
    // the constructor. A recognizer built with the constructor directly loads the settings once
    // but does not follow later changes.
    recognizerSettings()->addKeyObserverIfPrototyping(recognizer);
    return recognizer;
}

KSHorizontalScrollFailureRecognizer::KSHorizontalScrollFailureRecognizer(std::shared_ptr<const void> target,
                                                                         Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)) {
    _loadSettings();
    setCancelsTouchesInView(true);
    setDelaysTouchesBegan(false);
    // A virtual call in a constructor runs this class's own version, so the base state and the
    // fields here are both cleared.
    reset();
}

KSHorizontalScrollFailureRecognizer::~KSHorizontalScrollFailureRecognizer() {
    // The debug views are subviews of another view, so dropping the vector alone would leave them
    // on screen.
    _removeDebugViews();
    // Never made again on the way out: the settings may be going away too.
    if (const auto prototypes = KSShellServices::current().settings().prototypeControllerIfExists()) {
        // The observer is removed by raw pointer, because a shared pointer to this object can no
        // longer be made during destruction.
        prototypes->rootSettings()->lockScreenSettings()->horizontalScrollFailureRecognizerSettings()->removeKeyObserver(
            this);
    }
}

// Overwrites whatever was set through the public setters for the offset and the angles. Each angle
// setting fills both its minimum and its maximum.
void KSHorizontalScrollFailureRecognizer::_loadSettings() {
    const auto settings = recognizerSettings();
    setEnabled(settings->enabled());
    _viewDebugArea = settings->viewDebugArea();
    _maxAllowableVerticalOffset = settings->maxAllowableVerticalOffset();
    setTopAngles(settings->topAngle(), settings->topAngle());
    setBottomAngles(settings->bottomAngle(), settings->bottomAngle());
}

// The key is ignored and everything is reloaded. During a drag a new offset counts from the next
// move, while new angles wait for the next touch-down, because the effective ones are already
// fixed.
void KSHorizontalScrollFailureRecognizer::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                                     const std::string&) {
    _loadSettings();
}

void KSHorizontalScrollFailureRecognizer::setTopAngles(double minimum, double maximum) {
    _minAllowedTopAngle = minimum;
    _maxAllowedTopAngle = maximum;
}

void KSHorizontalScrollFailureRecognizer::setBottomAngles(double minimum, double maximum) {
    _minAllowedBottomAngle = minimum;
    _maxAllowedBottomAngle = maximum;
}

// Limits of 20 and 35 give 35, in either order; 30 and 30.0005 lie within the tolerance and give
// the maximum, 30.0005.
double KSHorizontalScrollFailureRecognizer::_effectiveAngle(double minimum, double maximum) {
    // The settings load equal limits; otherwise the steeper one allows the most.
    return std::abs(maximum - minimum) <= kAngleTolerance ? maximum : std::max(minimum, maximum);
}

void KSHorizontalScrollFailureRecognizer::reset() {
    TKGestureRecognizer::reset();
    _touches.clear();
    // Lets the next touch-down take a new start point and new angles; while this is true they stay
    // as they are.
    _tracking = false;
    _startingLocation = {0, 0};
    _effectiveTopAngle = 0;
    _effectiveBottomAngle = 0;
    _removeDebugViews();
}

// Needs the start point and the effective angles to be set already. Without a relative view
// nothing is drawn, and recognition goes on unaffected.
void KSHorizontalScrollFailureRecognizer::_showDebugViews() {
    _removeDebugViews();
    const auto view = _relativeView();
    if (!view) {
        return;
    }
    const Point start = _startingLocation;
    const double allowed = allowedVerticalOffsetAtPoint(start);
    // With a start at y = 400 and 30 allowed, the band runs from y = 370 with a height of 60.
    auto band = std::make_shared<TKView>(Rect::make(0, start.y - allowed, view->bounds().size.width, 2 * allowed));
    band->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 1, 0, 1));
    _debugViews.push_back(std::move(band));
    for (const auto style : {KSHorizontalScrollFailureTriangleView::Top, KSHorizontalScrollFailureTriangleView::Bottom}) {
        for (const bool pointingRight : {true, false}) {
            _debugViews.push_back(
                std::make_shared<KSHorizontalScrollFailureTriangleView>(style, *this, start, allowed, view, pointingRight));
        }
    }
    for (const auto& debugView : _debugViews) {
        // The views lie over the content being dragged, so they must not take its touches.
        debugView->setUserInteractionEnabled(false);
        debugView->setAlpha(0.5);
        view->addSubview(debugView);
    }
}

void KSHorizontalScrollFailureRecognizer::_removeDebugViews() {
    for (const auto& debugView : _debugViews) {
        debugView->removeFromSuperview();
    }
    _debugViews.clear();
}

// Null when the delegate is unset or is not a system gesture delegate.
std::shared_ptr<TKView> KSHorizontalScrollFailureRecognizer::_relativeView() const {
    const auto delegate = std::dynamic_pointer_cast<KSSystemGestureRecognizerDelegate>(this->delegate());
    if (!delegate) {
        return nullptr;
    }
    // The delegate takes a pointer to a non-const recognizer, while this method is const; hence
    // the cast.
    return delegate->viewForSystemGestureRecognizer(
        std::const_pointer_cast<KSHorizontalScrollFailureRecognizer>(sharedFromThis<KSHorizontalScrollFailureRecognizer>()));
}

Point KSHorizontalScrollFailureRecognizer::_averagePointFromTouches() const {
    // Keeps the division below from running with a count of zero.
    if (_touches.empty()) {
        return {0, 0};
    }
    const auto view = _relativeView();
    Point sum{0, 0};
    for (const auto& touch : _touches) {
        const Point location = touch->locationInView(view);
        sum.x += location.x;
        sum.y += location.y;
    }
    // Touches at (100, 200) and (140, 220) give (120, 210).
    const double count = static_cast<double>(_touches.size());
    const Point mean{sum.x / count, sum.y / count};
    KSLogFoyerScrollGestures().debug("FAILURE RECOGNIZER - averagePointFromTouches: %@", pointText(mean));
    return mean;
}

double KSHorizontalScrollFailureRecognizer::allowedVerticalOffsetAtPoint(const Point& point) const {
    const double maximum = static_cast<double>(_maxAllowableVerticalOffset);
    if (!KSDeviceIsTablet()) {
        return maximum;
    }
    const double height = TKScreen::mainScreen()->bounds().size.height;
    // The height is a divisor below, so a screen without a size falls back to the full setting.
    if (height <= 0) {
        return maximum;
    }
    // The factor in brackets falls from 1 at the middle to 0 at the edges. With a maximum of 30
    // and a height of 900, y = 450 gives 10 + 20 = 30, y = 225 gives 10 + 10 = 20, and y = 0 gives
    // 10.
    return maximum / 3 + (1 - 2 * std::abs(point.y - height / 2) / height) * (2 * maximum / 3);
}

bool KSHorizontalScrollFailureRecognizer::isPointOutOfBounds(const Point& point) const {
    const double angle = point.y > _startingLocation.y ? _effectiveBottomAngle : _effectiveTopAngle;
    // Taken at the current point, not at the start, so on a tablet the allowance changes as the
    // finger moves up or down.
    const double allowed = allowedVerticalOffsetAtPoint(point);
    // Rounded down, so a fraction of a point never tips the test: with 30 allowed, a travel of
    // 30.9 counts as 30 and stays in bounds.
    const double dy = std::floor(std::abs(point.y - _startingLocation.y));
    const double dx = std::abs(point.x - _startingLocation.x);
    // Only the travel beyond the allowance is held against the angle. With 30 allowed and an angle
    // of 30 degrees, 70 down and 50 across leaves 40 against about 28.9 and is out; 70 down and
    // 100 across leaves 40 against about 57.7 and is in.
    return dy > allowed && dy - allowed > std::abs(std::tan(angle * std::numbers::pi / 180)) * dx;
}

std::string KSHorizontalScrollFailureRecognizer::_describeTouches(const TKTouchSet& touches) const {
    const auto view = _relativeView();
    std::string text = "(";
    for (const auto& touch : touches) {
        text += (text.size() > 1 ? ", " : "") + SWDescriptionBuilder(touch.get()).build() + " " +
                phaseName(touch->phase()) + " " + pointText(touch->locationInView(view));
    }
    return text + ")";
}

void KSHorizontalScrollFailureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                                const std::shared_ptr<TKEvent>&) {
    KSLogFoyerScrollGestures().debug("HorizontalScrollFailureRecognizer - touches BEGAN: touchesFromEvent: %@, "
                                     "knownTouches: %@",
                                     _describeTouches(touches), _describeTouches(_touches));
    for (const auto& touch : touches) {
        // A touch already held is not added twice, so the count tested below is of distinct
        // fingers.
        if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) {
            _touches.push_back(touch);
        }
    }
    // Two fingers landing together return here before any start point is stored. None is needed,
    // as moves are ignored once the state has left Possible.
    if (_touches.size() >= 2 && !_allowMultiTouch) {
        if (state() == TKGestureRecognizerState::Possible) {
            KSLogFoyerScrollGestures().debug("HorizontalScrollFailureRecognizer - begining recognition for "
                                             "multi-touch: %@",
                                             _describeTouches(_touches));
            setState(TKGestureRecognizerState::Began);
        }
        return;
    }
    if (!_tracking) {
        _startingLocation = _averagePointFromTouches();
        _tracking = true;
        // Fixed before the debug views are built, because each wedge reads the effective angles in
        // its constructor.
        _effectiveTopAngle = _effectiveAngle(_minAllowedTopAngle, _maxAllowedTopAngle);
        _effectiveBottomAngle = _effectiveAngle(_minAllowedBottomAngle, _maxAllowedBottomAngle);
        if (_viewDebugArea) {
            _showDebugViews();
        }
    }
}

void KSHorizontalScrollFailureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches,
                                                                const std::shared_ptr<TKEvent>&) {
    KSLogFoyerScrollGestures().debug("HorizontalScrollFailureRecognizer - touches MOVED: touches: %@, knownTouches: %@",
                                     _describeTouches(touches), _describeTouches(_touches));
    // Once begun, the gesture stays begun: coming back into the corridor does not undo it, and the
    // action is not triggered again by further moves.
    if (state() != TKGestureRecognizerState::Possible) {
        return;
    }
    if (isPointOutOfBounds(_averagePointFromTouches())) {
        KSLogFoyerScrollGestures().info(
            "HorizontalScrollFailureRecognizer - beginning recognitition due to location out of bounds.");
        setState(TKGestureRecognizerState::Began);
    }
}

// Accepts Changed as well, although this class itself sets only Began.
bool KSHorizontalScrollFailureRecognizer::_hasBegun() const {
    return state() == TKGestureRecognizerState::Began || state() == TKGestureRecognizerState::Changed;
}

void KSHorizontalScrollFailureRecognizer::_removeTouches(const TKTouchSet& touches) {
    for (const auto& touch : touches) {
        _touches.erase(std::remove(_touches.begin(), _touches.end(), touch), _touches.end());
    }
}

void KSHorizontalScrollFailureRecognizer::touchesEndedWithEvent(const TKTouchSet& touches,
                                                                const std::shared_ptr<TKEvent>&) {
    KSLogFoyerScrollGestures().debug("HorizontalScrollFailureRecognizer - touches ENDED: touchesFromEvent: %@, "
                                     "knownTouches: %@",
                                     _describeTouches(touches), _describeTouches(_touches));
    _removeTouches(touches);
    // While another finger is still down the state is left alone. When the last one lifts, a drag
    // that never left the corridor ends as Failed, so only one that had begun reports an end.
    if (_touches.empty()) {
        setState(_hasBegun() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
    }
}

void KSHorizontalScrollFailureRecognizer::touchesCancelledWithEvent(const TKTouchSet& touches,
                                                                    const std::shared_ptr<TKEvent>&) {
    KSLogFoyerScrollGestures().debug("HorizontalScrollFailureRecognizer - touches CANCELLED: touchesFromEvent: %@, "
                                     "knownTouches: %@",
                                     _describeTouches(touches), _describeTouches(_touches));
    _removeTouches(touches);
    // Same rule as for lifted touches, except that a begun gesture finishes as Cancelled.
    if (_touches.empty()) {
        setState(_hasBegun() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
    }
}
