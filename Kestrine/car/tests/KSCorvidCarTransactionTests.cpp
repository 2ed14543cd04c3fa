#include "base/KSShellServices.h"
#include "car/tests/KSCorvidWorkspaceTesting.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSApplicationAlertImpersonation.h"
#include "applications/KSProcessSettings.h"
#include "assistant/KSAssistantRootViewController.h"
#include "assistant/KSAssistantWindow.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidAppToAppWorkspaceTransaction.h"
#include "car/KSCorvidAppToAppWorkspaceTransactionFactory.h"
#include "car/KSCorvidAppToImpersonatedAppWorkspaceTransaction.h"
#include "car/KSCorvidIconWindow.h"
#include "car/KSCorvidLayoutState.h"
#include "car/KSCorvidNowPlayingLayoutElementViewController.h"
#include "car/KSCorvidSceneLayoutViewController.h"
#include "car/KSCorvidWorkspaceNowPlayingEntity.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "car/KSUICorvidStaticAnimationController.h"
#include "car/KSWaitForCarNowPlayingActiveTransaction.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSRelaunchAppWorkspaceTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "welkin/WKSceneHostManager.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

// A car alert that stands in for an application on the car screen.
class ImpersonatingAlert final : public KSAlert {
public:
    explicit ImpersonatingAlert(std::optional<std::string> bundleIdentifier)
        : _bundleIdentifier(std::move(bundleIdentifier)) {}
    std::optional<std::string> _impersonatesApplicationWithBundleID() const override { return _bundleIdentifier; }

private:
    std::optional<std::string> _bundleIdentifier;
};

class KSCorvidCarTransactionTests : public KSCorvidPhoneWithCarApplications {
protected:
    std::shared_ptr<KSCorvidScreenController> connectedCar() {
        auto controller = plugInCar();
        RunLoop::advance(5);
        EXPECT_EQ(controller->state(), KSCorvidScreenControllerState::Active);
        return controller;
    }
    static std::shared_ptr<KSCorvidSceneLayoutViewController> carSceneLayout(const KSCorvidScreenController& controller) {
        const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
            controller.dizDisplay());
        return std::dynamic_pointer_cast<KSCorvidSceneLayoutViewController>(manager->layoutController());
    }
    std::shared_ptr<KSApplication> app(const char* bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }
    std::shared_ptr<KSWorkspaceApplication> entity(const char* bundleIdentifier) const {
        return KSWorkspaceApplication::entityForApplication(app(bundleIdentifier));
    }
    // A finalized main-display request with the entity in front (the home screen for nullptr).
    std::shared_ptr<KSMainWorkspaceTransitionRequest>
    mainRequest(const std::shared_ptr<KSWorkspaceEntity>& primary) const {
        auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
        request->modifyApplicationContext([&primary](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(primary ? primary : std::make_shared<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
        });
        request->finalize();
        return request;
    }
    static void runWorkspaceEvents() { RunLoop::advance(5); }
};

TEST_F(KSCorvidCarTransactionTests, TheCarFollowsTheMainDisplaysApplicationSwitches) {
    const auto controller = connectedCar();
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);

    launch(kNavigation);
    EXPECT_EQ(controller->effectiveTopDisplay(), app(kNavigation));
    EXPECT_FALSE(controller->isShowingNowPlaying());
    EXPECT_NE(WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation)), nullptr);
    EXPECT_GE(logged("[Corvid] Running "), 1u);

    launch(kPodcasts);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_EQ(controller->actualTopDisplay(), app(kPodcasts));
    EXPECT_TRUE(controller->isShowingNowPlaying());

    // Nothing of notes runs on the car: the car goes to its launcher.
    launch(kNotes);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_EQ(controller->actualTopDisplay(), nullptr);
    EXPECT_FALSE(controller->isShowingNowPlaying());

    launch(kMessages);
    EXPECT_EQ(controller->effectiveTopDisplay(), app(kMessages));
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(10);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_EQ(controller->focusWindow(), controller->iconWindow());
}

