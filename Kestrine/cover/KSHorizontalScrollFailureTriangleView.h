#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class KSHorizontalScrollFailureRecognizer;

// One wedge of the corridor the horizontal failure recognizer allows a drag,
// for its debug area: drawn in yellow beside the band of free vertical
// travel, from the start point out to the side of the view it points to, up
// to the recognizer's angle.
class KSHorizontalScrollFailureTriangleView final : public TKView {
public:
    enum Style : std::int32_t { Top = 0, Bottom = 1 };

    // `maxVerticalOffset` is the band's half height at `point`, measured in `view`.
    KSHorizontalScrollFailureTriangleView(Style style, const KSHorizontalScrollFailureRecognizer& recognizer,
                                          const Point& point, double maxVerticalOffset,
                                          const std::shared_ptr<TKView>& view, bool pointingRight);

    Style style() const { return _style; }
    bool isPointingRight() const { return _pointingRight; }

    void drawRect(const Rect& rect) override;

private:
    Style _style;
    bool _pointingRight;
};
