/*
 * An assertion registers its own address with the workspace's orientation host and takes it back
 * on invalidation or destruction, with one flag recording whether a registration is outstanding.
 */
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"

#include "base/KSShellServices.h"
#include "workspace/KSInterfaceOrientationHost.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

KSDisableActiveInterfaceOrientationChangeAssertion::KSDisableActiveInterfaceOrientationChangeAssertion(
    std::string reason)
    : _reason(std::move(reason)) {
    // Tests the member, since the parameter has already been moved from.
    if (_reason.empty()) {
        RaiseInternalInconsistency("Reason is required.");
    }
    const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost();
    // Stays false when there is no host or the host declines, and invalidate() then does nothing.
    _valid = orientation && orientation->addDisableActiveInterfaceOrientationChangeAssertion(this);
}

KSDisableActiveInterfaceOrientationChangeAssertion::~KSDisableActiveInterfaceOrientationChangeAssertion() {
    invalidate();
}

void KSDisableActiveInterfaceOrientationChangeAssertion::invalidate() {
    if (!_valid) {
        return;
    }
    // Cleared before the host is called, so a nested call returns early.
    _valid = false;
    if (const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost()) {
        orientation->removeDisableActiveInterfaceOrientationChangeAssertion(this);
    }
}

std::string KSDisableActiveInterfaceOrientationChangeAssertion::description() const {
    return fmt::format("<{}: reason='{}'>", static_cast<const void*>(this), _reason);
}
