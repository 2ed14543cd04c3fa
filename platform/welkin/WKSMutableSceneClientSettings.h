#pragma once

#include "welkin/WKSSceneClientSettings.h"

#include "foundation/Value.h"

#include <string_view>

// Client settings that a client fills in before handing an immutable copy to
// its scene.
//
// A client can also write them as a property-list dictionary (a simulated
// application's scripted client settings). Each key sets one field:
//   "StatusBarStyle", "DefaultStatusBarStyle", "CompatibilityMode",
//   "ControlCenterRevealMode", "NotificationCenterRevealMode",
//   "BackgroundStyle"                 integers
//   "StatusBarContextID"              integer 0...4294967295
//   "ProximityDetectionModes"         integer, not negative (a bit set)
//   "InterfaceOrientation", "PreferredInterfaceOrientation"
//                                     integer 0...4 (0: unknown)
//   "SupportedInterfaceOrientations"  array of integers 1...4
//   "StatusBarHidden", "DefaultStatusBarHidden",
//   "DeviceOrientationEventsEnabled", "IdleTimerDisabled"   booleans
//   "DefaultPNGName", "PreferredSceneHostIdentifier"        strings
//   "DefaultPNGExpirationTime"        number of seconds since the reference
//                                     date (infinity: never), not NaN
//   "PreferredLevel"                  finite number
//   "PrimaryWindowOverlayInsets"      dictionary of the numbers "Top",
//                                     "Left", "Bottom" and "Right" (absent: 0)
//   "OtherSettings"                   dictionary: each key sets that other
//                                     setting
// A key that is not one of these, or whose value is of the wrong kind or out
// of range, is logged and left out; the other keys still apply.
class WKSMutableSceneClientSettings : public WKSSceneClientSettings {
public:
    static constexpr std::string_view kStatusBarStyleKey = "StatusBarStyle";
    static constexpr std::string_view kStatusBarHiddenKey = "StatusBarHidden";
    static constexpr std::string_view kStatusBarContextIDKey = "StatusBarContextID";
    static constexpr std::string_view kDefaultStatusBarStyleKey = "DefaultStatusBarStyle";
    static constexpr std::string_view kDefaultStatusBarHiddenKey = "DefaultStatusBarHidden";
    static constexpr std::string_view kDefaultPNGNameKey = "DefaultPNGName";
    static constexpr std::string_view kDefaultPNGExpirationTimeKey = "DefaultPNGExpirationTime";
    static constexpr std::string_view kCompatibilityModeKey = "CompatibilityMode";
    static constexpr std::string_view kDeviceOrientationEventsEnabledKey = "DeviceOrientationEventsEnabled";
    static constexpr std::string_view kInterfaceOrientationKey = "InterfaceOrientation";
    static constexpr std::string_view kSupportedInterfaceOrientationsKey = "SupportedInterfaceOrientations";
    static constexpr std::string_view kIdleTimerDisabledKey = "IdleTimerDisabled";
    static constexpr std::string_view kProximityDetectionModesKey = "ProximityDetectionModes";
    static constexpr std::string_view kControlCenterRevealModeKey = "ControlCenterRevealMode";
    static constexpr std::string_view kNotificationCenterRevealModeKey = "NotificationCenterRevealMode";
    static constexpr std::string_view kBackgroundStyleKey = "BackgroundStyle";
    static constexpr std::string_view kPrimaryWindowOverlayInsetsKey = "PrimaryWindowOverlayInsets";
    static constexpr std::string_view kPreferredLevelKey = "PreferredLevel";
    static constexpr std::string_view kPreferredSceneHostIdentifierKey = "PreferredSceneHostIdentifier";
    static constexpr std::string_view kPreferredInterfaceOrientationKey = "PreferredInterfaceOrientation";
    static constexpr std::string_view kOtherSettingsKey = "OtherSettings";

    WKSMutableSceneClientSettings() = default;
    explicit WKSMutableSceneClientSettings(const WKSSceneClientSettings& other)
        : WKSSceneClientSettings(other) {}

    // Sets the fields the dictionary names (keys above). A null value
    // changes nothing; any other value that is not a dictionary is logged
    // and changes nothing.
    void applyDictionary(const Value& dictionary);

    using WKSSceneClientSettings::setBackgroundStyle;
    using WKSSceneClientSettings::setCompatibilityMode;
    using WKSSceneClientSettings::setControlCenterRevealMode;
    using WKSSceneClientSettings::setDefaultPNGExpirationTime;
    using WKSSceneClientSettings::setDefaultPNGName;
    using WKSSceneClientSettings::setDefaultStatusBarHidden;
    using WKSSceneClientSettings::setDefaultStatusBarStyle;
    using WKSSceneClientSettings::setDeviceOrientationEventsEnabled;
    using WKSSceneClientSettings::setIdleTimerDisabled;
    using WKSSceneClientSettings::setInterfaceOrientation;
    using WKSSceneClientSettings::setNotificationCenterRevealMode;
    using WKSSceneClientSettings::setOtherSettingForKey;
    using WKSSceneClientSettings::setPreferredInterfaceOrientation;
    using WKSSceneClientSettings::setPreferredLevel;
    using WKSSceneClientSettings::setPreferredSceneHostIdentifier;
    using WKSSceneClientSettings::setPrimaryWindowOverlayInsets;
    using WKSSceneClientSettings::setProximityDetectionModes;
    using WKSSceneClientSettings::setStatusBarContextID;
    using WKSSceneClientSettings::setStatusBarHidden;
    using WKSSceneClientSettings::setStatusBarStyle;
    using WKSSceneClientSettings::setSupportedInterfaceOrientations;
};
