/*
 * Pins down the numbered wallpaper styles: their names, their blur and tint groups, the backdrop
 * parameters made from them and the output settings computed from those. It also covers the text
 * forms of transition states and priorities, and the table that holds one entry for each priority.
 * The functions are called directly with literal style numbers, so renumbering a style breaks
 * these tests. Values outside the known range are included throughout, because they must give a
 * defined result or a specific exception.
 */
#include "wallpaper/KSWallpaperStyle.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "wallpaper/KSWallpaperStyleInfo.h"

#include "kestrinefoundation/KSFWallpaperBackdropParameters.h"

#include <gtest/gtest.h>

#include <vector>

TEST(KSWallpaperStyleTests, NamesAndBlurOnlyStylesFollowTheTable) {
    struct Case {
        KSWallpaperStyle style;
        const char* name;
        KSWallpaperStyle blurOnly;
    };
    // Dropping the tint leads to the matching blur style, as 14 goes to 8. The tint-only style 16
    // falls back to 0, yet 15 and 13 stay as they are, so the result cannot be worked out from the
    // name. Numbers outside the table, 40 and -1, keep their value and are named by it in
    // parentheses.
    for (const Case& test : {Case{0, "Normal", 0}, Case{9, "UltraLightTintedBlur", 4}, Case{13, "MediumTintedBlur", 13},
                             Case{14, "DarkTintedBlur", 8}, Case{15, "UltraLightTintOnly", 15},
                             Case{16, "SemiLightTintOnly", 0}, Case{27, "SwitcherBackgroundLightTintedBlur", 26},
                             Case{32, "NotificationMaterial", 32}, Case{40, "(40)", 40}, Case{-1, "(-1)", -1}}) {
        EXPECT_EQ(KSStringFromWallpaperStyle(test.style), test.name);
        EXPECT_EQ(KSWallpaperBlurOnlyStyleForStyle(test.style), test.blurOnly) << test.name;
    }
}

TEST(KSWallpaperStyleTests, BlurAndTintSortTheStyles) {
    std::vector<KSWallpaperStyle> blurred, tinted;
    // Starts at -1 and ends at 33, neither of which may appear in a list. Walking upwards makes
    // both vectors ascending, ready to compare with the literals.
    for (KSWallpaperStyle style = -1; style <= 33; ++style) {
        if (KSWallpaperStyleNeedsBlur(style)) blurred.push_back(style);
        if (KSWallpaperStyleHasTint(style)) tinted.push_back(style);
    }
    // The groups overlap: 9 is in both, 3 only blurs, 2 only tints, and 0 and 1 do neither. Style
    // 13 counts as blur without tint despite its name, which fits its being its own blur-only
    // style above.
    EXPECT_EQ(blurred, (std::vector<KSWallpaperStyle>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 23, 24, 26, 27,
                                                      29, 30, 32}));
    EXPECT_EQ(tinted, (std::vector<KSWallpaperStyle>{2, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 21, 22, 24, 25, 27, 28,
                                                     30, 31, 32}));
}

TEST(KSWallpaperStyleTests, BackdropParametersOfAStyle) {
    const auto white = TKColor::whiteColor();
    const auto medium = KSWallpaperBackdropParametersForStyle(13, white);
    EXPECT_EQ(medium.styleCode, 2030);
    EXPECT_GT(medium.blurRadius, 0);
    EXPECT_TRUE(medium.tintIsNearWhite);
    const auto foreground = KSWallpaperBackdropParametersForStyle(24, TKColor::blackColor());
    EXPECT_EQ(foreground.styleCode, 2020);
    EXPECT_EQ(foreground.stackingLevel, KSFWallpaperBackdropStackingLevel::High);
    EXPECT_FALSE(foreground.tintIsNearWhite);
    // Style 32 is recognised by its flag, not its code, which equals that of all-zero parameters.
    // The unknown style 40 gets that same default code, and a null colour is accepted for both.
    const auto material = KSWallpaperBackdropParametersForStyle(32, nullptr);
    EXPECT_TRUE(material.notificationMaterial);
    EXPECT_EQ(material.styleCode, KSFWallpaperBackdropParametersMake(0, 0, 0).styleCode);
    const auto outside = KSWallpaperBackdropParametersForStyle(40, nullptr);
    EXPECT_EQ(outside.styleCode, KSFWallpaperBackdropParametersMake(0, 0, 0).styleCode);

    // One full channel is not enough: red at 1 with green and blue at 0.8 fails, while three
    // channels around 0.97 pass. A null colour counts as not near white.
    EXPECT_TRUE(KSWallpaperColorIsNearWhite(TKColor::withRedGreenBlueAlpha(0.97, 0.97, 0.96, 1)));
    EXPECT_FALSE(KSWallpaperColorIsNearWhite(TKColor::withRedGreenBlueAlpha(1, 0.8, 0.8, 1)));
    EXPECT_FALSE(KSWallpaperColorIsNearWhite(nullptr));
}

