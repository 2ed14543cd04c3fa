#pragma once

#include <memory>

class KSCoordinatedPresenting;
class TKGestureRecognizer;
class TKTouch;

// Who coordinates the lock screen's presenting controllers hears from them
// here. The controller is nullptr when its helper (a bounce animator) speaks
// without knowing it.
class KSPresentingDelegate {
public:
    virtual ~KSPresentingDelegate() = default;

    virtual bool presentingControllerGestureRecognizerShouldReceiveTouch(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKTouch>& touch) = 0;
    virtual bool presentingControllerGestureRecognizerShouldBegin(
        KSCoordinatedPresenting* controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) = 0;
    virtual void
    presentingControllerWillHandleGesture(KSCoordinatedPresenting* controller,
                                          const std::shared_ptr<TKGestureRecognizer>& recognizer) = 0;
    virtual void presentingControllerDidFinishPresentation(KSCoordinatedPresenting* controller) = 0;
    // One of the controller's conflicting gestures began or ended (optional).
    virtual void presentingControllerConflictingGestureDidBegin(KSCoordinatedPresenting* controller,
                                                                const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)controller;
        (void)recognizer;
    }
    virtual void presentingControllerConflictingGestureDidEnd(KSCoordinatedPresenting* controller,
                                                              const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)controller;
        (void)recognizer;
    }
};
