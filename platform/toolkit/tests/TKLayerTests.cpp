/*
 * Tests TKLayer on a clock that moves when a test calls RunLoop::advance; runUntilIdle runs the
 * pending turns, and with them the commit, without moving time. Tests set model values or add
 * animations, let a turn commit them, step the clock, then read presentationLayer() for what is
 * shown and the layer itself for the model, which an animation leaves alone. Stops are observed
 * through a recording delegate that notes the media time. Expected times such as 0.4 or 7.3 are
 * absolute, so they count on the clock standing at 0 when a test begins.
 */
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKTransitionAnimation.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A quarter turn in radians, rounded to a double, so turned points are compared with a tolerance.
constexpr double kHalfPi = 1.57079632679489661923;

// What an animation's delegate heard: each stop with its flag and media time.
class RecordingAnimationDelegate : public TKAnimationDelegate {
public:
    struct Stop {
        bool finished;
        TimeInterval time;
    };

    void animationDidStart(const std::shared_ptr<TKAnimation>&) override { ++starts; }
    // The time is read inside the callback, so it records when the stop was delivered rather than
    // when the animation was due to end. Tests compare the two to show that stops are neither
    // early nor late.
    void animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool finished) override {
        stops.push_back({finished, Clock::current().mediaTime()});
    }

    int starts = 0;
    std::vector<Stop> stops;
};

// Leaves the begin time unset, so the layer fills it in at the commit. No timing function is set
// either, and the tests count on even progress: from 0 to 1 over 1 s shows 0.5 at 0.5 s.
std::shared_ptr<TKBasicAnimation>
opacityAnimation(double from, double to, TimeInterval duration,
                 const std::shared_ptr<TKAnimationDelegate>& delegate = nullptr) {
    auto animation = TKBasicAnimation::animationWithKeyPath("opacity");
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(duration);
    animation->setDelegate(delegate);
    return animation;
}

// The tolerance of 1e-9 absorbs rounding from transforms and their inverses; the whole point is
// printed on failure, since one coordinate alone says little.
void expectPointNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << actual.description();
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << actual.description();
}

} // namespace

// --- Geometry

TEST(TKLayerTest, TheAnchorPointKeepsThePositionAndMovingItKeepingTheFrameMovesThePosition) {
    struct Case {
        const char* name;
        AffineTransform transform;
    };
    for (const Case& test : {Case{"identity", {}}, Case{"scaled", AffineTransform::makeScale(2, 3)},
                             Case{"quarter turn", AffineTransform::makeRotation(kHalfPi)}}) {
        SCOPED_TRACE(test.name);
        auto layer = std::make_shared<TKLayer>();
        layer->setAffineTransform(test.transform);
        layer->setBounds(Rect::make(0, 0, 100, 50));
        layer->setPosition({200, 100});
        // The reference for both halves of the test. With the identity transform and the anchor
        // still in the middle it is (150, 75, 100, 50).
        const Rect frame = layer->frame();

        // The plain setter leaves the position alone, so the frame has to move: untransformed, its
        // origin goes from (150, 75) to (200, 100).
        layer->setAnchorPoint({0, 0});
        EXPECT_EQ(layer->position(), (Point{200, 100}));
        EXPECT_NE(layer->frame(), frame);

        // Putting the anchor back in the middle restores the reference frame, so the frame-keeping
        // setter starts from the same state in each case.
        layer->setAnchorPoint({0.5, 0.5});
        layer->setAnchorPointKeepingFrame({1, 1});
        EXPECT_EQ(layer->anchorPoint(), (Point{1, 1}));
        EXPECT_EQ(layer->frame(), frame);
        // The anchor moved half the bounds on each axis, through the transform.
        const Size shift = test.transform.applyToSize({50, 25});
        // In the scaled case the shift of (50, 25) becomes (100, 75), which puts the position at
        // (300, 175).
        expectPointNear(layer->position(), {200 + shift.width, 100 + shift.height});
    }
}

