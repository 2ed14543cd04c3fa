/*
 * Cross-fades the layout view between search and another mode. Starting resolves the context and
 * the layout view, works out the direction, places the incoming view in front at alpha 0 and runs
 * the animation. Completion settles the alphas, commits the destination mode and only then reports
 * to the context.
 */
#include "search/KSSearchEtceteraPartialPulldownTransitionAnimator.h"

#include "search/KSSearchEtceteraLayoutContentView.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraTransitionUtilities.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWUIAnimationFactory.h"

void KSSearchEtceteraPartialPulldownTransitionAnimator::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    std::shared_ptr<KSViewControllerTransitionContext> shellContext;
    // Fills in both the context and _layoutView, so nothing may use either before this call. A
    // false result means there is no animation left to run here.
    const bool animates = KSSearchEtceteraBeginTransition(context, _destinationMode, shellContext, _layoutView);
    _transitionContext = shellContext;
    if (!animates) {
        return;
    }
    const auto currentMode = _layoutView->currentMode();
    // Going into search is 0 and leaving it is 1. Today to search gives 0, search to today gives
    // 1, and notifications to today meets the assertion.
    if (_destinationMode == KSSearchEtceteraViewControllerModeSearch) {
        _operation = 0;
    } else if (currentMode == KSSearchEtceteraViewControllerModeSearch) {
        _operation = 1;
    } else {
        KS_ASSERT(false, "Can only transition in or out of search.");
    }
    _prepare(*shellContext);
    // The callbacks hold the animator weakly, so a pending animation does not keep it alive, and
    // each does nothing once it has gone.
    std::weak_ptr<KSSearchEtceteraPartialPulldownTransitionAnimator> weakSelf =
        sharedFromThis<KSSearchEtceteraPartialPulldownTransitionAnimator>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithDuration(kTransitionDuration),
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->_incomingView->setAlpha(1);
            if (self->_outgoingView) {
                self->_outgoingView->setAlpha(0);
            }
        },
        [weakSelf](bool) {
            const auto self = weakSelf.lock();
            const auto context = self ? self->_transitionContext.lock() : nullptr;
            if (!context) {
                return;
            }
            // Cleanup has to come before the context is told, because it still needs _layoutView,
            // which animationEnded clears.
            self->_cleanupAfterAnimating();
            context->completeTransition(!context->transitionWasCancelled());
        });
}

void KSSearchEtceteraPartialPulldownTransitionAnimator::_prepare(const KSViewControllerTransitionContext& context) {
    KS_PARAMETER_ASSERT(context.isAnimated());
    _outgoingView = _layoutView->_visibleView();
    _incomingView = _layoutView->contentViewForControllerMode(_destinationMode);
    KS_PARAMETER_ASSERT(_incomingView);
    // Having no visible view to fade out is accepted only while the layout view is in no mode.
    KS_PARAMETER_ASSERT(_outgoingView || _layoutView->currentMode() == KSSearchEtceteraViewControllerModeNone);
    if (_operation == 1 && _outgoingView) {
        _outgoingView->setAlpha(1);
    }
    // In front, the incoming view fades in over the outgoing one instead of being hidden behind
    // it.
    if (const auto superview = _incomingView->superview()) {
        superview->bringSubviewToFront(_incomingView);
    }
    _incomingView->setAlpha(0);
}

void KSSearchEtceteraPartialPulldownTransitionAnimator::_cleanupAfterAnimating() {
    if (_incomingView) {
        _incomingView->setAlpha(1);
    }
    if (_outgoingView) {
        _outgoingView->setAlpha(0);
    }
    _incomingView = nullptr;
    _outgoingView = nullptr;
    _layoutView->setCurrentModeForce(_destinationMode, true);
}

void KSSearchEtceteraPartialPulldownTransitionAnimator::animationEnded(bool) {
    _transitionContext.reset();
    _layoutView = nullptr;
}
