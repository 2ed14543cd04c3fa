/*
 * Checks the controller that hosts the music UI service's screen on the car: when it answers
 * waiters, which states it forwards, how it reconnects and how long it holds back the
 * presentation. The fixture installs a simulated service with a chosen launch time and registers a
 * factory that keeps the screens it makes in `served`. Its tests make a controller, ask for its
 * view to start the connection, then move the RunLoop's clock. Where a retry or timeout leaves its
 * trace in the log, the log is captured and its records are counted. The last test boots a whole
 * phone instead and uses the device's own service.
 */
#include "assistant/tests/KSAssistantTesting.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidNowPlayingController.h"
#include "car/KSCorvidNowPlayingWindow.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenControllerTestApi.h"
#include "car/KSCorvidScreenManager.h"
#include "testsupport/KSTestShell.h"

#include "audio/NowPlayingService.h"
#include "dispatch/RunLoop.h"
#include "foundation/LogCapture.h"
#include "kestrineuiservices/MPULockScreenMediaControlsViewController.h"
#include "simulator/SimulatedCarNowPlayingViewController.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKView.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"
#include "welkin/WKProcessManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kService = KSCorvidNowPlayingController::kServiceBundleIdentifier;

// The music UI service's screen: it records the states it is asked to show.
class NowPlayingServiceViewController final : public TKServiceViewController,
                                              public KSSUICarDisplayNowPlayingInterface {
public:
    // A missing context or name is recorded as "(none)", so a nameless state that was wrongly sent
    // would show up in the list instead of being lost.
    void switchToState(const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) override {
        states.push_back(context && context->stateName() ? *context->stateName() : std::string("(none)"));
    }
    std::vector<std::string> states;
};

class KSCorvidNowPlayingTests : public testing::Test {
protected:
    void SetUp() override {
        installService(ApplicationBehavior{}.launchTime);
        TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
            kService, KSCorvidNowPlayingController::kServiceViewControllerClassName, [this] {
                auto made = std::make_shared<NowPlayingServiceViewController>();
                // The number of entries tells how many screens were built, which the tests use to
                // check that one connection made one screen.
                served.push_back(made);
                return made;
            });
    }

    // The music UI service, whose process takes `launchTime` to start.
    static void installService(TimeInterval launchTime) {
        DeviceProfile device;
        ApplicationProfile service;
        service.behavior.launchTime = launchTime;
        service.bundleIdentifier = kService;
        service.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), kService}};
        service.entitlements = Value::Dictionary();
        service.bundlePath = "/Applications/" + kService;
        device.applications.push_back(service);
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    }

    // Makes a new object on each call, so two states of the same name are still different
    // contexts. The test of repeated states relies on this.
    static std::shared_ptr<const KSSUICarNowPlayingStateContext> state(std::optional<std::string> name) {
        return std::make_shared<KSSUICarNowPlayingStateContext>(std::move(name), "com.example.music");
    }

    std::vector<std::shared_ptr<NowPlayingServiceViewController>> served;
};

} // namespace

TEST_F(KSCorvidNowPlayingTests, AWaiterHearsOnceWhetherTheServiceCameInTime) {
    const auto controller = KSCorvidNowPlayingController::make();
    controller->view();
    // The answers are collected in lists rather than flags, so a second call to the same waiter
    // would show as an extra entry.
    std::vector<bool> patient;
    std::vector<bool> hasty;
    controller->notifyWhenActiveWithTimeout([&](bool active) { patient.push_back(active); }, 2);
    // Answered as soon as the loop runs, without any time passing, while the service is still
    // starting.
    controller->notifyWhenActiveWithTimeout([&](bool active) { hasty.push_back(active); }, -1);
    RunLoop::runUntilIdle();
    EXPECT_EQ(hasty, std::vector<bool>{false}) << "a negative timeout counts as none";
    // Goes past the patient waiter's 2 seconds on purpose: it heard true in time, and its timeout
    // must not add a false afterwards.
    RunLoop::advance(2.5);
    ASSERT_TRUE(controller->isActive());
    EXPECT_EQ(patient, std::vector<bool>{true});
    EXPECT_EQ(hasty, std::vector<bool>{false}) << "nothing more once it timed out";
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(controller->service()->view()->frame(), controller->view()->bounds());

    std::vector<bool> later;
    controller->notifyWhenActiveWithTimeout([&](bool active) { later.push_back(active); }, 2);
    // The loop is not run between the call and this check, so the answer came within the call
    // itself.
    EXPECT_EQ(later, std::vector<bool>{true}) << "at once while active";
}

