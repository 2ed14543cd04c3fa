/*
 * Shows one banner at a time in a context view laid over a thin outline image. setBannerContext
 * does the main work: it drops the old context view and builds a new one for the new context,
 * while the outline is made once and kept. The cell stores no context of its own, so bannerContext
 * and the appearance calls all go through the context view and have no effect, or give an empty
 * answer, without one. The session configuration has to be set before the context, because it is
 * read only while the view is built.
 */
#include "car/KSCorvidBannerCell.h"

#include "banners/KSBannerContextView.h"
#include "car/KSCorvidSessionConfiguring.h"

#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "kestrineui/KSUIBannerContext.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

namespace {

// The pill's outline, a faint dark line around the banner.
std::shared_ptr<TKImage> dropShadowImage(const Size& size, double scale) {
    if (size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    TKGraphicsBeginImageContextWithOptions(size, false, scale);
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        return nullptr;
    }
    // A 300 by 60 cell gives a path at (4, 4) that is 292 by 52, the same rectangle the context
    // view takes.
    const double inset = KSCorvidBannerCell::kShadowInset;
    const auto path = TKBezierPath::bezierPathWithRoundedRectCornerRadius(
        Rect::make(inset, inset, size.width - 2 * inset, size.height - 2 * inset), KSCorvidBannerCell::kCornerRadius);
    context->addPath(*path);
    // A stroke is centred on its path, so a width of 2 covers 3 to 5 points from the edge. The
    // context view starts at 4 and lies over the inner half, leaving a line about 1 point wide.
    context->setLineWidth(2);
    context->setStrokeColor(*TKColor::withWhiteAlpha(0, 0.1));
    context->strokePath();
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return image;
}

} // namespace

KSCorvidBannerCell::KSCorvidBannerCell(const Rect& frame) : KSCollectionViewCell(frame) {}

std::shared_ptr<KSUIBannerContext> KSCorvidBannerCell::bannerContext() const {
    return _contextView ? _contextView->bannerContext() : nullptr;
}

void KSCorvidBannerCell::setBannerContext(const std::shared_ptr<KSUIBannerContext>& context) {
    // The same context keeps its view and whatever state it has. This also covers null on an empty
    // cell, as when the cell is reused.
    if (context == bannerContext()) {
        return;
    }
    // The old view goes even when no new context follows, which is how the cell is emptied.
    if (_contextView) {
        _contextView->removeFromSuperview();
        _contextView = nullptr;
    }
    if (!context) {
        return;
    }
    const Rect bounds = this->bounds();
    if (!_dropShadowImageView) {
        const auto screen = TKScreen::mainScreen();
        _dropShadowImageView =
            std::make_shared<TKImageView>(dropShadowImage(bounds.size, screen ? screen->scale() : 1));
        _dropShadowImageView->setFrame(bounds);
        insertSubviewAtIndex(_dropShadowImageView, 0);
    }
    // Day or night is fixed when the view is built; a later change shows with the next context.
    // Without a configuration the day style is used.
    const bool night = _corvidSessionConfiguration && _corvidSessionConfiguration->isAmbientBrightnessNighttime();
    _contextView = KSBannerContextView::withFrameBackdropStyle(
        bounds.insetBy(kShadowInset, kShadowInset), night ? kNightBackdropStyle : kDayBackdropStyle);
    _contextView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _contextView->setGrabberVisible(false);
    _contextView->layer()->setCornerRadius(kCornerRadius);
    // The corner radius alone would not cut off subviews that reach into the corners.
    _contextView->setClipsToBounds(true);
    // Index 1 puts the view just above the outline, which sits at 0.
    insertSubviewAtIndex(_contextView, 1);
    TKView::performWithoutAnimation([&] { _contextView->setBannerContextWithReplaceReason(context, 0); });
}

void KSCorvidBannerCell::noteWillAppear() {
    if (_contextView) {
        _contextView->noteWillAppear();
    }
}

void KSCorvidBannerCell::noteDidAppear() {
    if (_contextView) {
        _contextView->noteDidAppear();
    }
}

void KSCorvidBannerCell::noteWillDismissWithReason(std::int32_t reason) {
    if (_contextView) {
        _contextView->noteWillDismissWithReason(reason);
    }
}

void KSCorvidBannerCell::noteDidDismiss() {
    if (_contextView) {
        // The caller gives no reason at this stage, so 0 is passed on.
        _contextView->noteDidDismissWithReason(0);
    }
}

bool KSCorvidBannerCell::shouldBorrowScreen() const {
    return _contextView && _contextView->shouldBorrowScreen();
}
