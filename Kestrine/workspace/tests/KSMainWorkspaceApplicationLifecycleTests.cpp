/*
 * Follows application records through the workspace from launch to exit, and checks what the
 * workspace does next: relaunch, repair the layout, or nothing. Processes are launched, crashed or
 * killed through the process manager, and the run loop delivers the consequences to the records. A
 * watcher collects the states and notifications of one record so that a test can compare whole
 * sequences and not just final values. The later tests build their own devices to cover the
 * multitasking switch, event focus, the setup application and repeated exits of a side
 * application. In tests that boot a shell, the applications are installed first and their records
 * fetched from the registry.
 */
#include "assistant/KSCommandTabControllerTestApi.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSProcessSettings.h"
#include "applications/KSStateSettings.h"
#include "assistant/KSCommandTabController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalSetupDefaults.h"
#include "notifications/KSNotificationCenterController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "update/KSSetupManager.h"
#include "workspace/KSAppExitedWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSUINotificationNames.h"
#include "praxwarden/PWProfileConnection.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using State = KSApplicationActivationState;

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";
constexpr const char* kVoIP = "com.example.voip";
constexpr const char* kPhone = "com.example.phone";

// A voice-over-IP application that registers for relaunch when it activates.
ApplicationProfile voipApplication(const std::string& bundleIdentifier, bool crashesForMemory) {
    // Starts from the standard test profile. The info dictionary is copied out, extended and
    // stored back, which keeps the entries that the profile already had.
    ApplicationProfile profile = KSTestDevice::application(bundleIdentifier);
    Value::Dictionary info = profile.infoDictionary.dictionaryValue();
    info["TKBackgroundModes"] = Value::array({"voip"});
    profile.infoDictionary = Value(std::move(info));
    profile.entitlements = Value({{"com.orvane.developer.legacyvoip", true}});
    // This decides which relaunch route a crash takes. When it is true the exit looks like a kill
    // for memory and the application waits in the timer's queue; when it is false the application
    // is relaunched by an event right after the exit.
    profile.behavior.crashIsMemoryKill = crashesForMemory;
    return profile;
}

// What one application record announces, in order: its activation states
// and its display notifications (the suspended flag when there is one).
class RecordWatch {
public:
    // The blocks capture this object, so a watch must stay alive while they are registered. It
    // hears just what is announced after its construction, which is why tests create it either
    // before a launch or after it, depending on what they want to see.
    explicit RecordWatch(const std::shared_ptr<KSApplication>& application) : _application(application) {
        _observe(KSApplicationActivationStateDidChangeNotification, [this](const Notification&) {
            // The state is read from the record when the notification arrives. A sequence is
            // captured correctly because each change is announced while its state is still in
            // force.
            states.push_back(_application->lifecycle().activationState());
        });
        for (const auto name : {KSDisplayWillActivateNotification, KSDisplayDidDeactivateNotification,
                                KSDisplayDidLaunchNotification, KSApplicationDidExitNotification}) {
            _observe(name, [this](const Notification& notification) {
                // The flag is optional, so three forms are possible: "Name YES" when suspended,
                // "Name NO" when not, and the bare name when the notification does not carry it.
                const Value& suspended = notification.userInfo()[std::string(kKSNotificationKeyDisplaySuspended)];
                notices.push_back(notification.name() +
                                  (suspended.isBoolean() ? (suspended.boolValue() ? " YES" : " NO") : ""));
            });
        }
    }
    ~RecordWatch() {
        // The observers refer to this object, so they have to be removed before it goes away.
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token.get());
        }
    }

    std::vector<State> states;
    std::vector<std::string> notices;

private:
    void _observe(std::string_view name, std::function<void(const Notification&)> block) {
        // Passing the application as the notification's object restricts the watch to that record.
        // Without it, events of other applications would mix into the sequences.
        _tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(std::string(name), _application,
                                                                                  nullptr, std::move(block)));
    }

    std::shared_ptr<KSApplication> _application;
    std::vector<std::shared_ptr<Object>> _tokens;
};

class KSMainWorkspaceApplicationLifecycleTests : public ::testing::Test {
protected:
    KSTestShell shell;
    void SetUp() override {
        // Four applications are installed: two plain ones and two with the voice-over-IP profile.
        // The last two differ in whether their crash is reported as a kill for memory.
        registry = KSTestDevice::install({KSTestDevice::application(kNotes), KSTestDevice::application(kMaps),
                                          voipApplication(kVoIP, true), voipApplication(kPhone, false)},
                                         false);
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
        notes = registry->applicationWithBundleIdentifier(kNotes);
        maps = registry->applicationWithBundleIdentifier(kMaps);
    }

