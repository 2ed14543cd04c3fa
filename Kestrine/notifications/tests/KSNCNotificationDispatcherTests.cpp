#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"

#include "notifications/KSAlertingNotificationDestination.h"
#include "notifications/KSNCAlertingController.h"
#include "notifications/KSNCNotificationDispatcherDelegate.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationLegacyCarDestination.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "notifications/tests/KSNotificationsTesting.h"

#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSScreenScale.h"
#include "car/KSCorvidScreenManager.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerViewController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSLockScreenUnlockRequest.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "tidings/TDBulletinServer.h"
#include "usernotifications/NCBulletinNotificationSource.h"
#include "usernotifications/NCNotificationContentExtensions.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include "testsupport/KSTestNotificationHub.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

constexpr const char* kPasscode = "135790";

// The cover's lock-screen list: it takes every request and says whether it
// shows a content extension.
class CoverDestination final : public Object, public KSAlertingNotificationDestination {
public:
    std::string identifier() const override { return NCNotificationDestinationLockScreen; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        posted.push_back(request->notificationIdentifier());
    }
    void modifyNotificationRequest(const NCNotificationRequestRef&) override {}
    void withdrawNotificationRequest(const NCNotificationRequestRef&) override {}
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef&) const override {
        ++asked;
        return showsExtension;
    }

    std::shared_ptr<KSNCAlertingController> alertingController() const override {
        return _alertingController;
    }
    void setAlertingController(const std::shared_ptr<KSNCAlertingController>& controller) override {
        _alertingController = controller;
    }

    std::vector<std::string> posted;
    bool showsExtension = false;
    mutable int asked = 0;

private:
    std::shared_ptr<KSNCAlertingController> _alertingController;
};

// Records whether it was run.
class RecordingRunner final : public NCNotificationActionRunner {
public:
    void executeAction(const NCNotificationActionRef&, std::int64_t origin, const Value&,
                       const std::function<void(bool)>& completion) override {
        origins.push_back(origin);
        completion(true);
    }
    std::vector<std::int64_t> origins;
};

class KSNCNotificationDispatcherTests : public testing::Test {
protected:
    void SetUp() override {
        // The shell caches the main screen's scale at start; a lock lays out the legacy
        // lock screen's views, which round to it.
        KSCacheMainScreenScale();
        // The legacy lock screen: no cover controller.
        KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setUseFoyer(false);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        cover = std::make_shared<CoverDestination>();
        hub = KSNCNotificationDispatcher::withFoyerDestination(cover, KSTestNotificationHubServices());
    }
    // Lets a banner's transition under way end: it holds its view controllers until then.
    void TearDown() override { RunLoop::advance(2 * NCNotificationShortLookViewController::kTransitionDuration); }

    const std::shared_ptr<NCNotificationDispatcher>& library() const { return hub->dispatcher(); }
    bool enabled(const std::shared_ptr<NCNotificationDestination>& destination) const {
        return library()->isDestinationEnabled(destination);
    }
    static void post(std::string_view name) { NotificationCenter::defaultCenter()->post(std::string(name)); }
    static std::size_t sounds() { return SystemSoundServices::sharedInstance()->playRecords().size(); }
    // Whether an unlock of the UI was attempted (from that unlock source, when given: 10 for a
    // notification action, 4 for the notification centre), as the lock screen manager logs it.
    static bool unlockAsked(std::optional<int> source = std::nullopt) {
        const std::string attempt = "unlockUIFromSource:";
        return !TestEnvironment::logs()
                    .recordsContaining(source ? attempt + std::to_string(*source) + " " : attempt)
                    .empty();
    }

    // The user turns away the passcode entry an unlock request put up, if one is up.
    static void cancelPasscode() {
        const auto manager = KSShellServices::current().lock().lockScreenManager();
        if (manager->isPasscodeEntryAlertVisible()) {
            manager->setPasscodeVisibleAnimated(false, false);
            RunLoop::runUntilIdle();
        }
    }