TEST(TKLayerTest, TheFrameIsDerivedFromBoundsPositionAndAnchorPoint) {
    auto layer = std::make_shared<TKLayer>();
    // With the anchor in the top left corner, the position is the frame's origin, and setFrame
    // splits into that position and a size for the bounds.
    layer->setAnchorPoint({0, 0});
    layer->setFrame(Rect::make(10, 20, 30, 40));
    EXPECT_EQ(layer->bounds(), Rect::make(0, 0, 30, 40));
    EXPECT_EQ(layer->position(), (Point{10, 20}));
    layer->setAffineTransform(AffineTransform::makeScale(2, 2));
    // Scaling happens about the anchor point, so the origin stays at (10, 20) while 30 by 40
    // doubles to 60 by 80. The bounds are not touched by the transform.
    EXPECT_EQ(layer->frame(), Rect::make(10, 20, 60, 80));
}

TEST(TKLayerTest, ConversionsGoThroughTransformsAndTheSuperlayersSublayerTransform) {
    auto root = std::make_shared<TKLayer>();
    root->setFrame(Rect::make(0, 0, 200, 200));
    auto child = std::make_shared<TKLayer>();
    child->setFrame(Rect::make(0, 0, 50, 50));
    root->addSublayer(child);
    // The child fills the root's corner from (0, 0) without a transform, so both coordinate
    // systems agree until the root gets a sublayer transform.
    EXPECT_EQ(child->convertPointToLayer({10, 10}, root), (Point{10, 10}));

    // Scaled about the root's anchor point, the middle of its bounds.
    root->setSublayerTransform(Transform3D::makeScale(2, 2, 1));
    // Worked from the middle (100, 100): (10, 10) lies at (-90, -90) from it, doubled that is
    // (-180, -180), and adding the middle back gives (-80, -80).
    expectPointNear(child->convertPointToLayer({10, 10}, root), {-80, -80});
    expectPointNear(child->convertPointFromLayer({-80, -80}, root), {10, 10});
    // The rectangle's origin (0, 0) goes the same way to (-100, -100), and its sides double from
    // 10 to 20.
    EXPECT_EQ(child->convertRectToLayer(Rect::make(0, 0, 10, 10), root), Rect::make(-100, -100, 20, 20));

    // A layer of another tree converts through the space both roots sit in.
    auto other = std::make_shared<TKLayer>();
    other->setFrame(Rect::make(100, 100, 10, 10));
    // The other layer's origin sits at (100, 100), exactly the point the root's scaling leaves
    // fixed, so undoing that scaling on the way into the child gives the same numbers.
    expectPointNear(other->convertPointToLayer({0, 0}, child), {100, 100});
    // A null layer stands for the space around the roots, so the result is the origin of the
    // layer's own frame.
    expectPointNear(other->convertPointToLayer({0, 0}, nullptr), {100, 100});
}

// --- The view's layer

TEST(TKLayerTest, AViewsGeometryAndAppearanceLiveInItsLayer) {
    auto view = std::make_shared<TKView>(Rect::make(10, 20, 100, 50));
    const std::shared_ptr<TKLayer> layer = view->layer();
    EXPECT_EQ(layer->bounds(), Rect::make(0, 0, 100, 50));
    // The position is the middle of the view's frame: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(layer->position(), (Point{60, 45}));

    view->setAlpha(0.5);
    view->setHidden(true);
    view->setBackgroundColor(TKColor::whiteColor());
    view->setClipsToBounds(true);
    view->setTransform(AffineTransform::makeScale(2, 2));
    EXPECT_EQ(layer->opacity(), 0.5);
    EXPECT_TRUE(layer->isHidden());
    EXPECT_EQ(*layer->backgroundColor(), *TKColor::whiteColor());
    EXPECT_TRUE(layer->masksToBounds());
    EXPECT_EQ(layer->transform(), Transform3D::makeScale(2, 2, 1));

    // And back: the layer is the one place the values are kept.
    layer->setPosition({0, 0});
    layer->setOpacity(1);
    EXPECT_EQ(view->center(), (Point{0, 0}));
    // The bounds of 100 by 50 are doubled by the transform set above and centred on the new
    // position (0, 0), hence an origin of (-100, -50).
    EXPECT_EQ(view->frame(), Rect::make(-100, -50, 200, 100));
    EXPECT_EQ(view->alpha(), 1);
    // The layer refers to its view weakly, so the reference is locked first. The cast gives the
    // view's TKLayerDelegate side, which makes both pointers the same type.
    EXPECT_EQ(layer->delegate().lock(), std::dynamic_pointer_cast<TKLayerDelegate>(view));
}

