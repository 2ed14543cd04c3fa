/*
 * Drives scenes through the client that draws an application's pictures and reports its settings
 * back, then looks at the resulting layers, pixels and delegate calls. Time is simulated: a
 * settings update reaches an application's client only when the run loop is advanced by that
 * application's latency, while the shell's own commits and status-bar posts take effect at once.
 * Layer 0 holds the content and layer 1 the status bar, an order many checks rely on. Several
 * tests follow which surface is drawn into next, so whether a local variable holds a surface or
 * merely watches it changes the outcome. Managers, the device and the status-bar server are shared
 * instances.
 */
#include "WKScenePictureTesting.h"
#include "WKSceneTestFixture.h"

#include "welkin/WKSAction.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKSceneClientPicture.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKProcessAssertion.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKSOpenApplicationRequest.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKSystemServiceDelegate.h"

#include "simulator/SimulatedDevice.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKStatusBarView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneClientTests = SceneTest;

// Hears the client settings and actions the clients send.
class ClientDelegate : public Object, public WKSceneManagerDelegate {
public:
    // What one delegate call brought, kept so that a test can look at it after the run loop has
    // moved on.
    struct Update {
        std::vector<WKSSceneClientSettingsField> fields;
        std::shared_ptr<const WKSSceneClientSettings> oldClientSettings;
        std::shared_ptr<WKSSceneTransitionContext> transitionContext;
    };
    std::vector<Update> updates;
    std::vector<std::shared_ptr<WKSAction>> actions;

    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>&,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override {
        // Only the list of changed fields is taken from the diff; the new values are read from the
        // scene itself.
        updates.push_back({diff->changedFields(), oldClientSettings, transitionContext});
    }
    void
    sceneManagerSceneDidReceiveActions(const std::shared_ptr<WKSceneManager>&,
                                       const std::shared_ptr<WKScene>&,
                                       const std::vector<std::shared_ptr<WKSAction>>& received) override {
        // Actions of successive calls are gathered in one list, so its size counts actions and not
        // calls.
        actions.insert(actions.end(), received.begin(), received.end());
    }
};

// The context returned by the block becomes the transition context of the update; null sends the
// rotation without one. The block captures its variables by reference, so it has to run before
// this function returns.
void rotateScene(const std::shared_ptr<WKScene>& scene, TKInterfaceOrientation orientation,
                 const std::shared_ptr<WKSSceneTransitionContext>& context = nullptr) {
    scene->updateSettingsWithTransitionBlock([&](WKSMutableSceneSettings& settings) {
        settings.setInterfaceOrientation(orientation);
        return context;
    });
}

using WKSceneTesting::showsColor;

TEST_F(WKSceneClientTests, TheShellWritesTheClientSettingsOfItsOwnScenesOnly) {
    auto delegate = std::make_shared<ClientDelegate>();
    const std::shared_ptr<WKSceneManager> manager = WKSceneManager::sharedInstance();
    manager->setDelegate(delegate);
    const auto setModes = [](std::uint64_t modes) {
        // The inner block takes the modes by value because it outlives the call that makes it.
        return [modes](WKSMutableSceneClientSettings& settings) { settings.setProximityDetectionModes(modes); };
    };
    std::shared_ptr<WKScene> shell =
        createScene(WKProcessManager::sharedInstance()->systemApplicationProcess(), "shell");
    ASSERT_NE(shell, nullptr);

    // The run loop is deliberately not advanced before the checks: the update has to be heard
    // within this call.
    manager->updateClientSettingsOfLocalScene(shell, setModes(4));
    using Field = WKSSceneClientSettingsField;
    ASSERT_EQ(delegate->updates.size(), 1u) << "heard at once, as the shell commits at once";
    EXPECT_EQ(delegate->updates[0].fields, std::vector<Field>{Field::ProximityDetectionModes});
    EXPECT_EQ(delegate->updates[0].oldClientSettings->proximityDetectionModes(), 0u);
    EXPECT_EQ(shell->clientSettings()->proximityDetectionModes(), 4u);
    manager->updateClientSettingsOfLocalScene(shell, setModes(4));
    EXPECT_EQ(delegate->updates.size(), 1u) << "no change, no news";

    std::shared_ptr<WKScene> notes = createScene(launchApplication(kNotes), "notes");
    // Lets the application's first commit arrive, then clears the updates and logs, so that the
    // checks below count only what the refused call causes.
    RunLoop::advance(kNotesLatency);
    delegate->updates.clear();
    TestEnvironment::logs().clear();
    manager->updateClientSettingsOfLocalScene(notes, setModes(4));
    EXPECT_TRUE(delegate->updates.empty());
    EXPECT_EQ(notes->clientSettings()->proximityDetectionModes(), 0u) << "the application's client writes them";
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing to change the client settings").size(), 1u);

    // The shell may write this scene's settings, so after the destruction only the scene's being
    // gone can stop the write. The modes stay at 4 and do not become 1.
    manager->destroySceneWithTransitionContext("shell", nullptr);
    manager->updateClientSettingsOfLocalScene(shell, setModes(1));
    EXPECT_EQ(shell->clientSettings()->proximityDetectionModes(), 4u) << "a scene that is gone is left alone";
}

