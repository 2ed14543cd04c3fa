#include "settings/KSAnimationFactorySettings.h"

#include "base/KSLog.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include <cmath>

namespace {

constexpr std::string_view kSlowAnimationsKey = "slowAnimations";
constexpr std::string_view kSlowDownFactorKey = "slowDownFactor";
// The slider shows the factor in steps of 0.05.
constexpr double kShownStepsPerUnit = 20;

} // namespace

void KSAnimationFactorySettings::setDefaultValues() {
    slowAnimations = false;
    slowDownFactor = 1.0;
}

Value KSAnimationFactorySettings::valueForKey(const std::string& key) const {
    if (key == kSlowAnimationsKey) {
        return Value(slowDownFactor() > 1.0);
    }
    return KSUISettingsSubclass::valueForKey(key);
}

bool KSAnimationFactorySettings::setValueForKey(const Value& value, const std::string& key) {
    if (_isArchiveValue) {
        return KSUISettingsSubclass::setValueForKey(value, key);
    }
    const std::optional<bool> slow =
        key == kSlowAnimationsKey ? TKSettingsValueCoding<bool>::decode(value) : std::nullopt;
    const bool stored =
        slow ? KSUISettingsSubclass::setValueForKey(Value(*slow ? kSlowDownFactorForSlowAnimations : 1.0),
                                                    std::string(kSlowDownFactorKey))
             : KSUISettingsSubclass::setValueForKey(value, key);
    if (stored && (slow || key == kSlowDownFactorKey)) {
        slowAnimations = slowDownFactor() > 1.0;
    }
    return stored;
}

void KSAnimationFactorySettings::applyArchiveValueForKey(const Value& value, const std::string& key) {
    // The factor divides durations: one of 0 or below would stop or reverse
    // every animation.
    if (key == kSlowDownFactorKey && value.isNumber() && !(value.doubleValue() > 0)) {
        KSLogCommon().error("Keeping \"%s\" of %s: the archived %@ is not a factor above 0", key, className(), value);
        return;
    }
    _isArchiveValue = true;
    struct ClearWhenDone {
        bool& flag;
        ~ClearWhenDone() { flag = false; }
    } clearWhenDone{_isArchiveValue};
    KSUISettingsSubclass::applyArchiveValueForKey(value, key);
}

std::shared_ptr<KWSModule> KSAnimationFactorySettings::settingsControllerModule() {
    auto slowFactorRow =
        KWSSliderRow::rowWithTitleValueKeyPath("Slow Factor", std::string(kSlowDownFactorKey))
            ->minValueMaxValue(0.2, 5)
            ->valueFormatter([](const Value& value, const std::shared_ptr<TKSettings>&) {
                // std::round takes halves away from zero.
                return Value(std::round(value.doubleValue() * kShownStepsPerUnit) / kShownStepsPerUnit);
            });
    return KWSModule::moduleWithTitleContents(
        "Control Center",
        {
            KWSModule::sectionWithRowsTitle(
                {KWSSwitchRow::rowWithTitleValueKeyPath("Slow Animations", std::string(kSlowAnimationsKey)),
                 slowFactorRow},
                "Slow Animations"),
            KWSModule::sectionWithRows({restoreDefaultsRow()}),
        });
}
