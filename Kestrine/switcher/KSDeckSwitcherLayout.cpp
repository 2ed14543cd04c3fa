/*
 * Turns a scroll progress into a depth for each card and derives the card's leading offset, scale,
 * blur and title opacity from that depth. The public fields are plain inputs, read afresh on each
 * call, so set them before asking. Frames are built as leading offsets, adjusted for insertions,
 * removals and transitions, then mirrored and moved into scroll content coordinates. The two
 * scrollProgressForIndex overloads run this path backwards, so a change to a forward formula needs
 * its counterpart there. Reloading the tuning constants alters every deck at once.
 */
#include "switcher/KSDeckSwitcherLayout.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "base/KSDeviceClass.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kPadDeviceClass = 2;
// Depth of the top card with the deck scrolled to it.
constexpr double kTopDepth = 0.2;
// Cards start to blur and fade below this depth, fully at 0.25 further.
constexpr double kBlurStartDepth = -0.285;
constexpr double kBlurSlope = 4;
// Minimum distance of cards pushed out by the trailing edge while dismissing.
constexpr double kDismissalPushOut = 30;
// Leaves a presented card at 0.75 of its size, with a margin of an eighth of the width on either
// side. The w / 8 terms in leadingOffsetForIndex, its inverse and
// desiredXOriginForQuantizedTopPage stand for that margin and have to change with this value.
constexpr double kPresentedScaleReduction = 0.25;
constexpr double kDepthScaleFactor = 0.12;

// Process-wide, so every deck shares one set; forgotten with the other singletons.
KSDeckSwitcherLayout::Constants& mutableConstants() {
    return *SharedInstance<KSDeckSwitcherLayout::Constants>::get(
        [] { return std::make_shared<KSDeckSwitcherLayout::Constants>(); });
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

double mainScreenScale() {
    return TKScreen::mainScreen()->scale();
}

// The longer side, so the size checks give the same answer in portrait and landscape.
double mainScreenReferenceHeight() {
    const Size size = TKScreen::mainScreen()->bounds().size;
    return std::max(size.width, size.height);
}

} // namespace

bool KSDeckSwitcherLayout::isTabletDevice() {
    return KSDeviceIsTablet();
}

const KSDeckSwitcherLayout::Constants& KSDeckSwitcherLayout::constants() {
    return mutableConstants();
}

// The view size matters only off tablets, where it tells landscape from portrait for the title
// fade-in. The layout coefficients come from the settings in every case.
void KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(const KSAppSwitcherSettings& settings,
                                                             const Size& viewSize) {
    Constants& constants = mutableConstants();
    constants.layoutTranslation = settings.aExpLayoutCoeff();
    constants.layoutCurveExponent = settings.bExpLayoutCoeff();
    constants.depthPadding = settings.depthPadding();
    if (settings.useTitleOpacityPrototypeSettings()) {
        constants.titleFadeOutDepth = settings.titleOpacityACoeff();
        constants.titleFadeOutRate = settings.titleOpacityBCoeff();
        constants.titleFadeInDepth = settings.titleOpacityCCoeff();
        constants.titleFadeInRate = settings.titleOpacityDCoeff();
        // The settings have supplied all four title values, so the device values below must not
        // overwrite them.
        return;
    }
    if (isTabletDevice()) {
        constants.titleFadeInDepth = 0.007986;
        constants.titleFadeInRate = 140;
        if (mainScreenReferenceHeight() > 1024) {
            constants.titleFadeOutRate = 2;
        }
    } else if (viewSize.width > viewSize.height) {
        constants.titleFadeInDepth = 0.0074;
        constants.titleFadeInRate = 75;
    } else {
        constants.titleFadeInDepth = 0.023;
        constants.titleFadeInRate = 40;
    }
}

double KSDeckSwitcherLayout::snapshotScale() {
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    if (deviceClass == kPadDeviceClass) {
        return mainScreenScale() >= 2 ? 0.5 : 0.75;
    }
    if (deviceClass == 0 || deviceClass == 1) {
        return mainScreenReferenceHeight() > 667 ? 0.5 : 0.75;
    }
    return 0.75;
}

