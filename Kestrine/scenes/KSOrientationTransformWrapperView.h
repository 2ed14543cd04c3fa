#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"

#include <memory>

// Holds content laid out in an interface orientation other than that of the
// view it sits in (the container orientation, portrait unless set): each
// content view fills the wrapper as seen in the content orientation, turned
// into the wrapper.
class KSOrientationTransformWrapperView : public TKView {
public:
    using TKView::TKView;

    void addContentView(const std::shared_ptr<TKView>& view);

    TKInterfaceOrientation contentOrientation() const { return _contentOrientation; }
    void setContentOrientation(TKInterfaceOrientation orientation);
    TKInterfaceOrientation containerOrientation() const { return _containerOrientation; }
    void setContainerOrientation(TKInterfaceOrientation orientation);

    void layoutSubviews() override;

private:
    TKInterfaceOrientation _contentOrientation = TKInterfaceOrientation::Portrait;
    TKInterfaceOrientation _containerOrientation = TKInterfaceOrientation::Portrait;
};
