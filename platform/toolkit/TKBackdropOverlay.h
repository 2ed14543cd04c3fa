#pragma once

#include <cstdint>

// The blend mode of a view drawn as a backdrop overlay
// (TKView::_setDrawsAsBackdropOverlayWithBlendMode) that lightens what lies
// behind it: plus-lighter.
inline constexpr std::int64_t TKBackdropOverlayPlusLighter = 3;
