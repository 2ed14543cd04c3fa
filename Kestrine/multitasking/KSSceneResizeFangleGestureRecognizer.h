#pragma once

#include "hardware/KSSystemGestureRecognizerDelegate.h"

#include "toolkit/TKGestureRecognizer.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>

class KSSceneResizeFangleGestureRecognizer;

// What the divider recognizer asks of its owner: it knows nothing of
// layouts. Locations are normalized divider positions; offsets, heights
// and distances are in points of interface-oriented coordinates.
class KSSceneResizeFangleGestureRecognizerDelegate : public KSSystemGestureRecognizerDelegate {
public:
    virtual double locationOfDividerForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) = 0;
    virtual double sceneResizeGestureRecognizerLocationForViewOffset(KSSceneResizeFangleGestureRecognizer&,
                                                                     double offset) = 0;
    virtual double sceneResizeGestureRecognizerViewOffsetForLocation(KSSceneResizeFangleGestureRecognizer&,
                                                                     double location) = 0;
    // Where one finger starts a resize at once.
    virtual double heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(
        KSSceneResizeFangleGestureRecognizer&) = 0;
    virtual double heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(
        KSSceneResizeFangleGestureRecognizer&) = 0;
    virtual TKInterfaceOrientation
    interfaceOrientationForSceneResizeGestureRecognizer(KSSceneResizeFangleGestureRecognizer&) = 0;
    // A one-finger drag shorter than both of these fails.
    virtual double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(
        KSSceneResizeFangleGestureRecognizer&) = 0;
    virtual double minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(
        KSSceneResizeFangleGestureRecognizer&) = 0;
    // The y of the centre shared by the single-tap area and the pinning area.
    virtual double verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(
        KSSceneResizeFangleGestureRecognizer&) = 0;
    // Whether a lone touch that cannot start a one-finger resize yet may
    // wait to become one (or for a second finger); given its signed
    // interface-oriented distance from the divider, negative to its left.
    virtual bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        KSSceneResizeFangleGestureRecognizer&, double distance) = 0;
    // Whether two-finger resizing is off.
    virtual bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(KSSceneResizeFangleGestureRecognizer&) = 0;
};

// Recognizes the drag that resizes two applications side by side: two
// fingers astride the divider, or one finger on the divider's grab region,
// dragged sideways. Geometry is worked in interface-oriented coordinates, so
// that x runs across the divider as the user sees it. It reports the
// divider position under the finger(s), the signed velocity, the signed
// distance from where tracking began and the absolute distance travelled.
// Rejections are debug lines in the "SceneResize" category. Main thread only.
class KSSceneResizeFangleGestureRecognizer final : public TKGestureRecognizer {
public:
    // How far from the divider any tracking may start.
    static constexpr double kMaximumDistanceFromDivider = 200;
    // A lone touch closer than this to the divider may start a one-finger resize.
    static constexpr double kSingleTouchStartDistance = 20;
    static constexpr double kMaximumHorizontalSeparation = 200;
    static constexpr double kMinimumHorizontalSeparation = 50;
    static constexpr double kMaximumVerticalSeparation = 100;
    // How long a lone touch may wait to become a resize.
    static constexpr double kWaitingTouchTimeout = 0.1;

    using TKGestureRecognizer::TKGestureRecognizer;

    double dividerPosition() const { return _dividerPosition; }
    double velocity() const { return _velocity; }
    double distanceTraveledFromInitialLocation() const { return _distanceTraveledFromInitialLocation; }
    double absoluteDistanceTraveled() const { return _absoluteDistanceTraveled; }
    bool beganTrackingNearDivider() const { return _beganTrackingNearDivider; }
    double initialSingleTouchTimestamp() const { return _initialSingleTouchTimestamp; }
    bool isWaitingForInvalidTouchToBecomeValid() const { return _waitingForInvalidTouchToBecomeValid; }
    bool _ignoresTouchesMoved() const { return _ignoresTouchesMovedFlag; }

    // The gesture's location in `view`, interface-oriented.
    Point interfaceOrientedLocationInView(const std::shared_ptr<TKView>& view) const;
    // Whether the touch lies where one finger starts a resize.
    bool willAllowResizeForSingleTouch(const std::shared_ptr<TKTouch>& touch);

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    std::shared_ptr<KSSceneResizeFangleGestureRecognizerDelegate> _resizeDelegate() const;
    TKInterfaceOrientation _interfaceOrientation() const;
    Point _convertViewPointToInterfaceOrientation(const Point& point, TKInterfaceOrientation orientation) const;
    Point _interfaceOrientedPoint(const std::shared_ptr<TKTouch>& touch) const;
    double _dividerViewOffset() const;
    double _normalizedLocationForViewOffset(double offset) const;
    bool _shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(const Point& location, double distance) const;
    bool _singleTouchStartedInPinningAreaWithLocation(const Point& location) const;
    bool _canStartAnyKindOfTrackingWithTouch(const std::shared_ptr<TKTouch>& touch) const;
    bool _shouldContinueTrackingInvalidTouchWithDistanceFromDivider(double distance) const;
    bool _checkInitialValidityOfTouchAndTouch(const std::shared_ptr<TKTouch>& first,
                                              const std::shared_ptr<TKTouch>& second) const;
    bool _checkOngoingValidityOfLeftTouchRightTouch() const;
    void _startTrackingWithTouchAndTouch(const std::shared_ptr<TKTouch>& first, const std::shared_ptr<TKTouch>& second);
    // By value: it may be handed the waiting touch, which it drops.
    void _startTrackingWithSingleTouch(std::shared_ptr<TKTouch> touch);
    void _beginIfPossible();
    void _handleLoneTouch(const std::shared_ptr<TKTouch>& touch);
    void _handleTouchesMovedForMultipleTouchTracking(const TKTouchSet& touches);
    void _handleTouchesMovedForSingleTouchTracking(const TKTouchSet& touches);
    void _updateStatsForTouchPositionTimestamp(double position, double timestamp);
    bool _shouldConsiderSingleTouchTrackingAsFailed() const;
    void _clearTrackingTouches();
    void _fail();

    std::shared_ptr<TKTouch> _leftTouch;
    std::shared_ptr<TKTouch> _rightTouch;
    std::shared_ptr<TKTouch> _singleTrackingTouch;
    std::shared_ptr<TKTouch> _waitingTouch;
    Point _initialWaitingTouchLocation;
    bool _waitingForInvalidTouchToBecomeValid = false;
    double _initialSingleTouchTimestamp = 0;
    Point _initialTouchLocation;
    double _previousTouchPosition = 0;
    double _previousTouchTimestamp = 0;
    double _dividerPosition = 0;
    double _velocity = 0;
    double _distanceTraveledFromInitialLocation = 0;
    double _absoluteDistanceTraveled = 0;
    bool _beganTrackingNearDivider = false;
    bool _ignoresTouchesMovedFlag = false;
};
