#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestShell.h"

#include "alerts/KSAlertWindow.h"
#include "alerts/KSMainAlertManager.h"
#include "alerts/KSRemoteAlertAdapterTestApi.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "alerts/tests/KSAlertTesting.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationLifecycle.h"
#include "applications/KSApplicationScenes.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSStateSettings.h"
#include "lock/KSUIAnimationLockScreenToAppZoomIn.h"
#include "lock/KSUIAnimationZoomDownLockScreenToHome.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSToAppsWorkspaceTransactionTestApi.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "animations/KSDismissOverlaysAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "assistant/KSAssistantController.h"
#include "lock/KSPasscodeEntryAlertViewController.h"
#include "lock/KSUserAuthenticationController.h"
#include "kestrineservices/KSSRemoteAlertOptions.h"
#include "kestrineui/KSUIFullscreenAlertController.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSSceneSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNotes = "com.example.notes";

// A plug-in controller whose out-animation ends when the test says so.
class PluginController final : public KSUIFullscreenAlertController {
public:
    void animateViewOut() override {}
    void finishOut() { _post(KSPluginFullscreenAlertAnimatedOutNotification); }
};

class KSAlertToAppsWorkspaceTransactionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, KSRemoteAlertTesting::kService});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        // Unlocked: an application on screen is then no reason to lock again.
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        RunLoop::runUntilIdle();
    }

    void bringAlertUp() {
        auto up = workspace->createRequestWithOptions(0);
        up->setEventLabel("ActivateAlert = KSUIFullscreenAlertAdapter");
        up->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(adapter));
            context.setTransitionIsAlertActivation(true);
        });
        ASSERT_TRUE(workspace->executeTransitionRequest(up));
        RunLoop::advance(5);
        ASSERT_EQ(workspace->alertManager()->activeAlert(), adapter);
    }

    // Asks for Notes over the alert and answers the transaction chosen for it.
    std::shared_ptr<KSAlertToAppsWorkspaceTransaction> activateNotes() {
        const auto entity = KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes));
        EXPECT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(entity, 0)));
        auto transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
        EXPECT_NE(transaction, nullptr);
        return transaction;
    }

    bool notesIsOnScreen() const {
        const auto application = KSWorkspaceForegroundPrimaryApplication();
        return application && application->bundleIdentifier() == kNotes;
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<PluginController> controller = std::make_shared<PluginController>();
    std::shared_ptr<KSUIFullscreenAlertAdapter> adapter = KSUIFullscreenAlertAdapter::withAlertController(controller);
};

} // namespace

struct AlertToAppsCase {
    const char* name;
    bool animateResumption;
    bool failLaunch;
    // The alert stays until the application has launched.
    bool deactivateAfterNextLaunch;
    // The alert is still up once the transaction has begun.
    bool upAfterBegin;
    bool notesOnScreen;
};

class KSAlertToAppsWorkspaceTransactionCaseTests : public KSAlertToAppsWorkspaceTransactionTests,
                                                   public ::testing::WithParamInterface<AlertToAppsCase> {};

TEST_P(KSAlertToAppsWorkspaceTransactionCaseTests, AnApplicationComesUpAndThePluginAlertGoesAtTheRightMoment) {
    const AlertToAppsCase& test = GetParam();
    adapter->setFlagForDeactivationSetting(SWSettingFlagForBool(test.animateResumption),
                                           kKSDeactivationSettingAlertAnimateOthersResumption);
    bringAlertUp();
    if (test.failLaunch) {
        WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kNotes);
    }
    const auto transaction = activateNotes();
    ASSERT_NE(transaction, nullptr);
    RunLoop::runUntilIdle();
    EXPECT_EQ(workspace->alertManager()->containsAlert(adapter), test.upAfterBegin);
    RunLoop::advance(5);
    // The zoom up keeps the alert until the launch, and says so on the alert entity.
    EXPECT_EQ(transaction->alert()->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch),
              test.deactivateAfterNextLaunch);

    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
    EXPECT_EQ(workspace->alertManager()->alertWindow(), nullptr);
    EXPECT_EQ(notesIsOnScreen(), test.notesOnScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KSAlertToAppsWorkspaceTransactionCaseTests,
    ::testing::Values(AlertToAppsCase{"NotAnimated", false, false, false, false, true},
                      AlertToAppsCase{"ZoomedUp", true, false, true, true, true},
                      AlertToAppsCase{"FailedLaunch", true, true, true, true, false}),
    [](const ::testing::TestParamInfo<AlertToAppsCase>& info) { return std::string(info.param.name); });

