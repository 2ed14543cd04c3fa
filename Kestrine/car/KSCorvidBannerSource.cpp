/*
 * Queues car banner items and feeds them, first in first out, to the one target whose identifier
 * it was given. _startObserving has to follow construction; it finds the target through the
 * manager, and the source then registers with it and signals when items are waiting. The target
 * pulls items by peeking and dequeuing, after which an item is no longer in the queue and is
 * reached through the target's current context. Searches by context therefore look in both places.
 */
#include "car/KSCorvidBannerSource.h"

#include "car/KSCorvidBannerItem.h"
#include "car/KSCorvidBannerView.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>

KSCorvidBannerSource::KSCorvidBannerSource(std::weak_ptr<KSUIBannerTargetManager> manager,
                                           std::shared_ptr<KSCorvidSessionConfiguring> configuration,
                                           const void* allowedTargetIdentifier)
    : _manager(std::move(manager)), _configuration(std::move(configuration)),
      _allowedTargetIdentifier(allowedTargetIdentifier) {
    if (!_configuration) {
        RaiseInternalInconsistency("must pass a configuration");
    }
    if (!_allowedTargetIdentifier) {
        RaiseInternalInconsistency("must pass an allowed target identifier");
    }
}

// The manager is held weakly and may be gone by now.
KSCorvidBannerSource::~KSCorvidBannerSource() {
    if (const auto manager = _manager.lock()) {
        manager->removeObserver(this);
    }
}

// Kept out of the constructor because sharedFromThis needs the source to be owned already.
void KSCorvidBannerSource::_startObserving() {
    const auto manager = _manager.lock();
    if (!manager) {
        return;
    }
    // Observing starts before the existing targets are walked, so none is missed between the two.
    // A target reported twice is ignored while it is still the current one.
    manager->addObserver(sharedFromThis<KSCorvidBannerSource>());
    // A target that registered before this source was made.
    for (const auto& target : manager->targets()) {
        bannerTargetManagerDidAddTarget(*manager, target);
    }
}

void KSCorvidBannerSource::enqueueItem(const std::shared_ptr<KSCorvidBannerItem>& item) {
    if (!item) {
        return;
    }
    // Without a target the item just waits; the signal is sent when a target is added.
    _enqueuedItems.push_back(item);
    if (const auto target = _target) {
        target->signalSource(sharedFromThis<KSCorvidBannerSource>());
    }
}

std::shared_ptr<KSUIBannerItem>
KSCorvidBannerSource::peekNextBannerItemForTarget(const KSUIBannerTargetBase&) {
    // Peeking leaves the item in place, so repeated calls return the same one until it is
    // dequeued.
    return _enqueuedItems.empty() ? nullptr : _enqueuedItems.front();
}

std::shared_ptr<KSUIBannerItem>
KSCorvidBannerSource::dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) {
    if (_enqueuedItems.empty()) {
        return nullptr;
    }
    auto item = _enqueuedItems.front();
    _enqueuedItems.erase(_enqueuedItems.begin());
    return item;
}

void KSCorvidBannerSource::bannerTargetManagerDidAddTarget(
    KSUIBannerTargetManager&, const std::shared_ptr<KSUIBannerTargetBase>& target) {
    // Identifiers are compared as pointers, so it is the address that must match, not what it
    // points to.
    if (!target || target->bannerTargetIdentifier() != _allowedTargetIdentifier || target == _target) {
        return;
    }
    // The target is stored before registering, so a call back into this source during registration
    // already finds it. Registering comes before the signal, so that the target knows the source
    // it hears from.
    _target = target;
    const auto self = sharedFromThis<KSCorvidBannerSource>();
    target->registerSource(self);
    if (!_enqueuedItems.empty()) {
        target->signalSource(self);
    }
}

void KSCorvidBannerSource::bannerTargetManagerDidRemoveTarget(
    KSUIBannerTargetManager&, const std::shared_ptr<KSUIBannerTargetBase>& target) {
    if (!target || target != _target) {
        return;
    }
    target->unregisterSource(sharedFromThis<KSCorvidBannerSource>());
    // The queue is kept, and a matching target added later is signalled for what remains.
    _target = nullptr;
}

// Null when there is no target or it shows nothing from this source. An item of another kind
// raises, since this source hands out only car items.
std::shared_ptr<KSCorvidBannerItem> KSCorvidBannerSource::currentItemFromTarget() const {
    const auto context = _target ? _target->currentBannerContextForSource(*this) : nullptr;
    if (!context || !context->item()) {
        return nullptr;
    }
    auto item = std::dynamic_pointer_cast<KSCorvidBannerItem>(context->item());
    if (!item) {
        RaiseInternalInconsistency(
            "target/source inconsistency error: expected subclass of KSCorvidBannerItem");
    }
    return item;
}

void KSCorvidBannerSource::dismissCurrentItemFromTarget() {
    if (_target) {
        // Affects only what the target shows; queued items stay.
        _target->dismissCurrentBannerContextForSource(*this);
    }
}

std::vector<std::size_t>
KSCorvidBannerSource::indexesOfEnqueuedItemsMatchingContext(const Object& context) const {
    // Indexes come out in ascending order, as removeEnqueuedItemsAtIndexes needs, and hold only
    // until the queue changes.
    std::vector<std::size_t> indexes;
    for (std::size_t index = 0; index < _enqueuedItems.size(); ++index) {
        if (_enqueuedItems[index]->matchesContext(context)) {
            indexes.push_back(index);
        }
    }
    return indexes;
}

void KSCorvidBannerSource::removeEnqueuedItemsAtIndexes(const std::vector<std::size_t>& indexes) {
    // Erasing from the back keeps the remaining indexes right. With A, B, C, D and indexes 1 and
    // 3, D goes first and then B, leaving A and C. From the front, B would go first and index 3
    // would then be past the end, so D would stay.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        if (*index < _enqueuedItems.size()) {
            _enqueuedItems.erase(_enqueuedItems.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
}

// Visits the shown item first, then the queued ones in order, and returns how many matched: a
// shown match and two queued ones give 3.
std::size_t KSCorvidBannerSource::enumerateAllItemsMatchingContextWithBlock(
    const Object& context, const std::function<void(KSCorvidBannerItem& item)>& block) const {
    std::size_t matched = 0;
    if (const auto current = currentItemFromTarget(); current && current->matchesContext(context)) {
        block(*current);
        ++matched;
    }
    // The indexes are collected before the first queued item is visited, so the block must not add
    // to or remove from the queue.
    for (const std::size_t index : indexesOfEnqueuedItemsMatchingContext(context)) {
        block(*_enqueuedItems[index]);
        ++matched;
    }
    return matched;
}

std::shared_ptr<KSUIBannerView>
KSCorvidBannerSource::newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    return KSCorvidBannerView::make(_configuration, context);
}