TEST_F(KSCorvidCarTransactionTests, TheCarLaysEverythingOutBesideItsStatusBar) {
    const auto controller = connectedCar();
    const auto layout = carSceneLayout(*controller);
    ASSERT_NE(layout, nullptr);
    // An 800 x 480 left-hand-drive car: the bar takes the left 44 points.
    EXPECT_EQ(layout->referenceFrameForIdentifierInLayoutState(kNavigation, nullptr), (Rect{{44, 0}, {756, 480}}));
    EXPECT_EQ(layout->referenceBoundsForEntityInLayoutState(*entity(kNavigation), nullptr),
              (Rect{{0, 0}, {756, 480}}));
}

TEST_F(KSCorvidCarTransactionTests, TheCarsLayoutIsPortraitOnlyAndItsWindowTakesTheWholeScreen) {
    const auto controller = connectedCar();
    launch(kNavigation);
    const auto layout = carSceneLayout(*controller);
    ASSERT_NE(layout, nullptr);
    const auto state = std::dynamic_pointer_cast<KSCorvidLayoutState>(layout->layoutState());
    ASSERT_NE(state, nullptr) << "every state of the car display is a car layout state";
    EXPECT_NE(state->elementWithRole(KSLayoutRole::Primary), nullptr);
    EXPECT_EQ(state->interfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(KSCorvidLayoutState::initialLayoutState()->interfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_THROW(KSCorvidLayoutState({}, TKInterfaceOrientation::LandscapeLeft), InternalInconsistencyException);

    const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(
        controller->dizDisplay());
    const auto strategy = std::dynamic_pointer_cast<KSCarWindowLayoutStrategy>(manager->window()->layoutStrategy());
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->layout(), KSCarWindowLayout::FullScreen);
    EXPECT_EQ(manager->window()->frame(), (Rect{{0, 0}, {800, 480}}));
}

TEST_F(KSCorvidCarTransactionTests, TheAssistantGoesWithTheFrontApplicationSlidingUpOverItOrAFade) {
    const auto controller = connectedCar();
    launch(kNavigation);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation));
    ASSERT_NE(scene, nullptr);
    const auto root = controller->assistantWindow()->assistantRootViewController();
    for (const bool slides : {true, false}) {
        SCOPED_TRACE(slides);
        if (!slides) {
            // Notes does not show on the car: the assistant fades.
            launch(kNotes);
        }
        ASSERT_TRUE(controller->presentVeskaViewController(false, std::make_shared<KSUIPluginViewController>()));
        RunLoop::advance(0.1);
        const std::size_t before = root->view()->subviews().size();
        bool dismissed = false;
        controller->dismissVeskaWithAnimationFactoryCompletion(2, nullptr, [&dismissed] { dismissed = true; });
        EXPECT_EQ(root->view()->subviews().size(), before + (slides ? 1 : 0)) << "the slide's container";
        EXPECT_EQ(scene->hostManager()->description().find("veskaSlideOverAnimation") != std::string::npos, slides);
        RunLoop::advance(0.5);
        EXPECT_TRUE(dismissed);
        EXPECT_EQ(root->view()->alpha(), 1);
        EXPECT_EQ(root->view()->subviews().size(), before - 1) << "the container and the assistant's view went";
        EXPECT_EQ(scene->hostManager()->description().find("veskaSlideOverAnimation"), std::string::npos);
    }
}

TEST_F(KSCorvidCarTransactionTests, TheLastCarAlertsWindowGivesTheFrontApplicationsSceneItsHostingBack) {
    const auto controller = connectedCar();
    launch(kNavigation);
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation));
    ASSERT_NE(scene, nullptr);
    scene->hostManager()->enableHostingForRequesterOrderFront("LaunchSuspend", true);
    ASSERT_NE(scene->hostManager()->description().find("LaunchSuspend"), std::string::npos);
    controller->alertManagerWillTearDownAlertWindow(controller->alertManager(), nullptr);
    EXPECT_EQ(scene->hostManager()->description().find("LaunchSuspend"), std::string::npos);
}