TEST(KSWallpaperStyleTests, TheLowStackingLevelTakesHalfTheWashAndTintOfItsFamily) {
    const auto average = TKColor::withRedGreenBlueAlpha(0.2, 0.5, 0.4, 1);
    const auto plate = KSFBackdropOutputSettingsForWallpaperBackdropParameters(
        KSWallpaperBackdropParametersForStyle(24, average), average);
    const auto card = KSFBackdropOutputSettingsForWallpaperBackdropParameters(
        KSWallpaperBackdropParametersForStyle(30, average), average);
    // Without these two checks the halving below would also hold for zero alphas, since 0 equals 0
    // / 2.
    ASSERT_GT(plate.grayscaleTintAlpha, 0);
    ASSERT_GT(plate.colorTintAlpha, 0);
    // Only the alphas are halved; the grey level itself stays that of style 24.
    EXPECT_DOUBLE_EQ(card.grayscaleTintLevel, plate.grayscaleTintLevel) << "the same light family";
    EXPECT_DOUBLE_EQ(card.grayscaleTintAlpha, plate.grayscaleTintAlpha / 2);
    EXPECT_DOUBLE_EQ(card.colorTintAlpha, plate.colorTintAlpha / 2);
    const auto light = KSFBackdropOutputSettingsForWallpaperBackdropParameters(
        KSWallpaperBackdropParametersForStyle(12, average), average);
    EXPECT_DOUBLE_EQ(light.grayscaleTintAlpha, plate.grayscaleTintAlpha) << "the default level keeps the full wash";
}

TEST(KSWallpaperStyleTests, TransitionStatesAndPriorityNames) {
    // With the same style at both ends the fraction is left out and only the name remains; with
    // different ends it is printed with two decimals.
    EXPECT_EQ(KSStringFromWallpaperStyleTransitionState(KSWallpaperStyleTransitionStateMake(3, 3, 0.4)), "Blur");
    EXPECT_EQ(KSStringFromWallpaperStyleTransitionState(KSWallpaperStyleTransitionStateMake(0, 8, 0.5)),
              "Normal -> DarkBlurOnly (0.50)");
    EXPECT_EQ(KSStringFromWallpaperStylePriority(11), "Alert");
    // 14 is also the first index the style info refuses below, so it names no usable priority;
    // beyond it the string is empty.
    EXPECT_EQ(KSStringFromWallpaperStylePriority(14), "INVALID");
    EXPECT_EQ(KSStringFromWallpaperStylePriority(15), "");
}

TEST(KSWallpaperStyleTests, StyleInfoWalksValidPrioritiesHighestFirstAndRejectsBadIndexes) {
    KSWallpaperStyleInfo info;
    // An empty table answers -1, which is no valid priority and so cannot be mistaken for an
    // entry.
    EXPECT_EQ(info.highestValidPriority(), -1);
    // Filled from low to high, so the walk giving 9 before 2 shows that order follows priority and
    // not insertion.
    info.setPriorityInfoForPriority({true, KSWallpaperStyleTransitionStateMake(3, 3, 0)}, 2);
    info.setPriorityInfoForPriority({true, KSWallpaperStyleTransitionStateMake(2, 2, 0)}, 9);
    std::vector<std::int64_t> walked;
    info.enumerateValidPrioritiesUsingBlock([&](std::int64_t priority, bool&) { walked.push_back(priority); });
    EXPECT_EQ(walked, (std::vector<std::int64_t>{9, 2}));
    EXPECT_EQ(info.highestValidPriority(), 9);

    struct Case {
        std::function<void()> call;
        const char* reason;
    };
    // Both ends are tried, -1 and 14, and reading, setting and removing each have their own
    // message. The texts are compared exactly, so rewording one breaks this test.
    for (const Case& test : {Case{[&] { info.priorityInfoForPriority(14); }, "Bad index to priorityInfoAtIndex:"},
                             Case{[&] { info.setPriorityInfoForPriority({}, -1); },
                                  "Bad index to setPriorityInfo:atIndex:"},
                             Case{[&] { info.removePriorityInfoForPriority(14); },
                                  "Bad index to removePriorityInfoForPriority:"}}) {
        try {
            test.call();
            // Reached only if the call threw nothing. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << test.reason;
        } catch (const InternalInconsistencyException& error) {
            EXPECT_EQ(error.reason(), test.reason);
        }
    }
}
