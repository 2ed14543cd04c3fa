/*
 * Places the cards of a flat deck in one row and converts between scroll progress and card
 * position. One formula gives a card's offset at a scroll progress, and its inverse gives the
 * progress at which a card reaches an offset; both take their range from the content size, so the
 * three must change together. Frames are pinned near the leading edge, and opacity compares the
 * pinned frames of neighbours to find covered cards. The view's bounds, reading direction, content
 * offset and insertion states are read from members, so they must be current before a call.
 */
#include "switcher/KSReduceMotionDeckSwitcherLayout.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

// An empty deck counts as one card, which keeps the scroll range (content width less view width)
// at 0. With a width of 400 the step is 270, so three cards give 940 and a range of 540.
Size KSReduceMotionDeckSwitcherLayout::scrollViewContentSizeForDisplayItemCount(std::size_t count) const {
    const double cards = static_cast<double>(std::max<std::size_t>(count, 1));
    return {bounds.width() + (cards - 1) * step(), bounds.height()};
}

double KSReduceMotionDeckSwitcherLayout::leadingOffsetForIndex(std::size_t index, std::size_t count,
                                                               const KSSwitcherTransitionParameters& parameters,
                                                               double scrollProgress,
                                                               bool ignoringKillingAdjustments) const {
    const double e = ignoringKillingAdjustments ? static_cast<double>(index)
                                                : effectiveIndexForIndex(static_cast<double>(index));
    const double n = static_cast<double>(count);
    const double range = scrollViewContentSizeForDisplayItemCount(count).width - bounds.width();
    // The range is n - 1 steps, so a card has offset 0 when scrollProgress is e / (n - 1). Three
    // cards 270 apart at scroll progress 0.5 and full presentation get 270, 0 and -270.
    return parameters.progress * (step() * (n - 1 - e) - (1 - scrollProgress) * range);
}

Rect KSReduceMotionDeckSwitcherLayout::frameForIndex(std::size_t index, std::size_t count,
                                                     const KSSwitcherTransitionParameters& parameters,
                                                     double scrollProgress, bool ignoringScrollOffset,
                                                     bool ignoringKillingAdjustments) const {
    Rect frame = KSDeckSwitcherLayout::frameForIndex(index, count, parameters, scrollProgress,
                                                     ignoringScrollOffset, ignoringKillingAdjustments);
    if (ignoringScrollOffset) {
        return frame;
    }
    const double w = bounds.width();
    const double range = scrollViewContentSizeForDisplayItemCount(count).width - w;
    double x = frame.origin.x;
    x = rightToLeft ? std::min(x, contentOffsetX + kPinningFraction * w)
                    : std::max(x, contentOffsetX - kPinningFraction * w);
    // Pulled beyond the end that shows card 0, the pile follows the pull.
    const double g = normalizedScrollProgressForContentOffset(contentOffsetX, w);
    if (g < 0) {
        x += rightToLeft ? -range * g : range * g;
    }
    frame.origin.x = RoundToScale(x, TKScreen::mainScreen()->scale());
    return frame;
}

double KSReduceMotionDeckSwitcherLayout::scrollProgressForIndex(std::size_t index, std::size_t count,
                                                                double progressPresented, double frameOriginX,
                                                                bool ignoringScrollOffset) const {
    // Pinning puts many scroll positions at the same x, so only the unpinned geometry can be
    // inverted.
    KS_ASSERT(ignoringScrollOffset, "Inverse only works when ignoringScrollOffset");
    return scrollProgressForEffectiveIndex(static_cast<double>(index), count, progressPresented, frameOriginX);
}

double KSReduceMotionDeckSwitcherLayout::scrollProgressForEffectiveIndex(double effectiveIndex, std::size_t count,
                                                                         double progressPresented,
                                                                         double frameOriginX) const {
    // With fewer than two cards the range is 0 and the division below would fail.
    if (count < 2) {
        return 0;
    }
    const double n = static_cast<double>(count);
    const double x = rightToLeft ? bounds.width() - frameOriginX : frameOriginX;
    const double range = scrollViewContentSizeForDisplayItemCount(count).width - bounds.width();
    return 1 - (step() * (n - 1 - effectiveIndex) - x * progressPresented) / range;
}

bool KSReduceMotionDeckSwitcherLayout::hasInsertionRemovalProgressForIndex(std::size_t index) const {
    return std::ranges::any_of(insertionRemovalStatus, [index](const KSDeckSwitcherInsertionRemovalStatus& status) {
        return status.index == index && status.progress != 0;
    });
}

double KSReduceMotionDeckSwitcherLayout::opacityForIndex(std::size_t index, double scrollProgress) const {
    if (index == 0 || index >= count()) {
        return 1;
    }
    const KSSwitcherTransitionParameters presented{1, 1, 0, 0};
    const Rect frame = frameForIndex(index, count(), presented, scrollProgress, false, false);
    const Rect prior = frameForIndex(index - 1, count(), presented, scrollProgress, false, false);
    // Two cards held at the pinning limit get the same rounded x, so exact comparison works here.
    // At scroll progress 0 with three cards, 1 and 2 are both pinned: 2 is hidden, while 1 still
    // differs from card 0 and shows.
    if (frame != prior) {
        return 1;
    }
    return hasInsertionRemovalProgressForIndex(index) || hasInsertionRemovalProgressForIndex(index - 1) ? 1 : 0;
}

// Right to left, the inverse measures from the far edge, so passing the full width yields the same
// zero offset as passing 0 otherwise.
double KSReduceMotionDeckSwitcherLayout::scrollProgressToCenterIndex(std::size_t index, double) const {
    return scrollProgressForEffectiveIndex(static_cast<double>(index), count(), 1, rightToLeft ? bounds.width() : 0);
}
