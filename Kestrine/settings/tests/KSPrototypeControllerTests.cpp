#include "base/KSShellServices.h"
#include "settings/KSRootSettingsTestApi.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSPrototypeControllerTestApi.h"
#include "testsupport/KSTestAfresh.h"
#include "testsupport/KestrineTestApi.h"

#include "settings/KSAnimationFactorySettings.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSFallbackSettingsHelper.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSRootSettings.h"
#include "settings/KSSettingsHost.h"
#include "settings/tests/KSSettingsTesting.h"
#include "testsupport/KSTestShell.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSTracePointSink.h"
#include "base/KSSecureWindow.h"
#include "testing/KSTestRecipe.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "knobworks/KWSBarButton.h"
#include "knobworks/KWSettingsController.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string kRootSettings(KSPrototypeController::kRootSettingsArchiveName);
const std::string kPreviousRootSettings(KSPrototypeController::kPreviousRootSettingsArchiveName);
const std::string kShowingSettings(KSPrototypeController::kShowingPrototypeSettingsReason);

bool archiveExists(const std::string& name) {
    return FileManager::fileExists(*TKSettings::archivePathForName(name));
}

std::shared_ptr<KSRootSettings> readArchive(const std::string& name) {
    return KSRootSettings::settingsFromArchiveFileError(name);
}

bool idleTimerHeldFor(const std::string& reason) {
    return KSShellServices::current().backlight().backlightController()->idleTimerDisabledReasons().contains(reason);
}

std::shared_ptr<KSPrototypingDefaults> prototypingDefaults() {
    return KSShellServices::current().base().localDefaults()->prototypingDefaults();
}

// The phone has a ringer switch, so no fallback helper takes presses; the tablet has none.
void loadPhoneProfile() {
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
}

void loadTabletProfile() {
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("tablet"), std::nullopt);
}

TEST(KSPrototypeController, MigratingTheSettingsMakesTheControllerAndMarksTheArchive) {
    ASSERT_FALSE(KSShellServices::current().settings().prototypeControllerIfExists());
    ASSERT_FALSE(prototypingDefaults()->prototypeSettingsNeedsMigration());

    KSPrototypeController::migrateSettings();

    EXPECT_TRUE(KSShellServices::current().settings().prototypeControllerIfExists());
    EXPECT_TRUE(prototypingDefaults()->prototypeSettingsNeedsMigration());
    // The creation is bracketed by its two codes; what it makes on the way brackets its own.
    const std::vector<std::uint32_t> codes = KSShellServices::current().base().tracePointSink()->emittedCodes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), 0x2B843018u);
    EXPECT_EQ(codes.back(), 0x2B84301Cu);
}

TEST(KSPrototypeController, HidingTheWindowWritesTheTreeThatTheNextProcessReadsBack) {
    auto controller = KSShellServices::current().settings().prototypeController();
    EXPECT_FALSE(archiveExists(kRootSettings));
    controller->rootSettings()->prototypeControllerSettings()->windowAlpha = 0.6;
    controller->rootSettings()->animationSettings()->slowDownFactor = 2.5;
    const Value saved = controller->rootSettings()->archiveDictionary();

    KSPrototypeControllerTestApi::hideSettings(*controller);
    ASSERT_TRUE(archiveExists(kRootSettings));
    KSTestStartAfresh();

    const auto nextTree = KSShellServices::current().settings().prototypeController()->rootSettings();
    EXPECT_EQ(nextTree->archiveDictionary(), saved);
    EXPECT_EQ(nextTree->prototypeControllerSettings()->windowAlpha(), 0.6);
    EXPECT_FALSE(KSRootSettingsTestApi::hasPreviousSettings(*nextTree));
}

