/*
 * Plugs a simulated car in and out of a phone and checks, through the roadlink defaults and the
 * log, which application is remembered between sessions. In the unlocked case the application in
 * front at unplugging may become the start application, which the next session consumes. In the
 * locked case a stored start application is brought forward, and an end application is held until
 * the car goes. The run loop is advanced after each change before anything is read.
 */
#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "base/KSDefaults.h"
#include "kestrinefoundation/KSRoadlinkDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

class KSMainWorkspaceCorvidFixupTests : public KSCorvidPhoneWithCarApplications {
protected:
    static std::shared_ptr<KSRoadlinkDefaults> defaults() {
        return KSShellServices::current().base().localDefaults()->roadlinkDefaults();
    }
    static std::string front() {
        const auto application = KSWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
};

TEST_F(KSMainWorkspaceCorvidFixupTests, AnUnlockedSessionNotesOnlyWhatMayComeBackInTheCar) {
    launch(kNavigation);
    ASSERT_NE(plugInCar(), nullptr);
    RunLoop::advance(2);
    EXPECT_EQ(logged("corvid fixup: removing end app because not ui locked"), 1u);
    EXPECT_EQ(defaults()->roadlinkEndApplicationIdentifier(), std::nullopt);

    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(2);
    EXPECT_EQ(defaults()->roadlinkStartApplicationIdentifier(), kNavigation) << "it runs on the car";
    EXPECT_EQ(logged("corvid fixup: ignoring exit app because not ui locked"), 1u);

    ASSERT_NE(plugInCar(), nullptr);
    RunLoop::advance(2);
    EXPECT_EQ(defaults()->roadlinkStartApplicationIdentifier(), std::nullopt) << "a new session takes it";
    launch(kNotes);
    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(2);
    // Plugging in had already emptied the value, so it stays empty only if unplugging with Notes
    // in front stored nothing.
    EXPECT_EQ(defaults()->roadlinkStartApplicationIdentifier(), std::nullopt) << "notes does not run on the car";
}

TEST_F(KSMainWorkspaceCorvidFixupTests, ASessionBegunLockedBringsBackWhatWasInFrontWhenItEnds) {
    KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
    KSWorkspaceNoteSystemBootComplete();
    launch(kNotes);
    // Written by hand because no earlier session in this test has left a start application to
    // restore.
    defaults()->setRoadlinkStartApplicationIdentifier(std::string(kNavigation));
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(2);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());

    ASSERT_NE(plugInCar(), nullptr);
    RunLoop::advance(5);
    EXPECT_EQ(logged("corvid fixup: restoring com.example.navigation from start app"), 1u);
    EXPECT_EQ(front(), kNavigation) << "under the lock";
    EXPECT_EQ(defaults()->roadlinkStartApplicationIdentifier(), std::nullopt);
    // The test requires that some identifier was kept, then uses it to build the log text expected
    // after unplugging.
    const auto end = defaults()->roadlinkEndApplicationIdentifier();
    ASSERT_TRUE(end);

    ASSERT_TRUE(RLSimulatedCar::unplug());
    RunLoop::advance(5);
    EXPECT_EQ(logged("corvid fixup: restoring " + *end + " from exit app"), 1u);
    EXPECT_EQ(defaults()->roadlinkEndApplicationIdentifier(), std::nullopt);
}

} // namespace
