#pragma once

#include "homescreen/KSIconListPageControl.h"

// The car launcher's page dots: plain white circles, the current page's
// opaque and the others at 30 %, drawn at the car screen's scale.
class KSCorvidIconListPageControl final : public KSIconListPageControl {
public:
    static constexpr double kIndicatorDiameter = 7;
    static constexpr double kOtherPagesAlpha = 0.3;

    using KSIconListPageControl::KSIconListPageControl;

    double scale() const { return _scale; }
    void setScale(double scale) { _scale = scale; }

    std::shared_ptr<TKImage> _iconListIndicatorImage(bool current) const override;

private:
    double _scale = 1;
};
