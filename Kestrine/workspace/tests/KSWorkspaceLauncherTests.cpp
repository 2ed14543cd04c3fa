#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceLauncher.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSLaunchIntent.h"
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"
#include "workspace/KSWorkspaceTransaction.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "welkin/WKSOpenApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";

class KSWorkspaceLauncherTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {kNotes, kMaps});
        workspace = KSShellServices::current().workspace().mainWorkspace();
        KSWorkspaceNoteSystemBootComplete();
    }

    static std::shared_ptr<const KSLaunchIntent> intentFor(KSLaunchIntent intent) {
        return std::make_shared<const KSLaunchIntent>(std::move(intent));
    }

    // The request of the transaction running now; none when nothing runs.
    std::shared_ptr<KSMainWorkspaceTransitionRequest> runningRequest() const {
        const auto& transaction = workspace->currentTransaction();
        return transaction ? std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(transaction->transitionRequest())
                           : nullptr;
    }

    std::shared_ptr<KSApplication> record(const char* bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }

    // The main workspace's one launcher.
    KSLauncher& launcher() const { return workspace->launcher(); }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
};

} // namespace

TEST_F(KSWorkspaceLauncherTests, ALaunchBecomesOneRequestThatCarriesItAndLeavesTheRecordAlone) {
    const auto intent = intentFor({.bundleIdentifier = kNotes, .leafIdentifier = "notes-leaf", .url = "notes:42"});

    ASSERT_TRUE(launcher().launch(intent));
    const auto request = runningRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->launchIntent(), intent);
    EXPECT_EQ(request->eventLabel(), "ActivateApplication = com.example.notes");
    EXPECT_EQ(request->source(), KSActivationSource::HomeScreen);
    EXPECT_FALSE(request->applicationContext()->isBackground());
    const auto entity = request->applicationContext()->applications().front();
    EXPECT_TRUE(entity->boolForActivationSetting(kKSAppActivationSettingFromHomeScreen));
    EXPECT_EQ(entity->objectForActivationSetting(kKSAppActivationSettingFromIconWithLeafIdentifier),
              Value("notes-leaf"));
    EXPECT_EQ(entity->objectForActivationSetting(kKSAppActivationSettingURL), Value("notes:42"));
    EXPECT_EQ(record(kNotes)->copyActivationSettings(), nullptr) << "nothing of the launch is kept on the record";

    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), record(kNotes));
}

// Only the intent says whether a launch comes up in the background: not a
// background launch left pending on the record.
TEST_F(KSWorkspaceLauncherTests, TheIntentAloneMakesALaunchABackgroundOne) {
    ASSERT_TRUE(launcher().launch(intentFor({.bundleIdentifier = kMaps, .background = true})));
    RunLoop::advance(5);
    EXPECT_TRUE(record(kMaps)->isRunning());
    EXPECT_NE(KSWorkspaceFrontmostApplication(), record(kMaps)) << "a background launch stays behind";

    record(kNotes)->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);
    ASSERT_TRUE(launcher().launch(intentFor({.bundleIdentifier = kNotes})));
    ASSERT_NE(runningRequest(), nullptr);
    EXPECT_FALSE(runningRequest()->applicationContext()->isBackground());
    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), record(kNotes));
}

// The workspace is the one to ask whether it takes a launch: each refusal
// is logged once and opens nothing.
TEST_F(KSWorkspaceLauncherTests, ALaunchTheWorkspaceCannotTakeIsRefusedOnceAndOpensNothing) {
    const auto refused = [&](const char* bundleIdentifier, const std::string& logged) {
        TestEnvironment::logs().clear();
        EXPECT_FALSE(launcher().launch(intentFor({.bundleIdentifier = bundleIdentifier})));
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(logged).size(), 1u);
        EXPECT_TRUE(TestEnvironment::logs().recordsContaining("ActivateApplication").empty());
    };
    const std::string busy = "Dropping the launch of com.example.notes from its icon: the home screen is busy";

    refused("com.example.none", "Not launching com.example.none: no application has that identifier");
    ASSERT_TRUE(launcher().launch(intentFor({.bundleIdentifier = kMaps})));
    {
        SCOPED_TRACE("while a transaction runs");
        refused(kNotes, busy);
    }
    RunLoop::advance(5);
    ASSERT_EQ(KSWorkspaceFrontmostApplication(), record(kMaps));
    {
        SCOPED_TRACE("while an application is in front");
        refused(kNotes, busy);
    }
    RunLoop::advance(5);
    EXPECT_FALSE(record(kNotes)->isRunning());
}

