#pragma once

#include "car/KSUICorvidStartupAnimation.h"

#include <cstdint>
#include <memory>
#include <vector>

class KSCorvidLockOutView;
class SWUIAnimationFactory;

// From one lock-out screen (or none) to another: the old screen fades out,
// then the parts of the new one (title, image, message, button) slide up
// into place and fade in one after the other. Interrupted at any point, it
// leaves the new screen fully shown.
class KSUICorvidStartupToLockoutAnimation final : public KSUICorvidStartupAnimation {
public:
    static constexpr double kFadeOutDuration = 0.3;
    static constexpr double kSlideDuration = 0.75;
    static constexpr double kDelayIncrement = 0.05;
    static constexpr double kFirstOffset = 50;
    static constexpr double kOffsetIncrement = 15;
    static constexpr double kDelayWithoutPreviousScreen = 0.08;

    KSUICorvidStartupToLockoutAnimation(std::shared_ptr<TKView> fromLockoutView,
                                        std::shared_ptr<KSCorvidLockOutView> toLockoutView,
                                        std::shared_ptr<KSCorvidScreenController> corvidScreenController);

    const std::shared_ptr<KSCorvidLockOutView>& toLockoutView() const { return _toLockoutView; }
    // The parts that slide up, in order.
    const std::vector<std::shared_ptr<TKView>>& viewsToSlideUp() const { return _viewsToSlideUp; }
    double _animationDuration() const;
    double _animationDelay() const;
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

    void startAnimation() override;

protected:
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

private:
    static void _finishViewForSlideUp(TKView& view);
    void
    _slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(const std::shared_ptr<SWUIAnimationFactory>& slide,
                                                           const std::shared_ptr<SWUIAnimationFactory>& fade,
                                                           double increment);
    void _noteSignificantAnimationFinished();
    std::vector<std::shared_ptr<TKView>> _listedViews() const;

    std::vector<std::shared_ptr<TKView>> _viewsToSlideUp;
    const std::shared_ptr<KSCorvidLockOutView> _toLockoutView;
    std::uint64_t _significantAnimationsRemaining = 0;
};
