#pragma once

#include "toolkit/TKView.h"

// The strip over the notification centre's status bar: a tap on it is a tap
// on the status bar, so the lists on the sheet scroll to their top.
class KSNotificationCenterScrollToTopView final : public TKView {
public:
    using TKView::TKView;

    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
};
