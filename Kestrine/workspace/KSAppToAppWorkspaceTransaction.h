#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>
#include <vector>

class DispatchGroup;
class KSAutoPiPTransaction;
class TKLayer;
class TKView;

// The ordinary switch on the main display: from the home screen to an
// application, from one application to another, and from an application
// back home. It chooses the transition's animation, can be interrupted only
// at a moment its animation allows, and does its clean-up once the
// transaction completes instead of at the end of each layout transition.
// Main queue only.
class KSAppToAppWorkspaceTransaction : public KSToAppsWorkspaceTransaction {
public:
    static constexpr const char* kDismissToSwitcherRequester = "DismissToSwitcher";

    explicit KSAppToAppWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    // A further foreground request is absorbed only while this transaction's
    // zoom runs (begun, not finished) and no car display is active: a
    // request for the switcher while the zoom goes home, the same
    // destination again after a cancelled zoom that can restart, or the
    // place it came from while the zoom can still be cancelled.
    bool
    canPerformAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    // For the switcher: the transition's completion is held until the
    // request is performed or refused, and the zoom is cancelled.
    void prepareToPerformAdditionalTransition(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void cancelAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    // The request becomes the follow-up, without animation (the switcher
    // animates); a cancelled zoom restarts, a running one is cancelled and
    // its scene updates stopped.
    void performAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;

    // When set, completing leaves the display's white point as it is (a
    // transaction that runs this one as a step puts it right itself).
    bool preventWhitePointAdaptationStrengthUpdateOnComplete() const {
        return _preventWhitePointAdaptationStrengthUpdateOnComplete;
    }
    void setPreventWhitePointAdaptationStrengthUpdateOnComplete(bool prevent) {
        _preventWhitePointAdaptationStrengthUpdateOnComplete = prevent;
    }

    ~KSAppToAppWorkspaceTransaction() override;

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
    // switcher's cards coming in or closing onto the chosen one, the
    // layout's own animation when the primary application stays, a rotation
    // when only the orientation changes.
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override;
    // Leaving for the switcher keeps the notification and control centres;
    // a suggestion from the assistant keeps the assistant.
    std::uint64_t _serialOverlayPreDismissalOptions() const override;
    // A banner the application was opened from goes.
    void _handleApplicationDidNotChange(const std::shared_ptr<KSWorkspaceApplication>& application) override;
    void _handleApplicationUpdateScenesTransactionFailed(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;
    // Animated, the applications coming and going are told they animate;
    // the alert manager hears that an application animates in.
    void _animationWillBegin(bool animated) override;
    // The leaving application's video floats before the animation when
    // going home, alongside it, or after it for a fade-in start.
    bool _hasPreAnimationTasks() const override;
    void _performPreAnimationTasksWithCompletion(std::function<void()> completion) override;
    bool _hasPostAnimationTasks() const override;
    void _performPostAnimationTasksWithCompletion(std::function<void()> completion) override;
    void _animationDidFinish() override;
    void _animationDidRevealApplication() override { _relinquishResignActiveAssertion(); }
    void _clearAnimation() override;
    void _didComplete() override;

private:
    void _cleanUpAfterAnimation();
    // The animation for a switch from `from` to `to`, or none.
    std::shared_ptr<KSUIAnimationController>
    setupAnimationFromTo(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& from,
                          const std::vector<std::shared_ptr<KSWorkspaceApplication>>& to);
    std::shared_ptr<KSUIAnimationController>
    _animationToLauncherFrom(const std::shared_ptr<KSWorkspaceApplication>& previous);
    std::shared_ptr<KSUIAnimationController>
    _animationFromLauncherTo(const std::shared_ptr<KSWorkspaceApplication>& next);

    // The home screen over the switcher's wallpaper as the zoom home starts,
    // for the switcher's home-screen card should a dismissal to the switcher
    // interrupt the zoom. Only that dismissal draws it: most returns home end
    // without one, and a frozen copy of the layers costs far less than a
    // picture of the whole screen. The wrapper keeps the wallpaper's views,
    // which the frozen layers still draw through, alive until then.
    struct FrozenHomeScreen {
        std::shared_ptr<TKLayer> layer;
        std::shared_ptr<TKView> wrapper;
    };
    FrozenHomeScreen _frozenHomeScreenForDismissToSwitcherWithZoomDownTransitionContext(
        KSWorkspaceApplicationTransitionContext& context) const;
    // The picture of the frozen home screen, drawn now and let go (none
    // when the zoom home froze none).
    std::shared_ptr<TKView> _takeHomeScreenSnapshotViewForDismissToSwitcher();

    // Whether the application leaving asks to stay live during a swap.
    bool _fromAppWantsLiveContentForDosido() const;

    // Made anew at every layout transition.
    std::shared_ptr<KSAutoPiPTransaction> _autoPiPTransaction;
    // When the picture in picture starts: 0 before the animation, 1 during it, 2 after it.
    std::uint64_t _autoPIPTransitionOrder = 0;
    std::shared_ptr<DispatchGroup> _pipDuringSwitchTransitionTasksGroup;
    std::shared_ptr<KSUIAnimationController> _animation;
    // The swap animation inside a composed one, while the animation is chosen.
    std::shared_ptr<KSUIAnimationController> _swapAnimation;
    bool _performingDosidoWithPinnedSideSwitcherVisible = false;
    FrozenHomeScreen _homeScreenForDismissToSwitcher;
    bool _didCancelAppDismissForDismissToSwitcher = false;
    bool _deactivatingAppFromAppToAppGesture = false;
    bool _appQuitFromSwitcher = false;
    bool _animatedActivation = false;
    bool _animatedDeactivation = false;
    bool _preventWhitePointAdaptationStrengthUpdateOnComplete = false;
};
