#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSProcessSettings.h"
#include "applications/KSStateSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Token final : Object {};

std::string proemOf(const Object& object) {
    std::string text = object.Object::description();
    return text.substr(0, text.size() - 1);
}

TEST(KSSettingsRecordTests, ANewRecordIsEmptyAndSaysSo) {
    KSActivationSettings settings;
    EXPECT_TRUE(settings.isEmpty());
    EXPECT_EQ(settings.description(), proemOf(settings) + "; (empty)>");
    EXPECT_EQ(settings.succinctDescription(), proemOf(settings) + ">");
}

TEST(KSSettingsRecordTests, FlagsHaveThreeStatesAndOnlyYesIsTrue) {
    struct Case {
        SWSettingFlag stored;
        SWSettingFlag read;
        bool boolean;
        bool empty;
    };
    const std::vector<Case> cases = {
        {SWSettingFlagYes, SWSettingFlagYes, true, false},
        {SWSettingFlagNo, SWSettingFlagNo, false, false},
        {SWSettingFlagNotSet, SWSettingFlagNotSet, false, true},
    };
    for (const Case& c : cases) {
        KSActivationSettings settings;
        settings.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        settings.setFlagForActivationSetting(c.stored, kKSAppActivationSettingNoAnimate);
        EXPECT_EQ(settings.flagForActivationSetting(kKSAppActivationSettingNoAnimate), c.read) << c.stored;
        EXPECT_EQ(settings.boolForActivationSetting(kKSAppActivationSettingNoAnimate), c.boolean) << c.stored;
        EXPECT_EQ(settings.isEmpty(), c.empty) << c.stored;
    }
    KSActivationSettings none;
    EXPECT_EQ(none.flagForActivationSetting(kKSAppActivationSettingSuspended), SWSettingFlagNotSet);
    EXPECT_FALSE(none.boolForActivationSetting(kKSAppActivationSettingSuspended));
}

TEST(KSSettingsRecordTests, ObjectsAreStoredAndNullRemovesThem) {
    KSActivationSettings settings;
    settings.setObjectForActivationSetting("com.example.source", kKSAppActivationSettingSourceIdentifier);
    EXPECT_EQ(settings.objectForActivationSetting(kKSAppActivationSettingSourceIdentifier).stringValue(),
              "com.example.source");
    // A key holds a flag or an object, never both.
    EXPECT_EQ(settings.flagForActivationSetting(kKSAppActivationSettingSourceIdentifier),
              SWSettingFlagNotSet);

    settings.setObjectForActivationSetting(Value(), kKSAppActivationSettingSourceIdentifier);
    EXPECT_TRUE(settings.objectForActivationSetting(kKSAppActivationSettingSourceIdentifier).isNull());
    EXPECT_TRUE(settings.isEmpty());
}

TEST(KSSettingsRecordTests, ApplyingOverwritesTheKeysTheOtherHoldsAndKeepsTheRest) {
    KSActivationSettings target;
    target.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    target.setObjectForActivationSetting(0.4, kKSAppActivationSettingAnimationDuration);
    auto later = std::make_shared<KSActivationSettings>();
    later->setFlagForActivationSetting(SWSettingFlagNo, kKSAppActivationSettingNoAnimate);
    later->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBanner);

    target.applyActivationSettings(later);
    target.applyActivationSettings(nullptr);

    EXPECT_EQ(target.flagForActivationSetting(kKSAppActivationSettingNoAnimate), SWSettingFlagNo);
    EXPECT_TRUE(target.boolForActivationSetting(kKSAppActivationSettingFromBanner));
    EXPECT_EQ(target.objectForActivationSetting(kKSAppActivationSettingAnimationDuration).doubleValue(), 0.4);
    EXPECT_EQ(later->flagForActivationSetting(kKSAppActivationSettingAnimationDuration), SWSettingFlagNotSet);
}

