/*
 * Fades a crossfade view in as the animation fraction rises and, when built with such a view,
 * fades the reference view out by the same amount. Direct fraction changes and timed animations
 * both end in _applyAlpha, so they reach the same alphas for a given fraction. The base class runs
 * its own part of each step.
 */
#include "homescreen/KSIconFadeAnimator.h"

#include "homescreen/KSFolderControllerAnimationContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

KSIconFadeAnimator::KSIconFadeAnimator(std::shared_ptr<KSFolderController> folderController)
    : KSIconAnimator(std::move(folderController)) {}

KSIconFadeAnimator::KSIconFadeAnimator(std::shared_ptr<KSFolderController> folderController,
                                       std::shared_ptr<TKView> crossfadeView)
    : KSIconAnimator(std::move(folderController)), _crossfadeView(std::move(crossfadeView)), _fadesReferenceView(true) {
    KS_PARAMETER_ASSERT(_crossfadeView != nullptr);
    // A view already in a window stays where its owner put it, and _addedToWindow is not set here.
    if (_crossfadeView->window()) {
        return;
    }
    if (const auto container = animationContext() ? animationContext()->fallbackIconContainer() : nullptr) {
        container->addSubview(_crossfadeView);
    }
    // The container may itself be outside a window, so the result is checked after adding.
    _addedToWindow = _crossfadeView->window() != nullptr;
    if (!_addedToWindow) {
        KSLogCommon().error("Fade icon animator was not attached to heierarchy!");
    }
}

void KSIconFadeAnimator::_prepareAnimation() {
    if (_crossfadeView) {
        _crossfadeView->setHidden(false);
    }
    KSIconAnimator::_prepareAnimation();
}

// The two alphas sum to 1: at fraction 0.25 the crossfade view gets 0.25 and the reference view
// 0.75.
void KSIconFadeAnimator::_applyAlpha(double fraction) {
    if (_crossfadeView) {
        _crossfadeView->setAlpha(fraction);
    }
    if (_fadesReferenceView) {
        if (const auto reference = referenceView()) {
            reference->setAlpha(1 - fraction);
        }
    }
}

void KSIconFadeAnimator::_setAnimationFraction(double fraction) {
    KSIconAnimator::_setAnimationFraction(fraction);
    _applyAlpha(fraction);
}

std::size_t KSIconFadeAnimator::_numberOfSignificantAnimations() const {
    // The extra one is the alpha animation, which calls the shared completion once more.
    return KSIconAnimator::_numberOfSignificantAnimations() + 1;
}

void KSIconFadeAnimator::_animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay,
                                                                         Completion completion) {
    // Read before the base class starts its animations, which could change the answer.
    const bool wasAnimating = isAnimating();
    KSIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, completion);
    const TKViewAnimationOptions options =
        wasAnimating ? TKViewAnimationOptionAllowUserInteraction | TKViewAnimationOptionBeginFromCurrentState
                     : TKViewAnimationOptionAllowUserInteraction;
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        centralAnimationFactory(), delay, options, [this, fraction] { _applyAlpha(fraction); }, std::move(completion));
}

void KSIconFadeAnimator::_cleanupAnimation() {
    if (_crossfadeView) {
        if (_addedToWindow) {
            _crossfadeView->removeFromSuperview();
        }
        _crossfadeView->setAlpha(1);
    }
    KSIconAnimator::_cleanupAnimation();
}
