/*
 * Runs view animation blocks on a controlled clock and checks the value on screen, the recorded
 * animations and the completions. A change in a block sets the model value at once and adds an
 * animation to the layer under a key; the presentation layer shows the value in between. Tests let
 * the run loop go idle so that the animation begins, then advance time by hand and compare with
 * worked-out values. The animation history tells what was started, from which value and for how
 * long, and is cleared where only later entries matter.
 */
#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKAnimationHistory.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The completions a block reported, in order.
struct Completions {
    std::vector<bool> calls;
    // The block keeps a pointer to this object, so a Completions has to outlive the animations it
    // is handed to.
    TKViewAnimation::Completion block() {
        return [this](bool finished) { calls.push_back(finished); };
    }
};

std::shared_ptr<TKView> makeView() {
    // The centre is at 5, 5, so a move to 105 covers 100 points and the shown x is 5 plus 100
    // times the progress.
    return std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
}

double shownX(const TKView& view) {
    // Reads the value on screen; the view's own centre already holds the end value while the
    // animation runs.
    return view.layer()->presentationLayer()->position().x;
}

void moveTo(const std::shared_ptr<TKView>& view, double x) {
    view->setCenter(Point{x, 5});
}

// `depth` blocks opened one inside the other, deep enough that the open
// blocks must move to grow, around `innermost`.
void openBlocksAround(int depth, const std::function<void()>& innermost) {
    if (depth == 0) {
        innermost();
        return;
    }
    // A depth of 64 gives 64 blocks open at the same time when `innermost` runs, and they close in
    // reverse order as the calls return.
    TKView::animateWithDurationAnimationsCompletion(4, [&] { openBlocksAround(depth - 1, innermost); }, {});
}

} // namespace

TEST(TKViewAnimation, EaseOutFollowsItsCurveAndCompletesOnceAtTheEnd) {
    auto view = makeView();
    Completions completions;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, TKViewAnimationOptionCurveEaseOut, [&] { moveTo(view, 105); }, completions.block());
    EXPECT_EQ(view->center().x, 105);
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    // The curve is asked for its progress at half time, so the test holds for whatever the
    // ease-out yields there.
    const double curve = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseOut)->solve(0.5);
    EXPECT_NEAR(shownX(*view), 5 + 100 * curve, 1e-9);
    EXPECT_TRUE(completions.calls.empty());
    RunLoop::advance(0.5);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    // Another second past the end must not call the completion again.
    RunLoop::advance(1);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    EXPECT_EQ(shownX(*view), 105);
}

// A view's change that opens blocks of its own (a layout that animates
// other views) still animates in the block it was made in.
TEST(TKViewAnimation, AChangeThatOpensBlocksOfItsOwnAnimatesInItsOwnBlock) {
    auto view = makeView();
    auto other = makeView();
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, TKViewAnimationOptionCurveLinear, [&] {
        TKPerformLayerChangeOfView(*view->layer(), "position", [&] {
            // The inner blocks open and close after the change of position was announced but
            // before it is made. The position must still join the outer one-second block.
            openBlocksAround(64, [&] { moveTo(other, 50); });
            view->layer()->setPosition(Point{105, 5});
        });
    }, {});
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    // Halfway through the outer block: 5 + 100 * 0.5.
    EXPECT_NEAR(shownX(*view), 55, 1e-9);
    RunLoop::advance(0.5);
    EXPECT_EQ(shownX(*view), 105);
}

// The completion of an animation a new one replaces may open blocks of its
// own while the new one is being added.
TEST(TKViewAnimation, AReplacedAnimationsCompletionMayOpenBlocksOfItsOwn) {
    auto view = makeView();
    auto other = makeView();
    Completions first;
    TKView::animateWithDurationAnimationsCompletion(1, [&] { moveTo(view, 100); }, [&](bool finished) {
        first.calls.push_back(finished);
        // Runs while the second move is taking the place of the first, so the new blocks open in
        // the middle of that replacement.
        openBlocksAround(64, [&] { moveTo(other, 50); });
    });
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, TKViewAnimationOptionCurveLinear, [&] { moveTo(view, 200); }, {});
    RunLoop::runUntilIdle();
    EXPECT_EQ(first.calls, std::vector<bool>{false});
    RunLoop::advance(1);
    EXPECT_EQ(shownX(*view), 200);
}