TEST(KSSettingsRecordTests, ACopySharesObjectsButHasItsOwnKeys) {
    auto url = std::make_shared<Token>();
    KSActivationSettings source;
    source.setObjectForActivationSetting(Value(std::static_pointer_cast<Object>(url)),
                                         kKSAppActivationSettingURL);
    source.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingSuspended);

    std::shared_ptr<KSActivationSettings> copy = source.copyActivationSettings();
    ASSERT_NE(copy.get(), &source);
    EXPECT_EQ(copy->objectForActivationSetting(kKSAppActivationSettingURL).objectValue(), url);
    EXPECT_TRUE(copy->boolForActivationSetting(kKSAppActivationSettingSuspended));

    copy->setObjectForActivationSetting(Value(), kKSAppActivationSettingURL);
    copy->clearActivationSettings();
    EXPECT_TRUE(copy->isEmpty());
    EXPECT_EQ(source.objectForActivationSetting(kKSAppActivationSettingURL).objectValue(), url);
    EXPECT_TRUE(source.boolForActivationSetting(kKSAppActivationSettingSuspended));
    // Records are compared by identity.
    EXPECT_FALSE(source.copyActivationSettings()->isEqual(source));
}

TEST(KSSettingsRecordTests, EachKindNamesTheKeysOfItsTableOnly) {
    struct Case {
        std::shared_ptr<KSSettingsRecord> record;
        SWSettingKey key;
        std::optional<std::string> name;
    };
    auto activation = std::make_shared<KSActivationSettings>();
    auto deactivation = std::make_shared<KSDeactivationSettings>();
    auto process = std::make_shared<KSProcessSettings>();
    auto state = std::make_shared<KSStateSettings>();
    const std::vector<Case> cases = {
        {activation, 0, "notASetting"},
        {activation, kKSAppActivationSettingSuspended, "suspended"},
        {activation, kKSAppActivationSettingFromCC, "fromCC"},
        {activation, kKSAppActivationSettingAnimationDuration, "animationDuration"},
        {activation, 63, "animationDuration"},
        {activation, 64, std::nullopt},
        {deactivation, kKSDeactivationSettingAlertDismissalRequested, "alertDismissalRequested"},
        {deactivation, 15, "animationDurationForOthersActivation"},
        {deactivation, 16, std::nullopt},
        {process, kKSProcessSettingRelaunchAfterExiting, "relaunchAfterExiting"},
        {process, 7, "relaunchAfterExiting"},
        {process, 8, std::nullopt},
        {process, -1, std::nullopt},
        {state, kKSStateSettingReachabilitySupported, "reachabilitySupported"},
        {state, 13, "corvidStatusBarHidden"},
        {state, 14, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->keyDescriptionForSetting(c.key), c.name) << c.record->className() << " " << c.key;
        EXPECT_EQ(c.record->valueDescriptionForFlagObjectOfSetting(SWSettingFlagYes, Value(), c.key),
                  std::nullopt);
    }
}

TEST(KSSettingsRecordTests, TheURLToOpenPrintsOnlyItsSchemeAndHost) {
    KSActivationSettings settings;
    settings.setObjectForActivationSetting(Value("https://user:secret@example.com/inbox?token=42"),
                                           kKSAppActivationSettingURL);
    const std::string description = settings.description();
    EXPECT_NE(description.find("https://example.com"), std::string::npos) << description;
    for (const char* hidden : {"secret", "inbox", "token"}) {
        EXPECT_EQ(description.find(hidden), std::string::npos) << description;
    }
}

TEST(KSSettingsRecordTests, DescriptionsListTheStoreByKeyName) {
    KSProcessSettings settings;
    settings.setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingWaitForDebugger);
    settings.setObjectForProcessSetting("file:///tmp/out", kKSProcessSettingStandardOut);
    settings.setFlagForProcessSetting(SWSettingFlagNo, 9);

    const std::string text = settings.description();
    EXPECT_EQ(text.rfind(proemOf(settings) + "> {", 0), 0u) << text;
    EXPECT_NE(text.find("standardOut = file:///tmp/out;"), std::string::npos) << text;
    EXPECT_NE(text.find("waitForDebugger = YES;"), std::string::npos) << text;
    EXPECT_NE(text.find("9 = NO;"), std::string::npos) << text;
    EXPECT_LT(text.find("standardOut"), text.find("waitForDebugger")) << text;
}

TEST(KSSettingsRecordTests, BackgroundStylesMapToWallpaperStyles) {
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {0, 1}, {1, 0}, {2, 9}, {3, 12}, {4, 14}, {5, 19}, {6, 13}, {7, 1}, {-1, 1}, {1000, 1},
    };
    for (const auto& [background, wallpaper] : cases) {
        EXPECT_EQ(KSWallpaperStyleForBackgroundStyle(background), wallpaper) << background;
    }
}

} // namespace
