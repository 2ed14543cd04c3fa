#pragma once

#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "toolkit/TKPropertyAnimating.h"

// A touch-transparent view with a corner radius, kept in its layer. A radius
// changed inside a view animation block animates with the block.
class KSAnimatableCorneredView : public KSFTouchPassThroughView, public TKPropertyAnimating {
public:
    using KSFTouchPassThroughView::KSFTouchPassThroughView;

    double cornerRadius() const { return layer()->cornerRadius(); }
    void setCornerRadius(double radius) { layer()->setCornerRadius(radius); }

    bool _shouldAnimatePropertyWithKey(const std::string& key) const override {
        return key == "cornerRadius" || TKViewAnimatesPropertyByDefault(key);
    }
};
