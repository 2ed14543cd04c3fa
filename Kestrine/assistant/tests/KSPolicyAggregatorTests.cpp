/*
 * Checks which capabilities the policy aggregator allows and, for each refusal, the exact reason
 * it writes for the caller. The fixture gives every aggregator the same session, authentication
 * and lock-out controllers, so a test changes one of them and asks again. Other inputs come from
 * shared services, defaults and the simulated device. Since the first failing check supplies the
 * reason, many tests make several states hold at once to pin down the order of checks. The
 * remaining tests cover transition requests, change notifications, the policy kept by a scene
 * manager and the list of applications that switch voice control off.
 */
#include "assistant/KSCommandTabControllerTestApi.h"
#include "assistant/KSPolicyAggregator.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "alerts/tests/KSAlertItemsTesting.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSCommandTabController.h"
#include "assistant/KSVoiceDisabledBundles.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "base/KSDefaults.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "testsupport/KSTestDevice.h"
#include "update/KSSetupManager.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "controlcenterui/CCUIControlCenterDefaults.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Capability = KSPolicyAggregatorCapability;

// What a refusal without a reason leaves in the caller's slot.
constexpr const char* kUntouched = "(untouched)";
constexpr const char* kCamera = "com.orvane.camera";

void setLocalDefault(const std::string& key, const Value& value) {
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(value, key);
}

void alwaysEnableControlCenter() {
    UserDefaults::forDomain(CCUIControlCenterDefaults::kDomain)
        ->setObjectForKey(Value(true), std::string(CCUIControlCenterDefaults::kShouldAlwaysBeEnabledKey));
}

// A device with these capabilities and applications, its registry loaded.
void installDevice(const Value& capabilities, std::vector<ApplicationProfile> applications) {
    // The profile and the information factory are set before the application controller is asked
    // for. That last call is made for its effect alone: it loads the registry, which has to find
    // both in place.
    DeviceProfile device;
    device.capabilities = capabilities;
    device.applications = std::move(applications);
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    KSShellServices::current().applications().applicationController();
}

void enterSetupMode() {
    installDevice(Value::Dictionary(), {KSTestDevice::application(
                                           std::string(KSSetupManager::kSetupApplicationBundleIdentifier))});
    // The setup application has to be installed for setup mode to be entered. A failed assertion
    // leaves only this helper and not the test that called it, but it still marks the test as
    // failed.
    ASSERT_TRUE(KSShellServices::current().update().setupManager()->updateInSetupMode());
}

void setRunning(const std::string& bundleIdentifier, bool running) {
    // The running state is changed through the process state: a state object for a running
    // foreground process, or null for a process that has ended. The application has to be
    // installed first, because the result of the lookup is used directly.
    KSShellServices::current()
        .applications().applicationController()
        ->applicationWithBundleIdentifier(bundleIdentifier)
        ->lifecycle()
        .setProcessState(running ? std::make_shared<WKProcessState>(104, WKProcessTaskState::Running,
                                                                    WKProcessVisibility::Foreground)
                                 : nullptr);
}

// One active alert of this kind makes the policy refuse both the assistant and voice control, each
// with its own text.
class SuppressingAlert final : public KSAlert {
public:
    bool suppressesVeska() const override { return true; }
};

