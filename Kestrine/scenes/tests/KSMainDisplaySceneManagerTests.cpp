#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"

#include "applications/KSApplicationRestrictionController.h"
#include "base/KSDefaults.h"
#include "scenes/KSSideAppState.h"
#include "scenes/tests/KSSceneManagerTesting.h"

#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWorkspaceDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWPlatform.h"
#include "welkin/WKSOpenURLAction.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneSnapshotRequest.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKUIRequestDeviceOrientationAction.h"
#include "welkin/WKUIStatusBarTapAction.h"

#include <gtest/gtest.h>

namespace {

using namespace KSSceneManagerTesting;

std::shared_ptr<KSSideAppState> sideApp(const std::string& identifier, KSSideAppPresentationStyle style) {
    auto state = std::make_shared<KSSideAppState>();
    state->setSideAppIdentifier(identifier);
    state->setPresentationStyle(style);
    return state;
}

Value storedSideAppState() {
    return KSShellServices::current().base().localDefaults()->workspaceDefaults()->sideAppState();
}

void quitInSwitcher(const std::string& identifier) {
    NotificationCenter::defaultCenter()->post(
        std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppNotification), nullptr,
        Value{{std::string(KSMainDisplaySceneManager::kAppSwitcherQuitAppBundleIdentifierKey),
               Value(identifier)}});
}

std::shared_ptr<KSMainDisplaySceneManager> mainManager() {
    return KSSceneManagerCoordinator::mainDisplaySceneManager();
}

} // namespace

TEST(KSMainDisplaySceneManagerTests, TheSideAppStatePersistsAcrossARestart) {
    bootTablet();
    const auto pinned = sideApp(kMail, KSSideAppPresentationStyle::Pinned);
    mainManager()->setSideAppState(pinned);
    EXPECT_TRUE(KSSideAppState(storedSideAppState()).isEqual(*pinned));

    // A restart makes a new manager, which reads the stored state.
    const auto restarted = KSMainDisplaySceneManager::withDisplayScreen(
        WKDisplayManager::sharedInstance()->mainDisplay(), nullptr);
    EXPECT_TRUE(restarted->sideAppState()->isEqual(*pinned));
}

TEST(KSMainDisplaySceneManagerTests, TheSideAppStateIsWrittenOnlyWhenANewObjectIsSet) {
    bootTablet();
    const auto manager = mainManager();
    const auto pinned = sideApp(kMail, KSSideAppPresentationStyle::Pinned);
    manager->setSideAppState(pinned);
    KSShellServices::current().base().localDefaults()->workspaceDefaults()->setSideAppState(Value());

    manager->setSideAppState(pinned);
    EXPECT_TRUE(storedSideAppState().isNull()) << "the object already held writes nothing";
    manager->setSideAppState(pinned->copy());
    EXPECT_TRUE(KSSideAppState(storedSideAppState()).isEqual(*pinned))
        << "an equal but different object is written";
    manager->setSideAppState(nullptr);
    EXPECT_TRUE(KSSideAppState(storedSideAppState()).isEqual(*pinned)) << "nothing is written for none";
}

TEST(KSMainDisplaySceneManagerTests, ASideAppThatCannotStayBesideAnotherFallsBackToTheInitialState) {
    struct Case {
        std::string identifier;
        bool resets;
    } cases[] = {{kMail, false}, {kNotes, true}, {"com.example.deleted", true}};
    for (const Case& c : cases) {
        TestEnvironment::tearDown();
        TestEnvironment::setUp();
        KSShellServices::current().base().localDefaults()->workspaceDefaults()->setSideAppState(
            sideApp(c.identifier, KSSideAppPresentationStyle::Pinned)->serializedState());
        bootTablet();
        const auto state = mainManager()->sideAppState();
        EXPECT_EQ(state->isEqual(*KSSideAppState::initialState()), c.resets) << c.identifier;
        EXPECT_FALSE(storedSideAppState().isNull()) << "the preferences keep the old value: " << c.identifier;
    }
}

