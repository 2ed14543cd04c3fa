#include "settings/KSAlertItemsSettings.h"
#include "settings/KSAppIconFirmpressSettings.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSCenterAppLaunchSettings.h"
#include "settings/KSCenterZoomSettings.h"
#include "settings/KSCrossfadeZoomSettings.h"
#include "settings/KSFolderZoomSettings.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSUnlockSettings.h"
#include "settings/KSFadeAnimationSettings.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSHomeButtonSettings.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSFoyerScrollModifierSettings.h"
#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSLockScreenTesselFailureSettings.h"
#include "settings/KSLockScreenTesselSettings.h"
#include "settings/KSLockScreenTestPluginSettings.h"
#include "settings/KSNotificationCenterSettings.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSShimraWallpaperSettings.h"
#include "settings/KSSoftwareUpdateSettings.h"
#include "settings/KSStatusBarStyleOverridesSettings.h"
#include "settings/KSTrellisSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSSection.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSettingsController.h"
#include "kestrinefoundation/KSAppIconFirmpressDefaults.h"
#include "toolkit/TKVisualAltitude.h"

#include "settings/tests/KSSettingsTesting.h"

#include "core/KSShellHosts.h"
#include "telephony/KSSIMLockAlertItem.h"
#include "telephony/KSSIMLockManager.h"
#include "testing/KSTestableAlertItemTestRecipe.h"
#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItem.h"

#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

namespace {

std::size_t rowCount(const KWSModule& module) {
    std::size_t count = 0;
    for (const auto& section : module.contents()) {
        count += section->rows().size();
    }
    return count;
}

} // namespace

TEST(KSLegibilitySettings, EachElementAnswersItsStrengthForDarkAndLightOnly) {
    const auto settings = KSLegibilitySettings::withDefaultValues();
    EXPECT_EQ(settings->iconLabelStrengthForStyle(1), 0.3);
    EXPECT_EQ(settings->iconLabelStrengthForStyle(2), 0);
    EXPECT_EQ(settings->slideToUnlockStrengthForStyle(2), 0.75);
    EXPECT_EQ(settings->folderTitleStrengthForStyle(1), 0.25);
    using Query = double (KSLegibilitySettings::*)(std::int64_t) const;
    for (const Query query : {&KSLegibilitySettings::slideToUnlockStrengthForStyle,
                              &KSLegibilitySettings::appIconGrabberStrengthForStyle,
                              &KSLegibilitySettings::timeStrengthForStyle, &KSLegibilitySettings::dateStrengthForStyle,
                              &KSLegibilitySettings::statusTextStrengthForStyle,
                              &KSLegibilitySettings::iconLabelStrengthForStyle,
                              &KSLegibilitySettings::folderTitleStrengthForStyle,
                              &KSLegibilitySettings::timerTextStrengthForStyle,
                              &KSLegibilitySettings::timerDialStrengthForStyle,
                              &KSLegibilitySettings::logoutButtonGlyphStrengthForStyle,
                              &KSLegibilitySettings::logoutButtonTextStrengthForStyle,
                              &KSLegibilitySettings::userPictureStrengthForStyle}) {
        for (const std::int64_t style : {0, 3, -1}) {
            EXPECT_EQ(((*settings).*query)(style), 0) << style;
        }
    }
}

TEST(KSLegibilitySettings, TheModuleHasTwentySlidersAndNoneForTheTimer) {
    const auto module = KSLegibilitySettings::settingsControllerModule();
    EXPECT_EQ(rowCount(*module), 20u);
    const auto statusLight = rowTitled(*module, "Status Text Light Shadow Strength");
    ASSERT_TRUE(statusLight);
    EXPECT_EQ(statusLight->valueKeyPath(), "statusTextLightShadowStrength");
    const auto slider = std::dynamic_pointer_cast<KWSSliderRow>(statusLight);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->maxValue(), 5);
    for (const auto& section : module->contents()) {
        for (const auto& row : section->rows()) {
            EXPECT_EQ(row->valueKeyPath().find("timer"), std::string::npos) << row->valueKeyPath();
        }
    }
}

