#include "homescreen/KSHomeScreenViewController.h"

#include "core/KSUIController.h"
#include "core/Kestrine.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

bool logged(std::string_view line) {
    return TestEnvironment::logs().containsMessage(line);
}

// A set-up, unlocked tablet on its home screen.
class KSHomeScreenViewControllerTests : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        window = KSUIController::sharedInstance()->window();
        controller = window->homeScreenViewController();
        ASSERT_TRUE(controller);
    }

    void rotate(const std::string& orientation) {
        shell.run("rotate " + orientation);
        RunLoop::advance(2);
    }

    KSTestShell shell;
    std::shared_ptr<KSHomeScreenWindow> window;
    std::shared_ptr<KSHomeScreenViewController> controller;
};

} // namespace

TEST_F(KSHomeScreenViewControllerTests, TheHomeScreenTurnsWithTheDeviceAndLaysItsIconsOutForIt) {
    const Size portrait = window->bounds().size;
    rotate("landscape-left");
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(KSApp()->activeInterfaceOrientation()));
    EXPECT_EQ(window->activeInterfaceOrientation(), KSApp()->activeInterfaceOrientation());
    EXPECT_EQ(window->bounds().size, portrait) << "the window keeps the screen's frame";
    EXPECT_EQ(controller->view()->bounds().size, (Size{portrait.height, portrait.width}))
        << "its root view turns and takes the landscape size";
    const auto content = KSIconController::sharedInstance()->iconContentView();
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(content->orientation()));
    EXPECT_EQ(content->bounds().size, (Size{portrait.height, portrait.width}));

    rotate("portrait");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(controller->view()->bounds().size, portrait);
    EXPECT_EQ(content->orientation(), TKInterfaceOrientation::Portrait);
}

TEST_F(KSHomeScreenViewControllerTests, ReasonsHoldTheHomeScreenStillAndTheLastOneToGoLetsItCatchUp) {
    EXPECT_THROW(controller->setAllowIconRotationForReason(false, ""), InternalInconsistencyException);
    TestEnvironment::logs().clear();
    controller->setAllowIconRotationForReason(true, "never held");
    EXPECT_FALSE(logged("Enabling home screen icon rotation for reason: never held"));

    // Twice for one reason is one reason: one allow lets go of it.
    controller->setAllowIconRotationForReason(false, "KSOrientationLockForSwitcher");
    controller->setAllowIconRotationForReason(false, "KSOrientationLockForSwitcher");
    EXPECT_TRUE(logged("Disabling home screen icon rotation for reason: KSOrientationLockForSwitcher"));
    EXPECT_FALSE(controller->shouldAutorotate());
    rotate("landscape-left");
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait) << "held still";

    controller->disableAnimationForNextIconRotation();
    controller->setAllowIconRotationForReason(true, "KSOrientationLockForSwitcher");
    EXPECT_TRUE(controller->allowsIconRotation());
    EXPECT_TRUE(logged("Nudging home screen window orientation because icon rotation changed."));
    EXPECT_TRUE(TKInterfaceOrientationIsLandscape(window->activeInterfaceOrientation()))
        << "caught up at once, without animation";
}

TEST(KSHomeScreenViewControllerPhoneTests, AStandardPhoneHomeScreenStaysInPortrait) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    const auto window = KSUIController::sharedInstance()->window();
    const auto controller = window->homeScreenViewController();
    EXPECT_EQ(controller->supportedInterfaceOrientations(), TKInterfaceOrientationMaskPortrait);
    EXPECT_FALSE(controller->shouldAutorotate());
    shell.run("rotate landscape-left");
    RunLoop::advance(2);
    EXPECT_EQ(window->activeInterfaceOrientation(), TKInterfaceOrientation::Portrait);
}
