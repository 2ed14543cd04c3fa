/*
 * Plays other processes that ask the workspace for something through the system service: a data
 * reset, leave to announce an exit, a relaunch, or the ending of processes that draw insecurely.
 * sender() puts a process with chosen entitlements into the process table; handle() passes a batch
 * of actions from it and returns the answer, 0 for a batch carried out and 3 for a refused one.
 * The tests then read the effects from the reset manager, the pending restart, the process table,
 * the logs or the alerts.
 */
#include "base/KSShellServices.h"
#include "lock/KSLockStateAggregatorTestApi.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSInsecureDrawingAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSPlatformController.h"
#include "base/KSAnalytics.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "update/KSResetManager.h"
#include "workspace/KSActionHandler.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSSRelaunchAction.h"
#include "rearward/RWSInsecureDrawingAction.h"
#include "simulator/SimulatedDevice.h"
#include "sillwork/SWProcessTable.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKSystemServiceExit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kWeatherly = "com.example.weatherly";
constexpr pid_t kSenderPID = 7201;

class KSMainWorkspaceSystemServiceTests : public KSShellTest {
protected:
    void SetUp() override {
        KSShellTest::SetUp();
        // Stands in for the real exit, so that a shell which decides to exit adds a status to the
        // list instead of ending the test process.
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
    }
    // The installed function holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override { WKSystemServiceSetExitFunction(nullptr); }

    // A process holding these entitlements, as the system service hands it over.
    static std::shared_ptr<WKSProcessHandle> sender(std::vector<std::string_view> entitlements) {
        SWProcessTable::Process process;
        process.bundleIdentifier = "com.example.sender";
        process.processName = "sender";
        for (const auto entitlement : entitlements) process.entitlements.set(std::string(entitlement), true);
        // All senders share one pid, and a test may call this several times with different
        // entitlements, so it relies on the latest registration being the one that counts.
        SWProcessTable::sharedInstance()->addProcessWithPID(kSenderPID, process);
        return WKSProcessHandle::processHandleForPID(kSenderPID);
    }

    // Gives nullopt when no answer arrived, which differs from any result code, so a callback that
    // is never called fails the comparison. The callback writes to a local variable and therefore
    // has to run before this returns; advancing the run loop gives a deferred answer the time to
    // come.
    static std::optional<std::int64_t> handle(std::vector<std::shared_ptr<WKSAction>> actions,
                                              const std::shared_ptr<WKSProcessHandle>& origin) {
        std::optional<std::int64_t> answer;
        KSShellServices::current().workspace().mainWorkspace()->systemServiceHandleActionsOriginWithResult(
            WKSystemService::sharedInstance(), actions, origin,
            [&answer](std::int64_t result) { answer = result; });
        RunLoop::advance(1);
        return answer;
    }

    // The tests vary only the options; the reason and the URL are fixed so that they can be
    // recognized again in the restart request.
    static std::shared_ptr<KSSRelaunchAction> relaunch(std::uint64_t options) {
        return std::make_shared<KSSRelaunchAction>("settings changed", options, "prefs:root");
    }

    static std::shared_ptr<const KSRestartTransitionRequest> pendingRestart() {
        return KSApp()->restartManager()->pendingRestartTransitionRequest();
    }

    std::vector<int> exitStatuses;
};

// The shell of an internal installation.
class KSMainWorkspaceSystemServiceInternalTests : public KSMainWorkspaceSystemServiceTests {
protected:
    void SetUp() override {
        const auto device = SimulatedDevice::sharedInstance();
        // Starts from the profile already set, if there is one, so that only the installation kind
        // changes. The base SetUp comes last because the shell should find the profile in place
        // when it is set up.
        DeviceProfile profile = device->hasProfile() ? *device->profile() : DeviceProfile{};
        profile.internalInstall = true;
        device->setProfile(std::move(profile));
        KSMainWorkspaceSystemServiceTests::SetUp();
    }
};

} // namespace

