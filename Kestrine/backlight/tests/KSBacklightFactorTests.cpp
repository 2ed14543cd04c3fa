/*
 * Sets the backlight factor, the blanked state and related hints, then checks what was sent by
 * reading the requests recorded in RWSHistory. Time is simulated: RunLoop::advance moves fades
 * along, while runUntilIdle delivers work already due, such as completions and a deferred unblank.
 * The history accumulates within a test, so a test that cares only about later requests clears it
 * first.
 */
#include "backlight/KSBacklightFactor.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightControllerTestApi.h"
#include "backlight/tests/KSBacklightTesting.h"
#include "base/KSShellServices.h"

#include "backlight/KSHIDInterface.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHistory.h"
#include "sillwork/SWPlatform.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using KSBacklightTesting::factorRequests;

// Lists the blanked values in the order they were sent; true is a blank and false an unblank.
std::vector<bool> blankRequests() {
    std::vector<bool> requests;
    for (const auto& record : RWSHistory::sharedInstance()->recordsForRequest("screenBlanked")) {
        requests.push_back(record.arguments["blanked"].asBool().value_or(false));
    }
    return requests;
}

// Before any request the factor reads -1, which lies outside the 0 to 1 range that requests are
// clamped to. The first request, 3, is clamped to 1 and sent; the second asks for 1 again, so
// nothing more is sent, but its completion still runs. That gives two completions for one request.
TEST(KSBacklightFactor, ClampsAndSkipsAFactorAlreadyApplied) {
    EXPECT_EQ(KSBacklightFactor(), -1.0f);
    int completions = 0;
    KSSetBacklightFactorWithFadeDuration(
        false, [&] { ++completions; }, 3.0f, 0);
    EXPECT_EQ(KSBacklightFactor(), 1.0f);
    KSSetBacklightFactorWithFadeDuration(
        false, [&] { ++completions; }, 1.0f, 0);
    EXPECT_EQ(completions, 0) << "completions never run inside the call";
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(factorRequests(), (std::vector<std::pair<double, double>>{{1.0, 0.0}}));

    KSSetBacklightFactorImmediately(true, -2.0f);
    EXPECT_EQ(KSBacklightFactor(), 0.0f);
}

TEST(KSBacklightFactor, AFadeToZeroBlanksWhenItEnds) {
    KSSetBacklightFactorImmediately(true, 1.0f);
    RunLoop::runUntilIdle();
    ASSERT_EQ(blankRequests(), std::vector<bool>{false});

    bool faded = false;
    KSSetBacklightFactorWithFadeDuration(
        false, [&] { faded = true; }, 0.0f, 1.0);
    // The fade lasts 1 second: at 0.9 the screen is still unblanked, and the next 0.2 carries it
    // past the end.
    RunLoop::advance(0.9);
    EXPECT_FALSE(faded);
    EXPECT_FALSE(KSScreenIsBlanked());
    RunLoop::advance(0.2);
    EXPECT_TRUE(faded);
    EXPECT_TRUE(KSScreenIsBlanked());
    EXPECT_EQ(blankRequests(), (std::vector<bool>{false, true}));

    KSSetBacklightFactorImmediately(true, 0.5f);
    EXPECT_FALSE(KSScreenIsBlanked()) << "lighting a dark screen unblanks it";
    KSSetBacklightFactorImmediately(true, 0.0f);
    EXPECT_TRUE(KSScreenIsBlanked()) << "a cut to black from a lit screen blanks at once";
}

// Lighting the screen while the backlight controller waits for the first
// frame's commit unblanks at the end of the run-loop pass, after the commit; a
// blank asked for before then first gives the display the unblank it was told of.
TEST(KSBacklightFactor, AnUnblankWaitingForTheCommitComesAtTheEndOfThePass) {
    const auto controller = KSShellServices::current().backlight().backlightController();
    // Lets the work started by making the controller finish, so that clearing the history leaves
    // only requests caused by the test.
    RunLoop::runUntilIdle();
    RWSHistory::sharedInstance()->removeAllRecords();
    KSBacklightControllerTestApi::setPendingScreenUnblankAfterCACommit(*controller, true);

    KSSetBacklightFactorImmediately(true, 0.5f);
    EXPECT_FALSE(KSScreenIsBlanked());
    // The advance notice goes out within the call, even though the unblank itself waits.
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("screenWillUnblank").size(), 1u);
    EXPECT_TRUE(blankRequests().empty()) << "not before the pass's commit";
    RunLoop::runUntilIdle();
    EXPECT_EQ(blankRequests(), std::vector<bool>{false});
    EXPECT_FALSE(controller->isPendingScreenUnblankAfterCACommit()) << "told the unblank is done";

    // The screen has to be dark again for the next lighting to need an unblank; the history is
    // cleared afterwards so this blank is not counted.
    KSSetBacklightFactorImmediately(true, 0.0f);
    RWSHistory::sharedInstance()->removeAllRecords();
    KSBacklightControllerTestApi::setPendingScreenUnblankAfterCACommit(*controller, true);
    KSSetBacklightFactorImmediately(true, 0.5f);
    // Blanking before the pass ends sends the owed unblank first, hence false and then true, and
    // clears the pending flag.
    KSSetScreenBlanked(true);
    EXPECT_EQ(blankRequests(), (std::vector<bool>{false, true}));
    EXPECT_FALSE(controller->isPendingScreenUnblankAfterCACommit());
    RunLoop::runUntilIdle();
    EXPECT_EQ(blankRequests(), (std::vector<bool>{false, true})) << "the deferred unblank was dropped";
    EXPECT_TRUE(KSScreenIsBlanked());
}

