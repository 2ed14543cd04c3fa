/*
 * Stacks an application's icon image over its centred name and, on request, slips a blurred dark
 * view beneath the image. After make() has added the two lasting subviews, measuring and layout
 * both ask the image view and the label for their sizes and put kLabelSpacing between them, so a
 * change to one has to be made in the other. The border view exists just while the border is
 * shown, and layout keeps it fitted to the image.
 */
#include "multitasking/KSSceneViewAppIconView.h"

#include "icons/KSIcon.h"
#include "icons/KSIconImageView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBorderCornerRadius = 39.6794;
constexpr double kBorderOpacity = 0.1;
constexpr double kBorderBlurRadius = 30;

// A 60 by 60 image at (20, 0) gives a 62 by 62 border at (19, -1).
Rect grownByBorder(const Rect& rect) {
    const double outset = KSSceneViewAppIconView::kBorderOutset;
    return Rect::make(rect.origin.x - outset, rect.origin.y - outset, rect.size.width + 2 * outset,
                      rect.size.height + 2 * outset);
}

} // namespace

std::shared_ptr<KSSceneViewAppIconView> KSSceneViewAppIconView::make(const std::shared_ptr<KSIcon>& icon) {
    auto view = std::make_shared<KSSceneViewAppIconView>(icon);
    // The subviews go in after make_shared has returned: inside the constructor no shared_ptr owns
    // the view yet, so no shared pointer to it could be taken there.
    view->addSubview(view->_imageView);
    view->addSubview(view->_label);
    view->sizeToFit();
    return view;
}

KSSceneViewAppIconView::KSSceneViewAppIconView(const std::shared_ptr<KSIcon>& icon) {
    _imageView = KSIconImageView::dequeueRecycledIconImageViewOfClass(
        icon->iconImageViewClassForLocation(KSIconLocation::HomeScreen));
    _imageView->setIconLocationAnimated(icon, KSIconLocation::HomeScreen, false);
    _label = std::make_shared<TKLabel>();
    _label->setTextAlignment(TKTextAlignment::Center);
    // An icon without a display name gets an empty label, which still takes part in measuring and
    // layout.
    _label->setText(icon->displayNameForLocation(KSIconLocation::None).value_or(""));
}

KSSceneViewAppIconView::~KSSceneViewAppIconView() {
    KSIconImageView::recycleIconImageView(_imageView);
}

Size KSSceneViewAppIconView::sizeThatFits(const Size& size) const {
    const Size image = _imageView->sizeThatFits(size);
    const Size label = _label->sizeThatFits(size);
    // With a 60 by 60 image and an 80 by 16 name the result is 80 wide and 60 + 4 + 16 = 80 high.
    return Size{std::max(image.width, label.width), image.height + kLabelSpacing + label.height};
}

Rect KSSceneViewAppIconView::_imageFrame() const {
    const Rect bounds = this->bounds();
    const Size image = _imageView->sizeThatFits(bounds.size);
    // In bounds 100 wide a 60 wide image starts at x = 20. An image wider than the bounds gets a
    // negative offset and sticks out equally on both sides.
    return Rect::make(bounds.origin.x + (bounds.size.width - image.width) / 2, 0, image.width, image.height);
}

void KSSceneViewAppIconView::layoutSubviews() {
    const Rect bounds = this->bounds();
    const Rect imageFrame = _imageFrame();
    _imageView->setFrame(imageFrame);
    if (_iconBorderView) {
        _iconBorderView->setFrame(grownByBorder(imageFrame));
    }
    const double labelHeight = _label->sizeThatFits(bounds.size).height;
    _label->setFrame(Rect::make(0, imageFrame.origin.y + imageFrame.size.height + kLabelSpacing, bounds.size.width,
                                labelHeight));
}

void KSSceneViewAppIconView::setShowsAppIconBorder(bool shows) {
    // Besides saving work, this check lets the removal below rely on a border view being there:
    // the flag is true exactly while _iconBorderView is set.
    if (shows == _showsAppIconBorder) {
        return;
    }
    _showsAppIconBorder = shows;
    if (!shows) {
        _iconBorderView->removeFromSuperview();
        _iconBorderView = nullptr;
        return;
    }
    // Starts from the frame the image has now, which may predate the first layout; layoutSubviews
    // fits the border again on its next pass.
    _iconBorderView = std::make_shared<TKView>(grownByBorder(_imageView->frame()));
    _iconBorderView->setBackgroundColor(TKColor::withWhiteAlpha(0, 1));
    const auto layer = _iconBorderView->layer();
    layer->setCornerRadius(kBorderCornerRadius);
    layer->setOpacity(kBorderOpacity);
    layer->setCompositingFilter(TKCompositingFilterPlusDarker);
    layer->setFilters({TKLayerFilter::gaussianBlurWithRadius(kBorderBlurRadius)->withName("blur")});
    insertSubviewBelowSubview(_iconBorderView, _imageView);
}
