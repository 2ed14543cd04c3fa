/*
 * Turns the user's choice of a destination into a response and brings it back to the maker of the
 * action. The constructor wraps queue and handler into the response handler it gives the base
 * class; sendResponseForDestination checks the choice against the destination map and answers
 * through sendResponse. The map never changes after construction, so the lookups take no lock.
 */
#include "welkin/TKSystemNavigationAction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

#include <utility>

namespace {

WKSAction::ResponseHandler deliverOnQueue(std::shared_ptr<DispatchQueue> queue, TKSystemNavigationAction::Handler handler) {
    KS_PARAMETER_ASSERT(queue && handler);
    return [queue = std::move(queue), handler = std::move(handler)](const std::shared_ptr<const WKSActionResponse>& response) {
        auto navigation = std::dynamic_pointer_cast<const TKSystemNavigationActionResponse>(response);
        // A null response, or one of another class, still reaches the handler as a navigation
        // response with both ways false: it keeps the response's error code, or takes 1 when there
        // was no response.
        if (!navigation) {
            navigation = std::make_shared<const TKSystemNavigationActionResponse>(false, false,
                                                                                  response ? response->errorCode() : 1);
        }
        queue->async([handler, navigation] { handler(navigation); });
    };
}

} // namespace

TKSystemNavigationAction::TKSystemNavigationAction(Destinations destinations, std::shared_ptr<DispatchQueue> queue,
                                                   Handler handler)
    : WKSAction(deliverOnQueue(std::move(queue), std::move(handler))), _destinations(std::move(destinations)) {}

const TKSystemNavigationAction::DestinationContext*
TKSystemNavigationAction::_destination(std::uint64_t destination) const {
    // The pointer leads into the constant map, so it stays valid as long as the action lives.
    const auto found = _destinations.find(destination);
    return found == _destinations.end() ? nullptr : &found->second;
}

std::string TKSystemNavigationAction::titleForDestination(std::uint64_t destination) const {
    const DestinationContext* context = _destination(destination);
    return context ? context->title : std::string();
}

std::string TKSystemNavigationAction::bundleIdForDestination(std::uint64_t destination) const {
    const DestinationContext* context = _destination(destination);
    return context ? context->bundleIdentifier : std::string();
}

std::string TKSystemNavigationAction::URLForDestination(std::uint64_t destination) const {
    const DestinationContext* context = _destination(destination);
    return context ? context->url : std::string();
}

bool TKSystemNavigationAction::sendResponseForDestination(std::uint64_t destination) {
    if (!_destination(destination)) {
        return false;
    }
    // Destination 0 answers back = true and escape = false, destination 1 the reverse; another
    // offered number answers false for both, with the error code left at 0.
    return sendResponse(std::make_shared<TKSystemNavigationActionResponse>(destination == kDestinationPrevious,
                                                                           destination == kDestinationLink));
}

SWDescriptionBuilder TKSystemNavigationAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(bundleIdForDestination(kDestinationPrevious), "back");
    return builder;
}
