#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <optional>
#include <string>

// The tunable settings of side-by-side multitasking. Each switch only counts
// while the workspace's side-by-side switch is on.
class KSTrellisSettings : public KSUISettingsSubclass<KSTrellisSettings> {
public:
    Setting<bool> enableSideApps{this, "enableSideApps"};
    Setting<bool> enablePinningSideApps{this, "enablePinningSideApps"};
    Setting<bool> enableBreadcrumbs{this, "enableBreadcrumbs"};
    // Free space above and below the side-app grabber where a pull is accepted at once.
    Setting<double> spaceAroundSideGrabberToAllowPullIn{this, "spaceAroundSideGrabberToAllowPullIn"};
    // Tints every layout element view with a colour of its own.
    Setting<bool> debugSceneColors{this, "debugSceneColors"};
    // The pause between the later phases of showing the resize interface (0: none).
    Setting<std::uint64_t> millisecondsBetweenResizeSteps{this, "millisecondsBetweenResizeSteps"};
    // How far the divider must move to turn a floating side application's slide-off into a resize.
    Setting<double> slideOffResizeThreshold{this, "slideOffResizeThreshold"};
    // How wide a strip along the gap between two side-by-side scenes belongs
    // to neither, so that system swipes starting there reach the shell.
    Setting<double> gapSwipeBuffer{this, "gapSwipeBuffer"};

    // The pause on the device models whose rendering needs it between the resize steps.
    static constexpr std::uint64_t kMillisecondsBetweenResizeStepsOnSlowerModels = 85;
    // Whether the device model (its product type) pauses between the resize steps.
    static bool modelPausesBetweenResizeSteps(const std::optional<std::string>& productType);

    // Every switch on. Does not call KSUISettings's, so the object does not
    // follow prototyping changes.
    void setDefaultValues() override;
};