    // Activates the application through the workspace and runs the
    // transition to its end; answers the activation results.
    std::vector<std::int64_t> activate(const std::shared_ptr<KSApplication>& application) {
        // The callback writes into this local vector by reference, so the run loop is advanced
        // before the function returns. An empty result would mean that the launch never reported.
        std::vector<std::int64_t> results;
        EXPECT_TRUE(KSTestLaunch(
            application, {}, [&results](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                results.push_back(error ? static_cast<std::int64_t>(error->code()) : 0);
            }));
        RunLoop::advance(5);
        return results;
    }

    std::shared_ptr<WKScene> sceneOf(const std::string& identifier) const {
        return WKSceneManager::sharedInstance()->sceneWithIdentifier(identifier);
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSApplication> notes;
    std::shared_ptr<KSApplication> maps;
};

} // namespace

TEST_F(KSMainWorkspaceApplicationLifecycleTests, AnActivatedApplicationLaunchesActivatesGoesHomeAndExits) {
    // Created before the launch so that the first state, Activating, is recorded.
    RecordWatch watch(notes);
    EXPECT_EQ(activate(notes), std::vector<std::int64_t>{0});

    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->settings()->isBackgrounded());
    ASSERT_NE(notes->process(), nullptr);
    // The record and the scene learn of the process separately, so the test makes sure that they
    // ended up with the same one.
    EXPECT_EQ(notes->process(), scene->clientProcess());
    EXPECT_TRUE(notes->isRunning());
    EXPECT_EQ(notes->pid(), scene->clientProcess()->pid());
    EXPECT_EQ(watch.states, (std::vector<State>{State::Activating, State::Activated}));
    EXPECT_EQ(watch.notices, (std::vector<std::string>{"KSDisplayWillActivateNotification NO",
                                                       "KSDisplayDidLaunchNotification NO"}));
    // This mark belongs to the current run of the application. The crash below clears it again.
    EXPECT_TRUE(notes->lifecycle()._hasActivatedOnce());
    EXPECT_TRUE(notes->lifecycle().hasBeenFrontmost());
    EXPECT_TRUE(notes->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost));

    // Both lists are emptied between phases, so each comparison covers one step of the life cycle
    // and the expected sequences stay short.
    watch.states.clear();
    watch.notices.clear();
    // Going home puts the application in the background and keeps its process. The deactivation
    // notice has no YES or NO because it does not carry the suspended flag.
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(5);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_EQ(watch.states, (std::vector<State>{State::Deactivating, State::Deactivated}));
    EXPECT_EQ(watch.notices, std::vector<std::string>{"KSDisplayDidDeactivateNotification"});
    EXPECT_FALSE(notes->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost));

    watch.states.clear();
    watch.notices.clear();
    notes->process()->crash();
    RunLoop::advance(1);
    // The application was already deactivated when it crashed, so it goes straight to NotRunning
    // without passing through Deactivating a second time.
    EXPECT_EQ(watch.states, std::vector<State>{State::NotRunning});
    EXPECT_EQ(watch.notices, std::vector<std::string>{"KSApplicationDidExitNotification"});
    EXPECT_EQ(notes->process(), nullptr);
    EXPECT_EQ(notes->lifecycle().processState(), nullptr);
    EXPECT_FALSE(notes->lifecycle()._hasActivatedOnce());
    ASSERT_NE(notes->lifecycle()._lastExitContext(), nullptr);
    // The exit reason is a set of bits, so the crash bit is masked out and other bits may be set
    // beside it.
    EXPECT_NE(notes->lifecycle()._lastExitContext()->exitReason() & WKApplicationProcessExitReasonCrash, 0u);
    // A crash is an exit the user did not cause, and not a clean one.
    EXPECT_EQ(KSApplicationTestApi::effectiveNonUserKillExitCount(*notes), 1);
    EXPECT_EQ(KSApplicationTestApi::effectiveFailedLaunchCount(*notes), 1);

    // The record can be brought back after its exit.
    watch.states.clear();
    EXPECT_EQ(activate(notes), std::vector<std::int64_t>{0});
    EXPECT_EQ(watch.states, (std::vector<State>{State::Activating, State::Activated}));
}

