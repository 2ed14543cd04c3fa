#pragma once

#include "workspace/KSFoyerIdleBehaviorProviding.h"

#include <cstdint>

// Whether and where the cover's pages may be scrolled sideways.
enum class KSFoyerScrollingStrategy : std::int64_t {
    Inherit = 0,
    RegionDefined = 1,
    Always = 2,
    Default = 3,
    Disabled = 4,
};

// How the cover treats incoming notifications.
enum class KSFoyerNotificationBehavior : std::int64_t {
    Inherit = 0,
    Default = 1,
    Temporary = 2,
    Disabled = 3
};

// Whether the proximity sensor is watched.
enum class KSFoyerProximityDetectionMode : std::int64_t { Inherit = 0, Default = 1, FaceContact = 2 };

// Bits of the features a behaviour switches off; a set bit restricts the feature.
using KSFoyerCapability = std::uint64_t;
// The voice assistant and voice control.
constexpr KSFoyerCapability KSFoyerCapabilityVeska = 2;
// The camera page.
constexpr KSFoyerCapability KSFoyerCapabilityCamera = 4;
// Fingerprint unlock.
constexpr KSFoyerCapability KSFoyerCapabilityTapmark = 8;
// Fingerprint unlock and bit 16 together: the cover cannot be unlocked.
constexpr KSFoyerCapability KSFoyerCapabilityUnlock = 24;
// The today page.
constexpr KSFoyerCapability KSFoyerCapabilityTodayCenter = 32;
// The control centre and the notification centre over the cover.
constexpr KSFoyerCapability KSFoyerCapabilityControlCenter = 64;
constexpr KSFoyerCapability KSFoyerCapabilityNotificationCenter = 128;
// The moving-wallpaper gesture.
constexpr KSFoyerCapability KSFoyerCapabilityShimraphotos = 256;
// The main page's media controls, the slide-up grabber of the cross-device
// suggested application and the logout button.
constexpr KSFoyerCapability KSFoyerCapabilityMediaControls = 512;
constexpr KSFoyerCapability KSFoyerCapabilityPellis = 1024;
constexpr KSFoyerCapability KSFoyerCapabilityLogout = 2048;

// What a participant says of how the cover behaves while it is shown.
class KSFoyerBehaviorProviding : public virtual KSFoyerIdleBehaviorProviding {
public:
    virtual KSFoyerScrollingStrategy scrollingStrategy() const = 0;
    virtual KSFoyerNotificationBehavior notificationBehavior() const = 0;
    virtual KSFoyerCapability restrictedCapabilities() const = 0;
    virtual KSFoyerProximityDetectionMode proximityDetectionMode() const = 0;
};
