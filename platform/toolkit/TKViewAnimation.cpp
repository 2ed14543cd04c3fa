#include "toolkit/TKViewAnimation.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKAnimationHistory.h"
#include "toolkit/TKBasicAnimation.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKSpringAnimation.h"
#include "toolkit/TKTransformInterpolation.h"
#include "toolkit/TKTransitionAnimation.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <numbers>
#include <utility>

namespace {

// How deep the view setters' changes are nested now: their layer changes
// animate through the setter, not on their own.
int viewPropertyChangeDepth = 0;

constexpr TKViewAnimationOptions kCurveMask = 3ul << 16;
// What a nested block takes from the block around it unless told otherwise.
constexpr TKViewAnimationOptions kInheritableOptions =
    TKViewAnimationOptionAllowUserInteraction | TKViewAnimationOptionBeginFromCurrentState |
    TKViewAnimationOptionRepeat | TKViewAnimationOptionAutoreverse | TKViewAnimationOptionLayoutSubviews;

std::shared_ptr<const TKMediaTimingFunction> timingFunctionForOptions(TKViewAnimationOptions options) {
    switch (options & kCurveMask) {
    case TKViewAnimationOptionCurveEaseIn:
        return TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseIn);
    case TKViewAnimationOptionCurveEaseOut:
        return TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseOut);
    case TKViewAnimationOptionCurveLinear:
        return TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameLinear);
    default:
        return TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseInEaseOut);
    }
}

std::shared_ptr<TKBasicAnimation> copyOf(const std::shared_ptr<const TKBasicAnimation>& prototype) {
    return std::static_pointer_cast<TKBasicAnimation>(prototype->copy());
}

// How long the prototype's animations run, in the layer's time.
TimeInterval runningDuration(const TKBasicAnimation& prototype) {
    if (dynamic_cast<const TKSpringAnimation*>(&prototype)) {
        const double speed = std::fabs(prototype.speed());
        return speed > 0 ? prototype.effectiveDuration() / speed : 0;
    }
    return prototype.duration();
}

// The delta that TKAnimatableValue::add lays on `base` to make `value`:
// value - base, or for transforms value concatenated with the inverse of
// base; none for a base transform that cannot be undone, kinds that differ
// and values that do not add (discrete ones, colours, which are clamped).
std::optional<TKAnimatableValue> additiveOffset(const TKAnimatableValue& value, const TKAnimatableValue& base) {
    using Kind = TKAnimatableValue::Kind;
    if (value.kind() != base.kind() || !value.isInterpolable() || value.kind() == Kind::Color) {
        return std::nullopt;
    }
    if (value.kind() == Kind::Transform) {
        const std::optional<Transform3D> undo = TKInvertTransform(base.transformValue());
        return undo ? std::optional<TKAnimatableValue>(value.transformValue().concat(*undo)) : std::nullopt;
    }
    return TKAnimatableValue::subtract(value, base);
}

// Names the additive animations' keys apart: they replace nothing.
std::uint64_t additiveAnimationCount = 0;

} // namespace

// The animations of one block and the completions waiting for them.
struct TKViewAnimation::Group : TKAnimationDelegate {
    TKViewAnimationOptions options = 0;
    std::vector<Completion> completions;
    long pending = 0;
    bool finished = true;
    bool closed = false;
    // Set while the block replaces one of its own animations, whose stop is no failure.
    bool replacingOwn = false;

    void animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool didFinish) override {
        --pending;
        if (!replacingOwn) {
            finished = finished && didFinish;
        }
        completeIfDone();
    }

    void completeIfDone() {
        if (!closed || pending > 0) {
            return;
        }
        closed = false;
        // The shared state may be gone (between tests); the completions still run.
        std::shared_ptr<Group> keepAlive;
        if (auto state = TKViewAnimation::sharedInstanceIfExists()) {
            auto& groups = state->_pendingGroups;
            auto found = std::find_if(groups.begin(), groups.end(), [this](const auto& g) { return g.get() == this; });
            if (found != groups.end()) {
                keepAlive = *found;
                groups.erase(found);
            }
        }
        for (const Completion& completion : std::exchange(completions, {})) {
            if (completion) {
                completion(finished);
            }
        }
    }
};

// A change made inside a keyframe: the property reaches `to` over
// [start, start + duration] of the block.
struct TKViewAnimation::Segment {
    std::weak_ptr<TKView> view;
    std::shared_ptr<TKLayer> layer;
    std::string keyPath;
    TKAnimatableValue from;
    TKAnimatableValue to;
    double start = 0;
    double duration = 1;
};