    // Locks a device that has a passcode, its screen on: unlocking then needs the user.
    static void lockWithPasscode() {
        KSUserAuthenticationController::sharedInstance()->setPasscode(kPasscode);
        KSNotificationsTestLockUI();
        KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
            KSBacklightChangeSourceBoot);
        post(KSAggregateLockStateDidChangeNotification);
    }

    static NCNotificationActionRef action(bool requiresAuthentication, std::int64_t activationMode,
                                          std::int64_t behavior,
                                          std::shared_ptr<NCNotificationActionRunner> runner) {
        NCMutableNotificationAction mutableAction;
        mutableAction.identifier = "reply";
        mutableAction.requiresAuthentication = requiresAuthentication;
        mutableAction.activationMode = activationMode;
        mutableAction.behavior = behavior;
        mutableAction.actionRunner = std::move(runner);
        return NCNotificationAction::withMutableAction(std::move(mutableAction));
    }

    std::shared_ptr<CoverDestination> cover;
    std::shared_ptr<KSNCNotificationDispatcher> hub;
};

} // namespace

TEST_F(KSNCNotificationDispatcherTests, SetUpWiresTheControllersDestinationsAndSources) {
    EXPECT_EQ(KSShellServices::current().statusBar().statusBarStateAggregator()->quietModeStateAggregator(),
              hub->quietModeStateAggregator());
    EXPECT_EQ(library()->alertingController(), hub->alertingController());
    EXPECT_EQ(library()->delegate().lock(), hub->dispatcherDelegate());
    EXPECT_EQ(hub->dispatcherDelegate()->bannerDestination(), hub->bannerDestination());
    EXPECT_EQ(cover->alertingController(), hub->alertingController());
    EXPECT_EQ(hub->notificationCenterDestination()->alertingController(), hub->alertingController());
    EXPECT_EQ(hub->carDestination()->quietModeStateAggregator(), hub->quietModeStateAggregator());
    EXPECT_EQ(hub->notificationSource()->dispatcher(), library());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Updating active destinations [ deviceLocked: 0 lostMode: 0 roadlink: 0 lockScreenNotifications: 1 "
        "bannersActive : 1 ]"));
}

TEST_F(KSNCNotificationDispatcherTests, EnablesDestinationsByLockStateLostModeAndTheLockScreenCapability) {
    const auto lockManager = KSShellServices::current().lock().lockScreenManager();
    const auto session = std::make_shared<KSUserSessionController>();
    KSSceneManagerCoordinator::mainDisplaySceneManager()->policyAggregator()->_setUserSessionController(
        session);
    struct Case {
        const char* name;
        std::string_view trigger;
        bool lock;
        bool lost;
        bool loginSession;
        bool banners;
        bool cover;
    };
    // The lock is for good: the cases that lock come last.
    const Case cases[] = {
        {"unlocked", KSAggregateLockStateDidChangeNotification, false, false, false, true, true},
        {"lost", KSQuietModeStateChangedNotification, false, true, false, true, false},
        {"no lock-screen notifications", KSRoadlinkConnectedStatusChangedNotificationName, false, false, true,
         true, false},
        {"locked", KSAggregateLockStateDidChangeNotification, true, false, false, false, true},
        {"locked and lost", KSQuietModeStateChangedNotification, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        if (c.lock) {
            KSNotificationsTestLockUI();
        }
        lockManager->setInLostMode(c.lost);
        session->setLoginSession(c.loginSession);
        post(c.trigger);
        EXPECT_EQ(enabled(hub->bannerDestination()), c.banners) << c.name;
        EXPECT_EQ(enabled(cover), c.cover) << c.name;
        EXPECT_TRUE(enabled(hub->notificationCenterDestination())) << c.name;
        EXPECT_FALSE(library()->isDestinationRegistered(hub->carDestination())) << "no car screen can attach";
    }
}

TEST_F(KSNCNotificationDispatcherTests, WithoutACoverOnlyTheOtherDestinationsAreRegistered) {
    const auto alone =
        KSNCNotificationDispatcher::withFoyerDestination(nullptr, KSTestNotificationHubServices());
    EXPECT_TRUE(alone->dispatcher()->isDestinationRegistered(alone->notificationCenterDestination()));
    EXPECT_TRUE(alone->dispatcher()->isDestinationRegistered(alone->bannerDestination()));
    EXPECT_FALSE(alone->isNotificationContentExtensionVisible(
        NCNotificationRequest::withMutableRequest(KSNotificationsTestRequest("a"))));
}

TEST_F(KSNCNotificationDispatcherTests, ContentExtensionQueryStopsAtTheCover) {
    const auto request = NCNotificationRequest::withMutableRequest(KSNotificationsTestRequest("a"));
    EXPECT_FALSE(hub->isNotificationContentExtensionVisible(request));
    cover->showsExtension = true;
    EXPECT_TRUE(hub->isNotificationContentExtensionVisible(request));
    EXPECT_EQ(cover->asked, 2);
}

TEST_F(KSNCNotificationDispatcherTests, APostedBulletinAlertsAndReAlertsWhileLocked) {
    lockWithPasscode();
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "b1";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    bulletin->sound = TDSound{1007};
    bulletin->realertCount = 1;
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);

    EXPECT_EQ(cover->posted, std::vector<std::string>{"b1"});
    EXPECT_EQ(sounds(), 1u);
    RunLoop::advance(120.5);
    EXPECT_EQ(sounds(), 2u);
    RunLoop::advance(240);
    EXPECT_EQ(sounds(), 2u) << "one re-alert was asked for";

    TDBulletinServer::sharedInstance()->withdrawBulletinWithID("b1");
    EXPECT_EQ(hub->alertingController()->activeRequestWithRealerts(), nullptr);
}

