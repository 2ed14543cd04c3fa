/*
 * Exercises the life of a KSApplication record from launch to exit: activation states, failure
 * counts, automatic relaunch, process assertions, alerts and launch requests. Most tests make a
 * record, give its lifecycle a process state, and then play the part of the scene or process
 * manager by calling willActivate, willActivateForSceneTransactionID and
 * didActivateForSceneTransactionID in that order, or didExitWithContext. Answers and reports that
 * involve the shell go through a models host installed in the shared KSShellServices. Such a test
 * puts null back at its end, so that its host does not serve the next one. Time moves only when
 * RunLoop::advance is called.
 */
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationModalAlertPresenting.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSApplicationWakeSchedule.h"
#include "applications/KSLaunchIntent.h"
#include "applications/KSProcessSettings.h"
#include "applications/KSStateSettings.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "base/KSApplicationTestingManager.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "connections/HostNameResolver.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSModelsHost.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSProcessAssertion.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKSApplicationDataStore.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

using KSApplicationRecordTesting::PostedNotifications;
using KSApplicationRecordTesting::profile;
using KSApplicationRecordTesting::record;
using State = KSApplicationActivationState;

constexpr const char* kNotes = "com.example.notes";

std::shared_ptr<const WKProcessState> runningState() {
    return std::make_shared<WKProcessState>(120, WKProcessTaskState::Running, WKProcessVisibility::Foreground);
}

// The scene carries the record's own main scene ID, which ties it to that application. The
// orientation is taken as a plain integer so that a test can compare it with the number later read
// from the record's state settings. The scene manager is an empty weak pointer, so the scene works
// without one here.
std::shared_ptr<WKScene> mainSceneOf(const KSApplication& application, std::uint64_t orientation = 1) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setInterfaceOrientation(static_cast<TKInterfaceOrientation>(orientation));
    return std::make_shared<WKScene>(
        application.scenes().mainSceneID(), std::string(), WKDisplayManager::sharedInstance()->mainDisplay(),
        settings, std::make_shared<WKSMutableSceneClientSettings>(),
        WKProcessManager::sharedInstance()->systemApplicationProcess(), std::weak_ptr<WKSceneManager>());
}

std::shared_ptr<const WKApplicationProcessExitContext> exitContext(WKSApplicationTerminationReason reason,
                                                                   std::uint32_t exitReason) {
    return std::make_shared<WKApplicationProcessExitContext>(reason, exitReason);
}

} // namespace

// Each row gets a new record that is forced into its starting state, so no row depends on the one
// before. Rows whose from and to are equal are reports that arrive out of order and must leave the
// state alone.
TEST(KSApplicationLifecycle, SceneReportsWalkTheActivationStatesAndRefuseWhatDoesNotFit) {
    enum class Call { WillActivate, WillDeactivate, DidDeactivate };
    struct Case {
        State from;
        Call call;
        bool eventsOnly;
        bool running;
        State to;
    };
    // The events-only flag has to match the deactivation under way: from Deactivating, a
    // didDeactivate with the flag set changes nothing, and without it the state becomes
    // Deactivated. A full deactivation may still follow an events-only one, so
    // DeactivatedEventsOnly with willDeactivate(false) goes on to Deactivating, while
    // willDeactivate(true) is refused.
    const std::vector<Case> cases = {
        {State::NotRunning, Call::WillActivate, false, true, State::Activating},
        {State::DeactivatedEventsOnly, Call::WillActivate, false, true, State::ActivatingEventsOnly},
        {State::Deactivated, Call::WillActivate, false, true, State::Activating},
        {State::Activated, Call::WillActivate, false, true, State::Activated},
        {State::Activated, Call::WillDeactivate, true, true, State::DeactivatingEventsOnly},
        {State::Activated, Call::WillDeactivate, false, true, State::Deactivating},
        {State::DeactivatingEventsOnly, Call::DidDeactivate, true, true, State::DeactivatedEventsOnly},
        {State::DeactivatedEventsOnly, Call::WillDeactivate, true, true, State::DeactivatedEventsOnly},
        {State::DeactivatedEventsOnly, Call::WillDeactivate, false, true, State::Deactivating},
        {State::Deactivating, Call::DidDeactivate, false, true, State::Deactivated},
        {State::Deactivating, Call::DidDeactivate, true, true, State::Deactivating},
        {State::Deactivated, Call::DidDeactivate, false, true, State::Deactivated},
        {State::NotRunning, Call::DidDeactivate, false, true, State::NotRunning},
        // A process that no longer runs goes straight back to not running.
        {State::Activated, Call::WillDeactivate, false, false, State::NotRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(c.from) << " call "
                                        << static_cast<int>(c.call) << " eventsOnly " << c.eventsOnly
                                        << " running " << c.running);
        const auto application = record(profile(kNotes));
        // A null process state stands for a process that is not running. It decides the last row,
        // where willDeactivate from Activated ends in NotRunning and not in Deactivating.
        application->lifecycle().setProcessState(c.running ? runningState() : nullptr);
        KSApplicationTestApi::setActivationState(*application, c.from);
        switch (c.call) {
        case Call::WillActivate:
            application->lifecycle().willActivate();
            break;
        case Call::WillDeactivate:
            application->lifecycle().willDeactivateForEventsOnly(c.eventsOnly);
            break;
        case Call::DidDeactivate:
            application->lifecycle().didDeactivateForEventsOnly(c.eventsOnly);
            break;
        }
        EXPECT_EQ(application->lifecycle().activationState(), c.to);
    }
    // Two of the refused rows must also leave a trace in the log: willActivate while Activated,
    // and an events-only willDeactivate while DeactivatedEventsOnly.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSApplication willActivate] com.example.notes; Ignoring unexpected ordering: "
        "currentActivationState=ACTIVATED"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSApplication willDeactivateForEventsOnly:] com.example.notes; Ignoring unexpected ordering: "
        "SEO=YES from currentActivationState=DEACTIVATED_EVENTS_ONLY"));
}

