/*
 * Draws the page dots from images tinted for the current legibility settings and turns a tap into
 * a direction for the delegate. Settings choose the two tints and the image sets; until they
 * arrive the dots are blank views. A set is filled the first time one of its states is drawn, so
 * controls given the same sets draw each image once. With legibility off the drawing is left to
 * the base class.
 */
#include "homescreen/KSIconListPageControl.h"

#include "base/KSImageHelpers.h"
#include "base/KSResourceImage.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"

namespace {

constexpr double kSecondaryAlpha = 0.3;
// The legibility style whose dots stand over a shadow, and the shadow's strength.
constexpr std::int64_t kShadowedLegibilityStyle = 1;
constexpr double kIndicatorLegibilityStrength = 0.2;

} // namespace

std::shared_ptr<const TKColor> KSIconListPageControl::primaryColorForSettings(const TKLegibilitySettings& settings) {
    // The content colour wins when there is one; otherwise style 2 gives black and other styles
    // white.
    if (settings.contentColor()) return settings.contentColor();
    return settings.style() == 2 ? TKColor::blackColor() : TKColor::whiteColor();
}

std::shared_ptr<const TKColor> KSIconListPageControl::secondaryColorForSettings(const TKLegibilitySettings& settings) {
    return primaryColorForSettings(settings)->colorWithAlphaComponent(kSecondaryAlpha);
}

double KSIconListPageControl::defaultHeight() {
    // Zero stands for not yet measured, which is what _invalidateIndicators puts back.
    if (_cachedDefaultHeight <= 0) _cachedDefaultHeight = sizeThatFits({0, 0}).height;
    return _cachedDefaultHeight;
}

void KSIconListPageControl::touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) {
    const auto delegate = _delegate.lock();
    // Only a single touch that also ends inside the bounds counts as a tap.
    if (!delegate || touches.size() != 1) return;
    const Point location = touches.front()->locationInView(sharedFromThis<TKView>());
    if (!bounds().containsPoint(location)) return;
    // Direction 0 is the leading half, which lies on the right in a right-to-left layout.
    const double middle = bounds().width() / 2;
    // In a control 200 wide the middle is 100: a tap at 60 gives 0 left to right and 1 right to
    // left. A tap exactly on the middle gives 1 in both.
    const bool leading = _shouldReverseLayoutDirection() ? location.x > middle : location.x < middle;
    delegate->pageControlDidRecieveTouchInDirection(*this, leading ? 0 : 1);
}

void KSIconListPageControl::setFrame(const Rect& frame) {
    // Compared before the base call, which replaces the old frame. Moving without resizing still
    // asks for a layout.
    if (frame.size == this->frame().size) setNeedsLayout();
    TKPageControl::setFrame(frame);
}

void KSIconListPageControl::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (!_legibilityEnabled || !settings) return;
    TKPageControl::setLegibilitySettings(settings);
    // Each tint redraws the dots; a dot drawn between the two would take the
    // other state's old tint and be kept in the shared sets, so no image set
    // is at hand until both tints are in place.
    _pageIndicatorImageSets = nullptr;
    _searchIndicatorImageSets = nullptr;
    setCurrentPageIndicatorTintColor(primaryColorForSettings(*settings));
    setPageIndicatorTintColor(secondaryColorForSettings(*settings));
    // Has to be set before the indicators are invalidated below, or views made then would be the
    // blank ones.
    _hasSetLegibility = true;
    const auto& cache = _imageSetCache;
    // Without a cache the control gets empty sets of its own and draws its images for itself
    // alone.
    _pageIndicatorImageSets = cache ? cache->pageIndicatorImageSetForLegibilitySettings(settings)
                                    : std::make_shared<KSIconPageIndicatorImageSetResult>();
    _searchIndicatorImageSets = cache ? cache->searchIndicatorImageSetForLegibilitySettings(settings)
                                      : std::make_shared<KSIconPageIndicatorImageSetResult>();
    _invalidateIndicators();
}

