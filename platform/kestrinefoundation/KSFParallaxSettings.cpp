#include "kestrinefoundation/KSFParallaxSettings.h"

#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSwitchRow.h"

namespace {

constexpr double kWallpaperSlide = 20.0;

void slideBothWays(KSFParallaxSettings& settings, double pixels) {
    settings.setSlideEnabled(true);
    settings.setSlidePixelsX(pixels);
    settings.setSlidePixelsY(pixels);
}

} // namespace

void KSFParallaxSettings::setDefaultValues() {
    slideEnabled = false;
    slideDirectionX = 1;
    slideDirectionY = 1;
    slidePixelsX = 0.0;
    slidePixelsY = 0.0;
}

std::shared_ptr<KWSModule> KSFParallaxSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Parallax",
        {KWSModule::sectionWithRows(
            {KWSSwitchRow::rowWithTitleValueKeyPath("Slide", "slideEnabled"),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Direction X", "slideDirectionX")->betweenAnd(-1, 1),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Direction Y", "slideDirectionY")->betweenAnd(-1, 1),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Slide Pixels X", "slidePixelsX")->betweenAnd(0, 100),
             KWSEditFloatRow::rowWithTitleValueKeyPath("Slide Pixels Y", "slidePixelsY")->betweenAnd(0, 100)})});
}

void KSFLockScreenWallpaperParallaxSettings::setDefaultValues() {
    KSFParallaxSettings::setDefaultValues();
    slideBothWays(*this, kWallpaperSlide);
}

void KSFHomeScreenWallpaperParallaxSettings::setDefaultValues() {
    KSFParallaxSettings::setDefaultValues();
    slideBothWays(*this, kWallpaperSlide);
}
