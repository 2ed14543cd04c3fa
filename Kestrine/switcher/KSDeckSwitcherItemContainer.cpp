/*
 * Hosts a page in a paging scroller and turns scrolling into kill progress, fading and blur. The
 * deck, reached through a weak delegate, supplies the page frames, the kill distance and the
 * permission for taps and removal. Values set by the deck are stored and flow into layoutSubviews
 * and _applyVisualStyleToSubviews, which both end by refreshing the blur from the same state.
 * Cards must be created through withFrame, because the scroller that most methods dereference
 * exists only after _install.
 */
#include "switcher/KSDeckSwitcherItemContainer.h"

#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSDeckSwitcherIconImageContainerView.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "switcher/KSDeckSwitcherPageView.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWGeometry.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The movement a tap may make before it is a drag.
constexpr double kTapAllowableMovement = 10;
// The name's size: the callout text.
constexpr double kTitleFontSize = 16;
// Between the end of a name and the card in front of it, and the narrowest
// cut name worth showing.
constexpr double kNameGapBeforeCardInFront = 8;
constexpr double kShortestCutName = 3 * kTitleFontSize;

double screenScale() {
    // With no main screen the scale is 1, so the rounding and the division by it below still work.
    const auto screen = TKScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

Rect snapped(const Rect& rect) { return SWRectRoundForScale(rect, screenScale()); }

// The smallest rectangle holding both, an empty one included as its origin.
Rect unionIncludingEmpty(const Rect& a, const Rect& b) {
    // An empty rectangle still pulls the result to its origin: {10, 10, 5, 5} joined with an empty
    // one at {0, 0} gives {0, 0, 15, 15}.
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    const double maxX = std::max(a.maxX(), b.maxX());
    const double maxY = std::max(a.maxY(), b.maxY());
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

bool isTablet() { return KSDeckSwitcherLayout::isTabletDevice(); }

} // namespace

double KSDeckSwitcherItemContainer::spacingBetweenEdgeAndIcon() { return isTablet() ? 16 : 14; }

double KSDeckSwitcherItemContainer::iconSize() { return isTablet() ? 40 : 29; }

// The margin has to hold the edge gap, the icon and part of the name. On a phone 414 wide in
// portrait that is 14 + 29 + (0.1723 * 414 - 25), about 89.3 before rounding.
double KSDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(const Rect& bounds) {
    const double width = bounds.width();
    const double title = bounds.width() > bounds.height() ? 0.1212 * width + 20 : 0.1723 * width - 25;
    return SWFloatRoundForScale(spacingBetweenEdgeAndIcon() + iconSize() + title, 0);
}

bool KSDeckSwitcherItemContainer::_deviceSupportsBlur() {
    // Too slow to blur every deep card: a device with a single processor.
    const auto platform = KSShellServices::current().applications().platformController();
    return !platform->isSingleCoreDevice();
}

std::shared_ptr<KSDeckSwitcherItemContainer>
KSDeckSwitcherItemContainer::withFrame(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                                       const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate) {
    // Construction takes two steps because _install hands out shared pointers to the card, which
    // do not exist until make_shared has returned.
    auto container = std::make_shared<KSDeckSwitcherItemContainer>(frame, std::move(displayItem), delegate);
    container->_install();
    return container;
}

KSDeckSwitcherItemContainer::KSDeckSwitcherItemContainer(
    const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
    const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate)
    : TKView(frame), _displayItem(std::move(displayItem)), _delegate(delegate),
      _settings(KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings()),
      _unobscuredMargin(frame.width()) {
    // The member is checked, not the parameter, which the initializer list has already moved from.
    // The unobscured margin starts at the full width, so a card counts as uncovered until the deck
    // says otherwise.
    KS_PARAMETER_ASSERT(_displayItem);
    KS_PARAMETER_ASSERT(delegate);
}

// The delegate is already asked for a page frame here, so the deck must be able to answer for a
// card that withFrame has not yet returned.
void KSDeckSwitcherItemContainer::_install() {
    _verticalScrollView = std::make_shared<TKScrollView>(_scrollViewFrame());
    _verticalScrollView->setBounces(true);
    _verticalScrollView->setPagingEnabled(true);
    _verticalScrollView->setShowsHorizontalScrollIndicator(false);
    _verticalScrollView->setShowsVerticalScrollIndicator(false);
    _verticalScrollView->setBackgroundColor(TKColor::clearColor());
    // The page is drawn outside the scroller's bounds as it moves, so clipping would cut it off.
    _verticalScrollView->setClipsToBounds(false);
    _verticalScrollView->setDelegate(
        std::static_pointer_cast<TKScrollViewDelegate>(sharedFromThis<KSDeckSwitcherItemContainer>()));
    _iconAndLabelContainer = std::make_shared<TKView>(_iconAndLabelContainerFrame());
    addSubview(_iconAndLabelContainer);
    addSubview(_verticalScrollView);
    _blurEnabled = _deviceSupportsBlur() && !TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled() &&
                   !_settings->shouldSimplifyForOptions(kSimplifyBlurs);
    // The filter is installed once with radius 0, matching the initial _lastBlurRadius, and later
    // found by its name. _blurFrame converts from the icon container, so that view must already be
    // in the hierarchy.
    if (_blurEnabled) {
        _lastBlurFrame = _blurFrame();
        layer()->setFilters({TKLayerFilter::gaussianBlurWithRadius(0)
                                 ->withName(kBlurFilterName)
                                 ->withInputQuality("low")
                                 ->withInputBounds(_lastBlurFrame)});
    }
}

// --- The page

void KSDeckSwitcherItemContainer::setPageView(std::shared_ptr<KSDeckSwitcherPageView> pageView) {
    if (pageView == _pageView) return;
    TKView::performWithoutAnimation([&] {
        if (_pageView) {
            _pageView->removeFromSuperview();
            // The outgoing page may be used elsewhere, so it leaves without a transform picked up
            // here.
            _pageView->setTransform(AffineTransform::identity());
        }
        _pageView = std::move(pageView);
        // A null page only removes the old one; no recognizers are made and no style is applied.
        if (!_pageView) return;
        _verticalScrollView->addSubview(_pageView);
        const auto delegate = std::static_pointer_cast<TKGestureRecognizerDelegate>(
            sharedFromThis<KSDeckSwitcherItemContainer>());
        // The card holds the recognizers and they hold this handler, so a strong capture would
        // form a cycle and keep the card alive.
        const std::weak_ptr<KSDeckSwitcherItemContainer> weakSelf = sharedFromThis<KSDeckSwitcherItemContainer>();
        const auto handleTap = [weakSelf](TKGestureRecognizer&) {
            if (const auto self = weakSelf.lock()) self->_handlePageViewTap();
        };
        // With a minimum duration of 0 this recognizer begins on touch down. Its handler is empty
        // because only its state matters: gestureRecognizerShouldBegin reads it before it lets a
        // single tap through.
        _pressDownRecognizer = std::make_shared<TKLongPressGestureRecognizer>(shared_from_this(),
                                                                              [](TKGestureRecognizer&) {});
        _pressDownRecognizer->setMinimumPressDuration(0);
        _tapRecognizer = std::make_shared<TKTapGestureRecognizer>(shared_from_this(), handleTap);
        _tapRecognizer->setAllowableMovement(kTapAllowableMovement);
        _doubleTapRecognizer = std::make_shared<TKTapGestureRecognizer>(shared_from_this(), handleTap);
        _doubleTapRecognizer->setNumberOfTapsRequired(2);
        for (const auto& recognizer : std::initializer_list<std::shared_ptr<TKGestureRecognizer>>{
                 _pressDownRecognizer, _tapRecognizer, _doubleTapRecognizer}) {
            recognizer->setDelegate(delegate);
            _pageView->addGestureRecognizer(recognizer);
        }
        // Pending layout is settled first, because the style is worked out from view frames.
        layoutIfNeeded();
        _applyVisualStyleToSubviews();
    });
}

double KSDeckSwitcherItemContainer::darkeningAlpha() const { return _pageView ? _pageView->darkeningAlpha() : 0; }

void KSDeckSwitcherItemContainer::setDarkeningAlpha(double alpha) {
    // Without a page the value is dropped, not kept for a page set later.
    if (_pageView) _pageView->setDarkeningAlpha(alpha);
}

bool KSDeckSwitcherItemContainer::shouldClipShadow() const { return _pageView && _pageView->shouldClipShadow(); }

void KSDeckSwitcherItemContainer::setShouldClipShadow(bool clip) {
    if (_pageView) _pageView->setShouldClipShadow(clip);
}

// The page keeps this frame in its own coordinates, so the getter and the setter convert in
// opposite directions.
Rect KSDeckSwitcherItemContainer::shadowClippingFrame() const {
    if (!_pageView) return {};
    return _pageView->convertRectToView(_pageView->shadowClippingFrame(),
                                        std::const_pointer_cast<TKView>(sharedFromThis<TKView>()));
}

void KSDeckSwitcherItemContainer::setShadowClippingFrame(const Rect& frame) {
    if (_pageView) {
        _pageView->setShadowClippingFrame(
            _pageView->convertRectFromView(frame, sharedFromThis<TKView>()));
    }
}

double KSDeckSwitcherItemContainer::killGestureHysteresis() const {
    return _verticalScrollView->panGestureRecognizer()->_hysteresis();
}

void KSDeckSwitcherItemContainer::setKillGestureHysteresis(double hysteresis) {
    _verticalScrollView->panGestureRecognizer()->_setHysteresis(hysteresis);
}

double KSDeckSwitcherItemContainer::killingProgress() const {
    const auto delegate = _delegate.lock();
    if (!delegate) return 0;
    // The delegate's translation is in the deck's points, so dividing by the scale brings it into
    // the card's. With a translation of 60, a scale of 0.5 and a page 800 high the distance is 120
    // + 800 = 920, and an offset of 460 gives 0.5. Pulling the page down makes the offset, and so
    // the progress, negative.
    const double distance = delegate->minimumVerticalTranslationForKillingOfContainer(*this) / _contentPageViewScale +
                            _pageViewFrame().height();
    return distance > 0 ? _verticalScrollView->contentOffset().y / distance : 0;
}

// --- Styling inputs

void KSDeckSwitcherItemContainer::setContentCornerRadiusProgress(double progress) {
    if (progress == _contentCornerRadiusProgress) return;
    _contentCornerRadiusProgress = progress;
    _applyVisualStyleToSubviews();
}

void KSDeckSwitcherItemContainer::setContentBlurRadiusProgress(double progress) {
    if (progress == _contentBlurRadiusProgress) return;
    _contentBlurRadiusProgress = progress;
    _applyVisualStyleToSubviews();
}

void KSDeckSwitcherItemContainer::setContentPageViewScale(double scale) {
    if (scale == _contentPageViewScale) return;
    _contentPageViewScale = scale;
    // The scale changes the size and transform of the icon container, which are set in layout, as
    // well as the corner radius, which is set by the style pass.
    setNeedsLayout();
    _applyVisualStyleToSubviews();
}

void KSDeckSwitcherItemContainer::setTitleOpacity(double opacity) {
    if (opacity == _titleOpacity) return;
    _titleOpacity = opacity;
    _applyVisualStyleToSubviews();
}

void KSDeckSwitcherItemContainer::setTitleAndIconOpacity(double opacity) {
    if (opacity == _titleAndIconOpacity) return;
    _titleAndIconOpacity = opacity;
    _applyVisualStyleToSubviews();
}

void KSDeckSwitcherItemContainer::setUnobscuredMargin(double margin) {
    if (margin == _unobscuredMargin) return;
    // Without rasterization the strip follows the deck exactly, and it may shrink as well as grow.
    if (!layer()->shouldRasterize()) {
        _unobscuredMargin = margin;
        setNeedsLayout();
        return;
    }
    // A rasterized card re-renders seldom: its strip only grows, in doubling steps.
    if (margin <= _unobscuredMargin) return;
    // Growing past the request saves renders: from 50, a request of 60 gives 120 and one of 100
    // then changes nothing, while 130 gives 260. The card's width is the upper limit.
    _unobscuredMargin = std::min(2 * margin, bounds().width());
    setNeedsLayout();
    setNeedsDisplay();
}

// --- Frames

Rect KSDeckSwitcherItemContainer::_scrollViewFrame() const {
    const Rect b = bounds();
    // The scroller reaches half a card above the card and ends at its bottom edge. A card 800 high
    // gets a scroller from -400 to 800, 1200 high, and that height is also the length of one
    // scrolling page.
    return snapped(Rect::make(b.minX(), b.minY() - 0.5 * b.height(), b.width(), 1.5 * b.height()));
}

Rect KSDeckSwitcherItemContainer::_pageViewFrame() const {
    const auto delegate = _delegate.lock();
    const Rect current = delegate ? delegate->frameForPageViewOfContainerFullyPresented(*this, false) : Rect{};
    // Only the vertical position ignores the delegate. It makes up for the scroller's extra
    // height: 1200 - 800 = 400 inside a scroller that starts at -400 puts the page's top at the
    // card's top while the offset is 0.
    const double y = _verticalScrollView->bounds().height() - bounds().height();
    return Rect::make(current.minX(), y, current.width(), current.height());
}

Rect KSDeckSwitcherItemContainer::_iconAndLabelContainerFrame() const {
    const auto delegate = _delegate.lock();
    const Rect presented = delegate ? delegate->frameForPageViewOfContainerFullyPresented(*this, true) : Rect{};
    const double inverse = 1 / _contentPageViewScale;
    // Dividing by the scale keeps the distance constant once the deck has scaled the card. On a
    // phone at scale 0.5 the container sits 74 above the page, seen as 37. Of these the icon takes
    // 29, which leaves a gap of 8.
    const double above = (isTablet() ? 48 : 37) * inverse;
    // The width is in unscaled points because layoutSubviews enlarges the container by the inverse
    // scale: a page 400 wide at scale 0.5 gives 200, which the transform stretches back to 400.
    return snapped(Rect::make(0, presented.minY() - above, presented.width() * _contentPageViewScale, iconSize()));
}

Rect KSDeckSwitcherItemContainer::_leadingToLayoutDirection(const Rect& frame, double width) {
    // Frames are worked out from the left; a right-to-left interface reads them from the right.
    if (TKApplicationUserInterfaceLayoutDirection() != TKUserInterfaceLayoutDirection::RightToLeft)
        return frame;
    Rect mirrored = frame;
    // In a width of 200, an icon at 14 that is 29 wide ends at 43 and moves to 157, leaving the
    // same 14 at the right edge.
    mirrored.origin.x = width - frame.maxX();
    return mirrored;
}

Rect KSDeckSwitcherItemContainer::_iconFrame() const {
    return _leadingToLayoutDirection(Rect::make(spacingBetweenEdgeAndIcon(), 0, iconSize(), iconSize()),
                                     _iconAndLabelContainerFrame().width());
}

// Measuring resizes the label to its natural size, so a caller has to set the returned frame on
// it. The text must be set beforehand, or the measured width is not that of the name.
Rect KSDeckSwitcherItemContainer::_labelFrame() const {
    if (!_iconTitle) return {};
    _iconTitle->sizeToFit();
    const Rect icon = Rect::make(spacingBetweenEdgeAndIcon(), 0, iconSize(), iconSize());
    const Size size = _iconTitle->bounds().size;
    const double y = RoundToScale(icon.midY() - size.height / 2, screenScale());
    const double x = icon.maxX() + 8;
    // The card in front covers this one from the end of its unobscured strip:
    // the name ends short of that card's icon, cut off with an ellipsis,
    // instead of running on beneath it; with no room for a word's start it
    // is left out.
    double room = _unobscuredMargin * _contentPageViewScale - x - kNameGapBeforeCardInFront;
    if (room < kShortestCutName) room = 0;
    return snapped(_leadingToLayoutDirection(Rect::make(x, y, std::min(room, size.width), size.height),
                                             _iconAndLabelContainerFrame().width()));
}

// --- Layout and style

void KSDeckSwitcherItemContainer::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect scrollFrame = _scrollViewFrame();
    if (_verticalScrollView->frame() != scrollFrame) _verticalScrollView->setFrame(scrollFrame);
    const auto delegate = _delegate.lock();
    const Size scroller = _verticalScrollView->bounds().size;
    // A removable card has a second page above it: the one the page is flicked into.
    Size contentSize{scroller.width, scroller.height};
    // With a scroller 1200 high the content is 2400, so paging can rest at offset 0 or at 1200,
    // the kill page. A card that can't be removed has a single page: it can be pulled, but it
    // springs back.
    if (delegate && delegate->isDisplayItemOfContainerRemovable(*this)) {
        contentSize.height = 2 * scroller.height;
    } else {
        _verticalScrollView->setAlwaysBounceVertical(true);
    }
    if (_verticalScrollView->contentSize() != contentSize) _verticalScrollView->setContentSize(contentSize);
    if (_pageView) _pageView->setFrame(_pageViewFrame());

    // A frame is not meaningful on a view with a scaling transform, so the transform is cleared
    // before the frame is set and put back afterwards.
    _iconAndLabelContainer->setTransform(AffineTransform::identity());
    if (_iconImageView) _iconImageView->setFrame(_iconFrame());
    if (_iconTitle) _iconTitle->setFrame(_labelFrame());
    // Scaling has to grow from the top left corner, where the frame places the container; from the
    // centre it would shift the icon and the name. The anchor goes first because changing it after
    // the frame would move the view.
    _iconAndLabelContainer->layer()->setAnchorPoint({0, 0});
    _iconAndLabelContainer->setFrame(_iconAndLabelContainerFrame());
    const double inverse = 1 / _contentPageViewScale;
    _iconAndLabelContainer->setTransform(AffineTransform::makeScale(inverse, inverse));
    _updateBlur();
    // The page must pass over the icon and name when it is pushed up.
    bringSubviewToFront(_verticalScrollView);
}

