#pragma once

#include "sillwork/SWInterval.h"
#include "toolkit/TKInteractionProgress.h"

#include <memory>

class TKGestureRecognizer;
class TKPinchGestureRecognizer;

// Turns a pinch into an interaction progress: 0 at scale 1, 1 at
// `minPinchScale`. The interaction ends, once, when the pinch reaches the
// minimum scale (completed), when the fingers lift (completed unless they were
// spreading) or when the gesture is cancelled (not completed); then the
// progress lets go of the gesture. Main thread only.
class KSPinchInteractionProgress : public TKInteractionProgress {
public:
    // Use make(): the progress attaches itself to the gesture.
    static std::shared_ptr<KSPinchInteractionProgress> make(std::shared_ptr<TKPinchGestureRecognizer> pinchGesture,
                                                            double minPinchScale);

    double minPinchScale() const { return _pinchInterval.end; }
    const std::shared_ptr<TKPinchGestureRecognizer>& pinchGesture() const { return _pinchGesture; }

private:
    KSPinchInteractionProgress(std::shared_ptr<TKPinchGestureRecognizer> pinchGesture, double minPinchScale);

    void _handlePinchGesture(TKGestureRecognizer& gesture);
    void _updatePinchScale(double scale);
    void _detachFromGesture();

    SWInterval _pinchInterval;
    std::shared_ptr<TKPinchGestureRecognizer> _pinchGesture;
};
