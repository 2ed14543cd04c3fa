#pragma once

#include "toolkit/TKDynamicItem.h"

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <vector>

class TKDynamicAnimator;
class TKDynamicBehavior;

class TKDynamicAnimatorDelegate {
public:
    virtual ~TKDynamicAnimatorDelegate() = default;

    virtual void dynamicAnimatorWillResume(TKDynamicAnimator& /*animator*/) {}
    // The items have come to rest (or ten seconds of motion have passed).
    virtual void dynamicAnimatorDidPause(TKDynamicAnimator& /*animator*/) {}
};

// Moves the items of its behaviours, 60 steps a second on the main queue's
// clock, from the first behaviour added until every item has come to rest.
// Each item is set once a step, where its behaviours let it go.
// Each item keeps a linear velocity (points per second) from step to step.
// Removing every behaviour stops the motion at once, without a pause callback.
// Main thread only.
class TKDynamicAnimator final : public Object {
public:
    static constexpr double kStepInterval = 1.0 / 60;
    static constexpr int kMaximumSteps = 600;

    explicit TKDynamicAnimator(std::shared_ptr<TKDynamicReferenceSystem> referenceSystem);
    ~TKDynamicAnimator() override;

    const std::shared_ptr<TKDynamicReferenceSystem>& referenceSystem() const { return _referenceSystem; }
    std::shared_ptr<TKDynamicAnimatorDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<TKDynamicAnimatorDelegate> delegate) { _delegate = std::move(delegate); }

    const std::vector<std::shared_ptr<TKDynamicBehavior>>& behaviors() const { return _behaviors; }
    void addBehavior(std::shared_ptr<TKDynamicBehavior> behavior);
    void removeBehavior(const std::shared_ptr<TKDynamicBehavior>& behavior);
    void removeAllBehaviors();
    bool isRunning() const { return _running; }

    // For behaviours: an item's velocity, where it was before this step, and
    // where the step takes it (behaviours may change that before it is set).
    Point velocityForItem(const TKDynamicItem& item) const;
    void setVelocityForItem(const TKDynamicItem& item, const Point& velocity);
    // The density of the item behaviour that holds the item (1 without one)
    // times its area in units of 10,000 square points.
    double massForItem(const TKDynamicItem& item) const;
    Point centerBeforeMoveForItem(const TKDynamicItem& item) const;
    Point proposedCenterForItem(const TKDynamicItem& item) const;
    void setProposedCenterForItem(const TKDynamicItem& item, const Point& center);

private:
    struct ItemState {
        Point velocity;
        Point centerBeforeMove;
        Point proposedCenter;
    };
    void _resumeIfNeeded();
    void _step();
    void _pause();
    std::vector<std::shared_ptr<TKDynamicItem>> _allItems() const;

    std::shared_ptr<TKDynamicReferenceSystem> _referenceSystem;
    std::weak_ptr<TKDynamicAnimatorDelegate> _delegate;
    std::vector<std::shared_ptr<TKDynamicBehavior>> _behaviors;
    std::map<const TKDynamicItem*, ItemState> _itemStates;
    bool _running = false;
    int _steps = 0;
    // Counts runs, so that a step queued by an earlier run does nothing.
    unsigned _generation = 0;
};