TEST(TKLayerTest, SublayersFollowTheOrderOfSubviews) {
    auto parent = std::make_shared<TKView>();
    auto other = std::make_shared<TKView>();
    std::vector<std::shared_ptr<TKView>> views;
    for (int index = 0; index < 4; ++index) {
        views.push_back(std::make_shared<TKView>());
    }
    parent->addSubview(views[0]);
    parent->addSubview(views[1]);
    parent->addSubview(views[2]);
    // A layer put straight into the view's layer keeps its place in front.
    auto badge = std::make_shared<TKLayer>();
    // Added before views[3], so the first step already shows that a later subview's layer goes in
    // behind the badge and not at the very end.
    parent->layer()->addSublayer(badge);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other, so their order matters. By view index the subviews start as 0
    // 1 2 and become 0 1 2 3, 2 0 1 3, 0 1 3 2, 1 0 3 2, 3 0 1 2, the same again, 3 0 2 1, 3 2 1
    // and finally 3 2.
    const std::vector<Step> steps{
        {"add", [&] { parent->addSubview(views[3]); }},
        {"insert at 0", [&] { parent->insertSubviewAtIndex(views[2], 0); }},
        {"bring to front", [&] { parent->bringSubviewToFront(views[2]); }},
        {"send to back", [&] { parent->sendSubviewToBack(views[1]); }},
        {"exchange", [&] { parent->exchangeSubviewAtIndexWithSubviewAtIndex(0, 2); }},
        {"insert below", [&] { parent->insertSubviewBelowSubview(views[3], views[0]); }},
        {"insert above", [&] { parent->insertSubviewAboveSubview(views[1], views[2]); }},
        {"remove", [&] { views[0]->removeFromSuperview(); }},
        {"move away", [&] { other->addSubview(views[1]); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        std::vector<std::shared_ptr<TKLayer>> expected;
        // The expectation is rebuilt from subviews() after each change, so this checks that the
        // two lists agree, whatever order the view arrived at.
        for (const auto& subview : parent->subviews()) {
            expected.push_back(subview->layer());
        }
        expected.push_back(badge);
        EXPECT_EQ(parent->layer()->sublayers(), expected);
    }
    // Leaving a superview must take the layer out as well, and moving to another view must carry
    // it over to that view's layer.
    EXPECT_EQ(views[0]->layer()->superlayer(), nullptr);
    EXPECT_EQ(views[1]->layer()->superlayer(), other->layer());
}

// --- Animations and the presentation

TEST(TKLayerTest, ThePresentationShowsALinearAnimationHalfwayAtHalfItsDuration) {
    auto layer = std::make_shared<TKLayer>();
    layer->addAnimationForKey(opacityAnimation(0, 1, 1), "fade");
    // Waiting for its commit, the animation shows as beginning now.
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0);

    // This turn commits the animation and fixes its begin time before the clock moves, so the 0.5
    // s that follow are exactly half its duration.
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0.5);
    EXPECT_EQ(layer->opacity(), 1) << "the model value does not move";
}

TEST(TKLayerTest, AnAnimationOfAPartOfAPropertyFollowsItsCurve) {
    auto layer = std::make_shared<TKLayer>();
    layer->setPosition({10, 20});
    auto slide = TKBasicAnimation::animationWithKeyPath("position.x");
    slide->setFromValue(0.0);
    slide->setToValue(100.0);
    slide->setDuration(0.4);
    const auto easeOut = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseOut);
    slide->setTimingFunction(easeOut);
    layer->addAnimationForKey(slide, "slide");
    RunLoop::runUntilIdle();
    RunLoop::advance(0.2);
    // The key path names x alone, so the animated x replaces the model's 10 while y is still read
    // from the model as 20.
    const Point shown = layer->presentationLayer()->position();
    // 0.2 s of 0.4 s is a progress of 0.5, which goes through the curve before it is scaled to
    // 100. Asking the curve itself for the expected value keeps the test independent of its
    // control points.
    EXPECT_NEAR(shown.x, 100 * easeOut->solve(0.5), 1e-9);
    EXPECT_EQ(shown.y, 20);
}

