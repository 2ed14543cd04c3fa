#pragma once

#include <memory>

class TKMediaTimingFunction;

// Curves shared by several transitions.
class KSAnimationUtilities final {
public:
    KSAnimationUtilities() = delete;

    // The curve of pushing and popping a page of content.
    static std::shared_ptr<const TKMediaTimingFunction> timingFunctionForPushAndPop();
};
