/*
 * Exercises the notification features against the simulated device and the shell's real services:
 * the local bulletin gateway, the system state provider and the clock notification manager. The
 * tests drive the run loop by hand, because publishing and scheduling finish their work there, and
 * then read the results from the bulletin server, the provider, the captured logs or the posted
 * notifications. Order matters within each test, since the services keep their state from one step
 * to the next.
 */
#include "base/KSShellServices.h"
#include "notifications/KSBulletinLocalObserverGateway.h"
#include "notifications/KSClockNotificationManager.h"
#include "notifications/KSUserNotificationSystemStateProvider.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "backlight/KSBacklightController.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "simulator/DeviceProfile.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedTimerManager.h"
#include "tidings/TDBulletinServer.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TDBulletinRef bulletin(const std::string& identifier) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = "com.example.mail";
    return made;
}

// The info dictionary is taken by value so that the identifier can be added to it; a test passes
// only the keys it cares about.
ApplicationProfile application(const std::string& bundleIdentifier, Value::Dictionary info) {
    ApplicationProfile profile;
    profile.bundleIdentifier = bundleIdentifier;
    profile.type = 2;
    profile.sdkVersion = "17.0";
    info[std::string(ApplicationProfile::kBundleIdentifierKey)] = Value(bundleIdentifier);
    profile.infoDictionary = Value(std::move(info));
    return profile;
}

// No alarm leaves the key out of the user info, while an empty string puts the key in without
// naming an alarm. The tests need both forms. The default date is an hour ahead, well beyond the
// 61 seconds the clock test advances, so such a request stays pending.
UserNotificationRequestRef clockRequest(const std::string& identifier, std::optional<std::string> alarm,
                                        std::optional<Date> date = Date::now().dateByAddingTimeInterval(3600)) {
    Value userInfo = Value::Dictionary();
    if (alarm) {
        userInfo.set(std::string(kClockAlarmIdentifierKey), Value(*alarm));
    }
    return std::make_shared<const UserNotificationRequest>(identifier, "Clock", "", userInfo, date);
}

} // namespace

TEST(KSBulletinGlueTests, TheLocalGatewayTakesBulletinsOnlyWhileTheScreenIsOnAndUnlocked) {
    struct Case {
        const char* name;
        bool screenOn;
        bool locked;
        bool presented;
    };
    // The locked case has to stay last: the loop locks the UI but never unlocks it, so a case
    // placed after it would run locked whatever its own flag said.
    const std::vector<Case> cases = {
        {"on and unlocked", true, false, true},
        {"off and unlocked", false, false, false},
        {"on but locked", true, true, false},
    };
    int number = 0;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Set in every round, because the second case turns the screen off and the third needs it
        // on again.
        KSShellServices::current().backlight().backlightController()->setBacklightFactor(
            testCase.screenOn ? 1.0F : 0.0F, KSBacklightChangeSourceNotification);
        if (testCase.locked) {
            KSNotificationsTestLockUI();
        }
        const auto gateway = KSShellServices::current().notifications().bulletinLocalObserverGateway();
        ASSERT_TRUE(gateway->tdObserver()->isGateway());
        EXPECT_EQ(gateway->tdObserver()->observerFeed(), 159u);
        // A new identifier each round, bulletin-1 to bulletin-3, so that a reply left from an
        // earlier case cannot be read as this one's.
        const std::string identifier = "bulletin-" + std::to_string(++number);
        TDBulletinServer::sharedInstance()->publishBulletin(bulletin(identifier), TDObserverFeedNotifications);
        // Lets the published bulletin reach the gateway and the reply come back before it is read.
        RunLoop::runUntilIdle();
        EXPECT_EQ(TDBulletinServer::sharedInstance()->gatewayReplyForBulletinID(identifier,
                                                                               std::string(TDLocalGatewayName)),
                  testCase.presented);
    }
}

