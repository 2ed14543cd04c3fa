#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKAnimatableValue.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKAnimationGroup.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKMediaTiming.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKTransformInterpolation.h"
#include "toolkit/TKTransitionAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

static void PrintTo(const TKAnimatableValue& value, std::ostream* out) {
    *out << value.description();
}

namespace {

constexpr double kPi = 3.14159265358979323846;

double numberAt(const TKPropertyAnimation& animation, TimeInterval time, double model = 0, double base = 0) {
    std::optional<TKAnimatableValue> value = animation.valueAtTime(time, model, base);
    EXPECT_TRUE(value.has_value()) << "nothing shown at " << time;
    return value ? value->numberValue() : std::nan("");
}

void expectTransformNear(const Transform3D& actual, const Transform3D& expected, double tolerance = 1e-9) {
    const double* a = &actual.m11;
    const double* e = &expected.m11;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], e[i], tolerance)
            << "element " << i << " of " << actual.description() << ", expected " << expected.description();
    }
}

std::shared_ptr<TKBasicAnimation> opacityAnimation(double from, double to, TimeInterval duration) {
    auto animation = TKBasicAnimation::animationWithKeyPath("opacity");
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(duration);
    return animation;
}

class RecordingDelegate final : public TKAnimationDelegate {
public:
    void animationDidStart(const std::shared_ptr<TKAnimation>& animation) override {
        started.push_back(animation);
    }
    void animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished) override {
        stopped.push_back(animation);
        finishedFlags.push_back(finished);
    }

    std::vector<std::shared_ptr<TKAnimation>> started;
    std::vector<std::shared_ptr<TKAnimation>> stopped;
    std::vector<bool> finishedFlags;
};

} // namespace

// --- Hierarchical time

TEST(TKMediaTiming, LocalTimeIsParentTimeLessBeginTimesSpeedPlusOffset) {
    TKMediaTiming timing;
    timing.beginTime = 10;
    timing.speed = 2;
    timing.timeOffset = 0.5;
    EXPECT_DOUBLE_EQ(timing.localTimeForParentTime(11), 2.5);
    EXPECT_DOUBLE_EQ(*timing.parentTimeForLocalTime(2.5), 11);
}

TEST(TKMediaTiming, AFrozenLayerShowsItsTimeOffset) {
    TKMediaTiming layer;
    layer.beginTime = 100;
    layer.speed = 0;
    layer.timeOffset = 0.2;
    for (TimeInterval media : {0.0, 100.0, 250.0}) {
        EXPECT_DOUBLE_EQ(TKMediaTiming::localTimeForMediaTime({layer}, media), 0.2);
    }
    EXPECT_EQ(TKMediaTiming::mediaTimeForLocalTime({layer}, 0.4), std::nullopt);

    // An animation under it shows the state 0.2 s in.
    auto animation = opacityAnimation(0, 1, 0.4);
    EXPECT_DOUBLE_EQ(numberAt(*animation, TKMediaTiming::localTimeForMediaTime({layer}, 250)), 0.5);
}

TEST(TKMediaTiming, SpeedsMultiplyDownTheTree) {
    TKMediaTiming root;
    TKMediaTiming fast;
    fast.speed = 2;
    TKMediaTiming offset;
    offset.beginTime = 1;
    offset.timeOffset = 3;
    const std::vector<TKMediaTiming> chain = {root, fast, offset};
    // (((5 - 0) x 1) x 2 - 1) x 1 + 3
    EXPECT_DOUBLE_EQ(TKMediaTiming::localTimeForMediaTime(chain, 5), 12);
    EXPECT_DOUBLE_EQ(*TKMediaTiming::mediaTimeForLocalTime(chain, 12), 5);

    // Under a layer of speed 2 a 1 s animation takes half a second.
    auto animation = opacityAnimation(0, 1, 1);
    std::optional<TimeInterval> end = TKMediaTiming::mediaTimeForLocalTime({fast}, animation->endTime());
    EXPECT_DOUBLE_EQ(*end, 0.5);
}

// A layer stepped to 50 % of a 0.4 s animation, then run on from there.
class SteppedLayerTest : public ::testing::Test {
protected:
    static constexpr TimeInterval kStepTime = 50;

    SteppedLayerTest() {
        // Stepping starts: the layer's time stops at 0, where the animation
        // was added, then is set to half of its duration.
        layer.beginTime = 40;
        layer.speed = 0;
        layer.timeOffset = 0.4 * 0.5;
    }

