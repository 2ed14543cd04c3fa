/*
 * Stacks a banner above a background that fills the space below it, with an optional inlay inside
 * the background. The views handed in are held weakly, so they are locked before use and may be
 * gone; the inlay's container is created and owned here. Layout derives the lower frames from the
 * banner's bottom edge.
 */
#include "banners/KSBannerContainerView.h"

#include "banners/KSBannerContextView.h"
#include "base/KSMainScreenMetrics.h"
#include "base/KSScreenScale.h"
#include "base/KSWindow.h"

#include "graphics/TKColor.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWGeometry.h"
#include "toolkit/TKWindow.h"

#include <cmath>

KSBannerContainerView::KSBannerContainerView(const Rect& frame) : TKView(frame) {
    setBackgroundColor(TKColor::clearColor());
}

void KSBannerContainerView::setBannerView(const std::shared_ptr<KSBannerContextView>& view) {
    const auto current = _bannerView.lock();
    if (current == view) {
        return;
    }
    if (current) {
        current->removeFromSuperview();
    }
    _bannerView = view;
    if (!view) {
        return;
    }
    // A view can only be inserted above a sibling, so the background must really be a child of
    // this view. Otherwise the banner goes to the bottom, and a background set later is slipped in
    // beneath it.
    if (const auto background = _backgroundView.lock(); background && background->superview().get() == this) {
        insertSubviewAboveSubview(view, background);
    } else {
        insertSubviewAtIndex(view, 0);
    }
}

void KSBannerContainerView::setBackgroundView(const std::shared_ptr<TKView>& view) {
    const auto current = _backgroundView.lock();
    if (current == view) {
        return;
    }
    if (current) {
        current->removeFromSuperview();
    }
    _backgroundView = view;
    if (view) {
        insertSubviewAtIndex(view, 0);
    }
}

void KSBannerContainerView::setInlayView(const std::shared_ptr<TKView>& view) {
    const auto current = _inlayView.lock();
    if (current == view) {
        return;
    }
    // Created on first use and attached to the background of that moment, so the background has to
    // be set before the first inlay.
    if (!_inlayContainerView) {
        _inlayContainerView = std::make_shared<TKView>(Rect());
        // layoutSubviews sizes the inlay itself, so automatic resizing would only interfere.
        _inlayContainerView->setAutoresizesSubviews(false);
        if (const auto background = _backgroundView.lock()) {
            background->addSubview(_inlayContainerView);
        }
    }
    if (current) {
        current->removeFromSuperview();
    }
    _inlayView = view;
    if (view) {
        _inlayContainerView->addSubview(view);
    }
}

void KSBannerContainerView::setMaximumHeight(double height) {
    // Compares with a tolerance, so a rounding difference does not trigger a layout.
    if (SWFloatEqualToFloat(_maximumHeight, height)) {
        return;
    }
    _maximumHeight = height;
    setNeedsLayout();
}

void KSBannerContainerView::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
    if (const auto banner = _bannerView.lock()) {
        banner->setHighlighted(highlighted);
    }
}

bool KSBannerContainerView::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    // Unless modal, the container claims only touches on the banner and lets the others fall
    // through to what lies behind.
    if (_modal) {
        return TKView::pointInsideWithEvent(point, event);
    }
    const auto banner = _bannerView.lock();
    // The banner is asked about the same point, unconverted.
    return banner && banner->pointInsideWithEvent(point, event);
}

void KSBannerContainerView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect frame = this->frame();
    double bannerBottom = 0;
    if (const auto banner = _bannerView.lock()) {
        // The untransformed frame's bottom (from the centre and the bounds),
        // moved by the transform's vertical translation.
        const double height = banner->bounds().size.height;
        // With centre y 32, height 64 and a translation of -20 the result is 32 - 32 + 64 - 20 =
        // 44.
        bannerBottom = std::floor(banner->center().y - height / 2 + height + banner->transform().ty);
    }
    const Rect backgroundFrame = Rect::make(frame.origin.x, bannerBottom, frame.size.width,
                                            frame.size.height - bannerBottom);
    // Uses the maximum height instead of the current one, so the inlay's position does not shift
    // as the container grows.
    const Rect inlineFrame = Rect::make(frame.origin.x, bannerBottom, frame.size.width, _maximumHeight - bannerBottom);

    if (_inlayContainerView) {
        const auto window = std::dynamic_pointer_cast<KSWindow>(this->window());
        const TKInterfaceOrientation orientation =
            window ? window->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
        // The inlay's container is as large as the screen and centred in that area. With a bottom
        // of 64, a maximum height of 568 and a screen height of 568, y is 64 + (504 - 568) / 2 =
        // 32.
        const Rect screenBounds = KSMainScreenBoundsForOrientation(orientation);
        const Rect centred = Rect::make(
            inlineFrame.origin.x + (inlineFrame.size.width - screenBounds.size.width) / 2,
            inlineFrame.origin.y + (inlineFrame.size.height - screenBounds.size.height) / 2, screenBounds.size.width,
            screenBounds.size.height);
        _inlayContainerView->setFrame(SWRectRoundForScale(centred, KSScreenScale()));
        // An unchanged frame is not set again, which spares the inlay needless work on each pass.
        if (const auto inlay = _inlayView.lock(); inlay && inlay->frame() != _inlayContainerView->bounds()) {
            inlay->setFrame(_inlayContainerView->bounds());
        }
    }
    if (const auto background = _backgroundView.lock()) {
        background->setFrame(backgroundFrame);
    }
}
