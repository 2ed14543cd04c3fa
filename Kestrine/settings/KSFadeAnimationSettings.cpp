#include "settings/KSFadeAnimationSettings.h"

#include "settings/KSAnimationCurveSettings.h"

#include "knobworks/KWSEditStringRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSliderRow.h"
#include "toolkit/TKSettingsValueCoding.h"

#include <string>
#include <utility>

namespace {

// Every layer runs the same stiff, heavily damped spring on one curve; only
// the delay and the mass tell them apart.
void setFadeSpring(KSAnimationSettings& settings, double delay, double mass) {
    settings.animationType = KSAnimationSettings::kAnimationTypeSpring;
    settings.stiffness = 600.0;
    settings.damping = 800.0;
    settings.curve = KSAnimationCurveSettings::kCurveCustom;
    settings.controlPoint1 = Point{0.187800005078316, 0.00230000005103648};
    settings.controlPoint2 = Point{0.539900004863739, 0.962999999523163};
    settings.delay = delay;
    settings.mass = mass;
}

// The wallpaper starts a fade-in, and ends a fade-out, 5 % enlarged.
const Rect kEnlargedWallpaperContentsRect = Rect::make(-0.025, -0.025, 1.05, 1.05);

} // namespace

void KSFadeAnimationSettings::setDefaultValues() {
    backlightFadeDuration = 0.5;
    speedMultiplierForFadeIn = 2;
    speedMultiplierForLiftToWake = 1;
    setFadeSpring(*dateInSettings(), 0, 0.1);
    setFadeSpring(*overlayInSettings(), 0, 0.1);
    setFadeSpring(*contentInSettings(), 0.1, 0.1);
    contentInSettings()->epsilon = 0.1;
    setFadeSpring(*wallpaperInSettings(), -0.05, 6);
    wallpaperInContentsRect = kEnlargedWallpaperContentsRect;
    setFadeSpring(*dateOutSettings(), 0, 8);
    setFadeSpring(*overlayOutSettings(), 0.05, 2);
    setFadeSpring(*wallpaperOutSettings(), 0, 2);
    wallpaperOutContentsRect = kEnlargedWallpaperContentsRect;
}

namespace {

// The text field of a rectangle in the toolkit's string form; text of
// another form is refused.
std::shared_ptr<KWSRow> rectRow(std::string title, std::string keyPath) {
    return KWSEditStringRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))
        ->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>&) -> std::optional<Value> {
            const std::optional<Rect> rect = KSAnimationCurveSettings::rectFromString(value.stringValue(""));
            if (!rect) {
                return std::nullopt;
            }
            return TKSettingsValueCoding<Rect>::encode(*rect);
        })
        ->valueFormatter([](const Value& value, const std::shared_ptr<TKSettings>&) {
            const std::optional<Rect> rect = TKSettingsValueCoding<Rect>::decode(value);
            return rect ? Value(KSAnimationCurveSettings::stringFromRect(*rect)) : value;
        });
}

std::shared_ptr<KWSSection> springModule(const char* title, const char* childKey) {
    return KWSModule::submoduleWithModuleChildSettingsKeyPath(KSAnimationSettings::moduleWithSectionTitleDelay(title, true),
                                                              childKey);
}

} // namespace

std::shared_ptr<KWSModule> KSFadeAnimationSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Screen Dim/Undim Animation",
        {
            KWSModule::sectionWithRowsTitle(
                {KWSSliderRow::rowWithTitleValueKeyPath("Backlight Fade Duration", "backlightFadeDuration")
                     ->minValueMaxValue(0, 1),
                 KWSSliderRow::rowWithTitleValueKeyPath("Backlight Fade In Speed Multiplier", "speedMultiplierForFadeIn")
                     ->minValueMaxValue(0, 1),
                 KWSSliderRow::rowWithTitleValueKeyPath("Lift-to-Wake Speed Multiplier", "speedMultiplierForLiftToWake")
                     ->minValueMaxValue(0, 10)},
                "Backlight Fades"),
            springModule("Date In Animation", "dateInSettings"),
            springModule("Overlay In Animation", "overlayInSettings"),
            springModule("Content In Animation", "contentInSettings"),
            springModule("Wallpaper In Animation", "wallpaperInSettings"),
            KWSModule::sectionWithRows({rectRow("Wallpaper In Rect", "wallpaperInContentsRect")}),
            springModule("Date Out Animation", "dateOutSettings"),
            springModule("Overlay Out Animation", "overlayOutSettings"),
            springModule("Wallpaper Out Animation", "wallpaperOutSettings"),
            KWSModule::sectionWithRows({rectRow("Wallpaper Out Rect", "wallpaperOutContentsRect")}),
        });
}