    double opacityAtMediaTime(TimeInterval media) const {
        return numberAt(*animation, TKMediaTiming::localTimeForMediaTime({layer}, media));
    }

    TKMediaTiming layer;
    std::shared_ptr<TKBasicAnimation> animation = opacityAnimation(0, 1, 0.4);
};

TEST_F(SteppedLayerTest, FinishingBackwardTakesAsLongAsTheWayThere) {
    EXPECT_DOUBLE_EQ(opacityAtMediaTime(kStepTime), 0.5);
    // Running backward from the stepped instant.
    layer.beginTime = kStepTime;
    layer.speed = -1;
    std::optional<TimeInterval> start = TKMediaTiming::mediaTimeForLocalTime({layer}, 0);
    EXPECT_NEAR(*start - kStepTime, 0.2, 1e-9);
    EXPECT_NEAR(opacityAtMediaTime(kStepTime + 0.1), 0.25, 1e-9);
    EXPECT_NEAR(opacityAtMediaTime(kStepTime + 0.2 - 1e-9), 0, 1e-8);
}

TEST_F(SteppedLayerTest, FinishingBackwardByDrivingTheOffsetDownTakesAsLong) {
    // A frame callback lowers the offset linearly over duration x percentage.
    const double percentage = 0.5;
    const TimeInterval backwardDuration = 0.4 * percentage;
    TimeInterval elapsed = 0;
    while (layer.timeOffset > 1.1920928955078125e-07) {
        elapsed += 1.0 / 60;
        layer.timeOffset = 0.4 * std::max(0.0, percentage * (1 - elapsed / backwardDuration));
        EXPECT_NEAR(opacityAtMediaTime(kStepTime + elapsed), layer.timeOffset / 0.4, 1e-12);
    }
    EXPECT_NEAR(elapsed, 0.2, 1.0 / 60);
    EXPECT_NEAR(opacityAtMediaTime(kStepTime + elapsed), 0, 1e-12);
}

TEST_F(SteppedLayerTest, FinishingForwardRunsOnFromTheStep) {
    layer.beginTime = kStepTime;
    layer.speed = 1;
    std::optional<TimeInterval> end = TKMediaTiming::mediaTimeForLocalTime({layer}, animation->endTime());
    EXPECT_NEAR(*end - kStepTime, 0.2, 1e-9);
    EXPECT_NEAR(opacityAtMediaTime(kStepTime + 0.1), 0.75, 1e-9);
}

// --- An animation's own timing

TEST(TKMediaTiming, RepeatsAndAutoreversesIterations) {
    TKMediaTiming blink;
    blink.duration = 0.1;
    blink.repeatCount = 2;
    blink.autoreverses = true;
    blink.fillMode = TKMediaTimingFillMode::Forwards;
    EXPECT_DOUBLE_EQ(blink.activeDuration(), 0.4);

    struct Case {
        TimeInterval time;
        double iteration;
        double progress;
        bool reversed;
        TKMediaTimingPhase phase;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, false, TKMediaTimingPhase::Active},      {0.05, 0, 0.5, false, TKMediaTimingPhase::Active},
        {0.1, 0, 1, false, TKMediaTimingPhase::Active},    {0.15, 0, 0.5, true, TKMediaTimingPhase::Active},
        {0.25, 1, 0.5, false, TKMediaTimingPhase::Active}, {0.35, 1, 0.5, true, TKMediaTimingPhase::Active},
        {0.4, 1, 0, true, TKMediaTimingPhase::After},      {9, 1, 0, true, TKMediaTimingPhase::After},
    };
    for (const Case& c : cases) {
        TKMediaTimingSample sample = blink.sampleAtLocalTime(c.time);
        EXPECT_EQ(sample.phase, c.phase) << c.time;
        EXPECT_TRUE(sample.isShown) << c.time;
        EXPECT_DOUBLE_EQ(sample.iteration, c.iteration) << c.time;
        EXPECT_NEAR(sample.progress, c.progress, 1e-12) << c.time;
        EXPECT_EQ(sample.isReversed, c.reversed) << c.time;
    }
}