TEST_F(KSNCNotificationDispatcherTests, APostedBulletinAlertsAtOnceWhileUnlocked) {
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "b1";
    bulletin->sectionID = "com.example.mail";
    bulletin->sound = TDSound{1007};
    bulletin->realertCount = 3;
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::runUntilIdle();
    EXPECT_EQ(sounds(), 1u) << "it alerts when its banner comes up";
    EXPECT_TRUE(hub->bannerDestination()->isPresentingBanner());
    EXPECT_TRUE(hub->alertingController()->realertTimers().empty());
}

TEST_F(KSNCNotificationDispatcherTests, ActionsThatNeedAuthenticationAskForAnUnlockFromTheirDestination) {
    lockWithPasscode();
    const auto request = NCNotificationRequest::withMutableRequest(KSNotificationsTestRequest("a"));
    struct Case {
        const char* name;
        bool requiresAuthentication;
        std::shared_ptr<NCNotificationDestination> destination;
        std::optional<int> unlockSource;
    };
    const Case cases[] = {
        {"no authentication", false, hub->bannerDestination(), std::nullopt},
        {"from the notification centre", true, hub->notificationCenterDestination(), 4},
        {"from a banner", true, hub->bannerDestination(), 10},
    };
    for (const auto& c : cases) {
        TestEnvironment::logs().clear();
        std::optional<bool> allowed;
        library()->destinationRequestsPermissionToExecuteAction(
            *c.destination,
            action(c.requiresAuthentication, NCMutableNotificationAction::Foreground, 0, nullptr), request,
            Value(), [&](bool answer) { allowed = answer; });
        RunLoop::runUntilIdle();
        if (!c.unlockSource) {
            EXPECT_EQ(allowed, true) << c.name;
            EXPECT_FALSE(unlockAsked()) << c.name;
            continue;
        }
        EXPECT_TRUE(unlockAsked(c.unlockSource)) << c.name;
        // The user turns the passcode away: the failed unlock is passed on.
        cancelPasscode();
        EXPECT_EQ(allowed, false) << c.name;
    }

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    std::optional<bool> allowed;
    library()->destinationRequestsPermissionToExecuteAction(
        *hub->bannerDestination(), action(true, NCMutableNotificationAction::Foreground, 0, nullptr), request,
        Value(), [&](bool answer) { allowed = answer; });
    EXPECT_EQ(allowed, true) << "an authenticated user is let through";
}

