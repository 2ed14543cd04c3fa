/*
 * Puts the application registry through the calls that other services make on it: termination
 * assertions, badge and suspend requests, muted audio, wake dates and launches that need no user.
 * The fixture hands the shell a recording host, boots a simulated device and then fetches the
 * registry and the record for the notes application. Tests set that record's state, call the
 * registry's service methods directly or go through the service itself, and read the outcome from
 * the host's lists, the logs or the record. Work the registry defers needs a turn of the run loop
 * first, and timed work needs the loop advanced by hand.
 */
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSLaunchIntent.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "base/KSNotifications.h"
#include "icons/KSIcon.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSLeafIconDataSource.h"
#include "icons/KSModelsHost.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"

#include "audio/AudioSystemController.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Clock.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSProcessAssertion.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"
#include "welkin/WKProcessState.h"
#include "toolkit/TKRemoteApplication.h"
#include "welkin/WKTKApplicationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using KSApplicationRecordTesting::PostedNotifications;
using KSApplicationRecordTesting::profile;
using Error = WKSApplicationTerminationAssertionErrorCode;

// Installed on every boot, so its record can be counted on. Its counterpart in these tests is
// com.example.gone, which is on no device and stands for an application the registry does not
// know.
constexpr const char* kNotes = "com.example.notes";

// What the registry asked of the shell.
class RecordingHost final : public KSWallpaperTestModelsHost {
public:
    // The identifier is copied out when the request comes, so a later change to the application
    // does not alter what was recorded.
    struct Termination {
        std::string bundleIdentifier;
        WKSApplicationTerminationReason reason;
        std::string description;
    };

    // Whose audio it is and whether it is playing are answered separately. The assertion cases
    // hold the pid at 130 and vary just the playing flag.
    std::int32_t nowPlayingProcessPID() override { return nowPlayingPID; }
    bool isNowPlayingApplicationPlaying() override { return nowPlaying; }
    // Nothing is ended here, so the record keeps the state the test gave it even after a
    // termination was asked for.
    void terminateApplication(const std::shared_ptr<KSApplication>& application, WKSApplicationTerminationReason reason,
                              bool, const std::string& description) override {
        terminations.push_back({application->bundleIdentifier(), reason, description});
    }
    // Keeps the whole intent, because the source and the background flag tell a restart after an
    // assertion from a wake date. Both of those arrive here, while launches after boot or install
    // arrive through launch().
    void launchIfNotRunning(const KSLaunchIntent& intent) override { backgroundLaunches.push_back(intent); }
    void launch(const KSLaunchIntent& intent) override { backgroundActivations.push_back(intent.bundleIdentifier); }
    // The host does not look at whether the application is in front; it notes the request as it
    // comes. The list therefore shows what the registry passed on, not what went home.
    void returnHomeIfApplicationIsForeground(const std::shared_ptr<KSApplication>& application) override {
        sentHome.push_back(application->bundleIdentifier());
    }
    void presentSilentRingerHUD() override { ++silentRingers; }

    std::int32_t nowPlayingPID = 0;
    bool nowPlaying = false;
    // The lists grow for the whole of a test, so expected sizes are running totals. Where one host
    // serves two boots, the test has to reset what it counts, as the silent ringer test does.
    std::vector<Termination> terminations;
    std::vector<KSLaunchIntent> backgroundLaunches;
    std::vector<std::string> backgroundActivations;
    std::vector<std::string> sentHome;
    int silentRingers = 0;
};

