#pragma once

#include "foundation/Object.h"
#include "graphics/TKBlendMode.h"

#include <cstdint>
#include <memory>
#include <optional>

class TKColor;

// How a vibrant view is tinted from what lies behind it, as the toolkit's
// own views read it: the look (legibility style of the content, 0 for none)
// and the colour the view is tinted towards. The shell's vibrant settings
// build on it.
//
// The blend: light content (style 1) screens what lies behind it with the
// tint lifted most of the way to white, so it reads as a lighter picture of
// its background in the background's own hue; dark content (style 2)
// multiplies it with the tint taken most of the way to black. Any other style
// has no blend, and the content is drawn as it is.
class TKVibrantSettings : public Object {
public:
    // How much of the tint a blend keeps: the rest is white (light content)
    // or black (dark content).
    static constexpr double kTintShare = 0.4;

    ~TKVibrantSettings() override = default;
    virtual std::int64_t style() const = 0;
    virtual const std::shared_ptr<const TKColor>& tintColor() const = 0;

    // The blend mode of the look; nothing for a style without one.
    std::optional<TKBlendMode> blendMode() const;
    // The opaque colour blended with what lies behind (a missing tint is a
    // middle grey); meaningful only with a blend mode.
    TKColor blendColor() const;
    // What the blend makes of an opaque `background`: the colour content shows
    // over it. For a style without a blend, the background itself.
    TKColor colorOverBackgroundColor(const TKColor& background) const;
};
