/*
 * Checks how process assertions keep applications from being suspended and how the state monitor
 * reports what applications do. The fixture puts two applications on a simulated device, and
 * launched starts one and waits out its launch. Acquisition results, state changes and answers
 * come back through handlers, so a test runs the loop before it looks at them. A background
 * application without an assertion is suspended within 5 s, and most assertion tests let that time
 * pass to see whether the assertion holds it back.
 */
#include "rearward/RWSApplicationStateMonitor.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSHistory.h"
#include "rearward/RWSProcessAssertion.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSystemApp.h"

#include "simulator/SimulatedDevice.h"

#include "dispatch/RunLoop.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kMail = "com.orvane.test.mail";
const std::string kNotes = "com.orvane.test.notes";

// Builds a minimal installed application with no entitlements. The bundle identifier goes into the
// field, the info dictionary and the path alike, so that they agree.
ApplicationProfile makeApplication(const std::string& bundleIdentifier) {
    ApplicationProfile application;
    application.bundleIdentifier = bundleIdentifier;
    application.infoDictionary =
        Value{{std::string(ApplicationProfile::kBundleIdentifierKey), bundleIdentifier}};
    application.entitlements = Value::Dictionary();
    application.bundlePath = "/Applications/" + bundleIdentifier;
    return application;
}

class RWSProcessTests : public testing::Test {
protected:
    void SetUp() override {
        DeviceProfile device;
        device.applications = {makeApplication(kMail), makeApplication(kNotes)};
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
        manager = WKProcessManager::sharedInstance();
    }

    // Launches the application and lets the launch finish.
    std::shared_ptr<WKApplicationProcess> launched(const std::string& bundleIdentifier,
                                                   WKProcessLaunchIntent intent) {
        // The wait of 0.3 s is enough for the launch to finish but too short for a background
        // application to be suspended, so callers get a process that is still running.
        auto context = std::make_shared<WKMutableProcessExecutionContext>();
        context->setLaunchIntent(intent);
        std::shared_ptr<WKApplicationProcess> process =
            manager->createApplicationProcessForBundleIDWithExecutionContext(bundleIdentifier, context);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(process && process->launch());
        RunLoop::advance(0.3);
        return process;
    }

    std::shared_ptr<WKProcessManager> manager;
};