void KSDeckSwitcherItemContainer::_applyVisualStyleToSubviews() {
    // Without a page nothing is styled, the blur included; setPageView runs this again once a page
    // arrives.
    if (!_pageView) return;
    const double inverse = 1 / _contentPageViewScale;
    // The deck's scale shrinks the corners too, so at scale 0.5 a phone's full radius of 5 is set
    // as 10 and still looks like 5.
    _pageView->setCornerRadius(_contentCornerRadiusProgress * (isTablet() ? 7 : 5) * inverse);
    // The name also takes the container's alpha, so it shows at the product of both opacities,
    // while the icon follows only the container.
    if (_iconTitle) _iconTitle->setAlpha(_titleOpacity);
    double opacity = _titleAndIconOpacity;
    if (!SWFloatIsZero(killingProgress()) && _iconImageView) {
        // The icon and name fade as the page is pushed up towards them.
        const double iconY = _iconImageView->convertRectToView(_iconImageView->bounds(), sharedFromThis<TKView>()).minY();
        const double travel = _pageViewFrame().height() - _iconFrame().height();
        // With an icon at -37 and a travel of 800 - 29 = 771, the fade starts at offset 37, when
        // the page's top reaches the icon's, and is half done at 422.5. Without any travel the
        // icon counts as fully covered.
        const double pushed = travel != 0 ? (iconY + _verticalScrollView->contentOffset().y) / travel : 1;
        opacity *= 1 - std::clamp(pushed, 0.0, 1.0);
    }
    _iconAndLabelContainer->setAlpha(opacity);
    _updateBlur();
}

