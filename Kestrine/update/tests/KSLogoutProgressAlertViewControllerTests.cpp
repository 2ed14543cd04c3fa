#include "alerts/KSAlertManager.h"
#include "base/KSShellServices.h"
#include "update/KSLogoutDebugBlockingViewController.h"
#include "testsupport/KSTestShell.h"
#include "update/KSLogoutProgressAlertView.h"
#include "update/KSLogoutProgressAlertViewController.h"
#include "update/KSLogoutProgressAlertViewControllerTestApi.h"
#include "update/KSLogoutProgressDataSource.h"

#include "alerts/KSAlertToAlertWorkspaceTransaction.h"
#include "alerts/KSUIAnimationFadeAlertToAlert.h"
#include "alerts/tests/KSAlertTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "base/KSDefaults.h"
#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSMultiUserDefaults.h"
#include "sillwork/SWPlatform.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKFont.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class PendingApplications final : public Object, public KSLogoutProgressDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> applications;
    std::vector<std::shared_ptr<KSApplication>> pendingApplicationsForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>&) override {
        return applications;
    }
};

const std::vector<std::string> kApplications = {"com.orvane.test.notes", "com.orvane.test.pages",
                                                "com.orvane.test.sheets"};

class KSLogoutProgressAlertViewControllerTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, kApplications);
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        RunLoop::runUntilIdle();
        alert->setDataSource(dataSource);
    }

    std::shared_ptr<KSLogoutProgressAlertView> view() {
        return std::static_pointer_cast<KSLogoutProgressAlertView>(
            alert->alertDisplayViewWithSize({375, 667}));
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<PendingApplications> dataSource = std::make_shared<PendingApplications>();
    std::shared_ptr<KSLogoutProgressAlertViewController> alert =
        std::make_shared<KSLogoutProgressAlertViewController>(CNContact{"Ada", "Quill"});
};

} // namespace

TEST_F(KSLogoutProgressAlertViewControllerTests,
       TheSavingRowNamesTheFirstPendingApplicationAndCountsTheRest) {
    struct Case {
        const char* name;
        std::size_t pending;
        std::string savingText;
        bool blameShown;
        std::string moreText; // empty: the more line is hidden
    };
    const std::vector<Case> cases = {
        {"nothing pending", 0, "Saving documents…", false, ""},
        {"one application", 1, "Saving documents from", true, ""},
        {"three applications", 3, "Saving documents from", true, "and 2 more"},
    };
    const auto progress = view();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        dataSource->applications.clear();
        for (std::size_t index = 0; index < test.pending; ++index)
            dataSource->applications.push_back(
                registry->applicationWithBundleIdentifier(kApplications[index]));
        alert->refreshData();
        EXPECT_EQ(progress->savingDocumentsLabel()->text(), test.savingText);
        EXPECT_EQ(!progress->blameContainerView()->isHidden(), test.blameShown);
        if (test.blameShown) {
            EXPECT_EQ(progress->blameAppNameLabel()->text(), dataSource->applications.front()->displayName());
        }
        EXPECT_EQ(!progress->savingDocumentsMoreLabel()->isHidden(), !test.moreText.empty());
        if (!test.moreText.empty()) {
            EXPECT_EQ(progress->savingDocumentsMoreLabel()->text(), test.moreText);
        }
    }
    // Just before the restart the saving row goes; the view is made once.
    EXPECT_FALSE(progress->savingDocumentsContainerView()->isHidden());
    alert->prepareForRestart();
    EXPECT_TRUE(progress->savingDocumentsContainerView()->isHidden());
    EXPECT_EQ(view(), progress);
}

// The phone in portrait: the farewell's baseline 184 points below the top,
// the more line's 128 above the bottom with the rows 36 points apart above
// it, and the avatar 20 points above the centre.
TEST_F(KSLogoutProgressAlertViewControllerTests, OnAPhoneInPortraitTheRowsSitAtTheirBaselines) {
    dataSource->applications = {registry->applicationWithBundleIdentifier(kApplications[0]),
                                registry->applicationWithBundleIdentifier(kApplications[1])};
    alert->refreshData();
    const auto progress = view();
    progress->layoutIfNeeded();
    const auto baseline = [&](const std::shared_ptr<TKLabel>& label) {
        return label->convertRectToView(label->bounds(), progress).origin.y + label->font()->ascender();
    };
    EXPECT_DOUBLE_EQ(baseline(progress->goodbyeLabel()), 184);
    EXPECT_DOUBLE_EQ(baseline(progress->savingDocumentsMoreLabel()), 667 - 128);
    EXPECT_DOUBLE_EQ(baseline(progress->blameAppNameLabel()), 667 - 128 - 36);
    EXPECT_DOUBLE_EQ(baseline(progress->savingDocumentsLabel()), 667 - 128 - 72);
    const Rect avatar = progress->userAvatarView()->frame();
    EXPECT_DOUBLE_EQ(avatar.origin.y + avatar.size.height / 2, 667.0 / 2 - 20);
    EXPECT_DOUBLE_EQ(avatar.origin.x + avatar.size.width / 2, 375.0 / 2);
}

