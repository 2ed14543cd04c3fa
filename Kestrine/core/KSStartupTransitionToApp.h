#pragma once

#include "core/KSBaseStartupTransition.h"

#include <memory>

class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class RWSDisplayRenderOverlay;

// The first screen is the application of the context's launch URL, fading in
// from black, or from under the last run's picture when one is on screen. When no application opens the URL (or the workspace refuses
// it) the home screen comes up instead, so that the start-up still ends.
class KSStartupTransitionToApp final : public KSBaseStartupTransition {
public:
    static constexpr double kFadeDuration = 0.5;

    explicit KSStartupTransitionToApp(std::shared_ptr<const KSStartupTransitionContext> context);

    void performTransitionWithCompletionBlock(std::function<void()> completionBlock) override;

private:
    // Over the last run's picture, the application launches in its
    // orientation when it would come up that way and the shell shows it too.
    static void _launchInOverlayOrientationIfItFits(KSWorkspaceApplicationTransitionContext& applicationContext,
                                                    KSWorkspaceApplication& entity,
                                                    const std::shared_ptr<RWSDisplayRenderOverlay>& overlay);
};
