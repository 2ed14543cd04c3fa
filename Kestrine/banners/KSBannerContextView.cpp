/*
 * Draws one banner as a stack of views whose frames and fades follow from the view's current
 * height. Setting a context asks its source for a content view, lays it out and, when content was
 * already showing, slides the new one in while the old one fades. Layout then shares the height
 * between content and pull-down area and turns the pulled-down fraction into alphas. Two callback
 * managers work side by side: one records the stages the owner announces, the other belongs to the
 * present content and is brought level with that record.
 */
#include "banners/KSBannerContextView.h"

#include "banners/KSBannerContextViewSeparator.h"
#include "banners/KSBannerViewCallbackManager.h"
#include "banners/KSDefaultBannerViewSource.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSResourceImage.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerTarget.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWGeometry.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr long kFullGraphicsQuality = 100;
constexpr double kFloatEpsilon = 1.1920928955078125e-7;
constexpr Size kGrabberSize{37, 5};
constexpr double kGrabberBottomInset = 4;
constexpr double kAccessoryTopInset = 11;
constexpr double kAccessoryGap = 20;
constexpr double kContentBottomPadding = 12;
constexpr double kTabletContentWidth = 468;
constexpr double kTallTabletContentWidth = 643;
constexpr double kTallTabletReferenceHeight = 1024;
constexpr double kHighlightAlpha = 0.2;

double clamp01(double value) { return std::min(std::max(value, 0.0), 1.0); }

} // namespace

std::shared_ptr<KSBannerContextView> KSBannerContextView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSBannerContextView>(frame);
    view->_installSubviewsIfNeeded();
    return view;
}

std::shared_ptr<KSBannerContextView> KSBannerContextView::withFrameBackdropStyle(const Rect& frame,
                                                                                std::int64_t backdropStyle) {
    auto view = std::make_shared<KSBannerContextView>(frame, backdropStyle);
    view->_installSubviewsIfNeeded();
    return view;
}

KSBannerContextView::KSBannerContextView(const Rect& frame)
    : KSBannerContextView(frame, TKBackdropViewSettings::kPrivateStyleDark) {}

KSBannerContextView::KSBannerContextView(const Rect& frame, std::int64_t backdropStyle) : TKView(frame) {
    // Made without a banner view, this manager is the record of the stages announced so far. It
    // exists from construction on, so the code below uses it without a null check, unlike
    // _callbacks, which is null while there is no content.
    _wrapperCallbacks = std::make_shared<KSBannerViewCallbackManager>();

    const bool fullQuality = KSGraphicsQuality() == kFullGraphicsQuality;
    const bool vibrant = fullQuality && !TKAccessibilitySettings::sharedInstance()->isEnhanceBackgroundContrastEnabled();
    // The drawn grabber needs both full graphics quality and the contrast setting switched off;
    // otherwise an image takes its place. _grabberIsPlainView remembers the choice, because only
    // the drawn one has a background colour to report in colorForElement.
    if (vibrant) {
        _grabberView = std::make_shared<TKView>(Rect{{0, 0}, kGrabberSize});
        _grabberView->layer()->setCornerRadius(2);
        _grabberView->layer()->setEdgeAntialiasingMask(TKLayerEdgeLeft | TKLayerEdgeRight | TKLayerEdgeBottom |
                                                       TKLayerEdgeTop);
        _grabberView->setBackgroundColor(TKColor::whiteColor());
        _grabberView->setBackgroundColor(defaultGrabberColor());
        _grabberView->layer()->setCompositingFilter(TKCompositingFilterOverlay);
        _grabberIsPlainView = true;
    } else {
        _grabberView = TKImageView::withImage(KSResourceImageNamed("banners", "BannerGrabber"));
    }
    _hidesGrabberOnPullDown = true;

    _contentContainerView = std::make_shared<TKView>(frame);
    // Autoresizing is off for the containers and the backdrop because layoutSubviews works out
    // their frames itself; a resize that also stretched the children would compete with those
    // numbers.
    _contentContainerView->setAutoresizesSubviews(false);

    _backdropView = std::make_shared<TKBackdropView>(frame);
    _backdropView->setAutoresizingMask(TKViewAutoresizingNone);
    _backdropView->setGroupName(KSNotificationCenterViewController::kBackdropGroupName);
    _backdropView->transitionToSettings(TKBackdropViewSettings::settingsForPrivateStyleGraphicsQuality(
        backdropStyle,
        fullQuality ? TKBackdropViewSettings::kGraphicsQualityHigh : TKBackdropViewSettings::kGraphicsQualityLow));

    _separatorView = KSBannerContextViewSeparator::separatorForCurrentState();

    _pullDownContainerView = std::make_shared<TKView>(frame);
    _pullDownContainerView->setAutoresizesSubviews(false);
    layer()->setContentsOpaque(false);
}