struct TKViewAnimation::Block {
    // nullptr: changes do not animate (performWithoutAnimation).
    std::shared_ptr<TKBasicAnimation> prototype;
    TimeInterval delay = 0;
    TKViewAnimationOptions options = 0;
    std::shared_ptr<Group> group;
    bool keyframes = false;
    double keyframeStart = 0;
    double keyframeDuration = 1;
    std::vector<Segment> segments;
    std::vector<std::weak_ptr<TKView>> changedViews;
};

TKViewAnimation::TKViewAnimation() = default;
TKViewAnimation::~TKViewAnimation() = default;

std::shared_ptr<TKViewAnimation> TKViewAnimation::sharedInstance() {
    return SharedInstance<TKViewAnimation>::get([] { return std::make_shared<TKViewAnimation>(); });
}

std::shared_ptr<TKViewAnimation> TKViewAnimation::sharedInstanceIfExists() {
    return SharedInstance<TKViewAnimation>::ifExists();
}

std::shared_ptr<TKBasicAnimation> TKViewAnimation::basicPrototype(TimeInterval duration,
                                                                  TKViewAnimationOptions options) {
    auto prototype = std::make_shared<TKBasicAnimation>();
    prototype->setDuration(std::isfinite(duration) ? std::max(duration, 0.0) : 0);
    prototype->setTimingFunction(timingFunctionForOptions(options));
    return prototype;
}

// A spring of unit mass whose undamped period is the duration.
std::shared_ptr<TKBasicAnimation> TKViewAnimation::springPrototype(TimeInterval duration, double dampingRatio,
                                                                   double velocity) {
    if (!(duration > 0) || !std::isfinite(duration)) {
        return basicPrototype(0, 0);
    }
    const double omega = 2 * std::numbers::pi / duration;
    auto spring = std::make_shared<TKSpringAnimation>();
    spring->setMass(1);
    spring->setStiffness(omega * omega);
    spring->setDamping(2 * std::clamp(std::isfinite(dampingRatio) ? dampingRatio : 1.0, 0.01, 10.0) * omega);
    spring->setInitialVelocity(std::isfinite(velocity) ? velocity : 0);
    spring->setDuration(duration);
    return spring;
}

void TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
    const std::shared_ptr<const TKBasicAnimation>& prototype, TimeInterval delay, TKViewAnimationOptions options,
    const std::function<void()>& animations, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(prototype != nullptr);
    Block block;
    block.prototype = copyOf(prototype);
    block.delay = std::isfinite(delay) ? std::max(delay, 0.0) : 0;
    block.options = options;
    block.group = std::make_shared<Group>();
    block.group->completions.push_back(std::move(completion));
    auto state = sharedInstance();
    state->_openBlock(std::move(block));
    if (animations) {
        animations();
    }
    state->_closeBlock();
}

void TKViewAnimation::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
    TimeInterval duration, TimeInterval delay, TKViewAnimationOptions options,
    const std::function<void()>& animations, Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    Block block;
    // Keyframes pace linearly unless a segment's curve says otherwise.
    block.prototype = basicPrototype(duration, TKViewAnimationOptionCurveLinear);
    block.prototype->setTimingFunction(nullptr);
    block.delay = std::isfinite(delay) ? std::max(delay, 0.0) : 0;
    block.options = options | TKViewAnimationOptionOverrideInheritedDuration | TKViewAnimationOptionOverrideInheritedCurve;
    block.group = std::make_shared<Group>();
    block.group->completions.push_back(std::move(completion));
    block.keyframes = true;
    auto state = sharedInstance();
    state->_openBlock(std::move(block));
    if (animations) {
        animations();
    }
    state->_closeBlock();
}

void TKViewAnimation::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(
    double startTime, double duration, const std::function<void()>& animations) {
    auto state = sharedInstance();
    KS_CONDITION_ASSERT(!state->_blocks.empty() && state->_blocks.back().keyframes);
    Block& block = state->_blocks.back();
    const double start = std::clamp(std::isfinite(startTime) ? startTime : 0.0, 0.0, 1.0);
    const double length = std::clamp(std::isfinite(duration) ? duration : 0.0, 0.0, 1.0 - start);
    const double oldStart = std::exchange(block.keyframeStart, start);
    const double oldDuration = std::exchange(block.keyframeDuration, length);
    if (animations) {
        animations();
    }
    // The block may have moved in the vector while the keyframe ran.
    state->_blocks.back().keyframeStart = oldStart;
    state->_blocks.back().keyframeDuration = oldDuration;
}

