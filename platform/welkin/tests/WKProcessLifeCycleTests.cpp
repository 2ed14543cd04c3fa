/*
 * Takes application processes through launch, suspension, kill, crash and exit in simulated time,
 * checking the reports that observers receive. A test installs a device profile, asks the shared
 * process manager for a process and launches it, then moves the run loop on to let queued work and
 * timers happen. The recorder watches the manager and adds itself to each process it hears of, so
 * both kinds of report land in one ordered list. Many checks stop 0.01 seconds short of a deadline
 * and then cross it, so the exact delays matter. Tests that loop over cases reset the singletons
 * and set up again for each case.
 */
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessObserver.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKProcessAssertion.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"

#include "simulator/SimulatedDevice.h"

#include "sillwork/SWProcessTable.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kMail = "com.orvane.test.mail";
const std::string kCrasher = "com.orvane.test.crasher";
const std::string kFlaky = "com.orvane.test.flaky";

// The identifier goes both into the profile's own field and into the info dictionary. Unless a
// behavior is passed, the default one is used, with no scripted crash or launch failure set here.
ApplicationProfile makeApplication(const std::string& bundleIdentifier, ApplicationBehavior behavior = {}) {
    ApplicationProfile application;
    application.bundleIdentifier = bundleIdentifier;
    application.infoDictionary =
        Value{{std::string(ApplicationProfile::kBundleIdentifierKey), bundleIdentifier}};
    application.entitlements = Value::Dictionary();
    application.bundlePath = "/Applications/" + bundleIdentifier;
    application.behavior = behavior;
    return application;
}

// Installs three applications. Mail has an executable name and two entitlements, one a true
// boolean and one the text "YES"; crasher is scripted to end 2 seconds after its launch finishes,
// as a memory kill; flaky fails its next two launches.
void installTestDevice() {
    DeviceProfile device;
    ApplicationProfile mail = makeApplication(kMail);
    mail.infoDictionary.set(std::string(ApplicationProfile::kBundleExecutableKey), "MobileMail");
    mail.entitlements = Value{{"com.orvane.test.granted", true}, {"com.orvane.test.text", "YES"}};
    device.applications.push_back(mail);

    ApplicationBehavior crashes;
    crashes.crashAfter = 2.0;
    crashes.crashIsMemoryKill = true;
    device.applications.push_back(makeApplication(kCrasher, crashes));

    ApplicationBehavior fails;
    fails.failNextLaunches = 2;
    device.applications.push_back(makeApplication(kFlaky, fails));
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

// Keeps what follows the last dot: "com.orvane.test.mail" gives "mail". Without a dot, rfind
// returns npos and adding 1 wraps to 0, so the whole identifier is kept.
std::string shortName(const std::shared_ptr<WKProcess>& process) {
    const std::string& identifier = process->bundleIdentifier();
    return identifier.substr(identifier.rfind('.') + 1);
}

// Joins task state and visibility, as in "suspended/background".
std::string stateText(const std::shared_ptr<const WKProcessState>& state) {
    return WKProcessTaskStateDescription(state->taskState()) + "/" +
           WKProcessVisibilityDescription(state->visibility());
}

// Writes down every report as a line, checking each arrives on the process-event
// queue. Like the shell's workspace, it starts observing each process it is told of.
class Recorder : public Object, public WKProcessManagerObserver, public WKApplicationProcessObserver {
public:
    std::vector<std::string> events;
    // The queue label seen at each report. Taking the events does not clear this list or the flag
    // below, so they cover the whole life of the recorder.
    std::vector<std::string> queues;
    bool sawMainThread = false;

    void processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>&,
                                     const std::shared_ptr<WKProcess>& process) override {
        note("add " + shortName(process));
        // Without this the list would hold just the manager's add and remove lines. It relies on
        // the recorder being owned by a shared pointer, as it is in the fixture.
        process->addObserver(sharedFromThis<Recorder>());
    }
    void processManagerDidRemoveProcess(const std::shared_ptr<WKProcessManager>&,
                                        const std::shared_ptr<WKProcess>& process) override {
        note("remove " + shortName(process));
    }
    void applicationProcessWillLaunch(const std::shared_ptr<WKApplicationProcess>& process) override {
        // The pid is written out because it is already assigned by this report, though it is still
        // -1 when launch() returns.
        note("will launch " + shortName(process) + " pid " + std::to_string(process->pid()));
    }
    void
    processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>& process,
                                          const std::shared_ptr<const WKProcessState>& fromState,
                                          const std::shared_ptr<const WKProcessState>& toState) override {
        note("state " + shortName(process) + " " + stateText(fromState) + " -> " + stateText(toState));
    }
    void applicationProcessDidLaunch(const std::shared_ptr<WKApplicationProcess>& process) override {
        note("did launch " + shortName(process));
    }
    void
    applicationProcessDebuggingStateDidChange(const std::shared_ptr<WKApplicationProcess>& process) override {
        note(std::string("debugging ") + shortName(process) + (process->isBeingDebugged() ? " YES" : " NO"));
    }
    void applicationProcessDidExitWithContext(
        const std::shared_ptr<WKApplicationProcess>& process,
        const std::shared_ptr<const WKApplicationProcessExitContext>& context) override {
        // Both values are written as numbers: a kill for view security reads "reason 8 bits 16",
        // an ordinary crash "reason 0 bits 2".
        note("did exit " + shortName(process) + " reason " +
             std::to_string(static_cast<int>(context->terminationReason())) + " bits " +
             std::to_string(context->exitReason()));
    }
    void processDidExit(const std::shared_ptr<WKProcess>& process) override {
        note("process did exit " + shortName(process));
    }

    // Hands over the lines so far and leaves the list empty, so the next check sees just what came
    // later.
    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    void note(std::string event) {
        events.push_back(std::move(event));
        queues.push_back(DispatchQueue::currentLabel());
        sawMainThread = sawMainThread || DispatchQueue::isMainThread();
    }
};

