/*
 * Checks the geometry of the switcher's deck: where each card lies for a given index, card count,
 * transition state and scroll progress, and how strongly it is scaled, blurred and faded. Scroll
 * progress and index give a depth, and depth in turn drives scale, blur and opacity, while the
 * inverse functions lead from a depth or an origin back to a progress. The opacity tests use those
 * inverses to reach an exact depth. The fixture's layout starts with five cards, and tests steer
 * it by setting its public fields before asking for values. Tuning constants, device class and
 * main screen live outside the layout and outlast it.
 */
#include "switcher/KSDeckSwitcherLayout.h"

#include "foundation/InternalInconsistencyException.h"
#include "scenes/KSDisplayItem.h"
#include "settings/KSAppSwitcherSettings.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

#include "switcher/tests/KSDeckLayoutTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kW = kDeckWidth;
constexpr double kH = kDeckHeight;
// With the first two values at 1 the deck is fully shown, and the third, the translation, is 0.
// All zeros stands for the other end of the transition, where a card fills the screen.
const KSSwitcherTransitionParameters kPresented{1, 1, 0, 0};

class KSDeckSwitcherLayoutTests : public KSDeckLayoutTestFixture<KSDeckSwitcherLayout> {
protected:
    // The first flag leaves the scroll span out, so the result is relative to the screen and not
    // to the scroll content. The second keeps the adjustments for dismissing, entering and
    // changing cards, which several tests depend on.
    double onScreenX(std::size_t index, const KSSwitcherTransitionParameters& parameters, double progress) const {
        return layout.frameForIndex(index, layout.count(), parameters, progress, true, false).origin.x;
    }

};

TEST_F(KSDeckSwitcherLayoutTests, FivePresentedCardsAtTheTop) {
    struct Case {
        std::size_t index;
        double depth;
        double scale;
    };
    // Depth starts at -0.2 and falls by 0.13 for each index, and the scale is 0.75 + 0.12 × depth.
    // Index 2 gives -0.2 - 0.26 = -0.46 and 0.75 - 0.0552 = 0.6948.
    const Case cases[] = {{0, -0.2, 0.726}, {1, -0.33, 0.7104}, {2, -0.46, 0.6948}, {4, -0.72, 0.6636}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(layout.depthForIndex(c.index, 5, 0, false), c.depth, 1e-12);
        EXPECT_NEAR(layout.scaleForTransformForIndex(c.index, 1, 0), c.scale, 1e-12);
    }
    // The offset is an exponential in the depth, shifted by a fixed 18 points and an eighth of the
    // width. The exponential tends to 0 for deep cards, so they bunch up near -18 - W/8 and never
    // pass it.
    EXPECT_NEAR(layout.leadingOffsetForIndex(0, 5, kPresented, 0, false), -18 + kW * std::exp(-1.8) - kW / 8, 1e-9);
    EXPECT_NEAR(layout.leadingOffsetForIndex(0, 5, kPresented, 0, false), -2.9, 0.05);
    // Card 1 lies left of card 0; the frame is snapped to the half-point grid.
    EXPECT_LT(onScreenX(1, kPresented, 0), onScreenX(0, kPresented, 0));
    // The raw offset of about -2.9 lands on -3.0 once snapped, which is why an exact comparison
    // works on frames but not on leadingOffsetForIndex.
    EXPECT_EQ(onScreenX(0, kPresented, 0), -3.0);
    // In content coordinates every card moves by the whole scroll span at progress 0.
    EXPECT_EQ(layout.frameForIndex(0, 5, kPresented, 0, false, false).origin.x, -3.0 + 4 * kW);
    // The frame keeps the full screen size although the card is drawn at 0.726. The scale is
    // handed out separately, so code that needs a visible edge has to work the shrinkage in
    // itself.
    EXPECT_EQ(layout.frameForIndex(0, 5, kPresented, 0, false, false).size, (Size{kW, kH}));
}