// The transaction ID given to willActivateForSceneTransactionID is kept as the activation token,
// and a commit counts only if it brings the same number. This keeps a late commit of an older
// scene update from marking the application active too early.
TEST(KSApplicationLifecycle, OnlyTheCommitOfTheActivationUnderWayActivatesTheRecord) {
    const auto application = record(profile(kNotes));
    application->lifecycle().setProcessState(runningState());
    // Set before the activation so that the will-activate notification reports a suspended launch.
    // The launch notification at the end must say the opposite, and the activation settings must
    // be gone by then.
    application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    // Both collectors are made before the first lifecycle call, so that they see everything posted
    // from there on.
    PostedNotifications willActivate(KSDisplayWillActivateNotification, application);
    PostedNotifications didLaunch(KSDisplayDidLaunchNotification, application);
    const auto scene = mainSceneOf(*application, 3);

    application->lifecycle().willActivate();
    ASSERT_EQ(willActivate.posted().size(), 1u);
    EXPECT_EQ(willActivate.posted()[0].userInfo()[std::string(kKSNotificationKeyDisplayIdentifier)].stringValue(),
              kNotes);
    EXPECT_TRUE(willActivate.posted()[0].userInfo()[std::string(kKSNotificationKeyDisplaySuspended)].boolValue());

    application->lifecycle().willActivateForSceneTransactionID(scene, 7);
    EXPECT_EQ(application->lifecycle()._activationToken(), 7u);
    // The orientation comes from the scene's settings, where mainSceneOf put 3.
    EXPECT_EQ(application->flagForStateSetting(kKSStateSettingStatusBarOrientation), 3);
    // A superseded update's commit changes nothing.
    application->lifecycle().didActivateForSceneTransactionID(scene, 6);
    // With token 7 stored, the commit of 6 must neither move the state on from Activating nor
    // announce a launch.
    EXPECT_EQ(application->lifecycle().activationState(), State::Activating);
    EXPECT_TRUE(didLaunch.posted().empty());

    application->lifecycle().didActivateForSceneTransactionID(scene, 7);
    EXPECT_EQ(application->lifecycle().activationState(), State::Activated);
    // The token goes back to 0 once the commit is taken, so transaction 7 is no longer the one
    // waited for.
    EXPECT_EQ(application->lifecycle()._activationToken(), 0u);
    EXPECT_TRUE(application->lifecycle()._hasActivatedOnce());
    EXPECT_TRUE(application->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost));
    EXPECT_EQ(application->_activationSettings(), nullptr);
    ASSERT_EQ(didLaunch.posted().size(), 1u);
    EXPECT_FALSE(didLaunch.posted()[0].userInfo()[std::string(kKSNotificationKeyDisplaySuspended)].boolValue());
}

// The window is measured from the first failure of a burst, and later failures do not extend it.
// Three failures at 0, 5 and 10 seconds all count.
TEST(KSApplicationLifecycle, FailedLaunchesAreCountedInAWindowThatDoesNotSlide) {
    const auto application = record(profile(kNotes));
    for (int failure = 0; failure < 3; ++failure) {
        if (failure > 0) {
            RunLoop::advance(5);
        }
        application->didExitWithContext(exitContext(WKSApplicationTerminationReason::LaunchFailed, 0));
    }
    EXPECT_EQ(KSApplicationTestApi::effectiveFailedLaunchCount(*application), 3);
    // A failed launch raises its own counter and leaves the count of exits not caused by the user
    // at 0.
    EXPECT_EQ(KSApplicationTestApi::effectiveNonUserKillExitCount(*application), 0);
    // 25 s after the first failure: the window of the burst is over.
    RunLoop::advance(15);
    // The last failure is only 15 seconds old here. A window that restarted with each failure
    // could still hold it, but the count must be 0 because the first failure is 25 seconds back.
    EXPECT_EQ(KSApplicationTestApi::effectiveFailedLaunchCount(*application), 0);
    application->didExitWithContext(exitContext(WKSApplicationTerminationReason::LaunchFailed, 0));
    // A failure after the window opens a new one and counts as 1, not as the fourth.
    EXPECT_EQ(KSApplicationTestApi::effectiveFailedLaunchCount(*application), 1);
}