// googletest makes a new fixture for each test, so the host starts with empty lists. The shell's
// services are shared between tests, which is why the host is put in and taken out explicitly.
class KSApplicationControllerServicesTests : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies use notes without
    // checking it for null.
    void SetUp() override { bootOnDeviceOfClass(0); }
    // The icon services outlive the fixture. Clearing the host keeps a later test from having its
    // requests recorded by this one.
    void TearDown() override { KSShellServices::current().icons().setModelsHost(nullptr); }

    // The extra profiles go after notes and maps, which are on every device. A class of 2 is what
    // the silent ringer test treats as a tablet.
    void bootOnDeviceOfClass(int deviceClass, std::vector<ApplicationProfile> more = {}) {
        // The host goes in before the registry is fetched, so a request made while the registry is
        // being built would be recorded too. The automatic launch test needs that: its empty list
        // after boot would otherwise prove nothing.
        KSShellServices::current().icons().setModelsHost(host);
        DeviceProfile device;
        device.deviceClass = deviceClass;
        device.applications = {profile(kNotes), profile("com.example.maps")};
        device.applications.insert(device.applications.end(), more.begin(), more.end());
        SimulatedDevice::sharedInstance()->setProfile(device);
        // The registry refuses application information that is not the shell's own kind, so the
        // library has to be given the factory before the registry loads from it. Without it there
        // would be no notes record to find.
        WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
        controller = KSShellServices::current().applications().applicationController();
        notes = controller->applicationWithBundleIdentifier(kNotes);
        ASSERT_NE(notes, nullptr);
    }

    // The first and last arguments are the same for every assertion made here, so two assertions
    // differ just in bundle identifier and reason.
    static std::shared_ptr<const WKSApplicationTerminationAssertion> assertion(std::string bundleIdentifier,
                                                                               std::string_view reason) {
        return std::make_shared<WKSApplicationTerminationAssertion>(1, std::move(bundleIdentifier), std::string(reason),
                                                                    400);
    }

    // The registry's answer: none when allowed.
    std::optional<Error> canAcquire(const std::shared_ptr<const WKSApplicationTerminationAssertion>& taken) {
        // None means allowed, so the answer starts as an error. A handler that is not called then
        // cannot pass for a grant.
        std::optional<Error> answer = Error(0);
        // The handler writes to locals by reference, so the helper suits an answer given before
        // the call returns. The count catches a handler that is skipped or called twice.
        int calls = 0;
        controller->serviceCanAcquireTerminationAssertionCompletionHandler(
            WKApplicationTerminationAssertionService::sharedInstance(), taken, [&](std::optional<Error> error) {
                answer = error;
                ++calls;
            });
        EXPECT_EQ(calls, 1);
        return answer;
    }

    // The process state is set first and is Background for every value of state, even 8, so being
    // in front comes from the application state alone. Going by the case names and the expected
    // log lines, 8 is foreground, 4 is running in the background and 2 is suspended.
    void runAs(std::uint32_t state, int pid = 130) {
        notes->lifecycle().setProcessState(std::make_shared<WKProcessState>(pid, WKProcessTaskState::Running,
                                                                            WKProcessVisibility::Background));
        notes->lifecycle().setApplicationState(state);
    }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    // Both are replaced by each boot. A test that boots again must not go on using pointers it
    // copied out before.
    std::shared_ptr<KSApplicationController> controller;
    std::shared_ptr<KSApplication> notes;
};

} // namespace

// The same request is judged differently by reason. For an application the registry does not know,
// an installation is allowed, while a cache deletion gets its own error, NoSuchApplication. A
// reason the registry does not recognise is denied.
TEST_F(KSApplicationControllerServicesTests, TerminationAssertionsAreDecidedByReasonAndTheApplicationsState) {
    struct Case {
        const char* name;
        std::string bundleIdentifier;
        std::string_view reason;
        // Given to the notes record in every row, including those that ask about com.example.gone,
        // which has no record to carry a state.
        std::uint32_t state;
        bool nowPlaying;
        std::optional<Error> answer;
    };
    // The playing row uses state 4 so that its refusal cannot come from being in front. The two
    // cache deletion rows for notes differ just in state: 2 is allowed and 4 is denied, so running
    // in the background is enough to refuse.
    const std::vector<Case> cases{
        {"critical in the foreground", kNotes, WKSApplicationTerminationAssertionReasonCritical, 8, false,
         std::nullopt},
        {"installation in the foreground", kNotes, WKSApplicationTerminationAssertionReasonInstallation, 8, false,
         Error::Denied},
        {"installation while suspended", kNotes, WKSApplicationTerminationAssertionReasonInstallation, 2, false,
         std::nullopt},
        {"installation while playing in the background", kNotes,
         WKSApplicationTerminationAssertionReasonInstallation, 4, true, Error::Denied},
        {"installation of an unknown application", "com.example.gone",
         WKSApplicationTerminationAssertionReasonInstallation, 8, false, std::nullopt},
        {"cache deletion while suspended", kNotes, WKSApplicationTerminationAssertionReasonCacheDeletion, 2, false,
         std::nullopt},
        {"cache deletion while running in the background", kNotes,
         WKSApplicationTerminationAssertionReasonCacheDeletion, 4, false, Error::Denied},
        {"cache deletion of an unknown application", "com.example.gone",
         WKSApplicationTerminationAssertionReasonCacheDeletion, 2, false, Error::NoSuchApplication},
        {"an unknown reason", kNotes, "Boredom", 1, false, Error::Denied},
    };
    for (const Case& c : cases) {
        // One record and one host serve all rows, so each row sets the state and the playing flag
        // anew; otherwise the row before would decide the answer.
        runAs(c.state);
        // Matches the default pid in runAs, which makes the now playing process the notes
        // application's own.
        host->nowPlayingPID = 130;
        host->nowPlaying = c.nowPlaying;
        EXPECT_EQ(canAcquire(assertion(c.bundleIdentifier, c.reason)), c.answer) << c.name;
    }
    // The logs gather over the whole loop and are searched afterwards. This line belongs to the
    // installation row with state 8: in front, with the playing flag off.
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("denying installation termination assertion for com.example.notes -- "
                                        "foregroundRunning:1 nowPlayingAndIsPlaying:0 recordingAudio:0")
                     .empty());
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("denying cache delete termination assertion -- bundleID:com.example.notes "
                                        "appState:BACKGROUND_RUNNING")
                     .empty());
    // The unrecognised reason is quoted as it was given, so whoever reads the log can see what the
    // client sent.
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("denying termination assertion -- bundleID:com.example.notes unknown reason:'Boredom' ")
            .empty());
}