TEST(TKLayerTest, AnAnimationCompletesOnceExactlyAtItsEnd) {
    auto layer = std::make_shared<TKLayer>();
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    layer->addAnimationForKey(opacityAnimation(0, 1, 0.4, delegate), "fade");
    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->starts, 1);

    // Stops one millisecond short of the end, so that the next, tiny step pins the completion to
    // the end itself rather than to some later turn.
    RunLoop::advance(0.399);
    EXPECT_TRUE(delegate->stops.empty());
    RunLoop::advance(0.001);
    ASSERT_EQ(delegate->stops.size(), 1u);
    EXPECT_TRUE(delegate->stops[0].finished);
    EXPECT_NEAR(delegate->stops[0].time, 0.4, 1e-9);
    EXPECT_EQ(layer->animationForKey("fade"), nullptr) << "removed on completion";
    EXPECT_TRUE(layer->animationKeys().empty());

    // More time after the end must not bring a second stop.
    RunLoop::advance(1);
    EXPECT_EQ(delegate->stops.size(), 1u);
}

TEST(TKLayerTest, WithAnimationsInstantALayerShowsTheModelAndItsAnimationFinishesOnTheNextTurn) {
    // The switch is static on TKAnimation, not a setting of one layer or animation, and it is on
    // before the animation is added.
    TKAnimation::setAnimationsInstant(true);
    auto layer = std::make_shared<TKLayer>();
    layer->setOpacity(0.5);
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    layer->addAnimationForKey(opacityAnimation(0, 1, 10, delegate), "fade");
    // The animation is not even kept for the moment: there is no key, and the presentation shows
    // the model's 0.5 instead of the starting value 0.
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0.5);
    // The delegate is still owed its calls, but it does not get the stop from inside
    // addAnimationForKey; start and stop have both arrived after the next turn.
    EXPECT_TRUE(delegate->stops.empty());

    RunLoop::runUntilIdle();
    EXPECT_EQ(delegate->starts, 1);
    ASSERT_EQ(delegate->stops.size(), 1u);
    EXPECT_TRUE(delegate->stops[0].finished);
    EXPECT_DOUBLE_EQ(delegate->stops[0].time, 0) << "no time passed";
}

TEST(TKLayerTest, AnAnimationKeptAfterItsEndHoldsItsFilledValue) {
    auto layer = std::make_shared<TKLayer>();
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    auto fade = opacityAnimation(1, 0.25, 0.3, delegate);
    // Both settings are needed. Without this one the animation would be gone after its end, and
    // the forward fill is what makes it show its last value once its time is over.
    fade->setRemovedOnCompletion(false);
    fade->setFillMode(TKMediaTimingFillMode::Forwards);
    layer->addAnimationForKey(fade, "fade");
    // Runs well past the 0.3 s duration, so the values below belong to the time after the end.
    RunLoop::advance(1);
    ASSERT_EQ(delegate->stops.size(), 1u);
    EXPECT_TRUE(delegate->stops[0].finished);
    ASSERT_NE(layer->animationForKey("fade"), nullptr);
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0.25);

    // Removing a completed animation tells nobody again.
    layer->removeAnimationForKey("fade");
    EXPECT_EQ(delegate->stops.size(), 1u);
    // With the fill gone the model value 1, which was never changed, shows through again.
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 1);
}

TEST(TKLayerTest, ReplacingAnAnimationStopsTheOldOneUnfinishedOnce) {
    auto layer = std::make_shared<TKLayer>();
    auto first = std::make_shared<RecordingAnimationDelegate>();
    auto second = std::make_shared<RecordingAnimationDelegate>();
    layer->addAnimationForKey(opacityAnimation(0, 1, 0.5, first), "fade");
    RunLoop::advance(0.1);
    // Reusing the key at 0.1 s replaces the first animation on the spot: its unfinished stop has
    // been heard before another turn runs.
    layer->addAnimationForKey(opacityAnimation(1, 0, 0.5, second), "fade");
    ASSERT_EQ(first->stops.size(), 1u);
    EXPECT_FALSE(first->stops[0].finished);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"fade"});

    RunLoop::advance(1);
    EXPECT_EQ(first->stops.size(), 1u) << "the replaced animation's end tells nobody";
    ASSERT_EQ(second->stops.size(), 1u);
    EXPECT_TRUE(second->stops[0].finished);
    // The second animation runs its full length from the moment it was added: 0.1 + 0.5 = 0.6.
    EXPECT_NEAR(second->stops[0].time, 0.6, 1e-9);
}

