/*
 * Turns a style and an optional tint into a blend mode and an opaque colour, and works out the
 * result over a plain background. blendMode() decides whether there is a blend at all;
 * colorOverBackgroundColor() asks it first and uses blendColor() only when there is one.
 */
#include "toolkit/TKVibrantSettings.h"

#include "graphics/TKColor.h"

namespace {

constexpr std::int64_t kLightContentStyle = 1;
constexpr std::int64_t kDarkContentStyle = 2;

} // namespace

// Screen can only lighten and Multiply only darken components within 0...1. Any other style gives
// nullopt, meaning no blend.
std::optional<TKBlendMode> TKVibrantSettings::blendMode() const {
    switch (style()) {
    case kLightContentStyle:
        return TKBlendMode::Screen;
    case kDarkContentStyle:
        return TKBlendMode::Multiply;
    default:
        return std::nullopt;
    }
}

TKColor TKVibrantSettings::blendColor() const {
    const std::shared_ptr<const TKColor>& tint = tintColor();
    // The alpha of this base is not used; the mixed colour is opaque.
    const TKColor base = tint ? *tint : TKColor(0.5, 1);
    // Light content keeps a share of the tint over white, dark content over black.
    const double towards = style() == kDarkContentStyle ? 0 : 1;
    const auto mix = [&](double component) { return kTintShare * component + (1 - kTintShare) * towards; };
    return TKColor(mix(base.red()), mix(base.green()), mix(base.blue()), 1);
}

TKColor TKVibrantSettings::colorOverBackgroundColor(const TKColor& background) const {
    const std::optional<TKBlendMode> mode = blendMode();
    if (!mode) {
        return background;
    }
    const TKColor source = blendColor();
    const auto blend = [&](double s, double d) {
        // With s = 0.8 over d = 0.5, Screen gives 0.9 and Multiply 0.4.
        return *mode == TKBlendMode::Screen ? s + d - s * d : s * d;
    };
    // The background's alpha is kept, so blending does not change how opaque it is.
    return TKColor(blend(source.red(), background.red()), blend(source.green(), background.green()),
                   blend(source.blue(), background.blue()), background.alpha());
}
