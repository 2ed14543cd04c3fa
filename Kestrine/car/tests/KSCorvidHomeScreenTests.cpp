#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "alerts/KSAlert.h"
#include "car/KSCorvidBulletinBannerItem.h"
#include "car/KSCorvidNotificationViewController.h"
#include "car/KSCorvidNotificationWindow.h"
#include "car/KSCorvidNowPlayingController.h"
#include "car/KSCorvidNowPlayingWindow.h"
#include "car/KSCorvidScreenFocusController.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"
#include "kestrineui/KSUIBannerContext.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationLegacyCarDestination.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/RunLoop.h"
#include "testsupport/KSTestNotificationHub.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationShortLookViewController.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace KSCorvidTesting;

const std::string kMusicService = KSCorvidNowPlayingController::kServiceBundleIdentifier;

// The music UI service's car screen: it records the states it is asked to show.
class NowPlayingServiceViewController final : public TKServiceViewController,
                                              public KSSUICarDisplayNowPlayingInterface {
public:
    // Both lists grow by one on every call, so the same index in each belongs to the same request.
    // A missing context or state name is recorded as "(none)" and a missing context as an empty
    // bundle identifier, which lets a test see the call without dereferencing null.
    void switchToState(const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) override {
        states.push_back(context && context->stateName() ? *context->stateName() : std::string("(none)"));
        bundleIdentifiers.push_back(context ? context->associatedBundleIdentifier() : std::string());
    }
    std::vector<std::string> states;
    std::vector<std::string> bundleIdentifiers;
};

// A phone with car applications and the music UI service, and a car
// connected to it.
class KSCorvidHomeScreenTests : public KSCorvidPhoneWithCarApplications {
protected:
    // The order matters. The service's profile joins the extra applications before the base class
    // sets the phone up, and its view controller class is registered before the car is plugged in,
    // so that the connection can already find it. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        ApplicationProfile service;
        service.bundleIdentifier = kMusicService;
        service.infoDictionary =
            Value{{std::string(ApplicationProfile::kBundleIdentifierKey), Value(kMusicService)}};
        service.entitlements = Value::Dictionary();
        service.bundlePath = "/Applications/" + kMusicService;
        extraApplications.push_back(service);
        KSCorvidPhoneWithCarApplications::SetUp();
        // The factory keeps a reference to what it makes in the fixture, so a test can inspect the
        // very controller the service handed out.
        TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
            kMusicService, KSCorvidNowPlayingController::kServiceViewControllerClassName, [this] {
                auto made = std::make_shared<NowPlayingServiceViewController>();
                served.push_back(made);
                return made;
            });
        controller = plugInCar();
        RunLoop::advance(5);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
    }
    // Lets a phone banner's transition under way end.
    void TearDown() override { RunLoop::advance(2 * NCNotificationShortLookViewController::kTransitionDuration); }

    // Null when there is no notification controller, as after a lock-out, so tests assert on it
    // before use.
    std::shared_ptr<KSCorvidNotificationViewController> presenter() const {
        return std::dynamic_pointer_cast<KSCorvidNotificationViewController>(controller->notificationController());
    }
    // Gives the identifier of the bulletin in the current banner. An empty string means that there
    // is no banner, or that its item isn't a bulletin.
    static std::string shownOn(const KSCorvidNotificationViewController& presenter) {
        const auto context = presenter.currentContext();
        const auto item =
            context ? std::dynamic_pointer_cast<KSCorvidBulletinBannerItem>(context->item()) : nullptr;
        return item ? item->bulletin()->bulletinID : std::string();
    }
    // Tells whether the banner window has a claim on focus at all, not whether that claim is the
    // winning one.
    bool bannerHoldsFocus() const {
        const auto& assertions = controller->focusController()->assertions();
        return std::any_of(assertions.begin(), assertions.end(), [](const auto& assertion) {
            return assertion->name() == KSCorvidNotificationWindow::kFocusReason;
        });
    }

    std::shared_ptr<KSCorvidScreenController> controller;
    // In the order they were made, so the first is the one created for the connection.
    std::vector<std::shared_ptr<NowPlayingServiceViewController>> served;
};

} // namespace