TEST(TKMediaTiming, ActiveDurationTable) {
    struct Case {
        TimeInterval duration;
        float repeatCount;
        TimeInterval repeatDuration;
        bool autoreverses;
        TimeInterval active;
    };
    const double forever = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {0.3, 0, 0, false, 0.3}, {0.3, 0, 0, true, 0.6},    {0.3, 2.5, 0, false, 0.75},
        {0.3, 2, 0, true, 1.2},  {0.3, 3, 0.5, false, 0.5}, {0.3, HUGE_VALF, 0, false, forever},
        {0, 3, 0, false, 0},     {-1, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        TKMediaTiming timing;
        timing.duration = c.duration;
        timing.repeatCount = c.repeatCount;
        timing.repeatDuration = c.repeatDuration;
        timing.autoreverses = c.autoreverses;
        if (std::isinf(c.active)) {
            EXPECT_EQ(timing.activeDuration(), c.active) << c.duration << " x " << c.repeatCount;
        } else {
            EXPECT_NEAR(timing.activeDuration(), c.active, 1e-12) << c.duration << " x " << c.repeatCount;
        }
    }
}

TEST(TKMediaTiming, AFractionalRepeatEndsPartWay) {
    TKMediaTiming timing;
    timing.duration = 1;
    timing.repeatCount = 1.5;
    timing.fillMode = TKMediaTimingFillMode::Forwards;
    TKMediaTimingSample end = timing.sampleAtLocalTime(2);
    EXPECT_EQ(end.phase, TKMediaTimingPhase::After);
    EXPECT_DOUBLE_EQ(end.iteration, 1);
    EXPECT_DOUBLE_EQ(end.progress, 0.5);
}

TEST(TKMediaTiming, FillModesDecideWhatShowsOutsideTheActiveInterval) {
    struct Case {
        TKMediaTimingFillMode mode;
        bool shownBefore;
        bool shownAfter;
    };
    const std::vector<Case> cases = {
        {TKMediaTimingFillMode::Removed, false, false},
        {TKMediaTimingFillMode::Forwards, false, true},
        {TKMediaTimingFillMode::Backwards, true, false},
        {TKMediaTimingFillMode::Both, true, true},
    };
    for (const Case& c : cases) {
        auto animation = opacityAnimation(0.2, 0.8, 1);
        animation->setBeginTime(5);
        animation->setFillMode(c.mode);
        std::optional<TKAnimatableValue> before = animation->valueAtTime(4, 1.0, 1.0);
        std::optional<TKAnimatableValue> after = animation->valueAtTime(6, 1.0, 1.0);
        EXPECT_EQ(before.has_value(), c.shownBefore) << static_cast<int>(c.mode);
        EXPECT_EQ(after.has_value(), c.shownAfter) << static_cast<int>(c.mode);
        if (before) {
            EXPECT_DOUBLE_EQ(before->numberValue(), 0.2);
        }
        if (after) {
            EXPECT_DOUBLE_EQ(after->numberValue(), 0.8);
        }
        EXPECT_DOUBLE_EQ(numberAt(*animation, 5.5), 0.5);
    }
}

TEST(TKMediaTiming, EndTimeFollowsTheDirectionOfTime) {
    TKMediaTiming timing;
    timing.beginTime = 2;
    timing.duration = 1;
    EXPECT_DOUBLE_EQ(timing.endTime(), 3);
    timing.speed = 0.5;
    EXPECT_DOUBLE_EQ(timing.endTime(), 4);
    // Backwards from its end: it leaves at its start.
    timing.speed = -1;
    timing.timeOffset = 1;
    EXPECT_DOUBLE_EQ(timing.endTime(), 3);
    timing.speed = 0;
    EXPECT_TRUE(std::isinf(timing.endTime()));
    timing.speed = 1;
    timing.repeatCount = HUGE_VALF;
    EXPECT_TRUE(std::isinf(timing.endTime()));
}

TEST(TKAnimation, ADurationThatIsNotPositiveIsTheDefault) {
    auto animation = TKBasicAnimation::animationWithKeyPath("opacity");
    EXPECT_DOUBLE_EQ(animation->effectiveDuration(), TKAnimation::kDefaultDuration);
    animation->setBeginTime(1);
    EXPECT_DOUBLE_EQ(animation->endTime(), 1.25);
    animation->setDuration(0.6);
    EXPECT_DOUBLE_EQ(animation->endTime(), 1.6);
}

// --- Values

TEST(TKBasicAnimation, EaseOutValueAtHalfTimeFollowsItsCurve) {
    auto animation = opacityAnimation(0, 1, 0.4);
    auto easeOut = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseOut);
    animation->setTimingFunction(easeOut);
    EXPECT_DOUBLE_EQ(numberAt(*animation, 0.2), easeOut->solve(0.5));
    EXPECT_GT(numberAt(*animation, 0.2), 0.5);
}