// Matches by isEqual, not by pointer, and gives the first match if an item is listed twice. A null
// item has no index, and null entries are skipped.
std::optional<std::size_t>
KSDeckSwitcherLayout::indexOfDisplayItem(const std::shared_ptr<const KSDisplayItem>& item) const {
    if (!item) {
        return std::nullopt;
    }
    const auto found = std::find_if(displayItems.begin(), displayItems.end(), [&](const auto& candidate) {
        return candidate && candidate->isEqual(*item);
    });
    if (found == displayItems.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - displayItems.begin());
}

// Shifts an index by the changes under way so that neighbours glide instead of jumping. A slide
// draws the cards behind it forward: one at index 0 with progress 0.25 turns index 2 into 1.75. A
// kill pushes the cards in front of it deeper: one at index 3 with progress 0.5 turns index 1 into
// 1.5 and leaves index 4 alone.
double KSDeckSwitcherLayout::effectiveIndexForIndex(double index) const {
    double effective = index;
    for (const auto& status : insertionRemovalStatus) {
        const double k = static_cast<double>(status.index);
        const double q = clamp01(status.progress);
        if (status.style == KSDeckSwitcherInsertionRemovalStatus::Style::Slide && k < index) {
            effective -= q;
        } else if (status.style == KSDeckSwitcherInsertionRemovalStatus::Style::Kill && k > index) {
            effective += q;
        }
    }
    return effective;
}

// Takes the first slide recorded for the index and returns its progress unclamped. A fractional
// index is cut to the whole card below it.
double KSDeckSwitcherLayout::effectiveInsertionRemovalSlideInProgressForIndex(double index) const {
    if (index >= static_cast<double>(count())) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(index);
    for (const auto& status : insertionRemovalStatus) {
        if (status.index == i && status.style == KSDeckSwitcherInsertionRemovalStatus::Style::Slide) {
            return status.progress;
        }
    }
    return 0;
}

// The top card starts at -0.2 and each later card lies one padding deeper; scrolling raises them
// all together. With 5 cards and a padding of 0.13, index 1 is at -0.33 for progress 0, and index
// 4 comes up to -0.2 for progress 1. Without depth every card is at 0.
double KSDeckSwitcherLayout::depthForIndex(double index, std::size_t count, double scrollProgress,
                                           bool ignoringKillOffset) const {
    if (!useDepth) {
        return 0;
    }
    const double e = ignoringKillOffset ? index : effectiveIndexForIndex(index);
    const double n = static_cast<double>(count);
    return constants().depthPadding * ((n - 1) * scrollProgress - e) - kTopDepth;
}

// Solves the depthForIndex formula for the scroll progress. With 5 cards and a padding of 0.13,
// index 2 at depth -0.2 gives 0.26 / 0.52 = 0.5. A single card makes the divisor zero, so the
// result is not finite; contentOffsetXForNormalizedScrollProgress deals with the NaN that follows
// from it.
double KSDeckSwitcherLayout::scrollProgressForIndex(double index, std::size_t count, double depth,
                                                    bool ignoringKillOffset) const {
    KS_ASSERT(useDepth, "Should not have called this if depth is not being used.");
    const double e = ignoringKillOffset ? index : effectiveIndexForIndex(index);
    const double pad = constants().depthPadding;
    const double n = static_cast<double>(count);
    return (e * pad + depth + kTopDepth) / (n * pad - pad);
}

// Taking off w / 8 makes up for the margin that scaling about the centre opens beside the card, so
// the curve describes the edge that is seen. At progress 0 the whole offset vanishes and the cards
// lie on top of each other at full size.
double KSDeckSwitcherLayout::leadingOffsetForIndex(std::size_t index, std::size_t count,
                                                   const KSSwitcherTransitionParameters& parameters,
                                                   double scrollProgress,
                                                   bool ignoringKillingAdjustments) const {
    const double p = parameters.progress;
    const double w = bounds.width();
    const double d =
        depthForIndex(static_cast<double>(index), count, scrollProgress, ignoringKillingAdjustments);
    return p * (constants().layoutTranslation + w * std::exp(constants().layoutCurveExponent * d)) -
           p * w / 8;
}

