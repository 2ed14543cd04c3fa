#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspaceTestApi.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertToAlertWorkspaceTransaction.h"
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSAlertToLockScreenWorkspaceTransaction.h"
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenToAlertWorkspaceTransaction.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSBreadcrumbState.h"
#include "scenes/KSDisplayLayoutContext.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

class InCallAlert final : public KSAlert {
public:
    bool matchesAnyInCallService() const override { return true; }
};

class FixedLayoutContext final : public KSDisplayLayoutContext {
public:
    FixedLayoutContext(std::shared_ptr<WKSDisplay> display, std::shared_ptr<KSLayoutState> state)
        : _display(std::move(display)), _state(std::move(state)) {}
    std::shared_ptr<WKSDisplay> display() const override { return _display; }
    std::shared_ptr<KSLayoutState> layoutState() override { return _state; }

private:
    std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<KSLayoutState> _state;
};

// "-" for no entity, "home", "deactivating", "switcher", or the identifier.
std::string nameOf(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    if (!entity) {
        return "-";
    }
    if (entity->isHomeScreenEntity()) {
        return "home";
    }
    if (entity->isDeactivatingEntity()) {
        return "deactivating";
    }
    if (entity->isPrimarySwitcherEntity()) {
        return "switcher";
    }
    return entity->identifier().value_or("?");
}

class KSTransactionSelectionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        // The tests take the lock screen down themselves, as an outside party
        // would: the lock manager follows with its lock bit, as after boot.
        KSShellServices::current().lock().lockScreenManager()->_noteStartupTransitionWillBegin();
    }

    std::shared_ptr<KSWorkspaceApplication> entity(const std::string& identifier) const {
        return KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(identifier));
    }

    std::shared_ptr<KSLayoutElement> element(const KSWorkspaceEntity& entity, KSLayoutRole role) const {
        return KSLayoutElement::elementWithDescriptorRole(entity, role);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
};

} // namespace

TEST_F(KSTransactionSelectionTests, EachRowOfTheApplicationActivationTableGivesItsTransaction) {
    const std::shared_ptr<KSAlert> plainAlert = std::make_shared<KSAlert>();
    const std::shared_ptr<KSAlert> lockScreen =
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    struct Row {
        const char* name;
        std::shared_ptr<KSAlert> alert;
        bool canDeactivateAlerts;
        bool underLock;
        std::function<bool(const KSMainWorkspaceTransaction&)> isExpectedKind;
    };
    const std::vector<Row> rows = {
        {"plain switch", nullptr, true, false,
         [](const auto& t) { return t.template isKindOf<KSAppToAppWorkspaceTransaction>(); }},
        {"over an alert", plainAlert, true, false,
         [](const auto& t) {
             return t.template isKindOf<KSAlertToAppsWorkspaceTransaction>() &&
                    !t.template isKindOf<KSLockScreenToAppsWorkspaceTransaction>();
         }},
        {"over the lock screen", lockScreen, true, false,
         [](const auto& t) { return t.template isKindOf<KSLockScreenToAppsWorkspaceTransaction>(); }},
        {"alert kept", plainAlert, false, false,
         [](const auto& t) { return t.template isKindOf<KSAppToAppWorkspaceTransaction>(); }},
        {"under the lock screen", plainAlert, true, true,
         [](const auto& t) { return t.template isKindOf<KSActivateAppUnderLockScreenWorkspaceTransaction>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& shown : workspace->alertManager()->allAlerts()) {
            workspace->alertManager()->deactivate(shown);
        }
        if (row.alert) {
            workspace->alertManager()->activate(row.alert);
        }
        const auto& alert = row.alert;
        const auto notes = entity(kNotes);
        if (row.underLock) {
            notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingLaunchForegroundUnderLockScreen);
        }
        const auto request = workspace->createRequestForApplicationActivationOptions(notes, 0);
        const auto transaction =
            KSMainWorkspaceTestApi::selectTransactionForAppActivationRequestCanDeactivateAlerts(*workspace, request, row.canDeactivateAlerts);
        ASSERT_NE(transaction, nullptr);
        EXPECT_TRUE(row.isExpectedKind(*transaction)) << transaction->className();
        EXPECT_EQ(transaction->transitionRequest(), request);
        const auto& alertContext = request->alertContext();
        const bool takesTheAlertDown = alert && row.canDeactivateAlerts && !row.underLock;
        EXPECT_EQ(alertContext && alertContext->alertToDeactivate() &&
                      alertContext->alertToDeactivate()->alert() == alert,
                  takesTheAlertDown);
    }
}

