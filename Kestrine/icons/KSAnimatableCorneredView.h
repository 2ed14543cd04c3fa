#pragma once

#include "kestrinefoundation/KSFTouchPassThroughView.h"

// A touch-transparent view with a corner radius, kept in its layer.
class KSAnimatableCorneredView : public KSFTouchPassThroughView {
public:
    using KSFTouchPassThroughView::KSFTouchPassThroughView;

    double cornerRadius() const { return layer()->cornerRadius(); }
    void setCornerRadius(double radius) { layer()->setCornerRadius(radius); }
};
