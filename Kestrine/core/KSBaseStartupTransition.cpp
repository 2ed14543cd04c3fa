#include "core/KSBaseStartupTransition.h"

#include "foundation/InternalInconsistencyException.h"

KSBaseStartupTransition::KSBaseStartupTransition(KSStartupTransitionDestination destination,
                                                 std::shared_ptr<const KSStartupTransitionContext> context)
    : _destination(destination), _context(std::move(context)) {}

void KSBaseStartupTransition::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    completionBlock();
}

void KSBaseStartupTransition::_begin() {
    const std::string milestone = className();
    addMilestone(milestone);
    std::weak_ptr<KSBaseStartupTransition> weakSelf = sharedFromThis<KSBaseStartupTransition>();
    performTransitionWithCompletionBlock([weakSelf, milestone] {
        if (const auto transition = weakSelf.lock()) {
            transition->removeMilestone(milestone);
        }
    });
    KSTransaction::_begin();
}
