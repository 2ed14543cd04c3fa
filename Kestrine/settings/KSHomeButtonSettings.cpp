#include "settings/KSHomeButtonSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSSwitchRow.h"

#include <fmt/format.h>

std::shared_ptr<KWSModule> KSHomeButtonSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Settings",
        {KWSModule::sectionWithRows(
             {KWSSwitchRow::rowWithTitleValueKeyPath("Double tap on menu down", "doubleTapOnMenuDown")}),
         KWSModule::sectionWithRows(
             {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}

std::shared_ptr<KSHomeButtonTimingSettings> KSHomeButtonTimingSettings::createWithDurationDelay(double duration,
                                                                                              double delay) {
    auto settings = withDefaultValues();
    settings->tapDuration = duration;
    settings->delay = delay;
    return settings;
}

std::string KSHomeButtonTimingSettings::displayName() const {
    return fmt::format("Duration: {:.3f}; Delay: {:.3f}", tapDuration(), delay());
}

std::string KSHomeButtonTimingSettings::description() const {
    return fmt::format("<{}: {}; duration = {:.3f}, delay = {:.3f}>", className(), fmt::ptr(this), tapDuration(),
                       delay());
}

std::shared_ptr<KWSModule> KSHomeButtonTimingSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Tap Timing",
        {KWSModule::sectionWithRows(
            {KWSEditFloatRow::rowWithTitleValueKeyPath("Tap Duration", "tapDuration")->betweenAnd(0, 0.3)->precision(3),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Action Delay", "delay")->precision(3)})});
}
