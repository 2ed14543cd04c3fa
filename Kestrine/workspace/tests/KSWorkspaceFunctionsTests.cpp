#include "base/KSShellServices.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "applications/KSActivationSettings.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestDevice.h"
#include "update/KSSetupManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDialRequest.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "praxwarden/PWProfileConnection.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The setup application is installed and the device not set up yet.
bool enterSetupMode() {
    return KSShellServices::current().update().setupManager()->updateInSetupMode();
}

// A system application: only they may declare tags or always launch suspended.
ApplicationProfile systemApplicationWithInfo(const std::string& bundleIdentifier, const std::string& key,
                                             Value value) {
    auto profile = KSTestDevice::application(bundleIdentifier);
    profile.type = 1;
    profile.infoDictionary.set(key, std::move(value));
    return profile;
}

// Notes opens "notes:" URLs, and links to its web site open as its own.
ApplicationProfile notesWithItsScheme() {
    auto profile = KSTestDevice::application("com.example.notes");
    profile.infoDictionary.set("BundleURLTypes",
                               Value::array({Value{{"BundleURLSchemes", Value::array({"x-jot", "Notes"})}}}));
    profile.infoDictionary.set(
        "BundleURLOverrides",
        Value::array({Value{{"Prefix", Value("http://jot.example/")}, {"Replacement", Value("notes://")}},
                      Value{{"Prefix", Value("search:")}, {"Replacement", Value("notes:find")}},
                      Value{{"Prefix", Value(17)}, {"Replacement", Value("notes:")}}}));
    return profile;
}

class KSWorkspaceFunctionsTests : public ::testing::Test {
protected:
    void SetUp() override {
        registry = KSTestDevice::install(
            {notesWithItsScheme(),
             KSTestDevice::application("com.orvane.calculator"),
             systemApplicationWithInfo("com.orvane.secret", "KSAppTags", Value::array({"hidden"})),
             systemApplicationWithInfo("com.example.player", "TKApplicationSuspendingUnsupported",
                                       Value(true)),
             systemApplicationWithInfo("com.example.agent", "KSLaunchSuspendedAlways", Value(true)),
             KSTestDevice::application(std::string(KSSetupManager::kSetupApplicationBundleIdentifier))},
            false);
        KSMainWorkspace::start();
    }

    std::shared_ptr<KSApplication> application(const std::string& bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }

    std::shared_ptr<KSApplicationController> registry;
};

} // namespace