// The transaction's choice of animation, asked directly.
class ChoosingTransaction final : public KSAlertToAppsWorkspaceTransaction {
public:
    using KSAlertToAppsWorkspaceTransaction::KSAlertToAppsWorkspaceTransaction;
    using KSAlertToAppsWorkspaceTransaction::_animationToApplications;
    using KSAlertToAppsWorkspaceTransaction::_animationToKestrine;
    using KSAlertToAppsWorkspaceTransaction::_serialOverlayPreDismissalOptions;
    using KSAlertToAppsWorkspaceTransaction::_shouldAnimateTransition;
};

// The same over the booted phone, whose application object turns the shell
// and whose assistant may have unlocked the device.
class KSAlertToAppsInTheShellTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
        registry = KSShellServices::current().applications().applicationController();
        workspace = KSShellServices::current().workspace().mainWorkspace();
        RunLoop::advance(5);
    }

    void bringAlertUp() {
        ASSERT_TRUE(KSWorkspaceActivateAlert(adapter));
        RunLoop::advance(5);
        ASSERT_EQ(workspace->alertManager()->activeAlert(), adapter);
    }

    std::shared_ptr<KSWorkspaceApplication> notesEntity() const {
        return KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kShellNotes));
    }

    static constexpr const char* kShellNotes = "com.orvane.maps";
    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
    std::shared_ptr<PluginController> controller = std::make_shared<PluginController>();
    std::shared_ptr<KSUIFullscreenAlertAdapter> adapter = KSUIFullscreenAlertAdapter::withAlertController(controller);
};

struct AnimateChoiceCase {
    const char* name;
    bool assistantUnlockedDevice;
    bool animateResumption;
    bool noAnimate;
    bool withoutPicture;
    bool eventOnly;
    bool animates;
};

class KSAlertToAppsAnimateChoiceTests : public KSAlertToAppsInTheShellTests,
                                        public ::testing::WithParamInterface<AnimateChoiceCase> {};

TEST_P(KSAlertToAppsAnimateChoiceTests, TheApplicationsComeBackAnimatedWhenTheAlertOrTheAssistantAsks) {
    const AnimateChoiceCase& test = GetParam();
    const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists();
    ASSERT_NE(assistant, nullptr);
    assistant->setUnlockedDevice(test.assistantUnlockedDevice);
    adapter->setFlagForDeactivationSetting(SWSettingFlagForBool(test.animateResumption),
                                           kKSDeactivationSettingAlertAnimateOthersResumption);
    auto request = workspace->createRequestForApplicationActivationOptions(notesEntity(), 0);
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(adapter));
    });
    const auto transaction = std::make_shared<ChoosingTransaction>(request);
    ASSERT_EQ(transaction->activatingApplications().size(), 1U);
    const auto application = transaction->activatingApplications().front();
    application->setFlagForActivationSetting(SWSettingFlagForBool(test.noAnimate), kKSAppActivationSettingNoAnimate);
    application->setFlagForActivationSetting(SWSettingFlagForBool(test.withoutPicture),
                                             kKSAppActivationSettingAnimateWithoutPNG);
    application->setFlagForActivationSetting(SWSettingFlagForBool(test.eventOnly), kKSAppActivationSettingEventOnly);
    EXPECT_EQ(transaction->_shouldAnimateTransition(), test.animates);
    // Whatever is chosen, the assistant stays up through it.
    EXPECT_EQ(transaction->_serialOverlayPreDismissalOptions(), kKSOverlayDismissAll & ~kKSOverlayDismissAssistant);
    assistant->setUnlockedDevice(false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KSAlertToAppsAnimateChoiceTests,
    ::testing::Values(AnimateChoiceCase{"NothingAsks", false, false, false, false, false, false},
                      AnimateChoiceCase{"TheAlertAsks", false, true, false, false, false, true},
                      AnimateChoiceCase{"TheAlertAsksButTheApplicationDoesNot", false, true, true, false, false, false},
                      AnimateChoiceCase{"TheAssistantUnlocked", true, false, false, false, false, true},
                      AnimateChoiceCase{"TheAssistantUnlockedForAnEventOnly", true, false, false, false, true, false},
                      AnimateChoiceCase{"TheAssistantUnlockedForOneWithoutPicture", true, false, false, true, false,
                                        false},
                      AnimateChoiceCase{"TheAssistantUnlockedAndTheAlertAsksForAnEventOnly", true, true, false, false,
                                        true, true}),
    [](const ::testing::TestParamInfo<AnimateChoiceCase>& info) { return std::string(info.param.name); });