TEST_F(WKSceneClientTests, ClientSettingsWrittenByTheClientReachTheDelegateWithOnlyTheChangedFields) {
    auto delegate = std::make_shared<ClientDelegate>();
    WKSceneManager::sharedInstance()->setDelegate(delegate);
    // These settings are the baseline the first commit is compared with. The portrait orientation
    // is among them, which is why InterfaceOrientation is missing from the first list of changed
    // fields.
    auto initial = std::make_shared<WKSMutableSceneClientSettings>();
    initial->setStatusBarStyle(1);
    initial->setInterfaceOrientation(TKInterfaceOrientation::Portrait);
    std::shared_ptr<WKScene> scene =
        createScene(launchApplication(kNotes), "notes", fullScreenSettings(), initial);
    RunLoop::advance(kNotesLatency);

    // The script's status-bar style is the initial one already; the client
    // adds the context of its status bar.
    using Field = WKSSceneClientSettingsField;
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(
        delegate->updates[0].fields,
        (std::vector<Field>{Field::StatusBarContextID, Field::IdleTimerDisabled, Field::BackgroundStyle}));
    EXPECT_TRUE(delegate->updates[0].oldClientSettings->isEqual(*initial));
    EXPECT_TRUE(scene->clientSettings()->idleTimerDisabled());
    EXPECT_EQ(scene->clientSettings()->backgroundStyle(), 2);
    // The reported context ID must lead to a layer the scene really has, since this is how a host
    // finds the status bar among the layers.
    std::shared_ptr<WKSceneLayer> statusBar =
        scene->layerManager()->layerWithContextID(scene->clientSettings()->statusBarContextID());
    ASSERT_NE(statusBar, nullptr);

    // A rotation changes the orientation the client reports, with the update's context.
    auto context = std::make_shared<WKSSceneTransitionContext>();
    rotateScene(scene, TKInterfaceOrientation::LandscapeRight, context);
    RunLoop::advance(kNotesLatency);
    ASSERT_EQ(delegate->updates.size(), 2u);
    EXPECT_EQ(delegate->updates[1].fields, std::vector<Field>{Field::InterfaceOrientation});
    // The client's answer carries the very context object that came with the rotation, so the
    // delegate can tie the two together.
    EXPECT_EQ(delegate->updates[1].transitionContext, context);

    // An update that changes nothing the client writes reaches no one.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setLevel(2); });
    // Gives the client time to answer; without this the unchanged count would only show that
    // nothing had arrived yet.
    RunLoop::advance(kNotesLatency);
    EXPECT_EQ(delegate->updates.size(), 2u);
}