TEST(KSTrellisSettings, PinningCanBeSwitchedOnOnlyWhileSideAppsAre) {
    const auto settings = KSTrellisSettings::withDefaultValues();
    const auto module = KSTrellisSettings::settingsControllerModule();
    const auto pinning = rowTitled(*module, "Enable Pinning Side Apps");
    ASSERT_TRUE(pinning);
    settings->enableSideApps = false;
    settings->enablePinningSideApps = false;
    ASSERT_TRUE(pinning->commitEnteredValue(Value(true), settings));
    EXPECT_FALSE(settings->enablePinningSideApps());
    settings->enableSideApps = true;
    ASSERT_TRUE(pinning->commitEnteredValue(Value(true), settings));
    EXPECT_TRUE(settings->enablePinningSideApps());
    settings->enableSideApps = false;
    EXPECT_TRUE(settings->enablePinningSideApps()) << "switching side apps off leaves pinning as it is";
}

TEST(KSTrellisSettings, RotationDebuggingCountsAZoomOutFactorOtherThanOne) {
    const auto settings = KSTrellisSettings::withDefaultValues();
    EXPECT_FALSE(settings->anyRotationDebuggingEnabled());
    EXPECT_EQ(settings->desiredBundleIdentifier(), "com.orvane.messages");
    EXPECT_EQ(settings->gapSwipeBuffer(), 40.0);
    EXPECT_TRUE(settings->fencesRotation());
    settings->zoomOutRotationFactor = 1.5;
    EXPECT_TRUE(settings->anyRotationDebuggingEnabled());
    settings->zoomOutRotationFactor = 1.0;
    settings->clipRotationRegions = true;
    EXPECT_TRUE(settings->anyRotationDebuggingEnabled());
}

TEST(KSLockScreenTestPluginSettings, DefaultsAndTheNotificationBehaviorChoice) {
    const auto settings = KSLockScreenTestPluginSettings::withDefaultValues();
    EXPECT_TRUE(settings->subtitleValue().isNull());
    EXPECT_TRUE(settings->disableOnUnlock());
    EXPECT_EQ(settings->presentationStyle(), 2);
    EXPECT_EQ(settings->backgroundStyle(), 1);
    const auto module = KSLockScreenTestPluginSettings::settingsControllerModule();
    EXPECT_EQ(module->contents().size(), 4u);
    const auto behavior = std::dynamic_pointer_cast<KWSChoiceRow>(rowTitled(*module, "Notification Behavior"));
    ASSERT_TRUE(behavior);
    EXPECT_EQ(behavior->titles(), (std::vector<std::string>{"Default", "Disabled", "Exclusive", "Temporary"}));
    ASSERT_TRUE(behavior->commitEnteredValue(Value(2), settings));
    EXPECT_EQ(settings->notificationBehavior(), 2) << "Temporary";
    EXPECT_EQ(behavior->possibleValues()[2], Value(3)) << "Exclusive";
}

TEST(KSNotificationCenterSettings, RestoringDefaultsGivesTheBounceItsMixedValues) {
    const auto settings = KSNotificationCenterSettings::withDefaultValues();
    settings->bounceSettings()->gravity = 1;
    settings->bounceSettings()->velocity = 10;
    settings->grabberAnimationDuration = 0.5;
    const auto module = KSNotificationCenterSettings::settingsControllerModule();
    const auto restore = rowTitled(*module, "Restore Defaults");
    ASSERT_TRUE(restore);
    KWSettingsController controller(settings);
    ASSERT_TRUE(restore->performSelectionInController(controller, settings));
    EXPECT_EQ(settings->bounceSettings()->gravity(), 6);
    EXPECT_EQ(settings->bounceSettings()->velocity(), 600) << "the bounce class's own default";
    EXPECT_EQ(settings->grabberAnimationDuration(), 0) << "below its slider's lower bound";
}

