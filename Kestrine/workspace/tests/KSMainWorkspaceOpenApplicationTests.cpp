/*
 * Sends open requests to the main workspace of a simulated device and checks the error code and
 * reason that come back, together with what is running and in front. The open helper wraps a
 * request, hands it to the system service entry point, turns the run loop and returns an Answer.
 * Requests go out as the process held in requester, so a test chooses the sender by replacing that
 * handle before it calls open. Derived fixtures install their own device profile in their
 * constructors, ahead of SetUp. Some tests skip open and call the workspace directly, for
 * activation settings, view services, car support and extension types.
 */
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspaceTestApi.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/tests/KSAssistantTesting.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestDevice.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSProcessSettings.h"
#include "workspace/KSExtensionType.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSSOpenApplicationOptions.h"
#include "rearward/RWSOpenApplicationOptions.h"
#include "rearward/RWSProcessAssertion.h"
#include "simulator/SimulatedDevice.h"
#include "usernotifications/NCLaunchOrigins.h"
#include "usernotifications/NCNotificationDestination.h"
#include "welkin/TKApplicationLaunchOptions.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWProcessTable.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKExtensionInfo.h"
#include "welkin/WKExtensionProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSOpenApplicationRequest.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/TKBackgroundURLSessionAction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kWeatherly = "com.example.weatherly";
// A system application: it may be launched to fetch content.
constexpr const char* kCalculator = "com.orvane.calculator";
// The pid under which SetUp registers a made-up process. It belongs to no installed application,
// which matters to tests about who is asking.
constexpr pid_t kRequesterPID = 7101;

// The answer a request got: none yet, success, or the error's code and text.
struct Answer {
    // Tells a success from a completion that has not run, since both leave code empty. A test that
    // must know the request was answered has to check this flag too.
    bool answered = false;
    std::optional<WKSOpenApplicationErrorCode> code;
    // Stays empty on success, so streaming it after a failed check shows the refusal if there was
    // one.
    std::string reason;
};

// Keeps one sender and one way of asking for all the tests, so that they differ in the request and
// the device state alone. Fixtures further down derive from it to change the installed
// applications or the kind of sender.
class KSMainWorkspaceOpenApplicationTests : public KSShellTest {
protected:
    void SetUp() override {
        KSShellTest::SetUp();
        SWProcessTable::Process process;
        process.processName = "requester";
        // The process has to be in the table before its handle is asked for on the next line. The
        // assertion after that stops the test early if the lookup found nothing.
        SWProcessTable::sharedInstance()->addProcessWithPID(kRequesterPID, process);
        requester = WKSProcessHandle::processHandleForPID(kRequesterPID);
        ASSERT_NE(requester, nullptr);
    }

    std::shared_ptr<KSApplication> app(const char* bundleIdentifier) const {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier);
    }

    // Sends one request and waits for its answer. Leaving out the bundle identifier asks for no
    // application, the URL is carried inside the options object, and trusted is passed on as it
    // is. The defaults describe a trusted request with no options and no URL, so open(kWeatherly)
    // is the plainest launch.
    Answer open(std::optional<std::string> bundleIdentifier, Value options = Value(), bool trusted = true,
                std::optional<std::string> url = std::nullopt) {
        // Shared with the completion, which captures it by value. The completion may run at any
        // turn of the loop, or even after this function has returned, and still write to a live
        // object.
        auto answer = std::make_shared<Answer>();
        const auto request = std::make_shared<WKSOpenApplicationRequest>(
            std::move(bundleIdentifier), std::make_shared<WKSOpenApplicationOptions>(std::move(url), std::move(options)),
            requester, trusted);
        KSShellServices::current().workspace().mainWorkspace()->systemServiceHandleOpenApplicationRequestWithCompletion(
            WKSystemService::sharedInstance(), request,
            [answer](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                answer->answered = true;
                if (error) {
                    answer->code = error->code();
                    answer->reason = error->localizedFailureReason();
                }
            });
        // Gives the request time to finish, including launches and transitions. The caller
        // receives a copy made at this point, so an answer that came later would not show in it.
        RunLoop::advance(10);
        return *answer;
    }

    // An empty string stands for no application in front, which lets tests compare against "" for
    // the home screen.
    static std::string frontmost() {
        const auto application = KSWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : std::string();
    }

    // The sender of the next request. Tests replace it with the handle of a running application or
    // extension, and it keeps that value for later calls in the same test until it is replaced
    // again.
    std::shared_ptr<WKSProcessHandle> requester;
};

} // namespace

TEST_F(KSMainWorkspaceOpenApplicationTests, MayAnApplicationBeActivated) {
    struct Case {
        std::optional<std::string> bundleIdentifier;
        WKSOpenApplicationErrorCode expected;
    };
    for (const auto& [bundleIdentifier, expected] :
         {Case{std::nullopt, WKSOpenApplicationErrorCode::InvalidRequest},
          Case{"com.example.none", WKSOpenApplicationErrorCode::UnknownApplication},
          Case{kWeatherly, WKSOpenApplicationErrorCode::None}}) {
        // Starts empty so that a missing answer fails the comparison even where None is expected.
        // The loop is not turned before the check, so the answer has to arrive during the call
        // itself, while the captured local is still alive.
        std::optional<std::uint8_t> result;
        KSShellServices::current().workspace().mainWorkspace()->systemServiceCanActivateApplicationWithResult(
            WKSystemService::sharedInstance(), bundleIdentifier,
            [&result](std::uint8_t code) { result = code; });
        EXPECT_EQ(result, static_cast<std::uint8_t>(expected)) << bundleIdentifier.value_or("(none)");
    }
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ATrustedRequestBringsTheApplicationToTheFront) {
    const Answer answer = open(kWeatherly);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.code, std::nullopt) << answer.reason;
    EXPECT_EQ(frontmost(), kWeatherly);
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ASuspendedRequestLaunchesInTheBackground) {
    // Asking for a suspended activation separates launching from showing: the application must be
    // running afterwards while nothing is in front. Many later tests use the same option to obtain
    // a running process, and so a pid, without changing the screen.
    const Answer answer = open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}});
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.code, std::nullopt) << answer.reason;
    EXPECT_TRUE(app(kWeatherly)->isRunning());
    EXPECT_EQ(frontmost(), "");
}

