/*
 * Draws a piece of wallpaper behind an icon, as contents, contents rect and fallback colour set on
 * its own layer. The view registers with the shared background provider, reports its place on the
 * wallpaper, and has a setter through which the matching image is put in. Suppressing external
 * updates takes it off the provider's client list until they are allowed again.
 */
#include "icons/KSIconBlurryBackgroundView.h"

#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKImage.h"
#include "icons/KSIconWallpaperBackgroundProvider.h"
#include "toolkit/TKLayer.h"

KSIconBlurryBackgroundView::KSIconBlurryBackgroundView(const Rect& frame) : TKView(frame) {
    // The provider is given a plain pointer, so the destructor has to take it back.
    KSShellServices::current().icons().iconWallpaperBackgroundProvider()->addClient(this);
}

KSIconBlurryBackgroundView::~KSIconBlurryBackgroundView() {
    // Asks only for an existing provider, so destroying a view does not create one.
    if (auto provider = KSShellServices::current().icons().iconWallpaperBackgroundProviderIfExists())
        provider->removeClient(this);
}

void KSIconBlurryBackgroundView::setWallpaperRelativeCenter(const Point& center) {
    const Rect size = bounds();
    // A 60 by 60 view centred at (100, 200) covers the wallpaper from (70, 170).
    const Rect relative = Rect::make(center.x - size.width() / 2, center.y - size.height() / 2, size.width(),
                                     size.height());
    if (relative == _wallpaperRelativeBounds) return;
    // Stored even while updates are suppressed, so the position is current when the view becomes a
    // client again.
    _wallpaperRelativeBounds = relative;
    if (_suppressesExternalUpdates) return;
    KSShellServices::current().icons().iconWallpaperBackgroundProvider()->noteClientWallpaperRelativeBoundsDidChange(
        this);
}

void KSIconBlurryBackgroundView::setSuppressesExternalUpdates(bool suppresses) {
    if (suppresses != _suppressesExternalUpdates) {
        auto provider = KSShellServices::current().icons().iconWallpaperBackgroundProvider();
        // Done only on a real change, so repeated calls with the same value do not touch the
        // client list.
        if (suppresses) provider->removeClient(this);
        else provider->addClient(this);
    }
    _suppressesExternalUpdates = suppresses;
}

void KSIconBlurryBackgroundView::setWantsBlurEvaluator(WantsBlurEvaluator evaluator) {
    _wantsBlurEvaluator = std::move(evaluator);
    if (!_suppressesExternalUpdates)
        KSShellServices::current().icons().iconWallpaperBackgroundProvider()->addClient(this);
}

bool KSIconBlurryBackgroundView::wantsBlur(const KSIconColorSettings& settings) const {
    // Without an evaluator the view wants blur for all settings.
    return _wantsBlurEvaluator ? _wantsBlurEvaluator(settings) : true;
}

void KSIconBlurryBackgroundView::setWallpaperBackgroundRectForContentsWithFallbackColor(
    const Rect& rect, const std::shared_ptr<TKImage>& contents, const std::shared_ptr<const TKColor>& fallbackColor) {
    auto plate = layer();
    plate->setBackgroundColor(fallbackColor);
    plate->setContents(contents);
    // Contents rects are in unit coordinates, so a null rect becomes (0, 0, 1, 1) and shows the
    // whole image.
    plate->setContentsRect(rect.isNull() ? Rect::make(0, 0, 1, 1) : rect);
}

void KSIconBlurryBackgroundView::setBlurring(bool blurring) {
    if (blurring == _isBlurring) return;
    _isBlurring = blurring;
    // The observer is held weakly and told only of real changes, after the new value is stored.
    if (auto observer = _observer.lock()) observer->blurryBackgroundViewDidChangeWhetherBlurring(*this);
}

void KSIconBlurryBackgroundView::didAddSubview(const std::shared_ptr<TKView>& subview) {
    TKView::didAddSubview(subview);
    RaiseInternalInconsistency("KSIconBlurryBackgroundViews cannot have subviews.");
}