class WKProcessLifeCycleTests : public ::testing::Test {
protected:
    // The device profile goes in before the shared manager is asked for. Tests with a table of
    // cases call this again after resetting the singletons, since the old manager, device and
    // recorder then belong to the previous case.
    void SetUp() override {
        installTestDevice();
        recorder = std::make_shared<Recorder>();
        manager = WKProcessManager::sharedInstance();
        manager->addObserver(recorder);
    }

    // Creates the process and starts it without running the loop, so on return nothing has been
    // reported yet and the pid is still -1. If no process is made, the test is marked as failed
    // and null is returned.
    std::shared_ptr<WKApplicationProcess>
    launch(const std::string& bundleIdentifier,
           WKProcessLaunchIntent intent = WKProcessLaunchIntent::Foreground) {
        auto context = std::make_shared<WKMutableProcessExecutionContext>();
        context->setLaunchIntent(intent);
        std::shared_ptr<WKApplicationProcess> process =
            manager->createApplicationProcessForBundleIDWithExecutionContext(bundleIdentifier, context);
        EXPECT_NE(process, nullptr);
        if (process) {
            EXPECT_TRUE(process->launch());
        }
        return process;
    }

    // Launches and lets the launch finish, forgetting its reports.
    std::shared_ptr<WKApplicationProcess>
    launched(const std::string& bundleIdentifier,
             WKProcessLaunchIntent intent = WKProcessLaunchIntent::Foreground) {
        std::shared_ptr<WKApplicationProcess> process = launch(bundleIdentifier, intent);
        // A launch takes 0.3 seconds, so this reaches its end exactly. Delays that count from the
        // end of the launch begin here.
        RunLoop::advance(0.3);
        recorder->take();
        return process;
    }

    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<WKProcessManager> manager;
};