TEST_F(KSMainWorkspaceOpenApplicationTests, RefusalsNameTheirReason) {
    struct Case {
        const char* name;
        std::optional<std::string> bundleIdentifier;
        Value options;
        bool trusted;
        WKSOpenApplicationErrorCode code;
        std::string reason;
    };
    // Four of these rows share the code InvalidRequest, so the code alone would not show which
    // rule refused the request. Comparing the exact text ties each row to its own rule. The row
    // for the additional application gives the target a valid primary role, so that the role check
    // is passed and the kind of device is what refuses it.
    const std::vector<Case> cases{
        {"untrusted without a URL", kWeatherly, Value(), false, WKSOpenApplicationErrorCode::InvalidRequest,
         "Ignoring untrusted request without a URL"},
        {"unknown application", "com.example.none", Value(), true, WKSOpenApplicationErrorCode::UnknownApplication,
         "Unknown application display identifier com.example.none."},
        {"side role for the target", kWeatherly,
         Value{{std::string(KSSOpenApplicationOptionKeyLayoutRole), std::string(KSSOpenApplicationLayoutRoleSideLarge)}},
         true, WKSOpenApplicationErrorCode::InvalidRequest, "target bundleID must have the primary app role"},
        {"unknown role", kWeatherly, Value{{std::string(KSSOpenApplicationOptionKeyLayoutRole), "Middle"}}, true,
         WKSOpenApplicationErrorCode::InvalidRequest, "layout role 'Middle' is unsupported'"},
        {"additional application on a phone", kWeatherly,
         Value{{std::string(KSSOpenApplicationOptionKeyLayoutRole), std::string(KSSOpenApplicationLayoutRolePrimary)},
               {std::string(KSSOpenApplicationOptionKeyAdditionalApplications),
                Value{{std::string(kCalculator), Value(Value::Dictionary{})}}}},
         true, WKSOpenApplicationErrorCode::InvalidRequest, "this device doesn't support opening additional apps"},
        {"fetch for an application without the mode", kWeatherly,
         Value{{std::string(WKSOpenApplicationOptionKeyActivateForEvent),
                Value{{std::string(WKSActivateForEventOptionTypeBackgroundContentFetching), true}}},
               {std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}},
         true, WKSOpenApplicationErrorCode::UnsupportedOrRestricted,
         "Unable to launch com.example.weatherly because this app doesn't declare the proper TKBackgroundMode"},
    };
    for (const Case& c : cases) {
        const Answer answer = open(c.bundleIdentifier, c.options, c.trusted);
        EXPECT_TRUE(answer.answered) << c.name;
        EXPECT_EQ(answer.code, c.code) << c.name;
        EXPECT_EQ(answer.reason, c.reason) << c.name;
    }
    // Checked once after all the rows, since none of the refusals may have brought an application
    // forward.
    EXPECT_EQ(frontmost(), "");
}

TEST_F(KSMainWorkspaceOpenApplicationTests, DebugOnNextLaunchKeepsTheProcessSettingsForLater) {
    // Has to come before the request, because debugging options are refused with NotPermitted when
    // the install is not internal.
    SWPlatform::sharedInstance()->setInternalInstall(true);
    const Answer answer =
        open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyDebuggingOptions),
                                Value{{std::string(RWSDebugOptionKeyDebugOnNextLaunch), true},
                                      {std::string(RWSDebugOptionKeyArguments), Value::array({"-verbose"})}}}});
    // NotPossibleNow does not mean that the options were dropped. The request is answered this way
    // while the arguments are stored for the next launch, so the stored setting and the absence of
    // a process are checked separately.
    EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::NotPossibleNow);
    EXPECT_EQ(answer.reason, "The request could not be handled at this time");
    EXPECT_EQ(app(kWeatherly)->objectForProcessSetting(kKSProcessSettingArguments), Value::array({"-verbose"}));
    EXPECT_FALSE(app(kWeatherly)->isRunning());
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ARequestForNoApplicationGoesHome) {
    // An application is put in front first, so that the empty front at the end is a change made by
    // the second request and not just the starting state.
    ASSERT_EQ(open(kWeatherly).code, std::nullopt);
    ASSERT_EQ(frontmost(), kWeatherly);
    const Answer answer = open(std::nullopt);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.code, std::nullopt) << answer.reason;
    EXPECT_EQ(frontmost(), "");
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ALockedDeviceIsNotUnlockedUnlessTheRequestHasAlreadyBeen) {
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    // Authentication is dropped separately from locking the screen. The loop is then advanced and
    // the lock asserted, so that a refusal below cannot come from a half-finished transition.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::advance(2);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    const Answer refused = open(kWeatherly);
    EXPECT_EQ(refused.code, WKSOpenApplicationErrorCode::DeviceLockedOrInSetup);
    EXPECT_EQ(refused.reason, "Unable to launch com.example.weatherly foreground because the device is locked. see "
                              "WKSOpenApplicationOptions for ways to do this.");
    // The refusal must come before any process is started, not after a launch that merely stays
    // hidden.
    EXPECT_FALSE(app(kWeatherly)->isRunning());

    // The second pass after an unlock skips the lock decision.
    const Answer after = open(kWeatherly, Value{{"__KSWorkspaceOpenOptionUnlockResult", true}});
    EXPECT_TRUE(after.answered);
    // Any answer except the lock refusal is accepted here, including a different error, because
    // the test is about skipping the lock decision and not about the launch succeeding.
    EXPECT_NE(after.code, WKSOpenApplicationErrorCode::DeviceLockedOrInSetup) << after.reason;
}

TEST_F(KSMainWorkspaceOpenApplicationTests, OnlyAPairedCarSupportsTheApplicationsThatDeclareIt) {
    // The function answers true when support is lacking, so EXPECT_TRUE here means that the
    // application cannot be used with a car. With no car attached this holds even for one that
    // declares support.
    EXPECT_TRUE(KSWorkspaceApplicationLacksCarSupport(*app("com.orvane.Music"))) << "no car";
    ASSERT_TRUE(shell.run("attach car").isOk());
    RunLoop::advance(2);
    const auto car = KSShellServices::current().car().corvidScreenManager()->currentScreenController();
    ASSERT_NE(car, nullptr);
    // The pairing flag is all that changes between this check and the next, on the same controller
    // and for the same application, so the change from true to false is down to pairing.
    car->sessionConfiguration()->setPairedVehicle(false);
    EXPECT_TRUE(KSWorkspaceApplicationLacksCarSupport(*app("com.orvane.Music"))) << "a car not paired";
    car->sessionConfiguration()->setPairedVehicle(true);
    EXPECT_FALSE(KSWorkspaceApplicationLacksCarSupport(*app("com.orvane.Music")));
    // The car is still paired at this point, so what is missing is the application's own
    // declaration. Both conditions have to hold before the function answers false.
    EXPECT_TRUE(KSWorkspaceApplicationLacksCarSupport(*app(kWeatherly))) << "it declares nothing for the car";
}

