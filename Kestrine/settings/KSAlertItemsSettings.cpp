#include "settings/KSAlertItemsSettings.h"

#include "base/KSShellServices.h"
#include "settings/KSSettingsHost.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

#include <string>
#include <vector>

std::shared_ptr<KWSModule> KSAlertItemsSettings::settingsControllerModule() {
    std::vector<Value> values;
    std::vector<std::string> titles;
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    for (const std::int64_t testCase : host ? host->alertItemTestCases() : std::vector<std::int64_t>{0}) {
        values.emplace_back(testCase);
        titles.push_back(testCase < 1 || !host ? "None" : host->alertItemTestCaseName(testCase - 1));
    }
    return KWSModule::moduleWithTitleContents(
        "Alert Items",
        {KWSModule::sectionWithRows({KWSSwitchRow::rowWithTitleValueKeyPath("Disable TD Handlers", "disableTDHandlers")}),
         KWSModule::sectionWithRows({KWSChoiceRow::rowWithTitleValueKeyPath("Test Item", "testItemToken")
                                         ->possibleValuesTitles(values, titles)})});
}

std::shared_ptr<Object> KSAlertItemsSettings::newTestItemForToken(std::int64_t token) {
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    if (token < 0 || !host) {
        return nullptr;
    }
    return host->newTestAlertItem(token - 1);
}
