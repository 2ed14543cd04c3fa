/*
 * Checks how a scene manager sorts scenes into sets, tells its delegate when application scenes
 * enter or leave the foreground, and makes and shows its layout window. Most of the scene tests
 * give a manager of their own hand-made scenes through the creation callback, so the scene host
 * takes no part; the last one uses a live scene and the coordinator's manager, because a report
 * after the last assertion needs a scene the host knows. The window tests turn on whether the
 * manager was given a screen. One table also drives the face contact manager, which reads the
 * scenes' levels and proximity modes.
 */
#include "base/KSShellServices.h"
#include "scenes/KSFaceContactExpectationManager.h"
#include "scenes/KSFaceContactExpectationManagerTestApi.h"
#include "scenes/KSSceneBackgroundedStatusAssertion.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSceneManagerDelegate.h"
#include "scenes/tests/KSSceneManagerTesting.h"

#include "base/KSWindowLayoutStrategy.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"

#include <gtest/gtest.h>

namespace {

// Keeps the reports in the order they arrive, and the tests compare the whole list, so an extra or
// repeated report fails as surely as a missing one. State 1 is reported for a foreground scene and
// 0 for one in the background or leaving.
struct RecordingDelegate final : Object, KSSceneManagerDelegate {
    std::vector<std::pair<std::string, std::uint64_t>> transitions;
    void sceneManagerSceneWillTransitionToState(const std::shared_ptr<KSSceneManager>& /*manager*/,
                                                const std::shared_ptr<WKScene>& scene,
                                                std::uint64_t state) override {
        transitions.emplace_back(scene->identifier(), state);
    }
};

// Makes a scene directly, with an empty weak pointer where its scene manager would be, so the host
// has no record of it. The workspace and the process together decide which set it lands in.
std::shared_ptr<WKScene> makeScene(const std::string& identifier, const std::string& workspace,
                                   std::shared_ptr<WKProcess> process, bool backgrounded, double level = 0,
                                   std::uint64_t proximityDetectionModes = 0) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setBackgrounded(backgrounded);
    settings->setLevel(level);
    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setProximityDetectionModes(proximityDetectionModes);
    return std::make_shared<WKScene>(identifier, workspace, WKDisplayManager::sharedInstance()->mainDisplay(),
                                     settings, clientSettings, std::move(process),
                                     std::weak_ptr<WKSceneManager>());
}

// Keeps the order in which the manager lists the scenes, so the comparisons check that order as
// well as the members.
std::vector<std::string> identifiers(const KSSceneManager::Scenes& scenes) {
    std::vector<std::string> names;
    for (const auto& scene : scenes) {
        names.push_back(scene->identifier());
    }
    return names;
}

// A manager of its own on the main display of a device with notes installed.
struct Fixture {
    std::shared_ptr<KSSceneManager> manager;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<WKApplicationProcess> app;
    // The boot comes first: the main display and the installed Notes application both belong to
    // the simulated device it sets up.
    Fixture() {
        KSSceneManagerTesting::bootTablet();
        // The null screen is enough for sorting scenes and counting assertions; only the layout
        // window needs a screen.
        manager =
            std::make_shared<KSSceneManager>(WKDisplayManager::sharedInstance()->mainDisplay(), nullptr);
        // Set before any scene is created, since the report for a new scene comes during the
        // creation callback.
        manager->setDelegate(delegate);
        app = WKSceneTesting::launchApplication(KSSceneManagerTesting::kNotes);
    }
    // Stands in for the host's announcement of a new scene. The host and the client provider are
    // null, because these tests look only at the scene.
    void create(const std::shared_ptr<WKScene>& scene) {
        manager->sceneManagerDidCreateSceneWithClient(nullptr, scene, nullptr);
    }
};

} // namespace

