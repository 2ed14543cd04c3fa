/*
 * Builds the wallpaper's settings page, three switches in one titled section.
 */
#include "settings/KSShimraWallpaperSettings.h"

#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

std::shared_ptr<KWSModule> KSShimraWallpaperSettings::settingsControllerModule() {
    // Each second argument must match the key its setting is declared with in the header, since
    // the switch finds the setting by that text.
    KWSModule::Rows rows{
        KWSSwitchRow::rowWithTitleValueKeyPath("Spheling cancels scroll", "sphelCancelsScroll"),
        KWSSwitchRow::rowWithTitleValueKeyPath("Scrolling cancels sphel", "scrollCancelsSphel"),
        KWSSwitchRow::rowWithTitleValueKeyPath("Fade Out UI When Loop Playing", "shimraLoopFadesOutUI"),
    };
    return KWSModule::moduleWithTitleContents("Shimra Wallpaper",
                                              {KWSModule::sectionWithRowsTitle(std::move(rows), "Shimra Settings")});
}