TEST(KSPrototypeController, TheMigrationKeepsTheOldTreeAsThePreviousOne) {
    auto tuned = KSRootSettings::withDefaultValues();
    tuned->prototypeControllerSettings()->windowAlpha = 0.4;
    ASSERT_TRUE(tuned->archiveToFileError(kRootSettings));
    prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);

    auto controller = KSShellServices::current().settings().prototypeController();

    const Value defaults = KSRootSettings::withDefaultValues()->archiveDictionary();
    EXPECT_EQ(controller->rootSettings()->archiveDictionary(), defaults);
    EXPECT_EQ(readArchive(kRootSettings)->archiveDictionary(), defaults);
    EXPECT_EQ(readArchive(kPreviousRootSettings)->archiveDictionary(), tuned->archiveDictionary());
    EXPECT_FALSE(prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_TRUE(controller->_hasPreviousSettings());

    EXPECT_TRUE(controller->_restorePreviousSettings());
    EXPECT_EQ(controller->rootSettings()->prototypeControllerSettings()->windowAlpha(), 0.4);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Default, "KSPrototypeController::_restorePreviousSettings Success."));
}

TEST(KSPrototypeController, TheMigrationWaitsForAnArchive) {
    prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);

    auto controller = KSShellServices::current().settings().prototypeController();

    EXPECT_FALSE(archiveExists(kRootSettings));
    EXPECT_FALSE(archiveExists(kPreviousRootSettings));
    EXPECT_TRUE(prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_FALSE(controller->_hasPreviousSettings());
    EXPECT_FALSE(controller->_restorePreviousSettings());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("_restorePreviousSettings Didn't work:").size(), 1u);
}

// A folder where the archive's file would go makes every write of it fail.
void blockArchive(const std::string& name) {
    ASSERT_EQ(FileManager::createDirectory(*TKSettings::archivePathForName(name)), std::nullopt);
}

TEST(KSPrototypeController, AMigrationThatCannotKeepTheOldTreeLosesNothing) {
    auto tuned = KSRootSettings::withDefaultValues();
    tuned->prototypeControllerSettings()->windowAlpha = 0.4;
    ASSERT_TRUE(tuned->archiveToFileError(kRootSettings));
    blockArchive(kPreviousRootSettings);
    prototypingDefaults()->setPrototypeSettingsNeedsMigration(true);

    auto controller = KSShellServices::current().settings().prototypeController();

    EXPECT_EQ(controller->rootSettings()->prototypeControllerSettings()->windowAlpha(), 0.4);
    EXPECT_EQ(readArchive(kRootSettings)->archiveDictionary(), tuned->archiveDictionary());
    EXPECT_TRUE(prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Not migrating the settings").size(), 1u);
}

TEST(KSPrototypeController, AFailedSaveIsLogged) {
    blockArchive(kRootSettings);
    auto controller = KSShellServices::current().settings().prototypeController();

    controller->_save();

    const auto records =
        TestEnvironment::logs().recordsContaining("Could not save the settings as \"RootSettings\"");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().level, LogLevel::Error);
    EXPECT_EQ(records.front().category, "Common");
}

// The volume buttons reach the controller only on an internal install that allows prototyping.
TEST(KSPrototypeController, AVolumeUpPressShowsTheSettingsWindowOnlyWhereItIsAllowed) {
    struct Case {
        const char* name;
        bool internalInstall;
        bool allowPrototypeSettings;
        bool shows;
    };
    for (const Case& testCase : std::vector<Case>{{"internal and allowed", true, true, true},
                                                  {"customer install", false, true, false},
                                                  {"internal, not allowed", true, false, false}}) {
        SCOPED_TRACE(testCase.name);
        KSTestStartAfresh();
        loadPhoneProfile();
        setPrototypingSwitches(testCase.internalInstall, testCase.allowPrototypeSettings);
        KSTestShell shell;
        ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
        const auto application = shell.application();
        auto controller = KSShellServices::current().settings().prototypeController();

        EXPECT_EQ(application->hardwareEvents().hasVolumeBandits(), testCase.shows);
        KestrineTestApi::sendBanditsVolumeIncreased(*application);
        RunLoop::advance(KSPrototypeController::kSettingsWindowAnimationDuration);

        EXPECT_EQ(controller->isShowingSettingsUI(), testCase.shows);
        EXPECT_EQ(idleTimerHeldFor(kShowingSettings), testCase.shows);
        if (!testCase.shows) {
            EXPECT_EQ(controller->settingsWindow(), nullptr);
            continue;
        }
        // A secure window of the shell's, made through the settings' host.
        const auto window = std::dynamic_pointer_cast<KSSecureWindow>(controller->settingsWindow());
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isHidden());
        EXPECT_EQ(window->windowLevel(), KSPrototypeController::kSettingsWindowLevel);
        EXPECT_EQ(window->_debugName(), "PrototypeController");
        EXPECT_EQ(window->frame(), TKScreen::mainScreen()->bounds());
        EXPECT_EQ(controller->settingsController()->view()->superview(), window);
    }
}

