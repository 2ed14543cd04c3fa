#include "toolkit/TKNavigationInteractivePop.h"

#include "toolkit/TKNavigationController.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>

TKInteractivePopGestureRecognizer::TKInteractivePopGestureRecognizer(
    const std::shared_ptr<TKNavigationController>& navigationController)
    : _navigationController(navigationController) {
    addTargetAction(nullptr, [](TKGestureRecognizer& recognizer) {
        static_cast<TKInteractivePopGestureRecognizer&>(recognizer)._handle();
    });
}

void TKInteractivePopGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                              const std::shared_ptr<TKEvent>& event) {
    const bool firstTouch = touchesDown().size() == touches.size();
    TKPanGestureRecognizer::touchesBeganWithEvent(touches, event);
    const auto navigation = _navigationController.lock();
    if (!firstTouch || !navigation || !navigation->isViewLoaded()) {
        return;
    }
    const Point location = locationInView(navigation->view());
    _startedAtLeadingEdge = location.x - navigation->view()->bounds().minX() <= kEdgeRegionSize;
    if (!_startedAtLeadingEdge) {
        setState(TKGestureRecognizerState::Failed);
    }
}

bool TKInteractivePopGestureRecognizer::canBeginWithTranslationInWindow(const Point& translation) {
    const auto navigation = _navigationController.lock();
    return _startedAtLeadingEdge && navigation && navigation->viewControllers().size() > 1 &&
           !navigation->isInteractiveTransition() && translation.x > std::fabs(translation.y);
}

void TKInteractivePopGestureRecognizer::reset() {
    TKPanGestureRecognizer::reset();
    _startedAtLeadingEdge = false;
}

void TKInteractivePopGestureRecognizer::_handle() {
    const auto navigation = _navigationController.lock();
    if (!navigation || !navigation->isViewLoaded()) {
        return;
    }
    const double width = navigation->view()->bounds().size.width;
    const double dragged = translationInView(navigation->view()).x;
    const double fraction = width > 0 ? std::clamp(dragged / width, 0.0, 1.0) : 0.0;
    switch (state()) {
    case TKGestureRecognizerState::Began:
        navigation->_beginInteractivePop();
        navigation->_updateInteractivePop(fraction);
        break;
    case TKGestureRecognizerState::Changed:
        navigation->_updateInteractivePop(fraction);
        break;
    case TKGestureRecognizerState::Ended:
        navigation->_endInteractivePop(fraction > 0.5 ||
                                       (fraction > 0 && velocityInView(navigation->view()).x > kCompletingVelocity));
        break;
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        navigation->_endInteractivePop(false);
        break;
    case TKGestureRecognizerState::Possible:
        break;
    }
}

// The navigation controller's side of the interactive pop.

const std::shared_ptr<TKGestureRecognizer>& TKNavigationController::interactivePopGestureRecognizer() const {
    return _interactivePopGestureRecognizer;
}

void TKNavigationController::_installInteractivePopGestureRecognizer() {
    if (!_interactivePopGestureRecognizer) {
        _interactivePopGestureRecognizer = std::make_shared<TKInteractivePopGestureRecognizer>(
            std::static_pointer_cast<TKNavigationController>(sharedFromThis<TKViewController>()));
    }
    view()->addGestureRecognizer(_interactivePopGestureRecognizer);
}

void TKNavigationController::_beginInteractivePop() {
    if (_interactivePop || _stack.size() < 2 || !isViewLoaded()) {
        return;
    }
    const auto popped = _stack.back().viewController;
    const auto shown = _stack[_stack.size() - 2].viewController;
    _interactivePop = InteractivePop{popped, shown, _lastOperation};
    _lastOperation = Operation::Pop;
    // Begun by hand, so that moving the views in does not end them: the drag does.
    popped->beginAppearanceTransitionAnimated(false, true);
    shown->beginAppearanceTransitionAnimated(true, true);
    shown->view()->setFrame(_frameForViewController(shown));
    view()->insertSubviewBelowSubview(shown->view(), popped->view());
}

void TKNavigationController::_updateInteractivePop(double fraction) {
    if (!_interactivePop) {
        return;
    }
    const auto& popped = _interactivePop->popped;
    Rect frame = popped->view()->frame();
    frame.origin.x = view()->bounds().minX() + fraction * view()->bounds().size.width;
    popped->view()->setFrame(frame);
}

void TKNavigationController::_endInteractivePop(bool complete) {
    if (!_interactivePop) {
        return;
    }
    const InteractivePop pop = *_interactivePop;
    if (complete) {
        _stack.pop_back();
        if (auto delegate = _delegate.lock()) {
            delegate->navigationControllerWillShowViewControllerAnimated(*this, pop.shown, true);
        }
        pop.popped->willMoveToParentViewController(nullptr);
        pop.popped->view()->removeFromSuperview();
        pop.popped->removeFromParentViewController();
    } else {
        // Turned back: the top appears again and the one below goes.
        pop.popped->beginAppearanceTransitionAnimated(true, true);
        pop.shown->beginAppearanceTransitionAnimated(false, true);
        pop.shown->view()->removeFromSuperview();
    }
    pop.popped->endAppearanceTransition();
    pop.shown->endAppearanceTransition();
    _interactivePop.reset();
    _lastOperation = pop.operationBefore;
    view()->addSubview(_navigationBar);
    _layoutTopViewController();
}
