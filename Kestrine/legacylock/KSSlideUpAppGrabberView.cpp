#include "legacylock/KSSlideUpAppGrabberView.h"

#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSLeafIcon.h"

#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"

namespace {

// The grabber's icon is drawn at a fixed small size, whatever the icon format's.
constexpr double kGrabberIconSide = 24;

} // namespace

KSSlideUpAppGrabberView::KSSlideUpAppGrabberView(double additionalTopPadding, bool invertVerticalInsets)
    : KSUIVibrantView(Rect{}, true), _additionalTopPadding(additionalTopPadding),
      _invertVerticalInsets(invertVerticalInsets), _imageView(std::make_shared<TKImageView>()) {}

std::shared_ptr<KSSlideUpAppGrabberView>
KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(double additionalTopPadding,
                                                                     bool invertVerticalInsets) {
    auto grabber = std::make_shared<KSSlideUpAppGrabberView>(additionalTopPadding, invertVerticalInsets);
    grabber->addSubview(grabber->_imageView);
    return grabber;
}

void KSSlideUpAppGrabberView::setGrabberImageFromAppWithBundleIdentifier(const std::string& bundleIdentifier) {
    _bundleIdentifier = bundleIdentifier;
    const auto icon = KSIconController::sharedInstance()->model()->applicationIconForBundleIdentifier(bundleIdentifier);
    _imageView->setImage(icon ? icon->getIconImage(KSIconView::_defaultIconFormat()) : nullptr);
    setNeedsLayout();
}

Size KSSlideUpAppGrabberView::sizeThatFits(const Size&) const { return Size{kGrabberIconSide, kGrabberIconSide}; }

void KSSlideUpAppGrabberView::layoutSubviews() {
    KSUIVibrantView::layoutSubviews();
    _imageView->setFrame(bounds());
}
