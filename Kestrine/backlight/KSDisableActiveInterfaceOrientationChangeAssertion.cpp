#include "backlight/KSDisableActiveInterfaceOrientationChangeAssertion.h"

#include "core/Kestrine.h"

#include "foundation/InternalInconsistencyException.h"

#include <fmt/format.h>

KSDisableActiveInterfaceOrientationChangeAssertion::KSDisableActiveInterfaceOrientationChangeAssertion(
    std::string reason)
    : _reason(std::move(reason)) {
    if (_reason.empty()) {
        RaiseInternalInconsistency("Reason is required.");
    }
    if (const auto application = KSApp()) {
        application->addDisableActiveInterfaceOrientationChangeAssertion(this);
        _valid = true;
    }
}

KSDisableActiveInterfaceOrientationChangeAssertion::~KSDisableActiveInterfaceOrientationChangeAssertion() {
    invalidate();
}

void KSDisableActiveInterfaceOrientationChangeAssertion::invalidate() {
    if (!_valid) {
        return;
    }
    _valid = false;
    if (const auto application = KSApp()) {
        application->removeDisableActiveInterfaceOrientationChangeAssertion(this);
    }
}

std::string KSDisableActiveInterfaceOrientationChangeAssertion::description() const {
    return fmt::format("<{}: reason='{}'>", static_cast<const void*>(this), _reason);
}