TEST(KSBulletinGlueTests, TheSystemStateProviderAnswersFromTheApplicationRegistry) {
    DeviceProfile device;
    device.applications = {
        application("com.example.news",
                    {{"TKBackgroundModes", Value::array({"remote-notification"})},
                     {std::string(ApplicationProfile::kBundleDisplayNameKey), Value("News")}}),
        application("com.example.notes", {}),
    };
    // The device's applications and the info factory are both set up before the registry is first
    // made further down.
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSUserNotificationSystemStateProvider provider;
    // Both applications are already on the device here, so this false comes from the missing
    // registry and not from a missing application.
    EXPECT_FALSE(provider.isApplicationInstalled("com.example.news")) << "the registry does not exist yet";

    // Called for its effect: it makes the registry, which the provider itself never does. The same
    // question then turns from false to true.
    KSShellServices::current().applications().applicationController();
    EXPECT_TRUE(provider.isApplicationInstalled("com.example.news"));
    EXPECT_TRUE(provider.isRemoteNotificationBackgroundModeSupportedForApplication("com.example.news"));
    // The profile declares remote-notification as its single background mode, and that is enough
    // for background refresh as well.
    EXPECT_TRUE(provider.isBackgroundAppRefreshSupportedForApplication("com.example.news"));
    EXPECT_FALSE(provider.isRemoteNotificationBackgroundModeSupportedForApplication("com.example.notes"));
    EXPECT_EQ(provider.displayNameForApplication("com.example.news"), "News");
    // The second application has no display name in its info dictionary, so the provider is
    // compared with the application's own answer instead of a fixed text.
    EXPECT_EQ(provider.displayNameForApplication("com.example.notes"),
              KSShellServices::current()
                  .applications().applicationController()
                  ->applicationWithBundleIdentifier("com.example.notes")
                  ->displayName());
    EXPECT_FALSE(provider.isApplicationRestricted("com.example.notes"));

    // An application the registry does not know.
    const std::string unknown = "com.example.gone";
    EXPECT_FALSE(provider.isApplicationInstalled(unknown));
    EXPECT_FALSE(provider.isSystemApplication(unknown));
    EXPECT_FALSE(provider.shouldUseDefaultDataProviderForBundleIdentifier(unknown));
    EXPECT_EQ(provider.displayNameForApplication(unknown), std::nullopt);
    EXPECT_FALSE(provider.shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(unknown));
    EXPECT_TRUE(provider.shouldShowUserNotificationPermissionAlertForBundleIdentifier(unknown));
    // Only a periodicals application is throttled.
    std::uint64_t count = 3;
    std::int64_t day = 7;
    EXPECT_FALSE(provider.isPaperhallApplication("com.example.news"));
    EXPECT_FALSE(
        provider.shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay("com.example.news", Date::now(),
                                                                                        count, day));
    // Both variables started from values other than zero, so a reset would show here as well as an
    // increment.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(day, 7);

    const auto server = UserNotificationServer::sharedInstance();
    EXPECT_TRUE(server->startWithSystemStateProvider(std::make_shared<KSUserNotificationSystemStateProvider>()));
    // A second, separate provider is refused too: the server accepts one start, whichever object
    // it is given.
    EXPECT_FALSE(server->startWithSystemStateProvider(std::make_shared<KSUserNotificationSystemStateProvider>()))
        << "started once";
}

TEST(KSBulletinGlueTests, TheClockManagerFollowsTheClocksPendingAlarms) {
    const auto manager = KSShellServices::current().notifications().clockNotificationManager();
    // Lets the manager finish its start before the observers below are added, so the list they
    // fill begins with the first request.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Update status bar: alarm=NO")) << "at start";

    // Both observers write to one list, so the final comparison also checks the order of changes
    // and firings between them.
    std::vector<std::string> seen;
    const auto center = NotificationCenter::defaultCenter();
    const auto changed = center->addObserverForName(
        std::string(KSClockScheduledNotificationsDidChangeNotification), nullptr, nullptr,
        [&](const Notification& notification) {
            // Records the number of pending requests and whether the status bar had been told of
            // an alarm by then. The log keeps its messages, so once the alarm is shown each later
            // change reads as after.
            seen.push_back("changed " + std::to_string(notification.userInfo()[KSClockNotificationRequestssKey].count()) +
                           (TestEnvironment::logs().containsMessage("Update status bar: alarm=YES") ? " after"
                                                                                                      : " before"));
        });
    const auto fired =
        center->addObserverForName(std::string(KSClockAlarmsDidFireNotification), nullptr, nullptr,
                                   [&](const Notification& notification) {
                                       const auto& delivered = notification.userInfo()[KSClockNotificationKey];
                                       const auto first = delivered[0].objectValueAs<UserNotification>();
                                       // An entry of another type is recorded as a question mark,
                                       // so the comparison fails readably instead of following a
                                       // null pointer.
                                       seen.push_back("fired " + (first ? first->request()->identifier() : "?"));
                                   });

    // Timers, and an entry that names no alarm, leave the item off.
    manager->addNotificationRequestWithCompletionHandler(clockRequest("timer", std::nullopt), nullptr);
    manager->addNotificationRequestWithCompletionHandler(clockRequest("blank", std::string()), nullptr);
    // A null request is ignored: it adds no entry to the list, which goes straight from changed 2
    // to changed 3.
    manager->addNotificationRequestWithCompletionHandler(nullptr, nullptr);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(TestEnvironment::logs().containsMessage("Update status bar: alarm=YES"));

    manager->addNotificationRequestWithCompletionHandler(clockRequest("wake", std::string("alarm-1"),
                                                                      Date::now().dateByAddingTimeInterval(60)),
                                                         nullptr);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Update status bar: alarm=YES"));
    // One second past the alarm's date of 60 seconds ahead, so it fires, while the requests dated
    // an hour ahead stay pending.
    RunLoop::advance(61);
    // Without an identifier nothing is removed and no change is posted; only the removal of the
    // timer counts.
    manager->removePendingNotificationRequestsWithIdentifier(std::nullopt);
    manager->removePendingNotificationRequestsWithIdentifier(std::string("timer"));
    RunLoop::runUntilIdle();

    // Three additions give the counts 1, 2 and 3. The third still reads before, so the change is
    // posted ahead of the status bar update. The firing is heard first and then takes the alarm
    // off the pending list, leaving 2, and removing the timer leaves 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"changed 1 before", "changed 2 before", "changed 3 before",
                                              "fired wake", "changed 2 after", "changed 1 after"}));
    // Five updates, one for each changed entry above; the firing itself, the null request and the
    // removal without an identifier add none.
    EXPECT_EQ(SimulatedTimerManager::timerShortcutItemUpdateCount(), 5u);
    // The observers refer to the local list, so they must be gone before the test returns.
    center->removeObserver(changed);
    center->removeObserver(fired);
}