TEST(TKViewAnimation, ReplacingOnTheSameKeyCompletesTheFirstUnfinished) {
    auto view = makeView();
    Completions first;
    Completions second;
    TKView::animateWithDurationAnimationsCompletion(1, [&] { moveTo(view, 100); }, first.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    // Both moves animate the layer's position, so they share a key and the second pushes out the
    // first half a second before its end.
    TKView::animateWithDurationAnimationsCompletion(1, [&] { moveTo(view, 200); }, second.block());
    RunLoop::runUntilIdle();
    EXPECT_EQ(first.calls, std::vector<bool>{false});
    RunLoop::advance(1);
    // The first animation's own end has passed by now, and it must not report a second time.
    EXPECT_EQ(first.calls, std::vector<bool>{false});
    EXPECT_EQ(second.calls, std::vector<bool>{true});
}

TEST(TKViewAnimation, TwoChangesOfOnePropertyInOneBlockFinishFromTheFirstStart) {
    auto view = makeView();
    Completions completions;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, TKViewAnimationOptionCurveLinear,
        [&] {
            moveTo(view, 50);
            moveTo(view, 105);
        },
        completions.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    // The one animation runs from 5, where the block found the view, to 105. Had it started from
    // the 50 of the first change, it would show 77.5 here.
    EXPECT_NEAR(shownX(*view), 55, 1e-9);
    RunLoop::advance(0.5);
    // The replacement inside the block does not count as an interruption: one call, and it says
    // finished.
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
}

TEST(TKViewAnimation, ABlockWithNoChangeCompletesOnTheNextTurn) {
    auto view = makeView();
    Completions completions;
    // Hiding adds no animation, so there is nothing to wait for. The completion is still not
    // called inside the block's own call; it comes on the next turn, not after the second.
    TKView::animateWithDurationAnimationsCompletion(1, [&] { view->setHidden(true); }, completions.block());
    EXPECT_TRUE(completions.calls.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST(TKViewAnimation, BeginFromCurrentStateStartsFromTheValueOnScreen) {
    struct Case {
        TKViewAnimationOptions options;
        double expectedFrom;
    };
    // When the second block opens, the first is halfway: the screen shows 55 and the model says
    // 105. The option starts from 55; without it the animation starts from 105 and the view jumps.
    for (const Case& c : {Case{TKViewAnimationOptionBeginFromCurrentState, 55}, Case{0, 105}}) {
        auto view = makeView();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, TKViewAnimationOptionCurveLinear,
                                                                    [&] { moveTo(view, 105); }, {});
        RunLoop::runUntilIdle();
        RunLoop::advance(0.5);
        // Dropping the first move's entry leaves just the second one for the record count below.
        TKAnimationHistory::sharedInstance()->clear();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, c.options, [&] { moveTo(view, 205); }, {});
        RunLoop::runUntilIdle();
        const auto records = TKAnimationHistory::sharedInstance()->recordsForLayerKeyPath(view->layer(), "position");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NEAR(records[0].fromValue.pointValue().x, c.expectedFrom, 1e-9);
        // No time has passed since the second block began, so the shown value is its starting
        // value.
        EXPECT_NEAR(shownX(*view), c.expectedFrom, 1e-9);
    }
}

// A one-second linear block whose changes are additive.
void animateAdditively(const std::function<void()>& changes, TKViewAnimation::Completion completion) {
    // The prototype carries the duration and the curve, so the call below passes 0 for the delay
    // and for the options.
    auto prototype = TKViewAnimation::basicPrototype(1, TKViewAnimationOptionCurveLinear);
    prototype->setAdditive(true);
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(prototype, 0, 0, changes,
                                                                          std::move(completion));
}

TEST(TKViewAnimation, AnAdditiveChangeTurnedRoundGoesOnFromWhereThePropertyIsAndEachCompletesAtItsEnd) {
    auto view = makeView();
    Completions out;
    Completions back;
    animateAdditively([&] { moveTo(view, 105); }, out.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    ASSERT_NEAR(shownX(*view), 55, 1e-9);
    TKAnimationHistory::sharedInstance()->clear();
    animateAdditively([&] { moveTo(view, 5); }, back.block());
    RunLoop::runUntilIdle();
    // No jump: the first goes on (-50 of its -100 still to come) beside the
    // second (+100 down to nothing), both laid on the new model value.
    EXPECT_NEAR(shownX(*view), 55, 1e-9);
    // Additive animations of one property get keys of their own and run side by side, where plain
    // ones would replace each other.
    EXPECT_EQ(view->layer()->animationKeys().size(), 2u);
    EXPECT_TRUE(out.calls.empty());
    const auto records = TKAnimationHistory::sharedInstance()->recordsForLayerKeyPath(view->layer(), "position");
    ASSERT_EQ(records.size(), 1u);
    // The history gives the model value the change left, 105, and not the offset of +100 or the 55
    // on screen.
    EXPECT_EQ(records[0].fromValue.pointValue().x, 105);
    RunLoop::advance(0.25);
    // The model is 5; the first animation has a quarter of its -100 left and the second three
    // quarters of its +100, which makes 55 again.
    EXPECT_NEAR(shownX(*view), 5 - 25 + 75, 1e-9);
    RunLoop::advance(0.25);
    EXPECT_EQ(out.calls, std::vector<bool>{true});
    // The first has ended and adds nothing more, so only half of the second's +100 is left on the
    // 5.
    EXPECT_NEAR(shownX(*view), 5 + 50, 1e-9);
    RunLoop::advance(0.25);
    EXPECT_NEAR(shownX(*view), 5 + 25, 1e-9);
    RunLoop::advance(0.25);
    EXPECT_EQ(back.calls, std::vector<bool>{true});
    EXPECT_EQ(shownX(*view), 5);
    EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST(TKViewAnimation, AnAdditiveChangeOverAPlainAnimationReplacesItFromTheValueOnScreen) {
    auto view = makeView();
    Completions plain;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, TKViewAnimationOptionCurveLinear,
                                                                [&] { moveTo(view, 105); }, plain.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    animateAdditively([&] { moveTo(view, 5); }, {});
    RunLoop::runUntilIdle();
    // The plain one shows its own values whatever the model is: laid on
    // it, the change would jump by 100.
    EXPECT_NEAR(shownX(*view), 55, 1e-9);
    EXPECT_EQ(plain.calls, std::vector<bool>{false});
    RunLoop::advance(0.5);
    // The replacement runs from 55 to 5, so halfway it shows 30.
    EXPECT_NEAR(shownX(*view), 30, 1e-9);
    RunLoop::advance(0.5);
    EXPECT_EQ(shownX(*view), 5);
}

TEST(TKViewAnimation, AdditiveChangesAddForNumbersAndTransformsAndReplaceForColours) {
    auto view = makeView();
    view->setBackgroundColor(TKColor::blackColor());
    Completions first;
    animateAdditively(
        [&] {
            // Three kinds of value in one block: a number and a transform, which can be added, and
            // a colour, which cannot.
            view->setAlpha(0);
            view->setTransform(AffineTransform::makeScale(2, 2));
            view->setBackgroundColor(TKColor::whiteColor());
        },
        first.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    const auto shown = view->layer()->presentationLayer();
    // The opacity adds +1 down to 0 on 0; the transform undoes half the
    // scale (0.5 to 1) on the model's 2.
    EXPECT_NEAR(shown->opacity(), 0.5, 1e-6);
    EXPECT_NEAR(shown->transform().m11, 1.5, 1e-6);
    EXPECT_NEAR(shown->transform().m22, 1.5, 1e-6);
    // A colour cannot be told apart, so it animates under its own key, and a
    // second change of it replaces the first as in any block.
    ASSERT_NE(view->layer()->animationForKey("backgroundColor"), nullptr);
    EXPECT_FALSE(std::static_pointer_cast<const TKPropertyAnimation>(view->layer()->animationForKey("backgroundColor"))
                     ->isAdditive());
    Completions second;
    animateAdditively([&] { view->setBackgroundColor(TKColor::blackColor()); }, second.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(1);
    // The first block's opacity and transform ran to their end, but its colour was replaced
    // halfway, and one animation cut short makes the block's single report false.
    EXPECT_EQ(first.calls, std::vector<bool>{false});
    EXPECT_EQ(second.calls, std::vector<bool>{true});
    // With the offset run out, the transform shows the model's scale of 2.
    EXPECT_NEAR(view->layer()->presentationLayer()->transform().m11, 2, 1e-9);
}

TEST(TKViewAnimation, SpringCompletesAtItsDuration) {
    auto view = makeView();
    Completions completions;
    TKView::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        0.5, 0, 1, 0, 0, [&] { moveTo(view, 105); }, completions.block());
    RunLoop::runUntilIdle();
    // Stops just short of the 0.5 s: the spring may not report early, however close to its target
    // it already is.
    RunLoop::advance(0.49);
    EXPECT_TRUE(completions.calls.empty());
    RunLoop::advance(0.01);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    const auto records = TKAnimationHistory::sharedInstance()->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].isSpring);
}

TEST(TKViewAnimation, NestedBlocksInheritUnlessOverridden) {
    struct Case {
        TKViewAnimationOptions innerOptions;
        TimeInterval expectedDuration;
        bool expectLinear;
    };
    const auto linear = TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameLinear);
    // The inner block asks for 0.2 s and names no curve. Without an override it takes 1 s and
    // linear from the outer block; overriding the duration gives 0.2 but keeps linear; overriding
    // the curve keeps 1 s but drops linear.
    for (const Case& c : {Case{0, 1, true}, Case{TKViewAnimationOptionOverrideInheritedDuration, 0.2, true},
                          Case{TKViewAnimationOptionOverrideInheritedCurve, 1, false}}) {
        TKAnimationHistory::sharedInstance()->clear();
        auto view = makeView();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, TKViewAnimationOptionCurveLinear, [&] {
            TKView::animateWithDurationDelayOptionsAnimationsCompletion(0.2, 0, c.innerOptions,
                                                                        [&] { view->setAlpha(0); }, {});
        }, {});
        // The history is read right after the block, so the entry is made when the change is,
        // without waiting for the run loop.
        const auto records = TKAnimationHistory::sharedInstance()->records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].duration, c.expectedDuration);
        EXPECT_EQ(records[0].timingFunction->isEqual(*linear), c.expectLinear);
    }
}

