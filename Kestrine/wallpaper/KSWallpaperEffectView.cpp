/*
 * Builds a stack of blur views and tint views for a start and an end style, then blends them by
 * setting alphas. Setters that change what is shown lead to `_configureFromScratch`, which first
 * settles the blur views and then the masks, parents and tints, since the tints depend on what the
 * blur views really show. A change of fraction alone only touches alphas. Callbacks from the
 * wallpaper, the blur views and the accessibility setting run the same steps again. The static
 * image function at the end draws the same layers into a bitmap without making any views.
 */
#include "wallpaper/KSWallpaperEffectView.h"

#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFWallpaperVariant.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"
#include "wallpaper/KSWallpaperController.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Single-precision epsilon, about 1.19e-7, compared with doubles: alphas and fractions nearer than
// this to 0 or 1 count as having reached it.
constexpr double kEpsilon = std::numeric_limits<float>::epsilon();

// A null colour means that layer is not drawn at all.
struct Tints {
    std::shared_ptr<const TKColor> grayscale;
    std::shared_ptr<const TKColor> color;
};

// The wash and colour tint a style lays over the wallpaper. Black is an
// opaque black wash in a view, and its still image takes the wash of its
// parameters like any other style.
Tints tintsForStyle(KSWallpaperStyle style, const std::shared_ptr<const TKColor>& averageColor, bool forView) {
    if (forView && style == KSWallpaperStyleBlack) return {TKColor::blackColor(), nullptr};
    const KSFBackdropOutputSettings output = KSFBackdropOutputSettingsForWallpaperBackdropParameters(
        KSWallpaperBackdropParametersForStyle(style, averageColor), averageColor);
    Tints tints;
    if (std::fabs(output.grayscaleTintAlpha) > kEpsilon) {
        tints.grayscale = TKColor::withWhiteAlpha(output.grayscaleTintLevel, output.grayscaleTintAlpha);
    }
    if (output.colorTint && std::fabs(output.colorTintAlpha) > kEpsilon) {
        tints.color = output.colorTint->colorWithAlphaComponent(output.colorTintAlpha);
    }
    return tints;
}

} // namespace

// Observers are registered with a shared pointer to the view, which does not exist yet inside the
// constructor, so observing starts as a second step.
std::shared_ptr<KSWallpaperEffectView> KSWallpaperEffectView::withWallpaperVariant(std::int64_t variant,
                                                                                   std::uint64_t transformOptions) {
    auto view = std::make_shared<KSWallpaperEffectView>(variant, transformOptions);
    view->_startObservingWallpaper();
    return view;
}

// Needs a shared owner. The average colour is read here because the change callbacks only report
// later changes. The notification block holds the view weakly, so the block itself does not keep
// the view alive.
void KSWallpaperEffectView::_startObservingWallpaper() {
    const auto view = sharedFromThis<KSWallpaperEffectView>();
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    _wallpaperAverageColor = controller->averageColorForVariant(_variant);
    controller->addObserverForVariant(view, _variant);
    const std::weak_ptr<KSWallpaperEffectView> weakView = view;
    NotificationCenter::defaultCenter()->addObserver(
        view, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification), nullptr,
        [weakView](const Notification&) {
            if (const auto effect = weakView.lock()) effect->_reduceTransparencyChanged();
        });
}

KSWallpaperEffectView::KSWallpaperEffectView(std::int64_t variant, std::uint64_t transformOptions)
    : _variant(variant), _transformOptions(transformOptions),
      _accessibilityReduceTransparencyEnabled(TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled()) {
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
}

// Looks up the controller only if it exists, so destruction never creates one. The blur views are
// shared pointers and may outlive this view, so their observer is cleared.
KSWallpaperEffectView::~KSWallpaperEffectView() {
    if (const auto controller = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        controller->removeObserverForVariant(this, _variant);
    }
    if (const auto center = NotificationCenter::defaultCenter()) center->removeObserver(this);
    for (const auto& blur : {_blurView, _transitionBlurView}) {
        if (blur) blur->setObserver({});
    }
}

