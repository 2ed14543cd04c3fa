#pragma once

#include "icons/KSIconLabelImageParametersKey.h"

#include <memory>

class TKLegibilitySettings;
class TKView;

// Chooses how an icon view shows its label.
class KSIconLabelViewFactory {
public:
    // A legibility label view when the settings' style is not 0 or the label
    // needs a shadow, else a simple one; not interactive, already showing the label.
    static std::shared_ptr<TKView> iconLabelViewWithSettingsImageParameters(
        const std::shared_ptr<const TKLegibilitySettings>& settings, const KSIconLabelImageParametersKey& parameters);
};
