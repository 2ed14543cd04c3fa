/*
 * Tests the value semantics of animation settings and the arithmetic that gives a spring its
 * duration. Basic records carry a duration, delay and curve; spring records derive their duration
 * from mass, stiffness, damping, epsilon and speed. Expected times come from closed formulas or
 * from TKSpringSolver, so the settings are checked against something other than themselves. The
 * rule behind many of the cases is that a spring damped beyond 2 * sqrt(stiffness * mass) is timed
 * with that critical value, while the record still reports and compares the damping it was given.
 */
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "toolkit/TKSpringSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SWAnimationSettingsTests, FactoriesFillDurationDelayAndCurve) {
    auto plain = SWAnimationSettings::settingsWithDuration(0.35);
    EXPECT_DOUBLE_EQ(plain->duration(), 0.35);
    EXPECT_DOUBLE_EQ(plain->delay(), 0);
    EXPECT_FALSE(plain->timingFunction().has_value());

    // A negative delay is legal and kept as given, unlike a negative duration.
    auto delayed = SWAnimationSettings::settingsWithDurationDelay(0.4, -0.1);
    EXPECT_DOUBLE_EQ(delayed->delay(), -0.1);

    auto eased = SWAnimationSettings::settingsWithDurationTimingFunction(
        0.4, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseOut));
    ASSERT_TRUE(eased->timingFunction().has_value());
    EXPECT_EQ(eased->timingFunction()->name, SWTimingFunctionName::EaseOut);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Unusable numbers become 0 instead of being stored: the duration of -1 and the NaN delay both
    // end there.
    auto bad = SWAnimationSettings::settingsWithDurationDelay(-1, nan);
    EXPECT_EQ(bad->duration(), 0);
    EXPECT_EQ(bad->delay(), 0);
}

// Follows one record through a mutable copy and back. Equality has to hold in both directions
// between the mutable and the plain class, with equal hashes, and each copy must be independent of
// its source.
TEST(SWAnimationSettingsTests, CopiesKeepTheKindAndCompareByValue) {
    auto settings = SWAnimationSettings::settingsWithDurationTimingFunction(
        0.3, SWTimingFunction::functionWithControlPoints({0.1, 0}, {0.2, 1}));
    std::shared_ptr<SWMutableAnimationSettings> changed = settings->mutableCopy();
    EXPECT_TRUE(changed->isEqual(*settings));
    EXPECT_TRUE(settings->isEqual(*changed));
    EXPECT_EQ(changed->hash(), settings->hash());

    changed->setDuration(0.5);
    EXPECT_FALSE(changed->isEqual(*settings));
    EXPECT_DOUBLE_EQ(settings->duration(), 0.3);
    std::shared_ptr<SWAnimationSettings> frozen = changed->copy();
    // `copy` of a mutable record gives the plain class, so holders of the copy cannot change it by
    // casting.
    EXPECT_EQ(std::dynamic_pointer_cast<SWMutableAnimationSettings>(frozen), nullptr);
    EXPECT_TRUE(frozen->isEqual(*changed));

    // The frozen copy still has the curve, so the two must now differ.
    changed->setTimingFunction(std::nullopt);
    EXPECT_FALSE(frozen->isEqual(*changed));
}

TEST(SWAnimationSettingsTests, DescriptionsNameEveryParameter) {
    auto settings = SWAnimationSettings::settingsWithDurationTimingFunction(
        0.3, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut));
    std::string text = settings->description();
    // Matches from the first separator to the closing bracket, which fixes the order of the fields
    // but leaves the start of the text open.
    EXPECT_NE(text.find("; duration = 0.3; delay = 0; timingFunction = easeInEaseOut>"), std::string::npos) << text;
    EXPECT_EQ(SWTimingFunction::functionWithControlPoints({0.1, 0}, {0.2, 1}).description(),
              "custom({0.1, 0}, {0.2, 1})");

    SWSpringAnimationSettings spring(2, 1000, 500, 0.001);
    text = spring.description();
    // The duration is computed, so just its label is looked for; the other fields are checked with
    // their values.
    for (const char* field : {"duration = ", "delay = 0", "mass = 2", "stiffness = 1000", "damping = 500",
                              "epsilon = 0.001", "initialVelocity = 0", "speed = 1"}) {
        EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
    }
}

// The distance from rest of a critically damped spring released at rest:
// (1 + w t) e^(-w t), w = sqrt(stiffness / mass).
double criticallyDampedDisplacement(double mass, double stiffness, double t) {
    // For mass 2 and stiffness 600, omega is sqrt(300), about 17.32. At t = 0.533 the product is
    // about 9.23, and 10.23 * e^(-9.23) is about 0.001.
    const double omega = std::sqrt(stiffness / mass);
    return (1 + omega * t) * std::exp(-omega * t);
}

