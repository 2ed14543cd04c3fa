#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "toolkit/TKAnimatableValue.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TKBasicAnimation;
class TKView;

// The options of a view animation block. The curve is a two-bit field at
// bit 16 (ease in and out when none is given).
using TKViewAnimationOptions = unsigned long;
// Lays out the views changed in the block before it closes, so that their
// subviews' new places animate with it.
constexpr TKViewAnimationOptions TKViewAnimationOptionLayoutSubviews = 1ul << 0;
// The animated views keep taking touches (by default a view in flight takes none).
constexpr TKViewAnimationOptions TKViewAnimationOptionAllowUserInteraction = 1ul << 1;
// A property already animating starts from the value on screen rather than
// from its old model value.
constexpr TKViewAnimationOptions TKViewAnimationOptionBeginFromCurrentState = 1ul << 2;
constexpr TKViewAnimationOptions TKViewAnimationOptionRepeat = 1ul << 3;
constexpr TKViewAnimationOptions TKViewAnimationOptionAutoreverse = 1ul << 4;
// A block nested in another takes the outer block's duration, curve and
// options unless it says otherwise with these.
constexpr TKViewAnimationOptions TKViewAnimationOptionOverrideInheritedDuration = 1ul << 5;
constexpr TKViewAnimationOptions TKViewAnimationOptionOverrideInheritedCurve = 1ul << 6;
constexpr TKViewAnimationOptions TKViewAnimationOptionAllowAnimatedContent = 1ul << 7;
constexpr TKViewAnimationOptions TKViewAnimationOptionShowHideTransitionViews = 1ul << 8;
constexpr TKViewAnimationOptions TKViewAnimationOptionOverrideInheritedOptions = 1ul << 9;
constexpr TKViewAnimationOptions TKViewAnimationOptionCurveEaseInOut = 0ul << 16;
constexpr TKViewAnimationOptions TKViewAnimationOptionCurveEaseIn = 1ul << 16;
constexpr TKViewAnimationOptions TKViewAnimationOptionCurveEaseOut = 2ul << 16;
constexpr TKViewAnimationOptions TKViewAnimationOptionCurveLinear = 3ul << 16;
constexpr TKViewAnimationOptions TKViewAnimationOptionTransitionCrossDissolve = 5ul << 20;

// The view animation blocks (the TKView entry points call these).
//
// While a block is open, a change of an animatable view property (frame,
// bounds, centre, transform, alpha, background colour) takes its new model
// value at once and adds an animation of the layer property under its key
// path, from the old model value (or the value on screen with
// TKViewAnimationOptionBeginFromCurrentState) to the new one, made from the
// block's prototype animation. A second change of a property in the same
// block keeps the first one's start. An animation replacing one of another
// block on the same key stops that one unfinished.
//
// Completions: each block's completion runs once, when the last of its
// animations has stopped, with finished NO if any was removed or replaced;
// a block that animated nothing (or ran while animations are instant)
// completes on the next turn of the main queue with YES.
//
// Keyframe blocks collect the changes made inside their keyframes and,
// when they close, add one keyframe animation per property.
//
// Main-thread only. The state is a singleton, so tests start with none.
class TKViewAnimation : public Object {
public:
    using Completion = std::function<void(bool finished)>;

    TKViewAnimation();
    ~TKViewAnimation() override;

    static std::shared_ptr<TKViewAnimation> sharedInstance();
    static std::shared_ptr<TKViewAnimation> sharedInstanceIfExists();

    // Runs `animations` in a block whose changes animate with copies of
    // `prototype` (a basic or spring animation carrying the duration, timing
    // function, speed and spring; a duration that is not positive, for a
    // basic animation, changes at once).
    static void animateWithPrototypeDelayOptionsAnimationsCompletion(
        const std::shared_ptr<const TKBasicAnimation>& prototype, TimeInterval delay, TKViewAnimationOptions options,
        const std::function<void()>& animations, Completion completion);
    // A basic animation of that duration with the options' curve.
    static std::shared_ptr<TKBasicAnimation> basicPrototype(TimeInterval duration, TKViewAnimationOptions options);
    // A spring that comes to rest around `duration` with the damping ratio
    // (1 is critical) and initial velocity (in distances per second), cut at `duration`.
    static std::shared_ptr<TKBasicAnimation> springPrototype(TimeInterval duration, double dampingRatio,
                                                             double velocity);

    static void animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
        TimeInterval duration, TimeInterval delay, TKViewAnimationOptions options,
        const std::function<void()>& animations, Completion completion);
    // Only inside a keyframe block: the changes made by `animations` happen
    // from `startTime` for `duration`, both fractions of the block's duration.
    static void addKeyframeWithRelativeStartTimeRelativeDurationAnimations(double startTime, double duration,
                                                                           const std::function<void()>& animations);
    // Runs `animations` with no animation, even inside a block.
    static void performWithoutAnimation(const std::function<void()>& animations);

    // Whether changes made now animate (a block is open and not suspended).
    static bool isInAnimationBlock();
    // The duration of the innermost open block's animations; 0 outside one.
    static TimeInterval currentAnimationDuration();
    // Adds `completion` to the innermost open animation block; outside one
    // it runs on the next turn with YES.
    static void addCompletionToCurrentAnimation(Completion completion);

    // --- For TKView
    // Runs `change`, which sets the layer properties `keyPaths` of `view`,
    // animating them when a block is open.
    static void _performViewPropertyChange(TKView& view, std::initializer_list<const char*> keyPaths,
                                           const std::function<void()>& change);
    // Whether `view` is in flight in a block that did not allow user interaction.
    static bool _viewRefusesTouchesWhileAnimating(const TKView& view);

private:
    struct Group;
    struct Segment;
    struct Block;

    void _openBlock(Block block);
    void _closeBlock();
    void _addKeyframeAnimations(Block& block);
    // Adds the animation of one changed property (or its keyframe segment).
    void _animateChange(Block& block, TKView& view, const std::string& keyPath, const TKAnimatableValue& from,
                        const TKAnimatableValue& to);
    static void _completeOnNextTurn(Completion completion);

    std::vector<Block> _blocks;
    std::vector<std::shared_ptr<Group>> _pendingGroups;
};
