#include "settings/KSFolderSettings.h"

#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

std::shared_ptr<KWSModule> KSFolderSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Folders",
        {KWSModule::sectionWithRows(
            {KWSSwitchRow::rowWithTitleValueKeyPath("Allow Nested Folders", "allowNestedFolders"),
             KWSSwitchRow::rowWithTitleValueKeyPath("Pinch to Close", "pinchToClose"),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Min Pinch Scale", "minPinchScale")->betweenAnd(0, 1),
             KWSSwitchRow::rowWithTitleValueKeyPath("Load one column at a time?", "oneColumnAtATime"),
             KWSSwitchRow::rowWithTitleValueKeyPath("Ignore user order and sort alphabetically",
                                                    "sortsIconsAlphabetically")})});
}
