/*
 * Boots a simulated shell in each test and checks what the screen, the lock and the proximity
 * sensor do around a call. The first two tests share lockedAtOnceAfterCallEnded, which ends a call
 * with or without a lock press and reads the lock state both before and after time moves on. The
 * other two bring an object near the sensor and watch the screen, then follow which client
 * identifier RWSProximitySensor names as the receiver of its events.
 */
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "rearward/RWSProximitySensor.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include <gtest/gtest.h>

namespace {

// Ends a call in the unlocked shell, with the screen on; answers whether the
// device locked at once, and checks it is locked in the end either way.
bool lockedAtOnceAfterCallEnded(bool forLockPress) {
    KSTestShell shell;
    EXPECT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
    const auto application = shell.application();
    // GoogleTest's ASSERT macros need a function that returns void, so a missing application is
    // handled by an early return here.
    if (!application)
        return false;
    const auto lockManager = KSShellServices::current().lock().lockScreenManager();
    EXPECT_FALSE(lockManager->isUILocked());
    application->lockAfterCall().lockAfterCallDidEndForLockPress(forLockPress);
    RunLoop::runUntilIdle();
    // Read after the work already due has run but before any time is advanced, so a lock that
    // waits for the fade still answers false.
    const bool lockedAtOnce = lockManager->isUILocked();
    // The fade runs exactly when the lock has not come yet: a lock press gives lockedAtOnce false
    // and a fade in progress, any other end gives true and no fade.
    EXPECT_EQ(KSShellServices::current().lock().screenFadeAnimationController()->isFadeOutAnimationInProgress(),
              !lockedAtOnce);
    // Three seconds outlast the fade, so both ways of ending the call must have reached the lock
    // by now.
    RunLoop::advance(3);
    EXPECT_TRUE(lockManager->isUILocked());
    return lockedAtOnce;
}

} // namespace

TEST(KestrineLockAfterCallTests, ALockPressThatEndedTheCallFadesTheScreenOutBeforeTheLock) {
    EXPECT_FALSE(lockedAtOnceAfterCallEnded(true));
}

TEST(KestrineLockAfterCallTests, ACallThatEndedOtherwiseLocksAtOnce) {
    EXPECT_TRUE(lockedAtOnceAfterCallEnded(false));
}

// An object held to the proximity sensor darkens the screen shortly after,
// and taking it away lights the screen again.
TEST(KestrineLockAfterCallTests, AnObjectNearTheProximitySensorTurnsTheScreenOffUntilItGoes) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto backlight = KSShellServices::current().backlight().backlightController();
    RWSHIDServicesRequestProximityDetectionMode(1);
    ASSERT_TRUE(shell.run("proximity near").isOk());
    RunLoop::advance(1);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Object is within proximity notification: TRUE"));
    EXPECT_FALSE(backlight->screenIsOn());
    ASSERT_TRUE(shell.run("proximity far").isOk());
    RunLoop::advance(1);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Object is within proximity notification: FALSE"));
    EXPECT_TRUE(backlight->screenIsOn());
}

// A foreground application whose scene asks for proximity events gets them;
// once it has left, the shell gets them only while it enabled them itself.
TEST(KestrineLockAfterCallTests, TheProximityEventsGoToTheApplicationInFrontThatAsksForThem) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    const auto sensor = RWSProximitySensor::sharedInstance();
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_TRUE(weatherly);
    ASSERT_TRUE(KSTestLaunch(weatherly));
    RunLoop::advance(5);
    // Being in front is not enough: until the scene asks for proximity events, the sensor has no
    // client.
    EXPECT_EQ(sensor->proximityEventsClient(), std::nullopt);

    const auto scene = weatherly->scenes().mainScene();
    ASSERT_TRUE(scene);
    // The value is 3, two mode bits set together. The client is compared on the next line without
    // running the loop, so the change has to take effect within this call.
    scene->client()->writeClientSettings(Value{{"ProximityDetectionModes", 1 | 2}});
    EXPECT_EQ(sensor->proximityEventsClient(), std::optional<std::string>("com.example.weatherly"));

    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(10);
    EXPECT_EQ(sensor->proximityEventsClient(), std::nullopt) << "gone with the application";
    // With no application asking, the shell's own identifier appears between these two calls and
    // goes with the second.
    application->lockAfterCall().setProximityEventsEnabled(true);
    EXPECT_EQ(sensor->proximityEventsClient(), std::optional<std::string>("com.orvane.kestrine"));
    application->lockAfterCall().setProximityEventsEnabled(false);
    EXPECT_EQ(sensor->proximityEventsClient(), std::nullopt);
}
