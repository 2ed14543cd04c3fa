#include "settings/KSIconZoomSettings.h"

#include "deviceinfo/DeviceInfo.h"

namespace {

constexpr std::string_view kTwoPhaseZoomCapability = "two-phase-icon-zoom";

} // namespace

void KSIconZoomSettings::setDefaultValues() {
    KSIconAnimationSettings::setDefaultValues();
    labelAlphaWithZoom = true;
    useTwoPhases = false;
}

std::shared_ptr<KSAnimationSettings> KSIconZoomSettings::centralAnimationSettingsWithAdditionalDelays() const {
    auto settings = KSIconAnimationSettings::centralAnimationSettingsWithAdditionalDelays();
    if (useTwoPhases()) {
        settings->delay = settings->delay() + phaseTwoDelay();
    }
    return settings;
}

bool KSIconZoomSettings::isTwoPhaseZoomDevice() {
    return DeviceInfo::capabilityAnswer(kTwoPhaseZoomCapability).asBool().value_or(false);
}
