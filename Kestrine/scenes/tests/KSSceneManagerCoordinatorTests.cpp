/*
 * Exercises the coordinator that gives each display its scene manager and answers processes that
 * ask to create or destroy scenes. Most requests go through requestScene and destroyScene, which
 * build a workspace for the asking process and record whether the completion ran. An accepted
 * creation is served on the main queue, so a test must drain the run loop before it reads the
 * scene, while a refusal shows as a null scene and a log record. The later tests follow a car
 * display as it connects and disconnects, foreground changes on their way to the status bar
 * overrides, and the level and dismissal of the keyboard's scene.
 */
#include "base/KSShellServices.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "applications/KSApplication.h"
#include "car/KSCarDisplaySceneManager.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplaySceneLayoutViewControllerTestApi.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/tests/KSSceneManagerTesting.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemApp.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace KSSceneManagerTesting;

// The answer to one creation request. A refusal also calls the completion, with a null scene, so
// `answered` is what tells a refused request from one that is still waiting.
struct Created {
    bool answered = false;
    std::shared_ptr<WKScene> scene;
};

// Returns without draining the run loop, so the caller can tell an answer given within the call
// from one that waits for the main queue. With the defaults the request names level 0 and no
// orientation.
std::shared_ptr<Created> requestScene(const std::shared_ptr<WKProcess>& process,
                                      const std::string& identifier, double preferredLevel = 0,
                                      TKInterfaceOrientation orientation = TKInterfaceOrientation::Unknown) {
    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setPreferredLevel(preferredLevel);
    clientSettings->setPreferredInterfaceOrientation(orientation);
    // Shared with the completion, which can run after this function has returned; a local captured
    // by reference would be gone by then.
    auto created = std::make_shared<Created>();
    KSShellServices::current()
        .scenes().sceneManagerCoordinator()
        ->workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
            WKWorkspace::workspaceForProcess(process), identifier, clientSettings,
            [created](const std::shared_ptr<WKScene>& scene) {
                created->answered = true;
                created->scene = scene;
            });
    return created;
}

// True means that the completion ran, not that the scene went away: a refused request is answered
// too. Callers have to look at the scene and the log to learn the outcome.
bool destroyScene(const std::shared_ptr<WKProcess>& process, const std::string& identifier) {
    // On the heap and captured by value, so that a completion running late still writes to a live
    // flag.
    auto done = std::make_shared<bool>(false);
    KSShellServices::current()
        .scenes().sceneManagerCoordinator()
        ->workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
            WKWorkspace::workspaceForProcess(process), identifier, [done] { *done = true; });
    RunLoop::runUntilIdle();
    return *done;
}

// Counts over everything logged since the last clear, so an expected number has to include the
// records of earlier steps in the same test.
std::size_t logged(std::string_view fragment) {
    return TestEnvironment::logs().recordsContaining(fragment).size();
}

// Looks at the shape only: groups of 8, 4, 4, 4 and 12 characters with four dashes make 36, which
// puts the dashes at 8, 13, 18 and 23. The length is compared first so that the indexing stays in
// range.
bool isUUID(const std::string& identifier) {
    return identifier.size() == 36 && identifier[8] == '-' && identifier[13] == '-' &&
           identifier[18] == '-' && identifier[23] == '-';
}

TEST(KSSceneManagerCoordinatorTests, MakingTheCoordinatorStartsTheKeyboardArbiter) {
    // Asked before the tablet boots, to show that it is the boot, which makes the coordinator,
    // that starts the service.
    EXPECT_FALSE(TKKeyboardArbiter::sharedInstance()->isServiceRunning());
    bootTablet();
    EXPECT_TRUE(TKKeyboardArbiter::sharedInstance()->isServiceRunning());
}

