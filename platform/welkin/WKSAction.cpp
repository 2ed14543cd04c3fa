/*
 * Sees to it that an action ends only once, by an answer or by invalidation. Both ways go through
 * end, which clears the valid flag and takes the handler out under one lock, so of two racing
 * calls the first wins and the other gets false. The winner then calls the hook, after the handler
 * if it is answering.
 */
#include "welkin/WKSAction.h"

#include "welkin/WKSActionResponse.h"

#include "foundation/InternalInconsistencyException.h"

#include <atomic>
#include <utility>

namespace {

std::uint64_t nextActionIdentifier() {
    // The first action gets 1. The atomic increment gives actions made at the same time on
    // different threads different numbers.
    static std::atomic<std::uint64_t> lastIdentifier{0};
    return ++lastIdentifier;
}

} // namespace

WKSAction::WKSAction() : _identifier(nextActionIdentifier()), _expectsResponse(false) {}

WKSAction::WKSAction(ResponseHandler responseHandler)
    : _identifier(nextActionIdentifier()), _expectsResponse(true),
      _responseHandler(std::move(responseHandler)) {
    // Checks the member, because the parameter has already been moved from.
    KS_PARAMETER_ASSERT(_responseHandler != nullptr);
}

bool WKSAction::isValid() const {
    std::lock_guard lock(_lock);
    return _valid;
}

bool WKSAction::end(ResponseHandler& handler) {
    std::lock_guard lock(_lock);
    if (!_valid) {
        return false;
    }
    _valid = false;
    handler = std::move(_responseHandler);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    _responseHandler = nullptr;
    return true;
}

// The handler and the hook run outside the lock, so that they may ask the
// action about itself.
bool WKSAction::sendResponse(std::shared_ptr<const WKSActionResponse> response) {
    KS_PARAMETER_ASSERT(response != nullptr);
    ResponseHandler handler;
    if (!end(handler)) {
        return false;
    }
    if (handler) {
        handler(response);
    }
    actionDidEnd();
    return true;
}

void WKSAction::invalidate() {
    // Receives the handler uncalled, so that whatever it captured is destroyed outside the lock,
    // after the hook.
    ResponseHandler handler;
    if (end(handler)) {
        actionDidEnd();
    }
}

SWDescriptionBuilder WKSAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_identifier, "identifier");
    // Takes the lock, which is not recursive, so a description must not be built while holding it.
    builder.appendBoolWithName(isValid(), "valid");
    builder.appendBoolWithNameIfEqualTo(_expectsResponse, "expectsResponse", true);
    return builder;
}