TEST_F(WKProcessLifeCycleTests, ALaunchReportsInOrderOnTheProcessEventQueue) {
    std::shared_ptr<WKApplicationProcess> process = launch(kMail);
    // The pid is assigned by work on the event queue, which has not had a turn yet.
    EXPECT_EQ(process->pid(), -1);
    EXPECT_TRUE(recorder->events.empty());

    // Runs what is already due. The process is running and can be found by its pid from here on,
    // but its launch has not finished.
    RunLoop::runUntilIdle();
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "add mail",
                                    "will launch mail pid 100",
                                    "state mail not running/none -> running/foreground",
                                }));
    EXPECT_EQ(manager->processForPID(100), process);

    // Together the two steps make 0.30 seconds: nothing may arrive at 0.29, and the end of the
    // launch must arrive with the last 0.01.
    RunLoop::advance(0.29);
    EXPECT_TRUE(recorder->events.empty());
    RunLoop::advance(0.01);
    EXPECT_EQ(recorder->take(), std::vector<std::string>{"did launch mail"});

    EXPECT_FALSE(recorder->sawMainThread);
    for (const std::string& label : recorder->queues) {
        EXPECT_EQ(label, WKProcessManager::kEventQueueLabel);
    }
    EXPECT_EQ(process->state()->pid(), 100);
    EXPECT_TRUE(process->isRunning());
    // The name comes from the bundle executable key in the info dictionary, not from the bundle
    // identifier.
    EXPECT_EQ(process->name(), "MobileMail");
}

TEST_F(WKProcessLifeCycleTests, AnObserverThatHopsToTheMainQueueGetsThereOnTheNextTurn) {
    // Notes the thread twice, first inside the report and then from a block sent to the main
    // queue. The block holds a bare pointer to the observer, so the test keeps its own reference
    // until the loop has run.
    struct Hopper : Object, WKProcessManagerObserver {
        std::vector<bool> mainThreadAtReport;
        void processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>&,
                                         const std::shared_ptr<WKProcess>&) override {
            mainThreadAtReport.push_back(DispatchQueue::isMainThread());
            DispatchQueue::main()->async(
                [this] { mainThreadAtReport.push_back(DispatchQueue::isMainThread()); });
        }
    };
    auto hopper = std::make_shared<Hopper>();
    manager->addObserver(hopper);
    launch(kMail);
    RunLoop::runUntilIdle();
    EXPECT_EQ(hopper->mainThreadAtReport, (std::vector<bool>{false, true}));
}

TEST_F(WKProcessLifeCycleTests, PidsCountUpAndTheManagerListsWhatRuns) {
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail);
    // Its scripted crash is due 2 seconds after the launch ends, and the clock does not move again
    // here, so it is still running for all the checks below.
    std::shared_ptr<WKApplicationProcess> crasher = launched(kCrasher);
    EXPECT_EQ(mail->pid(), WKProcessManager::kFirstApplicationPID);
    EXPECT_EQ(crasher->pid(), WKProcessManager::kFirstApplicationPID + 1);

    // The shell's own process comes first, then the applications in the order they were made.
    std::vector<std::shared_ptr<WKApplicationProcess>> expected{manager->systemApplicationProcess(), mail,
                                                                crasher};
    EXPECT_EQ(manager->allApplicationProcesses(), expected);
    EXPECT_EQ(manager->allProcesses().size(), 3u);
    EXPECT_EQ(manager->applicationProcessesForBundleIdentifier(kMail),
              std::vector<std::shared_ptr<WKApplicationProcess>>{mail});
    EXPECT_EQ(manager->applicationProcessForPID(mail->pid()), mail);
    EXPECT_EQ(manager->processForPID(999), nullptr);
    // A process that has not started has pid -1, but looking up -1 must not find one.
    EXPECT_EQ(manager->processForPID(-1), nullptr);

    // One application runs in one process.
    EXPECT_EQ(manager->createApplicationProcessForBundleIDWithExecutionContext(kMail, nullptr), mail);
    // Launching a process that already runs is refused with false.
    EXPECT_FALSE(mail->launch());
}

