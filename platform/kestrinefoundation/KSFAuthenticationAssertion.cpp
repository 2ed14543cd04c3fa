/*
 * Reports the start and end of an assertion's life to its controller, with at most one end for
 * each start.
 */
#include "kestrinefoundation/KSFAuthenticationAssertion.h"

#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "sillwork/SWDescriptionBuilder.h"

KSFAuthenticationAssertion::KSFAuthenticationAssertion(
    std::string identifier, Type type, const std::shared_ptr<KSFUserAuthenticationController>& controller)
    : _identifier(std::move(identifier)), _type(type), _controller(controller) {
    // Without a controller the assertion is still valid; it just reports to nobody.
    if (controller) {
        controller->_assertionBegan(type);
    }
}

KSFAuthenticationAssertion::~KSFAuthenticationAssertion() {
    invalidate();
}

void KSFAuthenticationAssertion::invalidate() {
    if (!_valid) {
        return;
    }
    // Cleared before the controller is told, so a nested call to invalidate returns at once.
    _valid = false;
    // The weak reference lets the controller go away first, and then there is nobody to tell.
    if (const auto controller = _controller.lock()) {
        controller->_assertionEnded(_type, _identifier);
    }
}

std::string KSFAuthenticationAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendIntegerWithName(_type, "type");
    builder.appendBoolWithName(_valid, "valid");
    return builder.build();
}