TEST(KSMainDisplaySceneManagerTests, QuittingOrRestrictingThePinnedSideAppResetsItsState) {
    bootTablet();
    const auto manager = mainManager();
    manager->setSideAppState(sideApp(kMail, KSSideAppPresentationStyle::Overlay));
    quitInSwitcher(kMail);
    EXPECT_EQ(manager->sideAppState()->sideAppIdentifier(), kMail) << "an overlay keeps its state";

    manager->setSideAppState(sideApp(kMail, KSSideAppPresentationStyle::Pinned));
    quitInSwitcher(kNotes);
    EXPECT_EQ(manager->sideAppState()->sideAppIdentifier(), kMail);
    quitInSwitcher(kMail);
    EXPECT_TRUE(manager->sideAppState()->isEqual(*KSSideAppState::initialState()));
    EXPECT_TRUE(KSSideAppState(storedSideAppState()).isEqual(*KSSideAppState::initialState()));

    manager->setSideAppState(sideApp(kMail, KSSideAppPresentationStyle::Overlay));
    KSShellServices::current().applications().applicationController()->restrictionController()->beginPostingChanges();
    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({kMail});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->sideAppState()->isEqual(*KSSideAppState::initialState()));
}

TEST(KSMainDisplaySceneManagerTests, OnlyTheShellOpensURLsAndOnlyEntitledClientsTurnTheDevice) {
    bootTablet();
    const auto manager = mainManager();
    const auto mail = WKSceneTesting::launchApplication(kMail);
    const auto scene = WKSceneTesting::createScene(mail, "mail");
    ASSERT_NE(scene, nullptr);
    std::vector<Value> turns;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSMainDisplaySceneManager::kSetDeviceOrientationNotification), nullptr, nullptr,
        [&](const Notification& notification) { turns.push_back(notification.userInfo()); });

    manager->sceneManagerSceneDidReceiveActions(nullptr, scene,
                                                {std::make_shared<WKSOpenURLAction>("https://example.com/")});
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring unhandled action directed at scene").size(),
              1u);

    const auto turnTo = [](TKInterfaceOrientation orientation, bool change = true) {
        return std::make_shared<WKUIRequestDeviceOrientationAction>(change, orientation);
    };
    // Outside internal installs the request is swallowed.
    manager->sceneManagerSceneDidReceiveActions(nullptr, scene,
                                                {turnTo(TKInterfaceOrientation::LandscapeLeft)});
    SWPlatform::sharedInstance()->setInternalInstall(true);
    manager->sceneManagerSceneDidReceiveActions(nullptr, scene,
                                                {turnTo(TKInterfaceOrientation::LandscapeLeft)});
    EXPECT_TRUE(turns.empty()) << "an application without the entitlement does not turn the device";
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing the device-orientation request").size(),
              1u);

    SWProcessTable::sharedInstance()->addProcessWithPID(
        mail->pid(),
        {kMail, "Mail", "/Applications/Mail.app/Mail",
         Value{{std::string(KSMainDisplaySceneManager::kSetDeviceOrientationEntitlement), Value(true)}}});
    manager->sceneManagerSceneDidReceiveActions(nullptr, scene,
                                                {turnTo(TKInterfaceOrientation::LandscapeLeft),
                                                 turnTo(static_cast<TKInterfaceOrientation>(5)),
                                                 turnTo(TKInterfaceOrientation::Portrait, false)});
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0][KSMainDisplaySceneManager::kOrientationTypeKey].integerValue(), 4);
    EXPECT_FALSE(turns[0][KSMainDisplaySceneManager::kPersistCallbackModeKey].boolValue());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring unhandled action directed at scene").size(),
              1u)
        << "device-orientation requests always count as handled";
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(KSMainDisplaySceneManagerTests, AStatusBarTapActsOnlyForTheDoubleHeightBarTheSceneShows) {
    bootTablet();
    const auto manager = mainManager();
    auto navigating = std::make_shared<WKSMutableSceneClientSettings>();
    navigating->setStatusBarStyle(205);
    const auto scene =
        WKSceneTesting::createScene(WKSceneTesting::launchApplication(kMail), "mail",
                                    WKSceneTesting::fullScreenSettings(), navigating->copy());
    const auto background = WKSceneTesting::createScene(WKSceneTesting::launchApplication(kNotes), "notes",
                                                        WKSceneTesting::fullScreenSettings(true));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(background, nullptr);
    RunLoop::advance(1);
    ASSERT_EQ(scene->clientSettings()->statusBarStyle(), 205);
    const auto tap = [](std::int64_t style) { return std::make_shared<WKUIStatusBarTapAction>(style); };
    const auto refusals = [] {
        return TestEnvironment::logs().recordsContaining("Ignoring a status-bar tap").size();
    };

    manager->sceneManagerSceneDidReceiveActions(nullptr, scene, {tap(205)});
    EXPECT_EQ(refusals(), 0u);
    // A client naming another bar than the one it shows sets off nothing.
    manager->sceneManagerSceneDidReceiveActions(nullptr, scene, {tap(200), tap(0)});
    EXPECT_EQ(refusals(), 2u);
    // From a scene that is not in the foreground the tap does nothing at all.
    manager->sceneManagerSceneDidReceiveActions(nullptr, background, {tap(200)});
    EXPECT_EQ(refusals(), 2u);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Ignoring unhandled action directed at scene").empty())
        << "status-bar taps always count as handled";
}