TEST(TKBasicAnimation, FromToAndByCombine) {
    const TKAnimatableValue none;
    const double model = 100;
    const double base = 40;
    struct Case {
        const char* name;
        TKAnimatableValue from;
        TKAnimatableValue to;
        TKAnimatableValue by;
        bool additive;
        double start;
        double end;
    };
    const std::vector<Case> cases = {
        {"from and to", 10.0, 20.0, none, false, 10, 20},
        {"from and by", 10.0, none, 5.0, false, 10, 15},
        {"by and to", none, 20.0, 5.0, false, 15, 20},
        {"from only", 10.0, none, none, false, 10, model},
        {"to only", none, 20.0, none, false, base, 20},
        {"by only", none, none, 5.0, false, base, base + 5},
        {"none", none, none, none, false, base, model},
        {"additive from and to", 10.0, 20.0, none, true, base + 10, base + 20},
        {"additive by only", none, none, 5.0, true, base, base + 5},
        {"additive to only", none, 20.0, none, true, base, base + 20},
        {"additive from only", 10.0, none, none, true, base + 10, base},
    };
    for (const Case& c : cases) {
        auto animation = TKBasicAnimation::animationWithKeyPath("position.x");
        animation->setFromValue(c.from);
        animation->setToValue(c.to);
        animation->setByValue(c.by);
        animation->setAdditive(c.additive);
        animation->setDuration(1);
        animation->setFillMode(TKMediaTimingFillMode::Forwards);
        EXPECT_DOUBLE_EQ(numberAt(*animation, 0, model, base), c.start) << c.name;
        EXPECT_DOUBLE_EQ(numberAt(*animation, 0.5, model, base), (c.start + c.end) / 2) << c.name;
        EXPECT_DOUBLE_EQ(numberAt(*animation, 1, model, base), c.end) << c.name;
    }
}

TEST(TKBasicAnimation, AnswersOnlyForItsKeyPath) {
    auto animation = opacityAnimation(0, 1, 1);
    EXPECT_EQ(animation->animatedKeyPaths(), std::vector<std::string>{"opacity"});
    EXPECT_EQ(animation->valueForKeyPathAtTime("position", 0.5, 1.0, 1.0), std::nullopt);
}

TEST(TKBasicAnimation, AnAdditiveTurnByValueFunctionSpinsInPlace) {
    auto animation = TKBasicAnimation::animationWithKeyPath("transform");
    animation->setValueFunction(TKValueFunction::RotateZ);
    animation->setFromValue(0.0);
    animation->setToValue(2 * kPi);
    animation->setAdditive(true);
    animation->setDuration(1);
    const Transform3D moved = Transform3D::makeTranslation(30, 40, 0);
    std::optional<TKAnimatableValue> half = animation->valueAtTime(0.5, moved, moved);
    // A half turn about the layer's own centre, then the model's move.
    expectTransformNear(half->transformValue(), Transform3D::makeRotation(kPi, 0, 0, 1).concat(moved));
    std::optional<TKAnimatableValue> quarter = animation->valueAtTime(0.25, moved, moved);
    expectTransformNear(quarter->transformValue(), Transform3D::makeRotation(kPi / 2, 0, 0, 1).concat(moved));
}

TEST(TKKeyframeAnimation, KeyTimesAndSegmentTimingFunctions) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath("opacity");
    animation->setValues({0.0, 10.0, 30.0});
    animation->setKeyTimes({0, 0.25, 1});
    auto easeIn = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseIn);
    animation->setTimingFunctions({nullptr, easeIn});
    animation->setDuration(2);
    animation->setFillMode(TKMediaTimingFillMode::Forwards);
    EXPECT_DOUBLE_EQ(numberAt(*animation, 0), 0);
    EXPECT_DOUBLE_EQ(numberAt(*animation, 0.25), 5); // linear first segment
    EXPECT_DOUBLE_EQ(numberAt(*animation, 0.5), 10); // the second key time
    EXPECT_DOUBLE_EQ(numberAt(*animation, 1.25), 10 + 20 * easeIn->solve(0.5));
    EXPECT_DOUBLE_EQ(numberAt(*animation, 2), 30);
}

