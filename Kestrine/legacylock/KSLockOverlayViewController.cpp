/*
 * Loads a default-style lock overlay view over the main screen's bounds, or with an empty frame
 * when there is no screen, and returns it typed.
 */
#include "legacylock/KSLockOverlayViewController.h"

#include "legacylock/KSLockOverlayView.h"

#include "toolkit/TKScreen.h"

std::shared_ptr<KSLockOverlayView> KSLockOverlayViewController::overlayView() {
    return std::dynamic_pointer_cast<KSLockOverlayView>(view());
}

void KSLockOverlayViewController::loadView() {
    const auto screen = TKScreen::mainScreen();
    setView(KSLockOverlayView::withFrame(screen ? screen->bounds() : Rect{}));
}