// The view must already have a shared owner, because making a blur view calls `sharedFromThis`.
// The start style begins at -1, so even a first call with style 0 gets past the early return. The
// old transition fraction stays stored but has no effect while both styles are equal.
void KSWallpaperEffectView::setStyle(KSWallpaperStyle style) {
    KS_ASSERT(style != KSWallpaperStyleHidden, "KSWallpaperEffectView does not support style Hidden");
    if (style == _startStyle && style == _endStyle) return;
    if (_accessibilityReduceTransparencyEnabled) {
        // Normal and the other styles get different kinds of blur view.
        const auto crossesNormal = [style](KSWallpaperStyle current) {
            return style != current && (style == KSWallpaperStyleNormal || current == KSWallpaperStyleNormal);
        };
        // Dropping the view here makes `_configureBlurView` create a new one; otherwise it would
        // keep the old kind and merely request another style from it.
        if (crossesNormal(_startStyle)) _discardBlurView(_blurView);
        if (crossesNormal(_endStyle)) _discardBlurView(_transitionBlurView);
    }
    _startStyle = _endStyle = style;
    _configureFromScratch();
}

void KSWallpaperEffectView::setWallpaperStyle(KSWallpaperStyle style) {
    setStyle(style == KSWallpaperStyleHidden ? KSWallpaperStyleBlack : style);
}

// While the styles stay the same, only the alphas change, which lets an animation step through
// fractions without rebuilding views.
void KSWallpaperEffectView::setTransitionState(const KSWallpaperStyleTransitionState& state) {
    if (state.startStyle != _startStyle || state.endStyle != _endStyle) {
        _startStyle = state.startStyle;
        _endStyle = state.endStyle;
        _configureFromScratch();
    }
    _applyTransitionFraction(state.transitionFraction);
}

// Joins the current pair of styles (s, e) to the target pair (p, q). An animation can only move
// the fraction between two fixed styles, so each successful branch ends with the view and `target`
// holding the same pair. The view itself is changed only when it shows a single style; during a
// transition only `target` may be rewritten.
bool KSWallpaperEffectView::prepareToAnimateToTransitionState(KSWallpaperStyleTransitionState& target) {
    const KSWallpaperStyle s = _startStyle, e = _endStyle, p = target.startStyle, q = target.endStyle;
    const auto setWithoutAnimation = [this](const KSWallpaperStyleTransitionState& state) {
        TKViewAnimation::performWithoutAnimation([this, state] { setTransitionState(state); });
    };
    if (s != e) {
        if (p != q) {
            if (p == s && q == e) return true;
            // The same pair in reverse: the target is mirrored so the views keep their roles. With
            // the view at 1 to 2, a target of 2 to 1 at 0.3 becomes 1 to 2 at 0.7.
            if (p == e && q == s) {
                target = KSWallpaperStyleTransitionStateMake(s, e, 1 - target.transitionFraction);
                return true;
            }
            return false;
        }
        // The target is one style, equal to the current start: run the present transition back to
        // 0. At fraction 1 this branch is not taken.
        if (p == s && _transitionFraction < 1) {
            target = KSWallpaperStyleTransitionStateMake(s, e, 0);
            return true;
        }
        // Likewise for the end style: run forward to 1, unless the fraction is still 0.
        if (p == e && _transitionFraction > 0) {
            target = KSWallpaperStyleTransitionStateMake(s, e, 1);
            return true;
        }
        return false;
    }
    // Both sides are single styles. From 3 to 5, the view is set at once to 3 to 5 at fraction 0,
    // which looks the same as before, and the target becomes 3 to 5 at fraction 1.
    if (p == q) {
        setWithoutAnimation(KSWallpaperStyleTransitionStateMake(s, p, 0));
        target = KSWallpaperStyleTransitionStateMake(s, p, 1);
        return true;
    }
    // The target starts from the style on show, so beginning at fraction 0 changes nothing
    // visible, and `target` can stay as it is.
    if (p == s) {
        setWithoutAnimation(KSWallpaperStyleTransitionStateMake(p, q, 0));
        return true;
    }
    // The target ends in the style on show, so the view takes the new pair at fraction 1 and the
    // animation runs backwards from there.
    if (q == s) {
        setWithoutAnimation(KSWallpaperStyleTransitionStateMake(p, q, 1));
        return true;
    }
    return false;
}