TEST(SWSpringAnimationSettingsTests, SpringsDampedPastCriticalSettleAsCriticallyDamped) {
    // Heavily overdamped records, as the shell's tunings are, settle when a
    // critically damped spring of their mass and stiffness reaches epsilon.
    struct Case {
        double mass;
        double stiffness;
        double damping;
        double epsilon;
    };
    for (const Case& c : std::vector<Case>{
             {2, 600, 700, 0.001}, {15, 600, 700, 0.001}, {1, 1000, 500, 0.001}, {20, 1000, 2000, 0.04}}) {
        // For the first case this is 2 * sqrt(1200), about 69.3, roughly a tenth of the damping of
        // 700 it is given.
        const double critical = 2 * std::sqrt(c.stiffness * c.mass);
        EXPECT_DOUBLE_EQ(SWSpringAnimationSettings::runningDampingForSpring(c.mass, c.stiffness, c.damping), critical)
            << c.mass;
        SWSpringAnimationSettings spring(c.mass, c.stiffness, c.damping, c.epsilon);
        // Puts the duration back into the formula: at the moment of settling, the displacement
        // left must be epsilon.
        EXPECT_NEAR(criticallyDampedDisplacement(c.mass, c.stiffness, spring.duration()), c.epsilon, 1e-6) << c.mass;
        EXPECT_DOUBLE_EQ(spring.duration(), SWSpringAnimationSettings::settlingDurationForSpring(
                                                c.mass, c.stiffness, critical, c.epsilon, 0))
            << c.mass;
    }
    // The unlock icons' spring: some 0.53 s, not 8 s.
    EXPECT_NEAR(SWSpringAnimationSettings(2, 600, 700, 0.001).duration(), 0.533, 0.001);
}

// With omega = sqrt(250), about 15.8, the critically damped time is 9.23 / 15.8, about 0.584 s,
// inside the tolerance of 0.01.
TEST(SWSpringAnimationSettingsTests, ATuningThatNamesItsDurationBesideItsSpringSettlesInThatDuration) {
    // The shell's one tuning that carries both: the switcher's dosido, a
    // spring of mass 4, stiffness 1000 and damping 500 given as 0.58 s. Run
    // critically damped it settles in that time; as the physical spring,
    // eight times slower.
    EXPECT_NEAR(SWSpringAnimationSettings(4, 1000, 500, 0.001).duration(), 0.58, 0.01);
    // The solver takes the damping of 500 as it is. The slower of its two decay rates is about
    // 2.03 per second, and ln(1000) / 2.03 is about 3.4 s.
    EXPECT_GT(TKSpringSolver(4, 1000, 500, 0).settlingDuration(0.001), 3.0);
}

TEST(SWSpringAnimationSettingsTests, SpringsUpToCriticalDampingKeepTheirOwn) {
    // Critical damping for mass 1 and stiffness 100 is 20, so the last value tests the boundary
    // itself.
    for (const double damping : {2.0, 10.0, 20.0}) {
        EXPECT_EQ(SWSpringAnimationSettings::runningDampingForSpring(1, 100, damping), damping);
        EXPECT_DOUBLE_EQ(SWSpringAnimationSettings::settlingDurationForSpring(1, 100, damping, 0.001, 0.5),
                         TKSpringSolver(1, 100, damping, 0.5).settlingDuration(0.001))
            << damping;
    }
    // Parameters a spring cannot run with come back as they are.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The critical formula gives 0 for a mass of 0, so without a check of the parameters the
    // damping of 50 would be cut to 0; a stiffness of -100 would put a negative number under the
    // root.
    EXPECT_EQ(SWSpringAnimationSettings::runningDampingForSpring(0, 100, 50), 50);
    EXPECT_EQ(SWSpringAnimationSettings::runningDampingForSpring(1, -100, 50), 50);
    // NaN never compares equal, not even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(SWSpringAnimationSettings::runningDampingForSpring(1, 100, nan)));
}

// Both dampings lie above the critical 69.3, so the durations agree, while the getter,
// description, equality and hash go by the value given.
TEST(SWSpringAnimationSettingsTests, TheRecordKeepsTheDampingItWasGiven) {
    SWSpringAnimationSettings tuned(2, 600, 700);
    SWSpringAnimationSettings heavier(2, 600, 900);
    EXPECT_EQ(tuned.damping(), 700);
    EXPECT_NE(tuned.description().find("damping = 700"), std::string::npos) << tuned.description();
    // They run alike, and are still two different records.
    EXPECT_DOUBLE_EQ(tuned.duration(), heavier.duration());
    EXPECT_FALSE(tuned.isEqual(heavier));
    EXPECT_NE(tuned.hash(), heavier.hash());

    SWMutableSpringAnimationSettings fast(tuned);
    fast.setSpeed(2);
    // Speed divides the settling time: about 0.533 s becomes 0.267 s.
    EXPECT_DOUBLE_EQ(fast.duration(), tuned.duration() / 2);
    fast.setDamping(20);
    // A damping of 20 is below critical, so the decay rate is 20 / (2 * 2) = 5 per second. That
    // takes about 1.4 s to reach 0.001, or 0.7 s at speed 2.
    EXPECT_GT(fast.duration(), tuned.duration() / 2) << "underdamped now: it rings on";
}

