#pragma once

#include "roadlink/RLCarDevice.h"

#include "graphics/Geometry.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TKImage;

// The picture of one of the car screen's built-in icons (now playing, the
// car maker's) in an icon image format at the car screen's scale. The car
// maker's icon is its own prerendered icon when the car offers one; else the
// shell's canvas for it, "CarDisplayCanvasIcon-<identifier>", with the car
// maker's logo, in white, in its middle. None when a step gives nothing.
std::shared_ptr<TKImage> KSCorvidBuiltInIconImage(std::string_view leafIdentifier, int format, double screenScale,
                                                  const std::vector<RLCarDevice::OEMIcon>& oemIcons);

// Which of the car maker's icons best fits `expectedPixels`: a prerendered
// one over any other, then the smallest at least as large as expected, or
// the largest while none is; an exact prerendered fit ends the search. None
// when the car offers none (or only pictures too large to take).
std::optional<std::size_t> KSCorvidBestOEMIconIndex(const std::vector<RLCarDevice::OEMIcon>& icons,
                                                    const Size& expectedPixels);
