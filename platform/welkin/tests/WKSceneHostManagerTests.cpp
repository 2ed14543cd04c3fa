#include "WKScenePictureTesting.h"

#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneHostManagerTests = SceneTest;

// Writes down "activate NAME" and "deactivate NAME" as the manager tells them.
class HostingRecorder : public Object, public WKSceneHostManagerObserver {
public:
    std::vector<std::string> events;

    void sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>&,
                                               const std::string& requester) override {
        events.push_back("activate " + requester);
    }
    void sceneHostManagerWillDeactivateRequester(const std::shared_ptr<WKSceneHostManager>&,
                                                 const std::string& requester) override {
        events.push_back("deactivate " + requester);
    }

    std::vector<std::string> take() { return std::exchange(events, {}); }
};

std::shared_ptr<HostingRecorder> observe(const std::shared_ptr<WKSceneHostManager>& manager) {
    auto recorder = std::make_shared<HostingRecorder>();
    manager->addObserver(recorder);
    return recorder;
}

// What the view shows, at one pixel per point.
TKPixelBuffer pictureOf(const std::shared_ptr<TKView>& view) {
    std::shared_ptr<TKPixelSurface> surface = TKRenderer::surfaceWithLayerScale(view->layer(), 1);
    EXPECT_NE(surface, nullptr);
    return surface ? surface->pixelBuffer() : TKPixelBuffer(1, 1);
}

bool showsScene(const std::shared_ptr<TKView>& view) {
    return showsApplication(pictureOf(view), kPlainX, kPlainY, kMail);
}

bool showsNothing(const std::shared_ptr<TKView>& view) {
    const TKPixelBuffer pixels = pictureOf(view);
    return pixels.pixelAt(kPlainX, kPlainY).alpha == 0 && pixels.pixelAt(kStatusBarX, kStatusBarY).alpha == 0;
}

TEST_F(WKSceneHostManagerTests, TheHighestPriorityRequesterShowsTheLiveContentAndLosingItHandsItOn) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    std::shared_ptr<HostingRecorder> recorder = observe(manager);
    manager->enableHostingForRequesterPriority("low", 1);
    manager->enableHostingForRequesterPriority("high", 3);
    manager->enableHostingForRequesterPriority("middle", 2);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"activate low", "deactivate low", "activate high"}));
    std::shared_ptr<WKSceneHostView> low = manager->hostViewForRequester("low");
    std::shared_ptr<WKSceneHostView> high = manager->hostViewForRequester("high");
    std::shared_ptr<WKSceneHostView> middle = manager->hostViewForRequester("middle");
    EXPECT_EQ(high->frame(), Rect::make(0, 0, 120, 200));
    EXPECT_TRUE(high->isHosting());
    EXPECT_TRUE(showsScene(high));
    EXPECT_TRUE(showsNothing(middle));
    EXPECT_TRUE(showsNothing(low));

    manager->disableHostingForRequester("high");
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"deactivate high", "activate middle"}));
    EXPECT_TRUE(showsNothing(high));
    EXPECT_FALSE(high->isHosting());
    EXPECT_TRUE(showsScene(middle));
    EXPECT_FALSE(manager->isHostingEnabledForRequester("high"));
    EXPECT_TRUE(manager->isHostingEnabledForRequester("low")) << "enabled, though another hosts";
    // Asking for a view does not enable hosting.
    manager->hostViewForRequester("viewer");
    EXPECT_FALSE(manager->isHostingEnabledForRequester("viewer"));

    manager->disableHostingForRequester("middle");
    manager->disableHostingForRequester("low");
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"deactivate middle", "activate low", "deactivate low"}));
    EXPECT_TRUE(showsNothing(low));
    // Forgotten requesters, and those never known, change nothing.
    manager->disableHostingForRequester("high");
    manager->disableHostingForRequester("stranger");
    EXPECT_TRUE(recorder->take().empty());
}

