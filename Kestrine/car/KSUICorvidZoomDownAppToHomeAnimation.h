#pragma once

#include "car/KSUICorvidLauncherZoomAnimation.h"

// An application (or the car alert standing in for it) back to the car
// launcher: it zooms down into its launcher icon at once, and the status
// bar's separator comes back as it lands. Without anything to zoom the
// launcher's icons still fly in. Main queue only.
class KSUICorvidZoomDownAppToHomeAnimation : public KSUICorvidLauncherZoomAnimation {
public:
    // The application entity is required ("the 'app' parameter must be valid -> app=%@").
    KSUICorvidZoomDownAppToHomeAnimation(std::shared_ptr<KSWorkspaceApplication> app,
                                         std::shared_ptr<KSAlert> alert,
                                         std::shared_ptr<KSCorvidScreenController> corvidScreenController);

protected:
    void _prepareAnimation() override;
    std::shared_ptr<KSWorkspaceApplication> _zoomingApp() const override { return deactivatingApp(); }
    std::string _iconIdentifier() const override;
    double _startFraction() const override { return 1; }
    std::uint64_t _crossfadeType() const override { return 2; }
    bool _keepsReferenceIconFocus() const override { return false; }
    bool _ignoresInvalidationWhileWaiting() const override { return false; }
    void _beforeZoomStep() override { _hideTransitioningFromPrimaryElementView(); }
    void _animateZoomWithCompletion(KSIconAnimator::Completion completion) override;
};

// The car's now playing back to the launcher, into the icon of the
// application that was playing.
class KSUICorvidZoomDownNowPlayingToHomeAnimation final : public KSUICorvidZoomDownAppToHomeAnimation {
public:
    using KSUICorvidZoomDownAppToHomeAnimation::KSUICorvidZoomDownAppToHomeAnimation;

protected:
    std::shared_ptr<TKView> _newViewToAnimate() override;
    void _cleanupHosting() override;
};