TEST_F(RWSProcessTests, AnAssertionKeepsABackgroundApplicationFromSuspendingWhileItIsValid) {
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    // Three outcomes are told apart: empty until the handler has run, then true or false. The
    // handler writes to this local, so it has to outlive the assertion's answer.
    std::optional<bool> acquired;
    auto assertion = std::make_shared<RWSProcessAssertion>(kMail, 7, 10002, "Quit",
                                                           [&](bool result) { acquired = result; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(acquired, true);
    EXPECT_TRUE(assertion->isValid());

    // Twice the time in which an application without an assertion is suspended, so still running
    // here is the assertion's doing.
    RunLoop::advance(10);
    EXPECT_EQ(mail->state()->taskState(), WKProcessTaskState::Running);
    assertion->invalidate();
    EXPECT_FALSE(assertion->isValid());
    RunLoop::advance(5);
    EXPECT_EQ(mail->state()->taskState(), WKProcessTaskState::Suspended);
    EXPECT_EQ(RWSHistory::sharedInstance()->recordsForRequest("processAssertionInvalidate").size(), 1u);
}

TEST_F(RWSProcessTests, AnAssertionOnASuspendedApplicationResumesIt) {
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    // With nothing holding it, the application is suspended by now; the assertion below has to
    // wake it, not just keep it awake.
    RunLoop::advance(5);
    ASSERT_EQ(mail->state()->taskState(), WKProcessTaskState::Suspended);
    auto assertion =
        std::make_shared<RWSProcessAssertion>(kMail, kRWSProcessAssertionFlagPreventSuspend,
                                              RWSProcessAssertionReasonViewService, "alert", nullptr);
    RunLoop::runUntilIdle();
    EXPECT_EQ(mail->state()->taskState(), WKProcessTaskState::Running);
    // Dropping it ends it as invalidating does.
    assertion.reset();
    // Destroying the last pointer to the assertion ends its hold, so a holder must keep the object
    // for as long as the application should run.
    RunLoop::advance(5);
    EXPECT_EQ(mail->state()->taskState(), WKProcessTaskState::Suspended);
}

TEST_F(RWSProcessTests, AnAssertionForAnApplicationThatDoesNotRunIsNotAcquired) {
    std::optional<bool> acquired;
    RWSProcessAssertion assertion(kNotes, 7, 10003, "Periodic Wake Timer Fired",
                                  [&](bool result) { acquired = result; });
    RunLoop::runUntilIdle();
    // An empty optional is not equal to false, so this also shows that the handler was called with
    // the refusal.
    EXPECT_EQ(acquired, false);
    EXPECT_FALSE(assertion.isValid());
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());
    EXPECT_EQ(
        RWSHistory::sharedInstance()->recordsForRequest("processAssertionAcquire")[0].arguments["acquired"],
        Value(false));
}

TEST_F(RWSProcessTests, AnAssertionOnALaunchingApplicationIsTakenOnceItRunsAndLostWhenItEnds) {
    auto context = std::make_shared<WKMutableProcessExecutionContext>();
    context->setLaunchIntent(WKProcessLaunchIntent::Background);
    // Created and launched by hand because launched would wait for the launch to finish, and this
    // test needs a process that is still on its way.
    const auto mail = manager->createApplicationProcessForBundleIDWithExecutionContext(kMail, context);
    ASSERT_TRUE(mail && mail->launch());
    std::optional<bool> acquired;
    int lost = 0;
    RWSProcessAssertion assertion(kMail, kRWSProcessAssertionFlagPreventSuspend, 10006, "Background Content Fetching (1)",
                                  [&](bool result) { acquired = result; });
    // The invalidation handler is called when the assertion is lost from outside, here once for
    // the crash.
    assertion.setInvalidationHandler([&lost] { ++lost; });
    // The assertion waits for the process instead of failing: it turns valid, and the handler
    // hears true, once the loop has brought the launch to running.
    EXPECT_FALSE(assertion.isValid()) << "still launching";
    RunLoop::runUntilIdle();
    EXPECT_EQ(acquired, true) << "taken as the process starts running";
    EXPECT_TRUE(assertion.isValid());
    mail->crash();
    RunLoop::advance(1);
    EXPECT_FALSE(assertion.isValid());
    EXPECT_EQ(lost, 1);
}

TEST_F(RWSProcessTests, AHoldersOwnInvalidationIsNotALoss) {
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    int lost = 0;
    RWSProcessAssertion assertion(kMail, kRWSProcessAssertionFlagPreventSuspend, 10006, "fetch", nullptr);
    assertion.setInvalidationHandler([&lost] { ++lost; });
    // The holder gives the assertion up itself, so its handler is not called now, nor when the
    // application crashes afterwards.
    assertion.invalidate();
    mail->crash();
    RunLoop::advance(1);
    EXPECT_EQ(lost, 0);
}

TEST_F(RWSProcessTests, AnAssertionWithoutThePreventSuspendFlagHoldsNothing) {
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    RWSProcessAssertion assertion(kMail, 2, 10002, "ContentAvailable", nullptr);
    // Valid at once, without running the loop, because the application is already running. Valid
    // does not mean that it prevents suspension: with these flags the application is suspended all
    // the same.
    EXPECT_TRUE(assertion.isValid());
    RunLoop::advance(5);
    EXPECT_EQ(mail->state()->taskState(), WKProcessTaskState::Suspended);
}

TEST(RWSApplicationStateTests, EachProcessStateHasItsValue) {
    struct Case {
        // Empty stands for no process at all and is passed on as a null pointer.
        std::optional<WKProcessState> state;
        bool screenBlanked;
        RWSApplicationState expected;
    };
    // A default-made state counts as Terminated, just like no state. A blanked screen matters only
    // in the foreground: it turns ForegroundRunning into ForegroundRunningObscured, while a
    // background application stays BackgroundRunning.
    const std::vector<Case> cases = {
        {std::nullopt, false, RWSApplicationState::Terminated},
        {WKProcessState(), false, RWSApplicationState::Terminated},
        {WKProcessState(100, WKProcessTaskState::Suspended, WKProcessVisibility::Background), false,
         RWSApplicationState::BackgroundTaskSuspended},
        {WKProcessState(100, WKProcessTaskState::Running, WKProcessVisibility::Background), true,
         RWSApplicationState::BackgroundRunning},
        {WKProcessState(100, WKProcessTaskState::Running, WKProcessVisibility::Foreground), false,
         RWSApplicationState::ForegroundRunning},
        {WKProcessState(100, WKProcessTaskState::Running, WKProcessVisibility::Foreground), true,
         RWSApplicationState::ForegroundRunningObscured},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(static_cast<int>(testCase.expected));
        EXPECT_EQ(RWSApplicationStateForProcessState(testCase.state ? &*testCase.state : nullptr,
                                                     testCase.screenBlanked),
                  testCase.expected);
    }
}

// Writes down the monitor's reports as (bundle identifier, state) pairs.
class Reports {
public:
    void add(const Value& report) {
        // Adding and taking use the same lock, so a report may arrive on another thread while a
        // test empties the list.
        std::lock_guard lock(_mutex);
        _reports.emplace_back(report[RWSApplicationStateDisplayIDKey].stringValue(),
                              report[RWSApplicationStateKey].integerValue());
    }
    std::vector<std::pair<std::string, std::int64_t>> take() {
        std::lock_guard lock(_mutex);
        // Leaves the list empty, so each expectation covers just the reports since the one before.
        return std::exchange(_reports, {});
    }

private:
    std::mutex _mutex;
    std::vector<std::pair<std::string, std::int64_t>> _reports;
};

using ReportList = std::vector<std::pair<std::string, std::int64_t>>;

TEST_F(RWSProcessTests, TheMonitorReportsEachChangeOfAnApplicationsState) {
    // Started before the monitor exists. Its state at that time is not reported, so the first list
    // below holds mail alone.
    std::shared_ptr<WKApplicationProcess> notes = launched(kNotes, WKProcessLaunchIntent::Foreground);
    // An empty list of bundle identifiers watches every application rather than none.
    auto monitor =
        RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority({}, kRWSApplicationStateAll, true);
    auto reports = std::make_shared<Reports>();
    monitor->setHandler([reports](const Value& report) { reports->add(report); });

    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    RunLoop::advance(5);
    // The states are numbers with a single bit each: 4 is BackgroundRunning and 2 is
    // BackgroundTaskSuspended. Mail's launch gives the first report and its suspension within the
    // 5 s the second.
    EXPECT_EQ(reports->take(), (ReportList{{kMail, 4}, {kMail, 2}}));

    RWSDisplayServicesSetScreenBlanked(true);
    RunLoop::runUntilIdle();
    RWSDisplayServicesSetScreenBlanked(false);
    RunLoop::runUntilIdle();
    // Blanking the screen takes notes from ForegroundRunning, 8, to ForegroundRunningObscured, 32,
    // and lighting it takes it back. Mail is suspended in the background, so the screen changes
    // nothing for it.
    EXPECT_EQ(reports->take(), (ReportList{{kNotes, 32}, {kNotes, 8}}));

    notes->crash();
    RunLoop::advance(1);
    // A crash is reported as Terminated, 1.
    EXPECT_EQ(reports->take(), (ReportList{{kNotes, 1}}));

    monitor->invalidate();
    // This change would be reported as 8 if the monitor were still at work.
    mail->setVisibility(WKProcessVisibility::Foreground);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(reports->take().empty());
}

TEST_F(RWSProcessTests, TheMonitorReportsOnlyTheStatesAndApplicationsItWatches) {
    // The states form a bit mask, so a single state can be passed as the set to watch, and further
    // ones could be joined with a bitwise or.
    auto monitor = RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority(
        {kMail}, static_cast<std::uint32_t>(RWSApplicationState::ForegroundRunning), false);
    auto reports = std::make_shared<Reports>();
    monitor->setHandler([reports](const Value& report) { reports->add(report); });

    launched(kNotes, WKProcessLaunchIntent::Foreground);
    // Mail's start in the background is a change too, but state 4 is not in the mask. Notes
    // reached state 8 before it, but is not on the list of applications.
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    mail->setVisibility(WKProcessVisibility::Foreground);
    RunLoop::runUntilIdle();
    EXPECT_EQ(reports->take(), (ReportList{{kMail, 8}}));
}

TEST_F(RWSProcessTests, ApplicationInfoListsTheAssertionsHeldAsRunningReasons) {
    std::shared_ptr<WKApplicationProcess> mail = launched(kMail, WKProcessLaunchIntent::Background);
    RWSProcessAssertion viewService(kMail, 1, RWSProcessAssertionReasonViewService, "alert", nullptr);
    RWSProcessAssertion quit(kMail, 7, 10002, "Quit", nullptr);
    // An invalidated assertion no longer counts as a running reason, which leaves only the view
    // service's in the list.
    quit.invalidate();
    auto monitor =
        RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority({}, kRWSApplicationStateAll, true);

    std::optional<Value> info;
    monitor->applicationInfoForApplication(kMail, [&](const Value& answer) { info = answer; });
    RunLoop::runUntilIdle();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ((*info)[RWSApplicationStateKey].integerValue(), 4);
    EXPECT_EQ((*info)[RWSApplicationStateProcessIDKey].integerValue(), mail->pid());
    const Value& reasons = (*info)[RWSApplicationStateRunningReasonsKey];
    ASSERT_EQ(reasons.count(), 1u);
    // The reason is given as its number: RWSProcessAssertionReasonViewService is 9.
    EXPECT_EQ(reasons[0][RWSApplicationStateRunningReasonAssertionReasonKey].integerValue(), 9);
    EXPECT_EQ(reasons[0][RWSApplicationStateRunningReasonAssertionNameKey].stringValue(), "alert");

    // Emptied so that the next check cannot pass on the answer about mail.
    info.reset();
    monitor->applicationInfoForApplication(kNotes, [&](const Value& answer) { info = answer; });
    RunLoop::runUntilIdle();
    ASSERT_TRUE(info.has_value());
    // An application that does not run still gets an answer: Terminated, with a list of reasons
    // that is empty.
    EXPECT_EQ((*info)[RWSApplicationStateKey].integerValue(), 1);
    EXPECT_EQ((*info)[RWSApplicationStateRunningReasonsKey].count(), 0u);
}

} // namespace