TEST(KSSettingsFamilies, SmallFamiliesHaveTheirDefaultsAndRows) {
    const auto shimra = KSShimraWallpaperSettings::withDefaultValues();
    EXPECT_TRUE(shimra->sphelCancelsScroll() && shimra->scrollCancelsSphel() && shimra->shimraLoopFadesOutUI());
    EXPECT_EQ(rowCount(*KSShimraWallpaperSettings::settingsControllerModule()), 3u);
    const auto update = KSSoftwareUpdateSettings::withDefaultValues();
    EXPECT_EQ(update->defaultRepopDuration(), 2u);
    EXPECT_EQ(update->repopStrategyTest(), 0u);
    const auto strategy = std::dynamic_pointer_cast<KWSChoiceRow>(
        rowTitled(*KSSoftwareUpdateSettings::settingsControllerModule(), "Realert Strategy Tester"));
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->titles().size(), 7u);
    const auto alertItems = KSAlertItemsSettings::withDefaultValues();
    EXPECT_EQ(alertItems->testItemToken(), 0);
    EXPECT_TRUE(rowTitled(*KSAlertItemsSettings::settingsControllerModule(), "Disable TD Handlers"));
}

TEST(KSAppSwitcherSettings, SimplicityBitsStylesAndTheCommitTranslation) {
    const auto settings = KSAppSwitcherSettings::withDefaultValues();
    for (const std::int64_t option : {1, 2, 4, 8, 16}) {
        EXPECT_FALSE(settings->shouldSimplifyForOptions(option)) << option;
    }
    settings->simplicityOptions = 27;
    for (const std::int64_t option : {1, 2, 8, 16}) {
        EXPECT_TRUE(settings->shouldSimplifyForOptions(option)) << option;
    }
    EXPECT_FALSE(settings->shouldSimplifyForOptions(4)) << "27 keeps the labels";

    EXPECT_FALSE(settings->usesMinimalSwitcher());
    settings->switcherStyle = 1;
    EXPECT_TRUE(settings->usesMinimalSwitcher());
    settings->switcherStyle = 2;
    EXPECT_FALSE(settings->usesMinimalSwitcher()) << "any other style is the deck";

    EXPECT_EQ(settings->commitToNextAppTranslationOrDefault(), 0.8);
    settings->commitToNextAppTranslation = 0;
    EXPECT_EQ(settings->commitToNextAppTranslationOrDefault(), 0.8) << "0 reads as the default";
    settings->commitToNextAppTranslation = 0.6;
    EXPECT_EQ(settings->commitToNextAppTranslationOrDefault(), 0.6);
}

