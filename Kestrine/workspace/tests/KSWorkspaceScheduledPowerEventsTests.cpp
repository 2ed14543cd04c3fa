#include "base/KSShellServices.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "base/KSDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "foundation/Date.h"
#include "power/SystemPower.h"

#include <gtest/gtest.h>

namespace {

Value event(TimeInterval time, const char* scheduledBy) {
    return Value{{"time", Value(Date::withTimeIntervalSinceReferenceDate(time))},
                 {"scheduledby", Value(scheduledBy)}};
}

} // namespace

TEST(KSWorkspaceScheduledPowerEventsTests, EventsAreCollectedByTimeOncePerSchedulerWhileTracked) {
    const auto power = SystemPower::sharedInstance();
    power->setScheduledPowerEvents(Value::array({event(100, "alarm")}));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSWorkspaceCopyScheduledPowerEvents().isNull()) << "not tracked";

    KSWorkspaceSetTracksPowerEvents(true);
    power->setScheduledPowerEvents(Value::array({event(100, "alarm"), event(100, "sync"), event(250.5, "alarm")}));
    RunLoop::runUntilIdle();
    // The same events again, and one more at the first time by a known scheduler.
    power->setScheduledPowerEvents(Value::array({event(100, "alarm"), event(100, "sync")}));
    RunLoop::runUntilIdle();

    const Value table = KSWorkspaceCopyScheduledPowerEvents();
    ASSERT_EQ(table.count(), 2u);
    ASSERT_EQ(table["100.000000"].count(), 2u);
    EXPECT_EQ(table["100.000000"][0]["scheduledby"], Value("alarm"));
    EXPECT_EQ(table["100.000000"][1]["scheduledby"], Value("sync"));
    EXPECT_EQ(table["250.500000"].count(), 1u);

    KSWorkspaceSetTracksPowerEvents(false);
    EXPECT_TRUE(KSWorkspaceCopyScheduledPowerEvents().isNull());
    power->setScheduledPowerEvents(Value::array({event(300, "alarm")}));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSWorkspaceCopyScheduledPowerEvents().isNull()) << "no longer observed";
}

TEST(KSWorkspaceScheduledPowerEventsTests, TheMainWorkspaceTracksAsThePreferenceChangesFromThenOn) {
    const auto power = SystemPower::sharedInstance();
    const auto powerDefaults = KSShellServices::current().base().localDefaults()->powerDefaults();
    powerDefaults->setTrackPowerEvents(true);
    KSShellServices::current().workspace().mainWorkspace();
    power->setScheduledPowerEvents(Value::array({event(100, "alarm")}));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSWorkspaceCopyScheduledPowerEvents().isNull()) << "the stored value is not taken at start";

    powerDefaults->setTrackPowerEvents(false);
    RunLoop::runUntilIdle();
    powerDefaults->setTrackPowerEvents(true);
    RunLoop::runUntilIdle();
    power->setScheduledPowerEvents(Value::array({event(100, "alarm")}));
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSWorkspaceCopyScheduledPowerEvents().count(), 1u);

    powerDefaults->setTrackPowerEvents(false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSWorkspaceCopyScheduledPowerEvents().isNull());
}