TEST_F(WKSceneClientTests, TheClientDrawsItsColourAtTheSceneFrameAndOrientationWithItsStatusBarAbove) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    // Creating a scene draws nothing. The layers appear once the client's latency has passed.
    EXPECT_TRUE(scene->layerManager()->layers().empty());
    RunLoop::advance(kMailLatency);

    const std::vector<std::shared_ptr<WKSceneLayer>>& layers = scene->layerManager()->layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1]->contextID(), scene->clientSettings()->statusBarContextID());
    // These references lead into surfaces that the next frame may replace, so they are read before
    // the rotation and the layers are fetched anew after it.
    const TKPixelBuffer& content = layers[0]->surface()->pixelBuffer();
    const TKPixelBuffer& statusBar = layers[1]->surface()->pixelBuffer();
    ASSERT_EQ(content.width(), kScreenSize.width);
    ASSERT_EQ(content.height(), kScreenSize.height);
    std::shared_ptr<const TKColor> color = WKSceneClientPicture::colorForBundleIdentifier(kMail);
    EXPECT_TRUE(color->isEqual(*scene->client()->color()));
    // Two points far apart are compared with the colour, so a picture filled only near its origin
    // would not pass.
    EXPECT_TRUE(showsColor(content.pixelAt(2, 2), *color)) << content.pixelAt(2, 2).description();
    EXPECT_TRUE(showsColor(content.pixelAt(117, 197), *color));
    // The status bar is a band along the top of the interface, clear elsewhere.
    EXPECT_GT(statusBar.pixelAt(60, 5).alpha, 0);
    EXPECT_EQ(statusBar.pixelAt(60, 100).alpha, 0);
    EXPECT_EQ(scene->client()->frameCount(), 1);

    // In landscape right the top of the interface lies along the display's right edge.
    rotateScene(scene, TKInterfaceOrientation::LandscapeRight);
    RunLoop::advance(kMailLatency);
    const TKPixelBuffer& turned = scene->layerManager()->layers()[1]->surface()->pixelBuffer();
    // The point (60, 5) lay inside the band in portrait and is clear now, while x = 115 is covered
    // halfway down. The check at x = 5 rules out a band turned to the wrong side.
    EXPECT_GT(turned.pixelAt(115, 100).alpha, 0);
    EXPECT_EQ(turned.pixelAt(60, 5).alpha, 0);
    EXPECT_EQ(turned.pixelAt(5, 100).alpha, 0);
    // One settings update makes one frame: the first picture and the rotation give 2.
    EXPECT_EQ(scene->client()->frameCount(), 2);

    // A smaller frame gives a smaller picture.
    scene->updateSettingsWithBlock(
        [](WKSMutableSceneSettings& settings) { settings.setFrame(Rect::make(0, 0, 60, 100)); });
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(scene->layerManager()->layers()[0]->surface()->width(), 60);
    EXPECT_EQ(scene->layerManager()->layers()[0]->surface()->height(), 100);
}

TEST_F(WKSceneClientTests, FramesReuseTheSurfacesNoOneElseHoldsAndShowTheSamePixels) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const auto redraw = [&] {
        // A new level alters neither size nor orientation, yet it is a real change each time, so
        // every call leads to one more frame.
        scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setLevel(settings.level() + 1); });
        RunLoop::advance(kMailLatency);
    };
    const auto content = [&] { return scene->layerManager()->layers()[0]->surface(); };
    const auto statusBar = [&] { return scene->layerManager()->layers()[1]->surface(); };
    // Plain pointers are used on purpose. They serve only to compare identity, whereas a shared
    // pointer would count as another holder and keep the client from drawing into the surface
    // again.
    const TKPixelSurface* first = content().get();
    const TKPixelSurface* firstStatusBar = statusBar().get();
    redraw();
    ASSERT_EQ(scene->client()->frameCount(), 2);
    // The client alternates between two content surfaces: frame 1 is in the first, frame 2 in a
    // second, and frame 3 returns to the first, which is no longer shown.
    EXPECT_NE(content().get(), first) << "the frame shown is never drawn over";
    EXPECT_EQ(statusBar().get(), firstStatusBar) << "an unchanged status bar is kept";

    // The third frame goes into the first one's surface, drawn as a new one would be.
    redraw();
    ASSERT_EQ(scene->client()->frameCount(), 3);
    EXPECT_EQ(content().get(), first);
    // The reference picture is drawn with frame number 3, matching the count just checked; another
    // number could give other pixels.
    const std::shared_ptr<TKPixelSurface> fresh = WKSceneClientPicture::contentSurface(
        kScreenSize, 1, TKInterfaceOrientation::Portrait, *scene->client()->color(), "Mail", 3);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(content()->pixelBuffer(), fresh->pixelBuffer());

    // A surface someone else still holds (a picture of the scene kept) is left alone.
    const std::shared_ptr<TKPixelSurface> kept = content();
    redraw();
    redraw();
    EXPECT_NE(content().get(), kept.get());
    EXPECT_EQ(kept->pixelBuffer(), fresh->pixelBuffer()) << "a kept picture does not change";

    // A turn of the interface draws a new status bar.
    rotateScene(scene, TKInterfaceOrientation::LandscapeRight);
    RunLoop::advance(kMailLatency);
    EXPECT_NE(statusBar().get(), firstStatusBar);
}