TEST(KSSceneManagerCoordinatorTests, ADisconnectedScreenTakesItsLayoutWindowAndMakesNoOtherOne) {
    bootTablet();
    const auto displays = WKDisplayManager::sharedInstance();
    const auto car = displays->connectCarDisplay(Size{80, 40});
    ASSERT_NE(car, nullptr);
    // Taken while the display is connected, because the manager's own screen is null afterwards
    // and the last window check still needs one to ask about.
    const auto carScreen = displays->screenForDisplay(car);
    const auto carManager = KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(car);
    ASSERT_NE(carManager, nullptr);
    ASSERT_EQ(carManager->screen(), carScreen);
    const auto controller = carManager->layoutController();
    // Reporting visible elements is what brings the layout window onto the screen; without it
    // there would be nothing for the disconnection to take away.
    carManager->sceneLayoutControllerNoteHasVisibleElements(controller, true);
    // A weak pointer, so that the test itself does not keep the window alive and can see whether
    // the manager let go of it.
    const std::weak_ptr<KSSceneLayoutWindow> window = carManager->window();
    ASSERT_FALSE(window.lock()->isHidden());

    // A scene keeps the manager alive past the disconnection.
    ASSERT_NE(
        WKSceneManager::sharedInstance()
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                "car-scene", car, nullptr, nullptr, WKWorkspace::workspaceForProcess(entitledDaemon(901)),
                nullptr),
        nullptr);
    displays->disconnectDisplay(car);
    EXPECT_EQ(carManager->screen(), nullptr);
    // Either outcome is accepted: the window is freed, or something else still holds it but it is
    // hidden.
    EXPECT_TRUE(window.expired() || window.lock()->isHidden());
    // The same report that showed the window before. With the screen gone it must be ignored, or a
    // window would come back on a display that is no longer there.
    carManager->sceneLayoutControllerNoteHasVisibleElements(controller, true);
    EXPECT_TRUE(TKWindowList::sharedInstance()->windowsOnScreen(carScreen).empty());
    EXPECT_THROW(carManager->window(), InternalInconsistencyException);
}

TEST(KSSceneManagerCoordinatorTests, ApplicationsAndUnentitledProcessesMayNotCreateScenes) {
    bootTablet();
    // An application is refused even with the entitlement, before the call returns.
    const auto mail = WKSceneTesting::launchApplication(kMail);
    // Puts the entitlement in the process table under the application's own pid, so that the
    // refusal below can come only from its being an application.
    SWProcessTable::sharedInstance()->addProcessWithPID(
        mail->pid(), {kMail, "Mail", "/Applications/Mail.app/Mail",
                      Value{{std::string(WKWorkspace::kRequestSceneEntitlement), Value(true)}}});
    ASSERT_TRUE(mail->hasEntitlement(WKWorkspace::kRequestSceneEntitlement));
    // The run loop is not drained between this request and the checks, so they pass only if the
    // completion ran inside the call.
    const auto fromApplication = requestScene(mail, "mail-overlay");
    EXPECT_TRUE(fromApplication->answered);
    EXPECT_EQ(fromApplication->scene, nullptr);

    // The reverse case: a process that is no application but has an empty entitlement dictionary.
    const auto unentitled = std::make_shared<TestDaemon>(900, Value::Dictionary{});
    const auto fromDaemon = requestScene(unentitled, "overlay");
    EXPECT_TRUE(fromDaemon->answered);
    EXPECT_EQ(fromDaemon->scene, nullptr);
    // One record for each of the two refusals, which share a message.
    EXPECT_EQ(logged("requested scene creation but is not a daemon or lacks the entitlement"), 2u);
    // Gives a creation that was queued in spite of the refusal the chance to happen, so that the
    // lookup below would find it.
    RunLoop::runUntilIdle();
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier("overlay"), nullptr);
}