void KSDeckSwitcherItemContainer::_updateBlur() {
    if (!_blurEnabled) return;
    const auto setBlur = [this](const std::function<std::shared_ptr<const TKLayerFilter>(const TKLayerFilter&)>& change) {
        // Filters are shared and constant, so a changed copy replaces the named one and the whole
        // list is written back to the layer.
        auto filters = layer()->filters();
        for (auto& filter : filters) {
            if (filter->name() == kBlurFilterName) filter = change(*filter);
        }
        layer()->setFilters(std::move(filters));
    };
    const double radius = _contentBlurRadiusProgress * kMaximumBlurRadius;
    // On a screen of scale 2 the limit is 0.25 points, a blur progress of about 0.03. The bounds
    // are not refreshed below it; the comparison at the end catches up once the blur returns.
    if (radius < 0.5 / screenScale()) {
        // Less than half a pixel: no blur at all.
        if (_lastBlurRadius != 0) {
            _lastBlurRadius = 0;
            setBlur([](const TKLayerFilter& filter) {
                return filter.withNumberForInput(0, TKLayerFilter::kInputRadius);
            });
            layer()->setRasterizationScale(1);
        }
        return;
    }
    if (!SWFloatEqualToFloat(radius, _lastBlurRadius)) {
        _lastBlurRadius = radius;
        setBlur([radius](const TKLayerFilter& filter) {
            return filter.withNumberForInput(radius, TKLayerFilter::kInputRadius);
        });
        // Blur hides detail, so the more blurred a card is, the coarser it may be rasterized: full
        // progress gives 0.4, half gives 0.7.
        layer()->setRasterizationScale(1 - 0.6 * _contentBlurRadiusProgress);
    }
    const Rect frame = _blurFrame();
    if (frame != _lastBlurFrame) {
        _lastBlurFrame = frame;
        setBlur([frame](const TKLayerFilter& filter) { return filter.withInputBounds(frame); });
    }
}

