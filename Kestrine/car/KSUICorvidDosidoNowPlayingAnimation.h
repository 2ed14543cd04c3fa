#pragma once

#include "animations/KSUIAnimationController.h"
#include "car/KSUICorvidDosidoAnimation.h"

#include <memory>

class KSAlert;
class KSCorvidScreenController;

// The swap itself when one side is the car's now playing: it has no alert,
// hides no other application and never dismisses the assistant; it gives
// the now-playing view back at clean-up.
class KSUICorvidDosidoNowPlayingSwap final : public KSUICorvidDosidoAnimation {
public:
    using KSUICorvidDosidoAnimation::KSUICorvidDosidoAnimation;

    void startAnimation() override;
    // The now-playing scene live, or as a still picture of it now.
    static ViewSource nowPlayingView();
    static ViewSource nowPlayingSnapshotView();

protected:
    void _cleanupAnimation() override;
};

// Swaps the car screen to or from its now playing. When now playing is the
// side that arrives, the swap begins only once now playing is active (10 s
// at most). Main queue only.
class KSUICorvidDosidoNowPlayingAnimation final : public KSUIAnimationController {
public:
    static constexpr double kNowPlayingTimeout = 10.0;

    static std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
    fromNowPlayingToNowPlayingWithCorvidScreenController(
        const std::shared_ptr<KSCorvidScreenController>& controller);
    static std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
    fromNowPlayingToAppCorvidScreenController(const std::shared_ptr<KSWorkspaceApplication>& app,
                                              const std::shared_ptr<KSCorvidScreenController>& controller);
    static std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation> fromAppToNowPlayingWithCorvidScreenController(
        const std::shared_ptr<KSWorkspaceApplication>& app,
        const std::shared_ptr<KSCorvidScreenController>& controller);
    static std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
    fromNowPlayingToAlertImpersonatorCorvidScreenController(
        const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<KSCorvidScreenController>& controller);
    static std::shared_ptr<KSUICorvidDosidoNowPlayingAnimation>
    fromAlertImpersonatorToNowPlayingWithCorvidScreenController(
        const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<KSCorvidScreenController>& controller);

    explicit KSUICorvidDosidoNowPlayingAnimation(
        std::shared_ptr<KSUIAnimationControllerTransitionContextProvider> provider);

    const std::shared_ptr<KSUICorvidDosidoNowPlayingSwap>& animation() const { return _animation; }
    // The now-playing wait, when the swap waits for it.
    const std::shared_ptr<SWTransaction>& waitTransaction() const { return _wait; }

    // Both the screen controller and the views are required.
    void commonInitCorvidScreenControllerWaitForNowPlaying(
        const std::shared_ptr<KSCorvidScreenController>& corvidScreenController, bool waitForNowPlaying,
        KSUICorvidDosidoAnimation::ViewSource fromView, KSUICorvidDosidoAnimation::ViewSource toView);

protected:
    // Now playing that never comes ends the swap, and fails nothing beyond it.
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override {
        return child != _wait && KSUIAnimationController::_shouldFailForChildTransaction(child);
    }

private:
    std::shared_ptr<KSUICorvidDosidoNowPlayingSwap> _animation;
    std::shared_ptr<SWTransaction> _wait;
};
