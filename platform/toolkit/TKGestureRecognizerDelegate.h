#pragma once

#include <memory>

class TKGestureRecognizer;
class TKPress;
class TKTouch;

// The questions a recognizer asks its delegate; every one is optional, and the
// defaults are what a recognizer without a delegate does.
class TKGestureRecognizerDelegate {
public:
    virtual ~TKGestureRecognizerDelegate() = default;

    // Asked when the recognizer is about to leave the possible state (to begin,
    // or to recognize at once); NO makes it fail instead.
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        (void)recognizer;
        return true;
    }

    // Asked before the recognizer is given a touch or press; NO keeps it from
    // ever seeing that one.
    virtual bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                     const std::shared_ptr<TKTouch>& touch) {
        (void)recognizer;
        (void)touch;
        return true;
    }
    virtual bool gestureRecognizerShouldReceivePress(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                     const std::shared_ptr<TKPress>& press) {
        (void)recognizer;
        (void)press;
        return true;
    }

    // Whether the two may be recognized at the same time. Recognizers are
    // otherwise exclusive: one that begins or recognizes fails the others of
    // the gesture. Either side's YES is enough.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
        (void)recognizer;
        (void)otherRecognizer;
        return false;
    }

    // Failure requirements set up per gesture, as requireGestureRecognizerToFail
    // does for good: YES to the first makes `recognizer` wait for
    // `otherRecognizer` to fail; YES to the second makes `otherRecognizer` wait
    // for `recognizer` to fail.
    virtual bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
        (void)recognizer;
        (void)otherRecognizer;
        return false;
    }
    virtual bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
        (void)recognizer;
        (void)otherRecognizer;
        return false;
    }
};