class KSPolicyAggregatorTests : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_shared<KSUserSessionController>();
        authentication = std::make_shared<KSUserAuthenticationController>();
        // The tests start from an authenticated user, the state in which the lock screen
        // restrictions of device management do not apply. Tests of those restrictions switch it
        // off themselves.
        authentication->setAuthenticated(true);
        lockOut = std::make_shared<KSDeviceLockOutController>();
        policy = makePolicy(nullptr);
    }

    std::shared_ptr<KSPolicyAggregator> makePolicy(const std::shared_ptr<KSRestartHost>& restart) {
        // The aggregator takes the three controllers after construction. Those made in one test
        // share them, so a policy that replaces the fixture's sees the same session and lock-out
        // state and differs only in its restart host and in what it has remembered itself.
        auto made = std::make_shared<KSPolicyAggregator>(
            nullptr, KSShellServices::current().base().localDefaults()->demoDefaults(), restart);
        made->_setUserSessionController(session);
        made->_setAuthenticationController(authentication);
        made->_setDeviceLockOutController(lockOut);
        return made;
    }

    // "YES" when allowed (the slot must stay as it was), else what the slot holds.
    std::string answer(Capability capability) {
        // The marker tells a refusal that wrote nothing from one that wrote a reason. Capability
        // 24 is refused and gives "(untouched)"; Logout on a device without multi-user support
        // gives "Device not configured for multiuser".
        std::string explanation = kUntouched;
        if (policy->allowsCapabilityExplanation(capability, &explanation)) {
            EXPECT_EQ(explanation, kUntouched) << "an allowed capability leaves the slot as it was";
            return "YES";
        }
        return explanation;
    }

    struct Expectation {
        Capability capability;
        std::string answer;
    };
    void expectAnswers(const std::vector<Expectation>& expectations) {
        // Expectations rather than assertions, so one wrong answer doesn't hide the ones after it.
        // The printed number tells which entry failed, as the texts repeat.
        for (const auto& expected : expectations) {
            EXPECT_EQ(answer(expected.capability), expected.answer)
                << "capability " << static_cast<std::int64_t>(expected.capability);
        }
    }

    // The assistant's plug-in is loaded and switched on.
    static void enableAssistant() {
        KSAssistantTestingInstallPlugin(true);
    }

    // The tests keep these pointers to change the state behind the policy; the aggregator reads
    // them again at each question.
    std::shared_ptr<KSUserSessionController> session;
    std::shared_ptr<KSUserAuthenticationController> authentication;
    std::shared_ptr<KSDeviceLockOutController> lockOut;
    std::shared_ptr<KSPolicyAggregator> policy;
};

} // namespace

TEST_F(KSPolicyAggregatorTests, NumbersOutsideTheTableAreRefusedWithoutAReason) {
    // 0 and 24 try the two ends of the table and -1 a negative number. The casts are needed
    // because no named capability has these values.
    for (const std::int64_t number : {0, 24, -1}) {
        EXPECT_EQ(answer(static_cast<Capability>(number)), kUntouched) << number;
        // The short form without an explanation has to come to the same answer as the long one.
        EXPECT_FALSE(policy->allowsCapability(static_cast<Capability>(number))) << number;
    }
}

TEST_F(KSPolicyAggregatorTests, AnUnlockedSetUpDeviceWithoutOptionalHardwareAnswersEachCapability) {
    // The baseline for the tests below: nothing is installed and no optional hardware is declared,
    // yet only five of these answers are refusals. AssistantEnabled is allowed while Assistant is
    // not, so the two are separate questions. LockScreenCamera is left to its own test because its
    // refusal is a composed text.
    expectAnswers({
        {Capability::SuggestedApplication, "YES"},
        {Capability::LockScreenBulletin, "YES"},
        {Capability::UnlockToPluginSpecifiedApplication, "YES"},
        {Capability::AssistantEnabled, "YES"},
        {Capability::Assistant, "Assistant not supported or disabled"},
        {Capability::SendMediaCommand, "YES"},
        {Capability::SystemGesture, "YES"},
        {Capability::VoiceControl, "Kenvar says the device doesn't have the VC capability"},
        {Capability::Quesa, "YES"},
        {Capability::LockScreenCameraSupported, "Kenvar says the device doesn't have the camera capability"},
        {Capability::NotificationCenter, "YES"},
        {Capability::ControlCenter, "YES"},
        {Capability::Logout, "Device not configured for multiuser"},
        {Capability::LoginWindow, "Device not configured for multiuser"},
        {Capability::HomeScreenEditing, "YES"},
        {Capability::Screenshot, "YES"},
        {Capability::CommandTab, "YES"},
        {Capability::LockScreenControlCenter, "YES"},
        {Capability::LockScreenNotificationCenter, "YES"},
        {Capability::LockScreenTodayView, "YES"},
        {Capability::TodayView, "YES"},
        {Capability::LiftToWake, "YES"},
    });
}

