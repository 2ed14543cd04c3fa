#pragma once

#include <cstdint>

// How a window's content turns with the interface, as the window asks its
// delegate before a rotation: whether the turn animates, whether the content
// is clipped to the window while it turns, and how the content goes over
// (1 a cross-fade of the content before and after, 0 the content itself
// turned). A delegate changes what it wants changed and leaves the rest.
struct TKRotationContentSettings {
    bool animatesRotation = true;
    bool clipsContentToBounds = false;
    std::int32_t contentTransitionStyle = 1;
};
