#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class KSFullScreenAlert;
class KSApplication;
class KSUIAnimationController;
class KSLayoutElement;
class KSSceneLayoutViewController;
class KSViewControllerTransitionContext;
class KSWorkspaceTransitionRequest;
class SWAnimationSettings;

// Decides which white-point adaptivity styles suit what the main display
// shows and hands them to the display's white-point controller. Styles are 0
// (standard) to 4 (game); -1 stands for none. Two ways:
// - a state update: the active alert's style, else those of the layout's
//   primary and side applications, else standard; the transactions call it
//   when they complete;
// - a transition: the styles of what a request leaves and of what it brings,
//   with how far the change has gone, so the display blends along with the
//   transition's animation or a gesture.
// It keeps nothing but the main display's layout controller: every update
// works the styles out again. Main thread only.
class KSSceneLayoutWhitePointAdaptationController final : public Object {
public:
    // Made on first use; nullptr on a display without white-point
    // adaptation, where nothing is ever sent.
    static std::shared_ptr<KSSceneLayoutWhitePointAdaptationController> create();
    KSSceneLayoutWhitePointAdaptationController();

    // Applies the styles of the screen now, with the default animation
    // settings (or `settings`, when given).
    void updateWhitePointAdaptationStrength();
    void updateWhitePointAdaptationStrengthWithAnimationSettings(
        const std::shared_ptr<const SWAnimationSettings>& settings);
    // Along with a transition's animation: while interactive, from and to
    // are its percent complete; otherwise 0 to 1 (1 to 0 once cancelled),
    // with the settings of its animation factory.
    void updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestAnimationTransitionContext(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
        const std::shared_ptr<KSViewControllerTransitionContext>& context);
    // While a gesture runs (interactive, from = to = the progress) and when
    // it ends (from the progress to 1 or 0).
    void
    updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, double fromPercentage,
        double toPercentage, const std::shared_ptr<const SWAnimationSettings>& settings, bool interactive);

private:
    using ApplicationSet = std::vector<std::shared_ptr<KSApplication>>;

    void _updateWhitePointAdaptationStrengthWithAnimationSettings(
        const std::shared_ptr<const SWAnimationSettings>& settings);
    void
    _updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsCancelledInteractive(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& request, double fromPercentage,
        double toPercentage, const std::shared_ptr<const SWAnimationSettings>& settings, bool cancelled,
        bool interactive);
    void
    _updateWhitePointAdaptationStrengthWithFromApplicationsToApplicationsFromAlertToAlertFromPercentageToPercentageAnimationSettingsInteractive(
        const std::optional<ApplicationSet>& fromApplications,
        const std::optional<ApplicationSet>& toApplications,
        const std::shared_ptr<KSFullScreenAlert>& fromAlert,
        const std::shared_ptr<KSFullScreenAlert>& toAlert, double fromPercentage, double toPercentage,
        const std::shared_ptr<const SWAnimationSettings>& settings, bool interactive);
    static std::int64_t
    _whitePointAdaptivityStyleForLayoutElement(const std::shared_ptr<KSLayoutElement>& element);
    static std::shared_ptr<KSApplication>
    _applicationForLayoutElement(const std::shared_ptr<KSLayoutElement>& element);
    static bool _isInteractiveUpdateEnabled();

    const std::shared_ptr<KSSceneLayoutViewController> _layoutViewController;

    friend class KSSceneLayoutWhitePointAdaptationControllerTestApi;

    // The styles of the layout's primary and side applications that are
    // valid; nothing when neither is.
    std::optional<std::vector<std::int64_t>> _whitePointAdaptivityStylesForLayoutState() const;
    // The active alert's style; -1 without one.
    static std::int64_t _whitePointAdaptivityStyleForActiveAlert();
    static std::shared_ptr<const SWAnimationSettings> _defaultAnimationSettings();
};

// Has the display's white point follow the transition of `animation` for
// `request`, as long as the transition runs. Nothing without an animation or
// on a display that cannot adapt.
void KSSceneLayoutWhitePointAdaptationFollowAnimation(
    const std::shared_ptr<KSUIAnimationController>& animation,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
