/*
 * Drives the lowering of the application in front and checks the traces it leaves: the window
 * frame, the analytics counters and the orientation lock override. The fixture permits the feature
 * before the shell is set up and enables it on the reachability manager once the shell is home. A
 * test then launches the weather application and activates the mode, either through the manager or
 * by calling the workspace's handler, and advances simulated time before it reads the result.
 */
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSOrientationLockManager.h"
#include "hardware/KSReachabilityManager.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kWeather = "com.orvane.weather";

class KSMainWorkspaceReachabilityTests : public KSShellTest {
protected:
    void SetUp() override {
        // Written before the base SetUp, so that code reading the setting while the shell is set
        // up already finds it true.
        KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->reachabilitySettings()
            ->allowOnAllDevices = true;
        KSShellTest::SetUp();
        shell.perform("press home");
        shell.perform("advance 2");
        KSShellServices::current().hardware().reachabilityManager()->setReachabilityEnabled(true);
        workspace = KSShellServices::current().workspace().mainWorkspace();
    }

    // Returns void because the ASSERT_ macros need it; a failed one leaves this helper, not the
    // test that called it.
    void openWeather() {
        const auto weather =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeather);
        ASSERT_TRUE(KSTestLaunch(weather));
        shell.perform("advance 3");
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), weather);
    }

    // The line of `dump windows` of a plain secure window (the reachability windows) with that frame text, or none.
    std::string windowLine(const std::string& frame) {
        const ControlReply windows = shell.perform("dump windows");
        for (const std::string& line : windows.body()) {
            // An empty frame text is found in any string, so windowLine("") returns the first
            // secure window wherever it lies.
            if (line.starts_with("KSSecureWindow") && line.find(frame) != std::string::npos) return line;
        }
        return {};
    }

    std::shared_ptr<KSMainWorkspace> workspace;
};

} // namespace

TEST_F(KSMainWorkspaceReachabilityTests, TheApplicationInFrontMovesDownBelowABandAndTheBandsTapBringsItBack) {
    openWeather();
    const double y = KSShellServices::current()
                         .settings().prototypeController()
                         ->rootSettings()
                         ->reachabilitySettings()
                         ->yOffsetFactor();
    // The cast below drops the fraction and the searched text stops there: a factor of 0.3 would
    // give 200.1 and look for "frame {{0, 200", which also matches a frame printed with decimals.
    const double top = y * 667;
    KSShellServices::current().hardware().reachabilityManager()->toggleReachability();
    shell.perform("advance 1");
    ASSERT_TRUE(workspace->isApplicationReachabilityActive());
    EXPECT_FALSE(windowLine("frame {{0, " + std::to_string(static_cast<int>(top))).empty())
        << "the application's window starts below the band";
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey(KSReachabilityAppActivationMetricKey(kWeather)), 1);
    EXPECT_TRUE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());

    // A second activation while lowered changes nothing.
    workspace->handleReachabilityModeActivated();
    shell.perform("advance 1");
    EXPECT_TRUE(workspace->isApplicationReachabilityActive());

    // The band's tap (its recognizer's action).
    workspace->handleCancelReachabilityRecognizer();
    shell.perform("advance 4");
    EXPECT_FALSE(workspace->isApplicationReachabilityActive());
    // The dismissal enters through the workspace, so this shows that it reaches the manager too
    // and that the two do not disagree about the mode.
    EXPECT_FALSE(KSShellServices::current().hardware().reachabilityManager()->reachabilityModeActive());
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey("com.orvane.kestrine.reachability.dismissesByTouch"), 1);
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());
    EXPECT_TRUE(windowLine("").empty()) << "both windows are gone";
}

TEST_F(KSMainWorkspaceReachabilityTests, AnApplicationThatDoesNotSupportItStaysWhereItIs) {
    openWeather();
    KSWorkspaceFrontmostApplication()->setReachabilitySupported(false);
    // Called straight on the workspace, past the manager's toggle, so the application's own flag
    // is what has to stop it.
    workspace->handleReachabilityModeActivated();
    shell.perform("advance 1");
    EXPECT_FALSE(workspace->isApplicationReachabilityActive());
    EXPECT_FALSE(KSShellServices::current().backlight().orientationLockManager()->lockOverrideEnabled());
}