TEST_F(KSMainWorkspaceOpenApplicationTests, AFetchRequestLaunchesInTheBackgroundAndStartsTheFetch) {
    // A fetch request for kWeatherly is refused in RefusalsNameTheirReason because the background
    // mode is not declared. The calculator is used here since it may be launched for that purpose.
    const Answer answer = open(kCalculator, Value{{std::string(WKSOpenApplicationOptionKeyActivateForEvent),
                                                   Value{{std::string(RWSActivateForEventOptionTypeBackgroundContentFetching),
                                                          true}}},
                                                  {std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}});
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.code, std::nullopt) << answer.reason;
    EXPECT_EQ(frontmost(), "");
    // A plain suspended launch would satisfy the checks above as well. The log record is what
    // shows that the fetch itself was started.
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("Executing the KSBackgroundFetchExternalRequest for: com.orvane.calculator")
            .empty());
}

TEST_F(KSMainWorkspaceOpenApplicationTests, DebuggingOptionsAreTakenOnlyOnInternalInstallsWithPlainOutputPaths) {
    // Nests the given options under the debugging key, one level below the options of the request
    // itself.
    const auto debugging = [](Value options) {
        return Value{{std::string(WKSOpenApplicationOptionKeyDebuggingOptions), std::move(options)}};
    };
    // Set explicitly so that the refusal does not depend on what kind of install the simulated
    // platform starts as.
    SWPlatform::sharedInstance()->setInternalInstall(false);
    const Answer outside = open(kWeatherly, debugging(Value{{std::string(RWSDebugOptionKeyEnvironment),
                                                             Value{{"DYLD_INSERT", "/tmp/x"}}}}));
    EXPECT_EQ(outside.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(outside.reason, "Debugging options are taken only on internal installs");
    // Debugging settings outlive the request that carries them, as the last part of this test
    // shows. A refused request must therefore leave nothing stored that a later launch could pick
    // up.
    EXPECT_TRUE(app(kWeatherly)->objectForProcessSetting(kKSProcessSettingEnvironment).isNull());
    EXPECT_FALSE(app(kWeatherly)->isRunning());

    // In the background, so that the idle timer cannot lock the device between requests.
    const auto inBackground = [&debugging](std::string_view key, const char* path) {
        // The path goes into the nested debugging options, while the suspended flag is added to
        // the outer ones. Swapping the two levels would put both keys where they are not looked
        // for.
        Value options = debugging(Value{{std::string(key), path}});
        options.set(std::string(WKSOpenApplicationOptionKeyActivateSuspended), true);
        return options;
    };
    SWPlatform::sharedInstance()->setInternalInstall(true);
    // Each path breaks the plain form in one way: no leading slash, a parent step, an empty
    // component, and a dot component. The last two would name the same file as /tmp/out, so the
    // rule concerns how the path is written and not just where it leads.
    for (const char* path : {"relative/out.txt", "/tmp/../etc/passwd", "/tmp//out", "/tmp/./out"}) {
        const Answer refused = open(kWeatherly, inBackground(RWSDebugOptionKeyStandardOutPath, path));
        EXPECT_EQ(refused.code, WKSOpenApplicationErrorCode::InvalidRequest) << path;
        EXPECT_EQ(refused.reason, std::string("Invalid debugging output path ") + path);
    }
    // Read after all four refusals, so it also shows that no rejected path was stored along the
    // way.
    EXPECT_TRUE(app(kWeatherly)->objectForProcessSetting(kKSProcessSettingStandardOut).isNull());

    // Kept for the next launch: what the road answers then.
    const Answer taken = open(kWeatherly, debugging(Value{{std::string(RWSDebugOptionKeyDebugOnNextLaunch), true},
                                                         {std::string(RWSDebugOptionKeyStandardErrorPath), "/tmp/err.txt"}}));
    EXPECT_EQ(taken.code, WKSOpenApplicationErrorCode::NotPossibleNow) << taken.reason;
    // An absolute path without odd components is kept. This is the counterpart to the refused
    // paths, and it relies on the internal install set above still being in force.
    EXPECT_EQ(app(kWeatherly)->objectForProcessSetting(kKSProcessSettingStandardError), Value("/tmp/err.txt"));
}

TEST_F(KSMainWorkspaceOpenApplicationTests, AnUntrustedURLOpensOnlyFromAVisibleRequester) {
    // Both applications must be running to have a pid from which to make a requester handle. The
    // calculator is opened to the front and kWeatherly in the background, giving one visible
    // sender and one hidden sender.
    ASSERT_EQ(open(kCalculator).code, std::nullopt);
    ASSERT_EQ(open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}}).code,
              std::nullopt);
    ASSERT_EQ(frontmost(), kCalculator);

    // The hidden sender asks for the application that is already in front, and is refused because
    // of who it is. No bundle identifier is given, so the URL alone has to decide the target.
    requester = WKSProcessHandle::processHandleForPID(app(kWeatherly)->pid());
    const Answer hidden = open(std::nullopt, Value(), false, "search://com.orvane.calculator");
    EXPECT_EQ(hidden.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(hidden.reason, "Application com.example.weatherly is neither visible nor entitled, so may not open URLs.");

    requester = WKSProcessHandle::processHandleForPID(app(kCalculator)->pid());
    // The same kind of URL now succeeds because the sender is visible. It also changes the roles:
    // kWeatherly is in front from here on.
    const Answer visible = open(std::nullopt, Value(), false, "search://com.example.weatherly");
    EXPECT_EQ(visible.code, std::nullopt) << visible.reason;
    EXPECT_EQ(frontmost(), kWeatherly);

    // The sender is kWeatherly because it has just come to the front. With a hidden sender the
    // request would fail on visibility, and the test would never reach the question of whether the
    // URL has a handler.
    requester = WKSProcessHandle::processHandleForPID(app(kWeatherly)->pid());
    const Answer unhandled = open(std::nullopt, Value(), false, "nowhere://at/all");
    EXPECT_EQ(unhandled.code, WKSOpenApplicationErrorCode::URLNotHandled);
    EXPECT_EQ(unhandled.reason, "URL is not handled by Kestrine or any available application");
}

