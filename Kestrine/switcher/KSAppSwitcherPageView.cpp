/*
 * Builds and lays out the frame around one switcher card, stacking the content with its shadow,
 * darkening, overlay and touch blocker. The shadow and darkening views are made on first need,
 * while setters reach the subviews that exist at that moment. Adding a content, overlay, shadow or
 * darkening marks the page for layout, and layoutSubviews then reads the delegate's policy and
 * transform afresh. Transition calls go straight to the current content.
 */
#include "switcher/KSAppSwitcherPageView.h"

#include "graphics/TKColor.h"
#include "switcher/KSAppSwitcherPageContentView.h"
#include "switcher/KSAppSwitcherSoftOutlineShadowView.h"
#include "toolkit/TKLayer.h"

namespace {

constexpr double kContentFadeInDuration = 0.35;

} // namespace

Size KSAppSwitcherPageViewDelegate::contentViewSizeForPageView(const KSAppSwitcherPageView& pageView) {
    return pageView.bounds().size;
}

std::shared_ptr<KSAppSwitcherPageView> KSAppSwitcherPageView::withFrame(const Rect& frame) {
    auto page = std::make_shared<KSAppSwitcherPageView>(frame);
    // The blocker goes in after make_shared because sharedFromThis cannot be used inside a
    // constructor. A page built by the constructor alone does not yet have the blocker among its
    // subviews.
    page->_installSubviews();
    return page;
}

void KSAppSwitcherPageView::_installSubviews() { addSubview(_hitTestBlocker); }

KSAppSwitcherPageView::KSAppSwitcherPageView(const Rect& frame)
    : TKView(frame), _hitTestBlocker(std::make_shared<TKView>(Rect{})) {
    setBackgroundColor(TKColor::clearColor());
    _hitTestBlocker->setBackgroundColor(TKColor::clearColor());
}

void KSAppSwitcherPageView::setViewAnimated(std::shared_ptr<KSAppSwitcherPageContentView> view, bool animated) {
    if (view == _view) {
        return;
    }
    // The old content moves to a local and _view takes the new one first, because
    // _removeOldContent compares the two to decide whether the old may go.
    const std::shared_ptr<KSAppSwitcherPageContentView> oldView = std::move(_view);
    _view = std::move(view);
    if (!animated) {
        // Animation is turned off even if the caller is inside an animation block, so the swap and
        // the new content's first layout land at once.
        TKView::performWithoutAnimation([&] {
            _removeOldContent(oldView);
            if (_view) {
                addSubview(_view);
            }
            setNeedsLayout();
            layoutIfNeeded();
        });
        return;
    }
    const std::shared_ptr<KSAppSwitcherPageContentView> newView = _view;
    // With no new content nothing fades; the old one is simply removed by the completion.
    if (newView) {
        TKView::performWithoutAnimation([&] {
            newView->setAlpha(0);
            // This puts the content above the overlay and the blocker too; the layout just below
            // restores the order through _orderSubviews. Laying out before the fade also keeps the
            // first frame and transform from animating along with the alpha.
            addSubview(newView);
            setNeedsLayout();
            layoutIfNeeded();
        });
    }
    // The completion holds the page weakly, so a running fade does not keep a discarded page
    // alive. If the page is gone by then, the removal is skipped.
    const std::weak_ptr<KSAppSwitcherPageView> weakSelf = sharedFromThis<KSAppSwitcherPageView>();
    TKView::animateWithDurationAnimationsCompletion(
        kContentFadeInDuration,
        [newView] {
            if (newView) {
                newView->setAlpha(1);
            }
        },
        [weakSelf, oldView](bool) {
            // Going from A to B and back to A during the fades brings two completions: the one
            // holding A finds it current and leaves it, the one holding B removes it.
            if (auto self = weakSelf.lock()) {
                self->_removeOldContent(oldView);
            }
        });
}