// Beside the car applications, one that does without the screen's frame.
class KSCorvidFullScreenApplicationTests : public KSCorvidCarTransactionTests {
protected:
    static constexpr const char* kFullScreen = "com.example.fullscreen";
    void SetUp() override {
        extraApplications.push_back(fullScreenCarApplicationProfile(kFullScreen));
        KSCorvidCarTransactionTests::SetUp();
    }
};

TEST_F(KSCorvidFullScreenApplicationTests, OnlyAnApplicationThatDoesWithoutTheScreensFrameTakesTheWholeCarDisplay) {
    const auto controller = connectedCar();
    const auto layout = carSceneLayout(*controller);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->referenceFrameForIdentifierInLayoutState(kFullScreen, nullptr), (Rect{{0, 0}, {800, 480}}));
    EXPECT_EQ(layout->referenceBoundsForEntityInLayoutState(*entity(kFullScreen), nullptr), (Rect{{0, 0}, {800, 480}}));
    // Other applications, and what is no application, stay beside the bar.
    for (const char* identifier : {kNavigation, "com.example.not-installed"}) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(layout->referenceFrameForIdentifierInLayoutState(identifier, nullptr), (Rect{{44, 0}, {756, 480}}));
    }
}

TEST_F(KSCorvidCarTransactionTests, ALongBackPressOnTheCarSendsTheFrontApplicationHome) {
    const auto controller = connectedCar();
    launch(kNavigation);
    ASSERT_EQ(controller->effectiveTopDisplay(), app(kNavigation));
    controller->handleLongBackPress();
    RunLoop::advance(10);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
}

TEST_F(KSCorvidCarTransactionTests, TheCarShowsWhatTheMainDisplaysFrontApplicationMeansForIt) {
    const auto controller = connectedCar();
    struct Case {
        const char* front;
        bool asNowPlaying;
        bool application;
        bool nowPlaying;
    };
    const Case cases[] = {
        {nullptr, false, false, false},    {kNavigation, false, true, false}, {kPodcasts, false, false, true},
        {kNotes, false, false, false},     {kNotes, true, false, true},
    };
    for (const auto& testCase : cases) {
        auto front = testCase.front ? entity(testCase.front) : nullptr;
        if (front && testCase.asNowPlaying) {
            front->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAsNowPlaying);
        }
        const auto request = mainRequest(front);
        const auto carEntity =
            KSCorvidAppToAppWorkspaceTransactionFactory::corvidEntityForMainDisplayTransitionRequest(*request,
                                                                                                    *controller);
        SCOPED_TRACE(testCase.front ? testCase.front : "home screen");
        EXPECT_EQ(carEntity->isApplicationEntity(), testCase.application);
        EXPECT_EQ(carEntity->isCorvidNowPlayingEntity(), testCase.nowPlaying);
        EXPECT_EQ(carEntity->isHomeScreenEntity(), !testCase.application && !testCase.nowPlaying);
        if (testCase.application) {
            EXPECT_NE(carEntity, front) << "the car gets its own copy";
        }
        const auto transaction =
            KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                request, controller, false);
        EXPECT_EQ(transaction->className(), "KSCorvidAppToAppWorkspaceTransaction");
    }
}

