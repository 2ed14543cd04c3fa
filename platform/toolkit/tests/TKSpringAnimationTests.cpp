/*
 * Checks the spring solver against the equation of motion, and the spring animation against the
 * solver. The solver gives the distance still to go, from 1 at the start towards 0, and the
 * animation turns this into a value between its two ends. Most tests build a 0 to 100 animation
 * with `springFrom0To100` and read it with `valueAt`, so a value is 100 times the progress. The
 * settling duration ties the parts together: it stands in for a duration that was not set, and it
 * must follow the spring's parameters.
 */
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKSpringAnimation.h"
#include "toolkit/TKSpringSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct Spring {
    double mass;
    double stiffness;
    double damping;
    double velocity;
};

// Under-, critically and overdamped, with and without a push.
const std::vector<Spring>& springs() {
    // The damping ratio, c / (2 * sqrt(k * m)), sorts them: {1, 100, 10} gives 10 / 20 = 0.5,
    // damping 2 gives 0.1, damping 20 exactly 1 and damping 40 gives 2. {2, 300, 400} is far
    // overdamped at about 8.2, and {1.2, 1200, 12} swings long at about 0.16.
    static const std::vector<Spring> all = {
        {1, 100, 10, 0},  {1, 100, 2, 0},  {1, 100, 20, 0},  {1, 100, 40, 0},
        {2, 300, 400, 0}, {1, 100, 10, 5}, {1, 100, 20, -3}, {1.2, 1200, 12, 0},
    };
    return all;
}

std::shared_ptr<TKSpringAnimation> springFrom0To100(const Spring& spring) {
    auto animation = TKSpringAnimation::animationWithKeyPath("position.x");
    animation->setMass(spring.mass);
    animation->setStiffness(spring.stiffness);
    animation->setDamping(spring.damping);
    animation->setInitialVelocity(spring.velocity);
    animation->setFromValue(0.0);
    animation->setToValue(100.0);
    // Filling forwards lets a test read the animation after its end and still get the final value.
    animation->setFillMode(TKMediaTimingFillMode::Forwards);
    return animation;
}

double valueAt(const TKSpringAnimation& animation, TimeInterval time) {
    // Both 100.0 arguments equal the end value set in `springFrom0To100`, so this helper fits
    // animations built there.
    return animation.valueAtTime(time, 100.0, 100.0)->numberValue();
}

} // namespace

TEST(TKSpringSolver, TheMotionSolvesTheSpringEquation) {
    // m x'' + c x' + k x = 0, checked by central differences, from x(0) = 1
    // and x'(0) = -v0.
    const double h = 1e-4;
    for (const Spring& s : springs()) {
        TKSpringSolver solver(s.mass, s.stiffness, s.damping, s.velocity);
        EXPECT_DOUBLE_EQ(solver.displacementAtTime(0), 1);
        // This needs the solver to carry on smoothly before time zero. Were -h clamped to 0, a
        // velocity of 5 would show a slope near -2.5 instead of -5.
        double slope0 = (solver.displacementAtTime(h) - solver.displacementAtTime(-h)) / (2 * h);
        EXPECT_NEAR(slope0, -s.velocity, 1e-4) << s.damping;
        for (double t : {0.05, 0.2, 0.7}) {
            double x = solver.displacementAtTime(t);
            double slope = (solver.displacementAtTime(t + h) - solver.displacementAtTime(t - h)) / (2 * h);
            double curvature =
                (solver.displacementAtTime(t + h) - 2 * x + solver.displacementAtTime(t - h)) / (h * h);
            EXPECT_NEAR(s.mass * curvature + s.damping * slope + s.stiffness * x, 0, 1e-3)
                << s.mass << "/" << s.stiffness << "/" << s.damping << " at " << t;
        }
    }
}

TEST(TKSpringAnimation, DefaultsAndDurationIsTheSettlingTime) {
    TKSpringAnimation animation;
    EXPECT_EQ(animation.mass(), 1);
    EXPECT_EQ(animation.stiffness(), 100);
    EXPECT_EQ(animation.damping(), 10);
    EXPECT_EQ(animation.initialVelocity(), 0);
    EXPECT_GT(animation.settlingDuration(), 0.5);
    EXPECT_DOUBLE_EQ(animation.effectiveDuration(), animation.settlingDuration());
    animation.setBeginTime(3);
    EXPECT_DOUBLE_EQ(animation.endTime(), 3 + animation.settlingDuration());
    // Until here no duration was set, so the settling time served; an explicit one takes over,
    // even when the spring has not settled by then.
    animation.setDuration(0.86);
    EXPECT_DOUBLE_EQ(animation.effectiveDuration(), 0.86);
}