TEST_F(KSMainWorkspaceApplicationLifecycleTests, AnExitDuringTheLaunchLeavesTheRecordNotRunningWithTheFailureCounted) {
    // One launch of this application is made to fail. The activation then reports error code 1
    // where a successful one reports 0.
    WKProcessManager::sharedInstance()->failNextLaunchesForBundleIdentifier(1, kMaps);
    RecordWatch watch(maps);
    EXPECT_EQ(activate(maps), std::vector<std::int64_t>{1});
    EXPECT_EQ(maps->lifecycle().activationState(), State::NotRunning);
    EXPECT_EQ(maps->process(), nullptr);
    ASSERT_NE(maps->lifecycle()._lastExitContext(), nullptr);
    EXPECT_EQ(maps->lifecycle()._lastExitContext()->terminationReason(),
              WKSApplicationTerminationReason::LaunchFailed);
    // The two counters are kept apart. An exit during the launch raises the failed launches and
    // leaves the exits at 0, whereas the crash in the preceding test raised both to 1.
    EXPECT_EQ(KSApplicationTestApi::effectiveFailedLaunchCount(*maps), 1);
    EXPECT_EQ(KSApplicationTestApi::effectiveNonUserKillExitCount(*maps), 0);
    // Notices may precede the exit, so just the last one is compared. The count on the next line
    // makes sure that the launch was not announced as successful.
    EXPECT_EQ(watch.notices.back(), "KSApplicationDidExitNotification");
    EXPECT_EQ(std::ranges::count(watch.notices, "KSDisplayDidLaunchNotification NO"), 0);
}

TEST_F(KSMainWorkspaceApplicationLifecycleTests, AProcessLaunchedInTheBackgroundIsAnnouncedAsSuspendedAndDoesNotActivate) {
    RecordWatch watch(notes);
    // The process is created directly through the process manager, without an activation request.
    // The record still has to adopt it.
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(kNotes, nullptr);
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->launch());
    RunLoop::advance(5);
    EXPECT_EQ(notes->process(), process);
    EXPECT_EQ(notes->pid(), process->pid());
    // The activation state says nothing about having a process: it remains NotRunning while the
    // record holds a live process and its pid.
    EXPECT_EQ(notes->lifecycle().activationState(), State::NotRunning);
    EXPECT_EQ(watch.notices, std::vector<std::string>{"KSDisplayDidLaunchNotification YES"});
    EXPECT_FALSE(notes->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost));
}

TEST_F(KSMainWorkspaceApplicationLifecycleTests, OcclusionInTheForegroundDeactivatesForEventsOnlyAndItsEndActivatesAgain) {
    activate(notes);
    const auto scene = sceneOf(kNotes);
    ASSERT_NE(scene, nullptr);
    // The watch starts after the activation, so the states of the launch itself are not in the
    // list.
    RecordWatch watch(notes);
    // Two updates before the first commit: each commit consumes its own.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setOccluded(true); });
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) { settings.setOccluded(false); });
    RunLoop::advance(1);
    // Losing events has states of its own, separate from a real deactivation. The way back ends in
    // the ordinary Activated state, since there is no separate final state for events.
    EXPECT_EQ(watch.states, (std::vector<State>{State::DeactivatingEventsOnly, State::DeactivatedEventsOnly,
                                                State::ActivatingEventsOnly, State::Activated}));

    // Occlusion that the scene ignores changes nothing.
    watch.states.clear();
    // The reason to ignore occlusion is added in the same update that occludes the scene, so the
    // two take effect together.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) {
        settings.addIgnoreOcclusionReason("test");
        settings.setOccluded(true);
    });
    RunLoop::advance(1);
    EXPECT_TRUE(watch.states.empty());
    EXPECT_EQ(notes->lifecycle().activationState(), State::Activated);
}