struct OrientationLogCase {
    const char* name;
    bool animateResumption;
    bool home;
    std::vector<std::string> logged;
    std::vector<std::string> notLogged;
};

class KSAlertToAppsOrientationTests : public KSAlertToAppsInTheShellTests,
                                      public ::testing::WithParamInterface<OrientationLogCase> {};

TEST_P(KSAlertToAppsOrientationTests, TheShellTurnsAndTheApplicationsHearOfTheirAnimationAsTheAlertGoes) {
    const OrientationLogCase& test = GetParam();
    adapter->setFlagForDeactivationSetting(SWSettingFlagForBool(test.animateResumption),
                                           kKSDeactivationSettingAlertAnimateOthersResumption);
    bringAlertUp();
    const auto sink = LogCapture::begin();
    std::shared_ptr<KSAlertToAppsWorkspaceTransaction> transaction;
    if (test.home) {
        ASSERT_TRUE(KSWorkspaceDeactivateAlert(adapter));
        transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    } else {
        ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(notesEntity(), 0)));
        transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    }
    ASSERT_NE(transaction, nullptr);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
    for (const auto& fragment : test.logged) {
        EXPECT_FALSE(sink->recordsContaining(fragment).empty()) << fragment;
    }
    for (const auto& fragment : test.notLogged) {
        EXPECT_TRUE(sink->recordsContaining(fragment).empty()) << fragment;
    }
    LogCapture::end();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KSAlertToAppsOrientationTests,
    ::testing::Values(
        OrientationLogCase{"HomeAtOnce",
                           false,
                           true,
                           {"'AlertToApps beginning'", "'AlertToApps did complete'"},
                           {"AlertToApps vending animation to Kestrine", "willAnimateActivation"}},
        OrientationLogCase{"HomeFaded",
                           true,
                           true,
                           {"'AlertToApps vending animation to Kestrine'", "'AlertToApps did complete'"},
                           {"AlertToApps deactivating alert"}},
        OrientationLogCase{"NotesZoomedUp",
                           true,
                           false,
                           {"'AlertToApps deactivating alert'", "-[KSApplication willAnimateActivation]",
                            "-[KSApplication didAnimateActivation]", "'AlertToApps did complete'"},
                           {"AlertToApps vending animation to Kestrine"}}),
    [](const ::testing::TestParamInfo<OrientationLogCase>& info) { return std::string(info.param.name); });

