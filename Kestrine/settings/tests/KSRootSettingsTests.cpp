#include "base/KSShellServices.h"
#include "settings/KSRootSettingsTestApi.h"
#include "settings/KSAnimationFactorySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSRootSettings.h"
#include "settings/tests/KSSettingsTesting.h"
#include "testsupport/KSTestAfresh.h"

#include "dispatch/RunLoop.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSModulePage.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSSection.h"
#include "knobworks/KWSettingsController.h"
#include "statusbar/KSMediaController.h"


#include <gtest/gtest.h>

#include <algorithm>

namespace {

const std::vector<std::string> kChildKeys{
    "parallaxSettings",
    "folderSettings",
    "rootAnimationSettings",
    "controlCenterSettings",
    "appSwitcherSettings",
    "lockScreenSettings",
    "carDisplaySettings",
    "lockScreenTestPluginSettings",
    "iconColorSettings",
    "fadeAnimationSettings",
    "alertItemsSettings",
    "notificationCenterSettings",
    "legibilitySettings",
    "wallpaperSettings",
    "shimraWallpaperSettings",
    "animationSettings",
    "homeButtonSettings",
    "lockScreenSlideUpAppSettings",
    "reachabilitySettings",
    "trellisSettings",
    "statusBarStyleOverridesSettings",
    "softwareUpdateSettings",
    "prototypeControllerSettings",
    "ambrelSettings",
    "appIconFirmpressSettings",
    "notificationAndCCMaterialSettings",
};

std::vector<std::string> rowTitles(const KWSSection& section) {
    std::vector<std::string> titles;
    for (const auto& row : section.rows()) {
        titles.push_back(row->title());
    }
    return titles;
}

TEST(KSRootSettings, WithoutAnArchiveEveryChildIsThereAtItsDefaults) {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();

    std::vector<std::string> archivedKeys;
    const Value archive = root->archiveDictionary();
    for (const auto& [key, value] : archive.dictionaryValue()) {
        archivedKeys.push_back(key);
    }
    std::vector<std::string> expectedKeys = kChildKeys;
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(archivedKeys, expectedKeys);
    for (const std::string& key : kChildKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(root->valueForKey(key).objectValueAs<TKSettings>());
    }
    EXPECT_EQ(root->archiveDictionary(), KSRootSettings::withDefaultValues()->archiveDictionary());
    EXPECT_EQ(root->prototypeControllerSettings()->testRecipeClassName(), "__none");
    EXPECT_EQ(root->prototypeControllerSettings()->windowAlpha(), 1.0);
    EXPECT_EQ(root->animationSettings()->slowDownFactor(), 1.0);
    EXPECT_EQ(root->valueForKey("animationSettings").objectValue(), root->animationSettings());
}

TEST(KSRootSettings, TheModuleListsTheControlsAndTheAreas) {
    const auto module = KSRootSettings::settingsControllerModule();
    EXPECT_EQ(module->title(), std::optional<std::string>("Kestrine"));
    ASSERT_EQ(module->contents().size(), 4u);
    EXPECT_EQ(rowTitles(*module->contents()[0]), std::vector<std::string>{"Volume"});
    EXPECT_EQ(rowTitles(*module->contents()[1]), (std::vector<std::string>{"Test Recipe",
                                                                           "Notification & CC Materials",
                                                                           "Parallax",
                                                                           "Folders",
                                                                           "Icon Animations",
                                                                           "Control Center",
                                                                           "Lock Screen",
                                                                           "App Switcher",
                                                                           "Roadlink",
                                                                           "Lock Screen Test Plugin",
                                                                           "Screen Fade Animation",
                                                                           "Alert Items",
                                                                           "Notification Center",
                                                                           "Legibility",
                                                                           "Wallpaper",
                                                                           "Shimra Wallpaper",
                                                                           "Icon Adaptive Colors",
                                                                           "Home Button",
                                                                           "Lock Screen Slide Up Apps",
                                                                           "Reachability",
                                                                           "Trellis",
                                                                           "Status Bar Style Overrides",
                                                                           "Software Update",
                                                                           "Ambrel",
                                                                           "App Icon Firmpress"}));
    EXPECT_EQ(
        rowTitles(*module->contents()[2]),
        (std::vector<std::string>{"Prevent Screen Dim", "Settings Sheet Alpha", "Animation Overrides"}));
    EXPECT_EQ(rowTitles(*module->contents()[3]),
              (std::vector<std::string>{"Restore Defaults", "Restore Previous Settings"}));
}

TEST(KSRootSettings, TheTestRecipeChoiceOffersTheRegistryWithNoneFirst) {
    const auto module = KSRootSettings::settingsControllerModule();
    auto choice = std::dynamic_pointer_cast<KWSChoiceRow>(module->contents()[1]->rows().front());
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->valueKeyPath(), "prototypeControllerSettings.testRecipeClassName");
    ASSERT_EQ(choice->possibleValues().size(), 50u);
    EXPECT_EQ(choice->possibleValues().front(), Value("__none"));
    EXPECT_EQ(choice->titles().front(), "None");
    EXPECT_EQ(choice->possibleValues()[1], Value("KSWallpaperStyleRecipe"));
    EXPECT_EQ(choice->titles()[1], "Homescreen Wallpaper Style Changer");
    EXPECT_EQ(choice->possibleValues()[38], Value("KSRebootRecipe"));
    EXPECT_EQ(choice->titles()[38], "Reboot");
    EXPECT_EQ(choice->possibleValues().back(), Value("KSReloadWallpaperTestRecipe"));
    EXPECT_EQ(choice->titles().back(), "Reload Wallpaper");
}