// The settings link nothing above them: without the shell's host they do not
// enable prototyping, take no volume buttons and show no window.
TEST(KSPrototypeController, WithoutTheShellsHostPrototypingStaysOff) {
    loadPhoneProfile();
    setPrototypingSwitches(true, true);
    KSShellServices::current().settings().setSettingsHost(nullptr);
    auto controller = KSShellServices::current().settings().prototypeController();

    EXPECT_FALSE(controller->isPrototypingEnabled());
    EXPECT_EQ(controller->_testRecipeClassNames(),
              std::vector<std::string>{std::string(KSPrototypeControllerSettings::kNoTestRecipe)});
    controller->showOrHide();
    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_EQ(controller->settingsWindow(), nullptr);
    EXPECT_FALSE(idleTimerHeldFor(kShowingSettings));
}

// One launch per case: each runs in a shell of its own.
class KSPrototypeControllerVolumeButtonTests : public testing::TestWithParam<bool> {};

TEST_P(KSPrototypeControllerVolumeButtonTests, EitherVolumeButtonHidesTheWindowAndWritesTheArchive) {
    const bool volumeUp = GetParam();
    loadPhoneProfile();
    setPrototypingSwitches(true, true);
    KSTestShell shell;
    shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly());
    const auto application = shell.application();
    auto controller = KSShellServices::current().settings().prototypeController();
    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    ASSERT_FALSE(controller->isShowingSettingsUI());
    KestrineTestApi::sendBanditsVolumeIncreased(*application);
    ASSERT_TRUE(controller->isShowingSettingsUI());

    if (volumeUp) {
        KestrineTestApi::sendBanditsVolumeIncreased(*application);
    } else {
        KestrineTestApi::sendBanditsVolumeDecreased(*application);
    }

    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_FALSE(idleTimerHeldFor(kShowingSettings));
    EXPECT_TRUE(archiveExists(kRootSettings));
    EXPECT_FALSE(controller->settingsWindow()->isHidden());
    RunLoop::advance(KSPrototypeController::kSettingsWindowAnimationDuration);
    EXPECT_TRUE(controller->settingsWindow()->isHidden());
    EXPECT_EQ(controller->settingsWindow()->frame(),
              KSPrototypeControllerTestApi::offscreenFrame(*controller));
}

INSTANTIATE_TEST_SUITE_P(VolumeUpOrDown, KSPrototypeControllerVolumeButtonTests, testing::Bool());