TEST_F(KSNCNotificationDispatcherTests, BeforeAnActionRunsTextInputWithoutABannerPresentsItModally) {
    lockWithPasscode();
    const auto request = NCNotificationRequest::withMutableRequest(KSNotificationsTestRequest("a"));
    const auto runner = std::make_shared<RecordingRunner>();
    const std::string modal =
        "Presenting modal banner for notification " + NCLogDigest("a") + " action reply on TKViewController";
    auto execute = [&](bool requiresAuthentication, std::int64_t mode, std::int64_t behavior) {
        TestEnvironment::logs().clear();
        std::optional<bool> ran;
        library()->destinationExecutesAction(*hub->notificationCenterDestination(),
                                             action(requiresAuthentication, mode, behavior, runner), request,
                                             Value(), [&](bool answer) { ran = answer; });
        RunLoop::runUntilIdle();
        cancelPasscode();
        return ran;
    };

    // Text input needing no authentication: the modal banner at once, and the action does not run.
    EXPECT_EQ(execute(false, NCMutableNotificationAction::Foreground, NCMutableNotificationAction::TextInput),
              false);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(modal));
    EXPECT_FALSE(unlockAsked());

    // Needing authentication: the banner waits for the unlock, which fails here.
    EXPECT_EQ(execute(true, NCMutableNotificationAction::Foreground, NCMutableNotificationAction::TextInput),
              false);
    EXPECT_TRUE(unlockAsked(10));
    EXPECT_FALSE(TestEnvironment::logs().containsMessage(modal));

    // With content extensions the text-input action runs like any other.
    NCNotificationContentExtensions::setSupported(true);
    EXPECT_EQ(execute(false, NCMutableNotificationAction::Background, NCMutableNotificationAction::TextInput),
              true);
    NCNotificationContentExtensions::setSupported(false);
    EXPECT_EQ(runner->origins,
              std::vector<std::int64_t>{KSNCNotificationDispatcherDelegate::kOriginNotificationCenter});
}

TEST_F(KSNCNotificationDispatcherTests, OnlyForegroundActionsUnlockBeforeRunning) {
    lockWithPasscode();
    const auto request = NCNotificationRequest::withMutableRequest(KSNotificationsTestRequest("a"));
    const auto runner = std::make_shared<RecordingRunner>();
    auto execute = [&](std::int64_t mode) {
        TestEnvironment::logs().clear();
        std::optional<bool> ran;
        library()->destinationExecutesAction(*hub->bannerDestination(), action(true, mode, 0, runner),
                                             request, Value(), [&](bool answer) { ran = answer; });
        RunLoop::runUntilIdle();
        cancelPasscode();
        return ran;
    };

    EXPECT_EQ(execute(NCMutableNotificationAction::Background), true);
    EXPECT_FALSE(unlockAsked()) << "only the permission step asks for it";
    EXPECT_EQ(execute(NCMutableNotificationAction::Foreground), false);
    EXPECT_TRUE(unlockAsked(10));

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    EXPECT_EQ(execute(NCMutableNotificationAction::Foreground), true);
    EXPECT_EQ(runner->origins,
              (std::vector<std::int64_t>{KSNCNotificationDispatcherDelegate::kOriginBanner,
                                         KSNCNotificationDispatcherDelegate::kOriginBanner}));
}

TEST_F(KSNCNotificationDispatcherTests, LaunchOriginsOfTheDestinations) {
    KSNCNotificationDispatcherDelegate delegate;
    EXPECT_EQ(delegate.launchOriginFromDestination(NCNotificationDestinationBanner), 3);
    EXPECT_EQ(delegate.launchOriginFromDestination(NCNotificationDestinationLockScreen), 4);
    EXPECT_EQ(delegate.launchOriginFromDestination(NCNotificationDestinationNotificationCenter), 1);
    EXPECT_EQ(delegate.launchOriginFromDestination(NCNotificationDestinationCorvid), 5);
    try {
        delegate.launchOriginFromDestination("elsewhere");
        ADD_FAILURE() << "an unknown destination is a programming error";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(), "Unknown destination elsewhere");
    }
}

TEST(KSNCNotificationDispatcherCoverTests, WithTheCoverTheLockScreenListIsTheCoversNotificationDispatcher) {
    const auto hub = KSNCNotificationDispatcher::make(KSTestNotificationHubServices());
    const auto foyer = KSShellServices::current().lock().lockScreenManager()->foyerViewController();
    ASSERT_NE(foyer, nullptr);
    const std::shared_ptr<NCNotificationDestination> list = foyer->notificationDispatcher();
    EXPECT_EQ(hub->foyerDestination(), list);
    EXPECT_EQ(foyer->notificationDispatcher()->alertingController(), hub->alertingController());
    EXPECT_TRUE(hub->dispatcher()->isDestinationEnabled(list));

    // A change of the cover's active behaviour is a trigger too.
    KSShellServices::current().lock().lockScreenManager()->setInLostMode(true);
    hub->foyerControllerDidChangeActiveBehavior(*foyer, foyer->activeBehavior());
    EXPECT_FALSE(hub->dispatcher()->isDestinationEnabled(list));
}
