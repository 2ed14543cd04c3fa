#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <string>

// How the device is held, as its motion sensors see it. Landscape left has
// the device's bottom (its home button) on the right, the way an interface in
// landscape right is shown; the numbers of the four upright orientations are
// those of the interface orientations they match.
enum class RWSDeviceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// 0...6.
bool RWSDeviceOrientationIsValid(int orientation);
// The four upright orientations, 1 to 4.
bool RWSDeviceOrientationIsNonFlat(RWSDeviceOrientation orientation);
// "Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft",
// "LandscapeRight", "FaceUp", "FaceDown"; "Invalid (n)" otherwise.
std::string RWSDeviceOrientationName(RWSDeviceOrientation orientation);

// A change of the device orientation, delivered to the orientation-events
// client: the new orientation and when it happened (media time).
class RWSDeviceOrientationEvent final : public Object {
public:
    RWSDeviceOrientationEvent(RWSDeviceOrientation orientation, TimeInterval timestamp)
        : _orientation(orientation), _timestamp(timestamp) {}

    RWSDeviceOrientation orientation() const { return _orientation; }
    TimeInterval timestamp() const { return _timestamp; }

    // "<RWSDeviceOrientationEvent: 0x...; orientation = LandscapeLeft (3); timestamp = 2.5>"
    std::string description() const override;

private:
    RWSDeviceOrientation _orientation;
    TimeInterval _timestamp;
};