TEST_F(KSMainWorkspaceSystemServiceTests, AResetNeedsTheWipeEntitlementAndAModeTheManagerTakes) {
    struct Case {
        const char* name;
        std::vector<std::string_view> entitlements;
        WKSDataResetRequest request;
        bool begun;
    };
    // The accepted case has to stay last. hasBegunReset() is compared after each case and nothing
    // here resets the manager, so a refusal listed after it would find a reset already begun. The
    // three values of a request come back below as mode, options and reason.
    const std::vector<Case> cases{
        {"no entitlement", {}, {3, 0, "erase"}, false},
        {"another entitlement", {KSActionHandler::kRelaunchEntitlement}, {3, 0, "erase"}, false},
        {"unknown mode", {KSResetManager::kWipeDeviceEntitlement}, {9, 0, "erase"}, false},
        {"unknown options", {KSResetManager::kWipeDeviceEntitlement}, {3, 8, "erase"}, false},
        {"entitled", {KSResetManager::kWipeDeviceEntitlement}, {3, 2, "erase"}, true},
    };
    for (const Case& c : cases) {
        // Fresh for each case and empty until the completion is called, so a missing answer is not
        // mistaken for false.
        std::optional<bool> answer;
        KSShellServices::current().workspace().mainWorkspace()->systemServiceDataResetOriginCompletion(
            WKSystemService::sharedInstance(), c.request, sender(c.entitlements),
            [&answer](bool begun) { answer = begun; });
        EXPECT_EQ(answer, c.begun) << c.name;
        EXPECT_EQ(KSShellServices::current().update().resetManager()->hasBegunReset(), c.begun) << c.name;
    }
    EXPECT_EQ(KSShellServices::current().update().resetManager()->mode(), 3);
    EXPECT_EQ(KSShellServices::current().update().resetManager()->options(), 2);
    EXPECT_EQ(KSShellServices::current().update().resetManager()->reason(), "erase");
}

TEST_F(KSMainWorkspaceSystemServiceTests, AnExitIsAnnouncedOnlyBySendersWithTheShutdownEntitlement) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto service = WKSystemService::sharedInstance();
    EXPECT_FALSE(workspace->systemServiceMayPrepareForExitFromOrigin(service, sender({})));
    // No origin at all is refused just like a process without the entitlement.
    EXPECT_FALSE(workspace->systemServiceMayPrepareForExitFromOrigin(service, nullptr));
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("entitlement com.orvane.welkin.shutdown required")
                     .empty());
    EXPECT_TRUE(
        workspace->systemServiceMayPrepareForExitFromOrigin(service, sender({KSMainWorkspace::kShutdownEntitlement})));
    // Being allowed to prepare does not itself end the shell.
    EXPECT_TRUE(exitStatuses.empty());
}

TEST_F(KSMainWorkspaceSystemServiceTests, ARelaunchActionRestartsTheShellForAnEntitledSender) {
    // The two threes are unrelated: the first is the options value of the action, the second is
    // the answer for a refused action.
    EXPECT_EQ(handle({relaunch(3)}, sender({})), 3);
    EXPECT_EQ(pendingRestart(), nullptr);
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("Entitlement com.orvane.welkin.shutdown required for action: KSSRelaunchAction")
            .empty());

    EXPECT_EQ(handle({}, sender({})), 0) << "an empty batch is answered at once";

    // The same action as before, so the entitlement alone makes the difference. Options of 3 come
    // out as a restart of the render server with a persistent snapshot.
    EXPECT_EQ(handle({relaunch(3)}, sender({KSActionHandler::kRelaunchEntitlement})), 0);
    const auto request = pendingRestart();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->restartType(), KSRestartType::RenderServer);
    EXPECT_TRUE(request->wantsPersistentSnapshot());
    EXPECT_EQ(request->applicationLaunchURL(), "prefs:root");
    // Put together from the sender's process name, its pid and the reason the action carried.
    EXPECT_EQ(request->requester(), "RestartTransitionRequest-(sender-7201)-reason:settings changed");
}

TEST_F(KSMainWorkspaceSystemServiceTests, ARefusedActionStopsTheBatch) {
    const auto drawing = std::make_shared<RWSInsecureDrawingAction>(std::vector<std::int64_t>{});
    // The sender may relaunch but lacks the entitlement for insecure drawing, so the first action
    // is refused and the second would have passed on its own. The answer is the refusal's 3, not
    // the 0 a relaunch would give.
    EXPECT_EQ(handle({drawing, relaunch(0)}, sender({KSActionHandler::kRelaunchEntitlement})), 3);
    EXPECT_EQ(pendingRestart(), nullptr) << "the relaunch after the refused action is not carried out";
}

