/*
 * Checks how the main workspace takes transition requests, declines them with a reason and a code,
 * and runs accepted ones as a current transaction while other events wait in the shared queue. The
 * plain tests begin with a workspace that has not started and call start() themselves; those on
 * the fixture begin with a booted shell and a few installed applications. HeldTransaction stays
 * running until told to finish, which lets a test look at the queue in between, and ResultRecorder
 * keeps the code a request reports back. Many checks read the log, so what was logged earlier
 * matters.
 */
#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSPixbookLaunchDeniedAlertItem.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationLibraryObserver.h"
#include "assistant/KSPolicyAggregator.h"
#include "base/KSTracePointSink.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSSearchWorkspaceProvider.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "photos/PhotoMigrationService.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWStateCapture.h"
#include "sillwork/SWEventQueueEvent.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kApplication = "com.example.notes";

// A transaction that runs until the test finishes it.
class HeldTransaction final : public KSMainWorkspaceTransaction {
public:
    static constexpr const char* kMilestone = "held";

    explicit HeldTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
        : KSMainWorkspaceTransaction(std::move(request)) {
        // An unsatisfied milestone keeps the transaction from completing, so it stays current
        // until finish() is called or it is made to fail.
        addMilestone(kMilestone);
    }

    void finish() { satisfyMilestone(kMilestone); }
    // As long as an application launch is given.
    TimeInterval watchdogTimeout() const override { return 30; }
    // Names of the calls for additional requests in the order they came. The list is not emptied
    // between requests, so expectations include the earlier ones.
    std::vector<std::string>& calls() { return _calls; }
    // Off by default, so a held transaction lets no further request join it and the request has to
    // wait for its turn.
    void setAbsorbs(bool absorbs) { _absorbs = absorbs; }

    // Asked before the other three. A yes leads to prepare, and after that to perform or cancel,
    // depending on whether the request is accepted.
    bool canPerformAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) override {
        return _absorbs;
    }
    void prepareToPerformAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) override {
        _calls.push_back("prepare");
    }
    void cancelAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) override {
        _calls.push_back("cancel");
    }
    void performAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>&) override {
        _calls.push_back("perform");
    }

private:
    std::vector<std::string> _calls;
    bool _absorbs = false;
};

// The label goes on the request, not on the transaction. It is not only for the log: the test of
// failing returns home uses the label that the workspace's own return home shows in the log.
std::shared_ptr<HeldTransaction> heldTransaction(const std::string& label) {
    auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
    request->setEventLabel(label);
    return std::make_shared<HeldTransaction>(std::move(request));
}

// Searches everything logged since the last clear, so a test that checks several refusals has to
// clear the log between them.
bool wasDeclined(const std::string& reason) {
    return !TestEnvironment::logs().recordsContaining("was declined: " + reason).empty();
}

// The activation result a request's application context reported: nothing
// when none yet, else its error code (0 for success).
struct ResultRecorder {
    // Shared, because the block may be called after the recorder it came from is gone, and copies
    // of a recorder should see the same result. The optional inside tells "not reported" from the
    // 0 of a success.
    std::shared_ptr<std::optional<std::int64_t>> code = std::make_shared<std::optional<std::int64_t>>();

    KSWorkspaceApplicationTransitionContext::ResultBlock block() const {
        // Captures the shared pointer by value and not the recorder itself, so the block does not
        // depend on the recorder's lifetime.
        return [code = code](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            *code = error ? static_cast<std::int64_t>(error->code()) : 0;
        };
    }
};

class KSMainWorkspaceRequestTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        // Installed before the boot, so that the shell comes up with these applications. Each of
        // the extra ones serves particular cases: one is prepared for uninstallation, one shares
        // the layout with a missing application, and one is the retired photo application.
        registry = KSTestDevice::install({KSTestDevice::application(kApplication),
                                          KSTestDevice::application("com.example.maps"),
                                          KSTestDevice::application("com.example.old"),
                                          KSTestDevice::application(
                                              std::string(KSWorkspaceRetiredPhotoApplicationBundleIdentifier))},
                                         false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        workspace = KSShellServices::current().workspace().mainWorkspace();
    }

    // Builds a request that activates the first identifier in the primary role and the next one at
    // the side. The role stays at the side from then on, so two identifiers are the most that get
    // places of their own.
    KSMainWorkspace::Request activationRequest(const std::vector<std::string>& identifiers,
                                               const ResultRecorder& recorder) {
        auto request = workspace->createRequestWithOptions(0);
        request->setEventLabel("TestActivation");
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setResultBlock(recorder.block());
            KSLayoutRole role = KSLayoutRole::Primary;
            for (const auto& identifier : identifiers) {
                auto installed = registry->applicationWithBundleIdentifier(identifier);
                // An identifier that is not installed still gets an entity, made empty and given
                // only the identifier. That lets a test send a request for an application the
                // workspace cannot find.
                auto entity = installed ? KSWorkspaceApplication::entityForApplication(installed)
                                        : std::make_shared<KSWorkspaceApplication>();
                entity->setIdentifier(identifier);
                context.setEntityForLayoutRole(entity, role);
                role = KSLayoutRole::Side;
            }
        });
        return request;
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
};

} // namespace

// Covers the time before start(), when the queue is suspended: work handed in is accepted but kept
// back, and it runs in its original order once the workspace is initialized.
TEST(KSMainWorkspaceTests, EventsQueuedBeforeStartRunAfterFinishInitialization) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    EXPECT_TRUE(workspace->isSuspended());
    // The workspace and the library observer have to use the one shared queue, otherwise
    // suspending it would not hold back the events of both.
    EXPECT_EQ(workspace->eventQueue(), WKWorkspaceEventQueue::sharedInstance());
    EXPECT_EQ(KSApplicationLibraryObserver::workspaceEventQueue(), WKWorkspaceEventQueue::sharedInstance());

    std::vector<std::string> seen;
    // Each handler notes whether initialization was over when it ran, so the strings compared
    // below prove the order as well as the fact that it ran.
    workspace->eventQueue()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler("Early", [&] {
        seen.push_back(workspace->isInitialized() ? "early after initialization"
                                                  : "early before initialization");
    }));
    auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("EarlyRequest");
    // True means only that the request was taken into the queue. The validator is not asked until
    // the request's turn comes, and its false then shows up as a veto in the log.
    EXPECT_TRUE(workspace->executeTransitionRequestWithValidator(request, [&](const auto&) {
        seen.push_back(workspace->isInitialized() ? "request after initialization"
                                                  : "request before initialization");
        return false;
    }));
    EXPECT_TRUE(seen.empty());

    // Both waiting entries have run by the time this returns; no turn of the run loop is needed.
    KSMainWorkspace::start();
    EXPECT_EQ(seen, (std::vector<std::string>{"early after initialization", "request after initialization"}));
    EXPECT_FALSE(workspace->isSuspended());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Info, "[KSWorkspace] start"));
    EXPECT_TRUE(wasDeclined("Vetoed by request validator."));

    // A repeated start keeps the same workspace object.
    KSMainWorkspace::start();
    EXPECT_EQ(KSShellServices::current().workspace().mainWorkspace(), workspace);
}

TEST(KSMainWorkspaceTests, StartKeepsTheProvidersTheWorkspaceWasMadeWithAndTakesOnlyThoseItIsGiven) {
    // Its answers are never read here; the test compares only the identity of the provider.
    struct FixedSearch final : KSSearchWorkspaceProvider {
        bool isSearchVisible() const override { return true; }
        bool isTodayViewVisible() const override { return false; }
        std::uint64_t currentStyle() const override { return 8; }
    };
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    // A copy, because start() changes the workspace's own set and the old pointers are needed for
    // the comparison afterwards.
    const KSMainWorkspace::Providers made = workspace->providers();
    for (const bool present : {made.alertTransactions != nullptr, made.alertItems != nullptr,
                               made.lockScreen != nullptr, made.setup != nullptr, made.assistant != nullptr,
                               made.notifications != nullptr, made.search != nullptr,
                               made.homeScreen != nullptr, made.multitasking != nullptr, made.statusBar != nullptr}) {
        EXPECT_TRUE(present) << "the workspace is made with every feature's provider";
    }
    EXPECT_EQ(made.corvid, nullptr) << "the car screen's comes only with start";

    const auto search = std::make_shared<FixedSearch>();
    // The members not named here stay null, and a null provider means "keep the one already
    // there", not "remove it".
    KSMainWorkspace::start({.search = search});
    const auto& started = workspace->providers();
    EXPECT_EQ(started.search, search);
    EXPECT_EQ(started.alertTransactions, made.alertTransactions);
    EXPECT_EQ(started.lockScreen, made.lockScreen);
    EXPECT_EQ(started.corvid, nullptr);

    KSMainWorkspace::start({.search = std::make_shared<FixedSearch>()});
    EXPECT_EQ(workspace->providers().search, search) << "a second start changes nothing";
}

