/*
 * Checks the pattern names that the shared haptic engine records when feedback generators and
 * behaviors fire. The engine's list carries over from test to test, so each test notes its length
 * first and looks only at what was added after that.
 */
#include "toolkit/TKHapticEngine.h"
#include "toolkit/TKImpactFeedbackBehavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TKHapticEngineTests, AnImpactPlaysItsStyle) {
    const auto engine = TKHapticEngine::sharedInstance();
    const std::size_t before = engine->playedPatterns().size();
    TKImpactFeedbackGenerator(1).impactOccurred();
    TKImpactFeedbackGenerator(2).impactOccurred();
    // Asserted, not just expected, because the next two lines index into the new entries.
    ASSERT_EQ(engine->playedPatterns().size(), before + 2);
    EXPECT_EQ(engine->playedPatterns()[before], "impact.1");
    EXPECT_EQ(engine->playedPatterns()[before + 1], "impact.2");
}

TEST(TKHapticEngineTests, AnEdgePlaysOnceEachTimeAnEndIsReachedFromInside) {
    const auto engine = TKHapticEngine::sharedInstance();
    const std::size_t before = engine->playedPatterns().size();
    TKEdgeFeedbackBehavior edge(600);
    edge.userInteractionStarted();
    EXPECT_TRUE(edge.isInteracting());
    // Starting at the top edge plays nothing; leaving it and coming to the bottom does.
    for (const double position : {0.0, 100.0, 400.0, 600.0, 650.0, 300.0, 0.0, -20.0}) {
        // 600 plays the first time and 650, past the same end, is silent. 300 comes back inside,
        // so 0 plays the second time, and -20 is silent again: two in all.
        edge.positionUpdated(position);
    }
    EXPECT_EQ(engine->playedPatterns().size(), before + 2);
    edge.userInteractionEnded();
    EXPECT_FALSE(edge.isInteracting());
}

TEST(TKHapticEngineTests, AnArmedImpactPlaysItsWeightClampedToOne) {
    const auto engine = TKHapticEngine::sharedInstance();
    const std::size_t before = engine->playedPatterns().size();
    TKImpactFeedbackBehavior behavior;
    for (const double intensity : {1.0, 0.25, 3.0, -1.0}) {
        // 3.0 is clamped to 1 and recorded as 100, and -1.0 to 0, which is still recorded as a
        // pattern.
        behavior.impactOccurredWithIntensity(intensity);
    }
    const std::vector<std::string> played(engine->playedPatterns().begin() + static_cast<long>(before),
                                          engine->playedPatterns().end());
    EXPECT_EQ(played, (std::vector<std::string>{"impact.behavior.100", "impact.behavior.25", "impact.behavior.100",
                                                "impact.behavior.0"}));
}
