#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"

#include "workspace/KSMainWorkspace.h"

std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest>
KSExternalDisplayWorkspaceTransitionRequest::withDisplay(std::shared_ptr<WKSDisplay> display) {
    return _make<KSExternalDisplayWorkspaceTransitionRequest>(std::move(display));
}

KSExternalDisplayWorkspaceTransitionRequest::KSExternalDisplayWorkspaceTransitionRequest(
    ConstructionToken token, std::shared_ptr<WKSDisplay> display)
    : KSWorkspaceTransitionRequest(token, KSMainWorkspace::sharedInstance(), std::move(display)) {}
