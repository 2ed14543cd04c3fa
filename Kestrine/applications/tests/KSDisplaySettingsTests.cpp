/*
 * Checks how a display settings object holds its activation, deactivation, state and process
 * records and forwards reads and writes to them. Three records exist from construction, while the
 * process record appears with the first real value. The tests compare record pointers as well as
 * values, because whether a record is kept, replaced or copied is part of the contract. A removed
 * record reads as unset values until a write makes a new one.
 */
#include "applications/KSDisplaySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(KSDisplaySettingsTests, StartsWithoutProcessSettingsAndMakesThemOnlyForAValue) {
    KSDisplaySettings settings;
    ASSERT_NE(settings.activationSettings(), nullptr);
    ASSERT_NE(settings.deactivationSettings(), nullptr);
    ASSERT_NE(settings.stateSettings(), nullptr);
    EXPECT_EQ(settings.processSettings(), nullptr);
    EXPECT_EQ(settings.flagForProcessSetting(kKSProcessSettingRelaunchAfterExiting), SWSettingFlagNotSet);
    EXPECT_EQ(settings.copyProcessSettings(), nullptr);

    // None of these four calls carries a value, so none may create the record. Readers can
    // therefore take a null record to mean that nothing was ever set.
    settings.setFlagForProcessSetting(SWSettingFlagNotSet, kKSProcessSettingRelaunchAfterExiting);
    settings.setObjectForProcessSetting(Value(), kKSProcessSettingArguments);
    settings.applyProcessSettings(nullptr);
    settings.clearProcessSettings();
    EXPECT_EQ(settings.processSettings(), nullptr);

    settings.setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingRelaunchAfterExiting);
    ASSERT_NE(settings.processSettings(), nullptr);
    EXPECT_TRUE(settings.boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting));
    std::shared_ptr<KSProcessSettings> copy = settings.copyProcessSettings();
    ASSERT_NE(copy, nullptr);
    // Compares pointers, not contents: the copy has to be a separate object that holds the same
    // flag.
    EXPECT_NE(copy, settings.processSettings());
    EXPECT_TRUE(copy->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting));
}

TEST(KSDisplaySettingsTests, ApplyingIntoAMissingRecordCopiesTheArgumentsKeys) {
    KSDisplaySettings settings;
    auto process = std::make_shared<KSProcessSettings>();
    process->setObjectForProcessSetting(Value::array({"-v"}), kKSProcessSettingArguments);

    settings.applyProcessSettings(process);

    ASSERT_NE(settings.processSettings(), nullptr);
    // The values are merged into a record the settings make for themselves. Keeping the caller's
    // pointer would let later changes to either side show up in the other.
    EXPECT_NE(settings.processSettings(), process);
    EXPECT_EQ(settings.objectForProcessSetting(kKSProcessSettingArguments), Value::array({"-v"}));
}

TEST(KSDisplaySettingsTests, ClearingKeepsTheRecordAndARemovedRecordReadsAsNothing) {
    KSDisplaySettings settings;
    std::shared_ptr<KSStateSettings> state = settings.stateSettings();
    settings.setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingStatusBarHidden);

    settings.clearStateSettings();
    // Clearing empties the record in place, so a pointer taken earlier still refers to the live
    // record.
    EXPECT_EQ(settings.stateSettings(), state);
    EXPECT_TRUE(state->isEmpty());

    auto given = std::make_shared<KSActivationSettings>();
    settings.setActivationSettings(given);
    settings.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    // Unlike applying, setting a record adopts the given object, so a write through the settings
    // is visible in it.
    EXPECT_TRUE(given->boolForActivationSetting(kKSAppActivationSettingNoAnimate));

    settings.setActivationSettings(nullptr);
    EXPECT_EQ(settings.flagForActivationSetting(kKSAppActivationSettingNoAnimate), SWSettingFlagNotSet);
    EXPECT_FALSE(settings.boolForActivationSetting(kKSAppActivationSettingNoAnimate));
    EXPECT_TRUE(settings.objectForActivationSetting(kKSAppActivationSettingURL).isNull());
    EXPECT_EQ(settings.copyActivationSettings(), nullptr);
    settings.setObjectForActivationSetting("https://example.com", kKSAppActivationSettingURL);
    ASSERT_NE(settings.activationSettings(), nullptr);
    EXPECT_EQ(settings.objectForActivationSetting(kKSAppActivationSettingURL).stringValue(),
              "https://example.com");
}

TEST(KSDisplaySettingsTests, DescriptionListsTheFourRecordsInOrder) {
    KSDisplaySettings settings;
    settings.setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertEventOnly);

    const std::string text = settings.description();
    const std::size_t activation = text.find("activation = <KSActivationSettings");
    const std::size_t deactivation = text.find("deactivation = <KSDeactivationSettings");
    const std::size_t process = text.find("process = (null);");
    const std::size_t state = text.find("state = <KSStateSettings");
    // One check for npos is enough: npos is the largest size_t, so a missing earlier piece would
    // fail one of the comparisons below.
    ASSERT_NE(state, std::string::npos) << text;
    EXPECT_LT(activation, deactivation) << text;
    EXPECT_LT(deactivation, process) << text;
    EXPECT_LT(process, state) << text;
    EXPECT_NE(text.find("alertEventOnly = YES;"), std::string::npos) << text;
    // The activation and state records were never written to, and an existing record without
    // values prints this, whereas the absent process record prints (null).
    EXPECT_NE(text.find("(empty)"), std::string::npos) << text;
}

} // namespace