TEST_F(KSMainWorkspaceOpenApplicationTests, AnUnsafeDialURLNeedsTheEntitlement) {
    // The sender is still the plain process from SetUp. The ordinary number further down opens for
    // that same sender, so this refusal is about the star and hash characters in the dial string
    // and not about who is asking.
    const Answer unsafe = open(std::nullopt, Value(), false, "tel:*21*5550100#");
    EXPECT_EQ(unsafe.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(unsafe.reason,
              "Entitlement com.orvane.kestrine.allowallcallurls required to open unsafe dial request with URL: "
              "tel:*21*5550100#");
    // A plain number passes the dial rules and opens in the application that places calls.
    EXPECT_EQ(open(std::nullopt, Value(), false, "tel:5550100").code, std::nullopt);
    EXPECT_EQ(frontmost(), "com.orvane.mobilephone");
}

TEST_F(KSMainWorkspaceOpenApplicationTests, WhereTheRegionAsksACallAnotherMakersApplicationStartsPromptsFirst) {
    // As in the test of visible requesters, both applications need a running process before a
    // handle can be made for them.
    ASSERT_EQ(open(kCalculator).code, std::nullopt);
    ASSERT_EQ(open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}}).code,
              std::nullopt);
    // Sends the same call as the given application and reports which scheme the workspace logged
    // for it. The answer from open is not examined, so the result does not depend on whether the
    // call goes through.
    auto openedWithScheme = [&](const char* requesterIdentifier) {
        requester = WKSProcessHandle::processHandleForPID(app(requesterIdentifier)->pid());
        // Records from an earlier call would otherwise match, and the lambda would report the
        // scheme of the wrong request.
        TestEnvironment::logs().clear();
        open(std::nullopt, Value(), false, "tel:5550100");
        // The closing bracket in the search text keeps the two schemes apart: a record ending
        // "(scheme telprompt)" does not contain "(scheme tel)". Because telprompt is tried first,
        // it is the one reported should both have been logged.
        for (const char* scheme : {"telprompt", "tel"}) {
            if (!TestEnvironment::logs()
                     .recordsContaining(std::string("OpenURLRequest: (null) (scheme ") + scheme + ")")
                     .empty()) {
                return std::string(scheme);
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(openedWithScheme(kWeatherly), "tel") << "no region that asks";
    // A copy of the profile is changed and then set back on the simulated device. Changing the
    // copy alone would leave the region as it was.
    DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
    device.capabilities.set("dial-prompt-region", Value(true));
    SimulatedDevice::sharedInstance()->setProfile(device);
    EXPECT_EQ(openedWithScheme(kWeatherly), "telprompt");
    // The region still asks at this point, so the plain scheme comes from who is calling. The
    // prompt depends on both the region and the sender.
    EXPECT_EQ(openedWithScheme(kCalculator), "tel") << "the maker's own application";
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ALockedDeviceHoldsBackURLsOfEveryScheme) {
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::advance(2);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    // One URL names an application and the other uses a quite different scheme, yet both must be
    // held back in the same way. Each is tried twice, first as it is and then with a request to
    // unlock the device.
    for (const char* url : {"test:launch-perf", "search://com.example.weatherly"}) {
        const Answer held = open(kWeatherly, Value(), false, url);
        EXPECT_EQ(held.code, WKSOpenApplicationErrorCode::DeviceLockedOrInSetup) << url;
        EXPECT_EQ(held.reason, "com.example.weatherly cannot be launched because the device is locked.") << url;
        // Asking for the unlock changes the reason for the refusal from the lock itself to a
        // missing entitlement. The first code tells the caller the device is locked, the second
        // that this sender may not open URLs in that state.
        const Answer asked = open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyUnlockDevice), true}}, false,
                                  url);
        EXPECT_EQ(asked.code, WKSOpenApplicationErrorCode::NotPermitted) << url;
        EXPECT_EQ(asked.reason, "Entitlement com.orvane.kestrine.openurlswhenlocked required to open URLs while locked.")
            << url;
    }
    EXPECT_FALSE(app(kWeatherly)->isRunning());
}

namespace {

constexpr const char* kViewVendor = "com.example.viewvendor";

// A phone with an application entitled to serve views to others.
class KSRunningAsViewServiceTests : public KSShellTest {
protected:
    // A test fixture is constructed before SetUp runs, so this profile is in place by the time
    // KSShellTest::SetUp begins. kWeatherly is installed without the entitlement to serve as the
    // contrast.
    KSRunningAsViewServiceTests() {
        ApplicationProfile vendor = KSTestDevice::application(kViewVendor);
        vendor.entitlements = Value{{"com.orvane.Viewkit.vends-view-services", true}};
        KSTestDevice::install({vendor, KSTestDevice::application(kWeatherly)}, false);
    }

    static std::shared_ptr<KSApplication> app(const char* bundleIdentifier) {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier);
    }
    // The assertions return from this helper and not from the test that called it. That works here
    // because the function returns void, but a caller carries on after a failed launch.
    static void launchInBackground(const char* bundleIdentifier) {
        ASSERT_TRUE(KSTestLaunchInBackground(app(bundleIdentifier)));
        RunLoop::advance(5);
        ASSERT_TRUE(app(bundleIdentifier)->isRunning());
    }
};

} // namespace

TEST_F(KSRunningAsViewServiceTests, OnlyAnEntitledApplicationHeldForAViewServiceCounts) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    // The answer becomes true when three things hold together: the application runs, it has the
    // entitlement, and a view service assertion is held on it. The checks add these one at a time,
    // starting from an entitled application that is not running.
    EXPECT_FALSE(KSMainWorkspaceTestApi::isApplicationRunningAsViewService(*workspace, app(kViewVendor))) << "not running";

    launchInBackground(kViewVendor);
    launchInBackground(kWeatherly);
    EXPECT_FALSE(KSMainWorkspaceTestApi::isApplicationRunningAsViewService(*workspace, app(kViewVendor))) << "running, held for nothing";

    // Both applications get the same kind of assertion, so the entitlement is what separates their
    // results. The variables keep the assertion objects alive until the end of the test, while the
    // checks are made.
    const auto held = std::make_shared<RWSProcessAssertion>(kViewVendor, 1, RWSProcessAssertionReasonViewService,
                                                            "serving a view", nullptr);
    const auto heldToo = std::make_shared<RWSProcessAssertion>(kWeatherly, 1, RWSProcessAssertionReasonViewService,
                                                               "serving a view", nullptr);
    // Lets the new assertions take effect before the workspace is asked again.
    RunLoop::advance(1);
    EXPECT_TRUE(KSMainWorkspaceTestApi::isApplicationRunningAsViewService(*workspace, app(kViewVendor)));
    EXPECT_FALSE(KSMainWorkspaceTestApi::isApplicationRunningAsViewService(*workspace, app(kWeatherly))) << "without the entitlement";
    // A null application is a permitted argument and simply gives false.
    EXPECT_FALSE(KSMainWorkspaceTestApi::isApplicationRunningAsViewService(*workspace, nullptr));
}

namespace {

// A device whose one application is installed but disabled.
class KSMainWorkspaceOpenDisabledApplicationTests : public KSMainWorkspaceOpenApplicationTests {
protected:
    // The base constructors have already run at this point, but SetUp has not, so replacing the
    // installed applications here still precedes the set-up of the shell test. The application
    // remains known to the device, and so is refused as disabled and not as unknown.
    KSMainWorkspaceOpenDisabledApplicationTests() {
        ApplicationProfile disabled = KSTestDevice::application("com.example.notes");
        disabled.enabled = false;
        KSTestDevice::install({disabled}, false);
    }
};

} // namespace

