/*
 * Keeps the duration multiplier and the preview animation switch, with shared key constants so
 * that binding, access and reset use the same names.
 */
#include "kestrinefoundation/KSAppIconFirmpressDefaults.h"

namespace {

constexpr const char* kMultiplier = "animationDurationMultiplier";
constexpr const char* kPreviewAnimations = "enablePreviewInteractionAnimations";

} // namespace

void KSAppIconFirmpressDefaults::_bindAndRegisterDefaults() {
    bindPropertiesWithDefaults({
        {kMultiplier, 1.0},
        {kPreviewAnimations, true},
    });
}

float KSAppIconFirmpressDefaults::animationDurationMultiplier() const {
    // The value is stored as a double and narrowed here; the setter widens it again.
    return static_cast<float>(doubleForProperty(kMultiplier));
}

void KSAppIconFirmpressDefaults::setAnimationDurationMultiplier(float multiplier) {
    setValueForProperty(static_cast<double>(multiplier), kMultiplier);
}

bool KSAppIconFirmpressDefaults::enablePreviewInteractionAnimations() const {
    return boolForProperty(kPreviewAnimations);
}

void KSAppIconFirmpressDefaults::setEnablePreviewInteractionAnimations(bool enabled) {
    setValueForProperty(enabled, kPreviewAnimations);
}

// Removes the stored values instead of writing the defaults, so later reads fall back to the
// registered 1.0 and true.
void KSAppIconFirmpressDefaults::resetAllDefaults() {
    removeValueForProperty(kMultiplier);
    removeValueForProperty(kPreviewAnimations);
}
