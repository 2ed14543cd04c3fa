/*
 * Builds an overlay view that fills the main screen and writes the progress text into its title
 * label.
 */
#include "legacylock/KSLockScreenResetRestoreViewController.h"

#include "legacylock/KSLockOverlayView.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "toolkit/TKScreen.h"

void KSLockScreenResetRestoreViewController::loadView() {
    const auto screen = TKScreen::mainScreen();
    setView(KSLockOverlayView::withFrame(screen ? screen->bounds() : Rect{}));
}

void KSLockScreenResetRestoreViewController::setResetRestoreText(const std::optional<std::string>& text) {
    // Without an overlay view the text is dropped, not kept; no text clears the label.
    if (const auto view = overlayView()) {
        view->titleLabel()->setText(text.value_or(std::string()));
        view->setNeedsLayout();
    }
}
