#include "settings/KSAmbrelSettings.h"

#include "base/KSShellServices.h"
#include "settings/KSSettingsHost.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRowAction.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include <array>
#include <limits>

namespace {

struct Strength {
    std::int64_t style;
    const char* key;
    const char* title;
    // What the restore of the module puts on the display.
    float restored;
};

constexpr std::array<Strength, 5> kStrengths{{
    {KSAmbrelSettings::kStandardStyle, "whitePointAdaptationStrengthStandard", "Standard", 0.2F},
    {KSAmbrelSettings::kReadingStyle, "whitePointAdaptationStrengthReading", "Reading", 0.2F},
    {KSAmbrelSettings::kPhotoStyle, "whitePointAdaptationStrengthPhoto", "Photo", 0.1F},
    {KSAmbrelSettings::kVideoStyle, "whitePointAdaptationStrengthVideo", "Video", 0.1F},
    {KSAmbrelSettings::kGameStyle, "whitePointAdaptationStrengthGame", "Game", 0.1F},
}};

float displayStrength(std::int64_t style) {
    const auto& host = KSShellServices::current().settings().settingsHost();
    return host ? host->whitePointAdaptationStrength(style) : std::numeric_limits<float>::quiet_NaN();
}

void applyStrengthsOnScreen() {
    if (const auto& host = KSShellServices::current().settings().settingsHost()) {
        host->updateWhitePointAdaptationStrength();
    }
}

} // namespace

void KSAmbrelSettings::setDefaultValues() {
    whitePointAdaptationStrengthStandard = displayStrength(kStandardStyle);
    whitePointAdaptationStrengthReading = displayStrength(kReadingStyle);
    whitePointAdaptationStrengthPhoto = displayStrength(kPhotoStyle);
    whitePointAdaptationStrengthVideo = displayStrength(kVideoStyle);
    whitePointAdaptationStrengthGame = displayStrength(kGameStyle);
    whitePointAdaptationUpdateDefaultDuration = 2.0F;
    whitePointAdaptationInteractiveUpdateEnabled = true;
    whitePointAdaptationInteractiveUpdateTimingFunctionName = TKMediaTimingFunctionNameEaseInEaseOut;
}

std::shared_ptr<KWSModule> KSAmbrelSettings::settingsControllerModule() {
    KWSModule::Rows styles;
    for (const auto& strength : kStrengths) {
        const std::int64_t style = strength.style;
        styles.push_back(
            KWSSliderRow::rowWithTitleValueKeyPath(strength.title, strength.key)
                ->minValueMaxValue(0, 1)
                ->valueValidator([style](const Value& value, const std::shared_ptr<TKSettings>&) {
                    if (const auto& host = KSShellServices::current().settings().settingsHost()) {
                        host->setWhitePointAdaptationStrength(static_cast<float>(value.doubleValue()), style);
                    }
                    return std::optional<Value>(value);
                }));
    }
    styles.push_back(KWSButtonRow::rowWithTitleAction("Update White Point Adaptation Strength",
                                                      KWSRowAction::actionWithHandler([](const auto&) {
                                                          applyStrengthsOnScreen();
                                                          return true;
                                                      })));
    const auto timing =
        KWSChoiceRow::rowWithTitleValueKeyPath("Interactive Timing Function",
                                               "whitePointAdaptationInteractiveUpdateTimingFunctionName")
            ->possibleValuesTitles({Value(TKMediaTimingFunctionNameLinear), Value(TKMediaTimingFunctionNameEaseIn),
                                    Value(TKMediaTimingFunctionNameEaseOut),
                                    Value(TKMediaTimingFunctionNameEaseInEaseOut),
                                    Value(TKMediaTimingFunctionNameDefault)},
                                   {"Linear", "Ease In", "Ease Out", "Ease In Ease Out", "Default"});
    const auto restore = KWSRowAction::actionWithHandler([](const std::shared_ptr<TKSettings>& settings) {
        if (const auto& host = KSShellServices::current().settings().settingsHost()) {
            for (const auto& strength : kStrengths) {
                host->setWhitePointAdaptationStrength(strength.restored, strength.style);
            }
        }
        if (settings) {
            settings->restoreDefaultValues();
        }
        applyStrengthsOnScreen();
        return true;
    });
    return KWSModule::moduleWithTitleContents(
        "Ambrel",
        {KWSModule::sectionWithRowsTitle(std::move(styles), "White Point Adaptivity Styles"),
         KWSModule::sectionWithRowsTitle(
             {KWSSliderRow::rowWithTitleValueKeyPath("Default Animation Duration",
                                                     "whitePointAdaptationUpdateDefaultDuration")
                  ->minValueMaxValue(0, 20),
              KWSSwitchRow::rowWithTitleValueKeyPath("Enable Interactive Updates",
                                                     "whitePointAdaptationInteractiveUpdateEnabled"),
              timing},
             "White Point Adaptation Updates"),
         KWSModule::sectionWithRows({KWSButtonRow::rowWithTitleAction("Restore Defaults", restore)})});
}
