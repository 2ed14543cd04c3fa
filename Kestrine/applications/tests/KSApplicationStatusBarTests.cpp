/*
 * Checks which status bar style, visibility and orientation an application's record reports, and
 * what of it reaches the scene. Values come in layers: the bundle's default, then what the
 * application put in its state settings, which an activation by URL sets aside for style and
 * visibility. Style overrides in force on the shared status bar server are then laid over the
 * style, less those suppressed or ignored. The fixture installs a models host that tells whether a
 * call is up, and takes it and the overrides out again afterwards.
 */
#include "KSApplicationRecordTesting.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"

#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/tests/WKScenePictureTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace WKSceneTesting;
using KSApplicationRecordTesting::record;

// An application drawn for every screen (it has a launch interface), so in no compatibility mode.
ApplicationProfile profile(const std::string& bundleIdentifier, int type = 2, Value::Dictionary info = {}) {
    // Set after the caller's entries are in, so it holds whatever `info` was given; the parameter
    // is a copy.
    info["TKLaunchStoryboardName"] = Value("Launch");
    return KSApplicationRecordTesting::profile(bundleIdentifier, type, std::move(info));
}

constexpr std::int64_t kInCallStyle = 200;
constexpr std::int64_t kRecordingStyle = 202;

// The two flags are plain fields, so that a test can change the answers between expectations while
// the host stays installed.
class CallingHost final : public KSWallpaperTestModelsHost {
public:
    bool isInCall() override { return inCall; }
    bool isInVidlink() override { return inVidlink; }
    bool inCall = false;
    bool inVidlink = false;
};

class KSApplicationStatusBarTests : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        KSShellServices::current().icons().setModelsHost(host);
    }
    void TearDown() override {
        // The server's overrides are kept outside the fixture, so one left in force would turn the
        // style in the next test. The mask has its 32 bits set and takes out whatever was added.
        TKStatusBarServer::removeStyleOverrides(~std::uint32_t{0});
        KSShellServices::current().icons().setModelsHost(nullptr);
    }

    std::shared_ptr<CallingHost> host = std::make_shared<CallingHost>();
};

} // namespace

TEST_F(KSApplicationStatusBarTests, TheStyleIsTheOneTheApplicationSetUnlessItWasOpenedByURL) {
    const auto application = record(profile("com.example.styled", 2, {{"TKStatusBarStyle", Value(1)}}));
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->statusBar().statusBarStyle(), 1) << "the bundle's default";

    application->setObjectForStateSetting(Value(3), kKSStateSettingStatusBarStyle);
    EXPECT_EQ(application->statusBar().statusBarStyle(), 3);
    EXPECT_EQ(application->statusBar().defaultStatusBarStyle(), 1) << "the default stays the bundle's";
    // What the status bar and the switcher's card show follows the style the
    // application set, not the default.
    EXPECT_EQ(application->statusBar().effectiveStatusBarStyleRequest()->style(), 3);
    EXPECT_EQ(application->statusBar().statusBarStyleRequest()->style(), 3);

    // The URL alone is added here: with it the answer goes from 3 back to the bundle's 1.
    application->setObjectForActivationSetting(Value("styled://page"), kKSAppActivationSettingURL);
    EXPECT_EQ(application->statusBar().statusBarStyle(), 1) << "opened by URL, the state setting does not count";
}

TEST_F(KSApplicationStatusBarTests, OverridesInForceTurnTheStyleUnlessTheApplicationSuppressesThem) {
    const auto application = record(profile("com.example.plain"));
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->statusBar().effectiveStatusBarStyle(), 0);

    // Both overrides are in force from here on. The call wins over the recording, so 200 shows
    // first; with the call suppressed, 202 comes through.
    TKStatusBarServer::addStyleOverrides(TKStatusBar::kStyleOverrideInCall | TKStatusBar::kStyleOverrideRecording);
    EXPECT_EQ(application->statusBar().effectiveStatusBarStyle(), kInCallStyle);
    application->statusBar().setStatusBarStyleOverridesToSuppress(TKStatusBar::kStyleOverrideInCall);
    EXPECT_EQ(application->statusBar().effectiveStatusBarStyle(), kRecordingStyle);
    // Asked with given overrides, the record leaves its own suppression out of account: the call
    // is suppressed just above and still gives 200, and 0 gives the plain style while two
    // overrides are in force.
    EXPECT_EQ(application->statusBar().statusBarEffectiveStyleRequestWithStyleOverrides(TKStatusBar::kStyleOverrideInCall)->style(),
              kInCallStyle)
        << "exactly the overrides given";
    EXPECT_EQ(application->statusBar().statusBarEffectiveStyleRequestWithStyleOverrides(0)->style(), 0);

    // A system application may ignore overrides in its bundle.
    const auto ignoring = record(profile("com.example.ignoring", 1,
                                         {{"TKIgnoredStatusBarStyleOverrides",
                                           Value(Value::Array{Value(static_cast<std::int64_t>(
                                               TKStatusBar::kStyleOverrideRecording))})}}));
    ASSERT_NE(ignoring, nullptr);
    // The two overrides in force are dropped in different ways, the call by suppression and the
    // recording by the bundle, which leaves the style at 0.
    ignoring->statusBar().setStatusBarStyleOverridesToSuppress(TKStatusBar::kStyleOverrideInCall);
    EXPECT_EQ(ignoring->statusBar().effectiveStatusBarStyle(), 0) << "neither the suppressed nor the ignored one shows";
}

