/*
 * Drives the animations below a set of views by hand, by freezing each view's layer and setting
 * its time offset from a percentage. A marker animation added to every stepped layer reports
 * through the delegate call when that layer has played to its end. Finishing forward lets the
 * layers run on by themselves, while finishing backward lowers the percentage on each display link
 * tick. Both ways gather finished views until all are in, then call the completion once.
 * invalidate() gives the layers back their normal timing and must come before the stepper is let
 * go.
 */
#include "animations/KSAnimationStepper.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAnimationGroup.h"
#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A view is back at the start once its offset is within one step of single precision.
constexpr double kBackAtStartTolerance = 1.1920928955078125e-07;
// The begin time of a marker: the start of the stepped layer's frozen time.
constexpr TimeInterval kStartOfSteppedTime = std::numeric_limits<TimeInterval>::min();

TimeInterval now() { return Clock::current().mediaTime(); }

// Walks all descendants but leaves out the layer of the view passed in.
TimeInterval longestAnimationDurationBelow(const std::shared_ptr<TKView>& view) {
    TimeInterval longest = 0;
    for (const auto& subview : view->subviews()) {
        const auto layer = subview->layer();
        for (const auto& key : layer->animationKeys()) {
            const auto animation = layer->animationForKey(key);
            const TimeInterval duration = animation ? animation->duration() : 0;
            // An endless animation would make the shared duration infinite, and at 0 % the offset
            // would then be infinity times zero, which is not a number.
            if (std::isfinite(duration)) {
                longest = std::max(longest, duration);
            }
        }
        longest = std::max(longest, longestAnimationDurationBelow(subview));
    }
    return longest;
}

// Unlike the duration search, this includes the view's own layer, so the stepper's marker goes as
// well. Animations set to stay after completion are kept.
void removeAnimationsRemovedOnCompletion(const std::shared_ptr<TKView>& view) {
    const auto layer = view->layer();
    for (const auto& key : layer->animationKeys()) {
        const auto animation = layer->animationForKey(key);
        if (animation && animation->isRemovedOnCompletion()) {
            layer->removeAnimationForKey(key);
        }
    }
    for (const auto& subview : view->subviews()) {
        removeAnimationsRemovedOnCompletion(subview);
    }
}

} // namespace

KSAnimationStepper::KSAnimationStepper(std::shared_ptr<const SWAnimationSettings> animationSettings)
    : _animationSettings(animationSettings ? animationSettings->copy() : nullptr) {
    // The settings' duration is a lower bound; longer animations found in the views raise it
    // later.
    if (const auto factory = SWUIAnimationFactory::factoryWithSettings(_animationSettings)) {
        _duration = factory->effectiveSettings()->duration();
    }
}

KSAnimationStepper::~KSAnimationStepper() {
    // Raising is no option here: the misuse is reported and the layers are
    // still let go, so nothing stays frozen.
    if (!_invalidated && !_views.empty()) {
        KSLogCommon().fault("stepper wasn't invalidated");
    }
    if (_displayLink) {
        KSLogCommon().fault("Trying to dealloc a KSAnimationStepper but the displayLink is still running");
    }
    invalidate();
}