TEST_F(KSCorvidNowPlayingTests, TheStateToShowIsKeptAndSentOnlyWhenItIsANewOneWithAName) {
    const auto controller = KSCorvidNowPlayingController::make();
    controller->view();
    const auto nowPlaying = state("nowplaying");
    // Nothing is connected yet, so the controller has to keep this state and send it once the
    // service's screen exists.
    controller->switchToState(nowPlaying);
    RunLoop::advance(1);
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0]->states, std::vector<std::string>{"nowplaying"}) << "the held state, on connection";

    // Of these four calls two are sent. The same object again and the nameless state are dropped;
    // a new object named "nowplaying" goes out although the name is unchanged, and so does
    // "current". With the first one that makes three entries.
    controller->switchToState(nowPlaying);
    controller->switchToState(state(std::nullopt));
    controller->switchToState(state("nowplaying"));
    controller->switchToState(state("current"));
    EXPECT_EQ(served[0]->states, (std::vector<std::string>{"nowplaying", "nowplaying", "current"}));
}

TEST_F(KSCorvidNowPlayingTests, FailuresReconnectAtOnceFourTimesThenWaitFiveSeconds) {
    // Five failures use up the first request and the four immediate reconnections, which leaves
    // the fifth reconnection as the first one that can succeed.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(5, kService);
    const auto controller = KSCorvidNowPlayingController::make();
    controller->view();
    RunLoop::advance(3);
    // The count goes up when a reconnection is scheduled, not when it runs, so it is already 5
    // while the fifth is still waiting.
    EXPECT_EQ(controller->_reactivationAttempts(), 5u);
    EXPECT_FALSE(controller->isActive()) << "the fifth reconnection waits";
    // At 7 seconds in all, the failures and the 5 second wait are over and the service has had
    // time to start.
    RunLoop::advance(4);
    EXPECT_TRUE(controller->isActive());
    EXPECT_EQ(controller->_reactivationAttempts(), 5u) << "a success does not reset the count";
}

TEST_F(KSCorvidNowPlayingTests, ThePresentationIsHeldBackWhileTheServiceConnectsForTenSecondsAtMost) {
    // A launch of 12 seconds outlasts the 10 second limit, so the delay has to end by its timeout
    // and not by a connection.
    installService(12);
    const auto sink = LogCapture::begin();
    const auto slow = KSCorvidNowPlayingController::make();
    slow->view();
    // The limit is bracketed closely: still held at 9.9 seconds, released at 10.1.
    RunLoop::advance(9.9);
    EXPECT_TRUE(slow->isDelayingPresentation());
    RunLoop::advance(0.2);
    EXPECT_FALSE(slow->isDelayingPresentation());
    EXPECT_FALSE(slow->isActive());
    EXPECT_EQ(sink->recordsContaining("Delayed presentation timed out [" + kService + " -> " +
                                      KSCorvidNowPlayingController::kServiceViewControllerClassName + "].")
                  .size(),
              1u);
    // Reaches 12.1 seconds, just past the launch time. The request was not given up when the delay
    // ran out.
    RunLoop::advance(2);
    EXPECT_TRUE(slow->isActive()) << "the service may still come after the presentation stopped waiting";
    EXPECT_FALSE(slow->isDelayingPresentation());
    EXPECT_EQ(sink->recordsContaining("Delayed presentation timed out").size(), 1u) << "once";

    // The service runs now: the next controller is held back only until it connects.
    const auto quick = KSCorvidNowPlayingController::make();
    quick->view();
    // The delay begins as soon as the view is asked for, before the loop has run. It ends without
    // the clock moving, since the process is already up.
    EXPECT_TRUE(quick->isDelayingPresentation());
    RunLoop::runUntilIdle();
    EXPECT_TRUE(quick->isActive());
    EXPECT_FALSE(quick->isDelayingPresentation());
    // Runs past the 10 second limit of the second controller. The count stays at 1, so connecting
    // has cancelled its timeout.
    RunLoop::advance(11);
    EXPECT_EQ(sink->recordsContaining("Delayed presentation timed out").size(), 1u);
    LogCapture::end();
}

