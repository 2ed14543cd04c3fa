/*
 * Shows overlays in a booted test shell and checks which one the controller picks for a set of
 * option bits, how long its animation is, and that it ends in CleanedUp once the overlay has gone.
 * The icon preview and the assistant are driven by static hooks and a test plugin, while the
 * control centre and the notification centre are presented through the shell's own controllers.
 * The preview's state is static and outlives a test, so TearDown has to reset it.
 */
#include "animations/KSDismissOverlaysAnimationController.h"
#include "animations/KSDismissOverlaysAnimationControllerTestApi.h"
#include "base/KSShellServices.h"

#include "applications/KSActivationSettings.h"
#include "assistant/KSAssistantController.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "controlcenter/KSControlCenterController.h"
#include "notifications/KSNotificationCenterController.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "sillwork/SWAnimationSettings.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

const std::string kCalculator = "com.example.calculator";

using Overlay = KSDismissOverlaysAnimationController::Overlay;

// Gives each test a freshly booted shell and a transition request for the main display. The
// request starts without an application; activateCalculator adds one.
class KSDismissOverlaysAnimationControllerTests : public ::testing::Test {
protected:
    // Declared before the request, so it is destroyed after it.
    KSTestShell shell;
    void SetUp() override {
        KSTestDevice::install({KSTestDevice::application(kCalculator)}, false);
        // A failed boot leaves SetUp here with the request still null; googletest then skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
    }
    void TearDown() override {
        // A handler may capture a test's local variables by reference, so it must not stay
        // installed for the next test.
        KSUIIconFirmpressController::_setDismissHandler(nullptr);
        KSUIIconFirmpressController::_setPeekingOrShowing(false);
    }

    static std::shared_ptr<KSControlCenterController> showControlCenter() {
        const auto controlCenter = KSShellServices::current().controlCenter().controlCenterController();
        // Presented without animation and followed by an idle run loop, so that callers can expect
        // the panel to be visible on return.
        controlCenter->presentAnimated(false);
        RunLoop::runUntilIdle();
        return controlCenter;
    }
    // The calculator comes up in the request, opened from the control centre or not.
    void activateCalculator(bool fromControlCenter) {
        request->applicationContext()->setApplicationForLayoutRole(
            KSWorkspaceApplication::entityForApplication(
                KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                    kCalculator)),
            KSLayoutRole::Primary);
        // The flag is set on the entity read back from the Primary role, so the application has to
        // be put into the context first.
        request->applicationContext()
            ->applicationForLayoutRole(KSLayoutRole::Primary)
            ->setFlagForActivationSetting(SWSettingFlagForBool(fromControlCenter), kKSAppActivationSettingFromCC);
    }

    std::shared_ptr<KSMainWorkspaceTransitionRequest> request;
};

} // namespace

TEST_F(KSDismissOverlaysAnimationControllerTests, TheFirstShownOverlayOfTheOptionsGoesAndTimesTheAnimation) {
    const auto plugin = KSAssistantTestingInstallPlugin();
    plugin->setVisible(true);
    KSUIIconFirmpressController::_setPeekingOrShowing(true);
    // Both the preview and the assistant now count as shown, so the cases below test the order
    // between them as well as the option bits.
    ASSERT_TRUE(KSAssistantController::isAssistantVisible());

    struct Case {
        std::uint64_t options;
        Overlay overlay;
        double duration;
    };
    // All options pick the preview ahead of the assistant. Without the preview's bit the assistant
    // is next, and its 0.3 s replaces the 0.2 s. The last pair names only overlays that are not
    // shown, so nothing is picked.
    for (const Case& c : {Case{kKSOverlayDismissAll, Overlay::IconFirmpress, 0.2},
                          Case{kKSOverlayDismissAssistant | kKSOverlayDismissCommandTab, Overlay::Assistant, 0.3},
                          Case{kKSOverlayDismissNotificationCenter | kKSOverlayDismissControlCenter, Overlay::Nothing, 0}}) {
        EXPECT_EQ(KSDismissOverlaysAnimationControllerTestApi::overlayToDismissForOptions(c.options),
                  c.overlay)
            << c.options;
        // The same options go through a controller too, so its timing has to agree with the choice
        // above. It is never begun, which leaves both overlays up for the next case.
        const auto settings =
            std::make_shared<KSDismissOverlaysAnimationController>(request, c.options)->animationSettings();
        if (c.overlay == Overlay::Nothing) {
            // Null settings, not a duration of 0, mean that there is nothing to animate.
            EXPECT_EQ(settings, nullptr);
        } else {
            ASSERT_NE(settings, nullptr);
            EXPECT_DOUBLE_EQ(settings->duration(), c.duration);
        }
    }
    // TearDown resets only the preview, so the plugin is hidden here.
    plugin->setVisible(false);
}

