#pragma once

#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <memory>

// Keeps the touch-delivery policies attached to its endpoint in force
// (RWSTouchDeliveryPolicy::policyByAttachingAssertionEndpoint): they end
// when it is invalidated or dropped. Main thread only.
class RWSTouchDeliveryPolicyAssertion final : public Object, public SWInvalidatable {
public:
    // What a policy holds on to: valid until its assertion ends.
    class Endpoint final {
    public:
        bool isValid() const { return _valid; }

    private:
        friend class RWSTouchDeliveryPolicyAssertion;
        bool _valid = true;
    };

    RWSTouchDeliveryPolicyAssertion();
    ~RWSTouchDeliveryPolicyAssertion() override;
    RWSTouchDeliveryPolicyAssertion(const RWSTouchDeliveryPolicyAssertion&) = delete;
    RWSTouchDeliveryPolicyAssertion& operator=(const RWSTouchDeliveryPolicyAssertion&) = delete;

    std::shared_ptr<const Endpoint> endpoint() const { return _endpoint; }
    bool isValid() const { return _endpoint->isValid(); }
    void invalidate() override;

    // "<RWSTouchDeliveryPolicyAssertion: 0x...; valid = YES>"
    std::string description() const override;

private:
    const std::shared_ptr<Endpoint> _endpoint;
};
