#pragma once

#include "workspace/KSWorkspaceTransitionRequest.h"

#include <memory>
#include <utility>

// A request of the main workspace for an external display, which shows
// what the main display's transition makes of it. Main thread only.
class KSExternalDisplayWorkspaceTransitionRequest final : public KSWorkspaceTransitionRequest {
public:
    static std::shared_ptr<KSExternalDisplayWorkspaceTransitionRequest>
    withDisplay(std::shared_ptr<WKSDisplay> display);
    KSExternalDisplayWorkspaceTransitionRequest(ConstructionToken token, std::shared_ptr<WKSDisplay> display);
};