void TKViewAnimation::performWithoutAnimation(const std::function<void()>& animations) {
    KS_ASSERT_MAIN_THREAD();
    auto state = sharedInstance();
    state->_blocks.push_back(Block{});
    if (animations) {
        animations();
    }
    state->_blocks.pop_back();
}

bool TKViewAnimation::isInAnimationBlock() {
    auto state = sharedInstanceIfExists();
    return state && !state->_blocks.empty() && state->_blocks.back().prototype != nullptr;
}

TimeInterval TKViewAnimation::currentAnimationDuration() {
    return isInAnimationBlock() ? sharedInstance()->_blocks.back().prototype->duration() : 0;
}

void TKViewAnimation::addCompletionToCurrentAnimation(Completion completion) {
    if (!isInAnimationBlock()) {
        _completeOnNextTurn(std::move(completion));
        return;
    }
    sharedInstance()->_blocks.back().group->completions.push_back(std::move(completion));
}

void TKViewAnimation::_completeOnNextTurn(Completion completion) {
    if (completion) {
        DispatchQueue::main()->async([completion = std::move(completion)] { completion(true); });
    }
}

// A nested block takes the duration, curve and options of the block around
// it unless its options override them.
void TKViewAnimation::_openBlock(Block block) {
    const Block* outer = nullptr;
    for (auto it = _blocks.rbegin(); it != _blocks.rend(); ++it) {
        if (it->prototype) {
            outer = &*it;
            break;
        }
    }
    if (outer && !outer->keyframes) {
        const bool inheritsDuration = !(block.options & TKViewAnimationOptionOverrideInheritedDuration);
        const bool inheritsCurve = !(block.options & TKViewAnimationOptionOverrideInheritedCurve);
        if (inheritsDuration && inheritsCurve) {
            block.prototype = copyOf(outer->prototype);
        } else if (inheritsDuration) {
            block.prototype->setDuration(outer->prototype->duration());
        } else if (inheritsCurve) {
            block.prototype->setTimingFunction(outer->prototype->timingFunction());
        }
        if (!(block.options & TKViewAnimationOptionOverrideInheritedOptions)) {
            block.options = (block.options & ~kInheritableOptions) | (outer->options & kInheritableOptions);
        }
    }
    block.group->options = block.options;
    _blocks.push_back(std::move(block));
}

void TKViewAnimation::_closeBlock() {
    if (_blocks.back().options & TKViewAnimationOptionLayoutSubviews) {
        for (const auto& weakView : std::vector(_blocks.back().changedViews)) {
            if (auto view = weakView.lock()) {
                view->layoutIfNeeded();
            }
        }
    }
    if (_blocks.back().keyframes) {
        _addKeyframeAnimations(_blocks.back());
    }
    Block block = std::move(_blocks.back());
    _blocks.pop_back();
    std::shared_ptr<Group> group = block.group;
    if (group->pending == 0) {
        for (Completion& completion : std::exchange(group->completions, {})) {
            _completeOnNextTurn(std::move(completion));
        }
        return;
    }
    _pendingGroups.push_back(group);
    group->closed = true;
    group->completeIfDone();
}

bool TKViewAnimatesPropertyByDefault(const std::string& key) {
    return key == "bounds" || key == "position" || key == "transform" || key == "opacity" || key == "backgroundColor";
}

namespace {

const TKPropertyAnimating* propertyAnimating(const TKView& view) {
    return dynamic_cast<const TKPropertyAnimating*>(&view);
}

std::shared_ptr<TKView> viewOfLayer(const TKLayer& layer) {
    auto view = std::dynamic_pointer_cast<TKView>(layer.delegate().lock());
    return view && view->layer().get() == &layer ? view : nullptr;
}

} // namespace

bool TKAnimatesLayerChangeOfView(const TKLayer& layer, const std::string& keyPath) {
    // Inside a view's setter the setter animates its own change.
    if (viewPropertyChangeDepth > 0 || TKViewAnimatesPropertyByDefault(keyPath) ||
        !TKViewAnimation::isInAnimationBlock()) {
        return false;
    }
    const auto view = viewOfLayer(layer);
    const TKPropertyAnimating* chooser = view ? propertyAnimating(*view) : nullptr;
    return chooser && chooser->_shouldAnimatePropertyWithKey(keyPath);
}

void TKPerformLayerChangeOfView(TKLayer& layer, const std::string& keyPath, const std::function<void()>& change) {
    const auto view = viewOfLayer(layer);
    if (!view) {
        change();
        return;
    }
    TKViewAnimation::_performViewPropertyChange(*view, {keyPath.c_str()}, change);
}

