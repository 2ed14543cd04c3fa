#include "wallpaper/KSWallpaperEffectView.h"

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
#include "toolkit/TKPixelFilters.h"
#include "toolkit/TKViewAnimation.h"
#include "wallpaper/KSWallpaperController.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kEpsilon = std::numeric_limits<float>::epsilon();
// The blur is made at this fraction of the picture's resolution and shown scaled up.
constexpr double kBlurResolution = 0.25;

struct Tints {
    std::shared_ptr<const TKColor> grayscale;
    std::shared_ptr<const TKColor> color;
};

// The blur radius in points of a backdrop style.
double blurRadiusForParameters(const KSFWallpaperBackdropParameters& parameters) {
    if (parameters.blurRadius > 0) return parameters.blurRadius;
    switch (parameters.styleCode) {
    case 5: return 20;
    case 2030: return 20;
    default: return 30;
    }
}

// The tints laid over the wallpaper for a style.
Tints tintsForStyle(KSWallpaperStyle style, const std::shared_ptr<const TKColor>& averageColor) {
    if (style == KSWallpaperStyleBlack) return {TKColor::blackColor(), nullptr};
    if (!KSWallpaperStyleHasTint(style)) return {};
    const KSFWallpaperBackdropParameters parameters = KSWallpaperBackdropParametersForStyle(style, averageColor);
    if (parameters.notificationMaterial) return {TKColor::withWhiteAlpha(1, 0.5), nullptr};
    // A near-white wallpaper takes a lighter wash, so the tint does not turn it grey.
    const double washBoost = parameters.tintIsNearWhite ? 0.5 : 1;
    switch (parameters.styleCode) {
    case 2030: return {TKColor::withWhiteAlpha(0, 0.45), nullptr};
    case 2010: return {TKColor::withWhiteAlpha(1, 0.6 * washBoost), nullptr};
    case 2070: return {TKColor::withWhiteAlpha(1, 0.5 * washBoost), nullptr};
    case 2071: return {TKColor::withWhiteAlpha(1, 0.45 * washBoost), nullptr};
    default:
        return {TKColor::withWhiteAlpha(1, 0.3 * washBoost),
                averageColor ? averageColor->colorWithAlphaComponent(0.2) : nullptr};
    }
}

// The picture blurred by `radius` points, at reduced resolution; the last one is kept for the next effect view.
std::shared_ptr<TKImage> blurredImage(const std::shared_ptr<TKImage>& picture, double radius) {
    static std::weak_ptr<TKImage> lastPicture;
    static double lastRadius = -1;
    static std::shared_ptr<TKImage> lastBlurred;
    if (lastBlurred && lastPicture.lock() == picture && lastRadius == radius) return lastBlurred;
    const double scale = picture->scale() * kBlurResolution;
    const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(picture->size(), scale,
                                                                                     TKBitmapColorModel::RGB, true);
    if (!context) return nullptr;
    context->drawImageInRect(*picture, Rect::make(0, 0, picture->size().width, picture->size().height));
    TKPixelBuffer pixels(context->pixelBuffer());
    TKPixelFilters::gaussianBlur(pixels, radius * scale, TKPixelFilters::Edges::Clamped);
    lastBlurred = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(std::move(pixels)), scale, TKImageOrientation::Up,
        TKImageAlphaInfo::None);
    lastPicture = picture;
    lastRadius = radius;
    return lastBlurred;
}

std::shared_ptr<TKView> makeTintView(const Rect& bounds) {
    auto view = std::make_shared<TKView>(bounds);
    view->setUserInteractionEnabled(false);
    return view;
}

} // namespace

std::shared_ptr<KSWallpaperEffectView> KSWallpaperEffectView::withWallpaperVariant(std::int64_t variant,
                                                                                   std::uint64_t transformOptions) {
    auto view = std::make_shared<KSWallpaperEffectView>(variant, transformOptions);
    KSWallpaperController::sharedInstance()->addObserverForVariant(view, variant);
    const std::weak_ptr<KSWallpaperEffectView> weakView = view;
    NotificationCenter::defaultCenter()->addObserver(
        view, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification), nullptr,
        [weakView](const Notification&) {
            if (const auto effect = weakView.lock()) effect->_configureFromScratch();
        });
    return view;
}

