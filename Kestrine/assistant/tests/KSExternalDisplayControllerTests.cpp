/*
 * Drives the external display controller inside a booted test shell by connecting, changing and
 * disconnecting simulated displays. The controller answers in two ways: it asks the main workspace
 * for transitions of its own, which a recording slave sees by label, and it adds slave
 * transactions to transitions of the main display. Both depend on which display is current and on
 * the application in front. Most effects arrive through the run loop, so the tests run it between
 * an event and its check, or hold it back on purpose to catch a state in between.
 */
#include "assistant/KSExternalDisplayController.h"
#include "assistant/KSExternalDisplayControllerTestApi.h"
#include "base/KSShellServices.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSExternalDisplayTearDownSlaveTransaction.h"
#include "workspace/KSExternalDisplayUpdateSlaveTransaction.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceSlaving.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKExternalDisplayScenes.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTerminated = 1;
constexpr std::uint32_t kForegroundRunning = 8;

// A slave beside the controller: it keeps the label of every request the
// main workspace makes a transaction for, and the transactions the
// controller added to it.
class LabelRecorder final : public KSWorkspaceSlaving {
public:
    // Returning no transactions keeps the recorder from changing the transitions it watches. A
    // request without a label still adds an entry.
    std::vector<std::shared_ptr<KSWorkspaceTransaction>>
    masterSlaveTransactionsForTransitionRequest(KSMainWorkspace&,
                                                const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) override {
        labels.push_back(request->eventLabel().value_or(""));
        return {};
    }
    // Tells only that the label came at least once since the list was last cleared, not how often
    // or in what order.
    bool saw(const std::string_view label) const { return std::ranges::find(labels, label) != labels.end(); }
    std::vector<std::string> labels;
};

class KSExternalDisplayControllerTests : public ::testing::Test {
protected:
    // The shell boots first because the controller, the workspace and the applications all come
    // from its services. Music is put into the terminated state so that a music display has
    // something to wait for. The labels are cleared last, after the loop has run, so that requests
    // made during boot can't satisfy a test.
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        controller = KSShellServices::current().assistant().externalDisplayController();
        recorder = std::make_shared<LabelRecorder>();
        KSShellServices::current().workspace().mainWorkspace()->addSlave(recorder);
        displays = WKDisplayManager::sharedInstance();
        music = KSShellServices::current().applications().applicationController()->musicApplication();
        ASSERT_NE(music, nullptr);
        music->lifecycle().setApplicationState(kTerminated);
        RunLoop::runUntilIdle();
        recorder->labels.clear();
    }

    // The displays a test connects go before the shell does, as a device's would.
    void TearDown() override {
        for (const auto& display : displays->displays()) {
            if (!display->isMainDisplay()) {
                displays->disconnectDisplay(display);
            }
        }
        // Lets the tear-downs started above finish while the shell and the controller still exist.
        RunLoop::runUntilIdle();
    }

    // Runs the loop before returning, so a connect request that needs no waiting has already
    // reached the recorder. A test that needs the moment before that calls the display manager
    // directly.
    std::shared_ptr<WKSDisplay> connect(WKSDisplayType type, std::int32_t pid = 0) {
        auto display = displays->connectDisplayOfTypeSizeProcessIdentifier(type, {1920, 1080}, pid);
        RunLoop::runUntilIdle();
        return display;
    }

    // A finalized main-display request the workspace could have made.
    std::shared_ptr<KSMainWorkspaceTransitionRequest> finalizedRequest(bool background, bool alert) {
        // The background flag and the alert context are set before finalize(). The request is
        // never executed; the tests hand it straight to the controller to see which slaves it
        // would add.
        auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
        request->setEventLabel("ActivateApplication = test");
        request->applicationContext()->setBackground(background);
        if (alert) {
            request->setAlertContext(std::make_shared<KSWorkspaceAlertTransitionContext>());
        }
        request->finalize();
        return request;
    }

    // Declared first and so destroyed last, after the pointers below have let go of the objects
    // they share with it.
    KSTestShell shell;
    std::shared_ptr<KSExternalDisplayController> controller;
    std::shared_ptr<LabelRecorder> recorder;
    std::shared_ptr<WKDisplayManager> displays;
    std::shared_ptr<KSApplication> music;
};