TEST_F(KSMainWorkspaceOpenDisabledApplicationTests, ADisabledApplicationIsRefusedLikeARestrictedOne) {
    const Answer answer = open("com.example.notes");
    EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::UnsupportedOrRestricted);
    EXPECT_EQ(answer.reason, "Unable to launch com.example.notes because it is disabled or restricted.");
    EXPECT_EQ(frontmost(), "");
}

TEST(KSExtensionTypeTests, EachExtensionPointHasItsTypeAndName) {
    // Pairs each extension point with both its type and its printed name. The names do not
    // identify a type uniquely: SearchIndex and Unknown both read "(unknown)", so code that needs
    // to tell them apart has to compare the types.
    const struct {
        const char* extensionPoint;
        KSExtensionType type;
        const char* name;
    } cases[] = {
        {"com.orvane.services", KSExtensionType::ServiceNonUI, "Service(NonUI)"},
        {"com.orvane.widget-extension", KSExtensionType::Widget, "Widget"},
        {"com.orvane.usernotifications.service", KSExtensionType::UserNotificationsNonUI, "UserNotifications(NonUI)"},
        {"com.orvane.intents-ui-service", KSExtensionType::IntentsServiceUI, "IntentsService(UI)"},
        {"com.orvane.intents-service", KSExtensionType::IntentsServiceNonUI, "IntentsService(NonUI)"},
        {"com.orvane.Roamer.sharedlinks-service", KSExtensionType::CastkitBroadcastService, "CastkitBroadcastService"},
        {"com.orvane.quesa.index", KSExtensionType::SearchIndex, "(unknown)"},
        {"com.example.anything", KSExtensionType::Unknown, "(unknown)"},
    };
    for (const auto& c : cases) {
        // The bundle identifier is the same in every row, so the extension point is what decides
        // the type.
        const WKExtensionInfo info("com.example.extension", c.extensionPoint);
        EXPECT_EQ(ks_type(info), c.type) << c.extensionPoint;
        EXPECT_EQ(KSExtensionTypeDescription(ks_type(info)), c.name) << c.extensionPoint;
    }
}

namespace {

constexpr const char* kExtension = "com.example.weatherly.extension";

// Opening URLs from an extension process that an application or the shell started.
class KSMainWorkspaceOpenURLFromExtensionTests : public KSMainWorkspaceOpenApplicationTests {
protected:
    // Creates, launches and shows or hides an extension under the given host, then makes it the
    // sender of the following requests. By default it has no entitlements and stays in the
    // background, which is the case that gets refused unless the kind of extension is exempt.
    std::shared_ptr<WKExtensionProcess> startExtension(const char* extensionPoint, const std::shared_ptr<WKProcess>& host,
                                                       Value entitlements = Value(Value::Dictionary()),
                                                       WKProcessVisibility visibility = WKProcessVisibility::Background) {
        const auto extension = WKProcessManager::sharedInstance()->createExtensionProcessWithInfoHostProcess(
            std::make_shared<const WKExtensionInfo>(kExtension, extensionPoint, std::move(entitlements)), host);
        // EXPECT is used because the ASSERT macros cannot return from a function that yields a
        // value. A failed launch is therefore recorded, and the helper still goes on.
        EXPECT_TRUE(extension->launch());
        extension->setVisibility(visibility);
        // The loop is drained before the running state is checked and before the handle is looked
        // up by pid.
        RunLoop::runUntilIdle();
        EXPECT_TRUE(extension->isRunning());
        // This replaces the fixture's sender as a side effect. Starting a second extension
        // therefore moves the following requests to that one, even if the first is still running.
        requester = WKSProcessHandle::processHandleForPID(extension->pid());
        return extension;
    }
    // The application has to be running already, since its process is found through its current
    // pid.
    std::shared_ptr<WKProcess> processOf(const char* bundleIdentifier) const {
        return WKProcessManager::sharedInstance()->processForPID(app(bundleIdentifier)->pid());
    }
    // Builds the identifier and pid pair used in the refusal texts. For a process with pid 120 it
    // gives "com.example.weatherly.extension:120".
    static std::string pretty(const std::shared_ptr<WKExtensionProcess>& extension) {
        return std::string(kExtension) + ":" + std::to_string(extension->pid());
    }
};

} // namespace

TEST_F(KSMainWorkspaceOpenURLFromExtensionTests, EachKindOfExtensionIsJudgedItsOwnWay) {
    // Leaves the calculator in front and kWeatherly running behind it, so that the extensions
    // below can be hosted by either a visible or a hidden application.
    ASSERT_EQ(open(kCalculator).code, std::nullopt);
    ASSERT_EQ(open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}}).code,
              std::nullopt);
    const auto shell = WKProcessManager::sharedInstance()->systemApplicationProcess();
    // The target is the application already in front. Cases that succeed therefore leave the
    // calculator there, which the later case of an extension shown over it depends on.
    const char* url = "search://com.orvane.calculator";
    const Value background{{"com.orvane.kestrine.openurlinbackground", true}};

    // A widget is judged by its host first. The host here is kWeatherly where the shell is
    // expected, so the text names both processes and says nothing about visibility.
    auto widget = startExtension("com.orvane.widget-extension", processOf(kWeatherly));
    Answer answer = open(std::nullopt, Value(), false, url);
    EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(answer.reason, "Invalid host process for extension of type \"Widget\" (expected com.orvane.kestrine, "
                             "found com.example.weatherly).");
    widget->exit();

    // This one is hosted by the shell, and the refusal is about visibility and entitlement
    // instead. It runs in the background with no entitlements, and the same kind of extension
    // passes below once it has the background entitlement.
    auto service = startExtension("com.orvane.usernotifications.service", shell);
    answer = open(std::nullopt, Value(), false, url);
    EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(answer.reason, "UserNotifications(NonUI) extension <" + pretty(service) +
                                 "> is neither visible nor entitled, so may not open URLs.");
    service->exit();
    startExtension("com.orvane.usernotifications.service", shell, background);
    EXPECT_EQ(open(std::nullopt, Value(), false, url).code, std::nullopt) << "entitled";

    // Also in the background and not entitled, and hosted by an application that is itself hidden.
    // The request still opens, which shows that the checks applied to the other kinds are not
    // applied to this one.
    startExtension("com.orvane.share-services", processOf(kWeatherly));
    EXPECT_EQ(open(std::nullopt, Value(), false, url).code, std::nullopt) << "an older kind is not checked";

    // The extension point is not one with a known type. The refusal text therefore begins with the
    // extension point itself, where the kinds above print the name of their type.
    auto custom = startExtension("com.example.custom-point", processOf(kWeatherly));
    answer = open(std::nullopt, Value(), false, url);
    EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(answer.reason, "com.example.custom-point extension <" + pretty(custom) +
                                 "> is neither visible nor entitled, so may not open URLs.")
        << "not in the foreground";

    // The same extension point now passes, with two things changed: the extension is in the
    // foreground, and its host is the calculator, which is in front.
    startExtension("com.example.custom-point", processOf(kCalculator), Value(Value::Dictionary()),
                   WKProcessVisibility::Foreground);
    EXPECT_EQ(open(std::nullopt, Value(), false, url).code, std::nullopt) << "shown over the application in front";

    // The host of the nested extension is itself an extension, started by the shell. The refusal
    // names the shell as the hosting process and not the inner extension, so the chain of hosts is
    // followed to its end. Being in the foreground does not help when that end is not an
    // application.
    const auto inner = startExtension("com.orvane.ui-services", shell);
    auto nested = startExtension("com.orvane.intents-service", inner, Value(Value::Dictionary()),
                                 WKProcessVisibility::Foreground);
    answer = open(std::nullopt, Value(), false, url);
    EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::NotPermitted);
    EXPECT_EQ(answer.reason, "Ignoring request from extension <" + pretty(nested) +
                                 "> because its hosting process <com.orvane.kestrine:50> is not an application.");
}

