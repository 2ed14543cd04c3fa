/*
 * Drives the display, brightness, tethering and input-hint calls the shell uses, then reads the
 * outcome from the singletons behind them, from the history and from posted notifications. The
 * calls share process-wide state, so the starting values and exact record counts expected here
 * hold only when a test begins with fresh singletons and an empty history. Time moves only where a
 * test advances the run loop, which lets the dump test catch a fade halfway.
 */
#include "rearward/RWSBacklightDump.h"
#include "rearward/RWSBrightness.h"
#include "rearward/RWSDisplayBrightness.h"
#include "rearward/RWSDisplayBrightnessTransaction.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSHIDServicesBacklight.h"
#include "rearward/RWSHIDUIState.h"
#include "rearward/RWSHistory.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps the order of the history, so a comparison checks the sequence of requests as well as which
// ones are there.
std::vector<std::string> requestNames(const Value& history) {
    std::vector<std::string> names;
    for (const Value& record : history.arrayValue()) {
        names.push_back(record["request"].stringValue());
    }
    return names;
}

// While a transaction is open, a set brightness reaches the display but not the system value;
// closing the last one carries it over.
TEST(RWSBacklightDisplayTests, ABrightnessSetDuringTransactionsBecomesTheSystemBrightnessWhenTheLastEnds) {
    RWSDisplayBrightnessSet(0.3f, 1);
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.3f);
    EXPECT_FLOAT_EQ(RWSBrightness::sharedInstance()->systemBrightness(), 0.3f);

    // A transaction lasts as long as its handle, so both are kept in variables; a discarded result
    // would end at once.
    std::shared_ptr<RWSDisplayBrightnessTransaction> first = RWSDisplayBrightnessTransactionCreate();
    std::shared_ptr<RWSDisplayBrightnessTransaction> second = RWSDisplayBrightnessTransactionCreate();
    RWSDisplayBrightnessSet(0.9f, 1);
    // The system value is still 0.3, so restoring throws away the 0.9 set inside the transactions.
    RWSDisplayBrightnessRestoreSystemBrightness();
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.3f);

    RWSDisplayBrightnessSet(0.7f, 1);
    // One transaction is still open after this, so 0.7 must not have reached the system value yet.
    first.reset();
    EXPECT_FLOAT_EQ(RWSBrightness::sharedInstance()->systemBrightness(), 0.3f);
    second.reset();
    EXPECT_EQ(RWSBrightness::sharedInstance()->openTransactionCount(), 0);
    EXPECT_FLOAT_EQ(RWSBrightness::sharedInstance()->systemBrightness(), 0.7f);
    // Restoring now changes nothing visible: the system value has itself become 0.7.
    RWSDisplayBrightnessRestoreSystemBrightness();
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.7f);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("brightnessTransactionEnd").size(), 2u);
}

// The minimum is kept apart from the set brightness and only raises the effective one. NaN leaves
// the earlier values alone, while a number above the range is clamped.
TEST(RWSBacklightDisplayTests, TheMinimumLevelHoldsThePanelUpAndBadLevelsAreRefused) {
    RWSDisplayBrightnessSet(0.1f, 1);
    RWSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(0.25f, 0.4f);
    const std::shared_ptr<RWSBrightness> brightness = RWSBrightness::sharedInstance();
    EXPECT_FLOAT_EQ(brightness->brightness(), 0.1f);
    // The larger of the two wins: 0.1 was set, the minimum is 0.25, so the panel shows 0.25.
    EXPECT_FLOAT_EQ(brightness->effectiveBrightness(), 0.25f);

    RWSDisplayBrightnessSet(NAN, 1);
    RWSHIDServicesSetMinimumBrightnessLevelWithFadeDuration(NAN, 0);
    EXPECT_FLOAT_EQ(brightness->brightness(), 0.1f);
    EXPECT_FLOAT_EQ(brightness->minimumLevel(), 0.25f);
    // 3.0 is a number, so it is brought down to 1.0 instead of being ignored like NaN.
    RWSDisplayBrightnessSet(3.0f, 1);
    EXPECT_FLOAT_EQ(brightness->brightness(), 1.0f);
    // Index 0 is the valid request; the NaN one was made later and cannot take its place.
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("brightnessMinimumLevel")[0].arguments,
              (Value{{"level", 0.25f}, {"duration", 0.4f}}));
}