TEST_F(KSAlertToAppsWorkspaceTransactionTests, ThePasscodeAlertLeavesAsTheLockScreenDoes) {
    // As the lock manager shows it: the workspace animates it.
    const auto passcode = std::make_shared<KSPasscodeEntryAlertViewController>();
    passcode->setWantsToHandleItsOwnAnimation(false);
    const auto notes = KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes));
    for (const bool home : {true, false}) {
        auto request = home ? workspace->createRequestWithOptions(0)
                            : workspace->createRequestForApplicationActivationOptions(notes, 0);
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(passcode));
        });
        const auto transaction = std::make_shared<ChoosingTransaction>(request);
        if (home) {
            EXPECT_TRUE(std::dynamic_pointer_cast<KSUIAnimationZoomDownLockScreenToHome>(
                transaction->_animationToKestrine()))
                << "it sinks into the home screen";
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<KSUIAnimationLockScreenToAppZoomIn>(
                transaction->_animationToApplications()))
                << "the application zooms in as it fades";
        }
        EXPECT_FALSE(transaction->alert()->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));
    }
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, ThePasscodeAlertZoomsDownIntoTheHomeScreen) {
    const auto passcode = std::make_shared<KSPasscodeEntryAlertViewController>();
    passcode->setWantsToHandleItsOwnAnimation(false);
    passcode->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAnimateOthersResumption);
    ASSERT_TRUE(KSWorkspaceActivateAlert(passcode));
    RunLoop::advance(5);
    ASSERT_EQ(workspace->alertManager()->activeAlert(), passcode);

    ASSERT_TRUE(KSWorkspaceDeactivateAlert(passcode));
    const auto transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
    EXPECT_EQ(workspace->alertManager()->alertWindow(), nullptr);
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, AnAlertAlreadyAnimatingOutIsWaitedFor) {
    bringAlertUp();
    adapter->animateViewOut();
    ASSERT_TRUE(adapter->currentlyAnimatingDeactivation());

    const auto transaction = activateNotes();
    ASSERT_NE(transaction, nullptr);
    RunLoop::advance(5);
    EXPECT_FALSE(transaction->isComplete());
    EXPECT_TRUE(transaction->isWaitingForMilestone(KSAlertToAppsWorkspaceTransaction::kExistingAlertAnimationMilestone));
    EXPECT_TRUE(workspace->alertManager()->containsAlert(adapter));

    controller->finishOut();
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
    EXPECT_TRUE(notesIsOnScreen());
}

// The applications' contexts may be hosted under the no-animation requester
// while the alert still covers them: that ends as the alert goes, and as the
// transaction goes, also one that never took the alert down.
TEST_F(KSAlertToAppsWorkspaceTransactionTests, TheApplicationsNoAnimationHostingEndsWithTheAlertAndTheTransaction) {
    const auto notes = KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes));
    ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(notes, 0)));
    RunLoop::advance(5);
    ASSERT_TRUE(notesIsOnScreen());
    const auto scene = registry->applicationWithBundleIdentifier(kNotes)->scenes().mainScene();
    ASSERT_NE(scene, nullptr);
    const auto& hosting = scene->hostManager();
    const std::string requester = KSAlertToAppsWorkspaceTransaction::kNoAnimateContextOverlapRequester;
    bringAlertUp();

    hosting->enableHostingForRequesterPriority(requester, 0);
    auto transaction = activateNotes();
    ASSERT_NE(transaction, nullptr);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(workspace->alertManager()->allAlerts().empty());
    EXPECT_FALSE(hosting->isHostingEnabledForRequester(requester));
    RunLoop::advance(5);
    ASSERT_TRUE(transaction->isComplete());
    transaction.reset();

    bringAlertUp();
    auto request = workspace->createRequestForApplicationActivationOptions(notes, 0);
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(adapter));
    });
    auto unstarted = std::make_shared<KSAlertToAppsWorkspaceTransaction>(request);
    hosting->enableHostingForRequesterPriority(requester, 0);
    unstarted.reset();
    EXPECT_FALSE(hosting->isHostingEnabledForRequester(requester));
    EXPECT_TRUE(workspace->alertManager()->containsAlert(adapter));
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, ARequestWithoutAnAlertToTakeDownIsAProgrammingError) {
    auto request = workspace->createRequestWithOptions(0);
    EXPECT_THROW(std::make_shared<KSAlertToAppsWorkspaceTransaction>(request), InternalInconsistencyException);
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, TheUILibraryShowsAndHidesAControllerThroughTheWorkspace) {
    const auto library = std::make_shared<PluginController>();
    KSUIFullscreenAlertAdapter::activateAlertForController(library, true, false, false, false);
    const auto shown = KSUIFullscreenAlertAdapter::adapterForController(library);
    ASSERT_NE(shown, nullptr);
    RunLoop::advance(5);
    EXPECT_EQ(workspace->alertManager()->activeAlert(), shown);

    // Until the alert has finished coming on screen, the call is kept to be replayed.
    shown->setFlagForStateSetting(SWSettingFlagNo, kKSStateSettingFinishedLaunchingFrontmost);
    KSUIFullscreenAlertAdapter::deactivateAlertForController(library, true, 0, false);
    ASSERT_TRUE(library->pendingDeactivationInvocation());
    RunLoop::advance(5);
    EXPECT_EQ(workspace->alertManager()->activeAlert(), shown);

    shown->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingFinishedLaunchingFrontmost);
    library->pendingDeactivationInvocation()();
    EXPECT_EQ(KSUIFullscreenAlertAdapter::adapterForController(library), nullptr);
    RunLoop::advance(5);
    EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
    // An animated call for the only alert, with nothing front-most, does not wait for a launch.
    EXPECT_FALSE(shown->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch));

    // A controller that was never shown is ignored.
    KSUIFullscreenAlertAdapter::deactivateAlertForController(std::make_shared<PluginController>(), true, 0, false);
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, TheMainWorkspaceShowsAlertsInItsOwnWindowAndTakesADismissedOneDown) {
    const auto alert = std::make_shared<KSTestAlert>("A");
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(5);
    ASSERT_EQ(workspace->alertManager()->activeAlert(), alert);
    ASSERT_NE(workspace->alertManager()->alertWindow(), nullptr);
    EXPECT_EQ(workspace->alertManager()->alertWindow()->_debugName(), "UnlockedAlerts");
    EXPECT_NE(std::dynamic_pointer_cast<KSMainAlertManager>(workspace->alertManager()), nullptr);

    alert->dismissAlert();
    RunLoop::advance(5);
    EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, TakingTheTopAlertDownGivesTheScreenBackToTheOneBeneath) {
    const auto below = std::make_shared<KSTestAlert>("Below");
    const auto top = std::make_shared<KSTestAlert>("Top");
    ASSERT_TRUE(KSWorkspaceActivateAlert(below));
    RunLoop::advance(5);
    ASSERT_TRUE(KSWorkspaceActivateAlert(top));
    RunLoop::advance(5);
    ASSERT_EQ(workspace->alertManager()->activeAlert(), top);

    ASSERT_TRUE(KSWorkspaceDeactivateAlert(top));
    RunLoop::advance(5);
    EXPECT_EQ(workspace->alertManager()->activeAlert(), below);
    EXPECT_FALSE(workspace->alertManager()->containsAlert(top));
}

