#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightControllerTestApi.h"
#include "base/KSShellServices.h"

#include "backlight/tests/KSBacklightTesting.h"
#include "base/KSDefaults.h"
#include "core/Kestrine.h"
#include "cover/KSFoyerViewController.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineservices/KSSAutolockTimer.h"
#include "lock/KSLockScreenManager.h"
#include "rearward/RWSHistory.h"
#include "simulator/SimulatedPowerSource.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/RadlCallCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using KSBacklightTesting::factorRequests;

// The launched shell of a phone with the cover as its lock screen, locked,
// and the screen woken on the cover.
class KSBacklightFoyerInTheShellTests : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(true)));
        application = shell.application();
        const auto manager = KSShellServices::current().lock().lockScreenManager();
        cover = manager->foyerViewController();
        ASSERT_TRUE(cover);
        controller = KSShellServices::current().backlight().backlightController();
        // As the lock button locks: the screen goes dark first.
        controller->setBacklightFactor(0.0F, KSBacklightChangeSourceLockButton);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_TRUE(manager->isUILocked());
        controller->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceLockButton);
        cover->setInScreenOffModeForAutoUnlock(false, false);
        RunLoop::runUntilIdle();
        ASSERT_TRUE(controller->screenIsOn());
        RWSHistory::sharedInstance()->removeAllRecords();
    }

    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<KSFoyerViewController> cover;
    std::shared_ptr<KSBacklightController> controller;
};

TEST_F(KSBacklightFoyerInTheShellTests, TheCoversIdleTimerTurnsTheScreenOff) {
    const auto system = SystemNotificationCenter::sharedInstance();
    const int autoLock = system->registerCheck(KSSAutolockTimerExternalChangeNotification);
    system->check(autoLock);
    // Untouched, the cover's idle timer expires after its 6 s: the screen
    // fades out, and the device stays locked.
    RunLoop::advance(5.9);
    EXPECT_TRUE(controller->screenIsOn());
    EXPECT_TRUE(factorRequests().empty());
    RunLoop::advance(1);
    EXPECT_EQ(factorRequests(), (std::vector<std::pair<double, double>>{{0.0, 0.5}}));
    EXPECT_FALSE(controller->screenIsOn());
    EXPECT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    EXPECT_TRUE(system->check(autoLock));
    EXPECT_EQ(system->getState(autoLock), 1u) << "the lock screen's own timer";
    system->cancel(autoLock);
}

// The home button's press is itself a user event of the event server: waking
// the dark cover with it must leave the cover's idle timer armed, not swap it
// for the unlocked device's 40 s dim.
TEST_F(KSBacklightFoyerInTheShellTests, AHomePressThatWakesTheDarkCoverLetsItsIdleTimerRunOut) {
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    ASSERT_TRUE(shell.run("press lock").isOk());
    RunLoop::advance(1);
    ASSERT_FALSE(controller->screenIsOn());
    ASSERT_TRUE(shell.run("press home").isOk());
    RunLoop::advance(1);
    ASSERT_TRUE(controller->screenIsOn());
    ASSERT_TRUE(manager->isUILocked());
    RWSHistory::sharedInstance()->removeAllRecords();
    RunLoop::advance(3);
    EXPECT_TRUE(factorRequests().empty());
    // A touch on the cover is another user event: the timer starts again.
    ASSERT_TRUE(shell.run("touch 180 300").isOk());
    RunLoop::advance(5.5);
    EXPECT_TRUE(controller->screenIsOn()) << "the touch restarted the cover's 6 s";
    RunLoop::advance(2);
    EXPECT_EQ(factorRequests(), (std::vector<std::pair<double, double>>{{0.0, 0.5}}));
    EXPECT_FALSE(controller->screenIsOn());
    EXPECT_TRUE(manager->isUILocked());
}

TEST_F(KSBacklightFoyerInTheShellTests, UnlockedTheDeviceDimsThenLocksWhenLeftAlone) {
    // The cover's idle timer switches the shared user-event timer off as the
    // cover goes; the controller's own timer takes over: a dim 40 s after the
    // last user event, the lock 20 s later.
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    ASSERT_TRUE(manager->unlockUIFromSourceWithOptions(KSUnlockSource::HomeButton, {}));
    RunLoop::advance(1);
    ASSERT_FALSE(manager->isUILocked());
    RWSHistory::sharedInstance()->removeAllRecords();
    RunLoop::advance(30);
    EXPECT_TRUE(factorRequests().empty());
    RunLoop::advance(10);
    ASSERT_EQ(factorRequests().size(), 1u);
    EXPECT_NEAR(factorRequests().front().first, 0.05, 1e-6);
    EXPECT_FALSE(manager->isUILocked());
    RunLoop::advance(21);
    ASSERT_EQ(factorRequests().size(), 2u);
    EXPECT_EQ(factorRequests().back().first, 0.0);
    EXPECT_FALSE(controller->screenIsOn());
    EXPECT_TRUE(manager->isUILocked());
}

