#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKImage;
class TKImageView;
class TKLegibilitySettings;

// The shadow that keeps `image` legible over a background of `settings`: the
// image's shape in the settings' shadow colour, as opaque as `strength`
// (clamped to 0...1), softened by a blur, and so kLegibilityShadowOutset
// points larger than the image on every side. Same scale as the image.
inline constexpr double kLegibilityShadowOutset = 3;
std::shared_ptr<TKImage> TKLegibilityShadowImage(const TKImage& image, const TKLegibilitySettings& settings,
                                                 double strength);

// An image kept legible over a wallpaper: the image over its shadow image,
// the shadow centred on it and spilling past the view's bounds, which are the
// image's. Made for the settings and strength its shadows are made with.
// Main thread.
class TKLegibilityView : public TKView {
public:
    // Use withSettingsStrengthImageShadowImage: it adds the image views.
    TKLegibilityView(std::shared_ptr<const TKLegibilitySettings> settings, double strength);
    static std::shared_ptr<TKLegibilityView>
    withSettingsStrengthImageShadowImage(std::shared_ptr<const TKLegibilitySettings> settings, double strength,
                                         std::shared_ptr<TKImage> image, std::shared_ptr<TKImage> shadowImage);

    const std::shared_ptr<const TKLegibilitySettings>& settings() const { return _settings; }
    double strength() const { return _strength; }
    const std::shared_ptr<TKImage>& image() const;
    const std::shared_ptr<TKImage>& shadowImage() const;
    // Without a shadow image the image shows alone.
    void setImageShadowImage(std::shared_ptr<TKImage> image, std::shared_ptr<TKImage> shadowImage);
    // The image over the shadow the view's own settings and strength make of
    // it; alone without settings, at strength 0 or without an image.
    void setImageWithItsShadow(std::shared_ptr<TKImage> image);
    // New settings; a shadow the view made itself is made again for them.
    void updateForChangedSettings(std::shared_ptr<const TKLegibilitySettings> settings);

    // The image's size; zero without one.
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    std::shared_ptr<const TKLegibilitySettings> _settings;
    double _strength;
    bool _makesItsShadow = false;
    std::shared_ptr<TKImageView> _shadowImageView;
    std::shared_ptr<TKImageView> _imageView;
};
