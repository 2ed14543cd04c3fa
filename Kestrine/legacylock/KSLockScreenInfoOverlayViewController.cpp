/*
 * Builds the note's view on first load, reuses it on later loads, and forwards its tap to the
 * host.
 */
#include "legacylock/KSLockScreenInfoOverlayViewController.h"

#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenInfoOverlayView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "toolkit/TKButton.h"
#include "toolkit/TKScreen.h"

void KSLockScreenInfoOverlayViewController::loadView() {
    if (!_overlayView) {
        const auto screen = TKScreen::mainScreen();
        _overlayView = KSLockScreenInfoOverlayView::withFrame(screen ? screen->bounds() : Rect{});
        _overlayView->subtitleLabel()->setText(_title);
        _overlayView->actionButton()->setTitleForState(KSIconLocalizedString("OK"), TKControlStateNormal);
        // shared_from_this needs a shared_ptr to own this controller already, so this can't move
        // into the constructor.
        _overlayView->setDelegate(std::dynamic_pointer_cast<KSUILockOverlayViewDelegate>(shared_from_this()));
    }
    setView(_overlayView);
}

void KSLockScreenInfoOverlayViewController::handleTapGestureFromView(KSUILockOverlayView&) {
    // With no delegate, or one of another type, the cast gives null and the tap does nothing.
    if (const auto host = std::dynamic_pointer_cast<KSLockScreenInfoOverlayDelegate>(delegate()))
        host->infoOverlayWantsDismissal();
}