TEST(KSAppSwitcherSettings, TheModuleOffersItsChoicesAndRestoresTheSwapsSpring) {
    const auto settings = KSAppSwitcherSettings::withDefaultValues();
    EXPECT_TRUE(settings->useSphelGesture());
    EXPECT_EQ(settings->deckSwitcherForegroundSaturationDeltaFactor(), 1.8);
    EXPECT_EQ(settings->deckSwitcherBackgroundBlurRadius(), 60);
    const auto module = KSAppSwitcherSettings::settingsControllerModule();
    ASSERT_EQ(module->contents().size(), 10u);
    EXPECT_EQ(module->contents()[1]->rows().size(), 20u) << "the gesture's section";
    const auto scale = rowTitled(*module, "Next App Pop Scale");
    ASSERT_TRUE(scale);
    EXPECT_TRUE(scale->isShownForSettings(*settings));
    settings->useSphelGesture = false;
    EXPECT_FALSE(scale->isShownForSettings(*settings)) << "shown only while the gesture is on";
    EXPECT_TRUE(module->contents()[1]->rows()[0]->isShownForSettings(*settings)) << "its switch always";

    const auto style = std::dynamic_pointer_cast<KWSChoiceRow>(rowTitled(*module, "Wallpaper Style"));
    ASSERT_TRUE(style);
    EXPECT_EQ(style->possibleValues().size(), 31u);
    EXPECT_FALSE(style->indexOfValue(Value(13)).has_value()) << "13 is not offered";
    EXPECT_EQ(style->titles()[*style->indexOfValue(Value(30))], "Switcher Foreground Light (Tinted Blur)");
    const auto simplicity = std::dynamic_pointer_cast<KWSChoiceRow>(rowTitled(*module, "Simplicity"));
    ASSERT_TRUE(simplicity);
    EXPECT_EQ(simplicity->titles().back(), "No Snapshots & Bars & Icons & Blurs");

    auto& dosido = *settings->dosidoAnimationSettings();
    dosido.duration = 1;
    dosido.mass = 1;
    dosido.animationType = KSAnimationSettings::kAnimationTypeBasic;
    const auto restore = rowTitled(*module, "Restore Defaults");
    ASSERT_TRUE(restore);
    KWSettingsController controller(settings);
    ASSERT_TRUE(restore->performSelectionInController(controller, settings));
    EXPECT_EQ(dosido.animationType(), KSAnimationSettings::kAnimationTypeSpring);
    EXPECT_EQ(dosido.duration(), 0.58);
    EXPECT_EQ(dosido.mass(), 4.0);
    EXPECT_EQ(dosido.stiffness(), 1000.0);
    EXPECT_EQ(dosido.damping(), 500.0);
    EXPECT_EQ(dosido.curve(), KSAnimationCurveSettings::kCurveEaseIn);
}

TEST(KSFolderAndIconColorSettings, TheirModulesAndTheFolderDefaults) {
    const auto folders = KSFolderSettings::withDefaultValues();
    EXPECT_FALSE(folders->allowNestedFolders());
    EXPECT_FALSE(folders->oneColumnAtATime());
    EXPECT_FALSE(folders->sortsIconsAlphabetically());
    EXPECT_EQ(folders->minPinchScale(), 0.8);
    const auto folderModule = KSFolderSettings::settingsControllerModule();
    EXPECT_EQ(rowCount(*folderModule), 5u);
    EXPECT_FALSE(rowTitled(*folderModule, "Restore Defaults")) << "restored only with the whole tree";
    const auto sorting = rowTitled(*folderModule, "Ignore user order and sort alphabetically");
    ASSERT_TRUE(sorting);
    ASSERT_TRUE(sorting->commitEnteredValue(Value(true), folders));
    EXPECT_TRUE(folders->sortsIconsAlphabetically());

    const auto colors = KSIconColorSettings::withDefaultValues();
    const auto colorModule = KSIconColorSettings::settingsControllerModule();
    ASSERT_EQ(colorModule->contents().size(), 4u);
    EXPECT_EQ(colorModule->contents()[1]->rows().size(), 6u) << "the adaptive tint";
    colors->closeBoxesEverywhere = true;
    const auto restore = rowTitled(*colorModule, "Restore Defaults");
    ASSERT_TRUE(restore);
    KWSettingsController controller(colors);
    ASSERT_TRUE(restore->performSelectionInController(controller, colors));
    EXPECT_FALSE(colors->closeBoxesEverywhere());
}

