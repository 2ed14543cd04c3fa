#pragma once

#include <memory>

class KSWorkspaceApplication;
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
    // Whether an application comes on screen live rather than as a picture:
    // it asks to be animated without one, or it runs already and is shown
    // neither with a launch image of its own nor for a URL.
    static bool requiresLiveHostView(const KSWorkspaceApplication& application);
};
