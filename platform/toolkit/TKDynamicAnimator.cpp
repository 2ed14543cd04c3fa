/*
 * Simulates items in fixed steps queued on the main queue, each step queuing the next until the
 * items rest or a step limit is reached. A step lets behaviours act on velocities, proposes new
 * centres, lets behaviours correct them, and only then moves the items and runs the actions.
 * Velocities and centres live in a table keyed by item address and shared with the behaviours
 * through the accessors. A running flag and a generation number decide whether a queued step still
 * counts.
 */
#include "toolkit/TKDynamicAnimator.h"

#include "toolkit/TKDynamicBehavior.h"
#include "toolkit/TKDynamicItem.h"
#include "toolkit/TKDynamicItemBehavior.h"

#include "dispatch/DispatchQueue.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A step that moves no item further than this, at speeds below it, is rest.
constexpr double kRestingDistance = 0.01;

// Visits each behaviour before its children, depth first.
void forEachBehavior(const std::vector<std::shared_ptr<TKDynamicBehavior>>& behaviors,
                     const std::function<void(TKDynamicBehavior&)>& call) {
    // Walks a copy of the list, so a call may add or remove behaviours without upsetting the loop.
    // One removed during the pass stays alive and is still visited in it.
    for (const auto& behavior : std::vector(behaviors)) {
        call(*behavior);
        forEachBehavior(behavior->childBehaviors(), call);
    }
}

} // namespace

TKDynamicAnimator::TKDynamicAnimator(std::shared_ptr<TKDynamicReferenceSystem> referenceSystem)
    : _referenceSystem(std::move(referenceSystem)) {}

TKDynamicAnimator::~TKDynamicAnimator() = default;

void TKDynamicAnimator::addBehavior(std::shared_ptr<TKDynamicBehavior> behavior) {
    if (!behavior || std::find(_behaviors.begin(), _behaviors.end(), behavior) != _behaviors.end()) {
        return;
    }
    _behaviors.push_back(std::move(behavior));
    _resumeIfNeeded();
}

void TKDynamicAnimator::removeBehavior(const std::shared_ptr<TKDynamicBehavior>& behavior) {
    const auto found = std::find(_behaviors.begin(), _behaviors.end(), behavior);
    if (found == _behaviors.end()) {
        return;
    }
    // The run is not stopped here. The next step drops the state of items that no behaviour holds
    // any more, and with no items left it finds everything at rest and pauses.
    _behaviors.erase(found);
}

void TKDynamicAnimator::removeAllBehaviors() {
    _behaviors.clear();
    _itemStates.clear();
    _running = false;
    // A step already queued carries the old number and does nothing, even if a new behaviour has
    // started another run by then.
    ++_generation;
}

Point TKDynamicAnimator::velocityForItem(const TKDynamicItem& item) const {
    const auto found = _itemStates.find(&item);
    return found == _itemStates.end() ? Point{} : found->second.velocity;
}

void TKDynamicAnimator::setVelocityForItem(const TKDynamicItem& item, const Point& velocity) {
    _itemStates[&item].velocity = velocity;
}

double TKDynamicAnimator::massForItem(const TKDynamicItem& item) const {
    double density = 1;
    forEachBehavior(_behaviors, [&item, &density](TKDynamicBehavior& behavior) {
        const auto* material = dynamic_cast<const TKDynamicItemBehavior*>(&behavior);
        if (!material) {
            return;
        }
        for (const auto& candidate : material->items()) {
            if (candidate.get() == &item) {
                // The search goes on after a match, so the last item behaviour holding the item
                // decides its density.
                density = material->density();
            }
        }
    });
    const Size size = item.bounds().size;
    // An item of 100 x 100 points at density 1 has mass 1; so does one of 100 x 50 at density 2.
    return density * size.width * size.height / 10000;
}

Point TKDynamicAnimator::centerBeforeMoveForItem(const TKDynamicItem& item) const {
    const auto found = _itemStates.find(&item);
    return found == _itemStates.end() ? item.center() : found->second.centerBeforeMove;
}

Point TKDynamicAnimator::proposedCenterForItem(const TKDynamicItem& item) const {
    const auto found = _itemStates.find(&item);
    return found == _itemStates.end() ? item.center() : found->second.proposedCenter;
}

void TKDynamicAnimator::setProposedCenterForItem(const TKDynamicItem& item, const Point& center) {
    _itemStates[&item].proposedCenter = center;
}