TEST(TKSpringAnimation, SettlesAtItsSettlingDuration) {
    // The solver's tolerance is for a distance of 1, while the values here span 100.
    const double epsilon = TKSpringSolver::kDefaultEpsilon * 100;
    for (const Spring& s : springs()) {
        auto animation = springFrom0To100(s);
        const TimeInterval settling = animation->settlingDuration();
        ASSERT_GT(settling, 0);
        EXPECT_NEAR(valueAt(*animation, 0), 0, 1e-9);
        // Still outside just before, inside from then on.
        EXPECT_GE(std::fabs(valueAt(*animation, settling - 1e-6) - 100), epsilon * (1 - 1e-6))
            << s.mass << "/" << s.stiffness << "/" << s.damping;
        // Takes about 400 samples over two more settling times, because an underdamped spring can
        // cross the target and swing out again: the settling time has to be the last crossing of
        // the tolerance, not the first. The solver is asked directly, since the animation itself
        // has ended by then.
        for (TimeInterval t = settling; t < 3 * settling; t += settling / 200) {
            EXPECT_LT(std::fabs(animation->solver().displacementAtTime(t)), TKSpringSolver::kDefaultEpsilon)
                << s.damping << " at " << t;
        }
        EXPECT_LT(std::fabs(valueAt(*animation, 10 * settling) - 100), epsilon);
    }
}

TEST(TKSpringAnimation, OvershootsOnlyWhenUnderdamped) {
    auto maximum = [](const TKSpringAnimation& animation) {
        double highest = 0;
        for (TimeInterval t = 0; t < animation.settlingDuration(); t += 0.001) {
            highest = std::max(highest, valueAt(animation, t));
        }
        return highest;
    };
    // At a damping ratio of 0.5 the peak overshoot is exp(-pi * 0.5 / sqrt(0.75)), about 16 %, so
    // the highest value is near 116.
    EXPECT_GT(maximum(*springFrom0To100({1, 100, 10, 0})), 110);
    EXPECT_LE(maximum(*springFrom0To100({1, 100, 20, 0})), 100);
    EXPECT_LE(maximum(*springFrom0To100({1, 100, 40, 0})), 100);
}

TEST(TKSpringAnimation, APushMovesItFasterAtFirst) {
    auto still = springFrom0To100({1, 100, 20, 0});
    auto pushed = springFrom0To100({1, 100, 20, 8});
    // With critical damping the distance left is (1 + (10 - v) * t) * exp(-10 * t). At 0.05 the
    // still spring has reached about 9, the pushed one about 33.
    EXPECT_GT(valueAt(*pushed, 0.05), valueAt(*still, 0.05));
}

TEST(TKSpringAnimation, ATimingFunctionWarpsTheSpringsTime) {
    auto animation = springFrom0To100({1.2, 1200, 12, 0});
    animation->setDuration(0.86);
    auto curve = TKMediaTimingFunction::functionWithControlPoints(0.0498, 0.002, 0.6638, 1.0);
    animation->setTimingFunction(curve);
    const double t = 0.3;
    // Time is scaled to the 0 to 1 range of the curve, bent there, then scaled back to seconds
    // before the spring is asked. The set duration of 0.86 is the scale, not the settling time.
    EXPECT_DOUBLE_EQ(valueAt(*animation, t),
                     100 * animation->solver().progressAtTime(curve->solve(t / 0.86) * 0.86));
}

TEST(TKSpringAnimation, ASpringThatCannotSettleEndsAtOnce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Without mass, with negative stiffness, or with no damping to end the swing, there is no time
    // at which the spring comes to rest. The NaN case matters because comparisons such as < are
    // false for it, so it can slip past a plain range check.
    for (const Spring& s :
         std::vector<Spring>{{0, 100, 10, 0}, {1, -5, 10, 0}, {1, 100, 0, 0}, {1, 100, 10, nan}}) {
        auto animation = springFrom0To100(s);
        EXPECT_EQ(animation->settlingDuration(), 0);
        EXPECT_EQ(animation->activeDuration(), 0);
        EXPECT_DOUBLE_EQ(valueAt(*animation, 0), 100);
    }
}

TEST(TKSpringAnimation, ACopyKeepsTheSpring) {
    // All four numbers differ from the defaults 1, 100, 10 and 0, so a parameter lost in the copy
    // cannot pass unnoticed.
    auto animation = springFrom0To100({2, 300, 400, 1});
    auto copy = std::dynamic_pointer_cast<TKSpringAnimation>(animation->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mass(), 2);
    EXPECT_EQ(copy->stiffness(), 300);
    EXPECT_EQ(copy->damping(), 400);
    EXPECT_EQ(copy->initialVelocity(), 1);
    EXPECT_DOUBLE_EQ(copy->settlingDuration(), animation->settlingDuration());
    EXPECT_DOUBLE_EQ(valueAt(*copy, 0.1), valueAt(*animation, 0.1));
}

// The settling time is found when asked, so it must follow every change of the spring after it.
TEST(TKSpringAnimation, TheSettlingTimeFollowsAChangeMadeAfterItWasRead) {
    auto animation = springFrom0To100({1, 100, 10, 0});
    // Reading before the change is the point: a value remembered here would come back stale after
    // `setDamping`.
    const TimeInterval loose = animation->settlingDuration();
    EXPECT_DOUBLE_EQ(loose, TKSpringSolver(1, 100, 10, 0).settlingDuration());
    animation->setDamping(20);
    EXPECT_DOUBLE_EQ(animation->settlingDuration(), TKSpringSolver(1, 100, 20, 0).settlingDuration());
    EXPECT_NE(animation->settlingDuration(), loose);
    EXPECT_DOUBLE_EQ(animation->effectiveDuration(), animation->settlingDuration());
}
