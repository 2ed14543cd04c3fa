#include "toolkit/TKNavigationController.h"

#include "toolkit/TKView.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <utility>

TKNavigationController::TKNavigationController(const NavigationBarFactory& makeNavigationBar)
    : _navigationBar(makeNavigationBar ? makeNavigationBar() : nullptr) {
    if (!_navigationBar) {
        _navigationBar = std::make_shared<TKView>();
    }
}

std::vector<std::shared_ptr<TKViewController>> TKNavigationController::viewControllers() const {
    std::vector<std::shared_ptr<TKViewController>> controllers;
    for (const auto& entry : _stack) {
        controllers.push_back(entry.viewController);
    }
    return controllers;
}

std::shared_ptr<TKViewController> TKNavigationController::topViewController() const {
    return _stack.empty() ? nullptr : _stack.back().viewController;
}

void TKNavigationController::pushViewControllerAnimated(const std::shared_ptr<TKViewController>& viewController,
                                                        bool animated) {
    KS_PARAMETER_ASSERT(viewController != nullptr);
    KS_PARAMETER_ASSERT(std::none_of(_stack.begin(), _stack.end(),
                                     [&](const Entry& entry) { return entry.viewController == viewController; }));
    const auto previous = topViewController();
    const auto operation = std::exchange(_lastOperation, Operation::Push);
    _stack.push_back({viewController, TKRectEdgeAll});
    if (auto delegate = _delegate.lock()) {
        delegate->navigationControllerWillShowViewControllerAnimated(*this, viewController, animated);
    }
    addChildViewController(viewController);
    if (isViewLoaded()) {
        if (previous && previous->isViewLoaded()) {
            previous->view()->removeFromSuperview();
        }
        view()->addSubview(viewController->view());
        view()->addSubview(_navigationBar);
        _layoutTopViewController();
    }
    viewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
    _lastOperation = operation;
}

std::shared_ptr<TKViewController> TKNavigationController::popViewControllerAnimated(bool animated) {
    if (_stack.size() < 2) {
        return nullptr;
    }
    const auto popped = _stack.back().viewController;
    const auto operation = std::exchange(_lastOperation, Operation::Pop);
    _stack.pop_back();
    const auto shown = topViewController();
    if (auto delegate = _delegate.lock()) {
        delegate->navigationControllerWillShowViewControllerAnimated(*this, shown, animated);
    }
    popped->willMoveToParentViewController(nullptr);
    if (popped->isViewLoaded()) {
        popped->view()->removeFromSuperview();
    }
    popped->removeFromParentViewController();
    if (isViewLoaded()) {
        view()->addSubview(shown->view());
        view()->addSubview(_navigationBar);
        _layoutTopViewController();
    }
    _lastOperation = operation;
    return popped;
}

unsigned TKNavigationController::edgesForExtendedLayoutOfViewController(
    const std::shared_ptr<TKViewController>& viewController) const {
    for (const auto& entry : _stack) {
        if (entry.viewController == viewController) {
            return entry.edges;
        }
    }
    return TKRectEdgeNone;
}

void TKNavigationController::setEdgesForExtendedLayoutOfViewController(
    const std::shared_ptr<TKViewController>& viewController, unsigned edges) {
    for (auto& entry : _stack) {
        if (entry.viewController == viewController) {
            entry.edges = edges & TKRectEdgeAll;
            if (viewController == topViewController()) {
                _layoutTopViewController();
            }
            return;
        }
    }
}

void TKNavigationController::loadView() {
    TKViewController::loadView();
    const auto root = view();
    if (const auto top = topViewController()) {
        root->addSubview(top->view());
    }
    root->addSubview(_navigationBar);
    _layoutTopViewController();
    _installInteractivePopGestureRecognizer();
}

void TKNavigationController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    _layoutTopViewController();
}

void TKNavigationController::_layoutTopViewController() {
    if (!isViewLoaded()) {
        return;
    }
    const Rect bounds = view()->bounds();
    _navigationBar->setFrame(
        Rect{{_navigationBar->frame().origin.x, bounds.origin.y}, {bounds.size.width, _navigationBarHeight()}});
    if (const auto top = topViewController()) {
        top->view()->setFrame(_frameForViewController(top));
    }
}

double TKNavigationController::_navigationBarHeight() const {
    return _navigationBar->frame().size.height > 0 ? _navigationBar->frame().size.height : kDefaultNavigationBarHeight;
}

Rect TKNavigationController::_frameForViewController(const std::shared_ptr<TKViewController>& viewController) {
    Rect frame = view()->bounds();
    if ((edgesForExtendedLayoutOfViewController(viewController) & TKRectEdgeTop) == 0) {
        const double barHeight = _navigationBarHeight();
        frame.origin.y += barHeight;
        frame.size.height = std::max(0.0, frame.size.height - barHeight);
    }
    return frame;
}