TEST(RWSBacklightDisplayTests, AutoBrightnessFollowsTheEnableFlagAndTheDisableCall) {
    const std::shared_ptr<RWSBrightness> brightness = RWSBrightness::sharedInstance();
    EXPECT_FALSE(brightness->isAutoBrightnessEnabled());
    RWSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
    EXPECT_TRUE(brightness->isAutoBrightnessEnabled());
    // Enabling with the flag clear keeps it off (an unlock from a cover).
    RWSHIDServicesAmbientLightSensorEnableAutoBrightness(false);
    EXPECT_FALSE(brightness->isAutoBrightnessEnabled());
    // Switched on again first, so that the disable call has something to turn off.
    RWSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
    RWSHIDServicesAmbientLightSensorDisableAutoBrightness();
    EXPECT_FALSE(brightness->isAutoBrightnessEnabled());
}

TEST(RWSBacklightDisplayTests, WillUnblankLastsUntilTheScreenIsNextBlankedOrUnblanked) {
    const std::shared_ptr<RWSDisplayState> display = RWSDisplayState::sharedInstance();
    RWSDisplayServicesSetScreenBlanked(true);
    EXPECT_TRUE(display->isScreenBlanked());
    RWSDisplayServicesWillUnblank();
    EXPECT_TRUE(display->isUnblankPending());
    // The announcement alone does not unblank; the screen stays blanked until the call that
    // follows.
    EXPECT_TRUE(display->isScreenBlanked());
    RWSDisplayServicesSetScreenBlanked(false);
    EXPECT_FALSE(display->isUnblankPending());
    EXPECT_FALSE(display->isScreenBlanked());
}

TEST(RWSBacklightDisplayTests, TetheringPostsTheStateChangeAndThePreferencesUpdate) {
    const std::shared_ptr<SystemNotificationCenter> center = SystemNotificationCenter::sharedInstance();
    const int state = center->registerCheck(std::string(kRWSDisplayServicesTetherStateChangedNotification));
    const int prefs =
        center->registerCheck(std::string(kRWSDisplayServicesTetherPrefsNeedUpdateNotification));
    // A token's first check answers true whether or not anything was posted. Using it up here
    // makes a later true mean a real post.
    center->check(state);
    center->check(prefs);
    EXPECT_FALSE(RWSDisplayServicesDisplayIsTethered());
    EXPECT_FALSE(RWSDisplayServicesTetherPrefsNeedImmediateUpdate());

    RWSDisplayState::sharedInstance()->setDisplayTethered(true);
    EXPECT_TRUE(RWSDisplayServicesDisplayIsTethered());
    EXPECT_TRUE(RWSDisplayServicesTetherPrefsNeedImmediateUpdate());
    EXPECT_TRUE(center->check(state));
    EXPECT_TRUE(center->check(prefs));

    // Setting the same value again must post nothing. The checks above already consumed the first
    // post, so a true here could only come from this call.
    RWSDisplayState::sharedInstance()->setDisplayTethered(true);
    EXPECT_FALSE(center->check(state));
    // Untethering changes the state, so that notification comes again, but the preferences update
    // belongs to tethering only.
    RWSDisplayState::sharedInstance()->setDisplayTethered(false);
    EXPECT_TRUE(center->check(state));
    EXPECT_FALSE(center->check(prefs));
}