TEST(KSSceneManagerCoordinatorTests, ADaemonGetsAClampedSceneOnTheMainDisplayAndKeepsItsIdentifier) {
    bootTablet();
    const auto daemon = entitledDaemon(900);
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();

    // Three fallbacks in one request: the empty identifier becomes a UUID, level -1 becomes 0 with
    // one log record, and the unknown orientation becomes portrait.
    const auto unnamed = requestScene(daemon, "", -1, TKInterfaceOrientation::Unknown);
    EXPECT_FALSE(unnamed->answered) << "served on the main queue";
    RunLoop::runUntilIdle();
    ASSERT_NE(unnamed->scene, nullptr);
    EXPECT_TRUE(isUUID(unnamed->scene->identifier())) << unnamed->scene->identifier();
    EXPECT_EQ(unnamed->scene->display(), WKDisplayManager::sharedInstance()->mainDisplay());
    EXPECT_EQ(unnamed->scene->settings()->level(), 0);
    EXPECT_EQ(unnamed->scene->settings()->interfaceOrientation(), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(logged("is out of bounds; setting level to default"), 1u);
    // The manager files a scene made for a daemon in a set of its own, and at this point it holds
    // just this one.
    EXPECT_EQ(*manager->daemonScenes(), KSSceneManager::Scenes{unnamed->scene});

    // One request and what should come of it; `logs` is the number of out-of-bounds records it
    // leaves.
    struct Case {
        double preferredLevel;
        TKInterfaceOrientation orientation;
        double level;
        TKInterfaceOrientation expectedOrientation;
        std::size_t logs;
    } cases[] = {
        {0, TKInterfaceOrientation::LandscapeLeft, 0, TKInterfaceOrientation::LandscapeLeft, 0},
        {12.5, static_cast<TKInterfaceOrientation>(5), 12.5, TKInterfaceOrientation::Portrait, 0},
        {WKSSceneLevelMaximum + 1, TKInterfaceOrientation::Portrait, WKSSceneLevelMaximum,
         TKInterfaceOrientation::Portrait, 1},
    };
    int index = 0;
    // Level 12.5 is in range and passes unchanged and unlogged, while orientation 5 is replaced by
    // portrait without a record. One above the maximum is brought down to the maximum and logged
    // once.
    for (const Case& c : cases) {
        // Without this the record left by the -1 request, and those of earlier rounds, would be
        // counted again.
        TestEnvironment::logs().clear();
        // The running index names the scenes level-0 to level-2; level-0 is asked for again after
        // the loop.
        const auto created =
            requestScene(daemon, "level-" + std::to_string(index++), c.preferredLevel, c.orientation);
        RunLoop::runUntilIdle();
        ASSERT_NE(created->scene, nullptr);
        EXPECT_EQ(created->scene->settings()->level(), c.level) << c.preferredLevel;
        EXPECT_EQ(created->scene->settings()->interfaceOrientation(), c.expectedOrientation)
            << c.preferredLevel;
        EXPECT_EQ(logged("is out of bounds"), c.logs) << c.preferredLevel;
    }

    // Asking again for its own scene gives it back; another process's name is refused.
    const auto again = requestScene(daemon, "level-0");
    RunLoop::runUntilIdle();
    EXPECT_EQ(again->scene, WKSceneManager::sharedInstance()->sceneWithIdentifier("level-0"));
    // The same identifier from a process with another pid. The entitlement is there, so ownership
    // of the name is the only ground for refusal.
    const auto other = requestScene(entitledDaemon(901), "level-0");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(other->answered);
    EXPECT_EQ(other->scene, nullptr);
    // The log was last cleared in the final round of the loop, so this also shows that the owner's
    // repeated request left no such record.
    EXPECT_EQ(logged("but a scene with that identifier already exists"), 1u);
}

TEST(KSSceneManagerCoordinatorTests, OnlyTheOwnerDestroysAScene) {
    bootTablet();
    const auto owner = entitledDaemon(900);
    const auto created = requestScene(owner, "overlay");
    RunLoop::runUntilIdle();
    ASSERT_NE(created->scene, nullptr);

    // Notes did not create the scene. Its request is still answered, so the proof of refusal is
    // that the scene stays valid and that a record is left.
    EXPECT_TRUE(destroyScene(WKSceneTesting::launchApplication(kNotes), "overlay"));
    EXPECT_TRUE(created->scene->isValid());
    EXPECT_EQ(logged("requested scene destruction for a scene that it doesn't own"), 1u);

    // An unknown identifier is answered as well, with a record of its own, so a process that asks
    // is not left waiting.
    EXPECT_TRUE(destroyScene(owner, "nothing-here"));
    EXPECT_EQ(logged("requested scene destruction for a scene that doesn't exist"), 1u);

    EXPECT_TRUE(destroyScene(owner, "overlay"));
    EXPECT_FALSE(created->scene->isValid());
    // Destruction also takes the scene out of the manager's set, which would otherwise go on
    // listing an invalid scene.
    EXPECT_TRUE(KSSceneManagerCoordinator::mainDisplaySceneManager()->daemonScenes()->empty());
}

TEST(KSSceneManagerCoordinatorTests, EachDisplayGetsAManagerOfItsKindAndAnEmptyDisconnectedOneGoes) {
    bootTablet();
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinator();
    const auto displays = WKDisplayManager::sharedInstance();
    EXPECT_NE(KSSceneManagerCoordinator::mainDisplaySceneManager(), nullptr);

    const auto car = displays->connectCarDisplay(Size{80, 40});
    ASSERT_NE(car, nullptr);
    const auto carManager = coordinator->sceneManagerForDisplay(car);
    EXPECT_NE(std::dynamic_pointer_cast<KSCarDisplaySceneManager>(carManager), nullptr);

    // A scene on the car display keeps its manager past the disconnection until it goes.
    const auto scene =
        WKSceneManager::sharedInstance()
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                "car-scene", car, nullptr, nullptr, WKWorkspace::workspaceForProcess(entitledDaemon(900)),
                nullptr);
    ASSERT_NE(scene, nullptr);
    displays->disconnectDisplay(car);
    // Disconnection alone does not remove the manager while it still has a scene to look after.
    EXPECT_EQ(coordinator->sceneManagerForDisplay(car), carManager);
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("car-scene", nullptr);
    // The last scene's destruction is the moment the manager goes, since its display is already
    // disconnected.
    EXPECT_EQ(coordinator->sceneManagerForDisplay(car), nullptr);
    // This test makes no scene on the main display either, so having no scenes is not enough to
    // lose a manager; the display must be disconnected too.
    EXPECT_NE(KSSceneManagerCoordinator::mainDisplaySceneManager(), nullptr)
        << "a connected display's manager stays";
}

