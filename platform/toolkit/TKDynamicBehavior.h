#pragma once

#include "foundation/Object.h"

#include <functional>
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
    // A behaviour that is not a child changes nothing.
    void removeChildBehavior(const std::shared_ptr<TKDynamicBehavior>& behavior);

    // The items this behaviour itself acts on (its children's are theirs).
    virtual ItemList items() const { return {}; }

    // Run by the animator after each step has moved the items.
    const std::function<void()>& action() const { return _action; }
    void setAction(std::function<void()> action) { _action = std::move(action); }

    // Called by the animator.
    virtual void _applyForInterval(TKDynamicAnimator& /*animator*/, double /*interval*/) {}
    virtual void _resolveAfterMove(TKDynamicAnimator& /*animator*/) {}

private:
    std::vector<std::shared_ptr<TKDynamicBehavior>> _childBehaviors;
    std::function<void()> _action;
};