TEST_F(KSWorkspaceFunctionsTests, URLsResolveToTheApplicationTheyNameOrSayWhyNot) {
    using R = KSWorkspaceURLLookupResult;
    struct Case {
        std::string url;
        R expected;
        bool found;
        std::string effective; // written only when an application is found
    };
    const std::vector<Case> cases = {
        {"search://com.example.notes/query", R::Found, true, "search://com.example.notes/query"},
        {"SEARCH://com.example.notes", R::Found, true, "SEARCH://com.example.notes"},
        {"search://com.example.missing", R::NoApplicationForIdentifier, false, "unchanged"},
        {"", R::MalformedURL, false, "unchanged"},
        {"no scheme", R::MalformedURL, false, "unchanged"},
        {":nothing", R::MalformedURL, false, "unchanged"},
        {"1tel:123", R::MalformedURL, false, "unchanged"},
        // A search without a host finds what its override names, but stays malformed.
        {"search:", R::MalformedURL, true, "notes:find"},
        {"jot:open", R::NoApplicationForScheme, false, "unchanged"},
        // The scheme an application declares finds it, whatever the case.
        {"notes:open", R::Found, true, "notes:open"},
        {"NOTES://list?all", R::Found, true, "NOTES://list?all"},
        {"x-test+a.b:1", R::NoApplicationForScheme, false, "unchanged"},
        // A declared override rewrites the URL before its scheme is looked up:
        // the scheme by any case, the rest exactly.
        {"http://jot.example/list/7", R::Found, true, "notes://list/7"},
        {"HTTP://jot.example/", R::Found, true, "notes://"},
        {"http://JOT.example/list", R::NoApplicationForScheme, false, "unchanged"},
        {"http://jot.example", R::NoApplicationForScheme, false, "unchanged"},
        // Search finds no application the user may not see.
        {"search://com.orvane.secret", R::Restricted, false, "unchanged"},
    };
    for (const auto& [url, expected, found, expectedEffective] : cases) {
        SCOPED_TRACE(url);
        R result = R::Found;
        std::string effective = "unchanged";
        const auto application = KSWorkspaceApplicationForURL(url, &result, false, &effective);
        EXPECT_EQ(result, expected);
        EXPECT_EQ(application != nullptr, found);
        EXPECT_EQ(effective, expectedEffective);
    }
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("Unable to launch url search://com.orvane.secret due to restrictions on "
                               "com.orvane.secret")
            .empty());
    EXPECT_FALSE(KSWorkspaceOpenURL("search://com.orvane.secret", KSLaunchSource::Alert, false, nullptr));
    // The application opens the URL its override gave; the request carries
    // the launch with the road it came by.
    std::string opened;
    std::optional<KSLaunchIntent> intent;
    EXPECT_TRUE(KSWorkspaceOpenURL("http://jot.example/list/7", KSLaunchSource::Alert, false,
                                   [&opened, &intent](const auto& request) {
                                       const auto entity = request->applicationContext()->activatingApplication();
                                       ASSERT_NE(entity, nullptr);
                                       opened = entity->objectForActivationSetting(kKSAppActivationSettingURL).stringValue();
                                       ASSERT_NE(request->launchIntent(), nullptr);
                                       intent = *request->launchIntent();
                                   }));
    EXPECT_EQ(opened, "notes://list/7");
    EXPECT_EQ(intent, (KSLaunchIntent{.bundleIdentifier = "com.example.notes",
                                      .source = KSLaunchSource::Alert,
                                      .url = "notes://list/7"}));
    EXPECT_EQ(KSWorkspaceApplicationForURL("notes:open", nullptr, false, nullptr), application("com.example.notes"));
}

TEST_F(KSWorkspaceFunctionsTests, ThePreflightRefusesLaunchesThatMayNotGoOnNow) {
    struct Case {
        const char* name;
        const char* application;
        bool background;
        std::function<void()> arrange;
        std::uint64_t code; // 0: the launch may go on
    };
    const auto setup = [] { ASSERT_TRUE(enterSetupMode()); };
    const auto lockedOut = [] {
        const auto authentication = KSUserAuthenticationController::sharedInstance();
        authentication->setPasscode("1234");
        authentication->setAuthenticated(false);
        ASSERT_TRUE(KSDeviceLockOutController::sharedInstance()->isLockedOut());
    };
    // A restart manager whose exit is under way.
    class ExitPending final : public KSRestartHost {
    public:
        bool isPendingExit() override { return true; }
    };
    const std::vector<Case> cases = {
        {"plain launch", "com.example.notes", false, nullptr, 0},
        {"during setup", "com.example.notes", false, setup, 7},
        {"background launch without a URL during setup", "com.example.notes", true, setup, 0},
        {"being updated", "com.example.notes", false,
         [] {
             PlaceholderProfile update;
             update.bundleIdentifier = "com.example.notes";
             update.infoDictionary = Value{{"BundleIdentifier", "com.example.notes"}};
             update.progressSteps = {0.5, 1};
             WKApplicationLibrary::sharedInstance()->addPlaceholder(update);
             RunLoop::runUntilIdle();
         },
         6},
        {"the shell about to exit", "com.example.notes", false,
         [] { KSShellServices::current().workspace().setRestartHost(std::make_shared<ExitPending>()); }, 6},
        {"uninstalled", "com.example.notes", false,
         [this] { application("com.example.notes")->prepareForUninstallation(); }, 6},
        {"always suspended, in the background, while uninstalled and in setup", "com.example.agent", true,
         [this, setup] {
             setup();
             application("com.example.agent")->prepareForUninstallation();
         },
         0},
        {"suspended launch of an application that cannot be suspended", "com.example.player", true, nullptr,
         1},
        {"restricted", "com.example.notes", false,
         [] {
             PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({"com.example.notes"});
             RunLoop::runUntilIdle();
         },
         5},
        {"locked out", "com.example.notes", false, lockedOut, 3},
        {"locked out, from the lock screen's corner", "com.example.notes", false,
         [this, lockedOut] {
             lockedOut();
             application("com.example.notes")
                 ->setFlagForActivationSetting(SWSettingFlagYes,
                                               kKSAppActivationSettingFromLockScreenBottomCorner);
         },
         0},
        {"locked out, an application allowed during lock-out", "com.orvane.calculator", false, lockedOut, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        KSTestStartAfresh();
        SetUp();
        if (testCase.arrange) {
            testCase.arrange();
        }
        std::uint64_t code = 0;
        EXPECT_EQ(KSWorkspacePreflightApplicationLaunch(*application(testCase.application),
                                                        testCase.background, "", &code),
                  testCase.code == 0);
        EXPECT_EQ(code, testCase.code);
        PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({});
        KSShellServices::current().workspace().setRestartHost(nullptr);
    }
}

TEST_F(KSWorkspaceFunctionsTests, ALaunchThatFailsPreflightReportsItsCodeAndIsNeverQueued) {
    ASSERT_TRUE(enterSetupMode());
    std::optional<std::int64_t> code;
    EXPECT_FALSE(KSTestLaunch(
        application("com.example.notes"), {}, [&code](const std::shared_ptr<const WKSOpenApplicationError>& error) {
            code = error ? static_cast<std::int64_t>(error->code()) : 0;
        }));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(
        KSShellServices::current().workspace().mainWorkspace()->eventQueue()->hasEventWithPrefix("ActivateApplication"));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("was declined: Failed preflight").empty());
}