TEST_F(KSApplicationStatusBarTests, ThePhoneApplicationInACallShowsNoOverrideUnlessOpenedForASearch) {
    const auto phone = record(profile("com.example.caller", 2, {{"KSBehavesAsCaller", Value(true)}}));
    ASSERT_NE(phone, nullptr);
    TKStatusBarServer::addStyleOverrides(TKStatusBar::kStyleOverrideInCall);
    EXPECT_EQ(phone->statusBar().effectiveStatusBarStyle(), kInCallStyle) << "no call up";

    struct Case {
        bool inCall;
        bool inVidlink;
        const char* url;
        std::int64_t style;
    };
    // The call override stays in force through the cases. With no URL, a call or a vidlink brings
    // the style to 0; a search URL brings 200 back even with a call up.
    for (const Case& c : {Case{true, false, nullptr, 0}, Case{false, true, nullptr, 0},
                          Case{true, false, "search:calls", kInCallStyle}}) {
        SCOPED_TRACE(c.url ? c.url : "no URL");
        host->inCall = c.inCall;
        host->inVidlink = c.inVidlink;
        // A null Value takes out the URL of an earlier case, so the cases do not depend on their
        // order.
        phone->setObjectForActivationSetting(c.url ? Value(c.url) : Value(), kKSAppActivationSettingURL);
        EXPECT_EQ(phone->statusBar().effectiveStatusBarStyle(), c.style);
    }
}

TEST_F(KSApplicationStatusBarTests, HiddenFollowsTheApplicationUnlessOpenedByURLThenTheBundle) {
    const auto application = record(profile("com.example.hiding", 2, {{"TKStatusBarHidden", Value(true)}}));
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(application->statusBar().defaultStatusBarHiddenForOrientation(1)) << "the bundle's default";
    EXPECT_TRUE(application->statusBar().statusBarHiddenForOrientation(1));

    // An explicit No is an answer of its own and beats the bundle's true. With no state setting,
    // as just above, the bundle's default stands.
    application->setFlagForStateSetting(SWSettingFlagNo, kKSStateSettingStatusBarHidden);
    EXPECT_FALSE(application->statusBar().statusBarHiddenForOrientation(1)) << "as the application last set it";
    application->setObjectForActivationSetting(Value("hiding://x"), kKSAppActivationSettingURL);
    EXPECT_TRUE(application->statusBar().statusBarHiddenForOrientation(1)) << "opened by URL: the default";

    const auto plain = record(profile("com.example.showing"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->statusBar().statusBarHiddenForCurrentOrientation());
}

TEST_F(KSApplicationStatusBarTests, TheCarStyleAndTheOrientationComeFromTheStateSettings) {
    const auto application = record(profile("com.example.driving"));
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(application->statusBar().corvidStatusBarStyle(), KSApplicationStatusBar::kDefaultCorvidStatusBarStyle);
    application->setObjectForStateSetting(Value(402), kKSStateSettingCorvidStatusBarStyle);
    EXPECT_EQ(application->statusBar().corvidStatusBarStyle(), 402);

    EXPECT_EQ(application->statusBar().statusBarOrientation(), 1) << "a stopped portrait application launches upright";
    application->setObjectForStateSetting(Value(3), kKSStateSettingStatusBarOrientation);
    EXPECT_EQ(application->statusBar().statusBarOrientation(), 3) << "the application turned";
    // Written as a flag under the same key as the object 3 above; the flag is what answers.
    application->setFlagForStateSetting(4, kKSStateSettingStatusBarOrientation);
    EXPECT_EQ(application->statusBar().statusBarOrientation(), 4) << "the activation's orientation";
}

TEST_F(KSApplicationStatusBarTests, ForcingTheSuppressionChangesTheSceneNotTheRecord) {
    const auto scene = drawnScene(kMail, kMail);
    const auto application = record(profile(kMail));
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(application->scenes().mainScene(), scene);
    application->statusBar().setStatusBarStyleOverridesToSuppress(4);

    // -1 has its bits set throughout, so as an unsigned 32-bit mask the scene gets 0xFFFFFFFF. The
    // record keeps its 4, which is why passing its own value back in undoes the forcing.
    application->statusBar().setForceSuppressStatusBarOverrides(-1);
    EXPECT_EQ(scene->settings()->statusBarStyleOverridesToSuppress(), 0xFFFFFFFFu);
    EXPECT_EQ(application->statusBar().statusBarStyleOverridesToSuppress(), 4);
    application->statusBar().setForceSuppressStatusBarOverrides(application->statusBar().statusBarStyleOverridesToSuppress());
    EXPECT_EQ(scene->settings()->statusBarStyleOverridesToSuppress(), 4u);
}
