#include "settings/KSAlertItemsSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

std::shared_ptr<KWSModule> KSAlertItemsSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Alert Items",
        {KWSModule::sectionWithRows({KWSSwitchRow::rowWithTitleValueKeyPath("Disable TD Handlers", "disableTDHandlers")}),
         KWSModule::sectionWithRows({KWSChoiceRow::rowWithTitleValueKeyPath("Test Item", "testItemToken")
                                         ->possibleValuesTitles({Value(0)}, {"None"})})});
}
