#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKDynamicItem.h"

#include <functional>
#include <memory>

class KSBounceBehavior;
class KSBounceSettings;
class KSBouncingSystem;
class TKEdgeFeedbackBehavior;

// Stands in for a sliding panel in the dynamics: it moves no view, it tells
// its stepper the frame after every move.
class KSNotificationCenterBouncingItem final : public Object, public TKDynamicItem {
public:
    using Stepper = std::function<void(const Rect& frame)>;

    KSNotificationCenterBouncingItem(const Rect& frame, Stepper stepper);

    Point center() const override { return _center; }
    void setCenter(const Point& center) override;
    Rect bounds() const override { return _bounds; }
    void setBounds(const Rect& bounds) { _bounds = bounds; }
    Rect frame() const;
    // Moves the centre (the stepper hears it, with the old size), then takes the size.
    void setFrame(const Rect& frame);

private:
    Point _center;
    Rect _bounds;
    Stepper _stepper;
};

// Settles a sliding panel onto its resting place with a short bounce: the
// panel falls under gravity toward the target frame, hits a floor 1 point
// below the target's bottom edge and bounces until it rests. The stepper hears
// every frame; the completion runs once, with true, when the motion has come
// to rest. Main thread only.
class KSNotificationCenterBounceAnimator final : public Object, public TKDynamicAnimatorDelegate {
public:
    using Stepper = KSNotificationCenterBouncingItem::Stepper;
    using Completion = std::function<void(bool finished)>;

    // A feedback behaviour plays the landing haptic; without one the bounce is silent.
    KSNotificationCenterBounceAnimator(const Rect& referenceBounds,
                                       std::shared_ptr<const KSBounceSettings> settings,
                                       std::weak_ptr<TKEdgeFeedbackBehavior> feedbackBehavior = {});
    ~KSNotificationCenterBounceAnimator() override;

    // A second bounce replaces the first without running its completion.
    void beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
        const Rect& initialFrame, const Rect& targetFrame, const Point& velocity,
        bool removingGravityAtMidway, Stepper stepper, Completion completion);
    // Takes the motion away at once; the completion does not run.
    void stop();

    void dynamicAnimatorDidPause(TKDynamicAnimator& animator) override;

    std::shared_ptr<TKEdgeFeedbackBehavior> feedbackBehavior() const { return _feedbackBehavior.lock(); }
    void setFeedbackBehavior(std::weak_ptr<TKEdgeFeedbackBehavior> behavior) {
        _feedbackBehavior = std::move(behavior);
    }

    // The behaviour of the bounce under way; none between bounces.
    const std::shared_ptr<KSBounceBehavior>& _behavior() const { return _bounceBehavior; }

private:
    void _updateSettings();

    std::shared_ptr<KSBouncingSystem> _system;
    std::shared_ptr<TKDynamicAnimator> _dynamicAnimator;
    std::shared_ptr<KSBounceBehavior> _bounceBehavior;
    std::shared_ptr<KSNotificationCenterBouncingItem> _item;
    Completion _completion;
    std::shared_ptr<const KSBounceSettings> _settings;
    Rect _targetFrame;
    std::weak_ptr<TKEdgeFeedbackBehavior> _feedbackBehavior;
};