TEST_F(WKSceneHostManagerTests, WhileHostingIsDisabledForAReasonNoRequesterHostsTheScene) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    std::shared_ptr<HostingRecorder> recorder = observe(manager);
    manager->enableHostingForRequesterPriority("switcher", 1);
    std::shared_ptr<WKSceneHostView> view = manager->hostViewForRequester("switcher");
    ASSERT_TRUE(showsScene(view));
    recorder->take();

    auto first = manager->disableHostingForReason("dismissing");
    auto second = manager->disableHostingForReason("dismissing");
    EXPECT_TRUE(manager->isHostingDisabled());
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"deactivate switcher"}));
    EXPECT_TRUE(showsNothing(view));
    // A requester that orders itself to the front meanwhile waits too.
    manager->enableHostingForRequesterOrderFront("front", true);
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_TRUE(manager->isHostingEnabledForRequester("switcher")) << "still enabled, only kept from hosting";

    first->invalidate();
    first->invalidate();
    EXPECT_TRUE(manager->isHostingDisabled()) << "the second assertion still holds";
    EXPECT_TRUE(recorder->take().empty());
    second.reset();
    EXPECT_FALSE(manager->isHostingDisabled());
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"activate front"}));
    manager->disableHostingForRequester("front");
    EXPECT_TRUE(showsScene(view));
}

TEST_F(WKSceneHostManagerTests, AmongEqualPrioritiesTheLaterEnabledHostsAndAPriorityCanChange) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    std::shared_ptr<HostingRecorder> recorder = observe(manager);
    manager->enableHostingForRequesterPriority("first", 1);
    manager->enableHostingForRequesterPriority("second", 1);
    // Enabling again keeps its place among its equals.
    manager->enableHostingForRequesterPriority("first", 1);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"activate first", "deactivate first", "activate second"}));
    manager->enableHostingForRequesterPriority("first", 2);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"deactivate second", "activate first"}));
}

TEST_F(WKSceneHostManagerTests, OrderingToTheFrontTakesOverWhateverThePriorityUntilDisabled) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    std::shared_ptr<HostingRecorder> recorder = observe(manager);
    manager->enableHostingForRequesterPriority("app view", 3);
    std::shared_ptr<WKSceneHostView> appView = manager->hostViewForRequester("app view");
    // Enabled without ordering to the front, a requester is one of priority 0.
    manager->enableHostingForRequesterOrderFront("quiet", false);
    std::shared_ptr<WKSceneHostView> animation =
        manager->hostViewForRequesterEnableAndOrderFront("animation", true);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"activate app view", "deactivate app view", "activate animation"}));
    EXPECT_TRUE(showsScene(animation));
    EXPECT_TRUE(showsNothing(appView));
    // Asking for the view without enabling changes nothing.
    EXPECT_EQ(manager->hostViewForRequesterEnableAndOrderFront("app view", false), appView);
    EXPECT_TRUE(recorder->take().empty());

    manager->disableHostingForRequester("animation");
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"deactivate animation", "activate app view"}));
    EXPECT_TRUE(showsScene(appView));
}

TEST_F(WKSceneHostManagerTests, TheLiveViewShowsEachCommitOfTheScene) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    manager->enableHostingForRequesterPriority("viewer", 1);
    std::shared_ptr<WKSceneHostView> view = manager->hostViewForRequester("viewer");
    EXPECT_FALSE(showsApplication(pictureOf(view), kStatusBarX, kStatusBarY, kMail));

    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) {
        settings.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    });
    RunLoop::advance(kMailLatency / 2);
    EXPECT_TRUE(showsApplication(pictureOf(view), kPlainX, kPlainY, kMail)) << "before the commit";
    RunLoop::advance(kMailLatency / 2);
    // The client turns its interface into the portrait frame; the view turns
    // it back, so that it stands upright in a view laid out in landscape: the
    // status bar still runs along the top, and the picture is 120 points high.
    const TKPixelBuffer turned = pictureOf(view);
    EXPECT_FALSE(showsApplication(turned, kStatusBarX, kStatusBarY, kMail));
    EXPECT_TRUE(showsApplication(turned, kPlainX, 100, kMail));
    EXPECT_FALSE(showsApplication(turned, kPlainX, kPlainY, kMail));
}

