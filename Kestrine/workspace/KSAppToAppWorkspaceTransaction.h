#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>
#include <vector>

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
    // The animation a caller suggested for the transition, used once; else
    // the one that fits the switch: the zoom out of the tapped icon for a
    // launch from the home screen, the zoom back into it going home, the
    // layout's own animation when the primary application stays, a rotation
    // when only the orientation changes.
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
    // The animation for a switch from `from` to `to`, or none.
    std::shared_ptr<KSUIAnimationController>
    _setupAnimationFromTo(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& from,
                          const std::vector<std::shared_ptr<KSWorkspaceApplication>>& to);
    std::shared_ptr<KSUIAnimationController>
    _animationToLauncherFrom(const std::shared_ptr<KSWorkspaceApplication>& previous);
    std::shared_ptr<KSUIAnimationController>
    _animationFromLauncherTo(const std::shared_ptr<KSWorkspaceApplication>& next);

    std::shared_ptr<KSUIAnimationController> _animation;
    bool _deactivatingAppFromAppToAppGesture = false;
    bool _appQuitFromSwitcher = false;
};
