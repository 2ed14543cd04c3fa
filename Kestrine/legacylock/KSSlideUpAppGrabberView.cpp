#include "legacylock/KSSlideUpAppGrabberView.h"

#include "applications/KSBestAppSuggestion.h"
#include "base/KSResourceImage.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSSaturatedIconView.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLayer.h"

namespace {

// The icon format of the assistant's landscape picture.
constexpr int kLandscapeIconFormat = 5;

bool isTablet() {
    return SWPlatform::sharedInstance()->deviceClass() == 2;
}

} // namespace

KSSlideUpAppGrabberView::KSSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets)
    : KSUIVibrantView(Rect{}, true), _tintView(std::make_shared<TKView>(Rect{})),
      _saturatedIconView(std::make_shared<KSSaturatedIconView>(nullptr)) {
    const double inset = KSFLockScreenMetrics::slideUpGrabberInset();
    const bool tablet = isTablet();
    const double top = additionalTopPadding ? (tablet ? -80 : -40) : (tablet ? -50 : -20);
    // The wide side faces the middle of the screen.
    const double wide = tablet ? -100 : -40;
    _hitTestEdgeInsets = {top, invertVerticalInsets ? -inset : wide, -inset,
                          invertVerticalInsets ? wide : -inset};
}

std::shared_ptr<KSSlideUpAppGrabberView>
KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(bool additionalTopPadding,
                                                                      bool invertVerticalInsets) {
    auto grabber = std::make_shared<KSSlideUpAppGrabberView>(additionalTopPadding, invertVerticalInsets);
    grabber->addSubview(grabber->_tintView);
    grabber->addSubview(grabber->_saturatedIconView);
    grabber->TKView::setBackgroundColor(TKColor::clearColor());
    grabber->layer()->setAllowsGroupBlending(false);
    grabber->layer()->setMasksToBounds(true);
    return grabber;
}

void KSSlideUpAppGrabberView::setGrabberImageFromAppWithBundleIdentifierWithIconFormat(
    const std::string& bundleIdentifier, int iconFormat) {
    _bundleIdentifier = bundleIdentifier;
    std::shared_ptr<TKImage> image;
    if (bundleIdentifier == KSBestAppSuggestion::kVeskaBundleIdentifier) {
        image = KSResourceImageNamed("legacylock", iconFormat == kLandscapeIconFormat
                                                       ? "veska-suggestion-landscape"
                                                       : "veska-suggestion");
    } else {
        const auto icon =
            KSIconController::sharedInstance()->model()->applicationIconForBundleIdentifier(bundleIdentifier);
        image = icon ? icon->getUnmaskedIconImage(iconFormat) : nullptr;
    }
    setAppStyleGrabberImage(image);
}

void KSSlideUpAppGrabberView::setAppStyleGrabberImage(const std::shared_ptr<TKImage>& image) {
    _grabberImage = image;
    _saturatedIconView->setImage(image);
    sizeToFit();
    setNeedsLayout();
}

bool KSSlideUpAppGrabberView::pointInsideWithEvent(const Point& point,
                                                   const std::shared_ptr<TKEvent>& event) {
    const EdgeInsets& insets = _hitTestEdgeInsets;
    if (insets.top == 0 && insets.left == 0 && insets.bottom == 0 && insets.right == 0) {
        return KSUIVibrantView::pointInsideWithEvent(point, event);
    }
    return insets.insetRect(bounds()).containsPoint(point);
}

Size KSSlideUpAppGrabberView::sizeThatFits(const Size& size) const {
    return _grabberImage ? _grabberImage->size() : _saturatedIconView->sizeThatFits(size);
}

void KSSlideUpAppGrabberView::layoutSubviews() {
    KSUIVibrantView::layoutSubviews();
    _saturatedIconView->setFrame(bounds());
    _tintView->setFrame(bounds());
    if (const auto& background = backgroundView()) {
        background->setFrame(bounds());
    }
}

void KSSlideUpAppGrabberView::setBackgroundColor(std::shared_ptr<const TKColor>) {
    KSUIVibrantView::setBackgroundColor(TKColor::clearColor());
}
