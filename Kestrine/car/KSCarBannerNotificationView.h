#pragma once

#include "toolkit/TKView.h"

// The view of the car banner presenter. It holds the banner cell, and lets
// every touch that does not land on the cell through to the windows below.
class KSCarBannerNotificationView final : public TKView {
public:
    using TKView::TKView;

    // The cell under the point, or nothing.
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
};