TEST_F(KSPolicyAggregatorTests, SetupModeRefusesWhatNeedsAFullySetUpUser) {
    enterSetupMode();
    // The capabilities share one check of the user's setup and therefore one reason, except
    // CommandTab, which makes its own check and has its own text.
    expectAnswers({
        {Capability::SuggestedApplication, "In setup mode"},
        {Capability::LockScreenBulletin, "In setup mode"},
        {Capability::UnlockToPluginSpecifiedApplication, "In setup mode"},
        {Capability::AssistantEnabled, "In setup mode"},
        {Capability::SendMediaCommand, "In setup mode"},
        {Capability::SystemGesture, "In setup mode"},
        {Capability::Quesa, "In setup mode"},
        {Capability::NotificationCenter, "In setup mode"},
        {Capability::ControlCenter, "In setup mode"},
        {Capability::CommandTab, "Can't use command-tab while in greetel mode."},
    });

    // Control centre that must always be there keeps it and system gestures.
    alwaysEnableControlCenter();
    // The device is still in setup mode. The default lifts the refusal for these two only, and the
    // notification centre shows that the setup check itself still holds.
    expectAnswers({
        {Capability::SystemGesture, "YES"},
        {Capability::ControlCenter, "YES"},
        {Capability::NotificationCenter, "In setup mode"},
    });
}

TEST_F(KSPolicyAggregatorTests, LockScreenBulletinsStayOnInSetupRightAfterAnOverTheAirUpdate) {
    // Set before setup mode is entered, so that the update flag and setup mode hold together when
    // the question is asked. It helps the bulletins only; SuggestedApplication is still refused.
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(true);
    enterSetupMode();
    EXPECT_EQ(answer(Capability::LockScreenBulletin), "YES");
    EXPECT_EQ(answer(Capability::SuggestedApplication), "In setup mode");
}

TEST_F(KSPolicyAggregatorTests, ALoginSessionAllowsOnlyTheLoginWindow) {
    session->setLoginSession(true);
    // The order of checks differs between two related capabilities. In the same state Logout names
    // the login session first, while LoginWindow first asks for multi-user support and never gets
    // as far as the session.
    expectAnswers({
        {Capability::SuggestedApplication, "In login session"},
        {Capability::NotificationCenter, "In login session"},
        {Capability::Logout, "In login session"},
        {Capability::LoginWindow, "Device not configured for multiuser"},
        {Capability::Screenshot, "Snapshotting unavailable at the login window."},
    });

    // LoginWindow needs both multi-user support and a login session. The screenshot needs only its
    // own default here, as the session refuses it just while that default is off.
    session->setMultiUserSupported(true);
    setLocalDefault("shouldAllowScreenshotsInLoginWindow", Value(true));
    expectAnswers({{Capability::LoginWindow, "YES"}, {Capability::Screenshot, "YES"}});

    // Multi-user support stays on, so the refusal now comes from the second condition alone.
    session->setLoginSession(false);
    EXPECT_EQ(answer(Capability::LoginWindow), "Current session is not a login session");
}

TEST_F(KSPolicyAggregatorTests, SingleApplicationModeBlocksLogoutExceptOnALostDevice) {
    // Without multi-user support Logout would be refused before Single App Mode is looked at.
    session->setMultiUserSupported(true);
    EXPECT_EQ(answer(Capability::Logout), "YES");

    PWProfileConnection::sharedConnection()->setInSingleAppMode(true);
    EXPECT_EQ(answer(Capability::Logout), "Device is in Single App Mode");

    // Single App Mode is still on; lost mode overrides it, so the order of these two checks
    // matters.
    KSShellServices::current().lock().lockScreenManager()->setInLostMode(true);
    EXPECT_EQ(answer(Capability::Logout), "YES");
}