// Taking an assertion asks the host to terminate the application and announces an icon change.
// Releasing it announces another change, and asks for a launch just when the record holds launch
// options.
TEST_F(KSApplicationControllerServicesTests, ATakenAssertionEndsTheApplicationAndItsReleaseBringsBackOneThatReturns) {
    const auto service = WKApplicationTerminationAssertionService::sharedInstance();
    PostedNotifications iconChanges(KSLeafIconDataSourceDidChangeNotification, notes);
    const auto taken = assertion(kNotes, WKSApplicationTerminationAssertionReasonCacheDeletion);

    // The service's callback is called directly, so the effects are checked without a client or a
    // turn of the run loop. The cache cleaning test goes the whole way through the service
    // instead.
    controller->serviceDidAcquireTerminationAssertion(service, taken);
    ASSERT_EQ(host->terminations.size(), 1u);
    EXPECT_EQ(host->terminations[0].bundleIdentifier, kNotes);
    EXPECT_EQ(host->terminations[0].reason, WKSApplicationTerminationReason::TerminationAssertion);
    EXPECT_EQ(host->terminations[0].description, "termination assertion acquired: (" + taken->description() + ")");
    EXPECT_EQ(iconChanges.posted().size(), 1u);

    controller->serviceDidRelinquishTerminationAssertion(service, taken);
    EXPECT_EQ(iconChanges.posted().size(), 2u);
    EXPECT_TRUE(host->backgroundLaunches.empty()) << "nothing asks the application back";

    // Launch options left on the record mark it as one to bring back. The same release that did
    // nothing above now yields a single background intent with Restart as its source.
    notes->setObjectForActivationSetting(Value{{"origin", Value("test")}}, kKSAppActivationSettingLaunchOptions);
    controller->serviceDidRelinquishTerminationAssertion(service, taken);
    EXPECT_EQ(host->backgroundLaunches, (std::vector<KSLaunchIntent>{
                                            {.bundleIdentifier = kNotes, .source = KSLaunchSource::Restart, .background = true}}));

    // With no record there is nothing to terminate, so the total stays at 1 and the log line is
    // the one trace.
    controller->serviceDidAcquireTerminationAssertion(service, assertion("com.example.gone", "Critical"));
    EXPECT_EQ(host->terminations.size(), 1u);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("termination assertion acquired (app not found)").empty());
}

