/*
 * Holds the touch delivery policies and answers the toolkit's questions about them. A new policy
 * passes the refusal check, joins the list and is recorded, and then the server is handed to the
 * dispatcher, which can ask back through the two query methods. Both read the list through
 * policies(), which first drops policies whose assertion has ended, so an ended assertion counts
 * from the next question on without any call to this server.
 */
#include "rearward/RWSTouchDeliveryPolicyServer.h"

#include "rearward/RWSHistory.h"
#include "rearward/RWSLogHID.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>

std::shared_ptr<RWSTouchDeliveryPolicyServer> RWSTouchDeliveryPolicyServer::sharedInstance() {
    return SharedInstance<RWSTouchDeliveryPolicyServer>::get(
        [] { return std::make_shared<RWSTouchDeliveryPolicyServer>(); });
}

std::shared_ptr<RWSTouchDeliveryPolicyServer> RWSTouchDeliveryPolicyServer::sharedInstanceIfExists() {
    return SharedInstance<RWSTouchDeliveryPolicyServer>::ifExists();
}

std::string RWSTouchDeliveryPolicyServer::_refusalOfPolicy(const RWSTouchDeliveryPolicy& policy) {
    if (!policy.isInForce()) {
        return "the policy carries no endpoint of a valid assertion";
    }
    const bool sharing = policy.kind() == RWSTouchDeliveryPolicy::Kind::SharingTouchesWithHost;
    // Sharing needs both ids. A cancelling policy has 0 as its host id by construction, so that id
    // is checked for sharing only.
    if (policy.contextId() == 0 || (sharing && policy.hostContextId() == 0)) {
        return "the policy names no render context";
    }
    if (sharing && policy.contextId() == policy.hostContextId()) {
        return "a context cannot share its touches with itself";
    }
    return {};
}

void RWSTouchDeliveryPolicyServer::addPolicyWithErrorHandler(
    const std::shared_ptr<const RWSTouchDeliveryPolicy>& policy, ErrorHandler errorHandler) {
    KS_ASSERT_MAIN_THREAD();
    // A null policy is given a reason of its own, so it is logged and reported to the handler like
    // any other refusal.
    const std::string refusal = policy ? _refusalOfPolicy(*policy) : std::string("no policy");
    if (!refusal.empty()) {
        RWSLogHID().error("Refusing touch delivery policy %@: %@", policy ? policy->description() : "(null)",
                          refusal);
        if (errorHandler) {
            // The handler runs in a later block and not inside this call, so it needs its own copy
            // of the reason.
            DispatchQueue::main()->async([errorHandler = std::move(errorHandler), refusal] { errorHandler(refusal); });
        }
        return;
    }
    // Ended policies are dropped here as well, so the list does not grow with them while nobody
    // asks.
    std::erase_if(_policies, [](const auto& held) { return !held->isInForce(); });
    _policies.push_back(policy);
    RWSLogHID().debug("Added touch delivery policy %@", policy->description());
    const bool sharing = policy->kind() == RWSTouchDeliveryPolicy::Kind::SharingTouchesWithHost;
    Value::Dictionary arguments{{"kind", sharing ? "sharing" : "cancelling"}, {"contextId", policy->contextId()}};
    if (sharing) {
        arguments["hostContextId"] = policy->hostContextId();
    } else {
        arguments["initialTouchTimestamp"] = policy->initialTouchTimestamp();
    }
    RWSHistory::sharedInstance()->record("addTouchDeliveryPolicy", Value(std::move(arguments)));
    // The toolkit asks on each touch; a new cancellation also ends the touches down now.
    const std::shared_ptr<TKEventDispatcher> dispatcher = TKEventDispatcher::sharedInstance();
    // Done after the policy has joined the list and before the dispatcher is told of a change, so
    // that its questions already find the new policy.
    dispatcher->_setTouchDeliveryPolicies(sharedFromThis<RWSTouchDeliveryPolicyServer>());
    if (policy->kind() == RWSTouchDeliveryPolicy::Kind::CancelingTouches) {
        dispatcher->_touchDeliveryPoliciesDidChange();
    }
}

// The list is mutable so that a const query can drop what has ended. Callers get a copy, which
// stays whole if the list changes while they walk it.
std::vector<std::shared_ptr<const RWSTouchDeliveryPolicy>> RWSTouchDeliveryPolicyServer::policies() const {
    std::erase_if(_policies, [](const auto& held) { return !held->isInForce(); });
    return _policies;
}

std::vector<std::uint32_t>
RWSTouchDeliveryPolicyServer::contextIdsSharingTouchesDeliveredToContextId(std::uint32_t contextId) const {
    std::vector<std::uint32_t> hosts;
    for (const auto& policy : policies()) {
        // Each host is listed once, in the order of the policies: if context 7 is shared with 3,
        // then 5, then 3 again, the answer is 3 and 5. Hosts of those hosts are not followed.
        if (policy->kind() == RWSTouchDeliveryPolicy::Kind::SharingTouchesWithHost &&
            policy->contextId() == contextId &&
            std::find(hosts.begin(), hosts.end(), policy->hostContextId()) == hosts.end()) {
            hosts.push_back(policy->hostContextId());
        }
    }
    return hosts;
}

bool RWSTouchDeliveryPolicyServer::cancelsTouchesDeliveredToContextIdWithInitialTimestamp(
    std::uint32_t contextId, TimeInterval initialTimestamp) const {
    const auto current = policies();
    return std::any_of(current.begin(), current.end(), [&](const auto& policy) {
        // The timestamps must be exactly equal: a policy for 12.5 leaves a touch sequence that
        // began at 12.6 alone.
        return policy->kind() == RWSTouchDeliveryPolicy::Kind::CancelingTouches &&
               policy->contextId() == contextId && policy->initialTouchTimestamp() == initialTimestamp;
    });
}
