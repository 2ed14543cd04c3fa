/*
 * Follows modal alert counts from the presenters that hold them to the coordinator that turns them
 * into shell-wide state. An alert of the shell's own must publish a system notification state,
 * take the right to show alerts from the foreground application's scene and notify the delegate;
 * an application's alert only makes the coordinator report that one is showing. The fixture boots
 * a shell, attaches a recorder as the delegate and launches one application whose scene the tests
 * watch. The tests then move the counts by hand, through a real alert item, or by ending the
 * application's process.
 */
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "alerts/KSModalAlertPresenter.h"
#include "base/KSShellServices.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/Kestrine.h"
#include "homescreen/KSUIController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/SystemNotificationCenter.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSSceneSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The phone past its start-up, with a recorder of the coordinator's notices.
class KSModalAlertPresentationTests : public ::testing::Test {
protected:
    // Keeps each notice's value in order, so that a second alert going up under the first would be
    // caught if it sent another notice.
    struct Recorder final : KSModalAlertPresentationCoordinatorDelegate {
        std::vector<bool> changes;
        void modalAlertPresentationCoordinatorDidChangeShowingSystemModalAlert(
            const std::shared_ptr<KSModalAlertPresentationCoordinator>&, bool showing) override {
            changes.push_back(showing);
        }
    };
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
        coordinator = KSApp()->modalAlertPresentationCoordinator();
        ASSERT_NE(coordinator, nullptr);
        coordinator->setDelegate(recorder);
        maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.orvane.maps");
        ASSERT_TRUE(maps);
    }
    // Serves for the first launch, for bringing the application back from the background and for
    // starting it again after a crash.
    void open() {
        KSTestLaunch(maps);
        RunLoop::advance(10);
    }
    // Reads the value published under the notification's name: 1 while an alert of the shell's own
    // is up, 0 once the last has gone.
    static std::uint64_t systemState() {
        return SystemNotificationCenter::sharedInstance()->getState(
            KSModalAlertPresentationCoordinator::kShowingAlertItemNotification);
    }

    // Declared first and so destroyed last: the pointers below are released while the shell still
    // exists.
    KSTestShell shell;
    std::shared_ptr<KSModalAlertPresentationCoordinator> coordinator;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<KSApplication> maps;
};

} // namespace

