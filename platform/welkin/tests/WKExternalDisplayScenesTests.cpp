/*
 * Checks what appears on a display that is neither the main one nor the car's: its newest
 * foreground scene, or black when there is none. Connecting such a display creates the shared
 * object that owns a window for it; scenes are then created, backgrounded and destroyed through
 * the scene manager. The tests compare both the scene that object names and a pixel rendered from
 * the display's screen. Simulated time has to be moved on after a scene is created or changed
 * before the result is read.
 */
#include "WKScenePictureTesting.h"

#include "welkin/WKExternalDisplayScenes.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace WKSceneTesting;

using WKExternalDisplayScenesTests = SceneTest;

const Size kExternalSize{64, 36};

// The frame is set to the display's reference bounds so that the scene covers the whole display
// and a pixel sampled anywhere belongs to it. The process's workspace serves as the client
// provider.
std::shared_ptr<WKScene> sceneOnDisplay(const std::shared_ptr<WKProcess>& process, const std::string& identifier,
                                        const std::shared_ptr<WKSDisplay>& display) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(display->referenceBounds());
    return WKSceneManager::sharedInstance()
        ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            identifier, display, settings, nullptr, WKWorkspace::workspaceForProcess(process), nullptr);
}

// Moves the clock on by the mail latency, so callers can check the result straight away.
void setBackgrounded(const std::shared_ptr<WKScene>& scene, bool backgrounded) {
    scene->updateSettingsWithBlock(
        [backgrounded](WKSMutableSceneSettings& settings) { settings.setBackgrounded(backgrounded); });
    RunLoop::advance(kMailLatency);
}

// Renders at scale 1, so x and y are also positions in points. The default (2, 30) lies inside the
// 64 by 36 display, near its lower left.
TKPixel pixelOf(const std::shared_ptr<WKSDisplay>& display, int x = 2, int y = 30) {
    const auto screen = WKDisplayManager::sharedInstance()->screenForDisplay(display);
    return TKRenderer::surfaceWithScreenScale(screen, 1)->pixelBuffer().pixelAt(x, y);
}

std::shared_ptr<const TKColor> colorOf(const std::string& bundleIdentifier) {
    return WKSceneClientPicture::colorForBundleIdentifier(bundleIdentifier);
}

TEST_F(WKExternalDisplayScenesTests, TheDisplayShowsItsNewestForegroundSceneAndBlackWithoutOne) {
    const auto displays = WKDisplayManager::sharedInstance();
    const auto display = displays->connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType::External, kExternalSize, 0);
    // This lookup does not create the object, so a non-null answer shows that connecting the
    // display did.
    const auto shown = WKExternalDisplayScenes::sharedInstanceIfExists();
    ASSERT_NE(shown, nullptr) << "made with the first such display";
    ASSERT_NE(shown->windowForDisplay(display), nullptr);
    EXPECT_EQ(shown->shownSceneOnDisplay(display), nullptr);
    EXPECT_TRUE(showsColor(pixelOf(display), *TKColor::blackColor()));

    const auto mail = sceneOnDisplay(launchApplication(kMail), "mail-external", display);
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(shown->shownSceneOnDisplay(display), mail);
    EXPECT_TRUE(showsColor(pixelOf(display), *colorOf(kMail)));
    EXPECT_TRUE(showsColor(pixelOf(display, kStatusBarX / 2, kStatusBarY), *colorOf(kMail)))
        << "no status bar on such a display";

    const auto maps = sceneOnDisplay(launchApplication(kMaps), "maps-external", display);
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(shown->shownSceneOnDisplay(display), maps) << "the newest";
    EXPECT_TRUE(showsColor(pixelOf(display), *colorOf(kMaps)));

    setBackgrounded(maps, true);
    EXPECT_EQ(shown->shownSceneOnDisplay(display), mail) << "the newest in the foreground";
    setBackgrounded(mail, true);
    EXPECT_EQ(shown->shownSceneOnDisplay(display), nullptr);
    EXPECT_TRUE(showsColor(pixelOf(display), *TKColor::blackColor()));

    // Mail returns to the foreground first, so the null below comes from its destruction and not
    // from being in the background. Maps is still backgrounded and cannot take its place.
    setBackgrounded(mail, false);
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail-external", nullptr);
    EXPECT_EQ(shown->shownSceneOnDisplay(display), nullptr);

    // Fetched before the disconnect, because the lookup gives null afterwards and the window must
    // still be checked for being hidden.
    const auto window = shown->windowForDisplay(display);
    displays->disconnectDisplay(display);
    EXPECT_EQ(shown->windowForDisplay(display), nullptr);
    EXPECT_TRUE(window->isHidden());
}

TEST_F(WKExternalDisplayScenesTests, ScenesOnTheMainAndCarDisplaysAreNotShownHere) {
    const auto displays = WKDisplayManager::sharedInstance();
    // A display of type Music is treated like an External one: it gets a window, which stays black
    // without a scene.
    const auto external = displays->connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType::Music, kExternalSize, 0);
    const auto car = displays->connectCarDisplay({80, 48});
    const auto process = launchApplication(kMail);
    // One process now has a scene on the main display and one on the car's. Neither may be picked
    // for the external display, although both are in the foreground.
    createScene(process, "mail");
    sceneOnDisplay(process, "mail-car", car);
    RunLoop::advance(kMailLatency);
    const auto shown = WKExternalDisplayScenes::sharedInstance();
    EXPECT_EQ(shown->shownSceneOnDisplay(external), nullptr);
    EXPECT_EQ(shown->windowForDisplay(car), nullptr);
    EXPECT_EQ(shown->windowForDisplay(displays->mainDisplay()), nullptr);
    EXPECT_TRUE(showsColor(pixelOf(external), *TKColor::blackColor()));
}

} // namespace
