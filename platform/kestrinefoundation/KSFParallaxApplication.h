#pragma once

#include <memory>

class KSFParallaxSettings;
class TKView;

// Makes the view slide with the device's tilt by the settings: every motion
// effect of the view is replaced by one per tilt axis that moves its layer's
// transform by half the slide pixels each way, in the slide direction.
void KSFApplyParallaxSettingsToView(const KSFParallaxSettings& settings, const std::shared_ptr<TKView>& view);
// The same with the slide scaled by `factor`: 0 leaves the view still, with
// effects that move it nowhere in place of the ones it had.
void KSFApplyParallaxSettingsToViewWithFactor(const KSFParallaxSettings& settings, const std::shared_ptr<TKView>& view,
                                              double factor);
