/*
 * Draws an application's icon as a glyph over a tint, with one of two looks: vibrant, or with a
 * legibility view at the back. `_usesVibrancy()` chooses at the time of each call from the
 * graphics quality and the allowed flag; while it is false, vibrant settings and background views
 * are dropped and a legibility view may be made. `_grabberImage` feeds the glyph, the legibility
 * view and the view's own size, so a new image goes through setAppStyleGrabberImage(). The
 * constructor only makes the subviews and the factory inserts them.
 */
#include "legacylock/KSSlideUpAppGrabberView.h"

#include "applications/KSBestAppSuggestion.h"
#include "base/KSDeviceClass.h"
#include "base/KSImageHelpers.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSSaturatedIconView.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconVariant.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"
#include "kestrinefoundation/KSFVibrantSettings.h"
#include "kestrineuiservices/KSUICommon.h"
#include "kestrineuiservices/KSUILegibilityView.h"
#include "toolkit/TKExclusiveTouch.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

namespace {

// The icon format of the assistant's landscape picture.
constexpr int kLandscapeIconFormat = 5;
constexpr long kFullGraphicsQuality = 100;
constexpr std::int64_t kTintedVibrantStyle = 2;
constexpr double kMediumStrength = 0.5;

bool isTablet() {
    return KSDeviceIsTablet();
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
    // Inverting swaps the second and fourth values. On a phone without extra padding, a metrics
    // inset of 10 gives {-20, -40, -10, -10}, and inverted {-20, -10, -10, -40}.
    _hitTestEdgeInsets = {top, invertVerticalInsets ? -inset : wide, -inset,
                          invertVerticalInsets ? wide : -inset};
}

std::shared_ptr<KSSlideUpAppGrabberView>
KSSlideUpAppGrabberView::withAdditionalTopPaddingInvertVerticalInsets(bool additionalTopPadding,
                                                                      bool invertVerticalInsets) {
    auto grabber = std::make_shared<KSSlideUpAppGrabberView>(additionalTopPadding, invertVerticalInsets);
    // The tint goes in first so that the glyph lies over it.
    grabber->addSubview(grabber->_tintView);
    grabber->addSubview(grabber->_saturatedIconView);
    TKViewSetExclusiveTouch(*grabber, true);
    grabber->TKView::setBackgroundColor(TKColor::clearColor());
    grabber->layer()->setAllowsGroupBlending(false);
    // Clips the content to the corner radius, which is set later along with the icon.
    grabber->layer()->setMasksToBounds(true);
    return grabber;
}

void KSSlideUpAppGrabberView::setGrabberImageFromAppWithBundleIdentifierWithIconFormat(
    const std::string& bundleIdentifier, int iconFormat) {
    // Kept even when no icon is found, so it names the application last asked for, not necessarily
    // one that is shown.
    _bundleIdentifier = bundleIdentifier;
    std::shared_ptr<TKImage> image;
    if (bundleIdentifier == KSBestAppSuggestion::kVeskaBundleIdentifier) {
        // The assistant's mark is drawn in its colours; the grabber shows it in white, as the
        // lock screen's other glyphs.
        image = KSImageFilledWithColor(KSResourceImageNamed("legacylock", iconFormat == kLandscapeIconFormat
                                                                              ? "veska-suggestion-landscape"
                                                                              : "veska-suggestion"),
                                       *TKColor::whiteColor());
    } else {
        const auto icon =
            KSShellServices::current().homeScreen().iconController()->model()->applicationIconForBundleIdentifier(
                bundleIdentifier);
        // A null result is passed on like an image, so `_grabberImage` does not keep the previous
        // application's picture.
        image = icon ? icon->getUnmaskedIconImage(iconFormat) : nullptr;
    }
    setAppStyleGrabberImage(image);
    // The radius follows the icon format, not the image, and is 0 when the format has no variant.
    const auto variant = IAIconVariant::forFormatScale(iconFormat, TKScreen::mainScreen()->scale());
    layer()->setCornerRadius(variant ? variant->cornerRadius() : 0);
}

void KSSlideUpAppGrabberView::setAppStyleGrabberImage(const std::shared_ptr<TKImage>& image) {
    // Set before sizeToFit(), which measures through sizeThatFits() and so from this image. A
    // legibility view made later also starts from it.
    _grabberImage = image;
    _saturatedIconView->setImage(image);
    if (_legibilityView)
        _legibilityView->setImage(image);
    sizeToFit();
    // The new image may be as large as the old one, so layout is asked for explicitly.
    setNeedsLayout();
}

bool KSSlideUpAppGrabberView::_usesVibrancy() const {
    return KSUIGraphicsQuality() == kFullGraphicsQuality && isVibrancyAllowed();
}

void KSSlideUpAppGrabberView::setVibrancyAllowed(bool allowed) {
    if (allowed == isVibrancyAllowed())
        return;
    KSUIVibrantView::setVibrancyAllowed(allowed);
    // Nothing is made here when vibrancy becomes disallowed: the next setStrength() or
    // setLegibilitySettings() makes the legibility view.
    if (allowed && _legibilityView) {
        _legibilityView->removeFromSuperview();
        _legibilityView = nullptr;
    }
}

void KSSlideUpAppGrabberView::setVibrantSettings(std::shared_ptr<const KSFVibrantSettings> settings) {
    const auto& current = vibrantSettings();
    // Two existing settings are compared by value. Otherwise the pointers are compared, and they
    // match only when both are null.
    if (!_usesVibrancy() || (settings && current ? settings->isEqual(*current) : settings == current))
        return;
    KSUIVibrantView::setVibrantSettings(settings);
    const auto& tint = settings ? settings->tintColor() : nullptr;
    if (settings && settings->style() == kTintedVibrantStyle && tint) {
        // A light grey from the tint's own brightness, a little lifted.
        const float lift = 1.2F;
        // The mean of the three components times 1.2: 0.5, 0.4 and 0.3 give 0.48. A mean above
        // about 0.83 gives more than 1, which is handed on as it is.
        const double white = (tint->red() + tint->green() + tint->blue()) * lift / 3;
        _tintView->setBackgroundColor(TKColor::withWhiteAlpha(white, tint->alpha()));
    } else {
        // Null settings, another style or a missing tint all end here, with a faint black.
        _tintView->setBackgroundColor(TKColor::withWhiteAlpha(0, static_cast<double>(0.1F)));
    }
}

void KSSlideUpAppGrabberView::setBackgroundView(std::shared_ptr<TKView> view) {
    // Without vibrancy the view is dropped, not kept for later, so the caller has to pass it again
    // once vibrancy is in use.
    if (_usesVibrancy())
        KSUIVibrantView::setBackgroundView(std::move(view));
}

void KSSlideUpAppGrabberView::setStrength(double strength) {
    KSUIVibrantView::setStrength(strength);
    // Comes before the forwarding below, so that a view made in this very call gets the new
    // strength instead of its starting one.
    _createLegibilityViewIfNecessary();
    if (_legibilityView)
        _legibilityView->setStrength(strength);
}

void KSSlideUpAppGrabberView::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    KSUIVibrantView::setLegibilitySettings(settings);
    _createLegibilityViewIfNecessary();
    if (_legibilityView)
        _legibilityView->setLegibilitySettings(settings);
}

