#include "homescreen/KSIconScrollView.h"

bool KSIconScrollView::cancelTouchTracking() {
    const auto iconDelegate = std::dynamic_pointer_cast<KSIconScrollViewDelegate>(delegate());
    if (iconDelegate) iconDelegate->iconScrollViewWillCancelTouchTracking(*this);
    const bool cancelled = TKScrollView::cancelTouchTracking();
    if (iconDelegate) iconDelegate->iconScrollViewDidCancelTouchTracking(*this);
    return cancelled;
}