TEST(KSPrototypeController, TheSelectedRecipeTakesTheVolumeButtonsWhilePrototypingIsOn) {
    loadPhoneProfile();
    setPrototypingSwitches(true, true);
    KSTestShell shell;
    shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly());
    const auto application = shell.application();
    auto controller = KSShellServices::current().settings().prototypeController();
    const auto ownSettings = controller->rootSettings()->prototypeControllerSettings();

    ASSERT_TRUE(controller->rootSettings()->setValueForKeyPath(
        Value("KSRebootRecipe"), "prototypeControllerSettings.testRecipeClassName"));
    const auto recipe = controller->activeTestRecipe();
    ASSERT_TRUE(recipe);
    EXPECT_EQ(Object::demangledName(typeid(*recipe)), "KSRebootRecipe");

    // With a recipe active a press hides (and saves) even when nothing shows.
    KestrineTestApi::sendBanditsVolumeIncreased(*application);
    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_TRUE(archiveExists(kRootSettings));

    // Switching prototyping off hands the volume buttons back at once.
    setPrototypingSwitches(true, false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(controller->isPrototypingEnabled());
    EXPECT_EQ(controller->activeTestRecipe(), nullptr);
    EXPECT_FALSE(application->hardwareEvents().hasVolumeBandits());

    setPrototypingSwitches(true, true);
    RunLoop::runUntilIdle();
    ASSERT_TRUE(controller->activeTestRecipe());
    EXPECT_NE(controller->activeTestRecipe(), recipe);

    for (const char* name : {"__none", "KSNoSuchRecipe", "KSPrototypeController"}) {
        SCOPED_TRACE(name);
        ownSettings->testRecipeClassName = std::string("KSRebootRecipe");
        ownSettings->testRecipeClassName = std::string(name);
        EXPECT_EQ(controller->activeTestRecipe(), nullptr);
    }
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "No test recipe \"KSPrototypeController\" in the registry; running none"));
}

TEST(KSPrototypeController, SwitchingPrototypingOffTearsTheWindowDownAtOnce) {
    loadPhoneProfile();
    setPrototypingSwitches(true, true);
    KSTestShell shell;
    shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly());
    const auto application = shell.application();
    auto controller = KSShellServices::current().settings().prototypeController();
    KestrineTestApi::sendBanditsVolumeIncreased(*application);
    ASSERT_TRUE(controller->settingsWindow());
    std::weak_ptr<TKWindow> window = controller->settingsWindow();

    setPrototypingSwitches(true, false);
    RunLoop::runUntilIdle();

    EXPECT_EQ(controller->settingsWindow(), nullptr);
    EXPECT_EQ(controller->settingsController(), nullptr);
    EXPECT_TRUE(window.expired());
    EXPECT_FALSE(controller->isShowingSettingsUI());
    EXPECT_FALSE(idleTimerHeldFor(kShowingSettings));
    EXPECT_FALSE(archiveExists(kRootSettings));
}

TEST(KSPrototypeController, TheControllersOwnSettingsActAtOnce) {
    loadPhoneProfile();
    setPrototypingSwitches(true, true);
    KSTestShell shell;
    shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly());
    const auto application = shell.application();
    auto controller = KSShellServices::current().settings().prototypeController();
    KestrineTestApi::sendBanditsVolumeIncreased(*application);
    RunLoop::advance(KSPrototypeController::kSettingsWindowAnimationDuration);
    const auto root = controller->rootSettings();

    ASSERT_TRUE(root->setValueForKeyPath(Value(true), "prototypeControllerSettings.preventLockover"));
    EXPECT_TRUE(idleTimerHeldFor(std::string(KSPrototypeController::kPreventLockoverSwitchReason)));
    ASSERT_TRUE(root->setValueForKeyPath(Value(0.5), "prototypeControllerSettings.windowAlpha"));
    EXPECT_EQ(controller->settingsWindow()->alpha(), 0.5);
    ASSERT_TRUE(root->setValueForKeyPath(Value(false), "prototypeControllerSettings.preventLockover"));
    EXPECT_FALSE(idleTimerHeldFor(std::string(KSPrototypeController::kPreventLockoverSwitchReason)));

    controller->settingsController()->dismissButton()->performAction();
    EXPECT_FALSE(controller->isShowingSettingsUI());
}