// A suspended application holds no pictures in the background: the host
// shows its snapshot instead. The change that brings it back draws it again.
// Until it suspends it keeps the frame before the shown one to draw into.
TEST_F(WKSceneClientTests, ASuspendedApplicationLetsGoOfItsPicturesUntilItComesToTheForeground) {
    const std::shared_ptr<WKApplicationProcess> process = launchApplication(kMail);
    const std::shared_ptr<WKScene> scene = createScene(process, "mail", fullScreenSettings(true));
    RunLoop::advance(kMailLatency);
    ASSERT_EQ(scene->layerManager()->layers().size(), 2u);
    // A weak pointer watches the surface without holding it; a shared one would keep it alive and
    // the later check for its release could not succeed.
    const std::weak_ptr<TKPixelSurface> first = scene->layerManager()->layers()[0]->surface();
    // Makes a second frame, so that there is both a shown picture and an earlier one kept as a
    // spare.
    rotateScene(scene, TKInterfaceOrientation::LandscapeLeft);
    RunLoop::advance(kMailLatency);
    EXPECT_FALSE(first.expired()) << "until the process suspends, the frame before is kept to draw into";
    const std::weak_ptr<TKPixelSurface> content = scene->layerManager()->layers()[0]->surface();
    ASSERT_FALSE(content.expired());

    // Goes just past the suspend delay, after which the process must be suspended and both
    // surfaces released.
    RunLoop::advance(process->application().behavior.suspendDelay + 1);
    ASSERT_EQ(process->state()->taskState(), WKProcessTaskState::Suspended);
    EXPECT_TRUE(scene->layerManager()->layers().empty());
    EXPECT_TRUE(content.expired()) << "the picture is let go";
    EXPECT_TRUE(first.expired()) << "and the frame before it";

    // The count is noted while suspended. The rotation that follows adds nothing to it, and the
    // return to the foreground adds exactly one frame, not one for each update missed.
    const long frames = scene->client()->frameCount();
    rotateScene(scene, TKInterfaceOrientation::LandscapeRight);
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(scene->client()->frameCount(), frames) << "nothing drawn while suspended in the background";
    EXPECT_TRUE(scene->layerManager()->layers().empty());

    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setBackgrounded(false); });
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(scene->client()->frameCount(), frames + 1);
    ASSERT_EQ(scene->layerManager()->layers().size(), 2u);
    EXPECT_TRUE(showsApplication(scene->layerManager()->layers()[0]->surface()->pixelBuffer(), kPlainX, kPlainY, kMail));
}

// A process held running in the background never suspends: it lets go of the
// frames kept to draw into once it has been in the background for its
// suspend delay, counted anew from its next background frame after it comes
// back. The shown picture stays.
TEST_F(WKSceneClientTests, AnApplicationKeptRunningLetsGoOfItsSparesAfterTheSuspendDelayInTheBackground) {
    const std::shared_ptr<WKApplicationProcess> process = launchApplication(kMail);
    // Nothing below uses the assertion again. It is held so that the process stays running past
    // its suspend delay, which the check of the task state confirms.
    const auto assertion = std::make_shared<WKProcessAssertion>(process, "Testing");
    const std::shared_ptr<WKScene> scene = createScene(process, "mail", fullScreenSettings(true));
    const TimeInterval delay = process->application().behavior.suspendDelay;
    // Every surface the scene has shown; those alive and not shown are the client's spares.
    std::vector<std::weak_ptr<TKPixelSurface>> drawn;
    // A surface has to be noted while it is shown, as the scene gives no way to reach it once it
    // has become a spare. Each update in this test is therefore followed by this step.
    const auto advanceAFrame = [&] {
        RunLoop::advance(kMailLatency);
        for (const std::shared_ptr<WKSceneLayer>& layer : scene->layerManager()->layers()) {
            drawn.push_back(layer->surface());
        }
    };
    // Counts the surfaces still alive that no layer shows. The same surface is noted again
    // whenever it is reused or stays on show, so duplicates are skipped. The shared pointers taken
    // for counting go away on return and keep nothing alive.
    const auto spares = [&] {
        std::vector<std::shared_ptr<TKPixelSurface>> alive;
        for (const std::weak_ptr<TKPixelSurface>& surface : drawn) {
            std::shared_ptr<TKPixelSurface> held = surface.lock();
            const bool shown = std::ranges::any_of(scene->layerManager()->layers(),
                                                   [&](const auto& layer) { return layer->surface() == held; });
            if (held && !shown && std::ranges::find(alive, held) == alive.end()) {
                alive.push_back(held);
            }
        }
        return alive.size();
    };
    const auto setBackgrounded = [&](bool backgrounded) {
        scene->updateSettingsWithBlock(
            [=](WKSMutableSceneSettings& settings) { settings.setBackgrounded(backgrounded); });
        advanceAFrame();
    };
    advanceAFrame();
    // A rotation replaces the content and the status bar alike, leaving one spare of each; a mere
    // change of level would leave the bar as it is.
    rotateScene(scene, TKInterfaceOrientation::LandscapeLeft);
    advanceAFrame();
    EXPECT_EQ(spares(), 2u) << "the frame and the status bar before the shown ones";

    // Back in the foreground before the delay, and in the background again.
    RunLoop::advance(delay / 2);
    EXPECT_EQ(spares(), 2u);
    setBackgrounded(false);
    setBackgrounded(true);
    // With a delay of 10, 5 and then 6 have passed since the first stay in the background, more
    // than the delay in all, but only 6 since the latest background frame, so the spares remain.
    // This needs a delay above 2, or half of it plus 1 would already reach it.
    RunLoop::advance(delay / 2 + 1);
    EXPECT_EQ(spares(), 2u) << "the delay is counted from the frame after coming back";

    // Brings the time since the latest background frame to the delay plus 1, for example 6 + 5 =
    // 11 with a delay of 10, and now the spares must be gone.
    RunLoop::advance(delay / 2);
    ASSERT_EQ(process->state()->taskState(), WKProcessTaskState::Running);
    EXPECT_EQ(spares(), 0u) << "in the background for the suspend delay";
    ASSERT_EQ(scene->layerManager()->layers().size(), 2u) << "the shown picture stays";
    EXPECT_TRUE(showsApplication(scene->layerManager()->layers()[0]->surface()->pixelBuffer(), kPlainX, kPlainY, kMail));
}

