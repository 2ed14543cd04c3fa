#include "settings/KSLegibilitySettings.h"

#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"

#include <array>
#include <string>

namespace {

// The elements with rows, in the module's order: title prefix and key prefix.
constexpr std::array<std::pair<const char*, const char*>, 10> kEditedElements = {{
    {"Slide To Unlock", "slideToUnlock"},
    {"App Icon Grabber", "appIconGrabber"},
    {"Time", "time"},
    {"Date", "date"},
    {"Icon Label", "iconLabel"},
    {"Folder Title", "folderTitle"},
    {"Logout Button Glyph", "logoutButtonGlyph"},
    {"Logout Button Text", "logoutButtonText"},
    {"Status Text", "statusText"},
    {"User Picture", "userPicture"},
}};

constexpr double kMaximumStrength = 5;

} // namespace

void KSLegibilitySettings::setDefaultValues() {
    slideToUnlockDarkShadowStrength = 0.35;
    slideToUnlockLightShadowStrength = 0.75;
    appIconGrabberDarkShadowStrength = 0.35;
    appIconGrabberLightShadowStrength = 0.75;
    timeDarkShadowStrength = 0.25;
    timeLightShadowStrength = 0.25;
    dateDarkShadowStrength = 0.35;
    dateLightShadowStrength = 0.35;
    statusTextDarkShadowStrength = 0.35;
    statusTextLightShadowStrength = 0.35;
    iconLabelDarkShadowStrength = 0.3;
    iconLabelLightShadowStrength = 0;
    folderTitleDarkShadowStrength = 0.25;
    folderTitleLightShadowStrength = 0.25;
    timerTextDarkShadowStrength = 0.35;
    timerTextLightShadowStrength = 0.35;
    timerDialDarkShadowStrength = 0.15;
    timerDialLightShadowStrength = 0.15;
    logoutButtonGlyphDarkShadowStrength = 0.35;
    logoutButtonGlyphLightShadowStrength = 0.75;
    logoutButtonTextDarkShadowStrength = 0.35;
    logoutButtonTextLightShadowStrength = 0.35;
    userPictureDarkShadowStrength = 0.15;
    userPictureLightShadowStrength = 0.15;
}

std::shared_ptr<KWSModule> KSLegibilitySettings::settingsControllerModule() {
    KWSModule::Rows rows;
    for (const auto& [title, key] : kEditedElements) {
        for (const char* shade : {"Dark", "Light"}) {
            rows.push_back(KWSSliderRow::rowWithTitleValueKeyPath(
                               std::string(title) + " " + shade + " Shadow Strength",
                               std::string(key) + shade + "ShadowStrength")
                               ->minValueMaxValue(0, kMaximumStrength));
        }
    }
    return KWSModule::moduleWithTitleContents(
        "Legibility Settings", {KWSModule::sectionWithRowsTitle(std::move(rows), "Lock Screen Settings")});
}