TEST_F(KSCorvidNowPlayingTests, AFailedConnectionEndsTheDelayAndTheReconnectionHoldsItAgain) {
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kService);
    // Four seconds of launch time keep both the failing request and the reconnection under way
    // long enough to look at the delay in between.
    installService(4);
    const auto sink = LogCapture::begin();
    const auto controller = KSCorvidNowPlayingController::make();
    controller->view();
    // Shortly after the first launch has failed: one reconnection is counted, and the delay now in
    // force belongs to it.
    RunLoop::advance(4.5);
    EXPECT_EQ(controller->_reactivationAttempts(), 1u);
    EXPECT_TRUE(controller->isDelayingPresentation()) << "the reconnection's own delay";
    // At 11.5 seconds the first request's 10 second mark has passed, so a timeout left running
    // would have been logged by now. The reconnection began later and connects within its own
    // limit.
    RunLoop::advance(7);
    EXPECT_TRUE(controller->isActive());
    EXPECT_FALSE(controller->isDelayingPresentation());
    EXPECT_TRUE(sink->recordsContaining("Delayed presentation timed out").empty())
        << "the first request's delay ended with it and did not run out later";
    LogCapture::end();
}

TEST_F(KSCorvidNowPlayingTests, AServiceTheDeviceDoesNotHaveIsAskedForFiveTimesThenNoMore) {
    // An empty profile has no such application, which is a different case from a launch that
    // fails: trying again later cannot help.
    SimulatedDevice::sharedInstance()->setProfile(DeviceProfile{});
    const auto sink = LogCapture::begin();
    const auto controller = KSCorvidNowPlayingController::make();
    controller->view();
    // Two minutes would leave room for many retries at 5 second intervals, so a count that stays
    // at five shows that the controller has stopped.
    RunLoop::advance(120);
    EXPECT_FALSE(controller->isActive());
    EXPECT_EQ(sink->recordsContaining("_reconnect - vc request failed [" + kService).size(), 5u)
        << "the first request and four reconnections at once";
    EXPECT_EQ(sink->recordsContaining("car now playing service " + kService + " is missing; not reconnecting (5).")
                  .size(),
              1u);
    EXPECT_TRUE(sink->recordsContaining("throttling reconnection").empty()) << "no 5 s retries";
    // Giving up must also release the presentation, or the car would go on waiting for a screen
    // that never comes.
    EXPECT_FALSE(controller->isDelayingPresentation());
    LogCapture::end();
}

namespace {

// The shipped phone with a car attached: its music UI service serves the
// car's now-playing screen.
TEST(KSCorvidNowPlayingOnTheShippedPhoneTests, NowPlayingOnTheCarShowsWhatPlaysWithItsControls) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    // With the voice assistant on, the car's screen is not locked out.
    KSAssistantTestingInstallPlugin(true);
    // Started before the car is attached, so that the checks at the end cover the first connection
    // as well as everything after it.
    const auto sink = LogCapture::begin();
    shell.perform("attach car");
    RunLoop::advance(3);
    // The phone asks whether to lock it; home puts the question away.
    shell.perform("press home");
    RunLoop::advance(6);
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    // Without a manager this falls back to null, and the assertion below reports it instead of the
    // test crashing.
    const auto screen = manager ? manager->currentScreenController() : nullptr;
    ASSERT_NE(screen, nullptr);
    const auto nowPlaying = screen->nowPlayingController();
    ASSERT_NE(nowPlaying, nullptr);
    EXPECT_TRUE(nowPlaying->isActive());
    // The typed proxy is null unless the connected screen is of this class, so it also proves
    // which service answered.
    const auto served = nowPlaying->service()->serviceViewControllerProxy<SimulatedCarNowPlayingViewController>();
    ASSERT_NE(served, nullptr) << "the device's own service serves the screen";
    EXPECT_EQ(served->statusLabel()->text(), "Not Playing");
    EXPECT_EQ(screen->nowPlayingWindow()->alpha(), 0) << "not drawn over the launcher while now playing is not in front";

