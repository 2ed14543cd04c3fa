#include "scenes/KSAppViewBackgroundView.h"

#include "wallpaper/KSWallpaperEffectView.h"

#include "graphics/TKColor.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <utility>

namespace {

// The home-screen wallpaper, moved with the screen as the wallpaper moves.
constexpr std::int64_t kHomeScreenVariant = 1;
constexpr std::uint64_t kTransformOptions = 1;

} // namespace

KSAppViewBackgroundView::~KSAppViewBackgroundView() = default;

void KSAppViewBackgroundView::setWallpaperStyle(KSWallpaperStyle style) {
    if (style == _wallpaperStyle) {
        return;
    }
    _wallpaperStyle = style;
    _setupBackground();
}

void KSAppViewBackgroundView::_setupBackground() {
    if (!_isTranslucent()) {
        _teardownBackgroundWallpaperEffectView();
        setBackgroundColor(TKColor::blackColor());
        return;
    }
    if (!_backgroundWallpaperEffectView) {
        _backgroundWallpaperEffectView = KSWallpaperEffectView::withWallpaperVariant(kHomeScreenVariant, kTransformOptions);
        _backgroundWallpaperEffectView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                            TKViewAutoresizingFlexibleHeight);
    }
    _backgroundWallpaperEffectView->setWallpaperStyle(_wallpaperStyle);
    _backgroundWallpaperEffectView->setForcesOpaque(true);
    _backgroundWallpaperEffectView->setFrame(bounds());
    insertSubviewAtIndex(_backgroundWallpaperEffectView, 0);
    setBackgroundColor(nullptr);
}

void KSAppViewBackgroundView::_teardownBackgroundWallpaperEffectView() {
    if (const auto view = std::exchange(_backgroundWallpaperEffectView, nullptr)) {
        view->removeFromSuperview();
    }
}

std::string KSAppViewBackgroundView::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSStringFromWallpaperStyle(_wallpaperStyle), "wallpaperStyle");
    builder.appendBoolWithName(_isTranslucent(), "_isTranslucent");
    return builder.build();
}

