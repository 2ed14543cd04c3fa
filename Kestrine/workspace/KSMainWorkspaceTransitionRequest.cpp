/*
 * Creates requests bound to the main workspace and adds the source and the optional transaction
 * provider to what the base request does. The shell services must already offer a main workspace
 * when a request is constructed.
 */
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "welkin/WKSDisplay.h"

#include <string>

std::shared_ptr<KSMainWorkspaceTransitionRequest>
KSMainWorkspaceTransitionRequest::withDisplay(std::shared_ptr<WKSDisplay> display) {
    return _make<KSMainWorkspaceTransitionRequest>(std::move(display));
}

KSMainWorkspaceTransitionRequest::KSMainWorkspaceTransitionRequest(ConstructionToken token,
                                                                   std::shared_ptr<WKSDisplay> display)
    : KSWorkspaceTransitionRequest(token, KSShellServices::current().workspace().mainWorkspace(), std::move(display)) {
    // The parameter of the same name has been moved from by now, so the display must be read back
    // through this->display().
    if (this->display()->isMainDisplay()) {
        setAlertManager(workspace()->fullScreenAlertManager());
    }
}

void KSMainWorkspaceTransitionRequest::declineWithReason(const std::string& reason) {
    KSWorkspaceTransitionRequest::declineWithReason(reason);
    if (!isFinalized()) {
        _transactionProvider = nullptr;
    }
}

SWDescriptionBuilder KSMainWorkspaceTransitionRequest::succinctDescriptionBuilder() const {
    auto builder = KSWorkspaceTransitionRequest::succinctDescriptionBuilder();
    // A source value without a name is described as "(null)", which avoids dereferencing an empty
    // result.
    const auto name = KSActivationSourceName(static_cast<std::int64_t>(_source));
    builder.appendStringWithName(name ? std::string(*name) : std::string("(null)"), "source");
    return builder;
}
