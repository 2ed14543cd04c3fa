/*
 * Builds the progress window with and without its bar, then checks its starting state, how
 * progress becomes a fill width, and that progress is kept even when no bar exists to show it.
 */
#include "toolkit/TKProgressWindow.h"

#include "graphics/TKColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TKProgressWindowTests, ABlackScreenOverEveryWindowWhoseBarFollowsTheProgress) {
    const auto window = TKProgressWindow::make(Rect::make(0, 0, 320, 480), true);
    EXPECT_TRUE(window->isHidden()) << "it starts hidden";
    EXPECT_GT(window->windowLevel(), TKWindowLevelAlert);
    EXPECT_EQ(*window->backgroundColor(), *TKColor::blackColor());
    ASSERT_NE(window->progressTrack(), nullptr);
    EXPECT_EQ(window->progressTrack()->superview().get(), window.get());

    // Widths are the value held to 0..1 times the 160-point track: 0.25 gives 40, 1.5 stops at
    // 160, NaN gives 0. The closing 0.5 proves the bar recovers after NaN.
    const struct {
        double value;
        double filled;
    } steps[] = {
        {0.25, 40}, {1, 160}, {1.5, 160}, {-1, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0.5, 80},
    };
    for (const auto& step : steps) {
        window->setProgressValue(step.value);
        // Settles any pending layout, so the width read next belongs to this step.
        window->layoutIfNeeded();
        EXPECT_EQ(window->progressFill()->frame().width(), step.filled) << step.value;
    }
    EXPECT_EQ(window->progressTrack()->frame(), Rect::make(80, 296, 160, 4));
}

TEST(TKProgressWindowTests, WithoutABarItIsTheBlackScreenAlone) {
    const auto window = TKProgressWindow::make(Rect::make(0, 0, 320, 480), false);
    EXPECT_EQ(window->progressTrack(), nullptr);
    EXPECT_TRUE(window->subviews().empty());
    // Must work with a null track; the value is still stored.
    window->setProgressValue(0.5);
    EXPECT_EQ(window->progressValue(), 0.5);
}
