/*
 * Builds the root of the settings tree and the top page of the settings window. The constructor
 * hangs one child per area on the root under a string key, and the accessors hand those children
 * out. The page refers to the same children by key rather than by accessor, so the keys in the
 * drill-down table, in the row key paths and in the child declarations have to agree. The recipe
 * list and the previous-settings state come from the prototype controller, which is reached
 * through the shell services whenever they are needed and is not kept here.
 */
#include "settings/KSRootSettings.h"

#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "settings/KSAlertItemsSettings.h"
#include "settings/KSAmbrelSettings.h"
#include "settings/KSAnimationFactorySettings.h"
#include "settings/KSAppIconFirmpressSettings.h"
#include "settings/KSAppParallaxSettings.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSCarDisplaySettings.h"
#include "settings/KSControlCenterSettings.h"
#include "settings/KSFWallpaperSettings.h"
#include "settings/KSFadeAnimationSettings.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSHomeButtonSettings.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSLockScreenSlideUpAppSettings.h"
#include "settings/KSLockScreenTestPluginSettings.h"
#include "settings/KSNotificationAndCCMaterialSettings.h"
#include "settings/KSNotificationCenterSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSSettingsHost.h"
#include "settings/KSShimraWallpaperSettings.h"
#include "settings/KSSoftwareUpdateSettings.h"
#include "settings/KSStatusBarStyleOverridesSettings.h"
#include "settings/KSTrellisSettings.h"
#include "settings/KSVolumeSliderRow.h"

#include "graphics/TKImage.h"
#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSDrillDownRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSRowAction.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include <string_view>

namespace {

// The key under which valueForKey answers for a value that no child or setting holds. The restore
// row's condition below spells the same text out in its format string, so a change here needs the
// same change there.
constexpr std::string_view kHasPreviousSettingsKey = "_hasPreviousSettings";
// The folder of the settings window's row images in the resources folder.
constexpr std::string_view kRowImagesFolder = "images/settings";

// One row of the area list. The views point at string literals, so the table can be constexpr and
// nothing has to own the text.
struct DrillDown {
    std::string_view title;
    // Must equal the key given to a child in Children, as the row finds its settings by this text
    // alone. The compiler can't check the match.
    std::string_view childKey;
    // The file name without its extension. Two areas may share one image, as Wallpaper and Shimra
    // Wallpaper do.
    std::string_view imageName;
};

// The areas, in the order the settings window lists them.
constexpr DrillDown kDrillDowns[] = {
    {"Notification & CC Materials", "notificationAndCCMaterialSettings", "_internal_material"},
    {"Parallax", "parallaxSettings", "_internal_parallax"},
    {"Folders", "folderSettings", "_internal_folder"},
    {"Icon Animations", "rootAnimationSettings", "_internal_zoom2"},
    {"Control Center", "controlCenterSettings", "_internal_controlcenter"},
    {"Lock Screen", "lockScreenSettings", "_internal_bounce"},
    {"App Switcher", "appSwitcherSettings", "_internal_appslider"},
    {"Roadlink", "carDisplaySettings", "_internal_CarDisplaySettings"},
    {"Lock Screen Test Plugin", "lockScreenTestPluginSettings", "_internal_plugin"},
    {"Screen Fade Animation", "fadeAnimationSettings", "_internal_hairfade"},
    {"Alert Items", "alertItemsSettings", "_internal_alerts"},
    {"Notification Center", "notificationCenterSettings", "_internal_notifications_icon"},
    {"Legibility", "legibilitySettings", "_internal_glasses"},
    {"Wallpaper", "wallpaperSettings", "_internal_wallpapericon"},
    {"Shimra Wallpaper", "shimraWallpaperSettings", "_internal_wallpapericon"},
    {"Icon Adaptive Colors", "iconColorSettings", "_internal_closeboxsettings"},
    {"Home Button", "homeButtonSettings", "_internal_homebutton"},
    {"Lock Screen Slide Up Apps", "lockScreenSlideUpAppSettings", "_internal_funslide"},
    {"Reachability", "reachabilitySettings", "_internal_reachforthemoon"},
    {"Trellis", "trellisSettings", "_internal_trellis"},
    {"Status Bar Style Overrides", "statusBarStyleOverridesSettings", "_internal_statusbarstyleoverrides"},
    {"Software Update", "softwareUpdateSettings", "_internal_reachforthemoon"},
    {"Ambrel", "ambrelSettings", "_internal_ambrel"},
    {"App Icon Firmpress", "appIconFirmpressSettings", "_internal_appiconfirmpress"},
};

// The image of that name from the resources folder ("<name>.png"); none when
// there is no such artwork.
std::shared_ptr<TKImage> rowImageNamed(std::string_view name) {
    return KSResourceImageNamed(kRowImagesFolder, name);
}

// Builds the choice of test recipe from the class names that the prototype controller lists. The
// row stores the chosen class name, not its title or index, in the prototype controller's
// settings.
std::shared_ptr<KWSRow> testRecipeRow() {
    std::vector<Value> names;
    std::vector<std::string> titles;
    // The host may be null, so it is tested before each use below.
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    for (const std::string& name :
         KSShellServices::current().settings().prototypeController()->_testRecipeClassNames()) {
        // Names and titles grow together, one of each per pass, because the row pairs them by
        // position. Skipping an entry in only one list would put every later title on the wrong
        // recipe.
        names.emplace_back(name);
        // A name falls back to "None" in two cases: there is no host to ask, or the host knows no
        // class of that name. Such a name stays in the list as a choice.
        titles.push_back((host ? host->testRecipeTitle(name) : std::nullopt).value_or("None"));
    }
    // The key path starts at the root: first the child's key, then the setting within that child.
    return KWSChoiceRow::rowWithTitleValueKeyPath("Test Recipe",
                                                  "prototypeControllerSettings.testRecipeClassName")
        ->possibleValuesTitles(std::move(names), std::move(titles));
}

} // namespace