void KSAppSwitcherPageView::_removeOldContent(const std::shared_ptr<KSAppSwitcherPageContentView>& oldView) {
    // The old content may have come back as the current one meanwhile.
    if (!oldView || oldView == _view) {
        return;
    }
    // A content that has meanwhile moved to another parent stays there.
    if (oldView->superview().get() == this) {
        oldView->removeFromSuperview();
    }
    // Layout gave the content this page's scale; it is cleared so that the scale does not follow
    // the content out of the page.
    oldView->setTransform(AffineTransform::identity());
}

void KSAppSwitcherPageView::setOverlay(std::shared_ptr<TKView> overlay) {
    if (overlay == _overlayView) {
        return;
    }
    // The outgoing overlay loses the transform that layout gave it, and is taken out only if it is
    // still this page's child.
    if (_overlayView) {
        _overlayView->setTransform(AffineTransform::identity());
        if (_overlayView->superview().get() == this) {
            _overlayView->removeFromSuperview();
        }
    }
    _overlayView = std::move(overlay);
    if (_overlayView) {
        addSubview(_overlayView);
        _orderSubviews();
        setNeedsLayout();
    }
}

double KSAppSwitcherPageView::overlayAlpha() const { return _overlayView ? _overlayView->alpha() : 0; }

void KSAppSwitcherPageView::setOverlayAlpha(double alpha) {
    if (_overlayView) {
        _overlayView->setAlpha(alpha);
    }
}

double KSAppSwitcherPageView::contentAlpha() const { return _view ? _view->alpha() : 0; }

void KSAppSwitcherPageView::setContentAlpha(double alpha) {
    if (_view) {
        _view->setAlpha(alpha);
    }
}

bool KSAppSwitcherPageView::blocksTouches() const { return _hitTestBlocker->isUserInteractionEnabled(); }

// The blocker's interaction flag is itself the stored state. Hit testing passes over a view with
// interaction off, so touches then reach the views beneath.
void KSAppSwitcherPageView::setBlocksTouches(bool blocks) { _hitTestBlocker->setUserInteractionEnabled(blocks); }

// Passes the radius to the layers and subviews present now. A shadow view made later picks up the
// stored radius in _updateShadow.
void KSAppSwitcherPageView::setCornerRadius(double radius) {
    if (radius == _cornerRadius) {
        return;
    }
    _cornerRadius = radius;
    layer()->setCornerRadius(radius);
    if (_view) {
        _view->setCornerRadius(radius);
    }
    if (_overlayView) {
        _overlayView->layer()->setCornerRadius(radius);
    }
    if (auto auxiliary = auxiliaryView()) {
        auxiliary->layer()->setCornerRadius(radius);
    }
    if (_shadowView) {
        _shadowView->setClippingCornerRadius(radius);
    }
    _updateShadow();
}

bool KSAppSwitcherPageView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "cornerRadius" || TKViewAnimatesPropertyByDefault(key);
}

void KSAppSwitcherPageView::setShadowStyle(std::int64_t style) {
    if (style == _shadowStyle) {
        return;
    }
    _shadowStyle = style;
    _updateShadow();
}

void KSAppSwitcherPageView::setShadowAlpha(double alpha) {
    if (alpha == _shadowAlpha) {
        return;
    }
    _shadowAlpha = alpha;
    _updateShadow();
}

// Brings the shadow in line with the stored style and alpha. It can run any number of times, since
// the shadow view is made once and afterwards only its alpha is set.
void KSAppSwitcherPageView::_updateShadow() {
    if (_shadowStyle == 0) {
        // A shadow view made earlier stays as it is.
        layer()->setShadowOpacity(0);
        layer()->setShadowOffset({0, 0});
        return;
    }
    if (!_shadowView) {
        // A first frame from the page's bounds: a 100 by 200 page gives origin (-22, -22) and size
        // 144 by 244. Layout later replaces it with one taken from the content, if there is one.
        _shadowView = KSAppSwitcherSoftOutlineShadowView::withFrame(bounds().insetBy(-kShadowOutset, -kShadowOutset));
        _shadowView->setClippingCornerRadius(_cornerRadius);
        addSubview(_shadowView);
        // addSubview leaves the shadow on top, so it has to be put behind the content again.
        _orderSubviews();
        setNeedsLayout();
    }
    _shadowView->setAlpha(_shadowAlpha);
}