TEST(KSAppParallaxSettings, BadgesSlideEightPointsAndIconListsTheFloatingAltitude) {
    const auto parallax = KSAppParallaxSettings::withDefaultValues();
    const auto badges = parallax->iconBadgeSettings();
    EXPECT_TRUE(badges->slideEnabled());
    EXPECT_EQ(badges->slideDirectionX(), 1);
    EXPECT_EQ(badges->slideDirectionY(), 1);
    EXPECT_EQ(badges->slidePixelsX(), 8.0);
    EXPECT_EQ(badges->slidePixelsY(), 8.0);
    const auto icons = parallax->iconSettings();
    EXPECT_TRUE(icons->slideEnabled());
    EXPECT_EQ(icons->slidePixelsX(), TKVisualAltitudeFloatingAboveSuperview);
    EXPECT_EQ(icons->slidePixelsY(), TKVisualAltitudeFloatingAboveSuperview);
    EXPECT_TRUE(parallax->homescreenWallpaperSettings()->slideEnabled()) << "the wallpapers keep their own";

    parallax->setValueForKeyPath(Value(3.0), "iconBadgeSettings.slidePixelsX");
    EXPECT_EQ(badges->slidePixelsX(), 3.0);
    const auto module = KSAppParallaxSettings::settingsControllerModule();
    ASSERT_EQ(module->contents().size(), 2u);
    EXPECT_EQ(module->contents()[0]->rows().size(), 4u) << "one drill-down per sliding layer";
    KWSettingsController controller(parallax);
    ASSERT_TRUE(rowTitled(*module, "Restore Defaults")->performSelectionInController(controller, parallax));
    EXPECT_EQ(badges->slidePixelsX(), 8.0);
    EXPECT_TRUE(KSFParallaxSettings::settingsControllerModule()) << "each layer has its own page";
}

// The firm-press settings write each edit through to the stored defaults
// and, when restored, reset those and take their values back.
TEST(KSAppIconFirmpressSettings, EditsReachTheStoredDefaultsAndARestoreResetsThem) {
    const auto stored = KSAppIconFirmpressSettings::defaults();
    EXPECT_EQ(stored, KSAppIconFirmpressSettings::defaults()) << "one object for the process";
    const auto firmpress = KSAppIconFirmpressSettings::withDefaultValues();
    EXPECT_EQ(firmpress->animationDurationMultiplier(), 1.0F);
    EXPECT_TRUE(firmpress->enablePreviewInteractionAnimations());

    const auto module = KSAppIconFirmpressSettings::settingsControllerModule();
    ASSERT_TRUE(rowTitled(*module, "Animation Duration Multiplier")->commitEnteredValue(Value(3.0), firmpress));
    EXPECT_EQ(stored->animationDurationMultiplier(), 3.0F);
    EXPECT_EQ(firmpress->animationDurationMultiplier(), 3.0F);
    ASSERT_TRUE(
        rowTitled(*module, "Enable PreviewInteraction Animations")->commitEnteredValue(Value(false), firmpress));
    EXPECT_FALSE(stored->enablePreviewInteractionAnimations());

    stored->setAnimationDurationMultiplier(7.0F);
    firmpress->restoreDefaultValues();
    EXPECT_EQ(stored->animationDurationMultiplier(), 1.0F);
    EXPECT_EQ(firmpress->animationDurationMultiplier(), 1.0F);
    EXPECT_TRUE(firmpress->enablePreviewInteractionAnimations());
}

TEST(KSHomeButtonSettings, TheDoubleTapSwitchAndTheStandAloneTapTiming) {
    const auto settings = KSHomeButtonSettings::withDefaultValues();
    EXPECT_TRUE(settings->doubleTapOnMenuDown());
    const auto module = KSHomeButtonSettings::settingsControllerModule();
    EXPECT_TRUE(rowTitled(*module, "Double tap on menu down"));
    EXPECT_TRUE(rowTitled(*module, "Restore Defaults"));

    const auto timing = KSHomeButtonTimingSettings::createWithDurationDelay(0.1, 0.05);
    EXPECT_EQ(timing->displayName(), "Duration: 0.100; Delay: 0.050");
    EXPECT_NE(timing->description().find("; duration = 0.100, delay = 0.050>"), std::string::npos);
    EXPECT_EQ(timing->description().rfind("<KSHomeButtonTimingSettings: ", 0), 0u);
    EXPECT_EQ(KSHomeButtonTimingSettings::withDefaultValues()->tapDuration(), 0);
    EXPECT_EQ(rowCount(*KSHomeButtonTimingSettings::settingsControllerModule()), 2u);
}

