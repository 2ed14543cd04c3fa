#pragma once

#include "graphics/Transform3D.h"
#include "toolkit/TKMotionEffect.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

// What the view's motion effects move its layer by with the device tilted
// fully one way (1), the other (-1) or not at all (0) on both axes.
inline Transform3D tiltedTransform(const TKView& view, double tilt) {
    Transform3D transform;
    for (const auto& effect : TKMotionEffects::sharedInstance()->motionEffectsForView(view)) {
        for (const auto& [keyPath, value] : effect->keyPathsAndRelativeValuesForViewerOffset(Point{tilt, tilt})) {
            EXPECT_EQ(keyPath, "layer.transform");
            transform = transform.concat(value.transformValue());
        }
    }
    return transform;
}
