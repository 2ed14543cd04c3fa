/*
 * Builds a navigation controller whose bar is by default the search bar, and controls whether
 * content extends beneath that bar. The factory pushes the root first and then makes the
 * controller its own delegate, so the will-show callback can recompute the top edge for view
 * controllers shown later. Appearance requests reach the bar only when it really is a search bar,
 * and the separator flag gates two of them.
 */
#include "search/KSSearchEtceteraNavigationController.h"

#include "search/KSSearchEtceteraIsolatedViewController.h"

#include "searchui/QSUISearchNavigationBar.h"

namespace {

constexpr int kSearchTransitionStyle = 1;

std::shared_ptr<TKView> makeSearchNavigationBar() {
    return std::make_shared<QSUISearchNavigationBar>();
}

} // namespace

KSSearchEtceteraNavigationController::KSSearchEtceteraNavigationController(const NavigationBarFactory& makeNavigationBar)
    : TKNavigationController(makeNavigationBar ? makeNavigationBar : NavigationBarFactory(makeSearchNavigationBar)) {}

std::shared_ptr<KSSearchEtceteraNavigationController>
KSSearchEtceteraNavigationController::withRootViewController(const std::shared_ptr<TKViewController>& rootViewController) {
    auto controller = std::make_shared<KSSearchEtceteraNavigationController>();
    // The delegate is not set yet, so this push does not reach the will-show callback below. The
    // next line therefore clears the root's top edge directly.
    controller->pushViewControllerAnimated(rootViewController, false);
    controller->_updateEdgesForExtendedLayoutForViewControllerUnderlapNavBar(rootViewController, false);
    controller->setDelegate(controller);
    controller->setBuiltinTransitionStyle(kSearchTransitionStyle);
    controller->_shouldAllowVisibleSeparator = true;
    return controller;
}

std::shared_ptr<QSUISearchNavigationBar> KSSearchEtceteraNavigationController::searchNavigationBar() const {
    // The cast gives null for a bar of another type made by a custom factory, which is why the
    // forwarding methods below test the result.
    return std::dynamic_pointer_cast<QSUISearchNavigationBar>(navigationBar());
}

void KSSearchEtceteraNavigationController::setSeparatorVisibleAnimated(bool visible, bool animated) {
    if (const auto bar = searchNavigationBar()) {
        // The flag is read at the time of the call. Changing it later leaves the bar as it is
        // until the next separator or blur request.
        bar->showSeparatorAnimated(visible && _shouldAllowVisibleSeparator, animated);
    }
}

void KSSearchEtceteraNavigationController::setBlurProgressAnimated(double progress, bool animated) {
    if (const auto bar = searchNavigationBar()) {
        bar->updateBlurProgressAnimated(_shouldAllowVisibleSeparator ? progress : 0.0, animated);
    }
}

void KSSearchEtceteraNavigationController::setRoundedCornerVisible(bool visible) {
    if (const auto bar = searchNavigationBar()) {
        bar->setRoundedCornerVisible(visible);
    }
}

void KSSearchEtceteraNavigationController::setShouldUnderlapNavigationBar(bool underlap) {
    if (underlap == _shouldUnderlapNavigationBar) {
        return;
    }
    _shouldUnderlapNavigationBar = underlap;
    _updateEdgesForExtendedLayoutForViewControllerUnderlapNavBar(topViewController(), underlap);
}

void KSSearchEtceteraNavigationController::viewDidDisappear(bool animated) {
    TKNavigationController::viewDidDisappear(animated);
    const auto controllers = viewControllers();
    if (controllers.empty()) {
        return;
    }
    // The root alone is told, whatever lies on top of it, and a root of another type is passed
    // over.
    if (const auto root = std::dynamic_pointer_cast<KSSearchEtceteraIsolatedViewController>(controllers.front())) {
        root->containingNavigationControllerDidDisappear();
    }
}

void KSSearchEtceteraNavigationController::navigationControllerWillShowViewControllerAnimated(
    TKNavigationController& navigationController, const std::shared_ptr<TKViewController>& viewController, bool) {
    // With two or more controllers on the stack this is false whatever the flag says, so the flag
    // matters only while the root stands alone.
    const bool underlap = navigationController.viewControllers().size() < 2 && _shouldUnderlapNavigationBar;
    _updateEdgesForExtendedLayoutForViewControllerUnderlapNavBar(viewController, underlap);
}

void KSSearchEtceteraNavigationController::_updateEdgesForExtendedLayoutForViewControllerUnderlapNavBar(
    const std::shared_ptr<TKViewController>& viewController, bool underlap) {
    if (!viewController) {
        return;
    }
    const unsigned edges = edgesForExtendedLayoutOfViewController(viewController);
    // Changes the top bit and nothing else: left and top without underlap becomes left, and the
    // other edges stay as the view controller had them.
    setEdgesForExtendedLayoutOfViewController(viewController,
                                              underlap ? (edges | TKRectEdgeTop) : (edges & ~unsigned(TKRectEdgeTop)));
}
