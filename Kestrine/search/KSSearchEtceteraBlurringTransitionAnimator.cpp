#include "search/KSSearchEtceteraBlurringTransitionAnimator.h"

#include "search/KSSearchBackdropView.h"
#include "search/KSSearchEtceteraLayoutContentView.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraTransitionUtilities.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropViewSettings.h"

void KSSearchEtceteraBlurringTransitionAnimator::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context) {
    std::shared_ptr<KSViewControllerTransitionContext> shellContext;
    const bool animates = KSSearchEtceteraBeginTransition(context, _destinationMode, shellContext, _layoutView);
    _transitionContext = shellContext;
    if (!animates) {
        return;
    }
    // Only the end of an animated run changes the layout view's mode.
    _initialMode = _layoutView->currentMode();
    if (shellContext->isInteractive()) {
        _animateInteractiveTransition(shellContext);
        return;
    }
    if (!shellContext->transitionWasRestarted()) {
        _prepareToAnimate();
    }
    _runAnimation(shouldMoveIntoSearch(), true);
}

void KSSearchEtceteraBlurringTransitionAnimator::_runAnimation(bool intoSearch, bool finished) {
    const std::uint64_t token = ++_transitionToken;
    std::weak_ptr<KSSearchEtceteraBlurringTransitionAnimator> weakSelf =
        sharedFromThis<KSSearchEtceteraBlurringTransitionAnimator>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithDuration(kTransitionDuration),
        [weakSelf, intoSearch] {
            if (auto self = weakSelf.lock()) {
                self->_animateIntoSearch(intoSearch);
            }
        },
        [weakSelf, token, finished](bool) {
            const auto self = weakSelf.lock();
            if (!self || self->_transitionToken != token) {
                return;
            }
            self->_cleanupAfterAnimating(finished);
            self->_completeTransition(finished);
        });
}

void KSSearchEtceteraBlurringTransitionAnimator::_completeTransition(bool didComplete) {
    if (const auto context = _context()) {
        context->completeTransition(didComplete);
    }
}

void KSSearchEtceteraBlurringTransitionAnimator::cancelTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) {
    const auto shellContext = std::dynamic_pointer_cast<KSViewControllerTransitionContext>(context);
    if (shellContext && shellContext->initiallyInteractive()) {
        _cancelInteractiveTransition();
        return;
    }
    _runAnimation(shouldMoveIntoSearchOnCancel(), false);
}

void KSSearchEtceteraBlurringTransitionAnimator::finishInteractiveTransitionWithCompletionSpeedCompletionCurve(
    const std::shared_ptr<TKViewControllerContextTransitioning>& context, double, std::int64_t) {
    const auto shellContext = std::dynamic_pointer_cast<KSViewControllerTransitionContext>(context);
    if (shellContext && shellContext->initiallyInteractive()) {
        _finishInteractiveTransition();
    }
}

void KSSearchEtceteraBlurringTransitionAnimator::updateTransitionWithPercentComplete(
    const std::shared_ptr<TKViewControllerContextTransitioning>&, double percentComplete) {
    _updateInteractiveTransition(percentComplete);
}

void KSSearchEtceteraBlurringTransitionAnimator::_assertAnimated() const {
    const auto context = _context();
    KS_PARAMETER_ASSERT(context && context->isAnimated());
}

bool KSSearchEtceteraBlurringTransitionAnimator::_shouldUseBlurForStyle() const {
    switch (_transitionStyle) {
    case KSSearchEtceteraStyleHomeScreenToday:
    case KSSearchEtceteraStylePullDownSearch:
    case KSSearchEtceteraStyleLockScreenToday:
    case KSSearchEtceteraStyleNotificationCenter:
        return true;
    default:
        return false;
    }
}

bool KSSearchEtceteraBlurringTransitionAnimator::_shouldUseDarkTintForStyle() const {
    return _shouldUseBlurForStyle() && _transitionStyle != KSSearchEtceteraStyleNotificationCenter;
}

std::uint64_t KSSearchEtceteraBlurringTransitionAnimator::_searchBackdropLowQualityStyleForStyle() const {
    switch (_transitionStyle) {
    case KSSearchEtceteraStyleLockScreenToday:
        return KSSearchBackdropView::LowQualityGrey;
    case KSSearchEtceteraStyleNotificationCenter:
        return KSSearchBackdropView::LowQualityNone;
    default:
        return KSSearchBackdropView::LowQualityWallpaperBlur;
    }
}

