/*
 * Checks the slide from the older lock screen into Notes: when it waits for the application, how
 * long it lasts, and that it takes down an open control centre. The fixture prepares one
 * transition request with Notes as primary application and the lock screen as the alert to
 * deactivate. Each test sets activation flags on Notes, creates the slide from that request,
 * begins it, moves the run loop by hand and finally interrupts it.
 */
#include "animations/KSUILockscreenSlideAnimationController.h"

#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "controlcenter/KSControlCenterController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNotes = "com.example.notes";

// An unlock from the older lock screen into Notes, which is not running.
class KSUILockscreenSlideAnimationControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        KSTestDevice::install({KSTestDevice::application(kNotes)}, false);
        KSMainWorkspace::start();
        request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        notes = KSWorkspaceApplication::entityForApplication(
            KSApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes));
        request->applicationContext()->setApplicationForLayoutRole(notes, KSLayoutRole::Primary);
        // Reads the entity back from the context, so the flags the tests set land on the object
        // the request holds, even if that isn't the one passed in.
        notes = request->applicationContext()->applicationForLayoutRole(KSLayoutRole::Primary);
        request->modifyAlertContext([this](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(lockScreen));
        });
    }

    // Created with the fixture, before SetUp runs, so it is ready when the alert context is filled
    // in.
    std::shared_ptr<KSLockScreenViewController> lockScreen = std::make_shared<KSLockScreenViewController>();
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
    std::shared_ptr<KSWorkspaceApplication> notes;
};

} // namespace

TEST_F(KSUILockscreenSlideAnimationControllerTests, AnUnlockIntoALiveApplicationNotRunningYetWaitsForIt) {
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBulletinList);
    // This flag asks for the live application in place of a picture. With it Notes is listed as
    // needing context hosting; the next test leaves it out and finds that list empty.
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    EXPECT_TRUE(slide->fromNC());
    EXPECT_FALSE(slide->fromCC());
    slide->begin();
    RunLoop::advance(0.1);
    EXPECT_EQ(slide->appsNeedingContextHosting(), std::vector<std::string>{kNotes});
    EXPECT_TRUE(slide->waitForAppActivationForContextHostView());
    EXPECT_NE(slide->animationState(), KSUIAnimationControllerState::Running) << "it waits for Notes";
    slide->interrupt();
}

TEST_F(KSUILockscreenSlideAnimationControllerTests, TheSlideTakesTheNotificationCentresTimingFromTheList) {
    struct Case {
        bool fromList;
        double duration;
    };
    // The rounds share one request, so the flag is written both ways; otherwise the second round
    // would inherit the first one's setting.
    for (const Case& c : {Case{true, 0.35}, Case{false, 0.4}}) {
        notes->setFlagForActivationSetting(SWSettingFlagForBool(c.fromList), kKSAppActivationSettingFromBulletinList);
        const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
        slide->begin();
        RunLoop::advance(0.05);
        EXPECT_TRUE(slide->appsNeedingContextHosting().empty()) << "a picture of Notes will do, so nothing waits";
        // Only from the list is Notes, not running yet, among the applications looked at.
        EXPECT_EQ(slide->waitForAppActivationForContextHostView(), c.fromList);
        EXPECT_DOUBLE_EQ(slide->animationDuration(), c.duration) << c.fromList;
        slide->interrupt();
        // Lets the interrupted slide wind down before the next one begins on the same request.
        RunLoop::advance(1);
    }
}

TEST_F(KSUILockscreenSlideAnimationControllerTests, AnUnlockFromTheControlCentreTakesItDown) {
    const auto controlCenter = KSControlCenterController::sharedInstance();
    controlCenter->presentAnimated(false);
    RunLoop::runUntilIdle();
    // Makes sure the control centre is really up first; without this the final check could pass
    // with nothing taken down.
    ASSERT_TRUE(controlCenter->isVisible());
    notes->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCC);
    const auto slide = std::make_shared<KSUILockscreenSlideAnimationController>(request);
    EXPECT_TRUE(slide->fromCC());
    slide->begin();
    // Longer than either slide duration seen above, 0.35 and 0.4, so the control centre has had
    // time to go.
    RunLoop::advance(1);
    EXPECT_FALSE(controlCenter->isVisible());
    slide->interrupt();
}
