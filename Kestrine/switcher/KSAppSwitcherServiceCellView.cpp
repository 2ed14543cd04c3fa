/*
 * Card content that clips to its layer's corners and works out its fitting size from the screen
 * and its stored orientation.
 */
#include "switcher/KSAppSwitcherServiceCellView.h"

#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

KSAppSwitcherServiceCellView::KSAppSwitcherServiceCellView(const Rect& frame)
    : KSMainAppSwitcherPageContentView(frame) {
    setClipsToBounds(true);
}

double KSAppSwitcherServiceCellView::cornerRadius() const { return layer()->cornerRadius(); }

void KSAppSwitcherServiceCellView::setCornerRadius(double radius) {
    layer()->setCornerRadius(radius);
}

void KSAppSwitcherServiceCellView::setOrientation(TKInterfaceOrientation orientation) {
    if (orientation == _orientation)
        return;
    _orientation = orientation;
    setNeedsLayout();
}

Size KSAppSwitcherServiceCellView::sizeThatFits(const Size&) const {
    const Size reference = TKScreen::mainScreen()->bounds().size;
    // On a 390 by 844 screen a landscape cell answers 844 by 390, a portrait one 390 by 844; the
    // size passed in plays no part.
    return TKInterfaceOrientationIsLandscape(_orientation) ? Size{reference.height, reference.width} : reference;
}
