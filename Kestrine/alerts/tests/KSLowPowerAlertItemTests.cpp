#include "alerts/KSLowPowerAlertItem.h"

#include "alerts/KSAlertItemsController.h"

#include "dispatch/RunLoop.h"
#include "simulator/SimulatedPowerSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The levels the low-battery alerts shown report, oldest first.
std::vector<std::uint32_t> shownLevels() {
    std::vector<std::uint32_t> levels;
    for (const auto& item : KSAlertItemsController::sharedInstance()->alertItemsOfClass<KSLowPowerAlertItem>()) {
        levels.push_back(std::static_pointer_cast<KSLowPowerAlertItem>(item)->talkLevel());
    }
    return levels;
}

void reportLevel(std::uint32_t level) {
    KSLowPowerAlertItem::setBatteryLevel(level);
    RunLoop::runUntilIdle();
}

} // namespace

TEST(KSLowPowerAlertItemTests, TheThresholdsAreTheLowBatteryLevelAndItsHalf) {
    EXPECT_EQ(KSLowPowerAlertItem::upperThreshold(), 20U);
    EXPECT_EQ(KSLowPowerAlertItem::lowerThreshold(), 10U);
}

// Falling into a lower band replaces the alert shown by one that reports
// the band's threshold; rising only takes it down; moves within a band, and
// moves of one percent on a battery without a fine gauge, change nothing.
TEST(KSLowPowerAlertItemTests, AnAlertAtEachThresholdOnTheWayDown) {
    struct Step {
        std::uint32_t level;
        std::vector<std::uint32_t> shown;
    };
    const Step steps[] = {
        {25, {}}, {19, {20}}, {18, {20}}, {15, {20}}, {9, {10}}, {5, {10}}, {0, {10}}, {15, {}}, {30, {}},
        {19, {20}},
    };
    for (const Step& step : steps) {
        reportLevel(step.level);
        EXPECT_EQ(shownLevels(), step.shown) << "at " << step.level << "%";
    }
    const auto item = std::static_pointer_cast<KSLowPowerAlertItem>(
        KSAlertItemsController::sharedInstance()->alertItemsOfClass<KSLowPowerAlertItem>().front());
    EXPECT_EQ(item->alertTitle(), "Low Battery");
    EXPECT_NE(item->alertMessage().find("20"), std::string::npos) << item->alertMessage();
}

TEST(KSLowPowerAlertItemTests, AFirstLowReportWhileChargingRaisesNothing) {
    ASSERT_FALSE(SimulatedPowerSource::sharedInstance()->setState(
        {.batteryLevel = 15, .charging = true, .externalPowerConnected = true}));
    reportLevel(15);
    EXPECT_TRUE(shownLevels().empty());
}
