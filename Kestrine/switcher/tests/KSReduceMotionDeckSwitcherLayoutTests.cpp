/*
 * Pins down the geometry of the reduce-motion deck: flat cards in a row, a pile at the leading
 * edge for those scrolled past, and the mirrored row for right-to-left. Tests set the content
 * offset on the layout first and then ask for frames, because the pile is placed from that offset
 * and not from the progress argument alone. Progress 0 shows card 0 and progress 1 the last card.
 * A separate test at the end covers the name shown for one icon row.
 */
#include "switcher/KSReduceMotionDeckSwitcherLayout.h"

#include "applications/KSBestAppSuggestion.h"
#include "switcher/KSDeckSwitcherIconImageContainerView.h"

#include "foundation/InternalInconsistencyException.h"
#include "scenes/KSDisplayItem.h"
#include "toolkit/TKScreen.h"

#include "switcher/tests/KSDeckLayoutTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kW = kDeckWidth;
constexpr double kH = kDeckHeight;
constexpr double kStep = 0.675 * kW;
const KSSwitcherTransitionParameters kPresented{1, 1, 0, 0};

class KSReduceMotionDeckSwitcherLayoutTests : public KSDeckLayoutTestFixture<KSReduceMotionDeckSwitcherLayout> {
protected:
    // The furthest the deck scrolls without being pulled: the content width less one view. With
    // five cards that is 4 steps, or 2.7 view widths.
    double range() const { return layout.scrollViewContentSizeForDisplayItemCount(layout.count()).width - kW; }
    // Scrolls the deck to the progress, as the scroll view would.
    double scrollTo(double progress) {
        // The offset must be stored before any frame is read; contentX passes the progress but
        // takes the offset from the layout.
        layout.contentOffsetX = layout.contentOffsetXForNormalizedScrollProgress(progress, kW);
        return progress;
    }
    double contentX(std::size_t index, double progress) const {
        return layout.frameForIndex(index, layout.count(), kPresented, progress, false, false).origin.x;
    }

};

} // namespace

TEST_F(KSReduceMotionDeckSwitcherLayoutTests, TheContentIsOneViewWideAndOneStepMorePerCard) {
    struct Case {
        std::size_t cards;
        double width;
    };
    // Ten cards give 1 + 9 * 0.675 = 7.075 view widths.
    for (const Case c : {Case{1, kW}, Case{2, kW + kStep}, Case{10, kW + 9 * kStep}}) {
        SCOPED_TRACE(c.cards);
        setApps(c.cards);
        EXPECT_NEAR(layout.scrollViewContentSizeForDisplayItemCount(c.cards).width, c.width, 1e-9);
        EXPECT_EQ(layout.scrollViewContentSizeForDisplayItemCount(c.cards).height, kH);
    }
    setApps(1);
    // One card leaves a scroll range of zero, so the progress has to come out as 0 and not as a
    // quotient of zero by zero.
    EXPECT_EQ(layout.scrollProgressToCenterIndex(0, 0), 0);
    EXPECT_EQ(layout.opacityForIndex(0, 0), 1);
    EXPECT_EQ(layout.contentSizeDeltaForItemDeletion(), kStep);
}

TEST_F(KSReduceMotionDeckSwitcherLayoutTests, CardsLieFlatOneStepApartWhereverTheDeckScrolls) {
    for (const double progress : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(progress);
        // Scrolled to the oldest card, nothing is pinned.
        layout.contentOffsetX = 0;
        for (std::size_t index = 0; index < 5; ++index) {
            // The first card lies furthest right: with five cards, card 0 sits at 4 steps and card
            // 4 at 0. The offset stays 0 while the progress varies, so the row itself must not
            // move with the progress.
            EXPECT_NEAR(contentX(index, progress), kStep * static_cast<double>(4 - index), 0.5);
        }
        EXPECT_EQ(layout.scaleForTransformForIndex(2, 1, progress), 0.75);
        EXPECT_EQ(layout.blurForIndex(2, progress), 0);
    }
    // Centring card i scrolls to where its frame lies at the view's origin.
    for (std::size_t index = 0; index < 5; ++index) {
        // Progress falls linearly with the offset: card 2 lies at 2 of the 4 steps, which makes
        // its progress 0.5.
        const double progress = scrollTo(layout.scrollProgressToCenterIndex(index, 0));
        EXPECT_NEAR(contentX(index, progress) - layout.contentOffsetX, 0, 0.5) << index;
        // The inverse has to lead back to the progress that centred the card.
        EXPECT_NEAR(layout.scrollProgressForIndex(index, 5, 1, 0, true), progress, 1e-12);
    }
    EXPECT_NEAR(layout.scrollProgressToCenterIndex(2, 0), 0.5, 1e-12);
}

