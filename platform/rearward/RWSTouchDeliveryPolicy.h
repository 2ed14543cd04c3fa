#pragma once

#include "rearward/RWSTouchDeliveryPolicyAssertion.h"

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// A rule of the event server on where touches go beyond hit testing, for
// the render contexts of windows (TKWindow::_contextId):
// - sharing: the touches delivered to a child context (content hosted in
//   another window) are delivered to its host context as well;
// - cancelling: the touches delivered to a context that belong to the touch
//   sequence that began at an initial touch timestamp (the first touch down
//   while no other was, TKEventDispatcher::currentTouchesInitialTimestamp)
//   are cancelled there.
// A policy is in force from when it is added to the policy server
// (RWSTouchDeliveryPolicyServer) while the assertion whose endpoint it
// carries is valid. Immutable.
class RWSTouchDeliveryPolicy final : public Object {
public:
    enum class Kind { SharingTouchesWithHost, CancelingTouches };

    static std::shared_ptr<const RWSTouchDeliveryPolicy>
    policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(std::uint32_t childContextId,
                                                                            std::uint32_t hostContextId);
    static std::shared_ptr<const RWSTouchDeliveryPolicy>
    policyCancelingTouchesDeliveredToContextIdWithInitialTouchTimestamp(std::uint32_t contextId,
                                                                      TimeInterval initialTouchTimestamp);
    // The same policy, held in force by the assertion of `endpoint`.
    std::shared_ptr<const RWSTouchDeliveryPolicy> policyByAttachingAssertionEndpoint(
        std::shared_ptr<const RWSTouchDeliveryPolicyAssertion::Endpoint> endpoint) const;

    Kind kind() const { return _kind; }
    // Sharing: the child context; cancelling: the context whose touches end.
    std::uint32_t contextId() const { return _contextId; }
    // Sharing only: the host context.
    std::uint32_t hostContextId() const { return _hostContextId; }
    // Cancelling only.
    TimeInterval initialTouchTimestamp() const { return _initialTouchTimestamp; }
    const std::shared_ptr<const RWSTouchDeliveryPolicyAssertion::Endpoint>& assertionEndpoint() const {
        return _endpoint;
    }
    // Carries an endpoint whose assertion is still valid.
    bool isInForce() const { return _endpoint && _endpoint->isValid(); }

    // "<RWSTouchDeliveryPolicy: 0x...; kind = sharing; contextId = 7; hostContextId = 3>"
    // "<RWSTouchDeliveryPolicy: 0x...; kind = cancelling; contextId = 7; initialTouchTimestamp = 12.5>"
    std::string description() const override;

    RWSTouchDeliveryPolicy(Kind kind, std::uint32_t contextId, std::uint32_t hostContextId,
                           TimeInterval initialTouchTimestamp,
                           std::shared_ptr<const RWSTouchDeliveryPolicyAssertion::Endpoint> endpoint);

private:
    const Kind _kind;
    const std::uint32_t _contextId;
    const std::uint32_t _hostContextId;
    const TimeInterval _initialTouchTimestamp;
    const std::shared_ptr<const RWSTouchDeliveryPolicyAssertion::Endpoint> _endpoint;
};
