#pragma once

#include <cstdint>
#include <string_view>

// Interface orientations as the library stores them: 1 portrait, 2 portrait
// upside down, 3 landscape right, 4 landscape left, 0 unknown. A mask has the
// bit 1 << orientation.

// The orientation named by a launch-image key ("Portrait",
// "PortraitUpsideDown", "Landscape", "LandscapeLeft", "LandscapeRight");
// 0 for any other text. Plain "Landscape" is landscape right.
std::int64_t VGInterfaceOrientationForString(std::string_view string);

// The mask of the orientation and its half-turn partner: portrait and upside
// down share a launch image, as do the two landscapes. Unknown counts as portrait.
std::uint64_t VGInterfaceOrientationMaskForInterfaceOrientationPair(std::int64_t orientation);

// The orientation half a turn from the given one: portrait and upside down
// swap, as do the two landscapes; anything else gives unknown (0).
std::int64_t VGOppositeInterfaceOrientation(std::int64_t orientation);