// Each road says where a launch comes from by its source alone: the request
// tells the application the place where the road names one, and only an
// icon's or a search result's launch waits for the home screen to be idle.
TEST_F(KSWorkspaceLauncherTests, TheSourceSaysWhereTheLaunchComesFromAndWhetherItWaitsForTheHomeScreen) {
    struct Case {
        KSLaunchSource source;
        std::optional<std::uint32_t> fromSetting;
        bool waitsForTheHomeScreen;
    };
    const Case cases[] = {
        {KSLaunchSource::HomeScreen, kKSAppActivationSettingFromHomeScreen, true},
        {KSLaunchSource::Search, kKSAppActivationSettingFromHomeScreen, true},
        {KSLaunchSource::ControlCenter, kKSAppActivationSettingFromCC, false},
        {KSLaunchSource::LockScreenCorner, kKSAppActivationSettingFromLockScreenBottomCorner, false},
        {KSLaunchSource::Notification, std::nullopt, false},
        {KSLaunchSource::Restart, std::nullopt, false},
    };
    const std::uint32_t places[] = {kKSAppActivationSettingFromHomeScreen, kKSAppActivationSettingFromCC,
                                    kKSAppActivationSettingFromLockScreenBottomCorner};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.source));
        // Maps in front: the home screen is not idle.
        ASSERT_TRUE(launcher().launch(intentFor({.bundleIdentifier = kMaps, .source = KSLaunchSource::Restart})));
        RunLoop::advance(5);
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), record(kMaps));

        const auto intent = intentFor({.bundleIdentifier = kNotes, .source = c.source, .animated = false});
        ASSERT_EQ(launcher().launch(intent), !c.waitsForTheHomeScreen);
        if (c.waitsForTheHomeScreen) {
            KSWorkspaceActivateKestrine();
            RunLoop::advance(5);
            ASSERT_TRUE(launcher().launch(intent));
        }
        const auto request = runningRequest();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->launchIntent(), intent);
        const auto entity = request->applicationContext()->applications().front();
        for (const std::uint32_t place : places) {
            EXPECT_EQ(entity->boolForActivationSetting(place), c.fromSetting == place) << place;
        }
        EXPECT_TRUE(entity->boolForActivationSetting(kKSAppActivationSettingNoAnimate));
        RunLoop::advance(5);
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), record(kNotes));
    }
}

// The workspace's launch function hands the intent and its result to the
// same launcher.
TEST_F(KSWorkspaceLauncherTests, TheLaunchFunctionGoesThroughTheOneLauncherAndReportsItsResult) {
    int results = 0;
    std::shared_ptr<const WKSOpenApplicationError> heard;
    ASSERT_TRUE(KSWorkspaceLaunch({.bundleIdentifier = kNotes, .source = KSLaunchSource::Notification},
                                  [&](const std::shared_ptr<const WKSOpenApplicationError>& error) {
                                      ++results;
                                      heard = error;
                                  }));
    const auto request = runningRequest();
    ASSERT_NE(request, nullptr);
    ASSERT_NE(request->launchIntent(), nullptr);
    EXPECT_EQ(*request->launchIntent(),
              (KSLaunchIntent{.bundleIdentifier = kNotes, .source = KSLaunchSource::Notification}));
    RunLoop::advance(5);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), record(kNotes));
    EXPECT_EQ(results, 1);
    EXPECT_EQ(heard, nullptr);

    EXPECT_FALSE(KSWorkspaceLaunch({.bundleIdentifier = "com.example.none", .source = KSLaunchSource::Notification},
                                   [&](const auto&) { ++results; }));
    EXPECT_EQ(results, 1) << "a refused launch reports nothing";
}
