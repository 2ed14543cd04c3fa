#include "search/KSSearchEtceteraBlurringPushTransitionAnimator.h"

#include "search/KSSearchBackdropView.h"
#include "search/KSSearchEtceteraTransitionUtilities.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFGraphicsQuality.h"

namespace {

constexpr long kFullGraphicsQuality = 100;
constexpr const char* kNotInteractive = "This animator is not intended to be used interactively.";

} // namespace

void KSSearchEtceteraBlurringPushTransitionAnimator::_animateInteractiveTransition(
    const std::shared_ptr<KSViewControllerTransitionContext>&) {
    KS_ASSERT(false, kNotInteractive);
}

void KSSearchEtceteraBlurringPushTransitionAnimator::_cancelInteractiveTransition() { KS_ASSERT(false, kNotInteractive); }

void KSSearchEtceteraBlurringPushTransitionAnimator::_finishInteractiveTransition() { KS_ASSERT(false, kNotInteractive); }

void KSSearchEtceteraBlurringPushTransitionAnimator::_updateInteractiveTransition(double) {
    KS_ASSERT(false, kNotInteractive);
}

void KSSearchEtceteraBlurringPushTransitionAnimator::_setUpIncomingView() {
    const bool fullMotion = _shouldAllowFullMotion();
    if (_operation == OperationEnterSearch) {
        if (_outgoingView && KSFSearchTransitionGraphicsQuality() != kFullGraphicsQuality) {
            // A still picture of the side being left is cheaper to fade.
            auto snapshot = KSSearchEtceteraSnapshotViewOfView(_outgoingView);
            snapshot->setFrame(_outgoingView->frame());
            if (const auto superview = _outgoingView->superview()) {
                superview->addSubview(snapshot);
            }
            _outgoingView->setAlpha(0);
            _outgoingView = snapshot;
            _otherView = snapshot;
        }
        if (fullMotion) {
            _searchView->setTransform(AffineTransform::makeScale(kSearchScale, kSearchScale));
        }
    } else if (fullMotion && _otherView) {
        _otherView->setTransform(AffineTransform::makeScale(kOtherScale, kOtherScale));
    }
}

void KSSearchEtceteraBlurringPushTransitionAnimator::_animateIntoSearch(bool intoSearch) {
    KSSearchEtceteraBlurringTransitionAnimator::_animateIntoSearch(intoSearch);
    const bool fullMotion = _shouldAllowFullMotion();
    const auto& entering = intoSearch ? _searchView : _otherView;
    const auto& leaving = intoSearch ? _otherView : _searchView;
    if (fullMotion) {
        if (entering) {
            entering->setTransform(AffineTransform::identity());
        }
        if (leaving) {
            const double scale = intoSearch ? kOtherScale : kSearchScale;
            leaving->setTransform(AffineTransform::makeScale(scale, scale));
        }
    }
    if (entering) {
        entering->setAlpha(1);
    }
    if (leaving) {
        leaving->setAlpha(0);
    }
    const auto context = _context();
    if (_backdropView && context && !context->isInteractive()) {
        _backdropView->completeTransitionToBlurred(intoSearch);
    }
}

void KSSearchEtceteraBlurringPushTransitionAnimator::_cleanupAfterAnimating(bool finished) {
    KSSearchEtceteraBlurringTransitionAnimator::_cleanupAfterAnimating(finished);
    _searchView = nullptr;
    _otherView = nullptr;
}