TEST_F(KSBacklightFoyerInTheShellTests, WithAutoDimmingOffTheCoversIdleTimerLeavesTheScreenLit) {
    UserDefaults::forDomain(std::string(KSDefaultsDomain))->setObjectForKey(true, "disableAutoDim");
    controller->autoLockPrefsChanged();
    RunLoop::runUntilIdle();
    RWSHistory::sharedInstance()->removeAllRecords();
    RunLoop::advance(30);
    EXPECT_TRUE(factorRequests().empty());
    EXPECT_TRUE(controller->screenIsOn());
}

TEST_F(KSBacklightFoyerInTheShellTests, PluggedInWhenToldSoTheScreenNeitherDimsNorLocks) {
    UserDefaults::forDomain(std::string(KSDefaultsDomain))
        ->setObjectForKey(true, "dontDimOrLockWhileConnectedToPower");
    controller->autoLockPrefsChanged();
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSBacklightControllerTestApi::nextIdleTimeDuration(*controller), 40);
    EXPECT_EQ(KSBacklightControllerTestApi::nextLockTimeDuration(*controller), 60);
    SimulatedPowerSource::sharedInstance()->setExternalPowerConnected(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSBacklightControllerTestApi::nextIdleTimeDuration(*controller), -1);
    EXPECT_EQ(KSBacklightControllerTestApi::nextLockTimeDuration(*controller), -1);
}

// Music keeps a plugged-in device from locking unless it drives a car's
// screen; a call on the speaker or the receiver, or a video call, keeps any
// device from locking. Each case is undone before the next.
TEST_F(KSBacklightFoyerInTheShellTests, MusicOnPowerAndCallsKeepTheDeviceFromLocking) {
    const auto media = KSShellServices::current().statusBar().mediaControllerIfExists();
    ASSERT_TRUE(media);
    const auto power = SimulatedPowerSource::sharedInstance();
    const auto calls = RadlCallCenter::sharedInstance();
    const auto conference = KSShellServices::current().telephony().conferenceManager();
    const auto settle = [] { RunLoop::runUntilIdle(); };
    const auto callOn = [&](const std::string& route) {
        calls->pickableRoutes = {{.name = route, .picked = true}};
        calls->placeCall("555-0123");
    };
    const auto endCall = [&] {
        calls->disconnectAllCalls();
        calls->pickableRoutes.clear();
    };
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> tearDown;
        double lock;
    } cases[] = {
        {"music, on battery", [&] { media->setPlaying(true); }, [&] { media->setPlaying(false); }, 60},
        {"music, plugged in",
         [&] {
             media->setPlaying(true);
             power->setExternalPowerConnected(true);
         },
         [&] {
             media->setPlaying(false);
             power->setExternalPowerConnected(false);
         },
         -1},
        {"music, plugged in, a car's screen attached",
         [&] {
             media->setPlaying(true);
             power->setExternalPowerConnected(true);
             ASSERT_TRUE(shell.run("attach car").isOk());
         },
         [&] {
             ASSERT_TRUE(shell.run("detach car").isOk());
             media->setPlaying(false);
             power->setExternalPowerConnected(false);
         },
         60},
        {"a call on the receiver", [&] { callOn("Receiver"); }, endCall, -1},
        {"a call on the speaker", [&] { callOn("Speaker"); }, endCall, -1},
        {"a call on a headset", [&] { callOn("Headphones"); }, endCall, 60},
        {"a video call", [&] { conference->setInVidlink(true); }, [&] { conference->setInVidlink(false); }, -1},
    };
    for (const auto& testCase : cases) {
        testCase.setUp();
        settle();
        EXPECT_EQ(KSBacklightControllerTestApi::nextLockTimeDuration(*controller), testCase.lock) << testCase.name;
        testCase.tearDown();
        settle();
        EXPECT_EQ(KSBacklightControllerTestApi::nextLockTimeDuration(*controller), 60) << "after " << testCase.name;
    }
}

} // namespace
