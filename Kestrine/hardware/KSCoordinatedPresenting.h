#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KSPresentingDelegate;
class TKGestureRecognizer;
class TKView;

// The operations a sheet may leave out; respondsToCoordinatedPresentingOperation
// says which it answers.
enum class KSCoordinatedPresentingOperation {
    TreatCurrentPositionAsBoundaryForGesture,
    CancelGestureRecognizer,
    ReenableGestureRecognizer,
    ShouldBeginHintForGesture,
    PresentingDelegate,
    Gestures,
    ConflictingGestures,
    TapExcludedViews,
};

// The control centre's coordinatedPresentingControllerIdentifier.
inline constexpr std::int64_t KSCoordinatedPresentingControlCenterIdentifier = 3;

// A sheet that a finger elsewhere (the lock screen's hint gestures) can drive
// from the edge it comes in by: it begins where the finger is, follows it, and
// settles when the finger lets go.
class KSCoordinatedPresenting {
public:
    virtual ~KSCoordinatedPresenting() = default;

    // 1 the notification centre, 3 the control centre.
    virtual std::int64_t coordinatedPresentingControllerIdentifier() const = 0;
    // How far a hint moves the sheet (points; negative is up).
    virtual double hintDisplacement() const = 0;
    // The edge mask of the edge the sheet comes in by.
    virtual std::uint64_t hintEdge() const = 0;
    virtual bool isPresentingControllerTransitioning() const = 0;
    virtual void beginPresentationWithTouchLocationPresentationBegunHandler(const Point& location,
                                                                            std::function<void()> handler) = 0;
    virtual void updateTransitionWithTouchLocationVelocity(const Point& location, const Point& velocity) = 0;
    virtual void endTransitionWithVelocityWasCancelledCompletion(const Point& velocity, bool cancelled,
                                                                 std::function<void(bool)> completion) = 0;
    virtual void abortAnimatedTransition() = 0;

    // --- Optional. A sheet with gestures of its own ("guest" gestures) hands
    // them to the coordinator, which may cancel and re-enable them, and hears
    // about them through its presenting delegate.
    virtual bool respondsToCoordinatedPresentingOperation(KSCoordinatedPresentingOperation operation) const {
        (void)operation;
        return false;
    }
    // A guest pan taking over from a hint: the sheet holds where it is shown now.
    virtual void treatCurrentPositionAsBoundaryForGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)recognizer;
    }
    virtual void cancelGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)recognizer;
    }
    virtual void reenableGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)recognizer;
    }
    // Whether a press hint may begin for the coordinator's gesture.
    virtual bool shouldBeginHintForGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)recognizer;
        return true;
    }
    virtual std::shared_ptr<KSPresentingDelegate> presentingDelegate() const { return nullptr; }
    virtual void setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) { (void)delegate; }
    virtual std::vector<std::shared_ptr<TKGestureRecognizer>> gestures() const { return {}; }
    // Gestures that a press hint must give time to (its start waits a little over their views).
    virtual std::vector<std::shared_ptr<TKGestureRecognizer>> conflictingGestures() const { return {}; }
    // Views under which a press hint does not begin.
    virtual std::vector<std::shared_ptr<TKView>> tapExcludedViews() const { return {}; }
};