TEST_F(KSAlertToAppsWorkspaceTransactionTests, ACoveredAlertLeavesTheStackWithoutDisturbingTheTopOne) {
    const auto below = std::make_shared<KSTestAlert>("Below");
    const auto top = std::make_shared<KSTestAlert>("Top");
    ASSERT_TRUE(KSWorkspaceActivateAlert(below));
    RunLoop::advance(5);
    ASSERT_TRUE(KSWorkspaceActivateAlert(top));
    RunLoop::advance(5);

    KSWorkspaceDeactivateAlert(below);
    RunLoop::advance(5);
    EXPECT_EQ(workspace->alertManager()->activeAlert(), top);
    EXPECT_EQ(workspace->alertManager()->allAlerts().size(), 1U);
}

// A sliding alert hidden with a style asks what comes back beneath it to wait
// for it to slide away: the delay it names and the slide's 0.3 s. A display
// that does not slide, or an alert that is not a sliding one, sets neither.
// (Each is hidden animated, so that it is still up when the test looks.)
TEST_F(KSAlertToAppsWorkspaceTransactionTests, WhatComesBackBeneathASlidingAlertWaitsForItToSlideAway) {
    struct Case {
        const char* name;
        bool sliding;
        std::int32_t style;
        bool slidingDisplay;
        bool timed;
    };
    for (const Case& test : {Case{"sliding, styled, sliding display", true, 1, true, true},
                             Case{"sliding, display not sliding", true, 1, false, false},
                             Case{"not a sliding alert", false, 1, true, false}}) {
        SCOPED_TRACE(test.name);
        std::shared_ptr<KSUIFullscreenAlertController> shown;
        if (test.sliding) {
            auto sliding = std::make_shared<KSUISlidingFullscreenAlertController>();
            sliding->setAnimationDelayForOthersActivation(0.25);
            shown = sliding;
        } else {
            shown = std::make_shared<KSUIFullscreenAlertController>();
        }
        KSUIFullscreenAlertAdapter::activateAlertForController(shown, true, false, false, false);
        RunLoop::advance(5);
        const auto alert = KSUIFullscreenAlertAdapter::adapterForController(shown);
        ASSERT_NE(alert, nullptr);
        ASSERT_EQ(workspace->alertManager()->activeAlert(), alert);
        KSUIFullscreenAlertAdapter::deactivateAlertForController(shown, true, test.style, test.slidingDisplay);
        const Value delay = alert->objectForDeactivationSetting(kKSDeactivationSettingAlertAnimationDelayForOthersActivation);
        const Value duration = alert->objectForDeactivationSetting(kKSDeactivationSettingAnimationDurationForOthersActivation);
        if (test.timed) {
            EXPECT_DOUBLE_EQ(delay.asDouble().value_or(-1), 0.25);
            EXPECT_NEAR(duration.asDouble().value_or(-1), 0.3, 1e-6);
        } else {
            EXPECT_TRUE(delay.isNull());
            EXPECT_TRUE(duration.isNull());
        }
        RunLoop::advance(5);
        EXPECT_TRUE(workspace->alertManager()->allAlerts().empty());
    }
}