    // The now-playing icon of the car's launcher: nothing plays, so Music comes.
    KSCorvidScreenControllerTestApi::launchNowPlaying();
    RunLoop::advance(5);
    // Gives the application without a title or artist, which is the case the fallback title below
    // is for.
    shell.perform("now-playing com.orvane.Music");
    RunLoop::advance(1);
    ASSERT_TRUE(served->stateContext());
    EXPECT_EQ(served->stateContext()->stateName(), std::optional<std::string>("nowplaying"));
    EXPECT_EQ(served->stateContext()->associatedBundleIdentifier(), "com.orvane.Music");
    // Fetched once and kept: the labels must change on these same controls when the next track is
    // reported.
    const auto controls = served->mediaControls();
    EXPECT_EQ(controls->titleLabel()->text(), "Music") << "named after the application while it reports no title";
    EXPECT_EQ(controls->artistLabel()->text(), "");
    EXPECT_TRUE(controls->playPauseButton()->showsPause());
    EXPECT_TRUE(controls->artworkView()->image()) << "the controls appeared with their screen";
    EXPECT_EQ(served->statusLabel()->text(), "");
    EXPECT_EQ(served->view()->bounds().size, nowPlaying->view()->bounds().size) << "it fills the car's screen";
    EXPECT_TRUE(served->view()->window() && !served->view()->window()->isHidden());

    // The next track: the screen shows its title and artist as Music reports them.
    shell.perform("now-playing com.orvane.Music --title \"Harbour Lights\" --artist \"The Quiet Tides\"");
    RunLoop::advance(1);
    EXPECT_EQ(controls->titleLabel()->text(), "Harbour Lights");
    EXPECT_EQ(controls->artistLabel()->text(), "The Quiet Tides");

    // A finger on play or pause where the car's screen shows it pauses Music,
    // then plays it again: the layout's stand-in for now playing lets it through.
    const auto button = controls->playPauseButton();
    const auto host = nowPlaying->service()->view();
    // The button's centre is converted in two stages, since the service's view and its host are
    // separate trees: first into the service's view, then from the host through its window to the
    // screen. The same point can be used in both because the service's view fills its host.
    const Point inService =
        button->convertPointToView(Point{button->bounds().midX(), button->bounds().midY()}, served->view());
    const Point onCar = host->window()->convertPointToScreen(host->convertPointToView(inService, nullptr));
    const std::string tap = "touch " + std::to_string(onCar.x) + " " + std::to_string(onCar.y) + " --display car";
    // Music is playing to begin with, so the first touch must stop it (false) and the second start
    // it again (true).
    for (const bool playing : {false, true}) {
        const ControlReply reply = shell.perform(tap);
        ASSERT_TRUE(reply.isOk()) << reply.text();
        RunLoop::advance(1);
        // The audio state is checked along with the button, because a button that merely changed
        // its picture would pass the second check alone.
        EXPECT_EQ(NowPlayingService::current()->state().applicationIsPlaying, playing);
        EXPECT_EQ(button->showsPause(), playing);
    }
    EXPECT_TRUE(sink->recordsContaining("vc request failed").empty());
    EXPECT_TRUE(sink->recordsContaining("Cannot make a process").empty());
    LogCapture::end();
}

} // namespace