Rect KSDeckSwitcherItemContainer::_blurFrame() const {
    Rect frame;
    const auto delegate = _delegate.lock();
    if (_pageView && delegate) {
        frame = delegate->frameForPageViewOfContainerFullyPresented(*this, true);
        // The delegate's frame ignores scrolling, so the offset is taken off to follow the page
        // upwards.
        frame.origin.y -= _verticalScrollView->contentOffset().y;
        // Only the strip the card above leaves uncovered shows.
        if (!_blurInputBoundsFrozenForDismissal) {
            // This width mirrors the strip about the page's own centre. For a page at 20 that is
            // 400 wide with a margin of 100, right-to-left gives 440 - 120 = 320, so the strip
            // ends at the page's right edge, 420.
            frame = _leadingToLayoutDirection(
                Rect::make(frame.minX(), frame.minY(), _unobscuredMargin, frame.height()),
                frame.minX() * 2 + frame.width());
        }
    }
    const auto self = std::const_pointer_cast<TKView>(sharedFromThis<TKView>());
    const auto fromContainer = [&](const std::shared_ptr<TKView>& view) {
        // A missing icon or name becomes an empty rectangle at the container's origin, which the
        // union still stretches to.
        return _iconAndLabelContainer->convertRectToView(view ? view->frame() : Rect{}, self);
    };
    if (_titleAndIconOpacity > 0.01) frame = unionIncludingEmpty(frame, fromContainer(_iconImageView));
    if (_titleAndIconOpacity > 0.01 && _titleOpacity > 0.01) frame = unionIncludingEmpty(frame, fromContainer(_iconTitle));
    // The negative inset enlarges the frame by the outset on each side, leaving the blur room to
    // spread beyond the content.
    return snapped(frame.insetBy(-kBlurOutset, -kBlurOutset));
}

