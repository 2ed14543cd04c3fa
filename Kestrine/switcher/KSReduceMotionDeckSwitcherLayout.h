#pragma once

#include "switcher/KSDeckSwitcherLayout.h"

// The geometry of the reduced-motion deck: the cards lie flat, in one row of
// equal steps, without depth. A card slot is three quarters of the view's
// width and neighbours overlap by a little, so one card follows the other at
// kStepFraction of the width. Cards that scroll away towards the leading side
// stop a little beyond the visible area's leading edge and pile up there; a
// card lying exactly on its predecessor is hidden, unless one of the two is
// coming or going.
class KSReduceMotionDeckSwitcherLayout final : public KSDeckSwitcherLayout {
public:
    // From one card to the next, as a fraction of the view's width.
    static constexpr double kStepFraction = 0.675;
    // How far beyond the leading edge scrolled-away cards pile up, as a fraction of the width.
    static constexpr double kPinningFraction = 0.08;

    KSReduceMotionDeckSwitcherLayout() { useDepth = false; }

    double step() const { return kStepFraction * bounds.width(); }

    using KSDeckSwitcherLayout::scrollProgressForIndex;
    double leadingOffsetForIndex(std::size_t index, std::size_t count, const KSSwitcherTransitionParameters& parameters,
                                 double scrollProgress, bool ignoringKillingAdjustments) const override;
    // The deck's frame for the offset above, pinned while the scroll offset counts.
    Rect frameForIndex(std::size_t index, std::size_t count, const KSSwitcherTransitionParameters& parameters,
                       double scrollProgress, bool ignoringScrollOffset,
                       bool ignoringKillingAdjustments) const override;
    double scrollProgressForIndex(std::size_t index, std::size_t count, double progressPresented,
                                  double frameOriginX, bool ignoringScrollOffset) const override;
    // The scroll progress at which the card of effective index `effectiveIndex`
    // lies at `frameOriginX` (0 for a card centred in the view).
    double scrollProgressForEffectiveIndex(double effectiveIndex, std::size_t count, double progressPresented,
                                           double frameOriginX) const;
    // Card 0 is always opaque; a card lying exactly on its predecessor is hidden
    // unless either of the two is being inserted or removed.
    double opacityForIndex(std::size_t index, double scrollProgress) const override;
    Size scrollViewContentSizeForDisplayItemCount(std::size_t count) const override;
    double contentSizeDeltaForItemDeletion() const override { return step(); }
    // The card then lies centred in the view.
    double scrollProgressToCenterIndex(std::size_t index, double visibleMargin) const override;

    // Whether the card of the index is being inserted or removed, by any amount.
    bool hasInsertionRemovalProgressForIndex(std::size_t index) const;
};