double KSDeckSwitcherLayout::mirroredX(double x) const {
    return rightToLeft ? bounds.width() - x : x;
}

Rect KSDeckSwitcherLayout::frameForIndex(std::size_t index, std::size_t count,
                                         const KSSwitcherTransitionParameters& parameters,
                                         double scrollProgress, bool ignoringScrollOffset,
                                         bool ignoringKillingAdjustments) const {
    const double w = bounds.width();
    const double p = parameters.progress;
    double leading =
        leadingOffsetForIndex(index, count, parameters, scrollProgress, ignoringKillingAdjustments);

    // The top card keeps still while cards are inserted or removed.
    if (index == 0 && !insertionRemovalStatus.empty()) {
        if (rightToLeft) {
            if (w - leading > topmostItemMinimumFrameXOrigin) {
                // Leading offsets run the other way here, so the limit is applied to the mirrored
                // origin and then turned back into an offset.
                leading = w - topmostItemMinimumFrameXOrigin;
            }
        } else {
            leading = std::max(leading, topmostItemMinimumFrameXOrigin);
        }
    }

    // Cards above the one returned to leave by the trailing edge as the deck closes.
    if (p < 1 && isDismissing() && index < indexOfDisplayItem(returnToDisplayItem).value_or(0)) {
        // An item that is not found counts as index 0, so no card is pushed. At a width of 400 and
        // progress 0 a card is moved by 430, which puts it past the edge with the extra distance
        // to spare.
        leading += (1 - p) * (w + kDismissalPushOut);
    }

    if (!ignoringKillingAdjustments) {
        const double slideIn = effectiveInsertionRemovalSlideInProgressForIndex(static_cast<double>(index));
        if (slideIn > 0) {
            leading += rightToLeft ? -w * slideIn : w * slideIn;
        }
    }

    double x = mirroredX(leading);

    const double t = parameters.initialItemTranslation;
    if (!ignoringKillingAdjustments && index == indexOfDisplayItem(initialDisplayItem).value_or(0) &&
        transitionInProgress && transitionPresenting && t > 0) {
        const double scale = scaleForTransformForIndex(index, p, scrollProgress);
        // Replaces the position worked out so far, so that the scaled card's leading edge sits at
        // the translated share of the width. With width 400, translation 0.5 and scale 0.8 the
        // origin is 200 - 40 = 160, and the scaled edge is seen at 200. With no listed initial
        // item, index 0 takes this part.
        x = mirroredX(w * std::min(t, 1.0) - (w - w * scale) / 2);
    }

    // Adds the content offset that belongs to this scroll progress, so the scrolling itself
    // cancels out and the curve alone moves the card on screen. For 5 cards of width 400 at
    // progress 0 that is 1600 left to right. Right to left the mirrored x marks the card's right
    // edge, so one width comes off to get the origin.
    if (!ignoringScrollOffset) {
        const double span = scrollViewContentSizeForDisplayItemCount(count).width - w;
        if (rightToLeft) {
            x += span * scrollProgress - w;
        } else {
            x += span * (1 - scrollProgress);
        }
    }

    const double scale = mainScreenScale();
    // The frame keeps the full deck size; shrinking is left to the scale functions.
    return Rect::make(RoundToScale(x, scale), RoundToScale(bounds.origin.y, scale), w, bounds.height());
}