std::shared_ptr<TKBackdropViewSettings> KSSearchEtceteraBlurringTransitionAnimator::_backdropViewSettingsForStyle()
    const {
    if (!_shouldUseBlurForStyle()) {
        return nullptr;
    }
    auto settings = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur);
    if (_transitionStyle == KSSearchEtceteraStyleNotificationCenter) {
        // The centre brings its own tint: only the blur.
        settings->grayscaleTintAlpha = 0;
        settings->grayscaleTintLevel = 0;
        settings->colorTintAlpha = 0;
        settings->saturationDeltaFactor = 1;
    }
    return settings;
}

bool KSSearchEtceteraBlurringTransitionAnimator::_shouldAllowFullMotion() {
    return !TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled();
}

void KSSearchEtceteraBlurringTransitionAnimator::_prepareToAnimate() {
    _assertAnimated();
    _outgoingView = _layoutView->_visibleView();
    _incomingView = _layoutView->contentViewForControllerMode(_destinationMode);
    const auto currentMode = _layoutView->currentMode();
    if (_destinationMode == KSSearchEtceteraViewControllerModeSearch) {
        _operation = OperationEnterSearch;
        _otherView = _outgoingView;
        _searchView = _incomingView;
    } else if (currentMode == KSSearchEtceteraViewControllerModeSearch) {
        _operation = OperationLeaveSearch;
        _searchView = _outgoingView;
        _otherView = _incomingView;
    } else {
        KS_ASSERT(false, "Can only transition in or out of search.");
    }
    KS_PARAMETER_ASSERT(_incomingView);
    KS_PARAMETER_ASSERT(_outgoingView || currentMode == KSSearchEtceteraViewControllerModeNone);

    _setUpIncomingView();
    _incomingView->setAlpha(0);

    const std::shared_ptr<TKView> layoutView = _layoutView;
    const auto directChild = [&](const std::shared_ptr<TKView>& view) -> std::shared_ptr<TKView> {
        if (!view || view->superview() == layoutView) {
            return view;
        }
        return KSSearchEtceteraAncestorThatIsASubviewOfView(view, layoutView);
    };
    const auto otherSide = directChild(_otherView);
    if (const auto searchSide = directChild(_searchView)) {
        layoutView->bringSubviewToFront(searchSide);
    }

    if (_shouldUseBlurForStyle()) {
        if (_backdropView) {
            _backdropView->removeFromSuperview();
        }
        const Rect bounds = layoutView->bounds();
        const double originY = layoutView->frame().origin.y;
        // Kept here too: what the blur's preparation sets off may replace it.
        const auto backdrop = KSSearchBackdropView::withFrameBackdropViewSettings(
            {{bounds.origin.x, bounds.origin.y - originY},
             {bounds.width(), bounds.height() + originY - _layoutView->contentBottomInset()}},
            _backdropViewSettingsForStyle());
        _backdropView = backdrop;
        backdrop->setGroupName(KSSearchBackdropView::kDefaultGroupName);
        backdrop->setUsesTint(_shouldUseDarkTintForStyle());
        backdrop->setLowQualityStyle(_searchBackdropLowQualityStyleForStyle());
        if (otherSide && otherSide->superview() == layoutView) {
            layoutView->insertSubviewAboveSubview(backdrop, otherSide);
        } else {
            layoutView->insertSubviewAtIndex(backdrop, 0);
        }
        backdrop->prepareForTransition();
        backdrop->completeTransitionToBlurred(_operation == OperationLeaveSearch);
    }

    if (_outgoingView) {
        if (_shouldAllowFullMotion()) {
            _outgoingView->setTransform(AffineTransform::identity());
        }
        _outgoingView->setAlpha(1);
    }
}

void KSSearchEtceteraBlurringTransitionAnimator::_animateIntoSearch(bool) { _assertAnimated(); }

void KSSearchEtceteraBlurringTransitionAnimator::_cleanupAfterAnimating(bool finished) {
    _assertAnimated();
    if (_incomingView) {
        _incomingView->setTransform(AffineTransform::identity());
    }
    if (_outgoingView) {
        _outgoingView->setTransform(AffineTransform::identity());
    }
    if (_backdropView) {
        _backdropView->completeIncrementalTransition();
        _backdropView->setAlpha(0);
        _backdropView->removeFromSuperview();
    }
    _layoutView->setCurrentModeForce(finished ? _destinationMode : _initialMode, true);
    _outgoingView = nullptr;
    _incomingView = nullptr;
    _backdropView = nullptr;
}
