/*
 * Fades a view's alpha through the animation factory and checks what reaches the layer and the
 * completion block. A test starts the change, lets the run loop commit it with runUntilIdle,
 * advances time by hand and then reads the recorded calls. The slow-down factor is static state of
 * the factory, so once set it applies to the animations that follow in the same test, including
 * those of factories made earlier.
 */
#include "dispatch/RunLoop.h"
#include "sillwork/SWMutableSpringAnimationSettings.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAnimationHistory.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKSpringAnimation.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Keeps one entry per call, so comparing with {true} checks both that the block ran once and that
// it was told the animation finished. The block captures this object's address, so the object must
// stay in place until the animation is over.
struct Completions {
    std::vector<bool> calls;
    SWUIAnimationFactory::Completion block() {
        return [this](bool finished) { calls.push_back(finished); };
    }
};

std::shared_ptr<TKView> makeView() {
    return std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
}

// Runs a fade with `factory` and answers when (after the commit) it completed.
TimeInterval completionTimeOfFade(const std::shared_ptr<SWUIAnimationFactory>& factory) {
    auto view = makeView();
    Completions completions;
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, [&] { view->setAlpha(0); },
                                                              completions.block());
    // The commit happens here, before counting starts, so the elapsed time leaves it out.
    RunLoop::runUntilIdle();
    TimeInterval elapsed = 0;
    // Ten seconds is the limit for a completion that never comes; the expectation below then fails
    // instead of the loop hanging. The answer is a whole number of 0.01 steps, so a duration
    // between two steps reads up to 0.01 too long.
    while (completions.calls.empty() && elapsed < 10) {
        RunLoop::advance(0.01);
        elapsed += 0.01;
    }
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    return elapsed;
}

} // namespace

TEST(SWUIAnimationFactory, NilFactoryChangesAndCompletesAtOnce) {
    auto view = makeView();
    Completions completions;
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(nullptr, [&] { view->setAlpha(0); },
                                                              completions.block());
    // No run loop turn comes before this check, so the completion must have been called inside the
    // animate call itself.
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_EQ(SWUIAnimationFactory::factoryWithSettings(nullptr), nullptr);
}

TEST(SWUIAnimationFactory, RunsForItsDurationAfterItsDelay) {
    // 0.3 is 30 steps, and the tolerance covers only the rounding of the repeated additions: one
    // step late would read 0.31 and fail.
    EXPECT_NEAR(completionTimeOfFade(SWUIAnimationFactory::factoryWithDuration(0.3)), 0.3, 1e-6);
    EXPECT_NEAR(completionTimeOfFade(SWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
                    0.3, 0.2, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseOut))),
                0.5, 1e-6);
}

TEST(SWUIAnimationFactory, GlobalSlowDownFactorStretchesBasicAndSpringAnimations) {
    auto basic = SWUIAnimationFactory::factoryWithDurationDelayTimingFunction(0.3, 0.1, std::nullopt);
    auto spring = SWUIAnimationFactory::factoryWithSettings(std::make_shared<SWSpringAnimationSettings>(1, 300, 30));
    const TimeInterval springDuration = spring->settings()->duration();
    // Both factories exist before the factor is set, so the checks below also show that it is
    // applied when the effective settings are asked for, not when a factory is made.
    SWUIAnimationFactory::setGlobalSlowDownFactor(3);
    EXPECT_NEAR(basic->effectiveSettings()->duration(), 0.9, 1e-9);
    EXPECT_NEAR(basic->effectiveSettings()->delay(), 0.3, 1e-9);
    // Delay and duration are both stretched: 0.1 * 3 + 0.3 * 3 = 1.2.
    EXPECT_NEAR(completionTimeOfFade(basic), 1.2, 1e-6);
    // A spring's duration need not be a multiple of 0.01, hence a tolerance of one step and a
    // little more.
    EXPECT_NEAR(completionTimeOfFade(spring), 3 * springDuration, 0.011);
}

TEST(SWUIAnimationFactory, RefusesASlowDownFactorThatIsNotPositive) {
    SWUIAnimationFactory::setGlobalSlowDownFactor(2);
    SWUIAnimationFactory::setGlobalSlowDownFactor(0);
    SWUIAnimationFactory::setGlobalSlowDownFactor(-1);
    EXPECT_EQ(SWUIAnimationFactory::globalSlowDownFactor(), 2);
}

TEST(SWUIAnimationFactory, SpringSettingsCompleteAtTheirSettlingTime) {
    // Critical damping for this mass and stiffness is 2 * sqrt(500 * 2), about 63.2. With 40 the
    // spring is underdamped, and its damping is exported unchanged.
    auto settings = std::make_shared<SWSpringAnimationSettings>(2, 500, 40);
    auto exported = std::dynamic_pointer_cast<TKSpringAnimation>(SWUIAnimationFactory::animationForSettings(*settings));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->mass(), 2);
    EXPECT_EQ(exported->stiffness(), 500);
    EXPECT_EQ(exported->damping(), 40);
    EXPECT_NEAR(completionTimeOfFade(SWUIAnimationFactory::factoryWithSettings(settings)), settings->duration(), 0.011);
}

