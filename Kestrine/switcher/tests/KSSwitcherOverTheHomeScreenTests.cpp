#include "base/KSShellServices.h"
#include "switcher/KSSwitcherActivateNoninteractivelyTransaction.h"

#include "backlight/KSOrientationLockManager.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconQuickActionController.h"
#include "homescreen/KSUIController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "rearward/RWSTouchInjector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

struct KSHomeScreenViewControllerTestApi {
    static const std::set<std::string>& iconRotationPreventionReasons(const KSHomeScreenViewController& controller) {
        return controller._iconRotationPreventionReasons;
    }
};

namespace {

using Menu = KSUIAppIconFirmpressController;
constexpr const char* kPresentation = KSSwitcherActivateNoninteractivelyTransaction::kOrientationLockReason;

// An idle home screen on a phone that reads how hard a finger presses.
class KSSwitcherOverTheHomeScreenTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        icons = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2, nullptr, Value{{"pressure-touch", true}});
        ASSERT_NE(icons, nullptr);
        switcher = KSShellServices::current().switcher().mainSwitcherViewController();
        workspace = KSShellServices::current().workspace().mainWorkspace();
    }

    bool presentationHoldsTheDevice() const {
        return KSShellServices::current().backlight().orientationLockManager()->lockOverrideReasons().contains(kPresentation);
    }
    bool presentationHoldsTheIcons() const {
        const auto home = KSShellServices::current().homeScreen().uiController()->window()->homeScreenViewController();
        return KSHomeScreenViewControllerTestApi::iconRotationPreventionReasons(*home).contains(kPresentation);
    }

    std::shared_ptr<KSIconController> icons;
    std::shared_ptr<KSMainSwitcherViewController> switcher;
    std::shared_ptr<KSMainWorkspace> workspace;
};

} // namespace

TEST_F(KSSwitcherOverTheHomeScreenTests, TheDeviceAndTheIconsHoldStillFromTheSwitchersBeginUntilItsCompletion) {
    EXPECT_FALSE(presentationHoldsTheDevice());
    EXPECT_FALSE(presentationHoldsTheIcons());
    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    const auto activation =
        std::dynamic_pointer_cast<KSSwitcherActivateNoninteractivelyTransaction>(workspace->currentTransaction());
    ASSERT_NE(activation, nullptr);
    EXPECT_TRUE(presentationHoldsTheDevice());
    EXPECT_TRUE(presentationHoldsTheIcons());

    shell.waitForTheWorkspace();
    ASSERT_TRUE(activation->isComplete());
    ASSERT_TRUE(switcher->isVisible());
    EXPECT_FALSE(presentationHoldsTheDevice());
    EXPECT_FALSE(presentationHoldsTheIcons());
    EXPECT_FALSE(icons->isAppIconFirmpressControllerPeekingOrShowing());
}

TEST_F(KSSwitcherOverTheHomeScreenTests, TheSwitcherComingUpClosesAPeekingQuickActionMenuAtOnce) {
    const auto icon = icons->model()->leafIconForIdentifier(hometest::appID(2));
    const auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_NE(view, nullptr);
    auto& injector = *RWSTouchInjector::sharedInstance();
    const auto finger = injector.touchDown(view->convertPointToView(view->iconImageCenter(), nullptr));
    ASSERT_TRUE(finger.has_value());
    for (int step = 1; step <= 3; ++step) {
        RunLoop::advance(1.0 / 60);
        injector.touchPress(*finger, 0.1 * step);
    }
    ASSERT_EQ(icons->quickActions().appIconFirmpressController()->state(), Menu::Peeking);

    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    RunLoop::runUntilIdle();
    ASSERT_NE(std::dynamic_pointer_cast<KSSwitcherActivateNoninteractivelyTransaction>(workspace->currentTransaction()),
              nullptr);
    EXPECT_EQ(icons->quickActions().appIconFirmpressController()->state(), Menu::Idle) << "closed without its fade";
    EXPECT_FALSE(icons->isAppIconFirmpressControllerPeekingOrShowing());
    injector.touchUp(*finger);
    shell.waitForTheWorkspace();
    EXPECT_TRUE(switcher->isVisible());
}

TEST_F(KSSwitcherOverTheHomeScreenTests, TheSwitcherComingUpTakesSearchDown) {
    ASSERT_TRUE(icons->presentQuesaFromSourceFromBreadcrumbAnimated(
        KSSearchPresentationSource::PullDownFromHomeScreen, false, true));
    RunLoop::advance(3);
    ASSERT_TRUE(icons->isShowingQuesaOrTodayView());

    ASSERT_TRUE(switcher->toggleSwitcherNoninteractively());
    shell.waitForTheWorkspace();
    RunLoop::advance(3);
    EXPECT_TRUE(switcher->isVisible());
    EXPECT_FALSE(icons->isShowingQuesaOrTodayView());
}
