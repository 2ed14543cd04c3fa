/*
 * Builds the page with the two re-alert choices, whose stored values are plain indexes into the
 * title lists.
 */
#include "settings/KSSoftwareUpdateSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"

namespace {

// The bound is included: 3 gives 0, 1, 2 and 3, four values for four titles. It must stay below
// the type's maximum, or the loop condition would never turn false.
std::vector<Value> unsignedValuesUpTo(std::uint64_t last) {
    std::vector<Value> values;
    for (std::uint64_t value = 0; value <= last; ++value) {
        values.emplace_back(value);
    }
    return values;
}

} // namespace

std::shared_ptr<KWSModule> KSSoftwareUpdateSettings::settingsControllerModule() {
    auto duration = KWSChoiceRow::rowWithTitleValueKeyPath("Default Install Alert Repop Duration", "defaultRepopDuration")
                        ->possibleValuesTitles(unsignedValuesUpTo(3), {"15 seconds", "1 minute", "1 day", "1 week"});
    // Values 0 to 6 pair with seven titles by position, so a new title also needs a higher bound.
    auto strategy = KWSChoiceRow::rowWithTitleValueKeyPath("Realert Strategy Tester", "repopStrategyTest")
                        ->possibleValuesTitles(unsignedValuesUpTo(6), {"None", "Default", "Immediate", "5 Seconds",
                                                                      "1 Minute", "1 Week", "Until Able"});
    return KWSModule::moduleWithTitleContents(
        "Software Update", {KWSModule::sectionWithRows({duration}), KWSModule::sectionWithRows({strategy})});
}