TEST_F(KSWorkspaceFunctionsTests, NothingIsInFrontOfAnEmptyMainDisplay) {
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(KSWorkspaceSideApplication(), nullptr);
    EXPECT_FALSE(KSWorkspaceMainDisplayHasForegroundApplications());
    EXPECT_TRUE(KSWorkspaceForegroundApplications().empty());
    EXPECT_EQ(KSWorkspaceOccludedForegroundApplications(), std::nullopt);
}

TEST_F(KSWorkspaceFunctionsTests, TheDemoApplicationLaunchesOnlyWhenInstalled) {
    EXPECT_FALSE(KSWorkspaceLaunchDemoAppIfNeeded());

    KSTestStartAfresh();
    KSTestDevice::install({KSTestDevice::application("com.orvane.DemoLoop")}, false);
    KSMainWorkspace::start();
    // The demo application is launched once the device unlocks.
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    EXPECT_TRUE(KSWorkspaceLaunchDemoAppIfNeeded());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Executing request: ").empty());
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("eventLabel = ActivateApplication = com.orvane.DemoLoop")
                     .empty());
}

TEST(KSWorkspaceVideoDialRequestTests, VideoCallURLsAreDialRequestsOfTheVideoService) {
    const struct {
        const char* url;
        std::int64_t service;
        bool prompt;
        bool safe;
        std::optional<std::string> urlBack;
    } cases[] = {
        {"vidlink:friend@example.com", kKSDialRequestServiceVideoCall, false, true, "vidlink:friend@example.com"},
        {"VIDLINKPROMPT:5550100", kKSDialRequestServiceVideoCall, true, true, "vidlinkprompt:5550100"},
        {"vidlink:", kKSDialRequestServiceVideoCall, false, false, std::nullopt},
        {"telprompt:5550100", kKSDialRequestServiceTelephoneCall, true, true, "telprompt:5550100"},
        {"vidlinks:5550100", 0, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const KSWorkspaceDialRequest request = KSWorkspaceDialRequestForURL(c.url);
        EXPECT_EQ(request.service, c.service) << c.url;
        EXPECT_EQ(request.showUIPrompt, c.prompt) << c.url;
        EXPECT_EQ(KSWorkspaceIsSafeDialRequest(request), c.safe) << c.url;
        EXPECT_EQ(KSWorkspaceDialRequestURL(request), c.urlBack) << c.url;
    }
}