TEST(KSSceneManagerTests, TheMainDisplaysSceneLayoutWindowIsMadeOnceHiddenAndClear) {
    const auto manager = KSShellServices::current().scenes().sceneManagerCoordinator()->mainDisplaySceneManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->display(), WKDisplayManager::sharedInstance()->mainDisplay());

    const std::shared_ptr<KSSceneLayoutWindow> window = manager->window();
    ASSERT_NE(window, nullptr);
    // A second request must return the same window, or views placed in the first would be lost
    // from sight.
    EXPECT_EQ(manager->window(), window);
    EXPECT_EQ(window->_debugName(), "KSSceneLayoutWindow-Main");
    EXPECT_EQ(window->screen(), TKScreen::mainScreen());
    // Nothing has been reported visible yet, and asking for the window does not show it.
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), TKWindowLevelNormal);
    ASSERT_NE(window->backgroundColor(), nullptr);
    EXPECT_TRUE(window->backgroundColor()->isEqual(*TKColor::clearColor()));
    EXPECT_TRUE(window->_isSecure());
    EXPECT_FALSE(window->ks_autorotates());
}

namespace {

// Lays the scene-layout window out in a band at the top of the screen.
struct BandStrategy final : Object, KSWindowLayoutStrategy {
    // Unlike the full screen, so a frame of 100 by 40 can only have come from this strategy.
    Rect frameForWindow(const KSWindow&) const override { return Rect::make(0, 0, 100, 40); }
    bool shouldClipForWindow(const KSWindow&) const override { return true; }
};

struct BandSceneManager final : KSSceneManager {
    using KSSceneManager::KSSceneManager;
    // Held in a field so that each call hands out the same object and the test can compare the
    // window's strategy with it by pointer.
    std::shared_ptr<BandStrategy> strategy = std::make_shared<BandStrategy>();
    std::shared_ptr<KSWindowLayoutStrategy> _sceneWindowLayoutStrategy() override { return strategy; }
};

} // namespace

TEST(KSSceneManagerTests, TheSceneLayoutWindowFollowsTheManagersLayoutStrategy) {
    KSSceneManagerTesting::bootTablet();
    const auto manager = std::make_shared<BandSceneManager>(WKDisplayManager::sharedInstance()->mainDisplay(),
                                                            TKScreen::mainScreen());
    // The window is made by this call, and its frame and clipping are already the strategy's when
    // it is returned.
    const std::shared_ptr<KSSceneLayoutWindow> window = manager->window();
    EXPECT_EQ(window->layoutStrategy(), manager->strategy);
    EXPECT_EQ(window->frame(), Rect::make(0, 0, 100, 40));
    EXPECT_TRUE(window->clipsToBounds());
}

TEST(KSSceneManagerTests, AskingForTheWindowWithoutAScreenIsAProgrammingError) {
    // The display is valid and only the screen is missing, so the exception is due to the screen
    // alone.
    KSSceneManager manager(WKDisplayManager::sharedInstance()->mainDisplay(), nullptr);
    EXPECT_THROW(manager.window(), InternalInconsistencyException);
}

TEST(KSSceneManagerTests, ScenesLandInTheSetOfTheirKind) {
    Fixture f;
    // The shell's own process. "plugin" and "notes" both have an empty workspace, so only the
    // process behind them separates a plugin scene from an application scene.
    const auto shell = WKProcessManager::sharedInstance()->systemApplicationProcess();
    f.create(makeScene("alert", "KSAlertScene", shell, false));
    f.create(makeScene("window", std::string(KSSceneManager::kWindowSceneWorkspaceIdentifier), shell, false));
    f.create(makeScene("other-workspace", "KSSomeWorkspace", shell, false));
    f.create(makeScene("plugin", "", shell, false));
    f.create(makeScene("notes", "", f.app, false));
    f.create(makeScene("notes-background", "", f.app, true));

    EXPECT_EQ(identifiers(*f.manager->alertScenes()), std::vector<std::string>{"alert"});
    EXPECT_EQ(identifiers(*f.manager->windowScenes()), std::vector<std::string>{"window"});
    EXPECT_EQ(identifiers(*f.manager->pluginScenes()), std::vector<std::string>{"plugin"});
    EXPECT_EQ(identifiers(*f.manager->externalApplicationScenes()),
              (std::vector<std::string>{"notes", "notes-background"}));
    // The foreground set is a narrower view of the one before it: "notes-background" stays an
    // external application scene but is left out here.
    EXPECT_EQ(identifiers(*f.manager->externalForegroundApplicationScenes()),
              std::vector<std::string>{"notes"});
    EXPECT_EQ(identifiers(f.manager->scenesForWorkspaceWithID("KSSomeWorkspace")),
              std::vector<std::string>{"other-workspace"});
    // Scenes of an unfamiliar workspace have no set accessor used here, so their bookkeeping is
    // read from the description.
    EXPECT_NE(f.manager->description().find("otherWorkspaceScenes = [other-workspace]"), std::string::npos)
        << f.manager->description();
    // All six created above, whatever set each one went to.
    EXPECT_EQ(f.manager->allScenes()->size(), 6u);
    // Every new application scene is told once, backgrounded or not.
    EXPECT_EQ(f.delegate->transitions,
              (std::vector<std::pair<std::string, std::uint64_t>>{{"notes", 1}, {"notes-background", 0}}));
}

