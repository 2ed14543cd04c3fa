#pragma once

#include "icons/KSIconLabelView.h"
#include "toolkit/TKImageView.h"

#include <memory>

class KSIconLabelImage;

// A label shown as its bare image, for labels that need no shadow.
class KSIconSimpleLabelView final : public TKImageView, public KSIconLabelView {
public:
    // The settings play no part in a bare image.
    explicit KSIconSimpleLabelView(const std::shared_ptr<const TKLegibilitySettings>& settings);
    ~KSIconSimpleLabelView() override;

    void updateIconLabelWithSettingsImageParameters(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                   const KSIconLabelImageParametersKey& parameters) override;
    const std::shared_ptr<KSIconLabelImage>& labelImage() const override { return _labelImage; }

private:
    std::shared_ptr<KSIconLabelImage> _labelImage;
};
