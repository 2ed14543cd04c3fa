// The settings-window modules of the icon animation settings. A class's
// module takes in its superclass's whole, then adds its own rows.

#include "settings/KSCenterZoomSettings.h"
#include "settings/KSCrossfadeZoomSettings.h"
#include "settings/KSFolderZoomSettings.h"
#include "settings/KSIconAnimationSettings.h"
#include "settings/KSIconZoomSettings.h"
#include "settings/KSReducedMotionFadeSettings.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSScaleZoomSettings.h"
#include "settings/KSUnlockSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSDrillDownRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSSwitchRow.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace {

using Contents = KWSModule::Contents;

std::shared_ptr<KWSSection> animation(std::optional<std::string> title, const char* childKey, bool delay,
                                      std::shared_ptr<const KWSPredicate> condition = nullptr) {
    return KWSModule::submoduleWithModuleChildSettingsKeyPathCondition(
        KSAnimationSettings::moduleWithSectionTitleDelay(std::move(title), delay), childKey, std::move(condition));
}

std::shared_ptr<KWSSection> restoreDefaults() {
    return KWSModule::sectionWithRows(
        {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())});
}

std::shared_ptr<KWSRow> floatField(std::string title, std::string keyPath, double minimum, double maximum) {
    return KWSEditFloatRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))->betweenAnd(minimum, maximum);
}

// The superclass's whole module, then `more`.
Contents extending(const std::shared_ptr<KWSModule>& superclassModule, Contents more) {
    Contents contents = superclassModule->contents();
    contents.insert(contents.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return contents;
}

std::shared_ptr<const KWSPredicate> when(const std::string& format, std::vector<Value> arguments = {}) {
    return KWSPredicate::predicateWithFormat(format, std::move(arguments));
}

} // namespace

std::shared_ptr<KWSModule> KSRootAnimationSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Icon Animations",
        {
            KWSModule::sectionWithRows(
                {KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Reduced Motion", "reducedMotionSettings")}),
            KWSModule::sectionWithRows({KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Unlock", "unlockSettings")}),
            KWSModule::sectionWithRowsTitle(
                {KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Center Launch", "centerLaunchSettings"),
                 KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Center Suspend", "centerSuspendSettings"),
                 KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Crossfade Launch", "crossfadeLaunchSettings"),
                 KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Crossfade Suspend", "crossfadeSuspendSettings"),
                 floatField("Max Suspend Hint Progress", "maxAppSuspendHintProgress", 0, 1)},
                "Launch/Suspend Animations"),
            KWSModule::sectionWithRowsTitle(
                {KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Folder Open", "folderOpenSettings"),
                 KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Folder Close", "folderCloseSettings"),
                 floatField("Max Close Hint Progress", "maxFolderCloseHintProgress", 0, 1)},
                "Folder Animations"),
            restoreDefaults(),
        });
}

std::shared_ptr<KWSModule> KSIconAnimationSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(std::nullopt,
                                              {animation("Icon Animation", "centralAnimationSettings", false)});
}

std::shared_ptr<KWSModule> KSReducedMotionFadeSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        std::nullopt, {animation("Reduced Motion Crossfade", "centralAnimationSettings", false), restoreDefaults()});
}

std::shared_ptr<KWSModule> KSIconZoomSettings::settingsControllerModule() {
    const auto twoPhases = when("useTwoPhases == YES");
    return KWSModule::moduleWithTitleContents(
        std::nullopt,
        {
            animation("Icon Zoom Animation", "centralAnimationSettings", false),
            KWSModule::sectionWithRows(
                {KWSSwitchRow::rowWithTitleValueKeyPath("Label alpha on zoom spring", "labelAlphaWithZoom")}),
            KWSModule::sectionWithRows({KWSSwitchRow::rowWithTitleValueKeyPath("Two-phase animation", "useTwoPhases")}),
            KWSModule::sectionWithRowsTitleCondition(
                {floatField("Phase One Target Fraction", "phaseOneTargetFraction", 0, 1)}, "", twoPhases),
            KWSModule::sectionWithRowsTitleCondition({floatField("Phase Two Delay", "phaseTwoDelay", -1, 10)}, "",
                                                     twoPhases),
            animation("Phase One", "phaseOneSettings", true, twoPhases),
        });
}