TEST(KSSceneManagerCoordinatorTests, TheMainDisplaysForegroundChangesReachTheStatusBarOverrides) {
    bootTablet();
    const auto overrides = KSShellServices::current().statusBar().statusBarStyleOverridesAssertionManager();
    const auto mail = WKSceneTesting::launchApplication(kMail);
    const auto scene = WKSceneTesting::createScene(mail, "mail");
    ASSERT_NE(scene, nullptr);
    RunLoop::advance(1);
    ASSERT_EQ(overrides->foregroundApplications().size(), 1u);
    EXPECT_EQ(overrides->foregroundApplications().front()->bundleIdentifier(), kMail);

    // A scene that comes to the foreground of the car display changes nothing here.
    overrides->updateForegroundApplicationsWithOptionsCompletion({}, 0, nullptr);
    // The list was emptied just before, so notes would appear in it if the car display's change
    // got through to the overrides.
    const auto car = WKDisplayManager::sharedInstance()->connectCarDisplay(Size{80, 40});
    ASSERT_NE(
        WKSceneManager::sharedInstance()
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                "notes-car", car, nullptr, nullptr,
                WKWorkspace::workspaceForProcess(WKSceneTesting::launchApplication(kNotes)), nullptr),
        nullptr);
    RunLoop::advance(1);
    EXPECT_TRUE(overrides->foregroundApplications().empty());
}

} // namespace

namespace {

// A view that takes typing.
class KSTypingView final : public TKView {
public:
    using TKView::TKView;
    // The keyboard test depends on this: the field has to accept first responder status before the
    // window counts as one being typed into.
    bool canBecomeFirstResponder() const override { return true; }
};

} // namespace

TEST(KSSceneManagerCoordinatorTests, TheKeyboardSceneStaysJustAboveTheWindowTheUserTypesInto) {
    bootTablet();
    KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto keyboardDaemon = entitledDaemon(902);
    // The arbiter's identifier marks this scene as the keyboard's. Level 30 is its own preference,
    // the one used while nobody is typing.
    const auto keyboard = requestScene(keyboardDaemon, std::string(TKKeyboardArbiterSceneIdentifier), 30);
    RunLoop::runUntilIdle();
    ASSERT_NE(keyboard->scene, nullptr);

    const auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 100, 100));
    window->setWindowLevel(1000);
    const auto field = std::make_shared<KSTypingView>(Rect::make(0, 0, 10, 10));
    window->addSubview(field);
    window->makeKeyAndVisible();
    EXPECT_EQ(keyboard->scene->settings()->level(), 30) << "no first responder: its own preference";

    ASSERT_TRUE(field->becomeFirstResponder());
    // Key status moves to another window and back, so that the change of key window is seen while
    // the field is already first responder.
    const auto other = std::make_shared<TKWindow>(Rect::make(0, 0, 100, 100));
    other->makeKeyAndVisible();
    window->makeKeyWindow();
    // Two above the window's 1000, in place of the preferred 30.
    EXPECT_EQ(keyboard->scene->settings()->level(), 1002);
}