TEST_F(KSDeckSwitcherLayoutTests, AtZeroProgressTheDeckCollapsesOntoTheScreen) {
    const KSSwitcherTransitionParameters fullScreen{0, 0, 0, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A scroll progress other than 0 is used on purpose: in the full-screen state neither the
        // origin nor the scale may depend on how far the deck is scrolled.
        EXPECT_EQ(onScreenX(i, fullScreen, 0.4), 0);
        EXPECT_EQ(layout.scaleForTransformForIndex(i, 0, 0.4), 1);
    }
}

TEST_F(KSDeckSwitcherLayoutTests, DismissingPushesCardsAboveTheReturnToCardOffTheTrailingEdge) {
    layout.transitionInProgress = true;
    layout.transitionPresenting = false;
    // The pushing depends on all three fields: a transition under way, not presenting, and a card
    // to return to. Index 2 is the target, so indices 0 and 1, which lie above it, have to clear
    // the screen.
    layout.returnToDisplayItem = layout.displayItems[2];
    const KSSwitcherTransitionParameters fullScreen{0, 0, 0, 0};
    // The origin is the full width plus 30 points, so nothing of the card is left on screen. Both
    // pushed cards get the same place, whatever their index.
    EXPECT_EQ(onScreenX(0, fullScreen, 0), kW + 30);
    EXPECT_EQ(onScreenX(1, fullScreen, 0), kW + 30);
    EXPECT_EQ(onScreenX(2, fullScreen, 0), 0);
    EXPECT_EQ(onScreenX(3, fullScreen, 0), 0);

    // An item that is not listed counts as index 0: nothing is pushed.
    layout.returnToDisplayItem = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, "gone");
    EXPECT_EQ(onScreenX(0, fullScreen, 0), 0);
}

TEST_F(KSDeckSwitcherLayoutTests, TheInitialItemEntersAtTheTranslationDuringPresentation) {
    layout.transitionInProgress = true;
    layout.transitionPresenting = true;
    layout.initialDisplayItem = layout.displayItems[1];
    const KSSwitcherTransitionParameters parameters{0.5, 0.5, 0.4, 0};
    const double scale = layout.scaleForTransformForIndex(1, 0.5, 0);
    // The frame is unscaled and shrinks about its centre, so the visible edge lies (W - W × scale)
    // / 2 to the right of the origin. With W = 400 and a scale of 0.85 that is 30 points, and an
    // edge at 160 needs an origin of 130.
    const double x = onScreenX(1, parameters, 0);
    // The card's visible leading edge sits at W × t.
    EXPECT_NEAR(x + (kW - kW * scale) / 2, kW * 0.4, 0.5);
    // Ignoring the killing adjustments leaves the card where the deck puts it.
    EXPECT_NE(layout.frameForIndex(1, 5, parameters, 0, true, true).origin.x, x);
}

