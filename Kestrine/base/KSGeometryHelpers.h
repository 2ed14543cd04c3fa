/*
 * Flips each inset's sign: a top of 4 becomes -4.
 */
#pragma once

#include "graphics/Geometry.h"

inline EdgeInsets KSEdgeInsetsNegate(const EdgeInsets& insets) {
    return {-insets.top, -insets.left, -insets.bottom, -insets.right};
}