TEST(TKKeyframeAnimation, KeyTimesDefaultToEvenSpacing) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath("transform");
    animation->setValues(
        {Transform3D::identity(), Transform3D::makeScale(0.98, 0.98, 1), Transform3D::identity()});
    EXPECT_EQ(animation->effectiveKeyTimes(), (std::vector<double>{0, 0.5, 1}));
    // Key times that do not fit are not used.
    for (const std::vector<double>& unusable :
         std::vector<std::vector<double>>{{0, 1}, {0, 0.7, 0.5}, {0, 0.5, 1.5}, {-0.1, 0.5, 1}}) {
        animation->setKeyTimes(unusable);
        EXPECT_EQ(animation->effectiveKeyTimes(), (std::vector<double>{0, 0.5, 1}));
    }
    animation->setDuration(1);
    std::optional<TKAnimatableValue> middle = animation->valueAtTime(0.5, Transform3D(), Transform3D());
    expectTransformNear(middle->transformValue(), Transform3D::makeScale(0.98, 0.98, 1));
}

TEST(TKKeyframeAnimation, DiscreteValuesHoldUntilTheNextKeyTime) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath("opacity");
    animation->setValues({1.0, 2.0, 3.0, 4.0});
    animation->setCalculationMode(TKKeyframeCalculationMode::Discrete);
    animation->setDuration(1);
    animation->setFillMode(TKMediaTimingFillMode::Forwards);
    EXPECT_EQ(animation->effectiveKeyTimes(), (std::vector<double>{0, 0.25, 0.5, 0.75}));
    const std::vector<std::pair<TimeInterval, double>> expected = {{0, 1},   {0.24, 1}, {0.25, 2},
                                                                   {0.6, 3}, {0.9, 4},  {1, 4}};
    for (auto [time, value] : expected) {
        EXPECT_DOUBLE_EQ(numberAt(*animation, time), value) << time;
    }
}

TEST(TKKeyframeAnimation, PacedValuesMoveAtOneSpeed) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath("position");
    animation->setValues({Point{0, 0}, Point{30, 40}, Point{30, 90}});
    animation->setKeyTimes({0, 0.9, 1});
    animation->setCalculationMode(TKKeyframeCalculationMode::Paced);
    EXPECT_EQ(animation->effectiveKeyTimes(), (std::vector<double>{0, 0.5, 1}));
    animation->setDuration(1);
    std::optional<TKAnimatableValue> quarter = animation->valueAtTime(0.25, Point{}, Point{});
    EXPECT_EQ(quarter->pointValue(), (Point{15, 20}));
}

TEST(TKKeyframeAnimation, AnAdditiveJitterLaysOffsetsOnThePosition) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath("position");
    animation->setValues({Point{-1, 0}, Point{0, -1}, Point{-1, 0}});
    animation->setAdditive(true);
    animation->setDuration(0.25);
    animation->setRepeatCount(std::numeric_limits<float>::max());
    std::optional<TKAnimatableValue> value = animation->valueAtTime(1000.125, Point{}, Point{100, 200});
    EXPECT_EQ(value->pointValue(), (Point{100, 199}));
}

TEST(TKKeyframeAnimation, WithoutValuesItChangesNothing) {
    auto animation = TKKeyframeAnimation::animationWithKeyPath("opacity");
    EXPECT_EQ(animation->valueAtTime(0.1, 1.0, 1.0), std::nullopt);
    animation->setValues({0.5});
    EXPECT_DOUBLE_EQ(numberAt(*animation, 0.1), 0.5);
}

TEST(TKAnimationGroup, ChildrenRunInTheGroupsTimeAndAreClipped) {
    auto fade = opacityAnimation(0, 1, 2);
    fade->setFillMode(TKMediaTimingFillMode::Forwards);
    auto late = TKBasicAnimation::animationWithKeyPath("position.x");
    late->setFromValue(0.0);
    late->setToValue(10.0);
    late->setDuration(0.5);
    late->setBeginTime(0.5);
    auto group = TKAnimationGroup::animation();
    group->setAnimations({fade, late});
    group->setDuration(1);
    group->setBeginTime(10);
    EXPECT_EQ(group->animatedKeyPaths(), (std::vector<std::string>{"opacity", "position.x"}));

    EXPECT_DOUBLE_EQ(group->valueForKeyPathAtTime("opacity", 10.5, 1.0, 1.0)->numberValue(), 0.25);
    EXPECT_EQ(group->valueForKeyPathAtTime("position.x", 10.25, 0.0, 0.0), std::nullopt);
    EXPECT_DOUBLE_EQ(group->valueForKeyPathAtTime("position.x", 10.75, 0.0, 0.0)->numberValue(), 5);
    // The 2 s fade ends with the 1 s group, half way.
    EXPECT_EQ(group->valueForKeyPathAtTime("opacity", 11, 1.0, 1.0), std::nullopt);
    group->setFillMode(TKMediaTimingFillMode::Forwards);
    EXPECT_DOUBLE_EQ(group->valueForKeyPathAtTime("opacity", 12, 1.0, 1.0)->numberValue(), 0.5);
    EXPECT_EQ(group->valueForKeyPathAtTime("position.x", 12, 0.0, 0.0), std::nullopt);
}

