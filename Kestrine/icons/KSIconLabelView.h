#pragma once

#include "icons/KSIconLabelImageParametersKey.h"

#include <memory>

class KSIconLabelImage;
class TKLegibilitySettings;

// A view that shows an icon's label image under legibility settings.
class KSIconLabelView {
public:
    virtual ~KSIconLabelView() = default;
    // Shows the label of `parameters`; nothing for no parameters.
    virtual void updateIconLabelWithSettingsImageParameters(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                                           const KSIconLabelImageParametersKey& parameters) = 0;
    // The label image shown; none without parameters.
    virtual const std::shared_ptr<KSIconLabelImage>& labelImage() const = 0;
};