TEST_F(KSTransactionSelectionTests, AnInCallAlertTakenDownAnimatesTheOthersBackOnlyWhenItMayBeTakenDown) {
    const auto alert = std::make_shared<InCallAlert>();
    workspace->alertManager()->activate(alert);
    for (const bool canDeactivateAlerts : {false, true}) {
        SCOPED_TRACE(canDeactivateAlerts);
        auto named = KSWorkspaceAlert::entityForAlert(alert);
        const auto request = workspace->createRequestForApplicationActivationOptions(entity(kNotes), 0);
        request->modifyAlertContext(
            [&](KSWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(named); });
        KSMainWorkspaceTestApi::selectTransactionForAppActivationRequestCanDeactivateAlerts(*workspace, request, canDeactivateAlerts);
        EXPECT_EQ(named->boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption),
                  canDeactivateAlerts);
    }
}

TEST_F(KSTransactionSelectionTests, EachRowOfTheAlertActivationTableGivesItsTransaction) {
    const std::shared_ptr<KSAlert> lockScreen =
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    const std::shared_ptr<KSAlert> plainAlert = std::make_shared<KSAlert>();
    const std::shared_ptr<KSAlert> inCall = std::make_shared<InCallAlert>();
    struct Row {
        const char* name;
        std::shared_ptr<KSAlert> active;
        std::shared_ptr<KSAlert> activating;
        std::function<bool(const KSMainWorkspaceTransaction&)> isExpectedKind;
        bool animatesOthersSuspension;
    };
    const std::vector<Row> rows = {
        {"no alert up", nullptr, plainAlert,
         [](const auto& t) { return t.template isKindOf<KSAppsToAlertWorkspaceTransaction>(); }, false},
        {"a call's screen with no alert up", nullptr, inCall,
         [](const auto& t) { return t.template isKindOf<KSAppsToAlertWorkspaceTransaction>(); }, true},
        {"the lock screen over an alert", plainAlert, lockScreen,
         [](const auto& t) { return t.template isKindOf<KSAlertToLockScreenWorkspaceTransaction>(); }, false},
        {"an alert over the lock screen", lockScreen, plainAlert,
         [](const auto& t) { return t.template isKindOf<KSLockScreenToAlertWorkspaceTransaction>(); }, false},
        {"an alert over an alert", plainAlert, inCall,
         [](const auto& t) {
             return t.template isKindOf<KSAlertToAlertWorkspaceTransaction>() &&
                    !t.template isKindOf<KSLockScreenToAlertWorkspaceTransaction>() &&
                    !t.template isKindOf<KSAlertToLockScreenWorkspaceTransaction>();
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& shown : workspace->alertManager()->allAlerts()) {
            workspace->alertManager()->deactivate(shown);
        }
        if (row.active) {
            workspace->alertManager()->activate(row.active);
        }
        const auto activating = KSWorkspaceAlert::entityForAlert(row.activating);
        const auto request = workspace->createRequestWithOptions(0);
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(activating);
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(row.active));
            context.setTransitionIsAlertActivation(true);
        });
        const auto transaction = KSMainWorkspaceTestApi::selectTransactionForAlertActivationRequest(*workspace, request);
        ASSERT_NE(transaction, nullptr);
        EXPECT_TRUE(row.isExpectedKind(*transaction)) << transaction->className();
        EXPECT_EQ(activating->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension),
                  row.animatesOthersSuspension);
    }
}

