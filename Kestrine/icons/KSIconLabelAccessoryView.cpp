/*
 * Draws a small dot by stacking two tinted copies of one image, each composited with its own
 * filter. The constructor fixes size and type, and the dots are added in a second step by make();
 * a view constructed directly stays empty.
 */
#include "icons/KSIconLabelAccessoryView.h"

#include "base/KSResourceImage.h"
#include "icons/KSIconLabelAccessoryViewMap.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKImageFilling.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKImageView.h"

#include <array>
#include <memory>

namespace {

// The dot of one type in its two tints, made once per type.
struct DotImages {
    std::shared_ptr<TKImage> lighter;
    // Fainter than its partner: for type 2 the alpha is 0.398 against 0.62.
    std::shared_ptr<TKImage> darker;
};

DotImages makeDotImages(const TKColor& lighter, const TKColor& darker) {
    const std::shared_ptr<TKImage> dot = KSResourceImageNamed("icons", "IconNewDot");
    // Without the resource both tints stay null.
    if (!dot) {
        return {};
    }
    return {TKImageFilledWithColor(*dot, lighter), TKImageFilledWithColor(*dot, darker)};
}

const DotImages& dotImagesForType(std::int64_t type) {
    // Both pairs are made on the first call, whichever type asks, and are kept from then on.
    static const DotImages recentlyUpdated =
        makeDotImages(TKColor(0, 0.393, 1, 1), TKColor(0, 0.393, 1, static_cast<double>(0.1F)));
    static const DotImages beta = makeDotImages(TKColor(0.992, 0.51, 0.031, 0.62), TKColor(0.992, 0.51, 0.031, 0.398));
    // Anything but 1 means type 2 here, because _addDotViews() lets no other type through.
    return type == 1 ? recentlyUpdated : beta;
}

std::shared_ptr<TKImageView> layerView(const std::shared_ptr<TKImage>& image, const std::string& filter,
                                       const Rect& bounds) {
    auto view = std::make_shared<TKImageView>(image);
    view->setFrame(bounds);
    view->layer()->setCompositingFilter(filter);
    return view;
}

} // namespace

KSIconLabelAccessoryView::KSIconLabelAccessoryView(std::int64_t labelAccessoryType)
    : TKView(Rect{{0, 0}, KSIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(labelAccessoryType)}),
      _labelAccessoryType(labelAccessoryType) {
    // With group blending the dots would be composited among themselves first, and their filters
    // would not reach what lies behind the view.
    layer()->setAllowsGroupBlending(false);
}

void KSIconLabelAccessoryView::_addDotViews() {
    if (_labelAccessoryType != 1 && _labelAccessoryType != 2) {
        return;
    }
    const DotImages& images = dotImagesForType(_labelAccessoryType);
    addSubview(layerView(images.lighter, TKCompositingFilterPlusLighter, bounds()));
    addSubview(layerView(images.darker, TKCompositingFilterPlusDarker, bounds()));
}