TEST_F(KSPolicyAggregatorTests, TheNotificationAndControlCentresGiveWayInTheirOrder) {
    struct Case {
        const char* reason;
        std::function<void()> arrange;
    };
    // Each case adds a state that an earlier check looks at.
    const std::vector<Case> cases = {
        {"Command-Tab is visible",
         [] {
             KSCommandTabControllerTestApi::showWindow(*KSShellServices::current().assistant().commandTabController(),
                                                       true);
         }},
        {"Device is in lost mode",
         [] { KSShellServices::current().lock().lockScreenManager()->setInLostMode(true); }},
        {"Device is blocked", [&] { lockOut->setBlocked(true); }},
    };
    // Nothing is undone between the cases, so the states pile up. After the third one the switcher
    // is visible and the device is both lost and blocked, and the answer is "Device is blocked".
    // The checks therefore run in the order blocked, lost, switcher; putting the cases in another
    // order would break the expected texts.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        testCase.arrange();
        EXPECT_EQ(answer(Capability::NotificationCenter), testCase.reason);
        EXPECT_EQ(answer(Capability::ControlCenter), testCase.reason);
    }
    // The device is blocked as well at this point, but these two name lost mode, so they do not
    // follow the order of the two centres.
    EXPECT_EQ(answer(Capability::LiftToWake), "Device is in lost mode");
    EXPECT_EQ(answer(Capability::SuggestedApplication), "Device is in lost mode");

    // The always-enabled default passes over all three states for the control centre and changes
    // nothing for the notification centre.
    alwaysEnableControlCenter();
    EXPECT_EQ(answer(Capability::ControlCenter), "YES");
    EXPECT_EQ(answer(Capability::NotificationCenter), "Device is blocked");
}

TEST_F(KSPolicyAggregatorTests, DeviceManagementSettingsRefuseTheirFeatures) {
    const auto profiles = PWProfileConnection::sharedConnection();
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No, PWFeatureScreenShotsAllowed);
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No,
                                              PWFeatureLockScreenControlCenterAllowed);
    // An empty dictionary is enough: a layout that is set counts as enforced, whatever it
    // contains.
    profiles->setRestrictionEnforcedHomeScreenLayout(Value::Dictionary());
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No, PWFeatureTodayViewAllowed);
    expectAnswers({
        {Capability::Screenshot, "Praxwarden policy states: no screen shots allowed"},
        {Capability::LockScreenControlCenter,
         "Praxwarden policy states: no control center on the lock screen."},
        {Capability::HomeScreenEditing, "Device has enforced home screen layout"},
        {Capability::TodayView, "Praxwarden policy states: no today view."},
        // The lock screen's today view first asks the today view.
        {Capability::LockScreenTodayView, "Praxwarden policy states: no today view."},
    });

    // The lock-screen settings hold only while the user has not authenticated.
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::Unset, PWFeatureTodayViewAllowed);
    // The general today view setting was lifted just above; left at No it would answer first and
    // hide the setting for the lock screen.
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No, PWFeatureLockScreenTodayViewAllowed);
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No,
                                              PWFeatureLockScreenNotificationsViewAllowed);
    expectAnswers(
        {{Capability::LockScreenTodayView, "YES"}, {Capability::LockScreenNotificationCenter, "YES"}});
    // The settings are the same as in the check before, which gave YES twice, so authentication
    // alone turns them into refusals.
    authentication->setAuthenticated(false);
    expectAnswers({
        {Capability::LockScreenTodayView, "Praxwarden policy states: no today view on the lock screen."},
        {Capability::LockScreenNotificationCenter,
         "Praxwarden policy states: no notifications view on the lock screen."},
    });
}

TEST_F(KSPolicyAggregatorTests, BeforeTheFirstUnlockTheLockScreenFeaturesAndScreenshotsWait) {
    // A device with a passcode, just started: nobody has proved who they are yet.
    const auto rebooted = std::make_shared<KSUserAuthenticationController>();
    // A new controller is needed because SetUp has already authenticated the fixture's. This one
    // has a passcode and no authentication at all, which is what the check for the first unlock
    // looks for.
    rebooted->setPasscode("1357");
    // Only the policy's controller is exchanged. The fixture's authentication member still points
    // at the old one, and changing that would no longer affect this policy.
    policy->_setAuthenticationController(rebooted);
    for (const auto capability :
         {Capability::Screenshot, Capability::LockScreenControlCenter,
          Capability::LockScreenNotificationCenter, Capability::LockScreenTodayView}) {
        EXPECT_EQ(answer(capability), "Haven't unlocked the device yet after a reboot.")
            << static_cast<std::int64_t>(capability);
    }
}

