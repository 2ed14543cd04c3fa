#pragma once

#include "icons/KSIconLabelView.h"
#include "toolkit/TKView.h"

#include <memory>

class KSIconLabelImage;
class KSIconLabelLegibilityImage;
class TKImage;
class TKImageView;

// A label over its legibility shadow. The white label bitmap is tinted with
// the settings' primary colour, except that emoji over a light wallpaper
// keep their own colours.
class KSIconLegibilityLabelView final : public TKView, public KSIconLabelView {
public:
    explicit KSIconLegibilityLabelView(const std::shared_ptr<const TKLegibilitySettings>& settings);
    ~KSIconLegibilityLabelView() override;

    void updateIconLabelWithSettingsImageParameters(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                   const KSIconLabelImageParametersKey& parameters) override;

    const KSIconLabelImageParametersKey& imageParameters() const { return _imageParameters; }
    const std::shared_ptr<KSIconLabelImage>& labelImage() const override { return _labelImage; }
    const std::shared_ptr<KSIconLabelLegibilityImage>& legibilityImage() const { return _legibilityImage; }
    // What is shown: the label (tinted or not) and the shadow.
    std::shared_ptr<TKImage> image() const;
    std::shared_ptr<TKImage> shadowImage() const;
    bool usesColorFilters() const { return _usesColorFilters; }

private:
    void _installImageViewsIfNeeded();
    void _apply();

    std::shared_ptr<const TKLegibilitySettings> _settings;
    KSIconLabelImageParametersKey _imageParameters;
    std::shared_ptr<KSIconLabelImage> _labelImage;
    std::shared_ptr<KSIconLabelLegibilityImage> _legibilityImage;
    std::shared_ptr<TKImageView> _shadowView;
    std::shared_ptr<TKImageView> _labelView;
    bool _usesColorFilters = false;
};