TEST_F(WKProcessLifeCycleTests, AnUnknownApplicationGetsNoProcess) {
    EXPECT_EQ(
        manager->createApplicationProcessForBundleIDWithExecutionContext("com.orvane.test.absent", nullptr),
        nullptr);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("\"com.orvane.test.absent\": no installed application")
                     .empty());
    // Gives any wrongly queued report the chance to arrive before the list is checked.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(recorder->events.empty());
    // The one process left is the shell's.
    EXPECT_EQ(manager->allProcesses().size(), 1u);
}

TEST_F(WKProcessLifeCycleTests, TheShellHasItsOwnProcessWithAFixedPid) {
    std::shared_ptr<WKApplicationProcess> shell = manager->systemApplicationProcess();
    EXPECT_EQ(shell->pid(), WKProcessManager::kSystemApplicationPID);
    EXPECT_TRUE(shell->isSystemApplicationProcess());
    EXPECT_TRUE(shell->isApplicationProcess());
    EXPECT_EQ(shell->bundleIdentifier(), WKProcessManager::kSystemApplicationBundleIdentifier);
    EXPECT_EQ(shell->state()->visibility(), WKProcessVisibility::Foreground);
    EXPECT_EQ(manager->processForPID(WKProcessManager::kSystemApplicationPID), shell);
    EXPECT_TRUE(SWProcessTable::sharedInstance()->processForPID(WKProcessManager::kSystemApplicationPID));
    EXPECT_FALSE(shell->launch());

    // A kill aimed at the shell still calls its completion, so a caller is not left waiting, but
    // passes a null context because nothing ended. The crash below is ignored too, and the shell
    // goes on running without a report.
    int completions = 0;
    shell->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::System, false, {},
                                                           [&](const auto& context) {
                                                               ++completions;
                                                               EXPECT_EQ(context, nullptr);
                                                           });
    shell->crash();
    RunLoop::advance(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(shell->isRunning());
    EXPECT_TRUE(recorder->events.empty());
}

// The shell asks for hibernation at every lock, for as long as it runs: the
// manager counts the requests and keeps only the last one's pid.
TEST_F(WKProcessLifeCycleTests, HibernationRequestsAreCountedAndTheLastPidKept) {
    // The count is compared with its starting value: the loop adds 1000 requests and the call
    // after it one more, which gives 1001.
    const std::size_t before = manager->hibernationRequestCount();
    for (int lock = 0; lock < 1000; ++lock) {
        manager->hibernateProcessesWithPID(-1);
    }
    manager->hibernateProcessesWithPID(WKProcessManager::kFirstApplicationPID);
    EXPECT_EQ(manager->hibernationRequestCount(), before + 1001);
    EXPECT_EQ(manager->lastHibernationRequestPID(), WKProcessManager::kFirstApplicationPID);
    manager->hibernateProcessesWithPID(-1);
    EXPECT_EQ(manager->lastHibernationRequestPID(), -1) << "every process";
}