void KSSlideUpAppGrabberView::_createLegibilityViewIfNecessary() {
    if (_legibilityView || _usesVibrancy())
        return;
    // The settings and strength are starting values. The setter that led here replaces its own one
    // at once, and the other stays until its setter is called. The image may still be null;
    // setAppStyleGrabberImage() hands over a later one.
    _legibilityView = std::make_shared<KSUILegibilityView>(std::make_shared<const TKLegibilitySettings>(1, nullptr),
                                                           kMediumStrength, _grabberImage);
    _legibilityView->setFrame(bounds());
    _legibilityView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    addSubview(_legibilityView);
    // Added last, it would otherwise cover the tint and the glyph.
    sendSubviewToBack(_legibilityView);
}

bool KSSlideUpAppGrabberView::pointInsideWithEvent(const Point& point,
                                                   const std::shared_ptr<TKEvent>& event) {
    const EdgeInsets& insets = _hitTestEdgeInsets;
    if (insets.top == 0 && insets.left == 0 && insets.bottom == 0 && insets.right == 0) {
        return KSUIVibrantView::pointInsideWithEvent(point, event);
    }
    // This replaces the inherited test instead of adding to it. With a top inset of -20, a point
    // 15 above the bounds still counts as inside.
    return insets.insetRect(bounds()).containsPoint(point);
}

Size KSSlideUpAppGrabberView::sizeThatFits(const Size& size) const {
    // The image's own size wins over the offered one; the glyph view is asked only when there is
    // no image.
    return _grabberImage ? _grabberImage->size() : _saturatedIconView->sizeThatFits(size);
}

void KSSlideUpAppGrabberView::layoutSubviews() {
    KSUIVibrantView::layoutSubviews();
    _saturatedIconView->setFrame(bounds());
    _tintView->setFrame(bounds());
    if (_legibilityView) {
        _legibilityView->setFrame(bounds());
    }
}

void KSSlideUpAppGrabberView::setBackgroundColor(std::shared_ptr<const TKColor>) {
    KSUIVibrantView::setBackgroundColor(TKColor::clearColor());
}
