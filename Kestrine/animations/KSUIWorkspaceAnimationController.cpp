/*
 * Ties an animation controller to the workspace request it plays for, by handing the base class a
 * small provider that passes its questions about applications on to that request. The lists are
 * fetched from the request at each call, not stored here.
 */
#include "animations/KSUIWorkspaceAnimationController.h"

#include "foundation/InternalInconsistencyException.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

namespace {

// The request answers for the applications an animation plays for.
class RequestContextProvider final : public KSUIAnimationControllerTransitionContextProvider {
public:
    explicit RequestContextProvider(std::shared_ptr<KSWorkspaceTransitionRequest> request)
        : _request(std::move(request)) {}
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const override {
        return _request->activatingApps();
    }
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const override {
        return _request->deactivatingApps();
    }

private:
    const std::shared_ptr<KSWorkspaceTransitionRequest> _request;
};

std::shared_ptr<KSWorkspaceTransitionRequest> requiredRequest(std::shared_ptr<KSWorkspaceTransitionRequest> request) {
    KS_PARAMETER_ASSERT(request != nullptr && "workspaceTransitionRequest");
    return request;
}

} // namespace

// The base is built before the member, so the request is checked and copied into the provider
// first and moved into the member last. Provider and controller then share ownership of one
// request.
KSUIWorkspaceAnimationController::KSUIWorkspaceAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> workspaceTransitionRequest)
    : KSUIAnimationController(std::make_shared<RequestContextProvider>(requiredRequest(workspaceTransitionRequest))),
      _request(std::move(workspaceTransitionRequest)) {}