TEST_F(KSMainWorkspaceApplicationLifecycleTests, AnApplicationKilledForMemoryIsRelaunchedByTheTimerOnlyWithoutAProcess) {
    // The rounds differ in whether a process appears while the application waits in the queue. The
    // timer has to empty the queue in both, but may launch the application only in the first.
    for (const bool startedMeanwhile : {false, true}) {
        SCOPED_TRACE(startedMeanwhile);
        const auto voip = registry->applicationWithBundleIdentifier(kVoIP);
        ASSERT_NE(voip, nullptr);
        const auto workspace = KSShellServices::current().workspace().mainWorkspace();
        EXPECT_EQ(activate(voip), std::vector<std::int64_t>{0});
        ASSERT_TRUE(voip->lifecycle().shouldAutoLaunchForVoIP());
        ASSERT_NE(voip->process(), nullptr);

        // A kill without a termination reason must not put the application in the queue. It serves
        // as the contrast to the crash below, which this profile reports as a kill for memory.
        voip->process()->killForReasonAndReportWithDescriptionCompletion(WKSApplicationTerminationReason::None, false,
                                                                         "test", nullptr);
        RunLoop::advance(1);
        EXPECT_TRUE(workspace->_applicationsToRelaunch().empty()) << "killed, not for memory";

        EXPECT_EQ(activate(voip), std::vector<std::int64_t>{0});
        voip->process()->crash();
        RunLoop::advance(1);
        ASSERT_EQ(workspace->_applicationsToRelaunch(), std::vector<std::shared_ptr<KSApplication>>{voip});
        EXPECT_TRUE(workspace->_isRelaunchTimerScheduled());

        // Memory pressure holds the relaunch back; relief lets it go on.
        NotificationCenter::defaultCenter()->post(std::string(KSMemoryPressureUnderPressureNotification), nullptr);
        EXPECT_FALSE(workspace->_isRelaunchTimerScheduled());
        // More than a whole interval passes under pressure. The application must still be queued
        // afterwards, which shows that the timer was really stopped and that its entry was not
        // dropped with it.
        RunLoop::advance(KSMainWorkspace::kRelaunchInterval + 1);
        EXPECT_EQ(workspace->_applicationsToRelaunch().size(), 1u);
        NotificationCenter::defaultCenter()->post(std::string(KSMemoryPressureReturnedToNormalNotification), nullptr);
        EXPECT_TRUE(workspace->_isRelaunchTimerScheduled());

        std::shared_ptr<WKApplicationProcess> started;
        if (startedMeanwhile) {
            // This process is started behind the queue's back. The application stays queued, so it
            // is the timer's own check that must notice the process.
            started =
                WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                    kVoIP, nullptr);
            ASSERT_TRUE(started->launch());
            RunLoop::advance(1);
        }
        // Relief started a new wait, so one full interval from there is enough for the timer to
        // fire. In the second round one extra unit has already passed while the process launched.
        RunLoop::advance(KSMainWorkspace::kRelaunchInterval);
        EXPECT_TRUE(workspace->_applicationsToRelaunch().empty());
        EXPECT_FALSE(workspace->_isRelaunchTimerScheduled());
        // Firing the timer only begins the relaunch. The run loop has to go on for the process and
        // its scene to appear.
        RunLoop::advance(5);
        // The relaunch launched it in the background, and only when it had no process.
        ASSERT_NE(voip->process(), nullptr);
        if (startedMeanwhile) {
            // The process must be the very one the test started. A different one would mean that
            // the timer launched the application again.
            EXPECT_EQ(voip->process(), started);
        } else {
            const auto scene = sceneOf(kVoIP);
            ASSERT_NE(scene, nullptr);
            EXPECT_TRUE(scene->settings()->isBackgrounded());
        }
    }
}

TEST_F(KSMainWorkspaceApplicationLifecycleTests, AnApplicationThatWantsToComeBackIsRelaunchedInTheBackgroundAfterItsCrash) {
    const auto phone = registry->applicationWithBundleIdentifier(kPhone);
    EXPECT_EQ(activate(phone), std::vector<std::int64_t>{0});
    // Kept for comparison, because after the relaunch the record holds another process.
    const auto crashed = phone->process();
    crashed->crash();
    RunLoop::advance(5);
    // The queue stays empty because this crash is not reported as a kill for memory. The relaunch
    // happens well within the advance above and does not wait for the timer.
    EXPECT_TRUE(KSShellServices::current().workspace().mainWorkspace()->_applicationsToRelaunch().empty());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("com.example.phone wants to be auto-relaunched after exiting"));
    // The relaunch event ran and launched it again, in the background.
    ASSERT_NE(phone->process(), nullptr);
    EXPECT_NE(phone->process(), crashed);
    const auto scene = sceneOf(kPhone);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
}

