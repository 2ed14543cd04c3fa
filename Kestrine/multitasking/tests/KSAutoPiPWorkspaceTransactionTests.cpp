#include "base/KSShellServices.h"
#include "multitasking/KSAutoPiPWorkspaceTransaction.h"

#include "multitasking/tests/KSTabletWorkspaceTesting.h"

#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/tests/KSRemoteAlertTesting.h"
#include "telephony/KSInCallAlertManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "applications/KSApplication.h"
#include "base/KSAnalytics.h"
#include "multitasking/KSPIPController.h"
#include "applications/KSDeactivationSettings.h"

#include "foundation/UserDefaults.h"
#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureController.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "sillwork/SWSettingFlag.h"

#include <functional>

namespace {

constexpr const char* kVideo = "com.example.video";
constexpr const char* kNotes = "com.example.notes";

// Video on screen, playing what may float, and notes installed beside it.
class KSAutoPiPWorkspaceTransactionTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        installApplications({KSTestDevice::application(kVideo, true), KSTestDevice::application(kNotes, true)});
        launch(kVideo);
        controller = KSShellServices::current().multitasking().pipController();
        ASSERT_NE(controller, nullptr);
        videoPid = registry->applicationWithBundleIdentifier(kVideo)->pid();
        ASSERT_GT(videoPid, 0);
        controller->pictureInPictureController()->addPictureInPictureApplication(
            std::make_shared<HGPictureInPictureApplication>(videoPid, kVideo, Size{1920, 1080}, true));
    }

    // A switch from what is on screen to `identifier`, whose application context the block may change.
    std::shared_ptr<KSAutoPiPWorkspaceTransaction>
    switchTo(const char* identifier,
             const std::function<void(KSWorkspaceApplicationTransitionContext&)>& change = nullptr) {
        const auto request = workspace->createRequestForApplicationActivationOptions(entityOf(identifier), 0);
        if (change) {
            request->modifyApplicationContext(change);
        }
        return std::make_shared<KSAutoPiPWorkspaceTransaction>(request);
    }

    std::shared_ptr<KSPIPController> controller;
    std::int32_t videoPid = 0;
};

} // namespace

TEST_F(KSAutoPiPWorkspaceTransactionTests, TheDecisionFollowsHowTheApplicationLeaves) {
    struct Case {
        const char* label;
        std::function<std::shared_ptr<KSAutoPiPWorkspaceTransaction>()> make;
        bool floats;
        KSAutoPiPTransitionStyle style;
    };
    const std::vector<Case> cases = {
        {"switching away, animated", [&] { return switchTo(kNotes); }, true, KSAutoPiPTransitionStyle::ZoomDown},
        {"switching away without animation",
         [&] { return switchTo(kNotes, [](auto& context) { context.setAnimationDisabled(true); }); }, true,
         KSAutoPiPTransitionStyle::FadeIn},
        {"to itself again", [&] { return switchTo(kVideo); }, false, KSAutoPiPTransitionStyle::Automatic},
        {"while the leaving application is force-quit from the switcher",
         [&] {
             const auto video = registry->applicationWithBundleIdentifier(kVideo);
             video->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAppForceQuitFromSwitcher);
             auto transaction = switchTo(kNotes);
             video->setFlagForDeactivationSetting(SWSettingFlagNotSet, kKSDeactivationSettingAppForceQuitFromSwitcher);
             return transaction;
         },
         false, KSAutoPiPTransitionStyle::Automatic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto transaction = c.make();
        EXPECT_EQ(transaction->entityToPiP() != nullptr, c.floats);
        EXPECT_EQ(transaction->transitionStyle(), c.style);
        if (c.floats && transaction->entityToPiP()) {
            EXPECT_EQ(transaction->entityToPiP()->identifier(), std::optional<std::string>(kVideo));
            EXPECT_EQ(transaction->pidToPiP(), videoPid);
        }
    }
}

TEST_F(KSAutoPiPWorkspaceTransactionTests, ThePreferenceOrTheLibrarySayingNoLeavesNothingToFloat) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(false, "allowAutoPIP");
    const auto disallowed = switchTo(kNotes);
    EXPECT_EQ(disallowed->entityToPiP(), nullptr);
    EXPECT_EQ(disallowed->transitionStyle(), KSAutoPiPTransitionStyle::Automatic);
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "allowAutoPIP");

    // The library is not interested in an application that does not ask to float: the style stays.
    launch(kNotes);
    const auto notesLeaving = switchTo(kVideo);
    EXPECT_EQ(notesLeaving->entityToPiP(), nullptr);
    EXPECT_EQ(notesLeaving->transitionStyle(), KSAutoPiPTransitionStyle::ZoomDown);
    notesLeaving->begin();
    EXPECT_TRUE(notesLeaving->isComplete()) << "nothing to float: done at once";
}