// Runs one request per way of being refused. The reason is looked up in the log, the code comes
// from the request's result block, and after each refusal no transaction may be left current.
TEST_F(KSMainWorkspaceRequestTests, EachRefusalDeclinesWithItsReasonAndCode) {
    struct Case {
        const char* reason;
        std::vector<std::string> applications;
        // Called after the request has been built, so it can still change the request itself or
        // the state of an application the request already refers to.
        std::function<void(KSMainWorkspace::Request&)> arrange;
        KSMainWorkspace::Validator validator;
        std::int64_t code;
        // The expected return value of the execute call. Only the failed preflight is turned down
        // at once with false; the other requests are taken, return true, and are declined while
        // being carried out.
        bool executes;
    };
    const auto policyAggregator = KSSceneManagerCoordinator::mainDisplaySceneManager()->policyAggregator();
    const std::vector<Case> cases = {
        {"Failed preflight",
         {"com.example.old"},
         [&](auto&) {
             // The application was still whole when the request's entity was made, so it is the
             // preflight that notices the coming uninstallation.
             registry->applicationWithBundleIdentifier("com.example.old")->prepareForUninstallation();
         },
         nullptr,
         6,
         false},
        {"Vetoed by request validator.", {kApplication}, nullptr, [](const auto&) { return false; }, 1, true},
        {"Vetoed by policy aggregator.",
         {kApplication},
         [&](auto&) {
             // A login session is what makes the policy aggregator say no here; the cleanup after
             // the case takes it away again.
             auto loginSession = std::make_shared<KSUserSessionController>();
             loginSession->setLoginSession(true);
             policyAggregator->_setUserSessionController(loginSession);
         },
         nullptr,
         1,
         true},
        {"App is uninstalled", {"com.example.maps", "com.example.gone"}, nullptr, nullptr, 4, true},
        {"Lock screen handled request",
         {kApplication},
         [](auto&) {
             // The order counts: the startup transition and the end of the boot are noted first,
             // then the device is locked, and only then does the handler go in. Its true claims
             // the request for the lock screen, and the sender sees that as a failure with code 1.
             const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
             lockScreen->_noteStartupTransitionWillBegin();
             KSWorkspaceNoteSystemBootComplete();
             lockScreen->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
             // The lock screen's activation ends before the request comes.
             RunLoop::advance(1);
             lockScreen->setTransitionRequestHandler([](const auto&) { return true; });
         },
         nullptr,
         1,
         true},
        // Nothing to carry: a request left without its application context
        // (whose result, never sent, goes out as a failure with it).
        {"No transaction created",
         {kApplication},
         [](auto& request) { request->setApplicationContext(nullptr); },
         nullptr,
         1,
         true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        ResultRecorder recorder;
        auto request = activationRequest(testCase.applications, recorder);
        if (testCase.arrange) {
            testCase.arrange(request);
        }
        EXPECT_EQ(workspace->executeTransitionRequestWithValidator(request, testCase.validator),
                  testCase.executes);
        EXPECT_TRUE(wasDeclined(testCase.reason));
        // The recorder starts empty, so this also fails when no result was reported at all.
        EXPECT_EQ(*recorder.code, testCase.code);
        EXPECT_EQ(workspace->currentTransaction(), nullptr);

        // Undoes what any case may have arranged, so that the next one is refused for its own
        // reason. Without the clear an old log entry could satisfy the check; a login session,
        // lock screen handler or locked device left behind could refuse the next request first.
        TestEnvironment::logs().clear();
        policyAggregator->_setUserSessionController(nullptr);
        KSShellServices::current().lock().lockScreenManager()->setTransitionRequestHandler(nullptr);
        KSShellServices::current().lock().lockScreenManager()->unlockUIFromSourceWithOptions(
            KSUnlockSource::LockButton, {});
    }
}

TEST_F(KSMainWorkspaceRequestTests, AcceptedRequestsTakeTheirSourceAndRunTheirTransaction) {
    ResultRecorder recorder;
    auto request = activationRequest({kApplication}, recorder);
    // Marks the activation as coming from the locked device. The request has no source yet, so the
    // workspace derives LockScreen from this flag.
    request->applicationContext()->applications().front()->setFlagForActivationSetting(
        SWSettingFlagYes, kKSAppActivationSettingFromLocked);
    std::shared_ptr<HeldTransaction> made;
    // Supplies the transaction to be run for the request and keeps hold of it, so the checks can
    // compare it with the current one.
    request->setTransactionProvider([&](const auto& request) {
        made = std::make_shared<HeldTransaction>(request);
        return made;
    });
    EXPECT_TRUE(workspace->executeTransitionRequest(request));
    EXPECT_EQ(request->source(), KSActivationSource::LockScreen);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(workspace->currentTransaction(), made);
    EXPECT_TRUE(made->isRunning());
    // The test never set a launch time, so a number here was put in by the workspace while it took
    // the request.
    EXPECT_TRUE(request->applicationContext()
                    ->applications()
                    .front()
                    ->objectForActivationSetting(kKSAppActivationSettingUserLaunchEventTime)
                    .isNumber());
    const auto traced = KSShellServices::current().base().tracePointSink()->emittedCodes();
    EXPECT_NE(std::ranges::find(traced, 0x2B840004u), traced.end()) << "a request without an alert is traced";

    // A request that already says where it comes from keeps it.
    auto sourced = activationRequest({kApplication}, recorder);
    sourced->setSource(KSActivationSource::Banner);
    // The same flag as on the first request, which would give LockScreen again if the source set
    // above did not take precedence.
    sourced->applicationContext()->applications().front()->setFlagForActivationSetting(
        SWSettingFlagYes, kKSAppActivationSettingFromLocked);
    EXPECT_TRUE(workspace->executeTransitionRequest(sourced));
    EXPECT_EQ(sourced->source(), KSActivationSource::Banner);
}

TEST_F(KSMainWorkspaceRequestTests, QueuedEventsWaitForTheCurrentTransactionAndAHandOverLetsNoneIn) {
    const auto first = heldTransaction("First");
    workspace->setCurrentTransaction(first);
    // Setting the transaction that is already current must not begin it again, hence the single
    // "Running " entry.
    workspace->setCurrentTransaction(first);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Running ").size(), 1u);

    int queuedRuns = 0;
    // The queue is held by the current transaction, so this is appended and not executed.
    workspace->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("Queued", [&] { ++queuedRuns; }));
    EXPECT_EQ(queuedRuns, 0);

    const auto second = heldTransaction("Second");
    // The second takes over while the first is still running. The queue must not open between the
    // two, or the waiting event would slip in during the change.
    workspace->setCurrentTransaction(second);
    EXPECT_EQ(queuedRuns, 0);
    EXPECT_TRUE(second->isRunning());

    second->finish();
    EXPECT_EQ(queuedRuns, 0) << "cleared on the next turn of the main queue";
    // Completion only schedules the clearing; the turn of the run loop clears the current
    // transaction and lets the queued event run.
    RunLoop::runUntilIdle();
    EXPECT_EQ(queuedRuns, 1);
    EXPECT_EQ(workspace->currentTransaction(), nullptr);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Root transaction complete: ").empty());
}