// Undoes leadingOffsetForIndex: mirror the origin back, restore the margin, then take the
// logarithm for the depth. The progress presented is a divisor and must be above 0. Insertions,
// removals and the top card's minimum origin are not taken into account, so the result matches
// frames made without those adjustments.
double KSDeckSwitcherLayout::scrollProgressForIndex(std::size_t index, std::size_t count,
                                                    double progressPresented, double frameOriginX,
                                                    bool ignoringScrollOffset) const {
    KS_ASSERT(ignoringScrollOffset, "Inverse only works when ignoringScrollOffset");
    const double w = bounds.width();
    const double a = constants().layoutTranslation;
    const double b = constants().layoutCurveExponent;
    const double pp = progressPresented;
    double depth = 0;
    if (w > 0) {
        const double e = w / 8 * pp + mirroredX(frameOriginX);
        // Below a curve value of 1 the logarithm would fall away and is undefined from 0 down. At
        // full presentation both branches meet at log(1 / w) / b, about -0.67 for width 400 and
        // exponent 9.
        if (e / pp - (a + 1) > 0) {
            depth = std::log((e / pp - a) / w) / b;
        } else {
            // Goes on in a straight line below the point where the logarithm grows steep.
            depth = e / w + std::log(((a + 1) / pp - a) / w) / b - (a + 1) / w;
        }
    }
    return scrollProgressForIndex(static_cast<double>(index), count, depth, true);
}

double KSDeckSwitcherLayout::scaleForPresentedProgress(double progressPresented) {
    return 1 - kPresentedScaleReduction * progressPresented;
}

double KSDeckSwitcherLayout::scaleForTransformForIndex(std::size_t index, double progressPresented,
                                                       double scrollProgress) const {
    const double depth = depthForIndex(static_cast<double>(index), count(), scrollProgress, false);
    double scale =
        scaleForPresentedProgress(progressPresented) + kDepthScaleFactor * depth * progressPresented;
    if (index == 0 && !insertionRemovalStatus.empty()) {
        scale = std::max(scale, topmostItemMinimumScale);
    }
    return scale;
}

// Shrinks about the centre, always with the scale of a fully presented deck, whatever transition
// is under way.
Rect KSDeckSwitcherLayout::scaleTransformedFrameForIndex(std::size_t index, const Rect& untransformedFrame,
                                                         double scrollProgress) const {
    const double scale = scaleForTransformForIndex(index, 1, scrollProgress);
    const double w = untransformedFrame.size.width;
    const double h = untransformedFrame.size.height;
    return Rect::make(untransformedFrame.origin.x + (w - scale * w) / 2,
                      untransformedFrame.origin.y + (h - scale * h) / 2, scale * w, scale * h);
}

double KSDeckSwitcherLayout::scaleTransformedXOrigin(double index, double scrollProgress) const {
    const auto i = static_cast<std::size_t>(index);
    const Rect frame = frameForIndex(i, count(), transitionParameters, scrollProgress, false, false);
    return scaleTransformedFrameForIndex(i, frame, scrollProgress).minX();
}

// A card at depth -0.33 gets 0.045 * 4 = 0.18 and is fully blurred from -0.535 down. The bounds
// check has to come first, as it guards the array access after it.
double KSDeckSwitcherLayout::blurForIndex(std::size_t index, double scrollProgress) const {
    if (index >= count() || displayItems[index]->isHomeScreenDisplayItem()) {
        return 0;
    }
    const double depth = depthForIndex(static_cast<double>(index), count(), scrollProgress, false);
    return clamp01((kBlurStartDepth - depth) * kBlurSlope);
}

double KSDeckSwitcherLayout::opacityForIndex(std::size_t index, double scrollProgress) const {
    return 1 - blurForIndex(index, scrollProgress);
}

// Multiplies a fade-out for deep cards by a fade-in for those near the front. With the constants
// as declared, depth -0.2 gives (1 - 0.03 * 8) * 1 = 0.76, while a card at -0.33 or at 0 shows no
// title.
double KSDeckSwitcherLayout::titleOpacityForIndex(std::size_t index, double scrollProgress) const {
    const Constants& c = constants();
    const double depth = depthForIndex(static_cast<double>(index), count(), scrollProgress, false);
    return (1 - clamp01((-depth - c.titleFadeOutDepth) * c.titleFadeOutRate)) *
           clamp01((-depth - c.titleFadeInDepth) * c.titleFadeInRate);
}