// What the applications leave as the alert goes home goes to the background
// as the alert change is added, or, for a remote alert that slides off after
// the home button, as the scenes synchronise: not only once the layout
// transition ends, which the test holds until it has looked.
TEST_F(KSAlertToAppsWorkspaceTransactionTests, WhatTheApplicationsLeaveGoesToTheBackgroundAsTheAlertGoes) {
    enum class Kind { Plugin, RemoteSentHome, RemoteDismissed };
    struct Case {
        const char* name;
        Kind kind;
        // Already while the alert fades out.
        bool backgroundedDuringTheFade;
    };
    KSRemoteAlertTesting::Registration service;
    service.install();
    const auto notes = KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(kNotes));
    const std::string hold = "test: layout transition held";
    for (const Case& test : {Case{"plug-in alert faded home", Kind::Plugin, false},
                             Case{"remote alert sent home with the button", Kind::RemoteSentHome, true},
                             Case{"remote alert dismissed otherwise", Kind::RemoteDismissed, false}}) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(notes, 0)));
        RunLoop::advance(5);
        ASSERT_TRUE(notesIsOnScreen());
        const auto scene = registry->applicationWithBundleIdentifier(kNotes)->scenes().mainScene();
        ASSERT_NE(scene, nullptr);

        std::shared_ptr<KSAlert> alert = adapter;
        std::shared_ptr<KSRemoteAlertAdapter> remote;
        if (test.kind != Kind::Plugin) {
            Value options;
            options.set(std::string(KSSUIRemoteAlertOptionDismissalAnimationStyle), Value(2));
            remote = KSRemoteAlertTesting::connect(options);
            ASSERT_NE(remote, nullptr);
            remote->setDisplay(remote->alertDisplayViewWithSize({10, 10}));
            remote->view();
            alert = remote;
        }
        // It fades the home screen back in.
        alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAnimateOthersResumption);
        ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
        RunLoop::advance(5);
        ASSERT_EQ(workspace->alertManager()->activeAlert(), alert);
        ASSERT_FALSE(scene->settings()->isBackgrounded()) << "the alert only covers Notes";

        if (remote) {
            KSRemoteAlertAdapterTestApi::setUserRequestedHomeButtonDismissal(*remote,
                                                                             test.kind == Kind::RemoteSentHome);
        }
        auto home = workspace->createRequestWithOptions(0);
        home->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
        });
        home->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(alert));
        });
        ASSERT_TRUE(workspace->executeTransitionRequest(home));
        const auto transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_NE(transaction, nullptr);
        ASSERT_TRUE(transaction->isGoingToLauncher());
        KSToAppsWorkspaceTransactionTestApi::delayTransitionCompletionForRequester(*transaction, hold);
        RunLoop::runUntilIdle();
        ASSERT_TRUE(workspace->alertManager()->containsAlert(alert)) << "the fade is still running";
        const auto leaving = KSToAppsWorkspaceTransactionTestApi::scenesToBackground(*transaction);
        EXPECT_EQ(leaving, std::vector<std::shared_ptr<WKScene>>{scene});
        EXPECT_EQ(scene->settings()->isBackgrounded(), test.backgroundedDuringTheFade);

        RunLoop::advance(5);
        EXPECT_FALSE(workspace->alertManager()->containsAlert(alert));
        EXPECT_FALSE(transaction->layoutTransaction()->isComplete()) << "the layout transition is held";
        EXPECT_TRUE(scene->settings()->isBackgrounded());

        KSToAppsWorkspaceTransactionTestApi::stopDelayingTransitionCompletionForRequester(*transaction, hold);
        RunLoop::advance(5);
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_TRUE(scene->settings()->isBackgrounded());
    }
}

