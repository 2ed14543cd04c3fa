#pragma once

#include "toolkit/TKImageView.h"

// An image view whose corner radius animates like its other properties when
// changed inside a view animation block. Main thread only.
class KSCornerAnimatingImageView final : public TKImageView {
public:
    using TKImageView::TKImageView;

    double cornerRadius() const { return layer()->cornerRadius(); }
    void setCornerRadius(double radius);
};