TEST_F(WKSceneHostManagerTests, WhileAnotherHostsAViewShowsWhatItsAppearanceStyleSays) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    for (WKSceneHostAppearanceStyle style :
         {WKSceneHostAppearanceStyle::Default, WKSceneHostAppearanceStyle::LastContentPlaceholder,
          static_cast<WKSceneHostAppearanceStyle>(7)}) {
        const bool keepsPicture = style == WKSceneHostAppearanceStyle::LastContentPlaceholder;
        SCOPED_TRACE(static_cast<int>(style));
        manager->enableHostingForRequesterPriority("card", 1);
        std::shared_ptr<WKSceneHostView> card = manager->hostViewForRequesterAppearanceStyle("card", style);
        EXPECT_TRUE(showsScene(card));

        manager->enableHostingForRequesterPriority("layout", 2);
        EXPECT_FALSE(card->isHosting());
        EXPECT_EQ(showsScene(card), keepsPicture);
        EXPECT_EQ(showsNothing(card), !keepsPicture);

        // Disabled, a view shows nothing, whatever its style.
        manager->disableHostingForRequester("layout");
        EXPECT_TRUE(showsScene(card));
        manager->disableHostingForRequester("card");
        EXPECT_TRUE(showsNothing(card));
    }
}

TEST_F(WKSceneHostManagerTests, ALastContentViewMadeWhileAnotherHostsShowsTheScenesPictureAtOnce) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    const std::uint32_t statusBar = scene->clientSettings()->statusBarContextID();
    manager->enableHostingForRequesterPriority("layout", 2);
    for (WKSceneHostAppearanceStyle style :
         {WKSceneHostAppearanceStyle::Default, WKSceneHostAppearanceStyle::LastContentPlaceholder}) {
        const bool keepsPicture = style == WKSceneHostAppearanceStyle::LastContentPlaceholder;
        SCOPED_TRACE(static_cast<int>(style));
        // A card that will host only once the layout lets go: until then it
        // is not left empty (a black card) when its style keeps a picture.
        manager->enableHostingForRequesterPriority("card", 1);
        std::shared_ptr<WKSceneHostView> card = manager->hostViewForRequesterAppearanceStyle("card", style);
        EXPECT_FALSE(card->isHosting());
        EXPECT_EQ(showsScene(card), keepsPicture);
        EXPECT_EQ(showsNothing(card), !keepsPicture);

        // The contexts the card hides are left out of that picture too: the
        // application shows where its status bar was.
        EXPECT_FALSE(showsApplication(pictureOf(card), kStatusBarX, kStatusBarY, kMail));
        manager->setContextIdHiddenForRequester(statusBar, true, "card");
        EXPECT_EQ(showsApplication(pictureOf(card), kStatusBarX, kStatusBarY, kMail), keepsPicture);
        manager->disableHostingForRequester("card");
        EXPECT_TRUE(showsNothing(card));
    }
}

TEST_F(WKSceneHostManagerTests, AHiddenContextIsLeftOutOfTheRequestersViewAndSnapshotsOnly) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    const std::uint32_t statusBar = scene->clientSettings()->statusBarContextID();
    manager->enableHostingForRequesterPriority("side", 2);
    manager->enableHostingForRequesterPriority("switcher", 1);
    std::shared_ptr<WKSceneHostView> side = manager->hostViewForRequester("side");
    std::shared_ptr<WKSceneHostView> switcher = manager->hostViewForRequester("switcher");

    manager->setContextIdHiddenForRequester(statusBar, true, "side");
    // No context has the identifier 0.
    manager->setContextIdHiddenForRequester(0, true, "side");
    EXPECT_TRUE(showsApplication(pictureOf(side), kStatusBarX, kStatusBarY, kMail));
    EXPECT_EQ(manager->snapshotContextForRequester("side")->contextIDsToExclude(),
              std::set<std::uint32_t>{statusBar});
    EXPECT_TRUE(manager->snapshotContextForRequester("switcher")->contextIDsToExclude().empty());

    manager->disableHostingForRequester("side");
    EXPECT_FALSE(showsApplication(pictureOf(switcher), kStatusBarX, kStatusBarY, kMail));
    manager->setContextIdHiddenForRequester(statusBar, true, "switcher");
    EXPECT_TRUE(showsApplication(pictureOf(switcher), kStatusBarX, kStatusBarY, kMail));
    manager->setContextIdHiddenForRequester(statusBar, false, "switcher");
    EXPECT_FALSE(showsApplication(pictureOf(switcher), kStatusBarX, kStatusBarY, kMail));
}

