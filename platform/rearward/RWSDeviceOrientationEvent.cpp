/*
 * Classifies and names device orientations by their numeric value, and describes an orientation
 * event with that name beside its number. The checks and the name table rely on the enum's values
 * running from 0 to 6 without gaps.
 */
#include "rearward/RWSDeviceOrientationEvent.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <array>

bool RWSDeviceOrientationIsValid(int orientation) {
    return orientation >= static_cast<int>(RWSDeviceOrientation::Unknown) &&
           orientation <= static_cast<int>(RWSDeviceOrientation::FaceDown);
}

bool RWSDeviceOrientationIsNonFlat(RWSDeviceOrientation orientation) {
    // A range test on the enum's order: Unknown (0) lies below it, FaceUp (5) and FaceDown (6)
    // above.
    return orientation >= RWSDeviceOrientation::Portrait &&
           orientation <= RWSDeviceOrientation::LandscapeRight;
}

std::string RWSDeviceOrientationName(RWSDeviceOrientation orientation) {
    static constexpr std::array<const char*, 7> names = {
        "Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "FaceUp", "FaceDown"};
    const int value = static_cast<int>(orientation);
    // An enum can hold a number it has no name for, so this guards the array index: 7 gives
    // "Invalid (7)".
    if (!RWSDeviceOrientationIsValid(value)) {
        return "Invalid (" + std::to_string(value) + ")";
    }
    return names[static_cast<std::size_t>(value)];
}

std::string RWSDeviceOrientationEvent::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(RWSDeviceOrientationName(_orientation) + " (" +
                                     std::to_string(static_cast<int>(_orientation)) + ")",
                                 "orientation");
    builder.appendDoubleWithName(_timestamp, "timestamp");
    return builder.build();
}