// Back to front: backdrop, grabber, content container, separator, pull-down
// container; the background image goes behind them and the highlight in front.
void KSBannerContextView::_installSubviewsIfNeeded() {
    // The flag is set before the first part is added, so a second call, even one made from within
    // the adding, returns at once and no part goes in twice.
    if (std::exchange(_subviewsInstalled, true)) {
        return;
    }
    addSubview(_grabberView);
    addSubview(_contentContainerView);
    insertSubviewAtIndex(_backdropView, 0);
    addSubview(_separatorView);
    addSubview(_pullDownContainerView);
}

// Catches views made directly with std::make_shared: by the time one joins a parent it has a
// shared owner, so its parts can be added.
void KSBannerContextView::willMoveToSuperview(const std::shared_ptr<TKView>& newSuperview) {
    TKView::willMoveToSuperview(newSuperview);
    _installSubviewsIfNeeded();
}

KSBannerContextView::~KSBannerContextView() = default;

// --- Context and content

void KSBannerContextView::setBannerContextWithReplaceReason(const std::shared_ptr<KSUIBannerContext>& context,
                                                            std::int32_t reason) {
    _installSubviewsIfNeeded();
    if (context == _context) {
        return;
    }
    // The outgoing view and its callbacks are held here because the fields are overwritten next,
    // while both are still needed until the fade has ended.
    const std::shared_ptr<TKView> oldContentView = _contentView;
    const std::shared_ptr<KSBannerViewCallbackManager> oldCallbacks = _callbacks;
    _context = context;

    const auto source = context ? context->source() : nullptr;
    _contentBannerView = source ? source->newBannerViewForContext(context) : nullptr;
    // Content must be a TKView as well as a banner view. If the cast fails, both pointers are
    // cleared, so _contentBannerView and _contentView are either both set or both null, and later
    // code may test just one of them.
    _contentView = std::dynamic_pointer_cast<TKView>(_contentBannerView);
    if (!_contentView) {
        _contentBannerView = nullptr;
    }
    const KSVibrantBannerView* vibrantContent = _vibrantContent();
    // These flags can only be true when the content is a KSVibrantBannerView, which is why the
    // colour methods use _vibrantContent() without a null check once a flag is set. They must be
    // worked out again whenever _contentView changes.
    _contentViewFlags.providesDefaultElementColors =
        vibrantContent && vibrantContent->respondsToDefaultColorForElement();
    _contentViewFlags.supportsElementColors = vibrantContent && vibrantContent->respondsToColorForElement() &&
                                              vibrantContent->respondsToSetColorForElement();
    _callbacks = _contentBannerView ? std::make_shared<KSBannerViewCallbackManager>(_contentBannerView) : nullptr;

    if (_contentView) {
        // A source has to return a view that refers to this very context object; an equal copy
        // does not pass, since the pointers are compared.
        KS_ASSERT(_contentBannerView->bannerContext() == context,
                  "the view returned from newBannerViewForContext: does not reference the correct "
                  "bannerContext");
        if (_contentBannerView->respondsToSetSecondaryContentView()) {
            _contentBannerView->setSecondaryContentView(_secondaryContentView);
        }
        // The new content gets its final frame before it is added, with animation off, so that a
        // caller's running animation does not also animate it from its initial frame.
        TKView::performWithoutAnimation([&] {
            _layoutContentContainer();
            _contentContainerView->addSubview(_contentView);
        });
    }

    const auto item = context ? context->item() : nullptr;
    // With sub-actions, a remote action or a text input the grabber fades out during the pull; for
    // a context with none of these layoutSubviews keeps it at full alpha.
    _hidesGrabberOnPullDown = (item && !item->subActions().empty()) ||
                              (context && (context->remoteInteractiveAction() || context->textInputAction()));

    // Dismissal and appearance are passed on here only if the owner has announced a stage already.
    // The old content hears that it will go before the new one hears that it will appear. A banner
    // not yet announced stays silent.
    const bool announced = _wrapperCallbacks->hasSentAnyCallbacks();
    if (announced) {
        if (oldCallbacks) {
            oldCallbacks->noteWillDismissWithReason(reason);
        }
        if (_callbacks) {
            _callbacks->noteWillAppear();
        }
    }

    // First content has nothing to slide over, so it catches up with the recorded stages at once.
    // When content is replaced, the catching up waits for the end of the slide.
    if (!oldContentView) {
        if (_callbacks) {
            _callbacks->matchPreviousCallbacks(*_wrapperCallbacks);
        }
        return;
    }

    const double height = bounds().size.height;
    const std::shared_ptr<TKView> newContentView = _contentView;
    const std::shared_ptr<TKView> accessory = _accessoryView;
    TKView::performWithoutAnimation([&] {
        // Content and accessory start one full banner height above their place: at a height of 64
        // they are moved by -64 and slide down to the identity transform. A null context has no
        // new content, so then just the accessory slides while the old content fades.
        const auto raised = AffineTransform::makeTranslation(0, -height);
        if (newContentView) {
            newContentView->setTransform(raised);
        }
        if (accessory) {
            accessory->setTransform(raised);
            accessory->setHidden(false);
        }
        if (_secondaryContentView) {
            _secondaryContentView->setHidden(false);
        }
    });
    // Fixed durations, whatever animation the caller may be in.
    constexpr TKViewAnimationOptions options = TKViewAnimationOptionOverrideInheritedDuration;
    // The completion holds the view weakly, so a pending slide does not keep a discarded banner
    // alive; if the view is gone by then, nothing is sent.
    const std::weak_ptr<KSBannerContextView> weakSelf = sharedFromThis<KSBannerContextView>();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kReplaceDuration, 0, options,
        [&] {
            if (newContentView) {
                newContentView->setTransform(AffineTransform::identity());
            }
            if (accessory) {
                accessory->setTransform(AffineTransform::identity());
            }
            // The old content fades over the first half of the slide.
            TKView::animateWithDurationDelayOptionsAnimationsCompletion(
                TKViewAnimation::currentAnimationDuration() * 0.5, 0, options, [&] { oldContentView->setAlpha(0); },
                [oldContentView, oldCallbacks, announced, reason](bool) {
                    // At half the slide's 0.375 seconds this comes after about 0.19 seconds,
                    // before the new content has settled. The captures are by value because the
                    // block runs after this method has returned, and they keep the old view alive
                    // until it is removed.
                    oldContentView->removeFromSuperview();
                    if (announced && oldCallbacks) {
                        oldCallbacks->noteDidDismissWithReason(reason);
                    }
                });
        },
        [weakSelf, callbacks = _callbacks](bool) {
            const auto self = weakSelf.lock();
            if (self && callbacks) {
                callbacks->matchPreviousCallbacks(*self->_wrapperCallbacks);
            }
        });
}