// Four animations end in three ways: "a" is removed by key, "b" and "c" are removed together, and
// "d" goes with its layer. Each must report one unfinished stop.
TEST(TKLayerTest, RemovedAnimationsAndThoseOfALayerThatGoesAwayStopUnfinished) {
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    auto layer = std::make_shared<TKLayer>();
    layer->addAnimationForKey(opacityAnimation(0, 1, 1, delegate), "a");
    layer->addAnimationForKey(opacityAnimation(0, 1, 1, delegate), "b");
    layer->addAnimationForKey(opacityAnimation(0, 1, 1, delegate), "c");
    RunLoop::runUntilIdle();
    layer->removeAnimationForKey("a");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"b", "c"}));
    layer->removeAllAnimations();
    EXPECT_TRUE(layer->animationKeys().empty());
    // No turn runs between this and the reset, so "d" has not been committed yet; it is owed a
    // stop all the same.
    layer->addAnimationForKey(opacityAnimation(0, 1, 1, delegate), "d");
    // Gives up the test's reference to the layer. The stop must follow at once, so a pending
    // transaction may not keep the layer alive.
    layer.reset();
    ASSERT_EQ(delegate->stops.size(), 4u);
    for (const auto& stop : delegate->stops) {
        EXPECT_FALSE(stop.finished);
    }
    // Goes past the 1 s all four would have lasted, to show that no end scheduled earlier still
    // fires.
    RunLoop::advance(2);
    EXPECT_EQ(delegate->stops.size(), 4u);
}

TEST(TKLayerTest, TheLayerKeepsACopyOfTheAnimation) {
    auto layer = std::make_shared<TKLayer>();
    auto fade = opacityAnimation(0, 1, 1);
    layer->addAnimationForKey(fade, "fade");
    // Changing the original after it was added has no effect, which also makes it possible to
    // reuse one animation object for several layers.
    fade->setDuration(10);
    RunLoop::runUntilIdle();
    EXPECT_EQ(layer->animationForKey("fade")->duration(), 1);
    EXPECT_NE(layer->animationForKey("fade"), fade);
}

// --- Hierarchical time

TEST(TKLayerTest, AFrozenLayerShowsTheInstantOfItsTimeOffsetAndRunsOnFromThere) {
    // Moves the clock off 0 so that media time and the parent's local time differ; otherwise
    // mixing them up would go unnoticed.
    RunLoop::advance(2);
    auto parent = std::make_shared<TKLayer>();
    auto child = std::make_shared<TKLayer>();
    parent->addSublayer(child);
    parent->setBeginTime(Clock::current().mediaTime());
    // Local time is (media time - begin time) * speed + time offset. At speed 0 just the offset is
    // left, and the child inherits it through its parent.
    parent->setSpeed(0);
    parent->setTimeOffset(0);
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    child->addAnimationForKey(opacityAnimation(0, 1, 0.4, delegate), "fade");
    RunLoop::runUntilIdle();
    EXPECT_EQ(child->animationForKey("fade")->beginTime(), 0) << "the child's local time at the commit";

    // The child's animation began at local time 0, so an offset of 0.1 shows it at 0.1 / 0.4 =
    // 0.25.
    parent->setTimeOffset(0.1);
    EXPECT_DOUBLE_EQ(child->presentationLayer()->opacity(), 0.25);
    RunLoop::advance(5);
    EXPECT_DOUBLE_EQ(child->presentationLayer()->opacity(), 0.25) << "time stands still";
    EXPECT_TRUE(delegate->stops.empty());

    // Running again at normal speed from the offset: the rest takes 0.3 s.
    parent->setBeginTime(Clock::current().mediaTime());
    // The begin time is moved first, while the speed of 0 hides the change. The other way round,
    // local time would for a moment be (7 - 2) * 1 + 0.1 = 5.1, far past the animation's end.
    parent->setSpeed(1);
    RunLoop::advance(0.15);
    // Local time is now 0.1 + 0.15 = 0.25, and 0.25 / 0.4 = 0.625.
    EXPECT_NEAR(child->presentationLayer()->opacity(), 0.625, 1e-9);
    RunLoop::advance(0.149);
    EXPECT_TRUE(delegate->stops.empty());
    RunLoop::advance(0.001);
    ASSERT_EQ(delegate->stops.size(), 1u);
    EXPECT_TRUE(delegate->stops[0].finished);
    // The clock stood at 2 + 5 = 7 when the layer was let go, and 0.3 s of the animation were
    // left.
    EXPECT_NEAR(delegate->stops[0].time, 7.3, 1e-9);
}

