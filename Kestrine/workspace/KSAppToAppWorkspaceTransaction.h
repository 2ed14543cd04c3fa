#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>

// The ordinary switch on the main display: from the home screen to an
// application, from one application to another, and from an application
// back home. It chooses the transition's animation, can be interrupted only
// at a moment its animation allows, and does its clean-up once the
// transaction completes instead of at the end of each layout transition.
// Main queue only.
class KSAppToAppWorkspaceTransaction : public KSToAppsWorkspaceTransaction {
public:
    explicit KSAppToAppWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

protected:
    void _begin() override;
    bool _canBeInterrupted() const override;
    bool shouldPerformToAppStateCleanupOnCompletion() const override { return false; }
    // Not after an application-to-application gesture that goes home: the
    // gesture shows the home screen itself.
    bool shouldRestoreKestrineContentOnCleanup() const override;
    bool shouldAnimateOrientationChangeOnCompletion() const override { return !_deactivatingAppFromAppToAppGesture; }
    void _beginTransition() override;
    // A call left: the application it interrupted is no longer waiting for it.
    void _synchronizeWithSceneUpdates() override;
    bool _transitionWasCancelled() const override;
    bool _willPerformAnimation() const override { return toAndFromAppsDiffer(); }
    // The animation a caller suggested for the transition, used once.
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override;
    // A banner the application was opened from goes.
    void _handleApplicationDidNotChange(const std::shared_ptr<KSWorkspaceApplication>& application) override;
    void _handleApplicationUpdateScenesTransactionFailed(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;
    void _animationDidRevealApplication() override { _relinquishResignActiveAssertion(); }
    void _clearAnimation() override;
    void _didComplete() override;

private:
    void _cleanUpAfterAnimation();

    std::shared_ptr<KSUIAnimationController> _animation;
    bool _deactivatingAppFromAppToAppGesture = false;
};