// At either end only the style on show counts. In between both must need a blur: going from a
// blurred style to one without, the sole blur view is already fading at 0.4 and lets the
// background through.
bool KSWallpaperEffectView::currentTransitionStateIsOpaque() const {
    if (std::fabs(_transitionFraction) < kEpsilon) return KSWallpaperStyleNeedsBlur(_startStyle) || _forcesOpaque;
    if (std::fabs(_transitionFraction - 1) < kEpsilon) return KSWallpaperStyleNeedsBlur(_endStyle) || _forcesOpaque;
    return _forcesOpaque || (KSWallpaperStyleNeedsBlur(_startStyle) && KSWallpaperStyleNeedsBlur(_endStyle));
}

void KSWallpaperEffectView::setForcesOpaque(bool forces) {
    if (forces == _forcesOpaque) return;
    _forcesOpaque = forces;
    _configureFromScratch();
}

// Only existing blur views need telling; those made later receive the stored options on creation.
void KSWallpaperEffectView::setTransformOptions(std::uint64_t options) {
    if (options == _transformOptions) return;
    _transformOptions = options;
    for (const auto& blur : {_blurView, _transitionBlurView}) {
        if (blur) blur->setTransformOptions(options);
    }
}

// Masks are compared by pointer, so a different image object with equal pixels still reconfigures.
// A mask without flags is stored as no mask, which keeps the rule that a set flag implies an
// image; `_configureMaskingAndViews` tests only the flags.
void KSWallpaperEffectView::setMaskImageMasksBlurMasksTint(std::shared_ptr<TKImage> mask, bool masksBlur,
                                                           bool masksTint) {
    if (mask == _maskImage && masksBlur == _shouldMaskBlur && masksTint == _shouldMaskTint) return;
    if (mask && (masksBlur || masksTint)) {
        _maskImage = std::move(mask);
        _shouldMaskBlur = masksBlur;
        _shouldMaskTint = masksTint;
    } else {
        _maskImage = nullptr;
        _shouldMaskBlur = _shouldMaskTint = false;
    }
    _configureFromScratch();
}

// In full screen the blur takes this view's bounds, so an offset left from following the screen
// would shift it wrongly.
void KSWallpaperEffectView::setFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    _fullscreen = fullscreen;
    for (const auto& blur : {_blurView, _transitionBlurView}) {
        if (!blur) continue;
        blur->setFullscreen(fullscreen);
        if (fullscreen) blur->offsetWallpaperBy(Point{});
    }
    setNeedsLayout();
}

void KSWallpaperEffectView::offsetWallpaperBy(const Point& offset) {
    for (const auto& blur : {_blurView, _transitionBlurView}) {
        if (blur) blur->offsetWallpaperBy(offset);
    }
}

// Before a first style is set this does nothing; opacity and mask settings are stored and take
// effect with the first style. The second blur view exists only while the two styles differ. Blur
// views come first because the next step reads their effective styles.
void KSWallpaperEffectView::_configureFromScratch() {
    if (_startStyle < 0) return;
    _configureBlurView(_blurView, _startStyle, _forcesOpaque || KSWallpaperStyleNeedsBlur(_startStyle));
    _configureBlurView(_transitionBlurView, _endStyle,
                       _endStyle != _startStyle && (_forcesOpaque || KSWallpaperStyleNeedsBlur(_endStyle)));
    _configureMaskingAndViews();
}

