/*
 * Draws the cover background as a stack of plain colour layers around a blur backdrop, and moves
 * it between styles. A style is turned into backdrop settings, which are cached, and into
 * strengths for the plain layers. A change runs as begin, any number of progress updates, then
 * complete; updates and completion do nothing unless a begin has started a transition. The settled
 * style stays the starting point until completion replaces it. The colour and legibility
 * interpolation is free-standing, and the wallpaper effect view at the end keeps one such
 * background above its other subviews.
 */
#include "cover/KSFoyerBackgroundView.h"

#include "graphics/TKColor.h"
#include "sillwork/SWInterval.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLegibilitySettings.h"

#include <map>
#include <optional>

namespace {

bool gReduceTransparencyEnabled = false;

constexpr double kDarkenMaximumAlpha = 0.07;
constexpr double kTintMaximumAlpha = 0.35;

double interpolate(double from, double to, double fraction) {
    return SWIntervalValueForFraction(SWInterval{from, true, to, true}, fraction);
}

// BlurOnly shares the dark private style with MediumDark; backdropSettingsForStyle then takes its
// grayscale and colour tints away. Inherit, Default and DarkenSourceOver fall through to the clear
// style.
std::int64_t privateBackdropStyleForStyle(KSFoyerBackgroundStyle style) {
    switch (style) {
    case KSFoyerBackgroundStyle::BlurOnly:
    case KSFoyerBackgroundStyle::MediumDark:
        return TKBackdropViewSettings::kPrivateStyleDark;
    case KSFoyerBackgroundStyle::Light:
    case KSFoyerBackgroundStyle::LightWithTint:
        return TKBackdropViewSettings::kPrivateStyleLightBlur;
    case KSFoyerBackgroundStyle::Dark:
        return TKBackdropViewSettings::kPrivateStyleDarkest;
    default:
        return TKBackdropViewSettings::kPrivateStyleClear;
    }
}

std::shared_ptr<const TKBackdropViewSettings> backdropSettingsForStyle(KSFoyerBackgroundStyle style,
                                                                       bool reduceTransparency) {
    auto settings = TKBackdropViewSettings::settingsForPrivateStyle(privateBackdropStyleForStyle(style));
    if (style == KSFoyerBackgroundStyle::BlurOnly) {
        // The blur alone.
        settings->grayscaleTintAlpha = 0;
        settings->grayscaleTintLevel = 0;
        settings->colorTintAlpha = 0;
    }
    if (reduceTransparency) {
        settings->blurRadius = 0;
        // Only tints that are present turn opaque: an alpha of 0.3 becomes 1, while 0 stays 0, so
        // a style gains no tint it didn't have.
        for (double* alpha : {&settings->grayscaleTintAlpha, &settings->darkeningTintAlpha, &settings->colorTintAlpha}) {
            if (*alpha > 0) {
                *alpha = 1;
            }
        }
    }
    return settings;
}

} // namespace

std::shared_ptr<const TKBackdropViewSettings> KSFoyerBackdropSettingsForBackgroundStyle(KSFoyerBackgroundStyle style) {
    static std::map<KSFoyerBackgroundStyle, std::shared_ptr<const TKBackdropViewSettings>> cache;
    static std::optional<bool> cachedReduceTransparency;
    const bool reduceTransparency = KSFoyerBackgroundView::isReduceTransparencyEnabled();
    // The empty optional of the first call differs from either bool, so that call records the
    // setting too. Clearing drops just the cache's references; settings a caller still holds live
    // on.
    if (cachedReduceTransparency != reduceTransparency) {
        cache.clear();
        cachedReduceTransparency = reduceTransparency;
    }
    auto& settings = cache[style];
    if (!settings) {
        settings = backdropSettingsForStyle(style, reduceTransparency);
    }
    return settings;
}

// Compares the numeric values: 2 gives false, 3 gives true. The order of the enumerators therefore
// matters, and a new style's number decides whether it blurs.
bool KSFoyerBackgroundStyleUsesBackdrop(KSFoyerBackgroundStyle style) {
    return static_cast<std::int64_t>(style) > static_cast<std::int64_t>(KSFoyerBackgroundStyle::DarkenSourceOver);
}

