#pragma once

#include "kestrinefoundation/KSAbstractDefaults.h"

// The pressure-touch animations of application icons: how much longer they
// last than designed, and whether the toolkit's preview-interaction
// animations run. Stored in the shell's own domain, each under its
// property's name.
class KSAppIconFirmpressDefaults final : public KSAbstractDefaults {
public:
    float animationDurationMultiplier() const;
    void setAnimationDurationMultiplier(float multiplier);
    bool enablePreviewInteractionAnimations() const;
    void setEnablePreviewInteractionAnimations(bool enabled);
    // Every value back to its default (1 and on).
    void resetAllDefaults();

private:
    void _bindAndRegisterDefaults() override;
};