TEST_F(KSDeckSwitcherLayoutTests, BlurAndOpacityFollowDepthButNeverForTheHomeScreen) {
    // Depths of index 0 at progresses that give -0.285, -0.41 and -0.6 with N = 2.
    struct Case {
        double depth;
        double blur;
    };
    setApps(2);
    // Blur rises linearly from 0 at depth -0.285 to 1 at -0.535 and is clamped outside that range.
    // Depth -0.41 is 0.125 into a span of 0.25, which gives 0.5. Opacity is the complement.
    const Case cases[] = {{-0.2, 0}, {-0.285, 0}, {-0.41, 0.5}, {-0.535, 1}, {-0.6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // The functions under test take a progress, not a depth, so the inverse finds the progress
        // that puts index 0 at the wanted depth. An error in the inverse would show up here as a
        // wrong blur.
        const double progress = layout.scrollProgressForIndex(0.0, 2, c.depth, false);
        EXPECT_NEAR(layout.blurForIndex(0, progress), c.blur, 1e-9);
        EXPECT_NEAR(layout.opacityForIndex(0, progress), 1 - c.blur, 1e-9);
    }
    // Depth -0.9 would be fully blurred and transparent for an application, so only the item's
    // type can explain the result.
    layout.displayItems[0] = KSDisplayItem::homeScreenDisplayItem();
    const double deep = layout.scrollProgressForIndex(0.0, 2, -0.9, false);
    EXPECT_EQ(layout.blurForIndex(0, deep), 0);
    EXPECT_EQ(layout.opacityForIndex(0, deep), 1);
    // An index past the two cards is answered with the values of an untouched card and does not
    // raise.
    EXPECT_EQ(layout.blurForIndex(7, 0), 0);
    EXPECT_EQ(layout.opacityForIndex(7, 0), 1);
}

TEST_F(KSDeckSwitcherLayoutTests, TitleOpacityWithPhonePortraitConstants) {
    auto settings = KSAppSwitcherSettings::withDefaultValues();
    // The constants belong to the class and not to one layout, so they have to be set before any
    // title opacity is read.
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*settings, {kW, kH});
    setApps(2);
    struct Case {
        double depth;
        double opacity;
    };
    // The title fades in with depth and out again: nothing at -0.023, 0.48 at -0.035, full at
    // -0.1, down to 0.76 at -0.2 and gone by -0.3. Cases on both slopes catch a swapped rate.
    const Case cases[] = {{-0.2, 0.76}, {-0.3, 0}, {-0.023, 0}, {-0.035, 0.48}, {-0.1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const double progress = layout.scrollProgressForIndex(0.0, 2, c.depth, false);
        EXPECT_NEAR(layout.titleOpacityForIndex(0, progress), c.opacity, 1e-9);
    }
}

TEST_F(KSDeckSwitcherLayoutTests, TuningConstantsFollowTheDevice) {
    auto settings = KSAppSwitcherSettings::withDefaultValues();
    settings->depthPadding = 0.2;
    // The sides are swapped here, so this is the landscape set of title constants. The padding is
    // taken from the settings, the title values from the device and its size.
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*settings, {kH, kW});
    EXPECT_EQ(KSDeckSwitcherLayout::constants().depthPadding, 0.2);
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeInDepth, 0.0074);
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeInRate, 75);
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeOutRate, 8);

    SWPlatform::sharedInstance()->setDeviceClass(2);
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({1024, 1366}, 2, TKUserInterfaceIdiom::Pad));
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*settings, {1024, 1366});
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeInDepth, 0.007986);
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeInRate, 140);
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeOutRate, 2);

    // The coefficients in the settings count only while this flag is on. B then replaces the
    // fade-out rate, 2 becoming 5, and C the fade-in depth.
    settings->useTitleOpacityPrototypeSettings = true;
    settings->titleOpacityBCoeff = 5;
    settings->titleOpacityCCoeff = 0.01;
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*settings, {1024, 1366});
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeOutRate, 5);
    EXPECT_EQ(KSDeckSwitcherLayout::constants().titleFadeInDepth, 0.01);
    // The platform object is shared by the whole process, so a device class left at 2 would reach
    // tests that run later.
    SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass);
}

TEST_F(KSDeckSwitcherLayoutTests, FrameOriginInverseRoundTrips) {
    const double progresses[] = {0, 0.25, 0.6, 1};
    for (std::size_t index : {0u, 1u, 3u}) {
        for (double progress : progresses) {
            SCOPED_TRACE(testing::Message() << index << " at " << progress);
            // An offset is computed from a known progress and fed back through the inverse. The
            // inverse needs the same index, count and presentation value, or it solves a different
            // curve.
            const double x = layout.leadingOffsetForIndex(index, 5, kPresented, progress, true);
            EXPECT_NEAR(layout.scrollProgressForIndex(index, 5, 1.0, x, true), progress, 1e-9);
        }
    }
    // Far towards the leading side the inverse goes on in a straight line, still finite and increasing.
    const double nearEdge = layout.scrollProgressForIndex(std::size_t{0}, 5, 1.0, -kW / 8 - 17.5, true);
    // This point lies beyond the limit, where inverting the exponential would need the logarithm
    // of a negative number. The straight continuation is what keeps the result finite and ordered.
    const double beyond = layout.scrollProgressForIndex(std::size_t{0}, 5, 1.0, -kW / 8 - 100, true);
    EXPECT_TRUE(std::isfinite(beyond));
    EXPECT_LT(beyond, nearEdge);
}

