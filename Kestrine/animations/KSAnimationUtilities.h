#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSSceneLayoutAnimationWrapperView;
class KSSceneLayoutElementAnimationWrapperView;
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
    // A copy of the main display's applications for an animation of the
    // running layout transition: as they are shown now, or as they were
    // before it when `leavingState`. None, and an error logged under the
    // animation's name, while no layout transition runs.
    static std::shared_ptr<KSSceneLayoutAnimationWrapperView>
    mainDisplayAnimationWrapperView(const std::string& animationName, bool leavingState);
    // Shows the applications of `wrapper` whose element identifiers are
    // `liveIdentifiers` live, and the others as pictures; `eachLive`, when
    // given, is told of every live one first.
    static void showWrappedApplicationsLiveOrAsPictures(
        const KSSceneLayoutAnimationWrapperView& wrapper, const std::vector<std::string>& liveIdentifiers,
        const std::function<void(KSSceneLayoutElementAnimationWrapperView&)>& eachLive = nullptr);
};