TEST_F(KSTransactionSelectionTests, AnAlertRequestPutsItsAlertOverTheActiveOne) {
    const auto below = std::make_shared<KSAlert>();
    const auto above = std::make_shared<KSAlert>();
    workspace->alertManager()->activate(below);
    auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("ActivateAlert");
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(above));
        context.setTransitionIsAlertActivation(true);
    });
    ASSERT_TRUE(workspace->executeTransitionRequest(request));
    const auto transaction = workspace->currentTransaction();
    ASSERT_NE(transaction, nullptr);
    EXPECT_TRUE(transaction->isKindOf<KSAlertToAlertWorkspaceTransaction>()) << transaction->className();
    EXPECT_EQ(request->alertManager(), workspace->alertManager());
    ASSERT_NE(request->alertContext()->alertToDeactivate(), nullptr);
    EXPECT_EQ(request->alertContext()->alertToDeactivate()->alert(), below);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(workspace->alertManager()->allAlerts(), (std::vector<std::shared_ptr<KSAlert>>{above, below}));
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
}

TEST_F(KSTransactionSelectionTests, PreparingATransactionOutsideAnEventOrTransactionIsRefused) {
    const auto request = workspace->createRequestForApplicationActivationOptions(entity(kNotes), 0);
    EXPECT_THROW(workspace->transactionForTransitionRequest(request), InternalInconsistencyException);
    EXPECT_THROW(KSMainWorkspaceTestApi::setCurrentTransactionForRequestFallbackProvider(*workspace, request, nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSTransactionSelectionTests, TheContingencyPlanReplacesWhatFailedWithWhatTheLayoutAllows) {
    const auto main = WKDisplayManager::sharedInstance()->mainDisplay();
    const auto external = std::make_shared<WKSDisplay>(WKSDisplayType::External, "external", Rect{0, 0, 640, 480});
    const auto notes = entity(kNotes);
    const auto maps = entity(kMaps);
    const auto switcher = KSWorkspaceEntity::entity<KSMainWorkspacePrimarySwitcherEntity>();
    auto overlaidSide = std::make_shared<KSSideAppState>();
    overlaidSide->setSideAppIdentifier(std::string(kNotes));
    overlaidSide->setPresentationStyle(KSSideAppPresentationStyle::Overlay);

    struct Row {
        const char* name;
        std::shared_ptr<WKSDisplay> display;
        std::shared_ptr<KSLayoutState> state;
        std::vector<std::shared_ptr<KSWorkspaceEntity>> failed;
        // Roles 2, 3, 4, 5, then the previous entity of role 3; empty: no context.
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"primary application", main,
         std::make_shared<KSLayoutState>(std::vector{element(*notes, KSLayoutRole::Primary)},
                                         TKInterfaceOrientation::Portrait),
         {notes}, {"home", "deactivating", "-", "-", "-"}},
        {"overlaid side application alone", main,
         std::make_shared<KSMainDisplayLayoutState>(
             std::vector{element(*maps, KSLayoutRole::Primary), element(*notes, KSLayoutRole::Side)},
             std::make_shared<KSBreadcrumbState>(), overlaidSide, nullptr, TKInterfaceOrientation::Portrait),
         {notes}, {"-", "deactivating", "-", "-", kNotes}},
        {"inactive application behind the switcher", main,
         std::make_shared<KSLayoutState>(std::vector{element(*switcher, KSLayoutRole::Primary),
                                                     element(*notes, KSLayoutRole::ExternalInactivePrimary),
                                                     element(*maps, KSLayoutRole::ExternalInactiveSide)},
                                         TKInterfaceOrientation::Portrait),
         {notes}, {"switcher", "-", "deactivating", kMaps, "-"}},
        {"external display", external,
         std::make_shared<KSLayoutState>(std::vector{element(*notes, KSLayoutRole::Primary)},
                                         TKInterfaceOrientation::Portrait),
         {notes}, {"home", "-", "-", "-", "-"}},
        {"nothing failed is on screen", main,
         std::make_shared<KSLayoutState>(std::vector{element(*maps, KSLayoutRole::Primary)},
                                         TKInterfaceOrientation::Portrait),
         {notes}, {}},
    };
    const KSMainWorkspaceLayoutStateContingencyPlan plan;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FixedLayoutContext layout(row.display, row.state);
        const auto context = plan.transitionContextForLayoutContextFailedEntities(layout, row.failed);
        if (row.expected.empty()) {
            EXPECT_EQ(context, nullptr);
            continue;
        }
        ASSERT_NE(context, nullptr);
        EXPECT_TRUE(context->animationDisabled());
        const std::vector<std::string> got = {nameOf(context->entityForLayoutRole(KSLayoutRole::Primary)),
                                              nameOf(context->entityForLayoutRole(KSLayoutRole::Side)),
                                              nameOf(context->entityForLayoutRole(KSLayoutRole::ExternalInactivePrimary)),
                                              nameOf(context->entityForLayoutRole(KSLayoutRole::ExternalInactiveSide)),
                                              nameOf(context->previousEntityForLayoutRole(KSLayoutRole::Side))};
        EXPECT_EQ(got, row.expected);
    }
}

