/*
 * Builds the immutable touch delivery policies of both kinds through one constructor. The two
 * factories attach no endpoint, so a policy fresh from them is not in force;
 * policyByAttachingAssertionEndpoint makes the copy that can be.
 */
#include "rearward/RWSTouchDeliveryPolicy.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <utility>

RWSTouchDeliveryPolicy::RWSTouchDeliveryPolicy(
    Kind kind, std::uint32_t contextId, std::uint32_t hostContextId, TimeInterval initialTouchTimestamp,
    std::shared_ptr<const RWSTouchDeliveryPolicyAssertion::Endpoint> endpoint)
    : _kind(kind), _contextId(contextId), _hostContextId(hostContextId),
      _initialTouchTimestamp(initialTouchTimestamp), _endpoint(std::move(endpoint)) {}

std::shared_ptr<const RWSTouchDeliveryPolicy>
RWSTouchDeliveryPolicy::policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(
    std::uint32_t childContextId, std::uint32_t hostContextId) {
    // The child is stored as the plain context id: child 7 with host 3 gives contextId 7 and
    // hostContextId 3. The timestamp has no meaning for this kind and stays 0.
    return std::make_shared<const RWSTouchDeliveryPolicy>(Kind::SharingTouchesWithHost, childContextId,
                                                          hostContextId, 0, nullptr);
}

std::shared_ptr<const RWSTouchDeliveryPolicy>
RWSTouchDeliveryPolicy::policyCancelingTouchesDeliveredToContextIdWithInitialTouchTimestamp(
    std::uint32_t contextId, TimeInterval initialTouchTimestamp) {
    return std::make_shared<const RWSTouchDeliveryPolicy>(Kind::CancelingTouches, contextId, 0,
                                                          initialTouchTimestamp, nullptr);
}

// Makes a new policy because the fields are const and this one may be shared. An endpoint already
// carried is replaced in the copy, and a null one yields a policy that is not in force.
std::shared_ptr<const RWSTouchDeliveryPolicy> RWSTouchDeliveryPolicy::policyByAttachingAssertionEndpoint(
    std::shared_ptr<const RWSTouchDeliveryPolicyAssertion::Endpoint> endpoint) const {
    return std::make_shared<const RWSTouchDeliveryPolicy>(_kind, _contextId, _hostContextId,
                                                          _initialTouchTimestamp, std::move(endpoint));
}

std::string RWSTouchDeliveryPolicy::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_kind == Kind::SharingTouchesWithHost ? "sharing" : "cancelling", "kind");
    builder.appendUnsignedIntegerWithName(_contextId, "contextId");
    // Only the field that belongs to the kind is printed, so the 0 filled in for the other does
    // not look like a real value.
    if (_kind == Kind::SharingTouchesWithHost) {
        builder.appendUnsignedIntegerWithName(_hostContextId, "hostContextId");
    } else {
        builder.appendDoubleWithName(_initialTouchTimestamp, "initialTouchTimestamp");
    }
    return builder.build();
}