// Follows one bulletin both ways: publishing it shows the window and claims focus, and withdrawing
// it undoes both.
TEST_F(KSCorvidHomeScreenTests, ABulletinThroughTheDispatcherBecomesACarBanner) {
    const auto presenter = this->presenter();
    ASSERT_NE(presenter, nullptr) << "the banner presenter is made with the home screen";
    const auto window = controller->notificationWindow();
    EXPECT_EQ(window->notificationViewController(), presenter);
    EXPECT_EQ(window->focusController(), controller->focusController());
    EXPECT_FALSE(presenter->isSuspended()) << "banners are held back only until the car connects";
    EXPECT_TRUE(window->isHidden()) << "no banner yet";

    const auto hub =
        KSNCNotificationDispatcher::withFoyerDestination(nullptr, KSTestNotificationHubServices());
    // The car destination has to be registered before the bulletin is published, or the dispatcher
    // has no route to the car.
    ASSERT_TRUE(hub->dispatcher()->isDestinationRegistered(hub->carDestination()));
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "b1";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch?";
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::runUntilIdle();
    // This is the link between the two halves: the destination's delegate is the presenter's own
    // banner source.
    EXPECT_EQ(hub->carDestination()->tdObserverDelegate(), presenter->_bulletinBannerSource());
    EXPECT_EQ(shownOn(*presenter), "b1");
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(bannerHoldsFocus());

    TDBulletinServer::sharedInstance()->withdrawBulletinWithID("b1");
    RunLoop::runUntilIdle();
    // The presenter lets go of the banner as soon as the withdrawal is handled, while the window
    // and its focus claim last until the transition ends.
    EXPECT_EQ(shownOn(*presenter), "");
    // The window hides once the banner has faded out.
    RunLoop::advance(KSCorvidNotificationViewController::kTransitionDuration);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(bannerHoldsFocus());
}

// Checks first that window, controller, scene and host manager refer to one another, then the
// wait, then the state the service is asked to show for different launch origins.
TEST_F(KSCorvidHomeScreenTests, TheNowPlayingWaitAnswersWhenTheCarsNowPlayingComes) {
    const auto window = controller->nowPlayingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rootViewController(), controller->nowPlayingController());
    EXPECT_EQ(window->corvidWindowDelegate(), controller);
    ASSERT_NE(controller->nowPlayingScene(), nullptr);
    EXPECT_EQ(window->scene(), controller->nowPlayingScene());
    EXPECT_EQ(controller->nowPlayingSceneHostManager(), controller->nowPlayingScene()->hostManager());
    EXPECT_EQ(window->contextHostManager(), controller->nowPlayingSceneHostManager());

    std::vector<bool> answers;
    controller->notifyWhenNowPlayingIsActiveWithTimeout([&](bool active) { answers.push_back(active); }, 10);
    // Only 3 of the 10 seconds pass, so the answer comes from now playing becoming active and not
    // from the timeout. Comparing the whole list also catches a second answer.
    RunLoop::advance(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Exactly one controller was served, which makes the uses of served[0] below valid.
    ASSERT_EQ(served.size(), 1u);

    struct Case {
        const char* name;
        // No value means the launch came from no icon, and the setting is then given an empty
        // Value.
        std::optional<std::string> leaf;
        const char* state;
    };
    for (const Case& c : std::vector<Case>{{"from the now-playing icon", std::string(KSCorvidNowPlayingIdentifier),
                                            "nowplaying"},
                                           {"from its own icon", std::string(kPodcasts), "current"},
                                           {"from no icon", std::nullopt, "current"}}) {
        SCOPED_TRACE(c.name);
        const auto podcasts =
            KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kPodcasts));
        podcasts->setObjectForActivationSetting(c.leaf ? Value(*c.leaf) : Value(),
                                                kKSAppActivationSettingFromIconWithLeafIdentifier);
        // The leaf identifier picks the state: the now-playing icon's gives "nowplaying", while
        // Podcasts' own icon or none gives "current". The associated application is Podcasts in
        // all three cases.
        controller->setNowPlayingForWorkspaceApplication(podcasts);
        RunLoop::runUntilIdle();
        ASSERT_FALSE(served[0]->states.empty());
        // Only the latest entry is compared, because the list keeps what earlier passes recorded.
        EXPECT_EQ(served[0]->states.back(), c.state);
        EXPECT_EQ(served[0]->bundleIdentifiers.back(), kPodcasts);
    }
}

// The scene's backgrounded setting follows whether any layer is left, not which one.
TEST_F(KSCorvidHomeScreenTests, TheNowPlayingSceneIsInTheForegroundWhileItHasLayers) {
    const auto scene = controller->nowPlayingScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->settings()->isBackgrounded()) << "the shown now-playing window's layer is in it";
    // Hiding the window takes its layer out, so the steps below start from an empty scene.
    controller->nowPlayingWindow()->setHidden(true);
    ASSERT_TRUE(scene->settings()->isBackgrounded()) << "no layer left";
    const auto first = std::make_shared<WKSceneLayer>(0);
    const auto second = std::make_shared<WKSceneLayer>(1);
    scene->layerManager()->addLayer(first);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    // The second layer goes in before the first comes out, so the count runs 1, 2, 1, 0 and the
    // scene is backgrounded only at the end.
    scene->layerManager()->addLayer(second);
    scene->layerManager()->removeLayer(first);
    EXPECT_FALSE(scene->settings()->isBackgrounded()) << "a layer is left";
    scene->layerManager()->removeLayer(second);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
}