TEST_F(KSDismissOverlaysAnimationControllerTests, ThePreviewGoesAnimatedAndTheAnimationEndsWithIt) {
    KSUIIconFirmpressController::_setPeekingOrShowing(true);
    std::function<void()> closed;
    bool animated = false;
    // Stands in for the preview: it keeps the completion instead of calling it, so the test
    // decides when the preview has closed.
    KSUIIconFirmpressController::_setDismissHandler([&](bool animate, std::function<void()> completion) {
        animated = animate;
        closed = std::move(completion);
    });
    const auto animation = std::make_shared<KSDismissOverlaysAnimationController>(request, kKSOverlayDismissAll);
    animation->begin();
    RunLoop::runUntilIdle();
    // Stops here if the handler was never called, since calling an empty std::function below would
    // throw.
    ASSERT_TRUE(closed);
    EXPECT_TRUE(animated);
    EXPECT_NE(animation->animationState(), KSUIAnimationControllerState::CleanedUp) << "it waits for the preview";
    // Reports the preview closed; only after this may the animation clean up.
    closed();
    RunLoop::runUntilIdle();
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}

TEST_F(KSDismissOverlaysAnimationControllerTests, AShownControlCentreGoesAndTheAnimationEndsWithIt) {
    // Even the application the panel itself opens takes it down.
    for (const bool fromControlCenter : {false, true}) {
        SCOPED_TRACE(fromControlCenter ? "opened from the control centre" : "opened elsewhere");
        // The pass before took the panel down, so each pass presents it again.
        const auto controlCenter = showControlCenter();
        ASSERT_TRUE(controlCenter->isVisible());
        EXPECT_EQ(
            KSDismissOverlaysAnimationControllerTestApi::overlayToDismissForOptions(kKSOverlayDismissAll),
            Overlay::ControlCenter);
        // Both passes share one request, so the flag is written each time, for false as well as
        // true.
        activateCalculator(fromControlCenter);
        const auto animation = std::make_shared<KSDismissOverlaysAnimationController>(request, kKSOverlayDismissAll);
        ASSERT_NE(animation->animationSettings(), nullptr);
        EXPECT_DOUBLE_EQ(animation->animationSettings()->duration(), 0.4);
        animation->begin();
        // Well past the 0.4 s duration, so both the panel and the animation have had time to
        // finish.
        RunLoop::advance(2);
        EXPECT_FALSE(controlCenter->isVisible());
        EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
    }
}

TEST_F(KSDismissOverlaysAnimationControllerTests, AShownNotificationCentreGoesAndTheAnimationEndsWithIt) {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    notificationCenter->presentAnimated(false);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(notificationCenter->isVisible());
    // The notification centre is up, but the options name only the control centre, so it must not
    // be picked.
    EXPECT_EQ(KSDismissOverlaysAnimationControllerTestApi::overlayToDismissForOptions(
                  kKSOverlayDismissControlCenter),
              Overlay::Nothing)
        << "only the options' overlays count";
    const auto animation =
        std::make_shared<KSDismissOverlaysAnimationController>(request, kKSOverlayDismissAll);
    // With all options the same overlay is found; the check for null comes first because the next
    // line reads the duration.
    ASSERT_NE(animation->animationSettings(), nullptr);
    EXPECT_DOUBLE_EQ(animation->animationSettings()->duration(), 0.35);
    animation->begin();
    RunLoop::advance(2);
    EXPECT_FALSE(notificationCenter->isVisible());
    EXPECT_EQ(animation->animationState(), KSUIAnimationControllerState::CleanedUp);
}