// The two counters and the stored status bar follow different rules. A failed launch counts as a
// failed launch only, a voluntary exit as a non-user kill only, and a crash as both. Of the three,
// only the crash erases the stored status bar style.
TEST(KSApplicationLifecycle, OnlyAnExitThatWasNotCleanForgetsTheStoredStatusBar) {
    struct Case {
        WKSApplicationTerminationReason reason;
        std::uint32_t exitReason;
        bool forgetsStatusBar;
        int failedLaunches;
        int nonUserKillExits;
    };
    const std::vector<Case> cases = {
        {WKSApplicationTerminationReason::LaunchFailed, 0, false, 1, 0},
        {WKSApplicationTerminationReason::None, WKApplicationProcessExitReasonVoluntary, false, 0, 1},
        {WKSApplicationTerminationReason::None, WKApplicationProcessExitReasonCrash, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.exitReason));
        const auto application = record(profile(kNotes));
        // Stored under the bundle identifier and not in the record, so it would outlive the
        // process. It is written anew for each row because the crash row expects it to be erased.
        KSApplication::setDefaultValueForKeyBundleIdentifier(Value(std::int64_t{1}),
                                                             std::string(KSDefaultStatusBarStyleKey), kNotes);
        application->lifecycle().setProcessState(runningState());
        KSApplicationTestApi::setActivationState(*application, State::Activated);
        // A state setting lives only as long as the process: every row expects it to be unset
        // after the exit, whichever way the process ended.
        application->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingStatusBarHidden);
        PostedNotifications exited(KSApplicationDidExitNotification, application);

        application->didExitWithContext(exitContext(c.reason, c.exitReason));
        EXPECT_EQ(KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(KSDefaultStatusBarStyleKey, kNotes,
                                                                                    std::nullopt, std::nullopt)
                      .isNull(),
                  c.forgetsStatusBar);
        EXPECT_EQ(KSApplicationTestApi::effectiveFailedLaunchCount(*application), c.failedLaunches);
        EXPECT_EQ(KSApplicationTestApi::effectiveNonUserKillExitCount(*application), c.nonUserKillExits);
        EXPECT_EQ(application->lifecycle().activationState(), State::NotRunning);
        EXPECT_EQ(application->lifecycle().processState(), nullptr);
        EXPECT_EQ(application->flagForStateSetting(kKSStateSettingStatusBarHidden), SWSettingFlagNotSet);
        // Compared by value, since the expected context is a second object built from the same
        // reasons.
        EXPECT_EQ(*application->lifecycle()._lastExitContext(), *exitContext(c.reason, c.exitReason));
        EXPECT_EQ(exited.posted().size(), 1u);
    }
}

// Relaunching depends on three things: the application is registered for it, no process is
// running, and it has not failed too often. The first part of the test establishes the
// registration, and the table then varies the exit reason and the number of crashes before it.
TEST(KSApplicationLifecycle, AVoiceOverIPApplicationComesBackAfterAnExitUntilItFailsTooOften) {
    // The legacy behaviour is set up with both the voip background mode and the entitlement, and
    // the assertion below confirms that the record accepts the pair before anything else is
    // tested.
    ApplicationProfile voip =
        profile("com.example.voip", 2, {{"TKBackgroundModes", Value::array({"voip"})}},
                {{"com.orvane.developer.legacyvoip", true}});
    const auto application = record(voip);
    ASSERT_TRUE(application->supportsLegacyVOIPBackgroundMode());
    // Not registered yet: nothing brings it back.
    EXPECT_FALSE(application->lifecycle().shouldAutoRelaunchAfterExit());

    // A completed activation registers it.
    application->lifecycle().setProcessState(runningState());
    application->lifecycle().willActivate();
    const auto scene = mainSceneOf(*application);
    // The whole activation sequence is needed, because registration happens when the activation
    // completes and not when the process starts.
    application->lifecycle().willActivateForSceneTransactionID(scene, 1);
    application->lifecycle().didActivateForSceneTransactionID(scene, 1);
    EXPECT_TRUE(application->lifecycle().shouldAutoLaunchForVoIP());
    EXPECT_FALSE(application->lifecycle().shouldAutoRelaunchAfterExit()) << "it runs";

    struct Case {
        std::uint32_t exitReason;
        int crashesBefore;
        bool relaunches;
    };
    // The exit under test is itself counted. With 3 crashes before it, a crash is the fourth
    // failure and the application is still relaunched; with 4 before it, it is the fifth and
    // relaunching stops.
    const std::vector<Case> cases = {
        {WKApplicationProcessExitReasonMemory, 0, true},
        {WKApplicationProcessExitReasonCrash, 3, true},
        // The fifth failed launch inside the window.
        {WKApplicationProcessExitReasonCrash, 4, false},
        // It ended itself cleanly: the registration is withdrawn.
        {WKApplicationProcessExitReasonVoluntary, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exit reason " << c.exitReason << " after " << c.crashesBefore);
        // A fresh start: the failure window is over, and a suspension forgets the failures in a row.
        RunLoop::advance(KSApplicationLifecycle::kFailureWindow);
        application->lifecycle().updateProcessState(std::make_shared<WKProcessState>(
            120, WKProcessTaskState::Suspended, WKProcessVisibility::Background));
        // Ends the process again after the suspension, because a running application answers no to
        // shouldAutoRelaunchAfterExit whatever its registration says.
        application->lifecycle().updateProcessState(nullptr);
        EXPECT_EQ(application->lifecycle()._failedLaunchCountForVoIPBehaviors(), 0);
        // Registered by hand in each round, so that a row does not depend on what the previous
        // exit did to the registration. The voluntary row then shows the exit itself withdrawing
        // it.
        KSApplicationTestApi::setAutoLaunchForVoIP(*application, true);
        for (int crash = 0; crash < c.crashesBefore; ++crash) {
            application->didExitWithContext(exitContext(WKSApplicationTerminationReason::None,
                                                        WKApplicationProcessExitReasonCrash));
        }
        application->didExitWithContext(exitContext(WKSApplicationTerminationReason::None, c.exitReason));
        EXPECT_EQ(application->lifecycle().shouldAutoRelaunchAfterExit(), c.relaunches);
    }
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Application 'com.example.voip' has failed to launch too many times. Not relaunching."));
    // Still the result of the last row: the registration was withdrawn by the voluntary exit,
    // which is a different reason for not relaunching than the failure limit of the row before.
    EXPECT_FALSE(application->lifecycle().shouldAutoLaunchForVoIP());
}

// The state of a system-wide notification is shared by all records, so the test uses an ordinary
// application as the control. Suspending that one must leave the state at 1, and suspending the
// settings application must set it to 0 and post the change.
TEST(KSApplicationLifecycle, TheSettingsApplicationSuspendingTellsTheSystemItsWiFiSettingsAreHidden) {
    constexpr std::string_view kWiFiSettingsVisible = "com.orvane.wifi.settingsvisible";
    const auto notifications = SystemNotificationCenter::sharedInstance();
    notifications->setState(kWiFiSettingsVisible, 1);
    const int watch = notifications->registerCheck(std::string(kWiFiSettingsVisible));
    // Uses up whatever the new registration reports at first, so that each later check answers
    // only for a post made since the one before.
    notifications->check(watch);
    const auto suspended =
        std::make_shared<WKProcessState>(120, WKProcessTaskState::Suspended, WKProcessVisibility::Background);

    // The ordinary application has to come first. Once the settings application has been suspended
    // the state is 0, and the control could no longer expect to find 1.
    for (const std::string bundleIdentifier : {"com.example.notes", "com.orvane.Preferences"}) {
        SCOPED_TRACE(bundleIdentifier);
        const auto application = record(profile(bundleIdentifier));
        application->lifecycle().updateProcessState(runningState());
        // Suspension clears this mark for both applications, which shows that the ordinary one did
        // go through the transition even though it posted nothing.
        application->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingFinishedLaunchingFrontmost);
        application->lifecycle().updateProcessState(suspended);
        EXPECT_EQ(application->flagForStateSetting(kKSStateSettingFinishedLaunchingFrontmost), SWSettingFlagNotSet);
        const bool isSettings = bundleIdentifier == "com.orvane.Preferences";
        EXPECT_EQ(notifications->check(watch), isSettings);
        EXPECT_EQ(notifications->getState(kWiFiSettingsVisible), isSettings ? 0u : 1u);
        // Staying suspended is no new suspension.
        application->lifecycle().updateProcessState(suspended);
        EXPECT_FALSE(notifications->check(watch));
    }
}