TEST_F(KSExternalDisplayControllerTests, AnExternalScreenConnectsAtOnceAndFollowsTheFrontApplication) {
    const auto display = connect(WKSDisplayType::External);
    EXPECT_TRUE(recorder->saw("KSExternalDisplayConnect"));
    EXPECT_EQ(controller->_currentDisplay(), display);
    // An external screen depends on no application, so nothing is left to listen for once it has
    // connected.
    EXPECT_FALSE(controller->_isListeningForApplicationStateChanges());
    EXPECT_TRUE(controller->expectedForegroundAppsOnDisplay(display).empty()) << "the home screen is in front";

    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    ASSERT_TRUE(KSTestLaunch(maps));
    // A launch takes more than one turn of the loop; moving the clock on lets its transition
    // finish before the front application is read.
    RunLoop::advance(3);
    EXPECT_EQ(controller->expectedForegroundAppsOnDisplay(display), std::vector<std::shared_ptr<KSApplication>>{maps})
        << "the application in front";
}

// What the display shows is the application in front once the main display's
// transition has made it so: going home, the scene on the external screen goes
// to the background with the one on the main display, not a transition later.
TEST_F(KSExternalDisplayControllerTests, TheExternalScreenShowsTheFrontApplicationUntilItGoesHome) {
    // Starts from a known front: with the home screen there, the display has no application to
    // show when it connects.
    ASSERT_TRUE(shell.run("press home").isOk());
    RunLoop::advance(2);
    const auto display = connect(WKSDisplayType::External);
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    const auto external = WKExternalDisplayScenes::sharedInstance();
    EXPECT_EQ(external->shownSceneOnDisplay(display), nullptr) << "the home screen is not shown there";
    // The window belongs to the display and not to a scene, so it exists even while nothing is
    // shown.
    ASSERT_NE(external->windowForDisplay(display), nullptr);
    EXPECT_EQ(external->windowForDisplay(display)->screen(), displays->screenForDisplay(display));

    ASSERT_TRUE(KSTestLaunch(maps));
    RunLoop::advance(3);
    // The identifier joins the application's bundle identifier and the display, which gives
    // "com.orvane.maps - External". This scene is a different one from the application's scene on
    // the main display.
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(
        maps->scenes().sceneIdentifierForDisplay(display));
    ASSERT_NE(scene, nullptr) << "made for the application in front";
    EXPECT_EQ(scene->identifier(), "com.orvane.maps - External");
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    // The frame fills the screen: connect() makes the display 1920 by 1080, and the scene gets
    // that size at the origin.
    EXPECT_EQ(scene->settings()->frame(), (Rect{{0, 0}, {1920, 1080}}));
    EXPECT_EQ(scene->settings()->level(), 1);
    EXPECT_EQ(external->shownSceneOnDisplay(display), scene);

    ASSERT_TRUE(shell.run("press home").isOk());
    RunLoop::advance(3);
    // Going home puts the scene in the background but does not destroy it, which is why the next
    // launch can bring the same object forward.
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_EQ(external->shownSceneOnDisplay(display), nullptr);

    ASSERT_TRUE(KSTestLaunch(maps));
    RunLoop::advance(3);
    EXPECT_EQ(external->shownSceneOnDisplay(display), scene) << "the same scene comes forward again";
    const auto messages = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.messages");
    ASSERT_TRUE(KSTestLaunch(messages));
    RunLoop::advance(3);
    const auto second = WKSceneManager::sharedInstance()->sceneWithIdentifier(
        messages->scenes().sceneIdentifierForDisplay(display));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(external->shownSceneOnDisplay(display), second);
    // Two scenes of the display are now alive, one shown and one in the background, so the
    // disconnect below has to destroy both and not only the visible one.
    EXPECT_TRUE(scene->settings()->isBackgrounded());

    displays->disconnectDisplay(display);
    RunLoop::advance(3);
    EXPECT_FALSE(scene->isValid()) << "the tear-down destroys every scene of the display";
    EXPECT_FALSE(second->isValid());
    EXPECT_EQ(external->windowForDisplay(display), nullptr);
}

