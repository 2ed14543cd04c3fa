/*
 * Counts as one hold on an application process, taken in the constructor and given back by
 * invalidate(), which the destructor also calls.
 */
#include "welkin/WKProcessAssertion.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessDescriptions.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKProcessAssertion::WKProcessAssertion(const std::shared_ptr<WKApplicationProcess>& process,
                                       std::string reason)
    : _process(process), _reason(std::move(reason)) {
    KS_PARAMETER_ASSERT(process != nullptr);
    process->_assertionAcquired();
}

WKProcessAssertion::~WKProcessAssertion() {
    invalidate();
}

bool WKProcessAssertion::isValid() const {
    std::lock_guard lock(_mutex);
    return _valid;
}

void WKProcessAssertion::invalidate() {
    {
        std::lock_guard lock(_mutex);
        // The exchange lets only the first caller through, so the release happens once even when
        // threads race or the destructor follows an explicit invalidate().
        if (!std::exchange(_valid, false)) {
            return;
        }
    }
    // Called with the lock released, so the process may query this assertion. If the process is
    // gone, there is nothing to give back.
    if (std::shared_ptr<WKApplicationProcess> process = _process.lock()) {
        process->_assertionReleased();
    }
}

SWDescriptionBuilder WKProcessAssertion::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_reason, "reason");
    builder.appendStringWithName(WKSProcessPrettyDescription(process()), "process");
    builder.appendBoolWithName(isValid(), "valid");
    return builder;
}