TEST_F(KSCorvidCarTransactionTests, TheFactoriesNeedAFinalizedMainRequestAndAController) {
    const auto controller = connectedCar();
    auto unfinalized = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
    EXPECT_THROW(KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                     unfinalized, controller, false),
                 InternalInconsistencyException);
    EXPECT_THROW(KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                     mainRequest(nullptr), nullptr, false),
                 InternalInconsistencyException);
    EXPECT_THROW(KSCorvidAlertToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                     mainRequest(nullptr), controller, nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSCorvidCarTransactionTests, TheCarsTransitionDependsOnWhatItShowedAndWhatComes) {
    using C = KSCorvidAnimationCase;
    const auto controller = connectedCar();
    const auto transaction = std::make_shared<KSCorvidAppToAppWorkspaceTransaction>(
        KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller));
    const auto navigation = entity(kNavigation);
    const auto messages = entity(kMessages);
    const auto podcasts = KSCorvidWorkspaceNowPlayingEntity::entityForApplication(entity(kPodcasts));
    struct Case {
        std::shared_ptr<KSWorkspaceEntity> from;
        std::shared_ptr<KSWorkspaceEntity> to;
        bool showingNowPlaying;
        C expected;
    };
    const Case cases[] = {
        {navigation, navigation, false, C::None},
        {navigation, entity(kNavigation), false, C::None},
        {navigation, messages, false, C::AppToApp},
        {navigation, podcasts, false, C::AppToNowPlaying},
        {navigation, nullptr, false, C::AppToLauncher},
        {nullptr, navigation, false, C::LauncherToApp},
        {nullptr, navigation, true, C::NowPlayingToApp},
        {nullptr, podcasts, true, C::NowPlayingToNowPlaying},
        {nullptr, podcasts, false, C::LauncherToNowPlaying},
        {podcasts, nullptr, true, C::NowPlayingToLauncher},
        {nullptr, nullptr, true, C::None},
        {podcasts, KSCorvidWorkspaceNowPlayingEntity::entityForApplication(entity(kPodcasts)), false,
         C::LauncherToNowPlaying},
        {podcasts, podcasts, true, C::None},
    };
    int row = 0;
    for (const auto& testCase : cases) {
        controller->setEffectiveTopDisplayActualTopDisplay(
            nullptr, testCase.showingNowPlaying ? app(kPodcasts) : nullptr, false, nullptr);
        ASSERT_EQ(controller->isShowingNowPlaying(), testCase.showingNowPlaying);
        EXPECT_EQ(transaction->setupAnimationFromTo(testCase.from, testCase.to), testCase.expected) << "row " << row;
        ++row;
    }
}

TEST_F(KSCorvidCarTransactionTests, CarAlertsStackOnTheCarAndBorrowItsScreenOnce) {
    const auto controller = connectedCar();
    const auto& device = controller->sessionConfiguration()->device();
    const auto first = std::make_shared<KSAlert>();
    const auto second = std::make_shared<KSAlert>();

    KSWorkspaceActivateCorvidAlert(first, controller);
    runWorkspaceEvents();
    EXPECT_EQ(controller->alertManager()->activeAlert(), first);
    EXPECT_EQ(controller->effectiveTopDisplay(), first);
    EXPECT_EQ(device->borrowCount(), 1u);

    KSWorkspaceActivateCorvidAlert(second, controller);
    runWorkspaceEvents();
    EXPECT_EQ(controller->alertManager()->activeAlert(), second);
    EXPECT_EQ(controller->effectiveTopDisplay(), second);
    EXPECT_EQ(device->borrowCount(), 1u);

    // The one beneath comes back.
    KSWorkspaceDeactivateCorvidAlert(second, controller);
    runWorkspaceEvents();
    EXPECT_EQ(controller->alertManager()->activeAlert(), first);
    EXPECT_EQ(controller->effectiveTopDisplay(), first);

    // The last one gives way to what the main display shows, and the screen goes back.
    KSWorkspaceDeactivateCorvidAlert(first, controller);
    runWorkspaceEvents();
    EXPECT_EQ(controller->alertManager()->activeAlert(), nullptr);
    EXPECT_EQ(controller->effectiveTopDisplay(), nullptr);
    EXPECT_EQ(device->borrowCount(), 0u);
}