TEST(TKViewAnimation, PerformWithoutAnimationChangesAtOnceInsideABlock) {
    auto view = makeView();
    // The inner call switches animation off for its changes even though a block is open around it:
    // the alpha is set, and neither a key nor a history entry appears.
    TKView::animateWithDurationAnimations(1, [&] { TKView::performWithoutAnimation([&] { view->setAlpha(0.5); }); });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    EXPECT_TRUE(TKAnimationHistory::sharedInstance()->records().empty());
    EXPECT_EQ(view->alpha(), 0.5);
}

TEST(TKViewAnimation, ViewsInFlightTakeTouchesOnlyWhenAllowed) {
    struct Case {
        TKViewAnimationOptions options;
        bool hitWhileAnimating;
    };
    for (const Case& c : {Case{0, false}, Case{TKViewAnimationOptionAllowUserInteraction, true}}) {
        auto view = makeView();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, c.options, [&] { view->setAlpha(0.5); }, {});
        RunLoop::runUntilIdle();
        // While its alpha animates the view is passed over by hit testing unless the option allows
        // touches; once the second is up it takes them again in both cases.
        EXPECT_EQ(view->hitTestWithEvent(Point{1, 1}, nullptr) == view, c.hitWhileAnimating);
        RunLoop::advance(1);
        EXPECT_EQ(view->hitTestWithEvent(Point{1, 1}, nullptr), view);
    }
}