void KSWallpaperEffectView::_configureBlurView(std::shared_ptr<KSFakeBlur>& blurView, KSWallpaperStyle style,
                                               bool present) {
    if (!present) {
        _discardBlurView(blurView);
        return;
    }
    // An existing view is reused and only asked for the new style, so it stays on screen during
    // the change.
    if (!blurView) {
        blurView =
            KSShellServices::current().wallpaper().wallpaperController()->_newFakeBlurViewForVariantStyleTransformOptions(
                _variant, style, _transformOptions);
        blurView->setObserver(sharedFromThis<KSWallpaperEffectView>());
        blurView->setFullscreen(_fullscreen);
    }
    // A tint masked apart from the blur is drawn by the tint views over the blur alone.
    const bool maskedApart = _shouldMaskBlur != _shouldMaskTint;
    // With only one of blur and tint masked, a tint baked into the blur image would share the
    // blur's mask. Asking for the blur-only style leaves the tint to separate views that can have
    // their own parent.
    blurView->requestStyle(maskedApart && KSWallpaperStyleHasTint(style) ? KSWallpaperBlurOnlyStyleForStyle(style)
                                                                         : style);
}

void KSWallpaperEffectView::_discardBlurView(std::shared_ptr<KSFakeBlur>& blurView) {
    if (!blurView) return;
    // Clearing the observer first means a discarded blur view no longer reports style changes
    // here.
    blurView->setObserver({});
    blurView->removeFromSuperview();
    blurView = nullptr;
}

// Can be run again at any time to match the current state. The order matters: mask and containers
// first, as they become parents, then the blur views, then the tints, and the alphas last.
void KSWallpaperEffectView::_configureMaskingAndViews() {
    const bool maskBlur = _shouldMaskBlur, maskTint = _shouldMaskTint;
    if (maskBlur || maskTint) {
        if (!_maskImageView) _maskImageView = TKImageView::withImage(nullptr);
        _maskImageView->setImage(_maskImage);
        _maskImageView->setFrame(bounds());
    } else {
        _maskImageView = nullptr;
    }
    // The mask layer can mask one layer at a time: take it back first.
    if (!(maskBlur && maskTint)) layer()->setMask(nullptr);
    // Makes, keeps or drops one masking container. At most one of the two is wanted at a time,
    // since masking both blur and tint uses this view's own layer. Its mask is released before it
    // goes, so the mask layer is free for another use.
    const auto container = [this](std::shared_ptr<TKView>& masking, bool wanted) {
        if (!wanted) {
            if (masking) {
                masking->layer()->setMask(nullptr);
                masking->removeFromSuperview();
            }
            masking = nullptr;
            return;
        }
        if (!masking) masking = std::make_shared<KSMaskingContainerView>(bounds());
        insertSubviewAtIndex(masking, 0);
        masking->layer()->setMask(_maskImageView->layer());
    };
    container(_tintMaskingContainer, maskTint && !maskBlur);
    container(_blurMaskingContainer, maskBlur && !maskTint);
    layer()->setMask(maskBlur && maskTint ? _maskImageView->layer() : nullptr);

    // Each insertion goes to the back, so the start blur, inserted second, ends up beneath the
    // transition blur. The fading in `_applyTransitionFraction` relies on that order.
    const std::shared_ptr<TKView> blurParent = _blurMaskingContainer ? _blurMaskingContainer : sharedFromThis<TKView>();
    if (_transitionBlurView) blurParent->insertSubviewAtIndex(_transitionBlurView, 0);
    if (_blurView) blurParent->insertSubviewAtIndex(_blurView, 0);

    // The effective style is what the blur view really shows, which may differ from the one
    // requested. A missing blur view counts as Normal.
    const auto effective = [](const std::shared_ptr<KSFakeBlur>& blur) {
        return blur ? blur->effectiveStyle() : KSWallpaperStyleNormal;
    };
    // Tint views are added only when the blur image does not already carry a tint, or the tint
    // would be laid on twice.
    if (KSWallpaperStyleHasTint(_startStyle) && !KSWallpaperStyleHasTint(effective(_blurView))) {
        _configureTintViewsForStyle(_startStyle, _grayscaleTintView, _colorTintView);
    } else {
        _removeTintViews(_grayscaleTintView, _colorTintView);
    }
    // The end style follows the same rule, except that Black gets its tint views whatever the blur
    // view shows.
    if (_endStyle != _startStyle && KSWallpaperStyleHasTint(_endStyle) &&
        (!KSWallpaperStyleHasTint(effective(_transitionBlurView)) || _endStyle == KSWallpaperStyleBlack)) {
        _configureTintViewsForStyle(_endStyle, _transitionGrayscaleTintView, _transitionColorTintView);
    } else {
        _removeTintViews(_transitionGrayscaleTintView, _transitionColorTintView);
    }
    // Placing a tint view sets its alpha to 0, so the stored fraction has to be applied again to
    // make it visible.
    _applyTransitionFraction(_transitionFraction);
    setNeedsLayout();
}