namespace {

// The network as the launch alerts see it, and the alerts raised.
class NetworkHost final : public KSWallpaperTestModelsHost {
public:
    NetworkConditions networkConditions() override { return conditions; }
    bool showLaunchAlertForApplicationType(const std::shared_ptr<KSApplication>&, std::int32_t type) override {
        alerts.push_back(type);
        // Answers that the alert was shown, so the record sees its request as met.
        return true;
    }
    NetworkConditions conditions;
    std::vector<std::int32_t> alerts;
};

} // namespace

// The alert is raised in the course of a completed activation, from two inputs: the kinds of
// network the application has used, and the conditions the host reports at that time.
TEST(KSApplicationLifecycle, AnActivationWarnsOfNetworkUseInAirplaneModeOrOnCellularDuringACall) {
    struct Case {
        const char* name;
        std::uint32_t usage;
        KSModelsHost::NetworkConditions conditions;
        std::vector<std::int32_t> alerts;
    };
    // The conditions read, in order: airplane mode, data connection, Wi-Fi on, calls. The usage
    // bits, going by the row names, are 1 for cellular, 2 for Wi-Fi and 4 for the cell network.
    // For example, usage 1 with {false, 2, true, 1} is cellular use during a call and raises alert
    // 2, while the same use on connection 5 raises none.
    const std::vector<Case> cases{
        {"Wi-Fi use in airplane mode with Wi-Fi off", 2, {true, 0, false, 0}, {1}},
        {"Wi-Fi use in airplane mode with Wi-Fi on", 2, {true, 0, true, 0}, {}},
        {"cell network use in airplane mode", 4, {true, 0, true, 0}, {1}},
        {"cellular use during a call", 1, {false, 2, true, 1}, {2}},
        {"cellular use during a call on a connection that carries data then", 1, {false, 5, true, 1}, {}},
        {"cellular use with no call", 1, {false, 2, true, 0}, {}},
        {"the airplane alert is the only one", 1 | 4, {true, 2, true, 1}, {1}},
    };
    for (const Case& c : cases) {
        const auto host = std::make_shared<NetworkHost>();
        host->conditions = c.conditions;
        // Replaces the host of the previous row. The record asks the shared services for the
        // conditions, so the new host must be in place before the activation.
        KSShellServices::current().icons().setModelsHost(host);
        const auto application = record(profile(kNotes));
        KSApplicationTestApi::setDataUsage(*application, c.usage);
        application->lifecycle().setProcessState(runningState());
        application->lifecycle().willActivate();
        const auto scene = mainSceneOf(*application);
        application->lifecycle().willActivateForSceneTransactionID(scene, 1);
        application->lifecycle().didActivateForSceneTransactionID(scene, 1);
        // The whole list is compared, so a second alert would fail the row as well. The last row
        // meets the conditions for both kinds and may raise only the airplane one.
        EXPECT_EQ(host->alerts, c.alerts) << c.name;
    }
    KSShellServices::current().icons().setModelsHost(nullptr);
}

