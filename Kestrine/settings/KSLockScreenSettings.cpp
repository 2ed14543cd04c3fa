#include "settings/KSLockScreenSettings.h"

#include "base/KSShellServices.h"
#include "settings/KSSettingsHost.h"

#include "base/KSDefaults.h"

#include "graphics/Geometry.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSDrillDownRow.h"
#include "knobworks/KWSEditStringRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSRowAction.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"
#include "rearward/RWSRestartAction.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKSystemService.h"

#include <tuple>
#include <utility>
#include <vector>

namespace {

void setCustomCurve(KSAnimationSettings& settings, double duration, Point first, Point second) {
    settings.duration = duration;
    settings.curve = KSAnimationCurveSettings::kCurveCustom;
    settings.controlPoint1 = first;
    settings.controlPoint2 = second;
}

std::shared_ptr<KWSRow> lockScreenSlider(const char* title, const std::string& keyPath, double minimum, double maximum) {
    return KWSSliderRow::rowWithTitleValueKeyPath(title, keyPath)->minValueMaxValue(minimum, maximum);
}

// The bounce sliders of one bounce child, by title, key and range.
KWSModule::Rows bounceSliders(const std::string& child,
                              std::initializer_list<std::tuple<const char*, const char*, double, double>> rows) {
    KWSModule::Rows sliders;
    for (const auto& [title, key, minimum, maximum] : rows) {
        sliders.push_back(lockScreenSlider(title, child + "." + key, minimum, maximum));
    }
    return sliders;
}

std::shared_ptr<KWSSection> drillDown(const char* title, const char* key) {
    return KWSModule::sectionWithRows({KWSDrillDownRow::rowWithTitleChildSettingsKeyPath(title, key)});
}

} // namespace

void KSLockScreenSettings::setDefaultValues() {
    const bool tablet = _isTabletClassDevice();
    showNowPlaying = false;
    horizontalBounceSettings()->multiplier = 0.5;
    setCustomCurve(*unlockToPhoneWallpaperOutSettings(), 0.35, Point{0.6, 0}, Point{1, 0.4});
    setCustomCurve(*unlockToPhoneWallpaperInSettings(), 0.35, Point{0, 0.6}, Point{0.4, 1});
    setCustomCurve(*unlockWallpaperOutSettings(), 0.25, Point{0, 1}, Point{0, 1});
    const auto wallpaperIn = unlockWallpaperInSettings();
    wallpaperIn->animationType = KSAnimationSettings::kAnimationTypeSpring;
    wallpaperIn->mass = 15;
    wallpaperIn->stiffness = 600;
    wallpaperIn->damping = 700;
    mainToCameraViewSlideCompletionPercentage = tablet ? 0.3 : 0.35;
    mainToTodayViewSlideCompletionPercentage = tablet ? 0.25 : 0.333;
    unlockSlideForIdleTimerDisabledPercentage = 0.2;
    unlockSlideForIdleTimerDisabledPercentageSlabra = 0.2;
    notificationScrollForIdleTimerDisabledOffset = 30;
    notificationScrollForIdleTimerDisabledOffsetSlabra = 30;
    appGrabberSlideUpVelocityThreshold = 450;
    unlockSwipeWallpaperAlpha = 0.5;
    alwaysPutPluginsBelowScrollView = false;
    killsInsecureDrawingApps = true;
}

void KSLockScreenSettings::setLockScreenCode(const std::string& code) {
    lockScreenCode = code;
    const auto lockScreen = KSShellServices::current().base().localDefaults()->lockScreenDefaults();
    if (code == lockScreen->foyerAccessCode() && !lockScreen->useFoyer()) {
        lockScreen->setUseFoyer(true);
        restartKestrine();
    }
}

void KSLockScreenSettings::restartKestrine() {
    WKSystemService::sharedInstance()->prepareForExitAndRelaunch(true);
    if (const auto application = WKSystemApp::sharedApplication()) {
        application->sendActionsToRearward(
            {RWSRestartAction::actionWithOptions(RWSRestartAction::kRestartRenderServer)});
    }
}