// The shell's clock, the time that comes back after an unlock, a change of
// signal: what the status-bar server posts reaches a shown bar at once, with
// no new frame of the application.
TEST_F(WKSceneClientTests, AShownStatusBarIsDrawnAgainWithWhatTheServerPostsNext) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const auto statusBar = [&] { return scene->layerManager()->layers()[1]->surface(); };
    // Holding the old bar keeps its pixels for the comparison below, because the client does not
    // draw into a surface that someone else holds.
    const std::shared_ptr<TKPixelSurface> before = statusBar();

    // Starts with every field zero, so the time is the only item switched on.
    TKStatusBarData data{};
    data.itemIsEnabled[TKStatusBarView::kTimeItem] = 1;
    std::snprintf(data.timeString, sizeof data.timeString, "%s", "9:41 AM");
    TKStatusBarServer::postStatusBarData(data, 0);

    // The count is still that of the first frame although the bar has changed: a post redraws the
    // bar alone and the content is left as it was.
    EXPECT_EQ(scene->client()->frameCount(), 1);
    ASSERT_NE(statusBar(), before);
    // The call is given no status-bar data and draws what the server posted last, so the expected
    // picture has to be made after the post.
    const std::shared_ptr<TKPixelSurface> expected =
        WKSceneClientPicture::statusBarSurface(kScreenSize, 1, TKInterfaceOrientation::Portrait, "");
    ASSERT_TRUE(expected);
    EXPECT_EQ(statusBar()->pixelBuffer(), expected->pixelBuffer());
    EXPECT_NE(statusBar()->pixelBuffer(), before->pixelBuffer()) << "the time is drawn";

    // The next frame keeps the bar drawn for the last post.
    const std::shared_ptr<TKPixelSurface> afterPost = statusBar();
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setLevel(settings.level() + 1); });
    RunLoop::advance(kMailLatency);
    EXPECT_EQ(statusBar(), afterPost);
}

TEST_F(WKSceneClientTests, AStatusBarIsDrawnAgainIntoTheBarBeforeTheShownOneWhenNoOneHoldsIt) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const auto statusBar = [&] { return scene->layerManager()->layers()[1]->surface(); };
    const auto post = [](const char* time) {
        TKStatusBarData data{};
        data.itemIsEnabled[TKStatusBarView::kTimeItem] = 1;
        std::snprintf(data.timeString, sizeof data.timeString, "%s", time);
        TKStatusBarServer::postStatusBarData(data, 0);
    };
    // Draws a bar from the latest post, so what it returns depends on when it is called.
    const auto fresh = [] {
        return WKSceneClientPicture::statusBarSurface(kScreenSize, 1, TKInterfaceOrientation::Portrait, "");
    };
    // A plain pointer for identity only; holding the bar here would prevent the reuse this test is
    // about.
    const TKPixelSurface* first = statusBar().get();
    post("9:41 AM");
    ASSERT_NE(statusBar().get(), first) << "the bar shown is never drawn over";
    // The first post goes into a second surface because the first is on show. With this post the
    // first one is free again and takes the new time.
    post("9:42 AM");
    EXPECT_EQ(statusBar().get(), first);
    EXPECT_EQ(statusBar()->pixelBuffer(), fresh()->pixelBuffer()) << "drawn as a new bar would be";

    // A bar someone else still holds is left alone.
    const std::shared_ptr<TKPixelSurface> kept = statusBar();
    post("9:43 AM");
    // The second post after taking hold is the one that matters: the first goes into the other
    // surface anyway, and only this one would return to the kept bar.
    post("9:44 AM");
    EXPECT_NE(statusBar(), kept);
    EXPECT_EQ(statusBar()->pixelBuffer(), fresh()->pixelBuffer());
    // Posts the time the kept bar was drawn with once more, so that a fresh bar can be compared
    // with it.
    post("9:42 AM");
    EXPECT_EQ(kept->pixelBuffer(), fresh()->pixelBuffer()) << "a kept bar does not change";
}

