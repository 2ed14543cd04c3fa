#pragma once

#include "car/KSUICorvidScreenAnimationController.h"

#include <memory>

class KSAlert;
class TKView;

// An application on the car screen shrinking away to nothing while a car
// alert comes up over it: it scales to nothing and, from 40 % of the way,
// fades out. The timing comes from the application's deactivation
// settings (its start time, duration and delay), else 0.4 s (0.5 s on a
// tablet) at once. What shrinks is the alert's view when an alert stands in
// for the application, the live car scene of an application that finished
// launching in front, else a still picture of it. Main queue only.
class KSUICorvidAnimationZoomDownApp final : public KSUICorvidScreenAnimationController {
public:
    static constexpr const char* kHostSuspensionAnimationName = "AnimateHostSuspension";
    static constexpr const char* kZoomFadeAnimationName = "ZoomFade";

    // The application entity is required ("the 'app' parameter must be valid -> app=%@").
    KSUICorvidAnimationZoomDownApp(std::shared_ptr<KSWorkspaceApplication> app,
                                   std::shared_ptr<KSCorvidScreenController> corvidScreenController,
                                   std::shared_ptr<KSAlert> alertImpersonator = nullptr);

    bool prefersLayerHostSnapshot() const { return animationDelay() == 0; }
    double animationDuration() const;
    // A media time; 0 starts after `animationDelay`.
    double animationStartTime() const;
    double animationDelay() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    const std::shared_ptr<TKView>& viewToAnimate() const { return _viewToAnimate; }

    void startAnimation() override;
    // The scale animation has ended, finished or not.
    void animationDidStopFinished(bool finished);

protected:
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<KSAlert> _alertImpersonator;
    std::shared_ptr<TKView> _viewToAnimate;
};
