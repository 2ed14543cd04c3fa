#pragma once

#include "scenes/KSAppView.h"

#include <memory>

// The owner of the app views that animation wrappers make: the lowest
// priority of the shell's requesters, so the live content stays with the
// views that really show the application unless nothing else asks for it.
// It holds nothing: each layout controller has its own.
class KSAnimationWrapperHostRequester final : public KSAppViewHostRequester {
public:
    static constexpr const char* kRequesterIdentifier = "KSSceneLayoutAnimationPlaceholder";

    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return 0; }
};