TEST_F(KSCorvidCarTransactionTests, ACarAlertStandingInForTheApplicationComingToTheFrontStays) {
    const auto controller = connectedCar();
    const auto alert = std::make_shared<ImpersonatingAlert>(kNavigation);
    KSWorkspaceActivateCorvidAlert(alert, controller);
    runWorkspaceEvents();
    ASSERT_EQ(controller->alertManager()->activeAlert(), alert);
    EXPECT_EQ(KSApplicationAlertImpersonatorForWorkspaceType(*app(kNavigation), kKSWorkspaceTypeCorvid), alert);
    EXPECT_EQ(KSApplicationAlertImpersonatorForWorkspaceType(*app(kNavigation), kKSWorkspaceTypeMain), nullptr);

    EXPECT_EQ(KSCorvidAlertToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                  mainRequest(entity(kNavigation)), controller, KSWorkspaceAlert::entityForAlert(alert)),
              nullptr);
    launch(kNavigation);
    EXPECT_EQ(controller->alertManager()->activeAlert(), alert);
    EXPECT_EQ(controller->effectiveTopDisplay(), alert);

    // Dismissed, it stands in for the application no more.
    KSWorkspaceDeactivateCorvidAlert(alert, controller);
    runWorkspaceEvents();
    EXPECT_EQ(KSApplicationAlertImpersonatorForWorkspaceType(*app(kNavigation), kKSWorkspaceTypeCorvid), nullptr);
    EXPECT_EQ(controller->alertManager()->activeAlert(), nullptr);
}

TEST_F(KSCorvidCarTransactionTests, AnApplicationWithAnImpersonatorComesToTheCarAsItsAlert) {
    const auto controller = connectedCar();
    const auto alert = std::make_shared<ImpersonatingAlert>(kNotes);
    KSApplicationSetAlertImpersonatorForWorkspaceType(*app(kNotes), alert, kKSWorkspaceTypeCorvid);
    const auto transaction = KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
        mainRequest(entity(kNotes)), controller, false);
    EXPECT_EQ(transaction->className(), "KSCorvidAppToImpersonatedAppWorkspaceTransaction");
    EXPECT_THROW(KSApplicationSetAlertImpersonatorForWorkspaceType(*app(kNotes), alert, 1),
                 InternalInconsistencyException);

    launch(kNotes);
    EXPECT_EQ(controller->alertManager()->activeAlert(), alert);
    EXPECT_EQ(controller->effectiveTopDisplay(), alert);
}

// While the car waits for the application to activate, the transaction hosts
// the application's car scene, so that its own drawing stays out of sight
// behind its alert; the hosting ends with the transaction.
TEST_F(KSCorvidCarTransactionTests, AnImpersonatedApplicationsCarSceneIsHostedWhileTheCarWaitsForIt) {
    const auto controller = connectedCar();
    launch(kNavigation);
    const auto carScene = WKSceneManager::sharedInstance()->sceneWithIdentifier(carSceneID(kNavigation));
    ASSERT_NE(carScene, nullptr);
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(10);
    const auto alert = std::make_shared<ImpersonatingAlert>(kNavigation);
    KSApplicationSetAlertImpersonatorForWorkspaceType(*app(kNavigation), alert, kKSWorkspaceTypeCorvid);

    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto navigation = entity(kNavigation);
    navigation->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(navigation, 0)));
    constexpr const char* requester = KSCorvidAppToImpersonatedAppWorkspaceTransaction::kCarSceneHostingRequester;
    bool hostedWhileWaiting = false;
    for (int step = 0; step < 200 && controller->alertManager()->activeAlert() != alert; ++step) {
        hostedWhileWaiting = hostedWhileWaiting || carScene->hostManager()->isHostingEnabledForRequester(requester);
        RunLoop::advance(0.05);
    }
    RunLoop::advance(10);
    EXPECT_TRUE(hostedWhileWaiting);
    EXPECT_EQ(controller->alertManager()->activeAlert(), alert);
    EXPECT_FALSE(carScene->hostManager()->isHostingEnabledForRequester(requester));
}