TEST_F(KSModalAlertPresentationTests, TheShellsOwnAlertHidesTheForegroundApplicationsAlertsUntilTheLastGoes) {
    open();
    const auto scene = maps->scenes().mainScene();
    ASSERT_NE(scene, nullptr);
    // Set to true first, so that the false found later can only come from the hiding.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setCanShowAlerts(true); });
    const auto own = KSModalAlertPresenter::makeForSystemApplication();
    // Takes the place of the presenter made at start-up, which gives the test sole control of the
    // count.
    coordinator->_setKestrinePresenter(own);
    EXPECT_TRUE(coordinator->canShowApplicationModalAlerts());

    own->incrementModalAlertCount();
    // The count goes to 2, but the state has already changed with the first alert, so the recorder
    // must still hold a single true.
    own->incrementModalAlertCount();
    EXPECT_TRUE(coordinator->isShowingSystemModalAlert());
    EXPECT_FALSE(coordinator->canShowApplicationModalAlerts());
    EXPECT_TRUE(coordinator->isHidingApplicationModalAlerts());
    EXPECT_EQ(systemState(), 1u);
    EXPECT_FALSE(scene->settings()->canShowAlerts());
    EXPECT_EQ(recorder->changes, std::vector<bool>{true});

    own->decrementModalAlertCount();
    EXPECT_TRUE(coordinator->isShowingSystemModalAlert()) << "one is still up";
    own->decrementModalAlertCount();
    // The count runs 2, 1, 0 and stays at 0. This surplus decrement must neither go below zero nor
    // send another notice.
    own->decrementModalAlertCount();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(coordinator->isShowingModalAlert());
    EXPECT_FALSE(coordinator->isHidingApplicationModalAlerts());
    EXPECT_EQ(systemState(), 0u);
    EXPECT_TRUE(scene->settings()->canShowAlerts()) << "shown again";
    EXPECT_EQ(recorder->changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(own->visibleAlertCount(), 0u) << "a decrement at zero changes nothing";
}

TEST_F(KSModalAlertPresentationTests, AnApplicationsAlertsCountOnlyWhileItIsInTheForeground) {
    open();
    const auto scene = maps->scenes().mainScene();
    ASSERT_NE(scene, nullptr);
    KSWorkspaceReturnHomeIfApplicationIsForeground(maps);
    RunLoop::advance(10);
    // Made after the application has gone home, so the presenter starts out in the background. Its
    // two increments are counted there but not reported to the coordinator.
    const auto presenter = KSModalAlertPresenter::makeWithScene(scene);
    ASSERT_FALSE(presenter->isForeground());
    presenter->incrementModalAlertCount();
    presenter->incrementModalAlertCount();
    EXPECT_FALSE(coordinator->isShowingModalAlert()) << "in the background nothing registers";

    // Nothing is incremented after the return. The coordinator hears of the alerts because the
    // presenter kept its count of 2 while in the background.
    open();
    EXPECT_TRUE(presenter->isForeground());
    EXPECT_TRUE(coordinator->isShowingModalAlert()) << "back in front with alerts up";
    EXPECT_FALSE(coordinator->isShowingSystemModalAlert());
    presenter->invalidate();
    EXPECT_FALSE(coordinator->isShowingModalAlert());
    // Invalidating takes the presenter off the coordinator but leaves its count standing, so 2
    // here, not 3, shows that the increment was ignored.
    presenter->incrementModalAlertCount();
    EXPECT_EQ(presenter->visibleAlertCount(), 2u) << "ignored once invalidated";
}

TEST_F(KSModalAlertPresentationTests, TheShellsOwnNoticeCountsFromTheMomentItAppearsUntilItGoes) {
    open();
    const auto scene = maps->scenes().mainScene();
    ASSERT_NE(scene, nullptr);
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setCanShowAlerts(true); });
    // Uses the start-up presenter rather than a replacement, because its count must be moved by
    // the alert items controller when a real item comes and goes.
    const auto& own = coordinator->_getKestrinePresenter();
    ASSERT_NE(own, nullptr) << "made at start-up";
    EXPECT_TRUE(own->isSystemPresenter());

    const auto notice = std::make_shared<KSDismissOnlyAlertItem>("DEAD_RADIO_TITLE", std::nullopt);
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(notice);
    RunLoop::advance(1);
    ASSERT_EQ(KSShellServices::current().alerts().alertItemsController()->visibleAlertItem(), notice);
    EXPECT_EQ(own->visibleAlertCount(), 1u);
    EXPECT_TRUE(coordinator->isShowingSystemModalAlert());
    EXPECT_EQ(systemState(), 1u);
    EXPECT_FALSE(scene->settings()->canShowAlerts());
    EXPECT_EQ(recorder->changes, std::vector<bool>{true});

    notice->deactivate();
    RunLoop::advance(1);
    EXPECT_EQ(own->visibleAlertCount(), 0u);
    EXPECT_FALSE(coordinator->isShowingSystemModalAlert());
    EXPECT_EQ(systemState(), 0u);
    EXPECT_TRUE(scene->settings()->canShowAlerts());
    EXPECT_EQ(recorder->changes, (std::vector<bool>{true, false}));
}

TEST_F(KSModalAlertPresentationTests, AnApplicationsMainSceneHasOnePresenterMadeOnFirstUse) {
    EXPECT_EQ(KSModalAlertPresenterForApplication(*maps), nullptr) << "not running: no scene";
    open();
    const auto presenter = KSModalAlertPresenterForApplication(*maps);
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->scene(), maps->scenes().mainScene());
    // The second call must return the same presenter. With two for one scene, an increment on one
    // could never be balanced by a decrement on the other.
    EXPECT_EQ(KSModalAlertPresenterForApplication(*maps), presenter);
    presenter->incrementModalAlertCount();
    EXPECT_TRUE(coordinator->isShowingModalAlert());
    EXPECT_FALSE(coordinator->isShowingSystemModalAlert());
    KSWorkspaceReturnHomeIfApplicationIsForeground(maps);
    RunLoop::advance(10);
    EXPECT_FALSE(coordinator->isShowingModalAlert()) << "gone to the background with it";
    // Going to the background left the count at 1; only this decrement brings it to 0.
    presenter->decrementModalAlertCount();
    EXPECT_EQ(presenter->visibleAlertCount(), 0u);
}

TEST_F(KSModalAlertPresentationTests, AnApplicationThatEndsWithAnAlertUpLeavesNoneShowing) {
    open();
    maps->incrementModalAlertCount();
    EXPECT_TRUE(maps->isShowingModalAlert());
    EXPECT_TRUE(coordinator->isShowingModalAlert());
    // The test makes no decrement for this alert, so the count has to be dropped when the process
    // ends.
    maps->process()->crash();
    RunLoop::advance(10);
    EXPECT_FALSE(maps->isShowingModalAlert());
    EXPECT_FALSE(coordinator->isShowingModalAlert()) << "the crashed process's alert is gone with it";

    open();
    maps->incrementModalAlertCount();
    EXPECT_TRUE(coordinator->isShowingModalAlert()) << "the next process counts again";
    // One decrement is enough to clear the state. A count left over from the crashed process would
    // have made it 2 and kept an alert showing.
    maps->decrementModalAlertCount();
    EXPECT_FALSE(coordinator->isShowingModalAlert());
}