TEST(TKLayerTest, AFrozenLayerSteppedToTheEndCompletesInTheNextTurn) {
    auto layer = std::make_shared<TKLayer>();
    layer->setSpeed(0);
    auto delegate = std::make_shared<RecordingAnimationDelegate>();
    layer->addAnimationForKey(opacityAnimation(0, 1, 0.4, delegate), "fade");
    RunLoop::runUntilIdle();
    // The offset alone brings local time to the animation's end. The setter does not call the
    // delegate itself; the stop comes with the next turn.
    layer->setTimeOffset(0.4);
    EXPECT_TRUE(delegate->stops.empty()) << "never from inside the change";
    RunLoop::runUntilIdle();
    ASSERT_EQ(delegate->stops.size(), 1u);
    EXPECT_TRUE(delegate->stops[0].finished);
    // The clock never moved in this test, so the stop is delivered at 0 although 0.4 s of local
    // time went by.
    EXPECT_EQ(delegate->stops[0].time, 0);
}

TEST(TKLayerTest, AFrozenLayerDrivenBackByADisplayLinkTakesAsLongAsItTookToGetThere) {
    // A stepper's way back: halfway through a 0.4 s animation, the time
    // offset falls to 0 frame by frame over the 0.2 s it covered.
    auto layer = std::make_shared<TKLayer>();
    layer->setSpeed(0);
    layer->addAnimationForKey(opacityAnimation(0, 1, 0.4), "fade");
    RunLoop::runUntilIdle();
    layer->setTimeOffset(0.2);
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0.5);

    const TimeInterval start = Clock::current().mediaTime();
    std::optional<TimeInterval> back;
    auto link = TKDisplayLink::displayLinkWithTarget([&](TKDisplayLink& self) {
        // The share of the way still to go, from 1 at the start to 0 after 0.2 s. A frame at 0.1 s
        // gives 0.5 and so an offset of 0.1.
        const double remaining = 1 - (self.timestamp() - start) / 0.2;
        // A frame later than 0.2 s would give a negative offset, so it is held at 0.
        layer->setTimeOffset(std::max(0.2 * remaining, 0.0));
        // Rounding can leave a tiny positive offset on the frame that should reach 0. Counting
        // that as arrived ends the way back on this frame and not one frame later.
        if (layer->timeOffset() <= 1.1920928955078125e-07) {
            layer->setTimeOffset(0);
            back = self.timestamp();
            // Without this the link would go on firing for the rest of the second, and each frame
            // would overwrite the recorded arrival time.
            self.invalidate();
        }
    });
    link->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
    RunLoop::advance(1);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(*back - start, 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0);
}

TEST(TKLayerTest, ABeginTimeOfZeroBecomesTheLayersLocalTimeAtTheCommit) {
    RunLoop::advance(1);
    auto layer = std::make_shared<TKLayer>();
    layer->setTimeOffset(5);
    layer->addAnimationForKey(opacityAnimation(0, 1, 1), "fade");
    RunLoop::runUntilIdle();
    // Media time 1 plus the layer's offset of 5 makes 6.
    EXPECT_DOUBLE_EQ(layer->animationForKey("fade")->beginTime(), 6);
    EXPECT_DOUBLE_EQ(layer->convertTimeFromLayer(Clock::current().mediaTime(), nullptr), 6);
    // The way back takes the offset off again: 6 - 5 = 1. The null layer stands for media time
    // here.
    EXPECT_DOUBLE_EQ(layer->convertTimeToLayer(6, nullptr), 1);
}

// --- Implicit actions