TEST_F(KSMainWorkspaceRequestTests, WithoutADeferredClearTheNextEventRunsInsideTheCompletion) {
    const auto transaction = heldTransaction("Synchronous");
    // With this off, the current transaction is cleared within the completion itself, and ran is
    // already true without any turn of the run loop.
    transaction->setClearsCompletionAsynchronously(false);
    workspace->setCurrentTransaction(transaction);
    bool ran = false;
    workspace->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("Next", [&] { ran = true; }));
    transaction->finish();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Info,
                                                        "Running next transaction event synchronously."));
}

TEST_F(KSMainWorkspaceRequestTests, ALateDeferredClearLeavesANewerTransactionInPlace) {
    const auto first = heldTransaction("First");
    workspace->setCurrentTransaction(first);
    // Schedules the clearing but does not carry it out, as the run loop has not turned yet. The
    // second transaction is put in place within that gap.
    first->finish();
    const auto second = heldTransaction("Second");
    workspace->setCurrentTransaction(second);
    // The scheduled clearing runs now and has to notice that the transaction it was meant for is
    // no longer current; clearing blindly would drop the second one while it runs.
    RunLoop::runUntilIdle();
    EXPECT_EQ(workspace->currentTransaction(), second);
}

TEST_F(KSMainWorkspaceRequestTests, AnAbsorbedRequestThatIsRefusedIsCancelledOnTheTransaction) {
    const auto transaction = heldTransaction("Absorbing");
    // Makes the running transaction willing to take in further requests, so they are offered to it
    // without waiting in the queue.
    transaction->setAbsorbs(true);
    workspace->setCurrentTransaction(transaction);

    ResultRecorder recorder;
    EXPECT_TRUE(workspace->executeTransitionRequestWithValidator(activationRequest({kApplication}, recorder),
                                                                 [](const auto&) { return false; }));
    // The transaction prepares before the validator is asked, so a refusal has to be followed by a
    // cancel for it to undo its preparation.
    EXPECT_EQ(transaction->calls(), (std::vector<std::string>{"prepare", "cancel"}));

    EXPECT_TRUE(workspace->executeTransitionRequest(activationRequest({kApplication}, recorder)));
    // The first two entries come from the refused request, the last two from this one. The current
    // transaction stays the same, as the request joined it instead of replacing it.
    EXPECT_EQ(transaction->calls(), (std::vector<std::string>{"prepare", "cancel", "prepare", "perform"}));
    EXPECT_EQ(workspace->currentTransaction(), transaction);
}