TEST(KSSceneManagerTests, ABackgroundedStatusAssertionHoldsASceneBackUntilEveryAssertionEnds) {
    Fixture f;
    const auto scene = makeScene("notes", "", f.app, false);
    f.create(scene);
    // With no scenes there is nothing to hold, and the caller gets null instead of an assertion to
    // end.
    EXPECT_EQ(f.manager->assertBackgroundedStatusForScenes({}), nullptr);

    // Two assertions on one scene make its count 2. Ending the first leaves 1, so the scene
    // remains out of the foreground set.
    const auto first = f.manager->assertBackgroundedStatusForScenes({scene});
    const auto second = f.manager->assertBackgroundedStatusForScenes({scene});
    EXPECT_TRUE(f.manager->externalForegroundApplicationScenes()->empty());
    first->invalidate();
    EXPECT_TRUE(f.manager->externalForegroundApplicationScenes()->empty()) << "one assertion still holds it";
    // The host does not know the hand-made scene, so ending the last
    // assertion changes counts only; a live scene would be reported again.
    second->invalidate();
    // Ending the same assertion twice must have no further effect; a second decrement would upset
    // the count.
    second->invalidate();
    // The 1 comes from the creation and the 0 from the first assertion. The second assertion finds
    // the scene already held back and adds no report.
    EXPECT_EQ(f.delegate->transitions,
              (std::vector<std::pair<std::string, std::uint64_t>>{{"notes", 1}, {"notes", 0}}));
}

TEST(KSSceneManagerTests, ADestroyedForegroundSceneIsReportedAsLeaving) {
    Fixture f;
    const auto scene = makeScene("notes", "", f.app, false);
    f.create(scene);
    // The scene is still in the foreground at this point, so the closing 0 comes from the
    // destruction itself, not from an earlier move to the background.
    f.manager->sceneManagerWillDestroyScene(nullptr, scene);
    EXPECT_TRUE(f.manager->allScenes()->empty());
    EXPECT_TRUE(f.manager->externalApplicationScenes()->empty());
    EXPECT_EQ(f.delegate->transitions,
              (std::vector<std::pair<std::string, std::uint64_t>>{{"notes", 1}, {"notes", 0}}));
}