namespace {

// Counts what the records tell the shell of their processes.
class ProcessReportsHost final : public KSWallpaperTestModelsHost {
public:
    void applicationDidExit(const std::shared_ptr<KSApplication>& application) override {
        exited.push_back(application);
    }
    void applicationDidActivate(const std::shared_ptr<KSApplication>& application) override {
        activated.push_back(application);
    }
    std::vector<std::shared_ptr<KSApplication>> exited;
    std::vector<std::shared_ptr<KSApplication>> activated;
};

// Runs a process of the installed application (once), so that assertions can be held on it.
void runProcessOf(const ApplicationProfile& application) {
    KSApplicationRecordTesting::installOnDevice({application});
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            application.bundleIdentifier, nullptr);
    // The one already running is the answer for a second record.
    ASSERT_TRUE(process && (process->isRunning() || process->launch()));
    RunLoop::runUntilIdle();
}

std::string savedStateFolder(const std::string& bundleIdentifier) {
    return FileManager::join(FileManager::join(FileManager::homeDirectory(), "Library/Saved Application State"),
                             bundleIdentifier + ".savedState");
}

} // namespace

// Assertions, progress, background networking and, after a failed launch, the saved state all
// belong to one process and must not pass to the next. A crash keeps the saved state, so only the
// first row expects the folder to be gone.
TEST(KSApplicationLifecycle, AnExitEndsWhatBelongedToTheProcess) {
    struct Case {
        WKSApplicationTerminationReason reason;
        std::uint32_t exitReason;
        bool dropsSavedState;
    };
    const std::vector<Case> cases = {
        {WKSApplicationTerminationReason::LaunchFailed, 0, true},
        {WKSApplicationTerminationReason::None, WKApplicationProcessExitReasonCrash, false},
    };
    constexpr const char* kWeather = "com.orvane.weather";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        const auto host = std::make_shared<ProcessReportsHost>();
        KSShellServices::current().icons().setModelsHost(host);
        runProcessOf(profile(kWeather, 1));
        const auto application = record(profile(kWeather, 1));
        // The call returns something that is false on success, hence the negative assertion. The
        // folder has to exist beforehand, or its absence after the exit would prove nothing.
        ASSERT_FALSE(FileManager::createDirectory(savedStateFolder(kWeather)));
        application->lifecycle().setProcessState(runningState());
        application->lifecycle().resumeForContentAvailable();
        ASSERT_FALSE(RWSProcessAssertion::validHoldsForBundleIdentifier(kWeather).empty());
        // Progress and background networking are each turned on twice, so that one exit has to
        // clear everything and not just undo one request.
        application->setShowsProgress(true);
        application->setShowsProgress(true);
        application->network().setUsesBackgroundNetwork(true);
        application->network().setUsesBackgroundNetwork(true);
        PostedNotifications progress(KSApplicationShowsProgressChangedNotification, application);

        application->didExitWithContext(exitContext(c.reason, c.exitReason));
        EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kWeather).empty());
        EXPECT_FALSE(application->showsProgress());
        // Two requests were open, but the exit may post the change only once.
        EXPECT_EQ(progress.posted().size(), 1u);
        EXPECT_EQ(
            application->network().dataUsage() & KSApplicationNetworkUse::kDataUsageBackgroundNetworking, 0u);
        EXPECT_EQ(FileManager::isDirectory(savedStateFolder(kWeather)), !c.dropsSavedState);
        EXPECT_EQ(host->exited, std::vector<std::shared_ptr<KSApplication>>{application});
        // A new process starts with no background networking left over.
        application->network().setUsesBackgroundNetwork(true);
        application->network().setUsesBackgroundNetwork(false);
        EXPECT_EQ(
            application->network().dataUsage() & KSApplicationNetworkUse::kDataUsageBackgroundNetworking, 0u);
        // The crash row leaves the folder behind, so it is removed here and each row starts
        // without one.
        FileManager::removeItem(savedStateFolder(kWeather));
    }
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// The two effects belong to different steps of an activation. The background hold ends as soon as
// willActivate is called, while the shell hears of the activation only when the scene transaction
// commits.
TEST(KSApplicationLifecycle, ComingToTheFrontEndsABackgroundRunAndIsToldToTheShell) {
    const auto host = std::make_shared<ProcessReportsHost>();
    KSShellServices::current().icons().setModelsHost(host);
    runProcessOf(profile(kNotes));
    const auto application = record(profile(kNotes));
    application->lifecycle().setProcessState(runningState());
    application->lifecycle().resumeForContentAvailable();
    // Confirms that there is a hold to end; without it the check after willActivate could pass for
    // the wrong reason.
    ASSERT_FALSE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());

    application->lifecycle().willActivate();
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());
    const auto scene = mainSceneOf(*application);
    application->lifecycle().willActivateForSceneTransactionID(scene, 4);
    EXPECT_TRUE(host->activated.empty());
    application->lifecycle().didActivateForSceneTransactionID(scene, 4);
    EXPECT_EQ(host->activated, std::vector<std::shared_ptr<KSApplication>>{application});
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// Both marks end when the process is about to launch, without any activation.
TEST(KSApplicationLifecycle, ALaunchingProcessEndsTheNewlyInstalledAndRecentlyUpdatedMarks) {
    const auto application = record(profile(kNotes));
    KSApplicationTestApi::setNewlyInstalled(*application, true);
    application->markRecentlyUpdated();
    ASSERT_TRUE(KSApplicationTestApi::isNewlyInstalled(*application));
    // Built directly with an empty process manager, since the record only needs a process to be
    // told about. Nothing is launched, and the test delivers processWillLaunch itself.
    const auto process = std::make_shared<WKApplicationProcess>(
        WKProcessType::Application, profile(kNotes), nullptr, DispatchQueue::main(),
        std::weak_ptr<WKProcessManager>(), runningState());

    application->processWillLaunch(process);
    EXPECT_FALSE(KSApplicationTestApi::isNewlyInstalled(*application));
    EXPECT_FALSE(KSApplicationTestApi::isRecentlyUpdated(*application));
}

