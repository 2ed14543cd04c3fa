#include "settings/KSAppSwitcherSettings.h"

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"

#include <utility>
#include <vector>

namespace {

struct Choice {
    Value value;
    const char* title;
};

std::shared_ptr<KWSChoiceRow> choiceRow(std::string title, std::string keyPath, const std::vector<Choice>& choices) {
    std::vector<Value> values;
    std::vector<std::string> titles;
    for (const auto& choice : choices) {
        values.push_back(choice.value);
        titles.emplace_back(choice.title);
    }
    return KWSChoiceRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))
        ->possibleValuesTitles(std::move(values), std::move(titles));
}

std::shared_ptr<KWSRow> switchRow(std::string title, std::string keyPath) {
    return KWSSwitchRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath));
}

std::shared_ptr<KWSRow> slider(std::string title, std::string keyPath, double minimum, double maximum) {
    return KWSSliderRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath))->minValueMaxValue(minimum, maximum);
}

std::shared_ptr<KWSEditFloatRow> floatField(std::string title, std::string keyPath) {
    return KWSEditFloatRow::rowWithTitleValueKeyPath(std::move(title), std::move(keyPath));
}

// The four rows of one of the deck's wallpapers.
KWSModule::Rows wallpaperRows(const std::string& prefix) {
    return {KSWallpaperStyleChoiceRow::rowWithTitleValueKeyPath("Wallpaper Style", prefix + "WallpaperStyle"),
            KSSaturationDeltaChoiceRow::rowWithTitleValueKeyPath("Saturation", prefix + "SaturationDeltaFactor"),
            KSBlurRadiusChoiceRow::rowWithTitleValueKeyPath("Blur Radius", prefix + "BlurRadius"),
            slider("Darkening Amount", prefix + "DarkeningFactor", 0, 1)};
}

KWSModule::Rows sphelGestureRows() {
    // The rows after the switch show only while the gesture is on.
    const auto enabled = KWSPredicate::predicateWithFormat("%K == YES", {Value("useSphelGesture")});
    KWSModule::Rows rows{
        slider("Translate Progress (%)", "translateProgress", 0, 1),
        slider("Min Translation (%)", "minTranslation", 0, 1),
        slider("Max Pop Translation (%)", "maxPopTranslation", 0, 1),
        slider("Next App Translation (%)", "commitToNextAppTranslation", 0, 1),
        slider("Next App Pop Scale", "nextAppPopScale", 1, 1.5),
        slider("Sphel Gesture Region Max (%)", "sphelGestureRegionMax", 0, 0.5),
        switchRow("Force Drives Initial Progress", "forceDrivesInitialProgress"),
        slider("Pan Hysteresis", "panHysteresis", 0, 30),
        switchRow("Play Initial Haptic", "playInitialHaptic"),
        switchRow("Play Commit Haptic", "playCommitHaptic"),
        switchRow("Can Pop", "canPop"),
        floatField("Dismiss Spring Mass", "dismissAnimationMass"),
        floatField("Dismiss Spring Stiffness", "dismissAnimationStiffness"),
        floatField("Dismiss Spring Damping", "dismissAnimationDamping"),
        floatField("Dismiss Spring Epsilon", "dismissAnimationEpsilon"),
        floatField("Present Spring Mass", "presentAnimationMass"),
        floatField("Present Spring Stiffness", "presentAnimationStiffness"),
        floatField("Present Spring Damping", "presentAnimationDamping"),
        slider("Additional Throw Disp. (%)", "additionalThrowDisplacement", 0, 10),
    };
    for (auto& row : rows) {
        row = row->condition(enabled);
    }
    rows.insert(rows.begin(), switchRow("Enabled", "useSphelGesture"));
    return rows;
}

} // namespace

std::shared_ptr<KWSChoiceRow> KSWallpaperStyleChoiceRow::rowWithTitleValueKeyPath(std::string title,
                                                                                  std::string valueKeyPath) {
    static const std::vector<Choice> kStyles{
        {Value(std::int64_t{0}), "Normal"},
        {Value(std::int64_t{1}), "Hidden"},
        {Value(std::int64_t{2}), "Black"},
        {Value(std::int64_t{3}), "Blur"},
        {Value(std::int64_t{4}), "UltraLight (Blur only)"},
        {Value(std::int64_t{5}), "SemiLight (Blur only)"},
        {Value(std::int64_t{6}), "FlatSemiLight (Blur only)"},
        {Value(std::int64_t{7}), "Light (Blur only)"},
        {Value(std::int64_t{8}), "Dark (Blur only)"},
        {Value(std::int64_t{9}), "UltraLight (Tinted Blur)"},
        {Value(std::int64_t{10}), "SemiLight (Tinted Blur)"},
        {Value(std::int64_t{11}), "FlatSemiLight (Tinted Blur)"},
        {Value(std::int64_t{12}), "Light (Tinted Blur)"},
        {Value(std::int64_t{14}), "Dark (Tinted Blur)"},
        {Value(std::int64_t{15}), "UltraLight (Tint only)"},
        {Value(std::int64_t{16}), "SemiLight (Tint only)"},
        {Value(std::int64_t{17}), "FlatSemiLight (Tint only)"},
        {Value(std::int64_t{18}), "Light (Tint only)"},
        {Value(std::int64_t{19}), "Dark (Tint only)"},
        {Value(std::int64_t{20}), "Background Light (Blur only)"},
        {Value(std::int64_t{21}), "Background Light (Tinted Blur)"},
        {Value(std::int64_t{22}), "Background Light (Tint only)"},
        {Value(std::int64_t{23}), "Foreground Light (Blur only)"},
        {Value(std::int64_t{24}), "Foreground Light (Tinted Blur)"},
        {Value(std::int64_t{25}), "Foreground Light (Tint only)"},
        {Value(std::int64_t{26}), "Switcher Background Light (Blur only)"},
        {Value(std::int64_t{27}), "Switcher Background Light (Tinted Blur)"},
        {Value(std::int64_t{28}), "Switcher Background Light (Tint only)"},
        {Value(std::int64_t{29}), "Switcher Foreground Light (Blur only)"},
        {Value(std::int64_t{30}), "Switcher Foreground Light (Tinted Blur)"},
        {Value(std::int64_t{31}), "Switcher Foreground Light (Tint only)"},
    };
    return choiceRow(std::move(title), std::move(valueKeyPath), kStyles);
}