KSVibrantBannerView* KSBannerContextView::_vibrantContent() const {
    // The pointer is borrowed from _contentView and is valid only as long as that view is; it is
    // null for content without element colours.
    return dynamic_cast<KSVibrantBannerView*>(_contentView.get());
}

// The view is never added to the tree here: content that accepts a secondary view receives it and
// places it. If the present content does not accept one, or there is none, the view is just kept
// and offered to the next content. Null is passed on too, which tells the content to drop the old
// one.
void KSBannerContextView::setSecondaryContentView(const std::shared_ptr<TKView>& view) {
    if (_secondaryContentView) {
        _secondaryContentView->removeFromSuperview();
    }
    _secondaryContentView = view;
    if (_contentBannerView && _contentBannerView->respondsToSetSecondaryContentView()) {
        if (view) {
            view->setAutoresizingMask(TKViewAutoresizingNone);
        }
        _contentBannerView->setSecondaryContentView(view);
        setNeedsLayout();
    }
}

// Layout takes the accessory's size from its own frame and sets only the position, so the view
// should come with its size already set. Null just removes the current one.
void KSBannerContextView::setAccessoryView(const std::shared_ptr<TKView>& view) {
    _installSubviewsIfNeeded();
    if (_accessoryView) {
        _accessoryView->removeFromSuperview();
    }
    _accessoryView = view;
    if (view) {
        view->setAutoresizingMask(TKViewAutoresizingNone);
        _contentContainerView->addSubview(view);
    }
}

