#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class TKBackdropView;
class TKColor;

// The look of a frosted-glass backdrop: how far the picture below is blurred
// and the grey and darkening tints laid over it. Subclasses give their own
// defaults by overriding setDefaultValues(); make them with make<T>().
class TKBackdropViewSettings : public Object {
public:
    // The graphics quality levels the shell's UI library reports.
    static constexpr std::int64_t kGraphicsQualityLow = 10;
    static constexpr std::int64_t kGraphicsQualityHigh = 100;
    // The private style of the dark blur.
    static constexpr std::int64_t kPrivateStyleDark = 2030;
    // A light, strongly saturated blur.
    static constexpr std::int64_t kPrivateStyleLightBlur = 2020;
    // A deep, dark blur made to carry a colour tint laid over it.
    static constexpr std::int64_t kPrivateStyleDarkUnderTint = 2040;
    // The darkest glass: the dark blur under a nearly opaque grey.
    static constexpr std::int64_t kPrivateStyleDarkest = 2050;
    // No blur and no tint: the picture below shows through unchanged.
    static constexpr std::int64_t kPrivateStyleClear = -2;

    template <class Settings = TKBackdropViewSettings> static std::shared_ptr<Settings> make() {
        auto settings = std::make_shared<Settings>();
        settings->setDefaultValues();
        return settings;
    }
    // The settings of a private style at a graphics quality; an unknown
    // style gives the plain defaults.
    static std::shared_ptr<TKBackdropViewSettings> settingsForPrivateStyleGraphicsQuality(std::int64_t style,
                                                                                        std::int64_t quality);
    // At high quality.
    static std::shared_ptr<TKBackdropViewSettings> settingsForPrivateStyle(std::int64_t style) {
        return settingsForPrivateStyleGraphicsQuality(style, kGraphicsQualityHigh);
    }
    // A copy that may be changed on its own.
    std::shared_ptr<TKBackdropViewSettings> copy() const { return std::make_shared<TKBackdropViewSettings>(*this); }
    // The settings `fraction` of the way from `from` to `to` (blur, tints and scale).
    static std::shared_ptr<TKBackdropViewSettings> interpolated(const TKBackdropViewSettings& from,
                                                                const TKBackdropViewSettings& to, double fraction);

    ~TKBackdropViewSettings() override = default;

    // The base's defaults: a plain blur of the toolkit's default radius, no tints.
    virtual void setDefaultValues();

    double blurRadius = 0;
    double blurHardEdges = 0;
    double saturationDeltaFactor = 1;
    double grayscaleTintLevel = 0;
    double grayscaleTintAlpha = 0;
    bool lightenGrayscaleWithSourceOver = false;
    double darkeningTintSaturation = 0;
    double darkeningTintBrightness = 0;
    double darkeningTintAlpha = 0;
    bool darkenWithSourceOver = false;
    double colorTintAlpha = 0;
    // The scale at which the blur is drawn, 1 being the screen's.
    double scale = 1;
    // The private style the settings were made for (0: none).
    std::int64_t style = 0;

    // The one tint the grey and darkening tints make together, the darkening
    // laid over the grey; nullptr when neither shows.
    std::shared_ptr<const TKColor> combinedTintColor() const;
    // Gives the view this blur and tint.
    void applyToBackdropView(TKBackdropView& view) const;
};
