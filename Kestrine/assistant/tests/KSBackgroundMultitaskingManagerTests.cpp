/*
 * Runs the background fetch manager inside a booted test shell, next to a fake service that
 * recommends launches, answers pushes and keeps start and end reports. The tests bring a fetch
 * about by a recommendation, a push or an external request, then move the run loop on so that
 * launches, answers and timeouts can happen. The manager lists a task per fetch until an answer,
 * the foreground or a lost process ends it. Outcomes are read from the reports, the listed
 * triggers, the logs and a count of released callers. Fetch numbers run on within one shell, so
 * expected reports depend on the order of launches in a test.
 */
#include "assistant/KSBackgroundMultitaskingManager.h"
#include "assistant/KSBackgroundMultitaskingManagerTestApi.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestLaunch.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSBackgroundFetchExternalRequest.h"
#include "assistant/KSBackgroundFetchTask.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSProcessAssertion.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "power/PowerAssertions.h"
#include "quillary/QuillaryConnection.h"
#include "quillary/QuillaryService.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKUIFetchContentInBackgroundAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Report = QuillaryService::Report;
using Trigger = KSBackgroundFetchTrigger;

// Answers its fetches at once with "no new data".
constexpr const char* kNews = "com.example.news";
// Declares no background mode.
constexpr const char* kMail = "com.example.mail";
// Fetches but never answers.
constexpr const char* kSlow = "com.example.slow";
// Like kNews.
constexpr const char* kPaper = "com.example.paper";
// Answers like kNews too. The low-priority push goes to it, so its reports can be told from those
// of the other cases by the bundle identifier.
constexpr const char* kRadio = "com.example.radio";

// Builds on the test device's standard profile. The result is what the application answers to a
// fetch: 1 stands for no new data, and -1 makes it stay silent, which keeps its task open for as
// long as a test needs.
ApplicationProfile fetchingApplication(const std::string& bundleIdentifier, bool declaresFetch, int result) {
    ApplicationProfile profile = KSTestDevice::application(bundleIdentifier);
    if (declaresFetch) {
        // The dictionary is changed as a copy and wrapped in a new Value, so the standard entries
        // stay beside the added modes.
        Value::Dictionary info = profile.infoDictionary.dictionaryValue();
        info["TKBackgroundModes"] = Value::array({"fetch", "remote-notification"});
        profile.infoDictionary = Value(std::move(info));
    }
    // Set even where no mode is declared. It has no effect on kMail in these tests, since that
    // application is not launched.
    profile.behavior.backgroundFetchResult = result;
    return profile;
}

// Boots a shell with five applications for each test, which gives each test fresh counters for the
// expected fetch numbers to start from 1.
class KSBackgroundMultitaskingManagerTests : public ::testing::Test {
protected:
    // Declared before the pointers below, so it is destroyed after them and the manager and the
    // service are let go while the shell still exists.
    KSTestShell shell;
    void SetUp() override {
        // The applications are installed before the boot, so the shell finds them when it starts.
        registry =
            KSTestDevice::install({fetchingApplication(kNews, true, 1), fetchingApplication(kMail, false, 0),
                                   fetchingApplication(kSlow, true, -1), fetchingApplication(kPaper, true, 1),
                                   fetchingApplication(kRadio, true, 1)},
                                  false);
        // A failed boot is fatal here: GoogleTest then skips the test body, which would otherwise
        // use pointers that were not set.
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        manager = KSShellServices::current().assistant().backgroundMultitaskingManager();
        service = QuillaryService::sharedInstance();
    }

    // Takes seconds. With 2 the caller is let go between the first and third second of a silent
    // fetch; with -1 it is still waiting after 100. Call it before the push it is meant for.
    static void setWatchdogTimeout(double seconds) {
        UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(seconds, "backgroundMultitaskingWatchdogTimeout");
    }

    std::shared_ptr<KSApplication> application(const std::string& bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }

    // Delivers a push and answers how often its caller was released so far.
    void push(const std::string& bundleIdentifier, std::int64_t priority, int& released) {
        // The lambda holds a reference to the test's counter, so a release that comes in a later
        // turn of the run loop is counted as well, and a second release for the same push would
        // show as 2.
        manager->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
            bundleIdentifier, Value({{"aps", Value({{"content-available", 1}})}}), priority,
            [&released] { ++released; });
    }

    // Gives the triggers in the order the manager lists the tasks. An application without an entry
    // gives an empty list, just like one whose entry is empty.
    std::vector<Trigger> listedTriggers(const std::string& bundleIdentifier) const {
        std::vector<Trigger> triggers;
        const auto tasks = manager->appToBackgroundTasks();
        if (const auto found = tasks.find(bundleIdentifier); found != tasks.end()) {
            for (const auto& task : found->second) {
                triggers.push_back(task->trigger());
            }
        }
        return triggers;
    }

    // Looks at the name's prefix alone, so a fetch of whichever application counts. The full name
    // goes on with the bundle identifier and the fetch number, as in "com.example.slow-1".
    static bool holdsFetchPowerAssertion() {
        const auto names = PowerAssertions::sharedInstance()->heldAssertionNames();
        return std::ranges::any_of(names, [](const std::string& name) {
            return name.starts_with("com.orvane.kestrine.bgContentFetching.");
        });
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSBackgroundMultitaskingManager> manager;
    std::shared_ptr<QuillaryService> service;
};

} // namespace

// A report holds, after the application, the result (0 in a start, 1 in an end for no new data),
// the kind of launch (1 for a recommendation, 2 for a push, 3 for a low-priority push) and the
// fetch number.
TEST_F(KSBackgroundMultitaskingManagerTests, ARecommendationLaunchesOnlyFetchingApplicationsInTheBackground) {
    // The service gets back just the applications that were accepted, so kMail is missing although
    // it was recommended first.
    EXPECT_EQ(service->recommendLaunches({kMail, kNews}), std::vector<std::string>{kNews});
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("Told to launch com.example.mail for background fetch, but the app doesn't "
                                        "support background fetch")
                     .empty());
    // Launch, fetch and answer all need turns of the run loop; until then there is no end report
    // to compare.
    RunLoop::advance(5);

    // The scene goes by the bundle identifier. It must exist and be in the background, as a fetch
    // may not bring the application to the front.
    const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(kNews);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_EQ(application(kMail)->process(), nullptr);
    // Launched as number 1, it answered "no new data": start and end reported.
    EXPECT_EQ(service->reports(), (std::vector<Report>{{Report::Kind::Start, kNews, 0, 1, 1},
                                                       {Report::Kind::End, kNews, 1, 1, 1}}));
    EXPECT_TRUE(manager->appToBackgroundTasks().empty());
    // The fetch held the application running, and let go of it.
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNews).empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Finally got the background update process assertion: YES").empty());
}