TEST_F(KSMainWorkspaceOpenURLFromExtensionTests, AnExtensionProcessRunsUntilItExitsAndIsFoundByItsPID) {
    const auto shell = WKProcessManager::sharedInstance()->systemApplicationProcess();
    // An extension without an extension point cannot be created, and the factory reports this by
    // returning null.
    EXPECT_EQ(WKProcessManager::sharedInstance()->createExtensionProcessWithInfoHostProcess(
                  std::make_shared<const WKExtensionInfo>(kExtension, ""), shell),
              nullptr);
    const auto extension = startExtension("com.orvane.services", shell, Value{{"com.example.entitled", true}});
    EXPECT_EQ(extension->hostProcess(), shell);
    EXPECT_EQ(WKProcessManager::sharedInstance()->processForPID(extension->pid()), extension);
    EXPECT_TRUE(extension->hasEntitlement("com.example.entitled"));
    // A second launch of a process that is already running is refused with false, and the checks
    // below still find the process under its first pid.
    EXPECT_FALSE(extension->launch()) << "once only";
    // Kept aside before the exit, because the lookups afterwards need the pid of a process that is
    // gone.
    const pid_t pid = extension->pid();
    extension->exit();
    // The end of the process is observed after the loop has drained. From then on neither the
    // process manager nor the process handle lookup knows the pid.
    RunLoop::runUntilIdle();
    EXPECT_FALSE(extension->isRunning());
    EXPECT_EQ(WKProcessManager::sharedInstance()->processForPID(pid), nullptr);
    EXPECT_EQ(WKSProcessHandle::processHandleForPID(pid), nullptr);
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ALaunchOriginMarksWhereTheActivationCameFrom) {
    // Each launch origin has one activation setting of its own. The rows serve both as the origins
    // to try and as the full set of flags to inspect for each of them.
    const struct {
        std::string_view origin;
        std::uint32_t setting;
    } cases[] = {
        {NCNotificationDestinationBanner, kKSAppActivationSettingFromBanner},
        {NCNotificationDestinationNotificationCenter, kKSAppActivationSettingFromBulletinList},
        {"__KSWorkspaceLaunchOriginCorvid", kKSAppActivationSettingFromCorvid},
        {KSSAppLaunchOriginQuesa, kKSAppActivationSettingFromQuesa},
        {NCLaunchOriginWidget, kKSAppActivationSettingFromWidget},
        {UNLaunchOriginNotificationContentExtension, kKSAppActivationSettingFromNotificationContentExtension},
        {KSSOpenApplicationLaunchOriginShortcutItem, kKSAppActivationSettingFromShortcutItem},
    };
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    for (const auto& c : cases) {
        // The settings are built directly, without going through open, so nothing has to be
        // launched and the loop is not turned.
        const auto settings = KSMainWorkspaceTestApi::commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(*workspace, 
            Value{{std::string(WKSOpenApplicationOptionKeyLaunchOrigin), std::string(c.origin)}}, true, requester);
        // Every flag is checked for every origin, which makes 7 times 7, or 49, checks. A banner
        // origin must set the banner flag and leave the other six clear, so an origin that set an
        // extra flag would be caught as well.
        for (const auto& other : cases) {
            EXPECT_EQ(settings->boolForActivationSetting(other.setting), other.setting == c.setting)
                << c.origin << " / setting " << other.setting;
        }
    }
}

TEST_F(KSMainWorkspaceOpenApplicationTests, ARequesterThatIsNoApplicationNamesTheSourceInItsLaunchOptions) {
    // The sender is the process from SetUp, which is no application and so has no application
    // identity of its own to report. The source is taken from the payload options, even though the
    // request is marked as untrusted.
    const auto settings = KSMainWorkspaceTestApi::commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(
        *KSShellServices::current().workspace().mainWorkspace(),
        Value{{std::string(WKSOpenApplicationOptionKeyPayloadOptions),
               Value{{std::string(TKApplicationLaunchOptionsSourceApplicationKey), "com.example.sender"}}}},
        false, requester);
    EXPECT_EQ(settings->objectForActivationSetting(kKSAppActivationSettingSourceIdentifier), Value("com.example.sender"));
}

namespace {

constexpr const char* kCarMaps = "com.orvane.maps";   // shown on the car screen
constexpr const char* kCarMusic = "com.orvane.Music"; // plays on the car, shows nothing there

// The phone, its two car applications entitled to open URLs from the background.
class KSMainWorkspaceOpenURLFromTheCarTests : public KSMainWorkspaceOpenApplicationTests {
protected:
    // Starts from the full phone profile and not from a short list of test applications, because
    // the car applications have to come from it. An empty result from loading means that there was
    // no error. EXPECT is used since the ASSERT macros cannot be used in a constructor.
    KSMainWorkspaceOpenURLFromTheCarTests() {
        const auto simulated = SimulatedDevice::sharedInstance();
        EXPECT_EQ(simulated->loadEmbeddedProfile("phone"), std::nullopt);
        DeviceProfile device = *simulated->profile();
        // The loop takes references, so the entitlements are changed inside the copied profile.
        // The copy takes effect when it is set back on the device after the loop.
        for (ApplicationProfile& application : device.applications) {
            if (application.bundleIdentifier == kCarMaps || application.bundleIdentifier == kCarMusic) {
                // Both car applications will be sending from the background. The entitlement lets
                // them past the visibility rule, so that the lock is what decides the cases in the
                // test.
                application.entitlements.set("com.orvane.kestrine.openurlinbackground", Value(true));
            }
        }
        simulated->setProfile(device);
    }
};

} // namespace

