#pragma once

#include "graphics/Geometry.h"
#include "toolkit/TKControl.h"

#include <cstdint>
#include <memory>

class KSIconBlurryBackgroundView;
class TKImageView;

// The round delete button at an icon's leading top corner while the home
// screen is edited: a disc of blurred wallpaper under a white tint with an
// "X" drawn over it twice (colour burn and plus-darker). It takes touches a
// little beyond its bounds. Main thread only.
class KSCloseBoxView final : public TKControl {
public:
    // Use make: the parts go in once the box is shared.
    explicit KSCloseBoxView(const Rect& frame);
    static std::shared_ptr<KSCloseBoxView> make(const Rect& frame);

    // 27 x 27 on large tablets, else 24 x 24.
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;

    void setWallpaperRelativeCenter(const Point& center);
    // Style 2 (a light background) drops the white tint.
    void setLegibilityStyle(std::int64_t style);

private:
    std::shared_ptr<KSIconBlurryBackgroundView> _backgroundView;
    std::shared_ptr<TKView> _whiteTintView;
    std::shared_ptr<TKImageView> _xColorBurnView;
    std::shared_ptr<TKImageView> _xPlusDView;
    Point _wallpaperRelativeCenter;
};
