#pragma once

#include "foundation/Object.h"

#include <memory>
#include <vector>

class TKDynamicAnimator;
class TKDynamicItem;

// One rule of a dynamic animator's motion, with child behaviours that act
// with it (a composite behaviour adds its parts as children). Each step the
// animator asks every behaviour, parents before children, to change the
// velocities of its items, works out where the step takes each item, asks
// every behaviour to resolve that (contacts:
// TKDynamicAnimator::proposedCenterForItem) and moves the items there once.
// Main thread only.
class TKDynamicBehavior : public Object {
public:
    using ItemList = std::vector<std::shared_ptr<TKDynamicItem>>;

    const std::vector<std::shared_ptr<TKDynamicBehavior>>& childBehaviors() const { return _childBehaviors; }
    void addChildBehavior(std::shared_ptr<TKDynamicBehavior> behavior);

    // The items this behaviour itself acts on (its children's are theirs).
    virtual ItemList items() const { return {}; }

    // Called by the animator.
    virtual void _applyForInterval(TKDynamicAnimator& /*animator*/, double /*interval*/) {}
    virtual void _resolveAfterMove(TKDynamicAnimator& /*animator*/) {}

private:
    std::vector<std::shared_ptr<TKDynamicBehavior>> _childBehaviors;
};