TEST(TKAnimationGroup, ChildrenOnOneKeyBuildOnEachOther) {
    auto move = TKBasicAnimation::animationWithKeyPath("position.x");
    move->setToValue(100.0);
    move->setDuration(1);
    auto nudge = TKBasicAnimation::animationWithKeyPath("position.x");
    nudge->setByValue(10.0);
    nudge->setAdditive(true);
    nudge->setDuration(1);
    auto group = TKAnimationGroup::animation();
    group->setAnimations({move, nudge});
    group->setDuration(1);
    // 50 of the way from 0 to 100, then 5 more.
    EXPECT_DOUBLE_EQ(group->valueForKeyPathAtTime("position.x", 0.5, 100.0, 0.0)->numberValue(), 55);
}

TEST(TKAnimationGroup, CopiesItsChildren) {
    auto fade = opacityAnimation(0, 1, 1);
    auto group = TKAnimationGroup::animation();
    group->setAnimations({fade});
    group->setDuration(1);
    auto copy = std::dynamic_pointer_cast<TKAnimationGroup>(group->copy());
    ASSERT_EQ(copy->animations().size(), 1u);
    EXPECT_NE(copy->animations()[0], fade);
    fade->setToValue(0.0);
    EXPECT_DOUBLE_EQ(copy->valueForKeyPathAtTime("opacity", 0.5, 1.0, 1.0)->numberValue(), 0.5);
}

TEST(TKTransitionAnimation, GivesTheFadeFraction) {
    auto fade = TKTransitionAnimation::animation();
    EXPECT_EQ(fade->type(), "fade");
    fade->setDuration(0.4);
    fade->setBeginTime(1);
    auto easeInEaseOut = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseInEaseOut);
    fade->setTimingFunction(easeInEaseOut);
    EXPECT_EQ(fade->curvedProgressAtTime(0.9), std::nullopt);
    EXPECT_NEAR(*fade->curvedProgressAtTime(1.1), easeInEaseOut->solve(0.25), 1e-12);
    EXPECT_EQ(fade->curvedProgressAtTime(1.5), std::nullopt);
    EXPECT_TRUE(fade->animatedKeyPaths().empty());
}

// --- Delegate and copies

TEST(TKAnimation, TellsItsDelegateOfStartAndStopOnce) {
    auto delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<TKAnimation> animation = opacityAnimation(0, 1, 1);
    animation->setDelegate(delegate);
    animation->_notifyDidStart();
    animation->_notifyDidStart();
    animation->_notifyDidStop(false);
    animation->_notifyDidStop(true);
    ASSERT_EQ(delegate->started.size(), 1u);
    EXPECT_EQ(delegate->started[0], animation);
    EXPECT_EQ(delegate->finishedFlags, std::vector<bool>{false});
    EXPECT_TRUE(animation->_didStop());
}

TEST(TKAnimation, ACopyKeepsTheSettingsButNotTheNotifications) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto original = opacityAnimation(0, 1, 0.3);
    original->setTimingFunction(TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseOut));
    original->setRemovedOnCompletion(false);
    original->setDelegate(delegate);
    original->_notifyDidStop(true);

    std::shared_ptr<TKAnimation> copy = original->copy();
    auto basic = std::dynamic_pointer_cast<TKBasicAnimation>(copy);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->keyPath(), "opacity");
    EXPECT_EQ(basic->toValue(), TKAnimatableValue(1.0));
    EXPECT_DOUBLE_EQ(basic->duration(), 0.3);
    EXPECT_EQ(basic->timingFunction(), original->timingFunction());
    EXPECT_FALSE(basic->isRemovedOnCompletion());
    EXPECT_FALSE(basic->_didStop());
    copy->_notifyDidStop(true);
    ASSERT_EQ(delegate->stopped.size(), 2u);
    EXPECT_EQ(delegate->stopped[1], copy);
}