TEST_F(KSExternalDisplayControllerTests, AMusicDisplayWaitsForTheMusicApplicationToRun) {
    const auto display = connect(WKSDisplayType::Music);
    EXPECT_FALSE(recorder->saw("KSExternalDisplayConnect"));
    // The display is current as soon as it is there, although its connect request has not been
    // made. Being current and being connected are separate states.
    EXPECT_EQ(controller->_currentDisplay(), display);
    EXPECT_TRUE(controller->_isListeningForApplicationStateChanges());

    const auto other = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    other->lifecycle().setApplicationState(kForegroundRunning);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(recorder->saw("KSExternalDisplayConnect")) << "another application's start connects nothing";

    // No new display event follows; the music application's state change alone makes the waiting
    // display connect.
    music->lifecycle().setApplicationState(kForegroundRunning);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(recorder->saw("KSExternalDisplayConnect"));
    EXPECT_EQ(controller->expectedForegroundAppsOnDisplay(display), std::vector<std::shared_ptr<KSApplication>>{music});
}

TEST_F(KSExternalDisplayControllerTests, OnlyTheCurrentDisplaysModeChangeRequestsAnUpdate) {
    const auto display = connect(WKSDisplayType::External);
    // The main display reports mode changes through the same manager, so the controller has to
    // compare the display with its current one before it asks for an update.
    displays->noteModeDidChangeForDisplay(displays->mainDisplay());
    RunLoop::runUntilIdle();
    EXPECT_FALSE(recorder->saw("KSExternalDisplayUpdate"));
    displays->noteModeDidChangeForDisplay(display);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(recorder->saw("KSExternalDisplayUpdate"));
}

TEST_F(KSExternalDisplayControllerTests, BackgroundAndAlertTransitionsGetNoSlaveTransaction) {
    auto& workspace = *KSShellServices::current().workspace().mainWorkspace();
    // This is the very kind of request that gets a slave below, so the empty answer comes from the
    // missing display alone.
    EXPECT_TRUE(controller->masterSlaveTransactionsForTransitionRequest(workspace, finalizedRequest(false, false)).empty())
        << "no display yet";
    connect(WKSDisplayType::External);
    // Each refused case differs from the first in one flag, so the flag is what takes the slave
    // away.
    const struct {
        const char* name;
        bool background;
        bool alert;
        bool slave;
    } cases[] = {{"an application", false, false, true},
                 {"in the background", true, false, false},
                 {"with an alert", false, true, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto slaves = controller->masterSlaveTransactionsForTransitionRequest(
            workspace, finalizedRequest(testCase.background, testCase.alert));
        // An assertion rather than an expectation, since front() below needs the list to hold an
        // element.
        ASSERT_EQ(slaves.size(), testCase.slave ? 1U : 0U);
        if (testCase.slave) {
            EXPECT_NE(std::dynamic_pointer_cast<KSExternalDisplayUpdateSlaveTransaction>(slaves.front()), nullptr);
            // The slave carries a request of its own: the label is not the "ActivateApplication =
            // test" that finalizedRequest() gave the master.
            EXPECT_EQ(slaves.front()->transitionRequest()->eventLabel(),
                      std::optional<std::string>("KSExternalDisplayUpdate"));
        }
    }
}

TEST_F(KSExternalDisplayControllerTests, AnOtherDisplayConnectsButGetsNoSlaveTransaction) {
    connect(WKSDisplayType::Other);
    EXPECT_TRUE(recorder->saw("KSExternalDisplayConnect"));
    // The same plain request gets one slave with an external screen, so here the display's type
    // decides.
    EXPECT_TRUE(controller
                    ->masterSlaveTransactionsForTransitionRequest(*KSShellServices::current().workspace().mainWorkspace(),
                                                                  finalizedRequest(false, false))
                    .empty());
}

TEST_F(KSExternalDisplayControllerTests, AProcessDisplayBelongsToItsProcessOnly) {
    const auto display = connect(WKSDisplayType::ProcessOwned, 4242);
    EXPECT_TRUE(recorder->saw("KSExternalDisplayConnect"));
    // The display was connected for process 4242. Music is refused because its process is another
    // one, not because of what kind of application it is.
    EXPECT_FALSE(controller->_application(music, display)) << "not the display's process";
    EXPECT_TRUE(controller->expectedForegroundAppsOnDisplay(display).empty()) << "no application has its pid";
}

TEST_F(KSExternalDisplayControllerTests, TheMainAndCarDisplaysAreNeverAnswered) {
    EXPECT_TRUE(controller->expectedForegroundAppsOnDisplay(displays->mainDisplay()).empty());
    // Both questions get a no: the controller neither connects the main display now nor keeps it
    // waiting for an application. Together they mean that it leaves the display alone.
    EXPECT_FALSE(
        KSExternalDisplayControllerTestApi::shouldConnectDisplayNow(*controller, displays->mainDisplay()));
    EXPECT_FALSE(KSExternalDisplayControllerTestApi::displayConnectShouldWaitForAppRunning(
        *controller, displays->mainDisplay()));
    displays->connectCarDisplay({800, 480});
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->_currentDisplay(), nullptr) << "the car display is the car screen's";
}