void KSBannerContextView::setPullDownView(const std::shared_ptr<TKView>& view) {
    _installSubviewsIfNeeded();
    if (_pullDownView) {
        _pullDownView->removeFromSuperview();
    }
    _pullDownView = view;
    if (view) {
        _pullDownContainerView->addSubview(view);
    }
}

void KSBannerContextView::replacePullDownViewWithViewAnimated(const std::shared_ptr<TKView>& view, bool animated) {
    _installSubviewsIfNeeded();
    // Without a new view there is nothing to fade in, so a null view is handled as a plain removal
    // even when animation is asked for.
    if (!view || !animated) {
        setPullDownView(view);
        return;
    }
    const std::shared_ptr<TKView> oldView = _pullDownView;
    // The field names the new view from here on, so a layout during the fade sizes that one. The
    // old view stays in the container until the completion removes it.
    _pullDownView = view;
    _pullDownContainerView->addSubview(view);
    // Frame, inner layout and zero alpha are set with animation off, leaving the cross-fade as the
    // only visible change.
    TKView::performWithoutAnimation([&] {
        view->setFrame(_pullDownContainerView->bounds());
        view->layoutIfNeeded();
        view->setAlpha(0);
    });
    TKView::animateWithDurationAnimationsCompletion(
        kPullDownViewFadeDuration,
        [&] {
            if (oldView) {
                oldView->setAlpha(0);
            }
            view->setAlpha(1);
        },
        [oldView](bool) {
            if (oldView) {
                oldView->removeFromSuperview();
            }
        });
}

void KSBannerContextView::setPullDownViewHeight(double height) {
    _pullDownViewHeight = height;
    setNeedsLayout();
}

std::shared_ptr<TKImage> KSBannerContextView::backgroundImage() const {
    return _backgroundImageView ? _backgroundImageView->image() : nullptr;
}

void KSBannerContextView::setBackgroundImage(const std::shared_ptr<TKImage>& image) {
    // The parts must be in place first: the backdrop is also inserted at index 0, so an image view
    // put there earlier would end up in front of it.
    _installSubviewsIfNeeded();
    if (image && !_backgroundImageView) {
        _backgroundImageView = std::make_shared<TKImageView>();
        _backgroundImageView->setFrame(bounds());
        insertSubviewAtIndex(_backgroundImageView, 0);
    }
    // Null clears the picture but keeps the image view for the next one; before any image was set,
    // null creates nothing.
    if (_backgroundImageView) {
        _backgroundImageView->setImage(image);
    }
}

void KSBannerContextView::setGrabberVisible(bool visible) { _grabberView->setHidden(!visible); }

void KSBannerContextView::setSeparatorVisible(bool visible) { _separatorView->setHidden(!visible); }