std::vector<std::shared_ptr<TKDynamicItem>> TKDynamicAnimator::_allItems() const {
    std::vector<std::shared_ptr<TKDynamicItem>> items;
    forEachBehavior(_behaviors, [&items](TKDynamicBehavior& behavior) {
        for (auto& item : behavior.items()) {
            // An item held by several behaviours is listed once, so it moves once per step.
            if (item && std::find(items.begin(), items.end(), item) == items.end()) {
                items.push_back(std::move(item));
            }
        }
    });
    return items;
}

void TKDynamicAnimator::_resumeIfNeeded() {
    if (_running) {
        return;
    }
    // Set before the delegate is told, so a behaviour added from inside that call does not start a
    // second chain of steps.
    _running = true;
    _steps = 0;
    if (const auto delegate = _delegate.lock()) {
        delegate->dynamicAnimatorWillResume(*this);
    }
    const unsigned generation = ++_generation;
    DispatchQueue::main()->after(kStepInterval,
                                 [weakSelf = std::weak_ptr(sharedFromThis<TKDynamicAnimator>()), generation] {
                                     const auto self = weakSelf.lock();
                                     if (self && self->_running && self->_generation == generation) {
                                         self->_step();
                                     }
                                 });
}

void TKDynamicAnimator::_step() {
    // Behaviours and their actions may let go of the animator, so it holds itself until the step
    // is over.
    const auto keepAlive = sharedFromThis<TKDynamicAnimator>();
    const auto items = _allItems();
    // Remembered before any behaviour runs, to notice below whether one of them ended or restarted
    // the run.
    const unsigned generation = _generation;
    // The keys are plain addresses. A stale entry could otherwise pass its velocity to a new item
    // created at the same address.
    std::erase_if(_itemStates, [&items](const auto& entry) {
        return std::none_of(items.begin(), items.end(),
                            [&entry](const auto& item) { return item.get() == entry.first; });
    });
    // Comes before the move, so a velocity changed here already counts in this step.
    forEachBehavior(_behaviors, [this](TKDynamicBehavior& behavior) {
        behavior._applyForInterval(*this, kStepInterval);
    });
    for (const auto& item : items) {
        auto& state = _itemStates[item.get()];
        const Point center = item->center();
        state.centerBeforeMove = center;
        state.proposedCenter = {center.x + state.velocity.x * kStepInterval,
                                center.y + state.velocity.y * kStepInterval};
    }
    // All proposals exist by now and no item has been moved yet, so a behaviour can weigh items
    // against one another and correct their proposed centres.
    forEachBehavior(_behaviors, [this](TKDynamicBehavior& behavior) { behavior._resolveAfterMove(*this); });
    for (const auto& item : items) {
        item->setCenter(_itemStates[item.get()].proposedCenter);
    }
    forEachBehavior(_behaviors, [](TKDynamicBehavior& behavior) {
        if (const auto action = behavior.action()) {
            action();
        }
    });
    // An action may have removed all behaviours and added new ones, which queues a step of its
    // own. Going on here would leave two chains running.
    if (!_running || _generation != generation) {
        return;
    }
    bool resting = true;
    for (const auto& item : items) {
        const auto& state = _itemStates[item.get()];
        // Read back from the item instead of the proposal, so that a move made by an action counts
        // too.
        const Point center = item->center();
        const double moved =
            std::hypot(center.x - state.centerBeforeMove.x, center.y - state.centerBeforeMove.y);
        const double speed = std::hypot(state.velocity.x, state.velocity.y);
        // Speed is tested as well as movement: an item held in place by a correction has moved 0
        // but is not at rest while it keeps its speed.
        if (moved > kRestingDistance || speed * kStepInterval > kRestingDistance) {
            resting = false;
        }
    }
    // The limit ends runs that never settle. The count starts again at 0 with each resume.
    if (resting || ++_steps >= kMaximumSteps) {
        _pause();
        return;
    }
    // The weak reference lets the chain end by itself once the animator is gone.
    DispatchQueue::main()->after(kStepInterval, [weakSelf = std::weak_ptr(keepAlive), generation] {
        const auto self = weakSelf.lock();
        if (self && self->_running && self->_generation == generation) {
            self->_step();
        }
    });
}

void TKDynamicAnimator::_pause() {
    // The state is settled before the delegate hears of it, so a behaviour added from its callback
    // starts a new run.
    _running = false;
    ++_generation;
    if (const auto delegate = _delegate.lock()) {
        delegate->dynamicAnimatorDidPause(*this);
    }
}
