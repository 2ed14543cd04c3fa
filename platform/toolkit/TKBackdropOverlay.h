#pragma once

#include <cstdint>

// The blend modes of a view drawn as a backdrop overlay
// (TKView::_setDrawsAsBackdropOverlayWithBlendMode): how it composes with
// what lies behind it.
// Not an overlay: drawn as any other view.
inline constexpr std::int64_t TKBackdropOverlayNone = 0;
// Drawn over what lies behind it.
inline constexpr std::int64_t TKBackdropOverlaySourceOver = 1;
// Darkens what lies behind it: plus-darker.
inline constexpr std::int64_t TKBackdropOverlayPlusDarker = 2;
// Lightens what lies behind it: plus-lighter.
inline constexpr std::int64_t TKBackdropOverlayPlusLighter = 3;
