/*
 * Checks the services that the Kestrine object offers to, and takes from, the rest of the system:
 * launching by identifier, locale changes, accessory and traffic news, and notifications passed on
 * between the in-process and system-wide centers. The fixture boots a phone in SetUp and counts
 * in-process posts in one shared counter. Most tests cause a change from outside, run or advance
 * the loop, and then compare state and post count. The test of a refused session boots its own
 * shell, because the refusal has to be in place before the launch.
 */
#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "applications/KSApplication.h"
#include "testsupport/KSTestShell.h"
#include "testsupport/KestrineTestApi.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSNotifications.h"
#include "statusbar/KSBluetoothAccessoryBatteryMonitor.h"
#include "connections/TrafficWakeClientSession.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/CaptureLogSink.h"
#include "foundation/Locale.h"
#include "foundation/LogCapture.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSProcessAssertion.h"
#include "toolkit/TKStatusBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// An empty string stands for no application in front, so tests can compare the result directly in
// both cases.
std::string frontmost() {
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? application->bundleIdentifier() : "";
}

class KestrineServicesTests : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests use application
    // without checking it again.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
        application = shell.application();
    }

    // Counts the posts of an in-process notification from now on.
    int& count(const std::string& name) {
        // Each registration adds to the same member, so counting two names in one test would give
        // their sum. The reference returned stays live, which lets a caller keep it and see posts
        // that come later.
        NotificationCenter::defaultCenter()->addObserver(observer, name, nullptr,
                                                         [this](const Notification&) { ++posts; });
        return posts;
    }

    // Looks in the log capture that is running now and answers false when there is none, so it has
    // to be called between LogCapture::begin and LogCapture::end.
    bool logged(const std::string& text) const {
        const auto capture = LogCapture::current();
        return capture && capture->containsMessage(text);
    }

    // Members are destroyed in reverse order, so application gives up its reference before shell
    // goes.
    KSTestShell shell;
    std::shared_ptr<Kestrine> application;
    std::shared_ptr<Object> observer = std::make_shared<Object>();
    int posts = 0;
};

TEST_F(KestrineServicesTests, LaunchingByIdentifierOpensTheApplicationOrKeepsItInTheBackground) {
    // An identifier that no installed application has is answered with false.
    EXPECT_FALSE(application->launchApplicationWithIdentifierSuspended("com.example.none", false));
    ASSERT_TRUE(application->launchApplicationWithIdentifierSuspended("com.orvane.clock", true));
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "") << "a suspended launch stays off screen";
    // The application is already running from the suspended launch, so this call has to bring it
    // to the front.
    ASSERT_TRUE(application->launchApplicationWithIdentifierSuspended("com.orvane.clock", false));
    RunLoop::advance(5);
    EXPECT_EQ(frontmost(), "com.orvane.clock");
}

TEST_F(KestrineServicesTests, LocaleChangesAreTakenOnceASecondAfterTheLast) {
    const int& changes = count("KSCurrentLocaleDidChangeNotification");
    application->localeChanged();
    RunLoop::advance(0.5);
    application->localeChanged();
    RunLoop::advance(0.9);
    // By now 1.4 seconds have passed since the first change but 0.9 since the second. Nothing has
    // been posted, which shows that the second change started the wait again.
    EXPECT_EQ(changes, 0);
    RunLoop::advance(0.2);
    EXPECT_EQ(changes, 1);
    // Gives a leftover timer of the first change time to fire; the count must stay at one.
    RunLoop::advance(5);
    EXPECT_EQ(changes, 1);
}

TEST_F(KestrineServicesTests, TheAccessoryDaemonsExtendedModeIsFollowed) {
    const int& changes = count(Kestrine::kAccessoryExtendedModeDidChangeNotification);
    EXPECT_FALSE(application->xapIsInExtendedMode());
    const auto center = SystemNotificationCenter::sharedInstance();
    const std::string name = "com.orvane.accessoryd.extendedMode";
    // The mode travels as the state kept under the name. It is set before the post, so it is there
    // when the post makes the shell read it.
    center->setState(name, 1);
    center->post(name);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(application->xapIsInExtendedMode());
    EXPECT_EQ(changes, 1);
    center->setState(name, 2);
    center->post(name);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(application->xapIsInExtendedMode()) << "only state 1 is extended";
    EXPECT_EQ(changes, 2);
    // The lost connection makes the shell read the state again. It is still 2, so the mode stays
    // off and no third post is made.
    KestrineTestApi::xapServerConnectionDiedNotification(*application);
    RunLoop::runUntilIdle();
    EXPECT_EQ(changes, 2) << "a refresh without news changes nothing";
}

} // namespace

TEST_F(KestrineServicesTests, StatusValuesTakeANewLocaleOnceTheShellHasTakenTheChange) {
    const int& changes = count("KSCurrentLocaleDidChangeNotification");
    EXPECT_EQ(Kestrine::formattedDecimalStringForNumber(1234.5), "1,234.5");
    // The device's locale changes here, but the formatted strings keep the old one until the shell
    // takes the change, which happens between 0.5 and 1.1 seconds later.
    Locale::setCurrentLocale(Locale("de-DE"));
    RunLoop::advance(0.5);
    EXPECT_EQ(Kestrine::formattedDecimalStringForNumber(1234.5), "1,234.5") << "not before the change is taken";
    EXPECT_EQ(changes, 0);
    RunLoop::advance(0.6);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Kestrine::formattedDecimalStringForNumber(1234.5), "1.234,5");
    // Looks for the digits alone, as the spacing and place of the percent sign vary with the
    // locale.
    EXPECT_NE(Kestrine::formattedPercentStringForNumber(0.25).find("25"), std::string::npos);
    Locale::setCurrentLocale(Locale("de-DE"));
    RunLoop::advance(2);
    EXPECT_EQ(changes, 1) << "the same locale again is no change";
}