std::shared_ptr<const TKColor> KSFoyerInterpolateColor(const std::shared_ptr<const TKColor>& from,
                                                       const std::shared_ptr<const TKColor>& to, double fraction) {
    if (!from && !to) {
        return TKColor::clearColor();
    }
    // At least one colour exists here, so neither dereference meets null. Borrowing the other's
    // components keeps the hue steady: from nothing to a red of alpha 0.8, the red stays the same
    // while the alpha rises from 0.
    const auto start = from ? from : to->colorWithAlphaComponent(0);
    const auto end = to ? to : from->colorWithAlphaComponent(0);
    return TKColor::withRedGreenBlueAlpha(
        interpolate(start->red(), end->red(), fraction), interpolate(start->green(), end->green(), fraction),
        interpolate(start->blue(), end->blue(), fraction), interpolate(start->alpha(), end->alpha(), fraction));
}

std::shared_ptr<const TKLegibilitySettings>
KSFoyerInterpolateLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& from,
                                     const std::shared_ptr<const TKLegibilitySettings>& to, double fraction) {
    // A single present side is returned as it is, whatever the fraction, with no fade; both
    // missing gives null.
    if (!from || !to) {
        return from ? from : to;
    }
    return std::make_shared<const TKLegibilitySettings>(
        to->style(), KSFoyerInterpolateColor(from->contentColor(), to->contentColor(), fraction));
}

bool KSFoyerBackgroundView::isReduceTransparencyEnabled() { return gReduceTransparencyEnabled; }

void KSFoyerBackgroundView::setReduceTransparencyEnabled(bool enabled) { gReduceTransparencyEnabled = enabled; }

KSFoyerBackgroundView::KSFoyerBackgroundView(const Rect& frame)
    : TKView(frame), _backdropView(std::make_shared<TKBackdropView>(bounds())),
      _reduceTransparencyView(std::make_shared<TKView>(bounds())),
      _sourceOverView(std::make_shared<TKView>(bounds())), _darkenSourceOverView(std::make_shared<TKView>(bounds())),
      _tintView(std::make_shared<TKView>(bounds())) {}

// The constructor only creates the layers; they are attached here, once a shared_ptr owns the
// view. A view made directly by the constructor has no subviews.
std::shared_ptr<KSFoyerBackgroundView> KSFoyerBackgroundView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSFoyerBackgroundView>(frame);
    view->_buildSubviews();
    return view;
}

void KSFoyerBackgroundView::_buildSubviews() {
    _reduceTransparencyView->setBackgroundColor(TKColor::whiteColor());
    _reduceTransparencyView->setAlpha(0);
    // The order is the stacking, back to front: the white layer lies beneath the backdrop, and the
    // tint lies over it.
    for (const auto& view : {_reduceTransparencyView, _sourceOverView, _darkenSourceOverView,
                             std::static_pointer_cast<TKView>(_backdropView), _tintView}) {
        addSubview(view);
    }
    _updateAppearanceForBackgroundStyleTransitionToSettings(_style, true);
    _backdropView->setHidden(!KSFoyerBackgroundStyleUsesBackdrop(_style));
}

// Completion needs the begin before it. For the style already settled, with nothing running, begin
// returns early and completion does nothing.
void KSFoyerBackgroundView::setBackgroundStyle(KSFoyerBackgroundStyle style) {
    beginTransitionToBackgroundStyle(style);
    completeTransitionToBackgroundStyle(style);
}

void KSFoyerBackgroundView::beginTransitionToBackgroundStyle(KSFoyerBackgroundStyle style) {
    const auto target = static_cast<std::int64_t>(style);
    // A repeated begin with the same target must not reset the layers, or a gesture under way
    // would jump back to its start.
    if (_transitioning && _transitionStyle == target) {
        return;
    }
    // Returning to the settled style in mid-transition ends that transition and restores the
    // style's own look.
    if (style == _style) {
        if (_transitioning) {
            completeTransitionToBackgroundStyle(style);
        }
        return;
    }
    // A new target during a transition first puts the backdrop and layers back to the settled
    // style, since progress is measured from there. With nothing running the backdrop already has
    // those settings, so it is left alone.
    _updateAppearanceForBackgroundStyleTransitionToSettings(_style, _transitioning);
    _transitionStyle = target;
    _transitioning = true;
    // The backdrop must show if either end blurs: Default to Dark shows it, Default to
    // DarkenSourceOver keeps it hidden.
    _backdropView->setHidden(!KSFoyerBackgroundStyleUsesBackdrop(_style) && !KSFoyerBackgroundStyleUsesBackdrop(style));
}

void KSFoyerBackgroundView::updateBackgroundStyleTransitionProgress(double progress) {
    if (!_transitioning) {
        return;
    }
    _progress = progress;
    const auto target = static_cast<KSFoyerBackgroundStyle>(_transitionStyle);
    if (!_backdropView->isHidden()) {
        _backdropView->transitionIncrementallyToSettingsWeighting(KSFoyerBackdropSettingsForBackgroundStyle(target),
                                                                  progress);
    }
    const LayerValues from = _layerValuesForStyle(_style);
    const LayerValues to = _layerValuesForStyle(target);
    _applyLayerValues(LayerValues{interpolate(from.darken, to.darken, progress),
                                  interpolate(from.tint, to.tint, progress),
                                  interpolate(from.reducedTransparency, to.reducedTransparency, progress)});
}

