#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>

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
};
