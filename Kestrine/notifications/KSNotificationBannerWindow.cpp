/*
 * Builds the banners' clear window, filters its touches and keeps it placed for the interface
 * orientation. A call to make gives a hidden window with an empty root view; showing it or turning
 * the interface places it again.
 */
#include "notifications/KSNotificationBannerWindow.h"

#include "settings/KSPrototypeController.h"

#include "graphics/TKColor.h"
#include "toolkit/TKTextEffectsWindow.h"
#include "toolkit/TKViewController.h"

std::shared_ptr<KSNotificationBannerWindow> KSNotificationBannerWindow::make() {
    auto window = withScreenDebugNameRootViewController(nullptr, kDebugName, std::make_shared<TKViewController>());
    window->setBackgroundColor(TKColor::clearColor());
    window->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + 50);
    window->setHidden(true);
    if (const auto root = std::dynamic_pointer_cast<TKViewController>(window->rootViewController())) {
        root->view()->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    }
    // Text typed into a banner shows its effects there.
    TKTextEffectsWindow::sharedTextEffectsWindow();
    return window;
}

// A hit on the window itself or on the bare root view means that no banner was touched, so null is
// returned. The isViewLoaded test keeps a touch from loading the root view.
std::shared_ptr<TKView> KSNotificationBannerWindow::hitTestWithEvent(const Point& point,
                                                                    const std::shared_ptr<TKEvent>& event) {
    auto hit = KSActiveInterfaceOrientationFollowingWindow::hitTestWithEvent(point, event);
    const auto root = std::dynamic_pointer_cast<TKViewController>(rootViewController());
    if (hit.get() == this || (root && root->isViewLoaded() && hit == root->view())) {
        return nullptr;
    }
    return hit;
}

void KSNotificationBannerWindow::setHidden(bool hidden) {
    KSActiveInterfaceOrientationFollowingWindow::setHidden(hidden);
    // The base class shows the window first, then it is placed without animation. Hiding leaves
    // the placement as it was.
    if (!hidden) {
        _placeOverScreenInInterfaceOrientationWithDuration(0);
    }
}

void KSNotificationBannerWindow::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) {
    // The base class hears of the turn first; the window then moves over the same duration.
    KSActiveInterfaceOrientationFollowingWindow::
        activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(orientation, duration,
                                                                                              fromOrientation);
    _placeOverScreenInInterfaceOrientationWithDuration(duration);
}
