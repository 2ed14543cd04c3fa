/*
 * Maps key texts to orientation numbers, and those numbers to a pair mask or a half-turn partner,
 * without keeping state.
 */
#include "vistage/VGInterfaceOrientation.h"

std::int64_t VGInterfaceOrientationForString(std::string_view string) {
    // Matches are exact and case-sensitive: "portrait" gives 0.
    if (string == "Portrait") {
        return 1;
    }
    if (string == "PortraitUpsideDown") {
        return 2;
    }
    if (string == "Landscape" || string == "LandscapeRight") {
        return 3;
    }
    if (string == "LandscapeLeft") {
        return 4;
    }
    return 0;
}

std::uint64_t VGInterfaceOrientationMaskForInterfaceOrientationPair(std::int64_t orientation) {
    constexpr std::uint64_t portraitPair = (1u << 1) | (1u << 2);
    constexpr std::uint64_t landscapePair = (1u << 3) | (1u << 4);
    // 3 and 4 give bits 3 and 4 (24); all other values, 0 included, give bits 1 and 2 (6).
    return orientation == 3 || orientation == 4 ? landscapePair : portraitPair;
}

std::int64_t VGOppositeInterfaceOrientation(std::int64_t orientation) {
    switch (orientation) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    default: return 0;
    }
}