TEST(SWSpringAnimationSettingsTests, SettlingTimeSanity) {
    // Underdamped (ratio 0.1): the envelope e^(-t) reaches 0.001 near 6.9 s;
    // the last peak above it lies within one period before that.
    double underdamped = SWSpringAnimationSettings::settlingDurationForSpring(1, 100, 2, 0.001, 0);
    // The square root is the amplitude of the envelope, about 1.005, which puts the upper bound
    // near 6.91 s. One period is about 0.63 s, so the lower bound is near 6.28 s.
    EXPECT_LE(underdamped, std::log(1000 * std::sqrt(1 + 1 / 99.0)) + 1e-6);
    EXPECT_GT(underdamped, std::log(1000.0) - 2 * std::numbers::pi / std::sqrt(99.0));

    // Critically damped: finite, and shorter than a ringing spring.
    double critical = SWSpringAnimationSettings::settlingDurationForSpring(1, 100, 20, 0.001, 0);
    EXPECT_GT(critical, 0);
    EXPECT_LT(critical, underdamped);

    // A stiffer spring settles sooner; a looser epsilon sooner still.
    double soft = SWSpringAnimationSettings::settlingDurationForSpring(1, 300, 30, 0.001, 0);
    double stiff = SWSpringAnimationSettings::settlingDurationForSpring(1, 1200, 60, 0.001, 0);
    EXPECT_LT(stiff, soft);
    EXPECT_LT(SWSpringAnimationSettings::settlingDurationForSpring(1, 300, 30, 0.01, 0), soft);

    // Springs that never settle end at once; an unset epsilon takes the default.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(SWSpringAnimationSettings::settlingDurationForSpring(bad, 100, 10, 0.001, 0), 0) << bad;
        EXPECT_EQ(SWSpringAnimationSettings::settlingDurationForSpring(1, bad, 10, 0.001, 0), 0) << bad;
        EXPECT_EQ(SWSpringAnimationSettings::settlingDurationForSpring(1, 100, bad, 0.001, 0), 0) << bad;
    }
    // An epsilon of 0 could never be reached by a decaying motion, so it stands for 0.001.
    EXPECT_DOUBLE_EQ(SWSpringAnimationSettings::settlingDurationForSpring(1, 1000, 500, 0, 0),
                     SWSpringAnimationSettings::settlingDurationForSpring(1, 1000, 500, 0.001, 0));
}

// A mutable spring's duration must follow each setter. Both stiffnesses leave the damping of 500
// above critical, so going from 1000 to 4000 doubles omega and takes the time from about 0.29 s to
// 0.15 s.
TEST(SWSpringAnimationSettingsTests, MutableSpringsRecomputeTheirDuration) {
    SWMutableSpringAnimationSettings spring(1, 1000, 500);
    double before = spring.duration();
    spring.setStiffness(4000);
    EXPECT_NE(spring.duration(), before);
    spring.setSpeed(2);
    // `settlingDuration` leaves speed out; `duration` is that time divided by speed.
    EXPECT_DOUBLE_EQ(spring.duration(), spring.settlingDuration() / 2);

    std::shared_ptr<SWAnimationSettings> frozen = spring.copy();
    // Copying through the base interface must keep the spring kind and drop mutability, so both
    // casts are checked.
    EXPECT_NE(std::dynamic_pointer_cast<SWSpringAnimationSettings>(frozen), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<SWMutableAnimationSettings>(frozen), nullptr);
    EXPECT_TRUE(frozen->isEqual(spring));
    EXPECT_DOUBLE_EQ(frozen->duration(), spring.duration());

    // The mutable copy is asked for through a base pointer and must still come back as a spring,
    // or the spring parameters would be lost.
    auto thawed = std::dynamic_pointer_cast<SWMutableSpringAnimationSettings>(frozen->mutableCopy());
    ASSERT_NE(thawed, nullptr);
    thawed->setDelay(0.2);
    EXPECT_FALSE(thawed->isEqual(*frozen));

    // A spring is never equal to a basic record of the same duration.
    auto basic = SWAnimationSettings::settingsWithDuration(spring.duration());
    // Asked from both sides, because a basic record that compared only the fields it knows would
    // find its duration and delay equal here.
    EXPECT_FALSE(basic->isEqual(spring));
    EXPECT_FALSE(spring.isEqual(*basic));
}

} // namespace
