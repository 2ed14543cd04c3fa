/*
 * Checks the backlight factor's fades, its synchronous, asynchronous and silent setters, and its
 * handling of bad values. Asynchronous requests wait on the main queue, so tests run the loop
 * until idle to let them through, which does not move the clock; only advancing it makes a fade
 * progress. The factor, the history and the notification center are shared singletons, and several
 * tests rely on the factor starting at 1.0.
 */
#include "rearward/RWSBacklight.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSHistory.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Registers for the change notification before the test body runs, so that a test can ask whether
// a change was posted since it last asked.
class RWSBacklightTests : public testing::Test {
protected:
    void SetUp() override {
        center = SystemNotificationCenter::sharedInstance();
        changes = center->registerCheck(std::string(kRWSBacklightFactorChangedNotification));
        center->check(changes); // a token's first check always answers true
    }

    // Asking consumes the answer: a second call with no post in between returns false.
    bool postedChange() { return center->check(changes); }

    std::shared_ptr<SystemNotificationCenter> center;
    int changes = 0;
};

TEST_F(RWSBacklightTests, AFadeRampsLinearlyOverExactlyItsDuration) {
    // The shell asks asynchronously on phones: the fade still starts when asked, on the same clock.
    for (const auto& fadeToZero : {RWSHIDServicesSetBacklightFactorWithFadeDuration,
                                   RWSHIDServicesSetBacklightFactorWithFadeDurationAsync}) {
        // A zero duration applies at once, which puts the second pass back at 1.0 after the first
        // one faded to 0.
        RWSHIDServicesSetBacklightFactorWithFadeDuration(1.0f, 0.0f, true);
        ASSERT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);

        fadeToZero(0.0f, 0.5f, true);
        // Lets the asynchronous variant start its fade without any time passing, so the factor is
        // still 1.0 although the ramp is running.
        RunLoop::runUntilIdle();
        EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);
        EXPECT_TRUE(RWSBacklight::sharedInstance()->isRamping());

        RunLoop::advance(0.25);
        EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.5f);
        RunLoop::advance(0.25);
        EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.0f);
        EXPECT_FALSE(RWSBacklight::sharedInstance()->isRamping());
    }
}

// A replacement fade starts from the current factor, neither from the old target nor from the old
// start, so the panel does not jump.
TEST_F(RWSBacklightTests, ANewFadeReplacesARunningOneFromWhereItHasGot) {
    RWSHIDServicesSetBacklightFactorWithFadeDuration(0.0f, 1.0f, true);
    RunLoop::advance(0.5);
    RWSHIDServicesSetBacklightFactorWithFadeDuration(1.0f, 0.5f, true);
    // Half of a one second fade from 1.0 to 0 has passed, which gives 0.5.
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.5f);

    RunLoop::advance(0.25);
    // The new fade covers 0.5 to 1.0 in 0.5 seconds; after 0.25 it is halfway, at 0.75.
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.75f);
    // The first fade would have reached 0 by now; the second one holds.
    RunLoop::advance(0.75);
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);
}