TEST(TKLayerTest, OnlyAStandaloneLayerAnimatesByItselfInATransactionWithADuration) {
    struct Case {
        const char* name;
        bool viewLayer;
        bool explicitTransaction;
        std::function<void()> settings;
        bool animates;
    };
    // The first case meets all the conditions, and each of the others breaks one of them: the
    // layer belongs to a view, there is no duration, actions are disabled, or no transaction was
    // begun.
    const std::vector<Case> cases{
        {"standalone, with a duration", false, true, [] { TKLayerTransaction::setAnimationDuration(0.5); },
         true},
        {"a view's layer", true, true, [] { TKLayerTransaction::setAnimationDuration(0.5); }, false},
        {"no duration set", false, true, [] {}, false},
        {"actions disabled", false, true,
         [] {
             TKLayerTransaction::setAnimationDuration(0.5);
             TKLayerTransaction::setDisableActions(true);
         },
         false},
        {"outside an explicit transaction", false, false,
         [] { TKLayerTransaction::setAnimationDuration(0.5); }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto view = std::make_shared<TKView>();
        std::shared_ptr<TKLayer> layer = test.viewLayer ? view->layer() : std::make_shared<TKLayer>();
        if (test.explicitTransaction) {
            TKLayerTransaction::begin();
        }
        // Runs after begin() because the settings go to the transaction that is open at that
        // moment, and before the change they are to affect.
        test.settings();
        layer->setOpacity(0);
        if (test.explicitTransaction) {
            TKLayerTransaction::commit();
        }
        RunLoop::runUntilIdle();
        // The model takes the new value in all cases; the conditions decide just whether an
        // animation is added under the property's name.
        EXPECT_EQ(layer->opacity(), 0);
        EXPECT_EQ(layer->animationForKey("opacity") != nullptr, test.animates);
        if (test.animates) {
            RunLoop::advance(0.25);
            // The implicit animation goes from the old opacity 1 to the new 0, so 0.25 s into 0.5
            // s it shows 0.5.
            EXPECT_DOUBLE_EQ(layer->presentationLayer()->opacity(), 0.5);
        }
        // Lets the 0.5 s animation run out before the next case begins.
        RunLoop::advance(1);
    }
}

// --- Key paths, contents and filters

TEST(TKLayerTest, KeyPathsReadAndWriteProperties) {
    auto layer = std::make_shared<TKLayer>();
    // Writing part of a property keeps the rest: the origin of the bounds stays (0, 0), as the x
    // of the position does below.
    EXPECT_TRUE(layer->setValueForKeyPath(Size{30, 40}, "bounds.size"));
    EXPECT_TRUE(layer->setValueForKeyPath(7.0, "position.y"));
    EXPECT_TRUE(layer->setValueForKeyPath(TKAnimatableValue::withBool(true), "hidden"));
    EXPECT_TRUE(layer->setValueForKeyPath(TKColor::blackColor(), "backgroundColor"));
    EXPECT_EQ(layer->bounds(), Rect::make(0, 0, 30, 40));
    EXPECT_EQ(layer->position(), (Point{0, 7}));
    EXPECT_TRUE(layer->isHidden());
    EXPECT_EQ(layer->valueForKeyPath("bounds.size.width"), TKAnimatableValue(30.0));
    EXPECT_EQ(*layer->backgroundColor(), *TKColor::blackColor());

    // The frame is derived from other properties, so it has no value under its name, and asking
    // for it adds no refusal to the log.
    EXPECT_TRUE(layer->valueForKeyPath("frame").isNone());
    // A number does not fit a point, and the name after it does not exist. Both writes return
    // false and log one record, which makes the two counted below.
    EXPECT_FALSE(layer->setValueForKeyPath(1.0, "position"));
    EXPECT_FALSE(layer->setValueForKeyPath(1.0, "wobble"));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing the value").size(), 2u);
}

TEST(TKLayerTest, UnknownNamesAreRefused) {
    auto layer = std::make_shared<TKLayer>();
    // Valid names that differ from each other go in first, so a refused name can be seen to leave
    // the earlier value in place.
    layer->setContentsGravity(TKLayerContentsGravityResizeAspectFill);
    layer->setCompositingFilter(TKCompositingFilterOverlay);
    layer->setMagnificationFilter(TKLayerScalingFilterNearest);
    layer->setContentsGravity("sideways");
    layer->setCompositingFilter("sparkle");
    EXPECT_EQ(layer->contentsGravity(), "resizeAspectFill");
    EXPECT_EQ(layer->compositingFilter(), "overlay");
    EXPECT_EQ(layer->magnificationFilter(), "nearest");
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing the unknown").size(), 2u);
}

TEST(TKLayerTest, AFilterInputAnimatesByTheFiltersName) {
    auto layer = std::make_shared<TKLayer>();
    layer->setFilters({TKLayerFilter::gaussianBlurWithRadius(0), TKLayerFilter::colorSaturateWithAmount(1)});
    // The path finds the filter by its name, not by its index in the list, and then names one of
    // its inputs.
    auto blur = TKBasicAnimation::animationWithKeyPath("filters.gaussianBlur.inputRadius");
    blur->setFromValue(0.0);
    blur->setToValue(10.0);
    blur->setDuration(1);
    layer->addAnimationForKey(blur, "blur");
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    const std::shared_ptr<const TKLayer> shown = layer->presentationLayer();
    // Halfway from 0 to 10. The other filter comes through unchanged, and the model's own blur
    // keeps its radius of 0.
    EXPECT_DOUBLE_EQ(shown->filters()[0]->inputRadius(), 5);
    EXPECT_EQ(*shown->filters()[1], *TKLayerFilter::colorSaturateWithAmount(1));
    EXPECT_EQ(layer->filters()[0]->inputRadius(), 0);
    // The filter is found, but a blur has no such input, so the result is none.
    EXPECT_TRUE(layer->valueForKeyPath("filters.gaussianBlur.inputAmount").isNone());
}

TEST(TKLayerTest, AContentsTransitionFadesFromTheContentsOfTheLastCommit) {
    auto layer = std::make_shared<TKLayer>();
    auto before = std::make_shared<Object>();
    layer->setContents(before);
    // This commit makes the first contents the ones last shown. The second contents are still
    // uncommitted when the transition is added, so it must start from the first.
    RunLoop::runUntilIdle();
    layer->setContents(std::make_shared<Object>());
    layer->addAnimationForKey(TKTransitionAnimation::animation(), "contents");
    auto transition =
        std::dynamic_pointer_cast<const TKTransitionAnimation>(layer->animationForKey("contents"));
    // Fails here if the kept animation has lost its own type, before the pointer is used.
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->fromContents(), before);
}

