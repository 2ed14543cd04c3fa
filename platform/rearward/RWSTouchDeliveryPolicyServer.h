#pragma once

#include "rearward/RWSTouchDeliveryPolicy.h"

#include "toolkit/TKEventDispatcher.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The event server's touch-delivery policies (RWSTouchDeliveryPolicy): the
// toolkit's touch delivery (TKEventDispatcher) asks it which contexts share
// the touches of a context and which touches are cancelled. A cancelling
// policy also ends, at once, the touches down that it names.
//
// A policy is refused, and the error handler told why on the main queue,
// when it carries no endpoint of a valid assertion, names context 0, or
// shares a context's touches with itself. Policies whose assertion has
// ended are dropped. Each policy added is recorded in the history
// (RWSHistory, "addTouchDeliveryPolicy"). A singleton of the registry; main
// thread only.
class RWSTouchDeliveryPolicyServer final : public Object, public TKTouchDeliveryPolicies {
public:
    using ErrorHandler = std::function<void(const std::string& error)>;

    static std::shared_ptr<RWSTouchDeliveryPolicyServer> sharedInstance();
    static std::shared_ptr<RWSTouchDeliveryPolicyServer> sharedInstanceIfExists();

    RWSTouchDeliveryPolicyServer() = default;

    void addPolicyWithErrorHandler(const std::shared_ptr<const RWSTouchDeliveryPolicy>& policy,
                                   ErrorHandler errorHandler);
    // The policies in force, oldest first.
    std::vector<std::shared_ptr<const RWSTouchDeliveryPolicy>> policies() const;

    std::vector<std::uint32_t> contextIdsSharingTouchesDeliveredToContextId(std::uint32_t contextId) const override;
    bool cancelsTouchesDeliveredToContextIdWithInitialTimestamp(std::uint32_t contextId,
                                                                TimeInterval initialTimestamp) const override;

private:
    // Why the policy cannot be added; empty when it can.
    static std::string _refusalOfPolicy(const RWSTouchDeliveryPolicy& policy);

    mutable std::vector<std::shared_ptr<const RWSTouchDeliveryPolicy>> _policies;
};