TEST_F(KSMainWorkspaceOpenURLFromTheCarTests, ARequesterTheCarShowsOpensACarApplicationPastTheLock) {
    // The loop variable hides the fixture's member of the same name, but open still sends as the
    // process from SetUp. Both applications are started now, while the device is unlocked, so that
    // they have a pid to send from later.
    for (const char* requester : {kCarMaps, kCarMusic}) {
        ASSERT_EQ(open(requester, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}}).code,
                  std::nullopt);
    }
    // The car screen shows its home screen only with the voice assistant on.
    KSAssistantTestingInstallPlugin(true);
    ASSERT_TRUE(shell.run("attach car").isOk());
    RunLoop::advance(2);
    const auto car = KSShellServices::current().car().corvidScreenManager()->currentScreenController();
    ASSERT_NE(car, nullptr);
    // Set before the phone is locked, since support for car applications counts only with a paired
    // vehicle.
    car->sessionConfiguration()->setPairedVehicle(true);
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    RunLoop::advance(2);
    ASSERT_TRUE(KSShellServices::current().lock().lockScreenManager()->isUILocked());
    // The car's home screen is up.
    if (car->state() == KSCorvidScreenControllerState::Connecting) {
        // The test finishes the connection by hand if the screen is still waiting for it. The
        // assertion below then requires this controller to be the active one.
        car->_noteConnectSetupCompleted();
    }
    ASSERT_EQ(KSShellServices::current().car().corvidScreenManager()->activeScreenController(), car);

    // A request gets past the lock when the car shows the sender and the target can run on the
    // car. Each of the first two rows breaks one of these conditions and the last meets both. The
    // refusals run first, so no opened application has changed the car's screen by then.
    const struct {
        const char* requester;
        const char* target;
        bool opens;
    } cases[] = {
        {kCarMusic, kCarMaps, false},   // the car does not show the requester
        {kCarMaps, kWeatherly, false},  // the target does nothing on the car
        {kCarMaps, kCarMusic, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.requester) + " -> " + c.target);
        requester = WKSProcessHandle::processHandleForPID(app(c.requester)->pid());
        // The request names the target twice, as the bundle identifier and in the URL, and is
        // untrusted, so it gets no help from trust in passing the lock.
        const Answer answer = open(c.target, Value(), false, std::string("search://") + c.target);
        EXPECT_TRUE(answer.answered);
        if (c.opens) {
            EXPECT_EQ(answer.code, std::nullopt) << answer.reason;
        } else {
            EXPECT_EQ(answer.code, WKSOpenApplicationErrorCode::DeviceLockedOrInSetup);
            EXPECT_EQ(answer.reason, std::string(c.target) + " cannot be launched because the device is locked.");
        }
    }
    // The refused target must not have been started in the background either.
    EXPECT_FALSE(app(kWeatherly)->isRunning());
}

namespace {

// Every action the scenes of applications are handed as they update.
class ActionsHandedToScenes final : public WKSceneManagerObserver {
public:
    // Appends the actions of each update in the order they arrive. An update may come without a
    // context, which is skipped. The list holds shared pointers, so the actions can be read after
    // the update is over.
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>&,
        const std::shared_ptr<const WKSSceneSettings>&,
        const std::shared_ptr<WKSSceneTransitionContext>& context) override {
        if (context) {
            actions.insert(actions.end(), context->actions().begin(), context->actions().end());
        }
    }
    std::vector<std::shared_ptr<WKSAction>> actions;
};

} // namespace

TEST_F(KSMainWorkspaceOpenApplicationTests, AURLSessionRequestHandsTheApplicationThatSessionsAction) {
    // The session's events arrive while the application runs in the background.
    ASSERT_EQ(open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}}).code,
              std::nullopt);
    const auto seen = std::make_shared<ActionsHandedToScenes>();
    // Added after the first launch, so that the actions of that launch are not in the list. What
    // is collected belongs to the second request.
    WKSceneManager::sharedInstance()->addObserver(seen);
    const Answer answer =
        open(kWeatherly, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true},
                               {std::string(WKSOpenApplicationOptionKeyPayloadOptions),
                                Value{{std::string(TKApplicationLaunchOptionsURLSessionKey), "com.example.sync"}}}});
    EXPECT_EQ(answer.code, std::nullopt) << answer.reason;
    EXPECT_TRUE(app(kWeatherly)->isRunning());
    std::vector<std::string> sessions;
    for (const auto& action : seen->actions) {
        // Scenes are handed other kinds of action too, and the cast leaves those out.
        if (const auto session = std::dynamic_pointer_cast<TKBackgroundURLSessionAction>(action)) {
            sessions.push_back(session->sessionIdentifier());
        }
    }
    // Comparing the whole list requires exactly one session action. Handing the same session over
    // twice would fail just as a missing one would.
    EXPECT_EQ(sessions, std::vector<std::string>{"com.example.sync"});
}

namespace {

constexpr const char* kHiddenAgent = "com.orvane.agent";

// A phone with an application the user never sees and one they do.
class KSMainWorkspaceOpenInClassicModeTests : public KSMainWorkspaceOpenApplicationTests {
protected:
    // One application carries the hidden tag and the other does not, while both are installed on
    // the same phone. This runs ahead of SetUp, as in the other fixtures that choose their
    // applications.
    KSMainWorkspaceOpenInClassicModeTests() {
        ApplicationProfile hidden = KSTestDevice::application(kHiddenAgent, true);
        hidden.type = 1;
        hidden.infoDictionary.set("KSAppTags", Value::array({"hidden"}));
        KSTestDevice::install({hidden, KSTestDevice::application(kWeatherly, true)}, false);
    }

    // Opens in the background, so that tests can read the mode of a launch without bringing
    // anything to the front.
    Answer openInMode(const char* bundleIdentifier, std::int64_t classic) {
        return open(bundleIdentifier, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true},
                                            {std::string(WKSOpenApplicationOptionKeyActivateAsClassic), classic}});
    }
};

} // namespace