TEST(KSMainDisplaySceneManagerTests, AMultitaskingApplicationIsCapturedFullScreenInBothOrientations) {
    bootTablet();
    const auto manager = mainManager();
    const auto mail = WKSceneTesting::launchApplication(kMail);
    const auto notes = WKSceneTesting::launchApplication(kNotes);
    const auto mailScene = WKSceneTesting::createScene(mail, "mail");
    const auto notesScene = WKSceneTesting::createScene(notes, "notes");
    const Rect bounds = WKDisplayManager::sharedInstance()->mainDisplay()->referenceBounds();
    using Shot = std::pair<TKInterfaceOrientation, Rect>;
    const auto requestsFor = [&](const std::shared_ptr<WKScene>& scene, TKInterfaceOrientation orientation,
                                 const Rect& frame) {
        scene->updateSettingsWithBlock(
            [](WKSMutableSceneSettings& settings) { settings.setBackgrounded(false); });
        const auto context = std::make_shared<WKSSceneTransitionContext>();
        scene->updateSettingsWithTransitionBlock([&](WKSMutableSceneSettings& settings) {
            settings.setBackgrounded(true);
            settings.setInterfaceOrientation(orientation);
            settings.setFrame(frame);
            return context;
        });
        std::vector<Shot> shots;
        for (const auto& action : context->actions()) {
            if (const auto snapshot = std::dynamic_pointer_cast<WKSSceneSnapshotAction>(action)) {
                for (const auto& request : snapshot->requests()) {
                    shots.emplace_back(request->settings()->interfaceOrientation(),
                                       request->settings()->frame());
                }
            }
        }
        return shots;
    };
    const Rect partial{bounds.origin, Size{bounds.size.width / 2, bounds.size.height}};
    using O = TKInterfaceOrientation;
    EXPECT_EQ(requestsFor(mailScene, O::Portrait, bounds),
              (std::vector<Shot>{{O::Portrait, bounds}, {O::LandscapeLeft, bounds}}));
    EXPECT_EQ(requestsFor(mailScene, O::LandscapeRight, bounds),
              (std::vector<Shot>{{O::LandscapeRight, bounds}, {O::Portrait, bounds}}));
    EXPECT_EQ(requestsFor(mailScene, O::Portrait, partial),
              (std::vector<Shot>{{O::Portrait, partial}, {O::Portrait, bounds}, {O::LandscapeLeft, bounds}}));
    EXPECT_EQ(requestsFor(notesScene, O::Portrait, bounds), (std::vector<Shot>{{O::Portrait, bounds}}))
        << "an application that wants the full screen gets the one request";
}
