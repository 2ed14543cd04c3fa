/*
 * Reveals an application by dismissing an overlay and ending the animation on a timer of matching
 * length. Preparation adds the layout copy to the container, starting sets off both the dismissal
 * and the timer, and clean-up dismisses an overlay that is still up.
 */
#include "animations/KSUIStartupFromOverlayAnimationController.h"

#include "dispatch/DispatchQueue.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "toolkit/TKView.h"
#include "sillwork/SWAnimationSettings.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

KSUIStartupFromOverlayAnimationController::KSUIStartupFromOverlayAnimationController(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> transitionRequest,
    std::shared_ptr<RWSDisplayRenderOverlay> overlay)
    : KSUIStartupApplicationAnimationController(std::move(transitionRequest)), _overlay(std::move(overlay)) {}

void KSUIStartupFromOverlayAnimationController::_prepareAnimation() {
    if (const auto& wrapper = _makeLayoutWrapperView()) {
        containerView()->addSubview(wrapper);
    }
}

void KSUIStartupFromOverlayAnimationController::startAnimation() {
    const auto settings = animationSettings();
    if (_overlay) {
        _overlay->dismissWithAnimation(settings);
    }
    auto finish = _noteAnimationDidFinishBlock();
    // The overlay reports no end here, so the end is timed: a duration of 0.4 s with a delay of
    // 0.1 s finishes after 0.5 s, overlay or not.
    if (!settings) {
        DispatchQueue::main()->async([finish] { finish(true); });
        return;
    }
    DispatchQueue::main()->after(settings->duration() + settings->delay(), [finish] { finish(true); });
}

void KSUIStartupFromOverlayAnimationController::_cleanupAnimation() {
    // An overlay already on its way out is left to finish its own dismissal.
    if (_overlay && _overlay->isPresented() && !_overlay->isDismissing()) {
        _overlay->dismissWithAnimation(nullptr);
    }
    KSUIStartupApplicationAnimationController::_cleanupAnimation();
}