bool KSAppSwitcherPageView::shouldClipShadow() const { return _shadowView && _shadowView->shouldClip(); }

// The flag is not remembered without a shadow view, so a nonzero shadow style must be set first.
// The same goes for setShadowClippingFrame.
void KSAppSwitcherPageView::setShouldClipShadow(bool clip) {
    if (_shadowView) {
        _shadowView->setShouldClip(clip);
    }
}

Rect KSAppSwitcherPageView::shadowClippingFrame() const {
    if (!_shadowView) {
        return Rect{};
    }
    return convertRectFromView(_shadowView->clippingFrame(), _shadowView);
}

void KSAppSwitcherPageView::setShadowClippingFrame(const Rect& frame) {
    if (_shadowView) {
        _shadowView->setClippingFrame(convertRectToView(frame, _shadowView));
    }
}

double KSAppSwitcherPageView::darkeningAlpha() const {
    return _contentDarkeningView ? _contentDarkeningView->alpha() : 0;
}

void KSAppSwitcherPageView::setDarkeningAlpha(double alpha) {
    // An alpha of 0 makes no view, so clearing a page that was never darkened adds nothing to it.
    if (alpha > 0 && !_contentDarkeningView) {
        _contentDarkeningView = std::make_shared<TKView>(bounds());
        // The view is set up at alpha 0 outside any running animation. If the caller is animating,
        // only the alpha set at the end animates, from 0 to the asked value.
        TKView::performWithoutAnimation([&] {
            _contentDarkeningView->setBackgroundColor(TKColor::blackColor());
            _contentDarkeningView->setAlpha(0);
            // With the blocker off, touches pass through the darkening to the content.
            _contentDarkeningView->setUserInteractionEnabled(false);
            addSubview(_contentDarkeningView);
            _orderSubviews();
        });
        setNeedsLayout();
    }
    if (_contentDarkeningView) {
        _contentDarkeningView->setAlpha(alpha);
    }
}

void KSAppSwitcherPageView::invalidate() {
    // The content is told while it is still in the page; an empty page goes through both steps
    // unchanged.
    if (_view) {
        _view->invalidate();
    }
    setViewAnimated(nullptr, false);
}

void KSAppSwitcherPageView::prepareToBecomeVisibleIfNecessary() {
    if (_view) {
        _view->prepareToBecomeVisibleIfNecessary();
    }
}

void KSAppSwitcherPageView::respondToBecomingInvisibleIfNecessary() {
    if (_view) {
        _view->respondToBecomingInvisibleIfNecessary();
    }
}

void KSAppSwitcherPageView::viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                                           double initialProgress,
                                           const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (_view) {
        _view->viewPresenting(item, interactive, initialProgress, request);
    }
}

void KSAppSwitcherPageView::viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                                           double initialProgress,
                                           const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (_view) {
        _view->viewDismissing(item, interactive, initialProgress, request);
    }
}

void KSAppSwitcherPageView::updateTransitionProgress(double progress) {
    if (_view) {
        _view->updateTransitionProgress(progress);
    }
}

void KSAppSwitcherPageView::interactionDidEnd(bool committed) {
    if (_view) {
        _view->interactionDidEnd(committed);
    }
}

void KSAppSwitcherPageView::transitionDidEnd(bool finished, bool presentation) {
    if (_view) {
        _view->transitionDidEnd(finished, presentation);
    }
    // After this darkeningAlpha reads 0, and the next positive alpha makes a new view.
    if (_contentDarkeningView) {
        _contentDarkeningView->removeFromSuperview();
        _contentDarkeningView.reset();
    }
}

