#pragma once

#include "graphics/Transform3D.h"

#include <optional>

// The transform `fraction` of the way from `from` to `to`: both are taken
// apart into scale, skew, rotation, translation and perspective (in the
// order a point meets them), the parts interpolated (the rotation as a
// quaternion along the shorter arc) and composed again. When either end
// flattens space and cannot be taken apart, the matrices are interpolated
// element by element.
Transform3D TKInterpolateTransform(const Transform3D& from, const Transform3D& to, double fraction);

// The transform that undoes `transform`; nullopt when it flattens space.
std::optional<Transform3D> TKInvertTransform(const Transform3D& transform);