void KSBannerContextView::setHighlighted(bool highlighted) {
    _installSubviewsIfNeeded();
    _highlighted = highlighted;
    // The colour is black at alpha 0.2, and the view's own alpha moves between 0 and 1 on top of
    // that, so the darkening peaks at 0.2. It comes on at once and fades out.
    if (!_highlightView) {
        _highlightView = std::make_shared<TKView>();
        _highlightView->setBackgroundColor(TKColor::withWhiteAlpha(0, kHighlightAlpha));
        _highlightView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        _highlightView->setAlpha(0);
        addSubview(_highlightView);
    }
    // layoutSubviews does not place this view, so its frame is refreshed here and the autoresizing
    // mask covers size changes in between.
    _highlightView->setFrame(bounds());
    if (highlighted) {
        bringSubviewToFront(_highlightView);
        _highlightView->setAlpha(1);
    } else {
        const auto view = _highlightView;
        TKView::animateWithDurationAnimations(kHighlightFadeDuration, [&] { view->setAlpha(0); });
    }
}

bool KSBannerContextView::shouldBorrowScreen() const {
    return _contentBannerView && _contentBannerView->respondsToShouldBorrowScreen() &&
           _contentBannerView->shouldBorrowScreen();
}

// --- Sizes

double KSBannerContextView::minimumHeight() {
    // A value near 0 means not yet known. No context, or one without a target, counts as idiom 0,
    // and that height is kept as well; layout also asks for it, so set the context before the
    // first layout if the target matters.
    if (std::fabs(_minimumHeight) < kFloatEpsilon) {
        const auto target = _context ? _context->target() : nullptr;
        _minimumHeight = KSUIBannerViewHeightForTargetIdiom(target ? target->bannerTargetIdiom() : 0);
    }
    return _minimumHeight;
}

double KSBannerContextView::maximumHeight() const {
    return _maximumHeight != 0 ? _maximumHeight : bounds().size.height;
}

bool KSBannerContextView::canPullDown() { return !SWFloatEqualToFloat(minimumHeight(), maximumHeight()); }

// With no maximum set, maximumHeight() is the current height, so a view at any height other than
// its minimum counts as pulled down.
bool KSBannerContextView::isPulledDown() { return canPullDown() && frame().size.height >= maximumHeight(); }

double KSBannerContextView::percentPulledDown() {
    if (!canPullDown()) {
        return 0;
    }
    const double minimum = minimumHeight();
    // With a minimum of 60, a maximum of 160 and a height of 110 this gives 50 / 100 = 0.5.
    // Stretching to 210 gives 1.5, so callers that need at most 1 must clamp. The divisor is at
    // least 1, which avoids huge results when the two heights nearly meet.
    return std::max(bounds().size.height - minimum, 0.0) / std::max(maximumHeight() - minimum, 1.0);
}

Rect KSBannerContextView::_centeredBounds(const Rect& bounds) const {
    const auto screen = TKScreen::mainScreen();
    if (!screen || screen->userInterfaceIdiom() != TKUserInterfaceIdiom::Pad) {
        return bounds;
    }
    // The wide column needs a screen higher than 1024; one of exactly 1024 gets the narrower 468.
    // In bounds 768 wide that column starts at (768 - 468) / 2 = 150.
    const double width =
        screen->bounds().size.height > kTallTabletReferenceHeight ? kTallTabletContentWidth : kTabletContentWidth;
    return Rect::make(bounds.origin.x + (bounds.size.width - width) / 2, bounds.origin.y, width, bounds.size.height);
}

Size KSBannerContextView::sizeThatFits(const Size& size) const {
    // On a tablet the width returned is that of the centred column, not the width offered.
    return _contentSizeThatFits(_centeredBounds(Rect::make(0, 0, size.width, size.height)).size);
}

Size KSBannerContextView::_contentSizeThatFits(const Size& size) const {
    const double accessoryWidth = _accessoryView ? _accessoryView->frame().size.width : 0;
    const double contentHeight =
        _contentView ? _contentView->sizeThatFits({size.width - accessoryWidth, size.height}).height : 0;
    // Content with an attachment runs down to the separator.
    const auto item = _context ? _context->item() : nullptr;
    const auto* source = dynamic_cast<const KSDefaultBannerViewSource*>(item.get());
    const double padding = source && source->attachmentImage() ? _separatorView->height() : kContentBottomPadding;
    // Content 52 high without an attachment gives 52 + 12 = 64. With neither content nor context,
    // the padding alone remains.
    return {size.width, contentHeight + padding};
}