TEST(KSBacklightFactor, ANewRequestCompletesTheFadeItReplaces) {
    KSSetBacklightFactorImmediately(true, 1.0f);
    bool first = false;
    bool second = false;
    KSSetBacklightFactorWithFadeDuration(
        false, [&] { first = true; }, 0.2f, 10.0);
    KSSetBacklightFactorWithFadeDuration(
        false, [&] { second = true; }, 0.6f, 10.0);
    // No simulated time passes here, so the first completion comes from being replaced and not
    // from its 10 second fade running out.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    RunLoop::advance(10.0);
    EXPECT_TRUE(second);
}

TEST(KSBacklightFactor, HintsSendOnlyChanges) {
    // Locked and no pocket touches expected are the states assumed at the start, so these two
    // calls change nothing and send nothing. Of the two calls with false further down, only the
    // first is a change.
    KSSetHIDUILockedState(true);
    KSSetPocketTouchesExpected(false);
    EXPECT_TRUE(RWSHistory::sharedInstance()->recordsForRequest("uiLockedState").empty());
    EXPECT_TRUE(RWSHistory::sharedInstance()->recordsForRequest("pocketTouchesExpected").empty());
    KSSetHIDUILockedState(false);
    KSSetHIDUILockedState(false);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("uiLockedState").size(), 1u);
}

TEST(KSBacklightFactor, PocketStatesThatCoverTheScreen) {
    // Of the states 0 to 4, only 1 and 3 count as covering the screen.
    const std::vector<std::pair<std::int64_t, bool>> cases{
        {0, false}, {1, true}, {2, false}, {3, true}, {4, false}};
    for (const auto& [state, obscured] : cases) {
        EXPECT_EQ(KSIsScreenObscuredInPocketState(state), obscured) << state;
    }
}

TEST(KSHIDInterface, ProximityDetectionSendsOnlyChanges) {
    const auto hid = KSShellServices::current().backlight().hidInterface();
    hid->setProximityDetectionEnabled(true);
    hid->setProximityDetectionEnabled(true);
    hid->setProximityDetectionEnabled(false);
    std::vector<std::int64_t> modes;
    for (const auto& record : RWSHistory::sharedInstance()->recordsForRequest("proximityDetectionMode")) {
        // A record without a mode becomes -1, which would fail the comparison instead of passing
        // for the 0 sent on disabling.
        modes.push_back(record.arguments["mode"].asInteger().value_or(-1));
    }
    EXPECT_EQ(modes, (std::vector<std::int64_t>{3, 0}));
}

} // namespace

namespace {

// An animated change takes 0.4 seconds for device class 0 and 0.5 for class 2; without animation
// it takes none. The level is 0.2 in all three cases, so the changing duration of the newest
// record also shows that a repeated level is sent again.
TEST(KSBacklightFactor, TheMinimumBrightnessFadesByDeviceClass) {
    struct Case {
        int deviceClass;
        bool animated;
        double duration;
    };
    for (const Case& c : {Case{0, true, 0.4}, Case{2, true, 0.5}, Case{2, false, 0.0}}) {
        SWPlatform::sharedInstance()->setDeviceClass(c.deviceClass);
        KSSetMinimumBrightnessLevel(c.animated, 0.2f);
        const auto records = RWSHistory::sharedInstance()->recordsForRequest("brightnessMinimumLevel");
        ASSERT_FALSE(records.empty());
        // Compared as floats because a float such as 0.2f widened to double does not equal the
        // double 0.2.
        EXPECT_FLOAT_EQ(records.back().arguments["duration"].doubleValue(), c.duration) << c.deviceClass;
        EXPECT_FLOAT_EQ(records.back().arguments["level"].doubleValue(), 0.2f);
    }
}

} // namespace
