/*
 * Checks when the status bar's video controller asks for the music application to be launched. A
 * rentals list is written to the path the controller itself names, and then the controller is made
 * to look, either by obtaining it or by posting its rental-added notification. Two tests count the
 * launch line in the captured log, so the list has to be on disk before the look and the run loop
 * drained before the count. The last test boots a whole shell and examines its processes instead.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSVODController.h"

#include "applications/KSApplication.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "welkin/WKProcessManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/LogCapture.h"
#include "foundation/PropertyList.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::string_view kLaunching = "Launching Tunara for rentals";

// Both calls give back something that tests true on failure. A fatal assertion here leaves only
// this helper, so the calling test goes on.
void writeRentals(const Value& rentals) {
    const std::string path = KSVODController::rentalsPath();
    ASSERT_FALSE(FileManager::createDirectory(FileManager::deletingLastPathComponent(path)));
    ASSERT_FALSE(PropertyList::writeFile(rentals, path, PropertyList::Format::Binary));
}

TEST(KSVODControllerTests, EachLookAtRentalsOnTheDeviceAsksForTheMusicApplication) {
    writeRentals(Value{{"Rentals", Value::array({Value{{"title", Value("A film")}}})}});
    const auto logs = LogCapture::begin();
    KSShellServices::current().statusBar().vodController();
    EXPECT_EQ(logs->recordsContaining(kLaunching).size(), 1U);
    // Each announcement is a look of its own.
    SystemNotificationCenter::sharedInstance()->post(KSVODController::kRentalAddedNotification);
    SystemNotificationCenter::sharedInstance()->post(KSVODController::kRentalAddedNotification);
    RunLoop::runUntilIdle();
    // One look on creation and one for each post, 1 + 2 = 3: two posts in a row are not merged
    // into one.
    EXPECT_EQ(logs->recordsContaining(kLaunching).size(), 3U);
    LogCapture::end();
}

TEST(KSVODControllerTests, NoRentalsAskForNothing) {
    const auto logs = LogCapture::begin();
    KSShellServices::current().statusBar().vodController();
    // An empty list, a dictionary without the Rentals key and a root that is no dictionary all
    // have to count as no rentals.
    for (const Value& rentals : {Value{{"Rentals", Value::array({})}}, Value{{"Other", Value::array({Value(1)})}},
                                 Value::array({Value(1)})}) {
        writeRentals(rentals);
        SystemNotificationCenter::sharedInstance()->post(KSVODController::kRentalAddedNotification);
        RunLoop::runUntilIdle();
    }
    EXPECT_TRUE(logs->recordsContaining(kLaunching).empty());
    LogCapture::end();
}

TEST(KSVODControllerTests, ARentalAtStartUpHasTheMusicApplicationLaunchedInTheBackground) {
    writeRentals(Value{{"Rentals", Value::array({Value{{"title", Value("A film")}}})}});
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    RunLoop::advance(2);
    const auto processes = WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.orvane.Music");
    ASSERT_EQ(processes.size(), 1U);
    // The process has to exist without its application being among the foreground ones.
    const auto foreground = KSWorkspaceForegroundApplications();
    EXPECT_TRUE(std::ranges::none_of(foreground, [](const auto& application) {
        return application->bundleIdentifier() == "com.orvane.Music";
    }));
}

} // namespace
