/*
 * Gives the alert a view of the full size asked for, which turns opaque red just before it shows.
 */
#include "car/KSTestCorvidAlert.h"

#include "graphics/TKColor.h"

std::shared_ptr<KSAlertView> KSTestCorvidAlert::alertDisplayViewWithSize(const Size& size) {
    return std::make_shared<KSTestCorvidAlertView>(Rect::make(0, 0, size.width, size.height));
}

void KSTestCorvidAlertView::alertDisplayWillBecomeVisible() {
    setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
}