void KSBannerContextView::_layoutContentContainer() {
    const Rect bounds = this->bounds();
    const Rect centered = _centeredBounds(bounds);
    // Height beyond the maximum moves the content down instead of stretching it. At height 200,
    // maximum 160 and pull-down height 80 the shift is 40 and the container is 200 - 80 - 40 = 80
    // high. While collapsed the subtraction can go below zero, so minimumHeight() is the floor.
    const double shift = std::max(bounds.size.height - maximumHeight(), 0.0);
    _contentContainerView->setFrame(Rect::make(
        centered.origin.x, centered.origin.y + shift, centered.size.width,
        std::max(centered.size.height - _pullDownViewHeight - shift, minimumHeight())));
    const Rect container = _contentContainerView->bounds();
    double accessoryWidth = 0;
    if (_accessoryView) {
        const Size size = _accessoryView->frame().size;
        const Rect frame = Rect::make(container.size.width - size.width, container.origin.y + kAccessoryTopInset,
                                      size.width, size.height);
        if (_accessoryView->frame() != frame) {
            _accessoryView->setFrame(frame);
        }
        // The gap counts only when there is an accessory: in a container 320 wide, one 40 wide
        // sits at x 280 and leaves the content 320 - 40 - 20 = 260.
        accessoryWidth = size.width + kAccessoryGap;
    }
    if (_contentView) {
        _contentView->setFrame(
            Rect::make(container.origin.x, container.origin.y, container.size.width - accessoryWidth,
                       container.size.height));
    }
}

void KSBannerContextView::layoutSubviews() {
    _installSubviewsIfNeeded();
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_backgroundImageView) {
        _backgroundImageView->setFrame(bounds);
    }
    _backdropView->setFrame(bounds);
    _layoutContentContainer();

    const Rect centered = _centeredBounds(bounds);
    // The area hangs from the bottom edge and moves with it. At a collapsed height of 64 and a
    // pull-down height of 80 its top is at -16, over the content, which is why it has to be
    // transparent until the pull is under way.
    _pullDownContainerView->setFrame(Rect::make(centered.origin.x, bounds.size.height - _pullDownViewHeight,
                                                centered.size.width,
                                                _pullDownViewHeight + _pullDownBottomOverhangHeight));
    if (_pullDownView && _pullDownView->frame() != _pullDownContainerView->bounds()) {
        _pullDownView->setFrame(_pullDownContainerView->bounds());
    }

    const double scale = TKScreen::mainScreen()->scale();
    const Size grabberSize = _grabberView->frame().size;
    // The grabber keeps its own size, whether drawn or an image. Its x is rounded to the screen's
    // pixels: 37 in a width of 320 gives 141.5, a whole pixel at scale 2 but not at scale 1.
    _grabberView->setFrame(Rect::make(SWFloatRoundForScale((bounds.size.width - grabberSize.width) * 0.5, scale),
                                      bounds.size.height - kGrabberBottomInset - grabberSize.height,
                                      grabberSize.width, grabberSize.height));

    const Rect pullDown = _pullDownContainerView->frame();
    // Placed from the container's new frame, so this has to follow the container's layout above.
    _separatorView->setFrame(Rect::make(pullDown.origin.x, pullDown.origin.y - (scale > 1 ? 0.5 : 1.0),
                                        pullDown.size.width, _separatorView->height()));

    const double percent = percentPulledDown();
    // The two fades overlap: the pull-down area starts to show at one third of the way and is
    // opaque at the end, while the grabber is gone at two thirds. Halfway, both have alpha 0.25.
    // Clamping covers fractions above 1.
    const double pullDownAlpha = clamp01(1.5 * percent - 0.5);
    _separatorView->setAlpha(pullDownAlpha);
    _pullDownContainerView->setAlpha(pullDownAlpha);
    _grabberView->setAlpha(_hidesGrabberOnPullDown ? clamp01(1 - 1.5 * percent) : 1);

    // Once a pull begins, the touch highlight gives way.
    if (percent > 0) {
        setHighlighted(false);
    }
    if (_contentBannerView && _contentBannerView->respondsToSetPercentPulledDown()) {
        // The content gets the unclamped fraction, which can exceed 1 when the banner is stretched
        // past its maximum.
        _contentBannerView->setPercentPulledDown(percent);
    }
}