// Two reasons to resume share a single hold whose name lists both. Quit comes first in the name
// although it was asked for second, so the order is not that of the calls.
TEST(KSApplicationLifecycle, AQuitResumeHoldsTheProcessTenSecondsNamedWithEveryKindInForce) {
    runProcessOf(profile(kNotes));
    const auto application = record(profile(kNotes));
    application->lifecycle().setProcessState(runningState());
    application->lifecycle().resumeForContentAvailable();
    application->lifecycle().resumeToQuit();
    ASSERT_EQ(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).size(), 1u);
    EXPECT_EQ(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).front().name, "Quit, ContentAvailable");
    // The two steps bracket the ten seconds: at 9.5 the hold is still valid, and at 10.5 it has
    // ended.
    RunLoop::advance(9.5);
    EXPECT_FALSE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());
    RunLoop::advance(1);
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());
}

namespace {

// What a record asks of the shell when traffic comes for it, and the
// presenter it counts its modal alerts with.
class ResumingHost final : public KSWallpaperTestModelsHost {
public:
    // Decrementing stops at 0, so an extra decrement cannot make the next increment go unnoticed.
    // Invalidating leaves the count as it is but makes isShowingModalAlert answer false from then
    // on.
    class Presenter final : public KSApplicationModalAlertPresenting {
    public:
        void incrementModalAlertCount() override { ++count; }
        void decrementModalAlertCount() override { count = count > 0 ? count - 1 : 0; }
        bool isShowingModalAlert() const override { return !invalidated && count > 0; }
        void invalidate() override { invalidated = true; }
        int count = 0;
        bool invalidated = false;
    };
    void launchIfNotRunning(const KSLaunchIntent& intent) override { launched.push_back(intent); }
    // Makes a new presenter for each request, so the length of the list tells how often a record
    // asked for one.
    std::shared_ptr<KSApplicationModalAlertPresenting>
    modalAlertPresenterForApplication(const std::shared_ptr<KSApplication>&) override {
        presenters.push_back(std::make_shared<Presenter>());
        return presenters.back();
    }
    // Claims to have shown the alert and keeps the dismissal callback without running it. The
    // number of entries is the number of alerts shown.
    bool show32BitDeprecationAlertForApplication(const std::shared_ptr<KSApplication>&,
                                                 std::function<void()> dismissed) override {
        dismissals.push_back(std::move(dismissed));
        return true;
    }
    std::vector<KSLaunchIntent> launched;
    std::vector<std::shared_ptr<Presenter>> presenters;
    std::vector<std::function<void()>> dismissals;
};

} // namespace

