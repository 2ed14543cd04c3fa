/*
 * Checks what the kinds of rows accept as an entry, how they display a stored value, what
 * selecting them does and which building calls throw. The entry and text suites share small
 * factories that return a row maker instead of a row, so each case builds a fresh row while its
 * test runs. Rows hold no value of their own here: they read and write a settings tree, created by
 * the test, through a key path such as "fade.mass".
 */
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "knobworks/KWSRow.h"
#include "knobworks/KWSettingsController.h"
#include "knobworks/tests/KWSTestSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this function by argument-dependent lookup, so it has to stay outside the
// anonymous namespace below. A failed comparison then prints the value's description.
static void PrintTo(const Value& value, std::ostream* out) {
    *out << value.description();
}

namespace {

using RowMaker = std::function<std::shared_ptr<KWSRow>()>;

struct EntryCase {
    std::string name;
    // Called inside the test body, so filling the table at program start builds no rows.
    RowMaker makeRow;
    Value entered;
    // The value stored afterwards; nothing when the row refuses the entry.
    std::optional<Value> stored;
};

// GoogleTest uses this to print a parameter, giving the case's name instead of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const EntryCase& test) {
    return out << test.name;
}

RowMaker switchRow() {
    return [] { return KWSSwitchRow::rowWithTitleValueKeyPath("Enabled", "enabled"); };
}
// The minimum lies above zero so that a value brought to the bound differs from a plain 0: an
// entry of -1 is stored as 0.25.
RowMaker sliderRow() {
    return [] { return KWSSliderRow::rowWithTitleValueKeyPath("Alpha", "alpha")->minValueMaxValue(0.25, 1); };
}
RowMaker floatRow() {
    return [] { return KWSEditFloatRow::rowWithTitleValueKeyPath("Mass", "fade.mass")->betweenAnd(0, 10); };
}
RowMaker stringRow() {
    return [] { return KWSEditStringRow::rowWithTitleValueKeyPath("Name", "name"); };
}
// Values and titles pair by position, so 65536 is shown as "Ease In". The order also decides where
// a selection moves next.
RowMaker choiceRow() {
    return [] {
        return KWSChoiceRow::rowWithTitleValueKeyPath("Curve", "fade.curve")
            ->possibleValuesTitles({Value(0), Value(65536), Value(393216)},
                                   {"Ease In/Out", "Ease In", "Custom"});
    };
}
// Builds the base class itself, which shows a value but takes no entry.
RowMaker plainRow() {
    return [] { return KWSRow::rowWithTitleValueKeyPath("Alpha", "alpha"); };
}

class KWSRowEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(KWSRowEntryTest, TakesWhatTheKindOfRowTakes) {
    const EntryCase& test = GetParam();
    auto settings = TestRootSettings::withDefaultValues();
    std::shared_ptr<KWSRow> row = test.makeRow();
    // Read before the entry, because a refusal has to leave exactly this value in place.
    const Value before = row->value(settings);

    // The result and the value read back have to agree. In the float row "12" returns true and
    // reads back as 10.0, while "2.5kg" returns false and leaves the default mass of 1.0.
    EXPECT_EQ(row->commitEnteredValue(test.entered, settings), test.stored.has_value());
    EXPECT_EQ(row->value(settings), test.stored.value_or(before));
    // A refusal also has to leave a log record that names the row by its title.
    if (!test.stored) {
        EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Row \"" + row->title() + "\"").empty());
    }
}

