#pragma once

#include "welkin/WKSSceneSettings.h"

// Scene settings that the host (or the shell, for the host) fills in before
// handing an immutable copy to a scene.
class WKSMutableSceneSettings : public WKSSceneSettings {
public:
    WKSMutableSceneSettings() = default;
    explicit WKSMutableSceneSettings(const WKSSceneSettings& other) : WKSSceneSettings(other) {}

    using WKSSceneSettings::addIgnoreOcclusionReason;
    using WKSSceneSettings::removeIgnoreOcclusionReason;
    using WKSSceneSettings::setBackgrounded;
    using WKSSceneSettings::setCanShowAlerts;
    using WKSSceneSettings::setDeviceOrientationEventsEnabled;
    using WKSSceneSettings::setDisplayIdentity;
    using WKSSceneSettings::setForcedStatusBarForegroundTransparent;
    using WKSSceneSettings::setFrame;
    using WKSSceneSettings::setIgnoreOcclusionReasons;
    using WKSSceneSettings::setInterfaceOrientation;
    using WKSSceneSettings::setLevel;
    using WKSSceneSettings::setOccluded;
    using WKSSceneSettings::setStatusBarStyleOverridesToSuppress;
    using WKSSceneSettings::setUnderLock;
};
