/*
 * Each begin takes a new generation number and queues a wait that remembers it and holds the state
 * weakly, so a wait outliving its owner finds nothing.
 */
#include "toolkit/TKPresentationDelay.h"

#include "dispatch/DispatchQueue.h"

#include <algorithm>
#include <utility>

TKPresentationDelay::TKPresentationDelay() : _state(std::make_shared<State>()) {}

TKPresentationDelay::~TKPresentationDelay() {
    end();
}

void TKPresentationDelay::begin(TimeInterval timeout, CancellationHandler cancellationHandler) {
    _state->delaying = true;
    const std::uint64_t generation = ++_state->generation;
    _state->cancellationHandler = std::move(cancellationHandler);
    const std::weak_ptr<State> weakState = _state;
    DispatchQueue::main()->after(std::max(timeout, 0.0), [weakState, generation] {
        const auto state = weakState.lock();
        // After two begins the generation is 2, so the first wait, carrying 1, stops here.
        if (!state || !state->delaying || state->generation != generation) {
            return;
        }
        // The state is cleared before the handler runs, so the handler may begin another delay.
        const auto handler = std::move(state->cancellationHandler);
        state->delaying = false;
        state->cancellationHandler = nullptr;
        if (handler) {
            handler();
        }
    });
}

void TKPresentationDelay::end() {
    ++_state->generation;
    _state->delaying = false;
    _state->cancellationHandler = nullptr;
}
