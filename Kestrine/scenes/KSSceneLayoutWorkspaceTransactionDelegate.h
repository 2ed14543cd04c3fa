#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class KSSceneLayoutWorkspaceTransaction;
class KSWorkspaceApplicationTransitionContext;

// Takes part in each layout transition of a scene-layout transaction, in
// this order: will begin, perform (the transition cannot end before the
// completion is called), did end. The continuation of did end, called once,
// either performs one more transition with a context and options or, with
// nullptr, lets the layout transaction finish. Main thread only.
class KSSceneLayoutWorkspaceTransactionDelegate {
public:
    using Completion = std::function<void()>;
    using Continuation =
        std::function<void(std::shared_ptr<KSWorkspaceApplicationTransitionContext> context, std::uint64_t options)>;

    virtual ~KSSceneLayoutWorkspaceTransactionDelegate() = default;

    virtual void transactionWillBeginLayoutTransition(const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction) = 0;
    virtual void transactionPerformTransitionWithCompletion(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Completion completion) = 0;
    virtual void transactionDidEndLayoutTransitionWithContinuation(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) = 0;
};
