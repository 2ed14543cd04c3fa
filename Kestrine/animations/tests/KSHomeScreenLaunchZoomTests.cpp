#include "homescreen/KSUIAnimationHomeScreenZoomApp.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSNotifications.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSCrossfadeIconZoomAnimator.h"
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSCrossfadeAppLaunchSettings.h"
#include "settings/KSCrossfadeAppSuspendSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "sillwork/SWAnimationSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyleInfo.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKRenderer.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using hometest::appID;

// Long enough for any launch or return zoom (the slowest, the centre launch,
// settles in under half a second), its wait and its crossfade.
constexpr double kZoomTime = 2;
// The clock's step while waiting for a zoom to begin.
constexpr double kStep = 0.01;
// Into a zoom, for its picture (a launch's settles in some 0.38 s, a
// return's in some 0.33 s).
constexpr double kMidZoom = 0.15;

// An unlocked phone on its idle home screen (the standard layout: app 2 is
// the first icon of the first page, app 12 is on the second page).
class KSHomeScreenLaunchZoomTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        // Each application declares a launch interface, so that it launches
        // over its generated launch image.
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2, [](std::vector<ApplicationProfile>& profiles) {
            for (auto& profile : profiles) profile.infoDictionary.set("TKLaunchStoryboardName", "Launch");
        });
        ASSERT_NE(controller, nullptr);
        page = controller->rootIconListAtIndex(0);
        ASSERT_NE(page, nullptr);
    }

    std::shared_ptr<KSLeafIcon> icon(std::size_t i) const {
        return controller->model()->leafIconForIdentifier(appID(i));
    }
    std::shared_ptr<KSApplication> application(std::size_t i) const {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(appID(i));
    }
    // The application controller expanded from its icon, if any.
    std::shared_ptr<KSLeafIconViewController> expandedLeaf() const {
        const auto& root = controller->_rootFolderController();
        return std::dynamic_pointer_cast<KSLeafIconViewController>(root->deepestExpandedDescendantViewController());
    }
    // The application controller that opens or closes now, if any.
    std::shared_ptr<KSLeafIconViewController> zoomingLeaf() const {
        const auto animator = controller->currentTransitionAnimator();
        return animator ? std::dynamic_pointer_cast<KSLeafIconViewController>(animator->childViewController()) : nullptr;
    }
    std::shared_ptr<KSIconAnimator> runningIconAnimator() const {
        const auto animator = controller->currentTransitionAnimator();
        return animator ? animator->iconAnimator() : nullptr;
    }
    static const KSRootAnimationSettings& animationSettings() {
        return *KSShellServices::current().settings().prototypeController()->rootSettings()->rootAnimationSettings();
    }
    // Runs the clock until an application opens from or closes into its icon
    // (the zoom has begun); false after `limit` seconds without it.
    bool waitForTheZoomToBegin(double limit = 3) const {
        for (double waited = 0; waited < limit; waited += kStep) {
            if (zoomingLeaf()) return true;
            RunLoop::advance(kStep);
        }
        return false;
    }
    // Runs the clock in steps until `done` answers true, and answers how long
    // that took (`limit` when it never did).
    static double runUntil(const std::function<bool()>& done, double limit = kZoomTime) {
        double waited = 0;
        for (; waited < limit && !done(); waited += kStep) RunLoop::advance(kStep);
        return waited;
    }
    // Launches the first icon's application, goes home and runs the clock
    // into the zoom back into the icon.
    void launchTheFirstIconAndGoHome() const {
        tapSlot(0);
        RunLoop::advance(kZoomTime);
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), application(2));
        ASSERT_TRUE(KSWorkspaceActivateKestrine());
        ASSERT_TRUE(waitForTheZoomToBegin());
        RunLoop::advance(kMidZoom);
    }
    void tapSlot(std::size_t index) const {
        const Point center = page->centerForIconCoordinate(page->coordinateForIconAtIndex(index));
        const auto finger = TKEventInjector::sharedInstance()->touchDown(page->convertPointToView(center, nullptr));
        ASSERT_TRUE(finger.has_value());
        RunLoop::advance(0.05);
        TKEventInjector::sharedInstance()->touchUp(*finger);
    }
    // Nothing of a zoom is left behind.
    void expectCleanedUp() const {
        EXPECT_FALSE(KSSignificantAnimationInProgress());
        EXPECT_FALSE(KSShellServices::current().alerts().alertItemsController()->forceAlertsToPendReasons().contains(
            "KSUIAnimationHomeScreenZoomApp"));
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        EXPECT_FALSE(wallpaper->shouldDelayHomescreenStyleUpdates());
        EXPECT_FALSE(wallpaper->isWallpaperRequired());
        EXPECT_EQ(expandedLeaf(), nullptr);
        EXPECT_EQ(controller->currentTransitionAnimator(), nullptr);
    }
    void compareScreenWithGolden(const std::string& name) const {
        KSShellServices::current().homeScreen().uiController()->window()->layoutIfNeeded();
        const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
        ASSERT_TRUE(surface);
        const auto comparison = TKGoldenImage::compareWithGoldenFile(
            surface->pixelBuffer(),
            FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/animations/tests/goldens/" + name + ".png"));
        EXPECT_TRUE(comparison.matches) << comparison.message;
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSIconListView> page;
};

} // namespace