TEST_F(KSMainWorkspaceRequestTests, AFailedRootTransactionGoesHomeAndAFailingReturnHomeIsBounded) {
    const auto failed = heldTransaction("Doomed");
    workspace->setCurrentTransaction(failed);
    failed->failWithReason("test");
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Root transaction failed: ").empty());
    EXPECT_TRUE(failed->isComplete());
    // Clears the failed transaction and then gives the queued return home its turn.
    RunLoop::runUntilIdle();
    // The return home ran as its own event once the failed transaction was cleared.
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("ActivateKestrine").empty());
    EXPECT_EQ(workspace->currentTransaction(), nullptr);

    // Removes the entries of the successful return above, so the counts below belong to the loop
    // alone.
    TestEnvironment::logs().clear();
    // Each failing return home is replaced at once by the next one, before
    // the return it asked for can run (and, by going home, end the run).
    for (int attempt = 0; attempt < KSMainWorkspace::kMaximumFailedHomeFallbacks; ++attempt) {
        // Carries the label seen in the log for a return home. Setting it directly makes the
        // failures follow one another without a completed return in between.
        const auto home = heldTransaction("ActivateKestrine");
        workspace->setCurrentTransaction(home);
        home->failWithReason("test");
    }
    RunLoop::runUntilIdle();
    // All failures but the last ask for another try. If the limit were 3, the first two would log
    // an attempt and the third would log that it is not trying again.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Attempting to force us back to KS...").size(),
              static_cast<std::size_t>(KSMainWorkspace::kMaximumFailedHomeFallbacks - 1));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("not trying again").size(), 1u);
}

TEST_F(KSMainWorkspaceRequestTests, OnInternalInstallsAStuckTransactionIsReportedByTheWatchdog) {
    for (const bool internal : {false, true}) {
        SCOPED_TRACE(internal);
        // Each round needs a shell of its own, and the profile has to be set before the boot for
        // the shell to come up as that kind of installation.
        KSTestStartAfresh();
        DeviceProfile device;
        device.internalInstall = internal;
        SimulatedDevice::sharedInstance()->setProfile(device);
        KSTestShell afresh;
        ASSERT_TRUE(afresh.boot(KSTestShell::Options::justStartedWorkspace()));
        const auto stuck = heldTransaction("Stuck");
        KSShellServices::current().workspace().mainWorkspace()->setCurrentTransaction(stuck);
        const auto fired = [] {
            return TestEnvironment::logs().containsMessage(
                LogLevel::Fault, "Transaction watchdog fired. Asking for state capture info.");
        };
        // The held transaction allows 30 seconds. After 29 nothing may be reported; two more bring
        // it to 31, past the limit, and the report appears only on the internal installation.
        RunLoop::advance(29);
        EXPECT_FALSE(fired());
        RunLoop::advance(2);
        EXPECT_EQ(fired(), internal);
        EXPECT_TRUE(stuck->isRunning()) << "the watchdog leaves the transaction running";
        // The watchdog did not end the transaction, so it is finished here before the next round
        // starts over.
        stuck->finish();
        RunLoop::runUntilIdle();
        TestEnvironment::logs().clear();
    }
}

