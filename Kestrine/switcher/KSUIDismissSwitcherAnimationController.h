#pragma once

#include "animations/KSUIMainScreenAnimationController.h"
#include "scenes/KSAppView.h"
#include "switcher/KSDeckSwitcherLayout.h"

#include <functional>
#include <memory>
#include <string_view>

class KSAppSwitcherPageView;
class KSDisplayItem;
class KSOrientationTransformWrapperView;

// Takes the main display out of the application switcher onto the card being
// activated. The switcher animates its cards away (by itself, or under a
// gesture); meanwhile the application's live view is laid over its card,
// transparent, and cross-faded in once the switcher's animation has ended
// and the application is active, so the hand-over from card to application
// shows no jump. It finishes when both halves are done; an application that is
// not running, or a card that already shows the live application, needs no
// cross-fade. Main queue only.
class KSUIDismissSwitcherAnimationController final : public KSUIMainScreenAnimationController,
                                                     public KSAppViewHostRequester {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    static constexpr double kDismissalDuration = 0.5;
    static constexpr double kCrossfadeDuration = 0.35;
    static constexpr std::string_view kRotationLockReason = "com.orvane.switcher.dismiss.noRotation";
    static constexpr std::string_view kHostRequesterIdentifier = "com.orvane.switcher.dismiss.host";

    // Not driven by a gesture, onto the card the dismissal request names
    // (its primary entity's "mainSceneDisplayItem").
    static std::shared_ptr<KSUIDismissSwitcherAnimationController>
    forLeavingTheSwitcher(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);

    // The item may be none: it is then taken from the request's primary element.
    KSUIDismissSwitcherAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                           Item activatingDisplayItem, bool drivenByGesture);
    ~KSUIDismissSwitcherAnimationController() override;

    const Item& activatingDisplayItem() const { return _activatingDisplayItem; }
    bool isDrivenByGesture() const { return _drivenByGesture; }
    bool finishedSwitcherAnimation() const { return _finishedSwitcherAnimation; }
    bool finishedCrossfadingToHostView() const { return _finishedCrossfadingToHostView; }
    const std::shared_ptr<KSAppSwitcherPageView>& animatingPageView() const { return _animatingPageView; }
    const std::shared_ptr<KSAppView>& appView() const { return _appView; }

    // Gesture-driven only; driving the other kind is a programming error.
    void setTransitionParameters(const KSSwitcherTransitionParameters& parameters);
    void endTransitionWithSuccess(bool success, std::function<void(bool)> completion);

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    void startAnimation() override;

    std::string appViewRequesterIdentifier(const KSAppView&) const override {
        return std::string(kHostRequesterIdentifier);
    }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return 1; }

protected:
    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>>
    _animationProgressDependencies() const override;
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    void _prepareCrossfadeOverlay(const std::shared_ptr<KSWorkspaceApplication>& application);
    void _evaluateDependenciesForCrossfadeStart();
    void _crossfadeApp();
    void _noteSwitcherAnimationFinished();
    void _noteCrossfadeDidFinish();
    void _reportIfFinished();

    Item _activatingDisplayItem;
    std::shared_ptr<KSAppView> _appView;
    std::shared_ptr<KSOrientationTransformWrapperView> _appViewLayoutWrapper;
    std::shared_ptr<KSAppSwitcherPageView> _animatingPageView;
    const bool _drivenByGesture;
    bool _finishedSwitcherAnimation = false;
    bool _finishedCrossfadingToHostView = false;
    bool _reported = false;
};