std::shared_ptr<TKView> KSIconListPageControl::_indicatorViewEnabled(bool enabled, std::int64_t index) {
    if (!_legibilityEnabled) return TKPageControl::_indicatorViewEnabled(enabled, index);
    // A blank view holds the dot's place until settings give it a colour.
    if (!_hasSetLegibility) return std::make_shared<TKView>();
    std::shared_ptr<TKView> view;
    // Only the legibility view can carry a shadow image. Either view starts empty and gets its
    // image from the call below.
    if (legibilityStyle() == kShadowedLegibilityStyle) {
        view = TKLegibilityView::withSettingsStrengthImageShadowImage(legibilitySettings(), kIndicatorLegibilityStrength,
                                                                    nullptr, nullptr);
    } else {
        view = std::make_shared<TKImageView>();
    }
    _setIndicatorImageToEnabled(view, enabled, index);
    return view;
}

void KSIconListPageControl::_setIndicatorImageToEnabled(const std::shared_ptr<TKView>& indicator, bool enabled,
                                                        std::int64_t index) {
    if (!_hasSetLegibility || !_legibilityEnabled || !_pageIndicatorImageSets) return;
    // The search glyph can only stand at index 0, and its images are kept apart from the dots'.
    const bool search = index == 0 && _shouldShowSearchIndicator;
    const auto& result = search ? _searchIndicatorImageSets : _pageIndicatorImageSets;
    const auto& set = enabled ? result->enabledPageIndicatorSet() : result->pageIndicatorSet();
    // Stored in the shared set, so later dots in the same state reuse it.
    if (!set->image) set->image = search ? _searchIndicatorImage(enabled) : _iconListIndicatorImage(enabled);
    const bool shadowed = legibilityStyle() == kShadowedLegibilityStyle;
    // The shadow is made from the image, so it comes second and is skipped when there is no image.
    if (shadowed && !set->shadowImage && set->image) {
        set->shadowImage = TKLegibilityShadowImage(*set->image, *legibilitySettings(), kIndicatorLegibilityStrength);
    }
    if (auto* legible = dynamic_cast<TKLegibilityView*>(indicator.get())) {
        legible->setImageShadowImage(set->image, shadowed ? set->shadowImage : nullptr);
    } else if (auto* imageView = dynamic_cast<TKImageView*>(indicator.get())) {
        imageView->setImage(set->image);
    } else {
        // A view of another kind, such as the blank one, keeps its size and look.
        return;
    }
    indicator->sizeToFit();
}

void KSIconListPageControl::_transitionIndicatorToEnabled(const std::shared_ptr<TKView>& indicator, bool enabled,
                                                          std::int64_t index) {
    if (_legibilityEnabled) {
        // The existing view is kept and takes the other state's image.
        _setIndicatorImageToEnabled(indicator, enabled, index);
    } else {
        TKPageControl::_transitionIndicatorToEnabled(indicator, enabled, index);
    }
}

void KSIconListPageControl::_invalidateIndicators() {
    // Cleared first, so a height asked for while the base class works is measured afresh.
    _cachedDefaultHeight = 0;
    TKPageControl::_invalidateIndicators();
}

std::shared_ptr<TKImage> KSIconListPageControl::_searchIndicatorImage(bool enabled) const {
    const auto glyph = KSResourceImageNamed("homescreen", "KSSearchPageIndicator");
    const auto& settings = legibilitySettings();
    // Without settings there is no colour; the set stays unfilled and the next draw tries again.
    if (!settings)
        return nullptr;
    // The glyph's shape in the colour, its alpha included, as the dots beside it.
    return KSImageFilledWithColor(glyph, enabled ? *primaryColorForSettings(*settings)
                                                 : *secondaryColorForSettings(*settings));
}

std::shared_ptr<TKImage> KSIconListPageControl::_iconListIndicatorImage(bool enabled) const {
    return _modernIndicatorImage(enabled);
}