TEST(KSSceneManagerTests, TheWindowShowsWhileTheLayoutHasSomethingToShowAndOnlyWithAScreen) {
    const auto withScreen = std::make_shared<KSSceneManager>(
        WKDisplayManager::sharedInstance()->mainDisplay(), TKScreen::mainScreen());
    // Reported before anyone has asked for the window, so the manager has to make it in order to
    // show it.
    withScreen->sceneLayoutControllerNoteHasVisibleElements(nullptr, true);
    const std::shared_ptr<KSSceneLayoutWindow> window = withScreen->window();
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->hitTestWithEvent(Point{10, 10}, nullptr), nullptr) << "touches on nothing fall through";
    // Covers the point (10, 10), so the same touch that found nothing before now lands on this
    // view.
    const auto content = std::make_shared<TKView>(Rect::make(0, 0, 50, 50));
    window->addSubview(content);
    EXPECT_EQ(window->hitTestWithEvent(Point{10, 10}, nullptr), content);
    withScreen->sceneLayoutControllerNoteHasVisibleElements(nullptr, false);
    EXPECT_TRUE(withScreen->window()->isHidden());

    KSSceneManager withoutScreen(WKDisplayManager::sharedInstance()->mainDisplay(), nullptr);
    // Without a screen the report is dropped quietly; only an outright request for the window
    // throws.
    EXPECT_NO_THROW(withoutScreen.sceneLayoutControllerNoteHasVisibleElements(nullptr, true));
    EXPECT_THROW(withoutScreen.window(), InternalInconsistencyException) << "no window was made";
}

// Foreground scenes above level 0 with nonzero modes are the candidates, and those at the highest
// level among them decide. In the second case levels 1 and 2 both ask, so level 2 decides, and its
// mode 1 does not ask for the face. In the fifth, level 3 has modes 0 and drops out, which leaves
// level 1 with mode 4, and the face is expected.
TEST(KSSceneManagerTests, OnlyTheFrontmostForegroundScenesThatAskForProximityDecideOnFaceContact) {
    struct SceneSpec {
        bool backgrounded;
        double level;
        std::uint64_t modes;
    };
    struct Case {
        std::string what;
        std::vector<SceneSpec> scenes;
        bool faceExpected;
    } cases[] = {
        {"two at the top, one of them for the face", {{false, 2, 8}, {false, 2, 1}}, true},
        {"a face scene below another proximity scene", {{false, 1, 4}, {false, 2, 1}}, false},
        {"a backgrounded face scene", {{true, 2, 4}}, false},
        {"a face scene at level 0", {{false, 0, 4}}, false},
        {"a higher scene that asks for no proximity does not count", {{false, 1, 4}, {false, 3, 0}}, true},
        {"no scenes", {}, false},
    };
    for (const Case& c : cases) {
        // A new manager for each case, so that scenes from the previous one cannot take part in
        // the decision.
        Fixture f;
        int index = 0;
        for (const SceneSpec& spec : c.scenes) {
            f.create(makeScene("scene-" + std::to_string(index++), "", f.app, spec.backgrounded, spec.level,
                               spec.modes));
        }
        const auto faces =
            KSFaceContactExpectationManager::withSceneManagerProximitySensorManager(f.manager, nullptr);
        // Holds for the cases that end up true as well: the scenes exist already, but the answer
        // stays false until the main queue runs.
        EXPECT_FALSE(faces->faceExpected()) << "the first evaluation waits for the main queue";
        RunLoop::runUntilIdle();
        EXPECT_EQ(faces->faceExpected(), c.faceExpected) << c.what;
        EXPECT_EQ(KSFaceContactExpectationManagerTestApi::proximitySensorClientID(*faces),
                  "KSFaceContactExpectationManager-KSSceneManager");
    }
}

TEST(KSSceneManagerTests, ALiveSceneIsReportedAgainWhenItsLastAssertionEnds) {
    // The coordinator's manager is used in place of a separate one, because it is the one that
    // hears about live scenes on the main display.
    KSSceneManagerTesting::bootTablet();
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto scene =
        WKSceneTesting::createScene(WKSceneTesting::launchApplication(KSSceneManagerTesting::kMail), "mail");
    ASSERT_EQ(identifiers(*manager->externalForegroundApplicationScenes()), std::vector<std::string>{"mail"});

    const auto assertion = manager->assertBackgroundedStatusForScenes({scene});
    EXPECT_TRUE(manager->externalForegroundApplicationScenes()->empty());
    assertion->invalidate();
    // Unlike a hand-made scene, this one is known to the host, so it is reported again and returns
    // to the foreground set.
    EXPECT_EQ(identifiers(*manager->externalForegroundApplicationScenes()), std::vector<std::string>{"mail"});
}