void KSWallpaperEffectView::_configureTintViewsForStyle(KSWallpaperStyle style,
                                                        std::shared_ptr<TKView>& grayscaleTintView,
                                                        std::shared_ptr<TKView>& colorTintView) {
    // A masked tint goes into its container; otherwise the tint lies directly in this view.
    const std::shared_ptr<TKView> parent = _tintMaskingContainer ? _tintMaskingContainer : sharedFromThis<TKView>();
    const Tints tints = tintsForStyle(style, _wallpaperAverageColor, true);
    const auto place = [this, &parent](std::shared_ptr<TKView>& view, const std::shared_ptr<const TKColor>& color) {
        if (!color) {
            if (view) view->removeFromSuperview();
            view = nullptr;
            return;
        }
        if (!view) view = std::make_shared<KSTintView>(bounds());
        // Colour and zero alpha are set outside any running animation, so inside one a new tint
        // fades in from nothing instead of also animating its colour.
        TKViewAnimation::performWithoutAnimation([&view, &color] {
            view->setAlpha(0);
            view->setBackgroundColor(color);
        });
        // Adding also brings an existing view to the front, and grayscale is placed before colour,
        // so the colour tint lies on top.
        parent->addSubview(view);
    };
    place(grayscaleTintView, tints.grayscale);
    place(colorTintView, tints.color);
}

void KSWallpaperEffectView::_removeTintViews(std::shared_ptr<TKView>& grayscaleTintView,
                                             std::shared_ptr<TKView>& colorTintView) {
    for (auto* view : {&grayscaleTintView, &colorTintView}) {
        if (*view) (*view)->removeFromSuperview();
        *view = nullptr;
    }
}

// Both arguments are ignored: the effective styles of both blur views are read afresh, and tint
// views appear or go to match.
void KSWallpaperEffectView::fakeBlurViewDidChangeStyle(KSFakeBlur&, KSWallpaperStyle) {
    _configureMaskingAndViews();
}

void KSWallpaperEffectView::_reduceTransparencyChanged() {
    _accessibilityReduceTransparencyEnabled = TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled();
    _discardBlurView(_blurView);
    _configureFromScratch();
}

// With equal styles the fraction counts as 0, so a leftover value cannot fade the view.
void KSWallpaperEffectView::_applyTransitionFraction(double fraction) {
    _transitionFraction = fraction;
    const double x = _startStyle == _endStyle ? 0 : fraction;
    // The start blur stays solid under a transition blur. If both were faded, at 0.5 they would
    // cover only 0.5 + 0.5 × 0.5 = 0.75 and the background would show through. Without a
    // transition blur it has to fade out itself.
    if (_blurView) _blurView->setAlpha(_transitionBlurView ? 1 : 1 - x);
    if (_transitionBlurView) _transitionBlurView->setAlpha(x);
    for (const auto& tint : {_grayscaleTintView, _colorTintView}) {
        if (tint) tint->setAlpha(1 - x);
    }
    for (const auto& tint : {_transitionGrayscaleTintView, _transitionColorTintView}) {
        if (tint) tint->setAlpha(x);
    }
}

