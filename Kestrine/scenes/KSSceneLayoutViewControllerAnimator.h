#pragma once

#include "toolkit/TKViewControllerTransitionContext.h"
#include "toolkit/TKViewControllerTransitioning.h"

#include <memory>
#include <vector>

// The transition context of a turn of a display's element views: the
// coordinator the element controllers are handed with their new sizes. What
// they register alongside runs inside the turn's own animation (see
// KSSceneLayoutViewControllerAnimator), what they register for the end runs
// when the turn completes.
class KSSceneLayoutViewControllerTransitionContext final : public TKViewControllerTransitionContext,
                                                            public TKViewControllerTransitionCoordinator {
public:
    std::shared_ptr<TKViewControllerTransitionCoordinator> transitionCoordinator() {
        return sharedFromThis<KSSceneLayoutViewControllerTransitionContext>();
    }
    // After the base's completion, the blocks registered for the end.
    void completeTransition(bool didComplete) override;

    // --- TKViewControllerTransitionCoordinator
    bool isAnimated() const override { return TKViewControllerTransitionContext::isAnimated(); }
    TimeInterval transitionDuration() const override;
    bool isCancelled() const override { return transitionWasCancelled(); }
    bool animateAlongsideTransitionCompletion(Block animation, Block completion) override;

    // Runs, at once and once, what was registered alongside.
    void runAlongsideAnimations();

private:
    std::vector<Block> _alongside;
    std::vector<Block> _completions;
};

// The animator of a turn of the element views: it takes no time of its own;
// animating runs the context's alongside animations at once, inside the
// animation the turn is already in.
class KSSceneLayoutViewControllerAnimator final : public TKViewControllerAnimatedTransitioning {
public:
    TimeInterval
    transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>& /*transitionContext*/) override {
        return 0;
    }
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) override;
};