// Brings the views to the front one after another, so the last, the blocker, ends on top and
// subviews outside the list sink to the back. The parent check skips views that are missing or
// that sit elsewhere.
void KSAppSwitcherPageView::_orderSubviews() {
    for (const auto& view : {std::static_pointer_cast<TKView>(_shadowView), std::static_pointer_cast<TKView>(_view),
                             _contentDarkeningView, _overlayView, _hitTestBlocker}) {
        if (view && view->superview().get() == this) {
            bringSubviewToFront(view);
        }
    }
}

Point KSAppSwitcherPageView::_centerForSubviewLayout() const {
    const Rect bounds = this->bounds();
    return {bounds.midX(), bounds.midY()};
}

AffineTransform KSAppSwitcherPageView::_scaleTransform() const {
    const auto delegate = this->delegate();
    return delegate ? delegate->contentViewTransformForPageView(*this) : AffineTransform::identity();
}

AffineTransform KSAppSwitcherPageView::_overlayTransform() const { return _scaleTransform(); }

// Works in a fixed order: clear transforms, set frames, centre, fit the shadow, then apply the
// transforms. A frame is not meaningful under a non-identity transform, so both setting the
// content's frame and reading it for the shadow must come before the scale.
void KSAppSwitcherPageView::layoutSubviews() {
    TKView::layoutSubviews();
    // Contents are added without ordering, so this is where a new one goes behind the overlay and
    // the blocker.
    _orderSubviews();
    const Rect bounds = this->bounds();
    _hitTestBlocker->setFrame(bounds);
    if (_contentDarkeningView) {
        _contentDarkeningView->setFrame(bounds);
    }
    for (const auto& view : {std::static_pointer_cast<TKView>(_view), std::static_pointer_cast<TKView>(_overlayView),
                             std::static_pointer_cast<TKView>(_shadowView)}) {
        if (view) {
            view->setTransform(AffineTransform::identity());
        }
    }

    if (_view) {
        const auto delegate = this->delegate();
        const std::int64_t policy =
            delegate ? delegate->resizingPolicyForPageView(*this)
                     : static_cast<std::int64_t>(KSAppSwitcherPageResizingPolicy::FillBounds);
        if (policy == static_cast<std::int64_t>(KSAppSwitcherPageResizingPolicy::FillBounds)) {
            _view->setFrame(bounds);
        } else if (policy == static_cast<std::int64_t>(KSAppSwitcherPageResizingPolicy::DelegateSize)) {
            // The delegate is not null here, since a page without one takes FillBounds above.
            _view->setFrame({{0, 0}, delegate->contentViewSizeForPageView(*this)});
        }
    }

    // Centring applies under any policy, so a content whose size is left alone still moves. The
    // overlay gets no frame here and keeps its own size.
    const Point center = _centerForSubviewLayout();
    for (const auto& view : {std::static_pointer_cast<TKView>(_view), _contentDarkeningView, _overlayView}) {
        if (view) {
            view->setCenter(center);
        }
    }
    if (_shadowView && _view) {
        // A 100 by 200 content centred in a 200 by 400 page has its frame at (50, 100), so the
        // shadow goes to (28, 78) with size 144 by 244. Both share the centre (100, 200), which
        // keeps them aligned when the same scale is applied to each. Without a content the shadow
        // keeps its last frame.
        _shadowView->setFrame(_view->frame().insetBy(-kShadowOutset, -kShadowOutset));
    }

    const AffineTransform scale = _scaleTransform();
    if (_view) {
        _view->setTransform(scale);
    }
    if (_shadowView) {
        _shadowView->setTransform(scale);
    }
    if (_overlayView) {
        _overlayView->setTransform(_overlayTransform());
    }
}