// The same orientation is sent twice, yet one record is expected: the repeat is dropped before it
// reaches the history.
TEST(RWSBacklightDisplayTests, OnlyAChangedTetheredOrientationIsRecorded) {
    RWSDisplayServicesUpdateTetheredDisplayOrientationIfNecessary(TKInterfaceOrientation::LandscapeLeft);
    RWSDisplayServicesUpdateTetheredDisplayOrientationIfNecessary(TKInterfaceOrientation::LandscapeLeft);
    RWSDisplayServicesSetMirroredDisplayOrientation(TKInterfaceOrientation::LandscapeLeft);
    RWSDisplayServicesSetTetheredOrientationNotificationsDisabled(true);
    const std::shared_ptr<RWSDisplayState> display = RWSDisplayState::sharedInstance();
    EXPECT_EQ(display->tetheredDisplayOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(display->mirroredDisplayOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(display->areTetheredOrientationNotificationsDisabled());
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("displayTetheredOrientation").size(), 1u);
}

TEST(RWSBacklightDisplayTests, TheInputHintsStartLockedAndFollowTheShell) {
    const std::shared_ptr<RWSHIDUIState> input = RWSHIDUIState::sharedInstance();
    // Read before any call is made, so this pins the default: locked until the shell says
    // otherwise.
    EXPECT_TRUE(input->isUILocked());
    RWSHIDServicesSetHIDUILockedState(false, false);
    EXPECT_FALSE(input->isUILocked());
    // The second argument is what wasProximityActiveWhenLocked reports afterwards.
    RWSHIDServicesSetHIDUILockedState(true, true);
    EXPECT_TRUE(input->isUILocked());
    EXPECT_TRUE(input->wasProximityActiveWhenLocked());
    RWSHIDServicesSetPocketTouchesExpected(true);
    EXPECT_TRUE(input->arePocketTouchesExpected());
}

// Makes one request of each kind, stops in the middle of a fade and checks that the dump reflects
// them all.
TEST(RWSBacklightDisplayTests, TheDumpShowsTheStateAndTheDisplaySideOfTheHistory) {
    // A touch record is planted so that its absence from the dump's history proves the filtering.
    RWSHistory::sharedInstance()->record("touchDown");
    RWSHIDServicesSetBacklightFactorWithFadeDuration(0.05f, 0.5f, true);
    RWSDisplayBrightnessSet(0.4f, 1);
    RWSDisplayServicesSetScreenBlanked(true);
    RWSHIDServicesSetHIDUILockedState(true, false);
    RWSHIDServicesSetPocketTouchesExpected(false);
    // Half of the 0.5 second fade, so the dump must show a ramp still running.
    RunLoop::advance(0.25);

    const Value dump = RWSBacklightDumpValueForm();
    // The fade goes from 1.0 to 0.05, a drop of 0.95. Halfway, 1.0 - 0.475 leaves 0.525.
    EXPECT_FLOAT_EQ(static_cast<float>(dump["backlight"]["factor"].doubleValue()), 0.525f);
    EXPECT_TRUE(dump["backlight"]["ramping"].boolValue());
    EXPECT_FLOAT_EQ(static_cast<float>(dump["brightness"]["brightness"].doubleValue()), 0.4f);
    EXPECT_TRUE(dump["screen"]["screenBlanked"].boolValue());
    EXPECT_TRUE(dump["input"]["uiLocked"].boolValue());
    EXPECT_TRUE(dump["overlays"].isArray());
    // The names follow the order of the calls above, so moving one of those calls means moving its
    // name here.
    EXPECT_EQ(requestNames(dump["history"]),
              (std::vector<std::string>{"backlightFactor", "brightnessSet", "screenBlanked", "uiLockedState",
                                        "pocketTouchesExpected"}));
    // The backlight request was made before the clock was advanced, so its time is 0 and not 0.25.
    EXPECT_DOUBLE_EQ(dump["history"][0]["time"].doubleValue(), 0.0);
}

} // namespace
