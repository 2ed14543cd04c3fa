#include "multitasking/KSSideSwitcherWhiteView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"

KSSideSwitcherWhiteView::KSSideSwitcherWhiteView(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem)
    : KSAppSwitcherPageContentView(frame), _displayItem(std::move(displayItem)) {
    setBackgroundColor(TKColor::withWhiteAlpha(1, 1));
}

void KSSideSwitcherWhiteView::setCornerRadius(double radius) { layer()->setCornerRadius(radius); }

double KSSideSwitcherWhiteView::cornerRadius() const { return layer()->cornerRadius(); }
