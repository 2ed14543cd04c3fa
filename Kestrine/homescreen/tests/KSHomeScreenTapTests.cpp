#include "homescreen/KSIconController.h"
#include "homescreen/KSIconLaunchController.h"
#include "testsupport/KSTestShell.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSLaunchIntent.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "search/KSSearchApplicationsDataSource.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// Long enough for a launch out of its icon to end.
constexpr double kLaunchTime = 10;

// An icon of the standard layout, and the application a tap on it launches
// (none: it opens its folder).
struct Tap {
    const char* name;
    std::optional<std::size_t> application;
    bool insideTheFolder = false;
};

void PrintTo(const Tap& tap, std::ostream* out) { *out << tap.name; }

class KSHomeScreenTapTests : public ::testing::TestWithParam<Tap> {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_TRUE(controller);
    }

    // The standard layout's folder "Stuff", the first page's last icon.
    std::shared_ptr<KSIcon> folderIcon() const { return controller->rootIconListAtIndex(0)->icons().back(); }

    std::shared_ptr<KSApplication> application(std::size_t i) const {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(hometest::appID(i));
    }

    std::shared_ptr<KSIconController> controller;
};

} // namespace

// The home screen says what it means, and says it once: the application, the
// icon it was tapped on and that it came from the home screen reach the
// workspace in the request, and nothing of it lands on the application's
// record. A folder's icon opens the folder and asks the workspace for nothing.
TEST_P(KSHomeScreenTapTests, ATapHandsTheWorkspaceWhatTheHomeScreenMeans) {
    const Tap& tap = GetParam();
    if (tap.insideTheFolder) {
        ASSERT_TRUE(hometest::openStandardFolder(controller));
    }
    const auto icon = tap.application ? controller->model()->leafIconForIdentifier(hometest::appID(*tap.application))
                                      : folderIcon();
    ASSERT_NE(icon, nullptr);

    controller->launching().iconWasTapped(icon);
    RunLoop::runUntilIdle();
    const auto& transaction = KSShellServices::current().workspace().mainWorkspace()->currentTransaction();
    if (!tap.application) {
        EXPECT_EQ(transaction, nullptr);
        RunLoop::advance(hometest::kFolderZoomTime);
        EXPECT_TRUE(controller->hasOpenFolder());
        EXPECT_EQ(controller->expandedIcon(), icon);
        return;
    }
    ASSERT_NE(transaction, nullptr);
    const auto request = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(transaction->transitionRequest());
    ASSERT_NE(request, nullptr);
    ASSERT_NE(request->launchIntent(), nullptr);
    const std::string identifier = hometest::appID(*tap.application);
    EXPECT_EQ(*request->launchIntent(), (KSLaunchIntent{.bundleIdentifier = identifier,
                                                        .source = KSLaunchSource::HomeScreen,
                                                        .leafIdentifier = identifier}));
    EXPECT_EQ(application(*tap.application)->copyActivationSettings(), nullptr);

    RunLoop::advance(kLaunchTime);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application(*tap.application));
}

INSTANTIATE_TEST_SUITE_P(Icons, KSHomeScreenTapTests,
                         ::testing::Values(Tap{"DockIcon", 0}, Tap{"PageIcon", 2}, Tap{"IconInAFolder", 10, true},
                                           Tap{"FolderIcon", std::nullopt}),
                         [](const ::testing::TestParamInfo<Tap>& info) { return std::string(info.param.name); });

// A search result launches its application as a tap on its icon does, and the
// launch says it came from the search; a result naming no icon launches nothing.
TEST(KSHomeScreenSearchResultTests, AResultLaunchesItsIconAndSaysItCameFromTheSearch) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_TRUE(controller);
    KSSearchApplicationsDataSource results([controller] { return controller; });
    const std::string identifier = hometest::appID(2);

    EXPECT_FALSE(results.openItemWithURL("search://com.example.none"));
    ASSERT_TRUE(results.openItemWithURL("search://" + identifier));
    RunLoop::runUntilIdle();
    EXPECT_EQ(KSTestRunningLaunch(), (KSLaunchIntent{.bundleIdentifier = identifier,
                                                     .source = KSLaunchSource::Search,
                                                     .leafIdentifier = identifier}));
    RunLoop::advance(kLaunchTime);
    ASSERT_NE(KSWorkspaceFrontmostApplication(), nullptr);
    EXPECT_EQ(KSWorkspaceFrontmostApplication()->bundleIdentifier(), identifier);
}
