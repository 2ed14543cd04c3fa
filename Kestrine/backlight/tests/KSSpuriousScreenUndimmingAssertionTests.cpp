/*
 * Checks that the class counts as active while at least one assertion is held, and that an
 * assertion ends by being invalidated or destroyed.
 */
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KSSpuriousScreenUndimmingAssertion, HeldUntilEveryAssertionEnds) {
    EXPECT_FALSE(KSSpuriousScreenUndimmingAssertion::isAnyActive());
    EXPECT_EQ(KSSpuriousScreenUndimmingAssertion::debugDescription(), "[]");
    auto first = std::make_unique<KSSpuriousScreenUndimmingAssertion>("darkboot");
    auto second = std::make_unique<KSSpuriousScreenUndimmingAssertion>("darkboot");
    first->invalidate();
    // Invalidating twice must end only this assertion; the second has the same name and still
    // counts.
    first->invalidate();
    EXPECT_TRUE(KSSpuriousScreenUndimmingAssertion::isAnyActive());
    EXPECT_NE(KSSpuriousScreenUndimmingAssertion::debugDescription().find(":darkboot>]"), std::string::npos);
    second.reset();
    EXPECT_FALSE(KSSpuriousScreenUndimmingAssertion::isAnyActive()) << "releasing an assertion ends it";
}

} // namespace
