#include "settings/KSTrellisSettings.h"

#include "settings/KSSettingsHost.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The tablets that draw the resize interface's snapshots and blurs slowly
// enough to need a pause between its phases.
constexpr std::array<std::string_view, 1> kModelsPausingBetweenResizeSteps = {"Slabra5,3"};

} // namespace

bool KSTrellisSettings::modelPausesBetweenResizeSteps(const std::optional<std::string>& productType) {
    return productType && std::ranges::find(kModelsPausingBetweenResizeSteps, *productType) !=
                              kModelsPausingBetweenResizeSteps.end();
}

void KSTrellisSettings::setDefaultValues() {
    enableSideApps = true;
    enablePinningSideApps = true;
    enableBreadcrumbs = true;
    spaceAroundSideGrabberToAllowPullIn = 125.0;
    millisecondsBetweenResizeSteps =
        modelPausesBetweenResizeSteps(KSSettingsHost::shared() ? KSSettingsHost::shared()->productType()
                                                               : std::nullopt)
            ? kMillisecondsBetweenResizeStepsOnSlowerModels
            : 0;
    slideOffResizeThreshold = 20.0;
    gapSwipeBuffer = 40.0;
}
