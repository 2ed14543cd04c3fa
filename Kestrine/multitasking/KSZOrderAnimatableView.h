#pragma once

#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

// A plain view whose depth (its layer's "zPosition") changes animate inside
// a view animation, as its other animatable properties do. Main thread only.
class KSZOrderAnimatableView final : public TKView, public TKPropertyAnimating {
public:
    using TKView::TKView;

    double zPosition() const;
    void setZPosition(double zPosition);

    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
};
