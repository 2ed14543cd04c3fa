/*
 * Looks the bulletin window controller up without creating it, asks it whether the window may
 * become key, and reports key changes to it after the base window has handled them. With no
 * controller the window refuses key status and the hooks run the base alone.
 */
#include "banners/KSBulletinWindow.h"

#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"

bool KSBulletinWindow::canBecomeKeyWindow() const {
    const auto controller = KSShellServices::current().banners().bulletinWindowControllerIfExists();
    return controller && controller->hasKeyClients();
}

void KSBulletinWindow::becomeKeyWindow() {
    KSWindow::becomeKeyWindow();
    if (const auto controller = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
        controller->didBecomeKeyWindow();
    }
}

void KSBulletinWindow::resignKeyWindow() {
    KSWindow::resignKeyWindow();
    if (const auto controller = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
        controller->didResignKeyWindow();
    }
}

std::shared_ptr<TKView> KSBulletinWindow::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    auto hit = KSWindow::hitTestWithEvent(point, event);
    // A hit on a subview passes unchanged.
    if (hit.get() == this && !_hitTestsAsOpaque) {
        return nullptr;
    }
    return hit;
}