TEST_F(KSApplicationControllerServicesTests, ApplicationsAskAboutThemselvesThroughTheRegistry) {
    const auto service = WKTKApplicationService::sharedInstance();
    // The registry has made itself the service's delegate, so requests sent to the service reach
    // the methods called directly below.
    EXPECT_EQ(service->delegate().get(), controller.get());
    controller->applicationServiceSetBadgeValueForBundleIdentifier(service, Value(3), kNotes);
    EXPECT_EQ(notes->badgeNumberOrString(), Value(3));

    std::vector<Value> answers;
    // The completion must run for an unknown application too, with an empty value, or the caller
    // would be left waiting. Two questions therefore give two answers, 3 and nothing, in the order
    // asked.
    const auto answer = [&answers](const Value& badge) { answers.push_back(badge); };
    controller->applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(service, kNotes, answer);
    controller->applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(service, "com.example.gone", answer);
    EXPECT_EQ(answers, (std::vector<Value>{Value(3), Value()}));

    // The unknown identifier is dropped before the host is asked, since the host's method takes a
    // record.
    controller->applicationServiceSuspendApplicationWithBundleIdentifier(service, kNotes);
    controller->applicationServiceSuspendApplicationWithBundleIdentifier(service, "com.example.gone");
    EXPECT_EQ(host->sentHome, std::vector<std::string>{kNotes});

    // The observer is in place before the deletion, and the run loop is emptied before counting so
    // that a deferred post is included.
    PostedNotifications snapshotChanges(KSApplicationSnapshotChangedNotification, notes);
    controller->applicationServiceDeleteAllSnapshotsForBundleIdentifier(service, kNotes);
    RunLoop::runUntilIdle();
    EXPECT_EQ(snapshotChanges.posted().size(), 1u);
}

// Muted audio is reported by pid. The registry shows the ringer on a tablet, once for each
// application, and forgets whom it has shown it for when the device locks.
TEST_F(KSApplicationControllerServicesTests, MutedAudioShowsTheSilentRingerOncePerApplicationBetweenLocks) {
    for (const int deviceClass : {2, 0}) {
        // SetUp has already booted a device of class 0, and the second pass must not inherit the
        // first one's list of applications, so each pass begins with a new registry.
        KSTestStartAfresh();
        // The host lives through both passes, so its count has to go back to zero by hand.
        host->silentRingers = 0;
        bootOnDeviceOfClass(deviceClass);
        runAs(4, 130);
        const auto audio = AudioSystemController::sharedInstance();
        // The first report for 130 counts, the second is a repeat, and 999 belongs to no record.
        // Three reports thus make 1 on a tablet and 0 elsewhere.
        audio->simulateUnusuallyMutedAudioPlayingForPID(130);
        audio->simulateUnusuallyMutedAudioPlayingForPID(130);
        audio->simulateUnusuallyMutedAudioPlayingForPID(999);
        const bool tablet = deviceClass == 2;
        EXPECT_EQ(host->silentRingers, tablet ? 1 : 0) << deviceClass;

        // An unlock and a lock arrive as the same notification and differ just in the flag, so the
        // registry has to read the flag and not merely hear the post.
        const auto lock = [](bool locked) {
            NotificationCenter::defaultCenter()->post(std::string(KSDeviceLockStateChangedNotification), nullptr,
                                                      Value{{std::string(kKSNotificationKeyDeviceLockState), locked}});
        };
        lock(false);
        audio->simulateUnusuallyMutedAudioPlayingForPID(130);
        EXPECT_EQ(host->silentRingers, tablet ? 1 : 0) << "an unlock keeps the list";
        lock(true);
        audio->simulateUnusuallyMutedAudioPlayingForPID(130);
        EXPECT_EQ(host->silentRingers, tablet ? 2 : 0) << "a lock starts it afresh";

        // A new audio server is followed.
        audio->simulateServerConnectionDeath();
        // Locking clears the list so that 130 can count again. The total then goes from 2 to 3
        // only if the registry hears the audio system after its connection died.
        lock(true);
        audio->simulateUnusuallyMutedAudioPlayingForPID(130);
        EXPECT_EQ(host->silentRingers, tablet ? 3 : 0);
    }
}

