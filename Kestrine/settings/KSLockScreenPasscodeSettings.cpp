#include "settings/KSLockScreenPasscodeSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<KWSModule> KSLockScreenPasscodeSettings::settingsControllerModule() {
    const auto screen = TKScreen::mainScreen();
    const double width = screen ? screen->bounds().size.width : 0.0;
    return KWSModule::moduleWithTitleContents(
        "Passcode Settings",
        {KWSModule::sectionWithRows(
            {KWSChoiceRow::rowWithTitleValueKeyPath("Passcode Scroll Behavior", "scrollBehavior")
                 ->possibleValuesTitles({Value(0), Value(1), Value(2), Value(3)},
                                        {"Default Hysteresis", "Fixed Hysteresis",
                                         "Button and Then Some Hyesteresis", "Disable Scrolling"}),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Percent of Next Button Included", "percentOfNextButtonIncluded")
                 ->betweenAnd(0, 1),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Fixed Hysteresis", "fixedHysteresis")->betweenAnd(0, width)})});
}