TEST(TKViewAnimation, InstantAnimationsRecordAndCompleteOnTheNextTurn) {
    // Must be set before the block runs, since the changes are then applied without any animation
    // on the layer.
    TKAnimation::setAnimationsInstant(true);
    auto view = makeView();
    Completions completions;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        2, 0, TKViewAnimationOptionCurveEaseIn, [&] { view->setAlpha(0.25); }, completions.block());
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
    const auto records = TKAnimationHistory::sharedInstance()->recordsForLayerKeyPath(view->layer(), "opacity");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fromValue, TKAnimatableValue(1.0));
    EXPECT_EQ(records[0].toValue, TKAnimatableValue(0.25));
    // The record keeps the from and to values but shows a duration of 0, not the 2 s the block
    // asked for.
    EXPECT_EQ(records[0].duration, 0);
    EXPECT_EQ(records[0].view.lock(), view);
}

TEST(TKViewAnimation, KeyframesChangeWithinTheirShareOfTheDuration) {
    auto view = makeView();
    Completions completions;
    TKView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
        1, 0, 0,
        [&] {
            // Start and length are shares of the block's 1 s: the alpha fades out from 0 to 0.5 s
            // and comes back from 0.5 to 1 s. At 0.25 s the first is half done and shows 0.5.
            TKView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0, 0.5, [&] { view->setAlpha(0); });
            TKView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0.5, 0.5, [&] { view->setAlpha(1); });
        },
        completions.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.25);
    EXPECT_NEAR(view->layer()->presentationLayer()->opacity(), 0.5, 1e-9);
    RunLoop::advance(0.25);
    EXPECT_NEAR(view->layer()->presentationLayer()->opacity(), 0, 1e-9);
    RunLoop::advance(0.5);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
}

TEST(TKViewAnimation, DelayHoldsTheStartValue) {
    auto view = makeView();
    Completions completions;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0.5, TKViewAnimationOptionCurveLinear, [&] { moveTo(view, 105); }, completions.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.25);
    // Halfway through the delay the view still shows the old 5, though the model is already at
    // 105.
    EXPECT_NEAR(shownX(*view), 5, 1e-9);
    RunLoop::advance(0.75);
    // One second in all, less the delay of 0.5, puts the animation at its half: 55. It ends at 1.5
    // s, delay plus duration.
    EXPECT_NEAR(shownX(*view), 55, 1e-9);
    RunLoop::advance(0.5);
    EXPECT_EQ(completions.calls, std::vector<bool>{true});
}

