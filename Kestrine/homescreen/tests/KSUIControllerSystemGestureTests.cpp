/*
 * Checks which system gestures the home screen controller accepts and what they do to the
 * application in front. The force-press tests work on a simulated phone with pressure hardware and
 * ask the controller directly whether its recognizer exists and may begin. The switching tests
 * open three applications on a tablet and move along the recent list, by direct calls and by
 * injected touches. Launches, switches and rotations finish only as the run loop's clock is
 * advanced, so these steps are followed by a wait before the result is read.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/Kestrine.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSSwitchAppList.h"
#include "switcher/KSSwitchAppSystemGestureRecognizer.h"
#include "switcher/KSSwitcherForcePressSystemGestureRecognizer.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "homescreen/KSUIControllerTestApi.h"
#include "rearward/RWSTouchInjector.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKAccessibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives an empty string when no application is in front, so a comparison with an identifier fails
// with a readable message instead of dereferencing null.
std::string frontmost() {
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? application->bundleIdentifier() : "";
}

// A failed ASSERT here returns from this helper alone and the caller carries on, so a fixture that
// depends on the launch has to check the outcome itself. The ten seconds let the launch transition
// finish.
void open(const std::string& identifier) {
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(identifier);
    ASSERT_TRUE(application);
    ASSERT_TRUE(KSTestLaunch(application));
    RunLoop::advance(10);
}

// A phone that reads how firmly its screen and its home button are pressed,
// past its start-up with the clock in front.
class KSUIControllerForcePressTests : public ::testing::Test {
protected:
    // The order matters: the capabilities go into the device profile before boot, because the
    // recognizer and the home button's force reading are set up during start-up. A false result
    // from loadEmbeddedProfile is the one that lets the set-up go on.
    void SetUp() override {
        const auto device = SimulatedDevice::sharedInstance();
        ASSERT_FALSE(device->loadEmbeddedProfile("phone"));
        // Works on a copy of the loaded profile and installs it again as a whole once both
        // capabilities are in.
        DeviceProfile profile = *device->profile();
        profile.capabilities.set("hasSphelCapability", true);
        profile.capabilities.set("home-button-type", std::int64_t{1});
        device->setProfile(profile);
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
        open("com.orvane.clock");
        ui = KSShellServices::current().homeScreen().uiController();
    }

    // A missing recognizer and one that is refused both give false. Where the difference matters,
    // the tests look at the recognizer itself.
    bool mayBegin() const {
        const auto recognizer = ui->switcherForcePressRecognizer();
        return recognizer && ui->gestureRecognizerShouldBegin(recognizer);
    }

    KSTestShell shell;
    std::shared_ptr<KSUIController> ui;
};

TEST_F(KSUIControllerForcePressTests, TheEdgePressExistsWhileTheSettingAndAccessibilityAllowIt) {
    const auto recognizer = ui->switcherForcePressRecognizer();
    ASSERT_TRUE(recognizer) << "made at start-up";
    const auto manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
    EXPECT_TRUE(manager->isGestureTypeInstalled(KSSystemGestureTypeSwitcherForcePress));
    EXPECT_EQ(ui->viewForSystemGestureRecognizer(recognizer), std::static_pointer_cast<TKView>(ui->window()));
    EXPECT_EQ(recognizer->minimumNumberOfTouches(), 1u);
    EXPECT_EQ(recognizer->maximumNumberOfTouches(), 1u);

    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    accessibility->setPressureTouchEnabled(false);
    // The recognizer goes as soon as the accessibility switch changes, with no run loop turn, and
    // the manager must lose the gesture type with it.
    EXPECT_FALSE(ui->switcherForcePressRecognizer());
    EXPECT_FALSE(manager->isGestureTypeInstalled(KSSystemGestureTypeSwitcherForcePress));
    accessibility->setPressureTouchEnabled(true);
    // Just its presence is checked, so the controller is free to make a new recognizer rather than
    // bring the old one back.
    EXPECT_TRUE(ui->switcherForcePressRecognizer());

    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    // The setting is a plain field, and assigning it tells nobody. The controller reacts when
    // settingsChangedValueForKey is called with the key, so each assignment is followed by that
    // call.
    settings->useSphelGesture = false;
    ui->settingsChangedValueForKey(settings, "useSphelGesture");
    EXPECT_FALSE(ui->switcherForcePressRecognizer());
    settings->useSphelGesture = true;
    ui->settingsChangedValueForKey(settings, "useSphelGesture");
    EXPECT_TRUE(ui->switcherForcePressRecognizer());
}

TEST_F(KSUIControllerForcePressTests, PressureOnTheHomeButtonOrLandscapeRefusesThePress) {
    // Confirms that the press is allowed to start with; otherwise the refusals below could have
    // some other cause.
    ASSERT_TRUE(mayBegin());
    const auto& progress = ui->homeButtonForceProgress();
    ASSERT_TRUE(progress) << "a home button that reads force";
    progress->setPercentComplete(0.001);
    EXPECT_TRUE(mayBegin()) << "no more than 0.001 is no pressure";
    progress->setPercentComplete(0.01);
    EXPECT_FALSE(mayBegin());
    // Ending the interaction takes the pressure away again, so the 0.01 set above no longer
    // counts.
    progress->endInteraction(false);
    EXPECT_TRUE(mayBegin());

    ASSERT_TRUE(shell.run("rotate landscape-left").isOk());
    RunLoop::advance(2);
    // A device turned one way may give an interface named the other way, so either landscape value
    // is accepted.
    const auto landscape = shell.application()->orientation().activeInterfaceOrientation();
    ASSERT_TRUE(landscape == TKInterfaceOrientation::LandscapeLeft ||
                landscape == TKInterfaceOrientation::LandscapeRight);
    EXPECT_FALSE(mayBegin());
    ASSERT_TRUE(shell.run("rotate portrait-upside-down").isOk());
    RunLoop::advance(2);
    // A phone may decline to turn its interface upside down. The check is then skipped, because
    // the active orientation would not be the one being tested.
    if (shell.application()->orientation().activeInterfaceOrientation() ==
        TKInterfaceOrientation::PortraitUpsideDown) {
        EXPECT_TRUE(mayBegin()) << "either way up is portrait";
    }
}

// The tablet with weather, clock and camera opened in that order.
class KSUIControllerSwitchAppTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        RunLoop::advance(1.1);
        for (const std::string identifier : {"com.orvane.weather", "com.orvane.clock", "com.orvane.camera"}) {
            open(identifier);
        }
        ui = KSShellServices::current().homeScreen().uiController();
        // Catches a failed launch in open, whose own assertions can't stop this set-up.
        ASSERT_EQ(frontmost(), "com.orvane.camera");
    }

    KSTestShell shell;
    std::shared_ptr<KSUIController> ui;
};

// The list runs from the most recent: right goes to the application used
// before, left back again.
TEST_F(KSUIControllerSwitchAppTests, ProgrammaticSwitchesWalkTheListBothWays) {
    // The most recent comes first, so the list reads camera, clock, weather, and camera has
    // nothing before it.
    const auto list = ui->switchAppList();
    EXPECT_FALSE(list->applicationBundleIDBeforeBundleID("com.orvane.camera"));
    ui->programmaticSwitchAppGestureMoveToLeft();
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "com.orvane.camera") << "nothing before the most recent";
    ui->programmaticSwitchAppGestureMoveToRight();
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "com.orvane.clock");
    // Camera still stands before clock although clock is now in front. Had the switch moved clock
    // to the head of the list, the move to the left below would find nothing to go to.
    EXPECT_EQ(list->applicationBundleIDBeforeBundleID("com.orvane.clock"), "com.orvane.camera")
        << "the switch keeps the list";
    ui->programmaticSwitchAppGestureMoveToLeft();
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "com.orvane.camera");
}

TEST_F(KSUIControllerSwitchAppTests, NoSwitchWhileTheDeviceIsLocked) {
    ASSERT_TRUE(shell.run("press lock").isOk());
    RunLoop::advance(2);
    ui->programmaticSwitchAppGestureMoveToLeft();
    RunLoop::advance(5);
    // Two ways in are checked: the programmatic move starts no transaction, and the swipe
    // recognizer is not allowed to begin.
    EXPECT_FALSE(ui->switchAppGestureTransaction());
    EXPECT_FALSE(KSUIControllerTestApi::switchAppSystemGestureShouldBegin(
        *ui, *ui->switchAppSystemGestureRecognizer()));
}

// Typing that starts fails the multitasking gestures that run.
TEST_F(KSUIControllerSwitchAppTests, TypingThatStartsStopsARunningSwipe) {
    // Four fingers in a row moving sideways, where the pan templates put them.
    const auto injector = RWSTouchInjector::sharedInstance();
    std::vector<long> fingers;
    for (const double x : {200.0, 300.0, 400.0, 500.0}) {
        fingers.push_back(*injector->touchDown({x, 750}));
    }
    for (int step = 1; step <= 20; ++step) {
        // Time passes before each move, so the recognizer sees a movement spread over a third of a
        // second and not one jump.
        RunLoop::advance(1.0 / 60);
        for (std::size_t finger = 0; finger < fingers.size(); ++finger) {
            // All fingers share the same offset and keep their spacing of 100. The third finger at
            // step 5 is at 200 + 200 + 60 = 460, and after 20 steps each has moved 240.
            injector->touchMove(fingers[finger], {200.0 + 100.0 * finger + 12 * step, 750});
        }
    }
    const auto recognizer = ui->switchAppSystemGestureRecognizer();
    // The swipe must really be under way here, or the check after typing starts would pass without
    // having stopped anything.
    ASSERT_TRUE(ui->switchAppGestureTransaction());
    ASSERT_EQ(recognizer->state(), TKGestureRecognizerState::Changed);
    shell.application()->setTypingActive(true);
    EXPECT_NE(recognizer->state(), TKGestureRecognizerState::Changed);
    EXPECT_TRUE(recognizer->isEnabled()) << "enabled again for the next gesture";
    // The injector is a shared instance, so the touches are lifted even though the gesture has
    // already ended.
    for (const long finger : fingers) {
        injector->touchUp(finger);
    }
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "com.orvane.camera");
}

// Accessibility brings an application to the front through the workspace,
// the request marked as coming from it.
TEST(KSUIControllerAccessibilityTests, AccessibilityActivatesTheApplication) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options()));
    RunLoop::advance(1.1);
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.orvane.clock");
    ASSERT_TRUE(application);
    KSUIControllerTestApi::activateApplicationFromAccessibility(*KSShellServices::current().homeScreen().uiController(),
                                                                application);
    RunLoop::advance(10);
    EXPECT_EQ(frontmost(), "com.orvane.clock");
}

} // namespace
