/*
 * Drives a thermal warning alert item through the shell's alert items controller on a simulated
 * clock, and checks the action numbers it reports to its delegate. SetUp has the item on a test
 * presenter before a test body runs; the tests then either answer it or let its thirty seconds run
 * out. Either way exactly one action must come back and the item must leave the presenter.
 */
#include "alerts/KSThermalWarningAlertItem.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/tests/KSAlertItemsTesting.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Keeps the actions in the order they arrive, so that comparing the whole list also catches an
// action reported twice.
struct Listener final : KSThermalWarningAlertItemDelegate {
    std::vector<std::int32_t> actions;
    void thermalWarningAlertDidTriggerAction(KSThermalWarningAlertItem&, std::int32_t action) override {
        actions.push_back(action);
    }
};

class KSThermalWarningAlertItemTests : public ::testing::Test {
protected:
    void SetUp() override {
        const auto controller = KSShellServices::current().alerts().alertItemsController();
        controller->setUnlockedAlertItemPresenter(presenter);
        // While this reason is in force the controller holds items back as pending, so it is
        // lifted before the item is activated; otherwise shown() would stay false.
        controller->setForceAlertsToPendForReason(false, "KSForceAlertItemsToPendForBoot");
        item = std::make_shared<KSThermalWarningAlertItem>(listener);
        controller->activateAlertItem(item);
        RunLoop::runUntilIdle();
    }
    void TearDown() override {
        // The controller comes from the shell services and not from the fixture, so the item is
        // taken off it here rather than left for the next test.
        KSShellServices::current()
            .alerts().alertItemsController()
            ->deactivateAlertItemsOfClass<KSThermalWarningAlertItem>(KSAlertItemDeactivateReason::Normal);
        RunLoop::runUntilIdle();
    }
    bool shown() const { return std::ranges::find(presenter->shown, item) != presenter->shown.end(); }

    std::shared_ptr<KSTestAlertItemPresenter> presenter = std::make_shared<KSTestAlertItemPresenter>();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<KSThermalWarningAlertItem> item;
};

} // namespace

TEST_F(KSThermalWarningAlertItemTests, AButtonAfterTwentySecondsReportsItsActionOnceAndCallsOffTheCoolDown) {
    ASSERT_TRUE(shown());
    EXPECT_TRUE(item->isWaitingForResponse());
    EXPECT_TRUE(item->undimsScreen());
    RunLoop::advance(20);
    item->dismissAlertCooldown(KSThermalWarningAlertItem::kActionCoolDown);
    item->dismissAlertCooldown(KSThermalWarningAlertItem::kActionIgnore);
    // 20 + 15 = 35 seconds, past the thirty at which an unanswered item reports AutoCoolDown. A
    // countdown still running would show up as a second action.
    RunLoop::advance(15);
    EXPECT_EQ(listener->actions, std::vector<std::int32_t>{KSThermalWarningAlertItem::kActionCoolDown});
    EXPECT_FALSE(shown());
    EXPECT_FALSE(item->isWaitingForResponse());
    EXPECT_FALSE(item->unlocksScreen());
}

TEST_F(KSThermalWarningAlertItemTests, LeftUnansweredItCoolsDownByItselfAfterThirtySeconds) {
    RunLoop::advance(29);
    EXPECT_TRUE(listener->actions.empty());
    // 29 + 2 = 31 seconds, so the limit is crossed within this step.
    RunLoop::advance(2);
    EXPECT_EQ(listener->actions, std::vector<std::int32_t>{KSThermalWarningAlertItem::kActionAutoCoolDown});
    EXPECT_FALSE(shown());
}

TEST(KSThermalWarningAlertItemNames, TheActionsAreNamedForTheLog) {
    EXPECT_EQ(KSThermalWarningAlertItem::nameOfAction(1), "Ignore");
    EXPECT_EQ(KSThermalWarningAlertItem::nameOfAction(2), "CoolDown");
    EXPECT_EQ(KSThermalWarningAlertItem::nameOfAction(3), "AutoCoolDown");
    EXPECT_EQ(KSThermalWarningAlertItem::nameOfAction(9), "Unknown");
}
