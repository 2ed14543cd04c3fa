#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest>
KSExternalDisplayWorkspaceTransitionRequest::withDisplay(std::shared_ptr<WKSDisplay> display) {
    return _make<KSExternalDisplayWorkspaceTransitionRequest>(std::move(display));
}

KSExternalDisplayWorkspaceTransitionRequest::KSExternalDisplayWorkspaceTransitionRequest(
    ConstructionToken token, std::shared_ptr<WKSDisplay> display)
    : KSWorkspaceTransitionRequest(token, KSShellServices::current().workspace().mainWorkspace(), std::move(display)) {}
