#include "base/KSShellServices.h"
#include "hardware/KSCombinationHardwareButton.h"

#include "hardware/KSCombinationHardwareButtonActions.h"
#include "hardware/KSHomeHardwareButton.h"
#include "hardware/KSLockHardwareButton.h"
#include "hardware/KSScreenshotGestureRecognizer.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "testsupport/KSShellTest.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "harness/TestEnvironment.h"
#include "photos/PhotoLibrary.h"
#include "rearward/RWSHIDButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KSCombinationHardwareButtonTests : public KSShellTest {
protected:
    // A device whose setup assistant has not run.
    KSCombinationHardwareButtonTests() { options.setUp = false; }

    void down(RWSHIDButton button) { shell.perform("hold " + std::string(RWSHIDButtonName(button))); }
    void up(RWSHIDButton button) { shell.perform("release " + std::string(RWSHIDButtonName(button))); }
    static std::vector<std::string> screenshots() {
        return PhotoLibrary::sharedInstance()->savedImagePaths();
    }
};

TEST_F(KSCombinationHardwareButtonTests, TheChordIsMadeAtLaunchWithItsInterval) {
    const auto& button = application->combinationHardwareButton();
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->screenshotGestureRecognizer()->maximumIntervalBetweenPresses(), 2.5);
    EXPECT_EQ(button->lockHardwareButton(), application->lockHardwareButton());
    EXPECT_EQ(button->homeHardwareButton(), application->homeHardwareButton());
}

TEST_F(KSCombinationHardwareButtonTests, LockThenHomeTakesOneScreenshotAndNeitherButtonActsOnItsOwn) {
    down(RWSHIDButton::Lock);
    RunLoop::advance(0.5);
    down(RWSHIDButton::Home);
    RunLoop::advance(0.1);
    up(RWSHIDButton::Lock);
    RunLoop::advance(0.1);
    up(RWSHIDButton::Home);
    RunLoop::advance(3);

    const auto shots = screenshots();
    ASSERT_EQ(shots.size(), 1U);
    EXPECT_TRUE(FileManager::fileExists(shots.front()));
    EXPECT_EQ(FileManager::deletingLastPathComponent(shots.front()),
              PhotoLibrary::cameraRollDirectory());
    EXPECT_FALSE(KSShellServices::current().lock().lockScreenManager()->isUILocked())
        << "the lock single press did not run";
    EXPECT_FALSE(application->lockHardwareButton()->isButtonDown());
    EXPECT_FALSE(application->homeHardwareButton()->isButtonDown());
}

struct FailedChordCase {
    const char* name;
    double secondButtonDelay;
    bool pressLock;
};

class KSFailedChordTests : public KSCombinationHardwareButtonTests,
                           public ::testing::WithParamInterface<FailedChordCase> {};

TEST_P(KSFailedChordTests, TakesNoScreenshot) {
    const FailedChordCase& chord = GetParam();
    down(RWSHIDButton::Home);
    if (chord.pressLock) {
        RunLoop::advance(chord.secondButtonDelay);
        down(RWSHIDButton::Lock);
        RunLoop::advance(0.1);
        up(RWSHIDButton::Lock);
    } else {
        RunLoop::advance(0.1);
    }
    up(RWSHIDButton::Home);
    RunLoop::advance(3);
    EXPECT_TRUE(screenshots().empty());
}

INSTANTIATE_TEST_SUITE_P(Chords, KSFailedChordTests,
                         ::testing::Values(FailedChordCase{"HomeAlone", 0, false},
                                           FailedChordCase{"LockLaterThanTheInterval", 3, true}),
                         [](const ::testing::TestParamInfo<FailedChordCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KSCombinationHardwareButtonTests, AButtonReleasedBeforeTheOtherGoesDownFailsTheChord) {
    down(RWSHIDButton::Lock);
    RunLoop::advance(0.1);
    up(RWSHIDButton::Lock);
    RunLoop::advance(0.1);
    down(RWSHIDButton::Home);
    RunLoop::advance(0.1);
    up(RWSHIDButton::Home);
    RunLoop::advance(3);
    EXPECT_TRUE(screenshots().empty());
}

TEST_F(KSCombinationHardwareButtonTests, InTheLockScreensScreenOffModeTheChordTakesNoScreenshot) {
    const auto& controller = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    ASSERT_NE(controller, nullptr);
    controller->setInScreenOffMode(true);
    ASSERT_TRUE(controller->isInScreenOffMode());
    application->combinationHardwareButton()->buttonActions()->performTakeScreenshotAction();
    RunLoop::advance(1.5);
    EXPECT_TRUE(screenshots().empty());
    controller->setInScreenOffMode(false);
    application->combinationHardwareButton()->buttonActions()->performTakeScreenshotAction();
    RunLoop::advance(1.5);
    EXPECT_EQ(screenshots().size(), 1U);
}

} // namespace