TEST_F(WKSceneClientTests, ANewFrameNumberOverTheSamePictureLooksLikeAFreshFrame) {
    const auto color = WKSceneClientPicture::colorForBundleIdentifier(kMail);
    struct Case {
        double scale;
        TKInterfaceOrientation orientation;
        long before;
        long after;
    };
    // The frame numbers grow longer, shrink and keep their length: 9 to 10, 1000 to 7, 99 to
    // 100000, 41 to 42. Going from 1000 to 7, nothing of the longer number may be left behind. The
    // cases also vary scale and orientation, which change where things land in the pixels.
    for (const Case& test : {Case{1, TKInterfaceOrientation::Portrait, 9, 10},
                             Case{2, TKInterfaceOrientation::Portrait, 1000, 7},
                             Case{2, TKInterfaceOrientation::LandscapeRight, 99, 100000},
                             Case{3, TKInterfaceOrientation::PortraitUpsideDown, 41, 42}}) {
        std::shared_ptr<TKPixelSurface> reused = WKSceneClientPicture::contentSurface(
            kScreenSize, test.scale, test.orientation, *color, "Mail", test.before);
        ASSERT_TRUE(reused);
        // Apart from the surface handed over, only the frame number differs from the call before.
        // The result is assigned back, so the comparison is made on whichever surface the call
        // returns.
        reused = WKSceneClientPicture::contentSurface(kScreenSize, test.scale, test.orientation, *color, "Mail",
                                                      test.after, reused, true);
        const std::shared_ptr<TKPixelSurface> fresh = WKSceneClientPicture::contentSurface(
            kScreenSize, test.scale, test.orientation, *color, "Mail", test.after);
        ASSERT_TRUE(reused && fresh);
        EXPECT_EQ(reused->pixelBuffer(), fresh->pixelBuffer())
            << "scale " << test.scale << ", frame " << test.before << " then " << test.after;
    }
}

TEST_F(WKSceneClientTests, AnApplicationWithScreensMovesOnAtEachTapOfItsButtonAndFinishesAtTheLast) {
    const std::string greeter = "com.orvane.test.greeter";
    // The profile is copied, extended and set back before the launch, since the application exists
    // only in this added entry.
    DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
    ApplicationProfile application = makeApplication(greeter, "Greeter", kMailLatency);
    application.behavior.screens = {{"Hello", "Welcome.", "Go On", "", ""}, {"Done", "", "Finish", "", ""}};
    // Preferences to be written when the last screen finishes, keyed by domain. The checks further
    // down find the flag false after the first tap and true only once the process has ended.
    application.behavior.finishPreferences = Value{{greeter, Value{{"Greeted", true}}}};
    device.applications.push_back(application);
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    std::shared_ptr<WKApplicationProcess> process = launchApplication(greeter);
    std::shared_ptr<WKScene> scene = createScene(process, "greeter");
    RunLoop::advance(kMailLatency);
    const std::shared_ptr<WKSceneClient>& client = scene->client();
    ASSERT_EQ(client->frameCount(), 1);

    const Rect button = WKSceneClientPicture::buttonFrameForInterfaceSize(kScreenSize);
    const Point onButton{button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2};
    // The button is drawn in the ink of the screen's colour, over that colour.
    const TKPixelBuffer& first = scene->layerManager()->layers()[0]->surface()->pixelBuffer();
    // Both points lie at the same height. The one 2 inside the button's left edge must differ from
    // the screen's colour, and the one at x = 2, beside the button, must show it.
    EXPECT_FALSE(
        showsColor(first.pixelAt(static_cast<int>(button.origin.x) + 2, static_cast<int>(onButton.y)),
                   *client->color()));
    EXPECT_TRUE(showsColor(first.pixelAt(2, static_cast<int>(onButton.y)), *client->color()));

    // A point 5 above the button is not handled and leaves the screen where it is, so the result
    // tells whether the tap hit something.
    EXPECT_FALSE(client->handleTapAtPoint({onButton.x, button.origin.y - 5}));
    EXPECT_EQ(client->screenIndex(), 0u);
    EXPECT_TRUE(client->handleTapAtPoint(onButton));
    EXPECT_EQ(client->screenIndex(), 1u);
    // The next screen is drawn within the tap itself, as the run loop has not been advanced since
    // the first frame.
    EXPECT_EQ(client->frameCount(), 2);
    EXPECT_FALSE(UserDefaults::forDomain(greeter)->boolForKey("Greeted"));

    EXPECT_TRUE(client->handleTapAtPoint(onButton));
    // Finishing takes effect for taps at once: a second tap is turned down even before the run
    // loop has let the process exit.
    EXPECT_FALSE(client->handleTapAtPoint(onButton));
    RunLoop::advance(1);
    EXPECT_TRUE(UserDefaults::forDomain(greeter)->boolForKey("Greeted"));
    ASSERT_NE(process->exitContext(), nullptr);
    // The process ended by itself, so the exit reason is voluntary and no termination reason is
    // set, unlike a process that is killed.
    EXPECT_EQ(process->exitContext()->exitReason(), WKApplicationProcessExitReasonVoluntary);
    EXPECT_EQ(process->exitContext()->terminationReason(), WKSApplicationTerminationReason::None);
}

