#pragma once

#include "foundation/Object.h"
#include "toolkit/TKAnimatableValue.h"
#include "toolkit/TKMediaTiming.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKAnimation;
class TKMediaTimingFunction;

// Told when an animation starts and when it stops. The stop comes exactly
// once: finished is true when the animation ran to its end, false when it was
// removed or replaced first.
class TKAnimationDelegate {
public:
    virtual ~TKAnimationDelegate() = default;
    virtual void animationDidStart(const std::shared_ptr<TKAnimation>& animation);
    virtual void animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished);
};

// The base of layer animations: timing (TKMediaTiming), a timing function,
// removal on completion and a delegate. Subclasses say what they animate.
//
// Animations are plain mutable objects until added to a layer; the layer
// adds a copy (copy()), so later changes to the original do not reach it, and
// tells the copy's delegate. A begin time of 0 means "when added": the layer
// sets its copy's begin time to the layer's local time of that moment.
//
// Evaluation is a pure function of the layer's local time (the animation's
// parent time): the layer asks each of its animations in order, handing each
// the value built so far. A duration that is not positive counts as
// kDefaultDuration; no timing function means linear pacing.
class TKAnimation : public Object {
public:
    static constexpr TimeInterval kDefaultDuration = 0.25;

    // For tests: every animation instant. Layers then show the model value at
    // once, and an animation added to a layer starts and stops (finished YES)
    // on the next turn; view animation blocks complete on the next turn.
    static void setAnimationsInstant(bool instant);
    static bool areAnimationsInstant();

    TKAnimation() = default;
    ~TKAnimation() override;

    // A fresh animation with the same settings and delegate, not started.
    virtual std::shared_ptr<TKAnimation> copy() const = 0;

    // --- Timing (see TKMediaTiming)
    const TKMediaTiming& timing() const { return _timing; }
    void setTiming(const TKMediaTiming& timing) { _timing = timing; }
    TimeInterval beginTime() const { return _timing.beginTime; }
    void setBeginTime(TimeInterval beginTime) { _timing.beginTime = beginTime; }
    // As set; see effectiveDuration() for the one used.
    TimeInterval duration() const { return _timing.duration; }
    void setDuration(TimeInterval duration) { _timing.duration = duration; }
    float speed() const { return _timing.speed; }
    void setSpeed(float speed) { _timing.speed = speed; }
    TimeInterval timeOffset() const { return _timing.timeOffset; }
    void setTimeOffset(TimeInterval timeOffset) { _timing.timeOffset = timeOffset; }
    float repeatCount() const { return _timing.repeatCount; }
    void setRepeatCount(float repeatCount) { _timing.repeatCount = repeatCount; }
    TimeInterval repeatDuration() const { return _timing.repeatDuration; }
    void setRepeatDuration(TimeInterval repeatDuration) { _timing.repeatDuration = repeatDuration; }
    bool autoreverses() const { return _timing.autoreverses; }
    void setAutoreverses(bool autoreverses) { _timing.autoreverses = autoreverses; }
    TKMediaTimingFillMode fillMode() const { return _timing.fillMode; }
    void setFillMode(TKMediaTimingFillMode fillMode) { _timing.fillMode = fillMode; }

    // The simple duration in use: the duration when positive, else
    // kDefaultDuration (a spring uses its settling time instead).
    virtual TimeInterval effectiveDuration() const;
    // The timing with the effective duration in place of the set one.
    TKMediaTiming resolvedTiming() const;
    // The length of the active interval, in the animation's own time.
    TimeInterval activeDuration() const { return resolvedTiming().activeDuration(); }
    // The layer time at which the animation completes (TKMediaTiming::endTime):
    // the layer stops it with finished YES once its local time reaches this.
    TimeInterval endTime() const { return resolvedTiming().endTime(); }
    TKMediaTimingSample sampleAtTime(TimeInterval layerTime) const {
        return resolvedTiming().sampleAtParentTime(layerTime);
    }

    // nullptr is linear.
    std::shared_ptr<const TKMediaTimingFunction> timingFunction() const { return _timingFunction; }
    void setTimingFunction(std::shared_ptr<const TKMediaTimingFunction> function) {
        _timingFunction = std::move(function);
    }
    // The timing function (identity without one) applied to the progress at
    // the layer time `layerTime`; nullopt when the animation shows nothing then.
    std::optional<double> curvedProgressAtTime(TimeInterval layerTime) const;

    // True by default: a completed animation leaves the layer.
    bool isRemovedOnCompletion() const { return _removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { _removedOnCompletion = removed; }

    std::weak_ptr<TKAnimationDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<TKAnimationDelegate> delegate) { _delegate = std::move(delegate); }

    // --- Evaluation, called by the layer
    // The layer properties this animation changes ("position", "opacity",
    // "transform", "position.x", ...); the layer maps them to its values.
    virtual std::vector<std::string> animatedKeyPaths() const = 0;
    // The value of `keyPath` at the layer time `layerTime`, given the model
    // value and the value built so far by the animations before this one
    // (the model value for the first). nullopt when this animation does not
    // touch the key path at that time (another key, not started and not
    // filled backwards, ended and not filled forwards).
    virtual std::optional<TKAnimatableValue>
    valueForKeyPathAtTime(const std::string& keyPath, TimeInterval layerTime,
                          const TKAnimatableValue& modelValue,
                          const TKAnimatableValue& presentationBase) const = 0;

    // --- Notifications, sent by the layer
    // Tells the delegate of the start, the first time only.
    void _notifyDidStart();
    // Tells the delegate of the stop, the first time only; later calls do
    // nothing, so removal after completion cannot report twice.
    void _notifyDidStop(bool finished);
    bool _didStop() const { return _stopNotified; }

    std::string description() const override;

protected:
    // Settings and delegate, without the notification state.
    TKAnimation(const TKAnimation& other);
    TKAnimation& operator=(const TKAnimation&) = delete;
    // The name-value pairs after the class name in description().
    virtual std::string descriptionBody() const;

private:
    TKMediaTiming _timing;
    std::shared_ptr<const TKMediaTimingFunction> _timingFunction;
    bool _removedOnCompletion = true;
    std::weak_ptr<TKAnimationDelegate> _delegate;
    bool _startNotified = false;
    bool _stopNotified = false;
};