TEST_F(KSReduceMotionDeckSwitcherLayoutTests, CardsScrolledAwayPileUpAtTheLeadingEdgeAndOnlyTheFirstShows) {
    const double progress = scrollTo(0);
    const double pile = layout.contentOffsetX - 0.08 * kW;
    // At progress 0 the offset is 4 steps, exactly where card 0 lies, so it is not pinned. Cards 1
    // to 4 would lie at 3, 2, 1 and 0 steps, all further left than the pile, and are held at 0.08
    // of a width before the view's origin.
    EXPECT_NEAR(contentX(0, progress), layout.contentOffsetX, 1e-9);
    for (std::size_t index = 1; index < 5; ++index) {
        EXPECT_NEAR(contentX(index, progress), pile, 1e-9) << index;
    }
    EXPECT_EQ(layout.opacityForIndex(0, progress), 1);
    EXPECT_EQ(layout.opacityForIndex(1, progress), 1);
    EXPECT_EQ(layout.opacityForIndex(2, progress), 0);
    EXPECT_EQ(layout.opacityForIndex(3, progress), 0);
    EXPECT_FALSE(layout.isIndexVisible(3, progress, layout.contentOffsetX));
    // A card of the pile that starts to come or go shows, and so does the one on it.
    layout.insertionRemovalStatus.push_back({2, KSDeckSwitcherInsertionRemovalStatus::Style::Kill, 0.1});
    EXPECT_EQ(layout.opacityForIndex(2, progress), 1);
    EXPECT_EQ(layout.opacityForIndex(3, progress), 1);
    EXPECT_EQ(layout.opacityForIndex(4, progress), 0);
    // No progress yet is no change.
    layout.insertionRemovalStatus = {{2, KSDeckSwitcherInsertionRemovalStatus::Style::Kill, 0}};
    // The whole status list was replaced, so the earlier entry with progress 0.1 no longer counts
    // and card 3 is hidden again.
    EXPECT_EQ(layout.opacityForIndex(3, progress), 0);
}

TEST_F(KSReduceMotionDeckSwitcherLayoutTests, PullingBeyondTheFirstCardMovesThePileWithThePull) {
    const double pull = 50;
    layout.contentOffsetX = range() + pull;
    const double progress = layout.normalizedScrollProgressForContentOffset(layout.contentOffsetX, kW);
    // An offset beyond the range must give a negative progress, otherwise the check below would
    // not be testing a pull.
    ASSERT_LT(progress, 0);
    // Measured in content coordinates the pile stays at range() - 0.08 * kW; on screen it
    // therefore shifts by the full 50 points of the pull.
    EXPECT_NEAR(contentX(3, progress) - layout.contentOffsetX, -0.08 * kW - pull, 0.5);
}

TEST_F(KSReduceMotionDeckSwitcherLayoutTests, RightToLeftMirrorsTheRowAndThePile) {
    layout.rightToLeft = true;
    // Card 0 on the right in left-to-right layouts lies on the left here.
    layout.contentOffsetX = layout.contentOffsetXForNormalizedScrollProgress(1, kW);
    for (std::size_t index = 0; index < 5; ++index) {
        // Each position is the range less its left-to-right value: card 0 moves from 4 steps to 0,
        // and card 4 from 0 to 4 steps.
        EXPECT_NEAR(contentX(index, 1), range() - kStep * static_cast<double>(4 - index), 0.5) << index;
    }
    const double progress = scrollTo(0);
    // With the row mirrored, card 0 lies at the content's origin, so progress 0 now means offset 0
    // and the pile sits to the right of it.
    EXPECT_NEAR(layout.contentOffsetX, 0, 1e-9);
    EXPECT_NEAR(contentX(0, progress), 0, 0.5);
    EXPECT_NEAR(contentX(3, progress), 0.08 * kW, 0.5);
    EXPECT_NEAR(layout.scrollProgressForIndex(2, 5, 1, kW, true), 0.5, 1e-12);
}

TEST_F(KSReduceMotionDeckSwitcherLayoutTests, TheInverseNeedsTheScrollOffsetIgnored) {
    // The exception is caught by hand because its message is checked as well as its type.
    try {
        layout.scrollProgressForIndex(std::size_t{1}, 5, 1.0, 10.0, false);
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_NE(std::string(e.what()).find("Inverse only works when ignoringScrollOffset"), std::string::npos);
    }
    EXPECT_EQ(layout.scrollProgressForEffectiveIndex(0, 1, 1, 0), 0);
}

TEST(KSDeckSwitcherIconImageContainerViewTests, TheVoiceAssistantsRowSaysItsName) {
    const auto view = KSDeckSwitcherIconImageContainerView::withDisplayItem(KSDisplayItem::displayItemWithTypeDisplayIdentifier(
        KSDisplayItemTypeApp, KSBestAppSuggestion::kVeskaBundleIdentifier));
    const auto name = view->displayName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
    // A lookup that falls back to its key would also return a non-empty string, so the check above
    // could not notice a missing translation.
    EXPECT_NE(*name, "VESKA") << "the localised name, not its key";
}