TEST_F(KSMainWorkspaceOpenInClassicModeTests, ARequestedModeTheApplicationSupportsIsTheOneItLaunchesIn) {
    // These two assertions fix the premise of the test: mode 1 is supported and mode 4 is not. If
    // the profile changed, the test would stop here and not fail later with a misleading result.
    ASSERT_TRUE(app(kWeatherly)->classic().supportsClassicMode(1));
    ASSERT_FALSE(app(kWeatherly)->classic().supportsClassicMode(4)) << "a tall tablet's mode, on a phone";
    ASSERT_EQ(openInMode(kWeatherly, 1).code, std::nullopt);
    EXPECT_EQ(app(kWeatherly)->lifecycle()._currentClassicMode(), 1);
    // The application has to end before the second request, because one that is already running
    // keeps the mode it was launched in. Without this the next check would read the mode of the
    // first launch.
    KSWorkspaceQuitApplication(app(kWeatherly), false, "test", nullptr);
    RunLoop::advance(5);
    ASSERT_FALSE(app(kWeatherly)->isRunning());
    ASSERT_EQ(openInMode(kWeatherly, 4).code, std::nullopt);
    EXPECT_EQ(app(kWeatherly)->lifecycle()._currentClassicMode(),
              app(kWeatherly)->classic().defaultClassicMode())
        << "not supported";
    // Stated separately from the default, so that the test would also fail if the default itself
    // were the unsupported mode.
    EXPECT_NE(app(kWeatherly)->lifecycle()._currentClassicMode(), 4);
}

TEST_F(KSMainWorkspaceOpenInClassicModeTests, OnlyAHiddenApplicationRunningInAnotherModeStartsAgainInTheOneAsked) {
    // Both applications go through the same steps, and the expected outcome is chosen by the
    // hidden flag further down.
    for (const char* bundleIdentifier : {kHiddenAgent, kWeatherly}) {
        SCOPED_TRACE(bundleIdentifier);
        const auto application = app(bundleIdentifier);
        ASSERT_EQ(open(bundleIdentifier, Value{{std::string(WKSOpenApplicationOptionKeyActivateSuspended), true}}).code,
                  std::nullopt);
        ASSERT_TRUE(application->isRunning());
        // The mode and pid of the first launch are recorded before the second request, since they
        // are what the process is compared with afterwards.
        const std::int64_t first = application->lifecycle()._currentClassicMode();
        const pid_t before = application->pid();
        std::int64_t other = 0;
        // Looks for a supported mode from 0 to 2 that differs from the current one. If the
        // application runs in mode 0 and supports mode 1, the search goes from 0 to 1 and stops
        // there. If there is no such mode it ends at 3, which the assertion after the loop
        // catches.
        while (other <= 2 && (other == first || !application->classic().supportsClassicMode(other))) {
            ++other;
        }
        ASSERT_LE(other, 2) << "no second mode to ask for";
        TestEnvironment::logs().clear();

        // The first launch was in the background, and this request asks for the foreground as well
        // as for another mode.
        ASSERT_EQ(open(bundleIdentifier, Value{{std::string(WKSOpenApplicationOptionKeyActivateAsClassic), other}}).code,
                  std::nullopt);
        const bool hidden = std::string(bundleIdentifier) == kHiddenAgent;
        // The old process must be gone exactly when the application is hidden. The log check that
        // follows says the same from the other side, looking for a record that names this very pid
        // and the reason for ending it.
        EXPECT_EQ(WKProcessManager::sharedInstance()->processForPID(before) == nullptr, hidden);
        EXPECT_EQ(TestEnvironment::logs()
                      .recordsContaining("Killing " + std::string(bundleIdentifier) + ":" + std::to_string(before) +
                                         " for reason \"system\" (report: NO): exit for classic mode relaunch")
                      .empty(),
                  !hidden);
        EXPECT_TRUE(application->isRunning());
        if (hidden) {
            EXPECT_NE(application->pid(), before) << "a new process";
            EXPECT_EQ(application->lifecycle()._currentClassicMode(), other)
                << "started again in the mode asked for";
        } else {
            EXPECT_EQ(application->pid(), before);
            // The request still succeeds for the visible application. The mode asked for is passed
            // over in favour of the process that is already there.
            EXPECT_EQ(application->lifecycle()._currentClassicMode(), first)
                << "a running application keeps its mode";
        }
    }
}

namespace {

constexpr const char* kNotes = "com.example.notes";

// A tablet that shows a second application beside the first.
class KSMainWorkspaceOpenWithSideApplicationTests : public KSMainWorkspaceOpenApplicationTests {
protected:
    // Replaces the device before SetUp, like the other fixtures, since a phone would refuse the
    // additional application before the rules tested here came into play.
    KSMainWorkspaceOpenWithSideApplicationTests() {
        KSTestDevice::install({KSTestDevice::application(kWeatherly, true), KSTestDevice::application(kNotes, true)},
                              true);
    }
};

} // namespace

TEST_F(KSMainWorkspaceOpenWithSideApplicationTests, AModeOrAURLSessionIsForTheOneApplicationAlone) {
    // Builds options that are valid as a layout, with the target in the primary role and Notes in
    // the narrow side role, then adds the one key under test. A refusal can then be put down to
    // that key.
    const auto withNotesBeside = [](std::string key, Value value) {
        Value options{{std::string(KSSOpenApplicationOptionKeyLayoutRole), std::string(KSSOpenApplicationLayoutRolePrimary)},
                      {std::string(KSSOpenApplicationOptionKeyAdditionalApplications),
                       Value{{std::string(kNotes), Value{{std::string(KSSOpenApplicationOptionKeyLayoutRole),
                                                          std::string(KSSOpenApplicationLayoutRoleSideNarrow)}}}}}};
        options.set(key, std::move(value));
        return options;
    };
    // The three rows share the same layout. Mode 1 is refused with a second application present,
    // while -1 counts as asking for no mode and is let through. A successful row expects an empty
    // code and an empty reason, which are the values an Answer starts with.
    const struct {
        const char* name;
        Value options;
        std::optional<WKSOpenApplicationErrorCode> code;
        std::string reason;
    } cases[] = {
        {"a compatibility mode", withNotesBeside(std::string(WKSOpenApplicationOptionKeyActivateAsClassic), 1),
         WKSOpenApplicationErrorCode::InvalidRequest, "Can't launch in classic mode when we have additional applications"},
        {"no compatibility mode", withNotesBeside(std::string(WKSOpenApplicationOptionKeyActivateAsClassic), -1),
         std::nullopt, ""},
        {"a URL session",
         withNotesBeside(std::string(WKSOpenApplicationOptionKeyPayloadOptions),
                         Value{{std::string(TKApplicationLaunchOptionsURLSessionKey), "com.example.sync"}}),
         WKSOpenApplicationErrorCode::InvalidRequest, "Can't activate for URL session when we have additional applications"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = open(kWeatherly, c.options);
        // Needed for the row that succeeds, because its expected code and reason would also match
        // a request that was never answered.
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.reason, c.reason);
    }
}
