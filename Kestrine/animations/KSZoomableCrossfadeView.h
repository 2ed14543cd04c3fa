#pragma once

#include "animations/KSZoomableView.h"

#include "toolkit/TKPropertyAnimating.h"

#include <functional>
#include <memory>

class SWUIAnimationFactory;

// Crossfades once from a start view to an end view, both kept the size of
// this view so that it can be zoomed and moved as a whole while the fade
// runs. The start view is above the end view and takes no touches during the
// fade. A translucent pair fades the end view in and the start view out at
// the same time on mirrored curves; an opaque pair only fades the start view
// out over the end view. The owner removes the view after the completion.
// Main thread only.
class KSZoomableCrossfadeView final : public KSZoomableView, public TKPropertyAnimating {
public:
    static constexpr double kDefaultDuration = 0.35;

    static std::shared_ptr<KSZoomableCrossfadeView>
    crossfadeViewWithStartView(std::shared_ptr<TKView> startView, std::shared_ptr<TKView> endView, bool translucent);

    // Use crossfadeViewWithStartView, which also installs both views.
    KSZoomableCrossfadeView(std::shared_ptr<TKView> startView, std::shared_ptr<TKView> endView, bool translucent);

    const std::shared_ptr<TKView>& startView() const { return _startView; }
    const std::shared_ptr<TKView>& endView() const { return _endView; }
    bool isTranslucent() const { return _translucent; }
    bool isCrossfaded() const { return _crossfaded; }

    const std::shared_ptr<const SWUIAnimationFactory>& animationFactory() const { return _animationFactory; }
    void setAnimationFactory(std::shared_ptr<const SWUIAnimationFactory> factory) {
        _animationFactory = std::move(factory);
    }
    bool allowsGroupOpacityDuringCrossfade() const { return _allowsGroupOpacityDuringCrossfade; }
    void setAllowsGroupOpacityDuringCrossfade(bool allows) { _allowsGroupOpacityDuringCrossfade = allows; }
    // Whether a translucent fade runs on the mirrored curves rather than the factory's own.
    bool adaptsAnimationFactoryTimingFunction() const { return _adaptsAnimationFactoryTimingFunction; }
    void setAdaptsAnimationFactoryTimingFunction(bool adapts) { _adaptsAnimationFactoryTimingFunction = adapts; }

    // Only the first call fades; a later one does nothing and never calls its completion.
    void crossfadeWithCompletion(std::function<void()> completion);

    void layoutSubviews() override;
    // Its depth animates with the view.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;

private:
    const std::shared_ptr<TKView> _startView;
    const std::shared_ptr<TKView> _endView;
    const bool _translucent;
    std::shared_ptr<const SWUIAnimationFactory> _animationFactory;
    bool _crossfaded = false;
    bool _allowsGroupOpacityDuringCrossfade = true;
    bool _adaptsAnimationFactoryTimingFunction = true;
};