TEST(KSMainWorkspaceTrellis, FollowsThePreferenceAndTheProfilesAndSendsTheSideApplicationAway) {
    KSTestDevice::install({KSTestDevice::application(kNotes, true)}, true);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    EXPECT_TRUE(workspace->isTrellisEnabled());
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSTrellisEnabledStateChangedNotification), nullptr, nullptr,
        [&changes](const Notification&) { ++changes; });

    // The change of preference reaches the workspace through the run loop and is announced once.
    // Over the whole test the counter goes 0, 1, 1, 2.
    UserDefaults::forDomain("com.orvane.kestrine")->setObjectForKey(Value(false), "trellisEnabled");
    RunLoop::advance(1);
    EXPECT_FALSE(workspace->isTrellisEnabled());
    EXPECT_EQ(changes, 1);
    // One request, made to take a side application off the screen.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Executing request").size(), 1u);

    // The preference back on, but a profile forbids multitasking.
    PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No,
                                                                             PWFeatureMultitaskingAllowed);
    // The preference and the profile must both allow the feature. Turning the preference on
    // changes nothing while the profile forbids it, and since the combined answer stays false
    // there is no further notification.
    UserDefaults::forDomain("com.orvane.kestrine")->setObjectForKey(Value(true), "trellisEnabled");
    RunLoop::advance(1);
    EXPECT_FALSE(workspace->isTrellisEnabled());
    EXPECT_EQ(changes, 1);
    // Lifting the restriction takes effect at once, without advancing the run loop. The preference
    // is already on, so the combined answer becomes true.
    PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::Unset,
                                                                             PWFeatureMultitaskingAllowed);
    EXPECT_TRUE(workspace->isTrellisEnabled());
    EXPECT_EQ(changes, 2);
    RunLoop::advance(1);
    // The count is still 1: switching the feature on does not need a request, as there is no side
    // application to send away.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Executing request").size(), 1u);
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(KSMainWorkspaceEventFocus, TheShellKeepsTheMainDisplaysEventsWhileOneOfItsSurfacesIsUp) {
    KSTestShell shell;
    KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes});
    RunLoop::advance(1);
    const auto focus = RWSEventFocusManager::sharedInstance();
    EXPECT_FALSE(focus->systemAppControlsFocusOnMainDisplay());
    struct Case {
        bool notificationCenter;
        bool commandTab;
        bool shellKeepsFocus;
    };
    // The cases run in order on one shell, and each sets both surfaces explicitly. The second one
    // therefore dismisses the notification center that the first presented, and the last shows
    // that focus is given back once neither is up.
    for (const Case& c : std::vector<Case>{{true, false, true}, {false, true, true}, {false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.notificationCenter << c.commandTab);
        const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
        if (c.notificationCenter) {
            // Presented without animation, so that the check can follow directly without advancing
            // the run loop.
            notificationCenter->presentAnimatedCompletion(false, nullptr);
        } else {
            notificationCenter->dismissAnimated(false);
        }
        KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(),
                                                  c.commandTab);
        // The focus is worked out again here from whichever surfaces are up at this moment, so the
        // call must come after both have been set.
        KSWorkspaceUpdateFrontmostApplicationEventPort();
        EXPECT_EQ(focus->systemAppControlsFocusOnMainDisplay(), c.shellKeepsFocus);
    }
}

