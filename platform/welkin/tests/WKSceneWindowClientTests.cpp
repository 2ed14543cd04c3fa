/*
 * Checks, by rendering and reading single pixels, where a window drawn into a scene can be seen. A
 * window client puts a shown window into its scene as a layer; while a requester has hosting
 * enabled, the picture appears in the host view and the window itself is made transparent on the
 * screen. Ending the hosting, hiding the window or invalidating the client each has to restore the
 * window's alpha. Visibility changes are reported to the client by the tests, after the window has
 * changed.
 */
#include "WKSceneTestFixture.h"

#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneWindowClient.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace WKSceneTesting;
using WKSceneWindowClientTests = SceneTest;

const TKPixel kRed{255, 0, 0, 255};
const TKPixel kBlue{0, 0, 255, 255};

// A shown window on a scene of the shell's own, with a square of `colour`
// at (10, 10) and a client that draws it into the scene.
struct WindowOnScene {
    std::shared_ptr<WKScene> scene =
        createScene(WKProcessManager::sharedInstance()->systemApplicationProcess(), "com.orvane.test.local");
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>(Rect{{0, 0}, kScreenSize});
    std::shared_ptr<TKView> square = std::make_shared<TKView>(Rect{{10, 10}, {20, 20}});
    std::shared_ptr<WKSceneWindowClient> client;

    WindowOnScene() {
        square->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
        window->addSubview(square);
        window->setHidden(false);
        client = WKSceneWindowClient::clientWithWindowScene(window, scene);
    }
};

// The square covers 10 to 30 on both axes, so (15, 15) lies well inside it. At scale 1, points and
// pixels are the same.
TKPixel pixelOf(const std::shared_ptr<TKView>& view) {
    return TKRenderer::surfaceWithLayerScale(view->layer(), 1)->pixelBuffer().pixelAt(15, 15);
}

// Reads the composed screen and not one view's layer, so a window with alpha 0 does not show up
// here.
TKPixel screenPixel() {
    return TKRenderer::surfaceWithScreenScale(nullptr, 1)->pixelBuffer().pixelAt(15, 15);
}

} // namespace

TEST_F(WKSceneWindowClientTests, AHostedWindowMovesIntoTheHostViewLiveAndComesBackAfter) {
    WindowOnScene local;
    ASSERT_TRUE(local.scene);
    EXPECT_EQ(local.scene->layerManager()->layers().size(), 1u) << "a shown window is in its scene";
    EXPECT_EQ(screenPixel(), kRed);

    const auto& hostManager = local.scene->hostManager();
    // The requester's name is the key to the hosting: the same "card" has to be given to end it.
    const auto hostView = hostManager->hostViewForRequesterEnableAndOrderFront("card", true);
    ASSERT_TRUE(hostView->isHosting());
    EXPECT_TRUE(local.client->isHosted());
    EXPECT_EQ(pixelOf(hostView), kRed) << "the host view shows the window";
    // The window is taken off the screen through its alpha, not by hiding it, since a hidden
    // window would leave the scene altogether. The host view's picture is red all the same, so
    // that alpha does not reach it.
    EXPECT_EQ(local.window->alpha(), 0);
    EXPECT_NE(screenPixel(), kRed) << "and the window no longer shows on its own";

    // The colour changes while the window is hosted, and nobody tells the client. The run loop
    // turn below is what brings the new drawing into the host view.
    local.square->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 0, 1, 1));
    RunLoop::runUntilIdle();
    EXPECT_EQ(pixelOf(hostView), kBlue) << "each turn draws the window again";

    hostManager->disableHostingForRequester("card");
    EXPECT_FALSE(local.client->isHosted());
    EXPECT_EQ(local.window->alpha(), 1);
    // Blue and not red: the window comes back with its current content, including what changed
    // while it was hosted.
    EXPECT_EQ(screenPixel(), kBlue);
}

TEST_F(WKSceneWindowClientTests, AHiddenOrInvalidatedWindowLeavesItsSceneAndIsNotHosted) {
    WindowOnScene local;
    const auto& layers = local.scene->layerManager();
    const auto hostView = local.scene->hostManager()->hostViewForRequesterEnableAndOrderFront("card", true);

    local.window->setHidden(true);
    // The client is told by hand, after the window's state has changed, since it reads the
    // window's visibility when called.
    local.client->windowDidChangeVisibility();
    EXPECT_TRUE(layers->layers().empty());
    EXPECT_EQ(local.window->alpha(), 1) << "nothing of a hidden window is moved";

    local.window->setHidden(false);
    local.client->windowDidChangeVisibility();
    EXPECT_EQ(layers->layers().size(), 1u);
    // "card" never stopped hosting, so showing the window again puts it straight back into the
    // host view and its alpha to 0.
    EXPECT_EQ(local.window->alpha(), 0);

    // Called while hosting is still enabled, so invalidating must undo both halves: the layer
    // leaves the scene, and the window gets its alpha back.
    local.client->invalidate();
    EXPECT_TRUE(layers->layers().empty());
    EXPECT_EQ(local.window->alpha(), 1);
    EXPECT_EQ(screenPixel(), kRed);
}

// A scene beside a strip at the screen's left edge: the window's frame is in
// the scene's space, so on its own the window is seen at the scene's origin,
// and a host view gets a picture of the scene alone.
TEST_F(WKSceneWindowClientTests, AWindowIsSeenWhereItsSceneIsAndItsPictureCoversTheScene) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    // The scene starts 40 points from the left. The square's left edge, at 10 in the window, is
    // thus seen at 50 on the screen.
    settings->setFrame(Rect{{40, 0}, {kScreenSize.width - 40, kScreenSize.height}});
    const auto scene = createScene(WKProcessManager::sharedInstance()->systemApplicationProcess(),
                                   "com.orvane.test.beside", settings);
    ASSERT_TRUE(scene);
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, settings->frame().size});
    const auto square = std::make_shared<TKView>(Rect{{10, 10}, {20, 20}});
    square->setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    window->addSubview(square);
    window->setHidden(false);
    const auto client = WKSceneWindowClient::clientWithWindowScene(window, scene);

    const auto screen = TKRenderer::surfaceWithScreenScale(nullptr, 1);
    // 40 + 15 = 55 falls inside the square, which covers 50 to 70 on the screen. At 15 lies the
    // strip beside the scene, which must stay free of the window.
    EXPECT_EQ(screen->pixelBuffer().pixelAt(55, 15), kRed);
    EXPECT_NE(screen->pixelBuffer().pixelAt(15, 15), kRed);

    const auto hostView = scene->hostManager()->hostViewForRequesterEnableAndOrderFront("card", true);
    const auto picture = TKRenderer::surfaceWithLayerScale(hostView->layer(), 1);
    EXPECT_EQ(picture->pixelBuffer().pixelAt(15, 15), kRed) << "the picture starts at the scene's origin";
    const auto& pictures = scene->layerManager()->layers();
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures.front()->surface());
    // The picture is 40 narrower than the screen: it has the scene's size and leaves out the
    // strip.
    EXPECT_EQ(pictures.front()->surface()->width(), int(settings->frame().size.width));

    scene->hostManager()->disableHostingForRequester("card");
    window->setHidden(true);
    client->windowDidChangeVisibility();
    // The offset belongs to the window's place in a scene, so it has to go back to zero when the
    // window leaves, or a later showing would be shifted by 40.
    EXPECT_EQ(window->_sceneOrigin(), (Point{0, 0})) << "a window off its scene is placed on the screen again";
    client->invalidate();
}
