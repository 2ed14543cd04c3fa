#pragma once

#include "animations/KSUIAnimationController.h"

#include <memory>

class KSWorkspaceTransitionRequest;

// An animation of a transition the workspace performs for a request: the
// request's activating and deactivating applications are the animation's.
// Main queue only.
class KSUIWorkspaceAnimationController : public KSUIAnimationController {
public:
    // The request is required.
    explicit KSUIWorkspaceAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> workspaceTransitionRequest);

    const std::shared_ptr<KSWorkspaceTransitionRequest>& workspaceTransitionRequest() const { return _request; }

private:
    const std::shared_ptr<KSWorkspaceTransitionRequest> _request;
};
