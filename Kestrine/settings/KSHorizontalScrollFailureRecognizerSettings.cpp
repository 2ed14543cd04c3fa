#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"

#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"
#include "toolkit/TKScreen.h"

void KSHorizontalScrollFailureRecognizerSettings::setDefaultValues() {
    enabled = true;
    viewDebugArea = false;
    const auto screen = TKScreen::mainScreen();
    maxAllowableVerticalOffset = screen && screen->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad ? 130 : 15;
    topAngle = 34.0;
    bottomAngle = 34.0;
}

std::shared_ptr<KWSModule> KSHorizontalScrollFailureRecognizerSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Slide To Unlock Failure Recognizer Settings",
        {
            KWSModule::sectionWithRows({
                KWSSwitchRow::rowWithTitleValueKeyPath("Failure Recognizer Enabled?", "enabled"),
                KWSSwitchRow::rowWithTitleValueKeyPath("View Debug Area", "viewDebugArea"),
                KWSSliderRow::rowWithTitleValueKeyPath("Max Vertical Offset", "maxAllowableVerticalOffset")
                    ->minValueMaxValue(0, 480),
            }),
            KWSModule::sectionWithRows({
                KWSSliderRow::rowWithTitleValueKeyPath("Max Top Angle", "topAngle")->minValueMaxValue(0, 90),
                KWSSliderRow::rowWithTitleValueKeyPath("Max Bottom Angle", "bottomAngle")->minValueMaxValue(0, 90),
            }),
        });
}
