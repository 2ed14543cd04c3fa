#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSApplication;
class RLAppPolicy;
class RLCarDevice;
class TKScreen;
class WKSDisplay;

// Bits of a car session's interaction affordances.
inline constexpr std::uint64_t kKSCorvidInteractionAffordanceKnob = 1;
inline constexpr std::uint64_t kKSCorvidInteractionAffordanceHighFidelityTouch = 2;
inline constexpr std::uint64_t kKSCorvidInteractionAffordanceLowFidelityTouch = 4;

// Which side of the car the driver sits on.
enum class KSCorvidLayoutJustification : std::int64_t { LeftHandDrive = 0, RightHandDrive = 1 };

// What one car session is: the car and its screen, how the screen is worked,
// the vehicle, and what each application may do on it.
class KSCorvidSessionConfiguring {
public:
    virtual ~KSCorvidSessionConfiguring() = default;

    // The car policy of an application; nullptr when it declares no car support.
    virtual std::shared_ptr<RLAppPolicy> policyForApp(const KSApplication& application) = 0;
    virtual std::shared_ptr<RLCarDevice> device() const = 0;
    virtual std::uint64_t interactionAffordances() const = 0;
    virtual KSCorvidLayoutJustification layoutJustification() const = 0;
    virtual bool screenSupportsFocus() const = 0;
    virtual std::shared_ptr<WKSDisplay> display() const = 0;
    virtual std::shared_ptr<TKScreen> screen() const = 0;
    virtual Rect screenBounds() const = 0;
    virtual double screenScale() const = 0;
    virtual bool isACBackSupported() const = 0;
    virtual bool isAmbientBrightnessNighttime() const = 0;
    virtual bool isConnectedWirelessly() const = 0;
    virtual bool isGeoSupported() const = 0;
    virtual bool isKnownVehicle() const = 0;
    virtual bool isOEMIconVisible() const = 0;
    virtual bool isPairedVehicle() const = 0;
    virtual const std::optional<std::string>& layoutId() const = 0;
};