// The style given here becomes the settled one, even if it isn't the target begun with; passing
// the old style cancels the change.
void KSFoyerBackgroundView::completeTransitionToBackgroundStyle(KSFoyerBackgroundStyle style) {
    if (!_transitioning) {
        return;
    }
    _progress = 0;
    _transitioning = false;
    _style = style;
    _transitionStyle = -1;
    _updateAppearanceForBackgroundStyleTransitionToSettings(style, true);
}

void KSFoyerBackgroundView::layoutSubviews() {
    TKView::layoutSubviews();
    for (const auto& view : subviews()) {
        view->setFrame(bounds());
    }
}

// The setting is read on each call, so a change to it shows when the layers are next computed.
// Inherit and Default leave every layer clear.
KSFoyerBackgroundView::LayerValues KSFoyerBackgroundView::_layerValuesForStyle(KSFoyerBackgroundStyle style) {
    const double reduced = isReduceTransparencyEnabled() ? 1.0 : 0.0;
    switch (style) {
    case KSFoyerBackgroundStyle::DarkenSourceOver:
        return LayerValues{1, 0, 0};
    case KSFoyerBackgroundStyle::BlurOnly:
    case KSFoyerBackgroundStyle::Light:
    case KSFoyerBackgroundStyle::MediumDark:
    case KSFoyerBackgroundStyle::Dark:
        return LayerValues{0, 0, reduced};
    case KSFoyerBackgroundStyle::LightWithTint:
        return LayerValues{1, 1, 0};
    default:
        return LayerValues{};
    }
}

void KSFoyerBackgroundView::_updateAppearanceForBackgroundStyleTransitionToSettings(KSFoyerBackgroundStyle style,
                                                                                    bool transition) {
    if (transition) {
        _backdropView->transitionToSettings(KSFoyerBackdropSettingsForBackgroundStyle(style));
    }
    _applyLayerValues(_layerValuesForStyle(style));
}

// The darkening strength drives two black layers at once. At strength 1 each has alpha 0.07, so
// together they let through 0.93 × 0.93, about 0.865, of what lies behind them.
void KSFoyerBackgroundView::_applyLayerValues(const LayerValues& values) {
    const auto darkening = TKColor::withWhiteAlpha(0, kDarkenMaximumAlpha * values.darken);
    _sourceOverView->setBackgroundColor(darkening);
    _darkenSourceOverView->setBackgroundColor(darkening);
    _tintView->setBackgroundColor(TKColor::withWhiteAlpha(0, kTintMaximumAlpha * values.tint));
    _reduceTransparencyView->setAlpha(values.reducedTransparency);
}

std::shared_ptr<KSFoyerWallpaperEffectView>
KSFoyerWallpaperEffectView::withWallpaperVariant(std::int64_t variant, std::uint64_t transformOptions) {
    auto view = std::make_shared<KSFoyerWallpaperEffectView>(variant, transformOptions);
    view->_startObservingWallpaper();
    // Set before addSubview so that didAddSubview recognises this view and doesn't reorder it.
    // Subviews added earlier already lie below it.
    view->_backgroundView = KSFoyerBackgroundView::withFrame(view->bounds());
    view->addSubview(view->_backgroundView);
    return view;
}

KSFoyerWallpaperEffectView::KSFoyerWallpaperEffectView(std::int64_t variant, std::uint64_t transformOptions)
    : KSWallpaperEffectView(variant, transformOptions) {}

// Relies on the background view that withWallpaperVariant creates; there is no null check here or
// in layoutSubviews.
void KSFoyerWallpaperEffectView::setBackgroundStyle(KSFoyerBackgroundStyle style) {
    _backgroundView->setBackgroundStyle(style);
}

void KSFoyerWallpaperEffectView::didAddSubview(const std::shared_ptr<TKView>& subview) {
    KSWallpaperEffectView::didAddSubview(subview);
    // The null test covers subviews added before the background view exists. Any later one would
    // cover the background, so it is brought back to the front.
    if (_backgroundView && subview != _backgroundView) {
        bringSubviewToFront(_backgroundView);
    }
}

void KSFoyerWallpaperEffectView::layoutSubviews() {
    KSWallpaperEffectView::layoutSubviews();
    _backgroundView->setFrame(bounds());
}
