#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"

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

    auto delayed = SWAnimationSettings::settingsWithDurationDelay(0.4, -0.1);
    EXPECT_DOUBLE_EQ(delayed->delay(), -0.1);

    auto eased = SWAnimationSettings::settingsWithDurationTimingFunction(
        0.4, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseOut));
    ASSERT_TRUE(eased->timingFunction().has_value());
    EXPECT_EQ(eased->timingFunction()->name, SWTimingFunctionName::EaseOut);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto bad = SWAnimationSettings::settingsWithDurationDelay(-1, nan);
    EXPECT_EQ(bad->duration(), 0);
    EXPECT_EQ(bad->delay(), 0);
}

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
    EXPECT_EQ(std::dynamic_pointer_cast<SWMutableAnimationSettings>(frozen), nullptr);
    EXPECT_TRUE(frozen->isEqual(*changed));

    changed->setTimingFunction(std::nullopt);
    EXPECT_FALSE(frozen->isEqual(*changed));
}

TEST(SWAnimationSettingsTests, DescriptionsNameEveryParameter) {
    auto settings = SWAnimationSettings::settingsWithDurationTimingFunction(
        0.3, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut));
    std::string text = settings->description();
    EXPECT_NE(text.find("; duration = 0.3; delay = 0; timingFunction = easeInEaseOut>"), std::string::npos) << text;
    EXPECT_EQ(SWTimingFunction::functionWithControlPoints({0.1, 0}, {0.2, 1}).description(),
              "custom({0.1, 0}, {0.2, 1})");

    SWSpringAnimationSettings spring(2, 1000, 500, 0.001);
    text = spring.description();
    for (const char* field : {"duration = ", "delay = 0", "mass = 2", "stiffness = 1000", "damping = 500",
                              "epsilon = 0.001", "initialVelocity = 0", "speed = 1"}) {
        EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
    }
}

TEST(SWSpringAnimationSettingsTests, SettlingTimeMatchesTheSlowestMode) {
    // Heavily overdamped: the motion is the slow exponential mode, whose
    // amplitude and rate follow from the roots of m r^2 + c r + k = 0.
    struct Case {
        double mass;
        double stiffness;
        double damping;
    };
    for (const Case& c : std::vector<Case>{{1, 1000, 500}, {2, 1000, 500}, {3, 1000, 500}}) {
        double root = std::sqrt(c.damping * c.damping - 4 * c.mass * c.stiffness);
        double slow = (-c.damping + root) / (2 * c.mass);
        double fast = (-c.damping - root) / (2 * c.mass);
        double slowAmplitude = 1 - (0 - slow) / (fast - slow);
        double expected = std::log(slowAmplitude / 0.001) / -slow;
        SWSpringAnimationSettings spring(c.mass, c.stiffness, c.damping, 0.001);
        EXPECT_NEAR(spring.duration(), expected, 1e-3) << c.mass;
    }
}

TEST(SWSpringAnimationSettingsTests, SettlingTimeSanity) {
    // Underdamped (ratio 0.1): the envelope e^(-t) reaches 0.001 near 6.9 s;
    // the last peak above it lies within one period before that.
    double underdamped = SWSpringAnimationSettings::settlingDurationForSpring(1, 100, 2, 0.001, 0);
    EXPECT_LE(underdamped, std::log(1000 * std::sqrt(1 + 1 / 99.0)) + 1e-6);
    EXPECT_GT(underdamped, std::log(1000.0) - 2 * std::numbers::pi / std::sqrt(99.0));

    // Critically damped: finite, and shorter than any slower spring.
    double critical = SWSpringAnimationSettings::settlingDurationForSpring(1, 100, 20, 0.001, 0);
    EXPECT_GT(critical, 0);
    EXPECT_LT(critical, SWSpringAnimationSettings::settlingDurationForSpring(1, 100, 40, 0.001, 0));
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
    EXPECT_DOUBLE_EQ(SWSpringAnimationSettings::settlingDurationForSpring(1, 1000, 500, 0, 0),
                     SWSpringAnimationSettings::settlingDurationForSpring(1, 1000, 500, 0.001, 0));
}

TEST(SWSpringAnimationSettingsTests, MutableSpringsRecomputeTheirDuration) {
    SWMutableSpringAnimationSettings spring(1, 1000, 500);
    double before = spring.duration();
    spring.setStiffness(4000);
    EXPECT_NE(spring.duration(), before);
    spring.setSpeed(2);
    EXPECT_DOUBLE_EQ(spring.duration(), spring.settlingDuration() / 2);

    std::shared_ptr<SWAnimationSettings> frozen = spring.copy();
    EXPECT_NE(std::dynamic_pointer_cast<SWSpringAnimationSettings>(frozen), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<SWMutableAnimationSettings>(frozen), nullptr);
    EXPECT_TRUE(frozen->isEqual(spring));
    EXPECT_DOUBLE_EQ(frozen->duration(), spring.duration());

    auto thawed = std::dynamic_pointer_cast<SWMutableSpringAnimationSettings>(frozen->mutableCopy());
    ASSERT_NE(thawed, nullptr);
    thawed->setDelay(0.2);
    EXPECT_FALSE(thawed->isEqual(*frozen));

    // A spring is never equal to a basic record of the same duration.
    auto basic = SWAnimationSettings::settingsWithDuration(spring.duration());
    EXPECT_FALSE(basic->isEqual(spring));
    EXPECT_FALSE(spring.isEqual(*basic));
}

} // namespace
