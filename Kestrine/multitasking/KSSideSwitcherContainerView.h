#pragma once

#include "scenes/KSLayoutElementContainerView.h"

#include <memory>

class KSOrientationTransformWrapperView;

// The side switcher's view: its card list as content over a background (the
// dark blur, or nothing beside a pinned application) that turns with the
// container's orientation. It has no side-switcher grabber of its own.
// Call init() once after making it.
class KSSideSwitcherContainerView final : public KSLayoutElementContainerView {
public:
    using KSLayoutElementContainerView::KSLayoutElementContainerView;
    void init() override;

    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    void setBackgroundView(const std::shared_ptr<TKView>& view);

    void setOrientation(TKInterfaceOrientation orientation) override;
    // The bounds at the origin, the sides exchanged in landscape.
    Rect contentRectForLayout() const;
    void layoutSubviews() override;

private:
    std::shared_ptr<KSOrientationTransformWrapperView> _backgroundWrapperView;
    std::shared_ptr<TKView> _backgroundView;
};
