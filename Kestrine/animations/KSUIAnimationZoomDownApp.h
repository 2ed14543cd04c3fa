#pragma once

#include "animations/KSUIAnimationZoomApp.h"

#include <memory>

class KSSceneLayoutElementAnimationWrapperView;

// The zoom-down of the scrunch gesture: the application's view shrinks to
// nothing at the centre of the screen and fades in the last part of the
// zoom while the home screen comes back. Its creator enables stepping and
// then asks for the side application's animation, stepped with it.
class KSUIAnimationZoomDownApp final : public KSUIAnimationZoomApp {
public:
    // What the view shrinks to.
    static constexpr double kVanishingScale = 0.0001;
    // The fade takes the last 0.6 of the zoom.
    static constexpr double kFadeStartFraction = 0.4;

    explicit KSUIAnimationZoomDownApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);
    ~KSUIAnimationZoomDownApp() override;

    // With a side application in the layout left, its animation runs as a
    // stepped child with this animation's settings.
    void setupInteractiveSideAppAnimationIfNecessary();
    bool _prefersSceneSnapshot() const override { return false; }
    // The primary application's copy that shrinks; there from preparation to clean-up.
    const std::shared_ptr<KSSceneLayoutElementAnimationWrapperView>& primaryAppView() const { return _primaryAppView; }

protected:
    void _prepareAnimation() override;
    void startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<KSSceneLayoutElementAnimationWrapperView> _primaryAppView;
};