std::shared_ptr<KWSModule> KSCenterZoomSettings::settingsControllerModule() {
    const auto spring = when("centralAnimationSettings.animationType == %d", {Value(1)});
    const auto centerRow =
        KWSEditFloatRow::rowWithTitleValueKeyPath("Coordinate of center row", "centerRowCoordinate")
            ->precision(1)
            ->valueValidator([](const Value& value, const std::shared_ptr<TKSettings>&) -> std::optional<Value> {
                // Rows are half a row apart, from the first to the fifth.
                return Value(std::clamp(std::round(value.doubleValue() * 2) / 2, 1.0, 5.0));
            });
    Contents contents{KWSModule::sectionWithRows({centerRow})};
    const auto superclassModule = KSIconZoomSettings::settingsControllerModule();
    contents.insert(contents.end(), superclassModule->contents().begin(), superclassModule->contents().end());
    contents.push_back(
        KWSModule::sectionWithRowsTitleCondition({floatField("Dock mass", "dockMass", 0, 10000)}, std::nullopt, spring));
    contents.push_back(KWSModule::sectionWithRowsTitleCondition(
        {KWSChoiceRow::rowWithTitleValueKeyPath("Distance effect", "distanceEffect")
             ->possibleValuesTitles({Value(1), Value(-1), Value(0)}, {"Increase Mass", "Decrease Mass", "None"}),
         floatField("Mass for first \"hop\"", "firstHopIncrement", 0, 100)->conditionFormat("distanceEffect != 0"),
         floatField("Hop mass acceleration", "hopIncrementAcceleration", -50, 50)->conditionFormat("distanceEffect != 0")},
        std::nullopt, spring));
    return KWSModule::moduleWithTitleContents("Center Zoom", std::move(contents));
}

std::shared_ptr<KWSModule> KSCenterAppZoomSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Center Zoom", extending(KSCenterZoomSettings::settingsControllerModule(),
                                 {KWSModule::sectionWithRowsTitle(
                                      {floatField("App head-start (seconds)", "appHeadStart", -1, 1)}, "App Zoom Animation"),
                                  animation(std::nullopt, "appZoomSettings", false),
                                  animation("App Fade", "appFadeSettings", true), restoreDefaults()}));
}

std::shared_ptr<KWSModule> KSUnlockSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Unlock", extending(KSCenterZoomSettings::settingsControllerModule(), {restoreDefaults()}));
}

std::shared_ptr<KWSModule> KSScaleZoomSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Crossfade Zoom",
        extending(KSIconZoomSettings::settingsControllerModule(),
                  {KWSModule::sectionWithRows(
                       {KWSSwitchRow::rowWithTitleValueKeyPath("Crossfade on zoom spring", "crossfadeWithZoom")}),
                   animation("Crossfade Animation", "crossfadeSettings", true, when("crossfadeWithZoom == NO")),
                   animation("Outer Folder Fade", "outerFolderFadeSettings", true)}));
}

std::shared_ptr<KWSModule> KSCrossfadeZoomSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        "Crossfade Zoom",
        extending(KSScaleZoomSettings::settingsControllerModule(),
                  {KWSModule::sectionWithRows({KWSSwitchRow::rowWithTitleValueKeyPath("Morph on zoom spring", "morphWithZoom")}),
                   animation("Morph Animation", "morphSettings", true, when("morphWithZoom == NO")), restoreDefaults()}));
}

std::shared_ptr<KWSModule> KSCrossfadeAppTransitionSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        std::nullopt, extending(KSCrossfadeZoomSettings::settingsControllerModule(),
                                {animation("Icon Blur Radius", "iconBlurSettings", true),
                                 animation("Snapshot Blur", "appSnapshotBlurSettings", true),
                                 animation("Snapshot Corner Radius", "appSnapshotCornerRadiusSettings", true)}));
}

std::shared_ptr<KWSModule> KSFolderZoomSettings::settingsControllerModule() {
    return KWSModule::moduleWithTitleContents(
        std::nullopt, extending(KSScaleZoomSettings::settingsControllerModule(),
                                {animation("Inner Folder Fade", "innerFolderFadeSettings", true), restoreDefaults()}));
}
