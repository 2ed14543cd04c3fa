/*
 * Keeps the one best offer and a weak list of listening managers in shared state. A new offer, or
 * its withdrawal, is stored and then posted by _tell to the main queue for each listener, which
 * checks again there before calling its delegate. What a listener reports back stays in that
 * manager's own record and does not change the offer.
 */
#include "pellis/PLSBestAppSuggestionManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

// What the owner's other devices offer now, and who listens.
struct Offers {
    // Null when nothing is offered.
    std::shared_ptr<const PLSBestAppSuggestion> best;
    std::vector<std::weak_ptr<PLSBestAppSuggestionManager>> listeners;
};

Offers& offers() {
    return *SharedInstance<Offers>::get([] { return std::make_shared<Offers>(); });
}

} // namespace

PLSBestAppSuggestionManager::~PLSBestAppSuggestionManager() = default;

void PLSBestAppSuggestionManager::startListeningForBestAppSuggestions() {
    KS_ASSERT_MAIN_THREAD();
    // A repeated start is ignored, so a manager is listed once and hears each offer once.
    if (_listening)
        return;
    _listening = true;
    auto& listeners = offers().listeners;
    listeners.push_back(sharedFromThis<PLSBestAppSuggestionManager>());
    // The offer standing now is heard as if it had just been made.
    if (const auto best = offers().best)
        _tell(best);
}

void PLSBestAppSuggestionManager::stopListeningForBestAppSuggestions() {
    KS_ASSERT_MAIN_THREAD();
    if (!_listening)
        return;
    _listening = false;
    // Entries are compared by address after locking. Managers that died without stopping are
    // cleared out in the same pass.
    std::erase_if(offers().listeners, [this](const std::weak_ptr<PLSBestAppSuggestionManager>& listener) {
        const auto manager = listener.lock();
        return !manager || manager.get() == this;
    });
}

// Delivery is never immediate, even when called on the main thread, so the delegate is not called
// from inside startListeningForBestAppSuggestions or offerBestAppSuggestion.
void PLSBestAppSuggestionManager::_tell(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion) {
    const std::weak_ptr<PLSBestAppSuggestionManager> weakSelf = sharedFromThis<PLSBestAppSuggestionManager>();
    DispatchQueue::main()->async([weakSelf, suggestion] {
        const auto self = weakSelf.lock();
        // Checked when the block runs: an offer posted just before
        // stopListeningForBestAppSuggestions does not reach the delegate after it, unless
        // listening has begun again by then.
        const auto delegate = self && self->_listening ? self->_delegate.lock() : nullptr;
        if (delegate)
            delegate->bestAppSuggestionChanged(suggestion);
    });
}

// The report shows up in feedback() only once the main queue has run the block, and is dropped if
// the manager is gone by then.
void PLSBestAppSuggestionManager::queueFetchOfPayloadForBestAppSuggestion(
    const std::shared_ptr<const PLSBestAppSuggestion>& suggestion) {
    // Asked from any queue; the record is kept on the main one.
    const std::weak_ptr<PLSBestAppSuggestionManager> weakSelf = sharedFromThis<PLSBestAppSuggestionManager>();
    DispatchQueue::main()->async([weakSelf, suggestion] {
        if (const auto self = weakSelf.lock())
            self->_feedback.push_back({Feedback::Kind::PayloadFetch, suggestion, 0});
    });
}

void PLSBestAppSuggestionManager::bestAppSuggestionWasLaunchedWithInteractionType(
    const std::shared_ptr<const PLSBestAppSuggestion>& suggestion, std::uint64_t interactionType) {
    _feedback.push_back({Feedback::Kind::Launched, suggestion, interactionType});
}

void PLSBestAppSuggestionManager::bestAppSuggestionLaunchWasCancelled(
    const std::shared_ptr<const PLSBestAppSuggestion>& suggestion) {
    _feedback.push_back({Feedback::Kind::Cancelled, suggestion, 0});
}

// Passing null withdraws the offer. Current listeners are told null, while a manager that starts
// later is told nothing, as there is no offer standing.
void PLSBestAppSuggestionManager::offerBestAppSuggestion(std::shared_ptr<const PLSBestAppSuggestion> suggestion) {
    KS_ASSERT_MAIN_THREAD();
    auto& state = offers();
    state.best = std::move(suggestion);
    for (const auto& listener : state.listeners) {
        if (const auto manager = listener.lock())
            manager->_tell(state.best);
    }
}

std::shared_ptr<const PLSBestAppSuggestion> PLSBestAppSuggestionManager::offeredBestAppSuggestion() {
    return offers().best;
}