TEST_F(KSCorvidCarTransactionTests, ANowPlayingEntityIsForOneApplicationInThePrimaryRoleOnly) {
    const auto navigation = entity(kNavigation);
    navigation->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCorvid);
    const auto nowPlaying = KSCorvidWorkspaceNowPlayingEntity::entityForApplication(navigation);
    EXPECT_EQ(nowPlaying->identifier(), std::string("com.orvane.Kestrine.Car.NowPlaying-") + kNavigation);
    EXPECT_EQ(KSCorvidWorkspaceNowPlayingEntity::entityForApplication(navigation)->identifier(),
              nowPlaying->identifier());
    EXPECT_NE(nowPlaying->identifier(), navigation->identifier());
    EXPECT_TRUE(nowPlaying->boolForActivationSetting(kKSAppActivationSettingFromCorvid));
    EXPECT_EQ(nowPlaying->supportedLayoutRoles(), KSLayoutRoleMaskForRole(KSLayoutRole::Primary));
    EXPECT_EQ(nowPlaying->viewControllerClass(), KSCorvidNowPlayingLayoutElementViewController::kClassName);

    const auto copy = std::static_pointer_cast<KSCorvidWorkspaceNowPlayingEntity>(nowPlaying->copy());
    EXPECT_TRUE(copy->isCorvidNowPlayingEntity());
    ASSERT_NE(copy->application(), nullptr);
    EXPECT_NE(copy->application(), nowPlaying->application());
    EXPECT_EQ(copy->application()->application(), app(kNavigation));
    const auto regenerated = nowPlaying->entityGenerator()(*nowPlaying->identifier());
    ASSERT_NE(regenerated, nullptr);
    EXPECT_TRUE(regenerated->isCorvidNowPlayingEntity());
    EXPECT_EQ(regenerated->identifier(), nowPlaying->identifier());
}

TEST_F(KSCorvidCarTransactionTests, WaitingForTheCarsNowPlayingFailsWhenItNeverComes) {
    const auto controller = connectedCar();
    EXPECT_EQ(KSWaitForCarNowPlayingActiveTransaction(controller, 0).timeout(), 10);
    EXPECT_EQ(KSWaitForCarNowPlayingActiveTransaction(controller, -1).timeout(), 10);
    EXPECT_EQ(KSWaitForCarNowPlayingActiveTransaction(controller, 3).timeout(), 3);
    const auto wait = std::make_shared<KSWaitForCarNowPlayingActiveTransaction>(controller, 0);
    wait->begin();
    RunLoop::advance(9.9);
    EXPECT_FALSE(wait->isComplete()) << "the car's now playing is still asked for";
    RunLoop::advance(0.2);
    EXPECT_TRUE(wait->isComplete());
    EXPECT_TRUE(wait->isFailed());
}

TEST_F(KSCorvidCarTransactionTests, ARelaunchKnowsTheActiveCarScreen) {
    const auto controller = connectedCar();
    launch(kNavigation);
    app(kNavigation)->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingRelaunchAfterExiting);
    const auto transaction = std::dynamic_pointer_cast<KSRelaunchAppWorkspaceTransaction>(
        KSShellServices::current().workspace().mainWorkspace()->selectTransactionForAppRelaunch(entity(kNavigation)));
    ASSERT_NE(transaction, nullptr);
    const auto corvid = transaction->corvid();
    ASSERT_NE(corvid, nullptr);
    EXPECT_EQ(corvid.get(), KSShellServices::current().workspace().mainWorkspace()->corvid());
    // The car's still picture of the application runs on the active car screen.
    const auto still = std::dynamic_pointer_cast<KSUICorvidStaticAnimationController>(
        corvid->relaunchAnimationForApplication(entity(kNavigation)));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->corvidScreenController(), controller);
    EXPECT_EQ(corvid->relaunchAnimationForApplication(entity(kNotes)), nullptr)
        << "notes does not run on the car";
}

} // namespace