TEST(TKAnimation, AGoneDelegateIsNotAnError) {
    auto animation = opacityAnimation(0, 1, 1);
    animation->setDelegate(std::make_shared<RecordingDelegate>());
    animation->_notifyDidStart();
    animation->_notifyDidStop(true);
    EXPECT_TRUE(animation->_didStop());
}

TEST(TKAnimation, DescribesItself) {
    auto animation = opacityAnimation(0, 1, 0.3);
    std::string description = animation->description();
    EXPECT_NE(description.find("<TKBasicAnimation: 0x"), std::string::npos) << description;
    EXPECT_NE(description.find("keyPath = opacity"), std::string::npos) << description;
    EXPECT_NE(description.find("duration = 0.3"), std::string::npos) << description;
    EXPECT_NE(description.find("toValue = 1"), std::string::npos) << description;
}

// --- Animatable values

TEST(TKAnimatableValue, InterpolatesComponentwise) {
    EXPECT_EQ(TKAnimatableValue::interpolate(Point{0, 10}, Point{10, 30}, 0.25),
              TKAnimatableValue(Point{2.5, 15}));
    EXPECT_EQ(TKAnimatableValue::interpolate(Size{0, 10}, Size{10, 30}, 0.5), TKAnimatableValue(Size{5, 20}));
    EXPECT_EQ(TKAnimatableValue::interpolate(Rect::make(0, 0, 10, 10), Rect::make(10, 20, 30, 40), 0.5),
              TKAnimatableValue(Rect::make(5, 10, 20, 25)));
    // Past the end, as a spring overshoots.
    EXPECT_EQ(TKAnimatableValue::interpolate(0.0, 10.0, 1.2), TKAnimatableValue(12.0));
}

TEST(TKAnimatableValue, InterpolatesColoursAndTakesNoColourAsClear) {
    auto red = TKColor::withRedGreenBlueAlpha(1, 0, 0, 1);
    auto blue = TKColor::withRedGreenBlueAlpha(0, 0, 1, 1);
    EXPECT_EQ(TKAnimatableValue::interpolate(red, blue, 0.5),
              TKAnimatableValue(TKColor::withRedGreenBlueAlpha(0.5, 0, 0.5, 1)));
    std::shared_ptr<const TKColor> none;
    EXPECT_EQ(TKAnimatableValue::interpolate(none, red, 0.5),
              TKAnimatableValue(TKColor::withRedGreenBlueAlpha(0.5, 0, 0, 0.5)));
}

TEST(TKAnimatableValue, DiscreteValuesJumpAtTheEnd) {
    auto hidden = TKAnimatableValue::withBool(true);
    auto shown = TKAnimatableValue::withBool(false);
    EXPECT_EQ(TKAnimatableValue::interpolate(hidden, shown, 0.99), hidden);
    EXPECT_EQ(TKAnimatableValue::interpolate(hidden, shown, 1), shown);
    // Values of different kinds cannot meet half way either.
    EXPECT_EQ(TKAnimatableValue::interpolate(1.0, Point{1, 1}, 0.5), TKAnimatableValue(1.0));
    auto oldContents = std::make_shared<Object>();
    auto newContents = std::make_shared<Object>();
    EXPECT_EQ(TKAnimatableValue::interpolate(TKAnimatableValue::withContents(oldContents),
                                             TKAnimatableValue::withContents(newContents), 0.5)
                  .contentsValue(),
              oldContents);
}

TEST(TKAnimatableValue, AddAndSubtractUndoEachOther) {
    const std::vector<std::pair<TKAnimatableValue, TKAnimatableValue>> pairs = {
        {3.0, 4.5},
        {Point{1, 2}, Point{-3, 5}},
        {Size{1, 2}, Size{3, 4}},
        {Rect::make(1, 2, 3, 4), Rect::make(5, 6, 7, 8)},
    };
    for (const auto& [value, delta] : pairs) {
        EXPECT_EQ(TKAnimatableValue::subtract(TKAnimatableValue::add(value, delta), delta), value)
            << value.description();
        EXPECT_EQ(TKAnimatableValue::add(value, value.zero()), value) << value.description();
    }
    const Transform3D base = Transform3D::makeTranslation(10, 0, 0);
    const Transform3D delta = Transform3D::makeRotation(0.3, 0, 0, 1).concat(Transform3D::makeScale(2, 2, 1));
    TKAnimatableValue sum = TKAnimatableValue::add(base, delta);
    expectTransformNear(sum.transformValue(), delta.concat(base));
    expectTransformNear(TKAnimatableValue::subtract(sum, delta).transformValue(), base);
    // A flattening delta cannot be taken back off.
    const TKAnimatableValue flat = Transform3D::makeScale(0, 1, 1);
    EXPECT_EQ(TKAnimatableValue::subtract(base, flat), TKAnimatableValue(base));
}

