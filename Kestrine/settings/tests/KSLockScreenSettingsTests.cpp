#include "base/KSShellServices.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSLockScreenPasscodeSettings.h"
#include "settings/KSLockScreenSlideUpAppSettings.h"

#include "base/KSDefaults.h"
#include "testing/KSTestDataProvider.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSRowAction.h"
#include "knobworks/KWSSection.h"
#include "knobworks/KWSettingsController.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDBulletinServer.h"
#include "welkin/WKSystemServiceExit.h"

#include "settings/tests/KSSettingsTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::shared_ptr<KSLockScreenDefaults> lockScreenDefaults() {
    return KSShellServices::current().base().localDefaults()->lockScreenDefaults();
}

bool relaunched(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == static_cast<int>(WKSystemServiceExitCode::Relaunch);
}

} // namespace

TEST(KSLockScreenSettings, DefaultsMirrorTheWallpaperCurvesAndKeepTheTestSwitches) {
    const auto settings = KSLockScreenSettings::withDefaultValues();
    EXPECT_EQ(settings->unlockToPhoneWallpaperOutSettings()->duration(), 0.35);
    EXPECT_EQ(settings->unlockToPhoneWallpaperOutSettings()->controlPoint1(), (Point{0.6, 0}));
    EXPECT_EQ(settings->unlockToPhoneWallpaperOutSettings()->controlPoint2(), (Point{1, 0.4}));
    EXPECT_EQ(settings->unlockToPhoneWallpaperInSettings()->controlPoint1(), (Point{0, 0.6}));
    EXPECT_EQ(settings->unlockToPhoneWallpaperInSettings()->controlPoint2(), (Point{0.4, 1}));
    EXPECT_EQ(settings->unlockWallpaperOutSettings()->duration(), 0.25);
    EXPECT_EQ(settings->unlockWallpaperInSettings()->animationType(), KSAnimationSettings::kAnimationTypeSpring);
    EXPECT_EQ(settings->unlockWallpaperInSettings()->mass(), 15);
    EXPECT_EQ(settings->horizontalBounceSettings()->multiplier(), 0.5);
    EXPECT_EQ(settings->verticalBounceSettings()->multiplier(), 1);

    settings->showNowPlaying = true;
    settings->killsInsecureDrawingApps = false;
    settings->showBlockedUI = true;
    settings->pellisIconType = 2;
    settings->lockScreenCode = std::string("hello");
    settings->restoreDefaultValues();
    EXPECT_FALSE(settings->showNowPlaying());
    EXPECT_TRUE(settings->killsInsecureDrawingApps());
    EXPECT_TRUE(settings->showBlockedUI()) << "the test switches are not assigned";
    EXPECT_EQ(settings->pellisIconType(), 2);
    EXPECT_EQ(settings->lockScreenCode(), "hello");
}

TEST(KSLockScreenSettings, TheModuleHasItsTwentyTwoSections) {
    const auto module = KSLockScreenSettings::settingsControllerModule();
    EXPECT_EQ(module->title(), "LockScreen Settings");
    ASSERT_EQ(module->contents().size(), 22u);
    EXPECT_EQ(module->contents()[0]->rows().size(), 13u);
    EXPECT_EQ(module->contents()[5]->rows().size(), 7u) << "the camera bounce";
    EXPECT_EQ(module->contents()[6]->rows().size(), 5u) << "the slide-to-unlock bounce";
    EXPECT_TRUE(rowTitled(*module, "Show Regions Debug"));
    EXPECT_TRUE(rowTitled(*module, "Restore Defaults"));

    const auto passcode = KSLockScreenPasscodeSettings::settingsControllerModule();
    EXPECT_FALSE(rowTitled(*passcode, "Restore Defaults"));
    EXPECT_EQ(std::dynamic_pointer_cast<KWSChoiceRow>(rowTitled(*passcode, "Passcode Scroll Behavior"))->titles().size(),
              4u);
}

TEST(KSLockScreenSlideUpAppSettings, OnlyTheThreeApplicationsAreOffered) {
    const auto settings = KSLockScreenSlideUpAppSettings::withDefaultValues();
    EXPECT_FALSE(settings->bundleIdentifierForCurrentSelection());
    struct Case {
        std::int64_t selection;
        const char* bundleIdentifier;
        const char* image;
    };
    for (const Case& choice : {Case{1, "com.orvane.clock", "clock-lockscreen"},
                               Case{2, "com.orvane.calculator", "calculator-lockscreen"},
                               Case{3, "com.orvane.camera", "camera-lockscreen"}}) {
        settings->slideUpAppSelection = choice.selection;
        EXPECT_EQ(settings->bundleIdentifierForCurrentSelection(), choice.bundleIdentifier);
        EXPECT_EQ(settings->imageNameForCurrentSelection(), choice.image);
    }
    settings->slideUpAppSelection = 4;
    EXPECT_FALSE(settings->bundleIdentifierForCurrentSelection());
    EXPECT_FALSE(settings->imageNameForCurrentSelection());
    EXPECT_EQ(KSLockScreenSlideUpAppSettings::settingsControllerModule()->contents().size(), 1u);
}

// The access code switches the cover pages on, and the shell restarts for
// it, only while they are off; any other text is only stored.
TEST(KSLockScreenSettings, TheAccessCodeSwitchesTheCoverPagesOnWithARestart) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto settings = KSLockScreenSettings::withDefaultValues();
    const auto code = rowTitled(*KSLockScreenSettings::settingsControllerModule(), "Input Lock Screen Code");
    ASSERT_TRUE(lockScreenDefaults()->useFoyer());
    ASSERT_TRUE(code->commitEnteredValue(Value("plumcoverportal"), settings));
    RunLoop::advance(1);
    EXPECT_EQ(settings->lockScreenCode(), "plumcoverportal") << "stored, and no restart while they are on";

    lockScreenDefaults()->setUseFoyer(false);
    ASSERT_TRUE(code->commitEnteredValue(Value("something else"), settings));
    RunLoop::advance(1);
    EXPECT_FALSE(lockScreenDefaults()->useFoyer());
    EXPECT_EXIT(
        {
            code->commitEnteredValue(Value("plumcoverportal"), settings);
            RunLoop::advance(1);
            std::_Exit(lockScreenDefaults()->useFoyer() ? 3 : 4);
        },
        relaunched, "");
}

// Each press of "Add Notification" publishes the next numbered test bulletin.
TEST(KSLockScreenSettings, AddNotificationPublishesTheNextTestBulletin) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto button = std::dynamic_pointer_cast<KWSButtonRow>(
        rowTitled(*KSLockScreenSettings::settingsControllerModule(), "Add Notification"));
    ASSERT_TRUE(button);
    const auto settings = KSLockScreenSettings::withDefaultValues();
    for (const std::string number : {"1", "2"}) {
        ASSERT_TRUE(button->action()->performActionForSettings(settings));
        RunLoop::advance(1);
        const auto bulletin = TDBulletinServer::sharedInstance()->bulletinWithID(number);
        ASSERT_TRUE(bulletin) << number;
        EXPECT_EQ(bulletin->title, "Notification " + number);
        EXPECT_EQ(bulletin->message, "Message");
        EXPECT_EQ(bulletin->sectionID, KSTestDataProvider::kSectionIdentifier);
        ASSERT_EQ(bulletin->supplementaryActions.size(), 2u);
        EXPECT_EQ(bulletin->supplementaryActions[0].identifier, "Ripe");
        EXPECT_EQ(bulletin->supplementaryActions[1].identifier, "Rotten");
    }
}