// Null views and views already stepped are ignored. The stepper must be owned by a shared pointer,
// because it hands itself to the marker as delegate.
void KSAnimationStepper::startSteppingAnimationsInView(const std::shared_ptr<TKView>& view) {
    if (!view || std::find(_views.begin(), _views.end(), view) != _views.end()) {
        return;
    }
    // Layout comes before the duration is measured, so that animations it adds to subviews are
    // counted.
    view->layoutIfNeeded();
    _views.push_back(view);
    const auto layer = view->layer();
    layer->setBeginTime(now());
    // At speed 0 the layer's local time stands still and equals its time offset, which is what
    // setStepPercentage() moves.
    layer->setSpeed(0);
    layer->setTimeOffset(0);
    for (const auto& stepped : _views) {
        _duration = std::max(_duration, longestAnimationDurationBelow(stepped));
    }
    // The key is shared by all steppers, so an animation already under it means that another one
    // holds this layer.
    KS_ASSERT(layer->animationForKey(kKSAnimationStepperAnimationKey) == nullptr,
              "multiple steppers shouldn't be operating on the same view");
    auto marker = std::make_shared<TKAnimationGroup>();
    marker->setDuration(_duration);
    marker->setRemovedOnCompletion(true);
    marker->setDelegate(std::dynamic_pointer_cast<TKAnimationDelegate>(sharedFromThis<KSAnimationStepper>()));
    // The marker starts where the layer's time stands now, at 0. A begin
    // time of 0 would mean the layer's time at the commit, which a step in
    // this same turn has already moved on (the view would then finish that
    // much late); the smallest positive begin time is the start itself.
    marker->setBeginTime(kStartOfSteppedTime);
    layer->addAnimationForKey(marker, kKSAnimationStepperAnimationKey);
    // The lookup uses the object the layer returns, which need not be the one passed in.
    // animationDidStopFinished() finds the view by that pointer.
    _markerViews[layer->animationForKey(kKSAnimationStepperAnimationKey).get()] = view;
}

void KSAnimationStepper::setStepPercentage(double percentage) {
    if (_invalidated || _completed) {
        return;
    }
    // With a duration of 0.4 s, 25 % puts each layer at 0.1 s; 130 % is held to 100 % and lands on
    // 0.4 s.
    _percentage = std::clamp(percentage, 0.0, 1.0);
    for (const auto& view : _views) {
        const auto layer = view->layer();
        layer->setSpeed(0);
        layer->setTimeOffset(_duration * _percentage);
    }
}

void KSAnimationStepper::_assertMayFinish() const {
    KS_ASSERT(!_invalidated, "object already invalidated");
    KS_ASSERT(!_completion && !_finishingForward && !_finishingBackward, "can't complete multiple times");
}

// The time offset is left alone, so play goes on from the current step: at 25 % of 0.4 s, the
// remaining 0.3 s run at normal speed. The markers then end and report each view. With no views,
// the completion is called before this returns.
void KSAnimationStepper::finishSteppingForwardToEndWithCompletion(Completion completion) {
    _assertMayFinish();
    _finishingForward = true;
    _beganFinishingTimestamp = now();
    _completion = std::move(completion);
    _stopDisplayLink();
    for (const auto& view : _views) {
        const auto layer = view->layer();
        layer->setBeginTime(_beganFinishingTimestamp);
        layer->setSpeed(1);
    }
    _checkForCompletion();
}

void KSAnimationStepper::finishSteppingBackwardToStartWithCompletion(Completion completion) {
    _assertMayFinish();
    KS_ASSERT_MAIN_THREAD();
    _finishingBackward = true;
    _beganFinishingTimestamp = now();
    _finishBackwardTimestamp = _beganFinishingTimestamp;
    _completion = std::move(completion);
    _finishBackwardPercentage = _percentage;
    // The way back takes as long as the part already played. From 50 % of 0.4 s it lasts 0.2 s;
    // after 0.1 s half of it remains, which gives 25 %.
    _finishBackwardDuration = _duration * _percentage;
    _stopDisplayLink();
    // The link's callback holds the stepper weakly, so a running link does not keep it alive.
    std::weak_ptr<KSAnimationStepper> weakSelf = sharedFromThis<KSAnimationStepper>();
    _displayLink = TKDisplayLink::displayLinkWithTarget([weakSelf](TKDisplayLink&) {
        if (const auto self = weakSelf.lock()) {
            self->_stepBackward();
        }
    });
    _displayLink->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
    // The first step is taken without waiting for a tick. From 0 % it finishes at once, so the
    // link must already be stored for _checkForCompletion() to stop it.
    _stepBackward();
}

