/*
 * Defines the settings classes, with the modules that describe their editing tables, on which the
 * predicate, row and controller tests run. The root's module embeds the animation module for
 * "fade" and opens "zoom" through a drill-down, so one module is exercised both ways. Rows and
 * conditions find settings by strings that have to match the names given to the members, which the
 * compiler does not check. Tests assert the defaults, titles, conditions and row order set here,
 * so a change reaches their expected values.
 */
#pragma once

#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSDrillDownRow.h"
#include "knobworks/KWSEditFloatRow.h"
#include "knobworks/KWSEditStringRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSModuleProvider.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"
#include "knobworks/KWSRowAction.h"
#include "knobworks/KWSSection.h"
#include "knobworks/KWSSliderRow.h"
#include "knobworks/KWSSwitchRow.h"
#include "toolkit/TKSettingsSubclass.h"

#include <cstdint>
#include <memory>
#include <string>

// A small settings tree with editing modules of the kinds a shell's settings
// classes build: an animation child shown inline as a submodule and opened by a
// drill-down, a child without a module, conditions on sections and rows.

class TestAnimationSettings : public TKSettingsSubclass<TestAnimationSettings>, public KWSModuleProvider {
public:
    Setting<std::int64_t> animationType{this, "animationType"};
    Setting<double> duration{this, "duration"};
    Setting<double> mass{this, "mass"};
    Setting<std::uint64_t> curve{this, "curve"};

    // Gives no value to animationType and curve. The tests rely on both starting at 0, which is
    // "Basic" for the animation.
    void setDefaultValues() override {
        duration = 0.3;
        mass = 1.0;
    }

    // A module without title, as one meant to be shown inline.
    static std::shared_ptr<KWSModule> settingsControllerModule() {
        // The two conditions exclude each other: Duration shows while animationType is 0 and Mass
        // while it is 1. Key paths are relative to the animation settings, which lets the same
        // rows edit "fade" or "zoom". The restore action names no key path and so acts on the
        // settings this module edits.
        return KWSModule::moduleWithTitleContents(
            std::nullopt, {KWSModule::sectionWithRowsTitle(
                              {KWSChoiceRow::rowWithTitleValueKeyPath("Animation", "animationType")
                                   ->possibleValuesTitles({Value(0), Value(1)}, {"Basic", "Spring"}),
                               KWSEditFloatRow::rowWithTitleValueKeyPath("Duration", "duration")
                                   ->betweenAnd(0, 10)
                                   ->conditionFormat("animationType == %d", {Value(0)}),
                               KWSEditFloatRow::rowWithTitleValueKeyPath("Mass", "mass")
                                   ->betweenAnd(0, 10000)
                                   ->conditionFormat("animationType == %d", {Value(1)}),
                               KWSButtonRow::rowWithTitleAction(
                                   "Restore Animation", KWSRestoreDefaultSettingsRowAction::action())},
                              "Animation")});
    }
    // Hands out the module through an object known only as a KWSModuleProvider. The static
    // function serves the root's module, which needs it without an instance.
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override {
        return settingsControllerModule();
    }
};

// Offers no module of its own.
class TestSilentSettings : public TKSettingsSubclass<TestSilentSettings> {
public:
    Setting<bool> quiet{this, "quiet"};
};

class TestRootSettings : public TKSettingsSubclass<TestRootSettings>, public KWSModuleProvider {
public:
    Setting<bool> enabled{this, "enabled"};
    Setting<double> alpha{this, "alpha"};
    Setting<std::string> name{this, "name"};
    // Two children of one class let a test change or restore one and check that the other keeps
    // its values.
    Child<TestAnimationSettings> fade{this, "fade"};
    Child<TestAnimationSettings> zoom{this, "zoom"};
    // Its class is not a KWSModuleProvider, so drilling down to it opens a page with no sections.
    Child<TestSilentSettings> silent{this, "silent"};

    // "enabled" is left out on purpose of the tests: restoring defaults has to leave it as it was.
    // The children bring defaults of their own, such as a duration of 0.3.
    void setDefaultValues() override {
        alpha = 1.0;
        name = "Zoom";
    }

    // Counts the runs of the "Count" button.
    inline static int buttonRuns = 0;

    // The submodule's condition reads "enabled", a setting of the root and not of "fade", so its
    // rows are absent from a tree with default values. "Missing" points at a key path without a
    // child to exercise the failing drill-down, and the block that returns false keeps the
    // "Hidden" section out of the table whatever the settings hold. "Restore Defaults" sits in the
    // root's own module and therefore covers the whole tree.
    static std::shared_ptr<KWSModule> settingsControllerModule() {
        return KWSModule::moduleWithTitleContents(
            "Root",
            {KWSModule::sectionWithRows({
                 KWSSwitchRow::rowWithTitleValueKeyPath("Enabled", "enabled"),
                 KWSSliderRow::rowWithTitleValueKeyPath("Alpha", "alpha")->minValueMaxValue(0.25, 1),
             }),
             KWSModule::sectionWithRowsTitle({KWSEditStringRow::rowWithTitleValueKeyPath("Name", "name")},
                                             ""),
             KWSModule::submoduleWithModuleChildSettingsKeyPathCondition(
                 TestAnimationSettings::settingsControllerModule(), "fade",
                 KWSPredicate::predicateWithFormat("enabled == YES")),
             KWSModule::sectionWithRowsTitle(
                 {KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Zoom", "zoom"),
                  KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Silent", "silent"),
                  KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Missing", "nothing")},
                 "Children"),
             KWSModule::sectionWithRowsTitleCondition(
                 {KWSSwitchRow::rowWithTitleValueKeyPath("Never", "enabled")}, "Hidden",
                 KWSPredicate::predicateWithBlock([](const TKSettings&) { return false; })),
             KWSModule::sectionWithRows({
                 KWSButtonRow::rowWithTitleAction("Restore Defaults",
                                                  KWSRestoreDefaultSettingsRowAction::action()),
                 KWSButtonRow::rowWithTitleAction("Count", KWSRowAction::actionWithHandler([](const auto&) {
                                                      // The counter is static and outlives a single test,
                                                      // so a test that reads it has to start from zero.
                                                      ++buttonRuns;
                                                      return true;
                                                  })),
             })});
    }
    std::shared_ptr<KWSModule> classSettingsControllerModule() const override {
        return settingsControllerModule();
    }
};
