#pragma once

#include "toolkit/TKView.h"

// The root view of the home-screen window: inside a window it always takes
// the window's bounds, whatever frame it is given. Main thread only.
class KSHomeScreenView final : public TKView {
public:
    using TKView::TKView;

    void setFrame(const Rect& frame) override;
    void didMoveToWindow() override;
};
