#include "settings/KSLockScreenTesselSettings.h"

#include "knobworks/KWSDrillDownRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

#include <iterator>

void KSLockScreenTesselSettings::setDefaultValues() {
    const std::shared_ptr<KSLockScreenTesselFailureSettings> failures[] = {
        firstFailureSettings(), secondFailureSettings(), thirdFailureSettings(), fourthFailureSettings(),
        fifthFailureSettings()};
    for (std::size_t index = 0; index < std::size(failures); ++index) {
        failures[index]->jiggleLock = true;
        failures[index]->vibrate = index >= 2;
        failures[index]->showPasscode = index >= 2;
        failures[index]->waitUntilButtonUp = index >= 3;
    }
    passcodeRequiredEventsCountAsFailures = false;
    flashRedOnPasscodeRequiredEvents = false;
    successFeedbackWaitsUntilButtonUp = true;
    slowPressDuration = 0.25;
}

std::shared_ptr<KWSModule> KSLockScreenTesselSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Tessel Failure Settings",
        {
            KWSModule::sectionWithRows({
                KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("First Failure", "firstFailureSettings"),
                KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Second Failure", "secondFailureSettings"),
                KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Third Failure", "thirdFailureSettings"),
                KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Fourth Failure", "fourthFailureSettings"),
                KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Fifth Failure", "fifthFailureSettings"),
            }),
            KWSModule::sectionWithRowsTitle(
                {KWSSwitchRow::rowWithTitleValueKeyPath("Count as Failure", "passcodeRequiredEventsCountAsFailures"),
                 KWSSwitchRow::rowWithTitleValueKeyPath("Flash Red", "flashRedOnPasscodeRequiredEvents")},
                "Passcode Required events"),
            KWSModule::sectionWithRowsTitle(
                {KWSSwitchRow::rowWithTitleValueKeyPath("Wait until button up", "successFeedbackWaitsUntilButtonUp")},
                "Match events"),
            KWSModule::sectionWithRowsTitle(
                {KWSEditFloatRow::rowWithTitleValueKeyPath("Slow Press Duration (seconds)", "slowPressDuration")
                     ->betweenAnd(0, 1)},
                "Press Speed"),
        });
}
