#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The tunable settings of side-by-side and slide-over multitasking: feature
// switches (each only counts while the device runs side applications),
// debugging aids and tuning values. Its defaults do not reach KSUISettings's,
// so it does not follow prototyping changes.
class KSTrellisSettings : public KSUISettingsSubclass<KSTrellisSettings> {
public:
    Setting<bool> enableSideApps{this, "enableSideApps"};
    Setting<bool> enablePinningSideApps{this, "enablePinningSideApps"};
    Setting<bool> enableBreadcrumbs{this, "enableBreadcrumbs"};
    // Nothing reads it.
    Setting<std::string> desiredBundleIdentifier{this, "desiredBundleIdentifier"};
    // Tints every layout element view with a colour of its own.
    Setting<bool> debugSceneColors{this, "debugSceneColors"};
    // What the rotation of application views shows: its centre, the rotated
    // regions coloured, those regions clipped; and a zoom out by the factor
    // (1: none) while it turns.
    Setting<bool> debugRotationCenter{this, "debugRotationCenter"};
    Setting<bool> debugColorRotationRegions{this, "debugColorRotationRegions"};
    Setting<bool> clipRotationRegions{this, "clipRotationRegions"};
    Setting<double> zoomOutRotationFactor{this, "zoomOutRotationFactor"};
    // The scene layout's rotation lasts the window rotation duration times this.
    Setting<double> rotationSlowdownFactor{this, "rotationSlowdownFactor"};
    // Free space above and below the side-app grabber where a pull is accepted at once.
    Setting<double> spaceAroundSideGrabberToAllowPullIn{this, "spaceAroundSideGrabberToAllowPullIn"};
    // Scene rotations fence their animations.
    Setting<bool> fencesRotation{this, "fencesRotation"};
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

    // true when a rotation debugging aid is on or the zoom-out factor is not 1.
    bool anyRotationDebuggingEnabled() const;

    // Every switch on, no debugging aids.
    void setDefaultValues() override;

    // "Trellis": feature toggles (pinning only while side applications are
    // on), debugging aids, tweaks, animations, the resizing gesture, the gap
    // swipe, then "Restore Defaults".
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