TEST_F(RWSBacklightTests, EachVariantRecordsItsRequestAndOnlyTheLoudOnesPostAChange) {
    struct Case {
        const char* name;
        std::function<void(float, float, bool)> call;
        bool silently;
        bool async;
    };
    const std::vector<Case> cases = {
        {"plain", RWSHIDServicesSetBacklightFactorWithFadeDuration, false, false},
        {"silently", RWSHIDServicesSetBacklightFactorWithFadeDurationSilently, true, false},
        {"async", RWSHIDServicesSetBacklightFactorWithFadeDurationAsync, false, true},
        {"silently async", RWSHIDServicesSetBacklightFactorWithFadeDurationSilentlyAsync, true, true},
    };
    // Lowered by 0.2 after each case (0.8, 0.6, 0.4, 0.2), so a case really changes the factor and
    // a missing post cannot be put down to an unchanged value.
    float target = 0.8f;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Emptied for each case, so the single record expected below is the one made by this
        // variant.
        RWSHistory::sharedInstance()->removeAllRecords();
        const float before = RWSHIDServicesGetBacklightFactor();

        testCase.call(target, 0.0f, false);
        // An asynchronous change takes effect on the main queue.
        EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), testCase.async ? before : target);
        RunLoop::runUntilIdle();
        EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), target);
        // The silent variants still move the factor, as checked just above; only the notification
        // is left out.
        EXPECT_EQ(postedChange(), !testCase.silently);

        const std::vector<RWSHistoryRecord> records =
            RWSHistory::sharedInstance()->recordsForRequest("backlightFactor");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, (Value{{"factor", target},
                                               {"duration", 0.0f},
                                               {"permanently", false},
                                               {"silently", testCase.silently},
                                               {"async", testCase.async}}));
        EXPECT_FALSE(RWSBacklight::sharedInstance()->valueForm()["permanently"].boolValue());
        target -= 0.2f;
    }
}

// The synchronous call must let the queued changes go first. If they were still waiting, running
// the loop afterwards would leave the factor at 0.2 instead of 0.6.
TEST_F(RWSBacklightTests, ASynchronousChangeComesAfterTheAsynchronousOnesAskedBeforeIt) {
    RWSHIDServicesSetBacklightFactorWithFadeDurationAsync(0.0f, 0.0f, true);
    RWSHIDServicesSetBacklightFactorWithFadeDurationAsync(0.2f, 0.0f, true);
    RWSHIDServicesSetBacklightFactorWithFadeDuration(0.6f, 0.0f, true);
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.6f);
    RunLoop::runUntilIdle();
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.6f);
}

TEST_F(RWSBacklightTests, FactorsOutsideTheRangeAreClampedAndOnesThatAreNoNumberRefused) {
    // The factor is clamped to 1.0, and a negative duration acts as no fade at all.
    RWSHIDServicesSetBacklightFactorWithFadeDuration(1.5f, -2.0f, true);
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);
    EXPECT_FALSE(RWSBacklight::sharedInstance()->isRamping());
    // A NaN duration does not refuse the request: the clamped factor 0 applies immediately. Only a
    // NaN factor is refused.
    RWSHIDServicesSetBacklightFactorWithFadeDuration(-0.5f, NAN, true);
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.0f);

    // Discards what the two clamped changes may have posted, so the later check speaks only for
    // the refused ones.
    postedChange();
    RWSHIDServicesSetBacklightFactorWithFadeDuration(NAN, 0.5f, true);
    RWSHIDServicesSetBacklightFactorWithFadeDurationAsync(NAN, 0.5f, true);
    RunLoop::runUntilIdle();
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 0.0f);
    EXPECT_FALSE(postedChange());
    EXPECT_EQ(
        TestEnvironment::logs().recordsContaining("Refusing a backlight factor that is not a number").size(),
        2u);
    // Refused or not, every request is in the history as it was asked.
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("backlightFactor").size(), 4u);
}

TEST_F(RWSBacklightTests, ThePendingFactorIsKeptAsTheShellSaysIt) {
    // No value is distinct from a pending factor of 0, which the next step sets and expects back.
    EXPECT_FALSE(RWSBacklight::sharedInstance()->pendingFactor().has_value());
    RWSHIDServicesSetBacklightFactorPending(0.0f);
    EXPECT_EQ(RWSBacklight::sharedInstance()->pendingFactor(), 0.0f);
    RWSHIDServicesSetBacklightFactorPending(1.0f);
    EXPECT_EQ(RWSBacklight::sharedInstance()->pendingFactor(), 1.0f);
    // The pending factor does not move the panel.
    EXPECT_FLOAT_EQ(RWSHIDServicesGetBacklightFactor(), 1.0f);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("backlightFactorPending").size(), 2u);
}

} // namespace