// A tuned spring damped far past critical runs critically damped: the
// animation the factory makes eases the value in as (1 + w t) e^(-w t) and
// completes when the settings say, speed and slow-down factor included.
TEST(SWUIAnimationFactory, OverdampedSpringSettingsRunCriticallyDamped) {
    struct Case {
        float speed;
        double slowDownFactor;
    };
    // The plain case, then double speed (half the duration), then a slow-down factor of 3 (three
    // times the duration).
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 1}, {1, 3}}) {
        SWUIAnimationFactory::setGlobalSlowDownFactor(c.slowDownFactor);
        auto settings = std::make_shared<SWMutableSpringAnimationSettings>(2, 600, 700);
        settings->setSpeed(c.speed);
        const auto factory = SWUIAnimationFactory::factoryWithSettings(settings);
        const auto running = factory->effectiveSettings();
        auto exported =
            std::dynamic_pointer_cast<TKSpringAnimation>(SWUIAnimationFactory::animationForSettings(*running));
        ASSERT_NE(exported, nullptr);
        // About 69.3, the critical damping, in place of the 700 that was set.
        EXPECT_DOUBLE_EQ(exported->damping(), 2 * std::sqrt(600.0 * 2));
        const double duration = settings->settlingDuration() / c.speed * c.slowDownFactor;
        EXPECT_NEAR(running->duration(), duration, 1e-6) << "the speed is single precision";

        auto view = makeView();
        Completions completions;
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, [&] { view->setAlpha(0); },
                                                                  completions.block());
        RunLoop::runUntilIdle();
        const double omega = std::sqrt(600.0 / 2);
        RunLoop::advance(duration / 4);
        // The curve is expressed in the spring's own time. A quarter of the running duration is a
        // quarter of the settling time whatever the speed and factor, so one expected value serves
        // all three cases.
        const double springTime = settings->settlingDuration() / 4;
        EXPECT_NEAR(view->layer()->presentationLayer()->opacity(),
                    (1 + omega * springTime) * std::exp(-omega * springTime), 1e-3)
            << c.speed << " " << c.slowDownFactor;
        EXPECT_TRUE(completions.calls.empty());
        RunLoop::advance(duration * 3 / 4 + 0.011);
        EXPECT_EQ(completions.calls, std::vector<bool>{true});
        EXPECT_EQ(view->layer()->presentationLayer()->opacity(), 0);
    }
}

TEST(SWUIAnimationFactory, AlongsideAnimationsJoinTheOpenBlock) {
    auto view = makeView();
    Completions outer;
    Completions alongside;
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        SWAnimationSettings::settingsWithDuration(1),
        [&] { SWUIAnimationFactory::addAlongsideAnimationsCompletion([&] { view->setAlpha(0); }, alongside.block()); },
        outer.block());
    // The animation is on the layer as soon as the block returns, before the commit.
    ASSERT_EQ(view->layer()->animationKeys().size(), 1u);
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    EXPECT_TRUE(alongside.calls.empty());
    RunLoop::advance(0.5);
    EXPECT_EQ(outer.calls, std::vector<bool>{true});
    EXPECT_EQ(alongside.calls, std::vector<bool>{true});

    Completions alone;
    // With no animation block open there is nothing to join: the change applies at once, completes
    // at once and leaves no animation on the layer.
    SWUIAnimationFactory::addAlongsideAnimationsCompletion([&] { view->setAlpha(1); }, alone.block());
    EXPECT_EQ(alone.calls, std::vector<bool>{true});
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST(SWUIAnimationFactory, AFactoryAllowingAdditiveAnimationsAddsToTheFadeItTurnsRound) {
    struct Case {
        bool additive;
        std::size_t animationsAfterTurning;
        std::vector<bool> firstCompletion;
    };
    // Without additive animations the second fade replaces the first, which completes with false
    // and leaves one animation. With them the first keeps running beside the second, so there are
    // two and no completion yet.
    for (const Case& c : {Case{false, 1, {false}}, Case{true, 2, {}}}) {
        const auto settings = SWAnimationSettings::settingsWithDuration(1);
        const auto factory = c.additive ? SWUIAnimationFactory::factoryWithSettingsAllowingAdditiveAnimations(settings)
                                        : SWUIAnimationFactory::factoryWithSettings(settings);
        EXPECT_EQ(factory->allowsAdditiveAnimations(), c.additive);
        EXPECT_EQ(factory->_basicAnimationPrototype()->isAdditive(), c.additive);
        auto view = makeView();
        Completions out;
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, [&] { view->setAlpha(0); }, out.block());
        RunLoop::runUntilIdle();
        RunLoop::advance(0.5);
        SWUIAnimationFactory::animateWithFactoryActionsCompletion(factory, [&] { view->setAlpha(1); }, {});
        RunLoop::runUntilIdle();
        EXPECT_EQ(view->layer()->animationKeys().size(), c.animationsAfterTurning);
        EXPECT_EQ(out.calls, c.firstCompletion);
        // This reaches 1.5 seconds after the first fade began, past its end at 1, so in the
        // additive case its completion has now come too; in the other case it must not come twice.
        RunLoop::advance(1);
        EXPECT_EQ(out.calls.size(), 1u);
    }
    EXPECT_EQ(SWUIAnimationFactory::factoryWithSettingsAllowingAdditiveAnimations(nullptr), nullptr);
}