TEST_F(KSHomeScreenLaunchZoomTests, ATapOnAnIconZoomsTheApplicationOutOfItAndLeavesItLive) {
    const auto tapped = icon(2);
    ASSERT_NE(tapped, nullptr);
    const auto iconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(tapped);
    ASSERT_NE(iconView, nullptr);
    tapSlot(0);
    ASSERT_TRUE(waitForTheZoomToBegin());
    RunLoop::advance(kMidZoom);

    // The application is expanded from its icon, which crossfades into it and hides meanwhile.
    const auto leaf = expandedLeaf();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->leafIcon(), tapped);
    ASSERT_NE(leaf->primaryAppView(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<KSCrossfadeIconZoomAnimator>(runningIconAnimator()), nullptr);
    EXPECT_EQ(runningIconAnimator()->settings(), animationSettings().crossfadeLaunchSettings());
    EXPECT_TRUE(KSSignificantAnimationInProgress());
    compareScreenWithGolden("KSHomeScreenLaunchZoom-zooming");

    RunLoop::advance(kZoomTime);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application(2));
    expectCleanedUp();
    // Behind the live application the wallpaper takes the application's own style.
    const auto styles = KSShellServices::current().wallpaper().wallpaperController()->homescreenStyleInfo();
    ASSERT_NE(styles, nullptr);
    const auto applicationStyle =
        styles->priorityInfoForPriority(static_cast<std::int64_t>(KSWallpaperStylePriority::Application));
    EXPECT_TRUE(applicationStyle.valid);
    EXPECT_EQ(applicationStyle.styleTransitionState.endStyle, application(2)->wallpaperStyle());
    EXPECT_EQ(iconView->iconImageAlpha(), 1.0) << "the icon is back under the application";
    compareScreenWithGolden("KSHomeScreenLaunchZoom-launched");
}

TEST_F(KSHomeScreenLaunchZoomTests, TheLiveApplicationShowsUnderItsPictureWhileThePictureFadesOut) {
    tapSlot(0);
    ASSERT_TRUE(waitForTheZoomToBegin());
    const auto leaf = expandedLeaf();
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->primaryAppView(), nullptr);
    const auto appView = leaf->primaryAppView()->appView();
    ASSERT_NE(appView, nullptr);
    EXPECT_NE(appView->effectiveDisplayMode(), KSAppViewDisplayMode::LiveContent) << "a picture zooms";
    runUntil([&] { return appView->effectiveDisplayMode() == KSAppViewDisplayMode::LiveContent; });
    ASSERT_EQ(appView->effectiveDisplayMode(), KSAppViewDisplayMode::LiveContent) << "the crossfade has begun";
    RunLoop::advance(KSUIAnimationHomeScreenZoomApp::kCrossfadeDuration / 2);
    ASSERT_EQ(expandedLeaf(), leaf) << "still crossfading";

    // The zooming view holds the scene's live layers, seen through the fading picture.
    ASSERT_NE(appView->contextHostView(), nullptr);
    EXPECT_TRUE(appView->contextHostView()->isHosting());
    compareScreenWithGolden("KSHomeScreenLaunchZoom-crossfading");

    RunLoop::advance(kZoomTime);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application(2));
    expectCleanedUp();
}

TEST_F(KSHomeScreenLaunchZoomTests, ALaunchEndsAsItsZoomSettlesAndItsCrossfadeEnds) {
    tapSlot(0);
    ASSERT_TRUE(waitForTheZoomToBegin());
    const auto leaf = expandedLeaf();
    ASSERT_NE(leaf, nullptr);
    const auto appView = leaf->primaryAppView()->appView();
    const double zoom =
        animationSettings().crossfadeLaunchSettings()->centralAnimationSettings()->SWAnimationSettings()->duration();
    // Nothing waits between the zoom, the crossfade and the end of the launch.
    EXPECT_NEAR(runUntil([&] { return appView->effectiveDisplayMode() == KSAppViewDisplayMode::LiveContent; }), zoom,
                2 * kStep);
    EXPECT_NEAR(runUntil([&] { return expandedLeaf() == nullptr; }), KSUIAnimationHomeScreenZoomApp::kCrossfadeDuration,
                2 * kStep);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application(2));
}