TEST_F(KSDeckSwitcherLayoutTests, MisusedInversesRaise) {
    // The exception is caught by hand because the message matters too: it names the flag that has
    // to be true for this inverse.
    try {
        layout.scrollProgressForIndex(std::size_t{1}, 5, 1.0, 10.0, false);
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_NE(std::string(e.what()).find("Inverse only works when ignoringScrollOffset"), std::string::npos);
    }
    // Without depth every progress gives depth 0, so no single progress belongs to -0.3 and the
    // inverse has to raise.
    layout.useDepth = false;
    EXPECT_EQ(layout.depthForIndex(3, 5, 0.5, false), 0);
    EXPECT_THROW(layout.scrollProgressForIndex(1.0, 5, -0.3, false), InternalInconsistencyException);
}

TEST_F(KSDeckSwitcherLayoutTests, CentringRestsThePriorCardAtTheTrailingEdge) {
    const double margin = 40;
    EXPECT_EQ(layout.scrollProgressToCenterIndex(0, margin), 0);
    const double progress = layout.scrollProgressToCenterIndex(1, margin);
    // Centring card 1 means moving card 0 aside until its origin is an eighth of the width plus
    // the margin short of the trailing edge. With W = 400 and a margin of 40 that is 400 - 50 - 40
    // = 310.
    EXPECT_NEAR(onScreenX(0, kPresented, progress), kW - kW / 8 - margin, 0.5);

    layout.rightToLeft = true;
    EXPECT_EQ(layout.desiredXOriginForQuantizedTopPage(margin), margin + kW / 8);
    const double mirrored = layout.scrollProgressToCenterIndex(1, margin);
    // The progress is the same in both directions and only the resulting origin is mirrored: for W
    // = 400, 310 becomes 90.
    EXPECT_NEAR(mirrored, progress, 1e-12);
    EXPECT_NEAR(onScreenX(0, kPresented, mirrored), margin + kW / 8, 0.5);
}

TEST_F(KSDeckSwitcherLayoutTests, RightToLeftMirrorsOriginsAndOffsets) {
    const double ltr = onScreenX(1, kPresented, 0.3);
    const double ltrContent = layout.frameForIndex(1, 5, kPresented, 0.3, false, false).origin.x;
    // Left to right, progress 0.3 of a span of 4W is an offset of 2.8W. Right to left the offset
    // grows with progress instead, giving 1.2W, and the two always add up to the span.
    const double ltrOffset = layout.contentOffsetXForNormalizedScrollProgress(0.3, kW);
    layout.rightToLeft = true;
    EXPECT_NEAR(onScreenX(1, kPresented, 0.3), kW - ltr, 0.5);
    EXPECT_NEAR(layout.frameForIndex(1, 5, kPresented, 0.3, false, false).origin.x,
                kW - ltr + 4 * kW * 0.3 - kW, 0.5);
    EXPECT_NE(layout.frameForIndex(1, 5, kPresented, 0.3, false, false).origin.x, ltrContent);
    EXPECT_NEAR(layout.contentOffsetXForNormalizedScrollProgress(0.3, kW), 4 * kW - ltrOffset, 1e-9);
}