TEST(TKAnimatableValue, ComparesDescribesAndRefusesTheWrongKind) {
    EXPECT_EQ(TKAnimatableValue(), TKAnimatableValue());
    EXPECT_NE(TKAnimatableValue(1.0), TKAnimatableValue::withBool(true));
    EXPECT_EQ(TKAnimatableValue(TKColor::blackColor()), TKAnimatableValue(TKColor::withWhiteAlpha(0, 1)));
    EXPECT_EQ(TKAnimatableValue(0.5).description(), "0.5");
    EXPECT_EQ(TKAnimatableValue(Point{1, 2}).description(), "{1, 2}");
    EXPECT_EQ(TKAnimatableValue::withBool(false).description(), "NO");
    EXPECT_EQ(TKAnimatableValue(std::shared_ptr<const TKColor>()).description(), "(null)");
    EXPECT_EQ(TKAnimatableValue().description(), "(none)");
    EXPECT_THROW(TKAnimatableValue(1.0).pointValue(), InternalInconsistencyException);
}

// --- Transforms

TEST(TKTransformInterpolation, AQuarterTurnPassesThroughAnEighthTurn) {
    Transform3D quarter = Transform3D::makeRotation(kPi / 2, 0, 0, 1);
    expectTransformNear(TKInterpolateTransform(Transform3D::identity(), quarter, 0.5),
                        Transform3D::makeRotation(kPi / 4, 0, 0, 1));
    Transform3D tilted = Transform3D::makeRotation(kPi / 3, 1, 1, 0);
    expectTransformNear(TKInterpolateTransform(Transform3D::identity(), tilted, 0.5),
                        Transform3D::makeRotation(kPi / 6, 1, 1, 0));
}

TEST(TKTransformInterpolation, ScalesAndMovesInterpolateLinearly) {
    Transform3D from = Transform3D::makeScale(1, 1, 1).concat(Transform3D::makeTranslation(0, 0, 0));
    Transform3D to = Transform3D::makeScale(3, 2, 1).concat(Transform3D::makeTranslation(20, -10, 4));
    expectTransformNear(TKInterpolateTransform(from, to, 0.5),
                        Transform3D::makeScale(2, 1.5, 1).concat(Transform3D::makeTranslation(10, -5, 2)));
    // To nothing, which cannot be taken apart: element by element.
    expectTransformNear(
        TKInterpolateTransform(Transform3D::identity(), Transform3D::makeScale(0, 0, 1), 0.25),
        Transform3D::makeScale(0.75, 0.75, 1));
    // A flip in x stays a flip in x.
    expectTransformNear(
        TKInterpolateTransform(Transform3D::identity(), Transform3D::makeScale(-1, 1, 1), 0.25),
        Transform3D::makeScale(0.5, 1, 1));
}

TEST(TKTransformInterpolation, EndsComeBackFromTheirParts) {
    Transform3D perspective;
    perspective.m34 = -1.0 / 500;
    Transform3D skew;
    skew.m21 = 0.4;
    const std::vector<Transform3D> transforms = {
        Transform3D::makeRotation(0.7, 0.2, 1, 0.3).concat(Transform3D::makeTranslation(5, 6, 7)),
        Transform3D::makeScale(-2, 0.5, 3).concat(Transform3D::makeRotation(2.5, 0, 0, 1)),
        skew.concat(Transform3D::makeRotation(kPi, 0, 1, 0)),
        Transform3D::makeRotation(0.4, 0, 1, 0)
            .concat(perspective)
            .concat(Transform3D::makeTranslation(1, 2, 3)),
    };
    for (const Transform3D& from : transforms) {
        for (const Transform3D& to : transforms) {
            expectTransformNear(TKInterpolateTransform(from, to, 0), from, 1e-9);
            expectTransformNear(TKInterpolateTransform(from, to, 1), to, 1e-9);
        }
        std::optional<Transform3D> inverse = TKInvertTransform(from);
        ASSERT_TRUE(inverse.has_value());
        expectTransformNear(from.concat(*inverse), Transform3D::identity(), 1e-12);
    }
}