TEST_F(KSHomeScreenLaunchZoomTests, GoingHomeZoomsTheApplicationBackIntoItsIcon) {
    launchTheFirstIconAndGoHome();
    if (HasFatalFailure()) return;
    const auto leaf = zoomingLeaf();
    ASSERT_NE(leaf, nullptr) << "the application collapses into its icon";
    EXPECT_EQ(leaf->leafIcon(), icon(2));
    EXPECT_NE(std::dynamic_pointer_cast<KSCrossfadeIconZoomAnimator>(runningIconAnimator()), nullptr);
    EXPECT_EQ(runningIconAnimator()->settings(), animationSettings().crossfadeSuspendSettings());
    compareScreenWithGolden("KSHomeScreenLaunchZoom-returning");

    RunLoop::advance(kZoomTime);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), nullptr);
    expectCleanedUp();
}

TEST_F(KSHomeScreenLaunchZoomTests, ATapWhileTheApplicationZoomsBackLaunchesTheTappedIcon) {
    launchTheFirstIconAndGoHome();
    if (HasFatalFailure()) return;
    ASSERT_NE(zoomingLeaf(), nullptr) << "still zooming back when the finger comes down";
    // The shrinking application covers the screen; the tap is the home screen's.
    tapSlot(1);
    RunLoop::advance(kZoomTime);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application(3));
}

TEST_F(KSHomeScreenLaunchZoomTests, AnApplicationWithoutAVisibleIconZoomsFromTheCentreOfTheGrid) {
    const auto hidden = icon(12);
    ASSERT_NE(hidden, nullptr);
    ASSERT_FALSE(page->containsIcon(hidden.get()));
    ASSERT_TRUE(KSTestLaunch(application(12)));
    ASSERT_TRUE(waitForTheZoomToBegin());
    const auto leaf = expandedLeaf();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->leafIcon(), hidden);
    EXPECT_NE(std::dynamic_pointer_cast<KSCenterAppIconZoomAnimator>(runningIconAnimator()), nullptr);
    EXPECT_EQ(runningIconAnimator()->settings(), animationSettings().centerLaunchSettings());

    RunLoop::advance(kZoomTime);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application(12));
    expectCleanedUp();
}

// A zoom back in two phases can be turned round until its second phase
// begins; the switcher asked for then takes the application's place.
TEST_F(KSHomeScreenLaunchZoomTests, TheSwitcherAskedForDuringTheZoomBackLeavesThePlaceholderWithoutTheLiveScene) {
    animationSettings().crossfadeSuspendSettings()->useTwoPhases = true;
    tapSlot(0);
    RunLoop::advance(kZoomTime);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), application(2));
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    ASSERT_TRUE(waitForTheZoomToBegin());
    const auto leaf = zoomingLeaf();
    ASSERT_NE(leaf, nullptr);
    const auto appView = leaf->primaryAppView()->appView();
    ASSERT_NE(appView, nullptr);
    const auto scene =
        WKSceneManager::sharedInstance()->sceneWithIdentifier(application(2)->scenes().mainSceneID());
    ASSERT_NE(scene, nullptr);
    const auto& hosts = scene->hostManager();
    ASSERT_TRUE(hosts->isHostingEnabledForRequester(appView->contextHostingRequester()));

    // The double press turns the zoom back round into the switcher.
    ASSERT_TRUE(KSShellServices::current().switcher().mainSwitcherViewController()->toggleSwitcherNoninteractively());
    RunLoop::advance(kStep);
    ASSERT_FALSE(appView->isInvalidated()) << "still dismissing to the switcher";
    EXPECT_EQ(appView->displayMode(), KSAppViewDisplayMode::Placeholder);
    EXPECT_FALSE(hosts->isHostingEnabledForRequester(appView->contextHostingRequester()));
    EXPECT_EQ(appView->contextHostView(), nullptr);

    RunLoop::advance(kZoomTime);
    EXPECT_TRUE(KSShellServices::current().switcher().mainSwitcherViewController()->isVisible());
    EXPECT_EQ(expandedLeaf(), nullptr);
    EXPECT_EQ(controller->currentTransitionAnimator(), nullptr);
}