TEST_F(KSPolicyAggregatorTests, TheOldLockScreenHasNoNewCentres) {
    // The user is authenticated and no restriction is set, so the choice of lock screen is the
    // only ground for these refusals.
    setLocalDefault("useFoyer", Value(false));
    expectAnswers({
        {Capability::LockScreenControlCenter, "New Control Center available on the old lock screen."},
        {Capability::LockScreenNotificationCenter,
         "New Notification Center available on the old lock screen."},
    });
}

TEST_F(KSPolicyAggregatorTests, SharedDeviceSessionsLoseEditingAndTheUnauthenticatedTodayView) {
    // The session type is enough to refuse editing, even for an authenticated user. The today view
    // on the lock screen needs the second condition, a missing authentication, before it is
    // refused too.
    session->setSessionType(KSUserSessionController::kEducationalSessionType);
    expectAnswers({
        {Capability::HomeScreenEditing, "Not available to ephemeral user sessions"},
        {Capability::LockScreenTodayView, "YES"},
    });
    authentication->setAuthenticated(false);
    EXPECT_EQ(
        answer(Capability::LockScreenTodayView),
        "No today view on unauthenticated lock screen when the device is configured as multi-user (e.g. "
        "Education mode).");
}

TEST_F(KSPolicyAggregatorTests, TheLockScreenCameraNeedsTheCameraAndASetUpUnlockedDevice) {
    // Support takes two things, the still-camera capability and the installed camera application.
    // Two other tests each remove one of them.
    installDevice(Value({{"still-camera", true}}), {KSTestDevice::application(kCamera)});
    expectAnswers({{Capability::LockScreenCameraSupported, "YES"}, {Capability::LockScreenCamera, "YES"}});

    // Whatever fails, the refusal is the one long text.
    session->setLoginSession(true);
    // The text reports every input, not only the failing one. The login session makes
    // isUserFullySetUp 0 and fills in its explanation, while support stays 1 and both block flags
    // stay 0.
    EXPECT_EQ(answer(Capability::LockScreenCamera),
              "lockScreenCameraSupported: 1, cameraRestricted: 0, currently blocked: 0 (thermal blocked: 0), "
              "isUserFullySetUp: 0, userSetUpExplanation: \"In login session\", ephemeral multi-user: 0");
    session->setLoginSession(false);
    lockOut->setThermallyBlocked(true);
    // A thermal block counts as a block too, so both flags read 1. The user is fully set up again,
    // which leaves no setup explanation, and that is printed as "(null)".
    EXPECT_EQ(answer(Capability::LockScreenCamera),
              "lockScreenCameraSupported: 1, cameraRestricted: 0, currently blocked: 1 (thermal blocked: 1), "
              "isUserFullySetUp: 1, userSetUpExplanation: \"(null)\", ephemeral multi-user: 0");
    // Each cause is undone before the next, so that every refusal has exactly one.
    lockOut->setThermallyBlocked(false);
    session->setSessionType(KSUserSessionController::kEducationalSessionType);
    EXPECT_NE(answer(Capability::LockScreenCamera).find("ephemeral multi-user: 1"), std::string::npos);
}

TEST_F(KSPolicyAggregatorTests, TheCameraCapabilityIsAskedOncePerAggregator) {
    installDevice(Value({{"still-camera", true}}), {KSTestDevice::application(kCamera)});
    EXPECT_EQ(answer(Capability::LockScreenCameraSupported), "YES");

    installDevice(Value::Dictionary(), {KSTestDevice::application(kCamera)});
    // The device no longer has the capability, but this aggregator has already asked and goes on
    // using its first answer. Only the new aggregator made below asks the device again, so a test
    // that changes the camera hardware needs a new policy.
    EXPECT_EQ(answer(Capability::LockScreenCameraSupported), "YES");
    policy = makePolicy(nullptr);
    EXPECT_EQ(answer(Capability::LockScreenCameraSupported),
              "Kenvar says the device doesn't have the camera capability");
}