KSWallpaperEffectView::KSWallpaperEffectView(std::int64_t variant, std::uint64_t transformOptions)
    : _variant(variant), _transformOptions(transformOptions) {
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    if (const auto controller = KSWallpaperController::sharedInstanceIfExists()) {
        _wallpaperAverageColor = controller->averageColorForVariant(variant);
    }
}

KSWallpaperEffectView::~KSWallpaperEffectView() {
    if (const auto controller = KSWallpaperController::sharedInstanceIfExists()) {
        controller->removeObserverForVariant(this, _variant);
    }
}

void KSWallpaperEffectView::setStyle(KSWallpaperStyle style) {
    KS_ASSERT(style != KSWallpaperStyleHidden, "KSWallpaperEffectView does not support style Hidden");
    if (style == _startStyle && style == _endStyle) return;
    _startStyle = _endStyle = style;
    _configureFromScratch();
}

void KSWallpaperEffectView::setWallpaperStyle(KSWallpaperStyle style) {
    setStyle(style == KSWallpaperStyleHidden ? KSWallpaperStyleBlack : style);
}

void KSWallpaperEffectView::setTransitionState(const KSWallpaperStyleTransitionState& state) {
    if (state.startStyle != _startStyle || state.endStyle != _endStyle) {
        _startStyle = state.startStyle;
        _endStyle = state.endStyle;
        _configureFromScratch();
    }
    _applyTransitionFraction(state.transitionFraction);
}

bool KSWallpaperEffectView::prepareToAnimateToTransitionState(KSWallpaperStyleTransitionState& target) {
    const KSWallpaperStyle s = _startStyle, e = _endStyle, p = target.startStyle, q = target.endStyle;
    const auto setWithoutAnimation = [this](const KSWallpaperStyleTransitionState& state) {
        TKViewAnimation::performWithoutAnimation([this, state] { setTransitionState(state); });
    };
    if (s != e) {
        if (p != q) {
            if (p == s && q == e) return true;
            if (p == e && q == s) {
                target = KSWallpaperStyleTransitionStateMake(s, e, 1 - target.transitionFraction);
                return true;
            }
            return false;
        }
        if (p == s && _transitionFraction < 1) {
            target = KSWallpaperStyleTransitionStateMake(s, e, 0);
            return true;
        }
        if (p == e && _transitionFraction > 0) {
            target = KSWallpaperStyleTransitionStateMake(s, e, 1);
            return true;
        }
        return false;
    }
    if (p == q) {
        setWithoutAnimation(KSWallpaperStyleTransitionStateMake(s, p, 0));
        target = KSWallpaperStyleTransitionStateMake(s, p, 1);
        return true;
    }
    if (p == s) {
        setWithoutAnimation(KSWallpaperStyleTransitionStateMake(p, q, 0));
        return true;
    }
    if (q == s) {
        setWithoutAnimation(KSWallpaperStyleTransitionStateMake(p, q, 1));
        return true;
    }
    return false;
}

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

void KSWallpaperEffectView::_configureFromScratch() {
    if (_startStyle < 0) return;
    _configureStyle(_startStyle, true, _blurView, _grayscaleTintView, _colorTintView);
    _configureStyle(_endStyle, _endStyle != _startStyle, _transitionBlurView, _transitionGrayscaleTintView,
                    _transitionColorTintView);
    // Lowest first: start blur, end blur, start tints, end tints.
    if (_transitionBlurView) insertSubviewAtIndex(_transitionBlurView, 0);
    if (_blurView) insertSubviewAtIndex(_blurView, 0);
    for (const auto& tint : {_grayscaleTintView, _colorTintView, _transitionGrayscaleTintView, _transitionColorTintView}) {
        if (tint) addSubview(tint);
    }
    _applyTransitionFraction(_transitionFraction);
}

