/*
 * Owns the validity flag that policies read through a shared endpoint, which lives on while a
 * policy still holds it.
 */
#include "rearward/RWSTouchDeliveryPolicyAssertion.h"

#include "sillwork/SWDescriptionBuilder.h"

RWSTouchDeliveryPolicyAssertion::RWSTouchDeliveryPolicyAssertion() : _endpoint(std::make_shared<Endpoint>()) {}

RWSTouchDeliveryPolicyAssertion::~RWSTouchDeliveryPolicyAssertion() {
    invalidate();
}

void RWSTouchDeliveryPolicyAssertion::invalidate() {
    // Repeating this changes nothing, so the destructor may follow an explicit call.
    _endpoint->_valid = false;
}

std::string RWSTouchDeliveryPolicyAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(isValid(), "valid");
    return builder.build();
}