TEST_F(WKProcessLifeCycleTests, AScriptedFailureExitsWithTerminationReasonOne) {
    // The profile fails the next two launches; the hook then fails one more.
    struct Case {
        std::string bundleIdentifier;
        // Launch failures to set through the manager's hook. Without a value the hook is not
        // called and the profile's own count applies.
        std::optional<int> hookFailures;
        std::vector<bool> launchesSucceed;
    };
    // Flaky uses up its two scripted failures and then launches. Mail, which has none, fails once
    // through the hook. The last case passes 0 for flaky and its first launch succeeds, which
    // shows that the hook replaces the profile's count instead of adding to it.
    const std::vector<Case> cases = {
        {kFlaky, std::nullopt, {false, false, true}},
        {kMail, 1, {false, true}},
        {kFlaky, 0, {true}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.bundleIdentifier);
        // Failures are used up as launches happen, so the profile has to be installed afresh.
        // Otherwise flaky's count from the first case could carry over to the last.
        SingletonRegistry::resetAll();
        SetUp();
        if (testCase.hookFailures) {
            manager->failNextLaunchesForBundleIdentifier(*testCase.hookFailures, testCase.bundleIdentifier);
        }
        for (bool succeeds : testCase.launchesSucceed) {
            std::shared_ptr<WKApplicationProcess> process = launch(testCase.bundleIdentifier);
            // One second is well past the 0.3 a launch needs, so either outcome has been reported
            // in full.
            RunLoop::advance(1);
            std::vector<std::string> events = recorder->take();
            std::string name = shortName(process);
            if (succeeds) {
                EXPECT_EQ(events.back(), "did launch " + name);
                EXPECT_TRUE(process->isRunning());
                continue;
            }
            // A failing launch is still reported as running before it ends. The exit then comes in
            // a fixed order: state change, exit with its context, plain exit, removal by the
            // manager.
            EXPECT_EQ(events, (std::vector<std::string>{
                                  "add " + name,
                                  "will launch " + name + " pid " + std::to_string(process->pid()),
                                  "state " + name + " not running/none -> running/foreground",
                                  "state " + name + " running/foreground -> not running/none",
                                  "did exit " + name + " reason 1 bits 0",
                                  "process did exit " + name,
                                  "remove " + name,
                              }));
            ASSERT_NE(process->exitContext(), nullptr);
            EXPECT_EQ(process->exitContext()->terminationReason(),
                      WKSApplicationTerminationReason::LaunchFailed);
            // The ended process must no longer be found for its application; if it were, the next
            // launch in this round could be given the dead process instead of a new one.
            EXPECT_TRUE(manager->applicationProcessesForBundleIdentifier(testCase.bundleIdentifier).empty());
        }
    }
}

TEST_F(WKProcessLifeCycleTests, ABackgroundProcessSuspendsAfterItsDelayUnlessSomethingHoldsIt) {
    struct Case {
        std::string holder;
        bool suspends;
    };
    // An assertion, a debugger, audio recording, now-playing audio and the foreground each keep
    // the process running. A dropped assertion does not, but the delay then starts over from the
    // moment it is dropped.
    const std::vector<Case> cases = {
        {"nothing", true},    {"assertion", false},   {"dropped assertion", true}, {"debugger", false},
        {"recording", false}, {"now playing", false}, {"foreground", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.holder);
        SingletonRegistry::resetAll();
        SetUp();
        bool foreground = testCase.holder == "foreground";
        // All but one of the cases start in the background, where the 5 second delay applies. It
        // counts from the end of the launch, which this call has already reached.
        std::shared_ptr<WKApplicationProcess> process = launched(
            kMail, foreground ? WKProcessLaunchIntent::Foreground : WKProcessLaunchIntent::Background);
        std::shared_ptr<WKProcessAssertion> assertion;
        if (testCase.holder == "assertion" || testCase.holder == "dropped assertion") {
            assertion = std::make_shared<WKProcessAssertion>(process, "Testing");
        } else if (testCase.holder == "debugger") {
            process->setBeingDebugged(true);
        } else if (testCase.holder == "recording") {
            process->setRecordingAudio(true);
        } else if (testCase.holder == "now playing") {
            process->setNowPlayingWithAudio(true);
        }
        if (testCase.holder == "dropped assertion") {
            RunLoop::advance(1);
            // Releasing the last reference is enough to end the hold. One second has passed by
            // now, so a delay still counted from the launch would suspend the process 4 seconds
            // from here; the check at 4.99 shows that it does not.
            assertion.reset();
        }
        // Stops just short of 5 seconds, and the next 0.01 completes the delay.
        RunLoop::advance(4.99);
        EXPECT_EQ(process->state()->taskState(), WKProcessTaskState::Running);
        RunLoop::advance(0.01);
        EXPECT_EQ(process->state()->taskState(),
                  testCase.suspends ? WKProcessTaskState::Suspended : WKProcessTaskState::Running);
        // Suspended still counts as running: the process exists and has not exited.
        EXPECT_TRUE(process->isRunning());
    }
}