TEST_F(KSMainWorkspaceRequestTests, TheStateDumpsShowTheCurrentTransactionAndTheQueue) {
    // Gives nullopt when no capture has this title, which tells a missing dump from an empty one.
    const auto dump = [](const std::string& title) {
        for (const auto& entry : SWStateCapture::sharedInstance()->captureAll()) {
            if (entry.title == title) return std::optional<std::string>(entry.text);
        }
        return std::optional<std::string>();
    };
    for (const char* title : {"Kestrine - MainAlertManager", "Kestrine - CurrentTransaction",
                              "Kestrine - EventQueue", "Kestrine - DaemonHandlers"}) {
        EXPECT_TRUE(dump(title)) << title;
    }
    // Needed for the queue's dump as well: without a current transaction the event appended next
    // would run at once and not be found waiting.
    workspace->setCurrentTransaction(heldTransaction("Dumped"));
    workspace->eventQueue()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler("WaitingInLine", [] {}));
    EXPECT_NE(dump("Kestrine - CurrentTransaction").value_or("").find("HeldTransaction"), std::string::npos)
        << dump("Kestrine - CurrentTransaction").value_or("");
    EXPECT_NE(dump("Kestrine - EventQueue").value_or("").find("WaitingInLine"), std::string::npos)
        << dump("Kestrine - EventQueue").value_or("");
}

// Launches the retired photo application twice, first with nothing in its library and then with
// one file. The launch is refused both times; only the offer in the notice changes.
TEST_F(KSMainWorkspaceRequestTests, TheRetiredPhotoApplicationOffersToMoveWhatItsLibraryStillHolds) {
    const std::string retired(KSWorkspaceRetiredPhotoApplicationBundleIdentifier);
    // Launches the application, checks the refusal and returns whether the notice offers a
    // migration. It takes the notice away before returning, so the count of exactly one holds for
    // the second call too.
    const auto offered = [&] {
        // Can be const because the result is written through the shared pointer and not into the
        // recorder.
        const ResultRecorder recorder;
        EXPECT_FALSE(workspace->executeTransitionRequest(activationRequest({retired}, recorder)));
        EXPECT_EQ(*recorder.code, 1);
        RunLoop::runUntilIdle();
        const auto alerts = KSShellServices::current()
                                .alerts().alertItemsController()
                                ->alertItemsOfClass<KSPixbookLaunchDeniedAlertItem>();
        EXPECT_EQ(alerts.size(), 1u);
        // A failed EXPECT does not stop the lambda, so an empty list has to be caught before
        // front() is used.
        const auto alert = alerts.empty() ? nullptr : std::dynamic_pointer_cast<KSPixbookLaunchDeniedAlertItem>(alerts.front());
        const bool offers = alert && alert->offersMigration();
        KSShellServices::current()
            .alerts().alertItemsController()
            ->deactivateAlertItemsOfClass<KSPixbookLaunchDeniedAlertItem>();
        RunLoop::runUntilIdle();
        return offers;
    };
    EXPECT_FALSE(offered()) << "an empty library: a plain notice";

    FileManager::createDirectory(PhotoMigrationService::retiredLibraryDirectory());
    // The content is only the four letters "jpeg", so the offer rests on a file being there and
    // not on a readable picture.
    FileManager::writeAtomically(FileManager::join(PhotoMigrationService::retiredLibraryDirectory(), "IMG_0001.jpg"),
                                 std::string("jpeg"));
    EXPECT_TRUE(offered());
}
