#pragma once

#include "graphics/TKBlendMode.h"

#include <memory>

class TKColor;

// `top` composed over `bottom` (an absent colour counts as transparent black).
// Only the normal blend mode is supported; another is a programming error.
// Two fully transparent colours compose to transparent black.
std::shared_ptr<const TKColor> KSComposedColor(const std::shared_ptr<const TKColor>& top,
                                               const std::shared_ptr<const TKColor>& bottom,
                                               TKBlendMode blendMode);

// The colour the scene host paints behind an application's hosted content:
// black for an opaque application, none otherwise.
std::shared_ptr<const TKColor> KSAppBackgroundColorForStyle(bool opaque);
