#include "statusbar/KSFakeStatusBarView.h"

#include "toolkit/TKStatusBarStyleRequest.h"

KSFakeStatusBarView::KSFakeStatusBarView(const Rect& frame) : TKView(frame) { setUserInteractionEnabled(false); }

void KSFakeStatusBarView::setOverrideBreadcrumbTitleSecondaryTitle(std::string title, std::string secondaryTitle) {
    _breadcrumbTitle = std::move(title);
    _breadcrumbSecondaryTitle = std::move(secondaryTitle);
}

void KSFakeStatusBarView::setStyleRequestAnimationParameters(
    std::shared_ptr<const TKStatusBarStyleRequest> request, const std::optional<TKStatusBarAnimationParameters>& parameters) {
    _styleRequest = std::move(request);
    _styleAnimationParameters = parameters;
}