std::shared_ptr<KWSChoiceRow> KSSaturationDeltaChoiceRow::rowWithTitleValueKeyPath(std::string title,
                                                                                   std::string valueKeyPath) {
    static const std::vector<Choice> kFactors{
        {Value(0.0), "Desaturate"}, {Value(0.7), "DesaturateLight"}, {Value(1.0), "None"},
        {Value(1.2), "ExtraLight"}, {Value(1.3), "Light"},           {Value(1.4), "MediumLight"},
        {Value(1.5), "Medium"},     {Value(1.6), "MediumStrong"},    {Value(1.8), "Strong"},
        {Value(2.0), "ExtraStrong"},
    };
    return choiceRow(std::move(title), std::move(valueKeyPath), kFactors);
}

std::shared_ptr<KWSChoiceRow> KSBlurRadiusChoiceRow::rowWithTitleValueKeyPath(std::string title,
                                                                              std::string valueKeyPath) {
    static const std::vector<Choice> kRadii{
        {Value(0.0), "None"},          {Value(10.0), "Small"},           {Value(20.0), "Medium"},
        {Value(30.0), "Large"},        {Value(60.0), "ExtraLarge"},      {Value(90.0), "ExtraExtraLarge"},
        {Value(120.0), "ExtraExtraExtraLarge"},
    };
    return choiceRow(std::move(title), std::move(valueKeyPath), kRadii);
}

std::shared_ptr<KWSModule> KSAppSwitcherSettings::settingsControllerModule() {
    const auto style = choiceRow("Style", "switcherStyle",
                                 {{Value(std::int64_t{0}), "Deck Switcher"},
                                  {Value(std::int64_t{1}), "Minimum Viable Switcher"}});
    KWSModule::Rows layout{switchRow("Clip Status Bar", "clipStatusBarArea"),
                           slider("Translation", "aExpLayoutCoeff", -220, 120),
                           slider("Curve Exponent", "bExpLayoutCoeff", 0, 30),
                           slider("Depth Padding", "depthPadding", 0, 0.5)};
    KWSModule::Rows titleOpacity{
        switchRow("Enabled", "useTitleOpacityPrototypeSettings"),
        slider("Title Opacity A", "titleOpacityACoeff", 0, 0.5),
        floatField("Title Opacity A", "titleOpacityACoeff")->betweenAnd(0, 0.1)->precision(6),
        slider("Title Opacity B", "titleOpacityBCoeff", 0, 50),
        slider("Title Opacity C", "titleOpacityCCoeff", 0, 0.04),
        floatField("Title Opacity C", "titleOpacityCCoeff")->precision(6),
        slider("Title Opacity D", "titleOpacityDCoeff", 20, 200),
    };
    const auto simplicity = choiceRow("Simplicity", "simplicityOptions",
                                      {{Value(std::int64_t{0}), "Default"},
                                       {Value(std::int64_t{1}), "No Snapshots"},
                                       {Value(std::int64_t{2}), "No Status Bars"},
                                       {Value(std::int64_t{4}), "No Labels"},
                                       {Value(std::int64_t{8}), "No Icons"},
                                       {Value(std::int64_t{16}), "No Blurs"},
                                       {Value(std::int64_t{3}), "No Snapshots & Bars"},
                                       {Value(std::int64_t{19}), "No Snapshots & Bars & Blurs"},
                                       {Value(std::int64_t{11}), "No Snapshots & Bars & Icons"},
                                       {Value(std::int64_t{27}), "No Snapshots & Bars & Icons & Blurs"}});
    KWSModule::Rows insertSpring{floatField("mass", "insertMass"), floatField("stiffness", "insertStiffness"),
                                 floatField("damping", "insertDamping")};
    return KWSModule::moduleWithTitleContents(
        "App Switcher",
        {KWSModule::sectionWithRowsTitle({style}, "Style"),
         KWSModule::sectionWithRowsTitle(sphelGestureRows(), "Sphel Gesture"),
         KWSModule::sectionWithRowsTitle(wallpaperRows("deckSwitcherForeground"),
                                         "Deck Switcher Home Screen Card Wallpaper"),
         KWSModule::sectionWithRowsTitle(wallpaperRows("deckSwitcherBackground"), "Deck Switcher Background Wallpaper"),
         KWSModule::sectionWithRowsTitle(std::move(layout), "Deck Switcher Layout"),
         KWSModule::sectionWithRowsTitle(std::move(titleOpacity), "Title Opacity"),
         KWSModule::sectionWithRows({simplicity}),
         KWSModule::sectionWithRowsTitle(std::move(insertSpring), "Insert Spring"),
         KWSModule::submoduleWithModuleChildSettingsKeyPath(
             KSAnimationSettings::moduleWithSectionTitleDelay("Dosido Settings", false), "dosidoAnimationSettings"),
         KWSModule::sectionWithRows(
             {KWSButtonRow::rowWithTitleAction("Restore Defaults", KWSRestoreDefaultSettingsRowAction::action())})});
}