// Crossing the near-white limit in either direction runs the full configuration, blur requests
// included. Otherwise only an existing colour tint needs renewing.
void KSWallpaperEffectView::_setAverageColor(std::shared_ptr<const TKColor> color) {
    const bool wasNearWhite = KSWallpaperColorIsNearWhite(_wallpaperAverageColor);
    _wallpaperAverageColor = std::move(color);
    if (KSWallpaperColorIsNearWhite(_wallpaperAverageColor) != wasNearWhite) {
        _configureFromScratch();
    } else if (_colorTintView || _transitionColorTintView) {
        // The colour tint is made of the average colour itself.
        _configureMaskingAndViews();
    }
}

void KSWallpaperEffectView::wallpaperDidChangeForVariant(std::int64_t variant) {
    if (variant != _variant) return;
    _setAverageColor(KSShellServices::current().wallpaper().wallpaperController()->averageColorForVariant(variant));
}

// The settings are not used; the callback only serves as a cue to read the average colour again.
void KSWallpaperEffectView::wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>&,
                                                                           std::int64_t variant) {
    if (variant != _variant) return;
    _setAverageColor(KSShellServices::current().wallpaper().wallpaperController()->averageColorForVariant(variant));
}

void KSWallpaperEffectView::layoutSubviews() {
    TKView::layoutSubviews();
    // The mask image view is resized together with the containers it masks, otherwise the cut
    // would keep its old size.
    for (const std::shared_ptr<TKView>& view :
         {_blurMaskingContainer, _tintMaskingContainer, std::shared_ptr<TKView>(_maskImageView), _grayscaleTintView,
          _colorTintView, _transitionGrayscaleTintView, _transitionColorTintView}) {
        if (view) view->setFrame(bounds());
    }
    for (const auto& blur : {_blurView, _transitionBlurView}) {
        if (!blur) continue;
        // In full screen the blur fills this view. Otherwise its frame is not set here, and a fake
        // blur view aligns itself to the screen.
        if (_fullscreen) {
            blur->setFrame(bounds());
        } else if (const auto fake = std::dynamic_pointer_cast<KSFakeBlurView>(blur)) {
            // Kept over the wallpaper wherever the view has moved since.
            fake->alignToScreen();
        }
    }
}

// The observer is tied to one window, so the old one is removed first, with a null object to match
// whichever window it was. That happens before the early return, so leaving a window also ends it.
// The offset returns to zero because it belonged to the previous window.
void KSWallpaperEffectView::didMoveToWindow() {
    TKView::didMoveToWindow();
    const auto center = NotificationCenter::defaultCenter();
    center->removeObserver(this, KSIsolationTankRectDidChangeNotification, nullptr);
    offsetWallpaperBy(Point{});
    const auto window = this->window();
    if (!window) {
        return;
    }
    // Over the search's isolated content the wallpaper moves with it.
    const std::weak_ptr<KSWallpaperEffectView> weakSelf = sharedFromThis<KSWallpaperEffectView>();
    center->addObserver(weakSelf, std::string(KSIsolationTankRectDidChangeNotification), window,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_isolationTankRectDidChange(notification);
                            }
                        });
}

// The wallpaper moves against the rectangle's x, by at most one screen width. On a screen 400
// wide, x = -120 gives 120 and x = -500 gives 400. Full screen ignores this and keeps a zero
// offset.
void KSWallpaperEffectView::_isolationTankRectDidChange(const Notification& notification) {
    if (_fullscreen) {
        return;
    }
    const double x = notification.userInfo()[KSIsolationTankRectInScreenSpaceKey]["x"].doubleValue();
    const double width = TKScreen::mainScreen()->bounds().size.width;
    offsetWallpaperBy(Point{std::clamp(-x, -width, width), 0});
}