TEST_F(KSAutoPiPWorkspaceTransactionTests, AFadeInStartHidesTheWindowUntilTheVideoFloats) {
    const auto transaction = switchTo(kNotes, [](auto& context) { context.setAnimationDisabled(true); });
    ASSERT_NE(transaction->entityToPiP(), nullptr);
    transaction->begin();
    EXPECT_TRUE(controller->_hiddenReasons().contains(transaction->_hideReason()));
    EXPECT_TRUE(transaction->isWaitingForMilestone(KSAutoPiPWorkspaceTransaction::kPiPTransitionMilestone));
    RunLoop::advance(1);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_FALSE(controller->_hiddenReasons().contains(transaction->_hideReason())) << "the window fades in";
    EXPECT_TRUE(controller->pictureInPictureController()->isPictureInPictureActive());
    EXPECT_EQ(KSShellServices::current().base().analytics()->valueForScalarKey(
                  "com.orvane.kestrine.show.pip-overlay.com.example.video"),
              1);
}

TEST_F(KSAutoPiPWorkspaceTransactionTests, AStartTheLibraryRefusesFailsTheTransaction) {
    const auto transaction = switchTo(kNotes);
    // Playback interrupted after the decision: the library refuses the start.
    controller->pictureInPictureController()->pictureInPictureInterruptionBegan();
    transaction->begin();
    EXPECT_FALSE(controller->_hiddenReasons().contains(transaction->_hideReason()))
        << "a zoomed start keeps the window visible";
    RunLoop::advance(KSAutoPiPWorkspaceTransaction::kStartTimeout + 1);
    EXPECT_TRUE(transaction->isFailed());
    ASSERT_NE(transaction->error(), nullptr);
    EXPECT_EQ(transaction->error()->localizedFailureReason(), KSAutoPiPWorkspaceTransaction::kStartingPiPFailedReason);
    EXPECT_NE(transaction->error()->localizedDescription().find("Couldn't start PiP for com.example.video (pid"),
              std::string::npos);
    controller->pictureInPictureController()->pictureInPictureInterruptionEnded();
}

TEST_F(KSAutoPiPWorkspaceTransactionTests, SwitchingAwayFromThePlayingVideoFloatsIt) {
    launch(kNotes);
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), kNotes);
    const auto library = controller->pictureInPictureController();
    ASSERT_TRUE(library->isPictureInPictureActive()) << "the video left the screen playing";
    EXPECT_EQ(library->activePictureInPictureApplication()->bundleIdentifier(), kVideo);
    EXPECT_TRUE(controller->_hiddenReasons().empty());
}

TEST_F(KSAutoPiPWorkspaceTransactionTests, WithThePreferenceOffTheVideoStopsWithItsApplication) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(false, "allowAutoPIP");
    launch(kNotes);
    EXPECT_FALSE(controller->pictureInPictureController()->isPictureInPictureActive());
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "allowAutoPIP");
}

// The call's screen on the tablet, dismissed with the home button: the
// transaction that takes it down for the home screen floats the call before
// its animation, and the call's screen is no longer the current in-call alert.
TEST(KSAutoPiPInCallTests, TheCallsScreenDismissedWithTheHomeButtonFloats) {
    useDevice(2, Size{768, 1024}, 2);
    KSTestShell shell;
    const std::string inCallIdentifier(KSRemoteAlertAdapter::kInCallServiceBundleIdentifier);
    ASSERT_TRUE(shell.boot(KSTestShell::Options()
                               .onDevice(KSTestDevice::device({KSTestDevice::application(inCallIdentifier, true)}, true))
                               .workspaceOnly()));
    const auto registry = KSShellServices::current().applications().applicationController();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    ASSERT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(registry->inCallServiceApp()), 0)));
    RunLoop::advance(5);
    const auto pid = registry->inCallServiceApp()->pid();
    ASSERT_GT(pid, 0);
    const auto pip = KSShellServices::current().multitasking().pipController();
    ASSERT_NE(pip, nullptr);
    pip->pictureInPictureController()->addPictureInPictureApplication(
        std::make_shared<HGPictureInPictureApplication>(pid, inCallIdentifier, Size{1280, 720}, true));

    KSRemoteAlertTesting::Registration service;
    service.serviceName = inCallIdentifier;
    service.className = KSRemoteAlertAdapter::kInCallServiceViewControllerClassName;
    service.install();
    const auto adapter = KSRemoteAlertTesting::connect(Value(), nullptr, service.className, service.serviceName);
    ASSERT_TRUE(adapter && adapter->matchesInCallUIService());
    const auto inCall = KSShellServices::current().telephony().inCallAlertManager();
    ASSERT_TRUE(KSWorkspaceActivateAlert(adapter));
    inCall->noteActivatedInCallAlert(adapter);
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceActiveAlert(), adapter);

    adapter->_setDismissWithHomeButton(true);
    ASSERT_TRUE(adapter->handleMenuButtonTap());
    const auto transaction = std::dynamic_pointer_cast<KSAlertToAppsWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_NE(transaction, nullptr);
    RunLoop::advance(5);
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_EQ(KSWorkspaceActiveAlert(), nullptr);
    const auto library = pip->pictureInPictureController();
    ASSERT_TRUE(library->isPictureInPictureActive()) << "the call floats";
    EXPECT_EQ(library->activePictureInPictureApplication()->bundleIdentifier(), inCallIdentifier);
    EXPECT_EQ(inCall->currentActiveInCallAlert(), nullptr);
}
