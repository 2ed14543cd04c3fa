/*
 * Checks that applying a home button definition copies its limits into the toolkit's shared click
 * timing, and that the controller keeps a snapshot of what was applied.
 */
#include "rearward/RWSButtonDefinition.h"

#include "harness/TestEnvironment.h"
#include "toolkit/TKHBClickGestureRecognizer.h"

#include <gtest/gtest.h>

namespace {

TEST(RWSButtonDefinition, AnAppliedDefinitionSetsTheClickTimingAndIsKeptAsItWas) {
    const auto controller = RWSButtonHardwareController::sharedInstance();
    EXPECT_EQ(controller->homeButtonDefinition(), nullptr);

    auto definition = RWSButtonDefinition::definitionForHomeButton();
    definition->setMaximumPressCount(3);
    definition->setMaximumTapCount(2);
    definition->setMaximumLongPressTimeInterval(5);
    definition->setMaximumMultiplePressTimeInterval(0.5);
    // The null entry comes first, so the checks below also prove that a refused entry does not
    // stop the valid one after it.
    controller->applyDefinitions({nullptr, definition});
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Refusing a button definition that is null"));

    const auto& timing = TKHBClickSequence::sharedInstance()->timing();
    EXPECT_EQ(timing.maximumPressCount, 3);
    EXPECT_EQ(timing.maximumTapCount, 2);
    EXPECT_DOUBLE_EQ(timing.maximumLongPressInterval, 5);
    EXPECT_DOUBLE_EQ(timing.maximumMultiplePressInterval, 0.5);

    // If the controller kept this same object, the last check would read 1 instead of 3.
    definition->setMaximumPressCount(1);
    ASSERT_NE(controller->homeButtonDefinition(), nullptr);
    EXPECT_EQ(controller->homeButtonDefinition()->maximumPressCount(), 3) << "a later change applies nothing";
}

} // namespace
