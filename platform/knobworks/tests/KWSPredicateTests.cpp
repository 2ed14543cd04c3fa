/*
 * Checks predicates built from format strings and from blocks: parsed comparisons are evaluated
 * against a prepared TestRootSettings, described back as text, and malformed formats have to throw
 * while being built. The two parameterized suites take their cases from tables, so a new
 * comparison or a new malformed format is one more table entry. No state passes between tests,
 * since the ones that evaluate build their own settings.
 */
#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSPredicate.h"
#include "knobworks/tests/KWSTestSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EvaluationCase {
    std::string format;
    std::vector<Value> arguments;
    bool expected;
};

class KWSPredicateEvaluationTest : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(KWSPredicateEvaluationTest, ComparesTheValueAtTheKeyPath) {
    auto settings = TestRootSettings::withDefaultValues();
    // The table's expected results follow from these four values and from the default name "Zoom".
    // Changing one means rechecking the entries that read it.
    settings->enabled = true;
    settings->alpha = 0.5;
    settings->fade()->animationType = 1;
    settings->fade()->curve = 393216;

    const EvaluationCase& test = GetParam();
    auto predicate = KWSPredicate::predicateWithFormat(test.format, test.arguments);
    // The predicate's own text joins the failure message, so a report shows the comparison as it
    // was parsed, with its arguments filled in.
    EXPECT_EQ(predicate->evaluateWithObject(*settings), test.expected) << predicate->predicateFormat();
}

// Alpha is exactly 0.5, which puts ">= 0.5" (true) and "< 0.5" (false) right on the boundary. Both
// 0.5 and 0.25 are exact in binary, so the equality cases need no tolerance.
INSTANTIATE_TEST_SUITE_P(
    Formats, KWSPredicateEvaluationTest,
    ::testing::Values(
        EvaluationCase{"enabled == YES", {}, true}, EvaluationCase{"enabled == NO", {}, false},
        EvaluationCase{"enabled = TRUE", {}, true}, EvaluationCase{"enabled != 0", {}, true},
        // An unsigned curve meets a signed literal: equal by value.
        EvaluationCase{"%K == %d", {Value("fade.curve"), Value(393216)}, true},
        EvaluationCase{"%K == %d", {Value("fade.curve"), Value(196608)}, false},
        EvaluationCase{"fade.animationType == %d", {Value(1)}, true},
        EvaluationCase{"fade.animationType <> 1", {}, false}, EvaluationCase{"alpha > 0.25", {}, true},
        EvaluationCase{"alpha >= 0.5", {}, true}, EvaluationCase{"alpha < 0.5", {}, false},
        EvaluationCase{"alpha <= %f", {Value(0.5)}, true}, EvaluationCase{"alpha == %@", {Value(0.5)}, true},
        EvaluationCase{"name == 'Zoom'", {}, true}, EvaluationCase{"name != \"Zoom\"", {}, false},
        EvaluationCase{"name > 'Alpha'", {}, true},
        // Values that do not order are never less or greater, only unequal.
        EvaluationCase{"name < 1", {}, false}, EvaluationCase{"name != 1", {}, true},
        // A key path that names nothing reads as null.
        EvaluationCase{"nothing == nil", {}, true}, EvaluationCase{"nothing == 0", {}, false}));

TEST(KWSPredicateTest, DescribesItselfWithItsArgumentsFilledIn) {
    // Arguments pair with placeholders from left to right: %K takes "curve" and is written as a
    // bare key path, %d takes the number.
    EXPECT_EQ(
        KWSPredicate::predicateWithFormat("%K == %d", {Value("curve"), Value(393216)})->predicateFormat(),
        "curve == 393216");
    // A single-quoted literal comes back in double quotes, so the text need not equal the format
    // it came from.
    EXPECT_EQ(KWSPredicate::predicateWithFormat("name != 'x'")->predicateFormat(), "name != \"x\"");
    // YES stays a word and does not become 1. Describing reads no object, so the key path need not
    // exist in the test tree.
    EXPECT_EQ(KWSPredicate::predicateWithFormat("useSphelGesture == YES")->predicateFormat(),
              "useSphelGesture == YES");
}

TEST(KWSPredicateTest, BlockPredicatesAskTheBlock) {
    auto settings = TestRootSettings::withDefaultValues();
    auto predicate = KWSPredicate::predicateWithBlock(
        [](const TKSettings& object) { return object.valueForKey("alpha").doubleValue() == 1.0; });
    // One predicate is asked twice, with alpha at its default 1.0 and then at 0.3, so the block
    // has to run again on the current value.
    EXPECT_TRUE(predicate->evaluateWithObject(*settings));
    settings->alpha = 0.3;
    EXPECT_FALSE(predicate->evaluateWithObject(*settings));
}

struct MalformedCase {
    std::string format;
    std::vector<Value> arguments;
};

class KWSPredicateMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(KWSPredicateMalformedTest, IsAProgrammingError) {
    // The exception comes from building the predicate; no settings object is involved.
    EXPECT_THROW(KWSPredicate::predicateWithFormat(GetParam().format, GetParam().arguments),
                 InternalInconsistencyException);
}

// Besides incomplete comparisons, the table covers a second comparison joined by AND, an unclosed
// quote, a number running into a letter, a key path with a leading digit or an empty part, and
// arguments that are absent, of the wrong type or left over.
INSTANTIATE_TEST_SUITE_P(Formats, KWSPredicateMalformedTest,
                         ::testing::Values(MalformedCase{"", {}}, MalformedCase{"== 1", {}},
                                           MalformedCase{"alpha ==", {}}, MalformedCase{"alpha ~ 1", {}},
                                           MalformedCase{"alpha == 1 AND enabled == YES", {}},
                                           MalformedCase{"alpha == 'open", {}},
                                           MalformedCase{"alpha == 1x", {}}, MalformedCase{"1alpha == 1", {}},
                                           MalformedCase{"fade..mass == 1", {}}, MalformedCase{"%K == 1", {}},
                                           MalformedCase{"%K == 1", {Value(3)}},
                                           MalformedCase{"alpha == %d", {Value("one")}},
                                           MalformedCase{"alpha == %d", {Value(1), Value(2)}},
                                           MalformedCase{"alpha == %q", {Value(1)}}));

} // namespace
