#pragma once

#include "toolkit/TKBlurEffect.h"

#include <memory>

// The dark blur drawn at low graphics quality, for devices that cannot
// afford the full one behind the side switcher.
class KSLowQualityDarkBlurEffect final : public TKBlurEffect {
public:
    KSLowQualityDarkBlurEffect() : TKBlurEffect(TKBlurEffectStyle::Dark) {}

    std::shared_ptr<TKBackdropViewSettings> effectSettings() const override;
};
