#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKEvent;

// A view that takes no touches itself: a touch that lands on it and on none
// of its subviews goes to whatever lies behind it. Its subviews take theirs
// as usual. A base for overlays that cover the screen but only some of
// whose pieces are interactive.
class KSFTouchPassThroughView : public TKView {
public:
    using TKView::TKView;

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override;
};