TEST_F(KSDeckSwitcherLayoutTests, NormalizedScrollProgressAndOffsets) {
    EXPECT_EQ(layout.scrollViewContentSizeForDisplayItemCount(5), (Size{5 * kW, kH}));
    EXPECT_EQ(layout.contentSizeDeltaForItemDeletion(), kW);
    // Five pages of content less the one on screen leave four widths to scroll. Progress runs
    // against the offset: 0 is the far end at 4W and 1 is offset 0, so an offset of 3W is progress
    // 0.25.
    const double range = 4 * kW;
    EXPECT_EQ(layout.contentOffsetXForNormalizedScrollProgress(0, kW), range);
    EXPECT_EQ(layout.contentOffsetXForNormalizedScrollProgress(1, kW), 0);
    EXPECT_NEAR(layout.normalizedScrollProgressForContentOffset(range * 0.75, kW), 0.25, 1e-12);
    // Out of range is clamped.
    EXPECT_EQ(layout.contentOffsetXForNormalizedScrollProgress(2, kW), 0);
    EXPECT_EQ(layout.contentOffsetXForNormalizedScrollProgress(-1, kW), range);

    // A single card has no range: its progress is not a number, and it rests at offset 0.
    setApps(1);
    // With nothing to scroll, offset 0 counts as progress 1, the end at which the offset is 0 for
    // longer decks too.
    EXPECT_EQ(layout.normalizedScrollProgressForContentOffset(0, kW), 1);
    const double nan = layout.scrollProgressToCenterIndex(1, 40);
    EXPECT_FALSE(std::isfinite(nan));
    // Callers may pass on the result of a centring request unchecked, so a progress that is not
    // finite must still give a usable offset.
    EXPECT_EQ(layout.contentOffsetXForNormalizedScrollProgress(nan, kW), 0);
    EXPECT_EQ(layout.contentOffsetXForNormalizedScrollProgress(std::numeric_limits<double>::infinity(), kW), 0);
}