TEST(TKViewAnimation, RepeatingAndAutoreversingRunsBackAndForthWithoutEnding) {
    auto view = makeView();
    Completions completions;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        1, 0, TKViewAnimationOptionRepeat | TKViewAnimationOptionAutoreverse | TKViewAnimationOptionCurveLinear,
        [&] { moveTo(view, 105); }, completions.block());
    RunLoop::runUntilIdle();
    RunLoop::advance(0.25);
    EXPECT_NEAR(shownX(*view), 30, 1e-9) << "going out";
    RunLoop::advance(1);
    // At 1.25 s the second run is a quarter on its way back: 105 - 25 = 80.
    EXPECT_NEAR(shownX(*view), 80, 1e-9) << "coming back at 1.25 s";
    RunLoop::advance(10);
    EXPECT_TRUE(completions.calls.empty()) << "a repeating animation never ends by itself";

    // Removing the animation is what ends it: the completion hears false and the screen goes over
    // to the model's 105.
    view->layer()->removeAllAnimations();
    RunLoop::runUntilIdle();
    EXPECT_EQ(completions.calls, std::vector<bool>{false});
    EXPECT_EQ(shownX(*view), 105);
}

namespace {

// Lets its corner radius animate and keeps its alpha from animating.
class RoundingView final : public TKView, public TKPropertyAnimating {
public:
    using TKView::TKView;
    // Adds the corner radius, takes out the opacity and leaves the other keys to the default rule,
    // so "position" animates as in a plain view.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override {
        return key == "cornerRadius" || (key != "opacity" && TKViewAnimatesPropertyByDefault(key));
    }
};

} // namespace

TEST(TKViewAnimation, AViewChoosesWhichOfItsLayersPropertiesAnimate) {
    auto plain = makeView();
    auto rounding = std::make_shared<RoundingView>(Rect::make(0, 0, 10, 10));
    TKView::animateWithDurationAnimations(1, [&] {
        // The list needs one common type, hence the cast, so both views get exactly the same
        // changes in the same block.
        for (const std::shared_ptr<TKView>& view : {plain, std::static_pointer_cast<TKView>(rounding)}) {
            view->layer()->setCornerRadius(8);
            view->setAlpha(0.5);
            moveTo(view, 105);
        }
    });
    // A plain view animates only its own properties; a radius set on its layer jumps.
    EXPECT_EQ(plain->layer()->animationKeys(), (std::vector<std::string>{"opacity", "position"}));
    // The position is in both lists; the radius and the opacity have changed places between the
    // two views.
    EXPECT_EQ(rounding->layer()->animationKeys(), (std::vector<std::string>{"cornerRadius", "position"}));
    RunLoop::runUntilIdle();
    RunLoop::advance(0.5);
    EXPECT_EQ(plain->layer()->presentationLayer()->cornerRadius(), 8);
    // The default curve is left open here, so the test asks only for a radius between the two
    // ends, which already proves that it animates.
    EXPECT_GT(rounding->layer()->presentationLayer()->cornerRadius(), 0);
    EXPECT_LT(rounding->layer()->presentationLayer()->cornerRadius(), 8);
    // The opacity is at its final value half a second in, because this view refused to animate it.
    EXPECT_EQ(rounding->layer()->presentationLayer()->opacity(), 0.5);
    RunLoop::advance(0.5);
    EXPECT_EQ(rounding->layer()->presentationLayer()->cornerRadius(), 8);
}

TEST(TKViewAnimation, ALayerPropertyAViewLetsAnimateChangesAtOnceOutsideABlock) {
    auto rounding = std::make_shared<RoundingView>(Rect::make(0, 0, 10, 10));
    // Letting a key animate is a permission, not a trigger: with no block open the radius just
    // changes.
    rounding->layer()->setCornerRadius(8);
    EXPECT_TRUE(rounding->layer()->animationKeys().empty());
    TKView::animateWithDurationAnimations(1, [&] {
        TKView::performWithoutAnimation([&] { rounding->layer()->setCornerRadius(4); });
    });
    EXPECT_TRUE(rounding->layer()->animationKeys().empty());
    // Read without a turn of the run loop, so the screen value has to follow a change made without
    // animation at once.
    EXPECT_EQ(rounding->layer()->presentationLayer()->cornerRadius(), 4);
}
