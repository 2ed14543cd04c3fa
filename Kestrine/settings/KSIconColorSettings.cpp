#include "settings/KSIconColorSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include <utility>

std::shared_ptr<KWSModule> KSIconColorSettings::settingsControllerModule() {
    // The tint's sliders keep the library's default range.
    KWSModule::Rows tint;
    for (const auto& [title, key] : {std::pair{"Max Saturation Boost", "maxSaturationBoost"},
                                     std::pair{"Max Saturation", "maxSaturation"},
                                     std::pair{"Max Brightness Boost", "maxBrightnessBoost"},
                                     std::pair{"Max Brightness", "maxBrightness"},
                                     std::pair{"Color Alpha", "colorAlpha"},
                                     std::pair{"White Alpha", "whiteAlpha"}}) {
        tint.push_back(KWSSliderRow::rowWithTitleValueKeyPath(title, key));
    }
    return KWSModule::moduleWithTitleContents(
        "Icon Colors",
        {KWSModule::sectionWithRowsTitle({KWSSwitchRow::rowWithTitleValueKeyPath("Blur Folder Icons", "blurryFolderIcons"),
                                          KWSSwitchRow::rowWithTitleValueKeyPath("Blur Close-Boxes", "blurryCloseBoxes")},
                                         "Use Blurs (wallpaper permitting)"),
         KWSModule::sectionWithRowsTitle(std::move(tint), "Adaptive Tint"),
         KWSModule::sectionWithRowsTitle(
             {KWSSwitchRow::rowWithTitleValueKeyPath("Suppress Icon Jitter", "suppressJitter"),
              KWSSwitchRow::rowWithTitleValueKeyPath("Close-Boxes Everywhere", "closeBoxesEverywhere")},
             "Close-Box Debug"),
         KWSModule::sectionWithRows(
             {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