TEST_F(KSApplicationControllerServicesTests, AWakeDateLaunchesTheApplicationInTheBackgroundAndHoldsItAwhile) {
    const auto service = WKTKApplicationService::sharedInstance();
    // Measured from the current clock, which moves when the run loop is advanced. With no advance
    // between setting in(30) and expecting it, the two dates are equal.
    const auto in = [](TimeInterval seconds) {
        return Date::withTimeIntervalSinceReferenceDate(Clock::current().now().timeIntervalSinceReferenceDate() +
                                                        seconds);
    };
    const auto wakeIn = [&](TimeInterval seconds) {
        controller->applicationServiceSetNextWakeDateForBundleIdentifier(service, in(seconds), kNotes);
    };
    // Neither a date already past nor one for an application without a record is kept, so no timer
    // is left waiting for either.
    wakeIn(-5);
    EXPECT_EQ(controller->applicationNextWakeDate(kNotes), std::nullopt) << "a date in the past is none";
    controller->applicationServiceSetNextWakeDateForBundleIdentifier(service, in(30), "com.example.gone");
    EXPECT_EQ(controller->applicationNextWakeDate("com.example.gone"), std::nullopt);

    wakeIn(30);
    EXPECT_EQ(controller->applicationNextWakeDate(kNotes), in(30));
    // 29 seconds stops one short of the date and nothing may happen yet; 2 more make 31 and take
    // the clock past it.
    RunLoop::advance(29);
    EXPECT_TRUE(host->backgroundLaunches.empty());
    RunLoop::advance(2);
    EXPECT_EQ(host->backgroundLaunches, (std::vector<KSLaunchIntent>{
                                            {.bundleIdentifier = kNotes, .source = KSLaunchSource::Background, .background = true}}));
    // Besides the launch request, the application itself is told that its timer fired. The date is
    // used up by then, so it does not fire again.
    EXPECT_EQ(TKRemoteApplication::receivedMessages(kNotes), std::vector<std::string>{"applicationWakeTimerFired"});
    EXPECT_EQ(controller->applicationNextWakeDate(kNotes), std::nullopt);

    // A running application is kept from suspending for a while.
    const auto process = WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
        kNotes, nullptr);
    // The hold is checked against a process that was really launched, and its pid is read next, so
    // a failed launch has to stop the test here.
    ASSERT_TRUE(process && process->launch());
    runAs(4, process->pid());
    wakeIn(10);
    // The date falls at 10 seconds and the hold is seen 1 second later. After another 10 it is
    // gone, so it ends somewhere between 1 and 11 seconds after the timer fired.
    RunLoop::advance(11);
    EXPECT_EQ(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes),
              (std::vector<RWSProcessAssertion::Hold>{{10003, "Periodic Wake Timer Fired"}}));
    RunLoop::advance(10);
    EXPECT_TRUE(RWSProcessAssertion::validHoldsForBundleIdentifier(kNotes).empty());

    // An exit forgets the date.
    wakeIn(60);
    // The exit is posted by hand with the record as its object, which spares the test from ending
    // the process.
    NotificationCenter::defaultCenter()->post(std::string(KSApplicationDidExitNotification), notes);
    EXPECT_EQ(controller->applicationNextWakeDate(kNotes), std::nullopt);
    RunLoop::advance(61);
    // The two launches are from the 30 second and the 10 second dates; the 60 second one adds
    // none. The second was asked for although notes was running, as launchIfNotRunning leaves that
    // check to the host.
    EXPECT_EQ(host->backgroundLaunches.size(), 2u);
}

// Sends the assertion through the service as a client process would, so the label and the launch
// permission are checked against an assertion the service itself granted.
TEST_F(KSApplicationControllerServicesTests, WhileItsCachesAreCleanedTheIconSaysSoAndDoesNotLaunch) {
    constexpr pid_t kCleanerPID = 7401;
    SWProcessTable::Process cleanerProcess;
    cleanerProcess.processName = "cachecleaner";
    // The client is known by its audit token, which is made from the pid. The process and the
    // entitlement the service names for its clients are therefore entered in the table first.
    cleanerProcess.entitlements.set(std::string(WKApplicationTerminationAssertionService::kClientEntitlement), true);
    SWProcessTable::sharedInstance()->addProcessWithPID(kCleanerPID, cleanerProcess);
    const auto cleaner =
        std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(kCleanerPID), WKSystemServiceClient::MessageReceiver{});
    // The reply is optional so that no reply can be told from an empty one. The loop runs until
    // idle before returning, because the handler writes to a local of this function.
    const auto send = [&](WKApplicationTerminationAssertionService::MessageType type, Value payload) {
        std::optional<Value> reply;
        WKSystemServiceFacility::sendMessageToServiceFromClient(WKApplicationTerminationAssertionService::kIdentifier,
                                                                static_cast<std::int64_t>(type), std::move(payload),
                                                                cleaner, [&](const Value& value) { reply = value; });
        RunLoop::runUntilIdle();
        return reply;
    };
    const auto icon = std::make_shared<KSLeafIcon>(kNotes, kNotes);
    icon->addIconDataSource(notes);
    const auto label = [&](KSIconLocation location) { return notes->iconDisplayNameForLocation(*icon, location); };
    EXPECT_EQ(label(KSIconLocation::HomeScreen), notes->displayName());
    EXPECT_TRUE(notes->iconAllowsLaunch(*icon));

    // No test step has made notes run, and that is why a cache deletion may be granted here.
    // Running in the background would have it denied, as in the table of cases above.
    const std::optional<Value> granted =
        send(WKApplicationTerminationAssertionService::MessageType::Acquire,
             Value{{std::string(WKApplicationTerminationAssertionService::kBundleIdentifierKey), kNotes},
                   {std::string(WKApplicationTerminationAssertionService::kReasonKey),
                    std::string(WKSApplicationTerminationAssertionReasonCacheDeletion)}});
    ASSERT_TRUE(granted.has_value());
    ASSERT_TRUE((*granted)[WKApplicationTerminationAssertionService::kAssertionIdentifierKey].isNumber())
        << "a record that does not run may have its caches cleaned";
    // The termination is asked for even though the record is not running; whether there is a
    // process to end is left to the host.
    ASSERT_EQ(host->terminations.size(), 1u);
    EXPECT_EQ(label(KSIconLocation::HomeScreen), "Cleaning…");
    EXPECT_EQ(label(KSIconLocation::AlertText), notes->displayName()) << "an alert still names the application";
    EXPECT_FALSE(notes->iconAllowsLaunch(*icon));

    // The release names the assertion by the identifier from the grant and carries no bundle
    // identifier, so the number has to be kept from the reply.
    send(WKApplicationTerminationAssertionService::MessageType::Relinquish,
         Value{{std::string(WKApplicationTerminationAssertionService::kAssertionIdentifierKey),
                (*granted)[WKApplicationTerminationAssertionService::kAssertionIdentifierKey]}});
    EXPECT_EQ(label(KSIconLocation::HomeScreen), notes->displayName());
    EXPECT_TRUE(notes->iconAllowsLaunch(*icon));
}