TEST(KSMainWorkspaceSetup, TheSetupApplicationIsFlaggedForRelaunchUntilSetupIsOver) {
    const std::string setupIdentifier(KSSetupManager::kSetupApplicationBundleIdentifier);
    const auto registry = KSTestDevice::install({KSTestDevice::application(setupIdentifier)}, false);
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace()));
    ASSERT_TRUE(KSShellServices::current().update().setupManager()->updateInSetupMode());
    const auto setup = registry->applicationWithBundleIdentifier(setupIdentifier);
    int completions = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSSetupGreetelCompletedNotification), nullptr, nullptr,
        [&completions](const Notification&) { ++completions; });

    // The order matters: setup is first pending and then over. The second round continues from
    // what the first one left behind.
    for (const bool setupDone : {false, true}) {
        SCOPED_TRACE(setupDone);
        KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(setupDone);
        auto process = setup->process();
        // In the first round there is no process and one is launched directly. In the second the
        // process left by the relaunch is used, so it is the relaunched application that crashes
        // last.
        if (!process) {
            process =
                WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                    setupIdentifier, nullptr);
            ASSERT_TRUE(process->launch());
            RunLoop::advance(5);
        }
        // Set again in each round because the flag is gone by the end of the round before. It must
        // also be cleared in the round where no relaunch takes place.
        setup->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
        process->crash();
        RunLoop::advance(5);
        EXPECT_EQ(setup->lifecycle().activationState(), State::NotRunning);
        // While setup is pending the crash leaves setup mode on and announces nothing. In the
        // second round the mode ends and the completion is announced once, so the counter goes
        // from 0 to 1.
        EXPECT_EQ(KSShellServices::current().update().setupManager()->isInSetupMode(), !setupDone);
        EXPECT_EQ(completions, setupDone ? 1 : 0);
        // While setup is pending it comes back (here suspended, as asked), and
        // the relaunch leaves its settings clear; once setup is over it stays gone.
        EXPECT_EQ(setup->process() != nullptr, !setupDone);
        EXPECT_FALSE(setup->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting));
        EXPECT_FALSE(setup->boolForActivationSetting(kKSAppActivationSettingSuspended));
    }
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Flagging com.orvane.mauvelgreetel for relaunch"));
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSMainWorkspaceApplicationLifecycleTests, AnApplicationThatCrashesInTheForegroundGivesTheScreenBackToTheHomeScreen) {
    EXPECT_EQ(activate(notes), std::vector<std::int64_t>{0});
    // The layout the activation led to.
    const auto layoutController = KSSceneManagerCoordinator::mainDisplaySceneManager()->layoutController();
    // The layout is put in place by hand, with the application as its primary element, so that the
    // crash has something to repair.
    layoutController->setLayoutState(std::make_shared<KSLayoutState>(
        std::vector{KSLayoutElement::elementWithDescriptorRole(*KSWorkspaceApplication::entityForApplication(notes),
                                                               KSLayoutRole::Primary)},
        TKInterfaceOrientation::Portrait));

    notes->process()->crash();
    RunLoop::advance(5);
    // The repair took the application off the layout, without animation, back to the home screen.
    EXPECT_EQ(layoutController->layoutState()->elementWithIdentifier(kNotes), nullptr);
    // The repair runs as a transaction of its own, and it must have finished without leaving
    // anything current.
    EXPECT_EQ(KSShellServices::current().workspace().mainWorkspace()->currentTransaction(), nullptr);

    // An application in the background that crashes changes nothing on screen.
    EXPECT_EQ(activate(maps), std::vector<std::int64_t>{0});
    ASSERT_TRUE(KSWorkspaceActivateKestrine());
    RunLoop::advance(5);
    // The application is present in this layout, but in an inactive role. That makes it a stricter
    // case than a layout without it: an exit must not trigger a repair merely because the
    // identifier is found.
    const auto layout = std::make_shared<KSLayoutState>(
        std::vector{KSLayoutElement::elementWithDescriptorRole(*KSWorkspaceApplication::entityForApplication(maps),
                                                               KSLayoutRole::ExternalInactivePrimary)},
        TKInterfaceOrientation::Portrait);
    layoutController->setLayoutState(layout);
    maps->process()->crash();
    RunLoop::advance(5);
    // The comparison is by identity, so even replacing the layout with an equal one would fail.
    EXPECT_EQ(layoutController->layoutState(), layout);
}

TEST(KSApplicationSideExits, TwoExitsOfTheSideApplicationInAShortWhileTakeItOffTheSide) {
    const auto registry = KSTestDevice::install({KSTestDevice::application(kNotes, true)}, true);
    const auto notes = registry->applicationWithBundleIdentifier(kNotes);
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    // The application is made the side application directly in the scene manager's state. No shell
    // is booted here, and the exits are handed to the record without a real process.
    auto side = KSSideAppState::initialState();
    side->setSideAppIdentifier(kNotes);
    sceneManager->setSideAppState(side);
    const auto crash = std::make_shared<WKApplicationProcessExitContext>(WKSApplicationTerminationReason::None,
                                                                         WKApplicationProcessExitReasonCrash);

    // A single exit is tolerated: the application keeps its place at the side and could come back
    // there.
    notes->didExitWithContext(crash);
    ASSERT_NE(sceneManager->sideAppState(), nullptr);
    EXPECT_EQ(sceneManager->sideAppState()->sideAppIdentifier(), std::optional<std::string>(kNotes));
    // The second exit comes 10 after the first, which still counts as a short while, so the two
    // are taken together and the side is cleared.
    RunLoop::advance(10);
    notes->didExitWithContext(crash);
    EXPECT_EQ(sceneManager->sideAppState()->sideAppIdentifier(), std::nullopt);
}