// --- Kill gesture

void KSDeckSwitcherItemContainer::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) {
    if (scrollView != _verticalScrollView) return;
    // A new drag must not pass on the speed of an earlier flick.
    _killVelocity = 0;
}

void KSDeckSwitcherItemContainer::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<TKScrollView>& scrollView, const Point& velocity, Point* targetContentOffset) {
    if (scrollView != _verticalScrollView || !targetContentOffset) return;
    // Coming to rest on the kill page: the flick's speed goes with the kill.
    if (std::floor(targetContentOffset->y) >= std::floor(_verticalScrollView->frame().height())) {
        _killVelocity = velocity.y;
    }
}

void KSDeckSwitcherItemContainer::scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) {
    // Offsets can also change while the card is in no window, and those changes must not report
    // progress or kill the item.
    if (scrollView != _verticalScrollView || !window()) return;
    const auto delegate = _delegate.lock();
    if (!delegate) return;
    const double progress = killingProgress();
    delegate->scrollViewKillingProgressUpdatedOfContainer(progress, *this);
    _applyVisualStyleToSubviews();
    // The kill comes last: the deck may take the card apart in response, and nothing here touches
    // the card afterwards.
    if (progress >= 1 && delegate->isDisplayItemOfContainerRemovable(*this)) {
        delegate->killDisplayItemOfContainerWithVelocity(*this, _killVelocity);
    }
}