// Stands in for the shell: notes each request to open an application and opens nothing.
class OpenRequestRecorder : public Object, public WKSystemServiceDelegate {
public:
    std::vector<std::shared_ptr<const WKSOpenApplicationRequest>> requests;

    void systemServiceCanActivateApplicationWithResult(const std::shared_ptr<WKSystemService>&,
                                                       const std::optional<std::string>&,
                                                       const CanActivateResult& result) override {
        // Answers within the call, as the handler below does too, so no request is left waiting
        // for its completion.
        result(0);
    }
    void systemServiceHandleOpenApplicationRequestWithCompletion(
        const std::shared_ptr<WKSystemService>&, const std::shared_ptr<const WKSOpenApplicationRequest>& request,
        const OpenApplicationCompletion& completion) override {
        requests.push_back(request);
        completion(nullptr);
    }
};

TEST_F(WKSceneClientTests, AButtonThatOpensAnotherApplicationAsksTheSystemServiceAsItsOwnProcessAndStays) {
    const std::string linker = "com.orvane.test.linker";
    DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
    ApplicationProfile application = makeApplication(linker, "Linker", kMailLatency);
    // The last two entries name the application to open and the address to pass along. Being set,
    // they make the tap send a request instead of finishing, even though this is the last screen.
    application.behavior.screens = {{"Linker", "", "Open Mail", kMail, "https://mail.example.com/inbox"}};
    device.applications.push_back(application);
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    const auto recorder = std::make_shared<OpenRequestRecorder>();
    WKSystemService::sharedInstance()->setDelegate(recorder);
    std::shared_ptr<WKApplicationProcess> process = launchApplication(linker);
    std::shared_ptr<WKScene> scene = createScene(process, "linker");
    RunLoop::advance(kMailLatency);
    const std::shared_ptr<WKSceneClient>& client = scene->client();

    const Rect button = WKSceneClientPicture::buttonFrameForInterfaceSize(kScreenSize);
    // Taps 4 below the button's upper edge rather than at its centre, so the area that reacts has
    // to match the button's whole frame.
    EXPECT_TRUE(client->handleTapAtPoint({button.origin.x + button.size.width / 2, button.origin.y + 4}));
    // Lets pending work finish before the recorder is read, so the count of one also covers a
    // request sent twice.
    RunLoop::runUntilIdle();
    ASSERT_EQ(recorder->requests.size(), 1u);
    EXPECT_EQ(recorder->requests[0]->bundleIdentifier(), std::optional<std::string>(kMail));
    EXPECT_EQ(recorder->requests[0]->options()->url(), std::optional<std::string>("https://mail.example.com/inbox"));
    ASSERT_NE(recorder->requests[0]->clientProcess(), nullptr);
    EXPECT_EQ(recorder->requests[0]->clientProcess()->pid(), process->pid()) << "the application's own process asks";
    EXPECT_EQ(client->screenIndex(), 0u) << "the screen stays";
    EXPECT_EQ(process->exitContext(), nullptr);
    // The service is shared by the whole test program, so the recorder is taken off again before
    // the next test.
    WKSystemService::sharedInstance()->setDelegate(nullptr);
}

