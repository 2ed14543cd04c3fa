/*
 * Follows client settings from an application's main scene to the places where the shell keeps or
 * reports them: the application's state settings, its stored defaults and the log. The fixture
 * launches one application, write() sends a dictionary of settings through the scene's client and
 * advances the shell, and the tests then read the outcome. The launch has to come first, since
 * write() goes through the main scene without checking that there is one.
 */
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "testsupport/KSTestLaunch.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "testsupport/KSShellTest.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/Clock.h"
#include "foundation/LogCapture.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kWeather = "com.orvane.weather";
using Keys = WKSMutableSceneClientSettings;

class KSApplicationClientSettingsTests : public KSShellTest {
protected:
    void SetUp() override {
        KSShellTest::SetUp();
        weather =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeather);
        ASSERT_TRUE(KSTestLaunch(weather));
        shell.perform("advance 6");
        ASSERT_NE(weather->scenes().mainScene(), nullptr);
    }
    void write(Value::Dictionary settings) {
        weather->scenes().mainScene()->client()->writeClientSettings(Value(std::move(settings)));
        shell.perform("advance 1");
    }
    // Looks the value up by bundle identifier rather than through the application object. A key
    // with nothing stored comes back as a null Value.
    static Value stored(std::string_view key) {
        return KSApplication::defaultValueForKeyBundleIdentifierURLSchemeOfType(key, kWeather, std::nullopt, std::nullopt);
    }

    std::shared_ptr<KSApplication> weather;
};

} // namespace

TEST_F(KSApplicationClientSettingsTests, TheStatusBarAndRevealModesReachTheApplicationsStateSettings) {
    write({{std::string(Keys::kStatusBarStyleKey), Value(std::int64_t(1))},
           {std::string(Keys::kStatusBarHiddenKey), Value(true)},
           {std::string(Keys::kControlCenterRevealModeKey), Value(std::int64_t(2))},
           {std::string(Keys::kNotificationCenterRevealModeKey), Value(std::int64_t(3))}});
    // The fallback of -1 matches none of the values written, so a missing setting cannot pass for
    // one that arrived.
    EXPECT_EQ(weather->objectForStateSetting(kKSStateSettingStatusBarStyle).integerValue(-1), 1);
    EXPECT_TRUE(weather->boolForStateSetting(kKSStateSettingStatusBarHidden));
    EXPECT_EQ(weather->objectForStateSetting(kKSStateSettingCcRevealMode).integerValue(-1), 2);
    EXPECT_EQ(weather->objectForStateSetting(kKSStateSettingNcRevealMode).integerValue(-1), 3);
}

TEST_F(KSApplicationClientSettingsTests, ALaunchImageThatExpiresTooFarAheadIsNotStored) {
    const double now = Clock::current().now().timeIntervalSinceReferenceDate();
    // The date lies 200 years of 365 days ahead and is refused. The compatibility mode travels in
    // the same write to show that a refused date does not hold back its neighbours: mode 2 is
    // stored as 1 under the zoomed-in key.
    write({{std::string(Keys::kDefaultPNGExpirationTimeKey), Value(now + 200.0 * 365 * 86400)},
           {std::string(Keys::kCompatibilityModeKey), Value(std::int64_t(2))}});
    EXPECT_TRUE(stored("kKSDefaultPNGExpirationAbsoluteTimeKey").isNull());
    EXPECT_EQ(stored(KSClassicAppZoomedInKey).integerValue(-1), 1);

    // One day ahead is accepted, so the null above came from the distance of the date and not from
    // the key being ignored.
    write({{std::string(Keys::kDefaultPNGExpirationTimeKey), Value(now + 86400)}});
    EXPECT_DOUBLE_EQ(stored("kKSDefaultPNGExpirationAbsoluteTimeKey").doubleValue(0), now + 86400);
}

TEST_F(KSApplicationClientSettingsTests, TurningOffTheIdleTimerIsLogged) {
    // The capture has to begin before the write, or the message would be gone by the time it is
    // looked for.
    const auto sink = LogCapture::begin();
    write({{std::string(Keys::kIdleTimerDisabledKey), Value(true)}});
    const auto logged = [&](std::string_view text) {
        const auto messages = sink->messages();
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& message) { return message.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("is setting idleTimerDisabled to: YES"));
    EXPECT_FALSE(logged("(ignoring because isBackgrounded)"));
}