// Holds the children out of the header, so that code including the header needs only forward
// declarations of their classes. A new area needs a member here, an accessor, and an entry in
// kDrillDowns if it is to be listed with the other areas.
struct KSRootSettings::Children {
    explicit Children(KSRootSettings* root) : root(root) {}

    // Declared first because members are initialised in declaration order and each child below is
    // given this pointer. Moved below them, it would be read before it is set. It does not own the
    // root; the root owns this struct.
    KSRootSettings* root;
    Child<KSAppParallaxSettings> parallaxSettings{root, "parallaxSettings"};
    Child<KSFolderSettings> folderSettings{root, "folderSettings"};
    Child<KSRootAnimationSettings> rootAnimationSettings{root, "rootAnimationSettings"};
    Child<KSControlCenterSettings> controlCenterSettings{root, "controlCenterSettings"};
    Child<KSAppSwitcherSettings> appSwitcherSettings{root, "appSwitcherSettings"};
    Child<KSLockScreenSettings> lockScreenSettings{root, "lockScreenSettings"};
    Child<KSCarDisplaySettings> carDisplaySettings{root, "carDisplaySettings"};
    Child<KSLockScreenTestPluginSettings> lockScreenTestPluginSettings{root, "lockScreenTestPluginSettings"};
    Child<KSIconColorSettings> iconColorSettings{root, "iconColorSettings"};
    Child<KSFadeAnimationSettings> fadeAnimationSettings{root, "fadeAnimationSettings"};
    Child<KSAlertItemsSettings> alertItemsSettings{root, "alertItemsSettings"};
    Child<KSNotificationCenterSettings> notificationCenterSettings{root, "notificationCenterSettings"};
    Child<KSLegibilitySettings> legibilitySettings{root, "legibilitySettings"};
    Child<KSFWallpaperSettings> wallpaperSettings{root, "wallpaperSettings"};
    Child<KSShimraWallpaperSettings> shimraWallpaperSettings{root, "shimraWallpaperSettings"};
    // Not in kDrillDowns: its row, "Animation Overrides", is added by hand in the section with the
    // prototype controller's rows.
    Child<KSAnimationFactorySettings> animationSettings{root, "animationSettings"};
    Child<KSHomeButtonSettings> homeButtonSettings{root, "homeButtonSettings"};
    Child<KSLockScreenSlideUpAppSettings> lockScreenSlideUpAppSettings{root, "lockScreenSlideUpAppSettings"};
    Child<KSReachabilitySettings> reachabilitySettings{root, "reachabilitySettings"};
    Child<KSTrellisSettings> trellisSettings{root, "trellisSettings"};
    Child<KSStatusBarStyleOverridesSettings> statusBarStyleOverridesSettings{
        root, "statusBarStyleOverridesSettings"};
    Child<KSSoftwareUpdateSettings> softwareUpdateSettings{root, "softwareUpdateSettings"};
    // Has no drill-down row either. The top page edits its values directly, through key paths that
    // begin with this key.
    Child<KSPrototypeControllerSettings> prototypeControllerSettings{root, "prototypeControllerSettings"};
    Child<KSAmbrelSettings> ambrelSettings{root, "ambrelSettings"};
    Child<KSAppIconFirmpressSettings> appIconFirmpressSettings{root, "appIconFirmpressSettings"};
    Child<KSNotificationAndCCMaterialSettings> notificationAndCCMaterialSettings{
        root, "notificationAndCCMaterialSettings"};
};

