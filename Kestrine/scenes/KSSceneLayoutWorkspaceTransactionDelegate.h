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
// nullptr, lets the layout transaction finish; calling it twice is a
// programming error. Main thread only.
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
    // Whether the scenes that stay in the foreground follow the lock state
    // when a transition ends.
    virtual bool transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
        const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& /*transaction*/) {
        return true;
    }
};
