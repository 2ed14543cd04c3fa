#pragma once

#include "multitasking/KSDosidoAnimator.h"

// The dosido of an application switch: one application slides over the
// other, which dims (slide-over direction 0: the incoming one slides in over
// the outgoing one; 1: the outgoing one slides away and uncovers the
// incoming one, which grows back from 95 %). Each application view sits in a
// container of its own, with a black dimming view.
class KSSlideOverDosidoAnimator final : public KSDosidoAnimator {
public:
    static constexpr TimeInterval kDefaultDuration = 0.91;

    KSSlideOverDosidoAnimator(const std::shared_ptr<TKView>& parentView, TKInterfaceOrientation fromOrientation);

    std::uint64_t slideOverDirection() const { return _slideOverDirection; }
    void setSlideOverDirection(std::uint64_t direction) { _slideOverDirection = direction; }

    TimeInterval _defaultDuration() const override { return kDefaultDuration; }

    void setFromView(std::shared_ptr<TKView> view) override;
    void setToView(std::shared_ptr<TKView> view) override;

    const std::shared_ptr<TKView>& fromContainerView() const { return _fromContainerView; }
    const std::shared_ptr<TKView>& toContainerView() const { return _toContainerView; }
    const std::shared_ptr<TKView>& fromDimmingView() const { return _fromDimmingView; }
    const std::shared_ptr<TKView>& toDimmingView() const { return _toDimmingView; }

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                             std::function<void(bool finished)> completion) override;
    void _cleanupDosido() override;

private:
    std::uint64_t _slideOverDirection = 0;
    const std::shared_ptr<TKView> _fromContainerView;
    const std::shared_ptr<TKView> _toContainerView;
    const std::shared_ptr<TKView> _fromDimmingView;
    const std::shared_ptr<TKView> _toDimmingView;
};
