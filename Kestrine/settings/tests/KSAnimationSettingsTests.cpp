/*
 * Checks the animation settings from three sides: the records they export, the rows their modules
 * show, and the factor that slows animations globally. Most tests start from withDefaultValues,
 * change values through setters, key-value access or a row's commitEnteredValue, then compare what
 * is exported or displayed. Module rows are looked up by title, so a retitled row fails here even
 * if it still works. Two tests depend on order outside the settings object: one must run the run
 * loop before reading a calculated duration, the other must write an archive before fetching the
 * prototype controller.
 */
#include "base/KSShellServices.h"
#include "settings/KSAnimationCurveSettingsTestApi.h"
#include "settings/KSAnimationFactorySettings.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/tests/KSSettingsTesting.h"

#include "dispatch/RunLoop.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSSection.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// The rows of a module's sections that are shown for `settings`, by title.
std::vector<std::string> shownRowTitles(const KWSModule& module, const TKSettings& settings) {
    // Titles come in section order, then row order. The tests compare the whole list, so a moved
    // row fails as surely as a missing one.
    std::vector<std::string> titles;
    for (const auto& section : module.contents()) {
        for (const auto& row : section->rows()) {
            if (row->isShownForSettings(settings)) {
                titles.push_back(row->title());
            }
        }
    }
    return titles;
}

// The row titled `title`, which the module must have.
std::shared_ptr<KWSRow> requiredRow(const KWSModule& module, const std::string& title) {
    auto row = rowTitled(module, title);
    if (!row) {
        // ADD_FAILURE is used because the ASSERT macros need a function that returns void. It
        // records the missing title and the null row is still returned.
        ADD_FAILURE() << "no row " << title;
    }
    return row;
}

TEST(KSAnimationSettings, TheCurveChoosesTheTimingFunctionOfTheExportedRecord) {
    struct Case {
        std::uint64_t curve;
        std::optional<SWTimingFunction> timingFunction;
    };
    const Point first{0.25, 0.1};
    const Point second{0.3, 1.0};
    // Control points are set for each case, but only 0x60000 may use them; the named curves must
    // ignore them. 1 and 0x40000 match no curve and must export no timing function, rather than
    // fall back to ease-in-ease-out.
    const std::vector<Case> cases{
        {0, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut)},
        {0x10000, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseIn)},
        {0x20000, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseOut)},
        {0x30000, SWTimingFunction::functionWithName(SWTimingFunctionName::Linear)},
        {0x60000, SWTimingFunction::functionWithControlPoints(first, second)},
        {1, std::nullopt},
        {0x40000, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.curve);
        // The curve is handled alike for both kinds of record, so each case runs once as basic and
        // once as spring.
        for (std::int64_t type :
             {KSAnimationSettings::kAnimationTypeBasic, KSAnimationSettings::kAnimationTypeSpring}) {
            auto settings = KSAnimationSettings::withDefaultValues();
            settings->animationType = type;
            settings->curve = testCase.curve;
            settings->controlPoint1 = first;
            settings->controlPoint2 = second;
            EXPECT_EQ(settings->SWAnimationSettings()->timingFunction(), testCase.timingFunction);
        }
    }
}

TEST(KSAnimationSettings, BasicAndSpringSettingsExportTheirOwnKindOfRecord) {
    auto settings = KSAnimationSettings::withDefaultValues();
    settings->duration = 0.45;
    settings->delay = 0.1;
    settings->speed = 3.0;

    std::shared_ptr<const SWAnimationSettings> basic = settings->SWAnimationSettings();
    EXPECT_FALSE(std::dynamic_pointer_cast<const SWSpringAnimationSettings>(basic));
    // The expected record is built from duration, delay and curve alone. The ease-in-ease-out
    // function comes from the default curve, which this test leaves untouched.
    EXPECT_TRUE(basic->isEqual(*SWAnimationSettings::settingsWithDurationDelayTimingFunction(
        0.45, 0.1, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut))));

    settings->animationType = KSAnimationSettings::kAnimationTypeSpring;
    settings->mass = 2.0;
    settings->stiffness = 300.0;
    settings->damping = 30.0;
    settings->epsilon = 0.01;
    auto spring = std::dynamic_pointer_cast<const SWSpringAnimationSettings>(settings->SWAnimationSettings());
    ASSERT_TRUE(spring);
    EXPECT_EQ(spring->mass(), 2.0);
    EXPECT_EQ(spring->stiffness(), 300.0);
    EXPECT_EQ(spring->damping(), 30.0);
    EXPECT_EQ(spring->epsilon(), 0.01);
    EXPECT_EQ(spring->delay(), 0.1);
    EXPECT_EQ(spring->speed(), 3.0f);
    // A spring's length comes from its physics, not from the 0.45 stored as duration: the settling
    // time is divided by the speed, so a spring that settles in 1.5 seconds would last 0.5 at
    // speed 3.
    EXPECT_DOUBLE_EQ(spring->duration(), spring->settlingDuration() / 3.0);
}

