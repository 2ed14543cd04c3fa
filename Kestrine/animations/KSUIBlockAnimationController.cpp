/*
 * Runs a caller's block as the whole animation, handing it the request, the settings and a
 * completion that notes the end. The block is held until the first start or until the animation
 * completes, whichever comes first.
 */
#include "animations/KSUIBlockAnimationController.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAnimationSettings.h"

namespace {

// Checks the block on its way into the member initialiser, before it is stored.
KSUIBlockAnimationController::AnimationBlock requiredBlock(KSUIBlockAnimationController::AnimationBlock block) {
    KS_PARAMETER_ASSERT(block != nullptr && "animationBlock");
    return block;
}

} // namespace

KSUIBlockAnimationController::KSUIBlockAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> workspaceTransitionRequest,
    std::shared_ptr<const SWAnimationSettings> animationSettings, AnimationBlock animationBlock)
    : KSUIWorkspaceAnimationController(std::move(workspaceTransitionRequest)),
      _animationSettings(animationSettings ? std::move(animationSettings) : std::make_shared<SWAnimationSettings>(0)),
      _animationBlock(requiredBlock(std::move(animationBlock))) {}

void KSUIBlockAnimationController::startAnimation() {
    if (!_animationBlock) {
        KSLogCommon().info("Animation ran with a nil animation block");
        _noteAnimationDidFail();
        return;
    }
    // Taken out first: the block runs once even when it starts the animation again.
    const AnimationBlock block = std::move(_animationBlock);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly for the
    // null check above to work on a second start.
    _animationBlock = nullptr;
    block(workspaceTransitionRequest(), _animationSettings, _completionNotingAnimationEnd());
}

void KSUIBlockAnimationController::_didComplete() {
    // Frees whatever an unused block captured.
    _animationBlock = nullptr;
    KSUIWorkspaceAnimationController::_didComplete();
}
