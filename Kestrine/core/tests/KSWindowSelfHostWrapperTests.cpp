/*
 * Tests hosting one window's scene content inside another window: how the host view is turned and
 * placed for the target's orientation, whether hosting starts at once, and when no wrapper is
 * made. A wrapper is requested for a window, a target and a requester name, and the state is then
 * read from the scene host view it carries. Both windows need a live scene; otherwise the result
 * is null.
 */
#include "core/KSWindowSelfHostWrapper.h"
#include "core/tests/KSWindowTesting.h"

#include "base/KSWindow.h"
#include "homescreen/KSHomeScreenWindow.h"

#include "harness/TestEnvironment.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"

#include <gtest/gtest.h>

using namespace KSWindowTesting;

namespace {

const std::string kRequester = "Switcher";

// The scene must stay declared before the window: members are initialised in that order, and the
// window is built from the scene.
struct HostedWindow {
    std::shared_ptr<WKScene> scene = createShellScene("com.orvane.test.hosted");
    std::shared_ptr<KSWindow> window =
        KSWindow::withScreenLayoutStrategyDebugNameScene(nullptr, nullptr, "Hosted", scene);
};

} // namespace

TEST(KSWindowSelfHostWrapperTests, ContentHostedForALandscapeWindowStandsUprightFromTheOrigin) {
    // Comes before the windows are made, so that the target takes up the landscape orientation
    // asserted below.
    installApplicationInOrientation(TKInterfaceOrientation::LandscapeLeft);
    const HostedWindow hosted;
    const auto target = KSHomeScreenWindow::withScreenDebugName(nullptr, "Target");
    ASSERT_EQ(target->activeInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);

    const auto wrapper = ks_hostWrapperForUseInWindowHostRequester(hosted.window, target, kRequester);

    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->window(), hosted.window);
    EXPECT_EQ(wrapper->contextHostRequester(), kRequester);
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(wrapper->contextHostView());
    ASSERT_NE(hostView, nullptr);
    EXPECT_TRUE(hostView->isHosting());
    const Size sceneSize = hosted.scene->settings()->frame().size;
    // Width and height trade places, as the content is turned by a quarter: a scene of 320 by 480
    // would give a frame of 480 by 320. The origin stays at zero.
    EXPECT_EQ(hostView->frame(), (Rect{{0, 0}, {sceneSize.height, sceneSize.width}}));
    EXPECT_EQ(hostView->transform().b, 1); // a quarter turn clockwise

    wrapper->stopHosting();
    EXPECT_FALSE(hostView->isHosting());
}

TEST(KSWindowSelfHostWrapperTests, APortraitTargetLeavesTheTransformAndEnablingIsAChoice) {
    const HostedWindow hosted;
    const auto target = KSWindow::withScreenDebugName(nullptr, "Target");

    const auto quiet = ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(hosted.window, target,
                                                                                 kRequester, false, false);
    ASSERT_NE(quiet, nullptr);
    // Held on to because the second request is expected to return this same view.
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(quiet->contextHostView());
    EXPECT_FALSE(hostView->isHosting());
    EXPECT_TRUE(hostView->transform().isIdentity());

    const auto enabled = ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(hosted.window, target,
                                                                                   kRequester, true, true);
    // The same window and requester share one host view, so enabling through the second wrapper
    // shows on the view obtained from the first.
    EXPECT_EQ(enabled->contextHostView(), hostView);
    EXPECT_TRUE(hostView->isHosting());
    EXPECT_TRUE(hostView->transform().isIdentity());
}

TEST(KSWindowSelfHostWrapperTests, AWindowWithoutALiveSceneCannotBeHosted) {
    HostedWindow hosted;
    // The window and the struct still hold the scene object, so what counts is that the scene is
    // alive and not that a pointer to it exists.
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(hosted.scene->identifier(), nullptr);
    const auto sceneless = KSWindow::withScreenDebugName(nullptr, "Sceneless");

    EXPECT_EQ(ks_hostWrapperForUseInWindowHostRequester(hosted.window, sceneless, kRequester), nullptr);
    EXPECT_EQ(ks_hostWrapperForUseInWindowHostRequester(sceneless, hosted.window, kRequester), nullptr);
    // One message per refused call: the first has a window whose scene was destroyed, the second a
    // window that was given none.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("it has no live scene").size(), 2u);
}