void KSAnimationStepper::_stepBackward() {
    if (_invalidated || _completed) {
        return;
    }
    // Starting from 0 % (or with no duration) there is no way back to run:
    // the step lands on the start at once instead of dividing 0 by 0.
    const double elapsed = now() - _finishBackwardTimestamp;
    const double remaining =
        _finishBackwardDuration > 0 ? std::max(0.0, 1.0 - elapsed / _finishBackwardDuration) : 0.0;
    setStepPercentage(_finishBackwardPercentage * remaining);
    // Iterating over a copy keeps the loop valid if removing animations leads to a call that
    // changes _views, as invalidate() does.
    const auto views = _views;
    for (const auto& view : views) {
        const auto layer = view->layer();
        if (layer->timeOffset() <= kBackAtStartTolerance) {
            layer->setTimeOffset(0);
            removeAnimationsRemovedOnCompletion(view);
            _markViewFinished(view);
        }
    }
    _checkForCompletion();
}

void KSAnimationStepper::animationDidStopFinished(const std::shared_ptr<TKAnimation>& animation, bool finished) {
    (void)finished;
    const auto found = _markerViews.find(animation.get());
    if (found == _markerViews.end()) {
        return;
    }
    const auto view = found->second.lock();
    // The entry goes before the checks below, so a marker is handled at most once, even if its
    // view is gone.
    _markerViews.erase(found);
    if (_invalidated || _completed || !view) {
        return;
    }
    // Only a marker that ran out counts; one removed on the way back is counted there.
    if (finished) {
        _markViewFinished(view);
        _checkForCompletion();
    }
}

// Keeps each view once, since completion is judged by comparing the sizes of the two lists.
void KSAnimationStepper::_markViewFinished(const std::shared_ptr<TKView>& view) {
    if (std::find(_finishedAnimatingViews.begin(), _finishedAnimatingViews.end(), view) ==
        _finishedAnimatingViews.end()) {
        _finishedAnimatingViews.push_back(view);
    }
}

// Views that finish while stepping is still under way do not complete anything until one of the
// finish methods has been called.
void KSAnimationStepper::_checkForCompletion() {
    if (_completed || !(_finishingForward || _finishingBackward) ||
        _finishedAnimatingViews.size() < _views.size()) {
        return;
    }
    _completed = true;
    _stopDisplayLink();
    // The callback is moved out before it is called, so it may invalidate the stepper, which
    // clears _completion, without destroying the function being run.
    if (auto completion = std::move(_completion)) {
        _completion = nullptr;
        completion(true);
    }
}

void KSAnimationStepper::_stopDisplayLink() {
    if (_displayLink) {
        _displayLink->invalidate();
        _displayLink = nullptr;
    }
}

// Safe to call repeatedly. A completion still pending is dropped without being called.
void KSAnimationStepper::invalidate() {
    if (_invalidated) {
        return;
    }
    // Set first, so that a delegate call caused by removing a marker below returns without
    // counting its view.
    _invalidated = true;
    for (const auto& view : _views) {
        const auto layer = view->layer();
        layer->setSpeed(1);
        layer->setBeginTime(0);
        layer->setTimeOffset(0);
        if (const auto marker = layer->animationForKey(kKSAnimationStepperAnimationKey)) {
            KS_ASSERT(_markerViews.count(marker.get()) != 0, "this animation better be our own");
            layer->removeAnimationForKey(kKSAnimationStepperAnimationKey);
        }
    }
    // The lists are cleared after the loop, because the ownership check in it still needs
    // _markerViews.
    _views.clear();
    _finishedAnimatingViews.clear();
    _markerViews.clear();
    _stopDisplayLink();
    _completion = nullptr;
}

std::string KSAnimationStepper::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_animationSettings, "settings");
    for (const auto& view : _views) {
        builder.appendObjectWithName(view, "views");
    }
    return builder.build();
}
