#pragma once

#include "animations/KSUIMainScreenAnimationController.h"
#include "switcher/KSDeckSwitcherLayout.h"

#include <functional>
#include <memory>

// Brings the main display into the application switcher. It places the
// switcher's layout element over the layout it comes from, hides the element
// it replaces and lets the switcher animate its cards in: by itself, or, when
// driven by a gesture, step by step through the transition parameters.
// Main queue only.
class KSUIPresentSwitcherAnimationController final : public KSUIMainScreenAnimationController {
public:
    KSUIPresentSwitcherAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                                           bool drivenByGesture);

    bool isDrivenByGesture() const { return _drivenByGesture; }
    bool canTransitionWithTranslation() const;
    // Gesture-driven only; driving the other kind is a programming error.
    void setTransitionParameters(const KSSwitcherTransitionParameters& parameters);
    void endInteractionWithCommitment(bool commit);
    // With `endSwitcherTransition` the switcher ends its transition first.
    void endTransitionWithSuccess(bool endSwitcherTransition, bool success,
                                  std::function<void(bool)> completion);

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    void startAnimation() override;

private:
    const bool _drivenByGesture;
};
