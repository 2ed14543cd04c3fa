#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

// Posted by the current device, on the main thread, each time its orientation changes.
inline constexpr std::string_view TKDeviceOrientationDidChangeNotification =
    "TKDeviceOrientationDidChangeNotification";

// How the device is held: 0 unknown, the four upright orientations with the
// numbers of the interface orientations they match (1 portrait, 2 upside
// down, 3 and 4 the two landscape ones), 5 face up, 6 face down.
enum class TKDeviceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// The device the process runs on, as the toolkit knows it. Its orientation
// follows the device's motion as the event server reports it, to every
// process alike. Main thread only.
class TKDevice final : public Object {
public:
    static std::shared_ptr<TKDevice> currentDevice();

    TKDeviceOrientation orientation() const { return _orientation; }
    // For the event server: a change posts TKDeviceOrientationDidChangeNotification
    // with the device as its object; a value outside 0...6 is refused (logged).
    void _setOrientation(int orientation);

private:
    TKDeviceOrientation _orientation = TKDeviceOrientation::Portrait;
};