TEST_F(KSMainWorkspaceSystemServiceTests, InsecureDrawersAreEndedUnlessTheyWereInFrontWhenSecureModeBegan) {
    ASSERT_TRUE(KSTestLaunch(
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeatherly)));
    RunLoop::advance(5);
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeatherly);
    ASSERT_TRUE(weatherly->isRunning());
    const pid_t weatherlyPID = weatherly->pid();

    constexpr pid_t kHelperPID = 7301;
    constexpr pid_t kOtherPID = 7302;
    const auto table = SWProcessTable::sharedInstance();
    // The helper is known by its path, which begins with the web content prefix; neither it nor
    // the overlay has a bundle identifier, so they do not count as applications.
    table->addProcessWithPID(
        kHelperPID, {std::nullopt, "helper",
                     std::string(KSActionHandler::kWebContentHelperPathPrefix) + "WebContent.helper/WebContent", {}});
    table->addProcessWithPID(kOtherPID, {std::nullopt, "overlay", "/usr/libexec/overlay", {}});

    // The workspace notes the pids in front when this is posted, so the application has to be
    // running and frontmost by now. The set is kept until the matching notification for disabling.
    NotificationCenter::defaultCenter()->post(std::string(KSDeviceWillEnableDisplaySecureModeNotification), nullptr);
    const auto exempt =
        KSShellServices::current().workspace().mainWorkspace()->foregroundAppPidsWhenDisplaySecureModeWasEnabled();
    ASSERT_TRUE(exempt.has_value());
    EXPECT_EQ(*exempt, std::set<pid_t>{weatherlyPID});

    const auto origin = sender({KSActionHandler::kInsecureDrawingEntitlement});
    const auto drawing = [](std::vector<std::int64_t> ids) { return std::make_shared<RWSInsecureDrawingAction>(ids); };
    // Nothing is ended while the device has no lock state.
    EXPECT_EQ(handle({drawing({kOtherPID})}, origin), 0);
    EXPECT_TRUE(table->processForPID(kOtherPID).has_value());

    // Withdrawing the authentication is followed by an explicit update of the aggregator, so that
    // the lock state exists before the next batch is sent.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    KSLockStateAggregatorTestApi::updateLockState(*KSShellServices::current().lock().lockStateAggregator());
    ASSERT_TRUE(KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState());
    // One batch covers the ways a pid can be passed over: 0 and -4 name no single process,
    // getpid() is the test's own process, the application is exempt, the helper is spared and 7999
    // was never registered. Only 7302 is ended, and the answer is still 0.
    EXPECT_EQ(handle({drawing({0, -4, getpid(), weatherlyPID, kHelperPID, kOtherPID, 7999})}, origin), 0);
    EXPECT_TRUE(weatherly->isRunning()) << "it was in front when secure mode began";
    EXPECT_TRUE(table->processForPID(kHelperPID).has_value()) << "a web helper is spared while some may draw";
    EXPECT_FALSE(table->processForPID(kOtherPID).has_value());
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("Killing unknown process with pid 7302 for view security: overlay (result: 0)")
                     .empty());

    NotificationCenter::defaultCenter()->post(std::string(KSDeviceWillDisableDisplaySecureModeNotification), nullptr);
    EXPECT_FALSE(KSShellServices::current()
                     .workspace().mainWorkspace()
                     ->foregroundAppPidsWhenDisplaySecureModeWasEnabled()
                     .has_value());
    // With the exempt set gone, the two processes spared a moment ago are ended by the same kind
    // of action.
    EXPECT_EQ(handle({drawing({weatherlyPID, kHelperPID})}, origin), 0);
    RunLoop::advance(2);
    EXPECT_FALSE(weatherly->isRunning());
    EXPECT_FALSE(table->processForPID(kHelperPID).has_value());
    // A count of 1 also shows that the earlier batch, which named the application but spared it,
    // was not counted.
    EXPECT_EQ(KSShellServices::current().base().analytics()->valueForScalarKey(
                  "com.orvane.kestrine.processesKilledForInsecureDrawing.com.example.weatherly"),
              1);
}

TEST_F(KSMainWorkspaceSystemServiceInternalTests, TheUserIsToldWhichProcessWasEndedForInsecureDrawing) {
    const auto table = SWProcessTable::sharedInstance();
    constexpr pid_t kFirstPID = 7302;
    constexpr pid_t kSecondPID = 7303;
    table->addProcessWithPID(kFirstPID, {std::nullopt, "overlay", "/usr/libexec/overlay", {}});
    table->addProcessWithPID(kSecondPID, {std::nullopt, "recorder", "/usr/libexec/recorder", {}});
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    KSLockStateAggregatorTestApi::updateLockState(*KSShellServices::current().lock().lockStateAggregator());
    const auto origin = sender({KSActionHandler::kInsecureDrawingEntitlement});
    const auto items = KSShellServices::current().alerts().alertItemsController();
    // Checks that the profile set in SetUp reached the shell, since the notice is expected on an
    // internal installation.
    ASSERT_TRUE(KSShellServices::current().applications().platformController()->isInternalInstall());

    // A process already gone counts as nothing ended.
    EXPECT_EQ(handle({std::make_shared<RWSInsecureDrawingAction>(std::vector<std::int64_t>{7999})}, origin), 0);
    RunLoop::advance(2);
    EXPECT_FALSE(items->hasAlertOfClass<KSInsecureDrawingAlertItem>());

    EXPECT_EQ(handle({std::make_shared<RWSInsecureDrawingAction>(std::vector<std::int64_t>{kFirstPID, kSecondPID})},
                     origin),
              0);
    RunLoop::advance(1);
    const auto notices = items->alertItemsOfClass<KSInsecureDrawingAlertItem>();
    // Two processes are ended by one action, yet a single notice appears. The pids were listed as
    // 7302 and then 7303, so it carries the name of 7302.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(std::static_pointer_cast<KSInsecureDrawingAlertItem>(notices.front())->processName(), "overlay")
        << "the notice names the first process ended";
}
