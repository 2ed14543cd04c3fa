/*
 * Stretches a view through KSStretchTransformer and checks its factor, its mesh of strips, the
 * layer transform and the spring that brings it back to rest. A transformer gets its view and its
 * one start from the fixture, then takes step percentages, and ends by a finish in either
 * direction or by a cancel. Finishing puts a keyframe animation on the transform view's layer and
 * later calls the completion; cancelling removes both. The fixture holds the completion count and
 * the last result.
 */
#include "animations/KSHarmonicOscillator.h"
#include "animations/KSStretchTransformer.h"
#include "core/KSCommonInitialize.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// A 200 x 400 parent with a view of the same size to stretch.
class KSStretchTransformerTests : public ::testing::Test {
protected:
    void SetUp() override {
        SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone");
        KSCommonInitialize();
        parent = std::make_shared<TKView>(Rect::make(0, 0, 200, 400));
        // The offset of 30 lets a test see that the transformer moves the content to its own
        // origin.
        content = std::make_shared<TKView>(Rect::make(30, 0, 200, 400));
    }

    // Returns a transformer that is already started, so a test can step it at once. Its completion
    // writes into the fixture.
    std::shared_ptr<KSStretchTransformer> transformer(std::uint64_t edge) {
        auto made = std::make_shared<KSStretchTransformer>(parent, edge, TKInterfaceOrientation::Portrait);
        made->setView(content);
        made->animateDosidoWithFactoryCompletion(nullptr, [this](bool finished) {
            ++completions;
            lastFinished = finished;
        });
        return made;
    }

    // Gives null when the layer has no animation under the mesh key, so tests also use it to ask
    // whether a spring back is running.
    std::shared_ptr<const TKKeyframeAnimation> springBack(const KSStretchTransformer& stretch) const {
        return std::dynamic_pointer_cast<const TKKeyframeAnimation>(
            stretch.transformView()->layer()->animationForKey(KSStretchTransformer::kMeshAnimationKey));
    }

    std::shared_ptr<TKView> parent;
    std::shared_ptr<TKView> content;
    int completions = 0;
    bool lastFinished = false;
};

} // namespace

TEST_F(KSStretchTransformerTests, AtRestTheStripsAreTheIdentity) {
    const auto positions = KSStretchTransformer::columnPositionsForStretchFactor(1);
    // Six edges bound five strips: four of width 0.1 and a last one of 0.6 for the rest.
    const double expected[] = {0, 0.1, 0.2, 0.3, 0.4, 1.0};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i], expected[i], 1e-6) << "edge " << i;
    }
    const auto stretch = transformer(2);
    stretch->setStepPercentage(0);
    EXPECT_EQ(stretch->stretchFactor(), 1) << "no step, no stretch";
    EXPECT_TRUE(stretch->mesh().vertices.empty()) << "an equal percentage changes nothing";
    EXPECT_EQ(content->frame().origin, (Point{0, 0})) << "the content sits at the transformer's origin";
    EXPECT_EQ(content->superview(), stretch->transformView());
    EXPECT_EQ(stretch->transformView()->superview(), parent);
    // The helper has already started this transformer, so this is the second start.
    EXPECT_THROW(stretch->animateDosidoWithFactoryCompletion(nullptr, [](bool) {}), InternalInconsistencyException)
        << "it runs once";
}

TEST_F(KSStretchTransformerTests, TheStretchGrowsWithThePercentageButLevelsOff) {
    const auto stretch = transformer(2);
    stretch->setStepPercentage(0.25);
    // atan(4) is about 1.3258, which makes the factor about 1.0829. As atan stays below pi/2, no
    // percentage takes the factor to 1 + pi/32, about 1.0982.
    EXPECT_NEAR(stretch->stretchFactor(), 1 + std::atan(4.0) / 16, 1e-12);
    ASSERT_EQ(stretch->mesh().vertices.size(), KSStretchMesh::kVertexCount);
    EXPECT_EQ(stretch->mesh().faces.size(), KSStretchMesh::kStripCount);
    stretch->setStepPercentage(50);
    EXPECT_LT(stretch->stretchFactor(), 1 + std::numbers::pi / 32);
    EXPECT_GT(stretch->stretchFactor(), 1.09);
    // Anchored on the left: the view moves right and grows.
    const AffineTransform shown = stretch->transformView()->layer()->transform().affine();
    EXPECT_GT(shown.a, 1);
    EXPECT_GT(shown.tx, 0);
}

TEST_F(KSStretchTransformerTests, TheOtherEdgeStretchesTheOtherWay) {
    const auto right = transformer(2);
    right->setStepPercentage(0.5);
    // Copied out first, because the second transformer is given the same content view.
    const AffineTransform rightward = right->transformView()->layer()->transform().affine();
    const auto left = transformer(3);
    left->setStepPercentage(0.5);
    const AffineTransform leftward = left->transformView()->layer()->transform().affine();
    EXPECT_NEAR(leftward.a, rightward.a, 1e-9) << "as much either way";
    EXPECT_NEAR(leftward.tx, -rightward.tx, 1e-9);
    EXPECT_NEAR(left->mesh().vertices.front().from.x, 1, 1e-9) << "mirrored strips";
}

TEST_F(KSStretchTransformerTests, TheSpringBackOvershootsThenStopsWhenTheSwingCrossesZero) {
    KSHarmonicOscillator oscillator;
    oscillator.setStartingAmplitude(1);
    double fifth = 0;
    for (int n = 1; n <= 5; ++n) {
        fifth = oscillator.amplitudeForElapsedTime(KSStretchTransformer::kSampleInterval * n);
    }
    // Five samples in, the swing is on the far side of zero, so a view that was stretched is
    // squeezed for a moment.
    EXPECT_NEAR(fifth, -0.55, 0.05) << "briefly compressed";

    // A hundredfold range of percentages gives the same count: the size of a swing does not move
    // the time at which it crosses zero.
    for (const double percentage : {0.05, 0.5, 5.0}) {
        SCOPED_TRACE(percentage);
        const auto stretch = transformer(2);
        stretch->setStepPercentage(percentage);
        stretch->finishSteppingForwardToEnd();
        const auto animation = springBack(*stretch);
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->values().size(), 35u) << "the current stretch, 33 samples and rest";
        // 35 values have 34 intervals between them.
        EXPECT_NEAR(animation->duration(), 34 * KSStretchTransformer::kSampleInterval, 1e-9);
        EXPECT_TRUE(animation->values().back().transformValue().isIdentity()) << "it ends at rest";
    }
}

TEST_F(KSStretchTransformerTests, EitherFinishSpringsBackAndCompletesOnce) {
    const auto stretch = transformer(3);
    stretch->setStepPercentage(0.3);
    stretch->finishSteppingBackwardToStart();
    ASSERT_TRUE(springBack(*stretch)) << "backward springs back too";
    RunLoop::advance(2);
    EXPECT_EQ(completions, 1);
    // The flag starts out false, so true can only come from the completion, even though the steps
    // ran backward.
    EXPECT_TRUE(lastFinished);
}

TEST_F(KSStretchTransformerTests, CancellingTakesItDownWithoutAWord) {
    const auto stretch = transformer(2);
    stretch->setStepPercentage(0.3);
    // Starts the spring first, so that the cancel has a running animation and a pending completion
    // to drop.
    stretch->finishSteppingForwardToEnd();
    stretch->cancelDosido();
    RunLoop::advance(2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(springBack(*stretch));
    EXPECT_TRUE(stretch->transformView()->isHidden());
    EXPECT_TRUE(stretch->transformView()->layer()->transform().isIdentity());
}