// A layout transition that ends with the side switcher showing sends away a
// keyboard another process hosts, and only such a keyboard.
TEST(KSSceneManagerCoordinatorTests, TheSideSwitcherSendsAwayAKeyboardAnotherProcessHosts) {
    bootTablet();
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    // The manager hands out a more general controller, while setting the layout state and ending
    // the transition need the main display's own type.
    const auto layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(manager->layoutController());
    ASSERT_NE(layout, nullptr);
    const auto keyboardDaemon = entitledDaemon(902);
    const std::string keyboardScene(TKKeyboardArbiterSceneIdentifier);
    // The keyboard's scene, made anew with `host` as the host it asks for.
    const auto hostKeyboardIn = [&](const std::string& host) {
        // A request for an existing identifier gives its owner the old scene back, with the old
        // host still in its settings, so that scene has to go first.
        if (WKSceneManager::sharedInstance()->sceneWithIdentifier(keyboardScene)) {
            ASSERT_TRUE(destroyScene(keyboardDaemon, keyboardScene));
        }
        // Built by hand because requestScene has no parameter for the host.
        auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
        clientSettings->setPreferredSceneHostIdentifier(host);
        KSShellServices::current()
            .scenes().sceneManagerCoordinator()
            ->workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
                WKWorkspace::workspaceForProcess(keyboardDaemon), keyboardScene, clientSettings,
                [](const std::shared_ptr<WKScene>&) {});
        RunLoop::runUntilIdle();
        const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(keyboardScene);
        // A failed ASSERT inside this lambda leaves only the lambda; the test itself carries on
        // with the next step.
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->clientSettings()->preferredSceneHostIdentifier(), host);
    };
    // Puts Notes in the primary place and `side` beside it, then runs the step that ends a
    // transition directly. The result is the arbiter's running total, not the number sent away by
    // this one call.
    const auto endTransitionShowing = [&](const std::string& side) {
        layout->setLayoutState(std::make_shared<KSLayoutState>(
            std::vector<std::shared_ptr<KSLayoutElement>>{
                std::make_shared<KSLayoutElement>("com.orvane.notes", KSLayoutRole::Primary, 0, 0, "", nullptr),
                std::make_shared<KSLayoutElement>(side, KSLayoutRole::Side, 0, 0, "", nullptr)},
            TKInterfaceOrientation::Portrait));
        KSMainDisplaySceneLayoutViewControllerTestApi::stopSuppressingKeyboardForEndingLayoutStateTransition(*layout);
        return TKKeyboardArbiter::sharedInstance()->keyboardsForcedAway();
    };
    const std::string sideSwitcher(KSSideSwitcherLayoutIdentifier);

    // Notes is neither the shell nor empty, so this keyboard is the kind that can be sent away.
    // Maps at the side leaves the total at 0, and the side switcher raises it to 1.
    hostKeyboardIn("com.orvane.notes");
    EXPECT_EQ(endTransitionShowing("com.orvane.maps"), 0u) << "no side switcher";
    EXPECT_EQ(endTransitionShowing(sideSwitcher), 1u);
    // The total is 1 already, so staying at 1 here, and again with the empty host below, means
    // that nothing more was sent away.
    hostKeyboardIn(WKSystemAppBundleID());
    EXPECT_EQ(endTransitionShowing(sideSwitcher), 1u) << "the shell's own keyboard stays";
    hostKeyboardIn("");
    EXPECT_EQ(endTransitionShowing(sideSwitcher), 1u) << "no host named";
}