TEST_F(KSPolicyAggregatorTests, WithoutTheCameraApplicationTheLockScreenCameraIsNotSupported) {
    // The hardware is present, so the reason names the application and not the capability.
    installDevice(Value({{"still-camera", true}}), {});
    EXPECT_EQ(answer(Capability::LockScreenCameraSupported), "The device doesn't have Camera.app.");
}

TEST_F(KSPolicyAggregatorTests, TheAssistantGivesWayToCallsAlertsAndApplications) {
    installDevice(Value::Dictionary(), {KSTestDevice::application("com.example.notes")});
    enableAssistant();
    EXPECT_EQ(answer(Capability::Assistant), "YES");

    // Each state is taken back before the next, unlike in the test of the two centres, so the
    // order of these cases does not matter.
    struct Case {
        const char* reason;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    const auto inCallAlerts = KSShellServices::current().telephony().inCallAlertManager();
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    // Alert items are held back until the boot reason is lifted, and an unlocked one needs a
    // presenter. Without this preparation the super modal item below would not become visible.
    alertItems->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
    alertItems->setUnlockedAlertItemPresenter(std::make_shared<KSTestAlertItemPresenter>());
    const auto superModalItem = std::make_shared<KSTestAlertItem>();
    superModalItem->superModal = true;
    const auto suppressingAlert = std::make_shared<SuppressingAlert>();
    const std::vector<Case> cases = {
        {"Voice control disabled by current application",
         [] {
             // Being on the list is not enough: the application must also be running, so the undo
             // only ends its process.
             KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(true, "com.example.notes");
             setRunning("com.example.notes", true);
         },
         [] { setRunning("com.example.notes", false); }},
        {"In call: YES / incoming call exists: NO", [&] { telephony->setInCall(true); },
         [&] { telephony->setInCall(false); }},
        {"In call: NO / incoming call exists: YES", [&] { telephony->setIncomingCallExists(true); },
         [&] { telephony->setIncomingCallExists(false); }},
        {"Call interrupted lock: YES / ending call for lock button press: NO",
         [&] {
             // The reason needs both the mark on the interrupted lock and an active in-call alert.
             // The undo clears the alert alone, which is enough to allow the assistant again
             // although the mark stays set.
             KSSetCallStartedWhileUILocked(true);
             inCallAlerts->setCurrentActiveInCallAlert(std::make_shared<KSAlert>());
         },
         [&] { inCallAlerts->setCurrentActiveInCallAlert(nullptr); }},
        {"In conference", [] { KSShellServices::current().telephony().conferenceManager()->setInVidlink(true); },
         [] { KSShellServices::current().telephony().conferenceManager()->setInVidlink(false); }},
        {"Super modal alert visible", [&] { alertItems->activateAlertItem(superModalItem); },
         [&] { superModalItem->deactivate(); }},
        {"Active alert has disabled assistant",
         [&] { KSShellServices::current().workspace().mainWorkspace()->alertManager()->activate(suppressingAlert); },
         [&] { KSShellServices::current().workspace().mainWorkspace()->alertManager()->deactivate(suppressingAlert); }},
    };
    // The YES after each undo shows two things: the arranged state was the only ground for the
    // refusal, and nothing is carried over into the next case.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        testCase.arrange();
        EXPECT_EQ(answer(Capability::Assistant), testCase.reason);
        testCase.undo();
        EXPECT_EQ(answer(Capability::Assistant), "YES");
    }

    // The assistant's own switch, then setup, come first.
    session->setLoginSession(true);
    EXPECT_EQ(answer(Capability::Assistant), "In login session");
    // The login session still holds, so the changed text shows that the assistant's switch is
    // looked at before the setup of the user.
    KSAssistantTestingInstallPlugin(false);
    EXPECT_EQ(answer(Capability::Assistant), "Assistant not supported or disabled");
}

