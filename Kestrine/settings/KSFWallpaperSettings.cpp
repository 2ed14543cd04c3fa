#include "settings/KSFWallpaperSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"

std::shared_ptr<KWSModule> KSFWallpaperSettings::classSettingsControllerModule() const {
    return KWSModule::moduleWithTitleContents(
        "Wallpaper", {KWSModule::sectionWithRows({KWSButtonRow::rowWithTitleAction(
                         "Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