TEST(TKLayerTest, ALayerHostKeepsItsContextInThePresentation) {
    auto host = std::make_shared<TKLayerHost>();
    host->setContextId(42);
    // The presentation of a host has to be a host too; a plain layer would make this cast null and
    // lose the context id.
    auto shown = std::dynamic_pointer_cast<const TKLayerHost>(host->presentationLayer());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->contextId(), 42u);
    EXPECT_NE(host->description().find("; contextId = 42>"), std::string::npos) << host->description();
}

// --- The tree

TEST(TKLayerTest, SublayersInsertAndMove) {
    auto root = std::make_shared<TKLayer>();
    auto a = std::make_shared<TKLayer>();
    auto b = std::make_shared<TKLayer>();
    auto c = std::make_shared<TKLayer>();
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayerAtIndex(c, 0);
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<TKLayer>>{c, a, b}));
    // The layer is already in the tree, so inserting it again moves it and leaves no second entry.
    root->insertSublayerAbove(c, b);
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<TKLayer>>{a, b, c}));
    root->insertSublayerBelow(c, a);
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<TKLayer>>{c, a, b}));
    // Adding to a new superlayer takes the layer out of its old one first.
    a->addSublayer(b);
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<TKLayer>>{c, a}));
    EXPECT_EQ(b->superlayer(), a);
    EXPECT_TRUE(b->isDescendantOfLayer(root));

    // The root is an ancestor of b by way of a, so this would close a cycle.
    EXPECT_THROW(b->addSublayer(root), InternalInconsistencyException);
    EXPECT_THROW(root->insertSublayerAbove(c, b), InternalInconsistencyException) << "b is not a sublayer";
    // A layer in use as a mask may not be a sublayer as well.
    root->setMask(std::make_shared<TKLayer>());
    EXPECT_THROW(a->addSublayer(root->mask()), InternalInconsistencyException);
    b->removeFromSuperlayer();
    EXPECT_EQ(b->superlayer(), nullptr);
    EXPECT_TRUE(a->sublayers().empty());
}