TEST_F(WKProcessLifeCycleTests, ComingToTheForegroundOrBeingHeldResumesASuspendedProcess) {
    std::shared_ptr<WKApplicationProcess> process = launched(kMail, WKProcessLaunchIntent::Background);
    // Exactly the background delay, so the process is suspended when the changes below begin.
    RunLoop::advance(5);
    ASSERT_EQ(process->state()->taskState(), WKProcessTaskState::Suspended);
    recorder->take();

    process->setVisibility(WKProcessVisibility::Foreground);
    // Lets the move to the foreground be reported before the next change, so that the two appear
    // as separate state lines.
    RunLoop::runUntilIdle();
    process->setVisibility(WKProcessVisibility::Background);
    RunLoop::advance(5);
    // Holding a suspended process resumes it but leaves it in the background, so its state becomes
    // running/background and not running/foreground.
    auto assertion = std::make_shared<WKProcessAssertion>(process, "Testing");
    RunLoop::runUntilIdle();
    // Ending the hold starts a full new delay of 5 seconds, after which the process suspends
    // again.
    assertion->invalidate();
    RunLoop::advance(5);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "state mail suspended/background -> running/foreground",
                                    "state mail running/foreground -> running/background",
                                    "state mail running/background -> suspended/background",
                                    "state mail suspended/background -> running/background",
                                    "state mail running/background -> suspended/background",
                                }));
}

TEST_F(WKProcessLifeCycleTests, AKillEndsTheProcessAfterAShortDelayAndCompletesOnceWithItsReason) {
    std::shared_ptr<WKApplicationProcess> process = launched(kMail);
    // Completions append their contexts here, so the sizes show how often each one ran.
    std::vector<std::shared_ptr<const WKApplicationProcessExitContext>> first, second;
    process->killForReasonAndReportWithDescriptionCompletion(
        WKSApplicationTerminationReason::ViewSecurity, true,
        "Process detected doing insecure drawing while in secure mode", [&](const auto& context) {
            first.push_back(context);
            EXPECT_EQ(DispatchQueue::currentLabel(), WKProcessManager::kEventQueueLabel);
            // By the time a kill completes, the exit has been reported.
            EXPECT_EQ(recorder->events.back(), "remove mail");
        });
    // Asked for while the first kill is still pending. Its own reason, user quit, must not show up
    // in the exit.
    process->killForReasonAndReportWithDescriptionCompletion(
        WKSApplicationTerminationReason::UserQuit, false, {},
        [&](const auto& context) { second.push_back(context); });
    // Just before the delay runs out, the process is still running and no completion has been
    // called.
    RunLoop::advance(WKApplicationProcess::kKillDelay - 0.01);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(process->isRunning());

    RunLoop::advance(0.01);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "state mail running/foreground -> not running/none",
                                    "did exit mail reason 8 bits 16",
                                    "process did exit mail",
                                    "remove mail",
                                }));
    // The exit carries the reason of the first kill. Both completions receive the same context
    // object, as the comparison of the two lists is by pointer.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(*first[0], WKApplicationProcessExitContext(WKSApplicationTerminationReason::ViewSecurity,
                                                         WKApplicationProcessExitReasonKilled));
    // The second kill joined the first.
    EXPECT_EQ(second, first);
    // The log line names the application with its pid, the reason in words, whether a report was
    // asked for, and the description passed in.
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("Killing com.orvane.test.mail:100 for reason \"view security\" (report: YES): "
                               "Process detected doing insecure drawing while in secure mode")
            .empty());

    // An ended process completes a kill at once with how it ended.
    process->killForReasonAndReportWithDescriptionCompletion(
        WKSApplicationTerminationReason::Thermal, false, {},
        [&](const auto& context) { second.push_back(context); });
    // No time has to pass for a process that has already ended; a turn of the loop is enough.
    RunLoop::runUntilIdle();
    EXPECT_EQ(second.size(), 2u);
    EXPECT_EQ(second.back(), first[0]);
    // Far beyond the kill delay, so a second exit or a repeated completion would have shown up by
    // now.
    RunLoop::advance(10);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(WKProcessLifeCycleTests, AKillDuringTheLaunchEndsItBeforeItFinishes) {
    std::shared_ptr<WKApplicationProcess> process = launch(kMail);
    // A third of the way into the 0.3 seconds: the process already runs, but the end of its launch
    // is still to come.
    RunLoop::advance(0.1);
    int completions = 0;
    process->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::UserQuit, false,
                                                             {}, [&](const auto&) { ++completions; });
    // Long enough for both the kill and the rest of the launch. That no "did launch" line appears
    // shows that the exit cancels the pending end of the launch.
    RunLoop::advance(5);
    std::vector<std::string> events = recorder->take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "did launch mail"), 0);
    EXPECT_EQ(events.back(), "remove mail");
    EXPECT_EQ(completions, 1);
}