// The fraction is printed only when the styles differ, as it has no effect otherwise.
std::string KSWallpaperEffectView::description() const {
    const std::string style =
        _startStyle == _endStyle
            ? fmt::format("style = {}", KSStringFromWallpaperStyle(_startStyle))
            : fmt::format("startStyle = {}; endStyle = {}; transitionFraction = {:.2f}",
                          KSStringFromWallpaperStyle(_startStyle), KSStringFromWallpaperStyle(_endStyle),
                          _transitionFraction);
    return fmt::format("<{}: {}; variant = {}; {}; frame = {}>", className(), static_cast<const void*>(this),
                       KSFWallpaperLoggableNameForVariant(_variant), style, frame().description());
}

// Draws the wallpaper first and the tints over it, with the mask applied at a point that depends
// on its flags. Gives null when no bitmap context can be made.
std::shared_ptr<TKImage> KSWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
    const Rect& rect, std::int64_t variant, KSWallpaperStyle style, double zoomFactor,
    const std::shared_ptr<TKImage>& mask, bool masksBlur, bool masksTint) {
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    std::shared_ptr<TKImage> wallpaper;
    if (KSWallpaperStyleNeedsBlur(style)) {
        // The tints are painted separately below, so the wallpaper is fetched with its blur alone;
        // a tinted image would be tinted twice.
        KSWallpaperStyle shown = KSWallpaperBlurOnlyStyleForStyle(style);
        wallpaper = controller->_getImageInRectWithZoomFactorForVariantStyle(rect, zoomFactor, variant, shown);
    }
    Tints tints;
    if (KSWallpaperStyleHasTint(style)) tints = tintsForStyle(style, controller->averageColorForVariant(variant), false);
    const bool maskBlur = mask && masksBlur, maskTint = mask && masksTint;
    const Rect area{{0, 0}, rect.size};
    const double scale = TKScreen::mainScreen()->scale();
    // The bitmap can do without alpha only if a wallpaper image fills it and no mask cuts that
    // image; any other case may leave transparent pixels.
    const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        rect.size, scale, TKBitmapColorModel::RGB, wallpaper && !maskBlur);
    if (!context) return nullptr;
    const auto fillTints = [&] {
        for (const auto& color : {tints.grayscale, tints.color}) {
            if (!color) continue;
            context->setFillColor(*color);
            context->fillRect(area);
        }
    };
    // Keeps only what lies under the mask of what is drawn so far.
    const auto cutByMask = [&] {
        // Redraws the picture so far through the mask into a second bitmap, then puts it back.
        // Copy mode replaces the pixels; with Normal the uncut picture would still show wherever
        // the cut one is transparent. If the picture or the second bitmap cannot be made, the
        // drawing stays uncut.
        const auto drawn = context->makeImage();
        const auto cut = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(rect.size, scale,
                                                                                     TKBitmapColorModel::RGB, false);
        if (!cut || !drawn) return;
        cut->clipToMask(area, *mask);
        cut->drawImageInRect(*drawn, area);
        context->setBlendMode(TKBlendMode::Copy);
        context->drawImageInRect(*cut->makeImage(), area);
        context->setBlendMode(TKBlendMode::Normal);
    };
    if (wallpaper) {
        context->setBlendMode(TKBlendMode::Copy);
        context->drawImageInRect(*wallpaper, area);
        context->setBlendMode(TKBlendMode::Normal);
    }
    // Filling before the cut lets one mask shape wallpaper and tints together.
    if (maskBlur && maskTint) {
        fillTints();
        cutByMask();
    } else if (maskBlur) {
        // Here the cut comes first, so the tints still cover the whole area, including where the
        // wallpaper was removed.
        cutByMask();
        fillTints();
    } else if (maskTint) {
        // Each tint is the mask's shape in its colour.
        for (const auto& color : {tints.grayscale, tints.color}) {
            if (!color) continue;
            // Restoring the state drops the clip before the next tint. Clips add up, so a mask
            // edge of 0.5 would otherwise count as 0.25 for the second colour.
            context->saveGState();
            context->clipToMask(area, *mask);
            context->setFillColor(*color);
            context->fillRect(area);
            context->restoreGState();
        }
    } else {
        fillTints();
    }
    return context->makeImage();
}
