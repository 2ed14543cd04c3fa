#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class TKColor;

// The one-pixel hairline between notification content and what lies below
// it. Its colour and its blending over the backdrop follow the enhanced
// background contrast setting and the graphics quality; it keeps the height
// it was made with whatever frame it is given. Subclasses change the colour.
class KSNotificationSeparatorView : public TKView {
public:
    // 0 translucent white, 1 grey blended over the backdrop (full graphics
    // quality), 2 opaque white (enhanced contrast).
    static std::int64_t separatorViewModeForCurrentState();
    static constexpr std::int64_t kModeBlendedOverBackdrop = 1;
    // Exactly one pixel of the main screen high.
    static std::shared_ptr<KSNotificationSeparatorView> separatorForCurrentState();
    static std::shared_ptr<KSNotificationSeparatorView> separatorWithScreenScaleMode(double scale,
                                                                                     std::int64_t mode);

    // The mode is not kept: colour and blending always come from the current state.
    KSNotificationSeparatorView(const Rect& frame, std::int64_t mode);

    double height() const { return _height; }
    virtual std::shared_ptr<const TKColor> color() const;
    // 0 normal, 3 overlay.
    virtual std::int64_t blendMode() const;
    // Owners call it again when the contrast setting changes.
    void updateForCurrentState();

    // Only the origin and the width are taken.
    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;

private:
    double _height;
};
