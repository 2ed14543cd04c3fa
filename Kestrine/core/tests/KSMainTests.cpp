/*
 * Runs the program's entry on the embedded phone profile and checks the state it leaves. runEntry
 * stops the main run loop beforehand so that KSMain returns, and the tests then look at the trace
 * codes, boot languages, migration results and application object. The second test goes on from
 * there and posts language notifications to the running application.
 */
#include "base/KSShellServices.h"
#include "core/KSMain.h"

#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "core/KSCommonInitialize.h"
#include "core/KSMainLanguageChange.h"
#include "core/KSMainMigration.h"
#include "core/Kestrine.h"
#include "harness/TestEnvironment.h"

#include "simulator/SimulatedDevice.h"
#include "welkin/WKSystemApp.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/Locale.h"
#include "foundation/SystemNotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The program's entry on the embedded phone, with the run loop stopped so
// that the launch returns once the application object exists.
int runEntry() {
    // EXPECT is used because ASSERT returns no value and cannot stand in a function that returns
    // int.
    EXPECT_FALSE(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"));
    std::string program = "kestrine";
    char* argv[] = {program.data(), nullptr};
    RunLoop::main().stop();
    return KSMain(1, argv);
}

TEST(KSMain, RunsTheEntryStepsThenLaunchesTheApplicationClass) {
    EXPECT_EQ(runEntry(), 0);

    const std::vector<std::uint32_t> codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0x2B84002Cu), codes.end());
    EXPECT_EQ(bootPreferredLanguages(), Locale::preferredLanguages());
    EXPECT_FALSE(bootPreferredLanguages().empty());
    // The recorded build and the identifier file are the migration's results, so together they
    // show that the entry ran it.
    EXPECT_EQ(KSShellServices::current().base().localDefaults()->bootDefaults()->lastSystemBuildVersion(),
              SimulatedDevice::sharedInstance()->profile()->buildVersion);
    EXPECT_TRUE(FileManager::fileExists(KSLastRestoreIdentifierPath()));
    EXPECT_TRUE(std::dynamic_pointer_cast<Kestrine>(WKSystemApp::sharedApplication()));
}

TEST(KSMain, ALanguageChangeAfterTheApplicationExistsAsksItToRestart) {
    ASSERT_EQ(runEntry(), 0);
    KSCommonInitialize();
    ASSERT_TRUE(KSApp());
    // Kept for the last check: the boot languages stay as they were at the entry, even after the
    // preferred ones change twice.
    const std::vector<std::string> boot = bootPreferredLanguages();

    Locale::setPreferredLanguages({"de-DE", "en"});
    SystemNotificationCenter::sharedInstance()->post(KSLanguageChangedNotification);
    RunLoop::runUntilIdle();

    EXPECT_TRUE(relaunchingForLanguageChange());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Preferred languages have changed from '").size(),
              1u);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Language changed!").size(), 1u);

    // Once accepted, later changes are left to the restart.
    Locale::setPreferredLanguages({"fr"});
    // This is the other of the two notifications, with yet another language list, and the count of
    // log records must still be one.
    SystemNotificationCenter::sharedInstance()->post(KSLanguageResetReadyNotification);
    RunLoop::runUntilIdle();
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Language changed!").size(), 1u);
    EXPECT_EQ(bootPreferredLanguages(), boot);
}

} // namespace
