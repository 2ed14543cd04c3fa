#include "statusbar/KSFakeStatusBarView.h"

#include "toolkit/TKStatusBarStyleRequest.h"

KSFakeStatusBarView::KSFakeStatusBarView(const Rect& frame) : TKView(frame) { setUserInteractionEnabled(false); }

void KSFakeStatusBarView::setOverrideBreadcrumbTitleSecondaryTitle(std::string title, std::string secondaryTitle) {
    _breadcrumbTitle = std::move(title);
    _breadcrumbSecondaryTitle = std::move(secondaryTitle);
}