TEST(KSPrototypeController, ThreeVolumeDownPressesWithinTwoSecondsOpenTheWindowForTheFallback) {
    loadTabletProfile();
    setPrototypingSwitches(true, true);
    KSTestShell shell;
    shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly());
    const auto application = shell.application();
    auto controller = KSShellServices::current().settings().prototypeController();
    const auto helper = controller->fallbackHelper();
    ASSERT_TRUE(helper);

    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    RunLoop::advance(KSFallbackSettingsHelper::kPressInterval + 0.1);
    EXPECT_EQ(helper->pressesWithinInterval(), 0u);
    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    EXPECT_FALSE(controller->isShowingSettingsUI());
    RunLoop::advance(KSFallbackSettingsHelper::kPressInterval - 0.5);
    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    EXPECT_TRUE(controller->isShowingSettingsUI());
    EXPECT_EQ(helper->pressesWithinInterval(), 0u);

    KestrineTestApi::sendBanditsVolumeIncreased(*application);
    KestrineTestApi::sendBanditsVolumeDecreased(*application);
    EXPECT_TRUE(controller->isShowingSettingsUI());
    controller->settingsController()->dismissButton()->performAction();
    EXPECT_FALSE(controller->isShowingSettingsUI());
    KestrineTestApi::sendBanditsVolumeIncreased(*application);
    EXPECT_TRUE(controller->isShowingSettingsUI());
}

TEST(KSPrototypeController, TakesNoKeyEvents) {
    EXPECT_FALSE(KSShellServices::current().settings().prototypeController()->handleKeyHIDEvent(nullptr));
}

} // namespace

TEST(KSPrototypeController, ArchivedValuesOutOfTheirRangeOrTypeKeepTheDefaults) {
    const auto defaults = KSRootSettings::withDefaultValues();
    Value archive = defaults->archiveDictionary();
    auto& root = archive.mutableDictionary();
    auto& prototype = root.at("prototypeControllerSettings").mutableDictionary();
    prototype["windowAlpha"] = Value(3.0);
    prototype["testRecipeClassName"] = Value(7);
    root.at("animationSettings").mutableDictionary()["slowDownFactor"] = Value(0.0);
    auto& dosido =
        root.at("appSwitcherSettings").mutableDictionary().at("dosidoAnimationSettings").mutableDictionary();
    dosido["duration"] = Value(std::nan(""));
    dosido["delay"] = Value(-0.5);
    dosido["mass"] = Value(2.5);
    ASSERT_EQ(PropertyList::writeFile(archive, *TKSettings::archivePathForName(kRootSettings),
                                      PropertyList::Format::Binary),
              std::nullopt);

    const auto settings = KSShellServices::current().settings().prototypeController()->rootSettings();

    EXPECT_EQ(settings->prototypeControllerSettings()->windowAlpha(), 1.0);
    EXPECT_EQ(settings->prototypeControllerSettings()->testRecipeClassName(),
              KSPrototypeControllerSettings::kNoTestRecipe);
    EXPECT_EQ(settings->animationSettings()->slowDownFactor(), 1.0);
    const auto& tunedDosido = settings->appSwitcherSettings()->dosidoAnimationSettings();
    const auto& defaultDosido = defaults->appSwitcherSettings()->dosidoAnimationSettings();
    EXPECT_EQ(tunedDosido->duration(), defaultDosido->duration());
    EXPECT_EQ(tunedDosido->delay(), -0.5) << "a delay may be negative";
    EXPECT_EQ(tunedDosido->mass(), 2.5) << "a value in range is taken";
    for (const char* line : {"Keeping \"windowAlpha\" of KSPrototypeControllerSettings: the archived 3.0 is not an "
                             "alpha between 0 and 1",
                             "Keeping \"slowDownFactor\" of KSAnimationFactorySettings: the archived 0.0 is not a "
                             "factor above 0",
                             "Keeping \"duration\" of KSAnimationSettings: the archived nan is not a finite number"}) {
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error, line)) << line;
    }

    const auto animation = KSAnimationSettings::withDefaultValues();
    const double duration = animation->duration();
    EXPECT_TRUE(animation->restoreFromArchiveDictionary(Value{{"duration", -1.0}}));
    EXPECT_EQ(animation->duration(), duration) << "a negative duration is refused";
}

