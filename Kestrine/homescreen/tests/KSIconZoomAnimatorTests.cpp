#include "homescreen/KSIconZoomAnimator.h"

#include "settings/KSIconZoomSettings.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the phases the zoom performs.
class PhaseRecordingAnimator : public KSIconZoomAnimator {
public:
    struct Phase {
        double fraction;
        double delay;
        bool alreadyAnimating;
        std::shared_ptr<KSAnimationSettings> settings;
    };

    PhaseRecordingAnimator() : KSIconZoomAnimator(nullptr) {}

    std::vector<Phase> phases;

protected:
    void _performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>& settings, double delay,
                                     bool alreadyAnimating, Completion completion) override {
        KSIconZoomAnimator::_performAnimationToFraction(fraction, settings, delay, alreadyAnimating, completion);
        phases.push_back({fraction, delay, alreadyAnimating, settings});
    }
};

struct TwoPhaseZoom {
    TwoPhaseZoom() {
        settings->useTwoPhases = true;
        settings->phaseOneTargetFraction = 0.997;
        settings->phaseTwoDelay = 0.15;
        settings->phaseOneSettings()->duration = 0.15;
        animator->setSettings(settings);
        animator->prepare();
        animator->setFraction(0);
    }

    std::shared_ptr<KSIconZoomSettings> settings = KSIconZoomSettings::withDefaultValues();
    std::shared_ptr<PhaseRecordingAnimator> animator = std::make_shared<PhaseRecordingAnimator>();
};

} // namespace

TEST(KSIconZoomAnimator, TheSecondPhaseStartsAfterItsDelayAndPassesThePointOfNoReturn) {
    TwoPhaseZoom zoom;
    std::vector<bool> completions;
    EXPECT_TRUE(zoom.animator->isPastPointOfNoReturn());
    zoom.animator->animateToFraction(1.0, 0.1, [&](bool finished) { completions.push_back(finished); });

    ASSERT_EQ(zoom.animator->phases.size(), 1u);
    EXPECT_EQ(zoom.animator->phases[0].fraction, 0.997);
    EXPECT_EQ(zoom.animator->phases[0].delay, 0.1);
    EXPECT_FALSE(zoom.animator->phases[0].alreadyAnimating);
    EXPECT_NEAR(zoom.animator->phases[0].settings->duration(), 0.19, 1e-9);
    EXPECT_FALSE(zoom.animator->isPastPointOfNoReturn());

    RunLoop::advance(0.24);
    EXPECT_EQ(zoom.animator->phases.size(), 1u);
    EXPECT_FALSE(zoom.animator->isPastPointOfNoReturn());
    RunLoop::advance(0.02);
    ASSERT_EQ(zoom.animator->phases.size(), 2u);
    EXPECT_EQ(zoom.animator->phases[1].fraction, 1.0);
    EXPECT_EQ(zoom.animator->phases[1].delay, 0.0);
    EXPECT_TRUE(zoom.animator->phases[1].alreadyAnimating);
    EXPECT_EQ(zoom.animator->phases[1].settings, zoom.settings->phaseTwoSettings());
    EXPECT_TRUE(zoom.animator->isPastPointOfNoReturn());

    // The labels' fade is the one significant animation; it ends with the second phase.
    RunLoop::advance(10.0);
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST(KSIconZoomAnimator, AReverseRequestBeforeTheSecondPhaseCancelsIt) {
    TwoPhaseZoom zoom;
    zoom.animator->animateToFraction(1.0, 0, nullptr);
    zoom.animator->animateToFraction(0.0, 0, nullptr);
    ASSERT_EQ(zoom.animator->phases.size(), 2u);
    EXPECT_EQ(zoom.animator->phases[1].fraction, 0.0);
    EXPECT_TRUE(zoom.animator->phases[1].alreadyAnimating);
    EXPECT_NEAR(zoom.animator->phases[1].settings->duration(), 0.19, 1e-9);
    EXPECT_FALSE(zoom.animator->isPastPointOfNoReturn());

    RunLoop::advance(0.5);
    EXPECT_EQ(zoom.animator->phases.size(), 2u);
    EXPECT_TRUE(zoom.animator->isPastPointOfNoReturn());
}

TEST(KSIconZoomAnimator, WithoutTheLabelFadeThereIsNothingToWaitFor) {
    auto settings = KSIconZoomSettings::withDefaultValues();
    settings->labelAlphaWithZoom = false;
    auto animator = std::make_shared<PhaseRecordingAnimator>();
    animator->setSettings(settings);
    animator->prepare();
    std::vector<bool> completions;
    animator->animateToFraction(1.0, 0, [&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(completions.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions, std::vector<bool>{true});
}