// All cases share one shell, so the numbers run across them: kNews takes 1, the refused kPaper
// none, and kRadio therefore 2. The low-priority push is reported with kind 3 instead of 2 and
// launches although the service answers no.
TEST_F(KSBackgroundMultitaskingManagerTests, APushLaunchesAsTheServiceSaysAndALowPriorityOneAlways) {
    struct Case {
        const char* name;
        const char* bundleIdentifier;
        std::int64_t priority;
        std::int64_t answer;
        std::vector<Report> reports;
    };
    // Each launch takes the next number; a push that launches nothing takes none.
    const std::vector<Case> cases = {
        {"allowed", kNews, 10, QuillaryConnection::kAnswerYes,
         {{Report::Kind::Start, kNews, 0, 2, 1}, {Report::Kind::End, kNews, 1, 2, 1}}},
        {"refused, and the fake source has nothing", kPaper, 10, QuillaryConnection::kAnswerNo, {}},
        {"low priority, whatever the service says", kRadio, 5, QuillaryConnection::kAnswerNo,
         {{Report::Kind::Start, kRadio, 0, 3, 2}, {Report::Kind::End, kRadio, 1, 3, 2}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The answer has to be in place before the push, because the manager asks the service
        // while it handles the push.
        service->setLaunchAnswerForBundle(test.bundleIdentifier, test.answer);
        int released = 0;
        push(test.bundleIdentifier, test.priority, released);
        RunLoop::advance(5);
        // The caller is released once in each case, also where nothing is launched; a refused push
        // must not leave it waiting.
        EXPECT_EQ(released, 1);
        // The service keeps the reports of the earlier cases, so those of other applications are
        // taken out before the comparison.
        std::vector<Report> reports = service->reports();
        std::erase_if(reports, [&test](const Report& report) { return report.bundleIdentifier != test.bundleIdentifier; });
        EXPECT_EQ(reports, test.reports);
        EXPECT_FALSE(holdsFetchPowerAssertion());
    }
}

// Separates two ends: the watchdog lets the caller and the power assertion go after 2 seconds, but
// the task itself stays listed until the application answers or comes to the foreground.
TEST_F(KSBackgroundMultitaskingManagerTests, TheWatchdogReleasesTheCallerOnceAndTheForegroundEndsTheTask) {
    setWatchdogTimeout(2);
    int released = 0;
    push(kSlow, 10, released);
    // One second is short of the timeout, so the caller still waits and exactly one power
    // assertion is held.
    RunLoop::advance(1);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(PowerAssertions::sharedInstance()->heldAssertionNames(),
              std::vector<std::string>{"com.orvane.kestrine.bgContentFetching.com.example.slow-1"});
    // Brings the total to 3 seconds, past the timeout of 2.
    RunLoop::advance(2);
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(holdsFetchPowerAssertion());
    // The task waits on.
    EXPECT_EQ(listedTriggers(kSlow), std::vector<Trigger>{Trigger::PushNotification});

    // Opening the application for the user ends the open task without an answer from it. The
    // report then carries result 2, kind 2 for the push and number 1.
    ASSERT_TRUE(KSTestLaunch(application(kSlow)));
    RunLoop::advance(5);
    EXPECT_TRUE(listedTriggers(kSlow).empty());
    EXPECT_EQ(released, 1) << "a caller is released only once";
    EXPECT_EQ(service->reports().back(), (Report{Report::Kind::End, kSlow, 2, 2, 1}));
}

// With the watchdog off, the caller hangs on the task's own end. kSlow never answers, so the crash
// is what ends it here.
TEST_F(KSBackgroundMultitaskingManagerTests, WithoutAWatchdogTheCallerWaitsForTheTaskThatALostProcessEnds) {
    setWatchdogTimeout(-1);
    int released = 0;
    push(kSlow, 10, released);
    RunLoop::advance(100);
    EXPECT_EQ(released, 0);
    ASSERT_NE(application(kSlow)->process(), nullptr);
    // The crash takes away the process that the task's assertion holds, and the task finishes with
    // ProcessAssertionInvalidated, which releases the caller.
    application(kSlow)->process()->crash();
    RunLoop::advance(1);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(listedTriggers(kSlow).empty());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Firing completion with result: ProcessAssertionInvalidated").empty());
}

// Postponing parks the work under the bundle identifier. Two pushes give two released callers but
// a single work item and a single place in the service's queue.
TEST_F(KSBackgroundMultitaskingManagerTests, APushTheServicePostponesIsParkedOnceAndRunsWhenItIsDue) {
    service->setLaunchAnswerForBundle(kNews, QuillaryConnection::kAnswerLater);
    int released = 0;
    push(kNews, 10, released);
    push(kNews, 10, released);
    RunLoop::advance(1);
    // Nothing launched; the callers were let go after the fake source's answer.
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(service->reports().empty());
    EXPECT_EQ(service->pendingWorkQueue(), std::vector<std::string>{kNews});
    EXPECT_EQ(manager->pendingWorkStore()->workItemsPerKey()[kNews].size(), 1u);

    // The answer for kNews is still "later" at this point. The due work is launched all the same
    // and is not parked again, as the empty queue below shows.
    service->performPendingWorkForBundle(kNews);
    RunLoop::advance(5);
    // The retry is the first launch, reported as a push.
    EXPECT_EQ(service->reports(), (std::vector<Report>{{Report::Kind::Start, kNews, 0, 2, 1},
                                                       {Report::Kind::End, kNews, 1, 2, 1}}));
    EXPECT_TRUE(service->pendingWorkQueue().empty());
}

// Once the application runs for another reason, the parked fetch has no use left, so the manager's
// store must be empty without the service having called the work due.
TEST_F(KSBackgroundMultitaskingManagerTests, AParkedPushIsDroppedWhenTheApplicationComesToRunByItself) {
    service->setLaunchAnswerForBundle(kNews, QuillaryConnection::kAnswerLater);
    int released = 0;
    push(kNews, 10, released);
    RunLoop::advance(1);
    ASSERT_EQ(manager->pendingWorkStore()->keysWithWork(), std::vector<std::string>{kNews});
    ASSERT_TRUE(KSTestLaunch(application(kNews)));
    RunLoop::advance(5);
    EXPECT_TRUE(manager->pendingWorkStore()->keysWithWork().empty());
}

// The recommendation comes first and is reported as number 1; being silent, kSlow leaves that task
// open. The push made under the debugger adds a second task beside it, with its own trigger, and
// no further report.
TEST_F(KSBackgroundMultitaskingManagerTests, ADebuggedApplicationGetsTheDebuggingTriggerAndNoReports) {
    ASSERT_EQ(service->recommendLaunches({kSlow}), std::vector<std::string>{kSlow});
    RunLoop::advance(5);
    ASSERT_NE(application(kSlow)->process(), nullptr);
    // The debugging state has to be set before the push, since the trigger is chosen when the push
    // is handled.
    application(kSlow)->process()->setBeingDebugged(true);
    RunLoop::advance(1);
    int released = 0;
    push(kSlow, 10, released);
    RunLoop::advance(1);
    EXPECT_EQ(listedTriggers(kSlow), (std::vector<Trigger>{Trigger::Opportunistic, Trigger::PushNotificationDebugging}));
    EXPECT_EQ(service->reports(), (std::vector<Report>{{Report::Kind::Start, kSlow, 0, 1, 1}}));
}

// A request made outside the manager is listed like a fetch of its own, with the external trigger,
// but nothing about it is reported to the service.
TEST_F(KSBackgroundMultitaskingManagerTests, AnExternalRequestIsTrackedAsAFetchTaskUntilTheApplicationAnswers) {
    // A request without an application lists no task, yet it uses up number 1; that is why the
    // next request below has number 2.
    KSBackgroundFetchExternalRequest("").execute();
    EXPECT_TRUE(manager->appToBackgroundTasks().empty());

    // An unknown application takes no number and releases its caller at once.
    int released = 0;
    EXPECT_FALSE(KSBackgroundMultitaskingManagerTestApi::
                     launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                         *manager, "com.example.unknown", Trigger::Opportunistic, std::nullopt,
                         [&released] { ++released; }));
    EXPECT_EQ(released, 1);

    KSBackgroundFetchExternalRequest request(kNews);
    // The number is there before execute is called, so the action handed to the application and
    // the task listed later can be matched by it.
    EXPECT_EQ(request.sequenceNumber(), 2);
    const auto news = application(kNews);
    // The launch carries the request's action, and execute then lists the task. The application's
    // answer arrives in later turns of the run loop and takes the task off the list.
    ASSERT_TRUE(KSTestLaunchInBackground(news, {request.action()}));
    request.execute();
    EXPECT_EQ(listedTriggers(kNews), std::vector<Trigger>{Trigger::ExternalNotification});
    RunLoop::advance(5);
    EXPECT_TRUE(listedTriggers(kNews).empty());
    EXPECT_TRUE(service->reports().empty());
}

// An answer is matched to its task by number. The open task has number 1, so neither 0, which is
// not valid, nor 7, which belongs to no task, may end it.
TEST_F(KSBackgroundMultitaskingManagerTests, AnAnswerWithoutAValidSequenceNumberIsDropped) {
    ASSERT_EQ(service->recommendLaunches({kSlow}), std::vector<std::string>{kSlow});
    RunLoop::advance(1);
    KSBackgroundMultitaskingManagerTestApi::appFinishedBackgroundUpdatingSequenceNumberResult(*manager, kSlow,
                                                                                              0, 0);
    KSBackgroundMultitaskingManagerTestApi::appFinishedBackgroundUpdatingSequenceNumberResult(*manager, kSlow,
                                                                                              7, 0);
    RunLoop::advance(1);
    EXPECT_EQ(listedTriggers(kSlow), std::vector<Trigger>{Trigger::Opportunistic});
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("com.example.slow finished updating but didn't provide a valid sequence number: 0")
                     .empty());
    // Any result but 0 and 1 is an error.
    KSBackgroundMultitaskingManagerTestApi::appFinishedBackgroundUpdatingSequenceNumberResult(*manager, kSlow,
                                                                                              1, 9);
    RunLoop::advance(1);
    EXPECT_TRUE(listedTriggers(kSlow).empty());
    // The unknown result 9 is reported as 2, followed by kind 1 for the recommendation and number
    // 1.
    EXPECT_EQ(service->reports().back(), (Report{Report::Kind::End, kSlow, 2, 1, 1}));
}