TEST_F(WKSceneClientTests, EachApplicationHasAStableColourOfItsOwn) {
    std::shared_ptr<const TKColor> mail = WKSceneClientPicture::colorForBundleIdentifier(kMail);
    // The colour is asked for twice because it must follow from the identifier alone; two calls
    // that gave different colours would make a scene change its look between frames.
    EXPECT_TRUE(mail->isEqual(*WKSceneClientPicture::colorForBundleIdentifier(kMail)));
    EXPECT_FALSE(mail->isEqual(*WKSceneClientPicture::colorForBundleIdentifier(kNotes)));
    EXPECT_EQ(mail->alpha(), 1);
}

TEST_F(WKSceneClientTests, AClientThatHidesItsStatusBarDrawsNone) {
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMaps), "maps");
    RunLoop::advance(kMailLatency);
    // A context ID of 0 stands for no status bar, and the content is then the only layer.
    EXPECT_EQ(scene->clientSettings()->statusBarContextID(), 0u);
    EXPECT_EQ(scene->layerManager()->layers().size(), 1u);
    // Nor does what the status-bar server posts bring one.
    TKStatusBarServer::postStatusBarData(TKStatusBarData{}, 0);
    EXPECT_EQ(scene->layerManager()->layers().size(), 1u);
}

// The car display draws its own status bar beside the application.
TEST_F(WKSceneClientTests, AClientOnACarDisplayDrawsNoStatusBar) {
    const auto car = WKDisplayManager::sharedInstance()->connectCarDisplay({800, 480});
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    // The frame is taken from the car display's own bounds, so the scene fills that display and
    // not the device's screen.
    settings->setFrame(car->referenceBounds());
    const std::shared_ptr<WKProcess> process = launchApplication(kMail);
    std::shared_ptr<WKScene> scene =
        WKSceneManager::sharedInstance()
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                "mail - Car", car, settings, nullptr, WKWorkspace::workspaceForProcess(process), nullptr);
    RunLoop::advance(kMailLatency);
    // The same application has two layers on the device's own screen, so the single layer here is
    // due to the display and not to the application.
    EXPECT_EQ(scene->layerManager()->layers().size(), 1u);
}

TEST_F(WKSceneClientTests, AHungProcessNeverCommitsUntilItEnds) {
    std::shared_ptr<WKApplicationProcess> mail = launchApplication(kMail);
    // The recorder is set up before the scene is created, or the "create" entry would be missing
    // from the first list.
    auto recorder = SceneManagerRecorder::observingSceneManager();
    std::shared_ptr<WKScene> scene = createScene(mail, "mail");
    // Hangs the process before the run loop moves, so the first commit is still outstanding when
    // it stops answering.
    mail->hang();
    RunLoop::advance(10);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"create mail", "will commit mail"}));
    EXPECT_TRUE(scene->layerManager()->layers().empty());

    // Ending the process settles the open commit as failed, and only then is the scene destroyed;
    // the recorded order must show the commit closed before the destruction begins.
    mail->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::UserQuit, false,
                                                          "hung", nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(recorder->take(),
              (std::vector<std::string>{"did commit mail NO", "will destroy mail", "did destroy mail"}));
}

TEST_F(WKSceneClientTests, ActionsFromTheClientReachTheDelegateWhileTheSceneLives) {
    auto delegate = std::make_shared<ClientDelegate>();
    WKSceneManager::sharedInstance()->setDelegate(delegate);
    std::shared_ptr<WKScene> scene = createScene(launchApplication(kMail), "mail");
    // The client is held separately so that it can still be used after its scene has been
    // destroyed.
    std::shared_ptr<WKSceneClient> client = scene->client();
    auto action = std::make_shared<WKSAction>();
    client->sendActions({action});
    EXPECT_EQ(delegate->actions, std::vector<std::shared_ptr<WKSAction>>{action});

    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    auto late = std::make_shared<WKSAction>();
    // Sent after the destruction, the action reaches no delegate, so the count stays at 1. It is
    // invalidated instead of being left open with nobody to answer it.
    client->sendActions({late});
    EXPECT_EQ(delegate->actions.size(), 1u);
    EXPECT_FALSE(late->isValid());
    EXPECT_FALSE(client->scene()->isValid());
}

} // namespace