TEST(KSReachabilitySettings, TheModuleHasNoRestoreAndPairsEachSpringSliderWithAField) {
    const auto module = KSReachabilitySettings::settingsControllerModule();
    ASSERT_EQ(module->contents().size(), 4u);
    EXPECT_EQ(module->contents()[2]->rows().size(), 8u);
    EXPECT_FALSE(rowTitled(*module, "Restore Defaults"));
    const auto mass = std::dynamic_pointer_cast<KWSSliderRow>(rowTitled(*module, "Mass"));
    ASSERT_TRUE(mass);
    EXPECT_EQ(mass->maxValue(), 100);
}

TEST(KSAlertItemsSettings, TheTestItemChoiceOffersTheRecipesCasesAndMakesTheirItems) {
    KSInstallShellHosts();
    const auto choice = std::dynamic_pointer_cast<KWSChoiceRow>(
        rowTitled(*KSAlertItemsSettings::settingsControllerModule(), "Test Item"));
    ASSERT_TRUE(choice);
    const auto cases = KSTestableAlertItemTestRecipe::testCases();
    ASSERT_EQ(cases.size(), 84u);
    ASSERT_EQ(choice->possibleValues().size(), cases.size());
    ASSERT_EQ(choice->titles().size(), cases.size());
    EXPECT_EQ(choice->possibleValues().front(), Value(0));
    EXPECT_EQ(choice->titles().front(), "None");
    EXPECT_EQ(choice->possibleValues()[7], Value(7));
    EXPECT_EQ(choice->titles()[7], "SIM Lock Missing SIM") << "the value n names the case n - 1";
    EXPECT_EQ(choice->titles().back(), KSTestableAlertItemTestRecipe::nameForCase(82));

    EXPECT_EQ(KSAlertItemsSettings::newTestItemForToken(-1), nullptr);
    EXPECT_EQ(KSAlertItemsSettings::newTestItemForToken(0), nullptr) << "the index -1 is no case";
    const auto missingSIM = std::dynamic_pointer_cast<KSSIMLockAlertItem>(KSAlertItemsSettings::newTestItemForToken(7));
    ASSERT_TRUE(missingSIM);
    EXPECT_EQ(missingSIM->status(), KSSIMStatusMissing);
    EXPECT_EQ(KSAlertItemsSettings::newTestItemForToken(static_cast<std::int64_t>(cases.size()) + 1), nullptr);
    EXPECT_EQ(KSTestableAlertItemTestRecipe().alertForIndex(84), nullptr);
    EXPECT_EQ(KSTestableAlertItemTestRecipe::nameForCase(84), "");

    // Every case is its own, named, and shows something to read.
    std::set<std::string> names;
    for (const std::int64_t testCase : cases) {
        const std::string name = KSTestableAlertItemTestRecipe::nameForCase(testCase);
        SCOPED_TRACE(std::to_string(testCase) + " " + name);
        EXPECT_EQ(testCase, static_cast<std::int64_t>(names.size()));
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "named once";
        const auto item = KSTestableAlertItemTestRecipe().alertForIndex(testCase);
        ASSERT_TRUE(item);
        const auto controller = item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
        ASSERT_TRUE(controller);
        EXPECT_FALSE(controller->title().empty() && controller->message().empty());
    }
}

TEST(KSStatusBarStyleOverridesSettings, TheOverrideAndItsSwitchesHaveTheirDefaultsAndRows) {
    const auto settings = KSStatusBarStyleOverridesSettings::withDefaultValues();
    EXPECT_EQ(settings->styleOverride(), 1);
    EXPECT_FALSE(settings->exclusive());
    EXPECT_FALSE(settings->showsWhenForeground());
    const auto module = KSStatusBarStyleOverridesSettings::settingsControllerModule();
    EXPECT_EQ(rowCount(*module), 3u);
    const auto choice = std::dynamic_pointer_cast<KWSChoiceRow>(rowTitled(*module, "Style Override"));
    ASSERT_TRUE(choice);
    ASSERT_EQ(choice->possibleValues().size(), 13u);
    EXPECT_EQ(choice->possibleValues()[11], Value(2048));
    EXPECT_EQ(choice->possibleValues()[12], Value(65536)) << "4096 to 32768 are not offered";
    EXPECT_EQ(choice->titles()[12], "Emergency SOS");
    EXPECT_TRUE(rowTitled(*module, "Exclusive"));
    EXPECT_TRUE(rowTitled(*module, "Shows When Foreground"));
    EXPECT_FALSE(rowTitled(*module, "Restore Defaults"));
}