// NaN is neither below a minimum nor above a maximum, so comparing with the bounds cannot bring it
// into range. It has to be refused both as an entry and as a bound.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Kinds differ in the types they take: the slider refuses the string "0.5", while the float field
// reads text, ignoring blanks around the number. "1e400" is beyond the range of a double and is
// refused as infinite instead of being brought to the maximum of 10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KWSRowEntryTest,
    ::testing::Values(EntryCase{"SwitchTakesABoolean", switchRow(), Value(true), Value(true)},
                      EntryCase{"SwitchTakesANumberAsABoolean", switchRow(), Value(2), Value(true)},
                      EntryCase{"SwitchRefusesAString", switchRow(), Value("yes"), std::nullopt},
                      EntryCase{"SliderTakesANumberInRange", sliderRow(), Value(0.5), Value(0.5)},
                      EntryCase{"SliderBringsAboveToTheMaximum", sliderRow(), Value(3), Value(1.0)},
                      EntryCase{"SliderBringsBelowToTheMinimum", sliderRow(), Value(-1), Value(0.25)},
                      EntryCase{"SliderRefusesAString", sliderRow(), Value("0.5"), std::nullopt},
                      EntryCase{"SliderRefusesNaN", sliderRow(), Value(kNaN), std::nullopt},
                      EntryCase{"FloatFieldReadsText", floatRow(), Value(" 2.5 "), Value(2.5)},
                      EntryCase{"FloatFieldTakesANumber", floatRow(), Value(7), Value(7.0)},
                      EntryCase{"FloatFieldBringsToTheBound", floatRow(), Value("12"), Value(10.0)},
                      EntryCase{"FloatFieldRefusesWords", floatRow(), Value("2.5kg"), std::nullopt},
                      EntryCase{"FloatFieldRefusesInfinity", floatRow(), Value("1e400"), std::nullopt},
                      EntryCase{"FloatFieldRefusesEmptyText", floatRow(), Value(""), std::nullopt},
                      EntryCase{"TextFieldTakesAString", stringRow(), Value("Fold"), Value("Fold")},
                      EntryCase{"TextFieldRefusesANumber", stringRow(), Value(5), std::nullopt},
                      // The list's own value is stored, so the stored type stays the setting's.
                      EntryCase{"ChoiceTakesAListedValue", choiceRow(), Value(393216.0), Value(393216ULL)},
                      EntryCase{"ChoiceRefusesAnUnlistedValue", choiceRow(), Value(1), std::nullopt},
                      EntryCase{"PlainRowEditsNothing", plainRow(), Value(0.5), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(KWSRowTest, ValidatorConvertsOrRefusesWhatTheRowTook) {
    auto settings = TestRootSettings::withDefaultValues();
    // Keeps the settings the validator was called with, to show that it received the edited object
    // and, later, that it was not called at all.
    std::shared_ptr<TKSettings> validated;
    // As a point field does: "{x, y}" becomes the point.
    auto row = KWSEditStringRow::rowWithTitleValueKeyPath("Point", "name")
                   ->valueValidator([&](const Value& value,
                                        const std::shared_ptr<TKSettings>& edited) -> std::optional<Value> {
                       // Recorded ahead of the decision, so a refusal by the validator still
                       // counts as a call.
                       validated = edited;
                       if (value.stringValue() == "refuse") {
                           return std::nullopt;
                       }
                       // The added mark shows that the validator's result is stored and not the
                       // entry: "Fold" becomes "Fold!".
                       return Value(value.stringValue() + "!");
                   });

    EXPECT_TRUE(row->commitEnteredValue(Value("Fold"), settings));
    EXPECT_EQ(settings->name(), "Fold!");
    EXPECT_EQ(validated, settings);

    // An empty result from the validator refuses the entry, and the name stored earlier stays.
    EXPECT_FALSE(row->commitEnteredValue(Value("refuse"), settings));
    EXPECT_EQ(settings->name(), "Fold!");
    // The row's own check comes first: a refused entry never reaches the validator.
    validated = nullptr;
    EXPECT_FALSE(row->commitEnteredValue(Value(3), settings));
    EXPECT_EQ(validated, nullptr);
}

struct TextCase {
    std::string name;
    std::function<std::shared_ptr<KWSRow>()> makeRow;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const TextCase& test) {
    return out << test.name;
}

class KWSRowTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(KWSRowTextTest, ShowsTheDisplayedValue) {
    auto settings = TestRootSettings::withDefaultValues();
    // Alpha is halfway between two steps of the 0.05 formatter, mass has more decimals than the
    // field shows by default, and curve is a listed value other than the first.
    settings->alpha = 0.975;
    settings->fade()->mass = 0.125;
    settings->fade()->curve = 65536;
    EXPECT_EQ(GetParam().makeRow()->displayedText(settings), GetParam().expected);
}

// The float field shows two decimals unless told otherwise, so 0.125, an exact tie, reads "0.12",
// and with four decimals "0.1250". An empty key path gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KWSRowTextTest,
    ::testing::Values(
        TextCase{"SwitchOff", switchRow(), "Off"}, TextCase{"SliderAsANumber", sliderRow(), "0.975"},
        TextCase{"SliderThroughItsFormatter",
                 [] {
                     // Rounds to steps of 0.05: 0.975 / 0.05 is 19.5, which rounds to 20 steps and
                     // shows as "1".
                     return sliderRow()()->valueFormatter([](const Value& value, const auto&) {
                         return Value(std::round(value.doubleValue() / 0.05) * 0.05);
                     });
                 },
                 "1"},
        TextCase{"FloatFieldWithDefaultPrecision", floatRow(), "0.12"},
        TextCase{"FloatFieldWithItsPrecision",
                 [] { return KWSEditFloatRow::rowWithTitleValueKeyPath("Mass", "fade.mass")->precision(4); },
                 "0.1250"},
        TextCase{"FloatFieldWithPrecisionZero",
                 [] { return KWSEditFloatRow::rowWithTitleValueKeyPath("Alpha", "alpha")->precision(0); },
                 "1"},
        TextCase{"ChoiceByTitle", choiceRow(), "Ease In"},
        TextCase{"ChoiceOfAnUnlistedValue",
                 [] {
                     // The list lacks the current 65536, so there is no title to show and the
                     // number itself appears.
                     return KWSChoiceRow::rowWithTitleValueKeyPath("Curve", "fade.curve")
                         ->possibleValuesTitles({Value(0)}, {"Ease In/Out"});
                 },
                 "65536"},
        TextCase{"TextFieldThroughItsFormatter",
                 [] {
                     return stringRow()()->valueFormatter([](const Value& value, const auto&) {
                         return Value("[" + value.stringValue() + "]");
                     });
                 },
                 "[Zoom]"},
        TextCase{"RowBoundToNothing", [] { return KWSRow::rowWithTitleValueKeyPath("Volume", ""); }, ""}),
    [](const auto& info) { return info.param.name; });

TEST(KWSRowTest, ChoiceSelectionMovesToTheNextValueAndWrapsAround) {
    auto settings = TestRootSettings::withDefaultValues();
    auto controller = std::make_shared<KWSettingsController>(settings);
    // The first call returns the maker, the second builds the row.
    std::shared_ptr<KWSRow> row = choiceRow()();
    std::vector<std::uint64_t> seen;
    // The curve starts at 0, the first listed value. Three selections visit 65536, 393216 and 0
    // again, and the fourth shows that stepping goes on after the wrap.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(row->performSelectionInController(*controller, settings));
        seen.push_back(settings->fade()->curve());
    }
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{65536, 393216, 0, 65536}));
}