TEST_F(KestrineServicesTests, TrafficForARunningApplicationKeepsItAwakeAndAnUnknownProcessIsLogged) {
    // A wake request names a process, so the application must be running, though it need not be on
    // screen.
    ASSERT_TRUE(application->launchApplicationWithIdentifierSuspended("com.orvane.clock", true));
    RunLoop::advance(5);
    const auto clock = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.clock");
    ASSERT_TRUE(clock && clock->pid() > 0);
    const auto& session = application->trafficWakeSession();
    ASSERT_TRUE(session && session->hasCallbacks());

    LogCapture::begin();
    // The request for a known process must end in a hold on the application under the name looked
    // for below.
    session->simulateWakeRequestForPid(clock->pid());
    RunLoop::runUntilIdle();
    const auto holds = RWSProcessAssertion::validHoldsForBundleIdentifier("com.orvane.clock");
    EXPECT_TRUE(std::any_of(holds.begin(), holds.end(),
                            [](const auto& hold) { return hold.name == "SPD resume for incoming traffic"; }));

    // No application runs under this process number, so the request is logged and must not stop
    // the error after it from being handled.
    session->simulateWakeRequestForPid(999999);
    session->simulateError(5);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(logged("spd wakeup for nonexistent app: 999999"));
    EXPECT_TRUE(logged("spd error: 5"));
    LogCapture::end();
}

TEST(KestrineTrafficWakeTests, ARefusedSessionIsLoggedAndTheLaunchGoesOn) {
    // Set before the boot, since the session is created during the launch, and cleared at the end
    // because this static setting outlives the test's shell.
    TrafficWakeClientSession::setCreationError("No such service");
    LogCapture::begin();
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    EXPECT_EQ(shell.application()->trafficWakeSession(), nullptr);
    EXPECT_TRUE(LogCapture::current()->containsMessage("Could not create spd client session: No such service"));
    EXPECT_TRUE(shell.application()->hasFinishedLaunching());
    LogCapture::end();
    TrafficWakeClientSession::setCreationError(std::nullopt);
}

TEST_F(KestrineServicesTests, TheStatusBarAnimatesOnlyWhileTheScreenIsOn) {
    TKStatusBar& statusBar = TKStatusBar::applicationStatusBar();
    shell.run("press lock");
    RunLoop::advance(2);
    // Makes sure the lock press has put the screen out, as the next check would mean nothing with
    // the screen on.
    ASSERT_FALSE(KSShellServices::current().backlight().backlightController()->screenIsOn());
    EXPECT_FALSE(statusBar.persistentAnimationsEnabled());
    shell.run("press home");
    RunLoop::advance(2);
    EXPECT_TRUE(statusBar.persistentAnimationsEnabled());
}

TEST_F(KestrineServicesTests, AnUndimLetsTheNextLockReleaseLockUnlessTheButtonIsHeld) {
    application->lockAfterCall().setDontLockOnNextLockUp(true);
    // The flag is read on the next line without running the loop, so the observer has to clear it
    // within the post.
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightAboutToUndimNotification));
    EXPECT_FALSE(application->lockAfterCall().dontLockOnNextLockUp());

    // This leaves the button down, in which case the same post must keep the flag.
    shell.run("hold lock");
    application->lockAfterCall().setDontLockOnNextLockUp(true);
    NotificationCenter::defaultCenter()->post(std::string(KSBacklightAboutToUndimNotification));
    EXPECT_TRUE(application->lockAfterCall().dontLockOnNextLockUp()) << "the lock button is down";
}

TEST_F(KestrineServicesTests, NewsFromOtherPartsOfTheSystemReachesTheShell) {
    const auto systemCenter = SystemNotificationCenter::sharedInstance();
    int nowPlayingPosts = 0;
    // The handler is delivered through the main queue, so the count is read after the loop has
    // run. The in-process post below has to come out as this system-wide one.
    const int token = systemCenter->registerDispatch("com.orvane.kestrine.nowPlayingAppChanged", DispatchQueue::main(),
                                                     [&](int) { ++nowPlayingPosts; });
    NotificationCenter::defaultCenter()->post("KSMediaNowPlayingAppChangedNotification");
    RunLoop::runUntilIdle();
    EXPECT_EQ(nowPlayingPosts, 1);
    systemCenter->cancel(token);

    const int& policyChanges = count("KSPasscodePolicyChangedNotification");
    // The opposite direction: a change in the profile connection must arrive as an in-process
    // notification.
    PWProfileConnection::sharedConnection()->setEffectiveAutoLockTime(60);
    RunLoop::runUntilIdle();
    EXPECT_EQ(policyChanges, 1);
}

TEST_F(KestrineServicesTests, TheAccessoriesBatteryMonitorIsTheApplicationObjects) {
    EXPECT_EQ(application->bluetoothBatteryMonitor(),
              KSShellServices::current().statusBar().bluetoothAccessoryBatteryMonitorIfExists());
    // Without this check the comparison above would also pass with both sides null.
    EXPECT_NE(application->bluetoothBatteryMonitor(), nullptr);
}