TEST(KSFadeAnimationSettings, TheModuleOffersTheFadesSpringsAndRectanglesInTheirStringForm) {
    const auto settings = KSFadeAnimationSettings::withDefaultValues();
    const auto module = KSFadeAnimationSettings::settingsControllerModule();
    EXPECT_EQ(module->title(), "Screen Dim/Undim Animation");
    std::vector<std::string> children;
    for (const auto& section : module->contents()) {
        if (section->isSubmodule()) {
            children.push_back(section->childSettingsKeyPath());
        }
    }
    EXPECT_EQ(children, (std::vector<std::string>{"dateInSettings", "overlayInSettings", "contentInSettings",
                                                  "wallpaperInSettings", "dateOutSettings", "overlayOutSettings",
                                                  "wallpaperOutSettings"}));
    const auto fadeIn = std::dynamic_pointer_cast<KWSSliderRow>(rowTitled(*module, "Backlight Fade In Speed Multiplier"));
    ASSERT_TRUE(fadeIn);
    EXPECT_EQ(fadeIn->maxValue(), 1) << "the default 2 lies above the range";
    EXPECT_TRUE(rowTitled(*module, "Lift-to-Wake Speed Multiplier"));
    EXPECT_FALSE(rowTitled(*module, "Restore Defaults"));

    const auto rect = rowTitled(*module, "Wallpaper In Rect");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->displayedText(settings), "{{-0.025, -0.025}, {1.05, 1.05}}");
    EXPECT_TRUE(rect->commitEnteredValue(Value("{{0, 0}, {1, 1}}"), settings));
    EXPECT_EQ(settings->wallpaperInContentsRect(), Rect::make(0, 0, 1, 1));
    EXPECT_EQ(rect->displayedText(settings), "{{0, 0}, {1, 1}}");
    EXPECT_FALSE(rect->commitEnteredValue(Value("{0, 0, 1, 1}"), settings));
    EXPECT_EQ(settings->wallpaperInContentsRect(), Rect::make(0, 0, 1, 1)) << "a refused text changes nothing";
    EXPECT_TRUE(rowTitled(*module, "Wallpaper Out Rect"));
}

TEST(KSSettingsFamilies, TheTesselAndPagingGestureSettingsHaveTheirModules) {
    struct Case {
        std::shared_ptr<KWSModule> module;
        const char* title;
        std::size_t rows;
        std::vector<const char*> someRows;
    };
    for (const Case& test : {
             Case{KSLockScreenTesselSettings::settingsControllerModule(), "Tessel Failure Settings", 9,
                  {"First Failure", "Fifth Failure", "Count as Failure", "Flash Red", "Wait until button up",
                   "Slow Press Duration (seconds)"}},
             Case{KSLockScreenTesselFailureSettings::settingsControllerModule(), "Failure Settings", 4,
                  {"Jiggle Lock", "Vibrate", "Show Passcode", "Wait Until Button Up"}},
             Case{KSHorizontalScrollFailureRecognizerSettings::settingsControllerModule(),
                  "Slide To Unlock Failure Recognizer Settings", 5,
                  {"Failure Recognizer Enabled?", "View Debug Area", "Max Vertical Offset", "Max Top Angle",
                   "Max Bottom Angle"}},
             Case{KSFoyerScrollModifierSettings::settingsControllerModule(), "Foyer Scroll Modifier Settings", 13,
                  {"Max Scroll Distance", "Max Drag From Veritical", "Inertial Multiplier Sigmoid Alpha",
                   "Min Percentage Sigmoid Pivot"}},
         }) {
        SCOPED_TRACE(test.title);
        EXPECT_EQ(test.module->title(), test.title);
        EXPECT_EQ(rowCount(*test.module), test.rows);
        for (const char* row : test.someRows) {
            EXPECT_TRUE(rowTitled(*test.module, row)) << row;
        }
        EXPECT_FALSE(rowTitled(*test.module, "Restore Defaults"));
    }
    const auto alpha = std::dynamic_pointer_cast<KWSSliderRow>(
        rowTitled(*KSFoyerScrollModifierSettings::settingsControllerModule(), "Min Percentage Sigmoid Alpha"));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->minValue(), -0.1);
    EXPECT_EQ(alpha->valueKeyPath(), "minPercentageSigmoidAlpha");
    const auto slowPress = std::dynamic_pointer_cast<KWSEditFloatRow>(
        rowTitled(*KSLockScreenTesselSettings::settingsControllerModule(), "Slow Press Duration (seconds)"));
    ASSERT_TRUE(slowPress);
}