// --- Taps

bool KSDeckSwitcherItemContainer::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    const bool tap = recognizer == _tapRecognizer;
    const bool doubleTap = recognizer == _doubleTapRecognizer;
    if (!tap && !doubleTap && recognizer != _pressDownRecognizer) return true;
    const auto state = _pressDownRecognizer ? _pressDownRecognizer->state() : TKGestureRecognizerState::Failed;
    // Any state past these two means a finger went down on the page and the press was accepted.
    // Only the single tap depends on it; a double tap goes straight to the deck, asked with a
    // count of 2.
    const bool pressedDown = state != TKGestureRecognizerState::Possible && state != TKGestureRecognizerState::Failed;
    if (tap && !pressedDown) return false;
    const auto delegate = _delegate.lock();
    return delegate && delegate->canSelectDisplayItemOfContainerNumberOfTaps(*this, doubleTap ? 2 : 1);
}

bool KSDeckSwitcherItemContainer::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) {
    // The press begins on touch down, so if recognition were exclusive it would keep the taps and
    // the scroller's pan from starting.
    return true;
}

void KSDeckSwitcherItemContainer::_handlePageViewTap() {
    // Single and double taps both end here. The deck learned the number of taps earlier, when it
    // was asked whether the gesture may begin.
    if (const auto delegate = _delegate.lock()) delegate->selectedDisplayItemOfContainer(*this);
}

