/*
 * Keeps up to two effect views and routes style, options, offset and frame to them. setVariant
 * hides the outgoing view, then makes or reuses the incoming one and brings it up to date. A
 * hidden view gets a new style through that step alone, while options, offsets and frames go to
 * both existing views at once.
 */
#include "wallpaper/KSMultiVariantWallpaperEffectView.h"

#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

// Returns the address of the member, so setVariant can fill an empty slot in place. Null means a
// variant without a slot, such as the initial -1.
std::shared_ptr<KSWallpaperEffectView>* KSMultiVariantWallpaperEffectView::_slotForVariant(std::int64_t variant) {
    if (variant == KSWallpaperVariantHomeScreen) return &_homeWallpaperEffectView;
    if (variant == KSWallpaperVariantLockScreen) return &_lockWallpaperEffectView;
    return nullptr;
}

void KSMultiVariantWallpaperEffectView::setVariant(std::int64_t variant) {
    if (variant == _variant) return;
    if (auto* current = _slotForVariant(_variant); current && *current) (*current)->setHidden(true);
    _variant = variant;
    auto* slot = _slotForVariant(variant);
    if (!slot) return;
    if (!*slot) {
        *slot = KSWallpaperEffectView::withWallpaperVariant(variant, _transformOptions);
        (*slot)->setFrame(bounds());
        addSubview(*slot);
    }
    (*slot)->setStyle(_style);
    (*slot)->setHidden(false);
}

void KSMultiVariantWallpaperEffectView::setStyle(KSWallpaperStyle style) {
    if (style == _style) return;
    _style = style;
    if (auto* current = _slotForVariant(_variant); current && *current) (*current)->setStyle(style);
}

void KSMultiVariantWallpaperEffectView::setTransformOptions(std::uint64_t options) {
    if (options == _transformOptions) return;
    _transformOptions = options;
    for (const auto* view : {&_homeWallpaperEffectView, &_lockWallpaperEffectView}) {
        if (*view) (*view)->setTransformOptions(options);
    }
}

void KSMultiVariantWallpaperEffectView::offsetWallpaperBy(const Point& offset) {
    // With a bounds origin of (10, 0) and an offset of (5, 7) the views get (15, 0).
    const Point moved{bounds().origin.x + offset.x, bounds().origin.y};
    for (const auto* view : {&_homeWallpaperEffectView, &_lockWallpaperEffectView}) {
        if (*view) (*view)->offsetWallpaperBy(moved);
    }
}

void KSMultiVariantWallpaperEffectView::layoutSubviews() {
    TKView::layoutSubviews();
    for (const auto* view : {&_homeWallpaperEffectView, &_lockWallpaperEffectView}) {
        if (*view) (*view)->setFrame(bounds());
    }
}
