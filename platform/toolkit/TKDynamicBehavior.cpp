/*
 * Keeps child behaviours in the order they were added, each at most once.
 */
#include "toolkit/TKDynamicBehavior.h"

#include <algorithm>

void TKDynamicBehavior::addChildBehavior(std::shared_ptr<TKDynamicBehavior> behavior) {
    // A null or already present child is ignored.
    if (!behavior ||
        std::find(_childBehaviors.begin(), _childBehaviors.end(), behavior) != _childBehaviors.end()) {
        return;
    }
    _childBehaviors.push_back(std::move(behavior));
}

void TKDynamicBehavior::removeChildBehavior(const std::shared_ptr<TKDynamicBehavior>& behavior) {
    std::erase(_childBehaviors, behavior);
}
