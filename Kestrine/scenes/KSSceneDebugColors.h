#pragma once

#include "graphics/TKColor.h"

#include <memory>

// The next colour of the fixed palette that tints scene views while the
// scene debug colours are on, cycling through it, at alpha 0.25.
std::shared_ptr<const TKColor> KSNextSceneDebugColor();
