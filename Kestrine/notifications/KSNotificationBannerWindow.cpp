#include "notifications/KSNotificationBannerWindow.h"

#include "settings/KSPrototypeController.h"

#include "graphics/InterfaceOrientation.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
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
    if (!hidden) {
        _placeInInterfaceOrientationWithDuration(0);
    }
}

void KSNotificationBannerWindow::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) {
    KSActiveInterfaceOrientationFollowingWindow::
        activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(orientation, duration,
                                                                                              fromOrientation);
    _placeInInterfaceOrientationWithDuration(duration);
}

void KSNotificationBannerWindow::_placeInInterfaceOrientationWithDuration(double duration) {
    const auto windowScreen = screen();
    if (!windowScreen) {
        return;
    }
    const Size portrait = windowScreen->bounds().size;
    const TKInterfaceOrientation orientation = interfaceOrientation();
    const auto place = [this, portrait, orientation] {
        setTransform(TKInterfaceOrientationTransform(orientation));
        setBounds(Rect{{0, 0}, TKSizeForInterfaceOrientation(portrait, orientation)});
        setCenter(Point{portrait.width / 2, portrait.height / 2});
    };
    if (duration > 0) {
        TKView::animateWithDurationAnimations(duration, place);
    } else {
        place();
    }
}
