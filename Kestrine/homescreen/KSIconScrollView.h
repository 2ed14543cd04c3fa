#pragma once

#include "toolkit/TKScrollView.h"
#include "toolkit/TKScrollViewDelegate.h"

#include <memory>

class KSIconScrollView;

// A delegate of the scroll view that pages icon lists, told around the
// moment the view stops tracking a touch that was taken away from it.
class KSIconScrollViewDelegate : public TKScrollViewDelegate {
public:
    virtual void iconScrollViewWillCancelTouchTracking(KSIconScrollView& scrollView) = 0;
    virtual void iconScrollViewDidCancelTouchTracking(KSIconScrollView& scrollView) = 0;
};

// The paged scroll view of the folder views' icon lists.
class KSIconScrollView : public TKScrollView {
public:
    using TKScrollView::TKScrollView;

    // Tells a delegate that is a KSIconScrollViewDelegate before and after.
    bool cancelTouchTracking() override;
};
