#pragma once

#include <functional>
#include <memory>
#include <string>

class KSLockOverlayContext;
class KSLockScreenViewController;
class SWUIAnimationFactory;

// One change of the overlay on top of the older lock screen: the old top
// overlay's view fades out and the new one's in, the lock content hides
// behind the full-screen overlays (priority 5), and each overlay holds the
// lock-content underlay under its own requester name while it is on top.
// Main thread only.
class KSLockOverlayTransition {
public:
    static constexpr std::uint64_t kFullScreenPriority = 5;

    // "OverlayContext:<address>": each record's own name while it lives.
    static std::string underlayRequesterNameForContext(const std::shared_ptr<KSLockOverlayContext>& context);

    KSLockOverlayTransition(std::shared_ptr<KSLockOverlayContext> from, std::shared_ptr<KSLockOverlayContext> to,
                            std::shared_ptr<KSLockScreenViewController> lockScreenVC);

    // No factory: at once. The completion runs once the new overlay is in.
    void performTransitionWithAnimationFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                         std::function<void()> completion);

private:
    std::shared_ptr<KSLockOverlayContext> _from;
    std::shared_ptr<KSLockOverlayContext> _to;
    std::shared_ptr<KSLockScreenViewController> _lockScreenVC;
};