namespace {

// A voice-over-IP application already registered to come back on its own.
ApplicationProfile registeredVoIPApplication(const std::string& bundleIdentifier, int type = 2) {
    // Type 2 is a user's application and type 1 a system one, which decides whether it may launch
    // before the first unlock.
    ApplicationProfile voip = profile(bundleIdentifier, type, {{"TKBackgroundModes", Value::array({"voip"})}},
                                      {{"com.orvane.developer.legacyvoip", true}});
    // The record used here is a throwaway, and the registry makes its own later. The setting has
    // to be kept outside the record for the later one to find it.
    KSApplicationTestApi::setAutoLaunchForVoIP(*KSApplicationRecordTesting::record(voip), true);
    return voip;
}

} // namespace

TEST_F(KSApplicationControllerServicesTests, ApplicationsThatComeBackOnTheirOwnLaunchAfterTheFirstUnlockOrAtInstall) {
    // The registry that SetUp booted knows neither application, so it is dropped before the new
    // device is made.
    KSTestStartAfresh();
    const ApplicationProfile user = registeredVoIPApplication("com.example.call");
    const ApplicationProfile system = registeredVoIPApplication("com.orvane.call", 1);
    bootOnDeviceOfClass(0, {user, system});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(host->backgroundActivations.empty()) << "put off while the registry was made";

    // Booting alone launches nothing; this call lets the waiting launches go. Of the two
    // applications just the system one starts, and the user's stays pending.
    controller->autoLaunchAppsIfNecessaryAfterBoot();
    RunLoop::runUntilIdle();
    EXPECT_EQ(host->backgroundActivations, std::vector<std::string>{"com.orvane.call"})
        << "before the first unlock only a system application";
    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.orvane.call")
                  ->objectForActivationSetting(kKSAppActivationSettingProcessLaunchIntent),
              Value(1));

    const auto authentication = KSFUserAuthenticationController::sharedInstance();
    // The passcode comes first, so that becoming authenticated counts as unlocking a protected
    // device. The pending launch then follows without another call to the registry.
    authentication->setPasscode("1234");
    authentication->setAuthenticated(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(host->backgroundActivations, (std::vector<std::string>{"com.orvane.call", "com.example.call"}));

    // The argument is evaluated first, so the setting is already stored when the library reports
    // the install. The device is unlocked by now, so nothing holds this user application back.
    WKApplicationLibrary::sharedInstance()->installApplication(registeredVoIPApplication("com.example.phonebox"));
    RunLoop::runUntilIdle();
    EXPECT_EQ(host->backgroundActivations.back(), "com.example.phonebox") << "an install launches it at once";
}