// The base class is fully built by the time the children receive this pointer, but the body of the
// root is not, so a child should not call back into the root's accessors while it is being
// constructed.
KSRootSettings::KSRootSettings() : _children(std::make_unique<Children>(this)) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// Children type.
KSRootSettings::~KSRootSettings() = default;

// This accessor and those that follow forward to the child of the same name. They can be const
// because the constness of the root does not pass through the unique_ptr, and the settings they
// hand out remain changeable.
const std::shared_ptr<KSAppParallaxSettings>& KSRootSettings::parallaxSettings() const {
    return _children->parallaxSettings();
}

const std::shared_ptr<KSFolderSettings>& KSRootSettings::folderSettings() const {
    return _children->folderSettings();
}

const std::shared_ptr<KSRootAnimationSettings>& KSRootSettings::rootAnimationSettings() const {
    return _children->rootAnimationSettings();
}

const std::shared_ptr<KSControlCenterSettings>& KSRootSettings::controlCenterSettings() const {
    return _children->controlCenterSettings();
}

const std::shared_ptr<KSAppSwitcherSettings>& KSRootSettings::appSwitcherSettings() const {
    return _children->appSwitcherSettings();
}

const std::shared_ptr<KSLockScreenSettings>& KSRootSettings::lockScreenSettings() const {
    return _children->lockScreenSettings();
}

const std::shared_ptr<KSCarDisplaySettings>& KSRootSettings::carDisplaySettings() const {
    return _children->carDisplaySettings();
}

const std::shared_ptr<KSLockScreenTestPluginSettings>& KSRootSettings::lockScreenTestPluginSettings() const {
    return _children->lockScreenTestPluginSettings();
}

const std::shared_ptr<KSIconColorSettings>& KSRootSettings::iconColorSettings() const {
    return _children->iconColorSettings();
}

const std::shared_ptr<KSFadeAnimationSettings>& KSRootSettings::fadeAnimationSettings() const {
    return _children->fadeAnimationSettings();
}

const std::shared_ptr<KSAlertItemsSettings>& KSRootSettings::alertItemsSettings() const {
    return _children->alertItemsSettings();
}

const std::shared_ptr<KSNotificationCenterSettings>& KSRootSettings::notificationCenterSettings() const {
    return _children->notificationCenterSettings();
}

const std::shared_ptr<KSLegibilitySettings>& KSRootSettings::legibilitySettings() const {
    return _children->legibilitySettings();
}

const std::shared_ptr<KSFWallpaperSettings>& KSRootSettings::wallpaperSettings() const {
    return _children->wallpaperSettings();
}

const std::shared_ptr<KSShimraWallpaperSettings>& KSRootSettings::shimraWallpaperSettings() const {
    return _children->shimraWallpaperSettings();
}

const std::shared_ptr<KSAnimationFactorySettings>& KSRootSettings::animationSettings() const {
    return _children->animationSettings();
}

const std::shared_ptr<KSHomeButtonSettings>& KSRootSettings::homeButtonSettings() const {
    return _children->homeButtonSettings();
}

const std::shared_ptr<KSLockScreenSlideUpAppSettings>& KSRootSettings::lockScreenSlideUpAppSettings() const {
    return _children->lockScreenSlideUpAppSettings();
}

const std::shared_ptr<KSReachabilitySettings>& KSRootSettings::reachabilitySettings() const {
    return _children->reachabilitySettings();
}

