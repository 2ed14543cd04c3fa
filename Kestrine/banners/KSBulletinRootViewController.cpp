/*
 * Builds a clear, screen-sized view that resizes with its superview, and allows the interface to
 * rotate to every orientation.
 */
#include "banners/KSBulletinRootViewController.h"

#include "banners/KSBulletinRootView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"

void KSBulletinRootViewController::loadView() {
    auto view = std::make_shared<KSBulletinRootView>(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    // A clear background keeps the windows below visible.
    view->setBackgroundColor(TKColor::clearColor());
    setView(view);
}

TKInterfaceOrientationMask KSBulletinRootViewController::supportedInterfaceOrientations() const {
    return TKInterfaceOrientationMaskAll;
}
