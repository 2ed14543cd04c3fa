/*
 * Pins down the rules of the simulated power source: which states it accepts, what status it
 * derives from them and when it posts a change. The fixture records the user info of the change
 * notifications in posted, so a test can check both how many posts its calls caused and what they
 * carried. The tests write a PowerState as level, charging, external power and, last, whether the
 * charger can charge the battery, which is true when left out.
 */
#include "simulator/SimulatedPowerSource.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class SimulatedPowerSourceTests : public testing::Test {
protected:
    // The observer writes into this fixture, so TearDown() has to remove it before the fixture is
    // destroyed. GoogleTest makes a new fixture for each test, so posted starts empty.
    void SetUp() override {
        token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(PowerSource::kDidChangeNotification), nullptr, nullptr,
            [this](const Notification& notification) { posted.push_back(notification.userInfo()); });
    }
    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(token); }

    std::shared_ptr<SimulatedPowerSource> source = SimulatedPowerSource::sharedInstance();
    std::shared_ptr<Object> token;
    std::vector<Value> posted;
};

TEST_F(SimulatedPowerSourceTests, TheDeviceStartsFullOnBattery) {
    EXPECT_EQ(source->state(), (PowerState{100, false, false}));
    // FullyCharged is false even at 100 percent, because it takes external power as well; {100,
    // false, true} makes it true in a later test.
    EXPECT_EQ(source->status(), (Value{{"CurrentCapacity", 100},
                                       {"MaxCapacity", 100},
                                       {"ExternalConnected", false},
                                       {"ExternalChargeCapable", false},
                                       {"IsCharging", false},
                                       {"FullyCharged", false},
                                       {"AtCriticalLevel", false}}));
}

TEST_F(SimulatedPowerSourceTests, AnEmptyBatteryThatDoesNotChargeIsAtItsCriticalLevel) {
    // The critical level takes both a level of 0 and a battery that is not charging. In the second
    // case a charger is connected but cannot charge, so the battery stays critical; at 1 percent
    // it is not critical even while it drains.
    const struct {
        PowerState state;
        bool critical;
    } cases[] = {
        {{0, false, false}, true},
        {{0, false, true, false}, true},
        {{0, true, true}, false},
        {{1, false, false}, false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(source->setState(c.state), std::nullopt) << c.state.batteryLevel;
        EXPECT_EQ(source->status()["AtCriticalLevel"].boolValue(), c.critical)
            << c.state.batteryLevel << c.state.charging << c.state.externalPowerConnected;
    }
}

TEST_F(SimulatedPowerSourceTests, AChangePostsTheNewStatusOnce) {
    ASSERT_EQ(source->setState({35, true, true}), std::nullopt);
    // Setting the same state again is accepted but posts nothing, hence one post for two calls.
    ASSERT_EQ(source->setState({35, true, true}), std::nullopt);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], source->status());
    EXPECT_EQ(posted[0]["CurrentCapacity"].integerValue(), 35);
    EXPECT_TRUE(posted[0]["IsCharging"].boolValue());
    EXPECT_TRUE(posted[0]["ExternalChargeCapable"].boolValue());
    EXPECT_FALSE(posted[0]["FullyCharged"].boolValue());

    ASSERT_EQ(source->setState({100, false, true}), std::nullopt);
    EXPECT_TRUE(source->status()["FullyCharged"].boolValue());
}

TEST_F(SimulatedPowerSourceTests, ImpossibleStatesAreRefused) {
    const struct {
        PowerState state;
        std::string reason;
    } cases[] = {
        {{-1, false, false}, "a battery level is 0 to 100 percent, not -1"},
        {{101, false, true}, "a battery level is 0 to 100 percent, not 101"},
        {{50, true, false}, "the battery charges only on external power"},
        {{50, true, true, false}, "the charger cannot charge the battery"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reason);
        EXPECT_EQ(source->setState(test.state), test.reason);
    }
    // A refused state leaves the earlier one in place, here the initial one. It posts nothing and
    // logs one record, so the four cases leave four records.
    EXPECT_EQ(source->state(), PowerState{});
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing the power state").size(), std::size(cases));
}

TEST_F(SimulatedPowerSourceTests, AChargerChargesABatteryThatIsNotFull) {
    // Connecting power starts charging only below 100 percent, and disconnecting stops it. The
    // states run {100, false, true}, {60, false, false}, {60, true, true}, {60, false, false}:
    // four changes, so four posts.
    source->setExternalPowerConnected(true);
    EXPECT_EQ(source->state(), (PowerState{100, false, true}));
    ASSERT_EQ(source->setState({60, false, false}), std::nullopt);
    source->setExternalPowerConnected(true);
    EXPECT_EQ(source->state(), (PowerState{60, true, true}));
    source->setExternalPowerConnected(false);
    EXPECT_EQ(source->state(), (PowerState{60, false, false}));
    EXPECT_EQ(posted.size(), 4u);
}

TEST_F(SimulatedPowerSourceTests, AChargerThatCannotChargeLeavesTheBatteryDraining) {
    // The false in the last field outlasts the connection: only external power changes, and the
    // battery at 60 percent does not start to charge.
    ASSERT_EQ(source->setState({60, false, false, false}), std::nullopt);
    source->setExternalPowerConnected(true);
    EXPECT_EQ(source->state(), (PowerState{60, false, true, false}));
    EXPECT_TRUE(source->status()["ExternalConnected"].boolValue());
    EXPECT_FALSE(source->status()["ExternalChargeCapable"].boolValue());
    EXPECT_FALSE(source->status()["IsCharging"].boolValue());
}

} // namespace