void TKViewAnimation::_performViewPropertyChange(TKView& view, std::initializer_list<const char*> keyPaths,
                                                 const std::function<void()>& change) {
    auto state = sharedInstanceIfExists();
    if (!state || state->_blocks.empty() || !state->_blocks.back().prototype) {
        change();
        return;
    }
    // The change may open and close blocks of its own, and a block opened
    // moves the others: the open block is known by its place, not by reference.
    const std::size_t blockIndex = state->_blocks.size() - 1;
    const std::shared_ptr<TKLayer> layer = view.layer();
    // An additive change starts from the old model value: the animations
    // already running keep adding what is still to come of theirs.
    const bool fromScreen = (state->_blocks[blockIndex].options & TKViewAnimationOptionBeginFromCurrentState) &&
                            !state->_blocks[blockIndex].prototype->isAdditive() && layer->_hasAnimations();
    const std::shared_ptr<const TKLayer> shown = fromScreen ? layer->presentationLayer() : nullptr;
    std::vector<TKAnimatableValue> before;
    for (const char* keyPath : keyPaths) {
        before.push_back(shown ? shown->valueForKeyPath(keyPath) : layer->valueForKeyPath(keyPath));
    }
    std::vector<TKAnimatableValue> oldModel;
    for (const char* keyPath : keyPaths) {
        oldModel.push_back(layer->valueForKeyPath(keyPath));
    }
    {
        ++viewPropertyChangeDepth;
        const std::unique_ptr<int, void (*)(int*)> nested(&viewPropertyChangeDepth, [](int* depth) { --*depth; });
        change();
    }
    Block& block = state->_blocks[blockIndex];
    std::size_t index = 0;
    for (const char* keyPath : keyPaths) {
        const TKAnimatableValue after = layer->valueForKeyPath(keyPath);
        // The view may veto one of its own properties; a caller naming
        // another property of the layer asks for it to animate.
        const TKPropertyAnimating* chooser =
            TKViewAnimatesPropertyByDefault(keyPath) ? propertyAnimating(view) : nullptr;
        const bool animates = !chooser || chooser->_shouldAnimatePropertyWithKey(keyPath);
        if (!(after == oldModel[index]) && animates) {
            state->_animateChange(block, view, keyPath, before[index], after);
        }
        ++index;
    }
}

void TKViewAnimation::_animateChange(Block& block, TKView& view, const std::string& keyPath,
                                     const TKAnimatableValue& from, const TKAnimatableValue& to) {
    std::shared_ptr<TKView> sharedView = view.sharedFromThis<TKView>();
    block.changedViews.push_back(sharedView);
    const std::shared_ptr<TKLayer> layer = view.layer();
    if (block.keyframes) {
        block.segments.push_back(
            Segment{sharedView, layer, keyPath, from, to, block.keyframeStart, block.keyframeDuration});
        return;
    }
    const bool instant = TKAnimation::areAnimationsInstant() || runningDuration(*block.prototype) <= 0;
    auto animation = copyOf(block.prototype);
    animation->setKeyPath(keyPath);
    animation->setFromValue(from);
    animation->setToValue(to);
    // An additive change runs from what separates the old value from the new
    // one down to nothing, laid on the new model value, under a key of its
    // own: what already runs on the property goes on and adds to it, so a
    // change turned round mid-flight moves on smoothly from where it is. A
    // property whose values cannot be told apart (a colour, contents, a
    // transform that cannot be undone) is replaced as in any other block.
    // A plain animation already on the property shows its own values
    // whatever the model is, so nothing can be laid on it: the change
    // replaces it from the value on screen.
    const bool additive = block.prototype->isAdditive() && keyPath != "contents";
    const auto plain = additive ? std::dynamic_pointer_cast<const TKPropertyAnimation>(layer->animationForKey(keyPath))
                                : nullptr;
    const bool overPlain = plain && !plain->isAdditive() && plain->delegate().lock() != block.group;
    const std::optional<TKAnimatableValue> offset = additive && !overPlain ? additiveOffset(from, to) : std::nullopt;
    if (overPlain) {
        animation->setFromValue(layer->presentationLayer()->valueForKeyPath(keyPath));
    }
    std::string key = keyPath;
    bool replacesOwn = false;
    if (offset) {
        animation->setFromValue(*offset);
        animation->setToValue(to.zero());
        key = keyPath + "-additive-" + std::to_string(++additiveAnimationCount);
    } else {
        animation->setAdditive(false);
        // A second change in the same block keeps the start of the first.
        const auto existing = std::dynamic_pointer_cast<const TKBasicAnimation>(layer->animationForKey(keyPath));
        replacesOwn = existing && existing->delegate().lock() == block.group;
        if (replacesOwn) {
            animation->setFromValue(existing->fromValue());
        }
    }
    TKAnimationHistory::sharedInstance()->addRecord(TKAnimationHistory::Record{
        sharedView, layer, keyPath, offset ? from : animation->fromValue(), to,
        instant ? 0 : runningDuration(*block.prototype),
        instant ? 0 : block.delay, animation->timingFunction(), dynamic_cast<TKSpringAnimation*>(animation.get()) != nullptr});
    if (instant) {
        return;
    }
    std::shared_ptr<TKAnimation> added = animation;
    if (keyPath == "contents") {
        // Contents do not interpolate: the old ones, which the layer keeps,
        // dissolve into the new ones over the block's time.
        auto fade = TKTransitionAnimation::animation();
        fade->setDuration(runningDuration(*block.prototype));
        fade->setTimingFunction(animation->timingFunction());
        added = fade;
    }
    if (block.options & TKViewAnimationOptionRepeat) {
        added->setRepeatCount(HUGE_VALF);
    }
    added->setAutoreverses(block.options & TKViewAnimationOptionAutoreverse);
    if (block.delay > 0) {
        added->setBeginTime(layer->convertTimeFromLayer(Clock::current().mediaTime(), nullptr) + block.delay);
        added->setFillMode(TKMediaTimingFillMode::Backwards);
    }
    // An animation the new one replaces stops at once, and what its
    // completion does may open blocks that move this one: keep the group.
    const std::shared_ptr<Group> group = block.group;
    added->setDelegate(group);
    ++group->pending;
    group->replacingOwn = replacesOwn;
    layer->addAnimationForKey(added, key);
    group->replacingOwn = false;
}

