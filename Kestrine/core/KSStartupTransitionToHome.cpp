/*
 * Requests the home screen as the primary layout entity and attaches the start-up animation to
 * that request. The request is a static method working only from its arguments, so another
 * destination can fall back to it without creating a home transition.
 */
#include "core/KSStartupTransitionToHome.h"

#include "animations/KSUIStartupToHomescreenAnimationController.h"
#include "core/KSStartupTransitionContext.h"
#include "foundation/InternalInconsistencyException.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

KSStartupTransitionToHome::KSStartupTransitionToHome(std::shared_ptr<const KSStartupTransitionContext> context)
    : KSBaseStartupTransition(KSStartupTransitionDestination::Home, std::move(context)) {}

void KSStartupTransitionToHome::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    // A refused request never runs its blocks to the end, so the completion block is called here;
    // it is passed by copy for that reason.
    if (!requestHomeScreen(mainWorkspace(), context(), completionBlock)) {
        completionBlock();
    }
}

// Workspace and context are dereferenced unchecked, so neither may be null. This method does not
// call the completion block on refusal: false leaves that duty to the caller, while true means the
// request has taken it over.
bool KSStartupTransitionToHome::requestHomeScreen(const std::shared_ptr<KSMainWorkspace>& workspace,
                                                   const std::shared_ptr<const KSStartupTransitionContext>& context,
                                                   std::function<void()> completionBlock) {
    const auto overlay = context->overlay();
    const std::weak_ptr<KSMainWorkspace> weakWorkspace = workspace;
    return workspace->requestTransitionWithOptionsBuilderValidator(
        kKSWorkspaceRequestOptionDeactivateSide,
        [weakWorkspace, overlay, completionBlock](const KSMainWorkspace::Request& request) {
            request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& applicationContext) {
                applicationContext.setEntityForLayoutRole(std::make_shared<KSWorkspaceHomeScreenEntity>(),
                                                          KSLayoutRole::Primary);
            });
            // The overlay may be null and is handed to the animation controller as it is. The
            // workspace is held weakly, as it may keep the request alive.
            request->setTransactionProvider([weakWorkspace, overlay, completionBlock](const KSMainWorkspace::Request& request) {
                const auto workspace = weakWorkspace.lock();
                return _transactionWithAnimationCompletion(
                    workspace ? workspace->transactionForTransitionRequest(request) : nullptr,
                    std::make_shared<KSUIStartupToHomescreenAnimationController>(request, overlay), completionBlock);
            });
        },
        [](const KSMainWorkspace::Request&) { return true; });
}
