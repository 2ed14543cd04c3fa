#pragma once

#include "toolkit/TKBlurEffect.h"

#include <memory>

class TKColor;

// A blur effect described number by number rather than by a style: the blur
// radius, a colour tint laid over the blur at its own alpha, how much the
// saturation is raised, and the scale the blur is drawn at (below 1: coarser
// and cheaper). A grey tint is drawn as the backdrop's grey tint. Change it
// before handing it to a view: the view reads it when the effect is set.
class TKCustomBlurEffect : public TKBlurEffect {
public:
    TKCustomBlurEffect() : TKBlurEffect(TKBlurEffectStyle::Light) {}

    double blurRadius() const { return _blurRadius; }
    void setBlurRadius(double radius) { _blurRadius = radius; }
    const std::shared_ptr<const TKColor>& colorTint() const { return _colorTint; }
    void setColorTint(std::shared_ptr<const TKColor> tint) { _colorTint = std::move(tint); }
    double colorTintAlpha() const { return _colorTintAlpha; }
    void setColorTintAlpha(double alpha) { _colorTintAlpha = alpha; }
    double saturationDeltaFactor() const { return _saturationDeltaFactor; }
    void setSaturationDeltaFactor(double factor) { _saturationDeltaFactor = factor; }
    double scale() const { return _scale; }
    void setScale(double scale) { _scale = scale; }

    std::shared_ptr<TKBackdropViewSettings> effectSettings() const override;

private:
    double _blurRadius = 0;
    std::shared_ptr<const TKColor> _colorTint;
    double _colorTintAlpha = 0;
    double _saturationDeltaFactor = 1;
    double _scale = 1;
};