const std::shared_ptr<KSTrellisSettings>& KSRootSettings::trellisSettings() const {
    return _children->trellisSettings();
}

const std::shared_ptr<KSStatusBarStyleOverridesSettings>&
KSRootSettings::statusBarStyleOverridesSettings() const {
    return _children->statusBarStyleOverridesSettings();
}

const std::shared_ptr<KSSoftwareUpdateSettings>& KSRootSettings::softwareUpdateSettings() const {
    return _children->softwareUpdateSettings();
}

const std::shared_ptr<KSPrototypeControllerSettings>& KSRootSettings::prototypeControllerSettings() const {
    return _children->prototypeControllerSettings();
}

const std::shared_ptr<KSAmbrelSettings>& KSRootSettings::ambrelSettings() const {
    return _children->ambrelSettings();
}

const std::shared_ptr<KSAppIconFirmpressSettings>& KSRootSettings::appIconFirmpressSettings() const {
    return _children->appIconFirmpressSettings();
}

const std::shared_ptr<KSNotificationAndCCMaterialSettings>&
KSRootSettings::notificationAndCCMaterialSettings() const {
    return _children->notificationAndCCMaterialSettings();
}

// Asks the prototype controller on each call and keeps no copy, so the answer is always the
// controller's own.
bool KSRootSettings::_hasPreviousSettings() const {
    return KSShellServices::current().settings().prototypeController()->_hasPreviousSettings();
}

// Lets the settings window read the computed flag as if it were a stored setting. The key is
// caught before the base class sees it, since it belongs to no declared child or setting; every
// other key takes the usual lookup.
Value KSRootSettings::valueForKey(const std::string& key) const {
    if (key == kHasPreviousSettingsKey) {
        return Value(_hasPreviousSettings());
    }
    return KSUISettingsSubclass::valueForKey(key);
}

// Puts the page together from four sections: volume, areas, the controller's own rows, and the
// restore buttons. It is static and works without a root, so rows name their settings by key path
// only. The recipe choices are those listed at the time of the call.
std::shared_ptr<KWSModule> KSRootSettings::settingsControllerModule() {
    // The recipe row goes in first and so stands above the areas in the same section.
    KWSModule::Rows areaRows{testRecipeRow()};
    for (const DrillDown& drillDown : kDrillDowns) {
        // The table's order becomes the order on screen. The views are copied into strings for the
        // row, while the image lookup takes the view as it is.
        areaRows.push_back(KWSDrillDownRow::rowWithTitleChildSettingsKeyPath(std::string(drillDown.title),
                                                                             std::string(drillDown.childKey))
                               ->staticImage(rowImageNamed(drillDown.imageName)));
    }
    // The condition reads the flag through valueForKey, which ties this row to whether there are
    // previous settings to go back to.
    auto restorePreviousRow =
        KWSButtonRow::rowWithTitleAction(
            "Restore Previous Settings",
            KWSRowAction::actionWithHandler([](const std::shared_ptr<TKSettings>&) {
                // The settings passed to the handler are ignored, because restoring concerns the
                // whole tree and is the controller's work. The controller is looked up when the
                // button is pressed, not when the row is made.
                KSShellServices::current().settings().prototypeController()->_restorePreviousSettings();
                return true;
            }))
            ->conditionFormat("_hasPreviousSettings == YES");
    // The alpha slider stops at 0.25, so dragging it can't make the settings sheet fully invisible
    // and leave no way to bring it back.
    return KWSModule::moduleWithTitleContents(
        "Kestrine",
        {
            KWSModule::sectionWithRows({KSVolumeSliderRow::rowWithTitle("Volume")}),
            KWSModule::sectionWithRows(std::move(areaRows)),
            KWSModule::sectionWithRows({
                KWSSwitchRow::rowWithTitleValueKeyPath("Prevent Screen Dim",
                                                       "prototypeControllerSettings.preventLockover"),
                KWSSliderRow::rowWithTitleValueKeyPath("Settings Sheet Alpha",
                                                       "prototypeControllerSettings.windowAlpha")
                    ->minValueMaxValue(0.25, 1),
                KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Animation Overrides", "animationSettings"),
            }),
            KWSModule::sectionWithRows({restoreDefaultsRow(), restorePreviousRow}),
        });
}
