#include "settings/KSLockScreenTestPluginSettings.h"

#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSEditStringRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

namespace {

std::shared_ptr<KWSRow> switchRow(std::string title, std::string keyPath) {
    return KWSSwitchRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath));
}

} // namespace

void KSLockScreenTestPluginSettings::setDefaultValues() {
    enablePlugin = false;
    enableLostModePlugin = false;
    presentationStyle = 2;
    backgroundStyle = 1;
    notificationBehavior = 0;
    restrictVeska = false;
    restrictCamera = false;
    restrictUnlock = false;
    restrictLogout = false;
    restrictTapmark = false;
    restrictMediaControls = false;
    restrictTodayCenter = false;
    restrictControlCenter = false;
    restrictNotificationCenter = false;
    hideStatusBar = false;
    hideTimeAndDate = false;
    hideSubtitle = false;
    subtitleValue = Value();
    disableOnUnlock = true;
}

std::shared_ptr<KWSModule> KSLockScreenTestPluginSettings::settingsControllerModule() {
    KWSModule::Rows plugins{
        switchRow("Enable Test Plugin", "enablePlugin"),
        switchRow("Enable Lost Mode Plugin", "enableLostModePlugin"),
    };
    KWSModule::Rows presentation{
        KWSChoiceRow::rowWithTitleValueKeyPath("Presentation Style", "presentationStyle")
            ->possibleValuesTitles({Value(1), Value(2), Value(3)}, {"Overlay", "Normal", "Background"}),
        KWSChoiceRow::rowWithTitleValueKeyPath("Background Style", "backgroundStyle")
            ->possibleValuesTitles({Value(0), Value(1), Value(2), Value(3)}, {"None", "MediumDark", "Dark", "Legibile"}),
        KWSChoiceRow::rowWithTitleValueKeyPath("Notification Behavior", "notificationBehavior")
            ->possibleValuesTitles({Value(0), Value(1), Value(3), Value(2)},
                                   {"Default", "Disabled", "Exclusive", "Temporary"}),
        switchRow("Disable on Unlock", "disableOnUnlock"),
    };
    KWSModule::Rows restrictions{
        switchRow("Restrict Veska", "restrictVeska"),
        switchRow("Restrict Camera", "restrictCamera"),
        switchRow("Restrict Unlock", "restrictUnlock"),
        switchRow("Restrict Logout", "restrictLogout"),
        switchRow("Restrict Tapmark", "restrictTapmark"),
        switchRow("Restrict Media Controls", "restrictMediaControls"),
        switchRow("Restrict Today Center", "restrictTodayCenter"),
        switchRow("Restrict Control Center", "restrictControlCenter"),
        switchRow("Restrict Notification Center", "restrictNotificationCenter"),
    };
    KWSModule::Rows hidden{
        switchRow("Hide Status Bar", "hideStatusBar"),
        switchRow("Hide Time & Date", "hideTimeAndDate"),
        switchRow("Hide Subtitle", "hideSubtitle"),
        KWSEditStringRow::rowWithTitleValueKeyPath("Subtitle Value", "subtitleValue"),
    };
    return KWSModule::moduleWithTitleContents(
        "Lock Screen Test Plugin",
        {KWSModule::sectionWithRows(std::move(plugins)), KWSModule::sectionWithRows(std::move(presentation)),
         KWSModule::sectionWithRows(std::move(restrictions)), KWSModule::sectionWithRows(std::move(hidden))});
}