TEST_F(WKSceneHostManagerTests, TheDefaultBackgroundColourShowsBehindTheLiveContent) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    manager->enableHostingForRequesterPriority("viewer", 1);
    std::shared_ptr<WKSceneHostView> view = manager->hostViewForRequester("viewer");
    std::shared_ptr<WKSceneHostView> other = manager->hostViewForRequester("other");
    std::shared_ptr<const TKColor> black = TKColor::blackColor();
    manager->setDefaultBackgroundColorWhileHosting(black);
    EXPECT_EQ(manager->defaultBackgroundColorWhileHosting(), black);
    EXPECT_EQ(view->backgroundColor(), black);
    EXPECT_EQ(other->backgroundColor(), nullptr);

    for (const std::shared_ptr<WKSceneLayer>& layer : scene->layerManager()->layers()) {
        manager->setContextIdHiddenForRequester(layer->contextID(), true, "viewer");
    }
    EXPECT_TRUE(showsColor(pictureOf(view).pixelAt(kPlainX, kPlainY), *black));

    // A view's own colour wins over the manager's, also when that changes.
    const std::shared_ptr<const TKColor> white = TKColor::whiteColor();
    view->setBackgroundColorWhileHosting(white);
    EXPECT_EQ(view->backgroundColor(), white);
    manager->setDefaultBackgroundColorWhileHosting(TKColor::clearColor());
    EXPECT_EQ(view->backgroundColor(), white);
}

TEST_F(WKSceneHostManagerTests, ADestroyedScenesHostManagerIsInvalidatedAndALaterSceneHasItsOwn) {
    std::shared_ptr<WKApplicationProcess> process = launchApplication(kMail);
    std::shared_ptr<WKScene> scene = createScene(process, "mail");
    RunLoop::advance(kMailLatency);
    std::shared_ptr<WKSceneHostManager> manager = scene->hostManager();
    std::shared_ptr<HostingRecorder> recorder = observe(manager);
    manager->enableHostingForRequesterPriority("viewer", 1);
    std::shared_ptr<WKSceneHostView> view = manager->hostViewForRequesterAppearanceStyle(
        "viewer", WKSceneHostAppearanceStyle::LastContentPlaceholder);
    recorder->take();

    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"deactivate viewer"});
    EXPECT_TRUE(manager->isInvalidated());
    EXPECT_TRUE(showsNothing(view));
    TestEnvironment::logs().clear();
    manager->enableHostingForRequesterPriority("late", 3);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("scene mail has been destroyed").size(), 1u);
    EXPECT_EQ(manager->hostViewForRequester("late"), nullptr);
    EXPECT_EQ(manager->snapshotContextForRequester("late"), nullptr);
    manager->disableHostingForRequester("viewer");
    EXPECT_TRUE(recorder->take().empty());

    std::shared_ptr<WKScene> again = createScene(process, "mail");
    RunLoop::advance(kMailLatency);
    ASSERT_NE(again->hostManager(), manager);
    EXPECT_FALSE(again->hostManager()->isInvalidated());
    EXPECT_TRUE(showsNothing(view));
    EXPECT_EQ(manager->snapshotContextForRequester("viewer"), nullptr);
}

TEST_F(WKSceneHostManagerTests, SnapshotContextsAndViewsShowTheWholeScene) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::shared_ptr<WKSceneHostManager>& manager = scene->hostManager();
    std::shared_ptr<WKSceneSnapshotContext> context = manager->snapshotContextForRequester("viewer");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->sceneID(), "mail");
    EXPECT_EQ(context->frame(), Rect::make(0, 0, 120, 200));
    EXPECT_EQ(context->scale(), 1);
    EXPECT_TRUE(context->settings()->isEqual(*scene->settings()));

    std::shared_ptr<TKView> view = manager->snapshotViewWithContext(context);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), Rect::make(0, 0, 120, 200));
    EXPECT_TRUE(showsScene(view));
    EXPECT_EQ(manager->snapshotViewForSnapshot(nullptr), nullptr);
    context->setScale(0);
    EXPECT_EQ(manager->snapshotViewWithContext(context), nullptr);
}

} // namespace
