/*
 * Checks when the lock screen's date view moves on and when it stands still, with the date
 * override, the backlight and the test clock as inputs. An override date, a dark screen and
 * removal from the parent each stop the ticking, which isPreciseTimeEnabled reports. Clearing the
 * override or lighting the screen brings the date up to the present at once, while a removed
 * controller starts again when its view is next asked for.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenDateViewController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDateTimeController.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// 2026-12-24 12:00:00 UTC.
const Date kChristmasEve = Date::withTimeIntervalSince1970(1798113600);

class KSLockScreenDateViewControllerTests : public testing::Test {
protected:
    void SetUp() override {
        controller = KSLockScreenDateViewController::withController();
        // The test clock starts on a whole minute; start 10 s into it.
        RunLoop::advance(10);
    }
    // The override belongs to the shared date-time controller and not to the fixture, so it is
    // cleared here even if a test ends early on a failed assertion.
    void TearDown() override {
        KSShellServices::current().base().dateTimeController()->setOverrideDate(std::nullopt);
    }

    std::shared_ptr<KSLockScreenDateViewController> controller;
};

TEST_F(KSLockScreenDateViewControllerTests, ShowsTheTimeAndFollowsTheMinute) {
    const auto view = controller->dateView();
    EXPECT_TRUE(controller->isPreciseTimeEnabled());
    // The clock's first tick comes on the next frame.
    RunLoop::advance(0.1);
    // Read after the first tick; a date taken before it would change within the minute and break
    // the next check.
    const Date shown = view->date();
    RunLoop::advance(30);
    EXPECT_EQ(view->date(), shown) << "nothing changes within the minute";
    RunLoop::advance(25);
    // The clock has gone from about 10 s to 10 + 0.1 + 30 + 25 = 65.1 s. The view changed at the
    // 60 s mark, some 49.9 s after the first date, which is why the bound is 49 and not 55.
    EXPECT_GT(view->date().timeIntervalSinceDate(shown), 49) << "the next minute is shown as it begins";
    EXPECT_NE(controller->description().find("preciseTimeEnabled"), std::string::npos);
}

TEST_F(KSLockScreenDateViewControllerTests, AnOverrideDateStopsTheClockUntilItIsCleared) {
    const auto view = controller->dateView();
    KSShellServices::current().base().dateTimeController()->setOverrideDate(kChristmasEve);
    // No run loop step comes between setting the override and this check: the view takes the date
    // during the call.
    EXPECT_EQ(view->date(), kChristmasEve);
    EXPECT_FALSE(controller->isPreciseTimeEnabled());
    RunLoop::advance(120);
    EXPECT_EQ(view->date(), kChristmasEve);

    KSShellServices::current().base().dateTimeController()->setOverrideDate(std::nullopt);
    EXPECT_TRUE(controller->isPreciseTimeEnabled());
    // The view's date leads the test clock by 0.05 s. With a tolerance of 1e-6 the lead itself is
    // being checked, not just rough agreement.
    EXPECT_NEAR(view->date().timeIntervalSinceDate(TestEnvironment::clock().now()), 0.05, 1e-6);
}

TEST_F(KSLockScreenDateViewControllerTests, AViewLoadedUnderAnOverrideShowsItWithoutTicking) {
    // Set before dateView is first called, so the override has to be picked up while the view
    // loads and not through a change notice.
    KSShellServices::current().base().dateTimeController()->setOverrideDate(kChristmasEve);
    EXPECT_EQ(controller->dateView()->date(), kChristmasEve);
    EXPECT_FALSE(controller->isPreciseTimeEnabled());
}

TEST_F(KSLockScreenDateViewControllerTests, WithTheScreenOffNoDateChangesUntilItComesOn) {
    const auto view = controller->dateView();
    const auto backlight = KSShellServices::current().backlight().backlightController();
    backlight->setBacklightFactor(0, KSBacklightChangeSourceLockButton);
    ASSERT_FALSE(backlight->screenIsOn());
    EXPECT_TRUE(controller->disablesUpdates());
    EXPECT_FALSE(controller->isPreciseTimeEnabled());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Date view controller disabled updates: YES").empty());
    const Date shown = view->date();
    // Three minute boundaries pass in 180 s, so a clock still ticking would show.
    RunLoop::advance(180);
    EXPECT_EQ(view->date(), shown);

    backlight->setBacklightFactor(1, KSBacklightChangeSourceLockButton);
    EXPECT_FALSE(controller->disablesUpdates());
    EXPECT_TRUE(controller->isPreciseTimeEnabled());
    // The date is current straight after the backlight call, without waiting for the next minute.
    EXPECT_EQ(view->date(), KSShellServices::current().base().dateTimeController()->currentDate());
}

TEST_F(KSLockScreenDateViewControllerTests, LegibilityPicksTheShadowStrengthsOfItsStyle) {
    EXPECT_FALSE(controller->isSubtitleHidden());
    EXPECT_FALSE(controller->isViewLoaded()) << "asking for the subtitle does not load the view";

    struct Case {
        std::int64_t style;
        double time;
        double date;
    };
    // Style 0 comes last, so its zeros have to replace the 0.25 and 0.35 left by style 2.
    for (const Case& row : {Case{1, 0.25, 0.35}, Case{2, 0.25, 0.35}, Case{0, 0, 0}}) {
        controller->setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(row.style, nullptr));
        EXPECT_DOUBLE_EQ(controller->dateView()->timeLegibilityStrength(), row.time) << row.style;
        EXPECT_DOUBLE_EQ(controller->dateView()->subtitleLegibilityStrength(), row.date) << row.style;
    }
    controller->setSubtitleHidden(true);
    EXPECT_TRUE(controller->isSubtitleHidden());
    // Hiding the subtitle shows as zero alpha on the date label.
    EXPECT_DOUBLE_EQ(controller->dateView()->dateLabel()->alpha(), 0);
}

TEST_F(KSLockScreenDateViewControllerTests, TakenOutOfItsParentItStopsTickingAndBuildsAFreshViewLater) {
    const auto parent = std::make_shared<TKViewController>();
    parent->addChildViewController(controller);
    const auto first = controller->dateView();
    ASSERT_TRUE(controller->isPreciseTimeEnabled());
    controller->willMoveToParentViewController(nullptr);
    controller->removeFromParentViewController();
    EXPECT_FALSE(controller->isPreciseTimeEnabled());
    // Has to be checked before the next line, because asking for dateView loads a view again and
    // restarts the ticking.
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_NE(controller->dateView(), first);
    EXPECT_TRUE(controller->isPreciseTimeEnabled());
}

} // namespace
