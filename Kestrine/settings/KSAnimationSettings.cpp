#include "settings/KSAnimationSettings.h"

#include "dispatch/DispatchQueue.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view kAnimationTypeCondition = "animationType == %d";

std::shared_ptr<KWSRow> whenBasic(const std::shared_ptr<KWSRow>& row) {
    return row->conditionFormat(std::string(kAnimationTypeCondition),
                                {Value(KSAnimationSettings::kAnimationTypeBasic)});
}

std::shared_ptr<KWSRow> whenSpring(const std::shared_ptr<KWSRow>& row) {
    return row->conditionFormat(std::string(kAnimationTypeCondition),
                                {Value(KSAnimationSettings::kAnimationTypeSpring)});
}

// Takes an edit of a spring parameter as it is; once the edit is stored (the
// validator runs before), the spring's duration is computed again for the
// "Calculated Duration" row.
std::optional<Value> springValidator(const Value& value, const std::shared_ptr<TKSettings>& settings) {
    std::weak_ptr<KSAnimationSettings> edited = std::dynamic_pointer_cast<KSAnimationSettings>(settings);
    DispatchQueue::main()->async([edited] {
        if (std::shared_ptr<KSAnimationSettings> animation = edited.lock()) {
            animation->calculatedDuration = animation->SWAnimationSettings()->duration();
        }
    });
    return value;
}

std::shared_ptr<KWSRow> springRow(std::string title, std::string key, double maxValue,
                                  std::optional<int> precision) {
    std::shared_ptr<KWSEditFloatRow> row =
        KWSEditFloatRow::rowWithTitleValueKeyPath(std::move(title), std::move(key))->betweenAnd(0, maxValue);
    if (precision) {
        row->precision(*precision);
    }
    return whenSpring(row)->valueValidator(springValidator);
}

} // namespace

void KSAnimationSettings::setDefaultValues() {
    KSAnimationCurveSettings::setDefaultValues();
    animationType = kAnimationTypeBasic;
    duration = 0.3;
    delay = 0.0;
    mass = 1.0;
    stiffness = 1000.0;
    damping = 500.0;
    speed = 1.0;
}

std::shared_ptr<const ::SWAnimationSettings> KSAnimationSettings::SWAnimationSettings() const {
    if (_exportedSettings) {
        return _exportedSettings;
    }
    if (animationType() == kAnimationTypeSpring) {
        auto spring = std::make_shared<SWMutableSpringAnimationSettings>(
            mass(), stiffness(), damping(), epsilon(), delay(), timingFunction());
        spring->setSpeed(static_cast<float>(speed()));
        _exportedSettings = std::move(spring);
    } else {
        _exportedSettings = ::SWAnimationSettings::settingsWithDurationDelayTimingFunction(
            duration(), delay(), timingFunction());
    }
    return _exportedSettings;
}

void KSAnimationSettings::_invalidate() {
    _exportedSettings.reset();
}

void KSAnimationSettings::valueDidChangeForKey(const std::string& key) {
    KSAnimationCurveSettings::valueDidChangeForKey(key);
    _invalidate();
}

std::shared_ptr<KWSModule> KSAnimationSettings::settingsControllerModule() {
    return _moduleWithSectionTitle("Animation");
}

std::shared_ptr<KWSModule> KSAnimationSettings::_moduleWithSectionTitle(std::optional<std::string> title) {
    return moduleWithSectionTitleDelay(std::move(title), true);
}

std::shared_ptr<KWSModule> KSAnimationSettings::moduleWithSectionTitleDelay(std::optional<std::string> title,
                                                                            bool delay) {
    KWSModule::Rows rows{
        KWSChoiceRow::rowWithTitleValueKeyPath("Animation", "animationType")
            ->possibleValuesTitles({Value(kAnimationTypeBasic), Value(kAnimationTypeSpring)},
                                   {"Basic", "Spring"}),
        whenBasic(KWSEditFloatRow::rowWithTitleValueKeyPath("Duration", "duration")->betweenAnd(0, 10)),
    };
    if (delay) {
        rows.push_back(KWSEditFloatRow::rowWithTitleValueKeyPath("Delay", "delay")->betweenAnd(-1, 10));
    }
    rows.push_back(springRow("Mass", "mass", 10000, std::nullopt));
    rows.push_back(springRow("Stiffness", "stiffness", 10000, 0));
    rows.push_back(springRow("Damping", "damping", 10000, 0));
    rows.push_back(springRow("Epsilon", "epsilon", 0.5, 4));
    // A plain row shows its value and edits nothing.
    rows.push_back(whenSpring(KWSRow::rowWithTitleValueKeyPath("Calculated Duration", "calculatedDuration"))
                       ->valueFormatter([](const Value& value, const std::shared_ptr<TKSettings>& settings) {
                           auto animation = std::dynamic_pointer_cast<KSAnimationSettings>(settings);
                           if (!animation) {
                               return value;
                           }
                           return Value(fmt::format("{:g}", animation->SWAnimationSettings()->duration()));
                       }));
    for (std::shared_ptr<KWSRow>& row : _rowsRelativeToKeyPath(std::nullopt)) {
        rows.push_back(std::move(row));
    }
    return KWSModule::moduleWithTitleContents(std::nullopt,
                                              {KWSModule::sectionWithRowsTitle(rows, std::move(title))});
}
