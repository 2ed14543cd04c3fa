/*
 * Checks how one window's content is hosted inside another: the geometry of the host view, whether
 * hosting begins at once, when it is refused, and how long a scene made just for hosting lives.
 * The tests build a window to host and a target window, ask one of the ks_hostWrapper functions
 * for a wrapper under a requester name, and judge the host view it carries or the null that comes
 * back instead. Host views are cast to WKSceneHostView, through which the hosting flag, frame and
 * transform are read.
 */
#include "core/tests/KSWindowTesting.h"
#include "scenes/KSWindowSelfHostWrapper.h"

#include "base/KSWindow.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "scenes/KSSceneManager.h"

#include "harness/TestEnvironment.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

using namespace KSWindowTesting;

namespace {

const std::string kRequester = "Switcher";

// Members are initialised in declaration order, so the scene has to stay above the window, whose
// initialiser passes it on.
struct HostedWindow {
    std::shared_ptr<WKScene> scene = createShellScene("com.orvane.test.hosted");
    std::shared_ptr<KSWindow> window =
        KSWindow::withScreenLayoutStrategyDebugNameScene(nullptr, nullptr, "Hosted", scene);
};

} // namespace

TEST(KSWindowSelfHostWrapperTests, ContentHostedForALandscapeWindowStandsUprightFromTheOrigin) {
    // The orientation has to be installed before the target is made; the assertion on the target
    // below stops the test early if it was not picked up, since the swapped size and the turn are
    // expected for landscape only.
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
    // Width and height trade places because of the quarter turn: a scene of 400 by 800 has to fill
    // 800 by 400, with its corner still at the origin.
    EXPECT_EQ(hostView->frame(), (Rect{{0, 0}, {sceneSize.height, sceneSize.width}}));
    // In a rotation matrix b is the sine of the angle, so 90 degrees gives exactly 1 and an
    // unturned view would give 0.
    EXPECT_EQ(hostView->transform().b, 1); // a quarter turn clockwise

    wrapper->stopHosting();
    EXPECT_FALSE(hostView->isHosting());
}

TEST(KSWindowSelfHostWrapperTests, APortraitTargetLeavesTheTransformAndEnablingIsAChoice) {
    const HostedWindow hosted;
    const auto target = KSWindow::withScreenDebugName(nullptr, "Target");

    // With both flags false the wrapper and its host view still come back, but hosting has not
    // begun.
    const auto quiet = ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(hosted.window, target,
                                                                                 kRequester, false, false);
    ASSERT_NE(quiet, nullptr);
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(quiet->contextHostView());
    EXPECT_FALSE(hostView->isHosting());
    EXPECT_TRUE(hostView->transform().isIdentity());

    const auto enabled = ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(hosted.window, target,
                                                                                   kRequester, true, true);
    // The same window and requester lead to the same host view, so enabling through the second
    // wrapper shows in the view taken from the first.
    EXPECT_EQ(enabled->contextHostView(), hostView);
    EXPECT_TRUE(hostView->isHosting());
    EXPECT_TRUE(hostView->transform().isIdentity());
}

TEST(KSWindowSelfHostWrapperTests, AWindowWithoutALiveSceneCannotBeHosted) {
    HostedWindow hosted;
    // The fixture still holds the scene object after this, so a scene pointer that is not null
    // does not mean the scene is live.
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(hosted.scene->identifier(), nullptr);
    const auto sceneless = KSWindow::withScreenDebugName(nullptr, "Sceneless");

    EXPECT_EQ(ks_hostWrapperForUseInWindowHostRequester(hosted.window, sceneless, kRequester), nullptr);
    // It is the first argument, the window to be hosted, that needs a live scene; a target without
    // one is accepted in the neighbouring tests.
    EXPECT_EQ(ks_hostWrapperForUseInWindowHostRequester(sceneless, hosted.window, kRequester), nullptr);
    // An overlay's own scene, destroyed, is not made anew either.
    EXPECT_EQ(ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(hosted.window, sceneless, kRequester),
              nullptr);
    // One record for each of the three refused calls above.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("it has no live scene").size(), 3u);
}

// An overlay window made without a scene gets a window scene of its own for
// as long as someone hosts it; its content moves into the host view meanwhile.
TEST(KSWindowSelfHostWrapperTests, AWindowWithoutASceneIsHostedThroughAWindowSceneOfItsOwn) {
    const auto overlay = KSWindow::withScreenDebugName(nullptr, "Overlay");
    overlay->setWindowLevel(TKWindowLevelStatusBar);
    overlay->setHidden(false);
    const auto target = KSWindow::withScreenDebugName(nullptr, "Target");
    // Counts the scenes in the window scene workspace alone, so scenes of other workspaces do not
    // disturb the totals; the comparison adds 1 for a match and 0 otherwise.
    const auto sceneCount = [] {
        std::size_t count = 0;
        WKSceneManager::sharedInstance()->enumerateScenesWithBlock([&count](const std::shared_ptr<WKScene>& scene) {
            count += scene->workspaceIdentifier() == KSSceneManager::kWindowSceneWorkspaceIdentifier;
        });
        return count;
    };

    const auto first = ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(overlay, target, kRequester);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->window(), overlay);
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(first->contextHostView());
    ASSERT_NE(hostView, nullptr);
    EXPECT_TRUE(hostView->isHosting());
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_EQ(overlay->alpha(), 0) << "its content shows in the host view instead";
    // A different requester name makes this a second hold on the overlay, not a repeat of the
    // first.
    const auto second = ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(overlay, target, "Another");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sceneCount(), 1u) << "one scene per window";

    // Ends hosting in the first requester's view, while the second requester's hold keeps the
    // scene alive.
    first->stopHosting();
    EXPECT_EQ(sceneCount(), 1u);
    EXPECT_FALSE(hostView->isHosting());
    second->stopHosting();
    EXPECT_EQ(sceneCount(), 0u) << "the last requester takes the scene with it";
    EXPECT_EQ(overlay->alpha(), 1);
    // The overlay route makes the missing scene instead of refusing, so the message of the test
    // above must not appear.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("it has no live scene").empty());
}
