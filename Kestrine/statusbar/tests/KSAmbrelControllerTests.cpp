/*
 * Checks how white point styles become display modes and how those modes reach the simulated
 * display. Tests that reach the controller first choose whether the display can adapt, then call
 * the controller or the settings and move the run loop on, because changes arrive through the run
 * loop and not inside the call. The results are read back from the display client, which records
 * its changes and holds a strength for each mode. The settings tests at the end go through the
 * same controller, so the display stays the one source of the strengths.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSAmbrelController.h"

#include "core/KSShellHosts.h"
#include "settings/KSAmbrelSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "display/DisplayAdaptationClient.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSSection.h"
#include "knobworks/KWSettingsController.h"
#include "sillwork/SWAnimationSettings.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Change = DisplayAdaptationClient::Change;

// Replaces the whole device profile with one holding just this capability. Tests call it before
// they ask for the controller, so that the controller is never used under another profile.
void setAdaptationSupported(bool supported) {
    DeviceProfile device;
    device.capabilities = Value{{kDisplayWhitePointAdaptationCapability, Value(supported)}};
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

// Hands back a reference to the client's list, which grows as the run loop moves on. A test that
// compares before and after has to save the size, not the reference.
const std::vector<Change>& changes() {
    return DisplayAdaptationClient::sharedInstance()->changes();
}

// Both times are in seconds of run loop time. With no delay given, a short advance is enough for
// the change to be recorded.
std::shared_ptr<const SWAnimationSettings> settings(double duration, double delay = 0) {
    return SWAnimationSettings::settingsWithDurationDelay(duration, delay);
}

TEST(KSAmbrelControllerTests, StylesTurnIntoTheModesOneHigherAndEverythingElseIntoNone) {
    // Styles 0 to 4 move up by one, so 4 gives mode 5. The next style, 5, falls outside the range
    // and gives mode 0 rather than 6, as do negative styles.
    const std::vector<std::pair<std::int64_t, int>> cases{{0, 1}, {1, 2}, {4, 5}, {5, 0}, {-1, 0}, {100, 0}};
    for (const auto& [style, mode] : cases) {
        SCOPED_TRACE(style);
        EXPECT_EQ(KSAdaptationModeForWhitePointAdaptivityStyle(style), mode);
    }
}

TEST(KSAmbrelControllerTests, ADisplayThatCannotAdaptIsNeverTouched) {
    setAdaptationSupported(false);
    const auto controller = KSShellServices::current().statusBar().ambrelController();
    EXPECT_FALSE(controller->supportsWhitePointAdaptation());
    // One style, several styles and a transition are each tried, since each is a separate way for
    // a change to reach the display. The null settings ask for no particular animation.
    controller->setWhitePointAdaptivityStyleWithStylesAnimationSettings({1}, nullptr);
    controller->setWhitePointAdaptivityStyleWithStylesAnimationSettings({1, 3}, nullptr);
    controller
        ->transitionFromWhitePointAdaptivityStyleWithStylesToWhitePointAdaptivityStyleWithStylesFromPercentageToPercentageAnimationSettings(
            {0}, {2}, 0, 1, nullptr);
    // Changes are recorded late, so an empty list proves something only after time has passed.
    // Without this step the check below would hold even on a display that adapts.
    RunLoop::advance(1);
    EXPECT_TRUE(changes().empty());
    controller->setWhitePointAdaptationEnabled(true);
    controller->setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(0.9F, 1);
    EXPECT_FALSE(controller->isWhitePointAdaptationEnabled());
    EXPECT_EQ(controller->whitePointAdaptivityStyle(), 0);
    // NaN marks a strength that does not exist. It is unequal to itself, so this needs isnan and
    // not an equality check.
    EXPECT_TRUE(std::isnan(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(1)));
    // Strengths are indexed by mode, not by style: the 0.9 offered for style 1 would have landed
    // at index 2.
    EXPECT_EQ(DisplayAdaptationClient::sharedInstance()->strengths()[2], 0.6F) << "no strength was overridden";
}

TEST(KSAmbrelControllerTests, TheStyleReadsBackAsTheDisplaysModeAndStrengthsAreTheModes) {
    setAdaptationSupported(true);
    const auto controller = KSShellServices::current().statusBar().ambrelController();
    controller->setWhitePointAdaptivityStyle(2);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->whitePointAdaptivityStyle(), 3) << "the mode, as the display reports it";
    // A change holds the mode left, the mode entered, the progress and the duration. Style 2 is
    // mode 3, reached in full from mode 0 with no animation time.
    EXPECT_EQ(changes().back(), (Change{0, 3, 1, 0}));

    EXPECT_TRUE(controller->isWhitePointAdaptationEnabled());
    controller->setWhitePointAdaptationEnabled(false);
    EXPECT_FALSE(controller->isWhitePointAdaptationEnabled());

    EXPECT_EQ(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(1), 0.6F);
    controller->setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(0.45F, 1);
    EXPECT_EQ(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(1), 0.45F);
    // Styles 7 and -1 both fall back to mode 0, so they must read the same strength. The equality
    // also shows that the strength is a number, since two NaNs would fail it.
    EXPECT_EQ(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(7),
              controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(-1))
        << "any other style is mode 0";
}

TEST(KSAmbrelControllerTests, AChangeWaitsForTheDelayAndRunsOverTheDuration) {
    setAdaptationSupported(true);
    KSShellServices::current().statusBar().ambrelController()->setWhitePointAdaptivityStyleWithStylesAnimationSettings(
        {2}, settings(2, 0.3));
    // The two advances straddle the 0.3 second delay: at 0.29 nothing has been sent, and at 0.31
    // the change is there.
    RunLoop::advance(0.29);
    EXPECT_TRUE(changes().empty());
    RunLoop::advance(0.02);
    EXPECT_EQ(changes(), (std::vector<Change>{{0, 3, 1, 2}}));
    // The display reports the new mode as soon as the change begins, here about 0.01 seconds into
    // a duration of 2.
    EXPECT_EQ(DisplayAdaptationClient::sharedInstance()->currentMode(), 3);
}

TEST(KSAmbrelControllerTests, SeveralStylesTakeTheWeakestOfTheirModesAndNoStylesDoNothing) {
    setAdaptationSupported(true);
    const auto client = DisplayAdaptationClient::sharedInstance();
    const auto controller = KSShellServices::current().statusBar().ambrelController();
    controller->setWhitePointAdaptivityStyleWithStylesAnimationSettings({}, nullptr);
    RunLoop::advance(0.1);
    EXPECT_TRUE(changes().empty());

    // Reading (mode 2) adapts more than video (mode 4) by default.
    controller->setWhitePointAdaptivityStyleWithStylesAnimationSettings({1, 3}, nullptr);
    RunLoop::advance(0.1);
    EXPECT_EQ(client->currentMode(), 4);
    // At 0.05, mode 2 drops below mode 4, so the same pair of styles now gives the other mode. The
    // weakest is picked from the display's current strengths at each call, not from a fixed order
    // of styles.
    client->overrideStrengthForMode(0.05F, 2);
    controller->setWhitePointAdaptivityStyleWithStylesAnimationSettings({1, 3}, nullptr);
    RunLoop::advance(0.1);
    EXPECT_EQ(client->currentMode(), 2);
}

TEST(KSAmbrelControllerTests,
     ATransitionHeadsForTheWeakestTargetAtTheEndingPercentageThroughTheTimingFunction) {
    setAdaptationSupported(true);
    const auto& ambrel = KSShellServices::current().settings().prototypeController()->rootSettings()->ambrelSettings();
    const auto controller = KSShellServices::current().statusBar().ambrelController();
    // Runs one transition and returns the change it caused. The advance has to come before the
    // read, or the last entry would be from an earlier transition, or there would be none at all.
    auto transition = [&](std::vector<std::int64_t> from, std::vector<std::int64_t> to, double fromPercentage,
                          double toPercentage) {
        controller
            ->transitionFromWhitePointAdaptivityStyleWithStylesToWhitePointAdaptivityStyleWithStylesFromPercentageToPercentageAnimationSettings(
                from, to, fromPercentage, toPercentage, settings(0.5));
        RunLoop::advance(0.1);
        return changes().back();
    };

    // An unknown curve name is no error: the progress passes through as given, 0.5 staying 0.5.
    ambrel->whitePointAdaptationInteractiveUpdateTimingFunctionName = std::string("no such curve");
    // With no starting styles the change leaves from mode 0. The starting percentage, 0.9, appears
    // nowhere in it; just the ending one counts.
    EXPECT_EQ(transition({}, {2}, 0.9, 0.5), (Change{0, 3, 0.5F, 0.5F}));
    // The target styles 1 and 3 are modes 2 and 4, and 4 is the weaker by default. The start,
    // style 0, is mode 1.
    EXPECT_EQ(transition({0}, {1, 3}, 0.1, 0.5), (Change{1, 4, 0.5F, 0.5F}));

    // The name is set again on the same settings object and takes effect at the next transition,
    // so the curve is looked up for each transition.
    ambrel->whitePointAdaptationInteractiveUpdateTimingFunctionName = TKMediaTimingFunctionNameEaseIn;
    // The expected value comes from the toolkit's own curve, so the test does not depend on its
    // exact numbers. It is narrowed to float because that is how a change keeps its progress.
    const float eased = static_cast<float>(
        TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseIn)->solve(0.25));
    EXPECT_FLOAT_EQ(transition({0}, {2}, 0, 0.25).progress, eased);
    EXPECT_FLOAT_EQ(KSAmbrelInteractiveProgress(0.25F), eased);

    // With no target there is no mode to head for, so nothing may be recorded. The size is
    // compared because earlier transitions have already filled the list.
    const std::size_t before = changes().size();
    controller
        ->transitionFromWhitePointAdaptivityStyleWithStylesToWhitePointAdaptivityStyleWithStylesFromPercentageToPercentageAnimationSettings(
            {}, {}, 0, 1, nullptr);
    RunLoop::advance(0.1);
    EXPECT_EQ(changes().size(), before);
}

} // namespace

namespace {

// Searches the sections in order and returns the first row with the title, or null if there is
// none, so callers assert the result before using it.
std::shared_ptr<KWSRow> ambrelRowTitled(const KWSModule& module, const std::string& title) {
    for (const auto& section : module.contents()) {
        for (const auto& row : section->rows()) {
            if (row->title() == title) {
                return row;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(KSAmbrelSettingsTests, TheStrengthsMirrorTheDisplaysAndTheEditorWritesThemThrough) {
    setAdaptationSupported(true);
    KSInstallShellHosts();
    const auto controller = KSShellServices::current().statusBar().ambrelController();
    const auto settings = KSAmbrelSettings::withDefaultValues();
    EXPECT_EQ(settings->whitePointAdaptationStrengthReading(),
              controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(1));

    const auto module = KSAmbrelSettings::settingsControllerModule();
    const auto reading = ambrelRowTitled(*module, "Reading");
    ASSERT_TRUE(reading);
    // Style 2 is saved before the edit to show that committing the row for style 1 writes that one
    // strength and no other.
    const float photo = controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(2);
    ASSERT_TRUE(reading->commitEnteredValue(Value(0.5), settings));
    EXPECT_EQ(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(1), 0.5F);
    EXPECT_EQ(settings->whitePointAdaptationStrengthReading(), 0.5F);
    EXPECT_EQ(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(2), photo) << "untouched";

    // Moves the duration away from its default of 2, so that the check after the restore cannot
    // pass by accident.
    settings->whitePointAdaptationUpdateDefaultDuration = 9.0F;
    const auto restore = ambrelRowTitled(*module, "Restore Defaults");
    ASSERT_TRUE(restore);
    KWSettingsController editor(settings);
    ASSERT_TRUE(restore->performSelectionInController(editor, settings));
    // Indexed by style, 0 to 4. The row writes these values to the display: style 1 goes from the
    // 0.5 entered above to 0.2, not to the 0.6 the display starts with.
    const std::vector<float> restored{0.2F, 0.2F, 0.1F, 0.1F, 0.1F};
    for (std::int64_t style = 0; style < 5; ++style) {
        EXPECT_EQ(controller->whitePointAdaptationStrengthForWhitePointAdaptivityStyle(style), restored[style])
            << style;
    }
    EXPECT_EQ(settings->whitePointAdaptationStrengthStandard(), 0.2F) << "read back from the display";
    EXPECT_EQ(settings->whitePointAdaptationStrengthGame(), 0.1F);
    EXPECT_EQ(settings->whitePointAdaptationUpdateDefaultDuration(), 2.0F);

    // Restoring from the root reads the display as it is, without resetting it.
    controller->setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(0.7F, 4);
    // Style 4 is the game strength. It comes back as the display's 0.7, where the row above would
    // have written 0.1.
    settings->restoreDefaultValues();
    EXPECT_EQ(settings->whitePointAdaptationStrengthGame(), 0.7F);
}

TEST(KSAmbrelSettingsTests, ADisplayThatCannotAdaptGivesNaNStrengths) {
    setAdaptationSupported(false);
    KSInstallShellHosts();
    const auto settings = KSAmbrelSettings::withDefaultValues();
    // The settings pass on the controller's NaN instead of putting a default in its place.
    EXPECT_TRUE(std::isnan(settings->whitePointAdaptationStrengthStandard()));
    EXPECT_TRUE(std::isnan(settings->whitePointAdaptationStrengthVideo()));
}