TEST(KSRootSettings, RestorePreviousSettingsIsOfferedOnlyWhenThePreviousTreeCouldBeRead) {
    for (bool previousExists : {false, true}) {
        SCOPED_TRACE(previousExists);
        KSTestStartAfresh();
        if (previousExists) {
            ASSERT_TRUE(KSRootSettings::withDefaultValues()->archiveToFileError(
                std::string(KSPrototypeController::kPreviousRootSettingsArchiveName)));
        }
        const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
        const auto restorePrevious = KSRootSettings::settingsControllerModule()->contents()[3]->rows()[1];

        EXPECT_EQ(KSRootSettingsTestApi::hasPreviousSettings(*root), previousExists);
        EXPECT_EQ(restorePrevious->isShownForSettings(*root), previousExists);
    }
}

TEST(KSRootSettings, RestoreDefaultsResetsTheWholeTreeInPlace) {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    const auto ownSettings = root->prototypeControllerSettings();
    ownSettings->windowAlpha = 0.5;
    ownSettings->preventLockover = true;
    root->animationSettings()->slowDownFactor = 3.0;
    const auto restoreDefaults = KSRootSettings::settingsControllerModule()->contents()[3]->rows()[0];

    KWSettingsController controller(root);
    ASSERT_TRUE(restoreDefaults->performSelectionInController(controller, root));

    EXPECT_EQ(root->prototypeControllerSettings(), ownSettings);
    EXPECT_EQ(ownSettings->windowAlpha(), 1.0);
    EXPECT_EQ(root->animationSettings()->slowDownFactor(), 1.0);
    // The switch has no default: restoring leaves it as it is.
    EXPECT_TRUE(ownSettings->preventLockover());
}

TEST(KSRootSettings, TheVolumeRowShowsAndSetsTheMediaVolume) {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    const auto volume = KSRootSettings::settingsControllerModule()->contents()[0]->rows()[0];
    EXPECT_EQ(volume->value(root), Value(static_cast<double>(KSMediaController::kDefaultVolume)));

    ASSERT_TRUE(volume->commitEnteredValue(Value(0.25), root));
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);

    EXPECT_FLOAT_EQ(KSShellServices::current().statusBar().mediaController()->volume(), 0.25f);
    EXPECT_EQ(volume->value(root), Value(0.25));
}

TEST(KSRootSettings, ADrillDownOpensTheModuleOfItsChild) {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    auto controller = std::make_shared<KWSettingsController>(root);
    const auto page = controller->topPage();
    EXPECT_EQ(page->title(), "Kestrine");

    for (auto [row, pageTitle] : std::vector<std::pair<std::string, std::string>>{
             {"Animation Overrides", "Control Center"}, {"Roadlink", "Roadlink"}, {"Folders", "Folders"}}) {
        SCOPED_TRACE(row);
        const std::optional<KWSIndexPath> indexPath = controller->topPage()->indexPathForRowWithTitle(row);
        ASSERT_TRUE(indexPath);
        ASSERT_TRUE(controller->selectRowAtIndexPath(*indexPath));
        EXPECT_EQ(controller->topPage()->title(), pageTitle);
        controller->popToRootPage();
    }
}

} // namespace