TEST(KSIconAnimationSettings, EachClassShowsItsSuperclassesModuleThenItsOwnRows) {
    const auto root = KSRootAnimationSettings::settingsControllerModule();
    EXPECT_EQ(root->title(), "Icon Animations");
    for (const char* row : {"Reduced Motion", "Unlock", "Center Launch", "Crossfade Suspend", "Max Suspend Hint Progress",
                            "Folder Open", "Max Close Hint Progress", "Restore Defaults"}) {
        EXPECT_TRUE(rowTitled(*root, row)) << row;
    }

    const auto center = KSCenterZoomSettings::settingsControllerModule();
    EXPECT_EQ(center->title(), "Center Zoom");
    ASSERT_FALSE(center->contents().empty());
    EXPECT_EQ(center->contents().front()->rows().front()->title(), "Coordinate of center row") << "before the superclass's";
    EXPECT_TRUE(rowTitled(*center, "Two-phase animation")) << "the superclass's rows";
    EXPECT_TRUE(rowTitled(*center, "Mass for first \"hop\""));
    const auto settings = KSCenterAppLaunchSettings::withDefaultValues();
    const auto centerRow = rowTitled(*center, "Coordinate of center row");
    for (const auto& [entered, stored] : {std::pair{0.2, 1.0}, std::pair{3.3, 3.5}, std::pair{9.0, 5.0}}) {
        ASSERT_TRUE(centerRow->commitEnteredValue(Value(entered), settings));
        EXPECT_EQ(settings->centerRowCoordinate(), stored) << entered;
    }

    EXPECT_EQ(KSUnlockSettings::settingsControllerModule()->title(), "Unlock");
    EXPECT_TRUE(rowTitled(*KSCenterAppZoomSettings::settingsControllerModule(), "App head-start (seconds)"));
    const auto crossfade = KSCrossfadeZoomSettings::settingsControllerModule();
    EXPECT_EQ(crossfade->title(), "Crossfade Zoom");
    EXPECT_TRUE(rowTitled(*crossfade, "Crossfade on zoom spring"));
    EXPECT_TRUE(rowTitled(*crossfade, "Morph on zoom spring"));
    std::vector<std::string> folderChildren;
    const auto folder = KSFolderZoomSettings::settingsControllerModule();
    for (const auto& section : folder->contents()) {
        if (section->isSubmodule()) {
            folderChildren.push_back(section->childSettingsKeyPath());
        }
    }
    EXPECT_EQ(folderChildren, (std::vector<std::string>{"centralAnimationSettings", "phaseOneSettings",
                                                        "crossfadeSettings", "outerFolderFadeSettings",
                                                        "innerFolderFadeSettings"}));
    EXPECT_TRUE(rowTitled(*KSReducedMotionFadeSettings::settingsControllerModule(), "Restore Defaults"));
}
