/*
 * Stacks the close box from four parts, back to front: a blurred disc, a white tint, and the same
 * X drawn twice with different compositing filters. The constructor configures the parts, make
 * puts them into the box, and layoutSubviews sizes the disc and centres the X. The wallpaper
 * centre is stored as well as forwarded, so that a layout can hand it to the blur again. The
 * legibility style changes just two opacities and needs no new layout.
 */
#include "icons/KSCloseBoxView.h"

#include "base/KSResourceImage.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKImageFilling.h"
#include "icons/KSIconBlurryBackgroundView.h"
#include "icons/KSIconImageFormat.h"
#include "settings/KSIconColorSettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"

#include <cmath>

namespace {

constexpr double kTouchOutset = 9;
constexpr double kDefaultTintAlpha = 0.42;

// Made once: the "X" of the box.
const std::shared_ptr<TKImage>& closeBoxXImage() {
    // The device test runs on the first call, and its answer holds for the rest of the process.
    static const std::shared_ptr<TKImage> image =
        KSResourceImageNamed("icons", KSIconDeviceIsLargeTablet() ? "IconCloseBoxXLarge" : "IconCloseBoxX");
    return image;
}

// Made once: the "X" in white 0.3, for the colour-burn layer.
const std::shared_ptr<TKImage>& flattenedCloseBoxXImage() {
    // If the X failed to load, this stays null too, rather than dereferencing a null image.
    static const std::shared_ptr<TKImage> image =
        closeBoxXImage() ? TKImageFilledWithColor(*closeBoxXImage(), TKColor(0.3, 1)) : nullptr;
    return image;
}

std::shared_ptr<TKImageView> xView(const std::shared_ptr<TKImage>& image, const std::string& filter) {
    auto view = std::make_shared<TKImageView>(image);
    view->layer()->setCompositingFilter(filter);
    view->setUserInteractionEnabled(false);
    return view;
}

// Centres a size in `bounds` on whole points.
Rect centred(const Size& size, const Rect& bounds) {
    // With a 9-point X in a 24-point box the left edge is 12 - 4.5 = 7.5, floored to 7.
    return Rect::make(std::floor(bounds.midX() - size.width / 2), std::floor(bounds.midY() - size.height / 2),
                      size.width, size.height);
}

} // namespace

KSCloseBoxView::KSCloseBoxView(const Rect& frame)
    : TKControl(frame), _backgroundView(std::make_shared<KSIconBlurryBackgroundView>(Rect{})),
      _whiteTintView(std::make_shared<TKView>()), _xColorBurnView(xView(flattenedCloseBoxXImage(), TKCompositingFilterColorBurn)),
      _xPlusDView(xView(closeBoxXImage(), TKCompositingFilterPlusDarker)) {
    _backgroundView->setWantsBlurEvaluator(
        [](const KSIconColorSettings& settings) { return settings.blurryCloseBoxes(); });
    _backgroundView->setUserInteractionEnabled(false);
    _whiteTintView->setBackgroundColor(TKColor::whiteColor());
    _whiteTintView->setAlpha(kDefaultTintAlpha);
    _whiteTintView->setUserInteractionEnabled(false);
    _xPlusDView->setAlpha(0.3);
}

std::shared_ptr<KSCloseBoxView> KSCloseBoxView::make(const Rect& frame) {
    auto box = std::make_shared<KSCloseBoxView>(frame);
    // Order matters: a later subview lies above an earlier one, so the X must follow the tint and
    // the tint the blur.
    for (const std::shared_ptr<TKView>& part :
         {std::static_pointer_cast<TKView>(box->_backgroundView), box->_whiteTintView,
          std::static_pointer_cast<TKView>(box->_xColorBurnView), std::static_pointer_cast<TKView>(box->_xPlusDView)}) {
        box->addSubview(part);
    }
    return box;
}

Size KSCloseBoxView::sizeThatFits(const Size&) const { return KSIconDeviceIsLargeTablet() ? Size{27, 27} : Size{24, 24}; }

void KSCloseBoxView::layoutSubviews() {
    TKControl::layoutSubviews();
    const bool large = KSIconDeviceIsLargeTablet();
    // The disc leaves one point free on every side of the size from sizeThatFits (1 + 22 + 1 = 24,
    // 1 + 25 + 1 = 27), and the radius is half the side, which makes it a circle.
    const double side = large ? 25 : 22;
    const double radius = large ? 12.5 : 11;
    const Rect disc = Rect::make(1, 1, side, side);
    _backgroundView->setFrame(disc);
    _backgroundView->setClipsToBounds(true);
    _backgroundView->layer()->setCornerRadius(radius);
    _backgroundView->setWallpaperRelativeCenter(_wallpaperRelativeCenter);
    _whiteTintView->setFrame(disc);
    _whiteTintView->layer()->setCornerRadius(radius);
    for (const auto& view : {_xColorBurnView, _xPlusDView}) view->setFrame(centred(view->bounds().size, bounds()));
}

bool KSCloseBoxView::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>&) {
    // A 24 x 24 box at the origin takes points from -9 to 33 on both axes, a 42-point square.
    const Rect grown = Rect::make(bounds().minX() - kTouchOutset, bounds().minY() - kTouchOutset,
                                  bounds().width() + 2 * kTouchOutset, bounds().height() + 2 * kTouchOutset);
    return grown.containsPoint(point);
}

void KSCloseBoxView::setWallpaperRelativeCenter(const Point& center) {
    _wallpaperRelativeCenter = center;
    _backgroundView->setWallpaperRelativeCenter(center);
}

void KSCloseBoxView::setLegibilityStyle(std::int64_t style) {
    _whiteTintView->setAlpha(style == 2 ? 0 : kDefaultTintAlpha);
    _xPlusDView->setAlpha(style == 2 ? 0.3 : 0.22);
}