TEST_F(KSPolicyAggregatorTests, VoiceControlRunsOnlyWhereTheAssistantDoesNot) {
    // The capability is declared here because the baseline device lacks it, and its absence would
    // be the reason for every answer below.
    installDevice(Value({{"voice-control", true}}), {});
    EXPECT_EQ(answer(Capability::VoiceControl), "YES");

    enableAssistant();
    EXPECT_EQ(answer(Capability::VoiceControl), "Veska is supported and enabled");
    // A remote lock switches the assistant's plug-in off, and voice control with it.
    setLocalDefault("limitFeaturesForRemoteLock", Value(true));
    // The assistant no longer stands in the way, but that does not free voice control: the remote
    // lock is a refusal of its own with its own text.
    EXPECT_EQ(answer(Capability::VoiceControl), "We are disabled for remote lock");
    setLocalDefault("limitFeaturesForRemoteLock", Value(false));
    // With the plug-in left on, the refusal for the assistant would hide the call, conference and
    // alert checks that follow.
    KSAssistantTestingInstallPlugin(false);

    KSShellServices::current().telephony().telephonyManager()->setIncomingCallExists(true);
    // The text gives both call flags, so it tells an incoming call from a call in progress.
    EXPECT_EQ(answer(Capability::VoiceControl), "We are inCall: NO incomingCall: YES");
    KSShellServices::current().telephony().telephonyManager()->setIncomingCallExists(false);

    // An interrupted lock concerns only the assistant.
    KSSetCallStartedWhileUILocked(true);
    // The same two steps make the assistant refuse. They stay in force to the end of the test, so
    // the conference and alert reasons below are given with them present.
    KSShellServices::current().telephony().inCallAlertManager()->setCurrentActiveInCallAlert(std::make_shared<KSAlert>());
    EXPECT_EQ(answer(Capability::VoiceControl), "YES");

    KSShellServices::current().telephony().conferenceManager()->setInVidlink(true);
    EXPECT_EQ(answer(Capability::VoiceControl), "We are in a Vidlink call");
    KSShellServices::current().telephony().conferenceManager()->setInVidlink(false);

    const auto alert = std::make_shared<SuppressingAlert>();
    KSShellServices::current().workspace().mainWorkspace()->alertManager()->activate(alert);
    // The same alert makes the assistant say "Active alert has disabled assistant"; the check is
    // alike and the wording is the capability's own.
    EXPECT_EQ(answer(Capability::VoiceControl), "Active alert has disabled voice control");
}

TEST_F(KSPolicyAggregatorTests, TheStoreDemoLockStopsSystemGesturesUnlessControlCenterMustStay) {
    setLocalDefault("storeDemoApplicationLockEnabled", Value(true));
    // Gives the loop a turn so that the changed default has arrived before the policy is asked.
    RunLoop::advance(0);
    EXPECT_EQ(answer(Capability::SystemGesture), "We are in store demo app lock mode");

    alwaysEnableControlCenter();
    EXPECT_EQ(answer(Capability::SystemGesture), "YES");
}

TEST_F(KSPolicyAggregatorTests, TheCommandTabSwitcherWaitsForTheLockToGo) {
    // The lock screen manager is taken through boot and the start of its startup transition before
    // it is told to lock. The assertion that follows makes sure the lock took hold, so that the
    // answer is about a locked device.
    KSWorkspaceNoteSystemBootComplete();
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    lockScreenManager->_noteStartupTransitionWillBegin();
    lockScreenManager->noteStartupTransitionDidBegin();
    lockScreenManager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    ASSERT_TRUE(lockScreenManager->isUILocked());
    EXPECT_EQ(answer(Capability::CommandTab), "Can't use command-tab while locked.");
}