// --- Appearance stages

void KSBannerContextView::noteWillAppear() {
    // All four stage methods record in the wrapper first and then let the content's manager catch
    // up with it; the other way round it would miss this stage. With no content the record still
    // grows, and content set later starts from it.
    _wrapperCallbacks->noteWillAppear();
    if (_callbacks) {
        _callbacks->matchPreviousCallbacks(*_wrapperCallbacks);
    }
}

void KSBannerContextView::noteDidAppear() {
    // The content becomes first responder before its source hears that the banner has appeared.
    if (_contentView) {
        _contentView->becomeFirstResponder();
    }
    _wrapperCallbacks->noteDidAppear();
    if (_callbacks) {
        _callbacks->matchPreviousCallbacks(*_wrapperCallbacks);
    }
}

void KSBannerContextView::noteWillDismissWithReason(std::int32_t reason) {
    // Stays true from this stage until noteDidDismissWithReason clears it.
    _isDismissing = true;
    _wrapperCallbacks->noteWillDismissWithReason(reason);
    if (_callbacks) {
        _callbacks->matchPreviousCallbacks(*_wrapperCallbacks);
    }
}

void KSBannerContextView::noteDidDismissWithReason(std::int32_t reason) {
    _isDismissing = false;
    _wrapperCallbacks->noteDidDismissWithReason(reason);
    if (_callbacks) {
        _callbacks->matchPreviousCallbacks(*_wrapperCallbacks);
    }
}

// --- Element colours

std::shared_ptr<const TKColor> KSBannerContextView::defaultGrabberColor() {
    return TKColor::withWhiteAlpha(0.75, 1.0);
}

std::shared_ptr<const TKColor> KSBannerContextView::defaultButtonColor() { return TKColor::withWhiteAlpha(0.85, 1.0); }

std::shared_ptr<const TKColor> KSBannerContextView::defaultButtonTextColor() {
    return TKColor::withWhiteAlpha(0.9, 1.0);
}

std::shared_ptr<const TKColor> KSBannerContextView::classDefaultColorForElement(std::int64_t element) {
    return element == KSBannerElementGrabber ? defaultGrabberColor() : nullptr;
}

std::shared_ptr<const TKColor> KSBannerContextView::defaultColorForElement(std::int64_t element) const {
    // The grabber belongs to this view, so its colour never comes from the content; other elements
    // are the content's, and null means it offers no default.
    if (element == KSBannerElementGrabber) {
        return classDefaultColorForElement(element);
    }
    return _contentViewFlags.providesDefaultElementColors ? _vibrantContent()->defaultColorForElement(element)
                                                          : nullptr;
}

std::shared_ptr<const TKColor> KSBannerContextView::colorForElement(std::int64_t element) const {
    if (element == KSBannerElementGrabber) {
        // An image grabber has no colour to report, so the answer is null.
        return _grabberIsPlainView ? _grabberView->backgroundColor() : nullptr;
    }
    return _contentViewFlags.supportsElementColors ? _vibrantContent()->colorForElement(element) : nullptr;
}

void KSBannerContextView::setColorForElement(const std::shared_ptr<const TKColor>& color, std::int64_t element) {
    if (element == KSBannerElementGrabber) {
        _grabberView->setBackgroundColor(color);
    } else if (_contentViewFlags.supportsElementColors) {
        _vibrantContent()->setColorForElement(color, element);
    }
}
