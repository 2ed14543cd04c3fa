/*
 * Starts the event server and checks that a second start returns the same server, and that power
 * source changes go into the history only once it runs.
 */
#include "rearward/RWSHistory.h"
#include "rearward/RWSServer.h"

#include "simulator/SimulatedPowerSource.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RWSServerTests, ItStartsOnce) {
    // This lookup does not create a server, so it is null until start() is called.
    EXPECT_EQ(RWSServer::sharedInstanceIfExists(), nullptr);
    const std::shared_ptr<RWSServer> server = RWSServer::start();
    EXPECT_EQ(RWSServer::start(), server);
    EXPECT_EQ(
        TestEnvironment::logs().recordsContaining("The event server runs in the shell's process").size(), 1u);
}

TEST(RWSServerTests, PowerSourceChangesAreRecordedWhileItRuns) {
    std::shared_ptr<SimulatedPowerSource> power = SimulatedPowerSource::sharedInstance();
    // Changes the source before the server runs, so it must leave no record.
    power->setExternalPowerConnected(true);
    EXPECT_TRUE(RWSHistory::sharedInstance()->recordsForRequest("powerSource").empty());

    RWSServer::start();
    // setState gives no value on success and an error when it refuses the state.
    ASSERT_EQ(power->setState({40, true, true}), std::nullopt);
    // A refused state and an unchanged one are no change.
    EXPECT_NE(power->setState({40, true, false}), std::nullopt);
    EXPECT_EQ(power->setState({40, true, true}), std::nullopt);
    power->setExternalPowerConnected(false);

    const std::vector<RWSHistoryRecord> records =
        RWSHistory::sharedInstance()->recordsForRequest("powerSource");
    // One record is for the 40 percent charging state and one for the unplugging; the refused and
    // the repeated state add none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].arguments["CurrentCapacity"].integerValue(), 40);
    EXPECT_TRUE(records[0].arguments["IsCharging"].boolValue());
    // The last record equals the source's present status, since nothing changed after it.
    EXPECT_EQ(records[1].arguments, power->status());
    EXPECT_FALSE(records[1].arguments["ExternalConnected"].boolValue());
}

} // namespace
