#pragma once

#include "toolkit/TKView.h"

// The root view of the bulletin window: touches on it, not on its content,
// go to the windows below.
class KSBulletinRootView final : public TKView {
public:
    using TKView::TKView;
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
};