TEST_F(WKProcessLifeCycleTests, AScriptedCrashGivesItsExitContext) {
    std::shared_ptr<WKApplicationProcess> crasher = launched(kCrasher);
    // Together with the next 0.01 this makes the scripted 2 seconds, counted from the end of the
    // launch and not from its start.
    RunLoop::advance(1.99);
    EXPECT_TRUE(crasher->isRunning());
    RunLoop::advance(0.01);
    // A crash scripted as a memory kill has bits 8, while an ordinary one has 2. The termination
    // reason is 0 in both cases, as nobody asked for the process to end.
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "state crasher running/foreground -> not running/none",
                                    "did exit crasher reason 0 bits 8",
                                    "process did exit crasher",
                                    "remove crasher",
                                }));

    // The hook crashes at once; this application's crash is not a memory kill.
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail);
    mail->crash();
    // The crash takes effect on a turn of the loop, with no delay like that of a kill.
    RunLoop::runUntilIdle();
    EXPECT_EQ(mail->exitContext()->exitReason(), WKApplicationProcessExitReasonCrash);
    EXPECT_EQ(mail->exitContext()->terminationReason(), WKSApplicationTerminationReason::None);

    // A process that no longer runs cannot crash again.
    mail->crash();
    RunLoop::runUntilIdle();
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Refusing to crash com.orvane.test.mail").empty());
}

TEST_F(WKProcessLifeCycleTests, AHungLaunchNeverFinishesButCanBeKilled) {
    std::shared_ptr<WKApplicationProcess> process = launch(kMail);
    // Called before the loop has run. The process is still added and reported as running; what the
    // hang holds back is the end of the launch.
    process->hang();
    RunLoop::advance(10);
    EXPECT_TRUE(process->isHung());
    std::vector<std::string> events = recorder->take();
    EXPECT_EQ(events.back(), "state mail not running/none -> running/foreground");

    // A kill may be given a null completion. It ends a hung process like any other, with the
    // reason that was passed.
    process->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::Watchdog, false,
                                                             {}, nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(process->exitContext()->terminationReason(), WKSApplicationTerminationReason::Watchdog);
}