double KSDeckSwitcherLayout::titleAndIconOpacity() const {
    if (shouldHideTitlesAndIconsForInteraction || !shouldShowIconAndTitleInItemContainers) {
        return 0;
    }
    return isDismissing() && transitionFinishingAfterBeingInteractive ? 0 : 1;
}

Size KSDeckSwitcherLayout::scrollViewContentSizeForDisplayItemCount(std::size_t count) const {
    return {static_cast<double>(count) * bounds.width(), bounds.height()};
}

// Progress runs against the offset left to right: 5 cards of width 400 have a range of 1600, and
// offset 1600 is progress 0. Where there is no range the ratio counts as 0 instead of dividing by
// zero.
double KSDeckSwitcherLayout::normalizedScrollProgressForContentOffset(double contentOffsetX,
                                                                      double scrollViewWidth) const {
    const double range = scrollViewContentSizeForDisplayItemCount(count()).width - scrollViewWidth;
    const double progress = range == 0 ? 0 : contentOffsetX / range;
    return rightToLeft ? progress : 1 - progress;
}

double KSDeckSwitcherLayout::contentOffsetXForNormalizedScrollProgress(double scrollProgress,
                                                                       double scrollViewWidth) const {
    const double range = scrollViewContentSizeForDisplayItemCount(count()).width - scrollViewWidth;
    const double offset = range * (rightToLeft ? scrollProgress : 1 - scrollProgress);
    // A progress that is not a number (a single card has none) rests at the start.
    if (std::isnan(offset)) {
        return 0;
    }
    // An empty deck has a negative range; raising the upper bound to 0 keeps it from falling below
    // the lower one, which std::clamp requires. NaN had to be caught earlier because clamp lets it
    // through.
    return std::clamp(offset, 0.0, std::max(range, 0.0));
}

// Allows for the w / 8 margin of the scaled card. With width 400 and a margin of 30 the origin is
// 320 left to right and 80 right to left, which mirror each other.
double KSDeckSwitcherLayout::desiredXOriginForQuantizedTopPage(double visibleMargin) const {
    const double w = bounds.width();
    return rightToLeft ? visibleMargin + w / 8 : w - w / 8 - visibleMargin;
}

// Scrolls until the card in front has moved aside to its resting origin, leaving the given one in
// focus. For index 1 of 5 cards, width 400, margin 30 and the constants as declared, card 0 goes
// to 320 and the progress is about 0.378. Index 0 has no card in front and rests at 0.
double KSDeckSwitcherLayout::scrollProgressToCenterIndex(std::size_t index, double visibleMargin) const {
    if (index == 0) {
        return 0;
    }
    return scrollProgressForIndex(index - 1, count(), 1, desiredXOriginForQuantizedTopPage(visibleMargin),
                                  true);
}

// Clips only when the deck is no wider than it is high, and never for the home screen. A height of
// 800 with a strip of 20 is 790 at progress 0.5.
Size KSDeckSwitcherLayout::sizeForPageViewOfDisplayItem(const KSDisplayItem& item, double progressPresented,
                                                        bool clipStatusBarArea,
                                                        double statusBarHeight) const {
    Size size = bounds.size;
    if (clipStatusBarArea && size.width <= size.height && item.type() != KSDisplayItemTypeHomeScreen) {
        const double h = size.height;
        size.height = (1 - progressPresented) * h + (h - statusBarHeight) * progressPresented;
    }
    return size;
}

// Judges the card as if the deck were fully presented, so a running transition does not change
// which cards count. The frame is the unscaled one, brought from content into view coordinates,
// and a card faded to 0.01 or less counts as hidden.
bool KSDeckSwitcherLayout::isIndexVisible(std::size_t index, double scrollProgress,
                                          double contentOffsetX) const {
    if (index >= count()) {
        return false;
    }
    const KSSwitcherTransitionParameters presented{1, 1, 0, 0};
    const Rect frame =
        frameForIndex(index, count(), presented, scrollProgress, false, false).offsetBy(-contentOffsetX, 0);
    return frame.intersects(bounds) && opacityForIndex(index, scrollProgress) > 0.01;
}
