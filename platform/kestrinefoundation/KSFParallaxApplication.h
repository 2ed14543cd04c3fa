#pragma once

#include <memory>

class KSFParallaxSettings;
class TKView;

// Makes the view slide with the device's tilt by the settings: every motion
// effect of the view is replaced by one per tilt axis that moves its layer's
// transform by half the slide pixels each way, in the slide direction.
void KSFApplyParallaxSettingsToView(const KSFParallaxSettings& settings, const std::shared_ptr<TKView>& view);