TEST_F(KSExternalDisplayControllerTests, TheDisplayStaysCurrentUntilItsTearDownAndANewOneIsKept) {
    const auto first = connect(WKSDisplayType::External);
    // An application's transition holds the workspace, so the disconnect waits its turn.
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.orvane.maps");
    // The loop is not run after the launch, so the transition is still under way when the display
    // goes.
    ASSERT_TRUE(KSTestLaunch(maps));
    displays->disconnectDisplay(first);
    EXPECT_EQ(controller->_currentDisplay(), first) << "until the tear-down transaction is done";
    // Calls the manager directly because connect() would run the loop, and the first display's
    // tear-down could then finish before the second one exists.
    const auto second = displays->connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType::External, {1280, 720}, 0);
    RunLoop::advance(3);
    EXPECT_TRUE(recorder->saw("KSExternalDisplayDisconnect"));
    // The tear-down may clear the current display only if it is still the one being torn down;
    // otherwise the late end of the first would drop the second.
    EXPECT_EQ(controller->_currentDisplay(), second) << "the tear-down of the first leaves the new one";

    displays->disconnectDisplay(second);
    RunLoop::runUntilIdle();
    EXPECT_EQ(controller->_currentDisplay(), nullptr);
}

TEST_F(KSExternalDisplayControllerTests, ADisconnectOfAWaitingDisplayStopsListening) {
    const auto display = connect(WKSDisplayType::Music);
    ASSERT_TRUE(controller->_isListeningForApplicationStateChanges());
    displays->disconnectDisplay(display);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->_isListeningForApplicationStateChanges());
    EXPECT_EQ(controller->_currentDisplay(), nullptr);
    // This start would have connected the display had it still been waiting, so it shows that the
    // disconnect ended the wait for good.
    music->lifecycle().setApplicationState(kForegroundRunning);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(recorder->saw("KSExternalDisplayConnect"));
}

TEST_F(KSExternalDisplayControllerTests, TheDisplayManagerRefusesTheMainAndCarKinds) {
    EXPECT_EQ(displays->connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType::Main, {100, 100}, 0), nullptr);
    EXPECT_EQ(displays->connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType::Car, {100, 100}, 0), nullptr);
    // The kind is allowed here, but a width of 0 is refused as well. A refusal is a null display
    // in each of the three calls.
    EXPECT_EQ(displays->connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType::External, {0, 100}, 0), nullptr);
}

} // namespace
