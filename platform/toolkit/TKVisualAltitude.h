#pragma once

// How far, in points, a view that floats above its superview (an icon over
// its page) seems to stand off it: the distance its parallax slides.
inline constexpr double TKVisualAltitudeFloatingAboveSuperview = 10.0;
