#include "search/KSSearchEtceteraBlurringPullTransitionAnimator.h"

#include "search/KSSearchBackdropView.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include <algorithm>

namespace {

// Transparent until 75 % of the way, opaque at the end.
double visible(double fraction) { return std::clamp(4 * fraction - 3, 0.0, 1.0); }

AffineTransform raised(double fraction) {
    return AffineTransform::makeTranslation(0, -KSSearchEtceteraBlurringPullTransitionAnimator::kSearchOffset * fraction);
}

} // namespace

void KSSearchEtceteraBlurringPullTransitionAnimator::_setUpIncomingView() {
    const bool fullMotion = _shouldAllowFullMotion();
    if (_operation == OperationEnterSearch) {
        if (fullMotion) {
            _searchView->setTransform(raised(1));
        }
    } else if (fullMotion && _otherView) {
        _otherView->setTransform(AffineTransform::identity());
    }
}

void KSSearchEtceteraBlurringPullTransitionAnimator::_prepareToAnimate() {
    KSSearchEtceteraBlurringTransitionAnimator::_prepareToAnimate();
    if (_operation == OperationEnterSearch) {
        // Above everything the preparation placed, search included.
        _touchSwallowingView = std::make_shared<TKView>(_layoutView->bounds());
        _touchSwallowingView->setUserInteractionEnabled(true);
        _layoutView->addSubview(_touchSwallowingView);
        _layoutView->bringSubviewToFront(_touchSwallowingView);
    }
}

void KSSearchEtceteraBlurringPullTransitionAnimator::_animateIntoSearch(bool intoSearch) {
    KSSearchEtceteraBlurringTransitionAnimator::_animateIntoSearch(intoSearch);
    if (_shouldAllowFullMotion() && _searchView) {
        _searchView->setTransform(intoSearch ? AffineTransform::identity() : raised(1));
    }
    if (_searchView) {
        _searchView->setAlpha(intoSearch ? 1 : 0);
    }
    if (_otherView) {
        _otherView->setAlpha(intoSearch ? 0 : 1);
    }
    const auto context = _context();
    if (_backdropView && context && !context->isInteractive()) {
        _backdropView->completeTransitionToBlurred(intoSearch);
    }
}

void KSSearchEtceteraBlurringPullTransitionAnimator::_updateInteractiveTransition(double percentComplete) {
    _assertAnimated();
    _percentComplete = percentComplete;
    const bool fullMotion = _shouldAllowFullMotion();
    const double p = percentComplete;
    const bool entering = shouldMoveIntoSearch();
    if (fullMotion && _searchView) {
        _searchView->setTransform(raised(entering ? 1 - p : p));
    }
    if (_searchView) {
        _searchView->setAlpha(visible(entering ? p : 1 - p));
    }
    if (_otherView) {
        _otherView->setAlpha(entering ? 1 - p : p);
    }
    if (_backdropView) {
        _backdropView->setTransitionProgress(entering ? p : 1 - p);
    }
}

void KSSearchEtceteraBlurringPullTransitionAnimator::_finishInteractiveTransition() {
    _cleanupAfterAnimating(true);
    _completeTransition(true);
}

void KSSearchEtceteraBlurringPullTransitionAnimator::_cancelInteractiveTransition() {
    _cleanupAfterAnimating(false);
    _completeTransition(false);
}

void KSSearchEtceteraBlurringPullTransitionAnimator::_cleanupAfterAnimating(bool finished) {
    const bool entering = _operation == OperationEnterSearch;
    KSSearchEtceteraBlurringTransitionAnimator::_cleanupAfterAnimating(finished);
    if (entering && _touchSwallowingView) {
        _touchSwallowingView->removeFromSuperview();
        _touchSwallowingView = nullptr;
    }
    _searchView = nullptr;
    _otherView = nullptr;
}
