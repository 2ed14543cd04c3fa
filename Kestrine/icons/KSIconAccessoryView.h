#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIcon.h"
#include "icons/KSReusableView.h"

#include <functional>

// A view shown at an icon's corner (the badge), recycled by the accessory view map.
class KSIconAccessoryView : public KSReusableView {
public:
    using Block = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    // `preparation` runs once the new state is laid out, before the animation;
    // `animation` inside it; `completion` with whether it finished. Each may be missing.
    virtual void configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
        const KSIcon& icon, KSIconLocation location, bool highlighted, Block preparation, Block animation,
        Completion completion) = 0;
    virtual void configureForIconLocationHighlighted(const KSIcon& icon, KSIconLocation location,
                                                     bool highlighted) = 0;
    // Where the view's origin goes for an icon image of `iconBounds`.
    virtual Point accessoryOriginForIconBounds(const Rect& iconBounds) const = 0;
    virtual bool displayingAccessory() const = 0;
    virtual void setAccessoryBrightness(double brightness) = 0;
};
