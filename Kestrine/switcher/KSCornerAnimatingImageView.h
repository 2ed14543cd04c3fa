#pragma once

#include "toolkit/TKImageView.h"
#include "toolkit/TKPropertyAnimating.h"

// An image view whose corner radius animates like its other properties when
// changed inside a view animation block. Main thread only.
class KSCornerAnimatingImageView final : public TKImageView, public TKPropertyAnimating {
public:
    using TKImageView::TKImageView;

    double cornerRadius() const { return layer()->cornerRadius(); }
    void setCornerRadius(double radius) { layer()->setCornerRadius(radius); }

    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
};