TEST_F(KSTransactionSelectionTests, UndoingATransitionTakesAwayWhatCameInAndBringsBackWhatWasThere) {
    KSShellServices::current()
        .scenes().sceneManagerCoordinator()
        ->mainDisplaySceneManager()
        ->layoutController()
        ->setLayoutState(std::make_shared<KSLayoutState>(std::vector<std::shared_ptr<KSLayoutElement>>{},
                                                         TKInterfaceOrientation::LandscapeLeft));
    const KSMainWorkspaceLayoutStateContingencyPlan plan;

    const auto launch = workspace->createRequestWithOptions(0);
    launch->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setPreviousEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                               KSLayoutRole::Primary);
        context.setEntityForLayoutRole(entity(kNotes), KSLayoutRole::Primary);
    });
    const auto undoLaunch = plan.transitionContextToUndoTransitionContext(*launch->applicationContext());
    EXPECT_EQ(nameOf(undoLaunch->entityForLayoutRole(KSLayoutRole::Primary)), "deactivating");
    EXPECT_EQ(undoLaunch->interfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_TRUE(undoLaunch->animationDisabled());

    const auto swap = workspace->createRequestWithOptions(0);
    swap->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setPreviousEntityForLayoutRole(entity(kMaps), KSLayoutRole::Primary);
        context.setEntityForLayoutRole(entity(kNotes), KSLayoutRole::Primary);
    });
    const auto undoSwap = plan.transitionContextToUndoTransitionContext(*swap->applicationContext());
    EXPECT_EQ(nameOf(undoSwap->entityForLayoutRole(KSLayoutRole::Primary)), kMaps);
    EXPECT_EQ(undoSwap->entityForLayoutRole(KSLayoutRole::Side), nullptr);
}

TEST_F(KSTransactionSelectionTests, AForegroundActivationRecordsTheSystemSurfacesItWasOpenedOver) {
    KSShellServices::current().notifications().notificationCenterController()->presentAnimatedCompletion(false, nullptr);
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background);
        const auto request = workspace->createRequestForApplicationActivationOptions(
            entity(background ? kMaps : kNotes), background ? kKSWorkspaceRequestOptionBackground : 0);
        ASSERT_TRUE(workspace->executeTransitionRequest(request));
        const auto applications = request->applicationContext()->applications();
        ASSERT_EQ(applications.size(), 1u);
        EXPECT_EQ(applications.front()->boolForActivationSetting(kKSAppActivationSettingFromBulletinList),
                  !background);
        EXPECT_EQ(applications.front()->boolForActivationSetting(kKSAppActivationSettingSuspended),
                  background);
        RunLoop::advance(5);
    }
}
