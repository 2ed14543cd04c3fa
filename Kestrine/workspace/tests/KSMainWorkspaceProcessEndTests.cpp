#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "core/Kestrine.h"
#include "testsupport/KSShellTest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/RunLoop.h"
#include "testsupport/KSTestLaunch.h"
#include "welkin/WKApplicationProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Applications = std::vector<std::shared_ptr<KSApplication>>;

// A set-up phone, unlocked on its home screen.
class KSMainWorkspaceProcessEndTests : public KSShellTest {
protected:
    KSMainWorkspaceProcessEndTests() { options.device = "phone"; }

    static std::shared_ptr<KSApplication> named(const std::string& bundleIdentifier) {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier);
    }
    static void bringForward(const std::shared_ptr<KSApplication>& app) {
        ASSERT_TRUE(KSTestLaunch(app));
        RunLoop::advance(10);
    }
};

} // namespace

TEST_F(KSMainWorkspaceProcessEndTests, AnApplicationInFrontTakesTheButtonsFirstAndGivesUpWhatItHeldWhenItEnds) {
    const auto weatherly = named("com.example.weatherly");
    const auto weather = named("com.orvane.weather");
    ASSERT_NE(weatherly, nullptr);
    ASSERT_NE(weather, nullptr);
    application->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(weatherly, true);
    application->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(weather, true);
    application->hardwareEvents().setAppRegisteredForLockButtonEventsIsActive(weatherly, true);
    application->hardwareEvents().setAppRegisteredForLockButtonEventsIsActive(weather, true);
    ASSERT_EQ(application->hardwareEvents().appsRegisteredForVolumeEvents(),
              (Applications{weather, weatherly}));

    bringForward(weatherly);
    EXPECT_EQ(application->hardwareEvents().appsRegisteredForVolumeEvents(),
              (Applications{weatherly, weather}));
    EXPECT_EQ(application->hardwareEvents().appsRegisteredForLockButtonEvents(),
              (Applications{weatherly, weather}));

    application->hardwareEvents().setMenuButtonInterceptAppForever(weatherly, true);
    application->nowPlaying().setAppDisabledNowPlayingHUDBundleIdentifier(true, "com.example.weatherly");
    ASSERT_NE(weatherly->process(), nullptr);
    weatherly->process()->crash();
    RunLoop::advance(10);
    EXPECT_EQ(application->hardwareEvents().appsRegisteredForVolumeEvents(), Applications{weather});
    EXPECT_EQ(application->hardwareEvents().appsRegisteredForLockButtonEvents(), Applications{weather});
    EXPECT_EQ(application->hardwareEvents().menuButtonInterceptApp(), nullptr);
    EXPECT_FALSE(application->hardwareEvents().menuButtonInterceptAppEnabledForever());
    EXPECT_TRUE(application->nowPlaying().appsDisablingNowPlayingHUD().empty());
}

TEST_F(KSMainWorkspaceProcessEndTests, AnotherApplicationsEndKeepsTheHomeButtonWithTheOneThatTookIt) {
    const auto weatherly = named("com.example.weatherly");
    const auto weather = named("com.orvane.weather");
    ASSERT_NE(weatherly, nullptr);
    ASSERT_NE(weather, nullptr);
    bringForward(weather);
    application->hardwareEvents().setMenuButtonInterceptAppForever(weatherly, true);
    ASSERT_NE(weather->process(), nullptr);
    weather->process()->crash();
    RunLoop::advance(10);
    EXPECT_EQ(application->hardwareEvents().menuButtonInterceptApp(), weatherly);
}