TEST_F(KSDeckSwitcherLayoutTests, EffectiveIndexShiftsTowardsSlidingAndKilledCards) {
    using Style = KSDeckSwitcherInsertionRemovalStatus::Style;
    struct Case {
        std::vector<KSDeckSwitcherInsertionRemovalStatus> statuses;
        double index;
        double effective;
    };
    // A sliding card at progress p draws the cards after it p nearer to the front, and a killed
    // one draws the cards before it p further back; the card itself stays. Progress is clamped to
    // 0...1, so 1.7 moves index 3 by one to 2. In the last case the slide takes 1 off and the kill
    // at -2 adds nothing, leaving 1.
    const Case cases[] = {
        {{}, 2, 2},
        {{{1, Style::Slide, 0.4}}, 2, 1.6},
        {{{1, Style::Slide, 0.4}}, 1, 1},
        {{{1, Style::Slide, 1.7}}, 3, 2},
        {{{3, Style::Kill, 0.5}}, 1, 1.5},
        {{{3, Style::Kill, 0.5}}, 4, 4},
        {{{0, Style::Slide, 1}, {4, Style::Kill, -2}}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        layout.insertionRemovalStatus = c.statuses;
        EXPECT_NEAR(layout.effectiveIndexForIndex(c.index), c.effective, 1e-12);
    }
    layout.insertionRemovalStatus = {{2, Style::Slide, 0.3}};
    EXPECT_EQ(layout.effectiveInsertionRemovalSlideInProgressForIndex(2), 0.3);
    // Indices without a sliding status give 0, and so does one past the end of the deck.
    EXPECT_EQ(layout.effectiveInsertionRemovalSlideInProgressForIndex(1), 0);
    EXPECT_EQ(layout.effectiveInsertionRemovalSlideInProgressForIndex(9), 0);
    // A sliding card moves towards the trailing side by its progress of the width.
    EXPECT_NEAR(onScreenX(2, kPresented, 0) - layout.leadingOffsetForIndex(2, 5, kPresented, 0, false), kW * 0.3, 0.5);
}

TEST_F(KSDeckSwitcherLayoutTests, TheTopCardIsPinnedWhileCardsChange) {
    using Style = KSDeckSwitcherInsertionRemovalStatus::Style;
    // Both minimums are floors for index 0 and have no effect until insertionRemovalStatus holds
    // an entry, as the unchanged -3.0 and 0.726 below show.
    layout.topmostItemMinimumFrameXOrigin = 20;
    layout.topmostItemMinimumScale = 0.74;
    EXPECT_EQ(onScreenX(0, kPresented, 0), -3.0);
    EXPECT_NEAR(layout.scaleForTransformForIndex(0, 1, 0), 0.726, 1e-12);
    layout.insertionRemovalStatus = {{3, Style::Kill, 0.5}};
    EXPECT_EQ(onScreenX(0, kPresented, 0), 20);
    EXPECT_EQ(layout.scaleForTransformForIndex(0, 1, 0), 0.74);
    // Only the top card.
    EXPECT_LT(layout.scaleForTransformForIndex(1, 1, 0), 0.74);
}

TEST_F(KSDeckSwitcherLayoutTests, VisibilityNeedsAnOverlapAndSomeOpacity) {
    // Progress and content offset are passed separately and have to agree for a true picture. The
    // last check moves only the offset, to take the view away from a card that is otherwise
    // opaque.
    const double offset = layout.contentOffsetXForNormalizedScrollProgress(0, kW);
    EXPECT_TRUE(layout.isIndexVisible(0, 0, offset));
    EXPECT_TRUE(layout.isIndexVisible(1, 0, offset));
    // Index 4 lies at depth -0.72: fully faded.
    EXPECT_FALSE(layout.isIndexVisible(4, 0, offset));
    EXPECT_FALSE(layout.isIndexVisible(5, 0, offset));
    // Scrolled away by a whole screen the top card is out of the view.
    EXPECT_FALSE(layout.isIndexVisible(0, 0, offset + 2 * kW));
}

TEST_F(KSDeckSwitcherLayoutTests, TitleAndIconOpacity) {
    EXPECT_EQ(layout.titleAndIconOpacity(), 1);
    layout.transitionInProgress = true;
    layout.transitionFinishingAfterBeingInteractive = true;
    // Hiding needs a dismissal that finishes an interactive gesture. Presenting brings the titles
    // back, and the explicit hide request then overrides that.
    EXPECT_EQ(layout.titleAndIconOpacity(), 0);
    layout.transitionPresenting = true;
    EXPECT_EQ(layout.titleAndIconOpacity(), 1);
    layout.shouldHideTitlesAndIconsForInteraction = true;
    EXPECT_EQ(layout.titleAndIconOpacity(), 0);
}

TEST_F(KSDeckSwitcherLayoutTests, PageViewSizeClipsTheStatusBarOnlyInPortraitForApplications) {
    const auto& app = *layout.displayItems[0];
    EXPECT_EQ(layout.sizeForPageViewOfDisplayItem(app, 1, false, 20), (Size{kW, kH}));
    // The status bar height is scaled by the second argument before it is cut off: 20 × 0.5 = 10
    // points.
    EXPECT_EQ(layout.sizeForPageViewOfDisplayItem(app, 0.5, true, 20), (Size{kW, kH - 10}));
    EXPECT_EQ(layout.sizeForPageViewOfDisplayItem(*KSDisplayItem::homeScreenDisplayItem(), 1, true, 20),
              (Size{kW, kH}));
    layout.bounds = Rect::make(0, 0, kH, kW);
    EXPECT_EQ(layout.sizeForPageViewOfDisplayItem(app, 1, true, 20), (Size{kH, kW}));
}

TEST(KSDeckSwitcherSnapshotScaleTests, FollowsDeviceClassAndScreen) {
    struct Case {
        std::int64_t deviceClass;
        Size screen;
        double scale;
        double expected;
    };
    // The idiom stays Phone throughout, so the device class, size and scale alone decide. The two
    // 768 × 1024 cases differ only in screen scale, 2 giving 0.5 and 1 giving 0.75.
    const Case cases[] = {
        {0, {375, 667}, 2, 0.75}, {1, {414, 736}, 3, 0.5}, {2, {768, 1024}, 2, 0.5},
        {2, {768, 1024}, 1, 0.75}, {3, {1920, 1080}, 1, 0.75},
    };
    // The main screen is global, so it is saved here and set again after the loop.
    const auto previous = TKScreen::mainScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceClass);
        SWPlatform::sharedInstance()->setDeviceClass(c.deviceClass);
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom(c.screen, c.scale, TKUserInterfaceIdiom::Phone));
        EXPECT_EQ(KSDeckSwitcherLayout::snapshotScale(), c.expected);
    }
    SWPlatform::sharedInstance()->setDeviceClass(SWPlatform::kDefaultDeviceClass);
    TKScreen::setMainScreen(previous);
}

} // namespace