// "enabled" gets no default and starts out false, so the first selection turns it on and the
// second off.
TEST(KWSRowTest, SwitchSelectionTurnsTheSwitchOver) {
    auto settings = TestRootSettings::withDefaultValues();
    auto controller = std::make_shared<KWSettingsController>(settings);
    std::shared_ptr<KWSRow> row = switchRow()();
    ASSERT_TRUE(row->performSelectionInController(*controller, settings));
    EXPECT_TRUE(settings->enabled());
    ASSERT_TRUE(row->performSelectionInController(*controller, settings));
    EXPECT_FALSE(settings->enabled());
}

// Mistakes in describing a row have to throw from the building call itself, before a table is
// shown. No settings are read here, so key paths such as "mass" need not exist in the root.
TEST(KWSRowTest, BuildingMisuseIsAProgrammingError) {
    auto slider = KWSSliderRow::rowWithTitleValueKeyPath("Alpha", "alpha");
    // Slider bounds have to be in order and finite.
    EXPECT_THROW(slider->minValueMaxValue(1, 0), InternalInconsistencyException);
    EXPECT_THROW(slider->minValueMaxValue(0, std::numeric_limits<double>::infinity()),
                 InternalInconsistencyException);
    auto field = KWSEditFloatRow::rowWithTitleValueKeyPath("Mass", "mass");
    EXPECT_THROW(field->precision(16), InternalInconsistencyException);
    EXPECT_THROW(field->betweenAnd(kNaN, 1), InternalInconsistencyException);
    // One value without a title breaks the pairing by position, so lists of unequal length are
    // refused.
    EXPECT_THROW(
        KWSChoiceRow::rowWithTitleValueKeyPath("Curve", "curve")->possibleValuesTitles({Value(0)}, {}),
        InternalInconsistencyException);
    // A button without an action is caught while it is built and not when it is first selected.
    EXPECT_THROW(KWSButtonRow::rowWithTitleAction("Go", nullptr), InternalInconsistencyException);
    EXPECT_THROW(KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Zoom", ""),
                 InternalInconsistencyException);
    EXPECT_THROW(KWSRowAction::actionWithHandler(nullptr), InternalInconsistencyException);
}

} // namespace