std::shared_ptr<KWSModule> KSLockScreenSettings::settingsControllerModule() {
    const auto code = KWSEditStringRow::rowWithTitleValueKeyPath("Input Lock Screen Code", "lockScreenCode");
    code->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>& settings) -> std::optional<Value> {
        if (const auto lockScreen = std::dynamic_pointer_cast<KSLockScreenSettings>(settings)) {
            lockScreen->setLockScreenCode(value.stringValue());
        }
        return value;
    });
    const auto disable = KWSButtonRow::rowWithTitleAction(
        "Disable Modern LockScreen", KWSRowAction::actionWithHandler([](const std::shared_ptr<TKSettings>&) {
            const auto lockScreen = KSShellServices::current().base().localDefaults()->lockScreenDefaults();
            if (lockScreen->useFoyer()) {
                lockScreen->setUseFoyer(false);
                restartKestrine();
            }
            return true;
        }));
    KWSModule::Rows modern = {
        code,
        disable,
        KWSSwitchRow::rowWithTitleValueKeyPath("Show Now Playing", "showNowPlaying"),
        KWSSwitchRow::rowWithTitleValueKeyPath("Show Pellis Icon", "showPellisIcon"),
        KWSChoiceRow::rowWithTitleValueKeyPath("Pellis Icon Type", "pellisIconType")
            ->possibleValuesTitles({Value(0), Value(1), Value(2)}, {"App", "Veska", "Call"}),
    };
    for (const auto& [title, key] : {std::pair{"Show User Picture", "showUserPicture"},
                                     std::pair{"Show Logout Button", "showLogoutButton"},
                                     std::pair{"Show Thermal Trap", "showThermalTrap"},
                                     std::pair{"Show Blocked UI", "showBlockedUI"},
                                     std::pair{"Show Reset/Restore", "showResetRestore"},
                                     std::pair{"Show Emergency Dialer", "showEmergencyDialer"},
                                     std::pair{"Show Regions Debug", "showRegionsDebugView"}}) {
        modern.push_back(KWSSwitchRow::rowWithTitleValueKeyPath(title, key));
    }
    modern.push_back(KWSButtonRow::rowWithTitleAction(
        "Add Notification", KWSRowAction::actionWithHandler([](const std::shared_ptr<TKSettings>&) {
            if (const auto host = KSShellServices::current().settings().settingsHost()) {
                host->publishTestBulletin();
            }
            return true;
        })));
    KWSModule::Contents contents = {
        KWSModule::sectionWithRowsTitle(std::move(modern), "Modern Lockscreen"),
        drillDown("Slide To Unlock Failure Recognizer", "horizontalScrollFailureRecognizerSettings"),
        drillDown("Foyer Scroll Modifier", "foyerScrollModifierSettings"),
        drillDown("Passcode Settings", "passcodeSettings"),
        drillDown("Tessel Settings", "tesselSettings"),
        KWSModule::sectionWithRowsTitle(bounceSliders("verticalBounceSettings",
                                                      {{"Gravity", "gravity", 0, 6},
                                                       {"Elasticity", "elasticity", 0, 1},
                                                       {"Friction", "friction", 0, 1},
                                                       {"Velocity", "velocity", 0, 1000},
                                                       {"Minimum Velocity To Assist", "minVelocityToAssist", 500, 3000},
                                                       {"Maximum Velocity To Assist", "maxVelocityToAssist", 500, 3000},
                                                       {"Velocity Assistance Amount", "maxVelocityAssistance", 0, 1500}}),
                                        "Camera Bounce Settings"),
        KWSModule::sectionWithRowsTitle(bounceSliders("horizontalBounceSettings",
                                                      {{"Multiplier", "multiplier", 0, 2},
                                                       {"Gravity", "gravity", 0, 6},
                                                       {"Elasticity", "elasticity", 0, 1},
                                                       {"Friction", "friction", 0, 1},
                                                       {"Velocity", "velocity", 0, 1000}}),
                                        "Slide To Unlock Bounce Settings"),
        KWSModule::submoduleWithModuleChildSettingsKeyPath(
            KSAnimationSettings::moduleWithSectionTitleDelay("Unlock To Phone Wallpaper Out", false),
            "unlockToPhoneWallpaperOutSettings"),
        KWSModule::submoduleWithModuleChildSettingsKeyPath(
            KSAnimationSettings::moduleWithSectionTitleDelay("Unlock To Phone Wallpaper In", true),
            "unlockToPhoneWallpaperInSettings"),
        KWSModule::submoduleWithModuleChildSettingsKeyPath(
            KSAnimationSettings::moduleWithSectionTitleDelay("Unlock Wallpaper Out", false),
            "unlockWallpaperOutSettings"),
        KWSModule::submoduleWithModuleChildSettingsKeyPath(
            KSAnimationSettings::moduleWithSectionTitleDelay("Unlock Wallpaper In", true),
            "unlockWallpaperInSettings"),
    };
    // One untitled slider each, the title on the section.
    for (const auto& [title, key, minimum, maximum] :
         {std::tuple{"Main page to Camera Slide Completion Percentage", "mainToCameraViewSlideCompletionPercentage", 0.0,
                     1.0},
          std::tuple{"Main page to Today view slide Completion Percentage", "mainToTodayViewSlideCompletionPercentage",
                     0.0, 1.0},
          std::tuple{"Unlock Slide Percentage to Disable Idle Timer (Handra)",
                     "unlockSlideForIdleTimerDisabledPercentage", 0.0, 1.0},
          std::tuple{"Unlock Slide Percentage to Disable Idle Timer (Slabra)",
                     "unlockSlideForIdleTimerDisabledPercentageSlabra", 0.0, 1.0},
          std::tuple{"Notification List Scroll Offset to Disable Idle Timer (Handra)",
                     "notificationScrollForIdleTimerDisabledOffset", 0.0, 100.0},
          std::tuple{"Notification List Scroll Offset to Disable Idle Timer (Slabra)",
                     "notificationScrollForIdleTimerDisabledOffsetSlabra", 0.0, 100.0},
          std::tuple{"Unlock Swipe Wallpaper Alpha", "unlockSwipeWallpaperAlpha", 0.0, 1.0},
          std::tuple{"App Grabber Slide Up Velocity Threshold", "appGrabberSlideUpVelocityThreshold", 300.0,
                     2000.0}}) {
        contents.push_back(KWSModule::sectionWithRowsTitle({lockScreenSlider("", key, minimum, maximum)}, title));
    }
    contents.push_back(KWSModule::sectionWithRowsTitle(
        {KWSSwitchRow::rowWithTitleValueKeyPath("Always put plugins below scroll view",
                                                "alwaysPutPluginsBelowScrollView")},
        "Global plugin properties"));
    contents.push_back(KWSModule::sectionWithRowsTitle(
        {KWSSwitchRow::rowWithTitleValueKeyPath("Kill Insecure Drawing Apps", "killsInsecureDrawingApps")},
        "Security"));
    contents.push_back(KWSModule::sectionWithRows(
        {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())}));
    return KWSModule::moduleWithTitleContents("LockScreen Settings", std::move(contents));
}