TEST_F(WKProcessLifeCycleTests, ALaunchThatWaitsForADebuggerFinishesOnceOneAttaches) {
    auto context = std::make_shared<WKMutableProcessExecutionContext>();
    context->setWaitForDebugger(true);
    context->setLaunchIntent(WKProcessLaunchIntent::Background);
    std::shared_ptr<WKApplicationProcess> process =
        manager->createApplicationProcessForBundleIDWithExecutionContext(kMail, context);
    process->launch();
    // Far longer than a launch takes, yet the last report is still the change to running. The
    // process has not been suspended either, although it has been in the background for more than
    // 5 seconds.
    RunLoop::advance(10);
    EXPECT_EQ(recorder->take().back(), "state mail not running/none -> running/background");

    // Attaching is reported first, and the launch then finishes within the usual 0.3 seconds.
    process->setBeingDebugged(true);
    RunLoop::advance(0.3);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"debugging mail YES", "did launch mail"}));

    // Being debugged, it does not suspend; at its exit the debugger goes first.
    RunLoop::advance(10);
    EXPECT_EQ(process->state()->taskState(), WKProcessTaskState::Running);
    process->crash();
    RunLoop::runUntilIdle();
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{
                                    "debugging mail NO",
                                    "state mail running/background -> not running/none",
                                    "did exit mail reason 0 bits 2",
                                    "process did exit mail",
                                    "remove mail",
                                }));
}

TEST_F(WKProcessLifeCycleTests, EntitlementsAreAnsweredByTheProcessTableWhileTheProcessRuns) {
    std::shared_ptr<WKApplicationProcess> process = launch(kMail);
    // The profile grants this entitlement, but the process is not running yet, so the answer is
    // no.
    EXPECT_FALSE(process->hasEntitlement("com.orvane.test.granted"));
    RunLoop::runUntilIdle();

    EXPECT_TRUE(process->hasEntitlement("com.orvane.test.granted"));
    // The entitlement is present with the text "YES"; a true boolean is needed for it to count as
    // granted.
    EXPECT_FALSE(process->hasEntitlement("com.orvane.test.text"));
    EXPECT_FALSE(process->hasEntitlement("com.orvane.test.absent"));
    std::optional<SWProcessTable::Process> entry =
        SWProcessTable::sharedInstance()->processForPID(process->pid());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->bundleIdentifier, kMail);
    EXPECT_EQ(entry->processName, "MobileMail");

    // Kept for the lookup below, which asks the table about this pid after the process has gone.
    pid_t pid = process->pid();
    process->crash();
    RunLoop::runUntilIdle();
    // The same question was answered with yes while the process ran. Once it has exited the answer
    // is no again, and its entry has left the table.
    EXPECT_FALSE(process->hasEntitlement("com.orvane.test.granted"));
    EXPECT_FALSE(SWProcessTable::sharedInstance()->processForPID(pid));
}

TEST_F(WKProcessLifeCycleTests, AProcessKeepsTheContextItWasMadeWith) {
    auto context = std::make_shared<WKMutableProcessExecutionContext>();
    context->setEnvironment(Value{{"CLASSIC", 2}});
    std::shared_ptr<WKApplicationProcess> process =
        manager->createApplicationProcessForBundleIDWithExecutionContext(kMail, context);
    // Changes the caller's context after the process was made. The process still answers 2, so it
    // holds a copy of its own, and that copy is not of the mutable kind.
    context->setEnvironment(Value{{"CLASSIC", 3}});
    EXPECT_EQ(process->executionContext()->environment()["CLASSIC"].integerValue(), 2);
    EXPECT_FALSE(process->executionContext()->isKindOf<WKMutableProcessExecutionContext>());

    // A relaunch after an exit is a new process.
    process->launch();
    RunLoop::advance(1);
    process->crash();
    RunLoop::runUntilIdle();
    // Without a context the new process gets a default one, whose launch intent is None.
    std::shared_ptr<WKApplicationProcess> next =
        manager->createApplicationProcessForBundleIDWithExecutionContext(kMail, nullptr);
    EXPECT_NE(next, process);
    EXPECT_EQ(next->executionContext()->launchIntent(), WKProcessLaunchIntent::None);
}

} // namespace