// --- Icon and name

void KSDeckSwitcherItemContainer::_addIconSubview() {
    const auto delegate = _delegate.lock();
    // The icon and name are made and removed together, so an existing icon means there is nothing
    // to add and repeated calls do no harm.
    if (_iconImageView || !delegate || !delegate->shouldShowIconAndLabelOfContainer(*this) ||
        _settings->shouldSimplifyForOptions(kSimplifyIcons)) {
        return;
    }
    _iconImageView = KSDeckSwitcherIconImageContainerView::withDisplayItem(_displayItem);
    _iconImageView->setFrame(_iconFrame());
    _iconAndLabelContainer->addSubview(_iconImageView);
    _iconTitle = std::make_shared<TKLabel>();
    _iconTitle->setFont(TKFont::systemFontOfSize(kTitleFontSize));
    _iconTitle->setTextColor(TKColor::whiteColor());
    _iconTitle->setAlpha(_titleOpacity);
    _iconAndLabelContainer->addSubview(_iconTitle);
    // The icon is updated before its display name is read, and the name is set before _labelFrame
    // measures it. An item without a name gets an empty label.
    _iconImageView->updateIcon();
    _iconTitle->setText(_iconImageView->displayName().value_or(""));
    _iconTitle->setFrame(_labelFrame());
    setNeedsLayout();
}

void KSDeckSwitcherItemContainer::_removeIconSubview() {
    // The views are reachable through accessors and may have been moved to another parent; they
    // are then left there and only the references are dropped.
    if (_iconImageView && _iconImageView->superview() == _iconAndLabelContainer) _iconImageView->removeFromSuperview();
    if (_iconTitle && _iconTitle->superview() == _iconAndLabelContainer) _iconTitle->removeFromSuperview();
    _iconImageView = nullptr;
    _iconTitle = nullptr;
}

// --- The page's life

void KSDeckSwitcherItemContainer::prepareToBecomeVisibleIfNecessary() {
    if (_pageView) _pageView->prepareToBecomeVisibleIfNecessary();
    _addIconSubview();
}

void KSDeckSwitcherItemContainer::respondToBecomingInvisibleIfNecessary() {
    // This reverses the order of becoming visible: the icon goes first, then the page releases its
    // content.
    _removeIconSubview();
    if (_pageView) _pageView->respondToBecomingInvisibleIfNecessary();
}

void KSDeckSwitcherItemContainer::viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                                                 double initialProgress,
                                                 const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KS_ASSERT(!_blurInputBoundsFrozenForDismissal, "Can't re-present item container after dismissal.");
    if (_pageView) _pageView->viewPresenting(item, interactive, initialProgress, request);
}

void KSDeckSwitcherItemContainer::viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                                                 double initialProgress,
                                                 const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Nothing in this class clears the flag or turns scrolling back on, so a dismissal is final
    // for the card, even if the transition ends unfinished.
    _blurInputBoundsFrozenForDismissal = true;
    _verticalScrollView->setScrollEnabled(false);
    if (_pageView) _pageView->viewDismissing(item, interactive, initialProgress, request);
}

void KSDeckSwitcherItemContainer::updateTransitionProgress(double progress) {
    if (_pageView) _pageView->updateTransitionProgress(progress);
}

void KSDeckSwitcherItemContainer::interactionDidEnd(bool committed) {
    if (_pageView) _pageView->interactionDidEnd(committed);
}

void KSDeckSwitcherItemContainer::transitionDidEnd(bool finished, bool presentation) {
    if (_pageView) _pageView->transitionDidEnd(finished, presentation);
}
