#pragma once

#include "core/KSBaseStartupTransition.h"

// The first screen is the home screen: a request takes the main display home
// (a side application leaves) and the icons fly in.
class KSStartupTransitionToHome final : public KSBaseStartupTransition {
public:
    explicit KSStartupTransitionToHome(std::shared_ptr<const KSStartupTransitionContext> context);

    void performTransitionWithCompletionBlock(std::function<void()> completionBlock) override;

    // The request of the home destination, also the fallback of others; false
    // when the workspace refused it.
    static bool requestHomeScreen(const std::shared_ptr<KSMainWorkspace>& workspace,
                                   const std::shared_ptr<const KSStartupTransitionContext>& context,
                                   std::function<void()> completionBlock);
};