// Incoming traffic does two things at once: it asks the shell for a background launch, and it
// takes a hold of its own on the process. The hold is limited to the periodic wake duration, so it
// must be gone just after that time.
TEST(KSApplicationLifecycle, TrafficForASuspendedApplicationLaunchesItAndKeepsItAwake) {
    const auto host = std::make_shared<ResumingHost>();
    KSShellServices::current().icons().setModelsHost(host);
    runProcessOf(profile(kNotes));
    const auto application = record(profile(kNotes));
    application->lifecycle().setProcessState(runningState());
    application->lifecycle().spdResumeForTrafficRequested();
    // The host only writes the request down, so the comparison covers all of the intent: the
    // identifier, the background source and the background flag.
    EXPECT_EQ(host->launched, (std::vector<KSLaunchIntent>{
                                  {.bundleIdentifier = kNotes, .source = KSLaunchSource::Background, .background = true}}));
    const auto holds = RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes);
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds.front().name, "SPD resume for incoming traffic");
    RunLoop::advance(KSApplicationWakeSchedule::kPeriodicWakeDuration + 0.1);
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// The record asks the shell for a presenter when it first needs one and then reuses it. Two
// increments and one decrement must all reach the same object and leave its count at 1.
TEST(KSApplicationLifecycle, TheModalAlertPresenterCountsWithTheRecordAndEndsWithTheProcess) {
    const auto host = std::make_shared<ResumingHost>();
    KSShellServices::current().icons().setModelsHost(host);
    const auto application = record(profile(kNotes));
    // Asked before any alert has been counted, the answer must be no.
    EXPECT_FALSE(application->isShowingModalAlert());
    application->incrementModalAlertCount();
    application->incrementModalAlertCount();
    application->decrementModalAlertCount();
    ASSERT_EQ(host->presenters.size(), 1u) << "made once";
    EXPECT_EQ(host->presenters.front()->count, 1);
    EXPECT_TRUE(application->isShowingModalAlert());

    // A process that ends with an alert up leaves none showing.
    application->didExitWithContext(exitContext(WKSApplicationTerminationReason::None, 0));
    // The count is still 1 at this point, so it is the invalidation that stops the alert from
    // showing as present.
    EXPECT_TRUE(host->presenters.front()->invalidated);
    EXPECT_FALSE(application->isShowingModalAlert());
    application->incrementModalAlertCount();
    EXPECT_EQ(host->presenters.size(), 2u) << "the next process gets a new one";
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// The warning is for an executable without a 64-bit architecture on a device that has one. When it
// was last shown is kept in the application's data store, which lets the date outlast each
// process.
TEST(KSApplicationLifecycle, AThirtyTwoBitApplicationIsWarnedAtItsFirstActivationAndAfterAMonth) {
    const auto host = std::make_shared<ResumingHost>();
    KSShellServices::current().icons().setModelsHost(host);
    DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
    // Works on a copy of the device's profile, which has to be set again for the new capability to
    // take effect. It is done before the records are made.
    device.capabilities.set("arm64", Value(true));
    SimulatedDevice::sharedInstance()->setProfile(device);
    ApplicationProfile old = profile(kNotes);
    old.executableArchitectures = {"armv7"};
    ApplicationProfile fat = profile("com.example.fat");
    fat.executableArchitectures = {"armv7", "arm64"};
    const auto application = record(old);
    const auto modern = record(fat);
    // Goes through a whole activation and then an exit, so the next call on the same record starts
    // again from not running. Without the exit, a second willActivate would find the record
    // Activated and be ignored.
    auto activate = [](const std::shared_ptr<KSApplication>& record) {
        record->lifecycle().setProcessState(runningState());
        record->lifecycle().willActivate();
        const auto scene = mainSceneOf(*record);
        record->lifecycle().willActivateForSceneTransactionID(scene, 1);
        record->lifecycle().didActivateForSceneTransactionID(scene, 1);
        record->didExitWithContext(exitContext(WKSApplicationTerminationReason::None, 0));
    };
    activate(modern);
    EXPECT_TRUE(host->dismissals.empty()) << "an executable with the 64-bit mode";
    activate(application);
    ASSERT_EQ(host->dismissals.size(), 1u);
    // The dismissal callback has not been run, so the date must be stored when the alert is shown,
    // not when it is acknowledged.
    const Value stored = WKSApplicationDataStore::storeForApplication(kNotes)->objectForKey(
        KSApplication32DeprecationAcknowledgementDateKey);
    EXPECT_TRUE(stored.isDate()) << "the date it was shown is kept";
    activate(application);
    EXPECT_EQ(host->dismissals.size(), 1u) << "not again within the month";
    // One second past the interval, counted from the stored date, is enough for the next
    // activation to warn again.
    RunLoop::advance(KSApplication::k32BitDeprecationAlertInterval + 1);
    activate(application);
    EXPECT_EQ(host->dismissals.size(), 2u);
    KSShellServices::current().icons().setModelsHost(nullptr);
}

namespace {

// A car session that launches every application by one policy, and what the records launched.
class CarHost final : public KSWallpaperTestModelsHost {
public:
    std::optional<CarLaunchPolicy> carLaunchPolicyForApplicationContext(const KSApplication&,
                                                                       const std::shared_ptr<Object>&) override {
        return policy;
    }
    // Counts the request before answering, so an attempt refused because the assistant is off
    // still shows up as 1.
    bool activateAssistantForCarLaunch(const std::shared_ptr<KSApplication>&, const CarLaunchPolicy&) override {
        ++assistantLaunches;
        return assistantEnabled;
    }
    void launch(const KSLaunchIntent& intent) override { activated.push_back(intent); }
    std::optional<CarLaunchPolicy> policy;
    bool assistantEnabled = true;
    int assistantLaunches = 0;
    std::vector<KSLaunchIntent> activated;
};

} // namespace

// An icon tapped on the car screen is handled if at least one allowed way of launching succeeds.
// The policy is looked up through the host, and a launch on the screen is seen as an intent with
// the car as its source.
TEST(KSApplicationLifecycle, ACarIconLaunchesOnlyWhatItsPolicyAllowsOnTheCar) {
    const KSLeafIcon icon(kNotes, std::string(kNotes));
    struct Case {
        const char* what;
        std::optional<KSModelsHost::CarLaunchPolicy> policy;
        bool assistantEnabled;
        bool handled;
        bool activated;
        int assistantLaunches;
        SWSettingFlag fromAssistant;
    };
    // The three flags of a policy stand for the assistant, the car screen and the media service.
    // With {true, true, false} both ways are used: the assistant is asked once, and the
    // application is also launched on the screen, with the from-assistant setting at an explicit
    // No. With {true, false, false} and the assistant off, the one attempt fails and the tap is
    // not handled.
    const std::vector<Case> cases{
        {"no policy", std::nullopt, true, false, false, 0, SWSettingFlagNotSet},
        {"neither the car screen nor the media service", KSModelsHost::CarLaunchPolicy{false, false, false}, true,
         false, false, 0, SWSettingFlagNotSet},
        {"on the car screen", KSModelsHost::CarLaunchPolicy{false, true, false}, true, true, true, 0,
         SWSettingFlagNotSet},
        {"through the media service", KSModelsHost::CarLaunchPolicy{false, false, true}, true, true, true, 0,
         SWSettingFlagNotSet},
        {"through the assistant only", KSModelsHost::CarLaunchPolicy{true, false, false}, true, true, false, 1,
         SWSettingFlagNotSet},
        {"through the assistant and on the screen", KSModelsHost::CarLaunchPolicy{true, true, false}, true, true, true,
         1, SWSettingFlagNo},
        {"the assistant turned off", KSModelsHost::CarLaunchPolicy{true, false, false}, false, false, false, 1,
         SWSettingFlagNotSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto host = std::make_shared<CarHost>();
        host->policy = c.policy;
        host->assistantEnabled = c.assistantEnabled;
        KSShellServices::current().icons().setModelsHost(host);
        const auto application = record(profile(kNotes));
        EXPECT_EQ(application->iconLaunchFromLocationContext(icon, KSIconLocation::CarDisplay, nullptr), c.handled);
        const KSLaunchIntent onTheCar{
            .bundleIdentifier = kNotes, .source = KSLaunchSource::CorvidScreen, .leafIdentifier = kNotes};
        EXPECT_EQ(host->activated, c.activated ? std::vector<KSLaunchIntent>{onTheCar} : std::vector<KSLaunchIntent>{});
        EXPECT_EQ(host->assistantLaunches, c.assistantLaunches);
        EXPECT_EQ(application->flagForActivationSetting(kKSAppActivationSettingFromCorvid), SWSettingFlagNotSet)
            << "the launch says where it comes from, not the record";
        // No and NotSet are different values here: No is expected only where the assistant and the
        // screen launch go together.
        EXPECT_EQ(application->flagForActivationSetting(kKSAppActivationSettingFromAssistant), c.fromAssistant);
    }
    // This host has no policy, which on the car screen would refuse the launch. From the dock the
    // policy must not matter, and the intent names the home screen as its source.
    const auto host = std::make_shared<CarHost>();
    KSShellServices::current().icons().setModelsHost(host);
    EXPECT_TRUE(record(profile(kNotes))->iconLaunchFromLocationContext(icon, KSIconLocation::Dock, nullptr));
    EXPECT_EQ(host->activated, (std::vector<KSLaunchIntent>{{.bundleIdentifier = kNotes,
                                                             .source = KSLaunchSource::HomeScreen,
                                                             .leafIdentifier = kNotes}}))
        << "anywhere else the icon just opens the application";
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// The trace point is emitted only while a performance test has a name. The name itself does not
// fit the numeric arguments, so it is identified by its hash, its length and its first bytes.
TEST(KSApplicationLifecycle, ALaunchDuringAPerformanceTestCarriesTheTestsName) {
    const auto application = record(profile(kNotes));
    const auto sink = KSShellServices::current().base().tracePointSink();
    // The sink is shared and may already hold codes from earlier work, so the test compares
    // against this count and not against zero.
    const std::size_t before = sink->emittedCodes().size();
    application->markUserLaunchInitiationTime();
    EXPECT_EQ(sink->emittedCodes().size(), before) << "no test running";
    const std::string name = "LaunchNotesFromTheDock";
    KSShellServices::current().base().applicationTestingManager()->setCurrentTestName(name);
    application->markUserLaunchInitiationTime();
    ASSERT_EQ(sink->emittedCodes().size(), before + 1);
    EXPECT_EQ(sink->emittedCodes().back(), 0x24000005u);
    const KSTracePointSink::Arguments arguments = sink->emittedArguments().back();
    // The hash is computed here because std::hash may give different values on different
    // platforms. The length that follows is 22 for this name.
    EXPECT_EQ(arguments[0], std::hash<std::string>{}(name));
    EXPECT_EQ(arguments[1], name.size());
    std::uint32_t first = 0;
    // Copying the bytes the same way gives the expected number in the byte order of the machine.
    // It reads four bytes, so the name must be at least that long.
    std::memcpy(&first, name.data(), sizeof first);
    EXPECT_EQ(arguments[2], first) << "the name's first bytes";
}

namespace {

// The data connection the telephony reports.
class ConnectionHost final : public KSWallpaperTestModelsHost {
public:
    // Airplane mode is off, Wi-Fi is on and there is no call, so the connection is the one
    // condition that changes between rows.
    NetworkConditions networkConditions() override { return {false, connection, true, 0}; }
    std::int32_t connection = 0;
};

} // namespace

// The domains come from the application's info dictionary. Both conditions are needed: a cellular
// connection of a suitable kind, and a system application.
TEST(KSApplicationLifecycle, OnACellularLinkASystemApplicationsDomainsAreLookedUpBeforeItStarts) {
    const auto host = std::make_shared<ConnectionHost>();
    KSShellServices::current().icons().setModelsHost(host);
    // The number 7 is there to show that an entry which is not a string is skipped, while the
    // names on either side of it are still looked up.
    const Value domains(Value::Array{Value("news.example.org"), Value(7), Value("img.example.org")});
    const auto system = record(profile("com.orvane.news", 1, {{"KSDomainsToPreheat", domains}}));
    const auto user = record(profile("com.example.news", 2, {{"KSDomainsToPreheat", domains}}));
    struct Case {
        std::int32_t connection;
        const std::shared_ptr<KSApplication>& application;
        std::vector<std::string> lookedUp;
    };
    // The user application is tried on connection 2, the same one that makes the system
    // application look its domains up, so the kind of application alone explains the empty result.
    for (const Case& c : {Case{0, system, {}}, Case{8, system, {}}, Case{2, user, {}},
                          Case{2, system, {"news.example.org", "img.example.org"}}}) {
        SCOPED_TRACE(c.connection);
        // The resolver's list covers all lookups so far and is not cleared between rows.
        // Remembering its length lets each row look only at the names added after it.
        const std::size_t before = HostNameResolver::lookedUpHostNames().size();
        host->connection = c.connection;
        c.application->preHeatDataLinkIfNecessary();
        RunLoop::runUntilIdle();
        const std::vector<std::string> all = HostNameResolver::lookedUpHostNames();
        std::vector<std::string> now(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        // Both sides are sorted, so the row checks which names were looked up and how many times,
        // but not in what order.
        std::sort(now.begin(), now.end());
        std::vector<std::string> expected = c.lookedUp;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(now, expected);
    }
    KSShellServices::current().icons().setModelsHost(nullptr);
}