// The scene identifier and the window are taken beforehand, since the controller no longer gives
// them out once locked out. Holding the window also lets the test see that it dropped its host
// manager.
TEST_F(KSCorvidHomeScreenTests, ALockOutTakesTheBannersAndNowPlayingDown) {
    const std::string sceneIdentifier = controller->nowPlayingScene()->identifier();
    const auto window = controller->nowPlayingWindow();
    // Changing the authentication comes first, as the update reads it to decide on the lock-out.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    controller->_updateLockOutMode();
    ASSERT_EQ(controller->state(), KSCorvidScreenControllerState::LockedOut);
    EXPECT_EQ(controller->notificationController(), nullptr);
    EXPECT_EQ(controller->notificationWindow(), nullptr);
    EXPECT_EQ(controller->nowPlayingController(), nullptr);
    EXPECT_EQ(controller->nowPlayingWindow(), nullptr);
    EXPECT_EQ(controller->nowPlayingSceneHostManager(), nullptr);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier(sceneIdentifier), nullptr);
    EXPECT_EQ(window->contextHostManager(), nullptr) << "its scene has gone";

    std::vector<bool> answers;
    controller->notifyWhenNowPlayingIsActiveWithTimeout([&](bool active) { answers.push_back(active); }, 10);
    // The run loop isn't turned between the request and this check, so the callback must have run
    // inside the call. Waiting out the 10 seconds would leave the list empty here.
    EXPECT_EQ(answers, std::vector<bool>{false}) << "at once with no now playing";
}

// There are two separate reasons to hold banners back, and each is raised and cleared in turn. For
// the alert, both its setting at the moment it goes on top and later changes to it count.
TEST_F(KSCorvidHomeScreenTests, BannersAreHeldBackWhileTheTopDisplaySuppressesThemOrTheAssistantShows) {
    const auto presenter = this->presenter();
    ASSERT_NE(presenter, nullptr);
    const auto alert = std::make_shared<KSAlert>();
    ASSERT_TRUE(alert->suppressesBanners());
    controller->setEffectiveTopDisplay(alert, false, nullptr);
    EXPECT_TRUE(presenter->isSuspended()) << "an alert that suppresses banners is on top";
    alert->setSuppressesBanners(false);
    EXPECT_FALSE(presenter->isSuspended()) << "the alert on top lets banners through now";
    alert->setSuppressesBanners(true);
    EXPECT_TRUE(presenter->isSuspended());
    controller->setEffectiveTopDisplay(nullptr, false, nullptr);
    EXPECT_FALSE(presenter->isSuspended()) << "back on the launcher";
    // Setting it to false and then true makes a real change to the suppressing value. Setting true
    // alone would change nothing and so prove nothing about whether the alert is still followed.
    alert->setSuppressesBanners(false);
    alert->setSuppressesBanners(true);
    EXPECT_FALSE(presenter->isSuspended()) << "an alert no longer on top is not followed";

    ASSERT_TRUE(controller->presentVeskaViewController(false, nullptr));
    EXPECT_TRUE(presenter->isSuspended()) << "the assistant is up";
    controller->dismissVeskaWithAnimationFactoryCompletion(0, nullptr, nullptr);
    // Banners are checked again only after the run loop has settled, so the dismissal needn't
    // finish within the call.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(presenter->isSuspended());
}

// A home press with a banner up removes the banner in the same call.
TEST_F(KSCorvidHomeScreenTests, TheCarsHomeButtonPutsTheBannerAwayFirst) {
    const auto presenter = this->presenter();
    ASSERT_NE(presenter, nullptr);
    const auto hub =
        KSNCNotificationDispatcher::withFoyerDestination(nullptr, KSTestNotificationHubServices());
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "b1";
    bulletin->sectionID = "com.example.mail";
    TDBulletinServer::sharedInstance()->publishBulletin(bulletin, TDObserverFeedNotifications);
    RunLoop::runUntilIdle();
    ASSERT_EQ(shownOn(*presenter), "b1");
    // No run loop turn follows before the check, so the banner must be gone when this returns. The
    // window still needs the transition's duration to hide.
    controller->handleACHomeUp();
    EXPECT_EQ(shownOn(*presenter), "");
    RunLoop::advance(KSCorvidNotificationViewController::kTransitionDuration);
    EXPECT_TRUE(controller->notificationWindow()->isHidden());
}
