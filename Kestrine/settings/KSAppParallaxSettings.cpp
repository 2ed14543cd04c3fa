#include "settings/KSAppParallaxSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSDrillDownRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "toolkit/TKVisualAltitude.h"

namespace {

constexpr double kBadgeSlide = 8.0;

void slideWithTheTilt(KSFParallaxSettings& settings) {
    settings.setSlideEnabled(true);
    settings.setSlideDirectionX(1);
    settings.setSlideDirectionY(1);
}

} // namespace

void KSAppParallaxSettings::setDefaultValues() {
    KSUISettings::setDefaultValues();
    const auto badges = iconBadgeSettings();
    slideWithTheTilt(*badges);
    badges->setSlidePixelsX(kBadgeSlide);
    badges->setSlidePixelsY(kBadgeSlide);
    const auto icons = iconSettings();
    slideWithTheTilt(*icons);
    icons->setSlidePixelsX(TKVisualAltitudeFloatingAboveSuperview);
    icons->setSlidePixelsY(icons->slidePixelsX());
}

std::shared_ptr<KWSModule> KSAppParallaxSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Parallax",
        {KWSModule::sectionWithRows(
             {KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Homescreen Wallpaper", "homescreenWallpaperSettings"),
              KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Lockscreen Wallpaper", "lockscreenWallpaperSettings"),
              KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Icon Lists", "iconSettings"),
              KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Icon Badges", "iconBadgeSettings")}),
         KWSModule::sectionWithRows(
             {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