// Uses a task without the manager. kMail has no process, so the assertion is refused, asked for a
// second time and refused again; only then does the completion get its one result.
TEST_F(KSBackgroundMultitaskingManagerTests, ATaskWhoseApplicationDoesNotRunFinishesAfterTwoRefusals) {
    std::vector<KSBackgroundFetchResult> results;
    auto task = KSBackgroundFetchTask::make(
        kMail, Trigger::Opportunistic, 4,
        [&results](const std::shared_ptr<KSBackgroundFetchTask>&, KSBackgroundFetchResult result) {
            results.push_back(result);
        });
    EXPECT_EQ(task->description().find("-> com.example.mail trigger: Opportunistic sequenceNumber: 4") !=
                  std::string::npos,
              true);
    // Both refusals arrive through the main queue, so nothing is finished before the run loop has
    // turned.
    RunLoop::runUntilIdle();
    EXPECT_EQ(results, std::vector<KSBackgroundFetchResult>{KSBackgroundFetchResult::ProcessAssertionInvalidated});
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("2nd try - Finally got the background update process assertion: NO").empty());
    // A second finish tells the completion again.
    task->finishWithResult(KSBackgroundFetchResult::Error);
    EXPECT_EQ(results.size(), 2u);
}

// The finish comes before the run loop turns, so the refusal meets a task that is already done. It
// must neither start the second try nor add a second result.
TEST_F(KSBackgroundMultitaskingManagerTests, ATaskFinishedBeforeItsFirstRefusalArrivesIsNotTriedAgain) {
    std::vector<KSBackgroundFetchResult> results;
    auto task = KSBackgroundFetchTask::make(
        kMail, Trigger::Opportunistic, 5,
        [&results](const std::shared_ptr<KSBackgroundFetchTask>&, KSBackgroundFetchResult result) {
            results.push_back(result);
        });
    // The refusal of the first try is still on its way to the main queue.
    task->finishWithResult(KSBackgroundFetchResult::AppBecameForeground);
    RunLoop::runUntilIdle();
    EXPECT_EQ(results, std::vector<KSBackgroundFetchResult>{KSBackgroundFetchResult::AppBecameForeground});
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("Finally got the background update process assertion: NO alreadyFinishedTask: YES")
                     .empty());
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("2nd try").empty()) << "no second assertion asked for";
    EXPECT_EQ(task->assertion(), nullptr);
}

// The interval reaches the service unchanged: 1800 goes in and 1800 comes out as the minimum delay
// for that application.
TEST_F(KSBackgroundMultitaskingManagerTests, TheMinimumFetchIntervalGoesToTheService) {
    manager->applicationDidSetMinimumFetchInterval(kNews, 1800);
    EXPECT_EQ(service->minimumDelayForBundle(kNews), 1800);
    EXPECT_FALSE(KSBackgroundMultitaskingManager::shouldFakeAdoption()) << "not an internal install";
}
