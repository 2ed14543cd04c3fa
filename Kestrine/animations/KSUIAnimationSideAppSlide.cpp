/*
 * Moves the side application in or out by comparing the old and new layouts, then handing the side
 * element's controller to the layout controller of the request's display. A start and a reversal
 * both go through _animateSideElement, which differs only in direction and in how the transition
 * is to end. A shared token, raised at each start, reversal or abandonment, lets a completion
 * recognise that it belongs to an earlier movement and do nothing.
 */
#include "animations/KSUIAnimationSideAppSlide.h"

#include "base/KSReduceMotion.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

KSUIAnimationSideAppSlide::KSUIAnimationSideAppSlide(
    std::shared_ptr<KSWorkspaceTransitionRequest> workspaceTransitionRequest,
    std::shared_ptr<const SWAnimationSettings> animationSettings)
    : KSUIWorkspaceAnimationController(std::move(workspaceTransitionRequest)),
      _animationSettings(std::move(animationSettings)) {}

std::shared_ptr<KSViewControllerAnimatedTransitioning> KSUIAnimationSideAppSlide::_transitionAnimator() {
    return sharedFromThis<KSUIAnimationSideAppSlide>();
}

TimeInterval KSUIAnimationSideAppSlide::transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    // Without settings the transition takes no time.
    return _animationSettings ? _animationSettings->duration() : 0;
}

std::shared_ptr<SWUIAnimationFactory> KSUIAnimationSideAppSlide::transitionAnimationFactory(
    const std::shared_ptr<TKViewControllerContextTransitioning>&) {
    return SWUIAnimationFactory::factoryWithSettings(_animationSettings);
}

void KSUIAnimationSideAppSlide::animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    _transitionContext = context;
    // Raised before anything is animated, so completions of an earlier run no longer match.
    ++_transitionToken;
    const auto& applicationContext = workspaceTransitionRequest()->applicationContext();
    const auto previous = applicationContext ? applicationContext->previousLayoutState() : nullptr;
    const auto next = applicationContext ? applicationContext->layoutState() : nullptr;
    const bool sideBefore = previous && previous->elementWithRole(KSLayoutRole::Side);
    const bool sideAfter = next && next->elementWithRole(KSLayoutRole::Side);
    // Remembered for the whole run, because a reversal needs to know which way the transition
    // first went. No side element before and one after gives true; one before and none after gives
    // false.
    _presentingSideApp = sideAfter && !sideBefore;
    if (sideBefore == sideAfter) {
        // Kept, replaced or never there: nothing slides.
        context->completeTransition(true);
        return;
    }
    _animateSideElement(_presentingSideApp, true);
}

// With a slide-in running under token 1, this raises the token to 2 and slides out. The completion
// carrying 1 is then ignored, and the one carrying 2 completes the transition as not finished.
void KSUIAnimationSideAppSlide::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) {
    _transitionContext = context;
    ++_transitionToken;
    _animateSideElement(!_presentingSideApp, false);
}

void KSUIAnimationSideAppSlide::finishSteppingBackwardToStart() {
    // Raising the token without starting an animation leaves pending completions with nothing to
    // match, so the call below is the one that completes the transition.
    ++_transitionToken;
    if (_transitionContext) {
        const auto context = _transitionContext;
        context->completeTransition(!context->transitionWasCancelled());
    }
}

void KSUIAnimationSideAppSlide::_animateSideElement(bool in, bool finished) {
    const std::uint64_t token = _transitionToken;
    const std::weak_ptr<KSUIAnimationSideAppSlide> weakSelf = sharedFromThis<KSUIAnimationSideAppSlide>();
    // The token and the outcome are captured by value at the start of this movement. The
    // animation's own result is ignored: whether the transition counts as finished depends on why
    // the movement was started.
    auto completion = [weakSelf, token, finished](bool) {
        const auto self = weakSelf.lock();
        if (!self || self->_transitionToken != token || !self->_transitionContext) return;
        const auto context = self->_transitionContext;
        context->completeTransition(finished);
    };
    const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
        workspaceTransitionRequest()->display());
    const auto layoutController =
        std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(manager ? manager->layoutController() : nullptr);
    if (!layoutController) {
        // No layout on that display moves anything: the transition ends as asked.
        completion(true);
        return;
    }
    // Presenting moves the element the transition brings into the side role
    // in the new layout; dismissing the one it takes out, in the old layout.
    const auto& applicationContext = workspaceTransitionRequest()->applicationContext();
    // Chosen by the transition's direction, not by `in`. Reversing a presentation slides out the
    // same new element that was sliding in, so it is still looked up in the new layout; the same
    // holds for the old element when a dismissal is reversed.
    const auto controller = _presentingSideApp
                                ? layoutController->layoutElementControllerForLayoutRole(KSLayoutRole::Side)
                                : layoutController->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side);
    const auto layoutState =
        _presentingSideApp ? applicationContext->layoutState() : applicationContext->previousLayoutState();
    const bool fade = KSReduceMotionEnabled();
    using Layout = KSMainDisplaySceneLayoutViewController;
    // The four movements take the same arguments, so the choice is made once and a single call
    // serves them all.
    const auto animate =
        in ? (fade ? &Layout::fadeInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion
                   : &Layout::slideInLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion)
           : (fade ? &Layout::fadeOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion
                   : &Layout::slideOutLayoutElementViewControllerInLayoutStateWithAnimationSettingsCompletion);
    ((*layoutController).*animate)(controller, layoutState, _animationSettings, std::move(completion));
}
