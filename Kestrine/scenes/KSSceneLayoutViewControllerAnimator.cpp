#include "scenes/KSSceneLayoutViewControllerAnimator.h"

#include <utility>

void KSSceneLayoutViewControllerTransitionContext::runAlongsideAnimations() {
    for (const Block& block : std::exchange(_alongside, {})) {
        block(*this);
    }
}

void KSSceneLayoutViewControllerTransitionContext::completeTransition(bool didComplete) {
    const bool first = !isCompleted();
    TKViewControllerTransitionContext::completeTransition(didComplete);
    if (!first) {
        return;
    }
    for (const Block& block : std::exchange(_completions, {})) {
        block(*this);
    }
}

TimeInterval KSSceneLayoutViewControllerTransitionContext::transitionDuration() const {
    const auto& animator = this->animator();
    return animator ? animator->transitionDuration(nullptr) : 0;
}

bool KSSceneLayoutViewControllerTransitionContext::animateAlongsideTransitionCompletion(Block animation,
                                                                                         Block completion) {
    if (isCompleted()) {
        return false;
    }
    if (animation) {
        _alongside.push_back(std::move(animation));
    }
    if (completion) {
        _completions.push_back(std::move(completion));
    }
    return true;
}

void KSSceneLayoutViewControllerAnimator::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) {
    if (const auto context = std::dynamic_pointer_cast<KSSceneLayoutViewControllerTransitionContext>(transitionContext)) {
        context->runAlongsideAnimations();
    }
}
