#pragma once

#include <memory>

class SWAnimationSettings;
class TKMediaTimingFunction;

// Curves and timings shared by several transitions.
class KSAnimationUtilities final {
public:
    KSAnimationUtilities() = delete;

    // The curve of pushing and popping a page of content.
    static std::shared_ptr<const TKMediaTimingFunction> timingFunctionForPushAndPop();
    // The tunable timing of the fades that stand in for motion under reduced motion.
    static std::shared_ptr<const SWAnimationSettings> reducedMotionAnimationSettings();
};
