#include "search/KSSearchBlurEffectView.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"

#include "graphics/TKColor.h"

namespace {

constexpr double kTintAlpha = 0.3499999940395355;
constexpr KSWallpaperStyle kLightTintedBlurStyle = 12;

} // namespace

std::shared_ptr<KSSearchBlurEffectView> KSSearchBlurEffectView::make() {
    auto view = std::make_shared<KSSearchBlurEffectView>();
    KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(view,
                                                                            KSWallpaperVariantHomeScreen);
    view->setStyle(kLightTintedBlurStyle);
    view->addSubview(view->_tintView);
    return view;
}

KSSearchBlurEffectView::KSSearchBlurEffectView()
    : KSWallpaperEffectView(KSWallpaperVariantHomeScreen, 0), _tintView(std::make_shared<TKView>(bounds())) {
    _tintView->setBackgroundColor(TKColor::withWhiteAlpha(0, kTintAlpha));
    _tintView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

void KSSearchBlurEffectView::didAddSubview(const std::shared_ptr<TKView>& subview) {
    KSWallpaperEffectView::didAddSubview(subview);
    if (subview != _tintView && _tintView->superview().get() == this) {
        bringSubviewToFront(_tintView);
    }
}