// However a value changes, the next export describes it.
TEST(KSAnimationSettings, EveryChangeOfAValueRenewsTheExportedRecord) {
    struct Case {
        const char* name;
        std::function<void(KSAnimationSettings&)> change;
        double expectedDuration;
    };
    // Each entry is a different route by which a value can be written. A new route that skips the
    // renewal would leave the old duration in the export, so it belongs in this table.
    const std::vector<Case> cases{
        {"a code setter", [](KSAnimationSettings& settings) { settings.duration = 2.0; }, 2.0},
        {"key-value access",
         [](KSAnimationSettings& settings) { settings.setValueForKey(Value(1.5), "duration"); }, 1.5},
        {"restoring the defaults", [](KSAnimationSettings& settings) { settings.restoreDefaultValues(); },
         0.3},
        {"restoring an archive",
         [](KSAnimationSettings& settings) {
             settings.restoreFromArchiveDictionary(Value{{"duration", Value(4.0)}});
         },
         4.0},
        {"setting values from a model",
         [](KSAnimationSettings& settings) {
             // The model starts from the defaults and differs only in duration, so 0.8 can only
             // have come from the copy.
             auto model = KSAnimationSettings::withDefaultValues();
             model->duration = 0.8;
             settings.setValuesFromModel(model);
         },
         0.8},
        {"an edit in the settings window",
         [](KSAnimationSettings& settings) {
             // The row commits to a shared pointer, while the case receives a reference;
             // shared_from_this recovers the owner and the cast restores the concrete type.
             auto self = std::static_pointer_cast<KSAnimationSettings>(settings.shared_from_this());
             requiredRow(*KSAnimationSettings::settingsControllerModule(), "Duration")
                 ->commitEnteredValue(Value(6.0), self);
         },
         6.0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto settings = KSAnimationSettings::withDefaultValues();
        settings->duration = 1.0;
        // This export has to come before the change. It gives the settings a record of 1.0 that
        // could be kept, and only then does the second export show that the record was renewed.
        // Without it, a stale record would go unnoticed.
        ASSERT_DOUBLE_EQ(settings->SWAnimationSettings()->duration(), 1.0);

        testCase.change(*settings);

        EXPECT_DOUBLE_EQ(settings->SWAnimationSettings()->duration(), testCase.expectedDuration);
    }
}

TEST(KSAnimationSettings, TheModuleShowsTheRowsOfTheAnimationType) {
    auto settings = KSAnimationSettings::withDefaultValues();
    settings->animationType = KSAnimationSettings::kAnimationTypeSpring;
    const auto module = KSAnimationSettings::settingsControllerModule();
    EXPECT_EQ(module->contents().front()->title(), std::optional<std::string>("Animation"));
    // A spring shows its four parameters and the calculated duration; the editable "Duration" row
    // is hidden because the spring does not use that value.
    EXPECT_EQ(shownRowTitles(*module, *settings),
              (std::vector<std::string>{"Animation", "Delay", "Mass", "Stiffness", "Damping", "Epsilon",
                                        "Calculated Duration", "Curve"}));
    const auto spring = settings->SWAnimationSettings();

    // Entering 0 selects the basic type. The same module object is asked again afterwards, so the
    // rows shown must follow the settings' current values and not those at the time the module was
    // built.
    ASSERT_TRUE(requiredRow(*module, "Animation")->commitEnteredValue(Value(0), settings));

    EXPECT_EQ(shownRowTitles(*module, *settings),
              (std::vector<std::string>{"Animation", "Duration", "Delay", "Curve"}));
    EXPECT_FALSE(std::dynamic_pointer_cast<const SWSpringAnimationSettings>(settings->SWAnimationSettings()));
    // Passing false leaves out the "Delay" row; the other basic rows stay.
    EXPECT_EQ(
        shownRowTitles(*KSAnimationSettings::moduleWithSectionTitleDelay(std::nullopt, false), *settings),
        (std::vector<std::string>{"Animation", "Duration", "Curve"}));
}

TEST(KSAnimationSettings, EditingTheSpringShowsItsNewDurationOnceTheEditIsStored) {
    auto settings = KSAnimationSettings::withDefaultValues();
    settings->animationType = KSAnimationSettings::kAnimationTypeSpring;
    const auto module = KSAnimationSettings::settingsControllerModule();
    const auto calculated = requiredRow(*module, "Calculated Duration");
    const double before = settings->SWAnimationSettings()->duration();

    ASSERT_TRUE(requiredRow(*module, "Stiffness")->commitEnteredValue(Value(100.0), settings));
    // Right after the commit the calculated duration still reads 0. It is filled in by work left
    // on the run loop, so it can be read only after runUntilIdle.
    EXPECT_EQ(settings->calculatedDuration(), 0.0);
    RunLoop::runUntilIdle();

    const double after = settings->SWAnimationSettings()->duration();
    // Makes sure the new stiffness really altered the duration; otherwise the comparisons below
    // could pass with the old value.
    EXPECT_NE(after, before);
    EXPECT_DOUBLE_EQ(settings->calculatedDuration(), after);
    char shown[32];
    // The row displays text with %g, which keeps six significant digits: 1.2345678 would show as
    // 1.23457. The stored number is compared at double precision above.
    std::snprintf(shown, sizeof shown, "%g", after);
    EXPECT_EQ(calculated->displayedValue(settings), Value(shown));
}

TEST(KSAnimationSettings, ACustomCurveIsEditedAsPointStrings) {
    auto settings = KSAnimationSettings::withDefaultValues();
    const auto module = KSAnimationCurveSettings::settingsControllerModule();
    const auto controlPoint = requiredRow(*module, "Control Point 1");
    EXPECT_FALSE(controlPoint->isShownForSettings(*settings));

    settings->curve = KSAnimationCurveSettings::kCurveCustom;
    EXPECT_TRUE(controlPoint->isShownForSettings(*settings));
    // Spaces around the braces and the comma are accepted on entry, and the displayed text is
    // written anew in one fixed form.
    EXPECT_TRUE(controlPoint->commitEnteredValue(Value(" {0.25 , 0.1} "), settings));
    EXPECT_EQ(settings->controlPoint1(), (Point{0.25, 0.1}));
    EXPECT_EQ(controlPoint->displayedValue(settings), Value("{0.25, 0.1}"));

    // In turn: no braces, one number, no closing brace, a word for a number, text after the brace,
    // and an infinite coordinate. Each is refused as a whole, so the point entered earlier must
    // survive them all.
    for (const char* text : {"0.5, 1", "{0.5}", "{0.5, 1", "{a, 1}", "{0.5, 1} x", "{inf, 1}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(controlPoint->commitEnteredValue(Value(text), settings));
    }
    EXPECT_EQ(settings->controlPoint1(), (Point{0.25, 0.1}));
}

TEST(KSAnimationSettings, CurveRowsBelowAKeyPathEditTheChild) {
    const auto rows = KSAnimationCurveSettingsTestApi::rowsRelativeToKeyPath("zoom");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->valueKeyPath(), "zoom.curve");
    EXPECT_EQ(rows[1]->valueKeyPath(), "zoom.controlPoint1");
    // The prefix has to reach the condition as well as the value paths, or the row would look for
    // the curve on the parent. 393216 is 0x60000 in decimal, the curve that uses the control
    // points.
    EXPECT_EQ(rows[1]->condition()->predicateFormat(), "zoom.curve == 393216");
    EXPECT_EQ(rows[2]->valueKeyPath(), "zoom.controlPoint2");
}

TEST(KSAnimationFactorySettings, TheSlowAnimationsSwitchStandsForAFactorAboveOne) {
    auto settings = KSAnimationFactorySettings::withDefaultValues();
    EXPECT_EQ(settings->valueForKey("slowAnimations"), Value(false));

    // The switch writes the factor: on stores 4, off stores 1.
    ASSERT_TRUE(settings->setValueForKey(Value(true), "slowAnimations"));
    EXPECT_EQ(settings->slowDownFactor(), 4.0);
    EXPECT_TRUE(settings->slowAnimations());

    ASSERT_TRUE(settings->setValueForKey(Value(false), "slowAnimations"));
    EXPECT_EQ(settings->slowDownFactor(), 1.0);
    EXPECT_FALSE(settings->slowAnimations());

    // In the other direction the switch is derived from the factor. 0.5 reads as off because it
    // speeds animations up, while 1.5 reads as on though it is not the 4 that the switch itself
    // would store.
    ASSERT_TRUE(settings->setValueForKey(Value(0.5), "slowDownFactor"));
    EXPECT_EQ(settings->valueForKey("slowAnimations"), Value(false));
    ASSERT_TRUE(settings->setValueForKey(Value(1.5), "slowDownFactor"));
    EXPECT_EQ(settings->valueForKey("slowAnimations"), Value(true));
    EXPECT_TRUE(settings->slowAnimations());

    // A string is refused, and the factor keeps the 1.5 set before.
    EXPECT_FALSE(settings->setValueForKey(Value("fast"), "slowAnimations"));
    EXPECT_EQ(settings->slowDownFactor(), 1.5);
}

TEST(KSAnimationFactorySettings, ArchivedValuesAreAppliedAsStored) {
    auto settings = KSAnimationFactorySettings::withDefaultValues();
    // The pair disagrees on purpose: setting the switch by key would store a factor of 4, and a
    // factor of 1 would turn the switch off. Restoring must do neither and keep both values as
    // archived.
    ASSERT_TRUE(settings->restoreFromArchiveDictionary(
        Value{{"slowAnimations", Value(true)}, {"slowDownFactor", Value(1.0)}}));

    EXPECT_TRUE(settings->slowAnimations());
    EXPECT_EQ(settings->slowDownFactor(), 1.0);
    EXPECT_FALSE(settings->isArchiveValue());
}

TEST(KSAnimationFactorySettings, TheSliderShowsTheFactorInStepsOfAFiftieth) {
    auto settings = KSAnimationFactorySettings::withDefaultValues();
    const auto module = KSAnimationFactorySettings::settingsControllerModule();
    EXPECT_EQ(module->title(), std::optional<std::string>("Control Center"));
    const auto slider = requiredRow(*module, "Slow Factor");
    // The pairs fit rounding to the nearest 0.05 with halves going up: 0.125 is 2.5 steps and
    // shows 0.15, 0.375 is 7.5 steps and shows 0.4, 2.51 is 50.2 steps and shows 2.5.
    for (auto [stored, shown] :
         std::vector<std::pair<double, double>>{{0.125, 0.15}, {0.375, 0.4}, {2.51, 2.5}, {4.0, 4.0}}) {
        SCOPED_TRACE(stored);
        settings->slowDownFactor = stored;
        EXPECT_DOUBLE_EQ(slider->displayedValue(settings).doubleValue(), shown);
    }
}

TEST(KSAnimationFactorySettings, TheGlobalSlowDownFollowsTheFactor) {
    // Set first: making the default settings already asks the platform what install this is.
    setPrototypingSwitches(true, true);
    auto archived = KSRootSettings::withDefaultValues();
    archived->animationSettings()->slowDownFactor = 2.0;
    // The archive must be written before the controller is fetched below: the factor of 2 expected
    // there comes from this file, not from the defaults.
    ASSERT_TRUE(archived->archiveToFileError(std::string(KSPrototypeController::kRootSettingsArchiveName)));

    auto controller = KSShellServices::current().settings().prototypeController();
    EXPECT_EQ(SWUIAnimationFactory::globalSlowDownFactor(), 2.0);

    // The change is made through the root by key path, and the test never touches the factory
    // itself. The global factor must move from 2 to the switch's 4 because the controller's
    // settings changed.
    ASSERT_TRUE(
        controller->rootSettings()->setValueForKeyPath(Value(true), "animationSettings.slowAnimations"));
    EXPECT_EQ(SWUIAnimationFactory::globalSlowDownFactor(), 4.0);
}

} // namespace
