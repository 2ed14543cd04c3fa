#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKColor;

// A view that shows what lies below it, blurred and tinted, under its own
// content: frosted glass. The renderer takes the picture drawn so far under
// the view's bounds (whatever lies behind it, lower windows included), blurs
// it, lays the tint over it and clips it to the view's rounded bounds.
class TKBackdropView : public TKView {
public:
    static constexpr double kDefaultBlurRadius = 10;

    TKBackdropView();
    explicit TKBackdropView(const Rect& frame);

    // The blur's standard deviation in points; negative radii are taken as 0.
    double blurRadius() const { return _blurRadius; }
    void setBlurRadius(double radius);
    // Laid over the blurred picture; none (nullptr) by default.
    std::shared_ptr<const TKColor> tintColor() const { return _tintColor; }
    void setTintColor(std::shared_ptr<const TKColor> color) { _tintColor = std::move(color); }

private:
    double _blurRadius = kDefaultBlurRadius;
    std::shared_ptr<const TKColor> _tintColor;
};