TEST_F(KSPolicyAggregatorTests, EveryAggregatorAnnouncesADeviceManagementChange) {
    // A second aggregator beside the fixture's; both have to stay alive until the loop has
    // delivered the change.
    const auto other = makePolicy(nullptr);
    std::vector<const Object*> senders;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSPolicyAggregatorCapabilitiesChangedNotification), nullptr, nullptr,
        [&](const Notification& notification) { senders.push_back(notification.object().get()); });

    PWProfileConnection::sharedConnection()->setInSingleAppMode(true);
    RunLoop::advance(0);
    // Comparing the whole list checks the number as well as the order: each aggregator posts once,
    // the older one first, and names itself as the sender.
    EXPECT_EQ(senders, (std::vector<const Object*>{policy.get(), other.get()}));

    // A store-demo change is only read, never announced.
    senders.clear();
    setLocalDefault("storeDemoApplicationLockEnabled", Value(true));
    RunLoop::advance(0);
    EXPECT_TRUE(senders.empty());
    // The observer's lambda refers to the local list of senders, so it has to go before the test
    // returns.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSPolicyAggregatorTests, TransitionsWaitForAnExitAndALoginSessionTakesOnlyAlerts) {
    // A restart host whose exit is pending while `pending` says so.
    class PendingExit final : public KSRestartHost {
    public:
        bool pending = false;
        bool isPendingExit() override { return pending; }
    };
    const auto restart = std::make_shared<PendingExit>();
    // The fixture's policy was made without a restart host, so a pending exit can be tried only on
    // a new one.
    policy = makePolicy(restart);
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto plainRequest = workspace->createRequestWithOptions(0);
    const auto alertRequest = workspace->createRequestWithOptions(0);
    // Having an alert to activate is what sets this request apart; both requests are otherwise
    // made in the same way.
    alertRequest->modifyAlertContext([](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(std::make_shared<KSAlert>()));
    });
    // The plain request is allowed at first, so the two refusals below come from the state set
    // just before each.
    EXPECT_TRUE(policy->allowsTransitionRequest(*plainRequest));

    restart->pending = true;
    EXPECT_FALSE(policy->allowsTransitionRequest(*plainRequest));
    EXPECT_TRUE(policy->allowsTransitionRequest(*alertRequest));

    // Taken back before the login session starts, so that the second refusal cannot come from the
    // pending exit.
    restart->pending = false;
    session->setLoginSession(true);
    EXPECT_FALSE(policy->allowsTransitionRequest(*plainRequest));
    EXPECT_TRUE(policy->allowsTransitionRequest(*alertRequest));
}

TEST(KSPolicyAggregatorDisplayTests, EachSceneManagerKeepsOnePolicyForItsDisplay) {
    // Uses no fixture, because the policy under test is the one the scene manager makes and keeps,
    // not one put together by makePolicy().
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    ASSERT_NE(sceneManager, nullptr);
    const auto policy = sceneManager->policyAggregator();
    ASSERT_NE(policy, nullptr);
    // Asking twice gives the same object, which matters because an aggregator remembers answers
    // and posts notifications in its own name.
    EXPECT_EQ(policy, sceneManager->policyAggregator());
    // Displays are compared by isEqual(), so the test does not require both sides to be one
    // object.
    EXPECT_TRUE(policy->display()->isEqual(*WKDisplayManager::sharedInstance()->mainDisplay()));
}

TEST(KSVoiceDisabledBundlesTests, OnlyRunningApplicationsKeepVoiceControlOff) {
    installDevice(Value::Dictionary(), {KSTestDevice::application("com.example.notes")});
    KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(true, "");
    EXPECT_FALSE(KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());

    KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(true, "com.example.notes");
    // This application is not installed and so never runs. Its entry must not count, which shows
    // below: once the notes application is taken off the list the answer is false, although this
    // entry was never withdrawn.
    KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(true, "com.example.gone");
    setRunning("com.example.notes", true);
    EXPECT_TRUE(KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());

    // The notes application is still running; withdrawing its own entry is enough.
    KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(false, "com.example.notes");
    EXPECT_FALSE(KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());

    // An application that ended is dropped: running again does not bring it back.
    KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(true, "com.example.notes");
    setRunning("com.example.notes", false);
    EXPECT_FALSE(KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
    // Running again is not enough; the application would have to ask for voice control to be off
    // once more.
    setRunning("com.example.notes", true);
    EXPECT_FALSE(KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
}