void KSWallpaperEffectView::_configureStyle(KSWallpaperStyle style, bool present,
                                            std::shared_ptr<TKImageView>& blurView,
                                            std::shared_ptr<TKView>& grayscaleTintView,
                                            std::shared_ptr<TKView>& colorTintView) {
    const auto drop = [](auto& view) {
        if (view) view->removeFromSuperview();
        view = nullptr;
    };
    // With reduced transparency the wallpaper shows as its average colour, never blurred.
    const bool flat = present && style != KSWallpaperStyleNormal &&
                      (_forcesOpaque || KSWallpaperStyleNeedsBlur(style)) &&
                      TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled();
    std::shared_ptr<TKImage> image;
    if (!flat && present && (_forcesOpaque || KSWallpaperStyleNeedsBlur(style))) {
        const auto controller = KSWallpaperController::sharedInstanceIfExists();
        const auto source = controller ? controller->_wallpaperViewForVariant(_variant) : nullptr;
        const auto picture = source ? source->snapshotImage() : nullptr;
        if (picture) {
            image = KSWallpaperStyleNeedsBlur(style)
                        ? blurredImage(picture, blurRadiusForParameters(KSWallpaperBackdropParametersForStyle(
                                                    style, _wallpaperAverageColor)))
                        : picture;
        }
    }
    if (image || flat) {
        if (!blurView) {
            blurView = TKImageView::withImage(nullptr);
            blurView->setContentMode(TKViewContentMode::ScaleAspectFill);
            blurView->setFrame(bounds());
        }
        blurView->setImage(image);
        blurView->setBackgroundColor(flat ? (_wallpaperAverageColor ? _wallpaperAverageColor : TKColor::withWhiteAlpha(0.5, 1))
                                          : nullptr);
    } else {
        drop(blurView);
    }
    const Tints tints = present ? tintsForStyle(style, _wallpaperAverageColor) : Tints{};
    const auto place = [this](std::shared_ptr<TKView>& view, const std::shared_ptr<const TKColor>& color) {
        if (!color) {
            if (view) view->removeFromSuperview();
            view = nullptr;
            return;
        }
        if (!view) view = makeTintView(bounds());
        TKViewAnimation::performWithoutAnimation([&view, &color] {
            view->setAlpha(0);
            view->setBackgroundColor(color);
        });
    };
    place(grayscaleTintView, tints.grayscale);
    place(colorTintView, tints.color);
}

void KSWallpaperEffectView::_applyTransitionFraction(double fraction) {
    _transitionFraction = fraction;
    const double x = _startStyle == _endStyle ? 0 : fraction;
    if (_blurView) _blurView->setAlpha(_transitionBlurView ? 1 : 1 - x);
    if (_transitionBlurView) _transitionBlurView->setAlpha(x);
    for (const auto& tint : {_grayscaleTintView, _colorTintView}) {
        if (tint) tint->setAlpha(1 - x);
    }
    for (const auto& tint : {_transitionGrayscaleTintView, _transitionColorTintView}) {
        if (tint) tint->setAlpha(x);
    }
}

void KSWallpaperEffectView::_setAverageColor(std::shared_ptr<const TKColor> color) {
    const bool wasNearWhite = KSWallpaperColorIsNearWhite(_wallpaperAverageColor);
    _wallpaperAverageColor = std::move(color);
    if (KSWallpaperColorIsNearWhite(_wallpaperAverageColor) != wasNearWhite) _configureFromScratch();
}

void KSWallpaperEffectView::wallpaperDidChangeForVariant(std::int64_t variant) {
    if (variant != _variant) return;
    const auto controller = KSWallpaperController::sharedInstanceIfExists();
    _wallpaperAverageColor = controller ? controller->averageColorForVariant(variant) : nullptr;
    // The copy shows the old picture: make it again.
    _configureFromScratch();
}

void KSWallpaperEffectView::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>& settings, std::int64_t variant) {
    if (variant != _variant) return;
    _setAverageColor(settings ? settings->contentColor() : nullptr);
}

void KSWallpaperEffectView::layoutSubviews() {
    TKView::layoutSubviews();
    for (const std::shared_ptr<TKView>& view :
         {std::shared_ptr<TKView>(_blurView), std::shared_ptr<TKView>(_transitionBlurView), _grayscaleTintView,
          _colorTintView, _transitionGrayscaleTintView, _transitionColorTintView}) {
        if (view) view->setFrame(bounds());
    }
}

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
