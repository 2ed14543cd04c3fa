/*
 * Checks two things about the backlight controller: that it is made a single time, with trace
 * codes emitted around its making, and that the reasons for disabling the idle timer behave as a
 * set of names. Both tests get the controller from the shell services, which make it on first
 * request and hand out the same one afterwards.
 */
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"

#include "base/KSTracePointSink.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The second request must add no codes: the closing code is counted once although the controller
// is asked for twice.
TEST(KSBacklightController, ItsMakingIsBracketedInTheTrace) {
    KSShellServices::current().backlight().backlightController();
    KSShellServices::current().backlight().backlightController();
    const auto codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 730083128u);
    EXPECT_EQ(codes.back(), 730083132u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 730083132u), 1) << "made once";
}

TEST(KSBacklightController, IdleTimerReasonsAreASetOfNamedHolds) {
    // One call and the state expected after it. The steps share one controller, so the reasons add
    // up from row to row; a null `logged` means the call must log nothing, as for a repeated,
    // empty or absent reason.
    struct Step {
        bool disabled;
        std::string reason;
        std::set<std::string> reasons;
        const char* logged;
    };
    const std::vector<Step> steps{
        {true,
         "ShowingPrototypeSettings",
         {"ShowingPrototypeSettings"},
         "Adding idle timer disabled reason: ShowingPrototypeSettings"},
        {true, "ShowingPrototypeSettings", {"ShowingPrototypeSettings"}, nullptr},
        {true,
         "PreventLockoverSwitch",
         {"PreventLockoverSwitch", "ShowingPrototypeSettings"},
         "Adding idle timer disabled reason: PreventLockoverSwitch"},
        {true, "", {"PreventLockoverSwitch", "ShowingPrototypeSettings"}, nullptr},
        {false, "Absent", {"PreventLockoverSwitch", "ShowingPrototypeSettings"}, nullptr},
        {false,
         "ShowingPrototypeSettings",
         {"PreventLockoverSwitch"},
         "Removing idle timer disabled reason: ShowingPrototypeSettings (remaining count=1)"},
    };
    auto controller = KSShellServices::current().backlight().backlightController();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reason);
        // Log records pile up over the steps, so each step compares against the count taken before
        // its call. The searched text occurs in both the adding and the removing message.
        const std::size_t loggedBefore =
            TestEnvironment::logs().recordsContaining("idle timer disabled reason").size();

        controller->setIdleTimerDisabledForReason(step.disabled, step.reason);

        EXPECT_EQ(controller->idleTimerDisabledReasons(), step.reasons);
        // This holds after every step, the removal included, because PreventLockoverSwitch is
        // still in the set at the end.
        EXPECT_TRUE(controller->isIdleTimerDisabled());
        const auto records = TestEnvironment::logs().recordsContaining("idle timer disabled reason");
        if (step.logged) {
            ASSERT_EQ(records.size(), loggedBefore + 1);
            EXPECT_EQ(records.back().message, step.logged);
        } else {
            EXPECT_EQ(records.size(), loggedBefore);
        }
    }
}

} // namespace