TEST_F(KSLogoutProgressAlertViewControllerTests, TheFarewellNamesTheUserOnlyWhenTheContactHasTheName) {
    const auto progress = view();
    EXPECT_EQ(progress->goodbyeLabel()->text(), "Goodbye, Ada");
    EXPECT_TRUE(progress->userAvatarView()->image());
    progress->setUserContact(CNContact{"", "Quill"});
    EXPECT_EQ(progress->goodbyeLabel()->text(), "Goodbye");
}

TEST_F(KSLogoutProgressAlertViewControllerTests,
       ShownItOpensTheWallpaperTunnelAndIsTheActiveCoverParticipant) {
    EXPECT_EQ(alert->participantState(), KSFoyerParticipantState::Inactive);
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    ASSERT_EQ(KSWorkspaceActiveAlert(), alert);
    EXPECT_TRUE(alert->isWallpaperTunnelActive());
    EXPECT_EQ(alert->participantState(), KSFoyerParticipantState::Active);
    EXPECT_TRUE(alert->wantsCustomBackgroundStyle());
    EXPECT_EQ(alert->customBackgroundStyle(), KSLogoutProgressAlertViewController::kBackgroundStyle);
    EXPECT_EQ(alert->idleTimerMode(), KSFoyerIdleTimerMode::Disabled);
}

TEST_F(KSLogoutProgressAlertViewControllerTests, ArrivingOverAnotherAlertItFadesIn) {
    const auto other = std::make_shared<KSTestAlert>("other");
    ASSERT_TRUE(KSWorkspaceActivateAlert(other));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
    request->setAlertManager(KSWorkspaceMainAlertManager());
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(alert));
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(other));
        context.setTransitionIsAlertActivation(true);
    });
    const auto transaction = std::make_shared<KSAlertToAlertWorkspaceTransaction>(request);
    KSShellServices::current().workspace().mainWorkspace()->setCurrentTransaction(transaction);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSUIAnimationFadeAlertToAlert>(transaction->animation()));
    RunLoop::advance(2);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(KSWorkspaceActiveAlert(), alert);
}

namespace {

// A data source that also keeps the tasks that hold the switch.
class PendingApplicationsAndTasks final : public Object, public KSLogoutProgressDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> pendingApplicationsForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>&) override {
        return {};
    }
    std::optional<Value> debugBlockingTasksForLogoutProgressAlertViewController(
        const std::shared_ptr<KSLogoutProgressAlertViewController>&) override {
        return tasks;
    }
    Value tasks;
};

} // namespace

TEST_F(KSLogoutProgressAlertViewControllerTests, OnInternalInstallsADebugTableOfTheBlockingTasksCoversTheLeftHalf) {
    const auto tasks = std::make_shared<PendingApplicationsAndTasks>();
    tasks->tasks.mutableDictionary()["com.orvane.test.sheets"] = Value("saving");
    tasks->tasks.mutableDictionary()["Com.orvane.test.Notes"] = Value("syncing");
    SWPlatform::sharedInstance()->setInternalInstall(true);
    alert->setDataSource(tasks);
    view();
    const auto table = alert->debugTasksViewController();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowTexts(), (std::vector<std::string>{"Com.orvane.test.Notes: syncing",
                                                           "com.orvane.test.sheets: saving"}))
        << "bundle identifiers in case-insensitive order";
    ASSERT_TRUE(KSWorkspaceActivateAlert(alert));
    RunLoop::advance(2);
    ASSERT_EQ(table->view()->superview(), view());
    EXPECT_EQ(table->view()->frame(), Rect::make(0, 0, 187.5, 667));

    tasks->tasks.mutableDictionary()["com.orvane.test.pages"] = Value("uploading");
    alert->refreshData();
    EXPECT_EQ(table->rowTexts().size(), 3u);
    alert->prepareForRestart();
    EXPECT_TRUE(table->view()->isHidden());
    SWPlatform::sharedInstance()->setInternalInstall(false);
}

TEST_F(KSLogoutProgressAlertViewControllerTests, NoDebugTableOutsideInternalInstallsOrWithoutTasksOrWhenSwitchedOff) {
    const auto tasks = std::make_shared<PendingApplicationsAndTasks>();
    alert->setDataSource(tasks);
    EXPECT_FALSE(KSLogoutProgressAlertViewControllerTestApi::supportsDebugUI(*alert))
        << "not an internal install";
    SWPlatform::sharedInstance()->setInternalInstall(true);
    EXPECT_TRUE(KSLogoutProgressAlertViewControllerTestApi::supportsDebugUI(*alert));
    const auto shellDomain = UserDefaults::forDomain(KSDefaultsDomain);
    shellDomain->setObjectForKey(Value(true), "disablesInternalDebugBlockingTasksUI");
    EXPECT_FALSE(KSLogoutProgressAlertViewControllerTestApi::supportsDebugUI(*alert))
        << "the multi-user defaults turn it off";
    shellDomain->setObjectForKey(Value(false), "disablesInternalDebugBlockingTasksUI");
    alert->setDataSource(dataSource);
    EXPECT_FALSE(KSLogoutProgressAlertViewControllerTestApi::supportsDebugUI(*alert))
        << "a source that keeps no tasks";
    view();
    EXPECT_FALSE(alert->debugTasksViewController());
    SWPlatform::sharedInstance()->setInternalInstall(false);
}
