#pragma once

#include "multitasking/KSDosidoAnimator.h"

#include <memory>

class KSCorvidScreenController;

// The car's side-by-side swap: the arriving view stands left of the leaving
// one, the pair slides right by the arriving view's width and the gap
// (from the right-hand edge layout on a right-hand-drive car), and sinks
// back and comes forward again on the way. Main thread only.
class KSCarDosidoAnimator final : public KSDosidoAnimator {
public:
    static constexpr const char* kDepthAnimationKey = kZPositionInOutAnimationKey;
    static constexpr double kDefaultDuration = 0.5;

    KSCarDosidoAnimator(const std::shared_ptr<TKView>& parentView, TKInterfaceOrientation fromOrientation,
                        std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    static double defaultDuration() { return kDefaultDuration; }

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                             std::function<void(bool finished)> completion) override;
    void _cleanupDosido() override;

private:
    const std::shared_ptr<KSCorvidScreenController> _screenController;
};