// As the plug-in alert turns transparent to go, what it covers shows through
// at once: an application suspended for events only beneath it, in the home
// screen's window, or the home screen's icons; over the lock screen, nothing.
TEST_F(KSAlertToAppsInTheShellTests, ATransparentDismissalRevealsWhatTheAlertCovers) {
    struct Case {
        const char* name;
        bool applicationBeneath;
        bool locked;
        bool revealsApplication;
    };
    // The lock screen comes last: it stays.
    for (const Case& test : {Case{"the home screen", false, false, false},
                             Case{"an application suspended for events only", true, false, true},
                             Case{"the lock screen over the application", true, true, false}}) {
        SCOPED_TRACE(test.name);
        const auto maps = registry->applicationWithBundleIdentifier(kShellNotes);
        if (test.applicationBeneath) {
            ASSERT_TRUE(
                workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(notesEntity(), 0)));
            RunLoop::advance(5);
        }
        const auto alertController = std::make_shared<PluginController>();
        const auto alert = KSUIFullscreenAlertAdapter::withAlertController(alertController);
        ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
        RunLoop::advance(5);
        ASSERT_EQ(workspace->alertManager()->activeAlert(), alert);
        const auto scene = maps->scenes().mainScene();
        if (test.applicationBeneath) {
            ASSERT_NE(scene, nullptr);
            // As the scenes report an application occluded by the alert.
            maps->lifecycle().willDeactivateForEventsOnly(true);
            maps->lifecycle().didDeactivateForEventsOnly(true);
            ASSERT_EQ(maps->lifecycle().activationState(), KSApplicationActivationState::DeactivatedEventsOnly);
        }
        const auto lock = KSShellServices::current().lock().lockScreenManager();
        if (test.locked) {
            lock->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
            RunLoop::advance(1);
            ASSERT_TRUE(lock->isUILocked());
        }
        const auto home = KSShellServices::current().homeScreen().uiControllerIfExists();
        ASSERT_NE(home, nullptr);
        // The alert's window hides what lies beneath until something shows through.
        const auto alertWindow = alert->display()->window();
        if (alertWindow) alertWindow->setBackgroundColor(TKColor::blackColor());

        NotificationCenter::defaultCenter()->post(std::string(KSPluginFullscreenAlertUpdateForTransparentDismissNotification),
                                                  alertController);
        const auto hostView = scene ? scene->hostManager()->hostViewForRequester("LaunchSuspend") : nullptr;
        const bool shown = hostView && hostView->superview() == home->window() && !hostView->isHidden();
        EXPECT_EQ(shown, test.revealsApplication);
        if (test.revealsApplication) {
            EXPECT_FALSE(scene->hostManager()->isHostingEnabledForRequester("LaunchSuspend"))
                << "it is shown, not hosted in front";
        }
        if (!test.locked) {
            ASSERT_NE(alertWindow, nullptr);
            EXPECT_EQ(alertWindow->backgroundColor(), nullptr) << "what lies beneath shows through";
        }

        if (!test.locked) {
            ASSERT_TRUE(KSWorkspaceDeactivateAlert(alert));
            RunLoop::advance(5);
            if (hostView) {
                EXPECT_EQ(hostView->superview(), nullptr) << "once the alert has gone, the home screen is shown again";
            }
        }
    }
}