// One keyframe animation per property: from its value before the block,
// holding between the keyframes that change it, to its last value.
void TKViewAnimation::_addKeyframeAnimations(Block& block) {
    std::vector<Segment> segments = std::move(block.segments);
    std::stable_sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.keyPath != b.keyPath ? a.keyPath < b.keyPath : a.start < b.start;
    });
    for (auto first = segments.begin(); first != segments.end();) {
        auto last = std::find_if(first, segments.end(), [&](const Segment& s) {
            return s.layer != first->layer || s.keyPath != first->keyPath;
        });
        std::vector<TKAnimatableValue> values{first->from};
        std::vector<double> keyTimes{0};
        for (auto segment = first; segment != last; ++segment) {
            if (segment->start > keyTimes.back()) {
                values.push_back(values.back());
                keyTimes.push_back(segment->start);
            }
            values.push_back(segment->to);
            keyTimes.push_back(std::max(segment->start + segment->duration, keyTimes.back()));
        }
        if (keyTimes.back() < 1) {
            values.push_back(values.back());
            keyTimes.push_back(1);
        }
        const bool instant = TKAnimation::areAnimationsInstant() || block.prototype->duration() <= 0;
        TKAnimationHistory::sharedInstance()->addRecord(TKAnimationHistory::Record{
            first->view, first->layer, first->keyPath, first->from, values.back(),
            instant ? 0 : block.prototype->duration(), instant ? 0 : block.delay, nullptr, false});
        if (!instant) {
            auto animation = TKKeyframeAnimation::animationWithKeyPath(first->keyPath);
            animation->setValues(std::move(values));
            animation->setKeyTimes(std::move(keyTimes));
            animation->setDuration(block.prototype->duration());
            if (block.options & TKViewAnimationOptionRepeat) {
                animation->setRepeatCount(HUGE_VALF);
            }
            animation->setAutoreverses(block.options & TKViewAnimationOptionAutoreverse);
            if (block.delay > 0) {
                animation->setBeginTime(first->layer->convertTimeFromLayer(Clock::current().mediaTime(), nullptr) +
                                        block.delay);
                animation->setFillMode(TKMediaTimingFillMode::Backwards);
            }
            animation->setDelegate(block.group);
            ++block.group->pending;
            first->layer->addAnimationForKey(animation, first->keyPath);
        }
        first = last;
    }
}

bool TKViewAnimation::_viewRefusesTouchesWhileAnimating(const TKView& view) {
    if (!sharedInstanceIfExists()) {
        return false;
    }
    const std::shared_ptr<TKLayer> layer = view.layer();
    for (const std::string& key : layer->animationKeys()) {
        const auto animation = layer->animationForKey(key);
        const auto group = std::dynamic_pointer_cast<Group>(animation->delegate().lock());
        if (group && !(group->options & TKViewAnimationOptionAllowUserInteraction)) {
            return true;
        }
    }
    return false;
}
